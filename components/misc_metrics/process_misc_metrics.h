// The holder of the browser-wide miscellaneous metrics; each metric is made
// with it and reads and keeps its storage in local state.
//
// Lives on the UI thread.
#ifndef COMPONENTS_MISC_METRICS_PROCESS_MISC_METRICS_H_
#define COMPONENTS_MISC_METRICS_PROCESS_MISC_METRICS_H_

#include <memory>

class PrefService;

namespace base {
class TickClock;
}

namespace misc_metrics {

class UptimeMonitor;

class ProcessMiscMetrics {
 public:
  // `local_state` must outlive the holder; a null `tick_clock` is the real
  // one.
  explicit ProcessMiscMetrics(PrefService* local_state,
                              const base::TickClock* tick_clock = nullptr);
  ProcessMiscMetrics(const ProcessMiscMetrics&) = delete;
  ProcessMiscMetrics& operator=(const ProcessMiscMetrics&) = delete;
  ~ProcessMiscMetrics();

  UptimeMonitor* uptime_monitor() { return uptime_monitor_.get(); }

 private:
  std::unique_ptr<UptimeMonitor> uptime_monitor_;
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_PROCESS_MISC_METRICS_H_
