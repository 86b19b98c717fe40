// Counts how long the browser runs. Started once the browser is up; the
// daily frames it reports belong to the statistics subsystem, which reads
// the running time from here.
//
// Lives on the UI thread.
#ifndef COMPONENTS_MISC_METRICS_UPTIME_MONITOR_H_
#define COMPONENTS_MISC_METRICS_UPTIME_MONITOR_H_

#include "base/time/time.h"

class PrefService;

namespace base {
class TickClock;
}

namespace misc_metrics {

class UptimeMonitor {
 public:
  // `local_state` and `tick_clock` must outlive the monitor.
  UptimeMonitor(PrefService& local_state, const base::TickClock* tick_clock);
  UptimeMonitor(const UptimeMonitor&) = delete;
  UptimeMonitor& operator=(const UptimeMonitor&) = delete;
  ~UptimeMonitor();

  // Starts counting; a second call keeps the first start.
  void Init();
  bool IsRunning() const { return !started_at_.is_null(); }
  // Zero until Init.
  base::TimeDelta GetUptime() const;

 private:
  PrefService& local_state_;
  const base::TickClock* const tick_clock_;
  base::TimeTicks started_at_;
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_UPTIME_MONITOR_H_
