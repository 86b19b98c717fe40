// One run of asset discovery: for the given Ethereum and Solana addresses it
// finds the fungible tokens the accounts hold (ERC-20 tokens of the registry
// through each chain's balance-scanner contract, optionally the multichain
// balance service, and SPL token accounts on Solana mainnet matched against
// the registry's Solana list) and, when NFT discovery is switched on, their
// NFTs through the NFT data client. Tokens not yet in the user's asset list
// are added through the hub, which hears when the run starts and which
// tokens it added.
//
// A failed request counts as nothing found; the run always ends unless the
// task is destroyed first, in which case nothing is reported and the
// completion callback never runs.
//
// Lives on the sequence that made it (the UI thread).
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_TASK_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_TASK_H_

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/browser/solana_response_parser.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

class PrefService;

namespace talvex_wallet {

class JsonRpcService;
class SimpleHashClient;
class ZelkoWalletService;

class AssetDiscoveryTask {
 public:
  // Coin -> chain ids, and coin -> account addresses.
  using ChainIdsMap = std::map<zelko_wallet::mojom::CoinType, std::vector<std::string>>;
  using AddressesMap = std::map<zelko_wallet::mojom::CoinType, std::vector<std::string>>;
  using Tokens = std::vector<zelko_wallet::mojom::BlockchainTokenPtr>;

  // The Solana mainnet chain, where SPL tokens are searched.
  static constexpr char kSolanaMainnet[] = "0x65";

  // Nothing is owned; every pointer but the hub and `prefs` may be null
  // (that source then finds nothing).
  AssetDiscoveryTask(ZelkoWalletService* hub,
                     JsonRpcService* json_rpc_service,
                     SimpleHashClient* simple_hash_client,
                     PrefService* prefs);
  AssetDiscoveryTask(const AssetDiscoveryTask&) = delete;
  AssetDiscoveryTask& operator=(const AssetDiscoveryTask&) = delete;
  ~AssetDiscoveryTask();

  // Posts the run; returns at once. Only the Ethereum entry of
  // `fungible_chains` is read (Solana tokens are always searched on
  // mainnet); `non_fungible_chains` gives the NFT chains of both coins.
  void ScheduleTask(const ChainIdsMap& fungible_chains,
                    const ChainIdsMap& non_fungible_chains,
                    const AddressesMap& addresses,
                    base::OnceClosure callback);

 private:
  using TokensCallback = base::RepeatingCallback<void(Tokens)>;
  // Chain id -> contract addresses with a non-zero balance.
  using BalanceAnswer = std::map<std::string, std::vector<std::string>>;
  using TokenLookup =
      std::map<std::string, std::map<std::string, zelko_wallet::mojom::BlockchainTokenPtr>>;

  void DiscoverAssets(ChainIdsMap fungible_chains,
                      ChainIdsMap non_fungible_chains,
                      AddressesMap addresses,
                      base::OnceClosure callback);

  void DiscoverSPLTokens(const std::vector<std::string>& addresses, TokensCallback deliver);
  void OnGetSolanaTokenAccountsByOwner(
      base::RepeatingCallback<void(std::vector<std::array<uint8_t, 32>>)> deliver,
      const std::vector<SolanaAccountInfo>& accounts,
      zelko_wallet::mojom::SolanaProviderError error,
      const std::string& message);
  void MergeDiscoveredSPLTokens(TokensCallback deliver,
                                std::vector<std::vector<std::array<uint8_t, 32>>> mints);
  void OnGetSolanaRegistryTokens(TokensCallback deliver,
                                 std::set<std::string> mints,
                                 std::vector<zelko_wallet::mojom::BlockchainTokenPtr> tokens);

  void DiscoverAnkrTokens(const std::vector<std::string>& addresses,
                          const std::vector<std::string>& chain_ids,
                          TokensCallback deliver);
  void MergeDiscoveredAnkrTokens(
      TokensCallback deliver,
      std::vector<std::vector<zelko_wallet::mojom::AnkrAssetBalancePtr>> answers);

  void DiscoverERC20sFromRegistry(const std::vector<std::string>& chain_ids,
                                  const std::vector<std::string>& addresses,
                                  TokensCallback deliver);
  void OnGetERC20TokenBalances(base::RepeatingCallback<void(BalanceAnswer)> deliver,
                               const std::string& chain_id,
                               const std::vector<std::string>& candidates,
                               std::vector<zelko_wallet::mojom::ERC20BalanceResultPtr> balances,
                               zelko_wallet::mojom::ProviderError error,
                               const std::string& message);
  void MergeDiscoveredERC20s(TokenLookup lookup,
                             TokensCallback deliver,
                             std::vector<BalanceAnswer> answers);

  void DiscoverNFTs(const ChainIdsMap& chains,
                    const std::vector<std::string>& eth_addresses,
                    const std::vector<std::string>& sol_addresses,
                    TokensCallback deliver);
  void MergeDiscoveredNFTs(TokensCallback deliver, std::vector<Tokens> answers);

  void MergeDiscoveredAssets(base::OnceClosure callback, std::vector<Tokens> lists);

  // Adds a copy of `token` through the hub; true when it was new.
  bool Add(const zelko_wallet::mojom::BlockchainTokenPtr& token);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<ZelkoWalletService> hub_;
  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<SimpleHashClient> simple_hash_client_;
  const raw_ptr<PrefService> prefs_;
  base::WeakPtrFactory<AssetDiscoveryTask> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_DISCOVERY_TASK_H_
