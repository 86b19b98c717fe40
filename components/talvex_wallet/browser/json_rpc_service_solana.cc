// The Solana, multichain-balance and NFT-data queries of JsonRpcService:
// SOL balances and blockhash checks are read from the chain; the token
// program lookups, the multichain balance client and the NFT data client
// are not in this build, and their queries answer at once that the method
// is not supported, so every caller gets exactly one reply.
#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

std::string NotSupported() { return GetWalletErrorMessage(kWalletMethodNotSupportedMessageId); }

using SolanaProviderError = mojom::SolanaProviderError;

// The common reply steps of the Solana queries.
template <typename Value, typename Callback, typename Reader>
void AnswerSolana(Callback callback, Reader reader, api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(Value(), SolanaProviderError::kInternalError,
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  if (std::optional<Value> value = reader(result.value_body())) {
    std::move(callback).Run(*value, SolanaProviderError::kSuccess, std::string());
    return;
  }
  SolanaProviderError code;
  std::string message;
  JsonRpcService::ParseSolanaErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(Value(), code, message);
}

// "result"."value", a balance the conversion turned into decimal text.
std::optional<uint64_t> ReadLamports(const base::Value& body) {
  std::optional<base::Value::Dict> result = ParseResultValue(body);
  if (!result) return std::nullopt;
  return GetUint64FromDictValue(*result, "value", false);
}

std::optional<bool> ReadBlockhashValid(const base::Value& body) {
  std::optional<base::Value::Dict> result = ParseResultValue(body);
  if (!result) return std::nullopt;
  return result->FindBool("value");
}

std::optional<std::string> BalanceValueToString(const std::string& body) {
  return ConvertUint64ToString("/result/value", body);
}

}  // namespace

void JsonRpcService::GetSolanaBalance(const std::string& pubkey, const std::string& chain_id,
                                      GetSolanaBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kSol);
  if (!url.is_valid()) {
    std::move(callback).Run(0, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  RequestInternal(MakeJsonRpcRequest("getBalance", pubkey), true, url,
                  base::BindOnce(&AnswerSolana<uint64_t, GetSolanaBalanceCallback,
                                               decltype(&ReadLamports)>,
                                 std::move(callback), &ReadLamports),
                  base::BindOnce(&BalanceValueToString));
}

void JsonRpcService::GetSPLTokenAccountBalance(const std::string& wallet_address,
                                               const std::string& token_mint_address,
                                               const std::string& chain_id,
                                               GetSPLTokenAccountBalanceCallback callback) {
  std::move(callback).Run(std::string(), 0, std::string(),
                          mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetSolTokenMetadata(const std::string& chain_id,
                                         const std::string& token_mint_address,
                                         GetSolTokenMetadataCallback callback) {
  std::move(callback).Run(std::string(), std::string(),
                          mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::IsSolanaBlockhashValid(const std::string& chain_id,
                                            const std::string& blockhash,
                                            const std::optional<std::string>& commitment,
                                            IsSolanaBlockhashValidCallback callback) {
  // Only the three commitments of the Solana API are sent; anything else is
  // a caller's mistake answered as invalid parameters.
  const std::string level = commitment.value_or("processed");
  if (level != "processed" && level != "confirmed" && level != "finalized") {
    std::move(callback).Run(false, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  base::Value::Dict options;
  options.Set("commitment", level);
  base::Value::List params;
  params.Append(blockhash);
  params.Append(std::move(options));
  RequestInternal(MakeJsonRpcEnvelope("isBlockhashValid", base::Value(std::move(params))), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kSol),
                  base::BindOnce(&AnswerSolana<bool, IsSolanaBlockhashValidCallback,
                                               decltype(&ReadBlockhashValid)>,
                                 std::move(callback), &ReadBlockhashValid));
}

void JsonRpcService::GetSPLTokenBalances(const std::string& pubkey, const std::string& chain_id,
                                         GetSPLTokenBalancesCallback callback) {
  std::move(callback).Run({}, mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetAnkrTokensBalances(const std::string& account_address,
                                           const std::vector<std::string>& chain_ids,
                                           GetAnkrTokensBalancesCallback callback) {
  std::move(callback).Run({}, ProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetNftMetadatas(CoinType coin,
                                     std::vector<mojom::NftIdentifierPtr> nft_identifiers,
                                     GetNftMetadatasCallback callback) {
  std::move(callback).Run({}, NotSupported());
}

void JsonRpcService::GetNftBalances(const std::string& wallet_address,
                                    std::vector<mojom::NftIdentifierPtr> nft_identifiers,
                                    CoinType coin, GetNftBalancesCallback callback) {
  std::move(callback).Run({}, NotSupported());
}

}  // namespace talvex_wallet
