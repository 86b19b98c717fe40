/*
 * Runs the multi-step work of the Bitcoin service as small state machines. Each task has a
 * WorkOnTask method that looks at what is known so far, then either answers, asks for the next
 * missing piece or waits; each reply stores its result or an error and calls WorkOnTask again.
 * Running the callback empties it, so a task answers at most once and later replies change nothing
 * for the caller. CreateTransactionTask is owned by the service and builds on the service's UTXO
 * and address searches, while the other tasks stay alive through references held by their pending
 * closures.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service_tasks.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/rand_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_coin_selection.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string ParsingError() { return GetWalletErrorMessage(kWalletParsingErrorMessageId); }

// Amounts above all bitcoin that can exist are not amounts.
constexpr uint64_t kMaxMoney = 21'000'000ull * 100'000'000ull;

// Shuffles in place from the back. With three items, index 2 is swapped with one of 0 to 2, then
// index 1 with one of 0 to 1. For an empty or one-item list the loop does not run, so
// RandGenerator is not called with 0.
template <typename T>
void ShuffleAddresses(std::vector<T>& items) {
  for (size_t i = items.size(); i > 1; --i) {
    std::swap(items[i - 1], items[base::RandGenerator(i)]);
  }
}

// Runs `request` once for each pending address, in a random order, each
// with its own copy: the replies edit the pending list.
void RequestForEachAddress(std::vector<mojom::BitcoinAddressPtr>& pending,
                           base::RepeatingCallback<void(mojom::BitcoinAddressPtr)> request) {
  // Reordering the caller's list does no harm: replies find their entry by comparing addresses,
  // not by position.
  ShuffleAddresses(pending);
  std::vector<mojom::BitcoinAddressPtr> addresses;
  for (const auto& address : pending) addresses.push_back(address.Clone());
  for (auto& address : addresses) request.Run(std::move(address));
}

// A funded/spent pair of the explorer; both 0 when either does not read
// or is beyond any real amount.
std::pair<uint64_t, uint64_t> ReadFundedAndSpent(const bitcoin_replies::AddressChainStats& s) {
  std::optional<uint64_t> funded = ParseDecimalUint64(s.funded_txo_sum);
  std::optional<uint64_t> spent = ParseDecimalUint64(s.spent_txo_sum);
  if (!funded || !spent || *funded > kMaxMoney || *spent > kMaxMoney) return {0, 0};
  return {*funded, *spent};
}

// An address counts as used as soon as either count is above zero, so chain 0 with mempool 1 is
// used. If a count does not parse the result is false as well, so callers have to look at `parsed`
// before they trust a "not used".
bool IsUsed(const BitcoinRpc::RpcAddressStats& stats, bool& parsed) {
  std::optional<uint32_t> chain = ReadTxCount(stats.chain_stats.tx_count);
  std::optional<uint32_t> mempool = ReadTxCount(stats.mempool_stats.tx_count);
  parsed = chain && mempool;
  return parsed && (*chain != 0 || *mempool != 0);
}

}  // namespace

std::optional<uint32_t> ReadTxCount(const std::string& text) {
  return ParseDecimalUint32(text);
}

// --- GetBalanceTask

GetBalanceTask::GetBalanceTask(base::WeakPtr<BitcoinWalletService> service,
                               std::string chain_id,
                               std::vector<mojom::BitcoinAddressPtr> addresses,
                               Callback callback)
    : service_(std::move(service)),
      chain_id_(std::move(chain_id)),
      pending_addresses_(std::move(addresses)),
      callback_(std::move(callback)) {}

GetBalanceTask::~GetBalanceTask() = default;

// Posting keeps the callback from running inside the caller's own call. The bound reference keeps
// the task alive until the step has run.
void GetBalanceTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&GetBalanceTask::WorkOnTask, base::WrapRefCounted(this)));
}

// The order of the tests matters: an answered task stops first, then a vanished service is
// reported before anything can use it, and an error goes ahead of a result.
void GetBalanceTask::WorkOnTask() {
  if (!callback_) return;
  if (!service_) return std::move(callback_).Run(nullptr, InternalError());
  if (error_) return std::move(callback_).Run(nullptr, *error_);
  if (result_) return std::move(callback_).Run(std::move(result_), std::nullopt);
  if (requests_sent_) return;
  // Set before the requests go out, since WorkOnTask runs again after each reply and must then
  // wait for the others rather than send everything twice.
  requests_sent_ = true;
  if (pending_addresses_.empty()) {
    // With no addresses no reply would ever come to finish the task, so the empty balance is set
    // here.
    result_ = mojom::BitcoinBalance::New();
    ScheduleWorkOnTask();
    return;
  }
  // The unretained pointer is enough for this closure because it runs only while
  // RequestForEachAddress is on the stack. The reply callbacks outlive that call and each take a
  // reference.
  RequestForEachAddress(
      pending_addresses_,
      base::BindRepeating(
          [](GetBalanceTask* task, mojom::BitcoinAddressPtr address) {
            // Copied out because `address` is moved into the reply callback within the same call
            // that passes the text.
            const std::string text = address->address_string;
            task->service_->bitcoin_rpc().GetAddressStats(
                task->chain_id_, text,
                base::BindOnce(&GetBalanceTask::OnGetAddressStats, base::WrapRefCounted(task),
                               std::move(address)));
          },
          base::Unretained(this)));
}

void GetBalanceTask::OnGetAddressStats(mojom::BitcoinAddressPtr address,
                                       ValueOrErrorText<BitcoinRpc::RpcAddressStats> stats) {
  if (const std::string* error = ErrorOf(stats)) {
    // The first failed address ends the whole request: WorkOnTask answers with this error, and the
    // remaining replies find no callback.
    error_ = *error;
    return WorkOnTask();
  }
  const auto& value = stats.value();
  auto [chain_funded, chain_spent] = ReadFundedAndSpent(value.chain_stats);
  auto [mempool_funded, mempool_spent] = ReadFundedAndSpent(value.mempool_stats);
  // Each term is at most all bitcoin there is, so none of this overflows.
  const uint64_t funded = chain_funded + mempool_funded;
  const uint64_t spent = chain_spent + mempool_spent;
  // Example: the chain shows 100 funded and 30 spent, the mempool 20 funded and 50 spent. Then
  // funded is 120 and spent is 80, so balance is 40. Available leaves out unconfirmed income but
  // takes off unconfirmed spending, 100 - 80 = 20, and pending is 20 - 50 = -30. The tests for
  // spent being larger keep the unsigned subtractions from wrapping.
  const uint64_t balance = spent > funded ? 0 : funded - spent;
  const uint64_t available = spent > chain_funded ? 0 : chain_funded - spent;
  const int64_t pending =
      static_cast<int64_t>(mempool_funded) - static_cast<int64_t>(mempool_spent);

  auto it = std::find_if(pending_addresses_.begin(), pending_addresses_.end(),
                         [&address](const auto& each) { return each->Equals(*address); });
  if (it == pending_addresses_.end()) return WorkOnTask();  // already counted
  pending_addresses_.erase(it);
  balances_[address->address_string] = balance;
  // The sums stay far below 2^63 for any set of real addresses; a server
  // that claims more gets no balance.
  if (total_ > kMaxMoney * 1000 || available_ > kMaxMoney * 1000) {
    error_ = ParsingError();
    return WorkOnTask();
  }
  // The limit was tested on the sums before this address, so they can pass it by one balance, at
  // most 2 * kMaxMoney. That makes about 2.1e18 + 4.2e15, well under 2^63, which is about 9.2e18.
  total_ += balance;
  available_ += available;
  pending_ += pending;
  // The result appears only once the last address has been accounted for; until then WorkOnTask
  // just returns and waits.
  if (pending_addresses_.empty()) {
    result_ = mojom::BitcoinBalance::New(total_, available_, pending_, balances_);
  }
  WorkOnTask();
}

// --- GetUtxosTask

GetUtxosTask::GetUtxosTask(base::WeakPtr<BitcoinWalletService> service, std::string chain_id,
                           std::vector<mojom::BitcoinAddressPtr> addresses,
                           BitcoinWalletService::GetUtxosCallback callback)
    : service_(std::move(service)),
      chain_id_(std::move(chain_id)),
      pending_addresses_(std::move(addresses)),
      callback_(std::move(callback)) {}

GetUtxosTask::~GetUtxosTask() = default;

void GetUtxosTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&GetUtxosTask::WorkOnTask, base::WrapRefCounted(this)));
}

// Follows the same steps as GetBalanceTask::WorkOnTask: answer if there is an error or a result,
// otherwise send all requests once and wait.
void GetUtxosTask::WorkOnTask() {
  if (!callback_) return;
  if (!service_) return std::move(callback_).Run(ErrorText(InternalError()));
  if (error_) return std::move(callback_).Run(ErrorText(*error_));
  if (result_) return std::move(callback_).Run(std::move(*result_));
  if (requests_sent_) return;
  requests_sent_ = true;
  if (pending_addresses_.empty()) {
    // An empty table is a valid result here; it is up to the caller to decide whether having no
    // addresses is an error.
    result_.emplace();
    ScheduleWorkOnTask();
    return;
  }
  RequestForEachAddress(
      pending_addresses_,
      base::BindRepeating(
          [](GetUtxosTask* task, mojom::BitcoinAddressPtr address) {
            const std::string text = address->address_string;
            task->service_->bitcoin_rpc().GetUtxoList(
                task->chain_id_, text,
                base::BindOnce(&GetUtxosTask::OnGetUtxoList, base::WrapRefCounted(task),
                               std::move(address)));
          },
          base::Unretained(this)));
}

void GetUtxosTask::OnGetUtxoList(mojom::BitcoinAddressPtr address,
                                 ValueOrErrorText<BitcoinRpc::UnspentOutputs> utxos) {
  if (const std::string* error = ErrorOf(utxos)) {
    error_ = *error;
    return WorkOnTask();
  }
  // An address without unspent outputs still gets an entry with an empty list. The table is
  // therefore empty only when there were no addresses, and CreateTransactionTask depends on that
  // when it takes an empty table to mean "not fetched yet".
  utxos_[address->address_string] = std::move(utxos.value());
  std::erase_if(pending_addresses_, [&address](const auto& each) { return each->Equals(*address); });
  if (pending_addresses_.empty()) result_ = std::move(utxos_);
  WorkOnTask();
}

// --- CreateTransactionTask

CreateTransactionTask::CreateTransactionTask(
    BitcoinWalletService& service, mojom::AccountIdPtr account_id, BitcoinTransaction transaction,
    BitcoinWalletService::CreateTransactionCallback callback)
    : service_(&service),
      account_id_(std::move(account_id)),
      chain_id_(GetNetworkForBitcoinAccount(*account_id_)),
      callback_(std::move(callback)),
      transaction_(std::move(transaction)),
      deterministic_order_(service.deterministic_order()) {}

CreateTransactionTask::~CreateTransactionTask() = default;

// Bound to a weak pointer, not a reference, because the service's list owns this task: once Reset
// or CreateTransactionTaskDone deletes it, the posted step is dropped.
void CreateTransactionTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&CreateTransactionTask::WorkOnTask, weak_factory_.GetWeakPtr()));
}

bool CreateTransactionTask::IsTestnet() const {
  return account_id_->keyring_id == mojom::KeyringId::kBitcoin84Testnet;
}

// Runs from the top after every reply. The first piece still missing is requested and the method
// returns, in the order chain height, unspent outputs, change address, fee estimates; with all
// four present it goes on to Build.
void CreateTransactionTask::WorkOnTask() {
  if (!callback_) return;
  if (error_) {
    std::move(callback_).Run(ErrorText(*error_));
    // Destroys this task.
    return service_->CreateTransactionTaskDone(this);
  }
  // Tested before any request is sent, so an address that yields no output script ends the task
  // without network traffic.
  if (ScriptPubkeyForAddress(transaction_.to(), IsTestnet()).empty()) {
    error_ = ParsingError();
    return ScheduleWorkOnTask();
  }
  // The amount is ignored when everything is to be sent, so it is limited only for an ordinary
  // payment.
  if (!transaction_.sending_max_amount() && transaction_.amount() > kMaxMoney) {
    error_ = GetWalletErrorMessage(kWalletInsufficientBalanceMessageId);
    return ScheduleWorkOnTask();
  }
  if (!chain_height_) {
    return service_->bitcoin_rpc().GetChainHeight(
        chain_id_,
        base::BindOnce(&CreateTransactionTask::OnGetChainHeight, weak_factory_.GetWeakPtr()));
  }
  if (utxos_.empty()) {
    return service_->GetUtxos(
        account_id_,
        base::BindOnce(&CreateTransactionTask::OnGetUtxos, weak_factory_.GetWeakPtr()));
  }
  if (!change_address_) {
    // This overload only finds the address and leaves the keyring alone, which is why the reply
    // handler records the index itself.
    return service_->DiscoverNextUnusedAddress(
        account_id_, true,
        base::BindOnce(&CreateTransactionTask::OnDiscoverNextUnusedChangeAddress,
                       weak_factory_.GetWeakPtr()));
  }
  if (fee_estimates_.empty()) {
    return service_->bitcoin_rpc().GetFeeEstimates(
        chain_id_,
        base::BindOnce(&CreateTransactionTask::OnGetFeeEstimates, weak_factory_.GetWeakPtr()));
  }
  Build();
}

void CreateTransactionTask::OnGetChainHeight(ValueOrErrorText<uint32_t> result) {
  if (const std::string* error = ErrorOf(result)) {
    error_ = *error;
  } else {
    chain_height_ = result.value();
  }
  WorkOnTask();
}

void CreateTransactionTask::OnGetUtxos(ValueOrErrorText<BitcoinWalletService::UtxoMap> result) {
  if (const std::string* error = ErrorOf(result)) {
    error_ = *error;
  } else {
    utxos_ = std::move(result.value());
    // An account with no address at all: asking again would give the same
    // empty table forever.
    if (utxos_.empty()) error_ = InternalError();
  }
  WorkOnTask();
}

void CreateTransactionTask::OnDiscoverNextUnusedChangeAddress(
    ValueOrErrorText<mojom::BitcoinAddressPtr> result) {
  if (const std::string* error = ErrorOf(result)) {
    error_ = *error;
    return WorkOnTask();
  }
  mojom::BitcoinAddressPtr address = std::move(result.value());
  // Recorded as soon as the address is found, before Build runs, so the keyring keeps the new
  // index even if coin selection then fails. The index is that of the unused address itself: if
  // change address 7 is free, 7 is stored.
  if (address->key_id->change != 0) {
    service_->keyring_service().UpdateNextUnusedAddressForBitcoinAccount(
        *account_id_, std::nullopt, address->key_id->index);
  } else {
    service_->keyring_service().UpdateNextUnusedAddressForBitcoinAccount(
        *account_id_, address->key_id->index, std::nullopt);
  }
  change_address_ = std::move(address);
  WorkOnTask();
}

void CreateTransactionTask::OnGetFeeEstimates(ValueOrErrorText<BitcoinRpc::FeeEstimates> result) {
  if (const std::string* error = ErrorOf(result)) {
    error_ = *error;
  } else {
    fee_estimates_ = std::move(result.value());
  }
  WorkOnTask();
}

// Prefers the estimate under key 4, then the one under key 1, then a fixed rate. Estimates {1: 12,
// 4: 8} give 8 and {1: 12} gives 12, while {6: 5} gives 1 on testnet and 20 otherwise.
double CreateTransactionTask::GetFeeRate() const {
  if (auto it = fee_estimates_.find(4); it != fee_estimates_.end()) return it->second;
  if (auto it = fee_estimates_.find(1); it != fee_estimates_.end()) return it->second;
  return IsTestnet() ? 1 : 20;
}

// Takes the lowest of all estimates, but not less than 3: rates of 12 and 5 give 5, rates of 12
// and 2 give 3. Build runs only when there are estimates, so the starting maximum is replaced by a
// real rate.
double CreateTransactionTask::GetLongtermFeeRate() const {
  double smallest = std::numeric_limits<double>::max();
  for (const auto& [target, rate] : fee_estimates_) smallest = std::min(smallest, rate);
  return std::max(smallest, 3.0);
}

// Puts all outputs of one address into one group, so the coin selectors are handed coins by
// address and not one by one. Outputs that cannot be turned into an input are left out.
std::vector<BitcoinTransaction::TxInputGroup> CreateTransactionTask::GetInputGroups() const {
  std::vector<BitcoinTransaction::TxInputGroup> groups;
  for (const auto& [address, outputs] : utxos_) {
    if (outputs.empty()) continue;
    BitcoinTransaction::TxInputGroup group;
    for (const auto& output : outputs) {
      std::optional<BitcoinTransaction::TxInput> input =
          BitcoinTransaction::TxInput::FromUnspentOutput(address, output);
      // Outputs claiming more than all bitcoin are not taken.
      if (input && input->utxo_value <= kMaxMoney) group.AddInput(std::move(*input));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

void CreateTransactionTask::Build() {
  // Bitcoin admits a transaction with a height as its locktime only to later blocks, so the
  // current height does not hold it back: 800000 leaves it open to block 800001.
  transaction_.set_locktime(*chain_height_);
  BitcoinTransaction::TxOutput target;
  target.type = BitcoinTransaction::TxOutputType::kTarget;
  target.address = transaction_.to();
  target.amount = transaction_.sending_max_amount() ? 0 : transaction_.amount();
  target.script_pubkey = ScriptPubkeyForAddress(transaction_.to(), IsTestnet());
  transaction_.AddOutput(std::move(target));

  // Only a placeholder, since the variable needs some value; each branch assigns the selector's
  // result before it is read.
  BitcoinTransactionOrError result = ErrorText("");
  if (transaction_.sending_max_amount()) {
    result = SendMaxCoinSelector(transaction_, GetFeeRate(), GetInputGroups()).Solve();
  } else {
    BitcoinTransaction::TxOutput change;
    change.type = BitcoinTransaction::TxOutputType::kChange;
    change.address = change_address_->address_string;
    change.script_pubkey = ScriptPubkeyForAddress(change.address, IsTestnet());
    // The change address comes from the keyring and not from the user, so a failure here is an
    // internal error, whereas a bad recipient is a parsing error.
    if (change.script_pubkey.empty()) {
      error_ = InternalError();
      return ScheduleWorkOnTask();
    }
    transaction_.AddOutput(std::move(change));
    result = KnapsackCoinSelector(transaction_, GetFeeRate(), GetLongtermFeeRate(),
                                  GetInputGroups())
                 .Solve();
  }
  // By now transaction_ already has its outputs, so Build must not run on it a second time.
  // Setting error_ makes sure of that, as WorkOnTask tests it before anything else.
  if (const std::string* error = ErrorOf(result)) {
    error_ = *error;
    return ScheduleWorkOnTask();
  }
  transaction_ = std::move(result.value());
  // The target is added before the change output, so a fixed order could show which of the two is
  // the change; shuffling hides it. Tests ask for the sorted order to get repeatable results.
  if (deterministic_order_) {
    transaction_.SortInputsAndOutputs();
  } else {
    transaction_.ShuffleInputsAndOutputs();
  }
  std::move(callback_).Run(transaction_);
  // Deletes this task, so no member may be touched after this call.
  service_->CreateTransactionTaskDone(this);
}

// --- DiscoverNextUnusedAddressTask

DiscoverNextUnusedAddressTask::DiscoverNextUnusedAddressTask(
    base::WeakPtr<BitcoinWalletService> service, mojom::AccountIdPtr account_id,
    mojom::BitcoinAddressPtr start_address,
    BitcoinWalletService::DiscoverNextUnusedAddressResultCallback callback)
    : service_(std::move(service)),
      account_id_(std::move(account_id)),
      start_address_(std::move(start_address)),
      callback_(std::move(callback)) {}

DiscoverNextUnusedAddressTask::~DiscoverNextUnusedAddressTask() = default;

void DiscoverNextUnusedAddressTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DiscoverNextUnusedAddressTask::WorkOnTask, base::WrapRefCounted(this)));
}

// Walks one chain upwards, one request at a time, until an address is unused. Starting at 5 with 5
// and 6 used, it asks about 5, 6 and 7 and answers with 7.
void DiscoverNextUnusedAddressTask::WorkOnTask() {
  if (!callback_) return;
  if (!service_) return std::move(callback_).Run(ErrorText(InternalError()));
  if (error_) return std::move(callback_).Run(ErrorText(*error_));
  if (result_) return std::move(callback_).Run(std::move(result_));
  // Moving the start address out leaves it null, so this branch is taken on the first pass only
  // and later passes step on from current_address_.
  if (start_address_) {
    current_address_ = std::move(start_address_);
  } else {
    // At index 4294967295 the addition wraps to 0, but the test below then leaves `next` empty, so
    // the wrapped key is not used and the search ends in an error.
    auto next_key = mojom::BitcoinKeyId::New(current_address_->key_id->change,
                                             current_address_->key_id->index + 1);
    // The last index of a chain has no next one.
    std::optional<mojom::BitcoinAddressPtr> next;
    if (current_address_->key_id->index < std::numeric_limits<uint32_t>::max()) {
      next = service_->keyring_service().GetBitcoinAddress(*account_id_, next_key);
    }
    if (!next || !*next) {
      error_ = InternalError();
      return ScheduleWorkOnTask();
    }
    current_address_ = std::move(*next);
  }
  // A server that calls every address used would walk the chain for ever.
  if (++steps_ > kMaxAddressSearchSteps) {
    // The start address counts as a step too, so exactly kMaxAddressSearchSteps addresses can be
    // asked about before the search gives up.
    error_ = GetWalletErrorMessage(kWalletAddressSearchTooLongMessageId);
    return ScheduleWorkOnTask();
  }
  service_->bitcoin_rpc().GetAddressStats(
      GetNetworkForBitcoinAccount(*account_id_), current_address_->address_string,
      base::BindOnce(&DiscoverNextUnusedAddressTask::OnGetAddressStats, base::WrapRefCounted(this)));
}

void DiscoverNextUnusedAddressTask::OnGetAddressStats(
    ValueOrErrorText<BitcoinRpc::RpcAddressStats> stats) {
  if (const std::string* error = ErrorOf(stats)) {
    error_ = *error;
    return WorkOnTask();
  }
  bool parsed = false;
  const bool used = IsUsed(stats.value(), parsed);
  if (!parsed) {
    error_ = ParsingError();
  } else if (!used) {
    // For a used address neither error_ nor result_ is set, and that is what makes WorkOnTask go
    // on to the next index.
    result_ = current_address_.Clone();
  }
  WorkOnTask();
}

// --- DiscoverWalletAccountTask

DiscoverWalletAccountTask::DiscoverWalletAccountTask(
    base::WeakPtr<BitcoinWalletService> service, KeyringService& keyring_service,
    mojom::KeyringId keyring_id, std::string chain_id, uint32_t account_index,
    BitcoinWalletService::DiscoverWalletAccountCallback callback)
    : service_(std::move(service)),
      keyring_service_(&keyring_service),
      keyring_id_(keyring_id),
      chain_id_(std::move(chain_id)),
      account_index_(account_index),
      callback_(std::move(callback)) {}

DiscoverWalletAccountTask::~DiscoverWalletAccountTask() = default;

void DiscoverWalletAccountTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DiscoverWalletAccountTask::WorkOnTask, base::WrapRefCounted(this)));
}

void DiscoverWalletAccountTask::Answer(ValueOrErrorText<DiscoveredBitcoinAccount> result) {
  // Replies may still be in flight after an early error, so the callback is tested first and a
  // second answer is ignored.
  if (callback_) std::move(callback_).Run(std::move(result));
}

// Runs after every reply, each time topping up the requests of both chains. The result is final
// only when nothing more had to be asked and no reply is outstanding, as any of them could still
// report a higher used index.
void DiscoverWalletAccountTask::WorkOnTask() {
  if (!callback_) return;
  if (!service_) return Answer(ErrorText(InternalError()));
  if (error_) return Answer(ErrorText(*error_));
  // False means that StartRequests has already given the answer, so there is nothing left to do.
  if (!StartRequests(0)) return;
  // The change chain is looked at only after some address was found used. An account that was
  // never used costs just one window of receive addresses and is reported with both indexes 0.
  if (any_used_ && !StartRequests(1)) return;
  if (requests_in_flight_ > 0) return;
  DiscoveredBitcoinAccount result;
  result.keyring_id = keyring_id_;
  result.account_index = account_index_;
  // One past the highest used index, even if lower ones are free: with receive addresses 0 and 3
  // used, the result is 4.
  if (last_used_address_[0]) result.next_unused_receive_index = last_used_address_[0]->key_id->index + 1;
  if (last_used_address_[1]) result.next_unused_change_index = last_used_address_[1]->key_id->index + 1;
  Answer(result);
}

// Keeps kDiscoveryGapLimit addresses beyond the last used one requested. If the limit were 20, the
// first call would ask for 0 to 19; once 5 is reported used the window is 6 to 25, and only 20 to
// 25 are new.
bool DiscoverWalletAccountTask::StartRequests(uint32_t chain) {
  const uint32_t start = last_used_address_[chain] ? last_used_address_[chain]->key_id->index + 1 : 0;
  // Keeps start + kDiscoveryGapLimit from wrapping in the loop below. It also means that no
  // requested index is the highest possible one, so adding 1 to a used index cannot wrap either.
  if (start > std::numeric_limits<uint32_t>::max() - kDiscoveryGapLimit) return true;
  for (uint32_t index = start; index < start + kDiscoveryGapLimit; ++index) {
    // Indexes are requested in rising order, so everything up to the last requested one has been
    // asked for already.
    if (last_requested_address_[chain] && last_requested_address_[chain]->key_id->index >= index) {
      continue;
    }
    // A server that reports every address used would keep this going.
    if (requested_count_[chain] >= kMaxDiscoveryAddressesPerChain) {
      // At the limit, replies still on their way are allowed to come in first. If the window still
      // wants another address once they are all in, the search has failed.
      if (requests_in_flight_ == 0) {
        Answer(ErrorText(GetWalletErrorMessage(kWalletAddressSearchTooLongMessageId)));
        return false;
      }
      return true;
    }
    mojom::BitcoinKeyId key_id(chain, index);
    std::optional<std::string> address =
        keyring_service_->GetBitcoinDiscoveryAddress(keyring_id_, account_index_, key_id);
    if (!address) {
      Answer(ErrorText(InternalError()));
      return false;
    }
    // The counters and last_requested_address_ are brought up to date before the request is made,
    // so a WorkOnTask run caused by its reply does not ask for the same address again.
    ++requests_in_flight_;
    ++requested_count_[chain];
    auto requested = mojom::BitcoinAddress::New(*address, key_id.Clone());
    last_requested_address_[chain] = requested.Clone();
    service_->bitcoin_rpc().GetAddressStats(
        chain_id_, *address,
        base::BindOnce(&DiscoverWalletAccountTask::OnGetAddressStats, base::WrapRefCounted(this), std::move(requested)));
  }
  return true;
}

void DiscoverWalletAccountTask::OnGetAddressStats(
    mojom::BitcoinAddressPtr address, ValueOrErrorText<BitcoinRpc::RpcAddressStats> stats) {
  // Comes before every exit, errors included, because WorkOnTask gives its result only when this
  // count is back at zero.
  --requests_in_flight_;
  if (const std::string* error = ErrorOf(stats)) {
    error_ = *error;
    return WorkOnTask();
  }
  bool parsed = false;
  const bool used = IsUsed(stats.value(), parsed);
  if (!parsed) {
    error_ = ParsingError();
    return WorkOnTask();
  }
  if (used) {
    any_used_ = true;
    const uint32_t chain = address->key_id->change ? 1 : 0;
    // Requests run in parallel and replies can arrive in any order, so only a higher index
    // replaces the stored one: after 7, a late reply for 3 changes nothing.
    if (!last_used_address_[chain] ||
        last_used_address_[chain]->key_id->index < address->key_id->index) {
      last_used_address_[chain] = std::move(address);
    }
  }
  WorkOnTask();
}

}  // namespace talvex_wallet
