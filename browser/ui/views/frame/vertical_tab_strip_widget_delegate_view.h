#ifndef BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_WIDGET_DELEGATE_VIEW_H_
#define BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_WIDGET_DELEGATE_VIEW_H_

#include "base/scoped_observation.h"
#include "ui/gfx/path.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class VerticalTabStripRegionView;
class ZelkoBrowserView;

// The delegate and contents of the vertical strip's child widget: holds the
// region view, keeps the window's host view at the region's minimum width
// and the widget over the host at the region's preferred width (a floating
// strip covers part of the page), on the side the strip is on, clipped to
// its window-edge corner.
//
// Lives on the UI thread; owned by the view tree of its widget, which the
// window's widget owns.
class VerticalTabStripWidgetDelegateView : public views::View,
                                           public views::ViewObserver,
                                           public views::WidgetObserver {
  METADATA_HEADER(VerticalTabStripWidgetDelegateView, views::View)

 public:
  static constexpr int kClipCornerRadius = 8;

  // Makes the widget over `host_view` and shows it.
  static VerticalTabStripWidgetDelegateView* Create(ZelkoBrowserView* browser_view,
                                                    views::View* host_view);
  VerticalTabStripWidgetDelegateView(ZelkoBrowserView* browser_view, views::View* host_view);
  ~VerticalTabStripWidgetDelegateView() override;

  VerticalTabStripRegionView* region_view() const { return region_view_; }
  views::Widget* widget() const { return widget_; }
  // The strip's shape: its bounds with the bottom corner at the window's
  // edge rounded (8).
  const gfx::Path& clip_path() const { return clip_path_; }
  void UpdateLayout();

  // views::ViewObserver:
  void OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) override;
  void OnViewBoundsChanged(views::View* observed_view) override;
  void OnViewIsDeleting(views::View* observed_view) override;
  // views::WidgetObserver:
  void OnWidgetVisibilityChanged(views::Widget* widget, bool visible) override;
  void OnWidgetBoundsChanged(views::Widget* widget, const gfx::Rect& new_bounds) override;
  void OnWidgetDestroying(views::Widget* widget) override;

  void Layout() override;

 protected:
  void ChildPreferredSizeChanged(views::View* child) override;
  void PaintChildren(gfx::Canvas* canvas) override;

 private:
  void SyncHostSize(bool layout_now);
  void UpdateClipPath(bool on_right);

  ZelkoBrowserView* const browser_view_;
  views::View* host_view_;
  VerticalTabStripRegionView* region_view_ = nullptr;
  views::Widget* widget_ = nullptr;
  gfx::Path clip_path_;
  base::ScopedObservation<views::View, views::ViewObserver> host_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> browser_widget_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> own_widget_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_WIDGET_DELEGATE_VIEW_H_
