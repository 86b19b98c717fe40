/*
 * Serves Zcash accounts by joining the keyring, which holds addresses and keys, with the RPC
 * client, which asks the chain. A balance is reached by refreshing the next unused addresses, then
 * fetching the outputs of every known address and adding them up. A payment is built by a task,
 * and later signed and sent in one chain of callbacks that starts from the current tip.
 * Continuations are bound to weak pointers, so that Reset and the destructor can cut off whatever
 * is under way.
 */
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"

#include <set>
#include <utility>

#include "base/barrier_callback.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service_tasks.h"
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }

using AddressResult = ValueOrErrorText<mojom::ZCashAddressPtr>;

}  // namespace

// Decides which accounts this service handles: derived ones in either of the two Zcash keyrings.
// It takes a reference, so a caller with a nullable id has to test that first.
bool IsZCashAccount(const mojom::AccountId& account_id) {
  return account_id.coin == mojom::CoinType::kZec &&
         (account_id.keyring_id == mojom::KeyringId::kZCashMainnet ||
          account_id.keyring_id == mojom::KeyringId::kZCashTestnet) &&
         account_id.kind == mojom::AccountKind::kDerived;
}

ZCashWalletService::ZCashWalletService(
    KeyringService* keyring_service, PrefService* prefs,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : keyring_service_(keyring_service),
      zcash_rpc_(std::make_unique<ZCashRpc>(prefs, std::move(url_loader_factory))) {
  keyring_service_->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
}

// Order matters: weak pointers go first so that no continuation runs during the teardown, and the
// creation tasks, which were given a reference to this service, go before the RPC client.
ZCashWalletService::~ZCashWalletService() {
  weak_factory_.InvalidateWeakPtrs();
  keyring_observer_.reset();
  receivers_.Clear();
  create_transaction_tasks_.clear();
  zcash_rpc_.reset();
}

void ZCashWalletService::Bind(mojo::PendingReceiver<mojom::ZCashWalletService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void ZCashWalletService::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Every continuation holds a weak pointer: none of them runs any more.
  weak_factory_.InvalidateWeakPtrs();
  // The service stays usable afterwards: new weak pointers can be taken from the factory, and new
  // tasks start from an empty list.
  create_transaction_tasks_.clear();
}

// Run for its effect on the keyring, which learns the next unused indexes of each Zcash account;
// the addresses themselves are not needed here.
void ZCashWalletService::Unlocked() {
  for (const auto& account : keyring_service_->GetAllAccountInfos()) {
    if (!IsZCashAccount(*account->account_id)) continue;
    UpdateNextUnusedAddressForAccount(account->account_id, base::DoNothing());
  }
}

// The next unused addresses are refreshed first, so that GetUtxos reads the address map after the
// keyring has been brought up to date.
void ZCashWalletService::GetBalance(const std::string& chain_id, mojom::AccountIdPtr account_id,
                                    GetBalanceCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsZCashAccount(*account_id)) {
    return std::move(callback).Run(nullptr, InternalError());
  }
  const mojom::AccountIdPtr& id = account_id;
  UpdateNextUnusedAddressForAccount(
      id, base::BindOnce(&ZCashWalletService::OnRefreshDone, weak_factory_.GetWeakPtr(),
                         chain_id, id.Clone(), std::move(callback)));
}

void ZCashWalletService::OnRefreshDone(
    const std::string& chain_id, mojom::AccountIdPtr account_id, GetBalanceCallback callback,
    ValueOrErrorText<std::vector<mojom::ZCashAddressPtr>> result) {
  // Without a complete refresh no balance is given, rather than one that might leave addresses
  // out.
  if (!result.has_value()) return std::move(callback).Run(nullptr, InternalError());
  GetUtxos(chain_id, account_id,
           base::BindOnce(&ZCashWalletService::OnUtxosForBalance, weak_factory_.GetWeakPtr(),
                          std::move(callback)));
}

void ZCashWalletService::OnUtxosForBalance(GetBalanceCallback callback,
                                           ValueOrErrorText<UtxoMap> result) {
  if (!result.has_value()) return std::move(callback).Run(nullptr, result.error());
  auto balance = mojom::ZCashBalance::New();
  // The values are the server's: a sum past all money there is (or one that
  // would wrap around) is not believed.
  for (const auto& [address, outputs] : result.value()) {
    uint64_t sum = 0;
    for (const auto& output : outputs) {
      // Compared by subtraction so that nothing can overflow: sum never exceeds the limit, so the
      // difference never goes below zero. With sum 5 short of the limit, an output of 5 is
      // accepted and one of 6 ends the whole request.
      if (output->value > kZCashMaxMoney - sum) return std::move(callback).Run(nullptr, InternalError());
      sum += output->value;
    }
    // The same test across addresses: each sum may be within the limit while the total is not.
    if (sum > kZCashMaxMoney - balance->total_balance) {
      return std::move(callback).Run(nullptr, InternalError());
    }
    balance->balances[address] = sum;
    balance->total_balance += sum;
  }
  std::move(callback).Run(std::move(balance), std::nullopt);
}

void ZCashWalletService::GetReceiverAddress(mojom::AccountIdPtr account_id,
                                            GetReceiverAddressCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsZCashAccount(*account_id)) {
    return std::move(callback).Run(nullptr, InternalError());
  }
  // Always the address with change 0 and index 0, so the answer stays the same as addresses get
  // used, unlike the next unused receive address.
  auto address = keyring_service_->GetZCashAddress(
      *account_id, mojom::ZCashKeyId(account_id->account_index, 0, 0));
  // Two levels to check: the optional may be empty, and the pointer inside it may be null.
  if (!address || !*address) return std::move(callback).Run(nullptr, InternalError());
  std::move(callback).Run(std::move(*address), std::nullopt);
}

void ZCashWalletService::GetZCashAccountInfo(mojom::AccountIdPtr account_id,
                                             GetZCashAccountInfoCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsZCashAccount(*account_id)) return std::move(callback).Run(nullptr);
  auto info = keyring_service_->GetZCashAccountInfo(*account_id);
  // Null is the only sign of failure here; an unsuitable account and an account without
  // information look the same to the caller.
  std::move(callback).Run(info ? std::move(*info) : nullptr);
}

// A transparent address is decoded first and its network compared afterwards. A unified address
// has its network read from the prefix before anything is extracted, so "utest1..." checked for
// mainnet gives kNetworkMismatch even when the rest is malformed. A unified address without an
// extractable transparent part is reported as invalid.
void ZCashWalletService::ValidateZCashAddress(const std::string& address, bool testnet,
                                              ValidateZCashAddressCallback callback) {
  using Result = mojom::ZCashAddressValidationResult;
  if (!IsUnifiedAddress(address)) {
    std::optional<DecodedZCashTransparentAddress> decoded =
        DecodeZCashTransparentAddress(address);
    if (!decoded) return std::move(callback).Run(Result::kInvalidTransparent);
    return std::move(callback).Run(decoded->testnet == testnet ? Result::kValid
                                                               : Result::kNetworkMismatch);
  }
  const bool unified_testnet = address.size() > 5 && address.starts_with("utest1");
  if (unified_testnet != testnet || (address.size() <= 5 && testnet)) {
    return std::move(callback).Run(Result::kNetworkMismatch);
  }
  std::move(callback).Run(ExtractTransparentPart(address, testnet) ? Result::kValid
                                                                   : Result::kInvalidUnified);
}

void ZCashWalletService::CreateTransaction(const std::string& chain_id,
                                           const mojom::AccountIdPtr& account_id,
                                           const std::string& address_to, uint64_t amount,
                                           CreateTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsZCashAccount(*account_id)) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  std::string recipient = address_to;
  // Payments go to transparent addresses, so a unified recipient is replaced by its transparent
  // part for the chain in use. If there is none the request ends here, before any task exists.
  if (IsUnifiedAddress(address_to)) {
    std::optional<std::string> transparent =
        ExtractTransparentPart(address_to, chain_id == "zcash_testnet");
    if (!transparent) {
      return std::move(callback).Run(
          ErrorText(GetWalletErrorMessage(kZCashUnresolvableUnifiedRecipientMessageId)));
    }
    recipient = *transparent;
  }
  // The list owns the task for as long as it runs. It is added before being scheduled, so that
  // CreateTransactionTaskDone can find it by its pointer.
  auto& task = create_transaction_tasks_.emplace_back(
      std::make_unique<ZCashCreateTransparentTransactionTask>(
          *this, chain_id, account_id.Clone(), std::move(recipient), amount, std::move(callback)));
  task->ScheduleWorkOnTask();
}

// Erasing the entry destroys the task, so a task that calls this must not touch its own members
// afterwards.
void ZCashWalletService::CreateTransactionTaskDone(ZCashCreateTransparentTransactionTask* task) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::erase_if(create_transaction_tasks_,
                [task](const auto& each) { return each.get() == task; });
}

void ZCashWalletService::DiscoverNextUnusedAddress(const mojom::AccountIdPtr& account_id,
                                                   bool change,
                                                   DiscoverNextUnusedAddressCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsZCashAccount(*account_id)) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  auto info = keyring_service_->GetZCashAccountInfo(*account_id);
  if (!info || !*info) return std::move(callback).Run(ErrorText(InternalError()));
  // The search starts from the next address the keyring has on record, on the change or the
  // receive side, rather than from index 0.
  mojom::ZCashAddressPtr start = change ? std::move((*info)->next_transparent_change_address)
                                        : std::move((*info)->next_transparent_receive_address);
  // Unlike the creation tasks, this one is in no list: references keep it alive, and it reaches
  // the service through a weak pointer.
  base::MakeRefCounted<ZCashDiscoverNextUnusedAddressTask>(
      weak_factory_.GetWeakPtr(), account_id.Clone(), std::move(start), std::move(callback))
      ->ScheduleWorkOnTask();
}

// Searches the receive and the change side at the same time and answers once, when both are done.
// The keyring is updated with what was found before the callback runs.
void ZCashWalletService::UpdateNextUnusedAddressForAccount(
    const mojom::AccountIdPtr& account_id, UpdateNextUnusedAddressCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto join = base::BindOnce(
      [](base::WeakPtr<ZCashWalletService> self, mojom::AccountIdPtr account_id,
         UpdateNextUnusedAddressCallback callback, std::vector<AddressResult> results) {
        if (!self) return;
        std::vector<mojom::ZCashAddressPtr> addresses;
        for (auto& result : results) {
          // Results are handled one by one, so if the first succeeded and the second failed, the
          // index from the first is already stored when the error is returned.
          if (!result.has_value()) return std::move(callback).Run(ErrorText(InternalError()));
          const mojom::ZCashAddressPtr& address = result.value();
          // The barrier collects results in the order they arrive, so the side is read from the
          // key id and not from the position. The side that is not concerned gets nullopt.
          if (address->key_id->change == 0) {
            self->keyring_service_->UpdateNextUnusedAddressForZCashAccount(
                *account_id, address->key_id->index, std::nullopt);
          } else {
            self->keyring_service_->UpdateNextUnusedAddressForZCashAccount(
                *account_id, std::nullopt, address->key_id->index);
          }
          addresses.push_back(address.Clone());
        }
        std::move(callback).Run(std::move(addresses));
      },
      weak_factory_.GetWeakPtr(), account_id.Clone(), std::move(callback));
  // The join runs only after exactly two calls, so DiscoverNextUnusedAddress has to answer on its
  // failure paths as well; otherwise the caller would wait for good.
  auto barrier = base::BarrierCallback<AddressResult>(2, std::move(join));
  DiscoverNextUnusedAddress(account_id, false, barrier);
  DiscoverNextUnusedAddress(account_id, true, barrier);
}

void ZCashWalletService::GetUtxos(const std::string& chain_id,
                                  const mojom::AccountIdPtr& account_id,
                                  GetUtxosCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsZCashNetwork(chain_id) || !account_id || !IsZCashAccount(*account_id)) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  auto addresses = keyring_service_->GetZCashAddressMap(*account_id);
  if (!addresses) return std::move(callback).Run(ErrorText(InternalError()));
  // A set, so that an address listed twice is asked for once and its outputs are not counted
  // twice.
  std::set<std::string> pending;
  for (const auto& address : *addresses) pending.insert(address->address_string);
  // With no address there would be no request, and so no answer to complete the collector; the
  // empty map is returned directly.
  if (pending.empty()) return std::move(callback).Run(UtxoMap());
  // Shared by all the requests: each callback holds a reference, so the collector lives until the
  // last of them has run or been dropped.
  auto collector = base::MakeRefCounted<ZCashUtxoCollector>(pending, std::move(callback));
  for (const std::string& address : pending) {
    zcash_rpc_->GetUtxoList(
        chain_id, address,
        base::BindOnce(
            [](base::WeakPtr<ZCashWalletService> self,
               scoped_refptr<ZCashUtxoCollector> collector, std::string address,
               ValueOrErrorText<mojom::GetAddressUtxosResponsePtr> result) {
              if (self) collector->OnGetUtxoList(address, std::move(result));
            },
            weak_factory_.GetWeakPtr(), collector, address));
  }
}

void ZCashWalletService::SignAndPostTransaction(const std::string& chain_id,
                                                const mojom::AccountIdPtr& account_id,
                                                ZCashTransaction transaction,
                                                SignAndPostTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsZCashAccount(*account_id)) {
    return std::move(callback).Run("", std::move(transaction), InternalError());
  }
  // The tip comes first because both the expiry height and the consensus branch depend on it, and
  // the signatures cover both.
  zcash_rpc_->GetLatestBlock(
      chain_id, base::BindOnce(&ZCashWalletService::OnTipForSigning, weak_factory_.GetWeakPtr(),
                               chain_id, account_id.Clone(), std::move(transaction),
                               std::move(callback)));
}

// Completes the transaction, signs each input with the key of the address it spends from, and
// sends the result. Any failure before sending hands the transaction back with an error, and
// nothing is broadcast.
void ZCashWalletService::OnTipForSigning(std::string chain_id, mojom::AccountIdPtr account_id,
                                         ZCashTransaction tx,
                                         SignAndPostTransactionCallback callback,
                                         ValueOrErrorText<mojom::BlockIDPtr> tip) {
  // Moves the callback and the transaction out, so it can run only once and the function must
  // return right after it.
  auto fail = [&] { std::move(callback).Run("", std::move(tx), InternalError()); };
  if (!tip.has_value()) return fail();
  const uint32_t height = static_cast<uint32_t>(tip.value()->height);
  // Has to be set before the first digest below, since a change after signing would invalidate the
  // signatures. At a tip of 1000 the expiry is 1000 plus kZCashExpiryDelta, and the branch is the
  // one for block 1001.
  tx.set_expiry_height(height + kZCashExpiryDelta);
  // The rules of the upgrade the next block is mined under.
  tx.set_consensus_branch_id(ZCashConsensusBranchId(chain_id == "zcash_testnet", height + 1));
  auto addresses = keyring_service_->GetZCashAddressMap(*account_id);
  if (!addresses) return fail();
  // Inputs name only the address they spend from; this map leads from that address to the key that
  // can sign for it.
  std::map<std::string, mojom::ZCashKeyIdPtr> key_ids;
  for (const auto& address : *addresses) {
    key_ids.emplace(address->address_string, address->key_id.Clone());
  }
  for (auto& input : tx.inputs()) {
    auto key = key_ids.find(input.utxo_address);
    // An input from an address outside this account cannot be signed, and one unsigned input makes
    // the whole transaction useless.
    if (key == key_ids.end()) return fail();
    std::optional<std::vector<uint8_t>> pubkey =
        keyring_service_->GetZCashPubKey(*account_id, key->second);
    if (!pubkey) return fail();
    // Scripts written for earlier inputs do not disturb this digest, because Zcash signature
    // hashing leaves script_sig out.
    const std::array<uint8_t, 32> digest = ZCashSerializer::CalculateSignatureDigest(tx, input);
    std::optional<std::vector<uint8_t>> signature =
        keyring_service_->SignMessageByZCashKeyring(*account_id, key->second, digest);
    if (!signature) return fail();
    // Emptied first because the stream appends: a script left from before would otherwise stay in
    // front of the new one.
    input.script_sig.clear();
    BitcoinSerializerStream stream(&input.script_sig);
    // The length covers the signature and the hash type byte after it. A 71-byte signature is
    // written as 72, the 71 bytes and 0x01; a 33-byte public key follows as 33 and its bytes, 107
    // bytes in all.
    stream.PushCompactSize(signature->size() + 1);
    stream.PushBytes(*signature);
    stream.Push8(0x01);  // SIGHASH_ALL
    stream.PushSizeAndBytes(*pubkey);
  }
  // Serialized in a statement of its own, before the transaction is moved into the callback. The
  // transaction travels along because its id is computed from it and the caller stores it.
  const std::vector<uint8_t> bytes = ZCashSerializer::SerializeRawTransaction(tx);
  zcash_rpc_->SendTransaction(
      chain_id, bytes,
      base::BindOnce(&ZCashWalletService::OnSendTransaction, weak_factory_.GetWeakPtr(),
                     std::move(tx), std::move(callback)));
}

void ZCashWalletService::OnSendTransaction(ZCashTransaction tx,
                                           SignAndPostTransactionCallback callback,
                                           ValueOrErrorText<mojom::SendResponsePtr> result) {
  // A failed request, an empty response and a nonzero error code from the server all count as not
  // sent, with the same message.
  if (!result.has_value() || !result.value() || result.value()->error_code != 0) {
    return std::move(callback).Run("", std::move(tx), InternalError());
  }
  // The id is computed from the transaction that was sent, not taken from the server's response,
  // and before the transaction is moved to the caller.
  const std::string txid = HexEncodeLower(ZCashSerializer::CalculateTxIdDigest(tx));
  std::move(callback).Run(txid, std::move(tx), "");
}

void ZCashWalletService::GetTransactionStatus(const std::string& chain_id,
                                              const std::string& tx_hash,
                                              GetTransactionStatusCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The tip too: a transaction that is not mined may have expired.
  zcash_rpc_->GetTransaction(
      chain_id, tx_hash,
      base::BindOnce(
          [](base::WeakPtr<ZCashWalletService> self, std::string chain_id,
             GetTransactionStatusCallback callback,
             ValueOrErrorText<mojom::RawTransactionPtr> transaction) {
            if (!self) return;
            // A nonzero height settles the question without asking for the tip. Mined at 1000
            // gives {true, 1000, 0}, where the 0 only fills the tip field; not mined with the tip
            // at 1041 gives {false, 0, 1041}.
            if (transaction.has_value() && transaction.value()->height != 0) {
              return std::move(callback).Run(
                  TransactionStatus{true, transaction.value()->height, 0});
            }
            std::optional<std::string> error;
            // Kept for the case where the tip request fails as well: the error of the first
            // request is then the one reported.
            if (!transaction.has_value()) error = transaction.error();
            self->zcash_rpc_->GetLatestBlock(
                chain_id,
                base::BindOnce(
                    [](std::optional<std::string> error, GetTransactionStatusCallback callback,
                       ValueOrErrorText<mojom::BlockIDPtr> tip) {
                      if (!tip.has_value()) {
                        return std::move(callback).Run(ErrorText(error.value_or(tip.error())));
                      }
                      // A transaction the server no longer knows counts as
                      // not mined: past its expiry it never will be.
                      std::move(callback).Run(TransactionStatus{false, 0, tip.value()->height});
                    },
                    std::move(error), std::move(callback)));
          },
          weak_factory_.GetWeakPtr(), chain_id, std::move(callback)));
}

}  // namespace talvex_wallet
