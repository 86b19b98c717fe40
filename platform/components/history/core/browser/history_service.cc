/*
 * Stores visits in a time-sorted deque and answers questions by scanning it. AddPage inserts a
 * visit and drops those that have grown too old; title changes and deletions work on the same
 * data, and each change raises `version_`, which tells GetURLRows that its summary is stale.
 * Questions that take a callback compute their result at once and post it through a weak pointer.
 * Observers are called synchronously, after the stored data has changed.
 */
#include "components/history/core/browser/history_service.h"

#include <algorithm>
#include <set>
#include <string>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace history {
namespace {

// The longest window a question asks about.
constexpr int kKeptDays = 28;

// The local midnight `days` days before the local midnight `midnight`,
// counted in calendar days so that 23- and 25-hour days stay whole.
base::Time MidnightDaysBefore(base::Time midnight, int days) {
  // Twelve hours before a midnight is near noon of the previous day, whether that day has 23, 24
  // or 25 hours, and LocalMidnight() goes back to its start: 00:00 on 10 March gives 12:00, then
  // 00:00, on 9 March.
  for (int i = 0; i < days; ++i) {
    midnight = (midnight - base::Hours(12)).LocalMidnight();
  }
  return midnight;
}

std::string DomainOf(const GURL& url) {
  // Private registries count as suffixes, so sites of different owners under one shared hosting
  // suffix are separate domains.
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  return domain.empty() ? url.host() : domain;
}

}  // namespace

HistoryService::HistoryService() = default;

HistoryService::~HistoryService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void HistoryService::DeleteURLs(const std::vector<GURL>& urls) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::set<GURL> deleted(urls.begin(), urls.end());
  std::erase_if(visits_, [&deleted](const Visit& visit) { return deleted.count(visit.url) > 0; });
  for (const GURL& url : deleted) {
    titles_.erase(url);
  }
  // Raised even when nothing matched; the observers are told in that case too, with the list as
  // the caller gave it.
  ++version_;
  DeletionInfo info;
  info.deleted_urls = urls;
  for (HistoryServiceObserver& observer : observers_) observer.OnHistoryDeletions(this, info);
}

void HistoryService::DeleteAllHistory() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  visits_.clear();
  titles_.clear();
  ++version_;
  DeletionInfo info;
  info.all_history = true;
  for (HistoryServiceObserver& observer : observers_) observer.OnHistoryDeletions(this, info);
}

void HistoryService::AddObserver(HistoryServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void HistoryService::RemoveObserver(HistoryServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void HistoryService::GetVisibleVisitCountToHost(const GURL& url, VisitCountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool valid = url.is_valid() && !url.host().empty();
  int count = 0;
  if (valid) {
    for (const Visit& visit : visits_) {
      count += visit.host == url.host() ? 1 : 0;
    }
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<HistoryService> self, VisitCountCallback callback, bool valid,
             int count) {
            if (self) {
              std::move(callback).Run(valid, count);
            }
          },
          weak_factory_.GetWeakPtr(), std::move(callback), valid, count));
}

void HistoryService::AddPage(const GURL& url, base::Time time,
                             const std::vector<GURL>& redirects) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || url.host().empty()) {
    return;
  }
  std::vector<GURL> redirects_to;
  // Walks the chain backwards to store the nearest first and leaves out the page itself: [a, b,
  // url] becomes [b, a].
  for (auto it = redirects.rbegin(); it != redirects.rend(); ++it) {
    if (*it != url) {
      redirects_to.push_back(*it);
    }
  }
  // Visits arrive in time order but for clock changes; keep the deque sorted.
  auto it = visits_.end();
  // The search starts at the end because a new visit is usually the latest. With times 10, 20 and
  // 30, a visit at 25 goes before 30; one at 20 goes after the existing 20, so equal times keep
  // arrival order.
  while (it != visits_.begin() && std::prev(it)->time > time) {
    --it;
  }
  visits_.insert(it, Visit{time, DomainOf(url), url.host(), url, std::move(redirects_to)});
  ++version_;
  // The cutoff is measured from the new visit, not the clock, so that visit itself survives. The
  // extra day covers a 28-day window that lasts an hour longer because of a clock change.
  const base::Time oldest_kept = time - base::Days(kKeptDays + 1);
  while (!visits_.empty() && visits_.front().time < oldest_kept) {
    const GURL gone = visits_.front().url;
    visits_.pop_front();
    if (std::none_of(visits_.begin(), visits_.end(),
                     [&gone](const Visit& visit) { return visit.url == gone; })) {
      titles_.erase(gone);
    }
  }
  URLRow row;
  row.url = url;
  row.last_visit = time;
  for (HistoryServiceObserver& observer : observers_) {
    observer.OnURLVisited(this, row);
  }
}

void HistoryService::SetPageTitle(const GURL& url, const std::u16string& title) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (title.empty()) {
    return;
  }
  // A title is accepted only for a page with a kept visit, so AddPage has to come first and
  // `titles_` cannot outgrow the visits. An unchanged title leaves `version_` alone, which keeps
  // the summary valid.
  for (const Visit& visit : visits_) {
    if (visit.url == url) {
      if (titles_[url] != title) {
        titles_[url] = title;
        ++version_;
      }
      return;
    }
  }
}

const std::vector<URLRow>& HistoryService::GetURLRows() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Both versions start at 0, so `rows_` must be tested as well to make the first call build the
  // summary.
  if (rows_ && rows_version_ == version_) {
    return *rows_;
  }
  std::vector<URLRow> rows;
  std::map<GURL, size_t> index;
  for (auto it = visits_.rbegin(); it != visits_.rend(); ++it) {
    // emplace() adds the URL with the next row position or finds its earlier one. For visits A, B,
    // A the backward walk creates A, then B, then raises A's count to 2, so each row holds its
    // latest visit's time.
    auto [found, added] = index.emplace(it->url, rows.size());
    if (added) {
      URLRow row;
      row.url = it->url;
      row.last_visit = it->time;
      const auto title = titles_.find(it->url);
      if (title != titles_.end()) {
        row.title = title->second;
      }
      rows.push_back(std::move(row));
    }
    ++rows[found->second].visit_count;
  }
  // Replaces the contents behind the reference that earlier calls returned, so references to
  // single rows must not be held across a change.
  rows_ = std::move(rows);
  rows_version_ = version_;
  return *rows_;
}

void HistoryService::QueryRedirectsTo(const GURL& url, RedirectsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<GURL> redirects;
  for (auto it = visits_.rbegin(); it != visits_.rend(); ++it) {
    if (it->url == url) {
      redirects = it->redirects_to;
      break;
    }
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<HistoryService> self, RedirectsCallback callback,
                        std::vector<GURL> redirects) {
                       if (self) {
                         std::move(callback).Run(std::move(redirects));
                       }
                     },
                     weak_factory_.GetWeakPtr(), std::move(callback), std::move(redirects)));
}

void HistoryService::GetDomainDiversity(base::Time report_time, int number_of_days_to_report,
                                        DomainMetricBitmaskType metric_type_bitmask,
                                        DomainDiversityCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DomainDiversityResults results;
  // The midnight that ends the report time's local day.
  base::Time end = (report_time.LocalMidnight() + base::Hours(36)).LocalMidnight();
  for (int day = 0; day < number_of_days_to_report; ++day) {
    DomainMetricSet set;
    set.end_time = end;
    auto count = [&](int days) {
      const base::Time begin = MidnightDaysBefore(end, days);
      return DomainMetricCountType{CountDomains(begin, end), begin};
    };
    if (metric_type_bitmask & kEnableLast1DayMetric) set.one_day_metric = count(1);
    if (metric_type_bitmask & kEnableLast7DayMetric) set.seven_day_metric = count(7);
    if (metric_type_bitmask & kEnableLast28DayMetric) set.twenty_eight_day_metric = count(28);
    results.push_back(std::move(set));
    end = MidnightDaysBefore(end, 1);
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<HistoryService> self, DomainDiversityCallback callback,
             DomainDiversityResults results) {
            if (!self) return;
            // The copy must come before the move that empties `results`.
            DomainDiversityResults all = results;
            std::move(callback).Run({std::move(results), std::move(all)});
          },
          weak_factory_.GetWeakPtr(), std::move(callback), std::move(results)));
}

int HistoryService::CountDomains(base::Time begin, base::Time end) const {
  std::set<std::string> domains;
  for (const Visit& visit : visits_) {
    // The start is included and the end is not, so a visit at exactly midnight belongs to the day
    // it opens, not the one it closes.
    if (visit.time >= begin && visit.time < end) {
      domains.insert(visit.domain);
    }
  }
  return static_cast<int>(domains.size());
}

}  // namespace history
