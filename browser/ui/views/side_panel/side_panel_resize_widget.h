// The side panel's drag handle: a transparent 5 px child window laid over
// the panel's inner edge (the edge facing the page), holding a resize area
// whose drags go to the panel. It follows the panel's and the page area's
// bounds and shows exactly while the panel does.
//
// Lives on the UI thread; owned by the panel, made anew each time the
// panel joins a window.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_RESIZE_WIDGET_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_RESIZE_WIDGET_H_

#include "base/scoped_observation.h"
#include "ui/views/controls/resize_area.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class BrowserView;
class ZelkoSidePanel;

class SidePanelResizeWidget : public views::ViewObserver, public views::WidgetObserver {
 public:
  static constexpr char kWidgetName[] = "SidePanelResizeWidget";
  static constexpr int kHandleWidth = 5;

  SidePanelResizeWidget(ZelkoSidePanel* panel, BrowserView* browser_view,
                        views::ResizeAreaDelegate* resize_delegate);
  SidePanelResizeWidget(const SidePanelResizeWidget&) = delete;
  SidePanelResizeWidget& operator=(const SidePanelResizeWidget&) = delete;
  ~SidePanelResizeWidget() override;

  // Null when the browser view had no window, or once it closed.
  views::Widget* widget() const { return widget_; }
  views::ResizeArea* resize_area() const { return resize_area_; }
  // Places the handle over the panel's inner edge.
  void UpdateBounds();

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* observed_view) override;
  void OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) override;
  void OnViewIsDeleting(views::View* observed_view) override;
  // views::WidgetObserver:
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  ZelkoSidePanel* const panel_;
  views::Widget* widget_ = nullptr;
  views::ResizeArea* resize_area_ = nullptr;
  base::ScopedMultiSourceObservation<views::View, views::ViewObserver> view_observations_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_RESIZE_WIDGET_H_
