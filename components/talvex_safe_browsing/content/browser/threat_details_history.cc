/*
 * Asks the history service, one URL after another, which URLs redirected to it, and stores each
 * non-empty answer as a chain. StartHistoryCollection copies the list and posts QueryNext;
 * OnRedirects records an answer, moves the index and calls QueryNext again until the list ends or
 * the service is gone.
 */
#include "components/talvex_safe_browsing/content/browser/threat_details_history.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/history/core/browser/history_service.h"

namespace talvex_safe_browsing {

ThreatDetailsHistoryCollector::ThreatDetailsHistoryCollector(
    base::WeakPtr<history::HistoryService> history_service)
    : history_service_(std::move(history_service)) {}

ThreatDetailsHistoryCollector::~ThreatDetailsHistoryCollector() = default;

void ThreatDetailsHistoryCollector::StartHistoryCollection(const std::vector<GURL>& urls,
                                                           base::OnceClosure done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  started_ = true;
  done_ = std::move(done);
  if (urls.empty()) {
    AllDone();
    return;
  }
  urls_ = urls;
  position_ = 0;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ThreatDetailsHistoryCollector::QueryNext, weak_factory_.GetWeakPtr()));
}

void ThreatDetailsHistoryCollector::QueryNext() {
  // Checked before each query, since the service may go away between two answers; chains gathered
  // so far are kept.
  if (!history_service_ || position_ >= urls_.size()) {
    AllDone();
    return;
  }
  const GURL url = urls_[position_];
  history_service_->QueryRedirectsTo(
      url, base::BindOnce(&ThreatDetailsHistoryCollector::OnRedirects,
                          weak_factory_.GetWeakPtr(), url));
}

void ThreatDetailsHistoryCollector::OnRedirects(GURL queried, std::vector<GURL> redirects) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!redirects.empty()) {
    // The queried URL goes first: if C was queried and the answer is B, A, the stored chain is C,
    // B, A. A URL with no redirects adds no chain, so chain indexes do not match URL indexes.
    std::vector<GURL> chain{std::move(queried)};
    chain.insert(chain.end(), redirects.begin(), redirects.end());
    redirect_chains_.push_back(std::move(chain));
  }
  ++position_;
  QueryNext();
}

// Posted, so the owner's callback never runs inside StartHistoryCollection, even for an empty
// list.
void ThreatDetailsHistoryCollector::AllDone() {
  if (done_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(done_));
  }
}

}  // namespace talvex_safe_browsing
