// Decides when asset discovery runs (AssetDiscoveryTask), for which
// Ethereum and Solana accounts and on which chains, and keeps the runs in a
// queue. A run asked for through the hub waits at least a minute after the
// last one and is refused while another is queued, unless told to bypass
// the limit; accounts the keyring adds are searched at once. NFTs are also
// searched on the extra NFT chains the user added as custom networks.
// Lives on the UI thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_MANAGER_H_

#include <list>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/browser/asset_discovery_task.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"

class PrefService;

namespace talvex_wallet {

class JsonRpcService;
class KeyringService;
class SimpleHashClient;
class ZelkoWalletService;

class AssetDiscoveryManager : public zelko_wallet::mojom::KeyringServiceObserver {
 public:
  using AccountAddresses = AssetDiscoveryTask::AddressesMap;
  using ChainIdsMap = AssetDiscoveryTask::ChainIdsMap;

  // EVM chains whose NFTs are searched once the user added them as custom
  // networks.
  static constexpr const char* kExtraNftChains[] = {"0xa4ba",  "0x64",        "0x116ea",
                                                    "0x2a15c308d", "0x44d", "0x144"};

  AssetDiscoveryManager(ZelkoWalletService* hub,
                        JsonRpcService* json_rpc_service,
                        KeyringService* keyring_service,
                        SimpleHashClient* simple_hash_client,
                        PrefService* prefs);
  AssetDiscoveryManager(const AssetDiscoveryManager&) = delete;
  AssetDiscoveryManager& operator=(const AssetDiscoveryManager&) = delete;
  ~AssetDiscoveryManager() override;

  // Ethereum: the chains with a balance-scanner contract, in text order;
  // Solana: mainnet.
  static const ChainIdsMap& GetFungibleSupportedChains();
  // The fungible chains plus the extra NFT chains the user has as custom
  // networks.
  ChainIdsMap GetNonFungibleSupportedChains() const;

  size_t queued_tasks_for_testing() const { return tasks_.size(); }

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
  void DiscoverAssets(const AccountAddresses& addresses);
  void FinishTask(AssetDiscoveryTask* task);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<ZelkoWalletService> hub_;
  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<SimpleHashClient> simple_hash_client_;
  const raw_ptr<PrefService> prefs_;
  // Oldest first; runs overlap.
  std::list<std::unique_ptr<AssetDiscoveryTask>> tasks_;
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};
  base::WeakPtrFactory<AssetDiscoveryManager> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_MANAGER_H_
