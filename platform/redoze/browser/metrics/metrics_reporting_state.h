// Turning usage and crash reporting on or off: the local-state preference
// "user_experience_metrics.reporting_enabled", unless policy holds it.
#ifndef REDOZE_BROWSER_METRICS_METRICS_REPORTING_STATE_H_
#define REDOZE_BROWSER_METRICS_METRICS_REPORTING_STATE_H_

#include "base/functional/callback.h"

// Where the change was asked for.
enum class ChangeMetricsReportingStateCalledFrom {
  kUiSettings = 0,
  kUiFirstRun = 1,
};

// Sets the state; `on_done` (if any) is told the state now in force.
// Nothing changes without a browser process or while policy manages it.
void ChangeMetricsReportingStateWithReply(
    bool enabled, base::OnceCallback<void(bool)> on_done,
    ChangeMetricsReportingStateCalledFrom called_from);

#endif  // REDOZE_BROWSER_METRICS_METRICS_REPORTING_STATE_H_
