/*
 * Turns a wallet page's swap request into one HTTP request to a provider, and the provider's reply
 * into one run of the caller's callback. GetQuote picks the provider from the two chain ids,
 * GetTransaction from the kind of parameters it is given; both build the URL or body with the
 * request helpers and send it through Request. The reply lands in the OnGet method for that
 * provider and purpose, which answers with a parsed record, the provider's own error, or a plain
 * message. No swap state is kept between calls, so a transaction request must carry all that it
 * needs from the quote.
 */
#include "components/talvex_wallet/browser/swap_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/swap_request_helper.h"
#include "components/talvex_wallet/browser/swap_response_parser.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr net::NetworkTrafficAnnotationTag kSwapTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("swap_service", R"(
      semantics {
        sender: "Swap Service"
        description: "Quotes and transactions of token swaps from the swap providers' proxies."
        trigger: "The wallet's swap page."
        data: "The tokens, amounts and account addresses of a swap."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "The wallet can be disabled by policy."
      })");

// Makes a new record on each call, since the pointer is move-only and GetQuote gives it away with
// the reply. The arguments are positional and four of them are strings, so reordering the mojom
// fields would change their meaning without a compile error.
mojom::SwapFeesPtr NoFees() {
  return mojom::SwapFees::New("", "0", "0", "0", mojom::SwapDiscountCode::kNone);
}

std::string Message(int id) {
  return GetWalletErrorMessage(id);
}

// Both conditions are needed: a 200 reply that still carries a non-zero error code is handled as a
// failure and is not parsed as a quote or transaction.
bool Succeeded(const api_request_helper::APIRequestResult& result) {
  return result.Is2XXResponseCode() && result.error_code() == 0;
}

}  // namespace

SwapService::SwapService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kSwapTrafficAnnotation,
          std::move(url_loader_factory))) {}

// The body of a destructor runs before members are destroyed, so the bound handlers are already
// cut off when api_request_helper_ and its pending requests go.
SwapService::~SwapService() {
  weak_factory_.InvalidateWeakPtrs();
}

// One service can serve several pages, each with its own pipe. The set keeps a raw pointer to this
// service, which holds because the set is a member and closes its pipes when the service is
// destroyed.
void SwapService::Bind(mojo::PendingReceiver<mojom::SwapService> receiver) {
  receivers_.Add(this, std::move(receiver));
}

// The common way out for both quotes and transactions. The converter passed last works on the
// reply body before the handler sees it, so a reply's 288095 reaches the parsers as "288095". The
// limits are read at the time of the call; changing them later leaves running requests as they
// are.
void SwapService::Request(const std::string& method,
                          const GURL& url,
                          const std::string& payload,
                          base::OnceCallback<void(api_request_helper::APIRequestResult)> callback) {
  api_request_helper::APIRequestOptions options;
  options.timeout = timeout_;
  options.max_body_size = max_body_size_;
  // The GET callers pass an empty payload and so send no content type; a non-empty payload is
  // declared as JSON. The headers are derived from the URL, so they depend on which host is asked.
  api_request_helper_->Request(method, url, payload, payload.empty() ? "" : "application/json",
                               std::move(callback), MakeSwapRequestHeaders(url), options,
                               base::BindOnce(&ConvertSwapResponseNumbers));
}

// Answers at once, without a request, from the chains of the two same-chain providers. Ids are
// compared as text, so spelling matters: the unit test expects "0X1" to be refused.
void SwapService::IsSwapSupported(const std::string& chain_id, IsSwapSupportedCallback callback) {
  std::move(callback).Run(ZeroExSupportsChain(chain_id) || chain_id == "0x65");
}

// Tries the providers in a fixed order: 0x, then Jupiter, both only when the two chains are equal,
// then LiFi. For example 0x89 to 0x89 goes to 0x, 0x65 to 0x65 to Jupiter, and 0x1 to 0x65 to
// LiFi, although each of those two chains has a same-chain provider.
void SwapService::GetQuote(mojom::SwapQuoteParamsPtr params, GetQuoteCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mojom::SwapFeesPtr fees = NoFees();
  const bool same_chain = params->from_chain_id == params->to_chain_id;
  if (same_chain && ZeroExSupportsChain(params->from_chain_id)) {
    // The URL is built before the Request call because that call moves fees into the handler,
    // after which fee_param can no longer be read.
    const GURL url = MakeZeroExQuoteUrl(*params, fees->fee_param);
    Request("GET", url, std::string(),
            base::BindOnce(&SwapService::OnGetZeroExQuote, weak_factory_.GetWeakPtr(),
                           std::move(fees), std::move(callback)));
    // Needed after sending: fees and callback have been moved away, and a later branch could match
    // the same chains and use them again.
    return;
  }
  if (same_chain && params->from_chain_id == "0x65") {
    const GURL url = MakeJupiterQuoteUrl(*params, fees->fee_param);
    Request("GET", url, std::string(),
            base::BindOnce(&SwapService::OnGetJupiterQuote, weak_factory_.GetWeakPtr(),
                           std::move(fees), std::move(callback)));
    return;
  }
  // Both ends must be served. Equal chains get here too when 0x does not take them, as with 0x64
  // to 0x64 in the unit test.
  if (LiFiSupportsChain(params->from_chain_id) && LiFiSupportsChain(params->to_chain_id)) {
    // Parameters that cannot be encoded end here with an internal error, before any request is
    // sent.
    std::optional<std::string> body = EncodeLiFiRoutesBody(*params, fees->fee_param);
    if (!body) {
      std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletInternalErrorMessageId));
      return;
    }
    Request("POST", MakeLiFiRoutesUrl(), *body,
            base::BindOnce(&SwapService::OnGetLiFiQuote, weak_factory_.GetWeakPtr(),
                           std::move(fees), std::move(callback)));
    return;
  }
  std::move(callback).Run(nullptr, nullptr, nullptr,
                          Message(kWalletSwapUnsupportedNetworkMessageId));
}

// The fee record travels with the request and is handed over only beside a quote; the error paths
// drop it and pass null.
void SwapService::OnGetLiFiQuote(mojom::SwapFeesPtr fees,
                                 GetQuoteCallback callback,
                                 api_request_helper::APIRequestResult result) {
  if (!Succeeded(result)) {
    // A failed reply may still hold the provider's own explanation. If it parses, it is passed on
    // with an empty message; otherwise the caller gets only the general parsing message.
    if (mojom::LiFiErrorPtr error = ParseLiFiError(result.value_body())) {
      std::move(callback).Run(nullptr, nullptr,
                              mojom::SwapErrorUnion::NewLifiError(std::move(error)), "");
      return;
    }
    std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  mojom::LiFiQuotePtr quote = ParseLiFiQuote(result.value_body());
  if (!quote) {
    std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  // An empty route list is a well-formed reply but offers nothing to choose. It is reported as a
  // LiFi error with code 1003, so the caller handles it like a refusal from the provider.
  if (quote->routes.empty()) {
    std::move(callback).Run(nullptr, nullptr,
                            mojom::SwapErrorUnion::NewLifiError(mojom::LiFiError::New(
                                Message(kWalletSwapNoRoutesFoundMessageId),
                                mojom::LiFiErrorCode::kCode1003)),
                            "");
    return;
  }
  std::move(callback).Run(mojom::SwapQuoteUnion::NewLifiQuote(std::move(quote)), std::move(fees),
                          nullptr, "");
}

void SwapService::OnGetLiFiTransaction(GetTransactionCallback callback,
                                       api_request_helper::APIRequestResult result) {
  if (!Succeeded(result)) {
    if (mojom::LiFiErrorPtr error = ParseLiFiError(result.value_body())) {
      std::move(callback).Run(nullptr, mojom::SwapErrorUnion::NewLifiError(std::move(error)), "");
      return;
    }
    std::move(callback).Run(nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  // The parsed value is itself a union of EVM and Solana transactions, and is wrapped whole in the
  // outer union.
  mojom::LiFiTransactionUnionPtr transaction = ParseLiFiTransaction(result.value_body());
  if (!transaction) {
    std::move(callback).Run(nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(callback).Run(mojom::SwapTransactionUnion::NewLifiTransaction(std::move(transaction)),
                          nullptr, "");
}

void SwapService::OnGetZeroExQuote(mojom::SwapFeesPtr fees,
                                   GetQuoteCallback callback,
                                   api_request_helper::APIRequestResult result) {
  if (!Succeeded(result)) {
    if (mojom::ZeroExErrorPtr error = ParseZeroExError(result.value_body())) {
      std::move(callback).Run(nullptr, nullptr,
                              mojom::SwapErrorUnion::NewZeroExError(std::move(error)), "");
      return;
    }
    std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  // With false the parser does not ask for the call itself; the unit test sees `to` stay empty in
  // a quote.
  mojom::ZeroExQuotePtr quote = ParseZeroExQuote(result.value_body(), false);
  if (!quote) {
    std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(callback).Run(mojom::SwapQuoteUnion::NewZeroExQuote(std::move(quote)),
                          std::move(fees), nullptr, "");
}

void SwapService::OnGetJupiterQuote(mojom::SwapFeesPtr fees,
                                    GetQuoteCallback callback,
                                    api_request_helper::APIRequestResult result) {
  if (!Succeeded(result)) {
    if (mojom::JupiterErrorPtr error = ParseJupiterError(result.value_body())) {
      std::move(callback).Run(nullptr, nullptr,
                              mojom::SwapErrorUnion::NewJupiterError(std::move(error)), "");
      return;
    }
    std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  // The page sends this record back in GetTransaction, where the swap body is encoded from it, so
  // what the parser drops here cannot be sent later.
  mojom::JupiterQuotePtr quote = ParseJupiterQuote(result.value_body());
  if (!quote) {
    std::move(callback).Run(nullptr, nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(callback).Run(mojom::SwapQuoteUnion::NewJupiterQuote(std::move(quote)),
                          std::move(fees), nullptr, "");
}

// The union's tag alone decides the provider; the chain id is not checked again here. A Jupiter
// request brings the earlier quote back, a LiFi request one step of a route, and a 0x request the
// swap parameters.
void SwapService::GetTransaction(mojom::SwapTransactionParamsUnionPtr params,
                                 GetTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (params->is_jupiter_transaction_params()) {
    // Refers into params, which lives to the end of this method. Body and URL are both made from
    // it here, and nothing bound to the reply keeps the reference.
    const mojom::JupiterTransactionParams& jupiter = *params->get_jupiter_transaction_params();
    std::optional<std::string> body = EncodeJupiterSwapBody(jupiter);
    if (!body) {
      std::move(callback).Run(nullptr, nullptr, Message(kWalletInternalErrorMessageId));
      return;
    }
    Request("POST", MakeJupiterSwapUrl(jupiter.chain_id), *body,
            base::BindOnce(&SwapService::OnGetJupiterTransaction, weak_factory_.GetWeakPtr(),
                           std::move(callback)));
    return;
  }
  if (params->is_zero_ex_transaction_params()) {
    const GURL url =
        MakeZeroExTransactionUrl(*params->get_zero_ex_transaction_params(), NoFees()->fee_param);
    Request("GET", url, std::string(),
            base::BindOnce(&SwapService::OnGetZeroExTransaction, weak_factory_.GetWeakPtr(),
                           std::move(callback)));
    return;
  }
  if (params->is_lifi_transaction_params()) {
    std::optional<std::string> body = EncodeLiFiStepBody(*params->get_lifi_transaction_params());
    if (!body) {
      std::move(callback).Run(nullptr, nullptr, Message(kWalletInternalErrorMessageId));
      return;
    }
    Request("POST", MakeLiFiStepTransactionUrl(), *body,
            base::BindOnce(&SwapService::OnGetLiFiTransaction, weak_factory_.GetWeakPtr(),
                           std::move(callback)));
    return;
  }
  std::move(callback).Run(nullptr, nullptr, Message(kWalletSwapUnsupportedNetworkMessageId));
}

void SwapService::OnGetZeroExTransaction(GetTransactionCallback callback,
                                         api_request_helper::APIRequestResult result) {
  if (!Succeeded(result)) {
    if (mojom::ZeroExErrorPtr error = ParseZeroExError(result.value_body())) {
      std::move(callback).Run(nullptr, mojom::SwapErrorUnion::NewZeroExError(std::move(error)),
                              "");
      return;
    }
    std::move(callback).Run(nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  // The same parser as for quotes, but with true it also reads the call, so `to` is filled in.
  mojom::ZeroExQuotePtr transaction = ParseZeroExQuote(result.value_body(), true);
  if (!transaction) {
    std::move(callback).Run(nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(callback).Run(mojom::SwapTransactionUnion::NewZeroExTransaction(std::move(transaction)),
                          nullptr, "");
}

void SwapService::OnGetJupiterTransaction(GetTransactionCallback callback,
                                          api_request_helper::APIRequestResult result) {
  if (!Succeeded(result)) {
    if (mojom::JupiterErrorPtr error = ParseJupiterError(result.value_body())) {
      std::move(callback).Run(nullptr, mojom::SwapErrorUnion::NewJupiterError(std::move(error)),
                              "");
      return;
    }
    std::move(callback).Run(nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  // This provider's transaction is plain text, so failure shows as an empty optional and not as a
  // null pointer.
  std::optional<std::string> transaction = ParseJupiterTransaction(result.value_body());
  if (!transaction) {
    std::move(callback).Run(nullptr, nullptr, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(callback).Run(mojom::SwapTransactionUnion::NewJupiterTransaction(*transaction),
                          nullptr, "");
}

}  // namespace talvex_wallet
