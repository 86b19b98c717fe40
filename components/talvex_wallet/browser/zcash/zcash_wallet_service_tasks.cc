/*
 * Runs each wallet flow as a small state machine: WorkOnTask looks at which results are still
 * missing, starts one request, and the reply handler stores a value or an error and calls
 * WorkOnTask again. The address search and the output collector are reference counted and kept
 * alive by their pending callbacks, while the transaction builder belongs to the service and is
 * reached through weak pointers. The builder uses the other flows through the service: tip, change
 * address and outputs are fetched in that order, and then Build() selects inputs, sets the fee and
 * writes the outputs without further requests.
 */
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service_tasks.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "components/talvex_wallet/common/zcash_utils.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }

}  // namespace

// --- ZCashDiscoverNextUnusedAddressTask

ZCashDiscoverNextUnusedAddressTask::ZCashDiscoverNextUnusedAddressTask(
    base::WeakPtr<ZCashWalletService> service, mojom::AccountIdPtr account_id,
    mojom::ZCashAddressPtr start_address,
    ZCashWalletService::DiscoverNextUnusedAddressCallback callback)
    : service_(std::move(service)),
      account_id_(std::move(account_id)),
      start_address_(std::move(start_address)),
      callback_(std::move(callback)) {}

ZCashDiscoverNextUnusedAddressTask::~ZCashDiscoverNextUnusedAddressTask() = default;

// Posting keeps the answer from running inside the caller's own call. The bound reference keeps
// the task alive until then, as nothing else needs to hold it.
void ZCashDiscoverNextUnusedAddressTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ZCashDiscoverNextUnusedAddressTask::WorkOnTask,
                                base::WrapRefCounted(this)));
}

void ZCashDiscoverNextUnusedAddressTask::WorkOnTask() {
  // Running a OnceCallback empties it, so this test is what limits the task to one answer.
  if (!callback_) return;
  // The service may be gone by the time a reply arrives; the caller still gets an answer, and
  // nothing below touches a null pointer.
  if (!service_) return std::move(callback_).Run(ErrorText(InternalError()));
  if (error_) return std::move(callback_).Run(ErrorText(*error_));
  if (result_) return std::move(callback_).Run(std::move(result_));
  const std::string chain_id = GetNetworkForZCashKeyring(account_id_->keyring_id);
  // The tip is fetched once and kept, so all addresses of one search are judged over the same
  // block range.
  if (!block_end_) {
    return service_->zcash_rpc().GetLatestBlock(
        chain_id, base::BindOnce(&ZCashDiscoverNextUnusedAddressTask::OnGetLatestBlock,
                                 base::WrapRefCounted(this)));
  }
  // The start address is itself a candidate. Moving it out leaves it null, so later passes take
  // the other branch: a start at index 5 checks 5, then 6, then 7.
  if (start_address_) {
    current_address_ = std::move(start_address_);
  } else {
    const mojom::ZCashKeyIdPtr& key = current_address_->key_id;
    std::optional<mojom::ZCashAddressPtr> next;
    // At the largest index, adding 1 would wrap to 0 and search the chain again from its
    // beginning; next stays empty instead and the search ends with an error.
    if (key->index < std::numeric_limits<uint32_t>::max()) {
      next = service_->keyring_service().GetZCashAddress(
          *account_id_, mojom::ZCashKeyId(key->account, key->change, key->index + 1));
    }
    if (!next || !*next) {
      error_ = InternalError();
      return ScheduleWorkOnTask();
    }
    current_address_ = std::move(*next);
  }
  // A server that reports every address used would walk for ever.
  if (++steps_ > kZCashMaxAddressSearchSteps) {
    error_ = GetWalletErrorMessage(kWalletAddressSearchTooLongMessageId);
    return ScheduleWorkOnTask();
  }
  service_->zcash_rpc().IsKnownAddress(
      chain_id, current_address_->address_string, 1, *block_end_,
      base::BindOnce(&ZCashDiscoverNextUnusedAddressTask::OnIsKnownAddress,
                     base::WrapRefCounted(this)));
}

void ZCashDiscoverNextUnusedAddressTask::OnGetLatestBlock(
    ValueOrErrorText<mojom::BlockIDPtr> result) {
  if (!result.has_value()) {
    error_ = result.error();
  } else {
    block_end_ = result.value()->height;
  }
  WorkOnTask();
}

// Three outcomes: an error ends the search, an unused address becomes the result, and a used one
// stores nothing, which makes the next pass move on by one index. A failed request must not count
// as unused, since the address may have history.
void ZCashDiscoverNextUnusedAddressTask::OnIsKnownAddress(ValueOrErrorText<bool> result) {
  if (!result.has_value()) {
    error_ = result.error();
  } else if (!result.value()) {
    result_ = current_address_.Clone();
  }
  WorkOnTask();
}

// --- ZCashUtxoCollector

ZCashUtxoCollector::ZCashUtxoCollector(std::set<std::string> pending,
                                       ZCashWalletService::GetUtxosCallback callback)
    : pending_(std::move(pending)), callback_(std::move(callback)) {}

ZCashUtxoCollector::~ZCashUtxoCollector() = default;

// Runs once for each requested address, in whatever order replies arrive. After a failure the
// callback is spent and later replies are dropped. Only a reply can trigger the answer, so a
// collector made with an empty set would stay silent; its creator has to deal with that case.
void ZCashUtxoCollector::OnGetUtxoList(
    const std::string& address, ValueOrErrorText<mojom::GetAddressUtxosResponsePtr> result) {
  if (!callback_) return;
  if (!result.has_value()) return std::move(callback_).Run(ErrorText(result.error()));
  pending_.erase(address);
  utxos_[address] = std::move(result.value()->utxos);
  if (pending_.empty()) std::move(callback_).Run(std::move(utxos_));
}

// --- ZCashCreateTransparentTransactionTask

ZCashCreateTransparentTransactionTask::ZCashCreateTransparentTransactionTask(
    ZCashWalletService& service, std::string chain_id, mojom::AccountIdPtr account_id,
    std::string address_to, uint64_t amount,
    ZCashWalletService::CreateTransactionCallback callback)
    : service_(&service),
      chain_id_(std::move(chain_id)),
      account_id_(std::move(account_id)),
      callback_(std::move(callback)) {
  transaction_.set_to(std::move(address_to));
  transaction_.set_amount(amount);
}

ZCashCreateTransparentTransactionTask::~ZCashCreateTransparentTransactionTask() = default;

// Bound weakly, unlike the address search: the service owns this task and may destroy it while the
// call is queued, which then does nothing.
void ZCashCreateTransparentTransactionTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ZCashCreateTransparentTransactionTask::WorkOnTask,
                                weak_factory_.GetWeakPtr()));
}

void ZCashCreateTransparentTransactionTask::WorkOnTask() {
  if (!callback_) return;
  // Checked before the missing results; otherwise a failed request would be sent again on every
  // pass.
  if (error_) {
    std::move(callback_).Run(ErrorText(*error_));
    // Destroys this task.
    return service_->CreateTransactionTaskDone(this);
  }
  if (!chain_height_) {
    return service_->zcash_rpc().GetLatestBlock(
        chain_id_, base::BindOnce(&ZCashCreateTransparentTransactionTask::OnGetChainHeight,
                                  weak_factory_.GetWeakPtr()));
  }
  if (!change_address_) {
    return service_->DiscoverNextUnusedAddress(
        account_id_, true,
        base::BindOnce(&ZCashCreateTransparentTransactionTask::OnGetChangeAddress,
                       weak_factory_.GetWeakPtr()));
  }
  // Asked once: an account without used addresses has an empty table, and
  // asking again would give the same for ever.
  if (!utxos_) {
    return service_->GetUtxos(chain_id_, account_id_,
                              base::BindOnce(&ZCashCreateTransparentTransactionTask::OnGetUtxos,
                                             weak_factory_.GetWeakPtr()));
  }
  // Build() may leave inputs in transaction_ when it fails, but its stored error makes the next
  // pass answer with that error, so a half-built transaction is not handed out and Build() does
  // not run twice.
  if (!Build()) return ScheduleWorkOnTask();
  std::move(callback_).Run(transaction_);
  service_->CreateTransactionTaskDone(this);
}

void ZCashCreateTransparentTransactionTask::OnGetChainHeight(
    ValueOrErrorText<mojom::BlockIDPtr> result) {
  if (!result.has_value()) {
    error_ = result.error();
  } else {
    chain_height_ = static_cast<uint32_t>(result.value()->height);
  }
  WorkOnTask();
}

void ZCashCreateTransparentTransactionTask::OnGetChangeAddress(
    ValueOrErrorText<mojom::ZCashAddressPtr> result) {
  if (!result.has_value()) {
    error_ = result.error();
  } else {
    change_address_ = std::move(result.value());
  }
  WorkOnTask();
}

// An empty map also fills utxos_, so the task goes on to Build(), which fails there for lack of
// cover.
void ZCashCreateTransparentTransactionTask::OnGetUtxos(
    ValueOrErrorText<ZCashWalletService::UtxoMap> result) {
  if (!result.has_value()) {
    error_ = result.error();
  } else {
    utxos_ = std::move(result.value());
  }
  WorkOnTask();
}

bool ZCashCreateTransparentTransactionTask::Build() {
  const bool testnet = chain_id_ == "zcash_testnet";
  // A locktime equal to the tip height is already met by the next block, so it does not delay
  // mining.
  transaction_.set_locktime(*chain_height_);
  std::vector<ZCashTransaction::TxInput> candidates;
  for (const auto& [address, outputs] : *utxos_) {
    for (const auto& output : outputs) {
      if (!output) {
        error_ = InternalError();
        return false;
      }
      std::optional<ZCashTransaction::TxInput> input =
          ZCashTransaction::TxInput::FromRpcUtxo(address, *output);
      // Values beyond all money there is are not believed.
      if (input && input->utxo_value <= kZCashMaxMoney) candidates.push_back(std::move(*input));
    }
  }
  // Smallest first. Equal values keep the order of the address map and of the server's list, so
  // the same replies select the same inputs.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.utxo_value < b.utxo_value; });
  // Bounding the amount also keeps amount plus fee, computed in the loop, from wrapping around 64
  // bits.
  if (transaction_.amount() > kZCashMaxMoney) {
    error_ = InternalError();
    return false;
  }
  uint64_t total = 0;
  bool covered = false;
  for (auto& candidate : candidates) {
    // Cannot wrap: before each addition total is still below amount plus fee, and a candidate adds
    // at most kZCashMaxMoney.
    total += candidate.utxo_value;
    transaction_.inputs().push_back(std::move(candidate));
    // The fee grows with the inputs, so cover is tested anew after each one. Sending 250000 from
    // 100000 and 200000: one input gives fee 10000 and 100000 < 260000; two keep the fee at 10000
    // and 300000 covers it. A third input would make it 15000. At most two outputs are written
    // below, which the two grace actions already cover.
    const uint64_t actions = std::max<uint64_t>(kZCashGraceActions, transaction_.inputs().size());
    transaction_.set_fee(kZCashMarginalFee * actions);
    if (total >= transaction_.amount() + transaction_.fee()) {
      covered = true;
      break;
    }
  }
  if (!covered) {
    error_ = InternalError();
    return false;
  }
  std::optional<DecodedZCashTransparentAddress> recipient =
      DecodeZCashTransparentAddress(transaction_.to());
  // An address of the other network also decodes, so its network is compared with the chain's.
  if (!recipient || recipient->testnet != testnet) {
    error_ = InternalError();
    return false;
  }
  transaction_.outputs().push_back(
      {transaction_.to(), ZCashAddressToScriptPubkey(transaction_.to(), testnet),
       transaction_.amount()});
  // Cannot go below zero, because covered means total reached amount plus fee. In the example
  // above 300000 - 250000 - 10000 leaves 40000; an exact match leaves 0 and the transaction has
  // the recipient's output alone.
  const uint64_t change = total - transaction_.amount() - transaction_.fee();
  if (change > 0) {
    std::vector<uint8_t> script =
        change_address_ ? ZCashAddressToScriptPubkey(change_address_->address_string, testnet)
                        : std::vector<uint8_t>();
    // The change address must be of the chain's network too.
    if (script.empty()) {
      error_ = InternalError();
      return false;
    }
    transaction_.outputs().push_back({change_address_->address_string, std::move(script), change});
  }
  return true;
}

}  // namespace talvex_wallet
