// The marker of a help tip: two gradient rings, 60 x 60, centred over the
// control the tip is about (the tracked view), anchoring the tip's bubble
// below it and pulsing while it is open. The tip closes after 15 seconds
// unless the user clicks into it, when the control is pressed or hidden,
// or when its bubble goes. Events pass through the marker to the control.
//
// Lives on the UI thread; a child of the browser view, made on first use.
#ifndef BROWSER_UI_VIEWS_ZELKO_HELP_BUBBLE_ZELKO_HELP_BUBBLE_HOST_VIEW_H_
#define BROWSER_UI_VIEWS_ZELKO_HELP_BUBBLE_ZELKO_HELP_BUBBLE_HOST_VIEW_H_

#include <memory>
#include <string>

#include "base/callback_list.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/timer/timer.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class ZelkoHelpBubbleHostView : public views::View,
                                public views::ViewObserver,
                                public views::WidgetObserver,
                                public gfx::AnimationDelegate {
  METADATA_HEADER(ZelkoHelpBubbleHostView, views::View)

 public:
  static constexpr int kSize = 60;
  static constexpr base::TimeDelta kAutoCloseDelay = base::Seconds(15);

  ZelkoHelpBubbleHostView();
  ~ZelkoHelpBubbleHostView() override;

  void set_text(const std::string& text) { text_ = text; }
  const std::string& text() const { return text_; }
  void set_tracked_element(views::View* view) { tracked_view_ = view; }
  views::View* tracked_element() const { return tracked_view_; }
  views::Widget* bubble_widget() const { return bubble_widget_; }
  // The pulse's scale now (1 at rest).
  double pulse_scale() const { return pulse_scale_; }

  // Opens the tip; false when one is open already.
  bool Show();
  void UpdatePosition();
  void CloseBubble();

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* observed_view) override;
  void OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) override;
  void OnViewIsDeleting(views::View* observed_view) override;
  void OnViewRemovedFromWidget(views::View* observed_view) override;
  // views::WidgetObserver:
  void OnWidgetBoundsChanged(views::Widget* widget, const gfx::Rect& new_bounds) override;
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  void OnWidgetDestroying(views::Widget* widget) override;
  void OnWidgetClosing(views::Widget* widget) override;
  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;
  void AnimationEnded(const gfx::Animation* animation) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void BubbleGone();

  std::string text_;
  views::View* tracked_view_ = nullptr;
  views::Widget* bubble_widget_ = nullptr;
  base::OneShotTimer timer_;
  base::CallbackListSubscription activation_subscription_;
  base::ScopedObservation<views::View, views::ViewObserver> tracked_view_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> host_widget_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> bubble_widget_observation_{this};
  // One half of the pulse: out (shrinking) then back.
  std::unique_ptr<gfx::LinearAnimation> pulse_;
  bool pulse_shrinking_ = true;
  double pulse_scale_ = 1.0;
  base::WeakPtrFactory<ZelkoHelpBubbleHostView> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_ZELKO_HELP_BUBBLE_ZELKO_HELP_BUBBLE_HOST_VIEW_H_
