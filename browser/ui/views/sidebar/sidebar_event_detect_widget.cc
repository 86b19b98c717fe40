/*
 * Keeps a narrow child widget along one edge of the page contents and tells the delegate when the
 * pointer enters it. The strip's bounds are worked out again when the contents view changes bounds
 * and on each Show. widget_ and detect_view_ are cleared together once the widget closes, after
 * which Show and Hide do nothing.
 */
#include "browser/ui/views/sidebar/sidebar_event_detect_widget.h"

#include <memory>

#include "redoze/browser/ui/views/frame/browser_view.h"

namespace {

class DetectView : public views::View {
 public:
  // The delegate is held as a raw pointer, so it must outlive the strip.
  explicit DetectView(SidebarEventDetectWidget::Delegate* delegate) : delegate_(delegate) {}
  void OnMouseEntered(const ui::MouseEvent& event) override { delegate_->ShowSidebar(false); }

 private:
  SidebarEventDetectWidget::Delegate* const delegate_;
};

}  // namespace

SidebarEventDetectWidget::SidebarEventDetectWidget(BrowserView* browser_view, Delegate* delegate)
    : browser_view_(browser_view) {
  contents_observation_.Observe(browser_view_->contents_container());
  views::Widget* parent = browser_view_->GetWidget();
  // Without a window the object lives on with no strip; the other methods check widget_ before
  // using it.
  if (!parent) {
    return;
  }
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(views::Widget::InitParams::Type::kControl);
  params.name = "SidebarEventDetectWidget";
  params.parent = parent;
  // Together with ShowInactive this keeps the strip from taking activation from the browser
  // window.
  params.activatable = false;
  widget->Init(std::move(params));
  detect_view_ = widget->SetContentsView(std::make_unique<DetectView>(delegate));
  widget_ = parent->AddOwnedChildWidget(std::move(widget));
  widget_observation_.Observe(widget_);
}

SidebarEventDetectWidget::~SidebarEventDetectWidget() {
  contents_observation_.Reset();
  // Observation ends before Close, so closing does not call back into an object that is being
  // destroyed.
  widget_observation_.Reset();
  if (widget_ && !widget_->IsClosed()) {
    widget_->Close();
  }
  widget_ = nullptr;
}

// Only stores the side; the strip moves at the next AdjustWidgetBounds or Show.
void SidebarEventDetectWidget::SetSidebarOnLeft(bool sidebar_on_left) {
  sidebar_on_left_ = sidebar_on_left;
}

void SidebarEventDetectWidget::AdjustWidgetBounds() {
  views::View* contents = browser_view_->contents_container();
  const gfx::Point origin = views::View::ConvertPointToWidget(contents, gfx::Point());
  gfx::Rect strip(origin.x, origin.y, kWidth, contents->height());
  if (!sidebar_on_left_) {
    // For contents 1200 wide starting at x = 0, the right-hand strip starts at 1193 and ends flush
    // with the contents.
    strip.set_x(origin.x + contents->width() - kWidth);
  }
  // The width is constant, so only contents without height get here; one pixel keeps the bounds
  // from being empty.
  if (strip.IsEmpty()) {
    strip.set_height(1);
  }
  if (detect_view_) {
    detect_view_->SetPreferredSize(strip.size());
  }
  if (widget_ && browser_view_->GetWidget()) {
    // The strip was computed in the window's coordinates, while the widget is placed on the
    // screen. With the window at x = 100, a strip at 1193 goes to 1293.
    const gfx::Rect window = browser_view_->GetWidget()->GetWindowBoundsInScreen();
    widget_->SetBounds(gfx::Rect(window.x() + strip.x(), window.y() + strip.y(), strip.width(),
                                 strip.height()));
  }
}

void SidebarEventDetectWidget::Show() {
  if (widget_) {
    AdjustWidgetBounds();
    widget_->ShowInactive();
  }
}

void SidebarEventDetectWidget::Hide() {
  if (widget_) {
    widget_->Hide();
  }
}

void SidebarEventDetectWidget::OnViewBoundsChanged(views::View* observed_view) {
  AdjustWidgetBounds();
}

void SidebarEventDetectWidget::OnViewIsDeleting(views::View* observed_view) {
  contents_observation_.Reset();
}

// A closed widget stays until its window goes; it is gone for us.
void SidebarEventDetectWidget::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void SidebarEventDetectWidget::OnWidgetDestroying(views::Widget* widget) {
  widget_observation_.Reset();
  widget_ = nullptr;
  detect_view_ = nullptr;
}
