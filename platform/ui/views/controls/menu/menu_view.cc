#include "ui/views/controls/menu/menu_view.h"

#include <algorithm>

#include "ui/views/layout/box_layout.h"

namespace views {

MenuItemView::MenuItemView(ui::MenuModel* model, size_t index) : model_(model), index_(index) {}
MenuItemView::~MenuItemView() = default;

bool MenuItemView::IsSeparator() const {
  return model_->GetTypeAt(index_) == ui::MenuModel::TYPE_SEPARATOR;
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
  const SkColor text_color =
      GetColor(enabled ? ui::kColorMenuItemForeground : ui::kColorDisabledForeground);
  const ui::ImageModel icon = model_->GetIconAt(index_);
  const int icon_y = (bounds.height() - kIconSize) / 2;
  if (!icon.IsEmpty()) {
    gfx::PaintVectorIcon(canvas, *icon.vector_icon(), {kHorizontalPadding, icon_y}, kIconSize,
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
  if (GetLocalBounds().Contains(event.location()) && !IsSeparator() &&
      model_->IsEnabledAt(index_)) {
    model_->ActivatedAt(index_, event.flags());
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
}

MenuView::~MenuView() = default;

std::vector<MenuItemView*> MenuView::GetItems() const {
  std::vector<MenuItemView*> items;
  for (View* child : children()) {
    items.push_back(static_cast<MenuItemView*>(child));
  }
  return items;
}

BEGIN_METADATA(MenuView, "ui/views/controls/menu/menu_view")

}  // namespace views
