// The blue bubble beside a sidebar item just added by the user: a check
// mark, a title and a line of text; it stays 2.5 s, fades for 0.5 s and
// closes by itself. It follows its item while the column moves.
//
// Lives on the UI thread; owned by its widget.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEM_ADDED_FEEDBACK_BUBBLE_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEM_ADDED_FEEDBACK_BUBBLE_H_

#include "base/scoped_observation.h"
#include "base/timer/timer.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"
#include "ui/views/window/dialog_delegate.h"

class SidebarItemAddedFeedbackBubble : public views::BubbleDialogDelegateView,
                                       public views::ViewObserver,
                                       public views::WidgetObserver,
                                       public gfx::AnimationDelegate {
  METADATA_HEADER(SidebarItemAddedFeedbackBubble, views::BubbleDialogDelegateView)

 public:
  static constexpr base::TimeDelta kStayDuration = base::Milliseconds(2500);
  static constexpr base::TimeDelta kFadeDuration = base::Milliseconds(500);
  static constexpr SkColor kBackgroundColor = 0xFF339AF0;

  // Makes the bubble's widget (hidden; the caller shows it), owned by the
  // anchor's window.
  static views::Widget* Create(views::View* anchor_view, views::View* followed_view);

  SidebarItemAddedFeedbackBubble(views::View* anchor_view, views::View* followed_view);
  ~SidebarItemAddedFeedbackBubble() override;

  bool fade_timer_running() const { return timer_.IsRunning(); }
  double opacity() const { return opacity_; }

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* observed_view) override;
  // views::WidgetObserver:
  void OnWidgetVisibilityChanged(views::Widget* widget, bool visible) override;
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;
  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;
  void AnimationEnded(const gfx::Animation* animation) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void StartFade();
  void UpdateBubbleBounds();

  views::View* followed_view_;
  base::ScopedObservation<views::View, views::ViewObserver> followed_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
  base::OneShotTimer timer_;
  gfx::LinearAnimation fade_{kFadeDuration, this};
  double opacity_ = 1;
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEM_ADDED_FEEDBACK_BUBBLE_H_
