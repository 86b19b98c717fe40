// What the rest of safe browsing asks of a threat database: blocklist checks
// answered through a client, and API-permission checks run through the
// full-hash manager. Reference-counted; the last release deletes it on its
// owning sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_DATABASE_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_DATABASE_MANAGER_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_get_hash_protocol_manager.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_safe_browsing {

class SafeBrowsingDatabaseManager;

struct SafeBrowsingDatabaseManagerTraits {
  static void Destruct(const SafeBrowsingDatabaseManager* manager);
  struct Deleter {
    void operator()(const SafeBrowsingDatabaseManager* manager) const;
  };
};

// Where a verdict came from.
enum class ThreatSource {
  UNKNOWN = 0,
  LOCAL_PVER4 = 1,
  REMOTE = 2,
  CLIENT_SIDE_DETECTION = 3,
  URL_REAL_TIME_CHECK = 4,
  NATIVE_PVER5_REAL_TIME = 5,
  ANDROID_SAFEBROWSING_REAL_TIME = 6,
};

// What a browse check is: a lookup in the local hash database, or a hash
// real-time lookup made through the database manager. The local manager has
// nothing but its lists and answers both kinds from them.
enum class ListCheckType : int32_t { kHashDatabase = 0, kHashRealTime = 1 };

class SafeBrowsingDatabaseManager
    : public base::RefCountedThreadSafe<SafeBrowsingDatabaseManager,
                                        SafeBrowsingDatabaseManagerTraits> {
 public:
  // Answers of the checks; every handler does nothing unless overridden.
  class Client {
   public:
    virtual ~Client() = default;
    virtual void OnCheckApiBlocklistUrlResult(const GURL& url, const ThreatMetadata& metadata) {}
    virtual void OnCheckBrowseUrlResult(const GURL& url,
                                        SBThreatType threat_type,
                                        const ThreatMetadata& metadata) {}
    virtual void OnCheckDownloadUrlResult(const std::vector<GURL>& url_chain,
                                          SBThreatType threat_type) {}
    virtual void OnCheckExtensionsResult(const std::set<FullHashStr>& threats) {}
    virtual void OnCheckResourceUrlResult(const GURL& url,
                                          SBThreatType threat_type,
                                          const std::string& threat_hash) {}
    virtual void OnCheckAllowlistUrlResult(bool did_match_allowlist) {}
  };

  // Kept while an API check waits for its full-hash answer.
  struct SafeBrowsingApiCheck {
    SafeBrowsingApiCheck(const GURL& url, Client* client) : url(url), client(client) {}
    GURL url;
    Client* client;
  };

  SafeBrowsingDatabaseManager(const SafeBrowsingDatabaseManager&) = delete;
  SafeBrowsingDatabaseManager& operator=(const SafeBrowsingDatabaseManager&) = delete;

  virtual bool CancelApiCheck(Client* client);
  virtual void CancelCheck(Client* client) = 0;
  // Whether `client`'s pending browse check matched a listed prefix and
  // waits for the full-hash answer that confirms it (asked, or held until a
  // wait ends). Such a check is not known to be safe.
  virtual bool AwaitsFullHashConfirmation(const Client* client) const { return false; }
  virtual bool CanCheckUrl(const GURL& url) const = 0;
  // True: safe at once; false: the client's API-result handler will be called.
  virtual bool CheckApiBlocklistUrl(const GURL& url, Client* client);
  // True: safe at once; false: the client's browse-result handler will be
  // called. `cache_slot` picks the full-hash cache the check reads and fills.
  virtual bool CheckBrowseUrl(const GURL& url, const std::vector<SBThreatType>& threat_types,
                              Client* client, ExperimentCacheSlot cache_slot,
                              ListCheckType check_type) = 0;
  virtual StoreSet GetStoresForFullHashRequests() = 0;
  virtual std::unique_ptr<StoreStateMap> GetStoreStateMap() = 0;
  virtual ThreatSource GetBrowseUrlThreatSource() const { return ThreatSource::LOCAL_PVER4; }
  virtual ThreatSource GetNonBrowseUrlThreatSource() const { return ThreatSource::LOCAL_PVER4; }
  // From now on full-hash answers are cached per experiment slot (see
  // V4GetHashProtocolManager); a no-op while stopped.
  virtual void EnableLookupMechanismExperiment();
  virtual void Start(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                               const V4ProtocolConfig& config);
  virtual void Stop(bool shutdown);
  virtual bool IsDatabaseReady() const = 0;
  // Answers later, through a posted callback, whether `url` is on the
  // high-confidence allowlist; true when the list cannot be consulted, so
  // that no real-time lookup is made then.
  virtual void CheckUrlForHighConfidenceAllowlist(const GURL& url,
                                                  const std::string& metric_variation,
                                                  base::OnceCallback<void(bool)> callback) = 0;

  // Runs on the UI task runner after each update.
  void NotifyDatabaseUpdateFinished();
  void RegisterDatabaseUpdatedCallback(base::RepeatingClosure callback);

  const scoped_refptr<base::SequencedTaskRunner>& owning_task_runner() const {
    return owning_task_runner_;
  }

 protected:
  friend struct SafeBrowsingDatabaseManagerTraits;
  friend struct SafeBrowsingDatabaseManagerTraits::Deleter;
  friend class base::RefCountedThreadSafe<SafeBrowsingDatabaseManager,
                                          SafeBrowsingDatabaseManagerTraits>;

  SafeBrowsingDatabaseManager(scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
                              scoped_refptr<base::SequencedTaskRunner> io_task_runner);
  virtual ~SafeBrowsingDatabaseManager();

  void OnApiCheckResponse(std::unique_ptr<SafeBrowsingApiCheck> check,
                          const ThreatMetadata& metadata);

  const scoped_refptr<base::SequencedTaskRunner> owning_task_runner_;
  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  std::set<SafeBrowsingApiCheck*> api_checks_;
  std::unique_ptr<V4GetHashProtocolManager> v4_get_hash_protocol_manager_;
  std::vector<base::RepeatingClosure> update_callbacks_;

 private:
  base::WeakPtrFactory<SafeBrowsingDatabaseManager> base_weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_DATABASE_MANAGER_H_
