// Asset discovery: finds the ERC-20 tokens of the registry that the user's
// Ethereum accounts hold, asking each chain's balance-scanner contract, and
// adds those not yet listed to the user's asset list; the hub tells its
// observers when a run starts and which tokens it added. A run asked for
// through the hub waits at least a minute after the last one unless told
// to bypass the limit; accounts the keyring adds are searched at once.
// Runs queue, one at a time. Lives on the UI thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_MANAGER_H_

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"

class PrefService;

namespace talvex_wallet {

class JsonRpcService;
class KeyringService;
class ZelkoWalletService;

class AssetDiscoveryManager : public zelko_wallet::mojom::KeyringServiceObserver {
 public:
  using AccountAddresses = std::map<zelko_wallet::mojom::CoinType, std::vector<std::string>>;

  AssetDiscoveryManager(ZelkoWalletService* hub,
                        JsonRpcService* json_rpc_service,
                        KeyringService* keyring_service,
                        PrefService* prefs);
  AssetDiscoveryManager(const AssetDiscoveryManager&) = delete;
  AssetDiscoveryManager& operator=(const AssetDiscoveryManager&) = delete;
  ~AssetDiscoveryManager() override;

  // Chains with a balance-scanner contract, in text order.
  static const std::vector<std::string>& GetFungibleSupportedChains();

  void DiscoverAssetsOnAllSupportedChains(const AccountAddresses& addresses,
                                          bool bypass_rate_limit);

  // zelko_wallet::mojom::KeyringServiceObserver:
  void AccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts) override;
  void WalletCreated() override {}
  void WalletRestored() override {}
  void WalletReset() override {}
  void Locked() override {}
  void Unlocked() override {}
  void BackedUp() override {}
  void AccountsChanged() override {}
  void AutoLockMinutesChanged() override {}
  void SelectedWalletAccountChanged(zelko_wallet::mojom::AccountInfoPtr account) override {}
  void SelectedDappAccountChanged(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::AccountInfoPtr account) override {}

 private:
  struct Run {
    std::vector<std::string> eth_addresses;
    size_t pending_requests = 0;
    std::vector<zelko_wallet::mojom::BlockchainTokenPtr> found;
  };

  void Enqueue(std::vector<std::string> eth_addresses);
  void StartNextRun();
  void OnBalances(std::string chain_id,
                  std::vector<zelko_wallet::mojom::BlockchainTokenPtr> candidates,
                  std::vector<zelko_wallet::mojom::ERC20BalanceResultPtr> balances,
                  zelko_wallet::mojom::ProviderError error,
                  const std::string& message);
  void FinishRunIfDone();

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<ZelkoWalletService> hub_;
  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<PrefService> prefs_;
  std::deque<Run> runs_;
  bool running_ = false;
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};
  base::WeakPtrFactory<AssetDiscoveryManager> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_MANAGER_H_
