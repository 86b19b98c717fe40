/*
 * Checks the account of a request, looks up what it needs in the keyring, then hands the work to a
 * task object or straight to bitcoin_rpc_; the answer comes back through a one-shot callback.
 * Building and sending are separate calls: CreateTransaction yields an unsigned
 * BitcoinTransaction, which the caller gives to SignAndPostTransaction. The CreateTransactionTask
 * objects are owned by a list here, while the other tasks are reference counted and hold the
 * service weakly. Replies to the service itself are bound to weak pointers, so one that comes
 * after destruction is dropped.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service_tasks.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }

}  // namespace

// Takes a reference, so callers test their AccountIdPtr for null first. All three conditions must
// hold: an account with the right coin and keyring but another kind is refused.
bool IsBitcoinAccount(const mojom::AccountId& account_id) {
  return account_id.coin == mojom::CoinType::kBtc &&
         (account_id.keyring_id == mojom::KeyringId::kBitcoin84 ||
          account_id.keyring_id == mojom::KeyringId::kBitcoin84Testnet) &&
         account_id.kind == mojom::AccountKind::kDerived;
}

BitcoinWalletService::BitcoinWalletService(
    KeyringService* keyring_service, PrefService* prefs,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : keyring_service_(keyring_service),
      bitcoin_rpc_(std::make_unique<BitcoinRpc>(prefs, std::move(url_loader_factory))) {}

BitcoinWalletService::~BitcoinWalletService() {
  // Nothing queued or in flight may reach a half-destroyed service.
  weak_factory_.InvalidateWeakPtrs();
  // The weak pointers are already invalid here, so a reference-counted task that is still alive
  // finds its service_ null and answers with an error instead of using the RPC object.
  bitcoin_rpc_.reset();
  receivers_.Clear();
  create_transaction_tasks_.clear();
}

void BitcoinWalletService::Bind(mojo::PendingReceiver<mojom::BitcoinWalletService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void BitcoinWalletService::SetBitcoinRpcForTesting(std::unique_ptr<BitcoinRpc> rpc) {
  bitcoin_rpc_ = std::move(rpc);
}

void BitcoinWalletService::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Destroying a task also destroys its callback without running it, so whoever asked for that
  // transaction gets no answer. Replies still on their way to the task are bound to its weak
  // pointer and are dropped.
  create_transaction_tasks_.clear();
}

void BitcoinWalletService::GetBalance(mojom::AccountIdPtr account_id, GetBalanceCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsBitcoinAccount(*account_id)) {
    return std::move(callback).Run(nullptr, InternalError());
  }
  // A missing list is an error, but an empty one is passed on: GetBalanceTask answers it with an
  // empty balance.
  auto addresses = keyring_service_->GetBitcoinAddresses(*account_id);
  if (!addresses) return std::move(callback).Run(nullptr, InternalError());
  // Nothing here keeps the task. The closure posted by ScheduleWorkOnTask holds a reference, and
  // later each pending reply does, so the task lives until its last reply has run.
  base::MakeRefCounted<GetBalanceTask>(weak_factory_.GetWeakPtr(),
                                       GetNetworkForBitcoinAccount(*account_id),
                                       std::move(*addresses), std::move(callback))
      ->ScheduleWorkOnTask();
}

void BitcoinWalletService::DiscoverNextUnusedAddress(mojom::AccountIdPtr account_id, bool change,
                                                     DiscoverNextUnusedAddressCallback callback) {
  RunDiscovery(std::move(account_id), change, std::move(callback));
}

void BitcoinWalletService::RunDiscovery(mojom::AccountIdPtr account_id, bool change,
                                        DiscoverNextUnusedAddressCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsBitcoinAccount(*account_id)) {
    return std::move(callback).Run(nullptr, InternalError());
  }
  const mojom::AccountIdPtr& id = account_id;
  // The declared type of `done` selects the in-process overload of DiscoverNextUnusedAddress
  // below. The mojom override calls this method, so picking that one would go round in a circle.
  // The id is cloned because the original is still needed for the call that follows.
  DiscoverNextUnusedAddressResultCallback done =
      base::BindOnce(&BitcoinWalletService::OnRunDiscoveryDone, weak_factory_.GetWeakPtr(),
                     id.Clone(), std::move(callback));
  DiscoverNextUnusedAddress(id, change, std::move(done));
}

void BitcoinWalletService::OnRunDiscoveryDone(
    mojom::AccountIdPtr account_id, DiscoverNextUnusedAddressCallback callback,
    ValueOrErrorText<mojom::BitcoinAddressPtr> result) {
  if (const std::string* error = ErrorOf(result)) {
    return std::move(callback).Run(nullptr, *error);
  }
  mojom::BitcoinAddressPtr address = std::move(result.value());
  // The keyring gets the index of the found address itself, not the one after it, since that
  // address is still unused. For change address 5 the call passes nullopt for the receive chain
  // and 5 for the change chain.
  if (address->key_id->change != 0) {
    keyring_service_->UpdateNextUnusedAddressForBitcoinAccount(*account_id, std::nullopt,
                                                               address->key_id->index);
  } else {
    keyring_service_->UpdateNextUnusedAddressForBitcoinAccount(*account_id,
                                                               address->key_id->index,
                                                               std::nullopt);
  }
  std::move(callback).Run(std::move(address), std::nullopt);
}

void BitcoinWalletService::GetBitcoinAccountInfo(mojom::AccountIdPtr account_id,
                                                 GetBitcoinAccountInfoCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsBitcoinAccount(*account_id)) return std::move(callback).Run(nullptr);
  auto info = keyring_service_->GetBitcoinAccountInfo(*account_id);
  // This callback has no error text, so an account the keyring does not know and an account
  // refused above both come back as null.
  std::move(callback).Run(info ? std::move(*info) : nullptr);
}

void BitcoinWalletService::CreateTransaction(const mojom::AccountIdPtr& account_id,
                                             const std::string& address_to, uint64_t amount,
                                             bool sending_max_amount,
                                             CreateTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsBitcoinAccount(*account_id)) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  BitcoinTransaction transaction;
  transaction.set_to(address_to);
  transaction.set_amount(amount);
  transaction.set_sending_max_amount(sending_max_amount);
  // The list owns the task until CreateTransactionTaskDone or Reset removes it. ScheduleWorkOnTask
  // only posts the first step, so the callback does not run before this method has returned.
  auto& task = create_transaction_tasks_.emplace_back(std::make_unique<CreateTransactionTask>(
      *this, account_id.Clone(), std::move(transaction), std::move(callback)));
  task->ScheduleWorkOnTask();
}

// Called by a task as its very last act, because erasing the list entry deletes the task that is
// making the call. Entries are matched by address, so a pointer that is not in the list removes
// nothing.
void BitcoinWalletService::CreateTransactionTaskDone(CreateTransactionTask* task) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::erase_if(create_transaction_tasks_,
                [task](const auto& each) { return each.get() == task; });
}

// Signs every input before anything is sent, so a failure on any one of them means that nothing is
// posted. On each outcome the transaction is handed back to the caller, together with a txid or an
// error text.
void BitcoinWalletService::SignAndPostTransaction(const mojom::AccountIdPtr& account_id,
                                                  BitcoinTransaction tx,
                                                  SignAndPostTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Moves both the callback and the transaction away, so it can be used once only and each use has
  // to return at once.
  auto fail = [&] { std::move(callback).Run("", std::move(tx), InternalError()); };
  if (!account_id || !IsBitcoinAccount(*account_id)) return fail();
  auto addresses = keyring_service_->GetBitcoinAddresses(*account_id);
  if (!addresses || addresses->empty()) return fail();
  // Inputs name the address they spend from, while the keyring signs by key id; this table leads
  // from one to the other.
  std::map<std::string, mojom::BitcoinKeyIdPtr> key_ids;
  for (const auto& address : *addresses) {
    key_ids.emplace(address->address_string, address->key_id.Clone());
  }
  for (size_t i = 0; i < tx.inputs().size(); ++i) {
    std::optional<std::array<uint8_t, 32>> digest = SignatureDigest(tx, i);
    if (!digest) return fail();
    auto key = key_ids.find(tx.inputs()[i].utxo_address);
    // The input spends from an address that is not among this account's, so there is no key to
    // sign it with.
    if (key == key_ids.end()) return fail();
    std::optional<std::vector<uint8_t>> signature =
        keyring_service_->SignMessageByBitcoinKeyring(*account_id, key->second, *digest);
    if (!signature) return fail();
    signature->push_back(0x01);  // SIGHASH_ALL
    std::optional<std::vector<uint8_t>> pubkey =
        keyring_service_->GetBitcoinPubkey(*account_id, key->second);
    if (!pubkey) return fail();
    // The witness pairs the signature, with its hash type byte already appended, with the public
    // key of the same key id.
    tx.SetInputWitness(i, SerializeWitness(*signature, *pubkey));
  }
  // Serialized into a local first, because the call below moves tx into the reply callback and the
  // order in which arguments are evaluated is not fixed.
  const std::vector<uint8_t> bytes = SerializeTransaction(tx);
  bitcoin_rpc_->PostTransaction(
      GetNetworkForBitcoinAccount(*account_id), bytes,
      base::BindOnce(&BitcoinWalletService::OnPostTransaction, weak_factory_.GetWeakPtr(),
                     std::move(tx), std::move(callback)));
}

void BitcoinWalletService::OnPostTransaction(BitcoinTransaction tx,
                                             SignAndPostTransactionCallback callback,
                                             ValueOrErrorText<std::string> result) {
  if (const std::string* error = ErrorOf(result)) {
    return std::move(callback).Run("", std::move(tx), *error);
  }
  std::move(callback).Run(result.value(), std::move(tx), "");
}

void BitcoinWalletService::GetTransactionStatus(const std::string& chain_id,
                                                const std::string& txid,
                                                GetTransactionStatusCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bitcoin_rpc_->GetTransaction(
      chain_id, txid,
      base::BindOnce(&BitcoinWalletService::OnGetTransactionStatus, weak_factory_.GetWeakPtr(),
                     txid, std::move(callback)));
}

void BitcoinWalletService::OnGetTransactionStatus(
    const std::string& txid, GetTransactionStatusCallback callback,
    ValueOrErrorText<BitcoinRpc::RpcTransaction> result) {
  if (const std::string* error = ErrorOf(result)) {
    return std::move(callback).Run(ErrorText(*error));
  }
  const auto& transaction = result.value();
  // The reply has to be about the transaction that was asked for; the status of another one is
  // reported as an error and not passed on.
  if (transaction.txid != txid) return std::move(callback).Run(ErrorText(InternalError()));
  // False means known but not yet confirmed, which callers can tell apart from a failed lookup
  // because that arrives as an error text.
  std::move(callback).Run(transaction.status.confirmed);
}

void BitcoinWalletService::DiscoverWalletAccount(mojom::KeyringId keyring_id,
                                                 uint32_t account_index,
                                                 DiscoverWalletAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // There is no account id to check here, only a keyring and an index, so the keyring is tested
  // directly.
  if (keyring_id != mojom::KeyringId::kBitcoin84 &&
      keyring_id != mojom::KeyringId::kBitcoin84Testnet) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  base::MakeRefCounted<DiscoverWalletAccountTask>(
      weak_factory_.GetWeakPtr(), *keyring_service_, keyring_id,
      GetNetworkForBitcoinKeyring(keyring_id), account_index, std::move(callback))
      ->ScheduleWorkOnTask();
}

void BitcoinWalletService::DiscoverNextUnusedAddress(
    const mojom::AccountIdPtr& account_id, bool change,
    DiscoverNextUnusedAddressResultCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsBitcoinAccount(*account_id)) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  auto info = keyring_service_->GetBitcoinAccountInfo(*account_id);
  if (!info || !*info) return std::move(callback).Run(ErrorText(InternalError()));
  // The search starts at the address the keyring holds as next for the chosen chain, so lower
  // indexes are not asked about again. The task may return this very address if it turns out to be
  // unused.
  mojom::BitcoinAddressPtr start = change ? std::move((*info)->next_change_address)
                                          : std::move((*info)->next_receive_address);
  base::MakeRefCounted<DiscoverNextUnusedAddressTask>(weak_factory_.GetWeakPtr(),
                                                      account_id.Clone(), std::move(start),
                                                      std::move(callback))
      ->ScheduleWorkOnTask();
}

void BitcoinWalletService::GetUtxos(const mojom::AccountIdPtr& account_id,
                                    GetUtxosCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || !IsBitcoinAccount(*account_id)) {
    return std::move(callback).Run(ErrorText(InternalError()));
  }
  auto addresses = keyring_service_->GetBitcoinAddresses(*account_id);
  // An empty address list is let through and gives an empty table;
  // CreateTransactionTask::OnGetUtxos turns that into an error.
  if (!addresses) return std::move(callback).Run(ErrorText(InternalError()));
  base::MakeRefCounted<GetUtxosTask>(weak_factory_.GetWeakPtr(),
                                     GetNetworkForBitcoinAccount(*account_id),
                                     std::move(*addresses), std::move(callback))
      ->ScheduleWorkOnTask();
}

}  // namespace talvex_wallet
