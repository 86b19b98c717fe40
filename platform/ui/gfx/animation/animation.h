// Animations driven by the sequence's clock: a timer steps them at a fixed
// frame interval (so tests under mock time step them exactly), each step
// telling the delegate the new value. Reduced motion (the user's system
// preference, or a test's override) makes every animation jump to its end.
//
//   gfx::SlideAnimation slide(this);     // this: an AnimationDelegate
//   slide.SetSlideDuration(base::Milliseconds(200));
//   slide.Show();                        // 0 -> 1, AnimationProgressed per frame
//
// Lives on the sequence it was made on; the delegate outlives it.
#ifndef UI_GFX_ANIMATION_ANIMATION_H_
#define UI_GFX_ANIMATION_ANIMATION_H_

#include "base/time/time.h"
#include "base/timer/timer.h"
#include "ui/gfx/animation/tween.h"

namespace gfx {

class Animation;

class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void AnimationProgressed(const Animation* animation) {}
  virtual void AnimationEnded(const Animation* animation) {}
  virtual void AnimationCanceled(const Animation* animation) {}
};

class Animation {
 public:
  static constexpr base::TimeDelta kDefaultFrameInterval = base::Milliseconds(16);

  explicit Animation(AnimationDelegate* delegate);
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;
  virtual ~Animation();

  // The eased value now, from 0 to 1.
  virtual double GetCurrentValue() const = 0;
  bool is_animating() const { return timer_.IsRunning(); }
  void set_delegate(AnimationDelegate* delegate) { delegate_ = delegate; }

  // Whether the user prefers reduced motion. A test sets it with
  // SetPrefersReducedMotionForTesting (restored by the Scoped... class).
  static bool PrefersReducedMotion();
  static void SetPrefersReducedMotionForTesting(bool prefers);

  class ScopedReducedMotion {
   public:
    explicit ScopedReducedMotion(bool prefers);
    ScopedReducedMotion(const ScopedReducedMotion&) = delete;
    ScopedReducedMotion& operator=(const ScopedReducedMotion&) = delete;
    ~ScopedReducedMotion();

   private:
    bool previous_;
  };

 protected:
  void StartTimer(base::TimeDelta interval);
  void StopTimer();
  AnimationDelegate* delegate() const { return delegate_; }
  // One frame: the time since the start is `elapsed`.
  virtual void Step(base::TimeTicks now) = 0;
  base::TimeTicks start_time() const { return start_time_; }

 private:
  void OnTimer();

  AnimationDelegate* delegate_;
  base::RepeatingTimer timer_;
  base::TimeTicks start_time_;
};

// From 0 to 1 over a duration, eased by a tween.
class LinearAnimation : public Animation {
 public:
  LinearAnimation(base::TimeDelta duration, AnimationDelegate* delegate,
                  Tween::Type tween = Tween::LINEAR);
  ~LinearAnimation() override;

  void SetDuration(base::TimeDelta duration) { duration_ = duration; }
  base::TimeDelta duration() const { return duration_; }
  void SetTweenType(Tween::Type tween) { tween_ = tween; }

  // Starts from 0 (a running animation restarts); with reduced motion it
  // ends at once.
  void Start();
  // Stops where it is; AnimationCanceled.
  void Stop();
  // Jumps to the end; AnimationProgressed then AnimationEnded.
  void End();
  // The linear position in time, from 0 to 1.
  double GetCurrentState() const { return state_; }
  double GetCurrentValue() const override;
  void SetCurrentValue(double state) { state_ = state; }

 protected:
  void Step(base::TimeTicks now) override;

 private:
  base::TimeDelta duration_;
  Tween::Type tween_;
  double state_ = 0;
};

// Slides between hidden (0) and shown (1); Show and Hide turn around from
// wherever it is, taking the part of the duration that is left.
class SlideAnimation : public LinearAnimation {
 public:
  explicit SlideAnimation(AnimationDelegate* delegate);
  ~SlideAnimation() override;

  void SetSlideDuration(base::TimeDelta duration) { slide_duration_ = duration; }
  void Show();
  void Hide();
  // Jumps to the end without animating.
  void Reset(double value = 0);
  bool IsShowing() const { return showing_; }
  bool IsClosing() const { return !showing_ && is_animating(); }
  double GetCurrentValue() const override;

 protected:
  void Step(base::TimeTicks now) override;

 private:
  void BeginTo(double target);

  base::TimeDelta slide_duration_ = base::Milliseconds(120);
  double value_ = 0;
  double from_ = 0;
  double target_ = 0;
  base::TimeDelta run_;
  bool showing_ = false;
};

}  // namespace gfx

#endif  // UI_GFX_ANIMATION_ANIMATION_H_
