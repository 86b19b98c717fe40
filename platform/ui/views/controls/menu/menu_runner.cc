/*
 * Keeps the open menus as a stack, `menus_`, with the top-level menu at index 0 and each submenu
 * one level deeper. RunMenuAt starts a run, OpenMenuWidget pushes a level, and CloseFrom pops
 * levels from the deepest up. Menu views report choices, submenu requests and cancels back through
 * the delegate calls, which first look up the view's level and ignore a view that is no longer on
 * the stack. Menus are closed before any callback or command runs, and a weak pointer to the
 * runner is checked afterwards because that outside code may destroy it.
 */
#include "ui/views/controls/menu/menu_runner.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "ui/display/screen.h"
#include "ui/views/focus/focus_manager.h"

namespace views {
namespace {

// Keeps `bounds` inside `area` where it fits; its origin at the area's
// start where it does not.
gfx::Rect KeepInside(gfx::Rect bounds, const gfx::Rect& area) {
  // The outer max wins when the size does not fit. In an area from 0 to 1000, a width of 200 at
  // 900 moves to 800, while a width of 1200 gives -200 and then 0.
  bounds.set_x(std::max(area.x(), std::min(bounds.x(), area.right() - bounds.width())));
  bounds.set_y(std::max(area.y(), std::min(bounds.y(), area.bottom() - bounds.height())));
  return bounds;
}

gfx::Rect WorkAreaFor(const gfx::Rect& anchor) {
  return display::Screen::GetScreen()->GetDisplayNearestPoint(anchor.CenterPoint()).work_area;
}

}  // namespace

MenuRunner::MenuRunner(ui::MenuModel* menu_model, int run_types, base::RepeatingClosure on_menu_closed)
    : model_(menu_model), run_types_(run_types), on_menu_closed_(std::move(on_menu_closed)) {}

MenuRunner::~MenuRunner() {
  // Uses CloseFrom rather than EndRun, so no callback reaches an owner that may be going away
  // itself.
  CloseFrom(0);
}

// static
gfx::Rect MenuRunner::CalculateMenuBounds(const gfx::Size& size, const gfx::Rect& anchor,
                                          MenuAnchorPosition position, bool context_menu, bool rtl,
                                          const gfx::Rect& work_area) {
  gfx::Rect bounds(gfx::Point(), size);
  if (context_menu) {
    // At the click, spreading away from the leading edge.
    bounds.set_x(rtl ? anchor.x() - size.width() : anchor.x());
    bounds.set_y(anchor.y());
    // Flips by the full height so that the bottom edge meets the click. A click at 650 with height
    // 300 in an area ending at 700 moves to 350. If that is above the area, KeepInside pulls it
    // back.
    if (bounds.bottom() > work_area.bottom()) {
      bounds.set_y(anchor.y() - size.height());
    }
    if (!rtl && bounds.right() > work_area.right()) {
      bounds.set_x(anchor.x() - size.width());
    } else if (rtl && bounds.x() < work_area.x()) {
      bounds.set_x(anchor.x());
    }
    return KeepInside(bounds, work_area);
  }
  // Swaps left and right once here, so the switch below needs no direction of its own. The centred
  // position is symmetric and stays.
  if (rtl && position != MenuAnchorPosition::kBottomCenter) {
    position = position == MenuAnchorPosition::kTopLeft ? MenuAnchorPosition::kTopRight
                                                        : MenuAnchorPosition::kTopLeft;
  }
  switch (position) {
    case MenuAnchorPosition::kTopLeft:
      bounds.set_x(anchor.x());
      bounds.set_y(anchor.bottom());
      break;
    case MenuAnchorPosition::kTopRight:
      bounds.set_x(anchor.right() - size.width());
      bounds.set_y(anchor.bottom());
      break;
    case MenuAnchorPosition::kBottomCenter:
      bounds.set_x(anchor.x() + (anchor.width() - size.width()) / 2);
      bounds.set_y(anchor.y() - size.height());
      break;
  }
  // The other side of the anchor when this side has no room and that one
  // has.
  if (position == MenuAnchorPosition::kBottomCenter) {
    // Flips only when the other side has full room. Otherwise the menu stays on its side and
    // KeepInside may push it over the anchor.
    if (bounds.y() < work_area.y() && anchor.bottom() + size.height() <= work_area.bottom()) {
      bounds.set_y(anchor.bottom());
    }
  } else if (bounds.bottom() > work_area.bottom() && anchor.y() - size.height() >= work_area.y()) {
    bounds.set_y(anchor.y() - size.height());
  }
  return KeepInside(bounds, work_area);
}

// static
gfx::Rect MenuRunner::CalculateSubmenuBounds(const gfx::Size& size, const gfx::Rect& item_in_screen,
                                             bool rtl, const gfx::Rect& work_area) {
  const int after = rtl ? item_in_screen.x() - size.width() : item_in_screen.right();
  const int before = rtl ? item_in_screen.right() : item_in_screen.x() - size.width();
  // Raised by the menu's vertical padding, so that the first row, not the menu's edge, is level
  // with the parent row.
  gfx::Rect bounds(after, item_in_screen.y() - MenuView::kVerticalPadding, size.width(),
                   size.height());
  const bool fits_after = rtl ? bounds.x() >= work_area.x() : bounds.right() <= work_area.right();
  // The side before the row is not tested for room; when neither side fits, KeepInside decides and
  // the submenu may cover the row.
  if (!fits_after) {
    bounds.set_x(before);
  }
  return KeepInside(bounds, work_area);
}

void MenuRunner::RunMenuAt(Widget* parent, const gfx::Rect& anchor, MenuAnchorPosition position) {
  // A run replaced by a new one ends silently: this does not go through NotifyClosed. It must come
  // before the lock and observer are set up below, since closing down to level 0 releases both.
  CloseFrom(0);
  if (!parent || parent->IsClosed()) {
    return;
  }
  parent_ = parent->GetWeakPtr();
  paint_as_active_lock_ = parent->LockPaintAsActive();
  if (!parent->HasObserver(this)) {
    parent->AddObserver(this);
  }
  const bool rtl = parent->IsRTL();
  const bool context_menu = run_types_ & CONTEXT_MENU;
  // The size is known only once the menu view exists, so placement is handed over as a callback
  // with the anchor and flags bound by value.
  OpenMenuWidget(model_, base::BindRepeating(
                             [](gfx::Rect anchor, MenuAnchorPosition position, bool context_menu,
                                bool rtl, const gfx::Size& size) {
                               return CalculateMenuBounds(size, anchor, position, context_menu,
                                                          rtl, WorkAreaFor(anchor));
                             },
                             anchor, position, context_menu, rtl));
}

void MenuRunner::OpenMenuWidget(
    ui::MenuModel* model, const base::RepeatingCallback<gfx::Rect(const gfx::Size&)>& bounds_for) {
  if (!parent_) {
    return;
  }
  auto widget = std::make_unique<Widget>();
  Widget::InitParams params(Widget::InitParams::Type::kMenu);
  params.name = menus_.empty() ? "MenuRunner" : "MenuRunnerSubmenu";
  params.parent = parent_.get();
  params.rtl = parent_->IsRTL();
  params.activatable = false;
  widget->Init(std::move(params));
  // The contents go in before the bounds are set, because the preferred size is the view's.
  MenuView* view = widget->SetContentsView(std::make_unique<MenuView>(model));
  view->set_delegate(this);
  // The parent takes ownership; `menus_` holds raw pointers, which the observer added next keeps
  // from outliving their widgets.
  Widget* raw = parent_->AddOwnedChildWidget(std::move(widget));
  raw->AddObserver(this);
  menus_.push_back({raw, view});
  raw->SetBounds(bounds_for.Run(view->GetPreferredSize()));
  raw->ShowInactive();
  // The menu never takes activation, so its view is focused by hand within its own widget for the
  // key events passed to it.
  raw->GetFocusManager()->SetFocusedView(view);
}

std::vector<Widget*> MenuRunner::GetMenuWidgets() const {
  std::vector<Widget*> widgets;
  for (const OpenMenu& menu : menus_) {
    widgets.push_back(menu.widget);
  }
  return widgets;
}

MenuView* MenuRunner::GetMenuViewAt(size_t level) const {
  return level < menus_.size() ? menus_[level].view : nullptr;
}

// None for a view whose menu has left the stack, which is how late calls from closed menus are
// told apart.
std::optional<size_t> MenuRunner::LevelOf(const MenuView* menu) const {
  for (size_t i = 0; i < menus_.size(); ++i) {
    if (menus_[i].view == menu) {
      return i;
    }
  }
  return std::nullopt;
}

void MenuRunner::CloseFrom(size_t level) {
  while (menus_.size() > level) {
    // The entry is copied and popped before Close, so code reached from the close sees a stack
    // without this menu. Removing the observer first also keeps OnWidgetDestroying from handling a
    // menu closed here.
    OpenMenu menu = menus_.back();
    menus_.pop_back();
    // The view may outlive the close (its widget stays with the parent
    // until the parent drops closed children): it forgets this runner.
    menu.view->set_delegate(nullptr);
    menu.widget->RemoveObserver(this);
    menu.widget->Close();
  }
  // The active look and the watch on the parent last as long as any level is open; closing just a
  // submenu keeps both.
  if (menus_.empty()) {
    paint_as_active_lock_.reset();
    if (parent_ && parent_->HasObserver(this)) {
      parent_->RemoveObserver(this);
    }
  }
}

void MenuRunner::EndRun() {
  // Closing first means the callbacks see IsRunning() false and may start a new run.
  CloseFrom(0);
  NotifyClosed(std::nullopt);
}

void MenuRunner::NotifyClosed(std::optional<int> command_id) {
  // A closed callback may destroy the runner.
  base::WeakPtr<MenuRunner> alive = weak_factory_.GetWeakPtr();
  if (on_menu_closed_) {
    on_menu_closed_.Run();
  }
  // `alive` is tested first, since reading the member of a destroyed runner would be invalid.
  if (alive && on_closed_with_choice_) {
    on_closed_with_choice_.Run(command_id);
  }
}

void MenuRunner::Cancel() {
  // Without this check, cancelling an idle runner would report an end for a run that never was.
  if (IsRunning()) {
    EndRun();
  }
}

void MenuRunner::OnMenuItemChosen(MenuView* menu, size_t index, int event_flags) {
  if (!LevelOf(menu)) {
    return;
  }
  // Model and command id are read before the menus close and the command runs; after that neither
  // the view nor the model's rows are relied on.
  ui::MenuModel* model = menu->model();
  base::WeakPtr<MenuRunner> alive = weak_factory_.GetWeakPtr();
  const int command_id = model->GetCommandIdAt(index);
  CloseFrom(0);
  // The command may destroy this runner (and its owner): the closed
  // callbacks run only when it is still here.
  if (on_item_chosen_) {
    on_item_chosen_.Run(model, index, event_flags);
  } else {
    model->ActivatedAt(index, event_flags);
  }
  if (alive) {
    NotifyClosed(command_id);
  }
}

void MenuRunner::OnSubmenuRequested(MenuView* menu, MenuItemView* item) {
  const std::optional<size_t> level = LevelOf(menu);
  if (!level || !parent_) {
    return;
  }
  ui::MenuModel* submenu = menu->model()->GetSubmenuModelAt(item->model_index());
  if (!submenu) {
    return;
  }
  // Drops the submenus open below the requesting menu, so each level has one menu. The requesting
  // menu stays, which keeps `menus_` non-empty for the back() call below.
  CloseFrom(*level + 1);
  if (!paint_as_active_lock_) {
    paint_as_active_lock_ = parent_->LockPaintAsActive();
  }
  const gfx::Rect item_in_screen = item->GetBoundsInScreen();
  const bool rtl = parent_->IsRTL();
  OpenMenuWidget(submenu, base::BindRepeating(
                              [](gfx::Rect item_in_screen, bool rtl, const gfx::Size& size) {
                                return CalculateSubmenuBounds(size, item_in_screen, rtl,
                                                              WorkAreaFor(item_in_screen));
                              },
                              item_in_screen, rtl));
  // The submenu opens with its first row selected, as from the keyboard.
  if (MenuView* opened = menus_.back().view; opened->model() == submenu) {
    opened->SelectNext(false);
  }
}

void MenuRunner::OnMenuCancelRequested(MenuView* menu, bool back_key) {
  const std::optional<size_t> level = LevelOf(menu);
  if (!level) {
    return;
  }
  // A submenu closes with those below it, and the run goes on without callbacks.
  if (*level > 0) {
    CloseFrom(*level);
    return;
  }
  // At the top level the back key has nothing to return to and is ignored; other cancels end the
  // run.
  if (!back_key) {
    EndRun();
  }
}

void MenuRunner::OnWidgetMousePressed(Widget* widget, const gfx::Point& location) {
  // The menu widgets are observed too, so the widget is compared: a press inside a menu must not
  // close it.
  if (widget == parent_.get() && IsRunning()) {
    Cancel();
  }
}

void MenuRunner::OnWidgetDestroying(Widget* widget) {
  if (widget == parent_.get()) {
    widget->RemoveObserver(this);
    return;
  }
  // The parent went (its menus go with it), or a menu was destroyed by
  // someone else: the run ends there, without running anything.
  for (size_t i = 0; i < menus_.size(); ++i) {
    if (menus_[i].widget == widget) {
      // Deeper levels leave the stack together with the destroyed one. With levels 0, 1 and 2 open
      // and 1 destroyed, only 0 remains. Observers come off before the entries are dropped, as
      // CloseFrom will no longer reach them.
      for (size_t j = i; j < menus_.size(); ++j) {
        menus_[j].widget->RemoveObserver(this);
      }
      menus_.resize(i);
      break;
    }
  }
  if (menus_.empty()) {
    paint_as_active_lock_.reset();
  }
}

}  // namespace views
