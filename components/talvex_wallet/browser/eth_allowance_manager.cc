/*
 * Finds the token allowances granted by the wallet's Ethereum accounts by reading Approval logs,
 * and keeps the outcome in prefs so that later runs scan only newer blocks. A run asks each
 * supported chain with known token contracts for its block number, then starts one log query per
 * account. Each log reply merges the cached allowances with the new logs, and the last one writes
 * the cache and answers the callers. outstanding_chains_ counts chains whose queries are not yet
 * registered, and queries_ holds the rest of the progress. Callers arriving during a run share its
 * result.
 */
#include "components/talvex_wallet/browser/eth_allowance_manager.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/common/hash_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// Under each chain id the cache holds a dictionary of last scanned blocks, keyed by the approver's
// padded topic, and one list of allowances for all approvers together.
constexpr char kLastBlockNumber[] = "last_block_number";
constexpr char kAllowancesFound[] = "allowances_found";
constexpr char kContractAddress[] = "contract_address";
constexpr char kApproverAddress[] = "approver_address";
constexpr char kSpenderAddress[] = "spender_address";
constexpr char kAmount[] = "amount";

std::string MakeAllowanceKey(const std::string& contract,
                             const std::string& approver,
                             const std::string& spender) {
  return contract + "_" + approver + "_" + spender;
}

}  // namespace

// The two services may be null, in which case discovery answers with an empty list; prefs is used
// without a check and must not be null.
EthAllowanceManager::EthAllowanceManager(JsonRpcService* json_rpc_service,
                                         KeyringService* keyring_service,
                                         PrefService* prefs)
    : json_rpc_service_(json_rpc_service), keyring_service_(keyring_service), prefs_(prefs) {}

EthAllowanceManager::~EthAllowanceManager() = default;

// static
const std::vector<std::string>& EthAllowanceManager::SupportedChainIds() {
  // Allocated once and deliberately not freed, so no destructor runs at exit and the returned
  // reference stays valid.
  static const std::vector<std::string>* const chains =
      new std::vector<std::string>{"0x1", "0x89", "0xa86a", "0xa4ec", "0xa4b1", "0xa"};
  return *chains;
}

void EthAllowanceManager::DiscoverEthAllowancesOnAllSupportedChains(ResultCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  waiting_.push_back(std::move(callback));
  // A non-empty waiting list is the sign of a run in progress. A later caller only queues up and
  // is answered together with the first.
  if (waiting_.size() > 1) {
    return;
  }
  std::vector<std::string> accounts;
  if (keyring_service_) {
    for (const auto& account : keyring_service_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) {
        accounts.push_back(account->address);
      }
    }
  }
  if (accounts.empty() || !json_rpc_service_) {
    ReplyToPendingCallbacks({});
    return;
  }
  // Finished queries stay in the map after a run; left there, their old results would be merged
  // again.
  queries_.clear();
  outstanding_chains_ = 0;
  auto token_lists = BlockchainRegistry::GetInstance()->GetEthTokenListMap(SupportedChainIds());
  for (const std::string& chain_id : SupportedChainIds()) {
    auto list = token_lists.find(chain_id);
    if (list == token_lists.end()) {
      continue;
    }
    std::vector<std::string> contracts;
    for (const auto& token : list->second) {
      if (!token->contract_address.empty()) {
        contracts.push_back(token->contract_address);
      }
    }
    if (contracts.empty()) {
      continue;
    }
    ++outstanding_chains_;
    json_rpc_service_->GetBlockNumber(
        chain_id, base::BindOnce(&EthAllowanceManager::OnGetCurrentBlock,
                                 weak_ptr_factory_.GetWeakPtr(), chain_id, contracts, accounts));
  }
  if (outstanding_chains_ == 0) {
    ReplyToPendingCallbacks({});
  }
}

void EthAllowanceManager::OnGetCurrentBlock(const std::string& chain_id,
                                            const std::vector<std::string>& contracts,
                                            const std::vector<std::string>& accounts,
                                            Uint256 block_number,
                                            mojom::ProviderError error,
                                            const std::string& message) {
  // A chain without a block number registers no queries, so its cache entry stays untouched. The
  // merge must still be tried, as this may have been the last thing the run was waiting for.
  if (error != mojom::ProviderError::kSuccess) {
    --outstanding_chains_;
    MergeAllowancesIntoCache();
    return;
  }
  const std::string approval_topic = KeccakHash("Approval(address,address,uint256)");
  const base::Value::Dict& cache = prefs_->GetDict(kEthAllowancesCache);
  for (const std::string& account : accounts) {
    std::string approver_topic;
    if (!PadHexEncodedParameter(account, &approver_topic)) {
      continue;
    }
    // No query is removed during a run, so the map's size is an unused id, across chains as well.
    const int32_t id = static_cast<int32_t>(queries_.size());
    auto query = std::make_unique<LogQuery>();
    query->approver_topic = approver_topic;
    query->block_number = block_number;
    query->chain_id = chain_id;
    queries_[id] = std::move(query);

    base::Value::List addresses;
    for (const std::string& contract : contracts) {
      addresses.Append(contract);
    }
    base::Value::List topics;
    topics.Append(approval_topic);
    // The second topic restricts the logs to this account as the approver; the spender is left
    // open.
    topics.Append(approver_topic);
    std::string from_block = "earliest";
    const base::Value::Dict* chain = cache.FindDict(chain_id);
    const base::Value::Dict* last = chain ? chain->FindDict(kLastBlockNumber) : nullptr;
    const std::string* last_text = last ? last->FindString(approver_topic) : nullptr;
    if (last_text && !last_text->empty()) {
      if (std::optional<Uint256> scanned = HexValueToUint256(*last_text)) {
        // Scanning resumes one block after the last one covered: a stored "0x10" gives "0x11".
        // Without a readable stored block the scan starts at "earliest".
        from_block = Uint256ValueToHex(*scanned + 1);
      }
    }
    base::Value::Dict filter;
    filter.Set("address", std::move(addresses));
    filter.Set("topics", std::move(topics));
    filter.Set("fromBlock", from_block);
    filter.Set("toBlock", Uint256ValueToHex(block_number));
    json_rpc_service_->EthGetLogs(
        chain_id, std::move(filter),
        base::BindOnce(
            [](base::WeakPtr<EthAllowanceManager> self, int32_t id,
               const std::vector<EthLog>& logs, base::Value, mojom::ProviderError error,
               const std::string&) {
              // The weak pointer is an ordinary argument of the lambda, so it has to be tested
              // here; a bound method would have been cancelled automatically.
              if (self) {
                self->OnGetApprovalLogs(id, logs, error);
              }
            },
            weak_ptr_factory_.GetWeakPtr(), id));
  }
  // The count drops only once this chain's queries are in the map. Dropped earlier, a merge could
  // take the run for complete while queries were still being added.
  --outstanding_chains_;
}

void EthAllowanceManager::OnGetApprovalLogs(int32_t query_id,
                                            const std::vector<EthLog>& logs,
                                            mojom::ProviderError error) {
  auto it = queries_.find(query_id);
  if (it == queries_.end()) {
    MergeAllowancesIntoCache();
    return;
  }
  LogQuery& query = *it->second;
  // The approver's allowances found before on this chain.
  std::map<std::string, mojom::AllowanceInfoPtr> found;
  const base::Value::Dict* chain = prefs_->GetDict(kEthAllowancesCache).FindDict(query.chain_id);
  const base::Value::List* cached = chain ? chain->FindList(kAllowancesFound) : nullptr;
  // Cached allowances are loaded first because the log query covers only blocks after the last
  // scan, and because the merge replaces the chain's whole list. An entry not loaded here would be
  // lost from the cache.
  if (cached && chain->FindDict(kLastBlockNumber)) {
    for (const base::Value& entry : *cached) {
      if (!entry.is_dict()) {
        continue;
      }
      const std::string* contract = entry.GetDict().FindString(kContractAddress);
      const std::string* approver = entry.GetDict().FindString(kApproverAddress);
      const std::string* spender = entry.GetDict().FindString(kSpenderAddress);
      const std::string* amount = entry.GetDict().FindString(kAmount);
      if (!contract || !approver || !spender || !amount) {
        LOG(ERROR) << "Allowance cache: an entry without all its fields";
        continue;
      }
      if (!base::EqualsCaseInsensitiveASCII(*approver, query.approver_topic)) {
        continue;
      }
      found[MakeAllowanceKey(*contract, *approver, *spender)] = mojom::AllowanceInfo::New(
          *contract, *approver, *spender, *amount, query.chain_id);
    }
  }
  if (error == mojom::ProviderError::kSuccess) {
    std::vector<EthLog> sorted = logs;
    // Logs are applied in chain order, by block and then by position, so that the latest approval
    // for a key wins.
    std::sort(sorted.begin(), sorted.end(), [](const EthLog& a, const EthLog& b) {
      return std::tie(a.block_number, a.log_index) < std::tie(b.block_number, b.log_index);
    });
    for (const EthLog& log : sorted) {
      // Topics 1 and 2 are read below as approver and spender, so fewer than three topics cannot
      // be used.
      if (log.block_number == 0 || log.topics.size() < 3) {
        continue;
      }
      std::optional<Uint256> amount = HexValueToUint256(log.data);
      if (!amount) {
        continue;
      }
      const std::string key = MakeAllowanceKey(log.address, log.topics[1], log.topics[2]);
      // A zero amount revokes: an approval of 5 in block 10 followed by 0 in block 12 leaves no
      // entry, even if the allowance came from the cache.
      if (*amount == 0) {
        found.erase(key);
        continue;
      }
      found[key] = mojom::AllowanceInfo::New(log.address, log.topics[1], log.topics[2],
                                             log.data, query.chain_id);
    }
  } else {
    // A failed query still counts as done and passes on its cached allowances; the flag only keeps
    // its scanned block from advancing.
    query.failed = true;
  }
  for (auto& [key, allowance] : found) {
    query.results.push_back(std::move(allowance));
  }
  query.done = true;
  MergeAllowancesIntoCache();
}

void EthAllowanceManager::MergeAllowancesIntoCache() {
  // Called after every reply, but it goes on only when no chain is outstanding and all queries are
  // done. An empty waiting list means that nobody is left to answer.
  if (outstanding_chains_ != 0 || waiting_.empty()) {
    return;
  }
  for (const auto& [id, query] : queries_) {
    if (!query->done) {
      return;
    }
  }
  // Grouping by chain is needed because a chain's accounts share one stored list, which is written
  // in a single step. The pointers stay valid as long as queries_ is not changed.
  std::map<std::string, std::vector<const LogQuery*>> by_chain;
  for (const auto& [id, query] : queries_) {
    by_chain[query->chain_id].push_back(query.get());
  }
  std::vector<mojom::AllowanceInfoPtr> all;
  {
    // The update is confined to this block, so the pref change is complete before any callback
    // runs.
    ScopedDictPrefUpdate update(prefs_, kEthAllowancesCache);
    for (const auto& [chain_id, queries] : by_chain) {
      base::Value::Dict* chain = update->EnsureDict(chain_id);
      base::Value::Dict* last = chain->EnsureDict(kLastBlockNumber);
      base::Value::List list;
      for (const LogQuery* query : queries) {
        // A failed log read keeps the block scanned before.
        if (!query->failed) {
          last->Set(query->approver_topic, Uint256ValueToHex(query->block_number));
        }
        for (const auto& allowance : query->results) {
          list.Append(base::Value::Dict()
                          .Set(kContractAddress, allowance->contract_address)
                          .Set(kApproverAddress, allowance->approver_address)
                          .Set(kSpenderAddress, allowance->spender_address)
                          .Set(kAmount, allowance->amount));
          all.push_back(allowance.Clone());
        }
      }
      chain->Set(kAllowancesFound, std::move(list));
    }
  }
  ReplyToPendingCallbacks(std::move(all));
}

void EthAllowanceManager::ReplyToPendingCallbacks(
    std::vector<mojom::AllowanceInfoPtr> result) {
  // The list is moved out before any callback runs, so a callback may start a new discovery: it
  // finds an empty list and begins a fresh run.
  std::vector<ResultCallback> waiting = std::move(waiting_);
  waiting_.clear();
  for (ResultCallback& callback : waiting) {
    std::vector<mojom::AllowanceInfoPtr> copy;
    for (const auto& allowance : result) {
      // Allowance pointers are move-only, so each caller gets its own deep copy.
      copy.push_back(allowance.Clone());
    }
    std::move(callback).Run(std::move(copy));
  }
}

void EthAllowanceManager::Reset() {
  // Invalidating first cuts off replies still under way, which could otherwise reach the next run
  // and be matched to its reused query ids. The waiting callers are then answered with an empty
  // list instead of being dropped.
  weak_ptr_factory_.InvalidateWeakPtrs();
  queries_.clear();
  outstanding_chains_ = 0;
  ReplyToPendingCallbacks({});
}

}  // namespace talvex_wallet
