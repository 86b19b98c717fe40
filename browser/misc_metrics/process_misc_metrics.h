// The browser-wide usage metrics that belong to no profile: the app menu's,
// the vertical tab strip's, the secure-DNS setting's and the uptime monitor. Made on first request by
// the browser-process object; every metric works on local state.
//
// Lives on the UI thread.
#ifndef BROWSER_MISC_METRICS_PROCESS_MISC_METRICS_H_
#define BROWSER_MISC_METRICS_PROCESS_MISC_METRICS_H_

#include <memory>

class PrefRegistrySimple;
class PrefService;

namespace base {
class TickClock;
}

namespace misc_metrics {

class DohMetrics;
class MenuMetrics;
class UptimeMonitor;
class VerticalTabMetrics;

class ProcessMiscMetrics {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` (and `tick_clock`, null for the default) must outlive the
  // holder.
  explicit ProcessMiscMetrics(PrefService* local_state,
                              const base::TickClock* tick_clock = nullptr);
  ProcessMiscMetrics(const ProcessMiscMetrics&) = delete;
  ProcessMiscMetrics& operator=(const ProcessMiscMetrics&) = delete;
  ~ProcessMiscMetrics();

  MenuMetrics* menu_metrics() { return menu_metrics_.get(); }
  UptimeMonitor* uptime_monitor() { return uptime_monitor_.get(); }

 private:
  std::unique_ptr<MenuMetrics> menu_metrics_;
  std::unique_ptr<VerticalTabMetrics> vertical_tab_metrics_;
  std::unique_ptr<DohMetrics> doh_metrics_;
  std::unique_ptr<UptimeMonitor> uptime_monitor_;
};

}  // namespace misc_metrics

#endif  // BROWSER_MISC_METRICS_PROCESS_MISC_METRICS_H_
