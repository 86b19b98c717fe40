// The settings page, "redoze://settings/": the platform's page with the
// product's handlers. Its keyboard-shortcuts section
// ("redoze://settings/system/shortcuts") lists every palette command with
// its shortcuts and edits them through commands.mojom.CommandsService,
// bound to the profile's shortcut service. Only this page's document is
// offered that interface.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_SETTINGS_ZELKO_SETTINGS_UI_H_
#define BROWSER_UI_WEBUI_SETTINGS_ZELKO_SETTINGS_UI_H_

#include <string>

#include "redoze/browser/ui/webui/platform_page_ui.h"

class ZelkoSettingsUI : public PlatformPageUI {
 public:
  static constexpr char kHost[] = "settings";
  static constexpr char kShortcutsScriptPath[] = "shortcuts.js";

  explicit ZelkoSettingsUI(content::WebUI* web_ui);
  ZelkoSettingsUI(const ZelkoSettingsUI&) = delete;
  ZelkoSettingsUI& operator=(const ZelkoSettingsUI&) = delete;
  ~ZelkoSettingsUI() override;

  // The section's script: draws the commands the service pushes, and
  // offers the page's edits as window.zelkoShortcuts.
  static std::string ShortcutsScript();
};

#endif  // BROWSER_UI_WEBUI_SETTINGS_ZELKO_SETTINGS_UI_H_
