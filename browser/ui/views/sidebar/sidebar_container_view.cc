/*
 * Turns pointer, tab, panel and model notifications into policy events or item activations, and
 * carries out what the policy answers. An answer arrives in ApplySidebarAction, which leads to
 * ShowSidebar or HideSidebar; these set a start and an end width and run the slide animation.
 * While it runs, CalculatePreferredSize derives the container's width from those two numbers, and
 * AnimationEnded settles which views stay visible. Init has to run before any of this has an
 * effect, since showing and hiding do nothing without the control view.
 */
#include "browser/ui/views/sidebar/sidebar_container_view.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "base/feature_list.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "browser/ui/tabs/shared_pinned_tab_service.h"
#include "browser/zelko_features.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "browser/ui/views/toolbar/toolbar_button.h"
#include "browser/ui/views/sidebar/sidebar_items_contents_view.h"
#include "browser/ui/views/sidebar/sidebar_items_scroll_view.h"
#include "browser/ui/zelko_browser.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/exclusive_access/exclusive_access_manager.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/gfx/animation/tween.h"
#include "ui/views/widget/widget.h"

// The panel handed in is not used: it is destroyed here, and a ZelkoSidePanel takes its place as a
// child view. The view tree owns that child, so side_panel_ and the coordinator hold plain
// pointers to it.
SidebarContainerView::SidebarContainerView(Browser* browser, std::unique_ptr<SidePanel> side_panel)
    : browser_(browser) {
  width_animation_.SetSlideDuration(kAnimationDuration);
  // The window's panel is the product's.
  side_panel_ = AddChildView(std::make_unique<ZelkoSidePanel>(browser));
  side_panel.reset();
  coordinator_ = std::make_unique<ZelkoSidePanelCoordinator>(browser, side_panel_);
}

// Hands the window's mouse events to the container.
class SidebarContainerView::WindowEventObserver : public views::EventObserver {
 public:
  explicit WindowEventObserver(SidebarContainerView* container) : container_(container) {}
  void OnEvent(const ui::Event& event) override {
    // The cast holds because the monitor is created for mouse event types only, and those are all
    // located events.
    container_->OnWindowMouseEvent(static_cast<const ui::LocatedEvent&>(event));
  }

 private:
  SidebarContainerView* const container_;
};

// Sources that call back into the container are cut off first, while its members are still whole:
// the window monitor, the animation, the edge widget, the observations and the pref.
SidebarContainerView::~SidebarContainerView() {
  event_monitor_.reset();
  width_animation_.Stop();
  event_detect_widget_.reset();
  StopObservingPanels();
  model_observation_.Reset();
  show_side_panel_button_.Destroy();
  // The view itself is still a child and is deleted later by the views::View destructor; only the
  // pointer is dropped here.
  control_view_ = nullptr;
}

SidePanel* SidebarContainerView::side_panel() const {
  return side_panel_;
}

// Runs once; later calls return at the guard. The order matters near the end: the control view
// must exist before the show option is applied, because ShowSidebar and HideSidebar return at once
// without it.
void SidebarContainerView::Init() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  auto* controller = static_cast<ZelkoBrowser*>(browser_)->sidebar_controller();
  model_ = controller->model();
  model_observation_.Observe(model_);
  // 2.-3. The tabs, and every side-panel registry of the window with its
  // entries.
  TabStripModel* tabs = browser_->tab_strip_model();
  tab_strip_observation_.Observe(tabs);
  // Covers the window-wide registry, and the loop below covers the tabs already open. Tabs that
  // come later are picked up in OnTabStripModelChanged.
  ObserveRegistryAndEntries(SidePanelRegistry::GetOrCreateGlobalRegistry(browser_));
  for (int i = 0; i < tabs->count(); ++i) {
    ObserveRegistryAndEntries(SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(i)));
  }
  PrefService* prefs = browser_->profile()->GetPrefs();
  // Without the pref the member stays unbound and its name empty, which
  // UpdateToolbarButtonVisibility reads as "show the button". Unretained is sound here because the
  // destructor calls Destroy on the member.
  if (prefs->FindPreference(sidebar::kShowSidePanelButton)) {
    show_side_panel_button_.Init(
        sidebar::kShowSidePanelButton, prefs,
        base::BindRepeating(&SidebarContainerView::UpdateToolbarButtonVisibility,
                            base::Unretained(this)));
  }
  control_view_ = AddChildView(std::make_unique<SidebarControlView>(this, browser_));
  // Starts hidden so that the first ShowSidebar counts the strip as width 0 and has something to
  // open.
  control_view_->SetVisible(false);
  UpdateToolbarButtonVisibility();
  SetSidebarShowOption(
      static_cast<ShowSidebarOption>(prefs->GetInteger(sidebar::kSidebarShowOption)));
}

void SidebarContainerView::AddedToWidget() {
  CreateEventDetectWidgetIfNeeded();
}

// Called from several places because the widget can't be made until both this view and the browser
// view are in a widget. Each call before that does nothing, and each one after the first success
// returns at once.
void SidebarContainerView::CreateEventDetectWidgetIfNeeded() {
  if (event_detect_widget_ || !GetWidget()) {
    return;
  }
  BrowserView* browser_view = static_cast<BrowserView*>(browser_->window());
  if (!browser_view || !browser_view->GetWidget()) {
    return;
  }
  event_detect_widget_ = std::make_unique<SidebarEventDetectWidget>(browser_view, this);
  event_detect_widget_->SetSidebarOnLeft(sidebar_on_left_);
  // Created hidden; ShowEventDetectWidget decides when it appears.
  event_detect_widget_->Hide();
}

void SidebarContainerView::SetSidebarOnLeft(bool on_left) {
  // Returns only when the side, Init and the panel's alignment all agree already. sidebar_on_left_
  // starts as true, so comparing that flag alone would skip the first call with true and leave the
  // panel and the edge widget without their side.
  if (sidebar_on_left_ == on_left && initialized_ && side_panel_->IsRightAligned() == !on_left) {
    return;
  }
  sidebar_on_left_ = on_left;
  if (control_view_) {
    control_view_->SetSidebarOnLeft(on_left);
  }
  side_panel_->SetPanelOnLeft(on_left);
  side_panel_->UpdateBorder();
  CreateEventDetectWidgetIfNeeded();
  if (event_detect_widget_) {
    event_detect_widget_->SetSidebarOnLeft(on_left);
    event_detect_widget_->AdjustWidgetBounds();
  }
  InvalidateLayout();
}

void SidebarContainerView::SetSidebarShowOption(ShowSidebarOption option) {
  // An edge strip put up under the old option is taken down before the policy switches; what shows
  // next follows from the new option.
  if (policy_.ShowsEdgeStripWhenHidden()) {
    ShowEventDetectWidget(false);
  }
  policy_.SetShowOption(option);
}

// A snapshot for the policy. The panel's view and its entry are reported separately because the
// view stays visible until a closing animation ends.
SidebarVisibilityPolicy::Facts SidebarContainerView::GetSidebarFacts() const {
  SidebarVisibilityPolicy::Facts facts;
  facts.panel_visible = side_panel_->GetVisible();
  facts.panel_entry_showing = coordinator_->IsSidePanelShowing();
  facts.kept_open = ShouldKeepSidebarOpen();
  return facts;
}

void SidebarContainerView::ApplySidebarAction(SidebarVisibilityPolicy::Action action) {
  using Action = SidebarVisibilityPolicy::Action;
  switch (action) {
    case Action::kShowSidebar:
    case Action::kShowSidebarWithPanel:
      ShowSidebar(action == Action::kShowSidebarWithPanel);
      return;
    case Action::kHidePanel:
    case Action::kHideSidebar:
      HideSidebar(action == Action::kHideSidebar);
      return;
    // At most one monitor runs at a time, and none can be made before the container is in a
    // widget. The observer is created once and kept, while the monitor is made anew for each
    // watch.
    case Action::kWatchWindowPointer:
      // The container hears nothing while a menu or bubble has the
      // pointer: the window's mouse is watched instead.
      if (!event_monitor_ && GetWidget()) {
        if (!window_event_observer_) {
          window_event_observer_ = std::make_unique<WindowEventObserver>(this);
        }
        event_monitor_ = views::EventMonitor::CreateWindowMonitor(
            window_event_observer_.get(), GetWidget(),
            {ui::EventType::kMousePressed, ui::EventType::kMouseDragged,
             ui::EventType::kMouseReleased, ui::EventType::kMouseMoved,
             ui::EventType::kMouseEntered, ui::EventType::kMouseExited,
             ui::EventType::kMouseWheel, ui::EventType::kMouseCaptureChanged});
      }
      return;
    case Action::kNone:
    // Nothing to do here: the hide timer belongs to the policy itself.
    case Action::kStartHideTimer:
      return;
  }
}

// Leaves window_event_observer_ in place for the next watch; the null monitor is what lets
// kWatchWindowPointer create a new one.
void SidebarContainerView::StopWatchingWindowPointer() {
  // The monitor's own call: the widget lets it go safely.
  event_monitor_.reset();
}

void SidebarContainerView::ShowEventDetectWidget(bool show) {
  // If the policy has no use for the edge strip, it is hidden even when show is true, so callers
  // may ask for it without checking the option first.
  if (!policy_.ShowsEdgeStripWhenHidden()) {
    if (event_detect_widget_) {
      event_detect_widget_->Hide();
    }
    return;
  }
  CreateEventDetectWidgetIfNeeded();
  if (!event_detect_widget_) {
    return;
  }
  if (show) {
    event_detect_widget_->Show();
  } else {
    event_detect_widget_->Hide();
  }
}

int SidebarContainerView::ControlPreferredWidth() const {
  return control_view_ ? control_view_->GetPreferredSize().width() : 0;
}

int SidebarContainerView::PanelPreferredWidth() const {
  return side_panel_->GetPreferredSize().width();
}

// Opens the strip, with or without the panel. Widths are measured from what is visible now, before
// the visibility changes. With a strip of 40 showing and a panel that prefers 320, start is 40 and
// end is 360.
void SidebarContainerView::ShowSidebar(bool show_side_panel) {
  if (!control_view_) {
    return;
  }
  width_animation_.Stop();
  // Puts the value at 0 so that Show() below runs the full way up, even if an earlier run was cut
  // short.
  width_animation_.Reset(0);
  // A width pinned by an interrupted run is dropped before the new one is measured.
  side_panel_->SetFixedContentsWidth(std::nullopt);
  animation_start_width_ = animation_end_width_ = 0;
  ShowEventDetectWidget(false);
  const int start = (control_view_->GetVisible() ? ControlPreferredWidth() : 0) +
                    (side_panel_->GetVisible() ? PanelPreferredWidth() : 0);
  int end = ControlPreferredWidth() + (show_side_panel ? PanelPreferredWidth() : 0);
  // Already at the wanted width, so neither the visibility nor the layout is touched.
  if (start == end) {
    return;
  }
  control_view_->SetVisible(true);
  side_panel_->SetVisible(show_side_panel);
  // With the strip always shown there is nothing to slide in: it takes its width at once.
  if (!show_side_panel && policy_.show_option() == ShowSidebarOption::kShowAlways) {
    PreferredSizeChanged();
    return;
  }
  // A tab switch swaps the panel without motion, as does the system's reduced motion setting. The
  // settled width then comes straight from CalculatePreferredSize.
  if (operation_from_active_tab_change_ || gfx::Animation::PrefersReducedMotion()) {
    PreferredSizeChanged();
    return;
  }
  if (show_side_panel) {
    if (BrowserView* view = static_cast<BrowserView*>(browser_->window());
        view && view->contents_container()) {
      // The room is what the page and the sidebar share now. The panel may open to four fifths of
      // it: with a page of 1000 and a container of 40, room is 1040, the panel gets at most 832
      // and end at most 872.
      const int room = view->contents_container()->width() + width();
      if (room > 0) {
        end = std::min(end, room * 4 / 5 + ControlPreferredWidth());
      }
    }
    // The contents are pinned to the final width while the container grows around them, so they
    // need not be laid out anew for each frame.
    side_panel_->SetFixedContentsWidth(end - ControlPreferredWidth());
  }
  // Both widths must be set before the animation starts, as each tick computes the container's
  // width from them.
  animation_start_width_ = start;
  animation_end_width_ = end;
  width_animation_.Show();
}

// With true the strip and the panel both go; with false only the panel goes and the strip stays.
// For a strip of 40 and a panel of 320, start is 360 and end is 0 or 40.
void SidebarContainerView::HideSidebar(bool hide_sidebar) {
  if (!control_view_) {
    return;
  }
  width_animation_.Stop();
  // Hiding runs the value from 1 down to 0, and AnimationEnded recognises a finished hide by that
  // 0.
  width_animation_.Reset(1);
  side_panel_->SetFixedContentsWidth(std::nullopt);
  // Uses the laid-out widths, unlike ShowSidebar, so closing a sidebar that is only half open
  // starts from what is on screen.
  const int start = (control_view_->GetVisible() ? control_view_->width() : 0) +
                    (side_panel_->GetVisible() ? side_panel_->width() : 0);
  int end = 0;
  if (hide_sidebar) {
    if (start == 0) {
      // Nothing was laid out yet: hide at once.
      control_view_->SetVisible(false);
      side_panel_->SetVisible(false);
      ShowEventDetectWidget(true);
      PreferredSizeChanged();
      return;
    }
  } else {
    end = ControlPreferredWidth();
    // The strip alone already fills the target width, so there is no distance to animate.
    if (start == end) {
      if (start == 0) {
        ShowEventDetectWidget(true);
      }
      // A panel not laid out yet has no width to animate away.
      if (side_panel_->GetVisible()) {
        side_panel_->SetVisible(false);
        PreferredSizeChanged();
      }
      return;
    }
  }
  if (!operation_from_active_tab_change_ && !gfx::Animation::PrefersReducedMotion()) {
    if (side_panel_->GetVisible()) {
      // Held at its present width, the panel is covered by the shrinking container instead of
      // being squeezed.
      side_panel_->SetFixedContentsWidth(side_panel_->width());
    }
    animation_start_width_ = start;
    animation_end_width_ = end;
    width_animation_.Hide();
    return;
  }
  // The steps without animation end in the same state that AnimationEnded reaches after a hide.
  if (end == 0) {
    ShowEventDetectWidget(true);
  }
  control_view_->SetVisible(!hide_sidebar);
  side_panel_->SetVisible(false);
  PreferredSizeChanged();
}

void SidebarContainerView::AnimationProgressed(const gfx::Animation* animation) {
  // The new preferred size makes the parent lay the container out again, at the width for this
  // tick.
  PreferredSizeChanged();
}

// Runs after both directions. A value of 0 means a hide finished, and the end width then tells
// which kind: 0 takes the strip away too, while anything else closes the panel alone.
void SidebarContainerView::AnimationEnded(const gfx::Animation* animation) {
  side_panel_->SetFixedContentsWidth(std::nullopt);
  const bool hidden = width_animation_.GetCurrentValue() == 0;
  // Copied before the reset on the next line, since the branch below still needs it.
  const int end = animation_end_width_;
  animation_start_width_ = animation_end_width_ = 0;
  if (hidden && control_view_) {
    if (end == 0) {
      ShowEventDetectWidget(true);
      control_view_->SetVisible(false);
    }
    side_panel_->SetVisible(false);
  }
  PreferredSizeChanged();
}

gfx::Size SidebarContainerView::CalculatePreferredSize() const {
  // A page full screen takes the whole window.
  if (!initialized_ || !control_view_ || !control_view_->GetVisible() ||
      (browser_->exclusive_access_manager() && browser_->exclusive_access_manager()->IsActive())) {
    return views::View::CalculatePreferredSize();
  }
  if (width_animation_.is_animating()) {
    // Showing runs from start to end as the value rises; hiding from the
    // start width down to the end width as it falls.
    const double value = width_animation_.GetCurrentValue();
    // The two widths are swapped for hiding so that a value of 0 is the closed end in both
    // directions. Showing from 40 to 360 gives 200 at 0.5; hiding from 360 to 40 gives 120 at
    // 0.25. The height is left at 0, as Layout works from the height the parent gives.
    const int width = width_animation_.IsShowing()
                          ? gfx::Tween::IntValueBetween(value, animation_start_width_,
                                                        animation_end_width_)
                          : gfx::Tween::IntValueBetween(value, animation_end_width_,
                                                        animation_start_width_);
    return gfx::Size(std::max(0, width), 0);
  }
  int width = ControlPreferredWidth();
  if (side_panel_->GetVisible()) {
    // Read without a null check, here and in Layout, so the panel must carry a margins property
    // whenever it is visible.
    const gfx::Insets margins = *side_panel_->GetProperty(views::kMarginsKey);
    width += PanelPreferredWidth() + margins.left() + margins.right();
  }
  return gfx::Size(std::max(0, width), 0);
}

// The strip is served first and sits at the window's edge; the panel gets the rest, less its
// margins. At width 360 with a strip of 40, the panel's area is x 40 to 360 on the left side, or x
// 0 to 320 on the right with the strip at 320. In the first frames of a slide the container may be
// narrower than the strip, hence the limits.
void SidebarContainerView::Layout() {
  if (!initialized_ || !control_view_) {
    views::View::Layout();
    return;
  }
  const int control = std::min(width(), ControlPreferredWidth());
  control_view_->SetBounds(sidebar_on_left_ ? 0 : width() - control, 0, control, height());
  if (side_panel_->GetVisible()) {
    gfx::Rect panel(sidebar_on_left_ ? control : 0, 0, std::max(0, width() - control), height());
    panel.Inset(*side_panel_->GetProperty(views::kMarginsKey));
    side_panel_->SetBoundsRect(panel);
  }
}

void SidebarContainerView::OnThemeChanged() {
  views::View::OnThemeChanged();
  if (GetWidget()) {
    SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
  }
}

void SidebarContainerView::UpdateToolbarButtonVisibility() {
  BrowserView* view = static_cast<BrowserView*>(browser_->window());
  if (!view || !view->toolbar()) {
    return;
  }
  // Needs a model with an item that can open a panel by default, and the pref switched on. A pref
  // that isn't registered counts as on.
  const bool show = model_ && model_->service()->GetDefaultPanelItem().has_value() &&
                    (!show_side_panel_button_.pref_name().empty()
                         ? show_side_panel_button_.GetValue()
                         : true);
  for (ToolbarButton* button : view->toolbar()->GetViewsOfClass<ToolbarButton>()) {
    if (button->icon() == ToolbarButton::Icon::kSidebar) {
      button->SetVisible(show);
    }
  }
}

void SidebarContainerView::UpdateSidebarItemsState() {
  if (!control_view_ || !model_) {
    return;
  }
  control_view_->UpdateItemAddButtonState();
  SidebarItemsContentsView* contents = control_view_->items_view()->contents_view();
  const auto& items = model_->service()->items();
  // The views and the model are matched by index below, so nothing is updated while their counts
  // differ, as they can between a model change and the view's own update.
  if (items.empty() || contents->item_count() != items.size()) {
    return;
  }
  auto* controller = static_cast<ZelkoBrowser*>(browser_)->sidebar_controller();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].is_built_in()) {
      continue;
    }
    // A chat item is lit when any browser has a tab matching its URL, whatever item is active;
    // other built-in items follow the active index.
    const bool active =
        items[i].built_in_item_type == sidebar::SidebarItem::BuiltInItemType::kChatWidget
            ? controller->AnyBrowserHasMatchingTab(items[i].url)
            : model_->active_index() == i;
    contents->UpdateItemViewStateAt(i, active);
  }
}

void SidebarContainerView::OnItemAdded(const sidebar::SidebarItem& item, size_t index,
                                       bool user_gesture) {
  // Adding or removing an item can change whether a default panel item exists, which the toolbar
  // button depends on.
  UpdateToolbarButtonVisibility();
}

void SidebarContainerView::OnItemRemoved(size_t index) {
  UpdateToolbarButtonVisibility();
}

void SidebarContainerView::OnActiveIndexChanged(std::optional<size_t> old_index,
                                                std::optional<size_t> new_index) {
  policy_.HandleEvent(new_index ? SidebarVisibilityPolicy::Event::kItemActivated
                                : SidebarVisibilityPolicy::Event::kItemCleared);
}

// Keeps the active item in step with a panel opened by other means. The first item matching the
// entry is activated. Without one, a default item is added and activated, and if none can be added
// the sidebar opens with the panel and no item is activated.
void SidebarContainerView::OnEntryShown(SidePanelEntry* entry) {
  if (!model_) {
    return;
  }
  const sidebar::SidePanelEntryId id = entry->key().id();
  auto* controller = static_cast<ZelkoBrowser*>(browser_)->sidebar_controller();
  for (const sidebar::SidebarItem& item : model_->service()->items()) {
    if (sidebar::SidebarItemMatchesEntry(item, id)) {
      controller->ActivateItemAt(model_->GetIndexOf(item));
      return;
    }
  }
  std::optional<sidebar::SidebarItem> added = sidebar::AddDefaultItemForSidePanelEntry(browser_, id);
  if (!added) {
    ShowSidebar(true);
    return;
  }
  controller->ActivateItemAt(model_->GetIndexOf(*added));
}

void SidebarContainerView::OnEntryHidden(SidePanelEntry* entry) {
  if (!model_) {
    return;
  }
  const sidebar::SidePanelEntryId id = entry->key().id();
  auto* controller = static_cast<ZelkoBrowser*>(browser_)->sidebar_controller();
  for (const sidebar::SidebarItem& item : model_->service()->items()) {
    if (!sidebar::SidebarItemMatchesEntry(item, id)) {
      continue;
    }
    const std::optional<size_t> index = model_->GetIndexOf(item);
    // The selection is cleared only if the hidden entry belongs to the active item and the
    // coordinator no longer reports that id. If the same id is still current, the item stays
    // active.
    if (index == model_->active_index()) {
      const std::optional<sidebar::SidePanelEntryId> current =
          coordinator_->GetCurrentEntryId();
      if (!current || *current != id) {
        controller->ActivateItemAt(std::nullopt);
        // Returns without the event below: a cleared index reaches the policy as kItemCleared
        // through OnActiveIndexChanged.
        return;
      }
    }
  }
  policy_.HandleEvent(SidebarVisibilityPolicy::Event::kPanelEntryClosed);
}

// True while the user is in the middle of something that closing the strip would cut off. Before
// Init there is no strip and the answer is false.
bool SidebarContainerView::ShouldKeepSidebarOpen() const {
  return control_view_ &&
         (control_view_->IsItemReorderingInProgress() || control_view_->IsContextMenuRunning() ||
          control_view_->IsBubbleWidgetVisible());
}

void SidebarContainerView::OnMouseEntered(const ui::MouseEvent& event) {
  policy_.OnPointerEntered();
}

void SidebarContainerView::OnMouseExited(const ui::MouseEvent& event) {
  policy_.OnPointerExited();
}

void SidebarContainerView::OnWindowMouseEvent(const ui::LocatedEvent& event) {
  // Only the strip counts as inside; a pointer over the panel or the page is reported as outside.
  // The location is in widget coordinates, so it is converted to the strip's own before the test.
  if (control_view_ &&
      control_view_->GetLocalBounds().Contains(
          views::View::ConvertPointFromWidget(control_view_, event.location()))) {
    return;
  }
  policy_.HandleEvent(SidebarVisibilityPolicy::Event::kPointerSeenOutside);
}

void SidebarContainerView::MenuClosed() {
  policy_.HandleEvent(SidebarVisibilityPolicy::Event::kMenuClosed);
}

// The observation is dropped while the model still exists. With model_ null, the entry handlers
// and UpdateSidebarItemsState return early, and the toolbar button is hidden at its next update.
void SidebarContainerView::OnSidebarModelDestroying() {
  model_observation_.Reset();
  StopObservingPanels();
  model_ = nullptr;
}

void SidebarContainerView::StopObservingPanels() {
  entry_observations_.RemoveAllObservations();
  registry_observations_.RemoveAllObservations();
  tab_strip_observation_.Reset();
}

// Can be called again for the same registry: each source is checked first, because adding an
// observation twice is an error. Null is accepted, as a tab may have no registry of its own.
void SidebarContainerView::ObserveRegistryAndEntries(SidePanelRegistry* registry) {
  if (!registry) {
    return;
  }
  if (!registry_observations_.IsObservingSource(registry)) {
    registry_observations_.AddObservation(registry);
  }
  for (SidePanelEntry* entry : registry->entries()) {
    if (!entry_observations_.IsObservingSource(entry)) {
      entry_observations_.AddObservation(entry);
    }
  }
}

void SidebarContainerView::StopObservingRegistryAndEntries(SidePanelRegistry* registry) {
  if (!registry || !registry_observations_.IsObservingSource(registry)) {
    return;
  }
  registry_observations_.RemoveObservation(registry);
  for (SidePanelEntry* entry : registry->entries()) {
    if (entry_observations_.IsObservingSource(entry)) {
      entry_observations_.RemoveObservation(entry);
    }
  }
}

void SidebarContainerView::OnEntryRegistered(SidePanelRegistry* registry, SidePanelEntry* entry) {
  // An entry may already be under observation from ObserveRegistryAndEntries, so it is checked
  // before it is added.
  if (!entry_observations_.IsObservingSource(entry)) {
    entry_observations_.AddObservation(entry);
  }
}

void SidebarContainerView::OnEntryWillDeregister(SidePanelRegistry* registry,
                                                 SidePanelEntry* entry) {
  // Every entry of an observed registry is observed.
  CHECK(entry_observations_.IsObservingSource(entry));
  entry_observations_.RemoveObservation(entry);
}

void SidebarContainerView::OnRegistryDestroying(SidePanelRegistry* registry) {
  registry_observations_.RemoveObservation(registry);
}

// Keeps the observed registries in line with the window's tabs. Only inserted, removed and
// replaced contents matter; moves and plain selection changes fall through.
void SidebarContainerView::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                  const TabStripModelChange& change,
                                                  const TabStripSelectionChange& selection) {
  auto added = [this](content::WebContents* contents) {
    SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(contents);
    if (!registry) {
      return;
    }
    ObserveRegistryAndEntries(registry);
    // A shared pinned tab brings the panel it showed in the other window.
    if (base::FeatureList::IsEnabled(zelko::features::kZelkoSharedPinnedTabs) &&
        SharedPinnedTabService::GetForProfile(browser_->profile()) &&
        SharedPinnedTabService::IsSharedContents(contents) && registry->active_entry()) {
      // The entry was shown before this window observed it, so the handler is called by hand to
      // activate the matching item here.
      OnEntryShown(registry->active_entry());
    }
  };
  if (const TabStripModelChange::Insert* insert = change.GetInsert()) {
    for (const auto& inserted : insert->contents) {
      added(inserted.contents);
    }
  } else if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    for (const auto& removed : remove->contents) {
      StopObservingRegistryAndEntries(SidePanelRegistry::GetContextualRegistry(removed.contents));
    }
  } else if (const TabStripModelChange::Replace* replace = change.GetReplace()) {
    added(replace->new_contents);
    // The old contents' registry is dropped together with its entries, so a panel of the replaced
    // tab no longer changes this window's active item.
    StopObservingRegistryAndEntries(
        SidePanelRegistry::GetContextualRegistry(replace->old_contents));
  }
}

BEGIN_METADATA(SidebarContainerView, "browser/ui/views/sidebar/sidebar_container_view")
