/*
 * Prepares in its constructor what the usage ping needs: the address on the services domain, the
 * local state that holds the reporting switch and, where its key is registered, the object that
 * records browser usage.
 */
#include "browser/zelko_stats/zelko_stats_updater.h"

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/metrics/field_trial_params.h"
#include "components/misc_metrics/general_browser_usage.h"
#include "redoze/browser/first_run/first_run.h"
#include "components/prefs/pref_service.h"
#include "zelko_domains/service_domains.h"

namespace zelko_stats {
namespace {

// The variant of the first-day experience the installation started with.
BASE_FEATURE(kZelkoDayZeroExperiment, "ZelkoDayZeroExperiment",
             base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace

ZelkoStatsUpdater::ZelkoStatsUpdater(PrefService* local_state,
                                     ProfileManager* profile_manager)
    : local_state_(local_state),
      profile_manager_(profile_manager),
      ping_url_("https://" + zelko_domains::GetServicesDomain("usage-ping") + "/") {
  CHECK(local_state_);
  std::optional<std::string> variant;
  if (base::FeatureList::IsEnabled(kZelkoDayZeroExperiment)) {
    // Set only with the feature on, so no value means no experiment, which differs from an empty
    // variant name.
    variant = base::GetFieldTrialParamValueByFeature(kZelkoDayZeroExperiment, "variant");
  }
  // Without this key registered no usage object is made, and general_browser_usage() returns null.
  if (local_state_->FindPreference("zelko.misc_metrics.browser_usage")) {
    general_browser_usage_ = std::make_unique<misc_metrics::GeneralBrowserUsage>(
        local_state_, std::move(variant), first_run::IsFirstRun());
  }
}

ZelkoStatsUpdater::~ZelkoStatsUpdater() = default;

bool ZelkoStatsUpdater::IsReportingEnabled() const {
  return local_state_->GetBoolean(kStatsReportingEnabled);
}

}  // namespace zelko_stats
