/*
 * Answers one page's Ethereum JSON-RPC calls. Request, Send and SendAsync meet in HandleRequest,
 * which completes the envelope, refuses gated methods from a hidden tab and passes the rest to
 * Dispatch, where the method name picks a handler. Each request carries its id and a one-shot
 * reply, which a handler either runs at once or hands on until the user, the node or a service
 * event settles it. Replies that wait for events are kept in chain_requests_, tx_requests_ and
 * locked_accounts_request_. ComputeAllowedAccounts decides which accounts the page sees, and
 * RefreshKnownAccounts reports changes to it.
 */
#include "components/talvex_wallet/browser/ethereum_provider_impl.h"

#include "components/talvex_wallet/common/wallet_identifiers.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/rand_util.h"
#include "services/data_decoder/public/cpp/data_decoder.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_wallet/browser/account_resolver.h"
#include "components/talvex_wallet/browser/eth_request_params.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/permission_response.h"
#include "components/talvex_wallet/browser/siwe_message_parser.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/value_conversion_utils.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// The positive codes are the EIP-1193 provider errors and the negative ones belong to JSON-RPC.
// Pages branch on these numbers, so changing one changes behaviour for them.
constexpr int kUserRejected = 4001;
constexpr int kUnauthorized = 4100;
constexpr int kUnsupportedMethod = 4200;
constexpr int kResourceUnavailable = -32002;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;

base::Value ErrorObject(int code, const std::string& message) {
  base::Value::Dict error;
  error.Set("code", code);
  error.Set("message", message);
  return base::Value(std::move(error));
}

// The methods a hidden tab may not start: each asks for the user.
bool NeedsVisibleTab(const std::string& method) {
  static constexpr const char* kGated[] = {
      "eth_requestAccounts", "wallet_addEthereumChain", "wallet_switchEthereumChain",
      "eth_sendTransaction", "eth_signTransaction", "eth_sign", "personal_sign",
      "personal_ecRecover", "eth_signTypedData_v3", "eth_signTypedData_v4",
      "eth_getEncryptionPublicKey", "eth_decrypt", "wallet_watchAsset",
      "wallet_requestPermissions"};
  for (const char* gated : kGated) {
    if (method == gated) {
      return true;
    }
  }
  return false;
}

// A subscription's id: 16 random bytes as "0x" and 32 lower-case digits.
std::string NewSubscriptionId() {
  return ToHex(base::RandBytesAsVector(16));
}

// Each provider copies this value when it is constructed, so a change affects providers made
// afterwards and not existing ones.
base::TimeDelta g_poll_interval = EthereumProviderImpl::kSubscriptionPollInterval;

// The hub answers pages with one more value than the page's reply takes.
ZelkoWalletService::RequestCallback HubReply(mojom::EthereumProvider::RequestCallback reply) {
  return base::BindOnce(
      [](mojom::EthereumProvider::RequestCallback reply, base::Value id, base::Value response,
         bool reject, const std::string& allowed_account, bool refresh_selected_address) {
        std::move(reply).Run(std::move(id), std::move(response), reject, allowed_account,
                             refresh_selected_address);
      },
      std::move(reply));
}

// The node's answers never touch the page's selected address.
mojom::JsonRpcService::RequestCallback NodeReply(mojom::EthereumProvider::RequestCallback reply) {
  return base::BindOnce(
      [](mojom::EthereumProvider::RequestCallback reply, base::Value id, base::Value response,
         bool reject, const std::string& allowed_account) {
        std::move(reply).Run(std::move(id), std::move(response), reject, allowed_account,
                             /*refresh_selected_address=*/false);
      },
      std::move(reply));
}

}  // namespace

// The provider under test has to be constructed while this object is alive. Scopes must end in the
// reverse order of their creation, since each one restores the value it found.
EthereumProviderImpl::ScopedPollIntervalForTesting::ScopedPollIntervalForTesting(
    base::TimeDelta interval)
    : previous_(g_poll_interval) {
  g_poll_interval = interval;
}

EthereumProviderImpl::ScopedPollIntervalForTesting::~ScopedPollIntervalForTesting() {
  g_poll_interval = previous_;
}

EthereumProviderImpl::LockedAccountsRequest::LockedAccountsRequest() = default;
EthereumProviderImpl::LockedAccountsRequest::LockedAccountsRequest(LockedAccountsRequest&&) =
    default;
EthereumProviderImpl::LockedAccountsRequest&
EthereumProviderImpl::LockedAccountsRequest::operator=(LockedAccountsRequest&&) = default;
EthereumProviderImpl::LockedAccountsRequest::~LockedAccountsRequest() = default;

EthereumProviderImpl::EthereumProviderImpl(HostContentSettingsMap* content_settings,
                                           JsonRpcService* json_rpc_service,
                                           TxService* tx_service,
                                           KeyringService* keyring_service,
                                           ZelkoWalletService* wallet_service,
                                           std::unique_ptr<WalletProviderDelegate> delegate,
                                           PrefService* prefs)
    : json_rpc_service_(json_rpc_service),
      tx_service_(tx_service),
      keyring_service_(keyring_service),
      wallet_service_(wallet_service),
      delegate_(std::move(delegate)),
      prefs_(prefs),
      poll_interval_(g_poll_interval),
      block_tracker_(json_rpc_service),
      logs_tracker_(json_rpc_service) {
  // From here on, network, transaction and keyring events reach this object through its observer
  // receivers. They are what later settles the replies waiting in the request maps.
  json_rpc_service_->AddObserver(json_rpc_observer_.BindNewPipeAndPassRemote());
  tx_service_->AddObserver(tx_observer_.BindNewPipeAndPassRemote());
  keyring_service_->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
  // The settings map may be null. It is held weakly because it can be destroyed before the
  // provider, and the destructor then has nothing to unregister from.
  if (content_settings) {
    content_settings->AddObserver(this);
    content_settings_ = content_settings->GetWeakPtr();
  }
  // The first check records what the page sees, and tells it nothing.
  RefreshKnownAccounts();
  // Registering does not start any polling; Subscribe starts a tracker when its first subscription
  // arrives.
  block_tracker_.AddObserver(this);
  logs_tracker_.AddObserver(this);
}

EthereumProviderImpl::~EthereumProviderImpl() {
  if (content_settings_) {
    content_settings_->RemoveObserver(this);
  }
  // The page's subscriptions end with it: the trackers stop with the
  // provider, and nothing they still had on the way reaches anyone.
  logs_tracker_.RemoveObserver(this);
  block_tracker_.RemoveObserver(this);
  // Callbacks still out at the node, the hub or the JSON parser are bound to weak pointers. After
  // this line they do nothing, instead of running against members that are being destroyed.
  weak_factory_.InvalidateWeakPtrs();
}

void EthereumProviderImpl::Init(
    mojo::PendingRemote<mojom::EventsListener> listener) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first valid listener stays for the provider's lifetime, and later ones are ignored. Until
  // one is bound, the event senders skip sending, so nothing is queued for it.
  if (events_listener_.is_bound() || !listener.is_valid()) {
    return;
  }
  events_listener_.Bind(std::move(listener));
}

// The page gets the bare result or error object here, while Send and SendAsync get it inside a
// JSON-RPC envelope.
void EthereumProviderImpl::Request(base::Value input, RequestCallback callback) {
  HandleRequest(/*wrap_as_json_rpc=*/false, std::move(input), std::move(callback));
}

// Does the work of eth_requestAccounts without passing through HandleRequest, so it has to make
// the visible-tab check itself. The empty method name selects the plain address list in
// FinishAccountsPermission, and the id stays null.
void EthereumProviderImpl::Enable(EnableCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!delegate_->IsTabVisible()) {
    ReplyError(std::move(callback), base::Value(), kResourceUnavailable,
               GetWalletErrorMessage(kWalletTabNotActiveMessageId));
    return;
  }
  AskAccountsPermission(std::string(), base::Value(), std::move(callback));
}

void EthereumProviderImpl::Send(const std::string& method, base::Value params,
                                SendCallback callback) {
  base::Value::Dict request;
  request.Set("jsonrpc", "2.0");
  request.Set("method", method);
  request.Set("params", std::move(params));
  // The caller supplies no id, so the wrapped answer carries the fixed text "1".
  request.Set("id", "1");
  HandleRequest(/*wrap_as_json_rpc=*/true, base::Value(std::move(request)), std::move(callback));
}

void EthereumProviderImpl::SendAsync(base::Value input, SendAsyncCallback callback) {
  HandleRequest(/*wrap_as_json_rpc=*/true, std::move(input), std::move(callback));
}

void EthereumProviderImpl::GetChainId(GetChainIdCallback callback) {
  std::move(callback).Run(ChainIdForOrigin());
}

void EthereumProviderImpl::IsLocked(IsLockedCallback callback) {
  std::move(callback).Run(keyring_service_->IsLockedSync());
}

// static
void EthereumProviderImpl::FormReply(bool wrap_as_json_rpc, Reply reply, base::Value id,
                                     base::Value response, bool reject,
                                     const std::string& allowed_account,
                                     bool refresh_selected_address) {
  if (wrap_as_json_rpc) {
    base::Value::Dict wrapped;
    // The id is needed twice, inside the envelope and as the callback's own argument, so the
    // envelope gets a copy and the original is moved on below.
    wrapped.Set("id", id.Clone());
    wrapped.Set("jsonrpc", "2.0");
    // JSON-RPC allows one of the two members, so the reject flag picks the name. A refusal with
    // code 4001 becomes {"id": ..., "jsonrpc": "2.0", "error": {"code": 4001, ...}}.
    wrapped.Set(reject ? "error" : "result", std::move(response));
    response = base::Value(std::move(wrapped));
  }
  std::move(reply).Run(std::move(id), std::move(response), reject, allowed_account,
                       refresh_selected_address);
}

// Takes the reply and the id for good, so a caller must return without touching either again.
void EthereumProviderImpl::ReplyError(Reply reply, base::Value id, int code,
                                      const std::string& message,
                                      bool refresh_selected_address) {
  std::move(reply).Run(std::move(id), ErrorObject(code, message), /*reject=*/true, std::string(),
                       refresh_selected_address);
}

void EthereumProviderImpl::HandleRequest(bool wrap_as_json_rpc, base::Value input, Reply reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Every answer below goes through the JSON-RPC wrapping where asked.
  reply = base::BindOnce(&EthereumProviderImpl::FormReply, wrap_as_json_rpc, std::move(reply));
  const std::string default_error = GetWalletErrorMessage(kWalletRequestErrorMessageId);

  std::string text;
  // The request continues as JSON text because the parameter parsers used by the handlers read
  // text.
  if (!base::JSONWriter::Write(input, &text) || text.empty()) {
    // No id has been read at this point, so the error goes out with a null one.
    ReplyError(std::move(reply), base::Value(), kUnsupportedMethod, default_error);
    return;
  }
  std::optional<std::string> request = CompleteJsonRpcEnvelope(text);
  base::Value id;
  std::string method;
  if (!request || !JsonRpcRequestInfoFromJson(*request, &id, &method, nullptr)) {
    ReplyError(std::move(reply), base::Value(), kUnsupportedMethod, default_error);
    return;
  }
  // The check comes before Dispatch, so a refused request has not opened a panel or queued
  // anything. By now the id is known and goes back with the error.
  if (NeedsVisibleTab(method) && !delegate_->IsTabVisible()) {
    ReplyError(std::move(reply), std::move(id), kResourceUnavailable,
               GetWalletErrorMessage(kWalletTabNotActiveMessageId));
    return;
  }
  Dispatch(method, *request, std::move(id), std::move(reply));
}

// Names are compared exactly, and whatever matches no branch goes to the node, including
// misspelled methods. A branch hands both id and reply to one receiver. Parameter errors found
// here use the unsupported-method code with the general request error text.
void EthereumProviderImpl::Dispatch(const std::string& method, const std::string& request,
                                    base::Value id, Reply reply) {
  const std::string default_error = GetWalletErrorMessage(kWalletRequestErrorMessageId);
  // These two never ask the user. While the wallet is locked they answer with an empty list or
  // null, whereas eth_requestAccounts below can open the unlock panel or a permission prompt.
  if (method == "eth_accounts" || method == "eth_coinbase") {
    AnswerAccountsQuery(method, /*include_when_locked=*/false, std::move(id), std::move(reply));
  } else if (method == "eth_requestAccounts") {
    AskAccountsPermission(method, std::move(id), std::move(reply));
  } else if (method == "wallet_addEthereumChain") {
    AddChain(request, std::move(id), std::move(reply));
  } else if (method == "wallet_switchEthereumChain") {
    std::optional<std::string> chain_id = SwitchChainParamsFromJson(request);
    if (!chain_id) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod, default_error);
      return;
    }
    SwitchChain(*chain_id, std::move(id), std::move(reply));
  } else if (method == "eth_sendTransaction" || method == "eth_signTransaction") {
    SubmitTransaction(request, method == "eth_signTransaction", std::move(id), std::move(reply));
  } else if (method == "eth_sendRawTransaction") {
    std::optional<std::string> signed_tx = RawTransactionParamsFromJson(request);
    if (!signed_tx) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod, default_error);
      return;
    }
    // The page sends a transaction that is already signed, so no account is looked up and no user
    // request is queued. FinishRawTransaction answers with the node's hash or error.
    json_rpc_service_->SendRawTransaction(
        ChainIdForOrigin(), *signed_tx,
        base::BindOnce(&EthereumProviderImpl::FinishRawTransaction, weak_factory_.GetWeakPtr(),
                       std::move(id), std::move(reply)));
  } else if (method == "eth_sign" || method == "personal_sign") {
    // The two methods differ in how their parameters are read. After that both take the same path
    // and are signed as personal messages.
    std::optional<SignParams> params = method == "eth_sign"
                                           ? EthSignParamsFromJson(request)
                                           : PersonalSignParamsFromJson(request);
    if (!params) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod, default_error);
      return;
    }
    SignPlainMessage(params->address, params->message, std::move(id), std::move(reply));
  } else if (method == "personal_ecRecover") {
    RecoverSigner(request, std::move(id), std::move(reply));
  } else if (method == "eth_signTypedData_v3" || method == "eth_signTypedData_v4") {
    SignTypedData(request, method == "eth_signTypedData_v4", std::move(id), std::move(reply));
  } else if (method == "wallet_requestPermissions") {
    std::optional<std::vector<std::string>> names = RequestPermissionsParamsFromJson(request);
    // The list may hold other permission names as well, but eth_accounts has to be among them.
    if (!names || std::find(names->begin(), names->end(), "eth_accounts") == names->end()) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod, default_error);
      return;
    }
    AskAccountsPermission(method, std::move(id), std::move(reply));
  } else if (method == "wallet_getPermissions") {
    // Granted permissions are reported while the wallet is locked too, unlike the account list of
    // eth_accounts.
    AnswerAccountsQuery(method, /*include_when_locked=*/true, std::move(id), std::move(reply));
  } else if (method == "web3_clientVersion") {
    std::move(reply).Run(std::move(id),
                         base::Value(std::string("TalvexWallet/v") + kPlatformVersion),
                         /*reject=*/false, std::string(), false);
  } else if (method == "eth_getEncryptionPublicKey") {
    std::optional<std::string> address = EncryptionKeyParamsFromJson(request);
    if (!address) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod, default_error);
      return;
    }
    RequestEncryptionKey(*address, std::move(id), std::move(reply));
  } else if (method == "eth_decrypt") {
    StartDecrypt(request, std::move(id), std::move(reply));
  } else if (method == "wallet_watchAsset" || method == "metamask_watchAsset") {
    QueueWatchAsset(request, std::move(id), std::move(reply));
  } else if (method == "eth_subscribe") {
    Subscribe(request, std::move(id), std::move(reply));
  } else if (method == "eth_unsubscribe") {
    std::optional<std::string> subscription_id = UnsubscribeParamsFromJson(request);
    if (!subscription_id) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod, default_error);
      return;
    }
    Unsubscribe(*subscription_id, std::move(id), std::move(reply));
  } else {
    // A request without params means no params to the node as well.
    std::string forwarded = request;
    // If the text does not parse to an object, or has a params member already, it is forwarded
    // unchanged. Otherwise {"method": "eth_blockNumber"} gains "params": [].
    if (std::optional<base::Value> parsed = base::JSONReader::Read(request);
        parsed && parsed->is_dict() && !parsed->GetDict().Find("params")) {
      parsed->GetDict().Set("params", base::Value::List());
      if (!base::JSONWriter::Write(*parsed, &forwarded)) {
        // A failed write may have left partial text behind, so the original request is put back.
        forwarded = request;
      }
    }
    json_rpc_service_->Request(ChainIdForOrigin(), forwarded, /*retry_on_network_change=*/true,
                               std::move(id), mojom::CoinType::kEth, NodeReply(std::move(reply)));
  }
}

std::string EthereumProviderImpl::ChainIdForOrigin() const {
  // The chain is stored per site and looked up on each call, so two calls can differ if the user
  // switches in between. Code that needs one chain for several steps should keep a copy, as
  // Subscribe does.
  return GetCurrentChainId(prefs_, mojom::CoinType::kEth, delegate_->GetOrigin());
}

std::vector<std::string> EthereumProviderImpl::EthereumAddresses(bool lower_case) {
  std::vector<std::string> addresses;
  for (const auto& account : keyring_service_->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kEth) {
      addresses.push_back(lower_case ? base::ToLowerASCII(account->address) : account->address);
    }
  }
  return addresses;
}

// Narrows the list to the account selected in the wallet if the page may see it, and otherwise
// leaves it as it is. With A and B allowed, selecting B gives just B, while selecting a C that is
// not allowed gives A and B. The comparison ignores case, and the spelling from the allowed list
// is what comes back.
std::vector<std::string> EthereumProviderImpl::PreferSelectedAccount(
    const std::vector<std::string>& allowed) {
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_->GetSelectedDappAccount(mojom::CoinType::kEth);
  if (selected && *selected) {
    for (const std::string& address : allowed) {
      if (base::EqualsCaseInsensitiveASCII(address, (*selected)->address)) {
        return {address};
      }
    }
  }
  return allowed;
}

// No value means that the permissions could not be read, which callers treat as an error or as a
// reason to keep their old state. An empty list is a regular answer: access is denied, nothing was
// granted, or the wallet is locked and the caller did not ask to look past that.
std::optional<std::vector<std::string>> EthereumProviderImpl::ComputeAllowedAccounts(
    bool include_when_locked) {
  std::optional<std::vector<std::string>> allowed;
  if (delegate_->IsPermissionDenied(mojom::CoinType::kEth)) {
    // This creates a present but empty list, which is different from the missing value returned
    // below.
    allowed.emplace();
  } else {
    allowed = delegate_->GetAllowedAccounts(mojom::CoinType::kEth, EthereumAddresses(true));
    if (!allowed) {
      return std::nullopt;
    }
  }
  // The lock is considered last, so a failed permission lookup is still reported as such while the
  // wallet is locked.
  if (!keyring_service_->IsLockedSync() || include_when_locked) {
    return PreferSelectedAccount(*allowed);
  }
  return std::vector<std::string>();
}

void EthereumProviderImpl::OnContentSettingChanged(const ContentSettingsPattern&,
                                                   const ContentSettingsPattern&,
                                                   ContentSettingsType content_type) {
  if (content_type == ContentSettingsType::ZELKO_ETHEREUM) {
    RefreshKnownAccounts();
  }
}

// Recomputes the page's view of the accounts and compares it with the last one, so it can be
// called after any event that might matter. When nothing changed, no event is sent.
void EthereumProviderImpl::RefreshKnownAccounts() {
  std::optional<std::vector<std::string>> accounts =
      ComputeAllowedAccounts(/*include_when_locked=*/false);
  // A failed lookup says nothing about the accounts, so the remembered list stays and the page is
  // not told that it lost access.
  if (!accounts) {
    return;
  }
  const bool changed = *accounts != reported_accounts_;
  // The list is recorded even if no listener is bound, so a listener that arrives later hears of
  // changes from this state on.
  reported_accounts_ = *accounts;
  // The flag is still false during the constructor's call, which makes the first result a silent
  // baseline.
  if (accounts_reported_ && changed && events_listener_.is_bound()) {
    events_listener_->AccountsChangedEvent(reported_accounts_);
  }
  accounts_reported_ = true;
}

void EthereumProviderImpl::AnswerAccountsQuery(const std::string& method,
                                               bool include_when_locked, base::Value id,
                                               Reply reply) {
  std::optional<std::vector<std::string>> allowed = ComputeAllowedAccounts(include_when_locked);
  if (!allowed) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams,
               GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  base::Value response;
  if (method == "eth_accounts") {
    base::Value::List list;
    for (const std::string& address : *allowed) {
      list.Append(base::ToLowerASCII(address));
    }
    response = base::Value(std::move(list));
  } else if (method == "eth_coinbase") {
    // With no visible account the response stays null; it is not an error.
    if (!allowed->empty()) {
      response = base::Value(base::ToLowerASCII(allowed->front()));
    }
  } else {
    // The remaining caller is wallet_getPermissions, which gets a permission description built
    // from the origin and the accounts.
    response = base::Value(PermissionRequestResponseToValue(delegate_->GetOrigin(), *allowed));
  }
  std::move(reply).Run(std::move(id), std::move(response), /*reject=*/false, std::string(),
                       /*refresh_selected_address=*/method == "wallet_getPermissions");
}

// The checks run from the cheapest answer to the most intrusive: denied by setting, no account
// yet, wallet locked, already granted, and at the end a prompt. Unlocked calls this again with the
// parked request, so a second run has to start from the top and not rely on anything learned in
// the first.
void EthereumProviderImpl::AskAccountsPermission(const std::string& method, base::Value id,
                                                 Reply reply) {
  using Error = WalletProviderDelegate::RequestPermissionsError;
  if (delegate_->IsPermissionDenied(mojom::CoinType::kEth)) {
    // No error with an empty list is how a refusal is expressed; the finishing step turns it into
    // the user-rejected code.
    FinishAccountsPermission(method, std::move(id), std::move(reply), Error::kNone,
                             std::vector<std::string>());
    return;
  }
  const std::vector<std::string> addresses = EthereumAddresses(false);
  if (addresses.empty()) {
    // Onboarding is shown once per provider, so a page that keeps asking cannot open it over and
    // over. The request itself fails each time.
    if (!onboarding_offered_) {
      delegate_->ShowWalletOnboarding();
      onboarding_offered_ = true;
    }
    FinishAccountsPermission(method, std::move(id), std::move(reply), Error::kInternal,
                             std::nullopt);
    return;
  }
  if (keyring_service_->IsLockedSync()) {
    // There is one slot for a request waiting on the unlock. A second one is answered at once
    // instead of replacing the first, whose reply would then be lost.
    if (locked_accounts_request_) {
      FinishAccountsPermission(method, std::move(id), std::move(reply),
                               Error::kRequestInProgress, std::nullopt);
      return;
    }
    // The reply is parked before the panel opens and is taken out again by Unlocked.
    locked_accounts_request_.emplace();
    locked_accounts_request_->reply = std::move(reply);
    locked_accounts_request_->id = std::move(id);
    locked_accounts_request_->method = method;
    keyring_service_->MarkUnlockRequested();
    delegate_->ShowPanel();
    return;
  }
  std::optional<std::vector<std::string>> allowed =
      delegate_->GetAllowedAccounts(mojom::CoinType::kEth, addresses);
  if (!allowed) {
    FinishAccountsPermission(method, std::move(id), std::move(reply), Error::kInternal,
                             std::nullopt);
    return;
  }
  // A page that already holds a grant is answered without a prompt.
  if (!allowed->empty()) {
    FinishAccountsPermission(method, std::move(id), std::move(reply), Error::kNone, allowed);
    return;
  }
  // The user may take any amount of time, so the callback holds a weak pointer and is dropped if
  // the page has gone by then.
  delegate_->RequestPermissions(
      mojom::CoinType::kEth, addresses,
      base::BindOnce(&EthereumProviderImpl::FinishAccountsPermission, weak_factory_.GetWeakPtr(),
                     method, std::move(id), std::move(reply)));
}

// Turns the outcome of the permission flow into the page's answer. An internal error becomes
// -32603; a request already in progress and an empty grant both become 4001. All of these answers,
// like the success below, ask the page to refresh its selected address.
void EthereumProviderImpl::FinishAccountsPermission(
    const std::string& method, base::Value id, Reply reply,
    WalletProviderDelegate::RequestPermissionsError error,
    const std::optional<std::vector<std::string>>& allowed) {
  using Error = WalletProviderDelegate::RequestPermissionsError;
  if (error == Error::kInternal) {
    ReplyError(std::move(reply), std::move(id), kInternalError,
               GetWalletErrorMessage(kWalletInternalErrorMessageId), /*refresh=*/true);
    return;
  }
  if (error == Error::kRequestInProgress) {
    ReplyError(std::move(reply), std::move(id), kUserRejected,
               GetWalletErrorMessage(kWalletUserRejectedMessageId), /*refresh=*/true);
    // The panel is opened again so the user can find the request that is still waiting.
    delegate_->ShowPanel();
    return;
  }
  // The page is told of the selected account alone when that one is among the granted accounts.
  const std::vector<std::string> accounts =
      allowed ? PreferSelectedAccount(*allowed) : std::vector<std::string>();
  if (accounts.empty()) {
    ReplyError(std::move(reply), std::move(id), kUserRejected,
               GetWalletErrorMessage(kWalletUserRejectedMessageId), /*refresh=*/true);
    return;
  }
  base::Value response;
  if (method == "wallet_requestPermissions") {
    response = base::Value(PermissionRequestResponseToValue(delegate_->GetOrigin(), accounts));
  } else {
    base::Value::List list;
    for (const std::string& address : accounts) {
      list.Append(base::ToLowerASCII(address));
    }
    response = base::Value(std::move(list));
  }
  // The grant may have changed what the page sees; its listeners hear of it
  // before the answer arrives.
  RefreshKnownAccounts();
  // The list is known not to be empty here, so front() exists. It is passed on, in lower case, as
  // the allowed account.
  std::move(reply).Run(std::move(id), std::move(response), /*reject=*/false,
                       base::ToLowerASCII(accounts.front()), /*refresh_selected_address=*/true);
}

void EthereumProviderImpl::AddChain(const std::string& request, base::Value id, Reply reply) {
  const std::string invalid = GetWalletErrorMessage(kWalletInvalidParametersMessageId);
  std::optional<base::Value::List> params = ParamsListFromJson(request);
  // The network description is the first element of params, so an empty list is refused before it
  // is indexed.
  if (!params || params->empty()) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  // The page's own form: only https URLs (http to a local host), never the
  // stored form's endpoint index, fee model or coin.
  mojom::NetworkInfoPtr network = ValueToEthNetworkInfo((*params)[0]);
  if (!network) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  // The lower-case id is the key in chain_requests_, and OnAddChainRequestCompleted lowers its id
  // too. Without this, "0xA" and "0xa" would count as two chains.
  network->chain_id = base::ToLowerASCII(network->chain_id);
  network->supported_keyrings =
      GetSupportedKeyringsForNetwork(mojom::CoinType::kEth, network->chain_id);
  // A valid URL means that the chain is already known, so nothing is added and the page's own
  // endpoints are not used. If the site is on another chain this becomes a switch request; if it
  // is on this chain already, the answer is null for success.
  if (GetNetworkURL(prefs_, network->chain_id, mojom::CoinType::kEth).is_valid()) {
    if (!base::EqualsCaseInsensitiveASCII(ChainIdForOrigin(), network->chain_id)) {
      SwitchChain(network->chain_id, std::move(id), std::move(reply), /*refresh=*/true);
      return;
    }
    std::move(reply).Run(std::move(id), base::Value(), /*reject=*/false, std::string(),
                         /*refresh_selected_address=*/true);
    return;
  }
  // These fields are required for a chain that has to be added, so they are checked after the
  // known chains have been dealt with.
  if (network->chain_id.empty() || network->rpc_endpoints.empty() ||
      network->chain_name.empty()) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  // A copy is needed because the network is moved into the service call below, while the id is
  // used again as the map key.
  const std::string chain_id = network->chain_id;
  // Just one add request per chain can wait. Without this check a second one would reach the
  // service although emplace could not store its reply.
  if (chain_requests_.contains(chain_id)) {
    ReplyError(std::move(reply), std::move(id), kUserRejected,
               GetWalletErrorMessage(kWalletRequestPendingMessageId), /*refresh=*/true);
    return;
  }
  const std::string refused =
      json_rpc_service_->AddEthereumChainForOrigin(std::move(network), delegate_->GetOrigin());
  // The service returns the reason for a refusal as text, and empty text means that the request
  // was accepted.
  if (!refused.empty()) {
    ReplyError(std::move(reply), std::move(id), kUserRejected, refused, /*refresh=*/true);
    return;
  }
  // Stored after the service has accepted the request, so a refused one leaves no entry that would
  // block the next try.
  chain_requests_.emplace(chain_id, std::make_pair(std::move(id), std::move(reply)));
  delegate_->ShowPanel();
}

// Events for chains this page did not ask for find no entry and are ignored.
void EthereumProviderImpl::OnAddChainRequestCompleted(const std::string& chain_id,
                                                      const std::string& error) {
  auto it = chain_requests_.find(base::ToLowerASCII(chain_id));
  if (it == chain_requests_.end()) {
    return;
  }
  // The id, the reply and the key are taken out before the erase, which invalidates the iterator.
  // Removing the entry first also lets the page ask for the same chain again.
  auto [id, reply] = std::move(it->second);
  const std::string key = it->first;
  chain_requests_.erase(it);
  if (!error.empty()) {
    ReplyError(std::move(reply), std::move(id), kUserRejected, error, /*refresh=*/true);
    return;
  }
  // A newly added chain is then offered for switching.
  SwitchChain(key, std::move(id), std::move(reply), /*refresh=*/true);
}

void EthereumProviderImpl::SwitchChain(const std::string& chain_id, base::Value id, Reply reply,
                                       bool refresh_selected_address) {
  // The service's callback carries neither an allowed account nor a refresh flag, so the flag is
  // bound now and the account is left empty. AddChain passes true for the flag.
  auto answer = base::BindOnce(
      [](Reply reply, bool refresh_selected_address, base::Value id, base::Value response,
         bool reject) {
        std::move(reply).Run(std::move(id), std::move(response), reject, std::string(),
                             refresh_selected_address);
      },
      std::move(reply), refresh_selected_address);
  // The panel opens just when the service reports that the request was added; otherwise there is
  // nothing in it for the user to decide.
  if (json_rpc_service_->AddSwitchEthereumChainRequest(chain_id, delegate_->GetOrigin(),
                                                       std::move(id), std::move(answer))) {
    delegate_->ShowPanel();
  }
}

void EthereumProviderImpl::ChainChangedEvent(const std::string& chain_id, mojom::CoinType coin,
                                             const std::optional<url::Origin>& origin) {
  if (coin != mojom::CoinType::kEth || !events_listener_.is_bound()) {
    return;
  }
  // A change made for one site carries that site's origin and is ignored by pages of other
  // origins. A change without an origin is passed on.
  if (origin && *origin != delegate_->GetOrigin()) {
    return;
  }
  // Logs of the old chain are no news for the page; its filters stay and
  // poll again once a logs subscription is added.
  logs_tracker_.Stop();
  events_listener_->ChainChangedEvent(chain_id);
}

// Registers a newHeads or logs subscription and answers with its id. All subscriptions of one kind
// share one tracker, which starts when the first of them arrives. They use the chain that the site
// is on at that time.
void EthereumProviderImpl::Subscribe(const std::string& request, base::Value id, Reply reply) {
  std::string kind;
  std::optional<base::Value::Dict> filter;
  if (!SubscribeParamsFromJson(request, &kind, &filter)) {
    ReplyError(std::move(reply), std::move(id), kUnsupportedMethod,
               GetWalletErrorMessage(kWalletRequestErrorMessageId));
    return;
  }
  // Each subscription polls the node: a page holds at most as many as the
  // hub holds requests.
  if (new_heads_ids_.size() + log_subscription_ids_.size() >= kMaxPendingDappRequests) {
    ReplyError(std::move(reply), std::move(id), kInternalError,
               GetWalletErrorMessage(kWalletTooManyRequestsMessageId));
    return;
  }
  const std::string chain_id = ChainIdForOrigin();
  std::string subscription_id;
  if (kind == "newHeads") {
    subscription_id = NewSubscriptionId();
    new_heads_ids_.push_back(subscription_id);
    // The id is already in the list, so a size of one means that this is the first subscription.
    if (new_heads_ids_.size() == 1) {
      block_tracker_.Start(chain_id, poll_interval_);
    }
  } else if (kind == "logs" && filter) {
    subscription_id = NewSubscriptionId();
    log_subscription_ids_.push_back(subscription_id);
    if (log_subscription_ids_.size() == 1) {
      logs_tracker_.Start(chain_id, poll_interval_);
    }
    // The tracker is given the id along with the filter, and OnSubscriptionLogs uses that id to
    // route the results back.
    logs_tracker_.AddLogsSubscription(subscription_id, std::move(*filter));
  } else {
    // A logs request whose filter is missing ends up here as well, together with unknown kinds.
    ReplyError(std::move(reply), std::move(id), kInternalError,
               GetWalletErrorMessage(kWalletUnsupportedSubscriptionMessageId));
    return;
  }
  std::move(reply).Run(std::move(id), base::Value(subscription_id), false, std::string(), false);
}

// An unknown id is not an error: the page gets false. A known id gets true, also when it was the
// last one and its tracker was stopped.
void EthereumProviderImpl::Unsubscribe(const std::string& subscription_id, base::Value id,
                                       Reply reply) {
  bool removed = false;
  if (auto it = std::find(new_heads_ids_.begin(), new_heads_ids_.end(), subscription_id);
      it != new_heads_ids_.end()) {
    // The size is read before the erase, so one means that the subscription being removed is the
    // last.
    if (new_heads_ids_.size() == 1) {
      block_tracker_.Stop(ChainIdForOrigin());
    }
    new_heads_ids_.erase(it);
    removed = true;
  } else if (std::erase(log_subscription_ids_, subscription_id) > 0) {
    logs_tracker_.RemoveLogsSubscription(subscription_id);
    // The remembered logs go with their subscription; nothing else would remove them.
    sent_logs_.erase(subscription_id);
    if (log_subscription_ids_.empty()) {
      logs_tracker_.Stop();
    }
    removed = true;
  }
  std::move(reply).Run(std::move(id), base::Value(removed), false, std::string(), false);
}

// The polled number serves as a signal and its value is not used. The latest block is fetched in
// full, since newHeads subscribers expect the block and not just its number.
void EthereumProviderImpl::OnBlockNumberPolled(const std::string& chain_id, const Uint256&) {
  json_rpc_service_->GetBlockByNumber(
      chain_id, "latest",
      base::BindOnce(&EthereumProviderImpl::SendLatestBlock, weak_factory_.GetWeakPtr()));
}

void EthereumProviderImpl::SendLatestBlock(base::Value block, mojom::ProviderError error,
                                           const std::string&) {
  if (error != mojom::ProviderError::kSuccess || !events_listener_.is_bound()) {
    return;
  }
  // The list is read when the block arrives, so an id removed in the meantime gets nothing. Each
  // id gets its own copy because the event takes the value.
  for (const std::string& subscription_id : new_heads_ids_) {
    events_listener_->MessageEvent(subscription_id, block.Clone());
  }
}

// Passes newly seen logs of one filter on to the page, one event per log.
void EthereumProviderImpl::OnSubscriptionLogs(const std::string& subscription_id,
                                              const base::Value::Dict& reply) {
  const base::Value::List* logs = reply.FindList("result");
  // A poll may still be on its way when its subscription ends. Checking the id here also keeps the
  // lookup below from creating a new sent_logs_ entry for a removed id.
  if (!logs || !events_listener_.is_bound() ||
      std::find(log_subscription_ids_.begin(), log_subscription_ids_.end(), subscription_id) ==
          log_subscription_ids_.end()) {
    return;
  }
  // Each poll asks again for the filter's logs: a log the page was given
  // once is not news the next time the same block is read.
  std::set<std::string>& sent = sent_logs_[subscription_id];
  for (const base::Value& log : *logs) {
    // Block hash and log index together name a log. Hash "0xAB" and index "0x1" give the key
    // "0xab/0x1". The hash is part of it so that a log included again in a different block counts
    // as new.
    std::string key;
    if (const base::Value::Dict* fields = log.GetIfDict()) {
      const std::string* block_hash = fields->FindString("blockHash");
      const std::string* log_index = fields->FindString("logIndex");
      if (block_hash && log_index) {
        key = base::ToLowerASCII(*block_hash) + "/" + base::ToLowerASCII(*log_index);
      }
    }
    // A log without a block hash or an index has no key to remember it by, so it is sent each time
    // it is seen.
    if (!key.empty()) {
      if (sent.contains(key)) {
        continue;
      }
      // The cap limits what a long subscription holds in memory. The set is ordered by text, so
      // begin() is the smallest key, and a forgotten log is sent again if a later poll returns it.
      if (sent.size() >= kMaxRememberedLogs) {
        sent.erase(sent.begin());
      }
      sent.insert(key);
    }
    events_listener_->MessageEvent(subscription_id, log.Clone());
  }
}

void EthereumProviderImpl::RequestEncryptionKey(const std::string& address, base::Value id,
                                                Reply reply) {
  // On failure the helper has already sent the error and used up id and reply, so the caller must
  // simply return. On success both are untouched and are moved on below.
  mojom::AccountIdPtr account = ResolveRequestAccount(address, id, reply);
  if (!account) {
    return;
  }
  wallet_service_->AddGetEncryptionPublicKeyRequest(*account, delegate_->GetOrigin(),
                                                    HubReply(std::move(reply)), std::move(id));
  delegate_->ShowPanel();
}

void EthereumProviderImpl::StartDecrypt(const std::string& request, base::Value id,
                                        Reply reply) {
  std::optional<DecryptParams> params = EthDecryptParamsFromJson(request);
  if (!params) {
    ReplyError(std::move(reply), std::move(id), kUnsupportedMethod,
               GetWalletErrorMessage(kWalletRequestErrorMessageId));
    return;
  }
  // The account is checked before the payload is parsed, so a page without access to it does not
  // get as far as the parser.
  mojom::AccountIdPtr account = ResolveRequestAccount(params->address, id, reply);
  if (!account) {
    return;
  }
  // The payload is the page's text: it is parsed away from this thread.
  // The request stays the asking document's: its origin is taken now, not
  // when the parse comes back.
  data_decoder::DataDecoder::ParseJsonIsolated(
      params->payload_json,
      base::BindOnce(&EthereumProviderImpl::FinishDecryptParse, weak_factory_.GetWeakPtr(),
                     std::move(account), delegate_->GetOrigin(), std::move(id),
                     std::move(reply)));
}

void EthereumProviderImpl::FinishDecryptParse(mojom::AccountIdPtr account,
                                              const url::Origin& origin, base::Value id,
                                              Reply reply,
                                              base::expected<base::Value, std::string> payload) {
  const std::string invalid = GetWalletErrorMessage(kWalletInvalidParametersMessageId);
  // A failed parse, missing fields and a failed decryption all leave plain empty, so the page gets
  // the same invalid-parameters error for each and cannot tell them apart.
  std::optional<DecryptPayload> fields =
      payload.has_value() ? EthDecryptPayloadFromValue(*payload) : std::nullopt;
  std::optional<std::vector<uint8_t>> plain =
      fields ? keyring_service_->DecryptCipherByDefaultKeyring(
                   *account, fields->version, fields->nonce, fields->ephemeral_public_key,
                   fields->ciphertext)
             : std::nullopt;
  // The text is handed on as a string, so bytes that are not valid UTF-8 are refused. The null
  // check must stay first because the other test dereferences plain.
  if (!plain ||
      !base::IsStringUTF8(std::string_view(reinterpret_cast<const char*>(plain->data()),
                                           plain->size()))) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  // Decryption has already succeeded at this point, so the user is asked about a message that can
  // be read. The origin is the one captured when the request started.
  wallet_service_->AddDecryptRequest(*account, origin, std::string(plain->begin(), plain->end()),
                                     HubReply(std::move(reply)), std::move(id));
  delegate_->ShowPanel();
}

void EthereumProviderImpl::QueueWatchAsset(const std::string& request, base::Value id,
                                           Reply reply) {
  std::string error;
  mojom::BlockchainTokenPtr token = WatchAssetParamsFromJson(request, ChainIdForOrigin(), &error);
  if (!token) {
    // Without an error text the request itself was malformed and gets the general error. With one,
    // a parameter was at fault and the page is told what it was.
    if (error.empty()) {
      ReplyError(std::move(reply), std::move(id), kUnsupportedMethod,
                 GetWalletErrorMessage(kWalletRequestErrorMessageId));
    } else {
      ReplyError(std::move(reply), std::move(id), kInvalidParams, error);
    }
    return;
  }
  wallet_service_->AddSuggestTokenRequest(
      mojom::AddSuggestTokenRequest::New(MakeOriginInfo(delegate_->GetOrigin()), std::move(token)),
      HubReply(std::move(reply)), std::move(id));
  delegate_->ShowPanel();
}

// Finds the account for an address named by the page and checks that the page may use it. The id
// and the reply come by reference and are moved from just when this fails; null therefore means
// that the page has been answered. A malformed address gives the invalid-parameters code, while an
// unknown or forbidden account gives 4100 in both cases.
mojom::AccountIdPtr EthereumProviderImpl::ResolveRequestAccount(const std::string& address,
                                                                base::Value& id, Reply& reply) {
  if (!EthAddress::IsValidAddress(address)) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams,
               GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return nullptr;
  }
  mojom::AccountIdPtr account = AccountResolver(keyring_service_).FindAccount(std::nullopt, address);
  if (!account || account->coin != mojom::CoinType::kEth) {
    ReplyError(std::move(reply), std::move(id), kUnauthorized,
               GetWalletErrorMessage(kWalletUnauthorizedMessageId));
    return nullptr;
  }
  // A locked wallet gives an empty list, so the request ends as unauthorized. The list is also
  // narrowed to the selected account: with A and B granted and B selected, a request for A is
  // refused.
  std::optional<std::vector<std::string>> allowed =
      ComputeAllowedAccounts(/*include_when_locked=*/false);
  if (!allowed) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams,
               GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return nullptr;
  }
  for (const std::string& allowed_address : *allowed) {
    if (base::EqualsCaseInsensitiveASCII(allowed_address, account->address)) {
      return account;
    }
  }
  ReplyError(std::move(reply), std::move(id), kUnauthorized,
             GetWalletErrorMessage(kWalletUnauthorizedMessageId));
  return nullptr;
}

// Prepares a personal message for the user's approval. The text is tried as a sign-in message
// first and is otherwise shown as it stands. In both cases the bytes queued for signing are the
// decoded ones, not the displayed form.
void EthereumProviderImpl::SignPlainMessage(const std::string& address,
                                            const std::string& message, base::Value id,
                                            Reply reply) {
  // The message must be 0x-prefixed hex here; other text is refused and not signed literally.
  std::optional<std::vector<uint8_t>> bytes =
      IsValidHexString(message) ? PrefixedHexStringToBytesOpt(message) : std::nullopt;
  if (!bytes) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams,
               GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  mojom::AccountIdPtr account = ResolveRequestAccount(address, id, reply);
  if (!account) {
    return;
  }
  // The view points into bytes, so bytes may not be moved until the last use of text. It is moved
  // in the final call.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  mojom::SignDataUnionPtr sign_data;
  if (mojom::SiweMessagePtr siwe = SiweMessageFromText(text)) {
    // A sign-in message must be for the site asking, its account and its
    // chain; else the user sees why in the panel and nothing is signed.
    if (!CheckSignInMessage(*siwe, address, id, reply)) {
      return;
    }
    sign_data = mojom::SignDataUnion::NewEthSiweData(std::move(siwe));
  } else {
    // This changes the display alone. The bytes 0x68 0x69 are shown as "hi", while a lone 0xff is
    // not valid UTF-8 and is shown as "0xff".
    sign_data = mojom::SignDataUnion::NewEthStandardSignData(mojom::EthStandardSignData::New(
        base::IsStringUTF8(text) ? std::string(text) : ToHex(*bytes)));
  }
  QueueSignRequest(std::move(account), std::move(sign_data), std::move(*bytes),
                   /*is_typed_data=*/false, std::move(id), std::move(reply));
}

// Compares a sign-in message with the site's chain, the requested account and the page's origin,
// in that order, and reports the first mismatch. True leaves id and reply untouched. False means
// that the panel has an error entry and the page has its answer, so the caller must stop.
bool EthereumProviderImpl::CheckSignInMessage(const mojom::SiweMessage& message,
                                              const std::string& address, base::Value& id,
                                              Reply& reply) {
  auto error = mojom::SignMessageError::New();
  std::string page_text;
  const std::string site_chain_id = ChainIdForOrigin();
  std::string_view chain_hex = site_chain_id;
  if (base::StartsWith(chain_hex, "0x")) {
    chain_hex.remove_prefix(2);
  }
  uint64_t site_chain = 0;
  const url::Origin origin = delegate_->GetOrigin();
  const std::string message_chain = base::NumberToString(message.chain_id);
  std::string title;
  std::string detail;
  // The site's chain id is hex text and the message's is a number, so "0x89" is parsed to 137
  // first. A chain id that does not parse counts as a mismatch.
  if (!base::HexStringToUInt64(chain_hex, &site_chain) || site_chain != message.chain_id) {
    error->type = mojom::SignMessageErrorType::kChainIdMismatch;
    error->chain_id = message_chain;
    title = GetWalletErrorMessage(kSiweChainMismatchTitleId);
    detail = GetWalletErrorMessage(kSiweChainIdLabelId) + ": " + message_chain;
    page_text = GetWalletErrorMessage(kWalletChainMismatchMessageId, message_chain);
  } else if (EthAddress::FromHex(address).bytes() != EthAddress::FromHex(message.address).bytes()) {
    // The addresses were compared as bytes, so a difference in letter case is not a mismatch.
    error->type = mojom::SignMessageErrorType::kAccountMismatch;
    title = GetWalletErrorMessage(kSiweAddressMismatchTitleId);
    detail = message.address;
    page_text = GetWalletErrorMessage(kSiweAddressMismatchMessageId, message.address);
  } else if (origin != message.origin || !message.origin.IsSameOriginWith(message.uri)) {
    error->type = mojom::SignMessageErrorType::kDomainMismatch;
    // The text that is wrong: the message's URI when only it strays.
    detail = origin == message.origin ? message.uri.spec() : message.origin.Serialize();
    title = GetWalletErrorMessage(kSiweDomainMismatchTitleId);
    page_text = GetWalletErrorMessage(kSiweDomainMismatchMessageId, detail);
  } else {
    return true;
  }
  std::string formatted = GetWalletErrorMessage(kSiweErrorFormatId, title);
  // The title was filled in by the call above, and the second placeholder is replaced here.
  // Without a "$2" in the text the detail is left out.
  if (const size_t at = formatted.find("$2"); at != std::string::npos) {
    formatted.replace(at, 2, detail);
  }
  error->id = GenerateRandomHexString();
  error->origin_info = MakeOriginInfo(origin);
  error->localized_error = std::move(formatted);
  // The panel gets the formatted title and detail, and the page gets the separate page_text.
  wallet_service_->AddSignMessageError(std::move(error));
  delegate_->ShowPanel();
  ReplyError(std::move(reply), std::move(id), kInternalError, page_text);
  return false;
}

// Checks a typed-data request, builds its digest and queues both for approval. The version decides
// how the parser computes the hashes; after that v3 and v4 are handled alike.
void EthereumProviderImpl::SignTypedData(const std::string& request, bool v4, base::Value id,
                                         Reply reply) {
  const std::string invalid = GetWalletErrorMessage(kWalletInvalidParametersMessageId);
  std::optional<TypedDataParams> params = TypedDataParamsFromJson(
      request, v4 ? EthSignTypedDataHelper::Version::kV4 : EthSignTypedDataHelper::Version::kV3);
  if (!params) {
    ReplyError(std::move(reply), std::move(id), kUnsupportedMethod,
               GetWalletErrorMessage(kWalletRequestErrorMessageId));
    return;
  }
  std::string domain_json;
  // Both hashes go into the digest, so a request without either one ends here.
  if (!base::JSONWriter::Write(params->domain, &domain_json) || params->domain_hash.empty() ||
      params->primary_hash.empty()) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  // A domain bound to a chain must name the one the site is on.
  if (const base::Value* chain = params->domain.Find("chainId");
      chain && (chain->is_int() || chain->is_double())) {
    // 9007199254740991 is 2^53 - 1; up to there a double holds each whole number exactly. A chain
    // id of 137 becomes "0x89". Negative or larger numbers become a bare "0x", which matches no
    // chain id and leads to the mismatch error.
    const double number = chain->GetDouble();
    const std::string hex =
        number >= 0 && number <= 9007199254740991.0
            ? Uint256ValueToHex(Uint256(static_cast<uint64_t>(number)))
            : std::string("0x");
    if (!base::EqualsCaseInsensitiveASCII(hex, ChainIdForOrigin())) {
      ReplyError(std::move(reply), std::move(id), kInternalError,
                 GetWalletErrorMessage(kWalletChainMismatchMessageId, hex));
      return;
    }
  }
  mojom::AccountIdPtr account = ResolveRequestAccount(params->address, id, reply);
  if (!account) {
    return;
  }
  std::optional<std::vector<uint8_t>> digest =
      EthSignTypedDataHelper::TypedDataDigest(params->domain_hash, params->primary_hash);
  // The keyring signs typed data as it is given and refuses a digest that is not 32 bytes, so this
  // is checked before the user is asked.
  if (!digest || digest->size() != 32) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  auto typed = mojom::EthSignTypedData::New();
  typed->message_json = params->message_json;
  typed->domain_json = domain_json;
  // The hashes are shown as upper-case hex without a prefix. These strings are for display, and
  // the digest above is what gets signed.
  typed->domain_hash = base::ToUpperASCII(HexEncodeLower(params->domain_hash));
  typed->primary_hash = base::ToUpperASCII(HexEncodeLower(params->primary_hash));
  typed->meta = std::move(params->meta);
  QueueSignRequest(std::move(account), mojom::SignDataUnion::NewEthSignTypedData(std::move(typed)),
                   std::move(*digest), /*is_typed_data=*/true, std::move(id), std::move(reply));
}

void EthereumProviderImpl::QueueSignRequest(mojom::AccountIdPtr account,
                                            mojom::SignDataUnionPtr sign_data,
                                            std::vector<uint8_t> bytes_to_sign,
                                            bool is_typed_data, base::Value id, Reply reply) {
  const url::Origin origin = delegate_->GetOrigin();
  auto request = mojom::SignMessageRequest::New();
  request->origin_info = MakeOriginInfo(origin);
  request->id = -1;
  // The hub gets a copy because the original moves into the callback, where it is needed for the
  // actual signing.
  request->account_id = account.Clone();
  request->sign_data = std::move(sign_data);
  request->coin = mojom::CoinType::kEth;
  request->chain_id = ChainIdForOrigin();
  // The bytes to sign travel in the callback and not in the request, so whatever the hub does with
  // the displayed data does not alter them. The signature itself is made in FinishSignRequest,
  // after approval.
  wallet_service_->AddSignMessageRequest(
      std::move(request),
      base::BindOnce(&EthereumProviderImpl::FinishSignRequest, weak_factory_.GetWeakPtr(),
                     std::move(account), std::move(bytes_to_sign), is_typed_data, std::move(id),
                     std::move(reply)));
  delegate_->ShowPanel();
}

// Settles a signing request once the user has decided. An error text wins over the decision, then
// comes a rejection, and just an approved request gets as far as a signature.
void EthereumProviderImpl::FinishSignRequest(mojom::AccountIdPtr account,
                                             std::vector<uint8_t> bytes_to_sign,
                                             bool is_typed_data, base::Value id, Reply reply,
                                             bool approved,
                                             mojom::ByteArrayStringUnionPtr signature,
                                             const std::optional<std::string>& error) {
  if (error && !error->empty()) {
    ReplyError(std::move(reply), std::move(id), kInternalError, *error);
    return;
  }
  if (!approved) {
    ReplyError(std::move(reply), std::move(id), kUserRejected,
               GetWalletErrorMessage(kWalletUserRejectedMessageId));
    return;
  }
  // A hardware account's key is not in the keyring, so the signature must arrive with the
  // approval, as text that is passed on unchanged. An approval without it is an internal error.
  if (account->kind == mojom::AccountKind::kHardware) {
    if (signature && signature->is_str()) {
      std::move(reply).Run(std::move(id), base::Value(signature->get_str()), false, std::string(),
                           false);
      return;
    }
    ReplyError(std::move(reply), std::move(id), kInternalError,
               GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // A software account is signed for now. This can still fail after the approval, and the
  // keyring's reason then goes to the page.
  base::expected<std::vector<uint8_t>, std::string> signed_bytes =
      keyring_service_->SignMessageByDefaultKeyring(*account, bytes_to_sign, is_typed_data);
  if (!signed_bytes.has_value()) {
    ReplyError(std::move(reply), std::move(id), kInternalError, signed_bytes.error());
    return;
  }
  std::move(reply).Run(std::move(id), base::Value(ToHex(*signed_bytes)), false, std::string(),
                       false);
}

// Works from the message and the signature alone, so no account is resolved and no approval is
// queued.
void EthereumProviderImpl::RecoverSigner(const std::string& request, base::Value id,
                                         Reply reply) {
  const std::string invalid = GetWalletErrorMessage(kWalletInvalidParametersMessageId);
  std::optional<EcRecoverParams> params = PersonalEcRecoverParamsFromJson(request);
  if (!params) {
    ReplyError(std::move(reply), std::move(id), kUnsupportedMethod,
               GetWalletErrorMessage(kWalletRequestErrorMessageId));
    return;
  }
  std::optional<std::vector<uint8_t>> message = PrefixedHexStringToBytesOpt(params->message);
  // 132 characters are "0x" and two digits for each of the 65 bytes of r, s and v.
  std::optional<std::vector<uint8_t>> signature =
      params->signature.size() == 132 ? PrefixedHexStringToBytesOpt(params->signature)
                                      : std::nullopt;
  if (!message || !signature) {
    ReplyError(std::move(reply), std::move(id), kInvalidParams, invalid);
    return;
  }
  std::optional<std::string> signer = EthereumKeyring::RecoverAddress(*message, *signature);
  // A signature of the right length can still fail, for example when its last byte is below 27.
  if (!signer) {
    ReplyError(std::move(reply), std::move(id), kInternalError,
               GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  std::move(reply).Run(std::move(id), base::Value(*signer), false, std::string(), false);
}

// Parses a transaction request, checks the sender and queues it as unapproved. The page's reply
// does not come from here: it waits for FinishTransactionQueued and then for a status event.
void EthereumProviderImpl::SubmitTransaction(const std::string& request, bool sign_only,
                                             base::Value id, Reply reply) {
  mojom::NetworkInfoPtr network =
      json_rpc_service_->GetNetworkSync(mojom::CoinType::kEth, delegate_->GetOrigin());
  // Without a network the parameters are not parsed at all, so the single check below covers both
  // failures. It also makes the later uses of network valid.
  std::optional<EthTransactionParams> params =
      network ? EthTransactionParamsFromJson(request) : std::nullopt;
  if (!params) {
    ReplyError(std::move(reply), std::move(id), kInternalError, "Internal JSON-RPC error");
    return;
  }
  // The flag is set on the base data because both transaction forms carry that part along.
  params->tx_data->base_data->sign_only = sign_only;
  mojom::AccountIdPtr account = ResolveRequestAccount(params->from, id, reply);
  if (!account) {
    return;
  }
  mojom::TxDataUnionPtr tx_data;
  // The choice depends on the fee fields given, on the network and on the account. It has to be
  // made before tx_data is moved into the union.
  if (UseEip1559Transaction(*params->tx_data, network->is_eip1559,
                            keyring_service_->GetAllAccountInfos(), *account)) {
    params->tx_data->chain_id = network->chain_id;
    tx_data = mojom::TxDataUnion::NewEthTxData1559(std::move(params->tx_data));
  } else {
    // The older form takes the base data alone, so the fields of the wider structure are left
    // behind.
    tx_data = mojom::TxDataUnion::NewEthTxData(std::move(params->tx_data->base_data));
  }
  tx_service_->AddUnapprovedTransactionFromOrigin(
      std::move(tx_data), network->chain_id, std::move(account), delegate_->GetOrigin(),
      base::BindOnce(&EthereumProviderImpl::FinishTransactionQueued, weak_factory_.GetWeakPtr(),
                     std::move(id), std::move(reply)));
}

// Success means that the transaction is waiting for the user, not that it was sent. The reply is
// therefore stored under the transaction's id, and a failure to queue is answered at once.
void EthereumProviderImpl::FinishTransactionQueued(base::Value id, Reply reply, bool success,
                                                   const std::string& tx_meta_id,
                                                   const std::string& error) {
  if (!success) {
    ReplyError(std::move(reply), std::move(id), kInternalError, error);
    return;
  }
  tx_requests_.insert_or_assign(tx_meta_id, std::make_pair(std::move(id), std::move(reply)));
  delegate_->ShowPanel();
}

void EthereumProviderImpl::OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) {
  if (tx_info) {
    FinishTransactionStatus(*tx_info);
  }
}

// Answers the page when its transaction reaches a status that settles the request. Transactions
// without an entry, such as those of other pages, are skipped.
void EthereumProviderImpl::FinishTransactionStatus(const mojom::TransactionInfo& tx_info) {
  auto it = tx_requests_.find(tx_info.id);
  if (it == tx_requests_.end()) {
    return;
  }
  const mojom::TransactionStatus status = tx_info.tx_status;
  // Other statuses are steps on the way, so the entry stays and waits for the next event.
  if (status != mojom::TransactionStatus::kRejected &&
      status != mojom::TransactionStatus::kSubmitted &&
      status != mojom::TransactionStatus::kError && status != mojom::TransactionStatus::kSigned) {
    return;
  }
  // The entry is removed before the answer is sent, so a later status of the same transaction
  // finds nothing and the one-shot reply is not run twice.
  auto [id, reply] = std::move(it->second);
  tx_requests_.erase(it);
  switch (status) {
    case mojom::TransactionStatus::kRejected:
      ReplyError(std::move(reply), std::move(id), kUserRejected,
                 GetWalletErrorMessage(kWalletTxRejectedMessageId));
      return;
    case mojom::TransactionStatus::kError:
      ReplyError(std::move(reply), std::move(id), kInternalError,
                 GetWalletErrorMessage(kWalletTxErrorMessageId));
      return;
    case mojom::TransactionStatus::kSubmitted:
      std::move(reply).Run(std::move(id), base::Value(tx_info.tx_hash), false, std::string(),
                           false);
      return;
    // The filter above lets four statuses through and three have their own case, so this one
    // handles kSigned, the result of a sign-only request.
    default: {
      const mojom::TxDataUnionPtr& data = tx_info.tx_data_union;
      const mojom::TxData* base_data = nullptr;
      if (data && data->is_eth_tx_data()) {
        base_data = data->get_eth_tx_data().get();
      } else if (data && data->is_eth_tx_data_1559()) {
        base_data = data->get_eth_tx_data_1559()->base_data.get();
      }
      // The answer is the signed transaction itself, not a hash. If the data has none, the page
      // gets an empty string.
      std::move(reply).Run(std::move(id),
                           base::Value(base_data && base_data->signed_transaction
                                           ? *base_data->signed_transaction
                                           : std::string()),
                           false, std::string(), false);
      return;
    }
  }
}

void EthereumProviderImpl::FinishRawTransaction(base::Value id, Reply reply,
                                                const std::string& tx_hash,
                                                mojom::ProviderError error,
                                                const std::string& message) {
  if (error != mojom::ProviderError::kSuccess) {
    // The provider error's numeric value is used directly as the JSON-RPC error code, together
    // with the message that came with it.
    ReplyError(std::move(reply), std::move(id), static_cast<int>(error), message);
    return;
  }
  std::move(reply).Run(std::move(id), base::Value(tx_hash), false, std::string(), false);
}

void EthereumProviderImpl::Locked() {
  // While locked the computed list is empty, so a page that saw accounts before is sent an empty
  // one.
  RefreshKnownAccounts();
}

void EthereumProviderImpl::Unlocked() {
  if (locked_accounts_request_) {
    // The request is moved out and the slot cleared before asking again. If the wallet were locked
    // once more by then, AskAccountsPermission would need the free slot to park the request.
    LockedAccountsRequest request = std::move(*locked_accounts_request_);
    locked_accounts_request_.reset();
    AskAccountsPermission(request.method, std::move(request.id), std::move(request.reply));
    return;
  }
  RefreshKnownAccounts();
}

// The selection decides which granted account the page sees, so changing it can change the
// reported list without any change in permissions. Selections for other coins do not matter here.
void EthereumProviderImpl::SelectedDappAccountChanged(mojom::CoinType coin,
                                                      mojom::AccountInfoPtr account) {
  if (coin == mojom::CoinType::kEth) {
    RefreshKnownAccounts();
  }
}

}  // namespace talvex_wallet
