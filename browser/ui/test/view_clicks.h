// Test helper: a left click on a view, as the window system delivers it to
// the view's window (a press and a release at the view's centre).
#ifndef BROWSER_UI_TEST_VIEW_CLICKS_H_
#define BROWSER_UI_TEST_VIEW_CLICKS_H_

#include "ui/events/event.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

inline void ClickViewThroughItsWindow(views::View* view) {
  views::Widget* widget = view->GetWidget();
  widget->LayoutRootViewIfNecessary();
  const gfx::Point center = view->GetBoundsInRootView().CenterPoint();
  ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
  widget->OnMouseEvent(&press);
  ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
  widget->OnMouseEvent(&release);
}

#endif  // BROWSER_UI_TEST_VIEW_CLICKS_H_
