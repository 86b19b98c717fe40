// Sums the browser's time in use over report frames of at least 24 hours
// and reports each frame's minutes as an answer. The sum and the frame's
// start are kept in local state every minute, so use across restarts adds
// up.
//
// Lives on the UI thread.
#ifndef COMPONENTS_MISC_METRICS_UPTIME_MONITOR_H_
#define COMPONENTS_MISC_METRICS_UPTIME_MONITOR_H_

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

class PrefRegistrySimple;
class PrefService;

namespace base {
class TickClock;
}

namespace misc_metrics {

inline constexpr char kBrowserOpenTimeHistogramName[] = "Zelko.Uptime.BrowserOpenTime.2";

class UptimeMonitor {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` and `tick_clock` must outlive the monitor; a null
  // `tick_clock` is the default.
  UptimeMonitor(PrefService& local_state, const base::TickClock* tick_clock = nullptr);
  UptimeMonitor(const UptimeMonitor&) = delete;
  UptimeMonitor& operator=(const UptimeMonitor&) = delete;
  ~UptimeMonitor();

  // Starts counting; a second call changes nothing.
  void Init();
  bool IsRunning() const { return !usage_start_.is_null(); }
  // Time in use in the current report frame.
  base::TimeDelta usage_sum() const { return usage_sum_; }

 private:
  // The browser's time in use since Init. There is no idle detection here:
  // a running browser counts as in use.
  base::TimeDelta UsageClockTotal() const;
  void RecordUsage();
  void ReportUptime();
  void ResetReportFrame();

  PrefService& local_state_;
  const base::TickClock* const tick_clock_;
  base::TimeTicks usage_start_;
  base::TimeDelta last_usage_reading_;
  base::RepeatingTimer report_timer_;
  base::Time report_frame_start_;
  base::TimeDelta usage_sum_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_UPTIME_MONITOR_H_
