#ifndef BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_ROOT_VIEW_H_
#define BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_ROOT_VIEW_H_

#include "base/scoped_observation.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"
#include "ui/views/widget/widget.h"

class BrowserView;

// The root view of the strip's widget: a press anywhere in the strip
// activates the browser window (the strip's own widget never takes
// activation), and the wheel goes to the view under the pointer as in any
// widget, without the window's own wheel handling over the tab strip.
//
// Lives on the UI thread; owned by its widget.
class VerticalTabStripRootView : public BrowserRootView, public views::WidgetObserver {
  METADATA_HEADER(VerticalTabStripRootView, BrowserRootView)

 public:
  VerticalTabStripRootView(BrowserView* browser_view, views::Widget* widget);
  ~VerticalTabStripRootView() override;

  // views::View:
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;
  // views::WidgetObserver:
  void OnWidgetMousePressed(views::Widget* widget, const gfx::Point& location) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_ROOT_VIEW_H_
