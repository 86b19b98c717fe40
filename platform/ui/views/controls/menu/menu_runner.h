// Runs a menu over a menu model: shows it in a menu widget over its parent
// window, placed at an anchor and kept on the anchor's display, opens its
// submenus beside their rows, and ends when a command is chosen (the menu
// closes first, then the model runs the command), when Escape is pressed,
// on a press in the window under it, on Cancel, or when the runner goes. Its closed callback runs once per
// run that ended without the runner being destroyed; the choice callback
// runs then too and tells a chosen command (its id) from a dismissal.
// A chooser callback, when set, runs the chosen row instead of its model.
//
//   runner_ = std::make_unique<views::MenuRunner>(model, views::MenuRunner::CONTEXT_MENU,
//                                                 base::BindRepeating(&Foo::OnMenuClosed, weak));
//   runner_->RunMenuAt(widget, gfx::Rect(point, {}), views::MenuAnchorPosition::kTopLeft);
//
// Headless: the run does not block. The menu widgets are shown without
// taking the activation (the parent keeps painting as active) and get
// their key events from the caller (MenuRunner::GetMenuWidgets).
//
// Lives on the UI thread. The model must outlive the runner's run; the
// parent widget may go at any time (the menus go with it).
#ifndef UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_
#define UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "ui/base/models/menu_model.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/menu/menu_view.h"
#include "ui/views/widget/widget.h"

namespace views {

// Where the menu stands against its anchor rectangle (left and right as
// in a left-to-right window; right-to-left windows swap them).
enum class MenuAnchorPosition {
  kTopLeft,       // below the anchor, leading edges aligned
  kTopRight,      // below the anchor, trailing edges aligned
  kBottomCenter,  // above the anchor, centred on it
};

class MenuRunner : public MenuViewDelegate, public WidgetObserver {
 public:
  enum RunTypes {
    NO_FLAGS = 0,
    // The anchor is the point the user clicked.
    CONTEXT_MENU = 1 << 0,
    HAS_MNEMONICS = 1 << 1,
  };

  // How a run ended: the chosen row's command id, or none when the menu
  // was dismissed.
  using ClosedWithChoiceCallback = base::RepeatingCallback<void(std::optional<int> command_id)>;
  // Runs the chosen row `index` of `model` (which may be a submenu's).
  using ItemChosenCallback =
      base::RepeatingCallback<void(ui::MenuModel* model, size_t index, int event_flags)>;

  MenuRunner(ui::MenuModel* menu_model, int run_types,
             base::RepeatingClosure on_menu_closed = base::RepeatingClosure());
  MenuRunner(const MenuRunner&) = delete;
  MenuRunner& operator=(const MenuRunner&) = delete;
  // Closes a running menu without running the closed callback.
  ~MenuRunner() override;

  // `anchor` in screen coordinates. A running menu is closed first.
  void RunMenuAt(Widget* parent, const gfx::Rect& anchor, MenuAnchorPosition position);
  bool IsRunning() const { return !menus_.empty(); }
  void set_closed_with_choice_callback(ClosedWithChoiceCallback callback) {
    on_closed_with_choice_ = std::move(callback);
  }
  void set_item_chosen_callback(ItemChosenCallback callback) {
    on_item_chosen_ = std::move(callback);
  }
  // Closes the menu; the closed callback runs.
  void Cancel();
  // The open menus, the top-level one first.
  std::vector<Widget*> GetMenuWidgets() const;
  MenuView* GetMenuViewAt(size_t level) const;

  // Where a menu of `size` goes: the anchor's place for `position`, moved
  // above (or below) the anchor when it does not fit the work area, then
  // kept inside it.
  static gfx::Rect CalculateMenuBounds(const gfx::Size& size, const gfx::Rect& anchor,
                                       MenuAnchorPosition position, bool context_menu, bool rtl,
                                       const gfx::Rect& work_area);
  // A submenu beside `item_in_screen`: after it, or before it when there is
  // no room after.
  static gfx::Rect CalculateSubmenuBounds(const gfx::Size& size, const gfx::Rect& item_in_screen,
                                          bool rtl, const gfx::Rect& work_area);

  // MenuViewDelegate:
  void OnMenuItemChosen(MenuView* menu, size_t index, int event_flags) override;
  void OnSubmenuRequested(MenuView* menu, MenuItemView* item) override;
  void OnMenuCancelRequested(MenuView* menu, bool back_key) override;

  // WidgetObserver:
  void OnWidgetDestroying(Widget* widget) override;
  // A press in the parent window, outside the menus: the menu closes (the
  // press then goes on to the window).
  void OnWidgetMousePressed(Widget* widget, const gfx::Point& location) override;

 private:
  struct OpenMenu {
    Widget* widget;
    MenuView* view;
  };

  // Shows `model` at `bounds_for` (its size in, its screen bounds out).
  void OpenMenuWidget(ui::MenuModel* model,
                      const base::RepeatingCallback<gfx::Rect(const gfx::Size&)>& bounds_for);
  // Closes the menus from `level` on (all for 0).
  void CloseFrom(size_t level);
  std::optional<size_t> LevelOf(const MenuView* menu) const;
  void EndRun();
  void NotifyClosed(std::optional<int> command_id);

  ui::MenuModel* const model_;
  const int run_types_;
  base::RepeatingClosure on_menu_closed_;
  ClosedWithChoiceCallback on_closed_with_choice_;
  ItemChosenCallback on_item_chosen_;
  base::WeakPtr<Widget> parent_;
  std::vector<OpenMenu> menus_;
  std::unique_ptr<Widget::PaintAsActiveLock> paint_as_active_lock_;
  base::WeakPtrFactory<MenuRunner> weak_factory_{this};
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_
