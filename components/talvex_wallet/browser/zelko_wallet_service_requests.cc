// The hub's stores of page requests that wait for the user's answer on the
// wallet page: adding, listing, answering and cancelling them.
#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/provider_response.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// The JSON-RPC code of a request a full store refuses ("limit exceeded").
constexpr int kLimitExceededCode = -32005;
// 4001 is the EIP-1193 code for a request the user rejected; the two below are the standard
// JSON-RPC codes for invalid parameters and internal errors.
constexpr int kUserRejectedCode = 4001;
constexpr int kInvalidParamsCode = -32602;
constexpr int kInternalErrorCode = -32603;

base::Value ErrorValue(int code, int message_id) {
  return base::Value(GetProviderErrorDictionary(code, GetWalletErrorMessage(message_id)));
}

// Single way out for refused watch-asset, key and decrypt requests. It consumes the callback and
// the page's id, so the caller must be finished with both.
void Reject(ZelkoWalletService::RequestCallback callback,
            base::Value id,
            int code,
            int message_id) {
  std::move(callback).Run(std::move(id), ErrorValue(code, message_id), true, "", false);
}

// Mojo struct pointers can only be moved, so each one is cloned: the receiver of the list owns its
// copies while the queue keeps the originals.
template <typename T>
std::vector<T> CloneAll(const std::deque<T>& queue) {
  std::vector<T> copies;
  copies.reserve(queue.size());
  for (const T& item : queue) {
    copies.push_back(item.Clone());
  }
  return copies;
}

// Only the head of a numeric-id queue can be answered, by its id.
template <typename Request, typename Callback, typename... Args>
void AnswerHead(std::deque<Request>& requests,
                std::deque<Callback>& callbacks,
                int32_t id,
                Args&&... args) {
  // An answer that comes too late, for a request already answered or cancelled, also ends here. On
  // an empty queue it is ignored without a log line.
  if (requests.empty() || requests.front()->id != id) {
    if (!requests.empty()) {
      VLOG(1) << "id: " << id << " is not expected, should be " << requests.front()->id;
    }
    return;
  }
  requests.pop_front();
  // The callback is taken out and both deques are popped before it runs. It may lead straight to a
  // new request, which must find the queues in step and must not meet the answered request again.
  Callback callback = std::move(callbacks.front());
  callbacks.pop_front();
  std::move(callback).Run(std::forward<Args>(args)...);
}

// Takes a request into a numeric-id queue; one without an id of its own
// gets the counter's next value. False (nothing stored) when the queue is
// full.
template <typename Request, typename Callback>
bool Enqueue(std::deque<Request>& requests,
             std::deque<Callback>& callbacks,
             int32_t& counter,
             Request& request,
             Callback& callback) {
  // Checked before anything is moved: with 63 requests waiting one more fits, with 64 it is
  // refused. On false the caller still holds both the request and the callback.
  if (requests.size() >= kMaxPendingDappRequests) {
    return false;
  }
  // With the counter at 5, a request with id -1 gets 5 and the counter goes to 6. A request that
  // brings an id of zero or more leaves the counter alone.
  if (request->id < 0) {
    request->id = counter++;
  }
  requests.push_back(std::move(request));
  callbacks.push_back(std::move(callback));
  return true;
}

// Answers every request of a sign queue with "not approved", head first.
template <typename Request, typename Callback, typename NoSignature>
void CancelAll(std::deque<Request>& requests, std::deque<Callback>& callbacks) {
  // The test looks at the requests only and relies on the callbacks having the same length.
  while (!requests.empty()) {
    requests.pop_front();
    Callback callback = std::move(callbacks.front());
    callbacks.pop_front();
    // NoSignature() is the empty value of the callback's second argument: a null union pointer for
    // the single signatures, an empty optional for the batch. The missing error text sets a
    // cancellation apart from a refusal by a full queue, which carries one.
    std::move(callback).Run(false, NoSignature(), std::nullopt);
  }
}

bool OriginIsPending(const std::map<std::string, ZelkoWalletService::PendingMapEntry>& store,
                     const url::Origin& origin) {
  for (const auto& [id, entry] : store) {
    // Origins are equal only if scheme, host and port all match, so two ports of the same host can
    // each have a request waiting.
    if (entry.origin == origin) {
      return true;
    }
  }
  return false;
}

}  // namespace

size_t ZelkoWalletService::pending_request_count_for_testing() const {
  return sign_message_requests_.size() + sign_transaction_requests_.size() +
         sign_all_transactions_requests_.size() + add_suggest_token_requests_.size() +
         pending_encryption_public_key_requests_.size() + pending_decrypt_requests_.size();
}

// --- Sign message.

void ZelkoWalletService::AddSignMessageRequest(mojom::SignMessageRequestPtr request,
                                               SignMessageRequestCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!Enqueue(sign_message_requests_, sign_message_callbacks_, sign_message_id_, request,
               callback)) {
    // The callback is still usable here, because Enqueue moves it only once the request is
    // accepted. The page gets its refusal before this method returns.
    std::move(callback).Run(false, nullptr,
                            GetWalletErrorMessage(kWalletTooManyRequestsMessageId));
  }
}

void ZelkoWalletService::AddSignMessageError(mojom::SignMessageErrorPtr error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Errors only inform the user: a full queue forgets its oldest one.
  if (sign_message_errors_.size() >= kMaxPendingDappRequests) {
    sign_message_errors_.pop_front();
  }
  sign_message_errors_.push_back(std::move(error));
}

void ZelkoWalletService::NotifySignMessageRequestProcessed(
    bool approved,
    int32_t id,
    mojom::ByteArrayStringUnionPtr signature,
    const std::optional<std::string>& error) {
  AnswerHead(sign_message_requests_, sign_message_callbacks_, id, approved,
             std::move(signature), error);
}

void ZelkoWalletService::GetPendingSignMessageRequests(
    GetPendingSignMessageRequestsCallback callback) {
  std::move(callback).Run(CloneAll(sign_message_requests_));
}

void ZelkoWalletService::GetPendingSignMessageErrors(
    GetPendingSignMessageErrorsCallback callback) {
  std::move(callback).Run(CloneAll(sign_message_errors_));
}

void ZelkoWalletService::NotifySignMessageErrorProcessed(const std::string& error_id) {
  if (sign_message_errors_.empty()) {
    return;
  }
  // Error ids are strings that come with the error, not counter values. An error that was pushed
  // out by a full queue can no longer be dismissed: its id does not match the head, so the call
  // changes nothing.
  if (sign_message_errors_.front()->id != error_id) {
    VLOG(1) << "id: " << error_id << " is not expected, should be "
            << sign_message_errors_.front()->id;
    return;
  }
  sign_message_errors_.pop_front();
}

// --- Sign transactions.

void ZelkoWalletService::AddSignTransactionRequest(mojom::SignTransactionRequestPtr request,
                                                   SignTransactionRequestCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!Enqueue(sign_transaction_requests_, sign_transaction_callbacks_, sign_transaction_id_,
               request, callback)) {
    std::move(callback).Run(false, nullptr,
                            GetWalletErrorMessage(kWalletTooManyRequestsMessageId));
  }
}

void ZelkoWalletService::AddSignAllTransactionsRequest(
    mojom::SignAllTransactionsRequestPtr request,
    SignAllTransactionsRequestCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!Enqueue(sign_all_transactions_requests_, sign_all_transactions_callbacks_,
               sign_all_transactions_id_, request, callback)) {
    // The batch callback takes an optional list, so "no signatures" is nullopt here where the
    // single-signature requests pass nullptr.
    std::move(callback).Run(false, std::nullopt,
                            GetWalletErrorMessage(kWalletTooManyRequestsMessageId));
  }
}

void ZelkoWalletService::NotifySignTransactionRequestProcessed(
    bool approved,
    int32_t id,
    mojom::ByteArrayStringUnionPtr signature,
    const std::optional<std::string>& error) {
  AnswerHead(sign_transaction_requests_, sign_transaction_callbacks_, id, approved,
             std::move(signature), error);
}

void ZelkoWalletService::GetPendingSignTransactionRequests(
    GetPendingSignTransactionRequestsCallback callback) {
  std::move(callback).Run(CloneAll(sign_transaction_requests_));
}

void ZelkoWalletService::NotifySignAllTransactionsRequestProcessed(
    bool approved,
    int32_t id,
    std::optional<std::vector<mojom::ByteArrayStringUnionPtr>> signatures,
    const std::optional<std::string>& error) {
  AnswerHead(sign_all_transactions_requests_, sign_all_transactions_callbacks_, id, approved,
             std::move(signatures), error);
}

void ZelkoWalletService::GetPendingSignAllTransactionsRequests(
    GetPendingSignAllTransactionsRequestsCallback callback) {
  std::move(callback).Run(CloneAll(sign_all_transactions_requests_));
}

// --- Watch asset.

void ZelkoWalletService::AddSuggestTokenRequest(mojom::AddSuggestTokenRequestPtr request,
                                                RequestCallback callback,
                                                base::Value id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Has to come first, since everything below dereferences the token.
  if (!request || !request->token) {
    Reject(std::move(callback), std::move(id), kInvalidParamsCode,
           kWalletInvalidParametersMessageId);
    return;
  }
  // A copy and not a reference: request->token may be replaced below, and a reference into the old
  // token would then dangle.
  const std::string key = request->token->contract_address;
  // Tested before the size limit, so a repeated address in a full store is reported as pending and
  // not as too many requests.
  if (add_suggest_token_requests_.contains(key)) {
    Reject(std::move(callback), std::move(id), kInvalidParamsCode,
           kWalletRequestPendingMessageId);
    return;
  }
  if (add_suggest_token_requests_.size() >= kMaxPendingDappRequests) {
    Reject(std::move(callback), std::move(id), kLimitExceededCode,
           kWalletTooManyRequestsMessageId);
    return;
  }
  // A token the user keeps already is shown as stored; else as the
  // registry knows it.
  bool found = false;
  // The loop runs over a list made for this call, so moving the matching token out of it leaves
  // the user's stored assets as they are.
  for (auto& asset : GetAllUserAssetsSync()) {
    // Chain id and address are compared without regard to case, as hex digits may be stored either
    // way: "0xAB" and "0xab" name the same contract.
    if (asset->coin == mojom::CoinType::kEth &&
        base::EqualsCaseInsensitiveASCII(asset->chain_id, request->token->chain_id) &&
        base::EqualsCaseInsensitiveASCII(asset->contract_address, key)) {
      request->token = std::move(asset);
      found = true;
      break;
    }
  }
  BlockchainRegistry* registry = BlockchainRegistry::GetInstance();
  if (!found) {
    // Reached only if the user does not hold the token. A token the registry does not know either
    // is shown with the data the page supplied.
    if (mojom::BlockchainTokenPtr known = registry->GetTokenByAddress(
            request->token->chain_id, request->token->coin, key)) {
      request->token = std::move(known);
    }
  }
  // Fills in only a missing id and uses the token as it stands after the replacements above. If
  // the registry has none, the field stays empty.
  if (request->token->coingecko_id.empty()) {
    if (std::optional<std::string> id = registry->GetCoingeckoId(
            request->token->chain_id, request->token->contract_address)) {
      request->token->coingecko_id = *id;
    }
  }
  // The three maps are filled together, after the last early return, so a refused request leaves
  // nothing behind in any of them.
  add_suggest_token_requests_[key] = std::move(request);
  add_suggest_token_callbacks_[key] = std::move(callback);
  add_suggest_token_ids_[key] = std::move(id);
}

void ZelkoWalletService::GetPendingAddSuggestTokenRequests(
    GetPendingAddSuggestTokenRequestsCallback callback) {
  // The list follows the order of the map, by contract address, and not the order of arrival. That
  // does no harm, because these requests may be answered in whatever order the user likes.
  std::vector<mojom::AddSuggestTokenRequestPtr> requests;
  for (const auto& [key, request] : add_suggest_token_requests_) {
    requests.push_back(request.Clone());
  }
  std::move(callback).Run(std::move(requests));
}

void ZelkoWalletService::NotifyAddSuggestTokenRequestsProcessed(
    bool approved,
    const std::vector<std::string>& contract_addresses) {
  for (const std::string& address : contract_addresses) {
    auto request = add_suggest_token_requests_.find(address);
    auto callback = add_suggest_token_callbacks_.find(address);
    auto id = add_suggest_token_ids_.find(address);
    if (request == add_suggest_token_requests_.end() ||
        callback == add_suggest_token_callbacks_.end() || id == add_suggest_token_ids_.end()) {
      continue;
    }
    // What the answer needs is moved out before the entries are erased, and the erasing is done
    // before the callback runs. The iterators must not be used after that, and the page may ask
    // for the same address again right away.
    RequestCallback answer = std::move(callback->second);
    base::Value page_id = std::move(id->second);
    mojom::BlockchainTokenPtr token = std::move(request->second->token);
    add_suggest_token_requests_.erase(request);
    add_suggest_token_callbacks_.erase(callback);
    add_suggest_token_ids_.erase(id);
    if (approved) {
      // AddUserAssetInternal takes the token away, so the fallback needs a copy of its own.
      const mojom::BlockchainTokenPtr copy = token.Clone();
      // A false from the add is not yet an error: the hub then tries to make the token visible in
      // the user's list, and the page gets an internal error only if that fails too. The namespace
      // prefix is needed because the method of the same name hides the free function.
      if (!AddUserAssetInternal(std::move(token)) &&
          !talvex_wallet::SetUserAssetVisible(profile_prefs_, *copy, true)) {
        Reject(std::move(answer), std::move(page_id), kInternalErrorCode,
               kWalletInternalErrorMessageId);
        // Goes on with the next address, so one failure does not leave the other pages without an
        // answer.
        continue;
      }
    }
    // The promise resolves in both cases, with true or with false. Only a failure above or a
    // cancellation makes it reject.
    std::move(answer).Run(std::move(page_id), base::Value(approved), false, "", false);
  }
}

void ZelkoWalletService::CancelAllSuggestedTokenCallbacks() {
  add_suggest_token_requests_.clear();
  // Callbacks and ids are moved to locals and the members cleared before the first callback runs.
  // A callback that adds a new request then changes the emptied store and not the map being
  // walked, and that new request stays pending.
  auto callbacks = std::move(add_suggest_token_callbacks_);
  auto ids = std::move(add_suggest_token_ids_);
  add_suggest_token_callbacks_.clear();
  add_suggest_token_ids_.clear();
  for (auto& [key, callback] : callbacks) {
    auto id = ids.find(key);
    // A callback whose id is missing still gets its rejection, with an empty id, so it is never
    // dropped unanswered.
    Reject(std::move(callback), id == ids.end() ? base::Value() : std::move(id->second),
           kUserRejectedCode, kWalletUserRejectedMessageId);
  }
}

// --- Encryption public key and decrypt.

void ZelkoWalletService::AddGetEncryptionPublicKeyRequest(const mojom::AccountId& account_id,
                                                          const url::Origin& origin,
                                                          RequestCallback callback,
                                                          base::Value id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The refusal carries the user-rejected code but the "request pending" text. It comes before the
  // size test, so a repeated origin gets this answer even when the store is full.
  if (OriginIsPending(pending_encryption_public_key_requests_, origin)) {
    Reject(std::move(callback), std::move(id), kUserRejectedCode, kWalletRequestPendingMessageId);
    return;
  }
  if (pending_encryption_public_key_requests_.size() >= kMaxPendingDappRequests) {
    Reject(std::move(callback), std::move(id), kLimitExceededCode,
           kWalletTooManyRequestsMessageId);
    return;
  }
  // The random id is both the map key and a field of the request, so the wallet page can send back
  // the id it was shown. The page's own id would not do as a key, since different sites may use
  // the same one.
  const std::string request_id = GenerateRandomHexString();
  PendingMapEntry entry;
  entry.origin = origin;
  entry.encryption_request = mojom::GetEncryptionPublicKeyRequest::New(
      request_id, MakeOriginInfo(origin), account_id.Clone());
  entry.callback = std::move(callback);
  entry.id = std::move(id);
  pending_encryption_public_key_requests_[request_id] = std::move(entry);
}

void ZelkoWalletService::GetPendingGetEncryptionPublicKeyRequests(
    GetPendingGetEncryptionPublicKeyRequestsCallback callback) {
  std::vector<mojom::GetEncryptionPublicKeyRequestPtr> requests;
  for (const auto& [key, entry] : pending_encryption_public_key_requests_) {
    requests.push_back(entry.encryption_request.Clone());
  }
  std::move(callback).Run(std::move(requests));
}

void ZelkoWalletService::NotifyGetEncryptionPublicKeyRequestProcessed(
    const std::string& request_id,
    bool approved) {
  auto it = pending_encryption_public_key_requests_.find(request_id);
  if (it == pending_encryption_public_key_requests_.end()) {
    return;
  }
  // The entry leaves the store before the outcome is known. Whichever branch follows, the request
  // is answered once, and its origin may then ask again.
  PendingMapEntry entry = std::move(it->second);
  pending_encryption_public_key_requests_.erase(it);
  if (!approved) {
    Reject(std::move(entry.callback), std::move(entry.id), kUserRejectedCode,
           kWalletUserRejectedMessageId);
    return;
  }
  // The key is fetched only now, after the approval. A missing keyring service and a keyring that
  // yields no key end the same way, in the internal error below.
  std::optional<std::string> key =
      keyring_service_ ? keyring_service_->GetEncryptionPublicKeyByDefaultKeyring(
                             *entry.encryption_request->account_id)
                       : std::nullopt;
  if (!key) {
    Reject(std::move(entry.callback), std::move(entry.id), kInternalErrorCode,
           kWalletInternalErrorMessageId);
    return;
  }
  std::move(entry.callback).Run(std::move(entry.id), base::Value(*key), false, "", false);
}

void ZelkoWalletService::AddDecryptRequest(const mojom::AccountId& account_id,
                                           const url::Origin& origin,
                                           std::string unsafe_message,
                                           RequestCallback callback,
                                           base::Value id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Looks only at decrypt requests; a waiting key request from the same origin does not stand in
  // the way.
  if (OriginIsPending(pending_decrypt_requests_, origin)) {
    Reject(std::move(callback), std::move(id), kUserRejectedCode, kWalletRequestPendingMessageId);
    return;
  }
  if (pending_decrypt_requests_.size() >= kMaxPendingDappRequests) {
    Reject(std::move(callback), std::move(id), kLimitExceededCode,
           kWalletTooManyRequestsMessageId);
    return;
  }
  const std::string request_id = GenerateRandomHexString();
  PendingMapEntry entry;
  entry.origin = origin;
  entry.decrypt_request = mojom::DecryptRequest::New(request_id, MakeOriginInfo(origin),
                                                     account_id.Clone(), std::move(unsafe_message));
  entry.callback = std::move(callback);
  entry.id = std::move(id);
  pending_decrypt_requests_[request_id] = std::move(entry);
}

void ZelkoWalletService::GetPendingDecryptRequests(GetPendingDecryptRequestsCallback callback) {
  std::vector<mojom::DecryptRequestPtr> requests;
  for (const auto& [key, entry] : pending_decrypt_requests_) {
    requests.push_back(entry.decrypt_request.Clone());
  }
  std::move(callback).Run(std::move(requests));
}

void ZelkoWalletService::NotifyDecryptRequestProcessed(const std::string& request_id,
                                                       bool approved) {
  auto it = pending_decrypt_requests_.find(request_id);
  if (it == pending_decrypt_requests_.end()) {
    return;
  }
  // Moved out for the same reason as in the key request: a second answer with this id finds
  // nothing and returns above.
  PendingMapEntry entry = std::move(it->second);
  pending_decrypt_requests_.erase(it);
  if (!approved) {
    Reject(std::move(entry.callback), std::move(entry.id), kUserRejectedCode,
           kWalletUserRejectedMessageId);
    return;
  }
  // The keyring plays no part here, so unlike the key request this one cannot fail after the
  // approval.
  std::move(entry.callback)
      .Run(std::move(entry.id), base::Value(entry.decrypt_request->unsafe_message), false, "",
           false);
}

// --- Cancellation.

void ZelkoWalletService::CancelAllSignMessageCallbacks() {
  // The template arguments are spelled out because NoSignature appears in no parameter, so the
  // compiler cannot deduce it.
  CancelAll<mojom::SignMessageRequestPtr, SignMessageRequestCallback,
            mojom::ByteArrayStringUnionPtr>(sign_message_requests_, sign_message_callbacks_);
}

void ZelkoWalletService::CancelAllSignTransactionCallbacks() {
  CancelAll<mojom::SignTransactionRequestPtr, SignTransactionRequestCallback,
            mojom::ByteArrayStringUnionPtr>(sign_transaction_requests_,
                                            sign_transaction_callbacks_);
}

void ZelkoWalletService::CancelAllSignAllTransactionsCallbacks() {
  CancelAll<mojom::SignAllTransactionsRequestPtr, SignAllTransactionsRequestCallback,
            std::optional<std::vector<mojom::ByteArrayStringUnionPtr>>>(
      sign_all_transactions_requests_, sign_all_transactions_callbacks_);
}

namespace {

void RejectAllEntries(std::map<std::string, ZelkoWalletService::PendingMapEntry>& store) {
  // Moves the entries into a local map first, so a callback that adds a request cannot disturb the
  // loop. The clear() is needed because a moved-from map is valid but not guaranteed to be empty.
  auto entries = std::move(store);
  store.clear();
  for (auto& [key, entry] : entries) {
    Reject(std::move(entry.callback), std::move(entry.id), kUserRejectedCode,
           kWalletUserRejectedMessageId);
  }
}

}  // namespace

void ZelkoWalletService::CancelAllGetEncryptionPublicKeyCallbacks() {
  RejectAllEntries(pending_encryption_public_key_requests_);
}

void ZelkoWalletService::CancelAllDecryptCallbacks() {
  RejectAllEntries(pending_decrypt_requests_);
}

}  // namespace talvex_wallet
