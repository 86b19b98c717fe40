/*
 * Keeps two sets of one-shot timers per cadence and saves the time of each rotation in prefs. The
 * constructor loads the saved times and either rotates JSON at once or arms its timer; from then
 * on RotateJsonNow and UpdateJsonTimer keep each other going. Constellation timers do not renew
 * themselves: after each one fires, InitConstellationTimer must be called again with the next
 * epoch time. Both callbacks run after the new time is stored, so they can already read it.
 */
#include "components/p3a/rotation_scheduler.h"

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "components/p3a/p3a_config.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace p3a {
namespace {

// These names are keys in stored user data, so renaming one loses the recorded time. Each must
// also appear in RegisterLocalStatePrefs, as a pref has to be registered before it is read.
const char* JsonRotationPref(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return "p3a.last_slow_rotation_timestamp";
    case MetricCadence::kTypical:
      return "p3a.last_rotation_timestamp";
    case MetricCadence::kExpress:
      return "p3a.last_express_rotation_timestamp";
  }
  return "";
}

const char* ConstellationRotationPref(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return "p3a.last_slow_constellation_rotation_timestamp";
    case MetricCadence::kTypical:
      return "p3a.last_constellation_rotation_timestamp";
    case MetricCadence::kExpress:
      return "p3a.last_express_constellation_rotation_timestamp";
  }
  return "";
}

// Zero stands for "no override" and makes the callers fall back to the calendar.
base::TimeDelta OverrideOf(const P3AConfig* config, MetricCadence cadence) {
  auto it = config->rotation_interval_overrides_.find(cadence);
  return it == config->rotation_interval_overrides_.end() ? base::TimeDelta() : it->second;
}

}  // namespace

base::Time NextCalendarRotation(MetricCadence cadence, base::Time time) {
  const base::Time midnight = time.LocalMidnight();
  switch (cadence) {
    case MetricCadence::kExpress:
      // A local day lasts 23, 24 or 25 hours around clock changes. 28 hours after midnight is
      // 05:00, 04:00 or 03:00 of the next day, and rounding down gives its midnight in each case.
      return (midnight + base::Hours(28)).LocalMidnight();
    case MetricCadence::kTypical: {
      base::Time::Exploded exploded;
      midnight.LocalExplode(&exploded);
      // Days to the next Monday, never 0: Sunday (0) gives 1, Monday (1) gives 7, Wednesday (3)
      // gives 5. The four extra hours below absorb a clock change before the rounding.
      const int days = exploded.day_of_week == 0 ? 1 : 8 - exploded.day_of_week;
      return (midnight + base::Days(days) + base::Hours(4)).LocalMidnight();
    }
    case MetricCadence::kSlow: {
      base::Time::Exploded exploded;
      midnight.UTCExplode(&exploded);
      if (exploded.month == 12) {
        exploded.month = 1;
        ++exploded.year;
      } else {
        ++exploded.month;
      }
      exploded.day_of_month = 1;
      base::Time first;
      if (!base::Time::FromUTCExploded(exploded, &first)) {
        return base::Time();
      }
      return (first + base::Hours(4)).LocalMidnight();
    }
  }
  return base::Time();
}

// static
void RotationScheduler::RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  // A year back lies beyond the end of any period, so a profile with no saved time rotates every
  // cadence at its first start.
  const base::Time default_time = base::Time::Now() - base::Days(365);
  for (const char* name :
       {"p3a.last_slow_rotation_timestamp", "p3a.last_rotation_timestamp",
        "p3a.last_express_rotation_timestamp", "p3a.last_constellation_rotation_timestamp",
        "p3a.last_slow_constellation_rotation_timestamp",
        "p3a.last_express_constellation_rotation_timestamp"}) {
    registry->RegisterTimePref(name, default_time);
  }
}

RotationScheduler::RotationScheduler(PrefService& local_state, const P3AConfig* config,
                                     RotationCallback json_rotation_callback,
                                     RotationCallback constellation_rotation_callback)
    : json_rotation_callback_(std::move(json_rotation_callback)),
      constellation_rotation_callback_(std::move(constellation_rotation_callback)),
      local_state_(local_state),
      config_(config) {
  for (MetricCadence cadence : kAllMetricCadences) {
    // 1.-2.
    json_rotation_timers_[cadence] = std::make_unique<base::WallClockTimer>();
    constellation_rotation_timers_[cadence] = std::make_unique<base::WallClockTimer>();
    // Only loaded: unlike JSON, a Constellation rotation is not made up for here.
    last_constellation_rotation_times_[cadence] =
        local_state_.GetTime(ConstellationRotationPref(cadence));
    const base::Time last_json = local_state_.GetTime(JsonRotationPref(cadence));
    last_json_rotation_times_[cadence] = last_json;
    // 3.-6.
    const base::TimeDelta interval = OverrideOf(config_, cadence);
    const base::Time now = base::Time::Now();
    // A passed calendar boundary counts as due even when an interval override is set. For example,
    // a weekly rotation last done on a Wednesday is due on the Tuesday after, as a Monday lies
    // between.
    if (last_json.is_null() || (!interval.is_zero() && now - last_json > interval) ||
        NextCalendarRotation(cadence, last_json) < now) {
      // Runs the owner's callback before this constructor returns, so the callback cannot yet rely
      // on the owner's pointer to the scheduler, and later cadences are not set up.
      RotateJsonNow(cadence);
    } else {
      UpdateJsonTimer(cadence);
    }
  }
}

RotationScheduler::~RotationScheduler() = default;

void RotationScheduler::UpdateJsonTimer(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-2.
  const base::Time now = base::Time::Now();
  const base::TimeDelta interval = OverrideOf(config_, cadence);
  const base::Time next =
      interval.is_zero() ? NextCalendarRotation(cadence, now) : now + interval;
  // 3.
  if (next <= now) {
    LOG(ERROR) << "RotationScheduler: next rotation is not in the future";
    base::debug::DumpWithoutCrashing();
    return;
  }
  // 4. Unretained: the scheduler owns the timer.
  json_rotation_timers_[cadence]->Start(
      FROM_HERE, next,
      base::BindOnce(&RotationScheduler::RotateJsonNow, base::Unretained(this), cadence));
  VLOG(2) << "RotationScheduler new rotation timer will fire at " << next << " after "
          << (next - now).InSecondsF() << " s";
}

void RotationScheduler::RotateJsonNow(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = base::Time::Now();
  // Saving and arming come before the callback, so the callback sees the new last and next times,
  // and a crash inside it does not repeat the rotation at the next start.
  last_json_rotation_times_[cadence] = now;
  local_state_.SetTime(JsonRotationPref(cadence), now);
  UpdateJsonTimer(cadence);
  json_rotation_callback_.Run(cadence);
}

void RotationScheduler::InitConstellationTimer(MetricCadence cadence,
                                               base::Time next_epoch_time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Start() replaces a pending run, so a later call for the same cadence moves the rotation
  // instead of adding one. Unretained holds because the timer dies with the scheduler.
  constellation_rotation_timers_[cadence]->Start(
      FROM_HERE, next_epoch_time + base::Seconds(5),
      base::BindOnce(&RotationScheduler::OnConstellationTimer, base::Unretained(this),
                     cadence));
}

void RotationScheduler::OnConstellationTimer(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = base::Time::Now();
  last_constellation_rotation_times_[cadence] = now;
  local_state_.SetTime(ConstellationRotationPref(cadence), now);
  constellation_rotation_callback_.Run(cadence);
}

base::Time RotationScheduler::LastJsonRotation(MetricCadence cadence) const {
  auto it = last_json_rotation_times_.find(cadence);
  return it == last_json_rotation_times_.end() ? base::Time() : it->second;
}

base::Time RotationScheduler::LastConstellationRotation(MetricCadence cadence) const {
  auto it = last_constellation_rotation_times_.find(cadence);
  return it == last_constellation_rotation_times_.end() ? base::Time() : it->second;
}

base::Time RotationScheduler::NextJsonRotation(MetricCadence cadence) const {
  auto it = json_rotation_timers_.find(cadence);
  // A timer that has fired or was never started still sits in the map, so being present is not
  // enough.
  if (it == json_rotation_timers_.end() || !it->second->IsRunning()) {
    return base::Time();
  }
  return it->second->desired_run_time();
}

}  // namespace p3a
