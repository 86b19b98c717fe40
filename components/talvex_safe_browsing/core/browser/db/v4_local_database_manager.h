// The local threat database as the rest of safe browsing sees it: owns the
// list table, the store set, the list-update manager and (through its base)
// the full-hash manager. A check looks the URL's full hashes up in the local
// stores; a local hit is confirmed by the full-hash manager before the
// client hears of a threat; a miss answers safe at once. Checks that arrive
// before the stores are loaded wait in a queue. Lives on its owning
// sequence; store work runs on the database task runner.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_LOCAL_DATABASE_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_LOCAL_DATABASE_MANAGER_H_

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_safe_browsing/core/browser/db/database_manager.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_update_protocol_manager.h"

namespace talvex_safe_browsing {

// Stored in PendingCheck::kind, so a check that was queued or sent for confirmation still tells
// which sort of request it serves once the call that made it has returned.
enum class CheckKind {
  kBrowseUrl = 0,
  kDownloadUrls = 1,
  kResourceUrl = 2,
  kExtensionIds = 3,
  kSubresourceFilter = 4,
  kCsdAllowlist = 5,
  kOther = 6,
};

// kMatch and kNoMatch are final and stand in the return value. kAsync means the answer comes later
// through the client: for a URL marked as allowlisted, CheckCsdAllowlistUrl returns kAsync and
// OnCheckAllowlistUrlResult(true) follows.
enum class MatchResult { kAsync = 0, kMatch = 1, kNoMatch = 2 };

using MigrateResultCallback = base::OnceCallback<void(MigrateResult)>;

class V4LocalDatabaseManager : public SafeBrowsingDatabaseManager {
 public:
  // One check in flight.
  struct PendingCheck {
    PendingCheck(Client* client, CheckKind kind, const StoreSet& stores_to_check,
                 const std::vector<GURL>& urls, ExperimentCacheSlot cache_slot);
    // For callers that hold full hashes already, such as extension ids. It takes no cache slot,
    // which is why cache_slot has a default initializer.
    PendingCheck(Client* client,
                 CheckKind kind,
                 const StoreSet& stores_to_check,
                 const std::set<FullHashStr>& full_hashes);
    ~PendingCheck();

    // A raw pointer that is not owned: the client has to outlive the check or withdraw it through
    // CancelCheck first.
    Client* client;
    CheckKind kind;
    SBThreatType most_severe_threat_type = SB_THREAT_TYPE_SAFE;
    StoreSet stores_to_check;
    std::vector<GURL> urls;
    std::vector<FullHashStr> full_hashes;
    std::vector<SBThreatType> full_hash_threat_types;
    FullHashMatchMap full_hash_to_store_and_hash_prefixes;
    // Matches that come from the command-line test marks, kept apart from store matches because a
    // marked URL is reported without a full-hash request.
    FullHashMatchMap artificial_full_hash_to_store_and_hash_prefixes;
    ThreatMetadata url_metadata;
    FullHashStr matching_full_hash;
    ExperimentCacheSlot cache_slot = ExperimentCacheSlot::kOrdinarySlot;
    // Mirrors membership in pending_checks_, so the two have to change together.
    bool is_in_pending_checks = false;
  };

  // The store directory's name under the user-data directory.
  static constexpr char kStoreDirectoryName[] = "Safe Browsing";

  // `base_path` is the store directory itself, not the user-data directory above it. A null
  // `migrate_result_callback` is accepted. Files left there by retired lists are deleted once a
  // manager is made, while files of unknown names stay.
  V4LocalDatabaseManager(const base::FilePath& base_path,
                         ExtendedReportingLevelCallback extended_reporting_level_callback,
                         MigrateResultCallback migrate_result_callback,
                         scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
                         scoped_refptr<base::SequencedTaskRunner> io_task_runner,
                         scoped_refptr<base::SequencedTaskRunner> task_runner_for_tests = nullptr);

  // SafeBrowsingDatabaseManager:
  void CancelCheck(Client* client) override;
  bool AwaitsFullHashConfirmation(const Client* client) const override;
  bool CanCheckUrl(const GURL& url) const override;
  // True means the URL is safe now and the client will not be called; false means
  // OnCheckBrowseUrlResult follows. Before Start and after Stop the answer is true. Between Start
  // and the loading of the stores an http URL is queued and gives false, whereas a file: URL gives
  // true at once.
  bool CheckBrowseUrl(const GURL& url, const std::vector<SBThreatType>& threat_types,
                      Client* client, ExperimentCacheSlot cache_slot,
                      ListCheckType check_type) override;
  StoreSet GetStoresForFullHashRequests() override;
  std::unique_ptr<StoreStateMap> GetStoreStateMap() override;
  // Returns before the stores are loaded; IsDatabaseReady turns true later, and the first list
  // update is scheduled later still, after the checksums have been verified.
  void Start(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                       const V4ProtocolConfig& config) override;
  void Stop(bool shutdown) override;
  bool IsDatabaseReady() const override;

  // The next list update goes out at once (or as soon as the stores are
  // ready for updates); on the owning sequence.
  void RequestUpdateNow();

  bool CheckDownloadUrl(const std::vector<GURL>& url_chain, Client* client);
  bool CheckExtensionIds(const std::set<FullHashStr>& extension_ids, Client* client);
  bool CheckResourceUrl(const GURL& url, Client* client);
  bool CheckUrlForSubresourceFilter(const GURL& url, Client* client);
  // This list has no store, so the fallback answers kMatch for a URL without a mark. A URL marked
  // on the command line takes the kAsync path instead.
  MatchResult CheckCsdAllowlistUrl(const GURL& url, Client* client);
  // The answer comes through `callback`, not a return value. With no store for this list the
  // fallback reports true, or false when the switch that skips the high-confidence allowlist is
  // set.
  void CheckUrlForHighConfidenceAllowlist(const GURL& url,
                                          const std::string& metric_variation,
                                          base::OnceCallback<void(bool)> callback) override;
  // A local prefix hit is enough for true here; no full-hash request confirms it, unlike a hit on
  // a threat list.
  void MatchDownloadAllowlistUrl(const GURL& url, base::OnceCallback<void(bool)> callback);

  const ListInfos& list_infos() const { return list_infos_; }
  V4Database* database_for_tests() const { return v4_database_.get(); }
  V4UpdateProtocolManager* update_manager_for_tests() const {
    return v4_update_protocol_manager_.get();
  }
  V4GetHashProtocolManager* get_hash_manager_for_tests() const {
    return v4_get_hash_protocol_manager_.get();
  }
  size_t queued_checks_for_tests() const { return queued_checks_.size(); }
  const std::vector<std::string>& list_client_states() const { return list_client_states_; }

 protected:
  // Protected because the manager is reference counted: it goes when the last reference does, and
  // outside code cannot delete it directly.
  ~V4LocalDatabaseManager() override;

  // Takes ownership of the check for the time the full-hash manager works on it;
  // OnFullHashResponse gets it back with the reply.
  virtual void PerformFullHashCheck(std::unique_ptr<PendingCheck> check);
  // `status` separates a real "no threat" from a request that failed. After a failure the client
  // hears SB_THREAT_TYPE_SAFE with metadata.unconfirmed_local_match set, so the local hit is not
  // lost.
  virtual void OnFullHashResponse(std::unique_ptr<PendingCheck> check,
                                  const std::vector<FullHashInfo>& full_hash_infos,
                                  FullHashLookupStatus status);

 private:
  // Static, so the table can be built while the const member list_infos_ is being initialized,
  // when the object is not yet complete.
  static ListInfos BuildListInfos();

  // The pending set holds checks awaiting a reply; a reply whose check has
  // left it (cancelled, or the manager stopped) drops the check.
  void AddToPending(PendingCheck* check);
  bool RemoveFromPending(PendingCheck* check);

  bool HandleCheck(std::unique_ptr<PendingCheck> check);
  void HandleCheckContinuation(std::unique_ptr<PendingCheck> check,
                               MatchResult* result,
                               FullHashMatchMap matches);
  void ScheduleFullHashCheck(std::unique_ptr<PendingCheck> check);
  MatchResult HandleAllowlistCheck(std::unique_ptr<PendingCheck> check,
                                   bool allow_full_hash_check,
                                   base::OnceCallback<void(bool)> callback);
  void HandleAllowlistCheckContinuation(std::unique_ptr<PendingCheck> check,
                                        bool allow_full_hash_check,
                                        base::OnceCallback<void(bool)> callback,
                                        MatchResult* result,
                                        FullHashMatchMap matches);
  void RespondToClient(std::unique_ptr<PendingCheck> check);
  void GetArtificialPrefixMatches(PendingCheck* check);
  void PopulateArtificialDatabase();
  void DeleteUnusedStoreFiles();
  bool IsStoreAvailable(const ListIdentifier& id) const;
  SBThreatType GetSBThreatTypeForList(const ListIdentifier& list_id) const;

  // First of two stages: from here on checks can be answered, while updates still wait for
  // DatabaseReadyForUpdates.
  void DatabaseReadyForChecks(V4DatabasePtr v4_database);
  // Second stage, after checksum verification. Stores named here are emptied and lose their state,
  // so the next update request sends an empty state for them and fetches the full list again.
  void DatabaseReadyForUpdates(const std::vector<ListIdentifier>& stores_to_reset);
  void UpdateRequestCompleted(std::unique_ptr<ListUpdateResponses> responses);
  void DatabaseUpdated();
  void ProcessQueuedChecks();
  void ProcessQueuedCheckContinuation(std::unique_ptr<PendingCheck> check,
                                      FullHashMatchMap matches);
  void RefreshListClientStates();
  MigrateResult GetMigrateResult() const;

  std::vector<std::pair<ListIdentifier, FullHashStr>> artificially_marked_store_and_hash_prefixes_;
  const base::FilePath base_path_;
  base::RepeatingClosure db_updated_callback_;
  const ExtendedReportingLevelCallback extended_reporting_level_callback_;
  MigrateResultCallback migrate_result_callback_;
  std::vector<std::string> list_client_states_;
  const ListInfos list_infos_;
  // Raw pointers used to recognize a check, not to own it: ownership travels in the unique_ptr
  // handed from step to step.
  std::unordered_set<PendingCheck*> pending_checks_;
  // Unlike pending_checks_, this queue owns its checks, since no callback holds them while the
  // stores load.
  std::vector<std::unique_ptr<PendingCheck>> queued_checks_;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  V4DatabasePtr v4_database_;
  std::unique_ptr<V4UpdateProtocolManager> v4_update_protocol_manager_;
  bool enabled_ = false;
  // Remembers a RequestUpdateNow that came before the stores were ready for updates.
  bool update_now_requested_ = false;
  // Declared last so that it is destroyed first: weak pointers held by posted callbacks go null
  // before the other members are torn down.
  base::WeakPtrFactory<V4LocalDatabaseManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_LOCAL_DATABASE_MANAGER_H_
