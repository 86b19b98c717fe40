// A menu drawn from a MenuModel: one row per visible item, top to bottom,
// in model order. A command row shows the item's icon, label, minor text
// or shortcut, a check mark when checked and an arrow when it opens a
// submenu; a separator row shows a line (spacing separators only room).
// Clicking an enabled command row runs it through the model.
#ifndef UI_VIEWS_CONTROLS_MENU_MENU_VIEW_H_
#define UI_VIEWS_CONTROLS_MENU_MENU_VIEW_H_

#include "ui/base/models/menu_model.h"
#include "ui/views/view.h"

namespace views {

class MenuItemView : public View {
  METADATA_HEADER(MenuItemView, View)

 public:
  static constexpr int kItemHeight = 32;
  static constexpr int kSeparatorHeight = 9;
  static constexpr int kSpacingSeparatorHeight = 8;
  static constexpr int kIconSize = 16;
  static constexpr int kHorizontalPadding = 12;

  MenuItemView(ui::MenuModel* model, size_t index);
  ~MenuItemView() override;

  size_t model_index() const { return index_; }
  bool IsSeparator() const;
  int command_id() const { return model_->GetCommandIdAt(index_); }

  // View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string GetRightText() const;

  ui::MenuModel* const model_;
  const size_t index_;
  gfx::FontList font_list_;
};

class MenuView : public View {
  METADATA_HEADER(MenuView, View)

 public:
  static constexpr int kVerticalPadding = 8;
  static constexpr int kMinWidth = 280;

  explicit MenuView(ui::MenuModel* model);
  ~MenuView() override;

  ui::MenuModel* model() const { return model_; }
  // The rows, in order.
  std::vector<MenuItemView*> GetItems() const;

 private:
  ui::MenuModel* const model_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_MENU_MENU_VIEW_H_
