// How many pages the user loaded and reloaded in the last seven days, how
// many distinct domains they visited and what share of HTTPS upgrades
// failed, reported every 30 minutes. The counts live in local state and
// every regular profile adds to the same days; the HTTPS-upgrade counts come
// from samples of the platform's HTTPS-first histograms.
//
// Lives on the UI thread, in a profile's usage metrics service.
#ifndef COMPONENTS_MISC_METRICS_PAGE_METRICS_H_
#define COMPONENTS_MISC_METRICS_PAGE_METRICS_H_

#include <memory>
#include <string_view>
#include <utility>

#include "base/memory/weak_ptr.h"
#include "base/metrics/statistics_recorder.h"
#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "base/timer/wall_clock_timer.h"
#include "components/bookmarks/browser/bookmark_counter.h"
#include "components/history/core/browser/history_service.h"
#include "components/misc_metrics/daily_value_storage.h"

class HostContentSettingsMap;

namespace bookmarks {
class BookmarkModel;
}
class PrefRegistrySimple;
class PrefService;

namespace misc_metrics {

inline constexpr char kPagesLoadedHistogramName[] = "Zelko.Core.PagesLoaded.2";
inline constexpr char kPagesReloadedHistogramName[] = "Zelko.Core.PagesReloaded";
inline constexpr char kDomainsLoadedHistogramName[] = "Zelko.Core.DomainsLoaded";
inline constexpr char kFailedHTTPSUpgradesHistogramName[] = "Zelko.Core.FailedHTTPSUpgrades.2";
inline constexpr char kBookmarkCountHistogramName[] = "Zelko.Core.BookmarkCount";

inline constexpr char kHttpsFirstModeNavigationEventHistogramName[] =
    "Security.HttpsFirstMode.NavigationEvent";
inline constexpr char kHttpsFirstModeDecisionHistogramName[] =
    "interstitial.https_first_mode.decision";

inline constexpr char kPagesLoadedPref[] = "zelko.core_metrics.pages_loaded";
inline constexpr char kPagesReloadedPref[] = "zelko.core_metrics.pages_reloaded";
inline constexpr char kInterstitialAllowDecisionsPref[] =
    "zelko.misc_metrics.interstitial_allow_decisions";
inline constexpr char kFailedHttpsUpgradesPref[] = "zelko.misc_metrics.failed_https_upgrades";
inline constexpr char kFailedHttpsUpgradeMetricAddedTimePref[] =
    "zelko.misc_metrics.failed_https_upgrade_metric_added_time";

class PageMetrics {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state`, `content_settings_map`, `history_service` and
  // `bookmark_model` (null: the profile has none) must outlive the metrics.
  PageMetrics(PrefService* local_state, HostContentSettingsMap* content_settings_map,
              history::HistoryService* history_service,
              bookmarks::BookmarkModel* bookmark_model = nullptr);
  PageMetrics(const PageMetrics&) = delete;
  PageMetrics& operator=(const PageMetrics&) = delete;
  ~PageMetrics();

  // One counted page load of a tab.
  void IncrementPagesLoadedCount(bool is_reload);

  // Records every answer and arms the next report 30 minutes on.
  void ReportAllMetrics();

 private:
  void OnHttpsFirstModeNavigationEvent(std::string_view histogram_name, uint64_t name_hash,
                                       base::HistogramBase::Sample sample);
  void OnHttpsFirstModeDecision(std::string_view histogram_name, uint64_t name_hash,
                                base::HistogramBase::Sample sample);
  void RecordFailedHttpsUpgrades(uint64_t loaded, uint64_t reloaded);
  void OnBookmarkCountResult(const bookmarks::BookmarkCounter::Result& result);
  void OnDomainDiversityResult(
      std::pair<history::DomainDiversityResults, history::DomainDiversityResults> result);

  PrefService* const local_state_;
  HostContentSettingsMap* const content_settings_map_;
  history::HistoryService* const history_service_;
  DailyValueStorage pages_loaded_storage_;
  DailyValueStorage pages_reloaded_storage_;
  DailyValueStorage interstitial_allow_decisions_storage_;
  DailyValueStorage failed_https_upgrades_storage_;
  base::WallClockTimer report_timer_;
  base::OneShotTimer init_timer_;
  base::StatisticsRecorder::ScopedHistogramSampleObserver navigation_event_observer_;
  base::StatisticsRecorder::ScopedHistogramSampleObserver decision_observer_;
  std::unique_ptr<bookmarks::BookmarkCounter> bookmark_counter_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PageMetrics> weak_factory_{this};
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_PAGE_METRICS_H_
