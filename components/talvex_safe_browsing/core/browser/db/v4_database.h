// The set of threat-list stores of the local database, one per fetched
// list, kept by list identifier. Created on the database task runner, it
// applies update answers store by store, answers which stores hold a
// prefix of a full hash, verifies checksums and reports states and sizes.
// Owned by the local database manager and destroyed on its task runner.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_DATABASE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_DATABASE_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"

namespace talvex_safe_browsing {

// What a confirmed match on a list means to a check.
enum SBThreatType : int32_t {
  SB_THREAT_TYPE_NONE = 0,
  SB_THREAT_TYPE_SAFE = 1,
  SB_THREAT_TYPE_URL_PHISHING = 2,
  SB_THREAT_TYPE_URL_MALWARE = 3,
  SB_THREAT_TYPE_URL_UNWANTED = 4,
  SB_THREAT_TYPE_URL_BINARY_MALWARE = 5,
  SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING = 6,
  SB_THREAT_TYPE_EXTENSION = 7,
  SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE = 8,
  SB_THREAT_TYPE_CLIENT_INCIDENT = 9,
  SB_THREAT_TYPE_API_ABUSE = 10,
  SB_THREAT_TYPE_SUBRESOURCE_FILTER = 11,
  SB_THREAT_TYPE_CSD_ALLOWLIST = 12,
  SB_THREAT_TYPE_RETIRED_13 = 13,
  SB_THREAT_TYPE_PASSWORD_REUSE_1 = 14,
  SB_THREAT_TYPE_PASSWORD_REUSE_2 = 15,
  SB_THREAT_TYPE_PASSWORD_REUSE_3 = 16,
  SB_THREAT_TYPE_BLOCKED_AD_REDIRECT = 17,
  SB_THREAT_TYPE_AD_SAMPLE = 18,
  SB_THREAT_TYPE_BLOCKED_AD_POPUP = 19,
  SB_THREAT_TYPE_SUSPICIOUS_SITE = 20,
  SB_THREAT_TYPE_PASSWORD_REUSE_4 = 21,
  SB_THREAT_TYPE_BILLING = 22,
  SB_THREAT_TYPE_APK_DOWNLOAD = 23,
  SB_THREAT_TYPE_HIGH_CONFIDENCE_ALLOWLIST = 24,
  SB_THREAT_TYPE_MANAGED_POLICY_WARN = 26,
  SB_THREAT_TYPE_MANAGED_POLICY_BLOCK = 27,
  SB_THREAT_TYPE_URL_SCAM_WEB3 = 129,
};

// One row of the local database's list table.
struct ListInfo {
  ListInfo(bool fetch_updates,
           const std::string& filename,
           const ListIdentifier& list_id,
           SBThreatType sb_threat_type);
  ListInfo(const ListInfo&);
  ~ListInfo();

  bool fetch_updates() const { return fetch_updates_; }
  const std::string& filename() const { return filename_; }
  const ListIdentifier& list_id() const { return list_id_; }
  SBThreatType sb_threat_type() const { return sb_threat_type_; }

 private:
  bool fetch_updates_;
  std::string filename_;
  ListIdentifier list_id_;
  SBThreatType sb_threat_type_;
};
using ListInfos = std::vector<ListInfo>;

struct StoreAndHashPrefix {
  StoreAndHashPrefix(const ListIdentifier& list_id, const HashPrefixStr& hash_prefix);
  StoreAndHashPrefix(const StoreAndHashPrefix&);
  ~StoreAndHashPrefix();
  bool operator==(const StoreAndHashPrefix&) const = default;

  ListIdentifier list_id;
  HashPrefixStr hash_prefix;
};
using FullHashMatchMap = std::unordered_map<FullHashStr, std::vector<StoreAndHashPrefix>>;

class V4Database;

// Deletes a database on its task runner. Its weak pointers are invalidated
// first, on the sequence that lets it go (the manager's), where the replies
// bound to them are checked.
struct V4DatabaseDeleter {
  V4DatabaseDeleter();
  explicit V4DatabaseDeleter(scoped_refptr<base::SequencedTaskRunner> task_runner);
  V4DatabaseDeleter(V4DatabaseDeleter&&);
  V4DatabaseDeleter& operator=(V4DatabaseDeleter&&);
  ~V4DatabaseDeleter();
  void operator()(V4Database* database) const;

  scoped_refptr<base::SequencedTaskRunner> task_runner;
};
using V4DatabasePtr = std::unique_ptr<V4Database, V4DatabaseDeleter>;
using StoreMap = std::unordered_map<ListIdentifier, V4StorePtr, ListIdentifierHash>;
using NewDatabaseReadyCallback = base::OnceCallback<void(V4DatabasePtr)>;
using DatabaseUpdatedCallback = base::OnceClosure;
using ListUpdateResponses = std::vector<std::unique_ptr<ListUpdateResponse>>;

// Makes the stores; tests install their own.
class V4StoreFactory {
 public:
  virtual ~V4StoreFactory() = default;
  virtual V4StorePtr CreateV4Store(const scoped_refptr<base::SequencedTaskRunner>& task_runner,
                                   const base::FilePath& store_path);
};

class V4Database {
 public:
  // Posts the creation to `db_task_runner`; `callback` runs on the calling
  // sequence with the new database, or never when the store directory
  // cannot be made.
  static void Create(const scoped_refptr<base::SequencedTaskRunner>& db_task_runner,
                     const base::FilePath& base_path,
                     const ListInfos& list_infos,
                     NewDatabaseReadyCallback callback);
  // Null restores the default factory.
  static void RegisterStoreFactoryForTest(std::unique_ptr<V4StoreFactory> factory);

  V4Database(const scoped_refptr<base::SequencedTaskRunner>& db_task_runner,
             std::unique_ptr<StoreMap> store_map);
  V4Database(const V4Database&) = delete;
  V4Database& operator=(const V4Database&) = delete;
  virtual ~V4Database();

  // Applies each response to the store of its list; `callback` runs once all
  // stores of this answer are ready.
  void ApplyUpdate(ListUpdateResponses responses, DatabaseUpdatedCallback callback);
  std::unique_ptr<StoreStateMap> GetStoreStateMap();
  bool IsStoreAvailable(const ListIdentifier& identifier) const;
  virtual bool AreAllStoresAvailable(const StoreSet& stores) const;
  virtual bool AreAnyStoresAvailable(const StoreSet& stores) const;
  virtual void GetStoresMatchingFullHash(const std::vector<FullHashStr>& full_hashes,
                                         const StoreSet& stores,
                                         base::OnceCallback<void(FullHashMatchMap)> callback);
  virtual int64_t GetStoreSizeInBytes(const ListIdentifier& store) const;
  void ResetStores(const std::vector<ListIdentifier>& stores_to_reset);
  void VerifyChecksum(base::OnceCallback<void(const std::vector<ListIdentifier>&)> callback);
  void RecordFileSizeHistograms();
  void InvalidateWeakPtrs() { weak_factory_.InvalidateWeakPtrs(); }

  const StoreMap& store_map() const { return *store_map_; }

 private:
  static void CreateOnTaskRunner(const scoped_refptr<base::SequencedTaskRunner>& db_task_runner,
                                 const base::FilePath& base_path,
                                 const ListInfos& list_infos,
                                 const scoped_refptr<base::SequencedTaskRunner>& callback_runner,
                                 NewDatabaseReadyCallback callback);
  void UpdatedStoreReady(ListIdentifier identifier, V4StorePtr new_store);
  void RecordUpdateLatency();

  std::unique_ptr<StoreMap> store_map_;
  const scoped_refptr<base::SequencedTaskRunner> db_task_runner_;
  DatabaseUpdatedCallback db_updated_callback_;
  int pending_store_updates_ = 0;
  base::Time last_update_;
  SEQUENCE_CHECKER(sequence_checker_);  // the local database manager's
  base::WeakPtrFactory<V4Database> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_DATABASE_H_
