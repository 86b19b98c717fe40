// A browser window's model: its type and profile, its tabs, its command
// controller and the window that shows it. Made through Browser::Create,
// which asks the installed BrowserEmbedder for the class (so the product's
// window class stands in for this one) and hands the new window to the
// BrowserList, which owns it.
//
// Closing: CloseWindow starts a close attempt (TryToCloseWindow), closes the
// tabs and the window; the list destroys the Browser from a posted task.
// Headless pages have no unload handlers, so an attempt is never held up by
// a page; BeforeUnloadFired is how a page's answer would arrive.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_BROWSER_H_
#define REDOZE_BROWSER_UI_BROWSER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents_delegate.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "url/gurl.h"

class BrowserCommandController;
class BrowserTabStripModelDelegate;
class BrowserWindow;
class RenderViewContextMenu;
class SigninViewController;
class CommandUpdater;
class ContentSettingBubbleModelDelegate;
class ExclusiveAccessManager;
class Profile;
class TabStripModel;
class TabStripModelDelegate;

namespace content {
class RenderFrameHost;
class WebContents;
}

// The delegate of every tab in its tab strip.
class Browser : public TabStripModelObserver,
                public content::WebContentsDelegate,
                public base::SupportsUserData {
 public:
  enum Type {
    TYPE_NORMAL = 0,
    TYPE_POPUP = 1,
    TYPE_APP = 2,
    TYPE_DEVTOOLS = 3,
    TYPE_APP_POPUP = 4,
  };

  struct CreateParams {
    CreateParams(Profile* profile, bool user_gesture);
    CreateParams(Type type, Profile* profile, bool user_gesture);
    CreateParams(const CreateParams&);
    ~CreateParams();

    Type type = TYPE_NORMAL;
    Profile* profile = nullptr;
    bool user_gesture = false;
    // For app windows: the app's name and the address its new tabs open.
    std::string app_name;
    GURL app_new_tab_url;
  };

  // Bits of ScheduleUIUpdate's changed flags.
  enum InvalidateTypes { INVALIDATE_URL = 1 << 0, INVALIDATE_TAB = 1 << 1, INVALIDATE_TITLE = 1 << 3 };

  // Makes the window (through the embedder) and adds it to the BrowserList.
  static Browser* Create(const CreateParams& params);

  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser() override;

  Type type() const { return type_; }
  bool is_type_normal() const { return type_ == TYPE_NORMAL; }
  bool is_type_devtools() const { return type_ == TYPE_DEVTOOLS; }
  bool is_type_app() const { return type_ == TYPE_APP || type_ == TYPE_APP_POPUP; }
  Profile* profile() const { return profile_; }
  const std::string& app_name() const { return app_name_; }
  // A number naming the window for the life of the process.
  int session_id() const { return session_id_; }
  TabStripModel* tab_strip_model() const { return tab_strip_model_.get(); }
  BrowserWindow* window() const { return window_.get(); }
  BrowserCommandController* command_controller() const { return command_controller_.get(); }
  CommandUpdater* command_updater() const;
  // What the window's content-setting bubbles open pages through.
  ContentSettingBubbleModelDelegate* content_setting_bubble_model_delegate() const {
    return content_setting_bubble_model_delegate_.get();
  }
  TabStripModelDelegate* tab_strip_model_delegate() const;
  base::WeakPtr<Browser> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // Opens a tab loading `url` (empty: the new tab page) at `index` (-1: the
  // end). Returns its contents.
  content::WebContents* AddTabAt(const GURL& url, int index, bool foreground,
                                 std::optional<tab_groups::TabGroupId> group = std::nullopt);
  // The address new tabs of this window open.
  GURL GetNewTabURL() const;
  // The window's title: the active tab's, cut to `max_width` characters.
  std::u16string GetWindowTitleForMaxWidth(int max_width) const;

  // Closing.
  void CloseWindow();
  bool IsAttemptingToCloseBrowser() const { return is_attempting_to_close_; }
  bool is_closing() const { return is_closing_; }
  // Starts a close attempt; true when nothing holds the close up.
  virtual bool TryToCloseWindow();
  // A started close is given up.
  virtual void ResetTryToCloseWindow();
  // The window's native window went away (BrowserWindow::Close).
  void OnWindowClosing();
  // A page answered its before-unload prompt.
  virtual void BeforeUnloadFired(content::WebContents* source, bool proceed,
                                 bool* proceed_to_fire_unload);
  // The warn-before-closing prompt (downloads in progress) was answered:
  // 0 closes the window, 1 keeps it.
  virtual void OnWarnBeforeClosingResponse(int result);

  // Whether the bookmarks bar shows; recomputed when the active tab
  // changes and when asked (a preference changed).
  bool bookmark_bar_visible() const { return bookmark_bar_visible_; }
  void UpdateBookmarkBarState();

  // content::WebContentsDelegate: the link under the pointer in `source`;
  // the window's status bubble shows it while `source` is the active tab.
  void UpdateTargetURL(content::WebContents* source, const GURL& url) override;
  const GURL& status_bubble_url() const { return status_bubble_url_; }
  virtual void ScheduleUIUpdate(content::WebContents* source, unsigned changed_flags);
  // content::WebContentsDelegate: the tab's address or title changed.
  void NavigationStateChanged(content::WebContents* source, unsigned changed_flags) override;

  // content::WebContentsDelegate: a page's new window opens as a tab
  // beside its opener (in the background when asked), or as a pop-up
  // window of its own.
  void AddNewContents(content::WebContents* source,
                      std::unique_ptr<content::WebContents> new_contents, const GURL& target_url,
                      WindowOpenDisposition disposition,
                      const content::NewWindowRequest& request, bool* was_blocked) override;
  // A right click in one of the window's tabs: its page menu, built by the
  // browser embedder's class, is shown (and replaces one shown before).
  bool HandleContextMenu(content::RenderFrameHost& render_frame_host,
                         const content::ContextMenuParams& params) override;
  // A video's picture-in-picture window opens over this window.
  std::unique_ptr<content::VideoOverlayWindow> CreatePictureInPictureWindow(
      content::WebContents* source, content::PictureInPictureWindowController* controller) override;
  // One of the window's tabs comes to the front (a picture-in-picture
  // window's way back to its video).
  void ActivateContents(content::WebContents* contents) override;
  // A tab whose page closed itself closes, restorable as any closed tab.
  void CloseContents(content::WebContents* source) override;
  // A page's full screen: for the active tab only (FullscreenController).
  bool EnterFullscreenModeForTab(content::RenderFrameHost* requesting_frame) override;
  // A page's file input: the desktop's file chooser (FileSelectHelper).
  void RunFileChooser(content::RenderFrameHost* render_frame_host,
                      scoped_refptr<content::FileSelectListener> listener,
                      const content::mojom::FileChooserParams& params) override;
  void ExitFullscreenModeForTab(content::WebContents* contents) override;
  bool IsFullscreenForTabOrPending(const content::WebContents* contents) override;
  ExclusiveAccessManager* exclusive_access_manager() { return exclusive_access_manager_.get(); }
  // Opens the account sign-in page in this window.
  SigninViewController* signin_view_controller() const { return signin_view_controller_.get(); }

  // The page menu the window shows; null when none is open. Headless: a
  // menu stays open until the next right click or the window's end, and
  // the user picks its items through its model.
  RenderViewContextMenu* context_menu() const { return context_menu_.get(); }
  void CloseContextMenu();

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabStripEmpty() override;

 protected:
  explicit Browser(const CreateParams& params);
  // The unload controller's step when the last tab is gone: it marks the
  // window as closing (nothing may add a tab to it any more) when
  // ShouldCloseWindowWithLastTab says so.
  void MarkClosingForEmptyTabStrip();
  virtual bool ShouldCloseWindowWithLastTab() const { return true; }
  // The bar's visibility for the window's state: the platform shows it on
  // every page while "bookmark_bar.show_on_all_tabs" is on.
  virtual bool ShouldShowBookmarkBar() const;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const Type type_;
  Profile* const profile_;
  const std::string app_name_;
  const GURL app_new_tab_url_;
  const int session_id_;
  std::unique_ptr<BrowserTabStripModelDelegate> tab_strip_model_delegate_;
  std::unique_ptr<TabStripModel> tab_strip_model_;
  std::unique_ptr<BrowserCommandController> command_controller_;
  std::unique_ptr<ContentSettingBubbleModelDelegate> content_setting_bubble_model_delegate_;
  std::unique_ptr<BrowserWindow> window_;
  std::unique_ptr<RenderViewContextMenu> context_menu_;
  std::unique_ptr<ExclusiveAccessManager> exclusive_access_manager_;
  std::unique_ptr<SigninViewController> signin_view_controller_;
  GURL status_bubble_url_;
  bool bookmark_bar_visible_ = false;
  bool is_attempting_to_close_ = false;
  bool is_closing_ = false;
  base::WeakPtrFactory<Browser> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_BROWSER_H_
