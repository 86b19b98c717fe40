// The browser's own extension: keeps the theme type and the IPFS switch
// the browser reports, for its pages to read.
const state = {themeType: '', ipfsEnabled: false};
globalThis.zelkoExtensionState = state;

redoze.zelkoTheme.getZelkoThemeType(type => {
  state.themeType = type;
});
redoze.zelkoTheme.onZelkoThemeTypeChanged.addListener(type => {
  state.themeType = type;
});
redoze.ipfs.getIPFSEnabled(enabled => {
  state.ipfsEnabled = enabled;
});
