/*
 * Steps values over time from a repeating timer. Starting records the clock, each tick calls the
 * subclass's Step, and Step works out progress from the time elapsed, stores it and then tells the
 * delegate, if there is one. The reduced-motion flag is shared by all animations.
 */
#include "ui/gfx/animation/animation.h"

#include <algorithm>

#include "base/location.h"

namespace gfx {
namespace {

// Read only when an animation begins, so a change leaves one already running as it is.
bool g_prefers_reduced_motion = false;

}  // namespace

Animation::Animation(AnimationDelegate* delegate) : delegate_(delegate) {}

Animation::~Animation() = default;

// static
bool Animation::PrefersReducedMotion() {
  return g_prefers_reduced_motion;
}

// static
void Animation::SetPrefersReducedMotionForTesting(bool prefers) {
  g_prefers_reduced_motion = prefers;
}

// Saves the value it replaces, so nested scopes must end in reverse order.
Animation::ScopedReducedMotion::ScopedReducedMotion(bool prefers)
    : previous_(g_prefers_reduced_motion) {
  g_prefers_reduced_motion = prefers;
}

Animation::ScopedReducedMotion::~ScopedReducedMotion() {
  g_prefers_reduced_motion = previous_;
}

void Animation::StartTimer(base::TimeDelta interval) {
  start_time_ = base::TimeTicks::Now();
  // Unretained holds because the timer is a member: destroying the animation destroys it and
  // cancels the task.
  timer_.Start(FROM_HERE, interval, base::BindRepeating(&Animation::OnTimer, base::Unretained(this)));
}

void Animation::StopTimer() {
  timer_.Stop();
}

void Animation::OnTimer() {
  Step(base::TimeTicks::Now());
}

LinearAnimation::LinearAnimation(base::TimeDelta duration, AnimationDelegate* delegate,
                                 Tween::Type tween)
    : Animation(delegate), duration_(duration), tween_(tween) {}

LinearAnimation::~LinearAnimation() = default;

void LinearAnimation::Start() {
  state_ = 0;
  if (PrefersReducedMotion() || duration_.is_zero()) {
    End();
    return;
  }
  StartTimer(kDefaultFrameInterval);
}

void LinearAnimation::Stop() {
  if (!is_animating()) {
    return;
  }
  StopTimer();
  if (delegate()) {
    delegate()->AnimationCanceled(this);
  }
}

void LinearAnimation::End() {
  // Stopped first, so is_animating() is already false in both callbacks.
  StopTimer();
  state_ = 1;
  if (delegate()) {
    delegate()->AnimationProgressed(this);
    delegate()->AnimationEnded(this);
  }
}

double LinearAnimation::GetCurrentValue() const {
  return Tween::CalculateValue(tween_, state_);
}

void LinearAnimation::Step(base::TimeTicks now) {
  // Taken from the clock, not from a count of frames, so late ticks don't stretch the run: 50 ms
  // into 200 ms is 0.25.
  const double elapsed = (now - start_time()) / duration_;
  if (elapsed >= 1.0) {
    End();
    return;
  }
  state_ = std::max(elapsed, 0.0);
  if (delegate()) {
    delegate()->AnimationProgressed(this);
  }
}

SlideAnimation::SlideAnimation(AnimationDelegate* delegate)
    : LinearAnimation(base::Milliseconds(120), delegate, Tween::EASE_OUT) {}

SlideAnimation::~SlideAnimation() = default;

void SlideAnimation::Show() {
  showing_ = true;
  BeginTo(1);
}

void SlideAnimation::Hide() {
  showing_ = false;
  BeginTo(0);
}

void SlideAnimation::Reset(double value) {
  StopTimer();
  value_ = from_ = target_ = std::clamp(value, 0.0, 1.0);
  showing_ = value_ == 1.0;
}

void SlideAnimation::BeginTo(double target) {
  // Already there or on the way: no restart and no callback, as for Hide() on a new slide.
  if (target == target_ && (is_animating() || value_ == target)) {
    return;
  }
  // Hiding from 0.25 with a 200 ms slide takes 50 ms.
  from_ = value_;
  target_ = target;
  // The rest of the way takes the rest of the time.
  run_ = slide_duration_ * std::abs(target_ - from_);
  // A zero run_ would be a divisor in Step. It also occurs when Hide() follows Show() before the
  // first frame.
  if (PrefersReducedMotion() || run_.is_zero()) {
    StopTimer();
    value_ = target_;
    if (delegate()) {
      delegate()->AnimationProgressed(this);
      delegate()->AnimationEnded(this);
    }
    return;
  }
  StartTimer(kDefaultFrameInterval);
}

double SlideAnimation::GetCurrentValue() const {
  return value_;
}

void SlideAnimation::Step(base::TimeTicks now) {
  const double t = std::clamp((now - start_time()) / run_, 0.0, 1.0);
  value_ = Tween::DoubleValueBetween(Tween::CalculateValue(Tween::EASE_OUT, t), from_, target_);
  if (t >= 1.0) {
    // Sets the exact target, as BeginTo compares with ==.
    value_ = target_;
    StopTimer();
    if (delegate()) {
      delegate()->AnimationProgressed(this);
      delegate()->AnimationEnded(this);
    }
    return;
  }
  if (delegate()) {
    delegate()->AnimationProgressed(this);
  }
}

}  // namespace gfx
