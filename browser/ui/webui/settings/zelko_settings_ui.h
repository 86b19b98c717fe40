// The settings page, "redoze://settings/": the platform's page with the
// product's handlers. Its keyboard-shortcuts section
// ("redoze://settings/system/shortcuts") lists every palette command with
// its shortcuts and edits them through commands.mojom.CommandsService,
// bound to the profile's shortcut service. Its extensions section
// ("redoze://settings/extensions") lists the extensions the page switches
// on and off, through settings.mojom.ExtensionsManifestV2Handler; switching
// on a missing one installs it from the store after a prompt in the page's
// window. Only this page's document is offered these interfaces. Its
// preference sections ("/appearance", "/shields", "/privacy", "/web3")
// show their preferences with a control each and change them through the
// settings-page preference API (redoze.settingsPrivate), which serves only
// the allow-listed keys. Its IPFS section ("/ipfs") reads the node's state,
// peers and keys and edits them through the ipfs extension API.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_SETTINGS_ZELKO_SETTINGS_UI_H_
#define BROWSER_UI_WEBUI_SETTINGS_ZELKO_SETTINGS_UI_H_

#include <memory>
#include <string>

#include "redoze/browser/ui/webui/platform_page_ui.h"

class ZelkoExtensionsManifestV2Handler;

class ZelkoSettingsUI : public PlatformPageUI {
 public:
  static constexpr char kHost[] = "settings";
  static constexpr char kShortcutsScriptPath[] = "shortcuts.js";
  static constexpr char kExtensionsScriptPath[] = "extensions_v2.js";
  static constexpr char kPrefsScriptPath[] = "prefs.js";
  static constexpr char kIpfsScriptPath[] = "ipfs.js";

  explicit ZelkoSettingsUI(content::WebUI* web_ui);
  ZelkoSettingsUI(const ZelkoSettingsUI&) = delete;
  ZelkoSettingsUI& operator=(const ZelkoSettingsUI&) = delete;
  ~ZelkoSettingsUI() override;

  // The section's script: draws the commands the service pushes, and
  // offers the page's edits as window.zelkoShortcuts.
  static std::string ShortcutsScript();
  // The extensions section's script: lists the extensions with a switch
  // each, and offers window.zelkoExtensionsV2 (list, enable).
  static std::string ExtensionsScript();
  // The preference sections' script: lists the section's preferences the
  // allow-list serves, a control each, and writes a change back; offers
  // window.zelkoPrefs (get, set) for the section's own use.
  static std::string PrefsScript();
  // The IPFS section's script ("/ipfs"): the node's state, its peers and
  // keys with their edits, a gateway check and the node's stop, through the
  // ipfs extension API; offers window.zelkoIpfs.
  static std::string IpfsScript();

 private:
  std::unique_ptr<ZelkoExtensionsManifestV2Handler> extensions_handler_;
};

#endif  // BROWSER_UI_WEBUI_SETTINGS_ZELKO_SETTINGS_UI_H_
