/*
 * Sends JSON-RPC calls to blockchain nodes, turns the replies into typed answers, and manages the
 * networks selected or added in prefs. A query builds a payload, finds the chain's endpoint and
 * goes through RequestInternal; its handler checks the HTTP status, reads the result, and
 * otherwise usually reports the node's error object. Page requests to add or switch a chain wait
 * in two maps until the user decides. Handlers hold weak pointers, so a reply that arrives after
 * destruction is dropped. Public entry points and replies share one sequence, and observers hear
 * of chain and fee-model changes.
 */
#include "components/talvex_wallet/browser/json_rpc_service.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/rand_util.h"
#include "base/strings/string_util.h"
#include "base/strings/string_number_conversions.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/ens_resolver_task.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/nft_metadata_fetcher.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/name_resolution_task_map.h"
#include "components/talvex_wallet/browser/sns_resolver_task.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/browser/unstoppable_domains_multichain_calls.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/replies/json_rpc_replies.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/provider_response.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

constexpr char kEnsRpcUrlSwitch[] = "ens-rpc-url";
constexpr char kSnsRpcUrlSwitch[] = "sns-rpc-url";
constexpr char kEnsLoopbackGatewaysSwitch[] = "ens-offchain-loopback-gateways";
constexpr char kLocalhostChainId[] = "0x539";
constexpr char kSupportEip1559OnLocalhostChain[] =
    "zelko.wallet.support_eip1559_on_localhost_chain";
// This pref is a dictionary by coin; the user-added Ethereum networks are the list under its
// "ethereum" key.
constexpr char kCustomNetworksPref[] = "zelko.wallet.custom_networks";

// The audited annotation of the wallet's chain requests: its hash code is
// the one assigned to it, not one computed from a unique id of ours.
constexpr net::NetworkTrafficAnnotationTag kJsonRpcTrafficAnnotation =
    net::DefineNetworkTrafficAnnotationWithHashCode(121041471, R"(
      semantics {
        sender: "JSON-RPC service"
        description: "Queries of the blockchain networks the wallet uses."
        trigger: "The wallet, or a web page through the wallet's provider."
        data: "JSON-RPC requests: addresses, transactions and contract calls."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "The wallet can be disabled by policy."
      })");

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string InvalidParams() { return GetWalletErrorMessage(kWalletInvalidParametersMessageId); }
std::string ParsingError() { return GetWalletErrorMessage(kWalletParsingErrorMessageId); }

// Decides whether a node's code may be cast to ProviderError. The ranges include both ends: -32005
// passes as it is, while -32007 is not listed and is reported as kUnknown. A value let through
// here ends up in the enum unchanged, so keep this list in step with the enum.
bool IsKnownProviderError(int code) {
  switch (code) {
    case 0: case 4001: case 4100: case 4200: case 4900: case 4901: case 4902:
    case -32700: case -1:
      return true;
  }
  return (code >= -32603 && code <= -32600) || (code >= -32006 && code <= -32000);
}

// The server range differs from the Ethereum one: -32014 to -32001 pass here, but -32000 does not
// and becomes kUnknown.
bool IsKnownSolanaProviderError(int code) {
  return code == 0 || code == 4001 || code == 4100 || code == -32700 || code == -1 ||
         (code >= -32603 && code <= -32600) || (code >= -32014 && code <= -32001);
}

// Code 1 is accepted here and in neither of the other two lists, and there is no server range:
// -32000 becomes kUnknown.
bool IsKnownFilecoinProviderError(int code) {
  return code == 0 || code == 1 || code == -32700 || code == -1 ||
         (code >= -32603 && code <= -32600);
}

// The error object of a reply as (code, message); none when the body is no
// envelope or has no error.
std::optional<json_rpc_replies::JsonRpcError> ReadErrorObject(const base::Value& body) {
  // An envelope without an error and a body that is no envelope give the same empty answer, so
  // callers cannot tell them apart and report both as a parse error.
  std::optional<json_rpc_replies::JsonRpcResponse> envelope =
      json_rpc_replies::JsonRpcResponse::FromValue(body);
  if (!envelope || !envelope->error) return std::nullopt;
  return std::move(envelope->error);
}

// The first entry of the stored user-added Ethereum networks whose "chainId"
// is exactly `chain_id`.
template <typename Dict>
auto FindEthereumCustomNetwork(Dict& networks_by_coin, const std::string& chain_id)
    -> decltype(&networks_by_coin) {
  // Dict is deduced as const when reading from prefs and as mutable when working on a pref update,
  // and the returned pointer has the same constness. It points into the dictionary passed in, so
  // it is valid only as long as that entry is.
  auto* networks = networks_by_coin.FindList("ethereum");
  if (!networks) return nullptr;
  for (auto& network : *networks) {
    // An element that is no dictionary, or has no text "chainId", is skipped, so one damaged entry
    // does not hide those after it. The comparison is exact, letter case included.
    const std::string* id = network.is_dict() ? network.GetDict().FindString("chainId") : nullptr;
    if (id && *id == chain_id) return &network.GetDict();
  }
  return nullptr;
}

// Picks the active endpoint of a network. An index outside the list, including index 0 of an empty
// list, gives an empty URL, which is invalid; callers therefore test is_valid() and need no range
// check of their own.
GURL EndpointOf(const mojom::NetworkInfo& network) {
  const int index = network.active_rpc_endpoint_index;
  if (index < 0 || static_cast<size_t>(index) >= network.rpc_endpoints.size()) return GURL();
  return network.rpc_endpoints[index];
}

// The methods a page may send through the raw pass-through: the node's
// public reads and the submission of a transaction the wallet signed. Node
// administration, signing on the node and test-node controls never pass.
bool IsPassThroughMethodAllowed(std::string_view method) {
  // This is an allow list: a method that is not named here is refused, so a new node method stays
  // closed until someone adds it.
  static constexpr std::string_view kAllowed[] = {
      "eth_blobBaseFee", "eth_blockNumber", "eth_call", "eth_chainId", "eth_estimateGas",
      "eth_feeHistory", "eth_gasPrice", "eth_getBalance", "eth_getBlockByHash",
      "eth_getBlockByNumber", "eth_getBlockReceipts", "eth_getBlockTransactionCountByHash",
      "eth_getBlockTransactionCountByNumber", "eth_getCode", "eth_getFilterChanges",
      "eth_getFilterLogs", "eth_getLogs", "eth_getProof", "eth_getStorageAt",
      "eth_getTransactionByBlockHashAndIndex", "eth_getTransactionByBlockNumberAndIndex",
      "eth_getTransactionByHash", "eth_getTransactionCount", "eth_getTransactionReceipt",
      "eth_getUncleByBlockHashAndIndex", "eth_getUncleByBlockNumberAndIndex",
      "eth_getUncleCountByBlockHash", "eth_getUncleCountByBlockNumber",
      "eth_maxPriorityFeePerGas", "eth_newBlockFilter", "eth_newFilter",
      "eth_newPendingTransactionFilter", "eth_protocolVersion", "eth_sendRawTransaction",
      "eth_syncing", "eth_uninstallFilter", "net_listening", "net_version",
      "web3_clientVersion", "web3_sha3"};
  // Matches the whole name and is case-sensitive: "eth_call" passes, "ETH_CALL" and "eth_callMany"
  // do not.
  return std::ranges::find(kAllowed, method) != std::end(kAllowed);
}

// Fee histories carry large numbers (and ratios) that must reach the
// reader as texts.
std::optional<std::string> AllResultNumbersToStrings(const std::string& body) {
  // Only numbers under "/result" become texts. The "id" and an error's "code" lie outside that
  // path and stay numbers, so the error of a failed call can still be read after the rewrite.
  return ConvertAllNumbersUnderPathToString("/result", body);
}

}  // namespace

// A chain that a page asked to add, stored under its chain id. It stays in the map after approval
// until the node has confirmed the id. It holds no callback: the outcome goes to the observers.
struct JsonRpcService_ZelkoImpl::PendingAddChainRequest {
  mojom::AddChainRequestPtr request;
  // Kept beside the request's own origin info so that a second request from the same origin can be
  // found by direct comparison.
  url::Origin origin;
};

// A page's request to change its chain, stored under a random request id. It owns the page's
// callback, so whoever takes an entry out of the map has to run that callback, once.
struct JsonRpcService_ZelkoImpl::PendingSwitchChainRequest {
  mojom::SwitchChainRequestPtr request;
  url::Origin origin;
  // The id the caller passed in, handed back with the answer so that it can be matched to its
  // call.
  base::Value id;
  SwitchChainCallback callback;
};

// Builds the helpers and the task containers first and sets the endpoint URLs in the body. The
// metadata fetcher receives `this` in the initializer list, when the URLs assigned in the body are
// not set yet, so its constructor cannot rely on them.
JsonRpcService_ZelkoImpl::JsonRpcService_ZelkoImpl(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory, PrefService* prefs,
    PrefService* local_state)
    : api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kJsonRpcTrafficAnnotation, url_loader_factory)),
      offchain_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kJsonRpcTrafficAnnotation, url_loader_factory)),
      ud_url_calls_(std::make_unique<UdUrlCalls>()),
      ud_wallet_addr_calls_(std::make_unique<UdWalletAddrCalls>()),
      ens_address_tasks_(std::make_unique<EnsAddressTasks>()),
      ens_content_hash_tasks_(std::make_unique<EnsContentHashTasks>()),
      ens_name_tasks_(std::make_unique<EnsNameTasks>()),
      sns_address_tasks_(std::make_unique<SnsAddressTasks>()),
      sns_url_tasks_(std::make_unique<SnsUrlTasks>()),
      prefs_(prefs),
      local_state_(local_state),
      nft_metadata_fetcher_(std::make_unique<NftMetadataFetcher>(url_loader_factory, this, prefs)) {
  // ForCurrentProcess() needs an initialized command line. Where there is none the pointer stays
  // null and each use below falls back to the default.
  const base::CommandLine* command_line = base::CommandLine::InitializedForCurrentProcess()
                                              ? base::CommandLine::ForCurrentProcess()
                                              : nullptr;
  // The switch replaces the built-in endpoint completely. Its value is not checked here; a URL
  // that does not parse shows up as invalid when it is used.
  ens_rpc_url_ = command_line && command_line->HasSwitch(kEnsRpcUrlSwitch)
                     ? GURL(command_line->GetSwitchValueASCII(kEnsRpcUrlSwitch))
                     : GetEnsRpcUrl();
  ankr_url_ = GetAnkrBalancesUrl();
  sns_rpc_url_ = command_line && command_line->HasSwitch(kSnsRpcUrlSwitch)
                     ? GURL(command_line->GetSwitchValueASCII(kSnsRpcUrlSwitch))
                     : GetSnsRpcUrl();
  // Stays false unless the switch is present; its value does not matter.
  allow_loopback_gateways_ = command_line && command_line->HasSwitch(kEnsLoopbackGatewaysSwitch);
  // Fills one endpoint per chain up front, so later lookups by chain id find an entry for each
  // chain in the list.
  for (const char* chain_id : kUnstoppableDomainsChains) {
    ud_rpc_urls_[chain_id] = GetUnstoppableDomainsRpcUrl(chain_id);
  }
}

JsonRpcService_ZelkoImpl::~JsonRpcService_ZelkoImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Nothing bound to this level runs from here on; the fetcher calls back
  // into this service, so it goes before anything it could reach.
  weak_factory_.InvalidateWeakPtrs();
  nft_metadata_fetcher_.reset();
  prefs_ = nullptr;
  local_state_ = nullptr;
}

// The base class is fully built before the client, so the client may count on the service's own
// state being ready.
JsonRpcService::JsonRpcService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                               PrefService* prefs, PrefService* local_state)
    : JsonRpcService_ZelkoImpl(url_loader_factory, prefs, local_state),
      simple_hash_client_(std::make_unique<SimpleHashClient>(url_loader_factory)) {}

// Runs before the base destructor. The client is released while the base part of the service, with
// its prefs and helpers, still exists.
JsonRpcService::~JsonRpcService() {
  weak_factory_.InvalidateWeakPtrs();
  simple_hash_client_.reset();
}

// One service object answers any number of clients. The set stores a pointer to this object and
// does not own it.
void JsonRpcService_ZelkoImpl::Bind(mojo::PendingReceiver<mojom::JsonRpcService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

// The receiving end is bound before the remote is returned, so the caller can use it at once.
mojo::PendingRemote<mojom::JsonRpcService> JsonRpcService_ZelkoImpl::MakeRemote() {
  mojo::PendingRemote<mojom::JsonRpcService> remote;
  Bind(remote.InitWithNewPipeAndPassReceiver());
  return remote;
}

// Calls the event for each observer before it returns. That is why callers can pass lambdas that
// capture their locals by reference; an event that was stored for later would outlive them.
template <typename Event>
void JsonRpcService_ZelkoImpl::NotifyObservers(Event event) {
  for (auto& observer : observers_) event(observer.get());
}

// ---------------------------------------------------------------------------
// The request path.

void JsonRpcService_ZelkoImpl::RequestInternal(const std::string& payload,
                                               bool auto_retry_on_network_change,
                                               const GURL& network_url,
                                               base::OnceCallback<void(APIRequestResult)> callback,
                                               ResponseConversion conversion) {
  // Every node call of this service's queries passes here, and each has its callback run with an
  // APIRequestResult, whatever the outcome.
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An unknown chain has no valid URL. The callback then runs before this method returns, with a
  // made-up status of 400, so handlers see a non-2xx reply and report an internal error. Methods
  // such as GetBlockNumber rely on this and do not check the URL themselves.
  if (!network_url.is_valid()) {
    std::move(callback).Run(
        APIRequestResult(400, base::Value(), {}, net::ERR_UNEXPECTED, GURL()));
    return;
  }
  api_request_helper::APIRequestOptions options;
  options.auto_retry_on_network_change = auto_retry_on_network_change;
  // The same payload gets a different answer as the chain moves on; a cached reply could show an
  // old balance or nonce.
  options.enable_cache = false;
  // Bounds how much a node can send and how long it can take. Going past either ends as a load
  // error, which the wrapper below turns into a failed status.
  options.max_body_size = limits_.max_body_size;
  options.timeout = limits_.timeout;
  // A load that failed after its headers came (a body past the size limit,
  // a time-out or a dropped connection mid-body) is a transport failure,
  // not a reply that does not parse.
  auto checked = base::BindOnce(
      [](base::OnceCallback<void(APIRequestResult)> callback, APIRequestResult result) {
        // Handlers look at the status alone. Without this step a body cut off after a 200 header
        // would count as success and be reported as a parse error; with the status set to -1 it
        // becomes an internal error. Headers, net error and final URL are kept.
        if (result.error_code() != net::OK && result.Is2XXResponseCode()) {
          result = APIRequestResult(-1, base::Value(), result.headers(), result.error_code(),
                                    result.final_url());
        }
        std::move(callback).Run(std::move(result));
      },
      std::move(callback));
  // The conversion goes along with the request because it works on the raw body. After parsing,
  // large numbers would already have lost digits.
  api_request_helper_->Request("POST", network_url, payload, "application/json",
                               std::move(checked),
                               MakeCommonJsonRpcHeaders(payload, network_url), options,
                               std::move(conversion));
}

// static
void JsonRpcService_ZelkoImpl::ParseErrorResult(const base::Value& body, ProviderError* code,
                                                std::string* message) {
  *code = ProviderError::kParseError;
  *message = ParsingError();
  // Both outputs are filled before the body is looked at, so a reply without a readable error
  // object leaves here as kParseError. With one, the code is passed on if known: -32602 stays
  // -32602, while 12345 becomes kUnknown but keeps the node's message. A missing message becomes
  // an empty text.
  std::optional<json_rpc_replies::JsonRpcError> error = ReadErrorObject(body);
  if (!error) return;
  *code = IsKnownProviderError(error->code) ? static_cast<ProviderError>(error->code)
                                            : ProviderError::kUnknown;
  *message = error->message.value_or(std::string());
}

// static
void JsonRpcService_ZelkoImpl::ParseFilErrorResult(const base::Value& body,
                                                   FilecoinProviderError* code,
                                                   std::string* message) {
  *code = FilecoinProviderError::kParseError;
  *message = ParsingError();
  // Works as ParseErrorResult does, with the Filecoin list of codes: 1 is kept, 4001 becomes
  // kUnknown.
  std::optional<json_rpc_replies::JsonRpcError> error = ReadErrorObject(body);
  if (!error) return;
  *code = IsKnownFilecoinProviderError(error->code)
              ? static_cast<FilecoinProviderError>(error->code)
              : FilecoinProviderError::kUnknown;
  *message = error->message.value_or(std::string());
}

// static
void JsonRpcService_ZelkoImpl::ParseSolanaErrorResult(const base::Value& body,
                                                      mojom::SolanaProviderError* code,
                                                      std::string* message) {
  *code = mojom::SolanaProviderError::kParseError;
  *message = ParsingError();
  // Works as ParseErrorResult does, with the Solana list of codes: -32014 is kept, -32000 becomes
  // kUnknown.
  std::optional<json_rpc_replies::JsonRpcError> error = ReadErrorObject(body);
  if (!error) return;
  *code = IsKnownSolanaProviderError(error->code)
              ? static_cast<mojom::SolanaProviderError>(error->code)
              : mojom::SolanaProviderError::kUnknown;
  *message = error->message.value_or(std::string());
}

// Raw pass-through of a caller's payload. The id is moved into whichever path answers, so the
// callback gets it back on refusal as well as on a reply.
void JsonRpcService_ZelkoImpl::Request(const std::string& chain_id, const std::string& json_payload,
                                       bool retry_on_network_change, base::Value id, CoinType coin,
                                       RequestCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A page reaches the node only with the methods a provider lets through.
  std::optional<EthJsonRequestInfo> info = GetEthJsonRequestInfo(json_payload);
  // A payload that cannot be read as a request is refused with the same unsupported-method error
  // as a method outside the list, and nothing is sent.
  if (!info || !IsPassThroughMethodAllowed(info->method)) {
    std::move(callback).Run(
        std::move(id),
        base::Value(GetProviderErrorDictionary(
            static_cast<int>(ProviderError::kUnsupportedMethod),
            GetWalletErrorMessage(kWalletMethodNotSupportedMessageId))),
        true, std::string());
    return;
  }
  // The payload goes out as it came in. An unknown chain id gives an invalid URL, which
  // RequestInternal answers with status 400, so the callback still runs.
  RequestInternal(json_payload, retry_on_network_change, GetNetworkURL(prefs_, chain_id, coin),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnRequestResult,
                                 weak_factory_.GetWeakPtr(), std::move(id), std::move(callback)));
}

// Shapes the reply for a provider: ToProviderResponse works from the status and the body, and its
// reject flag tells the page whether the value is a result or an error.
void JsonRpcService_ZelkoImpl::OnRequestResult(base::Value id, RequestCallback callback,
                                               APIRequestResult result) {
  ProviderResponse response = ToProviderResponse(result.response_code(), result.value_body());
  std::move(callback).Run(std::move(id), std::move(response.value), response.reject,
                          std::string());
}

// ---------------------------------------------------------------------------
// Networks.

bool JsonRpcService_ZelkoImpl::SetNetwork(const std::string& chain_id, CoinType coin,
                                          const std::optional<url::Origin>& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Nothing is announced when the chain cannot be set, so observers hear only of selections that
  // were stored.
  if (!SetCurrentChainId(prefs_, coin, origin, chain_id)) return false;
  NotifyObservers([&](mojom::JsonRpcServiceObserver* observer) {
    observer->ChainChangedEvent(chain_id, coin, origin);
  });
  // Starts a query and does not wait for it. The method returns true before the fee model is
  // known; a change is reported later through OnIsEip1559Changed.
  if (coin == CoinType::kEth) MaybeUpdateIsEip1559(chain_id);
  return true;
}

// The mojo form of the method above; the answer is ready at once, so the callback runs before this
// returns.
void JsonRpcService_ZelkoImpl::SetNetwork(const std::string& chain_id, CoinType coin,
                                          const std::optional<url::Origin>& origin,
                                          SetNetworkCallback callback) {
  std::move(callback).Run(SetNetwork(chain_id, coin, origin));
}

// A user-added network wins over a built-in one with the same id, which is how a user's own
// endpoint for a built-in chain takes effect. The result is null when no chain is selected, or
// when neither lookup knows the id.
mojom::NetworkInfoPtr JsonRpcService_ZelkoImpl::GetNetworkSync(
    CoinType coin, const std::optional<url::Origin>& origin) {
  const std::string chain_id = GetCurrentChainId(prefs_, coin, origin);
  if (chain_id.empty()) return nullptr;
  if (mojom::NetworkInfoPtr custom = GetCustomChain(prefs_, chain_id, coin)) return custom;
  return GetKnownChain(prefs_, chain_id, coin);
}

void JsonRpcService_ZelkoImpl::GetNetwork(CoinType coin, const std::optional<url::Origin>& origin,
                                          GetNetworkCallback callback) {
  std::move(callback).Run(GetNetworkSync(coin, origin));
}

void JsonRpcService_ZelkoImpl::GetAllNetworks(CoinType coin, GetAllNetworksCallback callback) {
  std::move(callback).Run(GetAllChains(prefs_, coin));
}

// Returns chain ids only; GetAllNetworks gives the full records.
void JsonRpcService_ZelkoImpl::GetCustomNetworks(CoinType coin,
                                                 GetCustomNetworksCallback callback) {
  std::vector<std::string> ids;
  for (const auto& network : GetAllCustomChains(prefs_, coin)) ids.push_back(network->chain_id);
  std::move(callback).Run(ids);
}

void JsonRpcService_ZelkoImpl::GetKnownNetworks(CoinType coin, GetKnownNetworksCallback callback) {
  std::vector<std::string> ids;
  for (const auto& network : GetAllKnownChains(prefs_, coin)) ids.push_back(network->chain_id);
  std::move(callback).Run(ids);
}

void JsonRpcService_ZelkoImpl::GetHiddenNetworks(CoinType coin,
                                                 GetHiddenNetworksCallback callback) {
  // The namespace has to be spelled out, because inside this class the plain name means the member
  // function. The same holds for the add and remove calls below.
  std::vector<std::string> hidden = talvex_wallet::GetHiddenNetworks(prefs_, coin);
  // The network the wallet as a whole uses is never reported hidden.
  const std::string selected =
      base::ToLowerASCII(GetCurrentChainId(prefs_, coin, std::nullopt));
  // The selected id was lower-cased and is compared exactly, so it removes entries stored in lower
  // case. Only the returned copy changes; the prefs keep the network as hidden.
  std::erase(hidden, selected);
  std::move(callback).Run(hidden);
}

void JsonRpcService_ZelkoImpl::AddHiddenNetwork(CoinType coin, const std::string& chain_id,
                                                AddHiddenNetworkCallback callback) {
  talvex_wallet::AddHiddenNetwork(prefs_, coin, chain_id);
  std::move(callback).Run(true);
}

void JsonRpcService_ZelkoImpl::RemoveHiddenNetwork(CoinType coin, const std::string& chain_id,
                                                   RemoveHiddenNetworkCallback callback) {
  talvex_wallet::RemoveHiddenNetwork(prefs_, coin, chain_id);
  std::move(callback).Run(true);
}

// Answers true whether or not such a network was stored, so a caller cannot take true as proof
// that something was removed.
void JsonRpcService_ZelkoImpl::RemoveChain(const std::string& chain_id, CoinType coin,
                                           RemoveChainCallback callback) {
  RemoveCustomNetwork(prefs_, chain_id, coin);
  std::move(callback).Run(true);
}

// Without an origin this is the wallet-wide selection; the next method asks for the selection of
// one site.
void JsonRpcService_ZelkoImpl::GetChainIdForCoin(CoinType coin,
                                                 GetChainIdForCoinCallback callback) {
  std::move(callback).Run(GetCurrentChainId(prefs_, coin, std::nullopt));
}

void JsonRpcService_ZelkoImpl::GetChainIdForOrigin(CoinType coin, const url::Origin& origin,
                                                   GetChainIdForOriginCallback callback) {
  std::move(callback).Run(GetCurrentChainId(prefs_, coin, origin));
}

void JsonRpcService_ZelkoImpl::GetNetworkUrl(CoinType coin,
                                             const std::optional<url::Origin>& origin,
                                             GetNetworkUrlCallback callback) {
  // Two lookups in a row: the chain id for this coin and origin, then that chain's endpoint. If
  // the endpoint is invalid the caller gets an empty text instead of a broken URL.
  const GURL url = GetNetworkURL(prefs_, GetCurrentChainId(prefs_, coin, origin), coin);
  std::move(callback).Run(url.is_valid() ? url.spec() : std::string());
}

// Only the localhost chain and user-added chains are probed, since these are the ones whose flag
// UpdateIsEip1559 can store. For any other chain it returns without a request.
void JsonRpcService_ZelkoImpl::MaybeUpdateIsEip1559(const std::string& chain_id) {
  if (chain_id != kLocalhostChainId && !CustomChainExists(prefs_, chain_id, CoinType::kEth)) {
    return;
  }
  // The chain id is bound into the callback, so the answer is filed under the chain that was asked
  // about, even if the user has switched again in the meantime.
  GetBaseFeePerGas(chain_id, base::BindOnce(&JsonRpcService_ZelkoImpl::UpdateIsEip1559,
                                            weak_factory_.GetWeakPtr(), chain_id));
}

void JsonRpcService_ZelkoImpl::UpdateIsEip1559(const std::string& chain_id,
                                               const std::string& base_fee, ProviderError error,
                                               const std::string& message) {
  // 1. A failed query changes nothing.
  if (error != ProviderError::kSuccess) return;
  // OnGetBaseFeePerGas reports success with an empty text when the latest block has no base fee.
  // Success with an empty text therefore means no EIP-1559 support, and a fee such as "0x7" means
  // support.
  const bool is_eip1559 = !base_fee.empty();
  // The localhost chain keeps its flag in a pref of its own; other chains keep it in their stored
  // network entry.
  if (chain_id == kLocalhostChainId) {
    const bool was_eip1559 = prefs_->GetBoolean(kSupportEip1559OnLocalhostChain);
    prefs_->SetBoolean(kSupportEip1559OnLocalhostChain, is_eip1559);
    // Observers are told only of a real change. The old value has to be read before the write
    // above, or the two would always match.
    if (was_eip1559 == is_eip1559) return;
  } else {
    // 4. The user-added entry of exactly this chain id, read before it is
    // written: an unchanged flag rewrites nothing and wakes no watcher of
    // the networks.
    const base::Value::Dict* stored =
        FindEthereumCustomNetwork(prefs_->GetDict(kCustomNetworksPref), chain_id);
    // A chain removed while the query was running has no entry, and nothing is created for it. A
    // missing flag counts as false, so a chain without EIP-1559 fees and without a flag is left
    // untouched.
    if (!stored || stored->FindBool("is_eip1559").value_or(false) == is_eip1559) return;
    ScopedDictPrefUpdate update(prefs_, kCustomNetworksPref);
    // Looked up again in the update's dictionary: the pointer found above is read-only and comes
    // from the plain read of the pref.
    base::Value::Dict* entry = FindEthereumCustomNetwork(*update, chain_id);
    if (!entry) return;
    entry->Set("is_eip1559", is_eip1559);
  }
  NotifyObservers([&](mojom::JsonRpcServiceObserver* observer) {
    observer->OnIsEip1559Changed(chain_id, is_eip1559);
  });
}

// ---------------------------------------------------------------------------
// Adding networks.

void JsonRpcService_ZelkoImpl::AddChain(mojom::NetworkInfoPtr chain, AddChainCallback callback) {
  // Adds a network at the wallet's own request. The checks run from cheap to costly: a valid
  // endpoint, no user-added network with this id, then either the built-in check or a question to
  // the node. The callback gets the chain id back in each case.
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Copied because the network record is moved into the reply handler further down.
  const std::string chain_id = chain->chain_id;
  const GURL endpoint = EndpointOf(*chain);
  if (!endpoint.is_valid()) {
    std::move(callback).Run(chain_id, ProviderError::kUserRejectedRequest,
                            GetWalletErrorMessage(kWalletChainIdCheckFailedMessageId,
                                                  endpoint.possibly_invalid_spec()));
    return;
  }
  // Only user-added networks block the request. A built-in chain id is allowed, so a user can
  // store an endpoint of their own for it.
  if (CustomChainExists(prefs_, chain_id, chain->coin)) {
    std::move(callback).Run(chain_id, ProviderError::kUserRejectedRequest,
                            GetWalletErrorMessage(kWalletNetworkExistsMessageId));
    return;
  }
  if (chain->coin == CoinType::kBtc || chain->coin == CoinType::kFil ||
      chain->coin == CoinType::kSol) {
    // Only a built-in chain of these coins can get an endpoint of the user's.
    if (!KnownChainExists(chain_id, chain->coin)) {
      std::move(callback).Run(chain_id, ProviderError::kInternalError, InternalError());
      return;
    }
    // Stored without asking the node: the eth_chainId question below is an Ethereum call.
    AddCustomNetwork(prefs_, *chain);
    std::move(callback).Run(chain_id, ProviderError::kSuccess, std::string());
    return;
  }
  // The network is not stored yet. It travels inside the callback and is saved only if the node
  // confirms the id.
  RequestInternal(
      MakeEthChainIdRequest(), true, endpoint,
      base::BindOnce(&JsonRpcService_ZelkoImpl::OnEthChainIdValidated, weak_factory_.GetWeakPtr(),
                     std::move(chain), endpoint, std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnEthChainIdValidated(mojom::NetworkInfoPtr network, GURL endpoint,
                                                     AddChainCallback callback,
                                                     APIRequestResult result) {
  const std::string chain_id = network->chain_id;
  // The node must name exactly this chain id; the status is not looked at.
  std::optional<std::string> answered = ParseSingleStringResult(result.value_body());
  // The texts are compared as they are, not as numbers: a node that answers "0x01" does not
  // confirm a network entered as "0x1". A failed request has no readable result and ends here too.
  if (!answered || *answered != chain_id) {
    std::move(callback).Run(chain_id, ProviderError::kUserRejectedRequest,
                            GetWalletErrorMessage(kWalletChainIdCheckFailedMessageId,
                                                  endpoint.spec()));
    return;
  }
  AddCustomNetwork(prefs_, *network);
  std::move(callback).Run(chain_id, ProviderError::kSuccess, std::string());
}

// Queues a page's request to add a chain. An empty return means it was accepted and now waits for
// the user; otherwise the text says why it was refused.
std::string JsonRpcService_ZelkoImpl::AddEthereumChainForOrigin(mojom::NetworkInfoPtr network,
                                                                const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string chain_id = network->chain_id;
  // Stricter than AddChain: a page may not replace the endpoint of a built-in chain either.
  if (KnownChainExists(chain_id, CoinType::kEth) ||
      CustomChainExists(prefs_, chain_id, CoinType::kEth)) {
    return GetWalletErrorMessage(kWalletNetworkExistsMessageId);
  }
  // The map is keyed by chain id, so a second request for the same chain would overwrite the
  // first. Opaque origins are turned away with the same message.
  if (origin.opaque() || add_chain_pending_requests_.contains(chain_id)) {
    return GetWalletErrorMessage(kWalletRequestPendingMessageId);
  }
  // One open request per origin, so a page cannot stack up prompts by naming a different chain
  // each time.
  for (const auto& [id, pending] : add_chain_pending_requests_) {
    if (pending->origin == origin) return GetWalletErrorMessage(kWalletRequestPendingMessageId);
  }
  auto pending = std::make_unique<PendingAddChainRequest>();
  pending->request = mojom::AddChainRequest::New(MakeOriginInfo(origin), std::move(network));
  pending->origin = origin;
  add_chain_pending_requests_[chain_id] = std::move(pending);
  return std::string();
}

void JsonRpcService_ZelkoImpl::GetPendingAddChainRequests(
    GetPendingAddChainRequestsCallback callback) {
  std::vector<mojom::AddChainRequestPtr> requests;
  for (const auto& [id, pending] : add_chain_pending_requests_) {
    // Clones are handed out; the originals stay in the map until the user has decided.
    requests.push_back(pending->request.Clone());
  }
  std::move(callback).Run(std::move(requests));
}

void JsonRpcService_ZelkoImpl::AddEthereumChainRequestCompleted(const std::string& chain_id,
                                                                bool approved) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = add_chain_pending_requests_.find(chain_id);
  // An unknown id is ignored, for instance when the prompt is answered after Reset has emptied the
  // map.
  if (it == add_chain_pending_requests_.end()) return;
  if (!approved) {
    // Erased before the observers are told, so an observer that reacts by listing the open
    // requests no longer finds this one.
    add_chain_pending_requests_.erase(it);
    NotifyObservers([&](mojom::JsonRpcServiceObserver* observer) {
      observer->OnAddChainRequestCompleted(
          chain_id, GetWalletErrorMessage(kWalletUserRejectedMessageId));
    });
    return;
  }
  const GURL endpoint = EndpointOf(*it->second->request->network_info);
  if (!endpoint.is_valid()) {
    add_chain_pending_requests_.erase(it);
    NotifyObservers([&](mojom::JsonRpcServiceObserver* observer) {
      observer->OnAddChainRequestCompleted(
          chain_id, GetWalletErrorMessage(kWalletChainIdCheckFailedMessageId,
                                          endpoint.possibly_invalid_spec()));
    });
    return;
  }
  // The entry stays in the map while the node is asked, so the same chain and the same origin
  // remain blocked for new requests until the answer is in.
  RequestInternal(MakeEthChainIdRequest(), true, endpoint,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnEthChainIdValidatedForOrigin,
                                 weak_factory_.GetWeakPtr(), chain_id, endpoint));
}

void JsonRpcService_ZelkoImpl::OnEthChainIdValidatedForOrigin(const std::string& chain_id,
                                                              GURL endpoint,
                                                              APIRequestResult result) {
  auto it = add_chain_pending_requests_.find(chain_id);
  // The entry can be gone by now, through Reset or a rejection while the node was answering. The
  // reply is then dropped and no network is stored.
  if (it == add_chain_pending_requests_.end()) return;
  // Taken out of the map before the result is judged, so the request is finished either way and a
  // failed check does not block a later attempt.
  std::unique_ptr<PendingAddChainRequest> pending = std::move(it->second);
  add_chain_pending_requests_.erase(it);
  std::optional<std::string> answered = ParseSingleStringResult(result.value_body());
  std::string error;
  // The same exact text comparison as in AddChain. An empty error text tells the observers that
  // the network was added.
  if (answered && *answered == chain_id) {
    AddCustomNetwork(prefs_, *pending->request->network_info);
  } else {
    error = GetWalletErrorMessage(kWalletChainIdCheckFailedMessageId, endpoint.spec());
  }
  NotifyObservers([&](mojom::JsonRpcServiceObserver* observer) {
    observer->OnAddChainRequestCompleted(chain_id, error);
  });
}

// ---------------------------------------------------------------------------
// Switching chains and reset.

bool JsonRpcService_ZelkoImpl::AddSwitchEthereumChainRequest(const std::string& chain_id,
                                                             const url::Origin& origin,
                                                             base::Value id,
                                                             SwitchChainCallback callback) {
  // Returns true only if a prompt is now waiting. When it returns false the callback has already
  // run, so the caller must not answer the page a second time.
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!GetNetworkURL(prefs_, chain_id, CoinType::kEth).is_valid()) {
    std::move(callback).Run(
        std::move(id),
        base::Value(GetProviderErrorDictionary(
            static_cast<int>(ProviderError::kUnknownChain),
            GetWalletErrorMessage(kWalletUnknownChainMessageId, chain_id))),
        true);
    return false;
  }
  // Already on that chain: success at once with a null value, and the user is not asked.
  if (GetCurrentChainId(prefs_, CoinType::kEth, origin) == chain_id) {
    std::move(callback).Run(std::move(id), base::Value(), false);
    return false;
  }
  // One open switch request per origin. The newcomer is refused and the earlier request keeps
  // waiting.
  for (const auto& [request_id, pending] : switch_chain_requests_) {
    if (pending->origin == origin) {
      std::move(callback).Run(
          std::move(id),
          base::Value(GetProviderErrorDictionary(
              static_cast<int>(ProviderError::kUserRejectedRequest),
              GetWalletErrorMessage(kWalletRequestPendingMessageId))),
          true);
      return false;
    }
  }
  // 32 random bytes give a key of 64 hex digits. The page's own id would not do as a key, since
  // two pages may use the same one.
  const std::string request_id = base::HexEncode(base::RandBytesAsVector(32));
  auto pending = std::make_unique<PendingSwitchChainRequest>();
  pending->request = mojom::SwitchChainRequest::New(request_id, MakeOriginInfo(origin), chain_id);
  pending->origin = origin;
  // The id and the callback are moved in last. The refusals above still needed them, and from here
  // on the map entry owns them.
  pending->id = std::move(id);
  pending->callback = std::move(callback);
  switch_chain_requests_[request_id] = std::move(pending);
  return true;
}

void JsonRpcService_ZelkoImpl::GetPendingSwitchChainRequests(
    GetPendingSwitchChainRequestsCallback callback) {
  std::vector<mojom::SwitchChainRequestPtr> requests;
  for (const auto& [id, pending] : switch_chain_requests_) {
    requests.push_back(pending->request.Clone());
  }
  std::move(callback).Run(std::move(requests));
}

void JsonRpcService_ZelkoImpl::NotifySwitchChainRequestProcessed(const std::string& request_id,
                                                                 bool approved) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = switch_chain_requests_.find(request_id);
  // An answer for an unknown or already finished request does nothing, which keeps a double click
  // from running the callback twice.
  if (it == switch_chain_requests_.end()) return;
  // Moved into a local and erased first, so the request counts as closed before any callback or
  // observer runs. The reference to the chain id below points into this local and stays valid
  // until the end of the method.
  std::unique_ptr<PendingSwitchChainRequest> pending = std::move(it->second);
  switch_chain_requests_.erase(it);
  const std::string& chain_id = pending->request->chain_id;
  if (!approved) {
    std::move(pending->callback)
        .Run(std::move(pending->id),
             base::Value(GetProviderErrorDictionary(
                 static_cast<int>(ProviderError::kUserRejectedRequest),
                 GetWalletErrorMessage(kWalletUserRejectedMessageId))),
             true);
    return;
  }
  // The network may have been removed while the user decided: the page then
  // learns that the chain is unknown instead of a switch that did not happen.
  if (!SetCurrentChainId(prefs_, CoinType::kEth, pending->origin, chain_id)) {
    std::move(pending->callback)
        .Run(std::move(pending->id),
             base::Value(GetProviderErrorDictionary(
                 static_cast<int>(ProviderError::kUnknownChain),
                 GetWalletErrorMessage(kWalletUnknownChainMessageId, chain_id))),
             true);
    return;
  }
  // The observers hear of the change before the page's callback runs, so the chain event is sent
  // ahead of the success answer.
  NotifyObservers([&](mojom::JsonRpcServiceObserver* observer) {
    observer->ChainChangedEvent(chain_id, CoinType::kEth, pending->origin);
  });
  MaybeUpdateIsEip1559(chain_id);
  // A null value with reject set to false is the success answer for the page.
  std::move(pending->callback).Run(std::move(pending->id), base::Value(), false);
}

// Clears the stored settings first and then the open requests. Page callbacks run last, so
// whatever they ask the service sees the state after the reset.
void JsonRpcService_ZelkoImpl::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ClearJsonRpcServiceProfilePrefs(prefs_);
  // These entries hold no callback, so they can just be dropped. A node reply still on its way
  // finds no entry and is ignored.
  add_chain_pending_requests_.clear();
  // The map is emptied before any callback runs. A callback that files a new switch request then
  // adds to the fresh member map and does not disturb the loop over the local one.
  auto requests = std::move(switch_chain_requests_);
  switch_chain_requests_.clear();
  const base::Value::Dict rejected = GetProviderErrorDictionary(
      static_cast<int>(ProviderError::kUserRejectedRequest),
      GetWalletErrorMessage(kWalletUserRejectedMessageId));
  for (auto& [request_id, pending] : requests) {
    // Each callback needs its own copy, because the value is given away with the call.
    std::move(pending->callback).Run(std::move(pending->id), base::Value(rejected.Clone()), true);
  }
}

void JsonRpcService_ZelkoImpl::AddObserver(
    mojo::PendingRemote<mojom::JsonRpcServiceObserver> observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(std::move(observer));
}

// ---------------------------------------------------------------------------
// Account, block and fee queries.

void JsonRpcService_ZelkoImpl::GetBalance(const std::string& address, CoinType coin,
                                          const std::string& chain_id,
                                          GetBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, coin);
  // An unknown chain is the caller's mistake and is reported as invalid parameters, before the
  // coin is looked at. A known chain of a coin without a balance call here ends in the internal
  // error at the bottom.
  if (!url.is_valid()) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  if (coin == CoinType::kEth) {
    RequestInternal(MakeJsonRpcRequest("eth_getBalance", address, "latest"), true, url,
                    base::BindOnce(&JsonRpcService_ZelkoImpl::OnSingleStringResult,
                                   weak_factory_.GetWeakPtr(), std::move(callback)));
  } else if (coin == CoinType::kFil) {
    RequestInternal(MakeJsonRpcRequest("Filecoin.WalletBalance", address), true, url,
                    base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetFilBalance,
                                   weak_factory_.GetWeakPtr(), std::move(callback)));
  } else {
    std::move(callback).Run(std::string(), ProviderError::kInternalError, InternalError());
  }
}

// Shared by the calls whose answer is one text. A failed status gives an internal error; a text
// result gives success, passed on as it came; anything else is handed to ParseErrorResult, which
// yields the node's own error or kParseError.
void JsonRpcService_ZelkoImpl::OnSingleStringResult(StringResultCallback callback,
                                                    APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(std::string(), ProviderError::kInternalError, InternalError());
    return;
  }
  if (std::optional<std::string> value = ParseSingleStringResult(result.value_body())) {
    std::move(callback).Run(*value, ProviderError::kSuccess, std::string());
    return;
  }
  ProviderError code;
  std::string message;
  ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(std::string(), code, message);
}

void JsonRpcService_ZelkoImpl::OnGetFilBalance(StringResultCallback callback,
                                               APIRequestResult result) {
  // Filecoin balances answer with the Ethereum-side error codes.
  OnSingleStringResult(std::move(callback), std::move(result));
}

void JsonRpcService_ZelkoImpl::GetCode(const std::string& address, CoinType coin,
                                       const std::string& chain_id, GetCodeCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, coin);
  // Contract code exists here for Ethereum only, so another coin is refused just like an unknown
  // chain.
  if (coin != CoinType::kEth || !url.is_valid()) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeJsonRpcRequest("eth_getCode", address, "latest"), true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetCode, weak_factory_.GetWeakPtr(),
                                 std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetCode(GetCodeCallback callback, APIRequestResult result) {
  std::optional<std::string> code;
  // Unlike OnSingleStringResult, the node's error object is not read: each failure is reported as
  // the same internal error. An address without code is no failure, since the text "0x" is a valid
  // result.
  if (result.Is2XXResponseCode()) code = ParseSingleStringResult(result.value_body());
  if (!code) {
    std::move(callback).Run(std::string(), ProviderError::kInternalError, InternalError());
    return;
  }
  std::move(callback).Run(*code, ProviderError::kSuccess, std::string());
}

void JsonRpcService_ZelkoImpl::GetBlockNumber(const std::string& chain_id,
                                              UintResultCallback callback) {
  // No URL check here: for an unknown chain RequestInternal reports status 400, and the handler
  // turns that into an internal error.
  RequestInternal(MakeEthBlockNumberRequest(), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetBlockNumber,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetBlockNumber(UintResultCallback callback,
                                                APIRequestResult result) {
  OnGetEthTransactionCount(std::move(callback), std::move(result));
}

void JsonRpcService_ZelkoImpl::GetEthTransactionCount(const std::string& chain_id,
                                                      const std::string& address,
                                                      UintResultCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  // Gives the caller the same internal error that RequestInternal would lead to, without building
  // a request.
  if (!url.is_valid()) {
    std::move(callback).Run(Uint256(), ProviderError::kInternalError, InternalError());
    return;
  }
  RequestInternal(MakeJsonRpcRequest("eth_getTransactionCount", address, "latest"), true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetEthTransactionCount,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

// Both the nonce and the block number are one hex quantity in "result".
void JsonRpcService_ZelkoImpl::OnGetEthTransactionCount(UintResultCallback callback,
                                                        APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(Uint256(), ProviderError::kInternalError, InternalError());
    return;
  }
  if (std::optional<std::string> text = ParseSingleStringResult(result.value_body())) {
    // A result of "0x10" becomes 16. A text that is no hex number falls through to the error path,
    // where a reply without an error object is reported as kParseError.
    if (std::optional<Uint256> value = HexValueToUint256(*text)) {
      std::move(callback).Run(*value, ProviderError::kSuccess, std::string());
      return;
    }
  }
  ProviderError code;
  std::string message;
  ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(Uint256(), code, message);
}

void JsonRpcService_ZelkoImpl::GetFeeHistory(const std::string& chain_id,
                                             FeeHistoryCallback callback) {
  // Asks for 0x28, that is 40, blocks up to the latest, with rewards at the 20th, 50th and 80th
  // percentile, so each block's reward list follows that order. The conversion is needed because
  // ParseEthGetFeeHistory reads the gas-used ratios as texts.
  RequestInternal(MakeEthFeeHistoryRequest("0x28", "latest", {20, 50, 80}), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetFeeHistory,
                                 weak_factory_.GetWeakPtr(), std::move(callback)),
                  base::BindOnce(&AllResultNumbersToStrings));
}

void JsonRpcService_ZelkoImpl::OnGetFeeHistory(FeeHistoryCallback callback,
                                               APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run({}, {}, std::string(), {}, ProviderError::kInternalError,
                            InternalError());
    return;
  }
  // The history is taken whole or not at all: a reply with one unreadable list is treated as an
  // error and no partial data is passed on.
  if (std::optional<FeeHistoryReply> history = ParseEthGetFeeHistory(result.value_body())) {
    std::move(callback).Run(history->base_fee_per_gas, history->gas_used_ratio,
                            history->oldest_block, history->reward, ProviderError::kSuccess,
                            std::string());
    return;
  }
  ProviderError code;
  std::string message;
  ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run({}, {}, std::string(), {}, code, message);
}

void JsonRpcService_ZelkoImpl::GetTransactionReceipt(const std::string& chain_id,
                                                     const std::string& tx_hash,
                                                     ReceiptCallback callback) {
  RequestInternal(MakeJsonRpcRequest("eth_getTransactionReceipt", tx_hash), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetTransactionReceipt,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetTransactionReceipt(ReceiptCallback callback,
                                                       APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(EthTransactionReceipt(), ProviderError::kInternalError,
                            InternalError());
    return;
  }
  // A node answers null for a transaction that is not mined yet. That is no receipt, so it ends as
  // kParseError with an empty receipt; callers that poll should expect this answer.
  if (std::optional<EthTransactionReceipt> receipt =
          ParseEthGetTransactionReceipt(result.value_body())) {
    // Success means that the receipt was read, not that the transaction worked. The receipt's own
    // status field tells that.
    std::move(callback).Run(*receipt, ProviderError::kSuccess, std::string());
    return;
  }
  ProviderError code;
  std::string message;
  ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(EthTransactionReceipt(), code, message);
}

void JsonRpcService_ZelkoImpl::SendRawTransaction(const std::string& chain_id,
                                                  const std::string& signed_tx,
                                                  StringResultCallback callback) {
  // The text that comes back on success is the node's answer, passed on without comparing it with
  // a locally computed hash.
  RequestInternal(MakeEthSendRawTransactionRequest(signed_tx), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnSingleStringResult,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::GetEstimateGas(const std::string& chain_id, const std::string& from,
                                              const std::string& to, const std::string& gas,
                                              const std::string& gas_price,
                                              const std::string& value, const std::string& data,
                                              StringResultCallback callback) {
  // Filled by position with six texts, so the order has to match the fields of EthCallObject; the
  // compiler would not notice two swapped arguments.
  EthCallObject call{from, to, gas, gas_price, value, data};
  RequestInternal(MakeEthEstimateGasRequest(call), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnSingleStringResult,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::GetGasPrice(const std::string& chain_id,
                                           StringResultCallback callback) {
  RequestInternal(MakeEthGasPriceRequest(), true, GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnSingleStringResult,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::EthCall(const std::string& chain_id, const std::string& to,
                                       const std::string& data, StringResultCallback callback) {
  // The return data is handed over as raw hex text; decoding it is left to the caller.
  RequestInternal(MakeEthCallRequest(to, data), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnSingleStringResult,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::GetBaseFeePerGas(const std::string& chain_id,
                                                StringResultCallback callback) {
  // Reads the fee from the latest block's header fields. The false asks for transaction hashes
  // instead of full transactions, which keeps the reply small.
  RequestInternal(MakeEthGetBlockByNumberRequest("latest", false), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetBaseFeePerGas,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetBaseFeePerGas(StringResultCallback callback,
                                                  APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(std::string(), ProviderError::kInternalError, InternalError());
    return;
  }
  if (std::optional<base::Value::Dict> block = ParseResultValue(result.value_body())) {
    // A block without a base fee is a chain without EIP-1559 fees.
    const std::string* base_fee = block->FindString("baseFeePerGas");
    // A missing fee is success with an empty text, which UpdateIsEip1559 reads as no EIP-1559
    // support. Reporting an error here instead would leave that flag unchanged.
    std::move(callback).Run(base_fee ? *base_fee : std::string(), ProviderError::kSuccess,
                            std::string());
    return;
  }
  ProviderError code;
  std::string message;
  ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(std::string(), code, message);
}

void JsonRpcService_ZelkoImpl::GetBlockByNumber(const std::string& chain_id,
                                                const std::string& block, BlockCallback callback) {
  // The block argument goes to the request as given, so a tag such as "latest" and a hex number
  // both fit.
  RequestInternal(MakeEthGetBlockByNumberRequest(block, false), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetBlockByNumber,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetBlockByNumber(BlockCallback callback, APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(base::Value(), ProviderError::kInternalError, InternalError());
    return;
  }
  // ParseResult accepts any type, null included. A block the node does not know therefore arrives
  // as success with a null value, and callers have to check for it.
  if (std::optional<base::Value> block = ParseResult(result.value_body())) {
    std::move(callback).Run(std::move(*block), ProviderError::kSuccess, std::string());
    return;
  }
  ProviderError code;
  std::string message;
  ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(base::Value(), code, message);
}

void JsonRpcService_ZelkoImpl::EthGetLogs(const std::string& chain_id, base::Value::Dict filter,
                                          LogsCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  // Checked before the filter is moved into the payload; an unknown chain gives an internal error
  // and no request.
  if (!url.is_valid()) {
    std::move(callback).Run({}, base::Value(), ProviderError::kInternalError, InternalError());
    return;
  }
  RequestInternal(MakeEthGetLogsRequest(std::move(filter)), true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnEthGetLogs,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnEthGetLogs(LogsCallback callback, APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run({}, base::Value(), ProviderError::kInternalError, InternalError());
    return;
  }
  std::optional<std::vector<EthLog>> logs = ParseEthGetLogs(result.value_body());
  // The node's own error object is not read here: a refusal, such as a block range that is too
  // wide, and a malformed log both come out as kParseError.
  if (!logs) {
    std::move(callback).Run({}, base::Value(), ProviderError::kParseError, ParsingError());
    return;
  }
  // Passes on the parsed logs and a copy of the whole body, envelope included. The copy is needed
  // because the result keeps its own body.
  std::move(callback).Run(*logs, result.value_body().Clone(), ProviderError::kSuccess,
                          std::string());
}

}  // namespace talvex_wallet
