/*
 * Turns requests for chain data into HTTP loads against the network's configured explorer and
 * gives the caller a typed value or an error text. A read builds its URL, pairs the caller's
 * callback with a reader through Deliver, and joins a queue kept per host in endpoints_. Starting
 * a load takes a slot in that queue; finishing one frees the slot, answers the caller and posts a
 * task that tries the next. Posting a transaction shares the URL and Deliver steps but goes
 * straight to the request helper. Body conversions run before JSON parsing, so the readers see
 * text and large numbers as strings.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_rpc.h"

#include <deque>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/metrics/field_trial_params.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "components/talvex_wallet/engine/json_converters.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

constexpr net::NetworkTrafficAnnotationTag kBitcoinRpcTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("bitcoin_rpc", R"(
      semantics {
        sender: "Bitcoin wallet"
        description: "Reads of a Bitcoin block explorer (heights, fees, address "
          "statistics, unspent outputs) and the posting of signed transactions."
        trigger: "The wallet's Bitcoin accounts: balances, sends, discovery."
        data: "Bitcoin addresses and transactions of the user's accounts."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "The wallet can be disabled by policy."
      })");

// Callers can tell two failures apart: this text stands for an unusable URL or a reply outside
// 2XX, while the parsing text stands for a 2XX reply whose content a reader refused.
std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string ParsingError() { return GetWalletErrorMessage(kWalletParsingErrorMessageId); }

// Identifiers are pasted into the URL path, so characters such as '/', '?', '#' or '%' must not
// get through, or they would change which resource is asked for. An empty text passes, as the loop
// finds nothing to refuse.
bool IsAsciiAlphanumericText(const std::string& text) {
  for (char c : text) {
    if (!base::IsAsciiAlphaNumeric(c)) return false;
  }
  return true;
}

// The single string of a one-element list.
const std::string* SingleString(const base::Value& value) {
  // The result points into the value and is valid only as long as the value lives. Null covers a
  // value that is not a list, a list of another length, and an element that is not a string.
  const base::Value::List* list = value.GetIfList();
  if (!list || list->size() != 1) return nullptr;
  return (*list)[0].GetIfString();
}

template <typename T>
ValueOrErrorText<T> ReadRecord(const base::Value& value) {
  std::optional<T> record = T::FromValue(value);
  if (!record) return ErrorText(ParsingError());
  return std::move(*record);
}

// Runs `reader` over a successful reply, else answers the internal error.
template <typename T, typename Reader>
void Deliver(base::OnceCallback<void(ValueOrErrorText<T>)> callback, Reader reader,
             api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(ErrorText(InternalError()));
    return;
  }
  std::move(callback).Run(reader(result.value_body()));
}

}  // namespace

// Holds the callback and conversion until a slot is free. Both are move-only, so a request is
// moved out of the queue rather than copied.
struct BitcoinRpc::QueuedRequest {
  GURL url;
  ResultCallback callback;
  Conversion conversion;
};

// active_requests counts loads started and not yet finished; requests holds those still waiting,
// oldest at the front. A request is in one or the other, never both.
struct BitcoinRpc::EndpointQueue {
  uint32_t active_requests = 0;
  std::deque<QueuedRequest> requests;
};

// The preferences are kept as a plain pointer and read again for every request, so they must
// outlive this object, and a changed endpoint takes effect with the next call.
BitcoinRpc::BitcoinRpc(PrefService* prefs,
                       scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : prefs_(prefs),
      api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kBitcoinRpcTrafficAnnotation, std::move(url_loader_factory))) {}

// Defined here because destroying endpoints_ needs the full EndpointQueue type, which the header
// only declares.
BitcoinRpc::~BitcoinRpc() = default;

api_request_helper::APIRequestOptions BitcoinRpc::Options() const {
  api_request_helper::APIRequestOptions options;
  options.auto_retry_on_network_change = true;
  options.max_body_size = kMaxReplyBytes;
  options.timeout = kRequestTimeout;
  return options;
}

std::optional<GURL> BitcoinRpc::RequestUrl(const std::string& chain_id,
                                           const std::string& suffix) {
  // The suffix is appended as bare text, hence the demand for a trailing slash: "/api/" plus "tx"
  // gives "/api/tx", whereas "/api" would give "/apitx". Scheme, host and port stay those of the
  // endpoint.
  const GURL base = GetNetworkURL(prefs_, chain_id, zelko_wallet::mojom::CoinType::kBtc);
  if (!base.is_valid()) return std::nullopt;
  const std::string path(base.path_piece());
  if (path.empty() || !path.ends_with('/')) return std::nullopt;
  GURL::Replacements replacements;
  // Replacements keeps a view of this string, not a copy, so it needs a name that lives until
  // ReplaceComponents has run.
  const std::string new_path = path + suffix;
  replacements.SetPathStr(new_path);
  return base.ReplaceComponents(replacements);
}

void BitcoinRpc::GetChainHeight(const std::string& chain_id, GetChainHeightCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, "blocks/tip/height");
  // Without a URL the callback runs before this method returns; the other requests here do the
  // same. Callers must be ready for an answer during the call itself.
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  // The height arrives as plain text, so it is wrapped first: 800000 becomes ["800000"], which
  // ReadChainHeight then unpacks.
  RequestInternal(*url,
                  base::BindOnce(&Deliver<uint32_t, decltype(&ReadChainHeight)>,
                                 std::move(callback), &ReadChainHeight),
                  base::BindOnce(&WrapTextAsJsonList));
}

void BitcoinRpc::GetFeeEstimates(const std::string& chain_id, GetFeeEstimatesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, "fee-estimates");
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  // No conversion here: ReadFeeEstimates accepts only JSON numbers as rates and would refuse the
  // whole reply if they had been turned into strings.
  RequestInternal(*url,
                  base::BindOnce(&Deliver<FeeEstimates, decltype(&ReadFeeEstimates)>,
                                 std::move(callback), &ReadFeeEstimates),
                  Conversion());
}

void BitcoinRpc::GetTransaction(const std::string& chain_id, const std::string& txid,
                                GetTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url =
      IsAsciiAlphanumericText(txid) ? RequestUrl(chain_id, "tx/" + txid) : std::nullopt;
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  RequestInternal(*url,
                  base::BindOnce(&Deliver<RpcTransaction, decltype(&ReadTransaction)>,
                                 std::move(callback), &ReadTransaction),
                  Conversion());
}

void BitcoinRpc::GetAddressStats(const std::string& chain_id, const std::string& address,
                                 GetAddressStatsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url =
      IsAsciiAlphanumericText(address) ? RequestUrl(chain_id, "address/" + address)
                                       : std::nullopt;
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  // Satoshi sums can exceed the 32-bit integers of base::Value; 5000000000 would be parsed as a
  // double, and doubles lose exactness above 2^53. Turning numbers into strings before parsing
  // keeps every digit.
  RequestInternal(*url,
                  base::BindOnce(&Deliver<RpcAddressStats, decltype(&ReadAddressStats)>,
                                 std::move(callback), &ReadAddressStats),
                  base::BindOnce(&NumbersToStrings));
}

void BitcoinRpc::GetUtxoList(const std::string& chain_id, const std::string& address,
                             GetUtxoListCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url =
      IsAsciiAlphanumericText(address) ? RequestUrl(chain_id, "address/" + address + "/utxo")
                                       : std::nullopt;
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  RequestInternal(*url,
                  base::BindOnce(&Deliver<UnspentOutputs, decltype(&ReadUtxoList)>,
                                 std::move(callback), &ReadUtxoList),
                  base::BindOnce(&NumbersToStrings));
}

void BitcoinRpc::PostTransaction(const std::string& chain_id,
                                 const std::vector<uint8_t>& transaction,
                                 PostTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, "tx");
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  // The body is the serialized transaction as hex text. Having no queue entry, a post neither
  // waits for a slot nor counts against the reads in flight.
  api_request_helper_->Request(
      "POST", *url, base::HexEncode(transaction), "",
      base::BindOnce(&Deliver<std::string, decltype(&ReadPostedTxid)>, std::move(callback),
                     &ReadPostedTxid),
      {}, Options(), base::BindOnce(&WrapTextAsJsonList));
}

void BitcoinRpc::RequestInternal(const GURL& url, ResultCallback callback,
                                 Conversion conversion) {
  GURL::Replacements replacements;
  replacements.SetPathStr("/");
  replacements.ClearQuery();
  replacements.ClearRef();
  // Reduced to its root, the URL identifies the server rather than the resource. The queue key is
  // the host alone, so different paths, ports or networks on one host share a single limit.
  const GURL endpoint = url.ReplaceComponents(replacements);
  auto& queue = endpoints_[endpoint.host()];
  // Created on first use and not erased afterwards. The later steps dereference the entry without
  // a check and rely on that.
  if (!queue) queue = std::make_unique<EndpointQueue>();
  queue->requests.push_back({url, std::move(callback), std::move(conversion)});
  MaybeStartQueuedRequest(endpoint);
}

// Starts at most one request per call. One call follows each enqueue and each completion, which is
// enough to keep the free slots filled while requests wait.
void BitcoinRpc::MaybeStartQueuedRequest(const GURL& endpoint) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EndpointQueue& queue = *endpoints_[endpoint.host()];
  // The wallet proxy is never throttled and is sent the services key.
  const bool proxy = IsWalletProxyUrl(endpoint);
  // With the default of 2, a third read to the same host waits until one of the first two
  // finishes. Zero or a negative value lifts the limit.
  const int throttle = base::GetFieldTrialParamByFeatureAsInt(
      features::kZelkoWalletBitcoinFeature, "rpc_throttle", 2);
  if (!proxy && throttle > 0 && queue.active_requests >= static_cast<uint32_t>(throttle)) {
    return;
  }
  // An ordinary case: the call posted after a completion often finds nothing left to start.
  if (queue.requests.empty()) return;
  // The request leaves the queue and the slot is counted before the load is issued, so any later
  // call sees a queue that already accounts for it.
  QueuedRequest request = std::move(queue.requests.front());
  queue.requests.pop_front();
  ++queue.active_requests;
  // The completion is bound to a weak pointer and does nothing once this object is gone. The
  // endpoint travels along so that the slot is given back to the same host's queue.
  api_request_helper_->Request(
      "GET", request.url, "", "",
      base::BindOnce(&BitcoinRpc::OnRequestInternalDone, weak_factory_.GetWeakPtr(), endpoint,
                     std::move(request.callback)),
      proxy ? MakeZelkoServicesKeyHeaders() : std::map<std::string, std::string>(), Options(),
      std::move(request.conversion));
}

void BitcoinRpc::OnRequestInternalDone(const GURL& endpoint, ResultCallback callback,
                                       api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The slot is freed before the caller is answered, whether the load succeeded or not. A read
  // made from inside the callback thus finds a free slot, though requests already waiting still go
  // ahead of it.
  --endpoints_[endpoint.host()]->active_requests;
  std::move(callback).Run(std::move(result));
  // Never from inside the finished request's callback.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&BitcoinRpc::MaybeStartQueuedRequest,
                                weak_factory_.GetWeakPtr(), endpoint));
}

// static
ValueOrErrorText<uint32_t> BitcoinRpc::ReadChainHeight(const base::Value& value) {
  const std::string* text = SingleString(value);
  std::optional<uint32_t> height = text ? ParseDecimalUint32(*text) : std::nullopt;
  if (!height) return ErrorText(ParsingError());
  return *height;
}

// static
ValueOrErrorText<BitcoinRpc::FeeEstimates> BitcoinRpc::ReadFeeEstimates(
    const base::Value& value) {
  // One bad key or rate refuses the whole reply, and so does an empty object, so a success holds
  // at least one estimate. For example {"1": 20.5, "6": 8} becomes the map 1 -> 20.5, 6 -> 8,
  // ordered by target.
  const base::Value::Dict* dict = value.GetIfDict();
  if (!dict || dict->empty()) return ErrorText(ParsingError());
  FeeEstimates estimates;
  for (const auto [key, rate] : *dict) {
    std::optional<uint32_t> target = ParseDecimalUint32(key);
    if (!target || !(rate.is_int() || rate.is_double())) return ErrorText(ParsingError());
    // Integer rates are widened to double here. The lower bound is written as a negated comparison
    // so that NaN fails it too; 0 and 1e9 themselves are accepted.
    const double fee_rate = rate.GetDouble();
    // A negative or absurd rate is not a rate.
    if (!(fee_rate >= 0) || fee_rate > 1e9) return ErrorText(ParsingError());
    estimates[*target] = fee_rate;
  }
  return estimates;
}

// static
ValueOrErrorText<BitcoinRpc::RpcTransaction> BitcoinRpc::ReadTransaction(
    const base::Value& value) {
  return ReadRecord<RpcTransaction>(value);
}

// static
ValueOrErrorText<BitcoinRpc::RpcAddressStats> BitcoinRpc::ReadAddressStats(
    const base::Value& value) {
  return ReadRecord<RpcAddressStats>(value);
}

// static
ValueOrErrorText<BitcoinRpc::UnspentOutputs> BitcoinRpc::ReadUtxoList(
    const base::Value& value) {
  // An empty list is a success and means no unspent outputs. A single unreadable item fails the
  // whole list, so a caller never takes a partial list for the full one.
  const base::Value::List* list = value.GetIfList();
  if (!list) return ErrorText(ParsingError());
  UnspentOutputs outputs;
  for (const base::Value& item : *list) {
    std::optional<RpcUnspentOutput> output = RpcUnspentOutput::FromValue(item);
    if (!output) return ErrorText(ParsingError());
    outputs.push_back(std::move(*output));
  }
  return outputs;
}

// static
ValueOrErrorText<std::string> BitcoinRpc::ReadPostedTxid(const base::Value& value) {
  const std::string* text = SingleString(value);
  // A transaction id is 32 bytes, hence 64 hex digits. This keeps a 2XX reply that carries some
  // other text from being reported as a posted transaction.
  if (!text || text->size() != 64 || !HexStringToBytes(*text)) return ErrorText(ParsingError());
  return *text;
}

// static
std::optional<std::string> BitcoinRpc::WrapTextAsJsonList(const std::string& body) {
  // A text reply (a height, a transaction id) is never anything but UTF-8;
  // a body that is not would come back changed from the JSON round trip.
  if (!base::IsStringUTF8(body)) {
    return std::nullopt;
  }
  // The JSON writer escapes quotes and backslashes, so a body such as a"b still comes back as one
  // string; joining brackets and quotes by hand would break on it.
  base::Value::List list;
  list.Append(body);
  return base::WriteJson(list);
}

// static
std::optional<std::string> BitcoinRpc::NumbersToStrings(const std::string& body) {
  // A body of {"value":5000000000} becomes {"value":"5000000000"}, the form the address and
  // unspent-output readers are given.
  return ConvertAllNumbersToString(body, "");
}

}  // namespace talvex_wallet
