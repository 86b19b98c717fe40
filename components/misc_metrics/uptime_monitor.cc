#include "components/misc_metrics/uptime_monitor.h"

#include "base/time/tick_clock.h"

namespace misc_metrics {

UptimeMonitor::UptimeMonitor(PrefService& local_state,
                             const base::TickClock* tick_clock)
    : local_state_(local_state), tick_clock_(tick_clock) {}

UptimeMonitor::~UptimeMonitor() = default;

void UptimeMonitor::Init() {
  if (!IsRunning()) {
    started_at_ = tick_clock_->NowTicks();
  }
}

base::TimeDelta UptimeMonitor::GetUptime() const {
  return IsRunning() ? tick_clock_->NowTicks() - started_at_ : base::TimeDelta();
}

}  // namespace misc_metrics
