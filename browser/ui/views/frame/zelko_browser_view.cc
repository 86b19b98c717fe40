/*
 * Builds the product's browser window on top of BrowserView and BrowserFrame. The constructor
 * hands the base a table of factories for the replaced parts, then adds the background, sidebar,
 * split view and vertical strip host as features and window type allow. Members for an absent
 * feature stay null, so methods test them before use. AddedToWidget() finishes the wiring, because
 * the layout and the widget are needed for it. Later changes to tabs, theme, preferences,
 * activation or full screen arrive as overrides and callbacks, which pass them to the controllers
 * around the base class's own step. The frame chooses the theme for private windows, and its root
 * view routes the mouse wheel.
 */
#include "browser/ui/views/frame/zelko_browser_view.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/user_metrics.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/themes/zelko_private_window_theme_supplier.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/tabs/vertical_tab_strip_controller.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/tabs/zelko_tab_strip_model.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/bookmarks/zelko_bookmark_bar_view.h"
#include "browser/ui/views/download/zelko_download_shelf_view.h"
#include "browser/ui/views/frame/split_view_controller.h"
#include "browser/ui/views/frame/tab_cycling_event_handler.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_widget_delegate_view.h"
#include "browser/ui/views/frame/window_prefs.h"
#include "browser/ui/views/frame/zelko_browser_frame_mac.h"
#include "browser/ui/views/frame/zelko_browser_non_client_frame_view_mac.h"
#include "browser/ui/views/frame/zelko_browser_view_layout.h"
#include "browser/ui/views/frame/zelko_contents_layout_manager.h"
#include "browser/ui/views/frame/zelko_tab_strip_region_view.h"
#include "browser/ui/views/infobars/zelko_infobar_container_view.h"
#include "browser/ui/views/location_bar/zelko_actions_container.h"
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"
#include "browser/ui/views/picture_in_picture/zelko_video_overlay_window_views.h"
#include "browser/ui/views/shields/shields_panel_bubble.h"
#include "browser/ui/views/shields/zelko_shields_action_view.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "browser/ui/views/view_shadow.h"
#include "browser/ui/views/window_closing_confirm_dialog_view.h"
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_host_view.h"
#include "browser/ui/views/zelko_update_recommended_dialog.h"
#include "browser/ui/zelko_browser.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/themes/theme_service.h"
#include "redoze/browser/themes/theme_service_factory.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/exclusive_access/exclusive_access_manager.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/box_layout.h"

namespace {

// Tor is asked about separately from the profile type, so a Tor profile counts here whatever type
// the metrics report. Guest counts as private too. The frame's constructor and GetNativeTheme()
// share this test.
bool IsPrivateKind(const Profile* profile) {
  const profile_metrics::BrowserProfileType type = profile_metrics::GetBrowserProfileType(profile);
  return zelko::IsTorProfile(profile) || type == profile_metrics::BrowserProfileType::kIncognito ||
         type == profile_metrics::BrowserProfileType::kGuest;
}

// Read from the original profile's preferences in CanClose(), so a private window follows the
// setting of the profile it came from. The two names below are read from the window's own profile.
constexpr char kEnableWindowClosingConfirm[] = "zelko.enable_window_closing_confirm";
constexpr char kTabsSearchShow[] = "zelko.tabs_search_show";
constexpr char kSidePanelRightAligned[] = "side_panel.is_right_aligned";

// Commands an application-mode window keeps shortcuts for.
constexpr int kAppModeCommands[] = {33000, 33001, 33002, 33006, 33007, 33009, 36000, 36001,
                                    36003, 37003, 38001, 38002, 38003, 40004, 40005, 40023};

}  // namespace

ContentsBackground::ContentsBackground() {
  SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
  // Takes the view out of event targeting, so a click in the margins around the page is not caught
  // by this purely decorative view.
  SetCanProcessEventsWithinSubtree(false);
}
ContentsBackground::~ContentsBackground() = default;
BEGIN_METADATA(ContentsBackground, "browser/ui/views/frame/zelko_browser_view")

SidebarSeparator::SidebarSeparator() {
  SetBackground(views::CreateThemedSolidBackground(kColorZelkoSidebarSeparator));
}
SidebarSeparator::~SidebarSeparator() = default;
BEGIN_METADATA(SidebarSeparator, "browser/ui/views/frame/zelko_browser_view")

ActivatableContentsWebView::~ActivatableContentsWebView() = default;

// OnFocus() is called directly because RequestFocus() does nothing when the view already has
// focus, and the tab would then not be activated. When focus does move, OnFocus() runs twice and
// the second run activates the same tab again. Returning false leaves the press unhandled, so the
// view does not claim the drag and release that follow.
bool ActivatableContentsWebView::OnMousePressed(const ui::MouseEvent& event) {
  RequestFocus();
  OnFocus();
  return false;
}

void ActivatableContentsWebView::OnFocus() {
  ContentsWebView::OnFocus();
  // The page's delegate is the window: its tab becomes the active one.
  if (web_contents()) {
    // The index is negative when the page is not in this window's tab strip; the active tab then
    // stays as it is.
    const int index = browser_->tab_strip_model()->GetIndexOfWebContents(web_contents());
    if (index >= 0) {
      browser_->tab_strip_model()->ActivateTabAt(index);
    }
  }
}
BEGIN_METADATA(ActivatableContentsWebView, "browser/ui/views/frame/zelko_browser_view")

namespace {

// The table goes to the base constructor, so these functions can run before ZelkoBrowserView's own
// members exist. They therefore work from the BrowserView they are given and capture nothing.
// Other methods downcast the toolbar and the contents layout on the strength of the types made
// here, so changing a type means changing those casts too.
BrowserViewParts ZelkoParts() {
  BrowserViewParts parts;
  parts.toolbar = [](BrowserView* view) {
    return std::make_unique<ZelkoToolbarView>(view->browser(), view);
  };
  parts.tab_strip_region = [](BrowserView* view) {
    return std::make_unique<ZelkoTabStripRegionView>(view->browser());
  };
  parts.bookmark_bar = [](BrowserView* view) {
    return std::make_unique<ZelkoBookmarkBarView>(view->browser(), view);
  };
  parts.infobar_container = [](BrowserView*) {
    return std::make_unique<ZelkoInfoBarContainerView>();
  };
  // Reads both web views from the window, so they have to be created before this factory is
  // called.
  parts.contents_layout = [](BrowserView* view) {
    return std::make_unique<ZelkoContentsLayoutManager>(view->devtools_web_view(),
                                                        view->contents_web_view());
  };
  parts.download_shelf = [](BrowserView* view) {
    return std::make_unique<ZelkoDownloadShelfView>(view->browser());
  };
  return parts;
}

}  // namespace

ZelkoBrowserView::ZelkoBrowserView(Browser* browser) : BrowserView(browser, ZelkoParts()) {
  // 3. The rounded-corners look.
  if (UsesRoundedContents()) {
    // An empty preferred size makes the separator take no room; the margin around the rounded page
    // does the separating.
    contents_separator()->SetPreferredSize(gfx::Size());
    // Under everything else: it shows through the margins around the page.
    contents_background_ = AddChildViewAt(std::make_unique<ContentsBackground>(), 0);
    contents_shadow_ = CreateContentsShadow(contents_container());
  }
  // 4.-5.
  pref_change_registrar_.Init(browser->profile()->GetPrefs());
  // Unretained is enough here: the registrar is a member of this view and drops its registrations
  // when it is destroyed, so the callback cannot outlive its target.
  pref_change_registrar_.Add(kTabsSearchShow,
                             base::BindRepeating(&ZelkoBrowserView::OnPreferenceChanged,
                                                 base::Unretained(this)));
  // The registrar reports changes, not the present value, so the button's first state is set by
  // hand.
  UpdateTabSearchButtonVisibility();
  // 7. The sidebar container takes the side panel.
  if (browser->is_type_normal()) {
    // Ownership moves from the window's child list through this pointer into the sidebar
    // container. The cast needs the child to really be a SidePanel, which is why it is taken from
    // side_panel() and not looked up by position.
    std::unique_ptr<views::View> panel = RemoveChildViewT(side_panel());
    std::unique_ptr<SidePanel> side_panel(static_cast<SidePanel*>(panel.release()));
    sidebar_container_view_ =
        AddChildView(std::make_unique<SidebarContainerView>(browser, std::move(side_panel)));
    // Base code still reaches the panel through side_panel(), so the base's pointer is set again
    // from the container that now holds it.
    set_side_panel(sidebar_container_view_->side_panel());
    if (UsesRoundedContents()) {
      sidebar_separator_ = AddChildView(std::make_unique<SidebarSeparator>());
    }
    pref_change_registrar_.Add(kSidePanelRightAligned,
                               base::BindRepeating(&ZelkoBrowserView::OnPreferenceChanged,
                                                   base::Unretained(this)));
  }
  // 8. Split view.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSplitView) && browser->is_type_normal()) {
    // The split data hangs on the browser, not on this view. Existing data is reused, and a new
    // object is made when there is none.
    SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
    if (!data) {
      data = SplitViewBrowserData::CreateForBrowser(browser);
    }
    split_view_controller_ = std::make_unique<SplitViewController>(this, data);
  }
  // 9. The vertical tab strip's place.
  if (tabs::utils::SupportsVerticalTabs(browser)) {
    // The test is whether the browser supports vertical tabs, not whether they are showing now.
    // The host and the controller can therefore exist while the tabs are horizontal, and code that
    // needs the current mode has to ask ShouldShowVerticalTabs().
    vertical_tab_strip_host_view_ = AddChildView(std::make_unique<views::View>());
    VerticalTabStripController::CreateForBrowser(browser);
  }
  // 10. The find bar's host stays above everything added here.
  if (browser->is_type_normal()) {
    // Later children paint over earlier ones, so this has to stay the constructor's last step. A
    // child added after it would cover the find bar, as the help bubble's host does on purpose
    // when ShowZelkoHelpBubbleView() first adds it.
    ReorderChildView(find_bar_host_view(), children().size());
  }
}

ZelkoBrowserView::~ZelkoBrowserView() {
  // The tab strip region goes back to the window while the window's views
  // are whole; the strip's widget itself goes with the frame, in the base's
  // destructor. The members go in their reverse order.
  if (VerticalTabStripRegionView* region = vertical_tab_strip_region_view()) {
    region->UpdateTabStripRegionParent(true);
  }
}

// static
ZelkoBrowserView* ZelkoBrowserView::From(BrowserWindow* window) {
  // The first cast is unchecked: the window has to be a BrowserView or null. The second is guarded
  // by the class metadata, so a BrowserView of another class gives null.
  auto* view = static_cast<BrowserView*>(window);
  return view && view->IsViewClass<ZelkoBrowserView>() ? static_cast<ZelkoBrowserView*>(view)
                                                      : nullptr;
}

// Walks from toolbar to location bar to actions and gives null as soon as a link is missing or the
// location bar is of another class. Callers have to handle null.
ZelkoActionsContainer* ZelkoBrowserView::actions_container() const {
  views::View* bar = toolbar() ? toolbar()->location_bar() : nullptr;
  return bar && bar->IsViewClass<ZelkoLocationBarView>()
             ? static_cast<ZelkoLocationBarView*>(bar)->actions_container()
             : nullptr;
}

// One test shared by the constructor, which adds the background, shadow and separator, and by
// ApplyContentsCornerRadii(). If the two used different conditions, a window could get rounded
// pages without the background that shows at their corners.
bool ZelkoBrowserView::UsesRoundedContents() const {
  return base::FeatureList::IsEnabled(zelko::features::kZelkoWebViewRoundedCorners) &&
         browser()->is_type_normal();
}

ZelkoContentsLayoutManager* ZelkoBrowserView::zelko_contents_layout() const {
  // Unchecked cast; it holds because ZelkoParts() supplies this type as the contents layout.
  return static_cast<ZelkoContentsLayoutManager*>(contents_layout_manager());
}

std::unique_ptr<BrowserViewLayout> ZelkoBrowserView::CreateBrowserViewLayout() {
  // AddedToWidget() casts the window's layout to this type without a check, so the two have to
  // change together.
  return std::make_unique<ZelkoBrowserViewLayout>(this);
}

void ZelkoBrowserView::OnWidgetActivationChanged(views::Widget* widget, bool active) {
  // The controller is absent in windows that do not support vertical tabs, as the constructor
  // creates it for supporting browsers.
  if (auto* controller = VerticalTabStripController::FromBrowser(browser())) {
    controller->OnWindowActivationChanged(active);
  }
  if (sidebar_container_view_) {
    sidebar_container_view_->UpdateSidebarItemsState();
  }
}

void ZelkoBrowserView::OnWidgetDestroying(views::Widget* widget) {
  // Ends the observation while the widget still exists; kept longer, it would later have to
  // unregister from a destroyed object.
  widget_observation_.Reset();
}

void ZelkoBrowserView::AddedToWidget() {
  // 1. The platform's step installs the layout and the window properties.
  BrowserView::AddedToWidget();
  // Dropping the earlier observation first lets the view be added to a widget again without
  // watching two.
  widget_observation_.Reset();
  widget_observation_.Observe(GetWidget());
  if (auto* controller = VerticalTabStripController::FromBrowser(browser())) {
    // OnWidgetActivationChanged() reports changes from here on, so the controller is told the
    // starting state now. Without this, a window that is already active would be treated as
    // whatever the controller assumes by default.
    controller->OnWindowActivationChanged(GetWidget()->IsActive());
  }
  // 2.
  auto* layout = static_cast<ZelkoBrowserViewLayout*>(GetBrowserViewLayout());
  // These pointers are null when the constructor skipped the matching part, for instance in a
  // popup, so the layout has to accept null for them.
  layout->set_contents_background(contents_background_);
  layout->set_sidebar_container(sidebar_container_view_);
  layout->set_sidebar_separator(sidebar_separator_);
  // 3.
  ApplyContentsCornerRadii();
  // 4. The vertical tab strip's host; the strip itself lives in a child
  // widget over it.
  if (vertical_tab_strip_host_view_) {
    layout->set_vertical_tab_strip_host(vertical_tab_strip_host_view_);
    if (!vertical_tab_strip_widget_delegate_view_) {
      VerticalTabStripWidgetDelegateView::Create(this, vertical_tab_strip_host_view_);
    }
  }
}

std::string ZelkoBrowserView::DescribeViewTree() {
  std::string out = BrowserView::DescribeViewTree();
  // The tab strip moves between the horizontal region and the vertical one. The description
  // therefore tests which region contains it now instead of reading the preference.
  TabStrip* strip = tab_strip_region_view()->tab_strip();
  if (VerticalTabStripRegionView* region = vertical_tab_strip_region_view();
      region && region->Contains(strip)) {
    // The state's numeric value is the index into this array, so the names have to follow the
    // enum's order: 0 prints "collapsed", 1 "floating", 2 "expanded". A new state needs a name at
    // the same position.
    static constexpr const char* kStates[] = {"collapsed", "floating", "expanded"};
    const views::Widget* widget = region->GetWidget();
    out += std::string("  VerticalTabStrip (own widget ") +
           (widget ? widget->GetWindowBoundsInScreen().ToString() : std::string("none")) + ", " +
           kStates[static_cast<int>(region->state())] + ")\n";
  } else {
    out += "  TabStrip (horizontal) " + strip->GetBoundsInScreen().ToString() + "\n";
  }
  for (int i = 0; i < strip->GetTabCount(); ++i) {
    const Tab* tab = strip->tab_at(i);
    // Where it goes (an insertion may still be sliding it in).
    out += "    Tab " + strip->tab_container()->GetIdealBounds(i).ToString() + " \"" +
           base::UTF16ToUTF8(tab->data().title) + "\"" + (tab->data().pinned ? " pinned" : "") +
           (tab->IsActive() ? " active" : "") + "\n";
  }
  return out;
}

void ZelkoBrowserView::StartTabCycling() {
  // A second start replaces the first handler.
  auto* model = dynamic_cast<ZelkoTabStripModel*>(browser()->tab_strip_model());
  // The list of the cycle that starts is already filled: the handler it
  // replaces must not empty it on its way out.
  if (tab_cycling_event_handler_) {
    tab_cycling_event_handler_->DetachFromModel();
  }
  // The old handler is destroyed before the new one is built. Assigning directly would construct
  // the second while the first was still alive, and the two would overlap for a moment.
  tab_cycling_event_handler_.reset();
  tab_cycling_event_handler_ = std::make_unique<TabCyclingEventHandler>(GetWidget(), model);
}

// Null until the strip's delegate view exists, and in windows without vertical tabs, so callers
// test the result.
VerticalTabStripRegionView* ZelkoBrowserView::vertical_tab_strip_region_view() const {
  return vertical_tab_strip_widget_delegate_view_
             ? vertical_tab_strip_widget_delegate_view_->region_view()
             : nullptr;
}

void ZelkoBrowserView::InitSidebar() {
  if (!sidebar_container_view_) {
    return;
  }
  // The container is initialised before it gets its side and before the controller receives it, so
  // the controller is handed a sidebar that is ready for use.
  sidebar_container_view_->Init();
  // The preference names the right side while the setter asks about the left, hence the negation:
  // a stored true gives SetSidebarOnLeft(false).
  sidebar_container_view_->SetSidebarOnLeft(
      !ReadWindowBooleanPref(browser()->profile()->GetPrefs(), kSidePanelRightAligned));
  if (auto* controller = static_cast<ZelkoBrowser*>(browser())->sidebar_controller()) {
    controller->SetSidebar(sidebar_container_view_);
  }
  InvalidateLayout();
}

ZelkoSidePanelCoordinator* ZelkoBrowserView::side_panel_coordinator() const {
  return sidebar_container_view_ ? sidebar_container_view_->side_panel_coordinator() : nullptr;
}

// Serves both registrations made in the constructor. The side setting is turned into a position in
// the same way as in InitSidebar(), so a change to one has to be made in the other.
void ZelkoBrowserView::OnPreferenceChanged(const std::string& name) {
  if (name == kTabsSearchShow) {
    UpdateTabSearchButtonVisibility();
  } else if (name == kSidePanelRightAligned && sidebar_container_view_) {
    sidebar_container_view_->SetSidebarOnLeft(
        !ReadWindowBooleanPref(browser()->profile()->GetPrefs(), kSidePanelRightAligned));
    InvalidateLayout();
  }
}

void ZelkoBrowserView::UpdateTabSearchButtonVisibility() {
  TabStripRegionView* region = tab_strip_region_view();
  if (region && region->tab_search_container() && region->tab_search_button()) {
    // The button follows the preference of the window's own profile. Nothing happens in a window
    // whose strip region has no such button.
    region->tab_search_button()->SetVisible(
        ReadWindowBooleanPref(browser()->profile()->GetPrefs(), kTabsSearchShow));
  }
}

bool ZelkoBrowserView::ShouldShowTabStrip() const {
  // With vertical tabs showing, the answer is false whatever the base would say. In horizontal
  // mode the base's own rules for the window type still apply.
  return !tabs::utils::ShouldShowVerticalTabs(browser()) && BrowserView::ShouldShowTabStrip();
}

bool ZelkoBrowserView::ShouldShowWindowTitle() const {
  return tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser());
}

void ZelkoBrowserView::Layout() {
  // The vertical strip follows the window into and out of full screen
  // (the controller ignores a report that changes nothing).
  if (auto* controller = VerticalTabStripController::FromBrowser(browser())) {
    using Fullscreen = VerticalTabStripController::Fullscreen;
    // Three outcomes: a window out of full screen gives kNone, a page that asked for full screen
    // gives kTab, and the rest gives kBrowser. A missing access manager also lands in kBrowser
    // once the window is full screen.
    const ExclusiveAccessManager* access = browser()->exclusive_access_manager();
    controller->OnFullscreenChanged(
        !IsFullscreen()                                                       ? Fullscreen::kNone
        : access && access->fullscreen_controller()->IsTabFullscreen() ? Fullscreen::kTab
                                                                              : Fullscreen::kBrowser);
  }
  // The controller is told first, so this pass can already use the strip's new state. Reporting
  // afterwards would leave the layout one pass behind the full screen change.
  BrowserView::Layout();
  ApplyContentsCornerRadii();
}

std::string ZelkoBrowserView::GetChildRoleName(const views::View* child) const {
  if (child == vertical_tab_strip_host_view_) {
    return "VerticalTabStripHost";
  }
  return BrowserView::GetChildRoleName(child);
}

// Sets fixed values and keeps no state, so AddedToWidget(), Layout() and
// UpdateDevToolsForContents() can all repeat it. With split view on, the controller gets the same
// radii, which keeps both sides alike.
void ZelkoBrowserView::ApplyContentsCornerRadii() {
  if (!UsesRoundedContents()) {
    return;
  }
  const float r = kRoundedCornerRadius;
  const std::array<float, 4> radii = {r, r, r, r};
  devtools_web_view()->SetCornerRadii(radii);
  contents_web_view()->SetCornerRadii(radii);
  if (split_view_controller_) {
    split_view_controller_->SetCornerRadii(radii);
  }
}

void ZelkoBrowserView::OnThemeChanged() {
  BrowserView::OnThemeChanged();
  if (vertical_tab_strip_host_view_) {
    // This background holds a colour already looked up, not a colour id, so it has to be rebuilt
    // at each theme change. The themed backgrounds set in the constructors above are given an id
    // instead.
    vertical_tab_strip_host_view_->SetBackground(
        views::CreateSolidBackground(GetColor(kColorToolbar)));
  }
  if (split_view_controller_) {
    split_view_controller_->UpdateTileBorders();
  }
}

void ZelkoBrowserView::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                              const TabStripModelChange& change,
                                              const TabStripSelectionChange& selection) {
  // The base runs first, so the window has dealt with the change before the cycle and the bubble
  // are ended.
  BrowserView::OnTabStripModelChanged(tab_strip_model, change, selection);
  // A tab added, closed or moved ends a most-recently-used cycle: its
  // indices named the tabs as they stood.
  if (change.type() != TabStripModelChange::kSelectionOnly) {
    // A change of selection alone does not come here, so activating another tab leaves the cycle
    // running.
    tab_cycling_event_handler_.reset();
  }
  // 3. A help bubble belongs to the page it was shown over.
  if (selection.active_tab_changed() && help_bubble_host_view_ &&
      help_bubble_host_view_->GetVisible()) {
    help_bubble_host_view_->CloseBubble();
  }
}

// Closing confirmation.

bool ZelkoBrowserView::CanClose() {
  // Closing takes two passes. Take a window with three tabs and the preference on: the first
  // request shows the dialog and returns false. A yes sets confirmed_to_close and posts Close(),
  // and on the next request the flag makes ask false, so the base decides. With a single tab no
  // question is asked. A window already closing, or a shutdown of all windows, also goes straight
  // to the base.
  auto* zelko_browser = static_cast<ZelkoBrowser*>(browser());
  // 1. Ask when not quitting, not yet confirmed, asked for, with 2+ tabs.
  const bool ask = !BrowserList::GetInstance()->is_closing_all() &&
                   !zelko_browser->confirmed_to_close() && !browser()->is_closing() &&
                   ReadWindowBooleanPref(browser()->profile()->GetOriginalProfile()->GetPrefs(),
                               kEnableWindowClosingConfirm) &&
                   browser()->tab_strip_model()->count() >= 2;
  if (!ask) {
    return BrowserView::CanClose();
  }
  // 2. One dialog at a time; every request meanwhile is refused.
  if (!closing_confirm_dialog_open_) {
    // The weak pointer turns the answer into a no-op if the window is destroyed while the dialog
    // is up.
    WindowClosingConfirmDialogView::Show(
        browser(), base::BindOnce(&ZelkoBrowserView::OnWindowClosingConfirmResponse,
                                  weak_factory_.GetWeakPtr()));
    closing_confirm_dialog_open_ = true;
  }
  return false;
}

void ZelkoBrowserView::OnWindowClosingConfirmResponse(bool close) {
  // Cleared for both answers. After a no the confirmed flag is false as well, so the next close
  // request asks again.
  closing_confirm_dialog_open_ = false;
  // Stored before Close() is posted; otherwise the posted request would find the window
  // unconfirmed and put up the dialog a second time.
  static_cast<ZelkoBrowser*>(browser())->set_confirmed_to_close(close);
  if (close) {
    base::RecordAction(base::UserMetricsAction("CloseWindow"));
    // The dialog is closing now: the window follows once it has gone.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::WeakPtr<ZelkoBrowserView> view) {
                         if (view) {
                           view->Close();
                         }
                       },
                       weak_factory_.GetWeakPtr()));
  }
}

// Shortcuts.

void ZelkoBrowserView::LoadAccelerators() {
  // The service stays null when the feature is off or the profile has none, and the base's
  // shortcut table is then used. Otherwise the base's loading is skipped entirely.
  commands::AcceleratorService* service =
      base::FeatureList::IsEnabled(zelko::features::kZelkoCommands)
          ? commands::AcceleratorService::GetForProfile(browser()->profile())
          : nullptr;
  if (!service) {
    BrowserView::LoadAccelerators();
    return;
  }
  // The current set is pushed through the same method that handles later changes, so loading and
  // updating follow a single path.
  accelerator_observation_.Observe(service);
  OnShortcutsChanged(service->current());
}

// The argument maps a command to its complete new list of shortcuts, and commands not in it are
// left alone. Example: a command that had A and B and now has B and C gets B registered afresh, C
// added and A removed. An empty list removes all its shortcuts. The focus manager and the
// accelerator table are changed together, since one decides which keys arrive and the other which
// command they mean.
void ZelkoBrowserView::OnShortcutsChanged(const commands::Accelerators& changed) {
  views::FocusManager* focus_manager = frame()->GetFocusManager();
  const bool app_mode = base::CommandLine::InitializedForCurrentProcess() &&
                        base::CommandLine::ForCurrentProcess()->HasSwitch("force-app-mode");
  for (const auto& [command_id, accelerators] : changed) {
    // 1. Application-mode windows keep a few commands only.
    if (app_mode && std::find(std::begin(kAppModeCommands), std::end(kAppModeCommands),
                              command_id) == std::end(kAppModeCommands) &&
        !(command_id == 34015 && browser()->type() == Browser::TYPE_POPUP)) {
      // Skipping leaves whatever the command already has registered in place. Command 34015 gets
      // past the filter in popup windows though it is not in the list.
      continue;
    }
    // 2.
    std::vector<ui::Accelerator> old;
    // The old shortcuts are copied out first, because the steps below change the table and would
    // upset a loop still running over it.
    for (const auto& [accelerator, command] : accelerator_table()) {
      if (command == command_id) {
        old.push_back(accelerator);
      }
    }
    // 3.
    for (const ui::Accelerator& accelerator : accelerators) {
      // A shortcut can already be registered, either for this command or for another one that is
      // losing it. Removing it first avoids a second registration of the same keys for the same
      // handler.
      if (focus_manager->IsAcceleratorRegistered(accelerator)) {
        focus_manager->UnregisterAccelerator(accelerator, accelerator_handler());
      }
      focus_manager->RegisterAccelerator(accelerator, views::FocusManager::AcceleratorPriority::kNormal,
                                         accelerator_handler());
      // Assignment takes the shortcut over from another command. If X moves from command 1 to 2
      // and 2 comes first, the table now says 2, so 1 no longer finds X among its old shortcuts
      // and cannot remove it. If 1 comes first, X is removed and then added again for 2.
      accelerator_table()[accelerator] = command_id;
    }
    // 4.
    for (const ui::Accelerator& o : old) {
      if (std::find(accelerators.begin(), accelerators.end(), o) == accelerators.end()) {
        focus_manager->UnregisterAccelerator(o, accelerator_handler());
        accelerator_table().erase(o);
      }
    }
  }
}

// The product's window operations.

namespace {

// The address the location bar's selected text forms; none without an
// edit view, text or a selection that forms one.
std::optional<GURL> SelectedURLIn(LocationBarView* location_bar) {
  OmniboxViewViews* edit = location_bar ? location_bar->omnibox_view() : nullptr;
  if (!edit || edit->GetText().empty()) {
    return std::nullopt;
  }
  return edit->GetSelectedURL();
}

}  // namespace

bool ZelkoBrowserView::IsToolbarShowingWalletButton() const {
  // Popups and app windows show no wallet button.
  if (!browser()->is_type_normal() || !toolbar()) {
    return false;
  }
  // The cast relies on ZelkoParts() having supplied the toolbar.
  const WalletButton* button = static_cast<const ZelkoToolbarView*>(toolbar())->wallet_button();
  return button && button->GetVisible();
}

gfx::Rect ZelkoBrowserView::GetShieldsPanelBounds() {
  // Toolbar, location bar, its actions, the shields button, the bubble it
  // manages: each may be missing.
  ZelkoActionsContainer* actions = actions_container();
  auto* shields = actions ? static_cast<ZelkoShieldsActionView*>(actions->shields_button()) : nullptr;
  ShieldsPanelBubbleManager* manager = shields ? shields->bubble_manager() : nullptr;
  views::Widget* bubble = manager ? manager->bubble_widget() : nullptr;
  // A closed widget can exist for a while before it is destroyed, so a non-null pointer does not
  // prove that the panel is showing. An empty rectangle stands for no panel.
  if (!bubble || bubble->IsClosed()) {
    return gfx::Rect();
  }
  return bubble->GetWindowBoundsInScreen();
}

bool ZelkoBrowserView::HasSelectedURL() const {
  return SelectedURLIn(toolbar() ? toolbar()->location_bar() : nullptr).has_value();
}

void ZelkoBrowserView::CleanAndCopySelectedURL() {
  if (std::optional<GURL> url = SelectedURLIn(toolbar() ? toolbar()->location_bar() : nullptr)) {
    // Reached with a selection that forms an address; otherwise nothing is copied and the
    // clipboard keeps its content.
    zelko::CopySanitizedURL(browser(), *url);
  }
}

bool ZelkoBrowserView::ShowZelkoHelpBubbleView(const std::string& text) {
  // 1. At the shields button, when the window shows it.
  ZelkoActionsContainer* actions = actions_container();
  views::View* anchor = actions ? actions->shields_button() : nullptr;
  // The order of the tests matters: a non-null anchor was found through the toolbar, so toolbar()
  // can be dereferenced in the last one.
  if (!IsVisible() || !anchor || !anchor->IsDrawn() || !toolbar()->GetVisible()) {
    return false;
  }
  // 2. Made on first use, over everything.
  if (!help_bubble_host_view_) {
    // Adding it as the last child puts it above the find bar host, which the constructor had moved
    // to the end. The view is kept, and later calls reuse it with a new text and anchor.
    help_bubble_host_view_ = AddChildView(std::make_unique<ZelkoHelpBubbleHostView>());
  }
  // 3.
  GetWidget()->LayoutRootViewIfNecessary();
  // Set after the layout step above, so the anchor has its current bounds when Show() places the
  // bubble.
  help_bubble_host_view_->set_text(text);
  help_bubble_host_view_->set_tracked_element(anchor);
  // 4.
  const bool shown = help_bubble_host_view_->Show();
  // The last text is recorded for a bubble that really appeared; a failed attempt leaves the
  // earlier value.
  if (shown) {
    last_help_bubble_text_ = text;
    VLOG(1) << "Help bubble at the shields icon: " << text;
  }
  return shown;
}

std::unique_ptr<content::VideoOverlayWindow> ZelkoBrowserView::CreatePictureInPictureWindow(
    content::PictureInPictureWindowController* controller) {
  // Init() is given this window's widget, so before the view is in one there is nothing to pass
  // and the caller gets null.
  if (!GetWidget()) {
    return nullptr;
  }
  auto window = std::make_unique<ZelkoVideoOverlayWindowViews>(controller);
  window->Init(GetWidget());
  return window;
}

void ZelkoBrowserView::ToggleSidePanel() {
  // Normal windows: the sidebar's coordinator picks the entry.
  if (ZelkoSidePanelCoordinator* coordinator = side_panel_coordinator()) {
    coordinator->Toggle();
    InvalidateLayout();
    return;
  }
  // The way for windows without a sidebar coordinator: the base panel is toggled directly, and
  // opening it shows the reading list entry.
  SidePanel* panel = side_panel();
  if (!panel) {
    return;
  }
  if (panel->HasCurrentEntry()) {
    panel->Close();
  } else {
    panel->Open(l10n_util::GetStringUTF16(IDS_SIDE_PANEL_READING_LIST));
  }
  if (sidebar_container_view_) {
    sidebar_container_view_->InvalidateLayout();
  }
  InvalidateLayout();
}

// Lets the toolbar act as a title bar without losing the window's resize edges. The toolbar's
// first child answers first, and its answer may then be replaced by an edge or corner in the outer
// 8 units. The point is in this view's coordinates.
int ZelkoBrowserView::GetToolbarHitTestComponent(const gfx::Point& point) {
  // 1.
  if (!toolbar() || !toolbar()->GetVisible()) {
    return HTNOWHERE;
  }
  // 2. The toolbar's first child's own answer.
  if (toolbar()->children().empty()) {
    return HTNOWHERE;
  }
  views::View* child = toolbar()->children()[0];
  const gfx::Point in_child = views::View::ConvertPointToTarget(this, child, point);
  int component = HTNOWHERE;
  if (child->GetLocalBounds().Contains(in_child)) {
    component = *child->GetProperty(views::kHitTestComponentKey);
  }
  // 3.
  if (component == HTNOWHERE || component == HTCLIENT || !CanResize()) {
    // Nothing under the point, an ordinary control, or a window that cannot be resized: the
    // child's answer stands. The edges below therefore replace other answers alone, such as a
    // draggable caption area.
    return component;
  }
  // 4.
  const int w = width();
  const int h = height();
  // Example with a 1000 by 700 window: the inner rectangle covers x 8 to 991 and y 8 to 691, and a
  // point in it keeps the child's answer. Outside it, (4, 5) is the top left corner, (4, 300) the
  // left edge, (4, 695) the bottom left corner and (500, 3) the top edge.
  gfx::Rect inner(0, 0, w, h);
  inner.Inset(gfx::Insets(8));
  if (inner.Contains(point)) {
    return component;
  }
  // 5. The resize edges.
  if (point.x <= 8) {
    return point.y < 9 ? HTTOPLEFT : (point.y < h - 8 ? HTLEFT : HTBOTTOMLEFT);
  }
  if (point.x >= w - 8) {
    return point.y < 9 ? HTTOPRIGHT : (point.y < h - 8 ? HTRIGHT : HTBOTTOMRIGHT);
  }
  // The left and right bands were handled above, so what remains lies above or below the inner
  // rectangle.
  return point.y < 9 ? HTTOP : HTBOTTOM;
}

void ZelkoBrowserView::OnActiveTabChanged(content::WebContents* old_contents,
                                          content::WebContents* new_contents, int index) {
  // 1. No page is ever in two views while the main one switches.
  if (split_view_controller_) {
    // The split controller is called on both sides of the base's switch: first to prepare for the
    // main view taking the new page, afterwards to bring its own views in line with the new active
    // tab. Both calls are needed, in this order.
    split_view_controller_->WillChangeActiveTab();
  }
  BrowserView::OnActiveTabChanged(old_contents, new_contents, index);
  if (split_view_controller_) {
    split_view_controller_->Refresh();
  }
}

void ZelkoBrowserView::UpdateDevToolsForContents(content::WebContents* contents,
                                                 bool update_devtools) {
  if (split_view_controller_) {
    // The same bracketing as for a tab switch: the controller hears of the DevTools update before
    // and after the base carries it out.
    split_view_controller_->WillUpdateDevTools();
  }
  BrowserView::UpdateDevToolsForContents(contents, update_devtools);
  if (split_view_controller_) {
    split_view_controller_->DidUpdateDevTools();
  }
  // The update may change which web views are on show, so the radii are set again without waiting
  // for a layout.
  ApplyContentsCornerRadii();
}

std::vector<views::View*> ZelkoBrowserView::GetAccessiblePanes() {
  std::vector<views::View*> panes = BrowserView::GetAccessiblePanes();
  if (split_view_controller_) {
    split_view_controller_->AppendAccessiblePanes(panes);
  }
  return panes;
}

// Null when split view is off, and for window types that are not normal, since no controller is
// created there.
ActivatableContentsWebView* ZelkoBrowserView::secondary_contents_web_view() const {
  return split_view_controller_ ? split_view_controller_->secondary_contents_web_view() : nullptr;
}

ContentsWebView* ZelkoBrowserView::secondary_devtools_web_view() const {
  return split_view_controller_ ? split_view_controller_->secondary_devtools_web_view() : nullptr;
}

BEGIN_METADATA(ZelkoBrowserView, "browser/ui/views/frame/zelko_browser_view")

// The frame.

ZelkoBrowserFrame::ZelkoBrowserFrame(BrowserView* browser_view) : BrowserFrame(browser_view) {
  // 3. Tor, private and guest windows: the off-the-record colours (the Tor
  // ones for Tor windows).
  const Profile* profile = browser_view->browser()->profile();
  if (IsPrivateKind(profile)) {
    // The argument is false for Tor and true for private and guest windows. Other windows leave
    // the supplier null, which GetCustomTheme() takes as the sign to use the base's theme.
    theme_supplier_ = base::MakeRefCounted<ZelkoPrivateWindowThemeSupplier>(
        /*for_private_window=*/!zelko::IsTorProfile(profile));
  }
}

ZelkoBrowserFrame::~ZelkoBrowserFrame() {
  // Lets go of this reference before the base frame's destructor runs.
  theme_supplier_ = nullptr;
}

scoped_refptr<ui::ThemeSupplier> ZelkoBrowserFrame::GetCustomTheme() const {
  return theme_supplier_ ? theme_supplier_ : BrowserFrame::GetCustomTheme();
}

ui::NativeTheme* ZelkoBrowserFrame::GetNativeTheme() const {
  // Private windows stay dark whatever the system's look, while the
  // profile uses the default theme; a custom theme is followed there too.
  Profile* profile = browser_view()->browser()->profile();
  // Also looks at the original profile, so a window counts as private when the profile behind it
  // is a guest one, even if its own type says otherwise.
  const bool private_window =
      IsPrivateKind(profile) || profile_metrics::GetBrowserProfileType(profile->GetOriginalProfile()) ==
                                    profile_metrics::BrowserProfileType::kGuest;
  ThemeService* themes = ThemeServiceFactory::GetForProfile(profile);
  // The dark look needs all three conditions: a private window, a theme service and the default
  // theme in use. If one fails, the base's choice applies. A profile without a theme service
  // therefore follows the base.
  if (private_window && themes && themes->UsingDefaultTheme()) {
    return ui::NativeTheme::GetInstanceForDarkUi();
  }
  return BrowserFrame::GetNativeTheme();
}

std::unique_ptr<views::DialogDelegateView> ZelkoBrowserView::CreateUpdateRecommendedDialog() {
  return std::make_unique<ZelkoUpdateRecommendedDialog>();
}

// The frame passes itself as the widget, so the root view made here belongs to this frame's
// window.
std::unique_ptr<BrowserRootView> ZelkoBrowserFrame::CreateBrowserRootView() {
  return std::make_unique<ZelkoBrowserRootView>(browser_view(), this);
}

std::unique_ptr<BrowserNonClientFrameView> ZelkoBrowserFrame::CreateBrowserNonClientFrameView() {
  return std::make_unique<ZelkoBrowserNonClientFrameViewMac>(this, browser_view());
}

std::unique_ptr<BrowserFrameMac> ZelkoBrowserFrame::CreateNativeBrowserFrame() {
  return std::make_unique<ZelkoBrowserFrameMac>(this, browser_view());
}

ZelkoBrowserRootView::ZelkoBrowserRootView(BrowserView* browser_view, views::Widget* widget)
    : BrowserRootView(browser_view, widget), browser_(browser_view->browser()) {
  const Profile* profile = browser_->profile();
  // A wider test than IsPrivateKind(): it takes in each profile type other than regular. For these
  // windows a change in the native theme is passed on to the views by OnNativeThemeUpdated().
  if (zelko::IsTorProfile(profile) || profile_metrics::GetBrowserProfileType(profile) != profile_metrics::BrowserProfileType::kRegular) {
    native_theme_observation_.Observe(ui::NativeTheme::GetInstanceForNativeUi());
  }
}

ZelkoBrowserRootView::~ZelkoBrowserRootView() {
  native_theme_observation_.Reset();
  browser_ = nullptr;
}

bool ZelkoBrowserRootView::OnMouseWheel(const ui::MouseWheelEvent& event) {
  // 1. With vertical tabs, to the view under the pointer (the strip scrolls).
  if (browser_ && tabs::utils::ShouldShowVerticalTabs(browser_)) {
    // Calls the general root view directly and so steps over BrowserRootView's own wheel handling,
    // which is meant for the horizontal strip.
    return views::internal::RootView::OnMouseWheel(event);
  }
  // 2.
  return BrowserRootView::OnMouseWheel(event);
}

void ZelkoBrowserRootView::OnNativeThemeUpdated(ui::NativeTheme* observed_theme) {
  // Tells the whole view tree, so views that look up colours in OnThemeChanged(), such as the
  // vertical strip host, refresh theirs.
  PropagateThemeChanged();
}

BEGIN_METADATA(ZelkoBrowserRootView, "browser/ui/views/frame/zelko_browser_root_view")

std::unique_ptr<BrowserView> ZelkoBrowserWindowFactory::CreateBrowserView(Browser* browser) {
  // From() recognises windows made here by their class metadata.
  return std::make_unique<ZelkoBrowserView>(browser);
}

std::unique_ptr<BrowserFrame> ZelkoBrowserWindowFactory::CreateBrowserFrame(BrowserView* browser_view) {
  return std::make_unique<ZelkoBrowserFrame>(browser_view);
}
