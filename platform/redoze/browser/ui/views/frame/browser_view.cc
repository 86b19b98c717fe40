/*
 * Builds a browser window's view tree and keeps it in step with the browser's tabs, its frame and
 * the update detector. CreateBrowserWindow makes the view, then its frame, and SetFrame joins
 * them; joining the widget installs the layout manager, the window properties and the shortcuts,
 * so nothing that needs the frame can run in the constructor. After that, tab strip changes arrive
 * through the observer calls and are pushed to the page view, infobars and toolbar, mostly ending
 * in InvalidateLayout. Key presses go from the focus manager through the accelerator table to the
 * command controller. Closing passes through the frame and is reported once by FrameClosing.
 */
#include "redoze/browser/ui/views/frame/browser_view.h"

#include "redoze/browser/ui/views/download/download_shelf_view.h"
#include "redoze/browser/ui/views/status_bubble_views.h"

#include <sstream>

#include "components/infobars/content/content_infobar_manager.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/accelerator_table.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bar_view.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"
#include "redoze/browser/ui/views/frame/browser_view_layout.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "redoze/browser/ui/views/infobars/infobar_container_view.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_impl.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "redoze/browser/ui/views/update_recommended_message_box.h"
#include "ui/views/focus/focus_manager.h"

namespace {

// Tries the embedder's factory first and falls back to the platform's maker both when the factory
// is unset and when it returns null. An embedder can therefore decline a part for one window
// without having to build the platform's version itself.
template <typename T>
std::unique_ptr<T> Make(const std::function<std::unique_ptr<T>(BrowserView*)>& factory,
                        BrowserView* view, std::function<std::unique_ptr<T>()> platform) {
  std::unique_ptr<T> made = factory ? factory(view) : nullptr;
  return made ? std::move(made) : platform();
}

}  // namespace

// Passes no parts table, so the view gets the platform's class at every site. An override that
// wants its own parts constructs its BrowserView subclass with a filled BrowserViewParts.
std::unique_ptr<BrowserView> BrowserWindowFactory::CreateBrowserView(Browser* browser) {
  return std::make_unique<BrowserView>(browser);
}

std::unique_ptr<BrowserFrame> BrowserWindowFactory::CreateBrowserFrame(BrowserView* browser_view) {
  return std::make_unique<BrowserFrame>(browser_view);
}

// static
std::unique_ptr<BrowserWindow> BrowserWindow::CreateBrowserWindow(Browser* browser,
                                                                  bool user_gesture,
                                                                  bool in_tab_dragging,
                                                                  BrowserWindowFactory* factory) {
  // Lives on the stack for this call alone, so neither the view nor the frame may keep a pointer
  // to the factory that made it.
  BrowserWindowFactory platform_factory;
  if (!factory) {
    factory = &platform_factory;
  }
  // The view first, then its frame, which puts the view in its widget.
  std::unique_ptr<BrowserView> view = factory->CreateBrowserView(browser);
  std::unique_ptr<BrowserFrame> frame = factory->CreateBrowserFrame(view.get());
  // Has to be set before SetFrame, which initialises the frame, so that the drag kind is already
  // known when InitBrowserFrame runs.
  if (in_tab_dragging) {
    frame->SetTabDragKind(2);
  }
  BrowserView* raw = view.get();
  raw->SetFrame(std::move(frame));
  return view;
}

// Parts are made in a fixed order, and a factory receives this view half built: the toolbar's
// factory already finds tab_strip_region_view() set, while toolbar() and bookmark_bar() are still
// null. The raw pointers kept here belong to the view tree, which owns the children.
BrowserView::BrowserView(Browser* browser, const BrowserViewParts& parts)
    : HeadlessBrowserWindow(browser), browser_(browser) {
  // A process may have no detector; the window then simply gets no upgrade notices.
  if (UpgradeDetector* detector = UpgradeDetector::GetInstance()) {
    upgrade_observation_.Observe(detector);
  }
  // The Browser owns its window; the frame only shows it.
  set_owned_by_client();
  top_container_ = AddChildView(std::make_unique<views::View>());
  tab_strip_region_view_ = top_container_->AddChildView(Make<TabStripRegionView>(
      parts.tab_strip_region, this, [browser] { return std::make_unique<TabStripRegionView>(browser); }));
  tab_strip_region_view_->set_leading_inset(BrowserNonClientFrameView::kWindowControlsWidth);
  toolbar_ = top_container_->AddChildView(Make<ToolbarView>(
      parts.toolbar, this, [browser, this] { return std::make_unique<ToolbarView>(browser, this); }));
  toolbar_->Init();
  contents_separator_ = AddChildView(std::make_unique<views::View>());
  contents_separator_->SetPreferredSize(gfx::Size(0, 1));
  contents_separator_->SetBackground(
      views::CreateThemedSolidBackground(kColorToolbarContentAreaSeparator));
  infobar_container_ = AddChildView(Make<InfoBarContainerView>(
      parts.infobar_container, this, [] { return std::make_unique<InfoBarContainerView>(); }));
  contents_container_ = AddChildView(std::make_unique<views::View>());
  // Added before the page view, so the page view comes later in child order and paints above the
  // developer tools where the two overlap.
  devtools_web_view_ = contents_container_->AddChildView(std::make_unique<ContentsWebView>());
  devtools_web_view_->SetVisible(false);
  contents_web_view_ = contents_container_->AddChildView(std::make_unique<ContentsWebView>());
  std::unique_ptr<ContentsLayoutManager> contents_layout =
      parts.contents_layout ? parts.contents_layout(this) : nullptr;
  // The platform's manager needs both web views, so it can only be made once they exist; a custom
  // factory can reach them through this view's getters for the same reason.
  if (!contents_layout) {
    contents_layout = std::make_unique<ContentsLayoutManager>(devtools_web_view_, contents_web_view_);
  }
  contents_layout_manager_ = contents_container_->SetLayoutManager(std::move(contents_layout));
  side_panel_ = AddChildView(Make<SidePanel>(
      parts.side_panel, this, [] { return std::make_unique<SidePanel>(); }));
  // App windows and other types keep a null bookmark bar and download shelf, which is why later
  // code tests these two pointers before using them.
  if (browser->is_type_normal() || browser->type() == Browser::TYPE_POPUP) {
    bookmark_bar_ = AddChildView(Make<BookmarkBarView>(parts.bookmark_bar, this, [browser, this] {
      return std::make_unique<BookmarkBarView>(browser, this);
    }));
  }
  if (browser->is_type_normal() || browser->type() == Browser::TYPE_POPUP) {
    download_shelf_ = AddChildView(Make<DownloadShelfView>(
        parts.download_shelf, this, [browser] { return std::make_unique<DownloadShelfView>(browser); }));
  }
  // The find bar shows over everything: its host goes last.
  find_bar_host_view_ = AddChildView(std::make_unique<views::View>());
  // The host covers the page area, so without this it would swallow the clicks meant for the page
  // beneath it.
  find_bar_host_view_->SetCanProcessEventsWithinSubtree(false);
  // Over the page's lower corner; it takes no input.
  status_bubble_ = AddChildView(std::make_unique<StatusBubbleViews>());
  browser->tab_strip_model()->AddObserver(this);
  // Brings the bars up to date with a tab that was active before this view began observing. It
  // must come last, since it uses the page view, infobar container and toolbar made above. Virtual
  // calls in a constructor stop at this class, so a subclass's override of OnActiveTabChanged does
  // not run for this first call.
  OnActiveTabChanged(nullptr, browser->tab_strip_model()->GetActiveWebContents(),
                     browser->tab_strip_model()->active_index());
}

// The tab strip model is reached through browser_, so the Browser and its model must still be
// alive here.
BrowserView::~BrowserView() {
  browser_->tab_strip_model()->RemoveObserver(this);
  // The focus manager holds a pointer to accelerator_handler_, a member of this view, and is
  // itself reached through the frame. The shortcuts therefore have to be unregistered while both
  // still exist, before the frame is reset.
  if (frame_) {
    frame_->GetFocusManager()->UnregisterAccelerators(&accelerator_handler_);
  }
  // The frame's tree holds this view without owning it; it goes first.
  frame_.reset();
}

// static
BrowserView* BrowserView::GetBrowserViewForWidget(const views::Widget* widget) {
  return widget ? widget->GetNativeWindowProperty(kBrowserViewWindowProperty) : nullptr;
}

// The frame is stored before it is initialised because initialising puts this view in the widget,
// and AddedToWidget then needs frame_ for GetWidget() and for the focus manager.
void BrowserView::SetFrame(std::unique_ptr<BrowserFrame> frame) {
  frame_ = std::move(frame);
  frame_->InitBrowserFrame();
}

// The cast relies on AddedToWidget having installed what CreateBrowserViewLayout returned; a
// subclass that installs some other kind of layout manager would break it.
BrowserViewLayout* BrowserView::GetBrowserViewLayout() const {
  return static_cast<BrowserViewLayout*>(GetLayoutManager());
}

std::unique_ptr<BrowserViewLayout> BrowserView::CreateBrowserViewLayout() {
  return std::make_unique<BrowserViewLayout>(this);
}

bool BrowserView::ShouldShowTabStrip() const {
  return !IsFullscreen() && (browser_->is_type_normal());
}

// Wider than the tab strip's rule: a popup or app window has a toolbar but no tab strip. Full
// screen hides both.
bool BrowserView::IsToolbarVisible() const {
  if (IsFullscreen()) {
    return false;
  }
  return browser_->is_type_normal() || browser_->type() == Browser::TYPE_POPUP ||
         browser_->is_type_app();
}

// The bar must exist, still be attached to a parent, want some height and be switched on by the
// browser. A bar with a preferred height of 0 counts as hidden even when the browser wants it
// shown.
bool BrowserView::IsBookmarkBarVisible() const {
  return bookmark_bar_ && bookmark_bar_->parent() &&
         bookmark_bar_->GetPreferredSize().height() != 0 && browser_->bookmark_bar_visible() &&
         !IsFullscreen();
}

bool BrowserView::IsFullscreen() const {
  return frame_ && frame_->IsFullscreen();
}

void BrowserView::SetFullscreen(bool fullscreen) {
  if (frame_) {
    frame_->SetFullscreen(fullscreen);
  }
  // The tab strip, toolbar and bookmark bar all derive their visibility from IsFullscreen(), so
  // the layout has to run again after a switch.
  InvalidateLayout();
}

StatusBubble* BrowserView::GetStatusBubble() {
  return status_bubble_;
}

void BrowserView::ShowBookmarkBubble(const GURL& url, bool already_bookmarked) {
  if (toolbar_) {
    toolbar_->ShowBookmarkBubble(url, already_bookmarked);
  }
}

// Closing takes two rounds. The first request starts the browser's close and answers false,
// keeping the frame open; once the browser is closing, the next request answers true and the frame
// may go.
bool BrowserView::CanClose() {
  if (browser_->is_closing()) {
    return true;
  }
  // The browser's close runs the tabs' unload checks, closes the tabs and
  // then this window, which the frame then lets go.
  browser_->CloseWindow();
  return false;
}

// Also runs with a null new_contents when no tab is active: the page view is emptied and the
// infobar container loses its manager.
void BrowserView::OnActiveTabChanged(content::WebContents* old_contents,
                                     content::WebContents* new_contents, int index) {
  contents_web_view_->SetWebContents(new_contents);
  // The link hovered in the old tab is not in the new one.
  if (status_bubble_) {
    status_bubble_->Hide();
  }
  infobar_container_->ChangeInfoBarManager(
      new_contents ? infobars::ContentInfoBarManager::FromWebContents(new_contents) : nullptr);
  browser_->UpdateBookmarkBarState();
  if (toolbar_) {
    toolbar_->Update(new_contents);
  }
  InvalidateLayout();
}

// Changes in background tabs are ignored here; the toolbar picks up their state in
// OnActiveTabChanged when they become active.
void BrowserView::TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) {
  // The active page's address or state changed: the location bar follows.
  if (toolbar_ && contents == browser_->tab_strip_model()->GetActiveWebContents()) {
    toolbar_->Update(contents);
  }
}

void BrowserView::UpdateDevToolsForContents(content::WebContents* contents, bool update_devtools) {
  InvalidateLayout();
}

// The order of the vector is the traversal order. The bookmark bar, infobars and side panel are
// listed only while visible, so the result depends on the last layout and should not be cached.
std::vector<views::View*> BrowserView::GetAccessiblePanes() {
  std::vector<views::View*> panes = {toolbar_};
  if (bookmark_bar_ && bookmark_bar_->GetVisible()) {
    panes.push_back(bookmark_bar_);
  }
  if (infobar_container_->GetVisible()) {
    panes.push_back(infobar_container_);
  }
  panes.push_back(contents_web_view_);
  if (side_panel_ && side_panel_->GetVisible()) {
    panes.push_back(side_panel_);
  }
  return panes;
}

// Needs frame_ to be set. Each shortcut goes both into the table, for lookup, and to the focus
// manager, for delivery. If the list holds the same key combination twice, the later entry
// replaces the earlier one's command in the table.
void BrowserView::LoadAccelerators() {
  views::FocusManager* focus_manager = frame_->GetFocusManager();
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    const ui::Accelerator accelerator(mapping.keycode, mapping.modifiers);
    accelerator_table_[accelerator] = mapping.command_id;
    focus_manager->RegisterAccelerator(accelerator, views::FocusManager::AcceleratorPriority::kNormal,
                                       &accelerator_handler_);
  }
}

std::optional<int> BrowserView::GetCommandIdForAccelerator(const ui::Accelerator& accelerator) const {
  auto it = accelerator_table_.find(accelerator);
  if (it == accelerator_table_.end()) {
    return std::nullopt;
  }
  return it->second;
}

bool BrowserView::AcceleratorHandler::AcceleratorPressed(const ui::Accelerator& accelerator) {
  const std::optional<int> command = view_->GetCommandIdForAccelerator(accelerator);
  // Returning false reports the key press as not handled, for an unknown shortcut as well as for a
  // browser that has no command controller.
  if (!command || !view_->browser()->command_controller()) {
    return false;
  }
  return view_->browser()->command_controller()->ExecuteCommand(*command);
}

// A linear search in the map's key order. When several shortcuts run the same command, the one
// that sorts first as an accelerator is returned, not the one listed first in the built-in table.
std::optional<ui::Accelerator> BrowserView::GetAcceleratorForCommandId(int command_id) const {
  for (const auto& [accelerator, command] : accelerator_table_) {
    if (command == command_id) {
      return accelerator;
    }
  }
  return std::nullopt;
}

std::string BrowserView::GetChildRoleName(const views::View* child) const {
  if (child == top_container_) {
    return "TopContainerView";
  }
  if (child == contents_separator_) {
    return "ContentsSeparator";
  }
  if (child == contents_container_) {
    return "ContentsContainer";
  }
  if (child == find_bar_host_view_) {
    return "FindBarHost";
  }
  // Compared by pointer above because plain views::View children share one class name and could
  // not be told apart in the text.
  return child->GetClassName();
}

std::string BrowserView::DescribeTopLevel() const {
  std::ostringstream out;
  out << GetClassName() << " " << bounds().ToString() << "\n";
  for (const views::View* child : children()) {
    out << "  " << GetChildRoleName(child) << " " << child->bounds().ToString()
        << (child->GetVisible() ? "" : " (hidden)") << "\n";
  }
  return out.str();
}

bool BrowserView::ValidateUserInterfaceItem(int command, ValidateUserInterfaceItemResult* result) {
  // Without a native frame the result is left untouched, so the caller must check the return value
  // before reading it.
  if (!frame_ || !frame_->native_browser_frame()) {
    return false;
  }
  frame_->native_browser_frame()->ValidateUserInterfaceItem(command, result);
  return true;
}

std::unique_ptr<views::DialogDelegateView> BrowserView::CreateUpdateRecommendedDialog() {
  return std::make_unique<UpdateRecommendedMessageBox>();
}

void BrowserView::OnCriticalUpgradeInstalled() {
  ShowUpdateRecommendedDialog();
}

void BrowserView::OnUpgradeDetectorDestroying() {
  // Drops the registration while the detector still exists, so that this view's own destruction
  // does not reach for it later.
  upgrade_observation_.Reset();
}

void BrowserView::ShowUpdateRecommendedDialog() {
  views::Widget* parent = GetWidget();
  // With no widget, or one already closed, the request is dropped; it is not kept for later.
  if (!parent || parent->IsClosed()) {
    return;
  }
  std::unique_ptr<views::Widget> widget =
      views::DialogDelegateView::CreateDialogWidget(CreateUpdateRecommendedDialog(), parent);
  // Modal to the window: centred over it.
  const gfx::Rect window = parent->GetWindowBoundsInScreen();
  const gfx::Size size = widget->GetWindowBoundsInScreen().size();
  // Centred across, with a third of the spare height above. A 400 by 200 dialog over a 1280 by 800
  // window at the origin lands at x = (1280 - 400) / 2 = 440 and y = (800 - 200) / 3 = 200.
  widget->SetBounds(gfx::Rect(window.x() + (window.width() - size.width()) / 2,
                              window.y() + (window.height() - size.height()) / 3, size.width(),
                              size.height()));
  // The parent widget takes ownership, so no pointer to the dialog is kept here.
  parent->AddOwnedChildWidget(std::move(widget))->Show();
}

std::string BrowserView::DescribeViewTree() {
  // Runs a pending layout first, so the text shows current bounds instead of those from before the
  // last invalidation.
  if (frame_) {
    frame_->LayoutRootViewIfNecessary();
  }
  return DescribeTopLevel();
}

void BrowserView::Show() {
  if (frame_) {
    frame_->Show();
  }
  HeadlessBrowserWindow::Show();
}

void BrowserView::Activate() {
  // An active child widget, such as a bubble, counts as the window having the activation.
  // Activating the frame in that case would take the focus away from the bubble.
  auto has_activation = [](views::Widget* frame) {
    if (frame->IsActive()) {
      return true;
    }
    for (views::Widget* child : frame->GetOpenChildWidgets()) {
      if (child->IsActive()) {
        return true;
      }
    }
    return false;
  };
  if (frame_ && !frame_->IsClosed()) {
    for (Browser* other : BrowserList::GetInstance()->browsers()) {
      // Browsers without a window, or whose widget carries no browser view, end up as null and are
      // skipped.
      BrowserView* view = other != browser_ && other->window()
                              ? GetBrowserViewForWidget(other->window()->GetWidget())
                              : nullptr;
      if (!view || !view->frame_ || view->frame_.get() == frame_.get()) {
        continue;
      }
      // Other windows' bubbles are deactivated before their frames, and all of them before this
      // frame is activated, so two windows are not left active together.
      for (views::Widget* child : view->frame_->GetOpenChildWidgets()) {
        child->Deactivate();
      }
      view->frame_->Deactivate();
    }
    if (!has_activation(frame_.get())) {
      frame_->Activate();
    }
  }
  HeadlessBrowserWindow::Activate();
}

void BrowserView::Close() {
  // The frame's close may be refused through CanClose while unload checks run. The method then
  // returns with the window still open, and the close is completed by a later request.
  if (frame_ && !frame_->IsClosed()) {
    frame_->Close();
    if (!frame_->IsClosed()) {
      return;  // the close request was refused (for now)
    }
  }
  FrameClosing();
}

void BrowserView::FrameClosing() {
  // Both the frame and Close() can arrive here for the same closing. The flag is set before the
  // base class is told, so a nested or second call does nothing.
  if (frame_closed_) {
    return;
  }
  frame_closed_ = true;
  HeadlessBrowserWindow::Close();
}

std::unique_ptr<permissions::PermissionPrompt> BrowserView::CreatePermissionPrompt(
    content::WebContents* web_contents, permissions::PermissionPrompt::Delegate* delegate) {
  // No prompt is made before the frame exists, after it has closed, or for a page that is not a
  // tab of this window; callers must be ready for null.
  if (!frame_ || frame_closed_ || !web_contents || !delegate ||
      browser_->tab_strip_model()->GetIndexOfWebContents(web_contents) == TabStripModel::kNoTab) {
    return nullptr;
  }
  return std::make_unique<PermissionPromptImpl>(this, web_contents, delegate);
}

// Answers with the frame as soon as SetFrame has stored it, even before this view is attached to
// the widget's tree.
views::Widget* BrowserView::GetWidget() {
  return frame_ ? frame_.get() : views::View::GetWidget();
}

void BrowserView::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                         const TabStripModelChange& change,
                                         const TabStripSelectionChange& selection) {
  if (selection.active_tab_changed()) {
    OnActiveTabChanged(selection.old_contents, selection.new_contents,
                       tab_strip_model->active_index());
  }
}

void BrowserView::Layout() {
  // The bars follow the window's state: the bookmark bar's mode and the
  // active tab's infobars.
  content::WebContents* active = browser_->tab_strip_model()->GetActiveWebContents();
  infobars::ContentInfoBarManager* manager =
      active ? infobars::ContentInfoBarManager::FromWebContents(active) : nullptr;
  // The row count catches infobars added or removed under the same manager: with 2 infobars in the
  // manager and 1 row shown, the rows are rebuilt. This must precede the base layout, which reads
  // the container's preferred height.
  if (manager != infobar_container_->manager() ||
      (manager && manager->infobar_count() != infobar_container_->row_count())) {
    infobar_container_->ChangeInfoBarManager(manager);
  }
  views::View::Layout();
  // Placed after the base layout because the page area's bounds are only settled there.
  status_bubble_->Reposition(contents_container_->bounds());
}

// The layout is created here and not in the constructor so that a subclass's
// CreateBrowserViewLayout and LoadAccelerators overrides are the ones called.
void BrowserView::AddedToWidget() {
  views::Widget* widget = GetWidget();
  SetLayoutManager(CreateBrowserViewLayout());
  widget->SetNativeWindowProperty(kBrowserViewWindowProperty, this);
  widget->SetNativeWindowProperty(kProfileWindowProperty, browser_->profile());
  LoadAccelerators();
}

BEGIN_METADATA(BrowserView, "redoze/browser/ui/views/frame/browser_view")
