/*
 * Turns page loads, reloads, visited domains, bookmarks and failed HTTPS upgrades into small
 * histogram answers. Counts arrive through IncrementPagesLoadedCount and two histogram observers
 * and go into daily storages in local state; ReportAllMetrics reads their seven-day sums, first 30
 * seconds after construction and then every 30 minutes. Domain and bookmark numbers are requested
 * at each report and recorded in their own callbacks. The HTTPS share also depends on a stored
 * start time, which limits the pages counted while the measurement is less than a week old and is
 * dropped with its counts when upgrades are off.
 */
#include "components/misc_metrics/page_metrics.h"

#include <limits>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/misc_metrics/answer_from_thresholds.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "url/gurl.h"

namespace misc_metrics {
namespace {

constexpr size_t kPeriodDays = 7;
constexpr base::TimeDelta kInitialReportDelay = base::Seconds(30);
constexpr base::TimeDelta kReportInterval = base::Minutes(30);
// Fewer counted pages than this give a noisy share: no answer.
constexpr uint64_t kMinFailedHttpsUpgradeDenominator = 100;

// HTTPS-first navigation events and interstitial decisions that count.
constexpr base::HistogramBase::Sample kNavigationEventFailed = 2;
constexpr base::HistogramBase::Sample kNavigationEventFailedCancelled = 4;
constexpr base::HistogramBase::Sample kDecisionProceed = 1;

// A plain cast of a larger value would wrap and could turn a huge count into a low answer; the
// largest int still lands in the top one.
int ClampToInt(uint64_t value) {
  return value > static_cast<uint64_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(value);
}

// The answer is the number of thresholds strictly below the count: 0 gives 0, 10 gives 1, 11 gives
// 2 and 1001 gives 6. Six thresholds make seven answers, hence the 7 passed to the histograms.
int PageCountAnswer(uint64_t count) {
  return AnswerFromThresholds(ClampToInt(count), {0, 10, 50, 100, 500, 1000});
}

}  // namespace

// static
void PageMetrics::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kPagesLoadedPref);
  registry->RegisterListPref(kPagesReloadedPref);
  registry->RegisterListPref(kInterstitialAllowDecisionsPref);
  registry->RegisterListPref(kFailedHttpsUpgradesPref);
  // The null default stands for "no measurement running"; the code tests for it with
  // IsDefaultValue().
  registry->RegisterTimePref(kFailedHttpsUpgradeMetricAddedTimePref, base::Time());
}

PageMetrics::PageMetrics(PrefService* local_state, HostContentSettingsMap* content_settings_map,
                         history::HistoryService* history_service,
                         bookmarks::BookmarkModel* bookmark_model)
    : local_state_(local_state),
      content_settings_map_(content_settings_map),
      history_service_(history_service),
      pages_loaded_storage_(local_state, kPagesLoadedPref, kPeriodDays),
      pages_reloaded_storage_(local_state, kPagesReloadedPref, kPeriodDays),
      interstitial_allow_decisions_storage_(local_state, kInterstitialAllowDecisionsPref,
                                            kPeriodDays),
      failed_https_upgrades_storage_(local_state, kFailedHttpsUpgradesPref, kPeriodDays),
      // The observers post to this sequence and drop what arrives after they
      // are gone, so the metrics outlive every call.
      navigation_event_observer_(
          kHttpsFirstModeNavigationEventHistogramName,
          base::BindRepeating(&PageMetrics::OnHttpsFirstModeNavigationEvent,
                              base::Unretained(this))),
      decision_observer_(kHttpsFirstModeDecisionHistogramName,
                         base::BindRepeating(&PageMetrics::OnHttpsFirstModeDecision,
                                             base::Unretained(this))) {
  CHECK(local_state_);
  CHECK(content_settings_map_);
  CHECK(history_service_);
  // The first report waits for this one-shot timer. ReportAllMetrics then arms report_timer_
  // itself, so the two timers hand over rather than run side by side.
  init_timer_.Start(FROM_HERE, kInitialReportDelay,
                    base::BindOnce(&PageMetrics::ReportAllMetrics, base::Unretained(this)));
  // A start time kept from an earlier run stays, so a restart does not make the measurement young
  // again. Midnight is used because pages are counted by whole days: a start at 10:00 takes in
  // that day's earlier pages too.
  if (local_state_->FindPreference(kFailedHttpsUpgradeMetricAddedTimePref)->IsDefaultValue()) {
    local_state_->SetTime(kFailedHttpsUpgradeMetricAddedTimePref,
                          base::Time::Now().LocalMidnight());
  }
  if (bookmark_model) {
    // Unretained: the counter is owned.
    bookmark_counter_ = std::make_unique<bookmarks::BookmarkCounter>(
        bookmark_model,
        base::BindRepeating(&PageMetrics::OnBookmarkCountResult, base::Unretained(this)));
  }
}

PageMetrics::~PageMetrics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void PageMetrics::IncrementPagesLoadedCount(bool is_reload) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(2) << "PageMetricsService: increment page load count, is_reload " << is_reload;
  (is_reload ? pages_reloaded_storage_ : pages_loaded_storage_).AddToToday(1);
}

void PageMetrics::OnHttpsFirstModeNavigationEvent(std::string_view, uint64_t,
                                                  base::HistogramBase::Sample sample) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A failure counts when it happens and is taken back if a cancel for it follows. Other
  // navigation events are ignored.
  if (sample == kNavigationEventFailed) {
    VLOG(2) << "PageMetrics: record failed https upgrade";
    failed_https_upgrades_storage_.AddToToday(1);
  } else if (sample == kNavigationEventFailedCancelled) {
    VLOG(2) << "PageMetrics: cancel record failed https upgrade";
    failed_https_upgrades_storage_.SubtractFromRecentDays(1);
  }
}

void PageMetrics::OnHttpsFirstModeDecision(std::string_view, uint64_t,
                                           base::HistogramBase::Sample sample) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (sample == kDecisionProceed) {
    interstitial_allow_decisions_storage_.AddToToday(1);
  }
}

void PageMetrics::ReportAllMetrics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The answer comes back later, possibly after this object is gone, so the callback is bound to a
  // weak pointer and is then dropped.
  history_service_->GetDomainDiversity(
      base::Time::Now(), /*number_of_days_to_report=*/1, history::kEnableLast7DayMetric,
      base::BindOnce(&PageMetrics::OnDomainDiversityResult, weak_factory_.GetWeakPtr()));

  const uint64_t loaded = pages_loaded_storage_.GetPeriodSum();
  const uint64_t reloaded = pages_reloaded_storage_.GetPeriodSum();
  base::UmaHistogramExactLinear(kPagesLoadedHistogramName, PageCountAnswer(loaded), 7);
  base::UmaHistogramExactLinear(kPagesReloadedHistogramName, PageCountAnswer(reloaded), 7);
  VLOG(2) << "PageMetricsService: pages loaded report, loaded count = " << loaded
          << " reloaded count = " << reloaded;

  // Read before the branch so that the prefs are cleared once, at the first report with upgrades
  // off, and not again at each later one.
  const bool measuring =
      !local_state_->FindPreference(kFailedHttpsUpgradeMetricAddedTimePref)->IsDefaultValue();
  // The empty URL asks for the general setting rather than one site's. Any type other than ALLOW
  // means that upgrades are on in some form.
  if (zelko_shields::GetHttpsUpgradeControlType(content_settings_map_, GURL()) !=
      zelko_shields::ControlType::ALLOW) {
    RecordFailedHttpsUpgrades(loaded, reloaded);
  } else if (measuring) {
    // Upgrades are off: what was counted no longer says anything, and the
    // next measurement starts afresh when they are switched back on.
    local_state_->ClearPref(kFailedHttpsUpgradeMetricAddedTimePref);
    local_state_->ClearPref(kFailedHttpsUpgradesPref);
    local_state_->ClearPref(kInterstitialAllowDecisionsPref);
  }

  if (bookmark_counter_) {
    // Starts a new count; the result reaches OnBookmarkCountResult.
    bookmark_counter_->Restart();
  }
  // Armed again at the end of each report. Starting a running timer replaces its pending shot, so
  // an extra call from outside moves the next report instead of adding one.
  report_timer_.Start(FROM_HERE, base::Time::Now() + kReportInterval,
                      base::BindOnce(&PageMetrics::ReportAllMetrics, base::Unretained(this)));
}

// Records failed upgrades as a share of the pages loaded and reloaded, less the interstitials the
// user chose to pass. `loaded` and `reloaded` are the seven-day sums and are used as they are once
// the measurement is a week old.
void PageMetrics::RecordFailedHttpsUpgrades(uint64_t loaded, uint64_t reloaded) {
  const base::Time now = base::Time::Now();
  // The start time is missing when an earlier report cleared it and upgrades have since been
  // switched on again. The new measurement then begins today.
  if (local_state_->FindPreference(kFailedHttpsUpgradeMetricAddedTimePref)->IsDefaultValue()) {
    local_state_->SetTime(kFailedHttpsUpgradeMetricAddedTimePref, now.LocalMidnight());
  }
  const base::Time added = local_state_->GetTime(kFailedHttpsUpgradeMetricAddedTimePref);
  uint64_t base_count = loaded + reloaded;
  if (now - added < base::Days(7)) {
    // Only the pages since the measurement started count.
    const base::Time from = added - base::Hours(1);
    const base::Time to = now.LocalMidnight() + base::Hours(1);
    // Storage entries stand for days, so today's pages are found although `to` is only 01:00. The
    // hour added at each end keeps entries at midnight clear of the range's edges.
    base_count = pages_loaded_storage_.GetSumInRange(from, to) +
                 pages_reloaded_storage_.GetSumInRange(from, to);
  }
  const uint64_t allowed = interstitial_allow_decisions_storage_.GetPeriodSum();
  const uint64_t failed = failed_https_upgrades_storage_.GetPeriodSum();
  // The values are unsigned, so allowing more interstitials than there are pages would wrap to a
  // huge number; 0 instead falls under the minimum below and ends the report.
  const uint64_t denominator = base_count >= allowed ? base_count - allowed : 0;
  if (denominator < kMinFailedHttpsUpgradeDenominator) {
    VLOG(2) << "PageMetrics: too low for failed https report, denominator = " << denominator;
    return;
  }
  const double ratio = static_cast<double>(failed) / static_cast<double>(denominator);
  VLOG(2) << "PageMetrics: failed https upgrade report, failed upgrades = " << failed
          << ", denominator = " << denominator << ", percentage = " << ratio * 100;
  // Works in hundredths of a percent, with the fraction cut off: 1 failure in 130 pages is 76.9,
  // becomes 76, passes 0, 25 and 50, and gives answer 3.
  const int hundredths_of_percent = ClampToInt(static_cast<uint64_t>(ratio * 10000));
  base::UmaHistogramExactLinear(
      kFailedHTTPSUpgradesHistogramName,
      AnswerFromThresholds(hundredths_of_percent, {0, 25, 50, 100, 300, 700}), 7);
}

void PageMetrics::OnBookmarkCountResult(const bookmarks::BookmarkCounter::Result& result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Interim results are skipped, as recording them would add samples for incomplete counts.
  if (!result.finished) {
    return;
  }
  base::UmaHistogramExactLinear(
      kBookmarkCountHistogramName,
      AnswerFromThresholds(ClampToInt(static_cast<uint64_t>(result.count)),
                           {0, 5, 20, 100, 500, 1000, 5000, 10000}),
      9);
}

void PageMetrics::OnDomainDiversityResult(
    std::pair<history::DomainDiversityResults, history::DomainDiversityResults> result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const auto& [local, all] = result;
  // One day was requested, so the front entry is the one to read. The seven-day metric is
  // optional, and without it no sample is recorded, rather than a 0 that would claim no domains.
  if (local.empty() || all.empty() || !local.front().seven_day_metric) {
    return;
  }
  const int count = local.front().seven_day_metric->count;
  base::UmaHistogramExactLinear(kDomainsLoadedHistogramName,
                                AnswerFromThresholds(count, {0, 4, 10, 30, 50, 100}), 7);
  VLOG(2) << "PageMetrics: domains loaded report, count = " << count;
}

}  // namespace misc_metrics
