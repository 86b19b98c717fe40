/*
 * Holds one store per list and divides the work between two sequences: the owner's, where the
 * store map is read and changed, and the database task runner, where stores are created and
 * updates prepared. Create() builds everything on the runner and hands the database back to the
 * calling sequence. ApplyUpdate() has each store make a successor on the runner, and
 * UpdatedStoreReady() swaps it in on the owner's sequence. Tasks carry raw store pointers, which
 * holds only because replaced stores and the database itself are destroyed on that same runner,
 * behind the tasks already queued.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"

#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/field_trial_params.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"

namespace talvex_safe_browsing {

namespace {

// Made on first use unless a test registered its own, and owned through this raw pointer.
V4StoreFactory* g_store_factory = nullptr;

V4StoreFactory* GetStoreFactory() {
  if (!g_store_factory) g_store_factory = new V4StoreFactory();
  return g_store_factory;
}

// 0 when the directory is there, 9 when a plain file stands in its place,
// else 1.
int CreateDirectoryResult(const base::FilePath& path) {
  // Asked first because PathExists() is true for a directory as well.
  if (base::DirectoryExists(path)) return 0;
  if (base::PathExists(path)) return 9;
  return base::CreateDirectory(path) ? 0 : 1;
}

}  // namespace

ListInfo::ListInfo(bool fetch_updates,
                   const std::string& filename,
                   const ListIdentifier& list_id,
                   SBThreatType sb_threat_type)
    : fetch_updates_(fetch_updates),
      filename_(filename),
      list_id_(list_id),
      sb_threat_type_(sb_threat_type) {}
ListInfo::ListInfo(const ListInfo&) = default;
ListInfo::~ListInfo() = default;

StoreAndHashPrefix::StoreAndHashPrefix(const ListIdentifier& list_id,
                                       const HashPrefixStr& hash_prefix)
    : list_id(list_id), hash_prefix(hash_prefix) {}
StoreAndHashPrefix::StoreAndHashPrefix(const StoreAndHashPrefix&) = default;
StoreAndHashPrefix::~StoreAndHashPrefix() = default;

V4StorePtr V4StoreFactory::CreateV4Store(
    const scoped_refptr<base::SequencedTaskRunner>& task_runner,
    const base::FilePath& store_path) {
  return V4Store::Create(task_runner, store_path);
}

// static
void V4Database::RegisterStoreFactoryForTest(std::unique_ptr<V4StoreFactory> factory) {
  // Takes ownership of the new factory. Passing null brings back the default one, which
  // GetStoreFactory() makes on the next call. Register before Create(), since the stores are made
  // later on the database runner.
  delete g_store_factory;
  g_store_factory = factory.release();
}

// static
void V4Database::Create(const scoped_refptr<base::SequencedTaskRunner>& db_task_runner,
                        const base::FilePath& base_path,
                        const ListInfos& list_infos,
                        NewDatabaseReadyCallback callback) {
  // The current sequence is captured here, on the caller's side; asked for inside the task, it
  // would be the database runner and the callback would run there.
  db_task_runner->PostTask(
      FROM_HERE, base::BindOnce(&V4Database::CreateOnTaskRunner, db_task_runner, base_path,
                                list_infos, base::SequencedTaskRunner::GetCurrentDefault(),
                                std::move(callback)));
}

// static
void V4Database::CreateOnTaskRunner(
    const scoped_refptr<base::SequencedTaskRunner>& db_task_runner,
    const base::FilePath& base_path,
    const ListInfos& list_infos,
    const scoped_refptr<base::SequencedTaskRunner>& callback_runner,
    NewDatabaseReadyCallback callback) {
  int result = CreateDirectoryResult(base_path);
  base::UmaHistogramExactLinear("SafeBrowsing.V4Database.DirectoryCreationResult", result, 18);
  if (result == 9) {
    // A plain file where the directory belongs: it is ours to replace.
    (void)base::DeleteFile(base_path);
    result = CreateDirectoryResult(base_path);
    base::UmaHistogramExactLinear("SafeBrowsing.V4Database.DirectoryCreationResultAfterRetry",
                                  result, 18);
  }
  // Without a directory the callback is dropped unrun, so the caller gets no database and no
  // notice.
  if (!base::DirectoryExists(base_path)) return;

  auto store_map = std::make_unique<StoreMap>();
  store_map->max_load_factor(1.0f);
  for (const ListInfo& list_info : list_infos) {
    // Such a list has no entry in the map, and IsStoreAvailable() reports it as unavailable.
    if (!list_info.fetch_updates()) continue;
    const base::FilePath store_path = base_path.Append(list_info.filename());
    V4StorePtr store = GetStoreFactory()->CreateV4Store(db_task_runner, store_path);
    // emplace() keeps the first store when two entries share a list id.
    store_map->emplace(list_info.list_id(), std::move(store));
  }
  // The deleter carries the runner, so dropping the pointer on another sequence sends the deletion
  // back to it.
  V4DatabasePtr database(new V4Database(db_task_runner, std::move(store_map)),
                         V4DatabaseDeleter(db_task_runner));
  callback_runner->PostTask(FROM_HERE, base::BindOnce(std::move(callback), std::move(database)));
}

V4Database::V4Database(const scoped_refptr<base::SequencedTaskRunner>& db_task_runner,
                       std::unique_ptr<StoreMap> store_map)
    : store_map_(std::move(store_map)), db_task_runner_(db_task_runner) {
  // Made on the database task runner, used on the manager's sequence.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

V4Database::~V4Database() {
  db_updated_callback_.Reset();
  store_map_->clear();
}

V4DatabaseDeleter::V4DatabaseDeleter() = default;
V4DatabaseDeleter::V4DatabaseDeleter(scoped_refptr<base::SequencedTaskRunner> task_runner)
    : task_runner(std::move(task_runner)) {}
V4DatabaseDeleter::V4DatabaseDeleter(V4DatabaseDeleter&&) = default;
V4DatabaseDeleter& V4DatabaseDeleter::operator=(V4DatabaseDeleter&&) = default;
V4DatabaseDeleter::~V4DatabaseDeleter() = default;

void V4DatabaseDeleter::operator()(V4Database* database) const {
  if (!database) return;
  // Done before the deletion is posted, so that an update reply already on its way to
  // UpdatedStoreReady() finds no database while the deletion waits. Posting also queues the
  // deletion behind earlier tasks that still use raw store pointers.
  database->InvalidateWeakPtrs();
  if (!task_runner || task_runner->RunsTasksInCurrentSequence()) {
    delete database;
    return;
  }
  // The task owns the database: when the runner refuses it (it has shut
  // down) or drops it unrun at exit, the database goes with the task
  // instead of being leaked.
  task_runner->PostTask(FROM_HERE, base::BindOnce([](std::unique_ptr<V4Database>) {},
                                                  std::unique_ptr<V4Database>(database)));
}

// Starts one task per list that changed and runs `callback` once, after the last of them reports
// back. One update at a time: a second call would replace the callback kept for the first. With
// three responses, one for an unknown list and one whose state is unchanged, just one update is
// pending.
void V4Database::ApplyUpdate(ListUpdateResponses responses, DatabaseUpdatedCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  db_updated_callback_ = std::move(callback);
  const scoped_refptr<base::SequencedTaskRunner> current =
      base::SequencedTaskRunner::GetCurrentDefault();
  for (std::unique_ptr<ListUpdateResponse>& response : responses) {
    const ListIdentifier identifier(*response);
    auto it = store_map_->find(identifier);
    if (it == store_map_->end()) {
      LOG(ERROR) << "An update for a list without a store";
      base::debug::DumpWithoutCrashing();
      continue;
    }
    V4Store* old_store = it->second.get();
    // The store already has this state, so there is nothing to apply and nothing to wait for.
    if (old_store->state() == response->new_client_state()) continue;
    // Replies arrive on this same sequence, so none can run before the loop ends and the count
    // cannot drop to zero too early.
    ++pending_store_updates_;
    UpdatedStoreReadyCallback ready =
        base::BindOnce(&V4Database::UpdatedStoreReady, weak_factory_.GetWeakPtr(), identifier);
    // Unretained: the old store stays in the map until its reply swaps it out, and it is then
    // destroyed on this runner, after this task.
    db_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&V4Store::ApplyUpdate, base::Unretained(old_store),
                                  std::move(response), current, std::move(ready)));
  }
  if (pending_store_updates_ == 0) {
    // Posted instead of run directly, so the caller's callback does not run inside ApplyUpdate()
    // even when there was nothing to do.
    current->PostTask(FROM_HERE, std::move(db_updated_callback_));
    db_updated_callback_.Reset();
    RecordUpdateLatency();
  }
}

void V4Database::UpdatedStoreReady(ListIdentifier identifier, V4StorePtr new_store) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A null store means the update failed: the old store stays in use, but the reply still counts
  // towards completion.
  if (new_store) {
    auto it = store_map_->find(identifier);
    if (it != store_map_->end()) it->second.swap(new_store);
    // `new_store` now holds the old store, destroyed on its task runner.
  }
  --pending_store_updates_;
  if (pending_store_updates_ == 0 && db_updated_callback_) {
    // Moved to a local and run last, because the callback may start another update, which sets the
    // member again, or destroy this database.
    DatabaseUpdatedCallback callback = std::move(db_updated_callback_);
    RecordUpdateLatency();
    std::move(callback).Run();
  }
}

void V4Database::RecordUpdateLatency() {
  const base::Time now = base::Time::Now();
  // The first finished update has no predecessor and only sets the time; later ones record the
  // interval since the one before.
  if (!last_update_.is_null()) {
    base::UmaHistogramCustomTimes("SafeBrowsing.V4Database.UpdateLatency", now - last_update_,
                                  base::Milliseconds(1), base::Hours(5), 50);
  }
  last_update_ = now;
}

std::unique_ptr<StoreStateMap> V4Database::GetStoreStateMap() {
  auto map = std::make_unique<StoreStateMap>();
  for (const auto& [identifier, store] : *store_map_) map->emplace(identifier, store->state());
  return map;
}

bool V4Database::IsStoreAvailable(const ListIdentifier& identifier) const {
  auto it = store_map_->find(identifier);
  return it != store_map_->end() && it->second->IsStoreValid();
}

// An empty set gives true here and false in AreAnyStoresAvailable().
bool V4Database::AreAllStoresAvailable(const StoreSet& stores) const {
  for (const ListIdentifier& id : stores) {
    if (!IsStoreAvailable(id)) return false;
  }
  return true;
}

bool V4Database::AreAnyStoresAvailable(const StoreSet& stores) const {
  for (const ListIdentifier& id : stores) {
    if (IsStoreAvailable(id)) return true;
  }
  return false;
}

int64_t V4Database::GetStoreSizeInBytes(const ListIdentifier& store) const {
  auto it = store_map_->find(store);
  return it == store_map_->end() ? 0 : it->second->file_size();
}

namespace {

using StorePairs = std::vector<std::pair<ListIdentifier, V4Store*>>;

// Maps each full hash to the lists that matched, with the prefix that matched in each. A hash
// found in two lists has two entries, and a hash found in none has no key at all. The function
// touches only the stores passed in, never the map, so it can run on either sequence.
FullHashMatchMap MatchFullHashes(const std::vector<FullHashStr>& full_hashes,
                                 const StorePairs& pairs) {
  FullHashMatchMap matches;
  for (const auto& [identifier, store] : pairs) {
    for (const FullHashStr& full_hash : full_hashes) {
      HashPrefixStr prefix = store->FindPrefix(full_hash);
      if (!prefix.empty()) matches[full_hash].emplace_back(identifier, prefix);
    }
  }
  return matches;
}

}  // namespace

void V4Database::GetStoresMatchingFullHash(const std::vector<FullHashStr>& full_hashes,
                                           const StoreSet& stores,
                                           base::OnceCallback<void(FullHashMatchMap)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StorePairs pairs;
  // Stores are picked here because the map belongs to this sequence. Unavailable lists are skipped
  // without notice, so no match does not prove that a list was consulted.
  for (const ListIdentifier& identifier : stores) {
    if (!IsStoreAvailable(identifier)) continue;
    pairs.emplace_back(identifier, store_map_->at(identifier).get());
  }
  // With this on, the search runs on the database runner and the callback comes back later to this
  // sequence; otherwise the callback has already run when this method returns. Callers must cope
  // with both orders.
  if (IsAsyncLookupEnabled()) {
    db_task_runner_->PostTaskAndReplyWithResult(
        FROM_HERE, base::BindOnce(&MatchFullHashes, full_hashes, std::move(pairs)),
        std::move(callback));
    return;
  }
  std::move(callback).Run(MatchFullHashes(full_hashes, pairs));
}

void V4Database::ResetStores(const std::vector<ListIdentifier>& stores_to_reset) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const ListIdentifier& identifier : stores_to_reset) {
    auto it = store_map_->find(identifier);
    // Reset in place: the entry stays in the map, and an id without a store is ignored.
    if (it != store_map_->end()) it->second->Reset();
  }
}

namespace {

std::vector<ListIdentifier> VerifyChecksums(const StorePairs& pairs) {
  std::vector<ListIdentifier> failed;
  for (const auto& [identifier, store] : pairs) {
    if (!store->VerifyChecksum()) failed.push_back(identifier);
  }
  return failed;
}

}  // namespace

void V4Database::VerifyChecksum(
    base::OnceCallback<void(const std::vector<ListIdentifier>&)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StorePairs pairs;
  // Takes each store, valid or not, unlike GetStoresMatchingFullHash(), which leaves out the
  // unavailable ones.
  for (const auto& [identifier, store] : *store_map_) pairs.emplace_back(identifier, store.get());
  db_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&VerifyChecksums, std::move(pairs)),
      base::BindOnce(
          [](base::WeakPtr<V4Database> database,
             base::OnceCallback<void(const std::vector<ListIdentifier>&)> callback,
             std::vector<ListIdentifier> failed) {
            // If the database was dropped in the meantime, the result is discarded and the
            // callback never runs. Lookups make no such check.
            if (database) std::move(callback).Run(failed);
          },
          weak_factory_.GetWeakPtr(), std::move(callback)));
}

void V4Database::RecordFileSizeHistograms() {
  int64_t total = 0;
  for (const auto& [identifier, store] : *store_map_) {
    // RecordFileSize() records the store's own size and returns it for the sum.
    total += store->RecordFileSize("SafeBrowsing.V4Database.Size");
  }
  // The total is reported in two units: 3145728 bytes count as 3072 here and as 3 in the linear
  // histogram, where 51 and above share the overflow bucket.
  base::UmaHistogramCustomCounts("SafeBrowsing.V4Database.Size", static_cast<int>(total / 1024),
                                 1, 1000000, 50);
  base::UmaHistogramExactLinear("SafeBrowsing.V4Database.SizeLinear",
                                static_cast<int>(total / 1048576), 51);
}

}  // namespace talvex_safe_browsing
