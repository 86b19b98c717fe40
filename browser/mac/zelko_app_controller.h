// The product's application controller: the platform's, with the Edit
// menu's copy-clean-link item. The item shows while the most recently
// active window of the last profile has an address to copy; it or the
// plain Copy item carries the Command-C shortcut, as the feature
// "zelko-copy-clean-link-by-default" decides. Everything else is the
// platform's.
#ifndef BROWSER_MAC_ZELKO_APP_CONTROLLER_H_
#define BROWSER_MAC_ZELKO_APP_CONTROLLER_H_

#include <memory>

#include "base/feature_list.h"
#include "base/memory/raw_ptr.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/cocoa/app_controller_mac.h"

namespace zelko_app {

BASE_DECLARE_FEATURE(kCopyCleanLinkByDefault);

// The Edit menu item's tag; the browser command of the same number copies
// the clean link.
inline constexpr int kCopyCleanLinkTag = 56040;
inline constexpr int kCopyCleanLinkTitleId = IDS_COPY_CLEAN_LINK;

class ZelkoAppController : public AppController {
 public:
  // Makes this class the shared controller, and adds the copy-clean-link
  // item after Copy in the Edit menu the browser builds.
  static void Install();
  static std::unique_ptr<AppController> Create();

  ~ZelkoAppController() override;

  // AppController:
  void MainMenuCreated() override;
  void MenuNeedsUpdate(mac::NSMenu* menu) override;
  bool ValidateUserInterfaceItem(const mac::NSMenuItem& item) override;
  void ExecuteCommand(const mac::NSMenuItem& sender, Profile* profile) override;

  // The most recently active window of the last profile, or null.
  Browser* GetBrowser() const;
  bool ShouldShowCleanLinkItem() const;

  mac::NSMenuItem* copy_menu_item() const { return copy_menu_item_; }
  mac::NSMenuItem* copy_clean_link_menu_item() const { return copy_clean_link_menu_item_; }

 private:
  ZelkoAppController();

  void CopyLinkMenuNeedsUpdate();
  void SetKeyEquivalentToItem(mac::NSMenuItem* item);

  raw_ptr<mac::NSMenuItem> copy_menu_item_ = nullptr;
  raw_ptr<mac::NSMenuItem> copy_clean_link_menu_item_ = nullptr;
};

}  // namespace zelko_app

#endif  // BROWSER_MAC_ZELKO_APP_CONTROLLER_H_
