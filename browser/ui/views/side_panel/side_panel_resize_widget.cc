/*
 * Keeps a thin child window aligned with the side panel by observing the panel, the page area and
 * the window itself. View changes lead to UpdateBounds(), which recomputes the position from the
 * panel each time. The parent window owns the child, so the pointers here are borrowed and are
 * cleared when it is destroyed.
 */
#include "browser/ui/views/side_panel/side_panel_resize_widget.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "redoze/browser/ui/views/frame/browser_view.h"

namespace {

int SaturatedAdd(int a, int b) {
  // Adding in 64 bits cannot overflow, so the clamp sees the true sum: 2147483647 + 5 stays at
  // 2147483647 instead of wrapping.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace

SidePanelResizeWidget::SidePanelResizeWidget(ZelkoSidePanel* panel, BrowserView* browser_view,
                                             views::ResizeAreaDelegate* resize_delegate)
    : panel_(panel) {
  view_observations_.AddObservation(panel_);
  if (views::View* contents = browser_view ? browser_view->contents_container() : nullptr) {
    view_observations_.AddObservation(contents);
  }
  views::Widget* parent = browser_view ? browser_view->GetWidget() : nullptr;
  if (!parent) {
    return;
  }
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(views::Widget::InitParams::Type::kControl);
  params.name = kWidgetName;
  params.parent = parent;
  params.activatable = false;
  widget->Init(std::move(params));
  resize_area_ = widget->SetContentsView(std::make_unique<views::ResizeArea>(resize_delegate));
  widget_ = parent->AddOwnedChildWidget(std::move(widget));
  widget_observation_.Observe(widget_);
  // Bounds are set before the first show, so the handle does not appear in a wrong place.
  UpdateBounds();
  if (panel_->GetVisible()) {
    widget_->ShowInactive();
  }
}

SidePanelResizeWidget::~SidePanelResizeWidget() {
  // Observations end first, so closing the widget cannot call back into an object being destroyed.
  view_observations_.RemoveAllObservations();
  widget_observation_.Reset();
  if (widget_ && !widget_->IsClosed()) {
    widget_->Close();
  }
  widget_ = nullptr;
  resize_area_ = nullptr;
}

void SidePanelResizeWidget::UpdateBounds() {
  // 1. The panel's origin in its window's root view.
  const gfx::Point origin = views::View::ConvertPointToWidget(panel_, gfx::Point());
  // 2. The inner edge: the left one of a right-aligned panel.
  const int x = panel_->IsRightAligned()
                    ? origin.x
                    : SaturatedAdd(SaturatedAdd(origin.x, panel_->width()), -kHandleWidth);
  gfx::Rect handle(x, origin.y, kHandleWidth, panel_->height());
  // 3. The area fills the handle.
  if (resize_area_ && resize_area_->GetPreferredSize() != handle.size()) {
    resize_area_->SetPreferredSize(handle.size());
  }
  // 4. A window needs some size.
  if (handle.IsEmpty()) {
    handle.set_height(1);
  }
  // 5. Relative to the parent window.
  if (widget_ && widget_->parent()) {
    const gfx::Rect window = widget_->parent()->GetWindowBoundsInScreen();
    widget_->SetBounds(gfx::Rect(SaturatedAdd(window.x(), handle.x()),
                                 SaturatedAdd(window.y(), handle.y()), handle.width(),
                                 handle.height()));
  }
}

void SidePanelResizeWidget::OnViewBoundsChanged(views::View* observed_view) {
  UpdateBounds();
}

void SidePanelResizeWidget::OnViewVisibilityChanged(views::View* observed_view,
                                                    views::View* starting_view) {
  // Only the panel's own showing and hiding counts.
  if (observed_view != panel_ || starting_view != panel_ || !widget_) {
    return;
  }
  if (panel_->GetVisible()) {
    UpdateBounds();
    widget_->ShowInactive();
  } else {
    widget_->Hide();
  }
}

void SidePanelResizeWidget::OnViewIsDeleting(views::View* observed_view) {
  // Without this, the destructor would later try to unregister from a deleted view.
  view_observations_.RemoveObservation(observed_view);
}

void SidePanelResizeWidget::OnWidgetDestroying(views::Widget* widget) {
  widget_observation_.Reset();
  widget_ = nullptr;
  resize_area_ = nullptr;
}
