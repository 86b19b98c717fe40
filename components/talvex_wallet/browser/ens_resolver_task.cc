/*
 * Resolves one ENS call as a state machine driven by fields. WorkOnTask looks at what is known so
 * far and starts the next request; the reply handlers record an outcome and run it again. The path
 * goes from the registry to a resolver, on to the question whether it supports ENSIP-10, then to
 * the record call itself, plain or wrapped. A resolver may answer with an offchain lookup, which
 * adds a gateway request and a callback to the contract before the result. Setting a result or an
 * error ends the task through the done callback.
 */
#include "components/talvex_wallet/browser/ens_resolver_task.h"

#include <arpa/inet.h>

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_wallet/browser/eth_abi_decoder.h"
#include "components/talvex_wallet/browser/eth_abi_encoder.h"
#include "components/talvex_wallet/browser/eth_call_data_builder.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "net/base/ip_address_space.h"

namespace talvex_wallet {

using zelko_wallet::mojom::ProviderError;

namespace {

// Serves both as the interface id asked about in the support query and as the function selector of
// the wrapped call. The two are equal because the interface has a single function.
constexpr uint8_t kEnsip10InterfaceId[] = {0x90, 0x61, 0xb9, 0x23};
constexpr uint8_t kSupportsInterfaceSelector[] = {0x01, 0xff, 0xc9, 0xa7};
constexpr uint8_t kOffchainLookupSelector[] = {0x55, 0x6f, 0x18, 0x30};

// ENS names resolve on Ethereum mainnet.
std::vector<uint8_t> RegistryAddress() {
  return EthAddress::FromHex(GetEnsRegistryContractAddress("0x1")).bytes();
}

// Judges the host by its text alone, without a DNS lookup, so a name that merely resolves to a
// loopback address is not caught here.
bool IsLoopbackHost(const GURL& url) {
  const std::string host = url.HostNoBrackets();
  if (host == "localhost" || host.ends_with(".localhost")) return true;
  in_addr v4;
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6;
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

namespace {

// Counts matches that do not overlap, as the replacement does. The part must not be empty, or the
// search would never advance.
size_t CountOccurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace

// Fills in a gateway template, or gives none if the result would exceed
// kMaxOffchainGatewayUrlLength. has_data is written before the length check, so it is set even
// when none is returned.
std::optional<std::string> ExpandOffchainGatewayUrl(const std::string& url_template,
                                                    const std::string& sender,
                                                    const std::string& data, bool* has_data) {
  constexpr std::string_view kSender = "{sender}";
  constexpr std::string_view kData = "{data}";
  // The size is known before anything is built. A "{data}" can only come
  // from the template: the sender's hex text holds no braces.
  const size_t senders = CountOccurrences(url_template, kSender);
  const size_t datas = CountOccurrences(url_template, kData);
  *has_data = datas > 0;
  size_t length = url_template.size();
  const auto grow = [&](size_t count, size_t placeholder, size_t value) {
    // A value no longer than its placeholder cannot lengthen the text. The shrinkage is not
    // subtracted, so length is an upper bound.
    if (value <= placeholder) {
      return true;
    }
    // The min keeps the unsigned subtraction from wrapping around.
    const size_t room = kMaxOffchainGatewayUrlLength - std::min(length, kMaxOffchainGatewayUrlLength);
    // Divides instead of multiplying, so a large count cannot overflow. With room for 100 more
    // characters and a growth of 34 each, 100 / 34 = 2, and a third occurrence is refused.
    if (count > room / (value - placeholder)) {
      return false;
    }
    length += count * (value - placeholder);
    return true;
  };
  if (length > kMaxOffchainGatewayUrlLength || !grow(senders, kSender.size(), sender.size()) ||
      !grow(datas, kData.size(), data.size()) || length > kMaxOffchainGatewayUrlLength) {
    return std::nullopt;
  }
  std::string text = url_template;
  base::ReplaceSubstringsAfterOffset(&text, 0, kSender, sender);
  base::ReplaceSubstringsAfterOffset(&text, 0, kData, data);
  return text;
}

// Gateways must use https and must not be loopback hosts or literals of a non-public address. With
// allow_loopback, loopback hosts are also accepted, over http too; other hosts stay under the
// normal rules.
bool IsAllowedOffchainGatewayUrl(const GURL& url, bool allow_loopback) {
  if (!url.is_valid()) return false;
  if (allow_loopback && IsLoopbackHost(url) && (url.SchemeIs("http") || url.SchemeIs("https"))) {
    return true;
  }
  // A host without an address space passes this check. What such a name resolves to is covered by
  // the public_addresses_only option that FetchOffchainData sets.
  const std::optional<net::IPAddressSpace> space =
      net::IPAddressSpaceOfLiteral(url.HostNoBrackets());
  return url.SchemeIs("https") && !IsLoopbackHost(url) &&
         (!space || *space == net::IPAddressSpace::kPublic);
}

OffchainLookupRequest::OffchainLookupRequest() = default;
OffchainLookupRequest::OffchainLookupRequest(OffchainLookupRequest&&) = default;
OffchainLookupRequest& OffchainLookupRequest::operator=(OffchainLookupRequest&&) = default;
OffchainLookupRequest::~OffchainLookupRequest() = default;

// static
std::optional<OffchainLookupRequest> OffchainLookupRequest::ExtractFromJson(
    const base::Value& reply) {
  // 1.
  if (!reply.is_dict()) return std::nullopt;
  const std::string* data_hex = reply.GetDict().FindStringByDottedPath("error.data");
  if (!data_hex) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = PrefixedHexStringToBytesOpt(*data_hex);
  // 2.
  if (!data || data->size() < 4 ||
      !std::equal(std::begin(kOffchainLookupSelector), std::end(kOffchainLookupSelector),
                  data->begin())) {
    return std::nullopt;
  }
  std::span<const uint8_t> args = std::span(*data).subspan(4);
  // ABI arguments come in whole 32-byte words. Refusing an empty span also guarantees the first
  // word that is read for the sender below.
  if (args.empty() || args.size() % 32 != 0) return std::nullopt;
  // 3. and 4.
  OffchainLookupRequest request;
  // An address is right-aligned in its word: 12 bytes of padding, then the 20 address bytes.
  request.sender.assign(args.begin() + 12, args.begin() + 32);
  std::optional<std::vector<std::string>> urls = ExtractStringArrayFromTuple(args, 1);
  std::optional<std::vector<uint8_t>> call_data = ExtractBytesFromTuple(args, 2);
  // The arguments are sender, URLs, call data, callback selector and extra data, at positions 0 to
  // 4. Here 4 is the width of the selector and 3 its position.
  std::optional<std::vector<uint8_t>> callback = ExtractFixedBytesFromTuple(args, 4, 3);
  std::optional<std::vector<uint8_t>> extra_data = ExtractBytesFromTuple(args, 4);
  // All or nothing: a lookup with one undecodable argument is treated as no lookup at all.
  if (!urls || !call_data || !callback || !extra_data) return std::nullopt;
  request.urls = std::move(*urls);
  request.call_data = std::move(*call_data);
  request.callback_function = std::move(*callback);
  request.extra_data = std::move(*extra_data);
  return request;
}

// domain is copied into domain_ and then moved into resolver_domain_. Members are initialised in
// declaration order, so domain_ has to stay declared first. domain_ keeps the name asked for,
// while resolver_domain_ is shortened during the search. The request helpers are passed as raw
// pointers and used in later steps, so they must outlive those steps.
EnsResolverTask::EnsResolverTask(DoneCallback done_callback,
                                 api_request_helper::APIRequestHelper* api_request_helper,
                                 api_request_helper::APIRequestHelper* offchain_api_request_helper,
                                 std::vector<uint8_t> ens_call, std::string domain,
                                 Options options)
    : done_callback_(std::move(done_callback)),
      api_request_helper_(api_request_helper),
      offchain_api_request_helper_(offchain_api_request_helper),
      ens_call_(std::move(ens_call)),
      domain_(domain),
      resolver_domain_(std::move(domain)),
      options_(std::move(options)) {}

EnsResolverTask::~EnsResolverTask() = default;

// Bound to a weak pointer, so posted work is dropped if the task is destroyed before it runs.
void EnsResolverTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&EnsResolverTask::WorkOnTask, weak_ptr_factory_.GetWeakPtr()));
}

// The order of the checks is the state machine. A finished result or error comes first, then a
// pending offchain lookup or its callback, and only then the ordinary steps. A branch either
// starts a request, whose handler comes back here, or sets an outcome and schedules another run to
// deliver it.
void EnsResolverTask::WorkOnTask() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. and 2. The receiver destroys the task inside the callback: nothing
  // of `this` is touched after it runs.
  if (task_result_ || task_error_) {
    DoneCallback done = std::move(done_callback_);
    std::optional<EnsTaskResult> result = std::move(task_result_);
    std::optional<EnsTaskError> error = std::move(task_error_);
    std::move(done).Run(this, std::move(result), std::move(error));
    return;
  }
  // 3.
  if (offchain_lookup_) {
    FetchOffchainData();
    return;
  }
  // 4.
  if (offchain_callback_call_) {
    // Goes to the resolver that raised the lookup: FetchOffchainData has checked that the lookup's
    // sender equals resolver_address_.
    EthCall(resolver_address_, *offchain_callback_call_, &EnsResolverTask::OnFetchOffchainCallback);
    return;
  }
  // 5.
  if (resolver_address_.empty()) {
    // Reached again after a registry answer of zero, because OnFetchResolver then shortens
    // resolver_domain_ and leaves the address empty.
    std::optional<std::vector<uint8_t>> data =
        PrefixedHexStringToBytesOpt(BuildResolverCallData(resolver_domain_));
    if (!data) {
      SetError(ProviderError::kInternalError);
      ScheduleWorkOnTask();
      return;
    }
    EthCall(RegistryAddress(), *data, &EnsResolverTask::OnFetchResolver);
    return;
  }
  // 6.
  if (!supports_ensip10_) {
    // An unset supports_ensip10_ means the resolver has not been asked yet, which is different
    // from a stored false.
    std::vector<uint8_t> data(std::begin(kSupportsInterfaceSelector),
                              std::end(kSupportsInterfaceSelector));
    TupleEncoder().AddFixedBytes(kEnsip10InterfaceId).EncodeTo(data);
    EthCall(resolver_address_, data, &EnsResolverTask::OnFetchEnsip10Support);
    return;
  }
  // 7.
  if (*supports_ensip10_) {
    if (!dns_encoded_name_) {
      // Encodes the full name asked for, not resolver_domain_: a parent's wildcard resolver needs
      // to know which subname is meant.
      dns_encoded_name_ = DnsEncodeName(domain_);
      if (!dns_encoded_name_) {
        SetError(ProviderError::kInternalError);
        ScheduleWorkOnTask();
        return;
      }
    }
    std::vector<uint8_t> data(std::begin(kEnsip10InterfaceId), std::end(kEnsip10InterfaceId));
    // The original call travels as an argument, so the reply is wrapped as well, and
    // OnFetchEnsip10Resolve has to take the inner bytes out.
    TupleEncoder().AddBytes(*dns_encoded_name_).AddBytes(ens_call_).EncodeTo(data);
    EthCall(resolver_address_, data, &EnsResolverTask::OnFetchEnsip10Resolve);
    return;
  }
  // 8. A parent's resolver that is no wildcard resolver cannot answer.
  if (resolver_domain_ != domain_) {
    SetError(ProviderError::kInvalidParams);
    ScheduleWorkOnTask();
    return;
  }
  EthCall(resolver_address_, ens_call_, &EnsResolverTask::OnFetchRecord);
}

// Sends one eth_call and routes its reply to the given member function. The weak pointer means
// that a reply arriving after the task is gone is ignored.
void EnsResolverTask::EthCall(const std::vector<uint8_t>& to, const std::vector<uint8_t>& data,
                              ReplyHandler handler) {
  const std::string payload = MakeEthCallRequest(EthAddress::FromBytes(to).ToHex(), ToHex(data));
  api_request_helper_->Request(
      "POST", options_.network_url, payload, "application/json",
      base::BindOnce(handler, weak_ptr_factory_.GetWeakPtr()),
      MakeCommonJsonRpcHeaders(payload, options_.network_url), options_.request_options);
}

void EnsResolverTask::FetchOffchainData() {
  // 1. - 3.
  if (!options_.allow_offchain) {
    // An unset allow_offchain means the user's choice is not known. The task then ends with an
    // empty result that asks for consent, not with an error.
    task_result_ = EnsTaskResult{{}, /*needs_offchain_consent=*/true};
    ScheduleWorkOnTask();
    return;
  }
  // The attempt count bounds resolvers that answer a callback with yet another lookup. With one
  // attempt left, the first gateway reply uses it up and a further lookup ends here.
  if (!*options_.allow_offchain || offchain_lookup_remaining_attempts_ < 1) {
    SetError(ProviderError::kInternalError);
    ScheduleWorkOnTask();
    return;
  }
  // 4. The first acceptable template wins; the others are never tried.
  const OffchainLookupRequest& lookup = *offchain_lookup_;
  const std::string sender = EthAddress::FromBytes(lookup.sender).ToHex();
  const std::string data = ToHex(lookup.call_data);
  GURL url;
  bool has_data_placeholder = false;
  for (const std::string& templ : lookup.urls) {
    // A template whose URL would be too long is passed over like one that
    // does not parse.
    std::optional<std::string> text =
        ExpandOffchainGatewayUrl(templ, sender, data, &has_data_placeholder);
    if (!text) {
      continue;
    }
    GURL candidate(*text);
    if (IsAllowedOffchainGatewayUrl(candidate, options_.allow_loopback_gateways)) {
      url = std::move(candidate);
      break;
    }
  }
  // 5.
  if (lookup.sender != resolver_address_ || !url.is_valid()) {
    // Also reached when no template was acceptable, since url is then still the default, invalid
    // GURL. The sender comparison refuses a lookup that the resolver merely passed on from another
    // contract, because the callback would go to the wrong one.
    SetError(ProviderError::kInternalError);
    ScheduleWorkOnTask();
    return;
  }
  // 6.
  std::string body;
  // A template with the data placeholder already carries the call data in its URL and is fetched
  // with GET and an empty body. Otherwise data and sender are posted as JSON.
  if (!has_data_placeholder) {
    base::Value::Dict dict;
    dict.Set("data", data);
    dict.Set("sender", sender);
    body = base::WriteJson(dict).value_or(std::string());
  }
  // The gateway is the resolver contract's choice: a name of it that
  // resolves to a loopback or local-network address is refused like such a
  // literal, unless loopback gateways are allowed (tests).
  api_request_helper::APIRequestOptions gateway_options = options_.request_options;
  gateway_options.public_addresses_only = !options_.allow_loopback_gateways;
  offchain_api_request_helper_->Request(
      has_data_placeholder ? "GET" : "POST", url, body, "application/json",
      base::BindOnce(&EnsResolverTask::OnFetchOffchainData, weak_ptr_factory_.GetWeakPtr()), {},
      gateway_options);
}

// Only records the error; the caller must see to it that WorkOnTask runs again. Codes other than
// kInvalidParams get the internal error message.
void EnsResolverTask::SetError(ProviderError code) {
  const int id = code == ProviderError::kInvalidParams ? kWalletInvalidParametersMessageId
                                                       : kWalletInternalErrorMessageId;
  task_error_ = EnsTaskError{code, GetWalletErrorMessage(id)};
}

void EnsResolverTask::SetErrorFromReply(const base::Value& reply) {
  EnsTaskError error;
  JsonRpcService::ParseErrorResult(reply, &error.code, &error.message);
  task_error_ = std::move(error);
}

// Replaces the stored lookup, clearing it when the reply holds none. On true the handlers set no
// result, and the next WorkOnTask goes to the gateway.
bool EnsResolverTask::TakeOffchainLookup(const base::Value& reply) {
  offchain_lookup_ = OffchainLookupRequest::ExtractFromJson(reply);
  return offchain_lookup_.has_value();
}

// The bytes declared in the second condition stay in scope for the branches after it, which may
// dereference them because the null case has been handled.
void EnsResolverTask::OnFetchResolver(APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    SetError(ProviderError::kInternalError);
  } else if (std::optional<std::vector<uint8_t>> bytes =
                 ParseDecodedBytesResult(result.value_body());
             !bytes) {
    SetErrorFromReply(result.value_body());
  } else if (bytes->empty() || bytes->size() % 32 != 0) {
    SetError(ProviderError::kInternalError);
  } else {
    // The size check above guarantees a full first word; its last 20 bytes are the address.
    std::vector<uint8_t> address(bytes->begin() + 12, bytes->begin() + 32);
    if (std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; })) {
      // No resolver: try the parent, up to the top label.
      const size_t dot = resolver_domain_.find('.');
      if (resolver_domain_ == "eth" || dot == std::string::npos) {
        SetError(ProviderError::kInternalError);
      } else {
        // Drops the leftmost label: "a.b.eth" becomes "b.eth", then "eth", where the search ends
        // with an error. A name ending in a dot would leave nothing, hence the check for an empty
        // rest.
        resolver_domain_ = resolver_domain_.substr(dot + 1);
        if (resolver_domain_.empty()) SetError(ProviderError::kInternalError);
      }
    } else {
      resolver_address_ = std::move(address);
    }
  }
  // Has to stay the last statement, here and in the other handlers: it may run the done callback,
  // in which the receiver destroys the task.
  WorkOnTask();
}

void EnsResolverTask::OnFetchEnsip10Support(APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    SetError(ProviderError::kInternalError);
  } else if (std::optional<bool> supported = ParseBoolResult(result.value_body())) {
    // Both answers are stored. False is no failure, since the resolver can still be called
    // directly for its own name.
    supports_ensip10_ = *supported;
  } else {
    SetErrorFromReply(result.value_body());
  }
  WorkOnTask();
}

// The lookup is tried before the normal result because it arrives as a JSON-RPC error. In the
// other order it would be reported as a failed call.
void EnsResolverTask::OnFetchEnsip10Resolve(APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    SetError(ProviderError::kInternalError);
  } else if (!TakeOffchainLookup(result.value_body())) {
    std::optional<std::vector<uint8_t>> bytes = ParseDecodedBytesResult(result.value_body());
    if (!bytes) {
      SetErrorFromReply(result.value_body());
    } else if (std::optional<std::vector<uint8_t>> value = ExtractBytesFromTuple(*bytes, 0)) {
      task_result_ = EnsTaskResult{std::move(*value), false};
    } else {
      SetError(ProviderError::kInternalError);
    }
  }
  WorkOnTask();
}

void EnsResolverTask::OnFetchRecord(APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    SetError(ProviderError::kInternalError);
  } else if (!TakeOffchainLookup(result.value_body())) {
    if (std::optional<std::vector<uint8_t>> bytes = ParseDecodedBytesResult(result.value_body())) {
      // The record was asked for directly, so the returned bytes are the result as they stand,
      // with no outer layer to remove.
      task_result_ = EnsTaskResult{std::move(*bytes), false};
    } else {
      SetErrorFromReply(result.value_body());
    }
  }
  WorkOnTask();
}

// Turns the gateway's answer into the contract call that checks it. A failed request, a missing
// "data" string and bad hex all end in the same internal error.
void EnsResolverTask::OnFetchOffchainData(APIRequestResult result) {
  const std::string* data = nullptr;
  if (result.Is2XXResponseCode() && result.value_body().is_dict()) {
    data = result.value_body().GetDict().FindString("data");
  }
  std::optional<std::vector<uint8_t>> bytes =
      data ? PrefixedHexStringToBytesOpt(*data) : std::nullopt;
  if (!bytes) {
    SetError(ProviderError::kInternalError);
  } else {
    --offchain_lookup_remaining_attempts_;
    // The call is the selector named by the lookup, followed by the gateway's bytes and the
    // lookup's extra data, unchanged, as ABI arguments.
    std::vector<uint8_t> call = offchain_lookup_->callback_function;
    TupleEncoder().AddBytes(*bytes).AddBytes(offchain_lookup_->extra_data).EncodeTo(call);
    offchain_callback_call_ = std::move(call);
    // Must be cleared after its fields have been used: WorkOnTask tests the lookup before the
    // callback call and would otherwise query the gateway again.
    offchain_lookup_.reset();
  }
  WorkOnTask();
}

void EnsResolverTask::OnFetchOffchainCallback(APIRequestResult result) {
  // Cleared first, or WorkOnTask would send the same call again. The reply may hold a new lookup,
  // which starts another round.
  offchain_callback_call_.reset();
  if (!result.Is2XXResponseCode()) {
    SetError(ProviderError::kInternalError);
  } else if (!TakeOffchainLookup(result.value_body())) {
    std::optional<std::vector<uint8_t>> bytes = ParseDecodedBytesResult(result.value_body());
    if (!bytes) {
      SetErrorFromReply(result.value_body());
    } else if (supports_ensip10_.value_or(false)) {
      // The callback answers in the form of the call it completes: wrapped in bytes for an
      // ENSIP-10 resolver, plain for a direct record call.
      if (std::optional<std::vector<uint8_t>> value = ExtractBytesFromTuple(*bytes, 0)) {
        task_result_ = EnsTaskResult{std::move(*value), false};
      } else {
        SetError(ProviderError::kInternalError);
      }
    } else {
      task_result_ = EnsTaskResult{std::move(*bytes), false};
    }
  }
  WorkOnTask();
}

}  // namespace talvex_wallet
