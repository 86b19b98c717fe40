// Remembers, per profile, what the real-time lookup server said about
// sites, so that the same question is not asked again while the answer is
// valid; and keeps one page-load token per host, attached to lookups and
// reports so that the server can tie one page load's requests together.
//
// Verdicts are kept per host under their cache expressions ("host/path/"),
// each with its receipt time and the threat info as sent; a lookup takes
// the most specific unexpired expression that covers the URL. Cache
// durations are read whole (64-bit seconds). A clean-up runs 120 s after
// creation (never for a private profile) and then every 30 minutes: it
// drops expired verdicts and any older than 7 days, whatever their duration
// said, and expired page-load tokens. At most kMaxRealTimeVerdicts are kept:
// a new one beyond that pushes out the one received first. Deleting history
// deletes the verdicts of the deleted URLs' hosts (all of them with all
// history). UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/history/core/browser/history_service.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_cache.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

class VerdictCacheManager : public KeyedService, public history::HistoryServiceObserver {
 public:
  static constexpr base::TimeDelta kPageLoadTokenLifetime = base::Seconds(600);
  static constexpr size_t kPageLoadTokenBytes = 32;
  // Verdicts kept at most; the oldest goes first.
  static constexpr size_t kMaxRealTimeVerdicts = 10000;
  // No verdict outlives this at clean-up, whatever its cache duration said.
  static constexpr base::TimeDelta kMaxVerdictAge = base::Days(7);
  static constexpr base::TimeDelta kFirstCleanUpDelay = base::Seconds(120);
  static constexpr base::TimeDelta kCleanUpInterval = base::Seconds(1800);
  // Hosts whose verdicts one clean-up changes at most; the rest wait.
  static constexpr size_t kMaxHostsCleanedPerRun = 1000;

  enum class CleanUpSchedule { kPeriodic, kNone };

  // `history`, when given, must outlive the manager's shutdown; private
  // profiles pass kNone.
  explicit VerdictCacheManager(history::HistoryService* history = nullptr,
                               CleanUpSchedule schedule = CleanUpSchedule::kPeriodic);
  VerdictCacheManager(const VerdictCacheManager&) = delete;
  VerdictCacheManager& operator=(const VerdictCacheManager&) = delete;
  ~VerdictCacheManager() override;

  void StoreRealTimeVerdicts(const RTLookupResponse& response, base::Time receive_time);
  // The cached verdict type of `url` (0 when nothing usable is cached),
  // with its threat info; `from_past_session` says whether it was stored
  // before this manager was made.
  RTLookupResponse::ThreatInfo::LookupVerdictType LookUpRealTimeVerdict(
      const GURL& url, RTLookupResponse::ThreatInfo* threat_info,
      std::optional<bool>* from_past_session);
  size_t CountRealTimeVerdicts() const;

  RedozeUserPopulation::PageLoadToken MintPageLoadToken(const GURL& url);
  // Empty when the host has none or it expired.
  RedozeUserPopulation::PageLoadToken FindPageLoadToken(const GURL& url);
  void ClearPageLoadTokens();

  // Drops expired and too old verdicts and expired tokens, then schedules
  // the next run.
  void RunCleanUp();
  // Deletes the verdicts of the hosts of `urls`, or every verdict.
  void RemoveVerdictsOfDeletedUrls(bool all_history, const std::vector<GURL>& urls);

  // history::HistoryServiceObserver:
  void OnHistoryDeletions(history::HistoryService* history_service,
                          const history::DeletionInfo& deletion_info) override;

  // Cleans up a last time, stops observing, then stops storing and
  // answering.
  void Shutdown() override;

  // The hash-prefix real-time lookups' cache of this profile.
  HashRealTimeCache* hash_realtime_cache() { return &hash_realtime_cache_; }

  base::WeakPtr<VerdictCacheManager> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  struct Entry {
    base::Time receive_time;
    RTLookupResponse::ThreatInfo threat_info;
  };
  // Host -> cache expression -> entry.
  std::map<std::string, std::map<std::string, Entry>> real_time_verdicts_;
  std::map<std::string, RedozeUserPopulation::PageLoadToken> page_load_tokens_;
  // Takes out the verdict received first (to make room).
  void EvictOldestVerdict();

  const base::Time creation_time_;
  bool shut_down_ = false;
  base::OneShotTimer clean_up_timer_;
  const CleanUpSchedule schedule_;
  base::ScopedObservation<history::HistoryService, history::HistoryServiceObserver>
      history_observation_{this};
  SEQUENCE_CHECKER(sequence_checker_);
  HashRealTimeCache hash_realtime_cache_;
  base::WeakPtrFactory<VerdictCacheManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_
