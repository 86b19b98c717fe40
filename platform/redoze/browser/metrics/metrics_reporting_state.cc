/*
 * Writes the reporting preference unless it is managed, then reads it back for the reply, which
 * therefore carries the effective value and not the requested one.
 */
#include "redoze/browser/metrics/metrics_reporting_state.h"

#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/pref_names.h"

void ChangeMetricsReportingStateWithReply(bool enabled, base::OnceCallback<void(bool)> on_done,
                                          ChangeMetricsReportingStateCalledFrom called_from) {
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  // Stays false without local state, and the reply still runs, so a waiting caller is answered.
  bool in_force = false;
  if (local_state) {
    if (!local_state->IsManagedPreference(prefs::kMetricsReportingEnabled)) {
      local_state->SetBoolean(prefs::kMetricsReportingEnabled, enabled);
    }
    in_force = local_state->GetBoolean(prefs::kMetricsReportingEnabled);
  }
  if (on_done) {
    std::move(on_done).Run(in_force);
  }
}
