// The usage ping: once a day, week and month the browser tells the product's
// update server that an installation is in use (no identifier). It starts
// when made; the ping itself goes out once the browser's network context is
// wired for product services, and only while "zelko.stats.reporting_enabled"
// is on.
//
// Lives on the UI thread.
#ifndef BROWSER_ZELKO_STATS_ZELKO_STATS_UPDATER_H_
#define BROWSER_ZELKO_STATS_ZELKO_STATS_UPDATER_H_

#include <memory>
#include <string>

#include "url/gurl.h"

class PrefService;
class ProfileManager;

namespace misc_metrics {
class GeneralBrowserUsage;
}

namespace zelko_stats {

inline constexpr char kStatsReportingEnabled[] = "zelko.stats.reporting_enabled";
inline constexpr char kWeekOfInstallation[] = "zelko.stats.week_of_installation";

class ZelkoStatsUpdater {
 public:
  // Both must outlive the updater.
  ZelkoStatsUpdater(PrefService* local_state, ProfileManager* profile_manager);
  ZelkoStatsUpdater(const ZelkoStatsUpdater&) = delete;
  ZelkoStatsUpdater& operator=(const ZelkoStatsUpdater&) = delete;
  ~ZelkoStatsUpdater();

  misc_metrics::GeneralBrowserUsage* general_browser_usage() {
    return general_browser_usage_.get();
  }

  // The server the ping goes to, on the services domain of the environment
  // in force.
  const GURL& ping_url() const { return ping_url_; }
  bool IsReportingEnabled() const;
  ProfileManager* profile_manager() const { return profile_manager_; }

 private:
  PrefService* const local_state_;
  ProfileManager* const profile_manager_;
  const GURL ping_url_;
  // Marks the days the browser runs; kept as long as the ping.
  std::unique_ptr<misc_metrics::GeneralBrowserUsage> general_browser_usage_;
};

}  // namespace zelko_stats

#endif  // BROWSER_ZELKO_STATS_ZELKO_STATS_UPDATER_H_
