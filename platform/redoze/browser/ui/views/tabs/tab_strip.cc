/*
 * Mirrors a TabStripModel in views and turns input on those views into changes of the model. The
 * controller observes the model and answers its notifications with TabStrip::SyncWithModel, which
 * brings the container's tabs, groups and active tab into line. Clicks, wheel, menu commands and
 * drags go the other way: they change the model, and the views follow through the sync. A
 * TabDragController remembers pages, because views are made anew in another strip; the strip it is
 * attached to owns it, and a global pointer lets other strips find it. Hover cards are hidden
 * while a drag runs.
 */
#include "redoze/browser/ui/views/tabs/tab_strip.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "ui/gfx/font_list.h"
#include "ui/views/widget/widget.h"

// TabMenuModel --------------------------------------------------------------

TabMenuModel::TabMenuModel(ui::SimpleMenuModel::Delegate* delegate, TabStripModel* model, int index)
    : ui::SimpleMenuModel(delegate), model_(model), index_(index) {
  AddItem(kCommandNewTabToRight, u"New tab to the right");
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItem(kCommandReload, u"Reload");
  AddItem(kCommandDuplicate, u"Duplicate");
  // The label follows the tab at index, the same tab from which ExecuteContextMenuCommand takes
  // the direction, so that label and action agree.
  AddItem(kCommandTogglePinned, model->IsTabPinned(index) ? u"Unpin" : u"Pin");
  AddItem(kCommandToggleSiteMuted, u"Mute site");
  AddItem(kCommandAddToNewGroup, u"Add tab to new group");
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItem(kCommandCloseTab, u"Close");
  AddItem(kCommandCloseOtherTabs, u"Close other tabs");
  AddItem(kCommandCloseTabsToRight, u"Close tabs to the right");
}

TabMenuModel::~TabMenuModel() = default;

// A menu opened on a selected tab acts on the whole selection, one opened elsewhere on that tab
// alone. With tabs 1, 3 and 4 selected, index 3 gives {1, 3, 4} and index 2 gives {2}.
std::vector<int> GetIndicesForContextMenuCommand(const TabStripModel* model, int index) {
  if (model->IsTabSelected(index)) {
    return model->selection_model().selected_indices();
  }
  return {index};
}

// An index the model does not hold disables every command, and the cases below rely on that check.
// With 5 tabs, closing to the right is enabled for indices 0 to 3 and disabled for 4.
bool IsContextMenuCommandEnabled(const TabStripModel* model, int index, int command_id) {
  if (!model->ContainsIndex(index)) {
    return false;
  }
  switch (command_id) {
    case kCommandCloseOtherTabs:
      return model->count() > 1;
    case kCommandCloseTabsToRight:
      return index < model->count() - 1;
    default:
      return true;
  }
}

void ExecuteContextMenuCommand(Browser* browser, int index, int command_id) {
  TabStripModel* model = browser->tab_strip_model();
  // Checked again on execution, because tabs may have come or gone while the menu was open and
  // index may no longer exist.
  if (!IsContextMenuCommandEnabled(model, index, command_id)) {
    return;
  }
  const std::vector<int> indices = GetIndicesForContextMenuCommand(model, index);
  switch (command_id) {
    case kCommandNewTabToRight:
      browser->AddTabAt(GURL(), index + 1, /*foreground=*/true);
      break;
    case kCommandReload:
      for (int i : indices) {
        if (content::WebContents* contents = model->GetWebContentsAt(i)) {
          // A posted page asks before it is posted again, as every other reload does.
          contents->GetController().Reload(content::ReloadType::NORMAL, /*check_for_repost=*/true);
        }
      }
      break;
    case kCommandDuplicate:
      if (content::WebContents* contents = model->GetWebContentsAt(index)) {
        browser->AddTabAt(contents->GetVisibleURL(), index + 1, true);
      }
      break;
    case kCommandCloseTab:
      // Runs from the highest index down, since closing a tab shifts only those after it. For {1,
      // 3}, closing 1 first would move the tab at 3 to 2, and the second close would hit the wrong
      // tab.
      for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        model->CloseWebContentsAt(*it, TabStripModel::CLOSE_USER_GESTURE |
                                          TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
      }
      break;
    case kCommandCloseOtherTabs: {
      content::WebContents* keep = model->GetWebContentsAt(index);
      for (int i = model->count() - 1; i >= 0; --i) {
        if (model->GetWebContentsAt(i) != keep) {
          model->CloseWebContentsAt(i, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
        }
      }
      break;
    }
    case kCommandCloseTabsToRight:
      // Going down from the end leaves the indices still to be visited unchanged, and stopping
      // above index keeps the clicked tab.
      for (int i = model->count() - 1; i > index; --i) {
        model->CloseWebContentsAt(i, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
      }
      break;
    case kCommandTogglePinned: {
      // The clicked tab sets one direction for all the tabs concerned: if it is unpinned, the
      // whole selection ends up pinned, including tabs that already were.
      const bool pin = !model->IsTabPinned(index);
      std::vector<content::WebContents*> contents;
      // Pinning can move a tab, which would make the remaining indices wrong. The pages are
      // therefore collected first and each one's index is looked up again just before its change.
      for (int i : indices) {
        contents.push_back(model->GetWebContentsAt(i));
      }
      for (content::WebContents* c : contents) {
        const int at = model->GetIndexOfWebContents(c);
        if (at != TabStripModel::kNoTab) {
          model->SetTabPinned(at, pin);
        }
      }
      break;
    }
    case kCommandAddToNewGroup:
      model->AddToNewGroup(indices);
      break;
    default:
      break;
  }
}

// BrowserTabStripController -------------------------------------------------

BrowserTabStripController::BrowserTabStripController(TabStripModel* model, Browser* browser)
    : model_(model), browser_(browser) {}

BrowserTabStripController::~BrowserTabStripController() = default;

// The strip is stored before observing starts, because the notification handlers use it without a
// check. The sync at the end creates views for tabs that are already in the model.
void BrowserTabStripController::InitFromModel(TabStrip* tab_strip) {
  tab_strip_ = tab_strip;
  observation_.Observe(model_);
  tab_strip_->SyncWithModel();
}

void BrowserTabStripController::ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen) {}

void BrowserTabStripController::CreateNewTab() {
  browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
}

// What changed is ignored on purpose of the design below: SyncWithModel compares the whole model
// with the views, so a notification needs no handling of its own and a repeated one finds nothing
// left to move.
void BrowserTabStripController::OnTabStripModelChanged(TabStripModel*, const TabStripModelChange&,
                                                       const TabStripSelectionChange&) {
  tab_strip_->SyncWithModel();
}

void BrowserTabStripController::TabChangedAt(content::WebContents*, int, TabChangeType) {
  tab_strip_->SyncWithModel();
}

void BrowserTabStripController::TabPinnedStateChanged(TabStripModel*, content::WebContents*, int) {
  tab_strip_->SyncWithModel();
}

void BrowserTabStripController::TabGroupedStateChanged(std::optional<tab_groups::TabGroupId>,
                                                       content::WebContents*, int) {
  tab_strip_->SyncWithModel();
}

void BrowserTabStripController::OnTabGroupChanged(const TabGroupChange& change) {
  if (change.type == TabGroupChange::kVisualsChanged) {
    if (TabContainer* container = tab_strip_->tab_container()) {
      container->OnGroupVisualsChanged(change.group);
    }
  }
  tab_strip_->SyncWithModel();
}

// TabHoverCardBubbleView ----------------------------------------------------

TabHoverCardBubbleView::TabHoverCardBubbleView(Tab* tab, bool with_preview)
    : views::BubbleDialogDelegateView(tab, Arrow::kTopCenter), with_preview_(with_preview) {
  SetButtons(0);
  set_visible_arrow(false);
  UpdateCardContent(tab);
}

TabHoverCardBubbleView::~TabHoverCardBubbleView() = default;

void TabHoverCardBubbleView::UpdateCardContent(const Tab* tab) {
  title_ = tab->data().title;
  const GURL& url = tab->data().visible_url;
  // An address without a host, such as about:blank, is shown in full, so that the second line is
  // not left blank.
  domain_ = base::UTF8ToUTF16(url.host().empty() ? url.possibly_invalid_spec() : url.host());
  SchedulePaint();
}

gfx::Size TabHoverCardBubbleView::CalculatePreferredSize() const {
  // With a preview the card is 56 + 132 = 188 high. OnPaint fills the preview area from y = 56
  // with the same height, so the numbers have to change together.
  return gfx::Size(kWidth, with_preview_ ? 56 + 132 : 56);
}

void TabHoverCardBubbleView::OnPaint(gfx::Canvas* canvas) {
  canvas->DrawStringRect(title_, gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold),
                         GetColor(ui::kColorLabelForeground, SK_ColorBLACK),
                         gfx::Rect(12, 8, kWidth - 24, 20));
  canvas->DrawStringRect(domain_, gfx::FontList().DeriveWithSizeDelta(-1),
                         GetColor(ui::kColorLabelForegroundSecondary, 0xFF5F6368),
                         gfx::Rect(12, 30, kWidth - 24, 18));
  if (with_preview_) {
    canvas->FillRect(gfx::Rect(0, 56, kWidth, 132), 0xFFE8EAED);
  }
}

BEGIN_METADATA(TabHoverCardBubbleView, "redoze/browser/ui/views/tabs/tab_hover_card_bubble_view")

// TabHoverCardController ----------------------------------------------------

BASE_FEATURE(kTabHoverCardImages, "TabHoverCardImages", base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

// Returns the local state only if the preview preference is registered in it, and null otherwise.
// A caller that checks for null can then read or watch the preference without naming one that does
// not exist.
PrefService* LocalStateWithPreviewsPref() {
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  return local_state && local_state->FindPreference(kHoverCardImagePreviewsEnabled) ? local_state
                                                                                     : nullptr;
}

}  // namespace

// static
bool TabHoverCardController::ArePreviewsEnabledByLocalState() {
  // Three things must hold: the feature is on, the local state with its preference is there, and
  // the preference is true. The null check has to come before GetBoolean.
  PrefService* local_state = LocalStateWithPreviewsPref();
  return base::FeatureList::IsEnabled(kTabHoverCardImages) && local_state &&
         local_state->GetBoolean(kHoverCardImagePreviewsEnabled);
}

TabHoverCardController::TabHoverCardController(TabStrip* tab_strip) : tab_strip_(tab_strip) {
  // The setting is cached here and the registrar below refreshes it. Where the feature is off or
  // the preference is not registered, nothing is watched and the value stays false.
  previews_enabled_ = ArePreviewsEnabledByLocalState();
  PrefService* local_state = LocalStateWithPreviewsPref();
  if (local_state && base::FeatureList::IsEnabled(kTabHoverCardImages)) {
    local_state_registrar_.Init(local_state);
    // Unretained: the registrar goes with the controller.
    local_state_registrar_.Add(kHoverCardImagePreviewsEnabled,
                               base::BindRepeating(&TabHoverCardController::OnPreviewsEnabledChanged,
                                                   base::Unretained(this)));
  }
}

TabHoverCardController::~TabHoverCardController() {
  HideHoverCard();
}

bool TabHoverCardController::IsHoverCardVisible() const {
  return hover_card_widget_ && !hover_card_widget_->IsClosed() && hover_card_widget_->IsVisible();
}

// Can be called with no card up. The pointers are cleared even if the widget was closed already,
// so IsHoverCardVisible and the same-tab test in UpdateHoverCard do not work with an old card.
void TabHoverCardController::HideHoverCard() {
  if (hover_card_widget_ && !hover_card_widget_->IsClosed()) {
    hover_card_widget_->Close();
  }
  hover_card_widget_ = nullptr;
  hover_card_ = nullptr;
  target_tab_ = nullptr;
}

void TabHoverCardController::OnPreviewsEnabledChanged() {
  // Takes effect with the next card, since a card is told whether it has a preview when it is
  // created.
  previews_enabled_ = ArePreviewsEnabledByLocalState();
}

void TabHoverCardController::CreateHoverCard(Tab* tab) {
  views::Widget* widget = tab->GetWidget();
  // A tab outside a widget gets no card. UpdateHoverCard has set target_tab_ by then, but as no
  // card is visible its next call for the same tab tries again.
  if (!widget) {
    return;
  }
  // Owned by the window, over everything of it.
  views::Widget* top = widget->GetTopLevelWidget();
  auto card = std::make_unique<TabHoverCardBubbleView>(tab, previews_enabled_);
  hover_card_ = card.get();
  hover_card_widget_ =
      top->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(card)));
  // Shown without activation, so that hovering over a tab does not take the focus from the window.
  hover_card_widget_->ShowInactive();
}

void TabHoverCardController::UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type) {
  // The removal and event types hide whichever card is up, even if it belongs to a tab other than
  // the one passed.
  if (!tab || update_type == HoverCardUpdateType::kTabRemoved ||
      update_type == HoverCardUpdateType::kEvent) {
    HideHoverCard();
    return;
  }
  // The card for this tab is up already, so only its texts are replaced and the widget stays where
  // it is.
  if (tab == target_tab_ && IsHoverCardVisible()) {
    hover_card_->UpdateCardContent(tab);
    return;
  }
  HideHoverCard();
  // Has to follow HideHoverCard, which clears target_tab_.
  target_tab_ = tab;
  CreateHoverCard(tab);
}

// TabStrip ------------------------------------------------------------------

TabStrip::TabStrip(std::unique_ptr<BrowserTabStripController> controller)
    : controller_(std::move(controller)) {}

// Both controllers end in the body, while the strip's members and child views still exist: the
// drag controller's destructor may lay out the tab container, and the hover card is anchored to a
// tab.
TabStrip::~TabStrip() {
  drag_controller_.reset();
  hover_card_controller_.reset();
}

void TabStrip::Init() {
  hover_card_controller_ = CreateHoverCardController();
  tab_container_ = AddChildView(CreateDefaultTabContainer());
  drag_context_ = AddChildView(std::make_unique<views::View>());
  // The drag context is added after the container and Layout gives it the same bounds, so it lies
  // over the tabs. It must not take events, or the tabs below it could not be clicked.
  drag_context_->SetCanProcessEventsWithinSubtree(false);
  // Comes last, because it runs the first SyncWithModel, which returns without doing anything
  // while tab_container_ is null.
  controller_->InitFromModel(this);
}

std::unique_ptr<TabHoverCardController> TabStrip::CreateHoverCardController() {
  return std::make_unique<TabHoverCardController>(this);
}

std::unique_ptr<TabContainer> TabStrip::CreateDefaultTabContainer() {
  return std::make_unique<TabContainerImpl>(this, this, drag_context_);
}

std::unique_ptr<Tab> TabStrip::CreateTab() {
  return std::make_unique<Tab>(this);
}

std::unique_ptr<TabDragController> TabStrip::CreateDragController() {
  return std::make_unique<TabDragController>();
}

TabStripModel* TabStrip::model() const {
  return controller_->model();
}

int TabStrip::GetTabCount() const {
  return tab_container_ ? tab_container_->GetTabCount() : 0;
}

Tab* TabStrip::GetTabForContents(const content::WebContents* contents) const {
  const int index = model()->GetIndexOfWebContents(contents);
  return index == TabStripModel::kNoTab ? nullptr : GetTabAt(index);
}

// The new container goes in at index 0, below the drag context as before, and the old one passes
// to the caller. Nothing is synced here; the next SyncWithModel adds whatever tabs the new
// container lacks.
std::unique_ptr<TabContainer> TabStrip::ReplaceTabContainer(std::unique_ptr<TabContainer> container) {
  std::unique_ptr<views::View> old = RemoveChildViewT(tab_container_);
  tab_container_ = AddChildViewAt(std::move(container), 0);
  return std::unique_ptr<TabContainer>(static_cast<TabContainer*>(old.release()));
}

TabRendererData TabStrip::BuildData(int index) const {
  TabRendererData data;
  content::WebContents* contents = model()->GetWebContentsAt(index);
  data.title = Tab::TitleFor(contents);
  if (contents) {
    data.visible_url = contents->GetVisibleURL();
    data.audible = contents->IsCurrentlyAudible();
    data.muted = contents->IsAudioMuted();
  }
  data.pinned = model()->IsTabPinned(index);
  return data;
}

// Brings the container into the model's order in passes that build on each other: removals first,
// then positions, then data and groups, and the active tab last. Tabs are matched by handle,
// because indices differ between the two sides until the second pass is done.
void TabStrip::SyncWithModel() {
  if (syncing_ || !tab_container_) {
    return;
  }
  // Changes to the container or calls to observers may lead back here. The flag turns such nested
  // calls into no-ops, and the Reset object clears it however the function is left.
  syncing_ = true;
  struct Reset {
    bool* flag;
    ~Reset() { *flag = false; }
  } reset{&syncing_};
  TabStripModel* m = model();
  TabContainer* container = tab_container_;
  // 1. Tabs that left the model close.
  std::set<int> handles;
  for (int i = 0; i < m->count(); ++i) {
    handles.insert(m->GetTabHandleAt(i));
  }
  // Walking from the end keeps each i equal to the tab's index before this sync, which the loop
  // needs both for RemoveTab and for the comparison with last_active_index_.
  for (int i = container->GetTabCount() - 1; i >= 0; --i) {
    Tab* tab = container->GetTabAtModelIndex(i);
    if (!handles.contains(tab->handle())) {
      const bool was_active = last_active_index_ == i;
      UpdateHoverCard(tab, HoverCardUpdateType::kTabRemoved);
      container->RemoveTab(i, was_active);
      for (TabStripObserver& observer : observers_) {
        observer.OnTabRemoved(i);
      }
    }
  }
  // 2. Each model index in turn: moved, pinned or new tabs.
  for (int i = 0; i < m->count(); ++i) {
    const int handle = m->GetTabHandleAt(i);
    // Positions before i already match the model, so the search starts at i. For views A B C and a
    // model of C A B, step 0 finds C at 2 and moves it to 0; steps 1 and 2 then find A and B in
    // place.
    std::optional<int> current;
    for (int j = i; j < container->GetTabCount(); ++j) {
      if (container->GetTabAtModelIndex(j)->handle() == handle) {
        current = j;
        break;
      }
    }
    const bool pinned = m->IsTabPinned(i);
    if (!current) {
      std::unique_ptr<Tab> tab = CreateTab();
      // Handle and data are set before the tab enters the container, so the container never holds
      // a tab that cannot be matched or has no content. Observers are told after it has been
      // added.
      tab->set_handle(handle);
      TabRendererData data = BuildData(i);
      tab->SetData(std::move(data));
      container->AddTab(std::move(tab), i, pinned);
      NotifyTabAdded(i);
      continue;
    }
    Tab* tab = container->GetTabAtModelIndex(*current);
    // SetTabPinned takes the old and the new position, so a change of the pinned state covers the
    // move as well and needs no MoveTab after it.
    if (tab->data().pinned != pinned) {
      TabRendererData data = tab->data();
      data.pinned = pinned;
      tab->SetData(std::move(data));
      container->SetTabPinned(*current, i, pinned);
    } else if (*current != i) {
      container->MoveTab(*current, i);
    }
  }
  // 3. What each tab shows.
  for (int i = 0; i < m->count(); ++i) {
    if (Tab* tab = container->GetTabAtModelIndex(i)) {
      tab->SetData(BuildData(i));
    }
  }
  // Runs after the tabs are in model order, because it pairs views and model entries by index.
  SyncGroups();
  // 4. The selection.
  const std::optional<int> active =
      m->active_index() == TabStripModel::kNoTab ? std::nullopt : std::optional<int>(m->active_index());
  container->SetActiveTab(last_active_index_, active);
  last_active_index_ = active;
  for (int i = 0; i < container->GetTabCount(); ++i) {
    container->GetTabAtModelIndex(i)->SchedulePaint();
  }
  PreferredSizeChanged();
  InvalidateLayout();
}

void TabStrip::SyncGroups() {
  TabStripModel* m = model();
  TabContainer* container = tab_container_;
  std::set<tab_groups::TabGroupId> live;
  for (const tab_groups::TabGroupId& group : m->group_model()->ListTabGroups()) {
    // A header is made for each live group before any tab is assigned to it in the loop below.
    live.insert(group);
    if (!container->GetGroupHeader(group)) {
      container->OnGroupCreated(group);
    }
  }
  bool changed = false;
  for (int i = 0; i < m->count(); ++i) {
    Tab* tab = container->GetTabAtModelIndex(i);
    const std::optional<tab_groups::TabGroupId> group = m->GetTabGroupForTab(i);
    // Writes only real differences. One changed tab is enough to refresh the contents of all live
    // groups, since a tab that leaves one group may have joined another.
    if (tab && tab->group() != group) {
      tab->SetGroup(group);
      changed = true;
    }
  }
  for (const tab_groups::TabGroupId& group : live) {
    if (changed) {
      container->OnGroupContentsChanged(group);
    }
    container->OnGroupVisualsChanged(group);
  }
  // Headers of groups that went.
  std::vector<tab_groups::TabGroupId> gone;
  // The headers to close are collected first, so that the container is not changed during the
  // walk. By now no tab in the strip still refers to those groups.
  for (views::View* child : container->GetViewsOfClass<TabGroupHeader>()) {
    auto* header = static_cast<TabGroupHeader*>(child);
    if (header->group() && !live.contains(*header->group())) {
      gone.push_back(*header->group());
    }
  }
  for (const tab_groups::TabGroupId& group : gone) {
    container->OnGroupClosed(group);
  }
}

void TabStrip::NotifyTabAdded(int index) {
  for (TabStripObserver& observer : observers_) {
    observer.OnTabAdded(index);
  }
}

void TabStrip::AddObserver(TabStripObserver* observer) {
  observers_.AddObserver(observer);
}

void TabStrip::RemoveObserver(TabStripObserver* observer) {
  observers_.RemoveObserver(observer);
}

void TabStrip::AddedToWidget() {}

gfx::Size TabStrip::CalculatePreferredSize() const {
  return tab_container_ ? tab_container_->GetPreferredSize() : gfx::Size();
}

void TabStrip::RefreshTabData() {
  // A page's title and address change without a change of the model.
  if (!tab_container_) {
    return;
  }
  TabStripModel* m = model();
  // Layout can run while model and container differ in length, so the loop stops at the shorter of
  // the two.
  for (int i = 0; i < m->count() && i < tab_container_->GetTabCount(); ++i) {
    if (Tab* tab = tab_container_->GetTabAtModelIndex(i)) {
      tab->SetData(BuildData(i));
    }
  }
}

void TabStrip::Layout() {
  // The data comes first, so that the container lays out tabs that already carry their current
  // title and state.
  RefreshTabData();
  if (tab_container_) {
    tab_container_->SetBoundsRect(GetLocalBounds());
    tab_container_->Layout();
  }
  if (drag_context_) {
    drag_context_->SetBoundsRect(GetLocalBounds());
  }
  LayoutImmediatelyIfNeeded();
}

void TabStrip::SwitchTabByWheel(const ui::MouseWheelEvent& event) {
  // The wheel over the tabs moves through them.
  TabStripModel* m = model();
  if (m->count() < 2 || event.y_offset() == 0) {
    return;
  }
  const int step = event.y_offset() > 0 ? -1 : 1;
  // Adding count keeps the left side from going negative, so the wheel wraps around. With 3 tabs
  // and tab 0 active, a positive offset gives (0 - 1 + 3) % 3 = 2.
  m->ActivateTabAt((m->active_index() + step + m->count()) % m->count());
}

int TabStrip::GetAvailableWidthForTabContainer() const {
  return width();
}

SkColor TabStrip::GetTabSeparatorColor() const {
  return GetColor(kColorTabStrokeFrameActive, SK_ColorGRAY);
}

std::optional<int> TabStrip::GetCustomBackgroundId(bool frame_active) const {
  // The frame's picture of the window's theme, if it has one.
  const views::Widget* widget = GetWidget();
  const ui::ThemeSupplier* theme = widget ? widget->GetCustomTheme() : nullptr;
  return theme ? theme->GetFrameImageId(frame_active) : std::nullopt;
}

Browser* TabStrip::GetBrowser() const {
  return controller_->browser();
}

bool TabStrip::IsActiveTab(const Tab* tab) const {
  // A view that the container cannot map to the model has no index and counts as not active; the
  // two methods below treat it the same way.
  const std::optional<int> index = GetModelIndexOf(tab);
  return index && *index == model()->active_index();
}

bool TabStrip::IsTabSelected(const Tab* tab) const {
  const std::optional<int> index = GetModelIndexOf(tab);
  return index && model()->IsTabSelected(*index);
}

bool TabStrip::IsTabPinned(const Tab* tab) const {
  const std::optional<int> index = GetModelIndexOf(tab);
  return index && model()->IsTabPinned(*index);
}

void TabStrip::SelectTab(Tab* tab, const ui::Event& event) {
  const std::optional<int> index = GetModelIndexOf(tab);
  if (!index) {
    return;
  }
  // With Control the tab is toggled in the selection. Otherwise it is activated unless it is both
  // selected and active, so pressing the active tab of a multiple selection leaves that selection
  // whole, and StartDrag can then take all of it.
  if (event.IsControlDown()) {
    model()->ToggleSelectionAt(*index);
  } else if (!model()->IsTabSelected(*index) || model()->active_index() != *index) {
    model()->ActivateTabAt(*index);
  }
}

void TabStrip::CloseTab(Tab* tab) {
  const std::optional<int> index = GetModelIndexOf(tab);
  if (index) {
    model()->CloseWebContentsAt(*index, TabStripModel::CLOSE_USER_GESTURE |
                                            TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
}

void TabStrip::ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen) {
  controller_->ShowContextMenuForTab(tab, point_in_screen);
}

void TabStrip::MaybeStartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                              const ui::ListSelectionModel& original_selection) {
  StartDrag(source, event, original_selection);
}

void TabStrip::StartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                         const ui::ListSelectionModel& selection) {
  std::vector<TabSlotView*> views;
  int source_view_offset = 0;
  // Dragging a header takes the header itself and then the group's tabs, so the header is always
  // the first view and the offset stays 0.
  if (source->GetTabSlotViewType() == TabSlotView::ViewType::kTabGroupHeader) {
    views.push_back(source);
    for (int i : model()->ListTabsInGroup(*source->group())) {
      views.push_back(GetTabAt(i));
    }
  } else {
    for (int i : model()->selection_model().selected_indices()) {
      if (Tab* tab = GetTabAt(i)) {
        if (tab == source) {
          // The place of the pressed tab among the dragged ones, not in the strip: with tabs 1, 3
          // and 4 selected and 3 pressed, it is 1. Attach uses it to pick the page that becomes
          // active.
          source_view_offset = static_cast<int>(views.size());
        }
        views.push_back(tab);
      }
    }
    if (views.empty()) {
      views.push_back(source);
    }
  }
  std::unique_ptr<TabDragController> controller = CreateDragController();
  TabDragController* raw = controller.get();
  // The strip owns the controller before Init runs, and the raw pointer serves for the calls that
  // follow. If Init refuses, the controller is dropped again.
  drag_controller_ = std::move(controller);
  if (!raw->Init(this, source, views, event.location(), source_view_offset,
                 model()->selection_model())) {
    drag_controller_.reset();
  }
}

void TabStrip::ContinueDrag(views::View* view, const ui::LocatedEvent& event) {
  // The drag may have moved to another window's strip with its views.
  if (TabDragController* controller = TabDragController::GetActive()) {
    controller->Drag(views::View::ConvertPointToScreen(view, event.location()));
  }
}

bool TabStrip::EndDrag(bool canceled) {
  TabDragController* active = TabDragController::GetActive();
  if (!active) {
    return false;
  }
  // The drag may have moved on to another strip, so the controller is taken from the strip it is
  // attached to, even if the event arrived here. The local owner keeps it alive through its own
  // EndDrag and destroys it on return.
  TabStrip* owner = active->attached_context();
  std::unique_ptr<TabDragController> controller =
      owner && owner->drag_controller_.get() == active ? std::move(owner->drag_controller_)
                                                       : std::move(drag_controller_);
  if (controller.get() != active) {
    // Not owned where expected: end it where it is.
    active->EndDrag(canceled);
    return active->started_drag();
  }
  // Tells the caller whether the pointer ever went far enough for a drag, or the press remained a
  // plain press.
  const bool started = controller->started_drag();
  controller->EndDrag(canceled);
  return started;
}

bool TabStrip::IsDragging() const {
  // A controller exists from the press on, so its presence alone does not mean that tabs are
  // moving.
  return drag_controller_ && drag_controller_->started_drag();
}

void TabStrip::OwnDragController(std::unique_ptr<TabDragController> controller) {
  drag_controller_ = std::move(controller);
}

std::unique_ptr<TabDragController> TabStrip::ReleaseDragController() {
  return std::move(drag_controller_);
}

void TabStrip::UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type) {
  if (hover_card_controller_) {
    // During a drag a null tab is passed on, which hides the card instead of updating it.
    hover_card_controller_->UpdateHoverCard(IsDragging() ? nullptr : tab, update_type);
  }
}

std::optional<int> TabStrip::GetModelIndexOf(const TabSlotView* view) const {
  return tab_container_ ? tab_container_->GetModelIndexOf(view) : std::nullopt;
}

Tab* TabStrip::GetTabAt(int model_index) const {
  return tab_container_ ? tab_container_->GetTabAtModelIndex(model_index) : nullptr;
}

bool TabStrip::IsGroupCollapsed(const tab_groups::TabGroupId& group) const {
  const TabGroup* g = model()->group_model()->GetTabGroup(group);
  return g && g->visual_data()->is_collapsed;
}

std::u16string TabStrip::GetGroupTitle(const tab_groups::TabGroupId& group) const {
  const TabGroup* g = model()->group_model()->GetTabGroup(group);
  return g ? g->visual_data()->title : std::u16string();
}

tab_groups::TabGroupColorId TabStrip::GetGroupColorId(const tab_groups::TabGroupId& group) const {
  const TabGroup* g = model()->group_model()->GetTabGroup(group);
  return g ? g->visual_data()->color : tab_groups::TabGroupColorId::kGrey;
}

bool TabStrip::IsValidModelIndex(int index) const {
  return model()->ContainsIndex(index);
}

std::optional<int> TabStrip::GetActiveIndex() const {
  const int active = model()->active_index();
  return active == TabStripModel::kNoTab ? std::nullopt : std::optional<int>(active);
}

std::optional<int> TabStrip::GetFirstTabInGroup(const tab_groups::TabGroupId& group) const {
  const std::vector<int> tabs = model()->ListTabsInGroup(group);
  return tabs.empty() ? std::nullopt : std::optional<int>(tabs.front());
}

void TabStrip::OnDropIndexUpdate(std::optional<int> index, bool drop_before) {
  drop_index_ = index;
}

bool TabStrip::IsDragInProgress() const {
  return IsDragging();
}

std::vector<gfx::Rect> TabStrip::CalculateBoundsForDraggedViews(
    const std::vector<TabSlotView*>& views) {
  std::vector<gfx::Rect> bounds;
  int x = 0;
  // Neighbouring tabs overlap by this many pixels, so each view starts 17 before the previous one
  // ends. Two views 100 wide stand at x = 0 and x = 83. Their bottoms line up with the strip's
  // bottom edge.
  const int overlap = 17;
  for (const TabSlotView* view : views) {
    bounds.emplace_back(x, height() - view->height(), view->width(), view->height());
    x += view->width() - overlap;
  }
  return bounds;
}

void TabStrip::UpdateInsertionCandidate(const gfx::Rect& dragged_bounds, int first_dragged_index,
                                        int num_dragged_tabs,
                                        std::optional<tab_groups::TabGroupId> dragged_group,
                                        int candidate_index, int* best_distance, int* best_index) {
  // The distance from the dragged views' leading edge to where the slot
  // before the candidate ends.
  const gfx::Rect before = GetCandidateReference(candidate_index, first_dragged_index, num_dragged_tabs);
  // Slot 0 begins at the strip's left edge. A later slot begins where the tab before it ends: if
  // that is at 183 and the dragged views start at 170, the distance is 13.
  const int slot_x = candidate_index > 0 ? before.right() : 0;
  const int distance = std::abs(dragged_bounds.x() - slot_x);
  // Strictly smaller, so the leftmost of two equally near slots wins.
  if (distance < *best_distance) {
    *best_distance = distance;
    *best_index = candidate_index;
  }
}

// Candidates are counted as if the dragged tabs had been taken out, and those tabs are treated as
// one run starting at first_dragged_index. With 5 tabs and tabs 1 and 2 dragged, candidate 2 has
// before = 1, which becomes 3: tabs 0 and 3 are the first two that stay.
gfx::Rect TabStrip::GetCandidateReference(int candidate_index, int first_dragged_index,
                                          int num_dragged_tabs) {
  if (candidate_index <= 0) {
    return gfx::Rect();
  }
  // The candidate-th tab that does not move.
  int before = candidate_index - 1;
  if (before >= first_dragged_index) {
    before += num_dragged_tabs;
  }
  // No such tab gives an empty rectangle, whose right edge the caller reads as 0.
  if (!model()->ContainsIndex(before)) {
    return gfx::Rect();
  }
  gfx::Rect reference = tab_container_->GetIdealBounds(before);
  if (before > first_dragged_index) {
    // Past the dragged tabs: where it stands once they are out.
    int gap = 0;
    // Each dragged tab takes up its width less its overlap with the next one. With tabs 100 wide
    // at x = 0, 83, 166, 249, taking out tabs 1 and 2 closes a gap of 2 * 83 = 166, so tab 3 is
    // measured at 83 and ends at 183. The index i + 1 exists here, because before lies past the
    // dragged run.
    for (int i = first_dragged_index; i < first_dragged_index + num_dragged_tabs; ++i) {
      const gfx::Rect dragged = tab_container_->GetIdealBounds(i);
      gap += dragged.width() - (tab_container_->GetIdealBounds(i + 1).x() > dragged.x()
                                    ? dragged.right() - tab_container_->GetIdealBounds(i + 1).x()
                                    : 0);
    }
    reference.Offset(-gap, 0);
  }
  return reference;
}

int TabStrip::GetInsertionIndexForDraggedBounds(const gfx::Rect& dragged_bounds,
                                                int first_dragged_index, int num_dragged_tabs,
                                                std::optional<tab_groups::TabGroupId> dragged_group) {
  TabStripModel* m = model();
  const int count = m->count();
  // Tabs that do not move stay where they are; the dragged ones fill the
  // gap that the candidate leaves. Pinned and unpinned parts do not mix.
  const bool pinned = m->IsTabPinned(first_dragged_index);
  const int first_unpinned = m->IndexOfFirstNonPinnedTab();
  // The range keeps the dragged tabs within their own part of the strip. With 6 tabs of which 2
  // are pinned, two unpinned ones can go to slots 2 to 4, and a single pinned one to 0 or 1.
  const int lo = pinned ? 0 : first_unpinned;
  const int hi = (pinned ? first_unpinned : count) - num_dragged_tabs;
  int best_distance = 2147483647;
  int best_index = -1;
  for (int candidate = lo; candidate <= hi; ++candidate) {
    UpdateInsertionCandidate(dragged_bounds, first_dragged_index, num_dragged_tabs, dragged_group,
                             candidate, &best_distance, &best_index);
  }
  // If the range was empty, no candidate was tried and the tabs keep their place.
  return best_index < 0 ? first_dragged_index : best_index;
}

BEGIN_METADATA(TabStrip, "redoze/browser/ui/views/tabs/tab_strip")

// TabDragController ---------------------------------------------------------

namespace {
// There is at most one current drag. Events can reach a strip that no longer owns the controller,
// and this pointer is how such a strip finds it.
TabDragController* g_active_drag_controller = nullptr;
}  // namespace

TabDragController::TabDragController() {
  g_active_drag_controller = this;
}

TabDragController::~TabDragController() {
  // A newer controller may have registered itself already: StartDrag creates the new one before
  // the assignment destroys the old. The old one must then leave the pointer alone.
  if (g_active_drag_controller == this) {
    g_active_drag_controller = nullptr;
  }
  // A controller destroyed in the middle of a drag still has to clear the dragging flags and let
  // the strip put its tabs back into their slots.
  if (!ended_) {
    StopDragging();
  }
}

// static
TabDragController* TabDragController::GetActive() {
  return g_active_drag_controller;
}

bool TabDragController::Init(TabStrip* source_context, TabSlotView* source_view,
                             const std::vector<TabSlotView*>& dragging_views,
                             const gfx::Point& mouse_offset, int source_view_offset,
                             ui::ListSelectionModel initial_selection) {
  source_context_ = source_context;
  attached_context_ = source_context;
  // attached_context_ is a raw pointer; this weak one tells whether the strip still exists, and
  // has to be checked before the raw one is used on a new event.
  attached_weak_ = source_context->AsWeakPtr();
  source_view_ = source_view;
  dragged_views_ = dragging_views;
  mouse_offset_ = mouse_offset;
  source_view_offset_ = source_view_offset;
  initial_selection_ = std::move(initial_selection);
  // One entry is kept for each view, in the same order, so source_view_offset_ also serves as an
  // index into drag_data_.
  for (TabSlotView* view : dragged_views_) {
    DragData data;
    InitDragData(view, &data);
    drag_data_.push_back(data);
  }
  start_point_in_screen_ = views::View::ConvertPointToScreen(source_view, mouse_offset);
  last_point_in_screen_ = start_point_in_screen_;
  last_move_location_ = start_point_in_screen_.x;
  return true;
}

// Records what outlasts the views: the page, its pinned state and its group. A header has no page,
// so its contents stay null and GetDraggedContents leaves it out.
void TabDragController::InitDragData(TabSlotView* view, DragData* data) {
  TabStripModel* model = source_context_->model();
  if (view->GetTabSlotViewType() == TabSlotView::ViewType::kTabGroupHeader) {
    data->is_header = true;
    data->group = view->group();
    if (const TabGroup* group = model->group_model()->GetTabGroup(*view->group())) {
      // The title and colour are copied now, since the group can vanish from the source strip once
      // its tabs have left; Attach needs them to set up the group again in the target.
      data->group_visual_data = *group->visual_data();
    }
    return;
  }
  const std::optional<int> index = source_context_->GetModelIndexOf(view);
  data->source_model_index = index.value_or(-1);
  data->contents = index ? model->GetWebContentsAt(*index) : nullptr;
  data->pinned = index && model->IsTabPinned(*index);
  data->group = index ? model->GetTabGroupForTab(*index) : std::nullopt;
}

std::vector<content::WebContents*> TabDragController::GetDraggedContents() const {
  std::vector<content::WebContents*> contents;
  for (const DragData& data : drag_data_) {
    if (data.contents) {
      contents.push_back(data.contents);
    }
  }
  return contents;
}

// Looks the views up anew from the recorded pages and group, because a strip creates its own tab
// views and the earlier ones are of no use after a change of strip. Pages without a tab here are
// left out, so the result can be shorter than drag_data_.
void TabDragController::ResolveDraggedViews() {
  // Views of the dragged pages in the strip they are attached to now.
  std::vector<TabSlotView*> views;
  for (const DragData& data : drag_data_) {
    if (data.is_header) {
      if (TabGroupHeader* header = attached_context_->tab_container()->GetGroupHeader(*data.group)) {
        views.push_back(header);
      }
    } else if (Tab* tab = attached_context_->GetTabForContents(data.contents)) {
      views.push_back(tab);
    }
  }
  dragged_views_ = views;
  for (TabSlotView* view : dragged_views_) {
    view->set_dragging(started_drag_);
  }
}

void TabDragController::Drag(const gfx::Point& point_in_screen) {
  // Events may still arrive after the drag has ended or its strip has been destroyed.
  if (ended_ || !attached_weak_) {
    return;
  }
  if (!started_drag_) {
    const int dx = point_in_screen.x - start_point_in_screen_.x;
    const int dy = point_in_screen.y - start_point_in_screen_.y;
    // The drag starts once either axis reaches the minimum distance, so small movements during a
    // click do not move tabs. From then on this test is skipped, even if the pointer returns to
    // where it started.
    if (std::abs(dx) < kMinimumDragDistance && std::abs(dy) < kMinimumDragDistance) {
      return;
    }
    started_drag_ = true;
    for (TabSlotView* view : dragged_views_) {
      view->set_dragging(true);
    }
    attached_context_->UpdateHoverCard(nullptr, HoverCardUpdateType::kEvent);
  }
  ContinueDragging(point_in_screen);
}

bool TabDragController::ContinueDragging(const gfx::Point& point_in_screen) {
  // Moving tabs between strips can close windows and with them destroy this controller. After each
  // call that might do so, self is tested before any member is touched.
  base::WeakPtr<TabDragController> self = AsWeakPtr();
  TabStrip* target = GetLocalProcessWindow(point_in_screen, false);
  if (!self) {
    return false;
  }
  if (target && target != attached_context_) {
    // Over another strip: the drop no longer makes a window.
    detached_ = false;
    DetachAndAttachToNewContext(target, point_in_screen);
    if (!self) {
      return false;
    }
    // The tabs have just come into this strip, so they are placed without waiting for the reorder
    // threshold.
    MoveAttached(point_in_screen, true);
  } else if (!target && detachable_ && GetDraggedContents().size() < static_cast<size_t>(
                                                                           attached_context_->model()->count())) {
    // Outside every strip: a drop here makes a new window.
    detached_ = true;
    // Nothing in the model changes yet; the views only follow the pointer, and EndDrag makes the
    // window. This needs at least one tab that stays behind: with 2 of 3 tabs dragged 2 < 3 holds,
    // with all 3 it does not, and the tabs go on moving within the strip.
    last_point_in_screen_ = point_in_screen;
    LayoutDraggedViewsAt(point_in_screen);
  } else {
    detached_ = false;
    MoveAttached(point_in_screen, false);
  }
  last_point_in_screen_ = point_in_screen;
  return true;
}

gfx::Point TabDragController::GetAttachedDragPoint(const gfx::Point& point_in_screen) {
  const gfx::Point local = views::View::ConvertPointFromScreen(attached_context_, point_in_screen);
  // Subtracting the grab position keeps the pressed tab under the pointer at the point where it
  // was taken. At strip x = 300, grabbed 40 pixels in and with no view before it, the tabs start
  // at 260. The result is not allowed to fall below 0, so they stop at the left edge.
  const int x = local.x - mouse_offset_.x - GetWidthOfDraggedViewsBeforeSource();
  return gfx::Point(std::max(0, x), 0);
}

int TabDragController::GetWidthOfDraggedViewsBeforeSource() const {
  int width = 0;
  for (const TabSlotView* view : dragged_views_) {
    if (view == source_view_) {
      break;
    }
    width += view->width();
  }
  return width;
}

void TabDragController::LayoutDraggedViewsAt(const gfx::Point& point_in_screen) {
  if (dragged_views_.empty()) {
    return;
  }
  const gfx::Point origin = GetAttachedDragPoint(point_in_screen);
  const std::vector<gfx::Rect> bounds = attached_context_->CalculateBoundsForDraggedViews(dragged_views_);
  TabContainer* container = attached_context_->tab_container();
  for (size_t i = 0; i < dragged_views_.size() && i < bounds.size(); ++i) {
    TabSlotView* view = dragged_views_[i];
    gfx::Rect b = bounds[i];
    b.Offset(origin.x, origin.y);
    // The views live in their container: from the strip's coordinates.
    const gfx::Point in_parent = views::View::ConvertPointToTarget(
        attached_context_, view->parent() ? view->parent() : container, b.origin());
    // The bounds were computed in the strip's coordinates, while a view is placed relative to its
    // parent, so the origin is converted first.
    view->SetBoundsRect(gfx::Rect(in_parent, b.size()));
  }
}

int TabDragController::GetReorderThreshold() const {
  return 16;
}

int TabDragController::MeasureMovement(const gfx::Point& point_in_screen) const {
  // Measured from the place of the last reorder and not from the previous event, so many small
  // steps add up until they pass the threshold.
  return std::abs(point_in_screen.x - last_move_location_);
}

int TabDragController::GetMoveLocation(const gfx::Point& point_in_screen) const {
  return point_in_screen.x;
}

void TabDragController::MoveAttached(const gfx::Point& point_in_screen, bool just_attached) {
  // Comes before the threshold test, so the views follow the pointer smoothly even when no reorder
  // is due.
  LayoutDraggedViewsAt(point_in_screen);
  if (dragged_views_.empty()) {
    return;
  }
  TabStripModel* model = attached_context_->model();
  std::vector<int> indices;
  for (content::WebContents* contents : GetDraggedContents()) {
    const int index = model->GetIndexOfWebContents(contents);
    if (index != TabStripModel::kNoTab) {
      indices.push_back(index);
    }
  }
  if (indices.empty()) {
    return;
  }
  // The lowest index has to be at the front, because it is passed on as the start of the dragged
  // tabs.
  std::sort(indices.begin(), indices.end());
  const int distance = MeasureMovement(point_in_screen);
  // With a threshold of 16, a movement of 16 pixels does nothing yet and 17 goes on. This keeps
  // tabs from jumping back and forth around a boundary.
  if (!just_attached && distance <= GetReorderThreshold()) {
    return;
  }
  const gfx::Point origin = GetAttachedDragPoint(point_in_screen);
  const std::vector<gfx::Rect> bounds = attached_context_->CalculateBoundsForDraggedViews(dragged_views_);
  gfx::Rect dragged = bounds.front();
  dragged.Offset(origin.x, origin.y);
  const int target = attached_context_->GetInsertionIndexForDraggedBounds(
      dragged, indices.front(), static_cast<int>(indices.size()),
      is_dragging_group() ? drag_data_.front().group : std::nullopt);
  if (target != indices.front()) {
    MoveModelTo(target);
    // Updated only when the model has been asked to move the tabs. If the best slot is still the
    // present one, the next event is judged from the same place.
    last_move_location_ = GetMoveLocation(point_in_screen);
  }
  // The group the tabs join where they stand now.
  if (!is_dragging_group()) {
    std::vector<int> now;
    for (content::WebContents* contents : GetDraggedContents()) {
      now.push_back(model->GetIndexOfWebContents(contents));
    }
    std::sort(now.begin(), now.end());
    const std::optional<tab_groups::TabGroupId> group = GetTabGroupForTargetIndex(now);
    std::vector<int> changing;
    for (int i : now) {
      // Only tabs whose group really differs are changed, and pinned tabs are left out of groups
      // altogether.
      if (model->GetTabGroupForTab(i) != group && !model->IsTabPinned(i)) {
        changing.push_back(i);
      }
    }
    if (!changing.empty()) {
      if (group) {
        model->AddToExistingGroup(changing, *group, /*add_to_end=*/false);
      } else {
        model->RemoveFromGroup(changing);
      }
    }
  }
  // The changes above reached the strip through its sync, which may have rearranged the views.
  // They are looked up again and put back under the pointer.
  ResolveDraggedViews();
  LayoutDraggedViewsAt(point_in_screen);
}

void TabDragController::MoveModelTo(int index) {
  TabStripModel* model = attached_context_->model();
  std::vector<content::WebContents*> contents = GetDraggedContents();
  for (size_t i = 0; i < contents.size(); ++i) {
    const int from = model->GetIndexOfWebContents(contents[i]);
    if (from != TabStripModel::kNoTab && from != index + static_cast<int>(i)) {
      model->MoveWebContentsAt(from, index + static_cast<int>(i), false);
    }
  }
}

// Only the neighbours just outside the dragged tabs count. For tabs at 2 and 3, the tabs at 1 and
// 4 must share a group. If only one of them is in it, there is no group, and MoveAttached takes
// the tabs out of the one they were in.
std::optional<tab_groups::TabGroupId> TabDragController::GetTabGroupForTargetIndex(
    const std::vector<int>& selected) {
  TabStripModel* model = attached_context_->model();
  if (selected.empty()) {
    return std::nullopt;
  }
  const std::optional<tab_groups::TabGroupId> before =
      selected.front() > 0 ? model->GetTabGroupForTab(selected.front() - 1) : std::nullopt;
  const std::optional<tab_groups::TabGroupId> after = model->GetTabGroupForTab(selected.back() + 1);
  // Between two tabs of one group, the tabs join it.
  if (before && before == after) {
    return before;
  }
  return std::nullopt;
}

views::Widget* TabDragController::GetAttachedBrowserWidget() {
  return attached_context_->GetWidget();
}

// Finds the strip under the pointer among all browsers, passing over windows that are closing,
// have no view or do not draw their strip. The first match in the list's order is returned, and
// with exclude_dragged false that can be the strip the tabs are already in.
TabStrip* TabDragController::GetLocalProcessWindow(const gfx::Point& point_in_screen,
                                                   bool exclude_dragged) {
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->is_closing() || !browser->window()) {
      continue;
    }
    BrowserView* view = BrowserView::GetBrowserViewForWidget(browser->window()->GetWidget());
    if (!view || !view->tab_strip_region_view()) {
      continue;
    }
    TabStrip* strip = view->tab_strip_region_view()->tab_strip();
    if (!strip || !strip->GetWidget() || !strip->IsDrawn()) {
      continue;
    }
    if (exclude_dragged && strip == attached_context_) {
      continue;
    }
    gfx::Rect area = strip->GetBoundsInScreen();
    // A negative inset enlarges the area above and below, so the tabs stay with a strip even if
    // the pointer strays a little past its edges.
    area.Inset(gfx::Insets::VH(-kVerticalDetachMagnetism, 0));
    if (area.Contains(point_in_screen)) {
      return strip;
    }
  }
  return nullptr;
}

// The views are let go before the pages leave the model, since the source strip then removes them
// and the pointers held here would dangle.
void TabDragController::Detach() {
  TabStripModel* model = attached_context_->model();
  for (TabSlotView* view : dragged_views_) {
    view->set_dragging(false);
  }
  dragged_views_.clear();
  (void)model;
}

void TabDragController::Attach(TabStrip* target, const gfx::Point& point_in_screen) {
  TabStripModel* from = attached_context_->model();
  TabStripModel* to = target->model();
  // The pages move, in order, to the drop position in the target.
  const gfx::Point local = views::View::ConvertPointFromScreen(target->tab_container(), point_in_screen);
  std::optional<DropIndex> drop = target->tab_container()->GetDropIndex(local, false);
  // Without a drop position under the pointer, the tabs go to the end of the target.
  int index = drop ? drop->index : to->count();
  std::vector<content::WebContents*> contents = GetDraggedContents();
  // The page under the pointer becomes the target's active tab.
  content::WebContents* active = nullptr;
  if (source_view_offset_ >= 0 && static_cast<size_t>(source_view_offset_) < drag_data_.size()) {
    active = drag_data_[source_view_offset_].contents;
  }
  // A dragged header has no page of its own, so the first page of its group becomes the active
  // one.
  if (!active && !contents.empty()) {
    active = contents.front();
  }
  for (content::WebContents* c : contents) {
    const int at = from->GetIndexOfWebContents(c);
    if (at == TabStripModel::kNoTab) {
      continue;
    }
    const bool pinned = from->IsTabPinned(at);
    // Ownership of the page passes from one model to the other through this pointer, and the page
    // itself lives on. The pinned state is read before, while the page still has an index in the
    // source.
    std::unique_ptr<content::WebContents> owned = from->DetachWebContentsAtForInsertion(at);
    const int placed = to->InsertWebContentsAt(
        index, std::move(owned),
        (c == active ? TabStripModel::ADD_ACTIVE : TabStripModel::ADD_NONE) |
            (pinned ? TabStripModel::ADD_PINNED : TabStripModel::ADD_NONE));
    // Counts on from where the page was really placed, because the target may choose another index
    // than the one asked for. The next page then follows directly after it.
    index = placed + 1;
  }
  if (is_dragging_group() && drag_data_.front().group_visual_data) {
    std::vector<int> moved;
    for (content::WebContents* c : contents) {
      moved.push_back(to->GetIndexOfWebContents(c));
    }
    if (!moved.empty()) {
      const tab_groups::TabGroupId group = to->AddToNewGroup(moved);
      to->SetTabGroupVisualData(group, *drag_data_.front().group_visual_data);
      // The new group has an id of its own. It must be recorded before ResolveDraggedViews runs,
      // which finds the header by this id.
      drag_data_.front().group = group;
    }
  }
  // This controller goes with the views to the target strip.
  std::unique_ptr<TabDragController> self = attached_context_->ReleaseDragController();
  // Changed only after the old strip has released the controller, and before ResolveDraggedViews,
  // which searches the strip named here. From now on the target owns this object.
  attached_context_ = target;
  attached_weak_ = target->AsWeakPtr();
  if (self) {
    target->OwnDragController(std::move(self));
  }
  if (!dragged_views_.empty() || !contents.empty()) {
    ResolveDraggedViews();
    if (!dragged_views_.empty()) {
      // The pressed view belonged to the previous strip, so the first of the new views takes its
      // place as the reference for the pointer offset.
      source_view_ = dragged_views_.front();
    }
  }
}

void TabDragController::DetachAndAttachToNewContext(TabStrip* target,
                                                    const gfx::Point& point_in_screen) {
  Detach();
  Attach(target, point_in_screen);
}

gfx::Rect TabDragController::CalculateNonMaximizedDraggedBrowserBounds(
    views::Widget* source, const gfx::Point& point_in_screen) {
  gfx::Rect bounds = source->GetWindowBoundsInScreen();
  bounds.Offset(point_in_screen.x - start_point_in_screen_.x,
                point_in_screen.y - start_point_in_screen_.y);
  return bounds;
}

gfx::Rect TabDragController::CalculateDraggedBrowserBounds(TabStrip* source,
                                                           const gfx::Point& point_in_screen,
                                                           const std::vector<gfx::Rect>& drag_bounds) {
  views::Widget* widget = GetAttachedBrowserWidget();
  // The new window takes its size from the present one, or the default size without a widget. The
  // origin set here is replaced below.
  gfx::Rect bounds = widget ? CalculateNonMaximizedDraggedBrowserBounds(widget, point_in_screen)
                            : gfx::Rect(point_in_screen, gfx::Size(BrowserView::kDefaultWidth,
                                                                   BrowserView::kDefaultHeight));
  // The dragged tab stays under the pointer in the new window's strip.
  const gfx::Point strip_in_window =
      source->GetWidget() ? views::View::ConvertPointToWidget(source, gfx::Point()) : gfx::Point();
  const int first_x = drag_bounds.empty() ? 0 : drag_bounds.front().x();
  // Works back from the pointer to the window's corner. With the pointer at (800, 400), the tab
  // grabbed at (40, 10), the strip at (60, 5) in its window and no view before the source, the
  // origin is (800 - 40 - 60, 400 - 10 - 5) = (700, 385).
  bounds.set_origin(gfx::Point(
      point_in_screen.x - mouse_offset_.x - first_x - GetWidthOfDraggedViewsBeforeSource() - strip_in_window.x,
      point_in_screen.y - mouse_offset_.y - strip_in_window.y));
  return bounds;
}

void TabDragController::CreateWindowForDraggedTabs() {
  TabStrip* source = attached_context_;
  Browser* old_browser = source->GetBrowser();
  const std::vector<gfx::Rect> drag_bounds = source->CalculateBoundsForDraggedViews(dragged_views_);
  // Has to be worked out before the views are dropped below, because their widths go into it.
  const gfx::Rect bounds = CalculateDraggedBrowserBounds(source, last_point_in_screen_, drag_bounds);
  std::vector<content::WebContents*> contents = GetDraggedContents();
  for (TabSlotView* view : dragged_views_) {
    view->set_dragging(false);
  }
  dragged_views_.clear();
  Browser* browser = Browser::Create(Browser::CreateParams(old_browser->profile(), true));
  TabStripModel* from = old_browser->tab_strip_model();
  TabStripModel* to = browser->tab_strip_model();
  for (content::WebContents* c : contents) {
    const int at = from->GetIndexOfWebContents(c);
    if (at == TabStripModel::kNoTab) {
      continue;
    }
    const bool pinned = from->IsTabPinned(at);
    std::unique_ptr<content::WebContents> owned = from->DetachWebContentsAtForInsertion(at);
    // Each page is added at the end and made active, so the last one inserted is active when the
    // loop is done.
    to->InsertWebContentsAt(to->count(), std::move(owned),
                            TabStripModel::ADD_ACTIVE |
                                (pinned ? TabStripModel::ADD_PINNED : TabStripModel::ADD_NONE));
  }
  if (browser->window()) {
    if (views::Widget* widget = browser->window()->GetWidget()) {
      // The bounds are set before Show, so that the window appears at the pointer and does not
      // jump there.
      widget->SetBounds(bounds);
    }
    browser->window()->Show();
  }
  created_browser_ = browser;
}

void TabDragController::StopDragging() {
  // After CreateWindowForDraggedTabs the list is empty and there is nothing to clear; the layout
  // below still closes the gap in the old strip.
  for (TabSlotView* view : dragged_views_) {
    view->set_dragging(false);
  }
  if (attached_weak_ && attached_context_->tab_container()) {
    // During the drag the views were placed by hand. The stored bounds are thrown away first, so
    // that the layout puts each tab into its proper slot.
    attached_context_->tab_container()->InvalidateIdealBounds();
    attached_context_->tab_container()->CompleteAnimationAndLayout();
  }
}

void TabDragController::EndDrag(bool canceled) {
  if (ended_) {
    return;
  }
  // A window is made only for a real drag that was not canceled and last stood outside every
  // strip. detached_ goes back to false when the tabs return to a strip.
  if (started_drag_ && !canceled && detached_ && attached_weak_) {
    CreateWindowForDraggedTabs();
  }
  // Set so that a second call, a late Drag or the destructor does not run the clean-up again.
  ended_ = true;
  StopDragging();
}
