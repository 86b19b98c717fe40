/*
 * Runs one tab strip in either a horizontal or a vertical layout and adapts hover cards, dragging,
 * colours and tab data to it. UpdateTabContainer() is the pivot: when the container in place is of
 * the wrong kind for the wanted orientation it swaps it, moves the existing tab views across, and
 * then passes the orientation to the containers and the hover card controller. The strip stores no
 * orientation of its own; its methods ask ShouldShowVerticalTabs() afresh and hand the horizontal
 * case largely to TabStrip. Tiles, which pair two tabs, are looked up in the browser's split view
 * data by tab handle, and dragging uses them to keep a pair together.
 */
#include "browser/ui/views/tabs/zelko_tab_strip.h"

#include <algorithm>

#include "base/feature_list.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/tabs/shared_pinned_tab_service.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/tabs/vertical_tab_geometry.h"
#include "browser/ui/views/tabs/zelko_tab.h"
#include "browser/ui/views/tabs/zelko_tab_container.h"
#include "browser/ui/views/tabs/zelko_tab_drag_controller.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

// A profile whose preferences do not register the hover mode counts as kCard; the preference is
// looked up first so that an unregistered one is never read.
int HoverMode(const Browser* browser) {
  const PrefService* prefs = browser->profile()->GetPrefs();
  return prefs->FindPreference(tabs::kTabHoverMode) ? prefs->GetInteger(tabs::kTabHoverMode)
                                                    : static_cast<int>(tabs::TabHoverMode::kCard);
}

}  // namespace

// ZelkoTabHoverCardController -----------------------------------------------

ZelkoTabHoverCardController::ZelkoTabHoverCardController(TabStrip* tab_strip)
    : TabHoverCardController(tab_strip) {}

ZelkoTabHoverCardController::~ZelkoTabHoverCardController() = default;

// Either source is enough: the hover mode can turn previews on when the local state does not, but
// it cannot turn them off. Without a browser only the local state counts.
bool ZelkoTabHoverCardController::ArePreviewsEnabled() const {
  // 1. The platform's feature and local-state preference, when both say so.
  if (ArePreviewsEnabledByLocalState()) {
    return true;
  }
  // 2. Otherwise the user's hover mode.
  Browser* browser = tab_strip()->GetBrowser();
  return browser && HoverMode(browser) == static_cast<int>(tabs::TabHoverMode::kCardWithPreview);
}

// Does nothing while no card exists. An orientation set that early is not lost, because
// CreateHoverCard() calls this again once there is a card.
void ZelkoTabHoverCardController::UpdateArrow() {
  if (TabHoverCardBubbleView* card = hover_card()) {
    card->set_arrow(vertical_ ? views::BubbleDialogDelegateView::Arrow::kLeftTop
                              : views::BubbleDialogDelegateView::Arrow::kTopCenter);
    if (views::Widget* widget = card->GetWidget()) {
      // Re-place the card for its new arrow.
      const gfx::Rect anchor = card->GetAnchorView() ? card->GetAnchorView()->GetBoundsInScreen()
                                                     : gfx::Rect();
      const gfx::Size size = widget->GetWindowBoundsInScreen().size();
      // Vertical: a tab at (0, 100), 200 wide, puts the card at (204, 100), level with the tab's
      // top. Horizontal: a tab from x 100 to 300 with its bottom at 40 puts a 240-wide card at
      // (80, 44), centred below it.
      const gfx::Point origin = vertical_ ? gfx::Point(anchor.right() + 4, anchor.y())
                                          : gfx::Point(anchor.CenterPoint().x - size.width() / 2,
                                                       anchor.bottom() + 4);
      widget->SetBounds(gfx::Rect(origin, size));
    }
  }
}

// UpdateTabContainer() calls this on each run, so an unchanged orientation returns early and
// leaves a card on show where it stands.
void ZelkoTabHoverCardController::SetIsVertical(bool vertical) {
  if (vertical_ == vertical) {
    return;
  }
  vertical_ = vertical;
  UpdateArrow();
}

void ZelkoTabHoverCardController::CreateHoverCard(Tab* tab) {
  // Worked out again for each card, before the base builds it, so that a hover mode changed since
  // the last card counts.
  set_previews_enabled(ArePreviewsEnabled());
  TabHoverCardController::CreateHoverCard(tab);
  UpdateArrow();
}

void ZelkoTabHoverCardController::OnPreviewsEnabledChanged() {
  set_previews_enabled(ArePreviewsEnabled());
}

// ZelkoTabStrip -------------------------------------------------------------

ZelkoTabStrip::ZelkoTabStrip(std::unique_ptr<BrowserTabStripController> controller)
    : TabStrip(std::move(controller)) {
  // Called from this constructor's body because virtual calls made while TabStrip itself is under
  // construction would not reach the factory overrides below.
  Init();
}

ZelkoTabStrip::~ZelkoTabStrip() = default;

std::unique_ptr<TabHoverCardController> ZelkoTabStrip::CreateHoverCardController() {
  return std::make_unique<ZelkoTabHoverCardController>(this);
}

// The strip starts with the plain container, whatever the orientation. UpdateTabContainer() puts
// the compound one in its place once the strip is in a widget and vertical tabs are wanted.
std::unique_ptr<TabContainer> ZelkoTabStrip::CreateDefaultTabContainer() {
  return std::make_unique<ZelkoTabContainer>(this, this, drag_context());
}

std::unique_ptr<Tab> ZelkoTabStrip::CreateTab() {
  return std::make_unique<ZelkoTab>(this);
}

std::unique_ptr<TabDragController> ZelkoTabStrip::CreateDragController() {
  return std::make_unique<ZelkoTabDragController>();
}

// The cast relies on CreateHoverCardController() making this type; change the two together.
ZelkoTabHoverCardController* ZelkoTabStrip::zelko_hover_card_controller() const {
  return static_cast<ZelkoTabHoverCardController*>(hover_card_controller());
}

bool ZelkoTabStrip::ShouldShowVerticalTabs() const {
  return tabs::utils::ShouldShowVerticalTabs(GetBrowser());
}

// Null while the browser has no window yet, and also when the window's view is of another class,
// so callers have to check.
ZelkoBrowserView* ZelkoTabStrip::GetBrowserView() const {
  Browser* browser = GetBrowser();
  if (!browser || !browser->window()) {
    return nullptr;
  }
  BrowserView* view = BrowserView::GetBrowserViewForWidget(browser->window()->GetWidget());
  return view && view->IsViewClass<ZelkoBrowserView>() ? static_cast<ZelkoBrowserView*>(view)
                                                      : nullptr;
}

VerticalTabStripRegionView* ZelkoTabStrip::GetVerticalRegionView() const {
  ZelkoBrowserView* view = GetBrowserView();
  return view ? view->vertical_tab_strip_region_view() : nullptr;
}

void ZelkoTabStrip::AddedToWidget() {
  TabStrip::AddedToWidget();
  if (GetBrowserView()) {
    UpdateTabContainer();
    return;
  }
  // The browser view cannot be found yet, so the update waits for a later task. The weak pointer
  // turns that task into a no-op if the strip is destroyed first.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<ZelkoTabStrip> strip) {
                       if (strip) {
                         strip->UpdateTabContainer();
                       }
                     },
                     weak_factory_.GetWeakPtr()));
}

// May be called again at any time: the container is swapped only when its kind is wrong, while the
// width source, the orientation and the active tab's state are refreshed on each call.
void ZelkoTabStrip::UpdateTabContainer() {
  const bool vertical = ShouldShowVerticalTabs();
  const bool want_compound = vertical;
  const bool is_compound = tab_container()->IsViewClass<ZelkoCompoundTabContainer>();
  // The new container lays out once, when everything has moved over.
  base::ScopedClosureRunner resume;
  if (want_compound != is_compound) {
    TabContainer* old = tab_container();
    // Animations are brought to their end while the old container still holds its tabs, so that
    // the views move over in their final state.
    old->CompleteAnimationAndLayout();
    std::unique_ptr<TabContainer> fresh;
    if (want_compound) {
      auto compound = std::make_unique<ZelkoCompoundTabContainer>(this, this, drag_context());
      resume = compound->SuspendLayout();
      compound->EnableScrolling(vertical);
      fresh = std::move(compound);
    } else {
      auto plain = std::make_unique<ZelkoTabContainer>(this, this, drag_context());
      resume = plain->SuspendLayout();
      fresh = std::move(plain);
    }
    // From here tab_container() is the new container. The old one is kept alive locally because
    // its tabs and the state of its group headers are still to be taken from it.
    std::unique_ptr<TabContainer> old_owned = ReplaceTabContainer(std::move(fresh));
    TabContainer* container = tab_container();
    TabStripModel* m = model();
    // Every tab view moves over, none is made again.
    for (int i = 0; i < m->count(); ++i) {
      // The index stays 0 because each taken tab leaves the old container and the next one moves
      // up. With three tabs, the one for model index 2 is taken when it is the last left.
      std::unique_ptr<Tab> tab = old_owned->TakeTab(0);
      if (!tab) {
        break;
      }
      // The tab enters the new container without a group, since that container knows of no groups
      // yet. The group is set again below, after OnGroupCreated().
      tab->SetGroup(std::nullopt);
      const bool pinned = m->IsTabPinned(i);
      container->AddTab(std::move(tab), i, pinned);
    }
    for (const tab_groups::TabGroupId& group : m->group_model()->ListTabGroups()) {
      container->OnGroupCreated(group);
      for (int i : m->ListTabsInGroup(group)) {
        if (Tab* tab = container->GetTabAtModelIndex(i)) {
          tab->SetGroup(group);
          tab->SchedulePaint();
        }
      }
      container->OnGroupContentsChanged(group);
      if (TabGroupHeader* old_header = old_owned->GetGroupHeader(group)) {
        if (TabGroupHeader* header = container->GetGroupHeader(group)) {
          // A header caught in the middle of a drag keeps its dragging state and its place;
          // otherwise the swap would make it jump away from the pointer.
          header->set_dragging(old_header->dragging());
          if (old_header->dragging()) {
            header->SetBoundsRect(old_header->bounds());
          }
        }
      }
    }
    // A second pass, so that visuals are updated only when each group has its tabs and header in
    // place.
    for (const tab_groups::TabGroupId& group : m->group_model()->ListTabGroups()) {
      container->OnGroupVisualsChanged(group);
    }
    // Announced after the move rather than during it, so that whoever reacts finds a strip with
    // its tabs and groups complete.
    for (int i = 0; i < m->count(); ++i) {
      NotifyTabAdded(i);
    }
    if (TabDragController* drag = TabDragController::GetActive();
        drag && drag->attached_context() == this) {
      // The drag is told while the old container still exists, which lets it let go of the old
      // views before they are destroyed just below.
      drag->OnTabContainerReplaced();
    }
    old_owned.reset();
  }
  // The width the tabs may use.
  if (vertical) {
    if (VerticalTabStripRegionView* region = GetVerticalRegionView()) {
      // The callback does not keep the region alive, so the region has to outlast its use. Turning
      // horizontal clears the callback.
      tab_container()->SetAvailableWidthCallback(base::BindRepeating(
          &VerticalTabStripRegionView::GetAvailableWidthForTabContainer, base::Unretained(region)));
    }
  } else {
    tab_container()->SetAvailableWidthCallback({});
  }
  for (ZelkoTabContainer* inner : GetViewsOfClass<ZelkoTabContainer>()) {
    inner->UpdateOrientation();
  }
  zelko_hover_card_controller()->SetIsVertical(vertical);
  if (std::optional<int> active = GetActiveIndex()) {
    if (Tab* tab = GetTabAt(*active)) {
      tab->ActiveStateChanged();
    }
  }
  // Layout resumes only now that the width source and the orientation are set. Released earlier,
  // the new container would lay its tabs out with the wrong values first.
  resume.RunAndReset();
  PreferredSizeChanged();
  InvalidateLayout();
}

// The placeholder of a shared pinned tab is drawn with the data the service holds for it. With the
// feature off, no service or no data for these contents, the tab's own data is used.
TabRendererData ZelkoTabStrip::BuildData(int index) const {
  TabStripModel* m = model();
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSharedPinnedTabs) && m->IsTabPinned(index)) {
    if (SharedPinnedTabService* service = SharedPinnedTabService::GetForProfile(m->profile())) {
      if (const TabRendererData* data = service->GetDataForPlaceholder(m->GetWebContentsAt(index))) {
        return *data;
      }
    }
  }
  return TabStrip::BuildData(index);
}

bool ZelkoTabStrip::IsVerticalTabsFloating() const {
  if (!ShouldShowVerticalTabs()) {
    return false;
  }
  const VerticalTabStripRegionView* region = GetVerticalRegionView();
  if (!region) {
    return false;
  }
  using State = VerticalTabStripRegionView::State;
  // A strip collapsing out of the floating state still counts as floating until its animation
  // ends, so the answer does not flip while it is still shrinking.
  return region->state() == State::kFloating ||
         (region->state() == State::kCollapsed && region->last_state() == State::kFloating &&
          region->IsAnimating());
}

// Gives no value for a closing browser, a browser without split view data, or a view that has no
// valid model index. The last check comes before the handle lookup, which needs an index the model
// contains.
std::optional<TabTile> ZelkoTabStrip::GetTileForTab(const Tab* tab) const {
  Browser* browser = GetBrowser();
  if (!browser || browser->is_closing()) {
    return std::nullopt;
  }
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  if (!data) {
    return std::nullopt;
  }
  const std::optional<int> index = GetModelIndexOf(tab);
  if (!index || !model()->ContainsIndex(*index)) {
    return std::nullopt;
  }
  return data->FindTile(model()->GetTabHandleAt(*index));
}

// 0 means the tab is in no tile or has no view, 1 that it is the tile's first tab, 2 its second.
int ZelkoTabStrip::GetTabTilePosition(int model_index) const {
  const Tab* tab = GetTabAt(model_index);
  if (!tab) {
    return 0;
  }
  const std::optional<TabTile> tile = GetTileForTab(tab);
  if (!tile) {
    return 0;
  }
  return IsFirstTabInTile(tab) ? 1 : 2;
}

bool ZelkoTabStrip::IsTabTiled(const Tab* tab) const {
  return GetTileForTab(tab).has_value();
}

bool ZelkoTabStrip::IsFirstTabInTile(const Tab* tab) const {
  Browser* browser = GetBrowser();
  const std::optional<int> index = GetModelIndexOf(tab);
  if (!browser || browser->is_closing() || !index) {
    return false;
  }
  const std::optional<TabTile> tile = GetTileForTab(tab);
  if (!tile) {
    return false;
  }
  // The tile holds handles, so the first one is turned into its present index. If tile->first
  // stands at index 3, the tab at 3 is first and its partner at 4 is not.
  return model()->GetIndexOfTab(tile->first) == *index;
}

void ZelkoTabStrip::MaybeStartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                                   const ui::ListSelectionModel& original_selection) {
  TabStripModel* m = model();
  const bool source_is_tab = source->GetTabSlotViewType() == TabSlotView::ViewType::kTab;
  const std::optional<int> source_index = GetModelIndexOf(source);
  // 1. Pinned and unpinned tabs never move together in the vertical strip.
  if (ShouldShowVerticalTabs()) {
    const bool source_pinned = source_is_tab && source_index && m->IsTabPinned(*source_index);
    // One tab of the other kind in the selection cancels the whole drag. A group header counts as
    // unpinned, so it cannot be dragged while a pinned tab is selected.
    for (int i : m->selection_model().selected_indices()) {
      const bool pinned = m->ContainsIndex(i) && m->IsTabPinned(i);
      if (pinned != source_pinned) {
        return;
      }
    }
  }
  // 2. A placeholder of a shared pinned tab does not move.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSharedPinnedTabs) && source_is_tab &&
      source_index && m->IsTabPinned(*source_index)) {
    CHECK(m->ContainsIndex(*source_index));
    if (SharedPinnedTabService::IsDummyContents(m->GetWebContentsAt(*source_index))) {
      return;
    }
  }
  // 3. Both tabs of a tile move together.
  ui::ListSelectionModel selection = m->selection_model();
  if (source_is_tab) {
    if (std::optional<TabTile> tile = GetTileForTab(static_cast<Tab*>(source))) {
      // Adds whichever half is missing: with the tile at indices 3 and 4 and only 3 selected, the
      // selection becomes 3 and 4. A handle no longer in the model is skipped.
      for (int handle : {tile->first, tile->second}) {
        const int index = m->GetIndexOfTab(handle);
        if (index != TabStripModel::kNoTab && !selection.IsSelected(index)) {
          selection.AddIndexToSelection(index);
        }
      }
      m->SetSelectionFromModel(selection);
    }
  }
  TabStrip::MaybeStartDrag(source, event, selection);
}

void ZelkoTabStrip::UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type) {
  Browser* browser = GetBrowser();
  if (browser && HoverMode(browser) == static_cast<int>(tabs::TabHoverMode::kTooltip)) {
    return;
  }
  TabStrip::UpdateHoverCard(tab, update_type);
}

SkColor ZelkoTabStrip::GetTabSeparatorColor() const {
  if (ShouldShowVerticalTabs()) {
    return SK_ColorTRANSPARENT;
  }
  Browser* browser = GetBrowser();
  if (!browser) {
    return TabStrip::GetTabSeparatorColor();
  }
  Profile* profile = browser->profile();
  // Decided before the custom theme is looked at, so these profiles keep their own separator
  // colour under any theme.
  if (profile->IsOffTheRecord() || !profile->IsRegularProfile()) {
    return zelko::IsTorProfile(profile) ? SkColorSetRGB(0x5A, 0x53, 0x66) : SkColorSetRGB(0x3F, 0x32, 0x56);
  }
  if (GetWidget() && GetWidget()->GetCustomTheme()) {
    return TabStrip::GetTabSeparatorColor();
  }
  const bool dark = GetWidget() && GetWidget()->GetNativeTheme() &&
                    GetWidget()->GetNativeTheme()->ShouldUseDarkColors();
  return dark ? SkColorSetRGB(0x39, 0x38, 0x38) : SkColorSetRGB(0xBE, 0xBF, 0xBF);
}

std::optional<int> ZelkoTabStrip::GetCustomBackgroundId(bool frame_active) const {
  if (ShouldShowVerticalTabs()) {
    const views::Widget* widget = GetWidget();
    // A vertical strip without a live widget has no background to report, and the platform is not
    // asked.
    if (!widget || widget->IsClosed()) {
      return std::nullopt;
    }
  }
  return TabStrip::GetCustomBackgroundId(frame_active);
}

int ZelkoTabStrip::GetAvailableWidthForTabContainer() const {
  if (VerticalTabStripRegionView* region = GetVerticalRegionView();
      region && ShouldShowVerticalTabs()) {
    return region->GetAvailableWidthForTabContainer();
  }
  return TabStrip::GetAvailableWidthForTabContainer();
}

// Bounds are relative to the dragged set, starting at x 0. In the horizontal strip neighbours
// overlap: two 200-wide tabs start at 0 and 198 under the newer look, at 0 and 183 under the
// older. Views are aligned to the strip's bottom, so one 32 high in a strip of 40 gets y 8.
std::vector<gfx::Rect> ZelkoTabStrip::CalculateBoundsForDraggedViews(
    const std::vector<TabSlotView*>& views) {
  if (!ShouldShowVerticalTabs()) {
    std::vector<gfx::Rect> bounds;
    int x = 0;
    const int overlap =
        base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate) ? 2 : 17;
    for (const TabSlotView* view : views) {
      bounds.emplace_back(x, height() - view->height(), view->width(), view->height());
      x += view->width() - overlap;
    }
    return bounds;
  }
  std::vector<bool> pinned;
  for (const TabSlotView* view : views) {
    const std::optional<int> index = GetModelIndexOf(view);
    // The type is tested first because a group header can also have a model index but is never
    // pinned itself.
    pinned.push_back(view->GetTabSlotViewType() == TabSlotView::ViewType::kTab && index &&
                     model()->IsTabPinned(*index));
  }
  const int row_width = std::max(width(), GetAvailableWidthForTabContainer());
  return tabs::CalculateBoundsForVerticalDraggedViews(views, IsVerticalTabsFloating(), row_width,
                                                      pinned);
}

// Finds the bounds of the tab that would stand just before the candidate position. Returns an
// empty rectangle when there is none, as for candidate 0 or an index past the model's end.
gfx::Rect ZelkoTabStrip::GetCandidateReference(int candidate_index, int first_dragged_index,
                                               int num_dragged_tabs) {
  if (!ShouldShowVerticalTabs()) {
    return TabStrip::GetCandidateReference(candidate_index, first_dragged_index, num_dragged_tabs);
  }
  if (candidate_index <= 0) {
    return gfx::Rect();
  }
  // Candidate positions are counted with the dragged tabs taken out. Dragging tabs 1 and 2,
  // candidate 1 refers to tab 0, while candidate 3 gives 2, which is shifted by two to tab 4.
  int before = candidate_index - 1;
  if (before >= first_dragged_index) {
    before += num_dragged_tabs;
  }
  if (!model()->ContainsIndex(before)) {
    return gfx::Rect();
  }
  gfx::Rect reference = tab_container()->GetIdealBounds(before);
  // Rows past the dragged ones stand higher once those are out; pinned
  // squares keep their grid.
  if (before > first_dragged_index && !model()->IsTabPinned(before)) {
    int gap = 0;
    for (int i = first_dragged_index; i < first_dragged_index + num_dragged_tabs; ++i) {
      gap += tab_container()->GetIdealBounds(i).height();
    }
    // In the same example, with both dragged rows 32 high, the bounds of an unpinned tab 4 move up
    // by 64.
    reference.Offset(0, -gap);
  }
  return reference;
}

void ZelkoTabStrip::UpdateInsertionCandidate(const gfx::Rect& dragged_bounds,
                                             int first_dragged_index, int num_dragged_tabs,
                                             std::optional<tab_groups::TabGroupId> dragged_group,
                                             int candidate_index, int* best_distance,
                                             int* best_index) {
  if (!ShouldShowVerticalTabs()) {
    TabStrip::UpdateInsertionCandidate(dragged_bounds, first_dragged_index, num_dragged_tabs,
                                       dragged_group, candidate_index, best_distance, best_index);
    return;
  }
  TabStripModel* m = model();
  const bool previous_pinned =
      candidate_index > 0 && m->ContainsIndex(candidate_index - 1) && m->IsTabPinned(candidate_index - 1);
  const gfx::Rect reference =
      GetCandidateReference(candidate_index, first_dragged_index, num_dragged_tabs);
  // The first dragged tab speaks for the whole drag; MaybeStartDrag() refuses mixed selections in
  // the vertical strip.
  const bool first_pinned = m->ContainsIndex(first_dragged_index) && m->IsTabPinned(first_dragged_index);
  tabs::UpdateVerticalInsertionCandidate(dragged_bounds, first_pinned, dragged_group.has_value(),
                                         candidate_index, previous_pinned, reference,
                                         IsVerticalTabsFloating(), best_distance, best_index);
}

void ZelkoTabStrip::Layout() {
  if (!ShouldShowVerticalTabs()) {
    TabStrip::Layout();
    return;
  }
  // Tab data is refreshed before the children are placed, so that they lay out with current data.
  RefreshTabData();
  const gfx::Rect local = GetLocalBounds();
  for (views::View* child : children()) {
    // A child that already fills the strip is skipped, except the tab container: its tabs may need
    // new places even when its own size has not changed.
    if (child->bounds() == local) {
      if (child == tab_container()) {
        child->Layout();
      }
      continue;
    }
    child->SetBoundsRect(local);
    child->Layout();
  }
  LayoutImmediatelyIfNeeded();
}

BEGIN_METADATA(ZelkoTabStrip, "browser/ui/views/tabs/zelko_tab_strip")
