// A menu drawn from a MenuModel: one row per visible item, top to bottom,
// in model order. A command row shows the item's icon, label, minor text
// or shortcut, a check mark when checked and an arrow when it opens a
// submenu; a separator row shows a line (spacing separators only room).
// Clicking an enabled command row runs it through the model, or, when a
// MenuViewDelegate (a MenuRunner) runs the menu, tells the delegate, which
// closes the menu first. The selected row follows the pointer and the
// arrow keys; Enter chooses it, Right opens its submenu, Left and Escape
// close the menu.
#ifndef UI_VIEWS_CONTROLS_MENU_MENU_VIEW_H_
#define UI_VIEWS_CONTROLS_MENU_MENU_VIEW_H_

#include "ui/base/models/menu_model.h"
#include "ui/views/view.h"

namespace views {

class MenuItemView;
class MenuView;

class MenuViewDelegate {
 public:
  virtual ~MenuViewDelegate() = default;
  // `index` is the model index of an enabled command row.
  virtual void OnMenuItemChosen(MenuView* menu, size_t index, int event_flags) = 0;
  // `item` opens a submenu.
  virtual void OnSubmenuRequested(MenuView* menu, MenuItemView* item) = 0;
  // Escape closes `menu` (and what opened below it); Left
  // (`back_key`) closes only a submenu.
  virtual void OnMenuCancelRequested(MenuView* menu, bool back_key) = 0;
};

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
  bool HasSubmenu() const;
  // A row that may be chosen or opened: not a separator, enabled.
  bool IsSelectable() const;
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected);

  // View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseEntered(const ui::MouseEvent& event) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string GetRightText() const;

  MenuView* GetMenuView();

  ui::MenuModel* const model_;
  const size_t index_;
  gfx::FontList font_list_;
  bool selected_ = false;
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
  // Not owned; cleared by the delegate before it goes.
  void set_delegate(MenuViewDelegate* delegate) { delegate_ = delegate; }
  MenuViewDelegate* delegate() const { return delegate_; }

  // The selected row, or null.
  MenuItemView* GetSelectedItem() const;
  void SelectItem(MenuItemView* item);
  // Moves the selection to the next (or previous) selectable row, wrapping.
  void SelectNext(bool reverse);
  // A row was clicked (or chosen with Enter).
  void ItemActivated(MenuItemView* item, int event_flags);

  // View:
  bool OnKeyPressed(const ui::KeyEvent& event) override;

 private:
  ui::MenuModel* const model_;
  MenuViewDelegate* delegate_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_MENU_MENU_VIEW_H_
