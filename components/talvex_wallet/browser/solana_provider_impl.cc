/*
 * Answers a web page's Solana wallet calls, made directly or by method name through Request:
 * connect, disconnect, and sign transactions or messages. A signing call starts with
 * ConnectedAccount, which must yield the selected account with a live connection, then queues a
 * request with the wallet or transaction service and shows the panel. The outcome comes back
 * later, through callbacks bound to weak pointers or as a transaction status change. The provider
 * also observes the keyring, to resume a connect that waited for unlock, and the content settings,
 * to end a connection whose permission is gone.
 */
#include "components/talvex_wallet/browser/solana_provider_impl.h"

#include <utility>

#include "base/barrier_callback.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/base58.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

std::string Text(int message_id) {
  return GetWalletErrorMessage(message_id);
}

// A page's base58 message (at most one wire transaction long), read.
std::optional<SolanaMessage> DecodeMessage(const std::string& encoded) {
  // The page controls this text, so its decoded size is bounded before the parser sees it. Text
  // that cannot be decoded within the bound gives none, just as bytes that do not parse as a
  // message do.
  std::optional<std::vector<uint8_t>> bytes =
      DecodeBase58(encoded, static_cast<int32_t>(SolanaTransaction::kMaxWireSize));
  if (!bytes) {
    return std::nullopt;
  }
  return SolanaMessage::Deserialize(*bytes);
}

// The message is taken by value, so a caller that still needs it passes a copy and the last user
// moves it in. The param is cloned for the same reason: OnBlockhashChecked builds one transaction
// to show the user, and OnSignTransactionApproved builds another from the same param to sign.
std::unique_ptr<SolanaTransaction> MakeTransaction(SolanaMessage message,
                                                   const mojom::SolanaSignTransactionParam& param,
                                                   mojom::TransactionType type) {
  auto tx = std::make_unique<SolanaTransaction>(std::move(message));
  tx->set_sign_tx_param(param.Clone());
  tx->set_tx_type(type);
  return tx;
}

// The wire transaction signed by `account` (with a hardware device's
// signature where the account is one); none on any failure.
std::optional<std::vector<uint8_t>> SignedWireBytes(KeyringService* keyring,
                                                    const SolanaTransaction& tx,
                                                    const mojom::AccountInfo& account,
                                                    const mojom::ByteArrayStringUnionPtr& hw) {
  // Stays empty for a software account, even if `hw` holds something. For a hardware account a
  // missing signature, or one in text form, ends here, so SignToWireBytes is not called without
  // the device's bytes.
  std::optional<std::vector<uint8_t>> hardware_signature;
  if (account.account_id->kind == mojom::AccountKind::kHardware) {
    if (!hw || !hw->is_bytes()) {
      return std::nullopt;
    }
    hardware_signature = hw->get_bytes();
  }
  std::optional<std::vector<uint8_t>> bytes =
      tx.SignToWireBytes(keyring, account.account_id, hardware_signature);
  // Empty bytes count as a failure just like none, so callers only need to test the optional.
  if (!bytes || bytes->empty()) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

SolanaProviderImpl::SolanaProviderImpl(HostContentSettingsMap* content_settings,
                                       KeyringService* keyring_service,
                                       ZelkoWalletService* wallet_service,
                                       TxService* tx_service,
                                       JsonRpcService* json_rpc_service,
                                       std::unique_ptr<WalletProviderDelegate> delegate,
                                       PrefService* prefs)
    : keyring_service_(keyring_service),
      wallet_service_(wallet_service),
      tx_service_(tx_service),
      json_rpc_service_(json_rpc_service),
      delegate_(std::move(delegate)),
      prefs_(prefs) {
  // These two registrations run over mojo pipes that close when the receivers are destroyed with
  // this object. That is why the destructor only has to undo the content settings registration,
  // which is a plain pointer to this object.
  keyring_service_->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
  tx_service_->AddObserver(tx_observer_.BindNewPipeAndPassRemote());
  if (content_settings) {
    content_settings->AddObserver(this);
    // Kept as a weak pointer because the map may be destroyed before the provider. The destructor
    // then finds it empty and skips RemoveObserver rather than calling into freed memory. It is
    // also empty when no map was given.
    content_settings_ = content_settings->GetWeakPtr();
  }
}

SolanaProviderImpl::~SolanaProviderImpl() {
  if (content_settings_) {
    content_settings_->RemoveObserver(this);
  }
}

void SolanaProviderImpl::Init(
    mojo::PendingRemote<mojom::SolanaEventsListener> listener) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first valid listener stays for the life of the provider. A second call is ignored, since a
  // mojo remote that is already bound must not be bound again.
  if (events_listener_.is_bound() || !listener.is_valid()) {
    return;
  }
  events_listener_.Bind(std::move(listener));
}

// Computed anew on each call from the preferences and the page's origin, so two calls may differ
// if the user switches network in between. Flows that span several callbacks therefore take the
// value once and carry it along.
std::string SolanaProviderImpl::ChainId() const {
  return GetCurrentChainId(prefs_, mojom::CoinType::kSol, delegate_->GetOrigin());
}

// The checks run in a fixed order: permission denied, no account, wallet locked, account already
// allowed, and last the permission prompt. For example, an allowed account on an unlocked wallet
// gets its address at once, even with onlyIfTrusted. The same call on a locked wallet, or for an
// account not yet allowed, shows a prompt without onlyIfTrusted and is refused quietly with it.
void SolanaProviderImpl::Connect(std::optional<base::Value::Dict> arg, ConnectCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (delegate_->IsPermissionDenied(mojom::CoinType::kSol)) {
    std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId), "");
    return;
  }
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_->GetSelectedDappAccount(mojom::CoinType::kSol);
  if (!selected || !*selected) {
    // The flag keeps a page that calls Connect repeatedly from opening account creation each time.
    // Every such call is still answered with the internal error.
    if (!account_creation_shown_) {
      delegate_->ShowAccountCreation(mojom::CoinType::kSol);
      account_creation_shown_ = true;
    }
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId), "");
    return;
  }
  // No argument, no such key, or a value that is not a boolean all count as false.
  const bool only_if_trusted =
      arg && arg->FindBool("onlyIfTrusted").value_or(false);
  if (keyring_service_->IsLockedSync()) {
    // Only one connect can wait for the unlock. Storing a second callback would destroy the first
    // one unanswered, so the later call is refused and the earlier one keeps waiting. An
    // onlyIfTrusted call is refused too, since it must not open the panel.
    if (only_if_trusted || pending_connect_callback_) {
      std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId),
                              "");
      return;
    }
    // The argument is stored together with the callback so that Unlocked() can run Connect again
    // from the top. The permission and account checks are then repeated against the state after
    // the unlock, not the one seen here.
    pending_connect_callback_ = std::move(callback);
    pending_connect_arg_ = std::move(arg);
    keyring_service_->MarkUnlockRequested();
    delegate_->ShowPanel();
    return;
  }
  const std::string address = (*selected)->address;
  if (delegate_->IsAccountAllowed(mojom::CoinType::kSol, address)) {
    std::move(callback).Run(Error::kSuccess, "", address);
    delegate_->AddSolanaConnectedAccount(address);
    return;
  }
  if (only_if_trusted) {
    std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId), "");
    return;
  }
  // `accounts` holds clones because they travel with the permission callback and are needed after
  // this function returns, to turn the granted address back into an account id. `addresses` is
  // what the prompt will offer.
  std::vector<mojom::AccountInfoPtr> accounts;
  std::vector<std::string> addresses;
  for (const auto& account : keyring_service_->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kSol) {
      accounts.push_back(account.Clone());
      addresses.push_back(account->address);
    }
  }
  // Addresses the site may already use are taken out of the prompt. With accounts A, B and C and B
  // already granted, the prompt offers A and C, while `accounts` still carries all three.
  if (std::optional<std::vector<std::string>> held =
          delegate_->GetAllowedAccounts(mojom::CoinType::kSol, addresses)) {
    std::erase_if(addresses, [&held](const std::string& address) {
      return std::find(held->begin(), held->end(), address) != held->end();
    });
  }
  delegate_->RequestPermissions(
      mojom::CoinType::kSol, addresses,
      base::BindOnce(&SolanaProviderImpl::OnConnectPermission, weak_factory_.GetWeakPtr(),
                     std::move(accounts), std::move(callback)));
}

void SolanaProviderImpl::OnConnectPermission(
    std::vector<mojom::AccountInfoPtr> accounts, ConnectCallback callback,
    WalletProviderDelegate::RequestPermissionsError error,
    const std::optional<std::vector<std::string>>& allowed) {
  using PermissionsError = WalletProviderDelegate::RequestPermissionsError;
  // The page is told that a request is already pending, and the panel is shown so that the user
  // can get to it. The callback is answered now and does not wait for that other request.
  if (error == PermissionsError::kRequestInProgress) {
    std::move(callback).Run(Error::kSendTransactionPreflightFailure,
                            Text(kWalletRequestPendingMessageId), "");
    delegate_->ShowPanel();
    return;
  }
  // One account per grant: several at once is no answer this provider
  // can give the page.
  if (error == PermissionsError::kInternal || !allowed || allowed->size() > 1) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId), "");
    return;
  }
  // Tested only after the check above, which has ruled out a missing list. An empty list means
  // that the user granted nothing, so it is reported as a rejection and not as an internal error.
  if (allowed->empty()) {
    std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId), "");
    return;
  }
  const std::string& address = allowed->front();
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_->GetSelectedDappAccount(mojom::CoinType::kSol);
  // The user may grant an account other than the selected one. If A is selected and B is granted,
  // B becomes the selected account, because ConnectedAccount looks only at the selected one and
  // later signing calls would otherwise not use B. The id needed for the switch comes from the
  // clones made in Connect.
  if (selected && *selected && (*selected)->address != address) {
    for (const auto& account : accounts) {
      if (account->address == address) {
        keyring_service_->SetSelectedAccountSync(*account->account_id);
        break;
      }
    }
  }
  std::move(callback).Run(Error::kSuccess, "", address);
  delegate_->AddSolanaConnectedAccount(address);
}

// Ends the connection of the selected account only; nothing here touches other connected accounts
// or the site's permission, so a later Connect may succeed without a prompt. If the selected
// account is not connected it returns early, and the page gets no event for a connection it did
// not have.
void SolanaProviderImpl::Disconnect() {
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_->GetSelectedDappAccount(mojom::CoinType::kSol);
  if (!selected || !*selected || !delegate_->IsSolanaAccountConnected((*selected)->address)) {
    return;
  }
  delegate_->RemoveSolanaConnectedAccount((*selected)->address);
  if (events_listener_.is_bound()) {
    events_listener_->DisconnectEvent();
  }
}

void SolanaProviderImpl::OnContentSettingChanged(const ContentSettingsPattern&,
                                                 const ContentSettingsPattern&,
                                                 ContentSettingsType content_type) {
  if (content_type != ContentSettingsType::ZELKO_SOLANA) {
    return;
  }
  // A connection whose account the site may no longer use ends, and the
  // page hears so.
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_->GetSelectedDappAccount(mojom::CoinType::kSol);
  // The patterns are ignored, so a change for some other site also gets here. That is why the
  // present state of this page's account is read again: the connection ends only if it exists and
  // its permission is gone.
  if (selected && *selected && delegate_->IsSolanaAccountConnected((*selected)->address) &&
      !delegate_->IsAccountAllowed(mojom::CoinType::kSol, (*selected)->address)) {
    Disconnect();
  }
}

void SolanaProviderImpl::IsConnected(IsConnectedCallback callback) {
  Error error;
  std::string message;
  // Only whether an account came back matters here; the error and its text are dropped, since the
  // page asked a yes or no question.
  std::move(callback).Run(!!ConnectedAccount(&error, &message));
}

void SolanaProviderImpl::GetPublicKey(GetPublicKeyCallback callback) {
  Error error;
  std::string message;
  mojom::AccountInfoPtr account = ConnectedAccount(&error, &message);
  // An empty string tells the page that no account is connected; no error is reported on this
  // path.
  std::move(callback).Run(account ? account->address : std::string());
}

// The gate that each signing method passes first. It writes `error` and `message` only when it
// returns null, so callers must not read them otherwise. The account it returns is carried through
// the later callbacks, so a change of the selected account while the user decides does not change
// who signs.
mojom::AccountInfoPtr SolanaProviderImpl::ConnectedAccount(Error* error, std::string* message) {
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_->GetSelectedDappAccount(mojom::CoinType::kSol);
  if (!selected || !*selected) {
    *error = Error::kInternalError;
    *message = Text(kWalletInternalErrorMessageId);
    return nullptr;
  }
  if (!delegate_->IsSolanaAccountConnected((*selected)->address)) {
    *error = Error::kUnauthorized;
    *message = Text(kWalletUnauthorizedMessageId);
    return nullptr;
  }
  return std::move(*selected);
}

void SolanaProviderImpl::SignTransaction(mojom::SolanaSignTransactionParamPtr param,
                                         SignTransactionCallback callback) {
  Error error;
  std::string message;
  mojom::AccountInfoPtr account = ConnectedAccount(&error, &message);
  if (!account) {
    // The version on a failed answer is only a filler, because the callback needs a value. It says
    // nothing about the message that was sent.
    std::move(callback).Run(error, message, {}, mojom::SolanaMessageVersion::kLegacy);
    return;
  }
  std::optional<SolanaMessage> decoded = DecodeMessage(param->encoded_serialized_msg);
  if (!decoded) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId), {},
                            mojom::SolanaMessageVersion::kLegacy);
    return;
  }
  // Both values are copied out before the call, because `decoded` is moved into the callback
  // within the same argument list and the order in which arguments are evaluated is not fixed. The
  // chain id is bound as well, so the request shown to the user names the chain whose node was
  // asked about the blockhash.
  const std::string blockhash = decoded->recent_blockhash();
  const std::string chain_id = ChainId();
  json_rpc_service_->IsSolanaBlockhashValid(
      chain_id, blockhash, std::nullopt,
      base::BindOnce(&SolanaProviderImpl::OnBlockhashChecked, weak_factory_.GetWeakPtr(),
                     std::make_unique<SolanaMessage>(std::move(*decoded)), std::move(param),
                     std::move(account), chain_id, std::move(callback)));
}

void SolanaProviderImpl::OnBlockhashChecked(std::unique_ptr<SolanaMessage> message,
                                            mojom::SolanaSignTransactionParamPtr param,
                                            mojom::AccountInfoPtr account,
                                            const std::string& chain_id,
                                            SignTransactionCallback callback, bool valid,
                                            Error error, const std::string& error_message) {
  // Fails closed: a node that cannot tell counts as an expired blockhash.
  if (!valid || error != Error::kSuccess) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInvalidBlockhashMessageId), {},
                            mojom::SolanaMessageVersion::kLegacy);
    return;
  }
  // The page's text is decoded again so that the request carries the very bytes the page sent, not
  // a message serialized anew. The same text already decoded under the same limit in
  // SignTransaction, so the empty fallback further down only keeps the code from reading an empty
  // optional.
  std::optional<std::vector<uint8_t>> raw = DecodeBase58(
      param->encoded_serialized_msg, static_cast<int32_t>(SolanaTransaction::kMaxWireSize));
  // The message is copied here, not moved. This transaction serves only to fill the request's
  // data, while the message itself goes on to OnSignTransactionApproved to be signed.
  std::unique_ptr<SolanaTransaction> tx =
      MakeTransaction(*message, *param, mojom::TransactionType::kSolanaDappSignTransaction);
  auto request = mojom::SignTransactionRequest::New();
  request->origin_info = MakeOriginInfo(delegate_->GetOrigin());
  request->id = -1;
  request->from_account_id = account->account_id.Clone();
  request->from_address = account->address;
  request->tx_data = mojom::TxDataUnion::NewSolanaTxData(tx->ToSolanaTxData());
  request->raw_message = mojom::ByteArrayStringUnion::NewBytes(raw.value_or(std::vector<uint8_t>()));
  request->coin = mojom::CoinType::kSol;
  request->chain_id = chain_id;
  wallet_service_->AddSignTransactionRequest(
      std::move(request),
      base::BindOnce(&SolanaProviderImpl::OnSignTransactionApproved, weak_factory_.GetWeakPtr(),
                     std::move(message), std::move(param), std::move(account),
                     std::move(callback)));
  delegate_->ShowPanel();
}

void SolanaProviderImpl::OnSignTransactionApproved(
    std::unique_ptr<SolanaMessage> message, mojom::SolanaSignTransactionParamPtr param,
    mojom::AccountInfoPtr account, SignTransactionCallback callback, bool approved,
    mojom::ByteArrayStringUnionPtr signature, const std::optional<std::string>& error) {
  const mojom::SolanaMessageVersion legacy = mojom::SolanaMessageVersion::kLegacy;
  // An error text is looked at before `approved`, so a failure that comes with an explanation is
  // passed on as such and not reported as the user's refusal. An empty text counts as no error.
  if (error && !error->empty()) {
    std::move(callback).Run(Error::kInternalError, *error, {}, legacy);
    return;
  }
  if (!approved) {
    std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId), {},
                            legacy);
    return;
  }
  // Read before the message is moved into the transaction, so the answer does not depend on a
  // moved-from object.
  const mojom::SolanaMessageVersion version = message->version();
  std::unique_ptr<SolanaTransaction> tx =
      MakeTransaction(std::move(*message), *param,
                      mojom::TransactionType::kSolanaDappSignTransaction);
  std::optional<std::vector<uint8_t>> signed_bytes =
      SignedWireBytes(keyring_service_, *tx, *account, signature);
  if (!signed_bytes) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId), {},
                            legacy);
    return;
  }
  std::move(callback).Run(Error::kSuccess, "", *signed_bytes, version);
}

// The state of one batch, handed from step to step by unique_ptr so that exactly one step owns it
// at a time. Entry i of `params` belongs to entry i of `messages`, and `checked` runs from 0 up to
// the number of messages. If the provider is gone when a reply arrives, the state is destroyed
// along with the bound callback.
struct SolanaProviderImpl::SignAllState {
  std::vector<SolanaMessage> messages;
  std::vector<mojom::SolanaSignTransactionParamPtr> params;
  mojom::AccountInfoPtr account;
  SignAllTransactionsCallback callback;
  // Taken once: every blockhash is checked on, and the request names, the
  // chain selected when the page asked.
  std::string chain_id;
  // How many blockhashes have been found valid so far.
  size_t checked = 0;
};

void SolanaProviderImpl::SignAllTransactions(
    std::vector<mojom::SolanaSignTransactionParamPtr> params,
    SignAllTransactionsCallback callback) {
  // The whole batch is shown to the user as one request and signed on one
  // approval: the page gets every transaction signed, or an error.
  Error error;
  std::string message;
  mojom::AccountInfoPtr account = ConnectedAccount(&error, &message);
  if (!account) {
    std::move(callback).Run(error, message, {}, {});
    return;
  }
  if (params.empty()) {
    std::move(callback).Run(Error::kInvalidParams, Text(kWalletInvalidParametersMessageId), {},
                            {});
    return;
  }
  // One approval shows the whole batch: no more than the hub queues.
  if (params.size() > kMaxPendingDappRequests) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletTooManyRequestsMessageId), {}, {});
    return;
  }
  auto state = std::make_unique<SignAllState>();
  // Each entry is decoded before a node is asked anything, and one null or unreadable entry
  // refuses the whole batch. The callback moves into the state only after this loop, so the early
  // return in it can still use the local one.
  for (const auto& param : params) {
    std::optional<SolanaMessage> decoded = param ? DecodeMessage(param->encoded_serialized_msg)
                                                 : std::nullopt;
    if (!decoded) {
      std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId), {}, {});
      return;
    }
    state->messages.push_back(std::move(*decoded));
  }
  state->params = std::move(params);
  state->account = std::move(account);
  state->callback = std::move(callback);
  state->chain_id = ChainId();
  CheckNextBlockhash(std::move(state));
}

// One turn of a loop that runs across node replies. With two messages, `checked` is 0 and then 1
// for the two queries, and at 2 it equals the size and the user is asked. Only one query is open
// at a time, so a batch of n messages takes n round trips.
void SolanaProviderImpl::CheckNextBlockhash(std::unique_ptr<SignAllState> state) {
  if (state->checked == state->messages.size()) {
    AskToSignAll(std::move(state));
    return;
  }
  // Copied out first because `state` is moved into the callback in the same call; reading through
  // it in that argument list could dereference a null pointer.
  const std::string blockhash = state->messages[state->checked].recent_blockhash();
  const std::string chain_id = state->chain_id;
  json_rpc_service_->IsSolanaBlockhashValid(
      chain_id, blockhash, std::nullopt,
      base::BindOnce(&SolanaProviderImpl::OnSignAllBlockhashChecked, weak_factory_.GetWeakPtr(),
                     std::move(state)));
}

void SolanaProviderImpl::OnSignAllBlockhashChecked(std::unique_ptr<SignAllState> state,
                                                   bool valid, Error error,
                                                   const std::string& error_message) {
  // Fails closed, as for one transaction: one expired blockhash refuses the
  // batch before the user is asked.
  if (!valid || error != Error::kSuccess) {
    std::move(state->callback).Run(Error::kInternalError, Text(kWalletInvalidBlockhashMessageId),
                                   {}, {});
    return;
  }
  ++state->checked;
  CheckNextBlockhash(std::move(state));
}

void SolanaProviderImpl::AskToSignAll(std::unique_ptr<SignAllState> state) {
  auto request = mojom::SignAllTransactionsRequest::New();
  request->origin_info = MakeOriginInfo(delegate_->GetOrigin());
  request->id = -1;
  request->from_account_id = state->account->account_id.Clone();
  request->from_address = state->account->address;
  // Both lists are filled in the same pass, so entry i of `tx_datas` and of `raw_messages`
  // describe the same transaction, and device signatures are later matched by that index too. The
  // messages are copied because the state still needs them for signing after the approval.
  for (size_t i = 0; i < state->messages.size(); ++i) {
    std::unique_ptr<SolanaTransaction> tx = MakeTransaction(
        state->messages[i], *state->params[i], mojom::TransactionType::kSolanaDappSignTransaction);
    request->tx_datas.push_back(mojom::TxDataUnion::NewSolanaTxData(tx->ToSolanaTxData()));
    std::optional<std::vector<uint8_t>> raw =
        DecodeBase58(state->params[i]->encoded_serialized_msg,
                     static_cast<int32_t>(SolanaTransaction::kMaxWireSize));
    request->raw_messages.push_back(
        mojom::ByteArrayStringUnion::NewBytes(raw.value_or(std::vector<uint8_t>())));
  }
  request->coin = mojom::CoinType::kSol;
  request->chain_id = state->chain_id;
  wallet_service_->AddSignAllTransactionsRequest(
      std::move(request),
      base::BindOnce(&SolanaProviderImpl::OnSignAllTransactionsApproved,
                     weak_factory_.GetWeakPtr(), std::move(state)));
  delegate_->ShowPanel();
}

void SolanaProviderImpl::OnSignAllTransactionsApproved(
    std::unique_ptr<SignAllState> state, bool approved,
    std::optional<std::vector<mojom::ByteArrayStringUnionPtr>> signatures,
    const std::optional<std::string>& error) {
  if (error && !error->empty()) {
    std::move(state->callback).Run(Error::kInternalError, *error, {}, {});
    return;
  }
  if (!approved) {
    std::move(state->callback).Run(Error::kUserRejectedRequest,
                                   Text(kWalletUserRejectedMessageId), {}, {});
    return;
  }
  // A device's signatures come one per transaction, or not at all.
  if (signatures && signatures->size() != state->messages.size()) {
    std::move(state->callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId),
                                   {}, {});
    return;
  }
  std::vector<std::vector<uint8_t>> signed_txs;
  std::vector<mojom::SolanaMessageVersion> versions;
  for (size_t i = 0; i < state->messages.size(); ++i) {
    const mojom::SolanaMessageVersion version = state->messages[i].version();
    std::unique_ptr<SolanaTransaction> tx =
        MakeTransaction(std::move(state->messages[i]), *state->params[i],
                        mojom::TransactionType::kSolanaDappSignTransaction);
    // A named null pointer, so that both arms of the conditional below are objects that can be
    // bound by reference; the pointer type cannot be copied. SignedWireBytes ignores it for a
    // software account and refuses it for a hardware one.
    const mojom::ByteArrayStringUnionPtr no_signature;
    std::optional<std::vector<uint8_t>> signed_bytes = SignedWireBytes(
        keyring_service_, *tx, *state->account, signatures ? (*signatures)[i] : no_signature);
    // One failure gives up the batch. Transactions signed in earlier turns exist only in the local
    // list and are dropped with it, so the page does not receive part of a batch.
    if (!signed_bytes) {
      std::move(state->callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId),
                                     {}, {});
      return;
    }
    signed_txs.push_back(std::move(*signed_bytes));
    versions.push_back(version);
  }
  std::move(state->callback).Run(Error::kSuccess, "", signed_txs, versions);
}

void SolanaProviderImpl::SignAndSendTransaction(mojom::SolanaSignTransactionParamPtr param,
                                                std::optional<base::Value::Dict> send_options,
                                                SignAndSendTransactionCallback callback) {
  Error error;
  std::string message;
  mojom::AccountInfoPtr account = ConnectedAccount(&error, &message);
  if (!account) {
    std::move(callback).Run(error, message, base::Value::Dict());
    return;
  }
  std::optional<SolanaMessage> decoded = DecodeMessage(param->encoded_serialized_msg);
  if (!decoded) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId),
                            base::Value::Dict());
    return;
  }
  std::unique_ptr<SolanaTransaction> tx = MakeTransaction(
      std::move(*decoded), *param, mojom::TransactionType::kSolanaDappSignAndSendTransaction);
  // Has to come before ToSolanaTxData below: the queued record is made from `tx`, which is not
  // kept, so options set later would be lost. Without options from the page the transaction keeps
  // its own defaults.
  if (send_options) {
    tx->set_send_options(SolanaTransaction::SendOptions::FromValue(*send_options));
  }
  // From here the transaction service has charge of approval, signing and sending. The page's
  // callback first waits for the queue's answer in OnSignAndSendQueued, and then for the outcome
  // in OnTransactionStatusChanged.
  tx_service_->AddUnapprovedTransactionFromOrigin(
      mojom::TxDataUnion::NewSolanaTxData(tx->ToSolanaTxData()), ChainId(),
      account->account_id.Clone(), delegate_->GetOrigin(),
      base::BindOnce(&SolanaProviderImpl::OnSignAndSendQueued, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void SolanaProviderImpl::OnSignAndSendQueued(SignAndSendTransactionCallback callback,
                                             bool success, const std::string& tx_meta_id,
                                             const std::string& error) {
  if (!success) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId),
                            base::Value::Dict());
    return;
  }
  // Being queued is not yet an answer for the page, so the callback is parked under the new
  // transaction's id until a final status arrives.
  sign_and_send_callbacks_[tx_meta_id] = std::move(callback);
  delegate_->ShowPanel();
}

void SolanaProviderImpl::OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) {
  // The service reports changes of transactions that this provider did not queue as well. An id
  // that is not in the map is one of those, or one already answered, and is ignored.
  auto it = sign_and_send_callbacks_.find(tx_info->id);
  if (it == sign_and_send_callbacks_.end()) {
    return;
  }
  const mojom::TransactionStatus status = tx_info->tx_status;
  // Only these three statuses settle the page's call; on others the callback stays in the map.
  // Submitted counts as success, so the page gets its signature once the transaction is sent and
  // does not wait for it to be confirmed.
  if (status != mojom::TransactionStatus::kRejected &&
      status != mojom::TransactionStatus::kError &&
      status != mojom::TransactionStatus::kSubmitted) {
    return;
  }
  // Taken out and erased before it runs, so each call is answered once. If a transaction is
  // reported as submitted and later as failed, the second report finds no entry.
  SignAndSendTransactionCallback callback = std::move(it->second);
  sign_and_send_callbacks_.erase(it);
  if (status == mojom::TransactionStatus::kRejected) {
    std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId),
                            base::Value::Dict());
  } else if (status == mojom::TransactionStatus::kError) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletTxErrorMessageId),
                            base::Value::Dict());
  } else {
    base::Value::Dict result;
    result.Set("publicKey", tx_info->from_address.value_or(std::string()));
    result.Set("signature", tx_info->tx_hash);
    std::move(callback).Run(Error::kSuccess, "", std::move(result));
  }
}

void SolanaProviderImpl::SignMessage(const std::vector<uint8_t>& message,
                                     const std::optional<std::string>& display,
                                     SignMessageCallback callback) {
  Error error;
  std::string error_message;
  mojom::AccountInfoPtr account = ConnectedAccount(&error, &error_message);
  if (!account) {
    std::move(callback).Run(error, error_message, base::Value::Dict());
    return;
  }
  // Transactions are signed only through the transaction methods, where
  // the user sees what they do.
  if (SolanaMessage::Deserialize(message)) {
    std::move(callback).Run(Error::kUnauthorized, Text(kWalletUnauthorizedMessageId),
                            base::Value::Dict());
    return;
  }
  std::string shown;
  // This choice affects only the text shown; the signature is made over `message` itself. In hex
  // each byte gives its high half and then its low half, so the bytes 0x0F and 0xA0 show as
  // "0x0FA0". A missing `display` does not equal "hex", so the bytes are then taken as text
  // unchanged.
  if (display == "hex") {
    shown = "0x";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (uint8_t byte : message) {
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 15];
    }
  } else {
    shown.assign(message.begin(), message.end());
  }
  auto request = mojom::SignMessageRequest::New();
  request->origin_info = MakeOriginInfo(delegate_->GetOrigin());
  request->id = -1;
  request->account_id = account->account_id.Clone();
  request->sign_data = mojom::SignDataUnion::NewSolanaSignData(
      mojom::SolanaSignData::New(shown, message));
  request->coin = mojom::CoinType::kSol;
  request->chain_id = ChainId();
  wallet_service_->AddSignMessageRequest(
      std::move(request),
      base::BindOnce(&SolanaProviderImpl::OnSignMessageApproved, weak_factory_.GetWeakPtr(),
                     message, std::move(account), std::move(callback)));
  delegate_->ShowPanel();
}

void SolanaProviderImpl::OnSignMessageApproved(std::vector<uint8_t> message,
                                               mojom::AccountInfoPtr account,
                                               SignMessageCallback callback, bool approved,
                                               mojom::ByteArrayStringUnionPtr signature,
                                               const std::optional<std::string>& error) {
  if (error && !error->empty()) {
    std::move(callback).Run(Error::kInternalError, *error, base::Value::Dict());
    return;
  }
  if (!approved) {
    std::move(callback).Run(Error::kUserRejectedRequest, Text(kWalletUserRejectedMessageId),
                            base::Value::Dict());
    return;
  }
  std::vector<uint8_t> signed_bytes;
  // A hardware account does not fall back to the keyring. If the device's signature is missing or
  // comes as text, `signed_bytes` stays empty, and the check below reports that in the same way as
  // a keyring that returned nothing.
  if (account->account_id->kind == mojom::AccountKind::kHardware) {
    if (signature && signature->is_bytes()) {
      signed_bytes = signature->get_bytes();
    }
  } else {
    signed_bytes = keyring_service_->SignMessageBySolanaKeyring(*account->account_id, message);
  }
  if (signed_bytes.empty()) {
    std::move(callback).Run(Error::kInternalError, Text(kWalletInternalErrorMessageId),
                            base::Value::Dict());
    return;
  }
  base::Value::Dict result;
  result.Set("publicKey", account->address);
  result.Set("signature", EncodeBase58(signed_bytes));
  std::move(callback).Run(Error::kSuccess, "", std::move(result));
}

// Translates a method name and a dictionary into the typed calls above, and their answers back
// into dictionaries. The callback is moved into exactly one path, so each branch has to return
// once it has handed it on.
void SolanaProviderImpl::Request(base::Value::Dict arg, RequestCallback callback) {
  const std::string* method = arg.FindString("method");
  if (!method) {
    std::move(callback).Run(Error::kParseError, Text(kWalletParsingErrorMessageId),
                            base::Value::Dict());
    return;
  }
  base::Value::Dict* params = arg.FindDict("params");
  if (*method == "connect") {
    std::optional<base::Value::Dict> options;
    if (params) {
      options = params->Clone();
    }
    Connect(std::move(options),
            base::BindOnce(
                [](RequestCallback callback, Error error, const std::string& message,
                   const std::string& public_key) {
                  base::Value::Dict result;
                  // The key is added only on success; a failed connect is answered with an empty
                  // dictionary beside the error.
                  if (error == Error::kSuccess) {
                    result.Set("publicKey", public_key);
                  }
                  std::move(callback).Run(error, message, std::move(result));
                },
                std::move(callback)));
    return;
  }
  if (*method == "disconnect") {
    Disconnect();
    // Disconnect reports nothing back, so the page gets success even when there was no connection
    // to end.
    std::move(callback).Run(Error::kSuccess, "", base::Value::Dict());
    return;
  }
  // The name is checked before the params, so an unknown method is answered as not found even when
  // its params are missing or malformed.
  const bool signing = *method == "signTransaction" || *method == "signAndSendTransaction" ||
                       *method == "signAllTransactions" || *method == "signMessage";
  if (!signing) {
    std::move(callback).Run(Error::kMethodNotFound, Text(kWalletRequestErrorMessageId),
                            base::Value::Dict());
    return;
  }
  // A non-null `message` implies that `params` is non-null as well. The branches below rely on
  // this when they read "display" or "options" through `params`, so their check of `message` must
  // stay ahead of those reads. The expected type differs by method: a blob for signMessage, a list
  // for signAllTransactions, and a string for the other two.
  const base::Value* message = params ? params->Find("message") : nullptr;
  auto parse_error = [](RequestCallback callback) {
    std::move(callback).Run(Error::kParseError, Text(kWalletParsingErrorMessageId),
                            base::Value::Dict());
  };
  if (*method == "signMessage") {
    if (!message || !message->is_blob()) {
      parse_error(std::move(callback));
      return;
    }
    const std::string* display_text = params->FindString("display");
    std::optional<std::string> display;
    if (display_text) {
      display = *display_text;
    }
    SignMessage(message->GetBlob(), display, std::move(callback));
    return;
  }
  if (*method == "signAndSendTransaction") {
    if (!message || !message->is_string()) {
      parse_error(std::move(callback));
      return;
    }
    std::optional<base::Value::Dict> options;
    if (const base::Value::Dict* given = params->FindDict("options")) {
      options = given->Clone();
    }
    SignAndSendTransaction(mojom::SolanaSignTransactionParam::New(message->GetString(),
                                                                  std::vector<mojom::SolanaSignaturePtr>()),
                           std::move(options), std::move(callback));
    return;
  }
  // "signTransaction" and "signAllTransactions" answer the signatures.
  auto signatures_of = [](const std::vector<uint8_t>& wire) -> std::optional<std::pair<std::string, std::string>> {
    // The signing methods return whole wire transactions, so the key and the signatures are read
    // back out of the bytes. The check for an empty key list guards the access to entry 0 below.
    std::unique_ptr<SolanaTransaction> tx = SolanaTransaction::FromWireBytes(wire);
    if (!tx || tx->message().static_account_keys().empty()) {
      return std::nullopt;
    }
    return std::make_pair(EncodeBase58(tx->message().static_account_keys()[0]),
                          EncodeBase58(tx->raw_signatures()));
  };
  if (*method == "signTransaction") {
    if (!message || !message->is_string()) {
      parse_error(std::move(callback));
      return;
    }
    // The answer comes after this function has returned, so the helper lambda is bound by value.
    // It captures nothing, and its copy therefore depends on no local variable here.
    SignTransaction(
        mojom::SolanaSignTransactionParam::New(message->GetString(),
                                               std::vector<mojom::SolanaSignaturePtr>()),
        base::BindOnce(
            [](decltype(signatures_of) signatures_of, RequestCallback callback, Error error,
               const std::string& error_message, const std::vector<uint8_t>& wire,
               mojom::SolanaMessageVersion) {
              if (error != Error::kSuccess) {
                std::move(callback).Run(error, error_message, base::Value::Dict());
                return;
              }
              auto parsed = signatures_of(wire);
              if (!parsed) {
                std::move(callback).Run(Error::kInternalError,
                                        Text(kWalletInternalErrorMessageId), base::Value::Dict());
                return;
              }
              base::Value::Dict result;
              result.Set("publicKey", parsed->first);
              result.Set("signature", parsed->second);
              std::move(callback).Run(Error::kSuccess, "", std::move(result));
            },
            signatures_of, std::move(callback)));
    return;
  }
  // Only signAllTransactions gets this far, since each of the other names has returned above.
  if (!message || !message->is_list()) {
    parse_error(std::move(callback));
    return;
  }
  std::vector<mojom::SolanaSignTransactionParamPtr> all;
  // An entry that is not a string stays in its place as empty text, so the batch keeps the length
  // and order of the page's list. It then passes through the same decoding as the others in
  // SignAllTransactions.
  for (const base::Value& entry : message->GetList()) {
    all.push_back(mojom::SolanaSignTransactionParam::New(
        entry.is_string() ? entry.GetString() : std::string(),
        std::vector<mojom::SolanaSignaturePtr>()));
  }
  SignAllTransactions(
      std::move(all),
      base::BindOnce(
          [](decltype(signatures_of) signatures_of, RequestCallback callback, Error error,
             const std::string& error_message, const std::vector<std::vector<uint8_t>>& wires,
             const std::vector<mojom::SolanaMessageVersion>&) {
            if (error != Error::kSuccess) {
              std::move(callback).Run(error, error_message, base::Value::Dict());
              return;
            }
            base::Value::Dict result;
            base::Value::List signatures;
            // Signature i in the answer belongs to message i of the page's list. A wire
            // transaction that cannot be read back fails the whole answer, and the signatures
            // collected so far are dropped.
            for (size_t i = 0; i < wires.size(); ++i) {
              auto parsed = signatures_of(wires[i]);
              if (!parsed) {
                std::move(callback).Run(Error::kInternalError,
                                        Text(kWalletInternalErrorMessageId), base::Value::Dict());
                return;
              }
              // The answer has a single "publicKey", taken from the first transaction. It is set
              // on every success, because SignAllTransactions refuses an empty batch and there is
              // always an entry 0.
              if (i == 0) {
                result.Set("publicKey", parsed->first);
              }
              signatures.Append(parsed->second);
            }
            result.Set("signature", std::move(signatures));
            std::move(callback).Run(Error::kSuccess, "", std::move(result));
          },
          signatures_of, std::move(callback)));
}

void SolanaProviderImpl::Unlocked() {
  // The keyring reports each unlock, whether or not this page was waiting for one.
  if (!pending_connect_callback_) {
    return;
  }
  // Both members are emptied before Connect runs, because Connect may store them again if the
  // wallet has been locked in the meantime. A callback still in place would make it refuse this
  // call as a second one. The optional needs the explicit reset, since it still holds a value
  // after being moved from.
  ConnectCallback callback = std::move(pending_connect_callback_);
  std::optional<base::Value::Dict> arg = std::move(pending_connect_arg_);
  pending_connect_arg_.reset();
  Connect(std::move(arg), std::move(callback));
}

void SolanaProviderImpl::SelectedDappAccountChanged(mojom::CoinType coin,
                                                    mojom::AccountInfoPtr account) {
  if (coin != mojom::CoinType::kSol || !events_listener_.is_bound()) {
    return;
  }
  // The page learns an address only if that account is connected to it. On a switch from connected
  // account A to unconnected B the event carries no address, and on the switch back it carries
  // A's. A null account is reported without an address as well.
  if (account && delegate_->IsSolanaAccountConnected(account->address)) {
    events_listener_->AccountChangedEvent(account->address);
  } else {
    events_listener_->AccountChangedEvent(std::nullopt);
  }
}

}  // namespace talvex_wallet
