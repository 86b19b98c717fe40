// Keeps a view of a tab's shields from redrawing more often than the screen
// does. A page can have thousands of requests blocked in a second, and each
// report tells the tab's observers; a panel that copied its lists to its
// page, or a button that redrew its count, for each of them would do
// nothing but that. Request() runs the update at once when none ran in the
// last frame interval; requests within the interval that follows run it
// once more at its end, so the last state is always the one shown.
//
//   ShieldsUpdateThrottle throttle_{base::BindRepeating(
//       &Button::UpdateIcon, base::Unretained(this))};  // Owned by `this`.
//   void OnBlockedResourcesChanged() override { throttle_.Request(); }
//
// Lives on the UI sequence, owned by the object whose update it runs (the
// update is never run after the throttle is gone).
#ifndef BROWSER_SHIELDS_SHIELDS_UPDATE_THROTTLE_H_
#define BROWSER_SHIELDS_SHIELDS_UPDATE_THROTTLE_H_

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

class ShieldsUpdateThrottle {
 public:
  // One frame at 60 Hz.
  static constexpr base::TimeDelta kFrameInterval = base::Milliseconds(16);

  explicit ShieldsUpdateThrottle(base::RepeatingClosure update);
  ShieldsUpdateThrottle(const ShieldsUpdateThrottle&) = delete;
  ShieldsUpdateThrottle& operator=(const ShieldsUpdateThrottle&) = delete;
  ~ShieldsUpdateThrottle();

  // The state changed: update now, or once at the end of the running
  // interval.
  void Request();
  // Forgets a waiting update (the caller has just updated by other means,
  // or what it shows is gone).
  void Cancel();
  bool update_waiting() const { return waiting_; }

 private:
  void OnIntervalEnded();
  void RunAndStartInterval();

  const base::RepeatingClosure update_;
  base::OneShotTimer interval_;
  bool waiting_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // BROWSER_SHIELDS_SHIELDS_UPDATE_THROTTLE_H_
