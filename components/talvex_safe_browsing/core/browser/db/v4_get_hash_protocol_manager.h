// Turns local prefix matches into confirmed full-hash matches: answers from
// its cache where it can, otherwise asks the product's safe-browsing server,
// and caches the answer positively per full hash and negatively per prefix.
// Backs off after server errors and honours the server's minimum wait.
//
// Once it serves the lookup-mechanism experiment it keeps a cache per
// experiment slot: the ordinary cache (ordinary checks and the full-URL
// arm), one for the hash-prefix arm and one for the local-list arm. An
// ordinary check's answer fills all three; an arm's answer only its own, so
// an arm never profits from another arm's round trip. Every cache expires
// as the ordinary one does and holds at most kMaxCachedPrefixes prefixes.
// Lives on the local database manager's sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_GET_HASH_PROTOCOL_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_GET_HASH_PROTOCOL_MANAGER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/clock.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace talvex_safe_browsing {

struct CachedHashPrefixInfo {
  CachedHashPrefixInfo();
  CachedHashPrefixInfo(const CachedHashPrefixInfo&);
  ~CachedHashPrefixInfo();

  base::Time negative_expiry;
  std::vector<FullHashInfo> full_hash_infos;
};
using FullHashCache = std::unordered_map<HashPrefixStr, CachedHashPrefixInfo>;

// Whether every prefix asked about was answered, by the cache or the server.
// When not (a failed or malformed answer, or no network), the results hold
// only what was known and the caller must not read the absence of a match as
// safe. A lookup that would ask the server during its back-off or minimum
// wait is held, not answered, and asks once the wait has ended; the lookups
// held meanwhile go out as one request (each prefix once). At most
// kMaxHeldLookups are held: past it a lookup is answered incomplete at once.
enum class FullHashLookupStatus { kComplete, kIncomplete };

using FullHashCallback =
    base::OnceCallback<void(const std::vector<FullHashInfo>&, FullHashLookupStatus)>;
using ThreatMetadataForApiCallback = base::OnceCallback<void(const ThreatMetadata&)>;

class V4GetHashProtocolManager {
 public:
  static constexpr size_t kMaxFullHashResponseSize = 1024 * 1024;
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(60);
  // The server's minimum wait and cache durations are held below this.
  static constexpr base::TimeDelta kMaxServerDuration = base::Hours(24);
  // Prefixes one cache holds at most; past it the dead entries go first,
  // then those that would die soonest (which only costs a round trip).
  static constexpr size_t kMaxCachedPrefixes = 10000;
  // Lookups one wait holds at most (each holds its caller's check).
  static constexpr size_t kMaxHeldLookups = 100;
  // Held lookups ask again 1 ms past the wait's end, at the earliest this
  // long after they were held (a clock that stands still must not spin).
  static constexpr base::TimeDelta kMinHoldDelay = base::Milliseconds(10);

  static std::unique_ptr<V4GetHashProtocolManager> Create(
      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
      const StoreSet& stores_to_check,
      const V4ProtocolConfig& config);

  V4GetHashProtocolManager(const V4GetHashProtocolManager&) = delete;
  V4GetHashProtocolManager& operator=(const V4GetHashProtocolManager&) = delete;
  virtual ~V4GetHashProtocolManager();

  // `owner` names the caller's check, so that CancelLookups can drop it.
  virtual void GetFullHashes(const FullHashMatchMap& full_hash_to_store_and_hash_prefixes,
                             const std::vector<std::string>& list_client_states,
                             FullHashCallback callback,
                             ExperimentCacheSlot cache_slot = ExperimentCacheSlot::kOrdinarySlot,
                             const void* owner = nullptr);
  // Drops the lookups of `owner`, held or in flight: their callbacks are
  // destroyed unrun. A request whose every lookup went still fills the cache.
  void CancelLookups(const void* owner);
  virtual void GetApiMetadata(const GURL& url,
                              const std::vector<std::string>& list_client_states,
                              ThreatMetadataForApiCallback api_callback);

  // From now on the answers are cached per experiment slot (see above).
  // Never undone.
  void SetLookupMechanismExperimentIsEnabled() { lookup_mechanism_experiment_enabled_ = true; }
  bool lookup_mechanism_experiment_enabled() const { return lookup_mechanism_experiment_enabled_; }
  void SetClockForTests(base::Clock* clock) { clock_ = clock; }
  const FullHashCache& full_hash_cache_for_tests(
      ExperimentCacheSlot cache_slot = ExperimentCacheSlot::kOrdinarySlot) const {
    return CacheToRead(cache_slot);
  }
  base::Time next_gethash_time_for_tests() const { return next_gethash_time_; }
  size_t pending_requests_for_tests() const { return pending_hash_requests_.size(); }
  size_t held_lookups_for_tests() const { return held_lookups_.size(); }
  // Lookups waiting on requests in flight, over all of them.
  size_t waiting_lookups_for_tests() const;
  // What the end of the wait does, without waiting for it.
  void RunHeldLookupsForTests() { OnWaitEnded(); }

  // Parses a full-hash answer into `full_hash_infos`; false when the body
  // does not parse or a match lacks one of its list fields or its threat.
  bool ParseHashResponse(const std::string& data,
                         std::vector<FullHashInfo>* full_hash_infos,
                         base::Time* negative_cache_expire);

 protected:
  V4GetHashProtocolManager(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                           const StoreSet& stores_to_check,
                           const V4ProtocolConfig& config);

 private:
  struct FullHashRequestInfo;
  // One caller's lookup: what it asked, and what the cache answered so far.
  struct Lookup {
    Lookup();
    Lookup(Lookup&&);
    Lookup& operator=(Lookup&&);
    ~Lookup();
    FullHashMatchMap matches;
    std::vector<std::string> list_client_states;
    FullHashCallback callback;
    ExperimentCacheSlot cache_slot = ExperimentCacheSlot::kOrdinarySlot;
    const void* owner = nullptr;
    std::vector<FullHashInfo> cached_full_hash_infos;
  };

  // Fills `lookup`'s cached answers; adds the prefixes the server must
  // answer to `prefixes_to_request`.
  void ReadCache(Lookup& lookup, base::Time now, std::set<HashPrefixStr>* prefixes_to_request);
  // Holds `lookup` until the wait ends (or answers it incomplete when too
  // many are held already).
  void Hold(Lookup lookup, base::Time now);
  // Asks the server about `prefixes` for every lookup of `lookups` (all of
  // one cache slot).
  void SendRequest(const std::vector<HashPrefixStr>& prefixes, std::vector<Lookup> lookups,
                   base::Time now);
  // Runs the held lookups again: from the cache, held again if the wait
  // grew, else one request per cache slot for all of them.
  void OnWaitEnded();

  std::string GetHashRequest(const std::vector<HashPrefixStr>& prefixes_to_request,
                             const std::vector<std::string>& list_client_states);
  void OnURLLoaderComplete(network::SimpleURLLoader* loader, std::optional<std::string> body);
  void HandleGetHashError(const base::Time& now);
  // The cache a check of `cache_slot` is answered from.
  const FullHashCache& CacheToRead(ExperimentCacheSlot cache_slot) const;
  void UpdateCache(const std::vector<HashPrefixStr>& prefixes_requested,
                   const std::vector<FullHashInfo>& full_hash_infos,
                   const base::Time& negative_cache_expire, ExperimentCacheSlot cache_slot);
  void UpdateOneCache(FullHashCache* cache,
                      const std::vector<HashPrefixStr>& prefixes_requested,
                      const std::vector<FullHashInfo>& full_hash_infos,
                      const base::Time& negative_cache_expire);
  // Holds `cache` to kMaxCachedPrefixes.
  void TrimCache(FullHashCache* cache);
  void ParseMetadata(const ThreatMatch& match, ThreatMetadata* metadata);

  // Ordinary checks and the experiment's full-URL arm.
  FullHashCache full_hash_cache_;
  // Filled only while the experiment runs.
  FullHashCache hash_prefix_arm_cache_;
  FullHashCache local_list_arm_cache_;
  uint64_t gethash_error_count_ = 0;
  uint64_t gethash_back_off_error_count_ = 0;
  uint64_t gethash_back_off_mult_ = 1;
  std::unordered_map<network::SimpleURLLoader*, std::unique_ptr<FullHashRequestInfo>>
      pending_hash_requests_;
  base::Time next_gethash_time_;
  std::vector<Lookup> held_lookups_;
  base::OneShotTimer wait_end_timer_;
  const V4ProtocolConfig config_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  base::Clock* clock_;
  std::vector<PlatformType> platform_types_;
  std::vector<ThreatEntryType> threat_entry_types_;
  std::vector<ThreatType> threat_types_;
  bool lookup_mechanism_experiment_enabled_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<V4GetHashProtocolManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_GET_HASH_PROTOCOL_MANAGER_H_
