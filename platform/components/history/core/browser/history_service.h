// A profile's browsing history: the pages its tabs visited, with the time
// of each visit, and the questions asked of them.
//
// The visits are kept for the browser session only (this browser keeps no
// history database); visits older than 28 days, the longest window any
// question asks about, are dropped as new ones arrive.
//
// Lives on the UI thread; answers are posted back to it.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

namespace history {

// Which windows a domain-diversity question asks about (a bit mask).
using DomainMetricBitmaskType = uint32_t;
inline constexpr DomainMetricBitmaskType kNoMetric = 0;
inline constexpr DomainMetricBitmaskType kEnableLast1DayMetric = 1 << 0;
inline constexpr DomainMetricBitmaskType kEnableLast7DayMetric = 1 << 1;
inline constexpr DomainMetricBitmaskType kEnableLast28DayMetric = 1 << 2;

struct DomainMetricCountType {
  int count = 0;
  // The start of the window counted.
  base::Time start_time;
};

// The distinct registrable domains of the windows ending at `end_time`.
struct DomainMetricSet {
  std::optional<DomainMetricCountType> one_day_metric;
  std::optional<DomainMetricCountType> seven_day_metric;
  std::optional<DomainMetricCountType> twenty_eight_day_metric;
  base::Time end_time;
};

// Newest day first.
using DomainDiversityResults = std::vector<DomainMetricSet>;
// Visits made on this device, then visits of every device (the same here:
// nothing is synced).
using DomainDiversityCallback =
    base::OnceCallback<void(std::pair<DomainDiversityResults, DomainDiversityResults>)>;

// What a deletion removed: everything, or the visits of these URLs.
struct DeletionInfo {
  bool all_history = false;
  std::vector<GURL> deleted_urls;
};

// One page of the history with its visits summed up.
struct URLRow {
  GURL url;
  std::u16string title;
  int visit_count = 0;
  base::Time last_visit;
};

class HistoryService;

class HistoryServiceObserver : public base::CheckedObserver {
 public:
  // Runs after the visits are gone.
  virtual void OnHistoryDeletions(HistoryService* history_service,
                                  const DeletionInfo& deletion_info) {}
  // Runs after a visit to `row.url` is kept.
  virtual void OnURLVisited(HistoryService* history_service, const URLRow& row) {}
};

class HistoryService : public KeyedService {
 public:
  HistoryService();
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;
  ~HistoryService() override;

  // Records a visit to `url` at `time`, reached through `redirects` (the
  // URLs that redirected to it, first to last; `url` itself may end the
  // list). Only http and https pages are kept.
  void AddPage(const GURL& url, base::Time time, const std::vector<GURL>& redirects = {});

  // The URLs that redirected to `url` on its latest kept visit, nearest
  // first (empty when it was reached directly or is not kept). Posted,
  // never run at once; dropped if the service is gone.
  using RedirectsCallback = base::OnceCallback<void(std::vector<GURL> redirects)>;
  void QueryRedirectsTo(const GURL& url, RedirectsCallback callback);

  // Counts the distinct registrable domains (the host itself where it has
  // none, such as an IP address) visited in the windows `metric_type_bitmask`
  // asks for, for each of `number_of_days_to_report` days ending with the
  // local day of `report_time`; each day's windows end at the local
  // midnight that closes it. The answer is posted, never run at once, and
  // dropped if the service is gone.
  void GetDomainDiversity(base::Time report_time, int number_of_days_to_report,
                          DomainMetricBitmaskType metric_type_bitmask,
                          DomainDiversityCallback callback);

  // The number of kept visits to `url`'s host (false with 0 for a URL
  // without one). Posted, never run at once; dropped if the service is gone.
  using VisitCountCallback = base::OnceCallback<void(bool success, int count)>;
  void GetVisibleVisitCountToHost(const GURL& url, VisitCountCallback callback);

  // Forgets every visit of `urls` (exact URLs), or every visit, and tells
  // the observers at once.
  void DeleteURLs(const std::vector<GURL>& urls);
  void DeleteAllHistory();

  // The page's title as its tab last showed it; kept while the page has
  // visits.
  void SetPageTitle(const GURL& url, const std::u16string& title);
  // Every kept page once, the most recently visited first. Answers at once
  // (the omnibox asks on every keystroke) from a summary kept until the
  // visits or titles change.
  const std::vector<URLRow>& GetURLRows() const;
  // Changes with every change of the visits or titles.
  uint64_t version() const { return version_; }

  void AddObserver(HistoryServiceObserver* observer);
  void RemoveObserver(HistoryServiceObserver* observer);

  size_t visit_count_for_testing() const { return visits_.size(); }
  base::WeakPtr<HistoryService> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  struct Visit {
    base::Time time;
    std::string domain;
    std::string host;
    GURL url;
    // Nearest first.
    std::vector<GURL> redirects_to;
  };

  int CountDomains(base::Time begin, base::Time end) const;

  SEQUENCE_CHECKER(sequence_checker_);
  // Oldest first.
  std::deque<Visit> visits_;
  std::map<GURL, std::u16string> titles_;
  uint64_t version_ = 0;
  mutable std::optional<std::vector<URLRow>> rows_;
  mutable uint64_t rows_version_ = 0;
  base::ObserverList<HistoryServiceObserver> observers_;
  base::WeakPtrFactory<HistoryService> weak_factory_{this};
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_
