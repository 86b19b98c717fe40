/*
 * Two triggers meet in DiscoverAssets: a request through DiscoverAssetsOnAllSupportedChains, which
 * first passes the queue and time checks, and accounts reported by the keyring, which skip both.
 * Each call there queues a new AssetDiscoveryTask and starts it, and FinishTask drops it once its
 * callback runs. The time of the last limited run is kept in the preferences, not in this object.
 */
#include "components/talvex_wallet/browser/asset_discovery_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/strings/string_util.h"
#include "base/time/time.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

constexpr base::TimeDelta kRateLimit = base::Minutes(1);

}  // namespace

AssetDiscoveryManager::AssetDiscoveryManager(ZelkoWalletService* hub,
                                             JsonRpcService* json_rpc_service,
                                             KeyringService* keyring_service,
                                             SimpleHashClient* simple_hash_client,
                                             PrefService* prefs)
    : hub_(hub),
      json_rpc_service_(json_rpc_service),
      keyring_service_(keyring_service),
      simple_hash_client_(simple_hash_client),
      prefs_(prefs) {
  // Without a keyring the receiver stays unbound and only direct requests start runs.
  if (keyring_service_) {
    keyring_service_->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
  }
}

// The weak pointer factory is declared last and so destroyed first: a finish callback that comes
// later does nothing.
AssetDiscoveryManager::~AssetDiscoveryManager() = default;

// static
const AssetDiscoveryManager::ChainIdsMap& AssetDiscoveryManager::GetFungibleSupportedChains() {
  static const ChainIdsMap* const chains = [] {
    // Built on first use and never freed, so the returned reference stays valid until the process
    // ends.
    auto* map = new ChainIdsMap();
    std::vector<std::string>& eth = (*map)[mojom::CoinType::kEth];
    for (const auto& [chain_id, contract] : GetEthBalanceScannerContractAddresses()) {
      eth.push_back(chain_id);
    }
    (*map)[mojom::CoinType::kSol] = {AssetDiscoveryTask::kSolanaMainnet};
    return map;
  }();
  return *chains;
}

AssetDiscoveryManager::ChainIdsMap AssetDiscoveryManager::GetNonFungibleSupportedChains() const {
  ChainIdsMap chains = GetFungibleSupportedChains();
  // A copy, because the loop below appends to the list it was taken from.
  const std::vector<std::string> supported = chains[mojom::CoinType::kEth];
  const std::vector<std::string> extra(std::begin(kExtraNftChains), std::end(kExtraNftChains));
  for (const std::string& chain_id : CustomChainsExist(prefs_, extra, mojom::CoinType::kEth)) {
    if (std::find(supported.begin(), supported.end(), chain_id) == supported.end()) {
      chains[mojom::CoinType::kEth].push_back(chain_id);
    }
  }
  return chains;
}

void AssetDiscoveryManager::DiscoverAssetsOnAllSupportedChains(const AccountAddresses& addresses,
                                                               bool bypass_rate_limit) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!bypass_rate_limit) {
    if (!tasks_.empty()) {
      return;
    }
    const base::Time last = prefs_->GetTime(kLastDiscoveredAssetsAt);
    // With a last run at 12:00:00, a request at 12:00:30 compares 11:59:30 with 12:00:00 and is
    // refused; at 12:01:00 the two are equal and it goes on. A null time means no limited run was
    // recorded.
    if (!last.is_null() && base::Time::Now() - kRateLimit < last) {
      return;
    }
    // Stamped at the start, so the minute does not count from the run's end. Runs that bypass the
    // limit leave the time as it was.
    prefs_->SetTime(kLastDiscoveredAssetsAt, base::Time::Now());
  }
  DiscoverAssets(addresses);
}

void AssetDiscoveryManager::AccountsAdded(std::vector<mojom::AccountInfoPtr> accounts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  AccountAddresses addresses;
  for (const auto& account : accounts) {
    const mojom::CoinType coin = account->account_id->coin;
    if (coin == mojom::CoinType::kEth || coin == mojom::CoinType::kSol) {
      addresses[coin].push_back(account->address);
    }
  }
  // Accounts of other coins alone leave the map empty, and no run is queued.
  if (!addresses.empty()) {
    DiscoverAssets(addresses);
  }
}

void AssetDiscoveryManager::DiscoverAssets(const AccountAddresses& addresses) {
  auto task = std::make_unique<AssetDiscoveryTask>(hub_, json_rpc_service_, simple_hash_client_,
                                                   prefs_);
  AssetDiscoveryTask* raw = task.get();
  // Queued before it starts: a run without accounts can end at once, and FinishTask must then find
  // it in the list.
  tasks_.push_back(std::move(task));
  raw->ScheduleTask(GetFungibleSupportedChains(), GetNonFungibleSupportedChains(), addresses,
                    base::BindOnce(&AssetDiscoveryManager::FinishTask,
                                   weak_ptr_factory_.GetWeakPtr(), raw));
}

// The task that finished leaves the queue, not the oldest one: an older run
// still waiting for answers keeps running and reports when it ends.
void AssetDiscoveryManager::FinishTask(AssetDiscoveryTask* task) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Removing the entry destroys the task, so a task must not touch its own members after running
  // its callback.
  tasks_.remove_if([task](const std::unique_ptr<AssetDiscoveryTask>& queued) {
    return queued.get() == task;
  });
}

}  // namespace talvex_wallet
