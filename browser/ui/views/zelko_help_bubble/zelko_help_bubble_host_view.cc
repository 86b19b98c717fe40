/*
 * Shows a pulsing marker over a tracked control and hangs a help bubble from it. Show needs the
 * text and the tracked view set beforehand; it places the marker, opens the bubble and starts the
 * observers, the timer and the pulse. Timeout, a press, hiding or removal of the control lead to
 * CloseBubble, which only asks the widget to close. The widget's closing or destroying notice then
 * runs BubbleGone, which clears the state for the next tip.
 */
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_host_view.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_delegate_view.h"

namespace {

const std::vector<std::pair<double, SkColor>>& RingStops() {
  static const std::vector<std::pair<double, SkColor>> stops = {
      {0.00, SkColorSetARGB(255, 166, 138, 255)},
      {0.43, SkColorSetARGB(255, 255, 23, 145)},
      {0.93, SkColorSetARGB(255, 250, 112, 79)},
  };
  return stops;
}

}  // namespace

ZelkoHelpBubbleHostView::ZelkoHelpBubbleHostView() {
  // 1. Mouse events go to the views below.
  SetCanProcessEventsWithinSubtree(false);
  SetSize(gfx::Size(kSize, kSize));
  SetVisible(false);
}

ZelkoHelpBubbleHostView::~ZelkoHelpBubbleHostView() {
  // Only lets go of the bubble: its later notices must not reach a destroyed view.
  if (bubble_widget_) {
    bubble_widget_observation_.Reset();
    bubble_widget_ = nullptr;
  }
}

bool ZelkoHelpBubbleHostView::Show() {
  // BubbleGone clears the text and the tracked view, so both must be set again before each new
  // tip, or the CHECKs below stop the process. Without a host widget nothing has been changed yet,
  // and the caller may try again later.
  if (bubble_widget_) {
    return false;
  }
  CHECK(tracked_view_);
  CHECK(!text_.empty());
  views::Widget* host_widget = GetWidget();
  if (!host_widget) {
    return false;
  }
  // 7. Placed first, so that the bubble hangs below the marker.
  UpdatePosition();
  SetVisible(true);
  // 2.-3.
  auto bubble = std::make_unique<ZelkoHelpBubbleDelegateView>(this, text_);
  bubble_widget_ = host_widget->AddOwnedChildWidget(
      views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  // 4.
  bubble_widget_observation_.Observe(bubble_widget_);
  tracked_view_observation_.Observe(tracked_view_);
  if (!host_widget_observation_.IsObserving()) {
    host_widget_observation_.Observe(host_widget);
  }
  // 5. Pressing the control closes the tip.
  if (const ui::ElementIdentifier id = *tracked_view_->GetProperty(views::kElementIdentifierKey); id) {
    // The weak pointer turns a late callback into a no-op once this view is gone.
    activation_subscription_ = host_widget->element_tracker()->AddElementActivatedCallback(
        id, base::BindRepeating(&ZelkoHelpBubbleHostView::CloseBubble, weak_factory_.GetWeakPtr()));
  }
  // 6.
  bubble_widget_->ShowInactive();
  // 8.
  timer_.Start(FROM_HERE, kAutoCloseDelay,
               base::BindOnce(&ZelkoHelpBubbleHostView::CloseBubble, weak_factory_.GetWeakPtr()));
  // 9. The pulse, unless the user prefers reduced motion.
  if (!gfx::Animation::PrefersReducedMotion()) {
    pulse_shrinking_ = true;
    pulse_ = std::make_unique<gfx::LinearAnimation>(base::Seconds(1), this, gfx::Tween::EASE_IN);
    pulse_->Start();
  }
  return true;
}

void ZelkoHelpBubbleHostView::UpdatePosition() {
  if (!tracked_view_ || !parent()) {
    return;
  }
  // Centre to centre, by way of the screen, since control and marker may have different parents. A
  // centre at 200,50 in the parent gives a 60 x 60 rect at 170,20. The mirroring turns that into
  // the logical position SetBoundsRect expects in right-to-left layouts: x becomes 570 in a parent
  // 800 wide.
  const gfx::Point center{tracked_view_->width() / 2, tracked_view_->height() / 2};
  const gfx::Point in_screen = views::View::ConvertPointToScreen(tracked_view_, center);
  const gfx::Point in_parent = views::View::ConvertPointFromScreen(parent(), in_screen);
  const gfx::Rect logical = parent()->GetMirroredRect(
      gfx::Rect(in_parent.x - kSize / 2, in_parent.y - kSize / 2, kSize, kSize));
  SetBoundsRect(logical);
}

void ZelkoHelpBubbleHostView::CloseBubble() {
  if (bubble_widget_) {
    bubble_widget_->CloseWithReason(views::Widget::ClosedReason::kLostFocus);
  }
}

void ZelkoHelpBubbleHostView::BubbleGone() {
  // Reached from either closing or destroying, whichever comes first; dropping the observation
  // here keeps the other from running it again.
  bubble_widget_observation_.Reset();
  bubble_widget_ = nullptr;
  tracked_view_observation_.Reset();
  tracked_view_ = nullptr;
  text_.clear();
  activation_subscription_ = {};
  timer_.Stop();
  pulse_.reset();
  pulse_scale_ = 1.0;
  SetVisible(false);
  host_widget_observation_.Reset();
}

void ZelkoHelpBubbleHostView::OnViewBoundsChanged(views::View* observed_view) {
  UpdatePosition();
}

void ZelkoHelpBubbleHostView::OnViewVisibilityChanged(views::View* observed_view,
                                                      views::View* starting_view) {
  // The change may start at an ancestor while the control's own flag stays true, so both views are
  // checked.
  if (!observed_view->GetVisible() || !starting_view->GetVisible()) {
    CloseBubble();
  }
}

void ZelkoHelpBubbleHostView::OnViewIsDeleting(views::View* observed_view) {
  tracked_view_observation_.Reset();
  tracked_view_ = nullptr;
}

void ZelkoHelpBubbleHostView::OnViewRemovedFromWidget(views::View* observed_view) {
  tracked_view_observation_.Reset();
  tracked_view_ = nullptr;
  CloseBubble();
}

void ZelkoHelpBubbleHostView::OnWidgetBoundsChanged(views::Widget* widget, const gfx::Rect&) {
  // The bubble's own moves are ignored; only the host window's moves place the marker anew.
  if (widget != bubble_widget_) {
    UpdatePosition();
  }
}

void ZelkoHelpBubbleHostView::OnWidgetActivationChanged(views::Widget* widget, bool active) {
  // A click into the tip keeps it open.
  if (widget == bubble_widget_ && active) {
    timer_.Stop();
  }
}

void ZelkoHelpBubbleHostView::OnWidgetClosing(views::Widget* widget) {
  if (widget == bubble_widget_) {
    BubbleGone();
  }
}

void ZelkoHelpBubbleHostView::OnWidgetDestroying(views::Widget* widget) {
  if (widget == bubble_widget_) {
    BubbleGone();
  } else {
    host_widget_observation_.Reset();
  }
}

void ZelkoHelpBubbleHostView::AnimationProgressed(const gfx::Animation* animation) {
  const double value = animation->GetCurrentValue();
  // The halves meet without a jump: shrinking runs from 1.0 to 0.7, growing from 0.7 to 1.0. At
  // value 0.5 both give 0.85.
  pulse_scale_ = pulse_shrinking_ ? 1.0 - 0.3 * value : 0.7 + 0.3 * value;
  SchedulePaint();
}

void ZelkoHelpBubbleHostView::AnimationEnded(const gfx::Animation* animation) {
  // The next half of the cycle, for as long as the tip is open.
  if (!bubble_widget_ || !pulse_) {
    return;
  }
  pulse_shrinking_ = !pulse_shrinking_;
  pulse_->SetTweenType(pulse_shrinking_ ? gfx::Tween::EASE_IN : gfx::Tween::EASE_OUT);
  // Start is called from a new task, not from inside the animation's own end notice. By then the
  // tip may have closed or the view may be gone, hence the two checks.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<ZelkoHelpBubbleHostView> view) {
                       if (view && view->pulse_) {
                         view->pulse_->Start();
                       }
                     },
                     weak_factory_.GetWeakPtr()));
}

void ZelkoHelpBubbleHostView::OnPaint(gfx::Canvas* canvas) {
  const gfx::Point c = GetContentsBounds().CenterPoint();
  const double s = pulse_scale_;
  // Radii are cut to whole pixels: at scale 0.7 the outer 18.9 becomes 18. The gradient spans the
  // whole view, so its colours stay in place while the rings shrink.
  canvas->StrokeCircleWithGradient(c, static_cast<int>(27 * s), 2, {0, 0}, {kSize, kSize},
                                   RingStops());
  canvas->StrokeCircleWithGradient(c, static_cast<int>(20 * s), 6, {0, 0}, {kSize, kSize},
                                   RingStops());
}

BEGIN_METADATA(ZelkoHelpBubbleHostView, "browser/ui/views/zelko_help_bubble/zelko_help_bubble_host_view")
