// EnsResolverTask: resolves one ENS record of one name. It finds the
// name's resolver in the ENS registry, walking up to the parents when the
// name has none (ENSIP-10 wildcards), asks the resolver whether it
// implements resolve(bytes,bytes), calls the record function through it or
// directly, and follows EIP-3668 off-chain lookups: an OffchainLookup
// revert sends it to the resolver's gateway and back to the resolver's
// callback, at most four times.
//
// The task yields the ABI-encoded return value of the record function;
// decoding it is the caller's. A gateway is fetched only when the user
// allowed off-chain lookups, only over https to a public host, and within
// the request limits; an undecided user ends the task asking for consent.
//
// Owned by the JSON-RPC service and destroyed in its done callback, which
// runs exactly once. Lives on the service's sequence; every posted step
// and reply holds the task weakly.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ENS_RESOLVER_TASK_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ENS_RESOLVER_TASK_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "url/gurl.h"

namespace talvex_wallet {

inline constexpr int kEnsOffchainLookupAttempts = 4;

struct EnsTaskResult {
  std::vector<uint8_t> resolved_bytes;  // empty when consent is needed
  bool needs_offchain_consent = false;
};

struct EnsTaskError {
  zelko_wallet::mojom::ProviderError code;
  std::string message;
};

// The arguments of an EIP-3668 revert OffchainLookup(address sender,
// string[] urls, bytes callData, bytes4 callbackFunction, bytes extraData).
struct OffchainLookupRequest {
  OffchainLookupRequest();
  OffchainLookupRequest(OffchainLookupRequest&&);
  OffchainLookupRequest& operator=(OffchainLookupRequest&&);
  ~OffchainLookupRequest();

  // From a JSON-RPC error reply whose "error.data" holds the revert data;
  // none for any other reply.
  static std::optional<OffchainLookupRequest> ExtractFromJson(const base::Value& reply);

  std::vector<uint8_t> sender;  // 20 bytes
  std::vector<std::string> urls;
  std::vector<uint8_t> call_data;
  std::vector<uint8_t> callback_function;  // 4 bytes
  std::vector<uint8_t> extra_data;
};

// Which gateway URLs a task may fetch: https to a host that is not
// loopback, private or link-local; with `allow_loopback` (tests and local
// development only) also http and https to loopback hosts.
bool IsAllowedOffchainGatewayUrl(const GURL& url, bool allow_loopback);

// The longest gateway URL a lookup builds: the resolver contract chooses
// both the templates and the call data, so each "{data}" could otherwise
// multiply a megabyte of revert data.
inline constexpr size_t kMaxOffchainGatewayUrlLength = 2 * 1024 * 1024;

// `url_template` with every "{sender}" and "{data}" replaced by `sender`
// and `data`; `has_data` tells whether there was a "{data}". None, with
// nothing built, when the result would be longer than
// kMaxOffchainGatewayUrlLength.
std::optional<std::string> ExpandOffchainGatewayUrl(const std::string& url_template,
                                                    const std::string& sender,
                                                    const std::string& data, bool* has_data);

class EnsResolverTask {
 public:
  using DoneCallback = base::OnceCallback<void(EnsResolverTask* task,
                                               std::optional<EnsTaskResult> result,
                                               std::optional<EnsTaskError> error)>;
  struct Options {
    GURL network_url;
    // Unset: the user has not decided about off-chain lookups.
    std::optional<bool> allow_offchain;
    bool allow_loopback_gateways = false;
    // The limits of every chain and gateway request.
    api_request_helper::APIRequestOptions request_options;
  };

  // `api_request_helper` (chain requests) and `offchain_api_request_helper`
  // (gateways) must outlive the task.
  EnsResolverTask(DoneCallback done_callback,
                  api_request_helper::APIRequestHelper* api_request_helper,
                  api_request_helper::APIRequestHelper* offchain_api_request_helper,
                  std::vector<uint8_t> ens_call, std::string domain, Options options);
  EnsResolverTask(const EnsResolverTask&) = delete;
  EnsResolverTask& operator=(const EnsResolverTask&) = delete;
  ~EnsResolverTask();

  const std::string& domain() const { return domain_; }

  // Posts the next step.
  void ScheduleWorkOnTask();

 private:
  using APIRequestResult = api_request_helper::APIRequestResult;
  using ReplyHandler = void (EnsResolverTask::*)(APIRequestResult);

  void WorkOnTask();
  void FetchOffchainData();
  void EthCall(const std::vector<uint8_t>& to, const std::vector<uint8_t>& data,
               ReplyHandler handler);
  void SetError(zelko_wallet::mojom::ProviderError code);
  void SetErrorFromReply(const base::Value& reply);
  // True (and the lookup stored) when the reply is an OffchainLookup revert.
  bool TakeOffchainLookup(const base::Value& reply);

  void OnFetchResolver(APIRequestResult result);
  void OnFetchEnsip10Support(APIRequestResult result);
  void OnFetchEnsip10Resolve(APIRequestResult result);
  void OnFetchRecord(APIRequestResult result);
  void OnFetchOffchainData(APIRequestResult result);
  void OnFetchOffchainCallback(APIRequestResult result);

  SEQUENCE_CHECKER(sequence_checker_);

  DoneCallback done_callback_;
  raw_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  raw_ptr<api_request_helper::APIRequestHelper> offchain_api_request_helper_;
  std::vector<uint8_t> ens_call_;
  std::string domain_;
  std::string resolver_domain_;
  std::optional<std::vector<uint8_t>> dns_encoded_name_;
  Options options_;
  int offchain_lookup_remaining_attempts_ = kEnsOffchainLookupAttempts;
  std::optional<EnsTaskResult> task_result_;
  std::optional<EnsTaskError> task_error_;
  std::vector<uint8_t> resolver_address_;
  std::optional<bool> supports_ensip10_;
  std::optional<std::vector<uint8_t>> offchain_callback_call_;
  std::optional<OffchainLookupRequest> offchain_lookup_;
  base::WeakPtrFactory<EnsResolverTask> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ENS_RESOLVER_TASK_H_
