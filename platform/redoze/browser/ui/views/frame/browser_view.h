// The browser window's client view: the top container (tab strip region and
// toolbar), the bookmark bar, the infobar container, the page area (the
// contents container with the page view and its docked developer tools),
// the side panel and the find bar's host, laid out by BrowserViewLayout. It
// is the window's BrowserWindow: the Browser owns it, and it owns its frame
// widget (a BrowserFrame), which shows it without owning it.
//
// The parts are made through a BrowserViewParts table, so that an
// embedder's subclass gets its own classes at the platform's sites and in
// the platform's order. Made with BrowserWindow::CreateBrowserWindow.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_

#include "base/scoped_observation.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/headless_browser_window.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "ui/base/accelerators/accelerator_target.h"
#include "ui/views/view.h"
#include "ui/views/widget/native_window_property_key.h"

class Browser;
class Profile;
class BrowserFrame;
class BrowserViewLayout;
class StatusBubbleViews;
class BookmarkBarView;
class ContentsLayoutManager;
class ContentsWebView;
class DownloadShelfView;
class InfoBarContainerView;
class SidePanel;
class TabStripRegionView;
class ToolbarView;

namespace views {
class DialogDelegateView;
class Widget;
}

class BrowserView;

// Who makes each part of a window view; null entries make the platform's.
struct BrowserViewParts {
  std::function<std::unique_ptr<TabStripRegionView>(BrowserView*)> tab_strip_region;
  std::function<std::unique_ptr<ToolbarView>(BrowserView*)> toolbar;
  std::function<std::unique_ptr<BookmarkBarView>(BrowserView*)> bookmark_bar;
  std::function<std::unique_ptr<InfoBarContainerView>(BrowserView*)> infobar_container;
  std::function<std::unique_ptr<ContentsLayoutManager>(BrowserView*)> contents_layout;
  std::function<std::unique_ptr<SidePanel>(BrowserView*)> side_panel;
  std::function<std::unique_ptr<DownloadShelfView>(BrowserView*)> download_shelf;
};

// Who makes a window's view and frame.
class BrowserWindowFactory {
 public:
  virtual ~BrowserWindowFactory() = default;
  virtual std::unique_ptr<BrowserView> CreateBrowserView(Browser* browser);
  virtual std::unique_ptr<BrowserFrame> CreateBrowserFrame(BrowserView* browser_view);
};

class BrowserView : public views::View,
                    public HeadlessBrowserWindow,
                    public TabStripModelObserver,
                    public UpgradeDetector::Observer {
  METADATA_HEADER(BrowserView, views::View)

 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 800;

  BrowserView(Browser* browser, const BrowserViewParts& parts = {});
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;
  ~BrowserView() override;

  // The window's native-window properties: its browser view (also set on
  // child widgets that stand for the window, the vertical tab strip's) and
  // its profile.
  static constexpr views::NativeWindowPropertyKey<BrowserView> kBrowserViewWindowProperty{
      "__BROWSER_VIEW__"};
  static constexpr views::NativeWindowPropertyKey<Profile> kProfileWindowProperty{"__PROFILE__"};

  // The browser view of a window, through its native window property.
  static BrowserView* GetBrowserViewForWidget(const views::Widget* widget);

  Browser* browser() const { return browser_; }
  BrowserFrame* frame() const { return frame_.get(); }
  // Takes the frame (made for this view) and puts this view in it.
  void SetFrame(std::unique_ptr<BrowserFrame> frame);

  views::View* top_container() const { return top_container_; }
  TabStripRegionView* tab_strip_region_view() const { return tab_strip_region_view_; }
  ToolbarView* toolbar() const { return toolbar_; }
  BookmarkBarView* bookmark_bar() const { return bookmark_bar_; }
  InfoBarContainerView* infobar_container() const { return infobar_container_; }
  // Along the window's bottom while it holds downloads; none in app windows.
  DownloadShelfView* download_shelf() const { return download_shelf_; }
  views::View* contents_separator() const { return contents_separator_; }
  views::View* contents_container() const { return contents_container_; }
  ContentsWebView* contents_web_view() const { return contents_web_view_; }
  ContentsWebView* devtools_web_view() const { return devtools_web_view_; }
  SidePanel* side_panel() const { return side_panel_; }
  void set_side_panel(SidePanel* side_panel) { side_panel_ = side_panel; }
  views::View* find_bar_host_view() const { return find_bar_host_view_; }
  ContentsLayoutManager* contents_layout_manager() const { return contents_layout_manager_; }
  BrowserViewLayout* GetBrowserViewLayout() const;
  // The window's layout manager, installed when the view joins its widget.
  virtual std::unique_ptr<BrowserViewLayout> CreateBrowserViewLayout();

  // Window state the layout reads.
  virtual bool ShouldShowTabStrip() const;
  bool IsToolbarVisible() const;
  bool IsBookmarkBarVisible() const;
  bool IsFullscreen() const override;
  void SetFullscreen(bool fullscreen) override;
  // The toolbar's bookmark bubble.
  void ShowBookmarkBubble(const GURL& url, bool already_bookmarked) override;
  StatusBubble* GetStatusBubble() override;
  StatusBubbleViews* status_bubble() const { return status_bubble_; }
  bool CanResize() const { return true; }
  // Whether the window title is shown in the frame (no tab strip shows it).
  virtual bool ShouldShowWindowTitle() const { return false; }

  // The window close request of the client view: true when the frame may
  // close now. The platform's answer starts the browser's own close (its
  // tabs' unload checks), which closes the frame once done.
  virtual bool CanClose();

  // The tabs' infobars and the active page changed: the bars follow.
  virtual void OnActiveTabChanged(content::WebContents* old_contents,
                                  content::WebContents* new_contents, int index);
  // The developer tools of `contents` were docked or undocked.
  virtual void UpdateDevToolsForContents(content::WebContents* contents, bool update_devtools);
  // The views keyboard pane traversal walks, in order.
  virtual std::vector<views::View*> GetAccessiblePanes();
  // The window's shortcuts: the built-in table, registered with the focus
  // manager when the view joins its widget.
  virtual void LoadAccelerators();
  std::optional<int> GetCommandIdForAccelerator(const ui::Accelerator& accelerator) const;

  // The top level of the view tree as text (class names and bounds), for
  // logs.
  std::string DescribeTopLevel() const;
  // What a child of this view is called in that text: its role for the
  // plain views (the top container, the page area), else its class.
  virtual std::string GetChildRoleName(const views::View* child) const;

  // BrowserWindow:
  void Show() override;
  // The window's frame takes the activation from every other browser
  // window (and the bubbles over them); a window whose frame or bubble
  // has it already keeps it as it is.
  void Activate() override;
  void Close() override;
  views::Widget* GetWidget() override;
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const override;
  void InitSidebar() override {}
  std::string DescribeViewTree() override;
  bool ValidateUserInterfaceItem(int command, ValidateUserInterfaceItemResult* result) override;
  void ShowUpdateRecommendedDialog() override;
  // UpgradeDetector::Observer: a critical update asks for the relaunch at
  // once.
  void OnCriticalUpgradeInstalled() override;
  void OnUpgradeDetectorDestroying() override;
  // The update dialog ShowUpdateRecommendedDialog shows; the platform's
  // message box by default.
  virtual std::unique_ptr<views::DialogDelegateView> CreateUpdateRecommendedDialog();
  // The prompt's bubble, over this window at its location bar.
  std::unique_ptr<permissions::PermissionPrompt> CreatePermissionPrompt(
      content::WebContents* web_contents,
      permissions::PermissionPrompt::Delegate* delegate) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) override;

  // views::View:
  void Layout() override;
  using views::View::GetWidget;

  // Called by the frame: it is closing for good.
  void FrameClosing();

 protected:
  // views::View:
  void AddedToWidget() override;

  // The accelerator table: accelerator to command id.
  std::map<ui::Accelerator, int>& accelerator_table() { return accelerator_table_; }
  const std::map<ui::Accelerator, int>& accelerator_table() const { return accelerator_table_; }

  // Runs the command of a pressed shortcut.
  class AcceleratorHandler : public ui::AcceleratorTarget {
   public:
    explicit AcceleratorHandler(BrowserView* view) : view_(view) {}
    bool AcceleratorPressed(const ui::Accelerator& accelerator) override;
    bool CanHandleAccelerators() const override { return true; }

   private:
    BrowserView* const view_;
  };
  AcceleratorHandler* accelerator_handler() { return &accelerator_handler_; }

 private:
  Browser* const browser_;
  std::unique_ptr<BrowserFrame> frame_;
  views::View* top_container_ = nullptr;
  TabStripRegionView* tab_strip_region_view_ = nullptr;
  ToolbarView* toolbar_ = nullptr;
  StatusBubbleViews* status_bubble_ = nullptr;
  BookmarkBarView* bookmark_bar_ = nullptr;
  InfoBarContainerView* infobar_container_ = nullptr;
  DownloadShelfView* download_shelf_ = nullptr;
  views::View* contents_separator_ = nullptr;
  views::View* contents_container_ = nullptr;
  ContentsWebView* devtools_web_view_ = nullptr;
  ContentsWebView* contents_web_view_ = nullptr;
  ContentsLayoutManager* contents_layout_manager_ = nullptr;
  SidePanel* side_panel_ = nullptr;
  views::View* find_bar_host_view_ = nullptr;
  std::map<ui::Accelerator, int> accelerator_table_;
  AcceleratorHandler accelerator_handler_{this};
  bool fullscreen_ = false;
  bool frame_closed_ = false;
  base::ScopedObservation<UpgradeDetector, UpgradeDetector::Observer> upgrade_observation_{this};
  base::WeakPtrFactory<BrowserView> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_
