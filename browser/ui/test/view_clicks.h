// Test helper: a left click on a view, as the window system delivers it to
// the view's window (a press and a release at the view's centre).
#ifndef BROWSER_UI_TEST_VIEW_CLICKS_H_
#define BROWSER_UI_TEST_VIEW_CLICKS_H_

#include <string>

#include "ui/events/event.h"
#include "ui/views/controls/button/label_button.h"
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

// The text button reading `label` in the window of `view`, or null.
inline views::MdTextButton* FindTextButtonInWindow(views::View* view, const std::u16string& label) {
  for (views::MdTextButton* button :
       view->GetWidget()->GetRootView()->GetViewsOfClass<views::MdTextButton>()) {
    if (button->GetText() == label) {
      return button;
    }
  }
  return nullptr;
}

#endif  // BROWSER_UI_TEST_VIEW_CLICKS_H_
