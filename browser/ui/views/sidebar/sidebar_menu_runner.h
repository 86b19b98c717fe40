// Runs a menu model in a menu widget over a window, one at a time, and
// reports when it closes.
//
// Lives on the UI thread; the menu's widget belongs to the window.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_MENU_RUNNER_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_MENU_RUNNER_H_

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/widget/widget.h"

namespace ui {
class MenuModel;
}

class SidebarMenuRunner : public views::WidgetObserver {
 public:
  SidebarMenuRunner(ui::MenuModel* model, base::OnceClosure on_closed);
  SidebarMenuRunner(const SidebarMenuRunner&) = delete;
  SidebarMenuRunner& operator=(const SidebarMenuRunner&) = delete;
  ~SidebarMenuRunner() override;

  // Shows the menu at `point` (screen coordinates) over `parent`.
  void RunMenuAt(views::Widget* parent, const gfx::Point& point);
  bool IsRunning() const { return !!menu_widget_; }
  views::Widget* menu_widget() const { return menu_widget_; }
  void Cancel();

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  ui::MenuModel* const model_;
  base::OnceClosure on_closed_;
  views::Widget* menu_widget_ = nullptr;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_MENU_RUNNER_H_
