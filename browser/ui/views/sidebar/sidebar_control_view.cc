/*
 * Builds the narrow sidebar strip: a scrolling item list, a button that opens the add-item bubble,
 * a settings button and a right-click menu. Pressing a button runs a callback bound at
 * construction, while menu choices are written to a preference or passed to the browser's command
 * updater. The strip observes the sidebar model, so an added or removed item re-evaluates the add
 * button and lays the children out again. The add button tracks its own bubble, and at most one
 * bubble and one running menu exist at a time.
 */
#include "browser/ui/views/sidebar/sidebar_control_view.h"

#include <memory>
#include <utility>

#include "base/feature_list.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "browser/ui/views/sidebar/sidebar_add_item_bubble_delegate_view.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "browser/ui/views/sidebar/sidebar_items_scroll_view.h"
#include "browser/ui/views/sidebar/sidebar_menu_runner.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/ui_features.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/profiles/profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/command_updater.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"

namespace {

// Gives one glyph three colours, so that a button's state shows without separate artwork.
void SetIcons(SidebarButtonView* button, const gfx::VectorIcon& icon) {
  using State = SidebarButtonView::ImageState;
  button->SetImageModel(State::kNormal,
                        ui::ImageModel::FromVectorIcon(icon, kColorSidebarButtonBase, 18));
  button->SetImageModel(State::kPressed,
                        ui::ImageModel::FromVectorIcon(icon, kColorSidebarButtonPressed, 18));
  button->SetImageModel(State::kDisabled,
                        ui::ImageModel::FromVectorIcon(icon, kColorSidebarAddButtonDisabled, 18));
}

// True when either a built-in item is missing or the active tab can be added. With all the
// built-in items present and the current page already in the list, neither holds and the button is
// off. The cast relies on the browser being a ZelkoBrowser.
bool AddButtonEnabled(Browser* browser) {
  auto* controller = static_cast<ZelkoBrowser*>(browser)->sidebar_controller();
  return !controller->model()->AllBuiltInSidebarItemsAdded() ||
         sidebar::CanAddCurrentActiveTabToSidebar(browser);
}

}  // namespace

SidebarItemAddButton::SidebarItemAddButton(Browser* browser, const std::u16string& accessible_name)
    : SidebarButtonView(accessible_name), browser_(browser) {
  SetIcons(this, sidebar_icons::kMirvelPlusAddIcon);
  SetCallback(base::BindRepeating(&SidebarItemAddButton::OpenAddItemBubble,
                                  base::Unretained(this)));
}

SidebarItemAddButton::~SidebarItemAddButton() {
  bubble_observation_.Reset();
}

void SidebarItemAddButton::OpenAddItemBubble() {
  // A second press while the bubble is open does nothing, which also means the observation below
  // never starts while another is active. Without a widget there is no parent to own the bubble.
  if (bubble_widget_ || !GetEnabled() || !GetWidget()) {
    return;
  }
  bubble_widget_ = GetWidget()->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(
      std::make_unique<SidebarAddItemBubbleDelegateView>(browser_, this)));
  // Observing is what clears bubble_widget_ again; without it the pointer would dangle after the
  // bubble is gone and block every later press.
  bubble_observation_.Observe(bubble_widget_);
  bubble_widget_->Show();
}

// A closed widget stays until its window goes; it is gone for us.
void SidebarItemAddButton::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

// Also reached through OnWidgetClosing. Dropping the observation there means the later destruction
// of the same widget is not reported here, so it cannot clear the pointer to a newer bubble.
void SidebarItemAddButton::OnWidgetDestroying(views::Widget* widget) {
  bubble_observation_.Reset();
  bubble_widget_ = nullptr;
}

BEGIN_METADATA(SidebarItemAddButton, "browser/ui/views/sidebar/sidebar_control_view")

SidebarControlView::SidebarControlView(Delegate* delegate, Browser* browser)
    : delegate_(delegate), browser_(browser) {
  items_view_ = AddChildView(std::make_unique<SidebarItemsScrollView>(browser));
  add_button_ = AddChildView(std::make_unique<SidebarItemAddButton>(
      browser, sidebar::SidebarString(sidebar::kAddItemButtonMessage)));
  settings_button_ = AddChildView(std::make_unique<SidebarButtonView>(
      sidebar::SidebarString(sidebar::kSettingsButtonMessage)));
  SetIcons(settings_button_, sidebar_icons::kMirvelSettingsIcon);
  settings_button_->SetCallback(base::BindRepeating(&SidebarControlView::OnSettingsPressed,
                                                    base::Unretained(this)));
  // Needs add_button_, so it comes after the children are created; the model reports only later
  // changes.
  UpdateItemAddButtonState();
  model_observation_.Observe(static_cast<ZelkoBrowser*>(browser)->sidebar_controller()->model());
}

SidebarControlView::~SidebarControlView() {
  model_observation_.Reset();
  // The runner holds a raw pointer to the menu model, so it has to go first.
  menu_runner_.reset();
  menu_model_.reset();
}

void SidebarControlView::Layout() {
  // Items from the top, the add button after them, the settings button at
  // the bottom; the items scroll when they and the buttons do not fit.
  const int button_height = SidebarButtonView::kHeight;
  const int x = (width() - SidebarButtonView::kWidth) / 2;
  const int top = 4;
  settings_button_->SetBounds(x, height() - button_height - 4, SidebarButtonView::kWidth,
                              button_height);
  // Space left for the items once both buttons have theirs; the clamp stops a very short strip
  // from giving a negative height. For illustration, with a height of 200 and buttons 36 high,
  // settings sits at 160 and room is 160 - 4 - 36 = 120. Items wanting 180 get 120 and scroll, and
  // the add button spans 124 to 160.
  const int room = std::max(0, settings_button_->y() - top - button_height);
  const int items_height = std::min(room, items_view_->GetPreferredSize().height());
  items_view_->SetBounds(x, top, SidebarButtonView::kWidth, items_height);
  add_button_->SetBounds(x, top + items_height, SidebarButtonView::kWidth, button_height);
}

void SidebarControlView::SetSidebarOnLeft(bool sidebar_on_left) {
  sidebar_on_left_ = sidebar_on_left;
  // A repaint is enough: the side only decides which edge carries the border, and Layout() does
  // not use it.
  SchedulePaint();
}

bool SidebarControlView::DrawsBorder() const {
  // The line is left out only when the rounded-corners feature is on and the window is a normal
  // one; other window types keep it.
  return !(base::FeatureList::IsEnabled(zelko::features::kZelkoWebViewRoundedCorners) &&
           browser_->is_type_normal());
}

void SidebarControlView::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRect(GetLocalBounds(), GetColor(kColorToolbar, 0xFFF1F3F4));
  if (DrawsBorder()) {
    // The line belongs on the edge facing the page: the last pixel column when the strip is on the
    // left, column 0 when it is on the right.
    const int x = sidebar_on_left_ ? width() - 1 : 0;
    canvas->FillRect(gfx::Rect(x, 0, 1, height()),
                     GetColor(kColorToolbarContentAreaSeparator, 0xFFD3D6DA));
  }
}

void SidebarControlView::OnThemeChanged() {
  View::OnThemeChanged();
  UpdateItemAddButtonState();
}

void SidebarControlView::UpdateItemAddButtonState() {
  add_button_->SetEnabled(AddButtonEnabled(browser_));
}

void SidebarControlView::OnItemAdded(const sidebar::SidebarItem& item, size_t index,
                                     bool user_gesture) {
  UpdateItemAddButtonState();
  // The add button sits directly below the items, so a changed item count moves it as well.
  InvalidateLayout();
}

void SidebarControlView::OnItemRemoved(size_t index) {
  UpdateItemAddButtonState();
  InvalidateLayout();
}

bool SidebarControlView::OnMousePressed(const ui::MouseEvent& event) {
  if (event.flags() & ui::EF_RIGHT_MOUSE_BUTTON) {
    ShowContextMenu(views::View::ConvertPointToScreen(this, event.location()));
    return true;
  }
  return false;
}

void SidebarControlView::ShowContextMenu(const gfx::Point& screen_point) {
  // A running menu still uses menu_model_, which the code below replaces.
  if (IsContextMenuRunning()) {
    return;
  }
  // Read each time the menu is built, so the label names the side the sidebar would move to now.
  const bool right = browser_->profile()->GetPrefs()->GetBoolean(prefs::kSidePanelHorizontalAlignment);
  menu_model_ = std::make_unique<ui::SimpleMenuModel>(this);
  menu_model_->AddItem(kShowOptionsTitle, sidebar::SidebarString(sidebar::kShowOptionsHeadingMessage));
  menu_model_->AddCheckItem(kShowAlways, sidebar::SidebarString(sidebar::kShowAlwaysMessage));
  menu_model_->AddCheckItem(kShowOnMouseOver,
                            sidebar::SidebarString(sidebar::kShowOnMouseOverMessage));
  menu_model_->AddCheckItem(kShowNever, sidebar::SidebarString(sidebar::kNeverShowMessage));
  menu_model_->AddSeparator(ui::PADDED_SEPARATOR);
  menu_model_->AddItem(kPositionTitle, sidebar::SidebarString(sidebar::kPositionHeadingMessage));
  menu_model_->AddItem(kToggleSidePanelSideCommand,
                       sidebar::SidebarString(right ? sidebar::kMoveToLeftMessage
                                                    : sidebar::kMoveToRightMessage));
  menu_runner_ = std::make_unique<SidebarMenuRunner>(
      menu_model_.get(), base::BindOnce(&Delegate::MenuClosed, base::Unretained(delegate_)));
  menu_runner_->RunMenuAt(GetWidget(), screen_point);
}

bool SidebarControlView::IsContextMenuRunning() const {
  return menu_runner_ && menu_runner_->IsRunning();
}

bool SidebarControlView::IsCommandIdChecked(int command_id) const {
  // The show options' command ids double as the stored preference values, for example 1 for on
  // mouse over and 3 for never. Changing an id would therefore change the meaning of saved
  // settings.
  return browser_->profile()->GetPrefs()->GetInteger(sidebar::kSidebarShowOption) == command_id;
}

bool SidebarControlView::IsCommandIdEnabled(int command_id) const {
  // The two headings are ordinary menu items, disabled so that they cannot be chosen.
  return command_id != kShowOptionsTitle && command_id != kPositionTitle;
}

void SidebarControlView::ExecuteCommand(int command_id, int event_flags) {
  if (command_id == kToggleSidePanelSideCommand) {
    browser_->command_updater()->ExecuteCommand(command_id);
    return;
  }
  if (command_id == kShowAlways || command_id == kShowOnMouseOver || command_id == kShowNever) {
    // Stores the id itself, which IsCommandIdChecked() compares against; ids other than the three
    // options are ignored.
    browser_->profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, command_id);
  }
}

// Covers bubbles of both the add button and the items. In on-mouse-over mode, an open add-item
// bubble keeps the sidebar from starting its hide timer when the pointer leaves.
bool SidebarControlView::IsBubbleWidgetVisible() const {
  return add_button_->IsBubbleVisible() || items_view_->IsBubbleVisible();
}

bool SidebarControlView::IsItemReorderingInProgress() const {
  return items_view_->IsDragging();
}

void SidebarControlView::OnSettingsPressed() {
  const GURL url("talvex://settings?search=" +
                 base::UTF16ToUTF8(sidebar::SidebarString(sidebar::kSettingsSearchTermMessage)));
  // The open settings tab, else the current tab when it is a new tab page,
  // else a new tab.
  TabStripModel* tabs = browser_->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    // Compares the whole URL, search term included, so a settings tab showing a different page or
    // search is not reused.
    if (tabs->GetWebContentsAt(i)->GetVisibleURL() == url) {
      tabs->ActivateTabAt(i);
      return;
    }
  }
  content::WebContents* active = tabs->GetActiveWebContents();
  // The active tab can be null, in which case a new tab is opened.
  if (active && active->GetVisibleURL() == browser_->GetNewTabURL()) {
    active->GetController().LoadURL(url);
    return;
  }
  browser_->AddTabAt(url, -1, /*foreground=*/true);
}

void SidebarControlView::OnSidebarModelDestroying() {
  // Lets go while the model still exists, so that the destructor does not later unregister from a
  // dead one.
  model_observation_.Reset();
}

BEGIN_METADATA(SidebarControlView, "browser/ui/views/sidebar/sidebar_control_view")
