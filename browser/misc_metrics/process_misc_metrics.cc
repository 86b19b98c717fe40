/*
 * Builds the browser-wide metrics over one local-state store and owns them until it is destroyed.
 * RegisterPrefs must have run on that store's registry before the constructor, since a pref has to
 * be registered before it is used.
 */
#include "browser/misc_metrics/process_misc_metrics.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/misc_metrics/doh_metrics.h"
#include "browser/misc_metrics/vertical_tab_metrics.h"
#include "components/misc_metrics/menu_metrics.h"
#include "components/misc_metrics/uptime_monitor.h"

namespace misc_metrics {

// static
void ProcessMiscMetrics::RegisterPrefs(PrefRegistrySimple* registry) {
  MenuMetrics::RegisterPrefs(registry);
  VerticalTabMetrics::RegisterPrefs(registry);
  DohMetrics::RegisterPrefs(registry);
  UptimeMonitor::RegisterPrefs(registry);
}

ProcessMiscMetrics::ProcessMiscMetrics(PrefService* local_state,
                                       const base::TickClock* tick_clock) {
  CHECK(local_state);
  menu_metrics_ = std::make_unique<MenuMetrics>(local_state);
  vertical_tab_metrics_ = std::make_unique<VerticalTabMetrics>(local_state);
  // The counts are taken as soon as this callback runs; only the reply waits for a later task on
  // the same sequence. Resolutions made in between belong to the next query.
  doh_metrics_ = std::make_unique<DohMetrics>(
      local_state, base::BindRepeating([](base::OnceCallback<void(DnsRequestCounts)> reply) {
        // Answered later, as the network service's reply would be.
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(std::move(reply),
                                      network::DnsRequestCounter::GetInstance()->TakeCounts()));
      }));
  uptime_monitor_ = std::make_unique<UptimeMonitor>(*local_state, tick_clock);
}

// Tears down in the reverse of the order of construction.
ProcessMiscMetrics::~ProcessMiscMetrics() {
  uptime_monitor_.reset();
  doh_metrics_.reset();
  vertical_tab_metrics_.reset();
  menu_metrics_.reset();
}

}  // namespace misc_metrics
