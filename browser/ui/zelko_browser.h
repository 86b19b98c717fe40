// Every browser window of the product. Adds to the platform's window a
// sidebar controller (normal windows only), a close-confirmed flag that the
// window view's closing confirmation reads and writes, a normal window that
// stays open with a new tab page when its last tab closes, and the
// product's page scheme in the status bubble.
//
// Lives on the UI thread; owned by the BrowserList like every window.
#ifndef BROWSER_UI_ZELKO_BROWSER_H_
#define BROWSER_UI_ZELKO_BROWSER_H_

#include <memory>

#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_tab_strip_model_delegate.h"
#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"

namespace sidebar {
class SidebarController;
}

class ZelkoBrowser : public Browser {
 public:
  explicit ZelkoBrowser(const CreateParams& params);
  ~ZelkoBrowser() override;

  sidebar::SidebarController* sidebar_controller() const { return sidebar_controller_.get(); }
  bool confirmed_to_close() const { return confirmed_to_close_; }
  void set_confirmed_to_close(bool confirmed) { confirmed_to_close_ = confirmed; }

  // Browser:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabStripEmpty() override;
  bool TryToCloseWindow() override;
  void ResetTryToCloseWindow() override;
  void UpdateTargetURL(content::WebContents* source, const GURL& url) override;
  void BeforeUnloadFired(content::WebContents* source, bool proceed,
                         bool* proceed_to_fire_unload) override;
  void ScheduleUIUpdate(content::WebContents* source, unsigned changed_flags) override;
  void OnWarnBeforeClosingResponse(int result) override;

  // The bookmark bar's three modes: never for guests, on every page while
  // shown on all tabs, else on new tab pages while
  // "zelko.always_show_bookmark_bar_on_ntp" is on (unless policy forces the
  // bar off).
  bool ShouldShowBookmarkBar() const override;
  // "zelko.enable_closing_last_tab": false keeps a normal window open (with
  // a new tab) when its last tab closes.
  bool ShouldCloseWindowWithLastTab() const override;

  // How often the sidebar's item state was refreshed (tests).
  int sidebar_refresh_count_for_testing() const { return sidebar_refresh_count_; }

 private:
  void UpdateSidebarState();
  void AddNewTabAfterLastClosed();

  std::unique_ptr<sidebar::SidebarController> sidebar_controller_;
  bool confirmed_to_close_ = false;
  int sidebar_refresh_count_ = 0;
  base::WeakPtrFactory<ZelkoBrowser> weak_factory_{this};
};

// The window's tab-strip delegate: with shared pinned tabs on, pinned tabs
// never leave for another window.
class ZelkoTabStripWindowDelegate : public BrowserTabStripModelDelegate {
 public:
  using BrowserTabStripModelDelegate::BrowserTabStripModelDelegate;

  bool CanMoveTabsToWindow(const std::vector<int>& indices) override;
};

// The window's content-setting bubble delegate: a bubble's learn-more link
// opens the product's community forum, whatever the type.
class ZelkoContentSettingBubbleDelegate : public BrowserContentSettingBubbleModelDelegate {
 public:
  static constexpr char kCommunityForumURL[] = "https://community.talvex.com/";

  explicit ZelkoContentSettingBubbleDelegate(Browser* browser);
  ~ZelkoContentSettingBubbleDelegate() override;

  void ShowLearnMorePage(ContentSettingsType type) override;

 private:
  Browser* browser_;
};

#endif  // BROWSER_UI_ZELKO_BROWSER_H_
