#include "browser/zelko_stats/zelko_stats_updater.h"

#include "base/logging.h"
#include "components/prefs/pref_service.h"
#include "zelko_domains/service_domains.h"

namespace zelko_stats {

ZelkoStatsUpdater::ZelkoStatsUpdater(PrefService* local_state,
                                     ProfileManager* profile_manager)
    : local_state_(local_state),
      profile_manager_(profile_manager),
      ping_url_("https://" + zelko_domains::GetServicesDomain("usage-ping") + "/") {
  CHECK(local_state_);
}

ZelkoStatsUpdater::~ZelkoStatsUpdater() = default;

bool ZelkoStatsUpdater::IsReportingEnabled() const {
  return local_state_->GetBoolean(kStatsReportingEnabled);
}

}  // namespace zelko_stats
