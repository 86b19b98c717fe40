/*
 * Hooks the product's own work into the browser's start-up stages. Before profiles load it sets
 * the extension switch, for a loaded profile it reports the shields settings, and after browser
 * start it starts the process-wide services. Right before the main loop it gives usage statistics
 * their network access and records the start-up metrics. Both global browser-process pointers must
 * be set by the last two stages, which use them unchecked.
 */
#include "browser/zelko_browser_main_extra_parts.h"

#include "base/metrics/histogram_functions.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/first_run/first_run.h"
#include "browser/startup_step.h"
#include "redoze/browser/extensions/manifest_v2_deprecation.h"
#include "browser/p3a/zelko_window_tracker.h"
#include "browser/ui/views/shields/cookie_list_opt_in_prompt_installer.h"
#include "browser/zelko_browser_process.h"
#include "browser/misc_metrics/process_misc_metrics.h"
#include "components/misc_metrics/uptime_monitor.h"
#include "components/p3a/p3a_service.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "components/prefs/pref_service.h"

namespace {

// Records `value` in `histogram` once: only while the stored value is lower.
void RecordUsageStatusOnce(int value, const char* histogram, const char* pref,
                           PrefService* local_state) {
  // An unregistered preference has no value to read, so it is ruled out before GetInteger.
  if (!local_state || !local_state->FindPreference(pref)) {
    return;
  }
  // The stored value can only rise: with 1 stored, a 2 is recorded and kept, and a later 1 or 2
  // does nothing. The 5 is an exclusive limit, so `value` should stay within 0 to 4.
  if (local_state->GetInteger(pref) < value) {
    base::UmaHistogramExactLinear(histogram, value, 5);
    local_state->SetInteger(pref, value);
  }
}

}  // namespace

ZelkoBrowserMainExtraParts::ZelkoBrowserMainExtraParts() = default;
// Defined here, where the types of both unique_ptr members are complete; the header only declares
// them.
ZelkoBrowserMainExtraParts::~ZelkoBrowserMainExtraParts() = default;

void ZelkoBrowserMainExtraParts::PreProfileInit() {
  ZELKO_STARTUP_STEP("ZelkoBrowserMainExtraParts::PreProfileInit");
  // Manifest-version-2 extensions stay supported here: no deprecation
  // warning when they are loaded.
  extensions::SetManifestV2DeprecationWarningSilenced(true);
}

void ZelkoBrowserMainExtraParts::PostProfileInit(Profile* profile, bool is_initial_profile) {
  // The profile's first shields report: its global levels and per-site
  // counts (once per profile; the report keeps its own mark).
  if (profile) {
    zelko_shields::RecordInitialShieldsSettings(
        profile->GetPrefs(), HostContentSettingsMapFactory::GetForProfile(profile));
  }
}

void ZelkoBrowserMainExtraParts::PostBrowserStart() {
  ZELKO_STARTUP_STEP("ZelkoBrowserMainExtraParts::PostBrowserStart");
  // A repeated call is harmless, since StartServices returns early once it has run.
  g_zelko_browser_process->StartServices();
}

void ZelkoBrowserMainExtraParts::PreMainMessageLoopRun() {
  ZELKO_STARTUP_STEP("ZelkoBrowserMainExtraParts::PreMainMessageLoopRun");
  PrefService* local_state = g_browser_process->local_state();
  if (p3a::P3AService* p3a_service = g_zelko_browser_process->GetP3AService()) {
    // The service has been watching histograms since the browser process was constructed; the URL
    // loader factory reaches it only now.
    p3a_service->Init(g_browser_process->system_shared_url_loader_factory());
    ZELKO_STARTUP_STEP("usage statistics started");
  }
  if (first_run::IsFirstRun()) {
    base::UmaHistogramExactLinear("Zelko.Importer.ImporterSource.2", 0, 8);
  }
  // With 0 as the value, this records only while the stored number is negative.
  RecordUsageStatusOnce(0, "Talvex.NTP.CustomizeUsageStatus",
                        "talvex.new_tab_page.customize_p3a_usage", local_state);
  zelko_shields::RecordShieldsUsageStatus(zelko_shields::ShieldsUsageStatus::kStarted,
                                          local_state);
  base::UmaHistogramBoolean(
      "Zelko.Core.CrashReportsEnabled",
      local_state->GetBoolean(prefs::kMetricsReportingEnabled));
  window_tracker_ = std::make_unique<p3a::ZelkoWindowTracker>(local_state);
  cookie_list_prompts_ = std::make_unique<CookieListOptInPromptInstaller>();
  g_zelko_browser_process->GetProcessMiscMetrics()->uptime_monitor()->Init();
  ZELKO_STARTUP_STEP("window tracker made, uptime counted");
}
