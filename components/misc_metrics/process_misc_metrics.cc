/*
 * Creates the uptime monitor on the given local state and clock but does not start it; counting
 * waits for Init on the monitor.
 */
#include "components/misc_metrics/process_misc_metrics.h"

#include "base/logging.h"
#include "base/time/default_tick_clock.h"
#include "components/misc_metrics/uptime_monitor.h"

namespace misc_metrics {

ProcessMiscMetrics::ProcessMiscMetrics(PrefService* local_state,
                                       const base::TickClock* tick_clock) {
  CHECK(local_state);
  uptime_monitor_ = std::make_unique<UptimeMonitor>(
      *local_state, tick_clock ? tick_clock : base::DefaultTickClock::GetInstance());
}

// Defaulted here, where UptimeMonitor is complete, as the unique_ptr needs to delete it.
ProcessMiscMetrics::~ProcessMiscMetrics() = default;

}  // namespace misc_metrics
