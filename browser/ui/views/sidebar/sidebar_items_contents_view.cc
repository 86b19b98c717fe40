/*
 * Keeps a column of buttons in step with the service's item list, relying on child i standing for
 * item i. A view therefore has to be added or removed along with its item, and the item must be in
 * the service's list before AddItemView runs. Presses and menu commands start from a button, look
 * up its current index and then act on the service, the controller or the side panel. Web items
 * carry a bitmap, first a drawn letter and then a favicon if one arrives, while built-in items use
 * vector icons. The item menu's target and one observed bubble are the state kept between calls.
 */
#include "browser/ui/views/sidebar/sidebar_items_contents_view.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "browser/ui/views/sidebar/sidebar_edit_item_bubble_delegate_view.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "browser/ui/views/sidebar/sidebar_item_added_feedback_bubble.h"
#include "browser/ui/views/sidebar/sidebar_menu_runner.h"
#include "browser/ui/zelko_browser.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "ui/events/event_constants.h"
#include "ui/gfx/canvas.h"

namespace {

using sidebar::SidebarItem;
using BuiltIn = SidebarItem::BuiltInItemType;

// Size of the vector icons only; letters and favicons are drawn on 16 by 16 canvases.
constexpr int kIconSize = 18;

// A type without its own case gets the default icon, so a newly added type shows that one until it
// is listed here.
const gfx::VectorIcon& IconForBuiltInType(BuiltIn type) {
  switch (type) {
    case BuiltIn::kWallet:
      return sidebar_icons::kMirvelProductZelkoWalletIcon;
    case BuiltIn::kBookmarks:
      return sidebar_icons::kMirvelProductBookmarksIcon;
    case BuiltIn::kReadingList:
      return sidebar_icons::kMirvelReadingListIcon;
    case BuiltIn::kHistory:
      return sidebar_icons::kMirvelHistoryIcon;
    case BuiltIn::kPlaylist:
      return sidebar_icons::kMirvelProductPlaylistIcon;
    case BuiltIn::kMirvelChat:
      return sidebar_icons::kMirvelProductZelkoMirvelIcon;
    default:
      return sidebar_icons::kMirvelProductZelkoTalkIcon;
  }
}

}  // namespace

// Model and service are read once from the window's sidebar controller and kept as raw pointers,
// so the controller must exist before this view and stay alive as long as the view uses them.
SidebarItemsContentsView::SidebarItemsContentsView(Browser* browser,
                                                   views::DragController* drag_controller)
    : browser_(browser),
      drag_controller_(drag_controller),
      model_(static_cast<ZelkoBrowser*>(browser)->sidebar_controller()->model()),
      service_(static_cast<ZelkoBrowser*>(browser)->sidebar_controller()->service()) {}

SidebarItemsContentsView::~SidebarItemsContentsView() {
  // The runner was given a raw pointer to the menu model, so it is destroyed before the model.
  bubble_observation_.Reset();
  menu_runner_.reset();
  menu_model_.reset();
}

// static
WindowOpenDisposition SidebarItemsContentsView::DispositionFromFlags(int flags) {
  const bool middle = flags & ui::EF_MIDDLE_MOUSE_BUTTON;
  const bool left = flags & ui::EF_LEFT_MOUSE_BUTTON;
  const bool shift = flags & ui::EF_SHIFT_DOWN;
  // A press with neither mouse button, such as one from the keyboard, ignores the modifiers and
  // stays in the current tab.
  if (!middle && !left) {
    return WindowOpenDisposition::CURRENT_TAB;
  }
  // Tested before shift alone, because shift has two meanings: with the middle button or Command
  // it brings the new tab to the front, with a plain left click it opens a window.
  // Command+Shift+left thus gives a foreground tab, not a window.
  if (middle || (flags & ui::EF_COMMAND_DOWN)) {
    return shift ? WindowOpenDisposition::NEW_FOREGROUND_TAB
                 : WindowOpenDisposition::NEW_BACKGROUND_TAB;
  }
  if (shift) {
    return WindowOpenDisposition::NEW_WINDOW;
  }
  return WindowOpenDisposition::CURRENT_TAB;
}

// The cast relies on AddItemView inserting nothing but SidebarItemView children.
SidebarItemView* SidebarItemsContentsView::item_view_at(size_t index) const {
  CHECK_LT(index, children().size());
  return static_cast<SidebarItemView*>(children()[index]);
}

gfx::Size SidebarItemsContentsView::CalculatePreferredSize() const {
  if (children().empty()) {
    return gfx::Size();
  }
  int height = 0;
  for (const views::View* child : children()) {
    height += child->GetPreferredSize().height();
  }
  return gfx::Size(SidebarButtonView::kWidth, height);
}

// Stacks the children without gaps at their preferred heights, the same sum CalculatePreferredSize
// reports. Three 40 px buttons start at 0, 40 and 80.
void SidebarItemsContentsView::Layout() {
  int y = 0;
  for (views::View* child : children()) {
    const int h = child->GetPreferredSize().height();
    child->SetBounds(0, y, width(), h);
    y += h;
  }
}

void SidebarItemsContentsView::AddItemView(const SidebarItem& item, size_t index) {
  auto view = std::make_unique<SidebarItemView>(item.title);
  SidebarItemView* raw = AddChildViewAt(std::move(view), index);
  // The callback carries the button and not its index, since the index shifts when items are
  // added, removed or moved. Unretained holds because the button is a child of this view and is
  // destroyed with it.
  raw->SetCallback(base::BindRepeating(&SidebarItemsContentsView::OnItemPressed,
                                       base::Unretained(this), raw));
  raw->set_context_menu_callback(base::BindRepeating(
      &SidebarItemsContentsView::ShowItemContextMenu, base::Unretained(this)));
  raw->set_drag_controller(drag_controller_);
  // Runs after the insertion because SetLetterIcon finds the button by index.
  if (item.is_web()) {
    SetLetterIcon(item, index);
  }
  // A new button starts inactive; the caller has to mark it active if it should be.
  UpdateItemViewStateAt(index, false);
  PreferredSizeChanged();
}

void SidebarItemsContentsView::RemoveItemView(size_t index) {
  View* child = children()[index];
  // The open menu belongs to the button about to be deleted. Dropping the pointer and the runner
  // here keeps later menu calls from reaching a dead view.
  if (child == menu_item_view_) {
    menu_item_view_ = nullptr;
    menu_runner_.reset();
  }
  RemoveChildViewT(child);
  PreferredSizeChanged();
  InvalidateLayout();
}

// Both lists must already contain `index`; a mismatch stops the process instead of styling the
// wrong button.
void SidebarItemsContentsView::UpdateItemViewStateAt(size_t index, bool active) {
  const auto& items = service_->items();
  CHECK_LT(index, items.size());
  CHECK_LT(index, children().size());
  const SidebarItem& item = items[index];
  SidebarItemView* view = item_view_at(index);
  if (item.open_in_panel) {
    view->SetActiveState(active);
  }
  // Web items show a bitmap set elsewhere, so the vector icons below would replace their letter or
  // favicon.
  if (item.is_web()) {
    return;
  }
  const gfx::VectorIcon& icon = IconForBuiltInType(item.built_in_item_type);
  const ui::ColorId normal = active ? kColorSidebarButtonPressed : kColorSidebarButtonBase;
  using State = SidebarButtonView::ImageState;
  view->SetImageModel(State::kNormal, ui::ImageModel::FromVectorIcon(icon, normal, kIconSize));
  view->SetImageModel(State::kHovered, ui::ImageModel::FromVectorIcon(icon, normal, kIconSize));
  view->SetImageModel(State::kPressed,
                      ui::ImageModel::FromVectorIcon(icon, kColorSidebarButtonPressed, kIconSize));
  view->SetImageModel(State::kDisabled,
                      ui::ImageModel::FromVectorIcon(icon, kColorSidebarArrowDisabled, kIconSize));
}

void SidebarItemsContentsView::UpdateItemView(const SidebarItem& item,
                                              const sidebar::SidebarService::ItemUpdate& update) {
  // An update for a button this column does not have is ignored.
  if (update.index >= children().size()) {
    return;
  }
  // The current picture belongs to the old address, so a letter for the new one replaces it.
  if (update.url_updated) {
    SetLetterIcon(item, update.index);
  }
  if (update.title_updated) {
    item_view_at(update.index)
        ->SetAccessibleName(item.title.empty() ? base::UTF8ToUTF16(item.url.spec()) : item.title);
  }
}

void SidebarItemsContentsView::SetItemFavicon(const SidebarItem& item, const gfx::Canvas& image) {
  // The position is looked up on delivery, as the item may have moved or been removed since its
  // icon was requested.
  const std::optional<size_t> index = model_->GetIndexOf(item);
  if (!index || *index >= children().size()) {
    return;
  }
  // The image is scaled into a canvas of the button's own, whatever size the source has.
  auto copy = std::make_unique<gfx::Canvas>(gfx::Size(16, 16));
  copy->DrawCanvasScaled(image, gfx::Rect(0, 0, 16, 16));
  item_view_at(*index)->SetBitmap(std::move(copy));
}

void SidebarItemsContentsView::SetLetterIcon(const SidebarItem& item, size_t index) {
  std::string text = item.url.host().empty() ? item.url.spec() : item.url.host();
  if (text.rfind("www.", 0) == 0) {
    text = text.substr(4);
  }
  // Hosts are ASCII (IDNA); a host-less URL's first character is upper-
  // cased when it is ASCII.
  const std::u16string wide = base::UTF8ToUTF16(text);
  std::u16string letter;
  if (!wide.empty()) {
    letter = base::ToUpperASCII(std::u16string_view(wide).substr(0, 1));
  }
  // The colour is baked into the pixels, which is why a theme change has to redraw the letters.
  const SkColor color = GetColor(kColorSidebarButtonBase, SK_ColorWHITE);
  auto canvas = std::make_unique<gfx::Canvas>(gfx::Size(16, 16));
  canvas->DrawStringRect(letter, gfx::FontList().Derive(1, gfx::FontList::Weight::kSemibold), color,
                         gfx::Rect(0, 0, 16, 16), gfx::Canvas::TEXT_ALIGN_CENTER);
  item_view_at(index)->SetBitmap(std::move(canvas));
}

void SidebarItemsContentsView::RefreshWebItemIcons() {
  const auto& items = service_->items();
  // With differing counts an index could pair an item with another item's button, so nothing is
  // refreshed.
  if (items.size() != children().size()) {
    return;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].is_web()) {
      // The letter stands in until the requested favicon arrives, and stays if none does.
      SetLetterIcon(items[i], i);
      model_->FetchFavicon(items[i]);
    }
  }
}

void SidebarItemsContentsView::OnThemeChanged() {
  View::OnThemeChanged();
  RefreshWebItemIcons();
}

void SidebarItemsContentsView::OnItemPressed(SidebarItemView* view) {
  const std::optional<size_t> index = GetIndexOf(view);
  if (!index) {
    return;
  }
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser_);
  // Pressing the active item acts as a toggle and closes the panel. `index` holds a value here, so
  // having no active item never matches.
  if (model_->active_index() == index) {
    if (coordinator) {
      coordinator->Close();
    }
    return;
  }
  const SidebarItem& item = service_->items()[*index];
  if (!item.open_in_panel) {
    static_cast<ZelkoBrowser*>(browser_)->sidebar_controller()->ActivateItemAt(
        index, DispositionFromFlags(view->last_trigger_flags()));
    return;
  }
  if (coordinator) {
    coordinator->Show(sidebar::SidePanelIdFromSideBarItemType(item.built_in_item_type));
  }
}

void SidebarItemsContentsView::ShowItemContextMenu(SidebarItemView* source,
                                                   const gfx::Point& point) {
  // Only one menu runs at a time, and a button that is no longer a child gets none.
  if (IsContextMenuRunning() || !GetIndexOf(source)) {
    return;
  }
  // Set before the menu runs, because the delegate methods below use it to tell which item the
  // menu is for.
  menu_item_view_ = source;
  menu_model_ = std::make_unique<ui::SimpleMenuModel>(this);
  menu_model_->AddItem(kCommandEdit, sidebar::SidebarString(sidebar::kItemEditMessage));
  menu_model_->AddItem(kCommandRemove, sidebar::SidebarString(sidebar::kItemRemoveMessage));
  menu_runner_ = std::make_unique<SidebarMenuRunner>(
      menu_model_.get(), base::BindOnce(
                             [](base::WeakPtr<SidebarItemsContentsView> self) {
                               if (self) {
                                 self->menu_item_view_ = nullptr;
                               }
                             },
                             weak_factory_.GetWeakPtr()));
  menu_runner_->RunMenuAt(source->GetWidget(), views::View::ConvertPointToScreen(source, point));
}

bool SidebarItemsContentsView::IsContextMenuRunning() const {
  return menu_runner_ && menu_runner_->IsRunning();
}

bool SidebarItemsContentsView::IsCommandIdVisible(int command_id) const {
  if (command_id == kCommandRemove) {
    return true;
  }
  // Any command other than remove is treated like edit: shown for web items only, and hidden when
  // the menu has no item.
  const std::optional<size_t> index = menu_item_view_ ? GetIndexOf(menu_item_view_) : std::nullopt;
  return index && *index < service_->items().size() && service_->items()[*index].is_web();
}

void SidebarItemsContentsView::ExecuteCommand(int command_id, int event_flags) {
  // The index is worked out again when the command runs, since the list can change while the menu
  // is open.
  const std::optional<size_t> index = menu_item_view_ ? GetIndexOf(menu_item_view_) : std::nullopt;
  if (!index || *index >= service_->items().size()) {
    return;
  }
  if (command_id == kCommandRemove) {
    service_->RemoveItemAt(*index);
    return;
  }
  if (command_id == kCommandEdit && service_->items()[*index].is_web()) {
    ObserveBubble(SidebarEditItemBubbleDelegateView::Show(browser_, service_->items()[*index],
                                                          menu_item_view_));
  }
}

void SidebarItemsContentsView::ShowItemAddedFeedbackBubble(size_t index) {
  PrefService* prefs = browser_->profile()->GetPrefs();
  const int shown = prefs->GetInteger(sidebar::kSidebarItemAddedFeedbackBubbleShowCount);
  // The count is kept in the profile's preferences, so its windows share it. Stored values 0, 1
  // and 2 each show a bubble and become 1, 2 and 3; at 3 nothing more is shown.
  if (shown > 2) {
    return;
  }
  prefs->SetInteger(sidebar::kSidebarItemAddedFeedbackBubbleShowCount, shown + 1);
  ObserveBubble(SidebarItemAddedFeedbackBubble::Create(item_view_at(index), this));
  if (observed_bubble_) {
    observed_bubble_->Show();
  }
}

void SidebarItemsContentsView::ObserveBubble(views::Widget* widget) {
  // The observation holds one widget at a time, so the previous one is released first. A replaced
  // bubble is not closed, just no longer watched.
  bubble_observation_.Reset();
  observed_bubble_ = widget;
  if (widget) {
    bubble_observation_.Observe(widget);
  }
}

// A closed widget stays until its window goes; it is gone for us.
void SidebarItemsContentsView::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void SidebarItemsContentsView::OnWidgetDestroying(views::Widget* widget) {
  // When this is reached through OnWidgetClosing, ending the observation also means the widget's
  // later destruction is not reported here.
  bubble_observation_.Reset();
  observed_bubble_ = nullptr;
}

void SidebarItemsContentsView::ClearDropIndicators() {
  for (views::View* child : children()) {
    static_cast<SidebarItemView*>(child)->ClearDropIndicator();
  }
}

// Returns the position before which a drop would land, counted with the dragged item still in
// place, or nothing outside the column. With three 40 px items, item 1 spans 40 to 80 and is
// widened to 38 to 82 with its middle at 60: y 59 gives 1, y 60 gives 2.
std::optional<size_t> SidebarItemsContentsView::CalculateTargetDropIndex(
    SidebarItemView* dragged, const gfx::Point& point) {
  const size_t n = children().size();
  std::optional<size_t> target;
  for (size_t i = 0; i < n; ++i) {
    gfx::Rect r = children()[i]->bounds();
    // The outer edges reach 4 px out, the inner ones 2 px, so neighbours overlap. In the overlap
    // the earlier item wins, and its lower half names the same position as the next item's upper
    // half.
    const int above = i == 0 ? 4 : 2;
    const int below = i == n - 1 ? 4 : 2;
    r = gfx::Rect(r.x(), r.y() - above, r.width(), r.height() + above + below);
    if (point.x >= r.x() && point.x < r.right() && point.y >= r.y() &&
        point.y < r.bottom()) {
      target = i + (point.y >= r.y() + r.height() / 2 ? 1 : 0);
      break;
    }
  }
  // Cleared before any return, so moving off the column or onto the dragged item leaves no old
  // mark behind.
  ClearDropIndicators();
  const std::optional<size_t> dragged_index = GetIndexOf(dragged);
  if (!target || !dragged_index) {
    return target;
  }
  // Dropping item 2 at position 2 or 3 leaves the order as it is, so the position is returned
  // without an indicator.
  if (*target == *dragged_index || *target == *dragged_index + 1) {
    return target;
  }
  if (*target < n) {
    item_view_at(*target)->SetDrawDropIndicator(true, /*at_top=*/true);
  } else {
    // Position n has no item below it to mark, so the line goes under the last one.
    item_view_at(n - 1)->SetDrawDropIndicator(true, /*at_top=*/false);
  }
  return target;
}

BEGIN_METADATA(SidebarItemsContentsView, "browser/ui/views/sidebar/sidebar_items_contents_view")
