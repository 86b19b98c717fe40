// Remembers, per profile, what the real-time lookup server said about
// sites, so that the same question is not asked again while the answer is
// valid; and keeps one page-load token per host, attached to lookups and
// reports so that the server can tie one page load's requests together.
//
// Verdicts are kept per host under their cache expressions ("host/path/"),
// each with its receipt time and the threat info as sent; a lookup takes
// the most specific unexpired expression that covers the URL. UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_cache.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

class VerdictCacheManager : public KeyedService {
 public:
  static constexpr base::TimeDelta kPageLoadTokenLifetime = base::Seconds(600);
  static constexpr size_t kPageLoadTokenBytes = 32;
  // Verdicts kept at most, whatever their cache duration says.
  static constexpr size_t kMaxRealTimeVerdicts = 10000;

  VerdictCacheManager();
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

  // Stops storing and answering.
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
  const base::Time creation_time_;
  bool shut_down_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  HashRealTimeCache hash_realtime_cache_;
  base::WeakPtrFactory<VerdictCacheManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_
