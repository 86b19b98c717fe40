/*
 * Answers whether a chain can be scanned and turns an Ethereum-family or Solana transaction into
 * one POST to the scanning proxy. A scan passes its checks, has its body built, goes out through
 * one shared posting method and comes back to a reply handler for its family; both handlers use
 * the same template to pick between a result and an error text. Solana takes a detour when a
 * blockhash is missing: the latest one is fetched first, and the scan resumes in a continuation
 * that the direct path calls too. Pending work is bound to weak pointers, so it ends with the
 * service. An answer fills one slot of three: result, the proxy's error, or the wallet's own
 * message.
 */
#include "components/talvex_wallet/browser/simulation_service.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/simulation_request_helper.h"
#include "components/talvex_wallet/browser/simulation_response_parser.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/features.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Attached to the request helper in the constructor, so it covers the scan POSTs. The blockhash
// fetch goes through JsonRpcService and not through this helper.
constexpr net::NetworkTrafficAnnotationTag kSimulationTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("simulation_service", R"(
      semantics {
        sender: "Simulation Service"
        description: "Asks the wallet's scanning proxy what a transaction waiting for the user's approval would do."
        trigger: "A transaction or a Solana signing request waits for approval in the wallet."
        data: "The transaction, the sender's address and the requesting page's origin."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Transaction scans are off unless the experiment is enabled."
      })");

// Read anew on each call instead of being kept in a member, so a service that is already running
// follows a change of the feature state.
bool SimulationsEnabled() {
  return base::FeatureList::IsEnabled(features::kZelkoWalletTransactionSimulationsFeature);
}

std::string Message(int id) {
  return GetWalletErrorMessage(id);
}

// The chain of the request's variant.
std::string ChainIdOf(const mojom::SolanaTransactionRequestUnion& request) {
  // The variant is tested before its getter is used, because a union getter may be called only for
  // the member that is set. A null record gives "", which ScanSolanaTransaction reports as an
  // unsupported network.
  if (request.is_transaction_info()) {
    return request.get_transaction_info() ? request.get_transaction_info()->chain_id : "";
  }
  if (request.is_sign_transaction_request()) {
    return request.get_sign_transaction_request()
               ? request.get_sign_transaction_request()->chain_id
               : "";
  }
  // The one variant left after the two tests above.
  return request.get_sign_all_transactions_request()
             ? request.get_sign_all_transactions_request()->chain_id
             : "";
}

// Both reply handlers: the proxy's own error text for a failed reply,
// else the parser's result or the parsing-error message.
template <typename Callback, typename Parse>
void AnswerScanReply(Callback callback,
                     const api_request_helper::APIRequestResult& result,
                     const std::string& user_account,
                     Parse parse) {
  // A failed reply can still carry a readable reason. A 400 with {"error": "Unsupported
  // transaction"} puts that text in the second slot and leaves the third empty; a 500 with an HTML
  // page has no such text and ends in the parsing-error message.
  if (!result.Is2XXResponseCode()) {
    if (std::optional<std::string> error = ParseScanErrorResponse(result.value_body())) {
      std::move(callback).Run(nullptr, *error, "");
      return;
    }
    std::move(callback).Run(nullptr, "", Message(kWalletParsingErrorMessageId));
    return;
  }
  // `parse` is the family's parser, and it gets the account the scan was sent for along with the
  // body. A null result means that a 2xx reply did not have the expected shape.
  auto scan = parse(result.value_body(), user_account);
  if (!scan) {
    std::move(callback).Run(nullptr, "", Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(callback).Run(std::move(scan), "", "");
}

}  // namespace

// `scan_base_url_` is set once here and later only through the testing setter; both scan methods
// build their URLs from it.
SimulationService::SimulationService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    JsonRpcService* json_rpc_service)
    : api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kSimulationTrafficAnnotation,
          std::move(url_loader_factory))),
      json_rpc_service_(json_rpc_service),
      // The scanning proxy of the product's own wallet backend.
      scan_base_url_(GetWalletProxyServiceBaseUrl("blowfish")) {}

// The weak pointers are cut before any member is destroyed, so a callback released while the
// request helper is torn down cannot reach a half-destroyed service.
SimulationService::~SimulationService() {
  // Replies and blockhashes still on their way are dropped first.
  weak_factory_.InvalidateWeakPtrs();
}

// One service serves many pages: the set keeps a receiver for each pipe and drops it when the pipe
// disconnects. It holds `this` unowned, which works because the set is itself a member.
void SimulationService::Bind(mojo::PendingReceiver<mojom::SimulationService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void SimulationService::HasTransactionScanSupport(const std::string& chain_id,
                                                  mojom::CoinType coin,
                                                  HasTransactionScanSupportCallback callback) {
  // The callback runs before the method returns, with no request made. Both the feature and the
  // chain's own coin must match: "0x1" is supported with kEth but not with kSol.
  std::move(callback).Run(SimulationsEnabled() && IsScanSupportedNetwork(chain_id, coin));
}

// A narrower question than HasTransactionScanSupport, answered from a different check: "0x2105"
// with kEth has transaction scans but no message scans.
void SimulationService::HasEthereumOnlyScanSupport(const std::string& chain_id,
                                                   mojom::CoinType coin,
                                                   HasEthereumOnlyScanSupportCallback callback) {
  std::move(callback).Run(SimulationsEnabled() && IsMessageScanSupportedNetwork(chain_id, coin));
}

// The single way out for both scan methods, so the time limit, the body limit and the headers
// cannot differ between the two families.
void SimulationService::PostScan(
    const GURL& url,
    const std::string& body,
    base::OnceCallback<void(api_request_helper::APIRequestResult)> callback) {
  api_request_helper::APIRequestOptions options;
  // Lets a request cut off by a change of network be sent again instead of failing the scan.
  options.auto_retry_on_network_change = true;
  options.enable_cache = false;
  // Both limits are read per request. They start at 30 seconds and 8u << 20 = 8388608 bytes, and a
  // changed value applies from the next scan on.
  options.timeout = timeout_;
  options.max_body_size = max_body_size_;
  api_request_helper_->Request("POST", url, body, "application/json", std::move(callback),
                               MakeScanHeaders(url), options, base::BindOnce(&ConvertScanReply));
}

// The checks run from cheap to specific, and each failure answers at once without touching the
// network. As the feature comes first, a null record still gets the "not supported" text while
// scans are off.
void SimulationService::ScanEVMTransaction(mojom::TransactionInfoPtr tx_info,
                                           const std::string& language,
                                           ScanEVMTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The feature, the record and the network.
  if (!SimulationsEnabled()) {
    std::move(callback).Run(nullptr, "", Message(kWalletMethodNotSupportedMessageId));
    return;
  }
  if (!tx_info) {
    std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
    return;
  }
  const std::string chain_id = tx_info->chain_id;
  // The id is compared as exact text, so "0xa4b1" passes and "0xA4B1" is refused. This has to come
  // before the URL is built from the same id.
  if (!IsScanSupportedNetwork(chain_id, mojom::CoinType::kEth)) {
    std::move(callback).Run(nullptr, "", Message(kWalletSwapUnsupportedNetworkMessageId));
    return;
  }
  // The body.
  std::optional<ScanParams> params = MakeEvmScanParams(tx_info);
  // No body can be built when, for example, the sender is absent or the record holds Solana data,
  // even though the chain id was accepted.
  if (!params) {
    std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
    return;
  }
  // The scan.
  PostScan(MakeScanUrl(scan_base_url_, chain_id, mojom::CoinType::kEth, language), params->body,
           base::BindOnce(&SimulationService::OnScanEvmTransaction, weak_factory_.GetWeakPtr(),
                          std::move(callback), params->user_account));
}

// Has two routes to ContinueSolanaScan: directly when the request already has its blockhashes, or
// through a fetch when one is missing. The body is built only there, after the filling.
void SimulationService::ScanSolanaTransaction(mojom::SolanaTransactionRequestUnionPtr request,
                                              const std::string& language,
                                              ScanSolanaTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The feature, the request and the network.
  if (!SimulationsEnabled()) {
    std::move(callback).Run(nullptr, "", Message(kWalletMethodNotSupportedMessageId));
    return;
  }
  if (!request) {
    std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
    return;
  }
  // A copy, not a reference into the request: the request is moved away below while the id is
  // still needed.
  const std::string chain_id = ChainIdOf(*request);
  // The empty id of a request without its record is stopped here too.
  if (chain_id.empty() || !IsScanSupportedNetwork(chain_id, mojom::CoinType::kSol)) {
    std::move(callback).Run(nullptr, "", Message(kWalletSwapUnsupportedNetworkMessageId));
    return;
  }
  // Only Solana data can be scanned here.
  std::optional<bool> needs_blockhash = NeedsRecentBlockhash(request);
  // Three outcomes: no value means the request holds something other than Solana data, false means
  // that the blockhashes are all there, true means that a fetch is due.
  if (!needs_blockhash) {
    std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
    return;
  }
  // A transaction without a blockhash gets the chain's latest one.
  if (*needs_blockhash) {
    // Tested only on this branch, so a service built without a JsonRpcService can still scan
    // transactions that bring their own blockhash.
    if (!json_rpc_service_) {
      std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
      return;
    }
    // Request, chain, language and page callback travel inside the bound callback, and the fetch
    // adds the last four arguments. If the service dies first, the weak pointer turns the call
    // into nothing and the page callback is destroyed unrun.
    json_rpc_service_->GetSolanaLatestBlockhash(
        chain_id, base::BindOnce(&SimulationService::ContinueSolanaScan,
                                 weak_factory_.GetWeakPtr(), std::move(request), chain_id,
                                 language, std::move(callback)));
    return;
  }
  // Stands in for a successful fetch: the empty blockhash makes the continuation skip the filling.
  ContinueSolanaScan(std::move(request), chain_id, language, std::move(callback), "", 0,
                     mojom::SolanaProviderError::kSuccess, "");
}

// Second half of a Solana scan. The filling must come before MakeSolanaScanParams, since the body
// carries the transactions in encoded form.
void SimulationService::ContinueSolanaScan(mojom::SolanaTransactionRequestUnionPtr request,
                                           const std::string& chain_id,
                                           const std::string& language,
                                           ScanSolanaTransactionCallback callback,
                                           const std::string& latest_blockhash,
                                           uint64_t last_valid_block_height,
                                           mojom::SolanaProviderError error,
                                           const std::string& error_message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The fetch's own text is not the page's business.
  if (error != mojom::SolanaProviderError::kSuccess) {
    std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
    return;
  }
  // Only the empty blockhashes are filled.
  if (!latest_blockhash.empty()) FillRecentBlockhash(*request, latest_blockhash);
  // The body.
  std::optional<ScanParams> params = MakeSolanaScanParams(request);
  // One transaction that does not encode fails the whole request; the others are not sent without
  // it.
  if (!params) {
    std::move(callback).Run(nullptr, "", Message(kWalletInternalErrorMessageId));
    return;
  }
  // The scan.
  PostScan(MakeScanUrl(scan_base_url_, chain_id, mojom::CoinType::kSol, language), params->body,
           base::BindOnce(&SimulationService::OnScanSolanaTransaction, weak_factory_.GetWeakPtr(),
                          std::move(callback), params->user_account));
}

// Reached only while the service lives, being bound to a weak pointer. `user_account` was stored
// when the scan was sent, so the parser sees the same account as the proxy did.
void SimulationService::OnScanEvmTransaction(ScanEVMTransactionCallback callback,
                                             const std::string& user_account,
                                             api_request_helper::APIRequestResult result) {
  AnswerScanReply(std::move(callback), result, user_account, &ParseEvmScanResponse);
}

void SimulationService::OnScanSolanaTransaction(ScanSolanaTransactionCallback callback,
                                                const std::string& user_account,
                                                api_request_helper::APIRequestResult result) {
  // The same path as the EVM reply with only the parser swapped, so the error rules stay equal for
  // both families.
  AnswerScanReply(std::move(callback), result, user_account, &ParseSolanaScanResponse);
}

}  // namespace talvex_wallet
