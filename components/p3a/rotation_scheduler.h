// Decides when a reporting period ends. Per cadence it keeps one JSON
// rotation timer, driven by the calendar (monthly, weekly on Monday, daily)
// or by a configured interval, and one Constellation rotation timer, armed
// from the randomness server's next epoch time. Each rotation is recorded in
// local state, so a rotation due while the browser was not running happens
// at the next start.
//
// Lives on the UI thread.
#ifndef COMPONENTS_P3A_ROTATION_SCHEDULER_H_
#define COMPONENTS_P3A_ROTATION_SCHEDULER_H_

#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/wall_clock_timer.h"
#include "components/p3a/metric_cadence.h"

class PrefRegistrySimple;
class PrefService;

namespace p3a {

struct P3AConfig;

// The start of the next period of `cadence` after `time`, in local time.
base::Time NextCalendarRotation(MetricCadence cadence, base::Time time);

class RotationScheduler {
 public:
  using RotationCallback = base::RepeatingCallback<void(MetricCadence)>;

  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

  // Rotates at once (synchronously) every cadence whose period ended since
  // its last recorded rotation. `local_state` and `config` must outlive it.
  RotationScheduler(PrefService& local_state, const P3AConfig* config,
                    RotationCallback json_rotation_callback,
                    RotationCallback constellation_rotation_callback);
  RotationScheduler(const RotationScheduler&) = delete;
  RotationScheduler& operator=(const RotationScheduler&) = delete;
  ~RotationScheduler();

  // The Constellation period of `cadence` ends 5 s after `next_epoch_time`.
  void InitConstellationTimer(MetricCadence cadence, base::Time next_epoch_time);

  base::Time LastJsonRotation(MetricCadence cadence) const;
  base::Time LastConstellationRotation(MetricCadence cadence) const;
  // When the JSON timer of `cadence` fires next; null when it is not armed.
  base::Time NextJsonRotation(MetricCadence cadence) const;

 private:
  void UpdateJsonTimer(MetricCadence cadence);
  void RotateJsonNow(MetricCadence cadence);
  void OnConstellationTimer(MetricCadence cadence);

  std::map<MetricCadence, std::unique_ptr<base::WallClockTimer>> json_rotation_timers_;
  std::map<MetricCadence, std::unique_ptr<base::WallClockTimer>> constellation_rotation_timers_;
  RotationCallback json_rotation_callback_;
  RotationCallback constellation_rotation_callback_;
  std::map<MetricCadence, base::Time> last_json_rotation_times_;
  std::map<MetricCadence, base::Time> last_constellation_rotation_times_;
  PrefService& local_state_;
  const P3AConfig* const config_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_ROTATION_SCHEDULER_H_
