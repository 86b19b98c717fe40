/*
 * Runs several token searches side by side and folds their findings into one list for the hub.
 * DiscoverAssets starts three or four sources that share one barrier callback, and the run ends
 * when each of them has delivered once, so a source with nothing to do or a failed request still
 * delivers an empty list. Inside a source a second barrier waits for one answer per account, or
 * per account and chain, before a Merge method removes repeats and offers the tokens to the hub
 * through Add. Callbacks hold weak pointers to the task, so destroying it cuts the chain at
 * whatever step it has reached.
 */
#include "components/talvex_wallet/browser/asset_discovery_task.h"

#include <set>
#include <tuple>
#include <utility>

#include "base/barrier_callback.h"
#include "base/base64.h"
#include "base/feature_list.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

using Mint = std::array<uint8_t, 32>;

// Looks a coin up without inserting it; a coin that is missing reads the same as one with an empty
// list. The result is a reference, into `map` or to the static empty vector, so the map has to
// outlive its use.
const std::vector<std::string>& Entry(const std::map<mojom::CoinType, std::vector<std::string>>& map,
                                      mojom::CoinType coin) {
  static const std::vector<std::string> kNone;
  auto it = map.find(coin);
  return it == map.end() ? kNone : it->second;
}

// Two NFTs are the same when every field is: the de-duplication order.
struct NftFieldsLess {
  // std::tie makes a tuple of references, so comparing copies no strings, but the tuple must not
  // outlive `t`. A field left out here would make two NFTs that differ only in that field count as
  // one.
  static auto Fields(const mojom::BlockchainToken& t) {
    return std::tie(t.contract_address, t.name, t.logo, t.is_erc20, t.is_erc721, t.is_erc1155,
                    t.is_nft, t.is_spam, t.symbol, t.decimals, t.visible, t.token_id,
                    t.coingecko_id, t.chain_id, t.coin, t.spl_token_program, t.is_compressed);
  }
  // Both pointers are dereferenced unchecked; MergeDiscoveredNFTs drops null entries before they
  // reach the set.
  bool operator()(const mojom::BlockchainTokenPtr& a, const mojom::BlockchainTokenPtr& b) const {
    return Fields(*a) < Fields(*b);
  }
};

}  // namespace

AssetDiscoveryTask::AssetDiscoveryTask(ZelkoWalletService* hub,
                                       JsonRpcService* json_rpc_service,
                                       SimpleHashClient* simple_hash_client,
                                       PrefService* prefs)
    : hub_(hub),
      json_rpc_service_(json_rpc_service),
      simple_hash_client_(simple_hash_client),
      prefs_(prefs) {
  // Just these two are required: the RPC service and the NFT client are tested for null where a
  // source is about to use them.
  DCHECK(hub_);
  DCHECK(prefs_);
}

AssetDiscoveryTask::~AssetDiscoveryTask() {
  // Weak pointers to the task are tested on its own sequence, so it has to be destroyed there too;
  // otherwise a callback could pass its test while the object is going away.
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void AssetDiscoveryTask::ScheduleTask(const ChainIdsMap& fungible_chains,
                                      const ChainIdsMap& non_fungible_chains,
                                      const AddressesMap& addresses,
                                      base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The maps are copied into the posted call, so the caller's may go away at once. The hub
  // therefore hears of the start from the posted call and not from within ScheduleTask, and a task
  // destroyed before then reports no start either.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&AssetDiscoveryTask::DiscoverAssets,
                                weak_ptr_factory_.GetWeakPtr(), fungible_chains,
                                non_fungible_chains, addresses, std::move(callback)));
}

void AssetDiscoveryTask::DiscoverAssets(ChainIdsMap fungible_chains,
                                        ChainIdsMap non_fungible_chains,
                                        AddressesMap addresses,
                                        base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  hub_->OnDiscoverAssetsStarted();
  // These three references point into the by-value parameters, which live until this method
  // returns. Work that outlasts the method has to copy what it needs from them.
  const std::vector<std::string>& sol_addresses = Entry(addresses, mojom::CoinType::kSol);
  const std::vector<std::string>& eth_addresses = Entry(addresses, mojom::CoinType::kEth);
  const std::vector<std::string>& eth_chains = Entry(fungible_chains, mojom::CoinType::kEth);

  std::vector<std::string> ankr_chains;
  std::vector<std::string> registry_chains;
  // Each chain goes to exactly one of the two lists, so with the balance service on, no chain is
  // searched both ways. With chains A and B, where just A is in the Ankr set, A is asked of the
  // service and B of the registry.
  for (const std::string& chain_id : eth_chains) {
    (GetAnkrBlockchains().contains(chain_id) ? ankr_chains : registry_chains).push_back(chain_id);
  }
  const bool use_ankr =
      base::FeatureList::IsEnabled(features::kZelkoWalletAnkrBalancesFeature) &&
      !ankr_chains.empty();

  // The count must equal the number of sources started below: SPL tokens, registry ERC-20s and
  // NFTs make 3, and the balance service makes 4. With a higher count the run would never finish;
  // with a lower one it would be reported before the last source had delivered. A new source needs
  // its own place in this count on every path.
  TokensCallback deliver = base::BarrierCallback<Tokens>(
      use_ankr ? 4 : 3, base::BindOnce(&AssetDiscoveryTask::MergeDiscoveredAssets,
                                       weak_ptr_factory_.GetWeakPtr(), std::move(callback)));
  DiscoverSPLTokens(sol_addresses, deliver);
  if (use_ankr) {
    DiscoverAnkrTokens(eth_addresses, ankr_chains, deliver);
    DiscoverERC20sFromRegistry(registry_chains, eth_addresses, deliver);
  } else {
    // With the service off or without a chain for it, the registry search takes the whole chain
    // list, including chains the service could have covered.
    DiscoverERC20sFromRegistry(eth_chains, eth_addresses, deliver);
  }
  if (prefs_->GetBoolean(kNftDiscoveryEnabled)) {
    DiscoverNFTs(non_fungible_chains, eth_addresses, sol_addresses, deliver);
  } else {
    // The NFT place in the barrier is filled even when discovery is off. If the other sources have
    // already delivered, this call completes the run on the spot, with MergeDiscoveredAssets and
    // the caller's callback running inside it.
    deliver.Run(Tokens());
  }
}

// --- SPL tokens.

void AssetDiscoveryTask::DiscoverSPLTokens(const std::vector<std::string>& addresses,
                                           TokensCallback deliver) {
  // Addresses that do not decode to a 32-byte key are dropped here, before the requests are
  // counted. Three addresses with one unreadable give two owners, two requests and a barrier of
  // two.
  std::vector<Mint> owners;
  for (const std::string& address : addresses) {
    if (std::optional<std::array<uint8_t, 32>> key = DecodeBase58PublicKey(address)) {
      owners.push_back(*key);
    }
  }
  // Only mints the registry lists are kept: without a Solana list there is
  // nothing to ask the node for.
  if (owners.empty() || !json_rpc_service_ ||
      !BlockchainRegistry::GetInstance()->HasTokenList(kSolanaMainnet, mojom::CoinType::kSol)) {
    deliver.Run(Tokens());
    return;
  }
  auto collect = base::BarrierCallback<std::vector<Mint>>(
      owners.size(), base::BindOnce(&AssetDiscoveryTask::MergeDiscoveredSPLTokens,
                                    weak_ptr_factory_.GetWeakPtr(), std::move(deliver)));
  for (const Mint& owner : owners) {
    // Each request gets its own copy of `collect`, and all copies feed the same barrier. The reply
    // handler has to run it on failure as well, or the other owners' mints would never be merged.
    json_rpc_service_->GetSolanaTokenAccountsByOwner(
        std::vector<uint8_t>(owner.begin(), owner.end()), kSolanaMainnet,
        base::BindOnce(&AssetDiscoveryTask::OnGetSolanaTokenAccountsByOwner,
                       weak_ptr_factory_.GetWeakPtr(), collect));
  }
}

void AssetDiscoveryTask::OnGetSolanaTokenAccountsByOwner(
    base::RepeatingCallback<void(std::vector<Mint>)> deliver,
    const std::vector<SolanaAccountInfo>& accounts,
    mojom::SolanaProviderError error,
    const std::string& message) {
  // Stays empty on an error, and the empty list is still delivered so that this owner is counted.
  std::vector<Mint> mints;
  if (error == mojom::SolanaProviderError::kSuccess) {
    for (const SolanaAccountInfo& account : accounts) {
      // A token account starts with its mint; the amount is not looked at,
      // so an emptied account still names its token.
      std::optional<std::vector<uint8_t>> data = base::Base64Decode(account.data);
      // Bad base64 or fewer than 32 bytes skips just this account; the length test is what keeps
      // the copy below within the data.
      if (!data || data->size() < 32) {
        continue;
      }
      Mint mint;
      std::copy_n(data->begin(), 32, mint.begin());
      mints.push_back(mint);
    }
  }
  deliver.Run(std::move(mints));
}

void AssetDiscoveryTask::MergeDiscoveredSPLTokens(TokensCallback deliver,
                                                  std::vector<std::vector<Mint>> answers) {
  // The set folds mints that several owners or accounts share. They are encoded as base58 text
  // because the registry's `contract_address` is compared with them as a string.
  std::set<std::string> mints;
  for (const auto& answer : answers) {
    for (const Mint& mint : answer) {
      mints.insert(EncodeBase58(mint));
    }
  }
  BlockchainRegistry::GetInstance()->GetAllTokens(
      kSolanaMainnet, mojom::CoinType::kSol,
      base::BindOnce(&AssetDiscoveryTask::OnGetSolanaRegistryTokens,
                     weak_ptr_factory_.GetWeakPtr(), std::move(deliver), std::move(mints)));
}

void AssetDiscoveryTask::OnGetSolanaRegistryTokens(
    TokensCallback deliver,
    std::set<std::string> mints,
    std::vector<mojom::BlockchainTokenPtr> registry_tokens) {
  // Mints the registry does not list are left out.
  Tokens added;
  for (const auto& token : registry_tokens) {
    // The membership test comes first, so Add, which changes the user's list, is never called for
    // a registry token that no account names.
    if (mints.contains(token->contract_address) && Add(token)) {
      added.push_back(token.Clone());
    }
  }
  deliver.Run(std::move(added));
}

// --- Multichain balances.

void AssetDiscoveryTask::DiscoverAnkrTokens(const std::vector<std::string>& addresses,
                                            const std::vector<std::string>& chain_ids,
                                            TokensCallback deliver) {
  if (addresses.empty() || !json_rpc_service_) {
    deliver.Run(Tokens());
    return;
  }
  // One answer per address, each covering all of `chain_ids`. The early return above has already
  // dealt with an empty address list.
  auto collect = base::BarrierCallback<std::vector<mojom::AnkrAssetBalancePtr>>(
      addresses.size(), base::BindOnce(&AssetDiscoveryTask::MergeDiscoveredAnkrTokens,
                                       weak_ptr_factory_.GetWeakPtr(), std::move(deliver)));
  for (const std::string& address : addresses) {
    json_rpc_service_->GetAnkrTokensBalances(
        address, chain_ids,
        base::BindOnce(
            [](base::WeakPtr<AssetDiscoveryTask> task,
               base::RepeatingCallback<void(std::vector<mojom::AnkrAssetBalancePtr>)> collect,
               std::vector<mojom::AnkrAssetBalancePtr> balances, mojom::ProviderError error,
               const std::string& message) {
              // The weak pointer is an ordinary argument of this lambda, not the receiver of a
              // method, so the binding does not cancel the call by itself and the test has to be
              // made here.
              if (!task) {
                return;
              }
              // A non-empty message counts as a failure even beside a success code, and whatever
              // balances came with it are discarded. The emptied list still goes to the barrier.
              if (error != mojom::ProviderError::kSuccess || !message.empty()) {
                balances.clear();
              }
              collect.Run(std::move(balances));
            },
            weak_ptr_factory_.GetWeakPtr(), collect));
  }
}

void AssetDiscoveryTask::MergeDiscoveredAnkrTokens(
    TokensCallback deliver,
    std::vector<std::vector<mojom::AnkrAssetBalancePtr>> answers) {
  Tokens added;
  for (const auto& answer : answers) {
    for (const auto& balance : answer) {
      // No set of handled tokens is kept here: a token that two accounts hold is offered to Add
      // twice, and its result decides whether it enters the list.
      if (balance && balance->asset && Add(balance->asset)) {
        added.push_back(balance->asset.Clone());
      }
    }
  }
  deliver.Run(std::move(added));
}

// --- ERC-20 tokens of the registry.

void AssetDiscoveryTask::DiscoverERC20sFromRegistry(const std::vector<std::string>& chain_ids,
                                                    const std::vector<std::string>& addresses,
                                                    TokensCallback deliver) {
  if (addresses.empty() || !json_rpc_service_) {
    deliver.Run(Tokens());
    return;
  }
  // Tokens already listed are not asked for again.
  std::map<std::string, std::set<std::string>> listed;
  // Contract addresses are compared in lower case, because the same address may be written with
  // different capitals in the user's list and in the registry.
  for (const auto& token : hub_->GetAllUserAssetsSync()) {
    listed[token->chain_id].insert(base::ToLowerASCII(token->contract_address));
  }
  std::map<std::string, std::vector<std::string>> candidates;
  TokenLookup lookup;
  for (auto& [chain_id, tokens] :
       BlockchainRegistry::GetInstance()->GetEthTokenListMap(chain_ids)) {
    for (auto& token : tokens) {
      const std::string contract = token->contract_address;
      if (contract.empty() || listed[chain_id].contains(base::ToLowerASCII(contract))) {
        continue;
      }
      // `candidates` and `lookup` are filled together under the same chain id and the same
      // spelling of the contract. MergeDiscoveredERC20s finds the token again by that exact text,
      // so neither key may be changed alone.
      candidates[chain_id].push_back(contract);
      // A registry entry may come without a chain id; it takes that of the list it was found in.
      if (token->chain_id.empty()) {
        token->chain_id = chain_id;
      }
      lookup[chain_id][contract] = std::move(token);
    }
  }
  // One request per pair of account and chain that has candidates: two accounts and three such
  // chains make six. With no candidates the count is zero, and the barrier runs the merge at once
  // with no answers, so the source still delivers.
  auto collect = base::BarrierCallback<BalanceAnswer>(
      addresses.size() * candidates.size(),
      base::BindOnce(&AssetDiscoveryTask::MergeDiscoveredERC20s, weak_ptr_factory_.GetWeakPtr(),
                     std::move(lookup), std::move(deliver)));
  for (const std::string& address : addresses) {
    for (const auto& [chain_id, contracts] : candidates) {
      // The contracts are bound into the reply handler as well as sent, since results are matched
      // to them by position.
      json_rpc_service_->GetERC20TokenBalances(
          contracts, address, chain_id,
          base::BindOnce(&AssetDiscoveryTask::OnGetERC20TokenBalances,
                         weak_ptr_factory_.GetWeakPtr(), collect, chain_id, contracts));
    }
  }
}

void AssetDiscoveryTask::OnGetERC20TokenBalances(
    base::RepeatingCallback<void(BalanceAnswer)> deliver,
    const std::string& chain_id,
    const std::vector<std::string>& candidates,
    std::vector<mojom::ERC20BalanceResultPtr> balances,
    mojom::ProviderError error,
    const std::string& message) {
  BalanceAnswer answer;
  if (error == mojom::ProviderError::kSuccess) {
    // One result per requested contract, in request order; the requested
    // address is the one kept.
    for (size_t i = 0; i < balances.size() && i < candidates.size(); ++i) {
      const std::optional<std::string>& balance = balances[i]->balance;
      if (!balance) {
        continue;
      }
      // A missing balance, text that does not parse and zero are all treated as not held. For
      // contracts X, Y and Z with balances 0x0, 0x5 and none, just Y is kept.
      std::optional<Uint256> value = HexValueToUint256(*balance);
      if (value && *value != 0) {
        answer[chain_id].push_back(candidates[i]);
      }
    }
  }
  deliver.Run(std::move(answer));
}

void AssetDiscoveryTask::MergeDiscoveredERC20s(TokenLookup lookup,
                                               TokensCallback deliver,
                                               std::vector<BalanceAnswer> answers) {
  // A token several accounts hold is offered once.
  std::map<std::string, std::set<std::string>> handled;
  Tokens added;
  for (const BalanceAnswer& answer : answers) {
    for (const auto& [chain_id, contracts] : answer) {
      for (const std::string& contract : contracts) {
        // When two accounts hold the same contract on one chain, the second insert fails and the
        // entry is skipped; its token has already been moved out of `lookup`. The same address on
        // another chain has its own set and is handled separately.
        if (!handled[chain_id].insert(contract).second) {
          continue;
        }
        // operator[] creates a null entry for an unknown key, which the test below turns into a
        // skip.
        mojom::BlockchainTokenPtr& token = lookup[chain_id][contract];
        if (!token) {
          continue;
        }
        mojom::BlockchainTokenPtr taken = std::move(token);
        // Has to be set before Add, which hands the hub a clone; a later change would reach just
        // the reported copy.
        taken->visible = true;
        if (Add(taken)) {
          added.push_back(std::move(taken));
        }
      }
    }
  }
  deliver.Run(std::move(added));
}

// --- NFTs.

void AssetDiscoveryTask::DiscoverNFTs(const ChainIdsMap& chains,
                                      const std::vector<std::string>& eth_addresses,
                                      const std::vector<std::string>& sol_addresses,
                                      TokensCallback deliver) {
  // A coin without NFT chains takes no part.
  const std::vector<std::string>& eth_chains = Entry(chains, mojom::CoinType::kEth);
  const std::vector<std::string>& sol_chains = Entry(chains, mojom::CoinType::kSol);
  // These counts size the barrier and also bound the loops in `fetch`, which keeps the two in
  // step. Two Ethereum accounts with chains and three Solana accounts without any give 2 + 0
  // requests; if both are zero, the barrier completes at once with an empty result.
  const size_t eth_requests = eth_chains.empty() ? 0 : eth_addresses.size();
  const size_t sol_requests = sol_chains.empty() ? 0 : sol_addresses.size();
  if (!simple_hash_client_) {
    deliver.Run(Tokens());
    return;
  }
  auto collect = base::BarrierCallback<Tokens>(
      eth_requests + sol_requests,
      base::BindOnce(&AssetDiscoveryTask::MergeDiscoveredNFTs, weak_ptr_factory_.GetWeakPtr(),
                     std::move(deliver)));
  // Captures by reference, which holds because `fetch` is called just within this method; the
  // reply lambda inside it outlives the method and so binds its own copies.
  auto fetch = [&](const std::vector<std::string>& addresses, size_t count,
                   const std::vector<std::string>& chain_ids, mojom::CoinType coin) {
    for (size_t i = 0; i < count; ++i) {
      simple_hash_client_->FetchAllOwnedNfts(
          addresses[i], chain_ids, coin,
          base::BindOnce(
              [](base::WeakPtr<AssetDiscoveryTask> task,
                 base::RepeatingCallback<void(Tokens)> collect, Tokens nfts) {
                if (task) {
                  collect.Run(std::move(nfts));
                }
              },
              weak_ptr_factory_.GetWeakPtr(), collect));
    }
  };
  fetch(eth_addresses, eth_requests, eth_chains, mojom::CoinType::kEth);
  fetch(sol_addresses, sol_requests, sol_chains, mojom::CoinType::kSol);
}

void AssetDiscoveryTask::MergeDiscoveredNFTs(TokensCallback deliver, std::vector<Tokens> answers) {
  std::set<mojom::BlockchainTokenPtr, NftFieldsLess> seen;
  Tokens added;
  for (const Tokens& answer : answers) {
    for (const auto& nft : answer) {
      // The set owns clones, leaving the answers untouched. NFTs of one contract with different
      // token ids are distinct here, while an entry equal in every compared field is offered once.
      if (!nft || !seen.insert(nft.Clone()).second) {
        continue;
      }
      if (Add(nft)) {
        added.push_back(nft.Clone());
      }
    }
  }
  deliver.Run(std::move(added));
}

// --- The end of the run.

void AssetDiscoveryTask::MergeDiscoveredAssets(base::OnceClosure callback,
                                               std::vector<Tokens> lists) {
  // Lists are joined in the order the sources finished, so the order of tokens can differ between
  // runs. Nothing is added to the user's assets here; each source did that before delivering.
  Tokens added;
  for (Tokens& list : lists) {
    for (auto& token : list) {
      added.push_back(std::move(token));
    }
  }
  // The hub hears the result before the caller's callback runs, so the callback can count on the
  // completion having been announced.
  hub_->OnDiscoverAssetsCompleted(std::move(added));
  std::move(callback).Run();
}

bool AssetDiscoveryTask::Add(const mojom::BlockchainTokenPtr& token) {
  return hub_->AddUserAssetInternal(token.Clone());
}

}  // namespace talvex_wallet
