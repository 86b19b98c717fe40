/*
 * Observes its own widget from construction until its destruction, turning mouse presses there
 * into activation of the top-level window.
 */
#include "browser/ui/views/frame/vertical_tab_strip_root_view.h"

#include "redoze/browser/ui/views/frame/browser_view.h"

VerticalTabStripRootView::VerticalTabStripRootView(BrowserView* browser_view, views::Widget* widget)
    : BrowserRootView(browser_view, widget) {
  widget_observation_.Observe(widget);
}

VerticalTabStripRootView::~VerticalTabStripRootView() = default;

bool VerticalTabStripRootView::OnMouseWheel(const ui::MouseWheelEvent& event) {
  // Names the grandparent explicitly to bypass BrowserRootView's wheel handling.
  return views::internal::RootView::OnMouseWheel(event);
}

void VerticalTabStripRootView::OnWidgetMousePressed(views::Widget* widget, const gfx::Point& location) {
  views::Widget* top = widget->GetTopLevelWidget();
  // Nothing to do when the widget is itself top-level or its window is already active.
  if (top != widget && !top->IsActive()) {
    top->Activate();
  }
}

void VerticalTabStripRootView::OnWidgetDestroying(views::Widget* widget) {
  // Unregisters while the widget is still valid, since the observation holds a raw pointer.
  widget_observation_.Reset();
}

BEGIN_METADATA(VerticalTabStripRootView, "browser/ui/views/frame/vertical_tab_strip_root_view")
