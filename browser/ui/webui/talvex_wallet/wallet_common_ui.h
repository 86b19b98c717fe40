// What other parts of the browser share with the wallet's two pages: the
// image sources the pages load from, and whether an origin is one of them.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_COMMON_UI_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_COMMON_UI_H_

class Profile;

namespace content {
class WebUIDataSource;
}

namespace url {
class Origin;
}

namespace talvex_wallet {

// Adds the favicon source ("favicon2") and the token-image source
// ("erc-token-images", over the wallet data component's directory
// "TalvexWallet" in the user-data directory) to `profile`.
void AddWalletImageSources(Profile* profile);

// The load-time value "walletAssets": every asset file's own name and the
// path the page loads it from, as JSON (the script picks its icons and
// faces by name).
void AddWalletAssetNames(content::WebUIDataSource* source);

// The origin of "redoze://wallet/" or of "redoze://wallet-panel.top-redoze/"
// (exact equality: opaque origins never are).
bool IsWalletOrigin(const url::Origin& origin);

}  // namespace talvex_wallet

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_COMMON_UI_H_
