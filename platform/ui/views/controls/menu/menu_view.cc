#include "ui/views/controls/menu/menu_view.h"

#include <algorithm>

#include "ui/views/controls/image_view.h"
#include "ui/views/layout/box_layout.h"

namespace views {

MenuItemView::MenuItemView(ui::MenuModel* model, size_t index) : model_(model), index_(index) {}
MenuItemView::~MenuItemView() = default;

bool MenuItemView::IsSeparator() const {
  return model_->GetTypeAt(index_) == ui::MenuModel::TYPE_SEPARATOR;
}

bool MenuItemView::HasSubmenu() const {
  return model_->GetTypeAt(index_) == ui::MenuModel::TYPE_SUBMENU &&
         model_->GetSubmenuModelAt(index_);
}

bool MenuItemView::IsSelectable() const {
  return !IsSeparator() && model_->IsEnabledAt(index_);
}

void MenuItemView::SetSelected(bool selected) {
  if (selected_ != selected) {
    selected_ = selected;
    SchedulePaint();
  }
}

MenuView* MenuItemView::GetMenuView() {
  View* menu = parent();
  return menu && menu->IsViewClass<MenuView>() ? static_cast<MenuView*>(menu) : nullptr;
}

std::u16string MenuItemView::GetRightText() const {
  std::u16string minor = model_->GetMinorTextAt(index_);
  if (!minor.empty()) {
    return minor;
  }
  std::optional<ui::Accelerator> accelerator = model_->GetAcceleratorAt(index_);
  return accelerator ? accelerator->GetShortcutText() : std::u16string();
}

gfx::Size MenuItemView::CalculatePreferredSize() const {
  if (IsSeparator()) {
    return gfx::Size(0, model_->GetSeparatorTypeAt(index_) == ui::SPACING_SEPARATOR
                            ? kSpacingSeparatorHeight
                            : kSeparatorHeight);
  }
  int width = kHorizontalPadding + kIconSize + kHorizontalPadding +
              gfx::GetStringWidth(model_->GetLabelAt(index_), font_list_) + kHorizontalPadding;
  const std::u16string right = GetRightText();
  if (!right.empty()) {
    width += 24 + gfx::GetStringWidth(right, font_list_);
  }
  // Room for the submenu arrow or the check mark.
  width += kIconSize + kHorizontalPadding;
  return gfx::Size(width, kItemHeight);
}

void MenuItemView::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect bounds = GetLocalBounds();
  if (IsSeparator()) {
    if (model_->GetSeparatorTypeAt(index_) != ui::SPACING_SEPARATOR) {
      canvas->FillRect({0, bounds.height() / 2, bounds.width(), 1},
                       GetColor(ui::kColorMenuSeparator));
    }
    return;
  }
  const bool enabled = model_->IsEnabledAt(index_);
  if (selected_ && enabled) {
    canvas->FillRect(bounds, GetColor(ui::kColorMenuItemBackgroundHighlighted));
  }
  const SkColor text_color =
      GetColor(enabled ? ui::kColorMenuItemForeground : ui::kColorDisabledForeground);
  const ui::ImageModel icon = model_->GetIconAt(index_);
  const int icon_y = (bounds.height() - kIconSize) / 2;
  if (!icon.IsEmpty()) {
    PaintImageModel(canvas, icon, {kHorizontalPadding, icon_y}, kIconSize,
                    GetColor(icon.color_id() ? icon.color_id() : ui::kColorMenuIcon));
  }
  const int text_x = kHorizontalPadding + kIconSize + kHorizontalPadding;
  const int trailing = kIconSize + kHorizontalPadding;
  canvas->DrawStringRect(model_->GetLabelAt(index_), font_list_, text_color,
                         {text_x, 0, bounds.width() - text_x - trailing, bounds.height()});
  const std::u16string right = GetRightText();
  if (!right.empty()) {
    canvas->DrawStringRect(right, font_list_, GetColor(ui::kColorMenuItemForegroundSecondary),
                           {text_x, 0, bounds.width() - text_x - trailing, bounds.height()},
                           gfx::Canvas::TEXT_ALIGN_RIGHT);
  }
  const int mark_x = bounds.width() - kHorizontalPadding - kIconSize;
  if (model_->GetTypeAt(index_) == ui::MenuModel::TYPE_SUBMENU) {
    // A chevron pointing right.
    const int cx = mark_x + kIconSize / 2;
    const int cy = bounds.height() / 2;
    canvas->DrawLine({cx - 2, cy - 4}, {cx + 2, cy}, text_color);
    canvas->DrawLine({cx + 2, cy}, {cx - 2, cy + 4}, text_color);
  } else if (model_->IsItemCheckedAt(index_)) {
    const int cy = bounds.height() / 2;
    canvas->DrawLine({mark_x + 3, cy}, {mark_x + 6, cy + 3}, GetColor(ui::kColorAccent));
    canvas->DrawLine({mark_x + 6, cy + 3}, {mark_x + 12, cy - 4}, GetColor(ui::kColorAccent));
  }
}

bool MenuItemView::OnMousePressed(const ui::MouseEvent& event) {
  return !IsSeparator() && model_->IsEnabledAt(index_);
}

void MenuItemView::OnMouseReleased(const ui::MouseEvent& event) {
  if (!GetLocalBounds().Contains(event.location()) || !IsSelectable()) {
    return;
  }
  MenuView* menu = GetMenuView();
  if (menu) {
    // May close the menu and destroy this row: nothing of it after.
    menu->ItemActivated(this, event.flags());
    return;
  }
  model_->ActivatedAt(index_, event.flags());
}

void MenuItemView::OnMouseEntered(const ui::MouseEvent& event) {
  if (MenuView* menu = GetMenuView(); menu && IsSelectable()) {
    menu->SelectItem(this);
  }
}

BEGIN_METADATA(MenuItemView, "ui/views/controls/menu/menu_item_view")

MenuView::MenuView(ui::MenuModel* model) : model_(model) {
  auto* layout = SetLayoutManager(std::make_unique<BoxLayout>(
      BoxLayout::Orientation::kVertical, gfx::Insets::VH(kVerticalPadding, 0)));
  layout->set_cross_axis_alignment(LayoutAlignment::kStretch);
  SetBackground(CreateThemedRoundedRectBackground(ui::kColorMenuBackground, 8));
  for (size_t i = 0; i < model_->GetItemCount(); ++i) {
    if (model_->IsVisibleAt(i)) {
      AddChildView(std::make_unique<MenuItemView>(model_, i));
    }
  }
  gfx::Size size = layout->GetPreferredSize(this);
  SetPreferredSize(gfx::Size(std::max(size.width(), kMinWidth), size.height()));
  SetFocusBehavior(true);
}

MenuView::~MenuView() = default;

MenuItemView* MenuView::GetSelectedItem() const {
  for (MenuItemView* item : GetItems()) {
    if (item->IsSelected()) {
      return item;
    }
  }
  return nullptr;
}

void MenuView::SelectItem(MenuItemView* item) {
  for (MenuItemView* row : GetItems()) {
    row->SetSelected(row == item);
  }
}

void MenuView::SelectNext(bool reverse) {
  const std::vector<MenuItemView*> items = GetItems();
  if (items.empty()) {
    return;
  }
  const size_t count = items.size();
  size_t start = count - 1;
  if (reverse) {
    start = 0;
  }
  for (size_t i = 0; i < count; ++i) {
    if (items[i]->IsSelected()) {
      start = i;
    }
  }
  for (size_t step = 1; step <= count; ++step) {
    const size_t i = reverse ? (start + count - step) % count : (start + step) % count;
    if (items[i]->IsSelectable()) {
      SelectItem(items[i]);
      return;
    }
  }
}

void MenuView::ItemActivated(MenuItemView* item, int event_flags) {
  if (!item->IsSelectable()) {
    return;
  }
  if (!delegate_) {
    model_->ActivatedAt(item->model_index(), event_flags);
    return;
  }
  SelectItem(item);
  if (item->HasSubmenu()) {
    delegate_->OnSubmenuRequested(this, item);
    return;
  }
  delegate_->OnMenuItemChosen(this, item->model_index(), event_flags);
}

bool MenuView::OnKeyPressed(const ui::KeyEvent& event) {
  switch (event.key_code()) {
    case ui::VKEY_DOWN:
      SelectNext(false);
      return true;
    case ui::VKEY_UP:
      SelectNext(true);
      return true;
    case ui::VKEY_RETURN:
    case ui::VKEY_SPACE:
    case ui::VKEY_RIGHT: {
      MenuItemView* item = GetSelectedItem();
      if (!item || (event.key_code() == ui::VKEY_RIGHT && !item->HasSubmenu())) {
        return event.key_code() != ui::VKEY_RIGHT;
      }
      // May close the menu and destroy this view: nothing of it after.
      ItemActivated(item, event.flags());
      return true;
    }
    case ui::VKEY_ESCAPE:
    case ui::VKEY_LEFT:
      if (delegate_) {
        delegate_->OnMenuCancelRequested(this, event.key_code() == ui::VKEY_LEFT);
        return true;
      }
      return false;
    default:
      return false;
  }
}

std::vector<MenuItemView*> MenuView::GetItems() const {
  std::vector<MenuItemView*> items;
  for (View* child : children()) {
    items.push_back(static_cast<MenuItemView*>(child));
  }
  return items;
}

BEGIN_METADATA(MenuView, "ui/views/controls/menu/menu_view")

}  // namespace views
