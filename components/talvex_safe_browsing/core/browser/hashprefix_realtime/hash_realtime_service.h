// Checks one URL against the provider's full-hash search without revealing
// it: only 4-byte prefixes of the URL's full hashes leave, sealed in an
// oblivious HTTP request through the relay (the gateway's key from the
// OHTTP key service); the full hashes that come back are matched here and
// cached per prefix. Failures back off (3 errors; 300 s doubling to 1800 s).
// This system offers such lookups to nobody (never eligible); the service
// answers whoever asks. A lookup of the lookup-mechanism experiment asks the
// search endpoint directly unless TalvexSafeBrowsingHashRealTimeOverOhttp
// sends it through the relay too (only prefixes leave either way).
//
// Per profile; UI thread. Answers are posted to the caller's task runner.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HASH_REALTIME_SERVICE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HASH_REALTIME_SERVICE_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_cache.h"
#include "components/talvex_safe_browsing/core/browser/utils/backoff_operator.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/gurl.h"

class PrefService;

namespace network {
class SimpleURLLoader;
}

namespace talvex_safe_browsing {

class OhttpKeyService;

// (is the lookup successful, its threat type, the threat type of what was
// cached before it).
using HPRTLookupResponseCallback =
    base::OnceCallback<void(bool, std::optional<SBThreatType>, SBThreatType)>;

// The threat type of `url` among `full_hashes`: the most severe relevant
// detail of a full hash of the URL's own.
SBThreatType DetermineSBThreatType(const GURL& url, const std::vector<V5::FullHash>& full_hashes);

class HashRealTimeService : public KeyedService {
 public:
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(3);
  static constexpr size_t kMaxResponseBytes = 256 * 1024;

  // `relay_url` takes the sealed requests; `search_url` is the hash-search
  // endpoint the gateway calls ("https://host/v5/hashes:search").
  HashRealTimeService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                      HashRealTimeCache* cache, OhttpKeyService* ohttp_key_service,
                      GURL relay_url, GURL search_url);
  HashRealTimeService(const HashRealTimeService&) = delete;
  HashRealTimeService& operator=(const HashRealTimeService&) = delete;
  ~HashRealTimeService() override;

  // Never in this system (see above).
  static bool IsHashRealTimeLookupEligible(bool is_off_the_record, const PrefService* prefs);

  // `for_experiment`: the lookup runs inside the lookup-mechanism
  // experiment (see above).
  void StartLookup(const GURL& url, bool for_experiment, HPRTLookupResponseCallback callback,
                   scoped_refptr<base::SequencedTaskRunner> callback_task_runner);
  void Shutdown() override;
  bool IsInBackoffMode() const { return backoff_operator_.IsBackingOff(); }
  base::WeakPtr<HashRealTimeService> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  struct Lookup;

  // The search request's path and query on the search endpoint.
  std::string SearchPathAndQuery(const std::vector<std::string>& prefixes) const;
  void SearchDirectly(std::unique_ptr<Lookup> lookup);
  void OnDirectAnswer(network::SimpleURLLoader* loader, std::unique_ptr<Lookup> lookup,
                      std::optional<std::string> body);
  void OnGetOhttpKey(std::unique_ptr<Lookup> lookup, std::optional<std::string> key);
  void OnRelayAnswer(network::SimpleURLLoader* loader, std::unique_ptr<Lookup> lookup,
                     std::optional<std::string> body);
  // `result` is the transport's verdict; on success `content` is the
  // search's answer.
  void OnSearchAnswer(std::unique_ptr<Lookup> lookup, int result, const std::string& content);
  void Finish(std::unique_ptr<Lookup> lookup, bool successful);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  HashRealTimeCache* cache_;
  OhttpKeyService* ohttp_key_service_;
  const GURL relay_url_;
  const GURL search_url_;
  std::map<network::SimpleURLLoader*, std::unique_ptr<network::SimpleURLLoader>> loaders_;
  BackoffOperator backoff_operator_{3, 300, 1800};
  bool shut_down_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<HashRealTimeService> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HASH_REALTIME_SERVICE_H_
