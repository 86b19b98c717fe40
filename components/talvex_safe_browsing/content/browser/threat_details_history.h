// Finishes a threat report with what the profile's history knows: for each
// collected URL, one query at a time, the URLs that redirected to it. The
// chains (each the queried URL, then the URLs that led to it, nearest
// first) are read once the done callback has run.
//
// Owned by its ThreatDetails; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_HISTORY_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_HISTORY_H_

#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace history {
class HistoryService;
}

namespace talvex_safe_browsing {

class ThreatDetailsHistoryCollector {
 public:
  explicit ThreatDetailsHistoryCollector(base::WeakPtr<history::HistoryService> history_service);
  ThreatDetailsHistoryCollector(const ThreatDetailsHistoryCollector&) = delete;
  ThreatDetailsHistoryCollector& operator=(const ThreatDetailsHistoryCollector&) = delete;
  ~ThreatDetailsHistoryCollector();

  // Queries `urls` in order; `done` is posted when the last answer came,
  // the list is empty, or the history service went away.
  void StartHistoryCollection(const std::vector<GURL>& urls, base::OnceClosure done);
  bool HasStarted() const { return started_; }
  const std::vector<std::vector<GURL>>& redirects_urls() const { return redirect_chains_; }

 private:
  void QueryNext();
  void OnRedirects(GURL queried, std::vector<GURL> redirects);
  void AllDone();

  base::WeakPtr<history::HistoryService> history_service_;
  base::OnceClosure done_;
  bool started_ = false;
  std::vector<GURL> urls_;
  size_t position_ = 0;
  std::vector<std::vector<GURL>> redirect_chains_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ThreatDetailsHistoryCollector> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_HISTORY_H_
