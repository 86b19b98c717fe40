/*
 * Records in local state when private windows were last used and whether a Tor window ever was,
 * and holds the process-wide tracker pointer.
 */
#include "browser/metrics/zelko_window_tracker.h"

#include "base/logging.h"
#include "base/time/time.h"
#include "components/prefs/pref_service.h"

namespace zelko_metrics {
namespace {

ZelkoWindowTracker* g_tracker = nullptr;

}  // namespace

ZelkoWindowTracker::ZelkoWindowTracker(PrefService* local_state)
    : local_state_(local_state) {
  CHECK(local_state_);
}

ZelkoWindowTracker::~ZelkoWindowTracker() {
  // Destroying a tracker that is not the registered one leaves the registered one in place.
  if (g_tracker == this) {
    g_tracker = nullptr;
  }
}

ZelkoWindowTracker* ZelkoWindowTracker::Get() {
  return g_tracker;
}

void ZelkoWindowTracker::Set(ZelkoWindowTracker* tracker) {
  g_tracker = tracker;
}

void ZelkoWindowTracker::OnOffTheRecordWindowActivated(bool tor) {
  if (tor) {
    local_state_->SetBoolean(kTorUsed, true);
  } else {
    local_state_->SetTime(kLastTimeIncognitoUsed, base::Time::Now());
  }
}

}  // namespace zelko_metrics
