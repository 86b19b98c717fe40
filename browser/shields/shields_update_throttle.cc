#include "browser/shields/shields_update_throttle.h"

#include <utility>

#include "base/location.h"

ShieldsUpdateThrottle::ShieldsUpdateThrottle(base::RepeatingClosure update)
    : update_(std::move(update)) {}

ShieldsUpdateThrottle::~ShieldsUpdateThrottle() = default;

void ShieldsUpdateThrottle::Request() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (interval_.IsRunning()) {
    waiting_ = true;
    return;
  }
  RunAndStartInterval();
}

void ShieldsUpdateThrottle::Cancel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  waiting_ = false;
}

void ShieldsUpdateThrottle::OnIntervalEnded() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!waiting_) {
    return;
  }
  // A steady stream of changes keeps one update per interval.
  RunAndStartInterval();
}

void ShieldsUpdateThrottle::RunAndStartInterval() {
  waiting_ = false;
  // Started first: an update that asks again (it may notify its own
  // observers) waits for the next interval.
  interval_.Start(FROM_HERE, kFrameInterval,
                  base::BindOnce(&ShieldsUpdateThrottle::OnIntervalEnded, base::Unretained(this)));
  update_.Run();
}
