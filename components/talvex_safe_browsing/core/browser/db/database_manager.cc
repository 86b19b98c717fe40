/*
 * Runs the API-permission checks and ties the manager's deletion to its owning sequence.
 * CheckApiBlocklistUrl records a raw pointer to a new check in api_checks_ and hands ownership to
 * the reply callback; OnApiCheckResponse passes an answer on only while that pointer is still
 * recorded. Cancelling and stopping therefore just forget pointers, and the memory goes with the
 * replies. Start must come before checks, since without a full-hash manager every URL passes at
 * once.
 */
#include "components/talvex_safe_browsing/core/browser/db/database_manager.h"

#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_safe_browsing {

// static
void SafeBrowsingDatabaseManagerTraits::Destruct(const SafeBrowsingDatabaseManager* manager) {
  // The last reference can be dropped on any sequence, so deletion happens at once only on the
  // owning one and is posted there otherwise.
  if (manager->owning_task_runner()->RunsTasksInCurrentSequence()) {
    delete manager;
  } else {
    // The task owns the manager: dropped unrun at exit, it still frees it.
    manager->owning_task_runner()->PostTask(
        FROM_HERE, base::BindOnce([](std::unique_ptr<const SafeBrowsingDatabaseManager,
                                                     SafeBrowsingDatabaseManagerTraits::Deleter>) {},
                                  std::unique_ptr<const SafeBrowsingDatabaseManager,
                                                  SafeBrowsingDatabaseManagerTraits::Deleter>(
                                      manager)));
  }
}

// A named functor, because unique_ptr needs a deleter that the manager can befriend: its
// destructor is protected.
void SafeBrowsingDatabaseManagerTraits::Deleter::operator()(
    const SafeBrowsingDatabaseManager* manager) const {
  delete manager;
}

// owning_task_runner_ is declared before ui_task_runner_ and so initialised first; it copies the
// UI runner before the last initialiser moves from it.
SafeBrowsingDatabaseManager::SafeBrowsingDatabaseManager(
    scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
    scoped_refptr<base::SequencedTaskRunner> io_task_runner)
    : owning_task_runner_(base::FeatureList::IsEnabled(kTalvexSafeBrowsingOnUIThread)
                              ? ui_task_runner
                              : io_task_runner),
      ui_task_runner_(std::move(ui_task_runner)) {}

// The checks are owned by the replies bound to them, not by this set.
SafeBrowsingDatabaseManager::~SafeBrowsingDatabaseManager() = default;

// The set is ordered by check address, so finding a client takes a linear walk. One call forgets
// one check: a client with two pending needs two calls.
bool SafeBrowsingDatabaseManager::CancelApiCheck(Client* client) {
  for (auto it = api_checks_.begin(); it != api_checks_.end(); ++it) {
    if ((*it)->client == client) {
      // The reply still owns the check; forgetting it here means the reply
      // reaches nobody.
      api_checks_.erase(it);
      return true;
    }
  }
  LOG(ERROR) << "No API check of this client";
  base::debug::DumpWithoutCrashing();
  return false;
}

bool SafeBrowsingDatabaseManager::CheckApiBlocklistUrl(const GURL& url, Client* client) {
  if (!IsDatabaseReady() || !url.SchemeIsHTTPOrHTTPS() || !v4_get_hash_protocol_manager_) {
    return true;
  }
  auto check = std::make_unique<SafeBrowsingApiCheck>(url, client);
  // Recorded before the request goes out, so the reply finds it however early it comes. Moving the
  // unique_ptr into the callback leaves the address unchanged.
  api_checks_.insert(check.get());
  std::vector<std::string> list_client_states;
  GetListClientStates(*GetStoreStateMap(), &list_client_states);
  v4_get_hash_protocol_manager_->GetApiMetadata(
      url, list_client_states,
      base::BindOnce(&SafeBrowsingDatabaseManager::OnApiCheckResponse,
                     base_weak_factory_.GetWeakPtr(), std::move(check)));
  return false;
}

void SafeBrowsingDatabaseManager::OnApiCheckResponse(std::unique_ptr<SafeBrowsingApiCheck> check,
                                                     const ThreatMetadata& metadata) {
  // Membership decides whether the client may still be touched, as a cancelled client might be
  // gone. The entry is erased before the handler runs, while `check` keeps the URL alive until
  // this method returns.
  auto it = api_checks_.find(check.get());
  if (it == api_checks_.end()) return;
  api_checks_.erase(it);
  check->client->OnCheckApiBlocklistUrlResult(check->url, metadata);
}

void SafeBrowsingDatabaseManager::EnableLookupMechanismExperiment() {
  if (v4_get_hash_protocol_manager_) {
    v4_get_hash_protocol_manager_->SetLookupMechanismExperimentIsEnabled();
  }
}

void SafeBrowsingDatabaseManager::Start(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const V4ProtocolConfig& config) {
  v4_get_hash_protocol_manager_ = V4GetHashProtocolManager::Create(
      std::move(url_loader_factory), GetStoresForFullHashRequests(), config);
}

void SafeBrowsingDatabaseManager::Stop(bool shutdown) {
  // Every outstanding API check is answered with empty metadata.
  std::set<SafeBrowsingApiCheck*> checks;
  // Emptying the member first means that the loop walks a local set no handler can change.
  checks.swap(api_checks_);
  for (SafeBrowsingApiCheck* check : checks) {
    check->client->OnCheckApiBlocklistUrlResult(check->url, ThreatMetadata());
  }
  base_weak_factory_.InvalidateWeakPtrs();  // the replies own and free the checks
  v4_get_hash_protocol_manager_.reset();
}

void SafeBrowsingDatabaseManager::NotifyDatabaseUpdateFinished() {
  // A callback must not register another one from here: push_back could move the vector during the
  // walk.
  for (const base::RepeatingClosure& callback : update_callbacks_) callback.Run();
}

void SafeBrowsingDatabaseManager::RegisterDatabaseUpdatedCallback(base::RepeatingClosure callback) {
  update_callbacks_.push_back(std::move(callback));
}

}  // namespace talvex_safe_browsing
