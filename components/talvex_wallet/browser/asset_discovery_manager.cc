#include "components/talvex_wallet/browser/asset_discovery_manager.h"

#include <set>
#include <utility>

#include "base/strings/string_util.h"
#include "base/time/time.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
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
                                             PrefService* prefs)
    : hub_(hub),
      json_rpc_service_(json_rpc_service),
      keyring_service_(keyring_service),
      prefs_(prefs) {
  if (keyring_service_) {
    keyring_service_->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
  }
}

AssetDiscoveryManager::~AssetDiscoveryManager() = default;

// static
const std::vector<std::string>& AssetDiscoveryManager::GetFungibleSupportedChains() {
  static const std::vector<std::string>* const chains = [] {
    auto* list = new std::vector<std::string>();
    for (const auto& [chain_id, contract] : GetEthBalanceScannerContractAddresses()) {
      list->push_back(chain_id);
    }
    return list;
  }();
  return *chains;
}

void AssetDiscoveryManager::DiscoverAssetsOnAllSupportedChains(const AccountAddresses& addresses,
                                                               bool bypass_rate_limit) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!bypass_rate_limit) {
    const base::Time last = prefs_->GetTime(kLastDiscoveredAssetsAt);
    if (!runs_.empty() || (!last.is_null() && base::Time::Now() - last < kRateLimit)) {
      return;
    }
    prefs_->SetTime(kLastDiscoveredAssetsAt, base::Time::Now());
  }
  auto eth = addresses.find(mojom::CoinType::kEth);
  Enqueue(eth == addresses.end() ? std::vector<std::string>() : eth->second);
}

void AssetDiscoveryManager::AccountsAdded(std::vector<mojom::AccountInfoPtr> accounts) {
  std::vector<std::string> eth_addresses;
  for (const auto& account : accounts) {
    if (account->account_id->coin == mojom::CoinType::kEth) {
      eth_addresses.push_back(account->address);
    }
  }
  if (!eth_addresses.empty()) {
    Enqueue(std::move(eth_addresses));
  }
}

void AssetDiscoveryManager::Enqueue(std::vector<std::string> eth_addresses) {
  Run run;
  run.eth_addresses = std::move(eth_addresses);
  runs_.push_back(std::move(run));
  if (!running_) {
    StartNextRun();
  }
}

void AssetDiscoveryManager::StartNextRun() {
  if (runs_.empty()) {
    running_ = false;
    return;
  }
  running_ = true;
  hub_->OnDiscoverAssetsStarted();
  Run& run = runs_.front();
  // The tokens listed already are not searched for again.
  std::map<std::string, std::set<std::string>> listed;
  for (const auto& token : hub_->GetAllUserAssetsSync()) {
    if (token->coin == mojom::CoinType::kEth) {
      listed[base::ToLowerASCII(token->chain_id)].insert(
          base::ToLowerASCII(token->contract_address));
    }
  }
  if (json_rpc_service_) {
    auto token_lists =
        BlockchainRegistry::GetInstance()->GetEthTokenListMap(GetFungibleSupportedChains());
    for (auto& [chain_id, tokens] : token_lists) {
      std::vector<mojom::BlockchainTokenPtr> candidates;
      std::vector<std::string> contracts;
      for (auto& token : tokens) {
        if (!token->is_erc20 || token->contract_address.empty() ||
            listed[chain_id].contains(base::ToLowerASCII(token->contract_address))) {
          continue;
        }
        contracts.push_back(token->contract_address);
        candidates.push_back(std::move(token));
      }
      if (contracts.empty()) {
        continue;
      }
      for (const std::string& address : run.eth_addresses) {
        ++run.pending_requests;
        std::vector<mojom::BlockchainTokenPtr> copies;
        for (const auto& candidate : candidates) {
          copies.push_back(candidate.Clone());
        }
        json_rpc_service_->GetERC20TokenBalances(
            contracts, address, chain_id,
            base::BindOnce(&AssetDiscoveryManager::OnBalances, weak_ptr_factory_.GetWeakPtr(),
                           chain_id, std::move(copies)));
      }
    }
  }
  FinishRunIfDone();
}

void AssetDiscoveryManager::OnBalances(std::string chain_id,
                                       std::vector<mojom::BlockchainTokenPtr> candidates,
                                       std::vector<mojom::ERC20BalanceResultPtr> balances,
                                       mojom::ProviderError error,
                                       const std::string& message) {
  Run& run = runs_.front();
  --run.pending_requests;
  // A failed request counts as nothing found.
  if (error == mojom::ProviderError::kSuccess && balances.size() == candidates.size()) {
    for (size_t i = 0; i < balances.size(); ++i) {
      const std::optional<std::string>& balance = balances[i]->balance;
      if (!balance || balance->empty()) {
        continue;
      }
      std::optional<Uint256> value = HexValueToUint256(*balance);
      if (!value || *value == 0) {
        continue;
      }
      candidates[i]->chain_id = chain_id;
      candidates[i]->visible = true;
      const mojom::BlockchainTokenPtr copy = candidates[i].Clone();
      if (hub_->AddUserAssetInternal(std::move(candidates[i]))) {
        run.found.push_back(copy.Clone());
      }
    }
  }
  FinishRunIfDone();
}

void AssetDiscoveryManager::FinishRunIfDone() {
  if (runs_.empty() || runs_.front().pending_requests != 0) {
    return;
  }
  std::vector<mojom::BlockchainTokenPtr> found = std::move(runs_.front().found);
  runs_.pop_front();
  hub_->OnDiscoverAssetsCompleted(std::move(found));
  StartNextRun();
}

}  // namespace talvex_wallet
