// The Solana, multichain-balance and NFT-data queries of JsonRpcService:
// balances, accounts, blockhashes, fees, transactions and the SPL token
// programs are read from the chain; token balances of many EVM chains come
// from the wallet proxy's multichain balance service, and NFT metadata and
// balances from its NFT indexing service.
#include <utility>

#include "base/barrier_callback.h"
#include "base/base64.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/solana_requests.h"
#include "components/talvex_wallet/browser/solana_response_parser.h"

#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/nft_metadata_fetcher.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/engine/json_converters.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// Answers Solana, token balance and NFT queries: each method builds a request, sends it and turns
// the reply into one answer through the caller's callback. Solana calls find their endpoint from
// the chain id and go through RequestInternal, often with a conversion that rewrites 64-bit
// numbers in the raw body as text before a reader parses it. A mint's token program is looked up
// in the user's assets, the registry and then the chain, and a chain answer may be stored in
// prefs. JsonRpcService builds on the core level by covering both token programs and serving NFT
// queries from a client.
std::string NotSupported() { return GetWalletErrorMessage(kWalletMethodNotSupportedMessageId); }

// What the core level's NFT queries answer: they are served by the product
// level only.
constexpr char kCoreLevelAnswer[] = "Called to JsonRpcService_ZelkoImpl.";

using SolanaProviderError = mojom::SolanaProviderError;

// The common reply steps of the Solana queries.
template <typename Value, typename Callback, typename Reader>
void AnswerSolana(Callback callback, Reader reader, api_request_helper::APIRequestResult result) {
  // A reply without a 2xx status is answered before its body is looked at, so a JSON-RPC error
  // object sent along with, say, a 500 status does not reach the caller.
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(Value(), SolanaProviderError::kInternalError,
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // The test is whether the reader returned anything, not whether the value is truthy. A balance
  // of 0 or a blockhash that is not valid (false) therefore counts as success, and a reader must
  // return nullopt only when the body does not hold the expected result.
  if (std::optional<Value> value = reader(result.value_body())) {
    std::move(callback).Run(*value, SolanaProviderError::kSuccess, std::string());
    return;
  }
  // Reached when the status was fine but the reader found no result. The body is parsed a second
  // time, now as an error, and the caller gets a default Value with the code and message found, so
  // callers must check the code before using the value.
  SolanaProviderError code;
  std::string message;
  JsonRpcService_ZelkoImpl::ParseSolanaErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(Value(), code, message);
}

// "result"."value", a balance the conversion turned into decimal text.
std::optional<uint64_t> ReadLamports(const base::Value& body) {
  uint64_t lamports = 0;
  // The number arrives as text because GetSolanaBalance passes BalanceValueToString along with its
  // request. Dropping that conversion would leave a plain JSON number here instead of the decimal
  // text this reader is paired with.
  if (!ParseGetBalance(body, &lamports)) return std::nullopt;
  return lamports;
}

// Gives nullopt both when there is no result object and when its "value" is missing or not a
// boolean; AnswerSolana then treats the body as an error. A plain false is a real answer and stays
// distinct from these cases.
std::optional<bool> ReadBlockhashValid(const base::Value& body) {
  std::optional<base::Value::Dict> result = ParseResultValue(body);
  if (!result) return std::nullopt;
  return result->FindBool("value");
}

// Works on the raw body, before JSON parsing, because base::Value has no 64-bit integer and would
// hold a large number as a double. For example, 9007199254740993 lamports (2^53 + 1) would come
// back as 9007199254740992.
std::optional<std::string> BalanceValueToString(const std::string& body) {
  return ConvertUint64ToString("/result/value", body);
}

std::string InvalidParams() { return GetWalletErrorMessage(kWalletInvalidParametersMessageId); }
std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }

using Conversion = JsonRpcService_ZelkoImpl::ResponseConversion;
// Makes the conversion for a body with a single large number at a fixed place, for example
// "/result/value" for a fee. The path is bound by value since the conversion runs later, when the
// reply is in. The result is a once callback, so each request needs its own.
Conversion ConvertAt(std::string path) {
  return base::BindOnce(
      [](std::string path, const std::string& body) { return ConvertUint64ToString(path, body); },
      std::move(path));
}
// Rewrites `keys` of the object at `object_path` in every element of the
// list at `list_path`.
Conversion ConvertInEveryElement(std::string list_path, std::string object_path,
                                 std::vector<std::string> keys) {
  // With list path "/result/value", object path "/account" and key "lamports", the number
  // rewritten in each element is the one at account.lamports. An empty object path means the keys
  // sit directly in the element, as with signature statuses. All three arguments are moved into
  // the callback, which outlives this call.
  return base::BindOnce(
      [](std::string list_path, std::string object_path, std::vector<std::string> keys,
         const std::string& body) {
        return ConvertMultiUint64InObjectArrayToString(list_path, object_path, keys, body);
      },
      std::move(list_path), std::move(object_path), std::move(keys));
}

// Joins the two parts of the latest blockhash answer, because AnswerSolana handles exactly one
// value. A default instance, with an empty hash and height 0, is what a failed query reports.
struct LatestBlockhash {
  std::string blockhash;
  uint64_t last_valid_block_height = 0;
};

std::optional<LatestBlockhash> ReadLatestBlockhash(const base::Value& body) {
  LatestBlockhash latest;
  if (!ParseGetLatestBlockhash(body, &latest.blockhash, &latest.last_valid_block_height)) {
    return std::nullopt;
  }
  return latest;
}

using SignatureStatuses =
    std::vector<std::optional<JsonRpcService_ZelkoImpl::SolanaSignatureStatus>>;
// The elements are themselves optional, so a successful list may contain empty entries. Callers
// have to test each status before reading it, even when the query as a whole succeeded.
std::optional<SignatureStatuses> ReadSignatureStatuses(const base::Value& body) {
  SignatureStatuses statuses;
  if (!ParseGetSignatureStatuses(body, &statuses)) return std::nullopt;
  return statuses;
}

// Success with no account is a value holding nothing.
std::optional<std::optional<SolanaAccountInfo>> ReadAccountInfo(const base::Value& body) {
  std::optional<SolanaAccountInfo> info;
  // Two levels of optional keep two outcomes apart. A body that cannot be read gives an empty
  // outer value, which AnswerSolana turns into an error; a readable body without an account gives
  // a filled outer value around an empty inner one, which it reports as success.
  if (!ParseSolanaGetAccountInfo(body, &info)) return std::nullopt;
  return info;
}

std::optional<uint64_t> ReadFee(const base::Value& body) {
  uint64_t fee = 0;
  if (!ParseGetFeeForMessage(body, &fee)) return std::nullopt;
  return fee;
}

std::optional<uint64_t> ReadBlockHeight(const base::Value& body) {
  uint64_t height = 0;
  if (!ParseGetBlockHeight(body, &height)) return std::nullopt;
  return height;
}

// An empty list is a success for an owner without token accounts; only a body that fails to parse
// gives nullopt and leads to the error path.
std::optional<std::vector<SolanaAccountInfo>> ReadTokenAccounts(const base::Value& body) {
  std::vector<SolanaAccountInfo> accounts;
  if (!ParseGetTokenAccountsByOwnerBase64(body, &accounts)) return std::nullopt;
  return accounts;
}

// The amount stays text, both raw and in its display form, so no 64-bit number conversion is
// requested for this query at either level.
struct TokenAccountBalance {
  std::string amount;
  uint8_t decimals = 0;
  std::string ui_amount;
};

std::optional<TokenAccountBalance> ReadTokenAccountBalance(const base::Value& body) {
  TokenAccountBalance balance;
  if (!ParseGetTokenAccountBalance(body, &balance.amount, &balance.decimals, &balance.ui_amount)) {
    return std::nullopt;
  }
  return balance;
}

// The outcome of asking one token program. Failures travel as data instead of going straight to
// the caller, because the barrier in JsonRpcService::GetSPLTokenBalances needs one result for each
// request before it can finish.
struct ProgramBalances {
  std::vector<mojom::SPLTokenAmountPtr> balances;
  SolanaProviderError error = SolanaProviderError::kSuccess;
  std::string message;
};

// Always returns a result, never skips one. The error field starts as kSuccess, so the success
// path sets only the balances, while both failure paths set the error and leave the list empty.
ProgramBalances ReadProgramBalances(api_request_helper::APIRequestResult result) {
  ProgramBalances out;
  if (!result.Is2XXResponseCode()) {
    out.error = SolanaProviderError::kInternalError;
    out.message = InternalError();
    return out;
  }
  if (std::optional<std::vector<mojom::SPLTokenAmountPtr>> balances =
          ParseGetTokenAccountsByOwner(result.value_body())) {
    out.balances = std::move(*balances);
    return out;
  }
  JsonRpcService_ZelkoImpl::ParseSolanaErrorResult(result.value_body(), &out.error, &out.message);
  return out;
}

// Results in the order their replies came; the first failure ends the list.
void MergeProgramBalances(JsonRpcService_ZelkoImpl::GetSPLTokenBalancesCallback callback,
                          std::vector<ProgramBalances> results) {
  std::vector<mojom::SPLTokenAmountPtr> balances;
  for (ProgramBalances& result : results) {
    // Balances merged before the failure are still handed over with the error. If the first reply
    // holds three balances and the second failed, the caller gets those three plus the error; if
    // the failed reply came first, the list is empty. The error code, not the list, tells whether
    // the answer is complete.
    if (result.error != SolanaProviderError::kSuccess) {
      std::move(callback).Run(std::move(balances), result.error, result.message);
      return;
    }
    for (mojom::SPLTokenAmountPtr& balance : result.balances) {
      balances.push_back(std::move(balance));
    }
  }
  std::move(callback).Run(std::move(balances), SolanaProviderError::kSuccess, std::string());
}

// Shows the same steps as AnswerSolana but is written out, since the callback takes three values
// and one kind of error has to become a success.
void AnswerTokenAccountBalance(JsonRpcService_ZelkoImpl::GetSPLTokenAccountBalanceCallback callback,
                               api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(std::string(), 0, std::string(), SolanaProviderError::kInternalError,
                            InternalError());
    return;
  }
  if (std::optional<TokenAccountBalance> balance = ReadTokenAccountBalance(result.value_body())) {
    std::move(callback).Run(balance->amount, balance->decimals, balance->ui_amount,
                            SolanaProviderError::kSuccess, std::string());
    return;
  }
  // Both the code and the text must match below, so other invalid-parameter errors still reach the
  // caller as errors. The test depends on the wording of the node's message: if that changes, a
  // wallet without a token account gets an error instead of "0".
  SolanaProviderError code;
  std::string message;
  JsonRpcService_ZelkoImpl::ParseSolanaErrorResult(result.value_body(), &code, &message);
  // A wallet that never held the token has no token account yet.
  if (code == SolanaProviderError::kInvalidParams &&
      message.find("could not find account") != std::string::npos) {
    // The decimals are reported as 0 because there is no account to read them from. They are not
    // the decimals of the mint, so callers should not use this answer to learn them.
    std::move(callback).Run("0", 0, "0", SolanaProviderError::kSuccess, std::string());
    return;
  }
  std::move(callback).Run(std::string(), 0, std::string(), code, message);
}

// The shape of callback AnswerSolana can run: one value, the code and the message. It is used
// where the public callback takes more arguments and an adapter has to stand in between.
template <typename Value>
using SolanaValueCallback =
    base::OnceCallback<void(const Value&, SolanaProviderError, const std::string&)>;

}  // namespace

void JsonRpcService_ZelkoImpl::GetSolanaBalance(const std::string& pubkey,
                                                const std::string& chain_id,
                                                GetSolanaBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kSol);
  // The callback runs right here, before the method returns, so a caller must be ready for an
  // answer during its own call. The same holds for the other early refusals below.
  if (!url.is_valid()) {
    std::move(callback).Run(0, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  // All three template arguments are spelled out because BindOnce takes the address of one
  // concrete function and cannot deduce them. The reader and the conversion belong together:
  // ReadLamports expects the text that BalanceValueToString produces.
  RequestInternal(MakeJsonRpcRequest("getBalance", pubkey), true, url,
                  base::BindOnce(&AnswerSolana<uint64_t, GetSolanaBalanceCallback,
                                               decltype(&ReadLamports)>,
                                 std::move(callback), &ReadLamports),
                  base::BindOnce(&BalanceValueToString));
}

// The core level knows only the classic SPL Token program.
void JsonRpcService_ZelkoImpl::GetSPLTokenAccountBalance(
    const std::string& wallet_address, const std::string& token_mint_address,
    const std::string& chain_id, GetSPLTokenAccountBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kSol);
  if (!url.is_valid()) {
    std::move(callback).Run(std::string(), 0, std::string(), SolanaProviderError::kInvalidParams,
                            InvalidParams());
    return;
  }
  // The helper takes the mint first and the wallet second, the reverse of this method's own
  // parameters. Both are strings, so swapping them would compile and derive the wrong account. No
  // program is passed here, which differs from the product level's call.
  std::optional<std::string> token_account =
      GetAssociatedTokenAccount(token_mint_address, wallet_address);
  if (!token_account) {
    std::move(callback).Run(std::string(), 0, std::string(), SolanaProviderError::kInternalError,
                            InternalError());
    return;
  }
  RequestInternal(MakeJsonRpcRequest("getTokenAccountBalance", *token_account), true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetSPLTokenAccountBalance,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetSPLTokenAccountBalance(
    GetSPLTokenAccountBalanceCallback callback, APIRequestResult result) {
  AnswerTokenAccountBalance(std::move(callback), std::move(result));
}

void JsonRpcService_ZelkoImpl::GetSPLTokenProgramByMint(const std::string& chain_id,
                                                        const std::string& mint,
                                                        SplTokenProgramCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (chain_id.empty() || mint.empty()) {
    std::move(callback).Run(mojom::SPLTokenProgram::kUnknown, SolanaProviderError::kInvalidParams,
                            InvalidParams());
    return;
  }
  // The cheapest source comes first: an asset the user already has with a known program is
  // answered from prefs without a request. An asset whose program is still kUnknown falls through
  // to the chain.
  mojom::BlockchainTokenPtr asset =
      GetUserAsset(prefs_, CoinType::kSol, chain_id, mint, "", false, false);
  if (asset && asset->spl_token_program != mojom::SPLTokenProgram::kUnknown) {
    std::move(callback).Run(asset->spl_token_program, SolanaProviderError::kSuccess,
                            std::string());
    return;
  }
  // A listed token that is not in the user's list: the data lists know it.
  if (!asset) {
    mojom::BlockchainTokenPtr listed =
        BlockchainRegistry::GetInstance()->GetTokenByAddress(chain_id, CoinType::kSol, mint);
    // A registry entry with program kUnknown is no answer either, so the chain is asked. The
    // registry is skipped altogether when the user has the asset, because only the chain path
    // writes the program back into the user's list.
    if (listed && listed->spl_token_program != mojom::SPLTokenProgram::kUnknown) {
      std::move(callback).Run(listed->spl_token_program, SolanaProviderError::kSuccess,
                              std::string());
      return;
    }
  }
  // The flag records whether the mint was in the user's list when the lookup began. The weak
  // pointer is needed because the continuation reads and writes prefs; once the service is gone,
  // it does not run.
  GetSolanaAccountInfo(
      chain_id, mint,
      base::BindOnce(&JsonRpcService_ZelkoImpl::OnSplTokenProgramAccount,
                     weak_factory_.GetWeakPtr(), chain_id, mint, !!asset, std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnSplTokenProgramAccount(
    std::string chain_id, std::string mint, bool in_user_assets, SplTokenProgramCallback callback,
    const std::optional<SolanaAccountInfo>& account, SolanaError error,
    const std::string& message) {
  // Covers two cases: a failed request, and a successful one that found no account at the mint
  // address. The second passes on kSuccess together with kUnknown, so callers have to look at the
  // program and not only at the error.
  if (!account) {
    std::move(callback).Run(mojom::SPLTokenProgram::kUnknown, error, message);
    return;
  }
  // On Solana, the owner of a mint account is the program that manages it. Any owner other than
  // the two token programs leaves kUnsupported, which is a definite answer: once stored, it is not
  // kUnknown, so the next lookup returns it from prefs without a request.
  mojom::SPLTokenProgram program = mojom::SPLTokenProgram::kUnsupported;
  if (account->owner == GetSplTokenProgramId(mojom::SPLTokenProgram::kToken)) {
    program = mojom::SPLTokenProgram::kToken;
  } else if (account->owner == GetSplTokenProgramId(mojom::SPLTokenProgram::kToken2022)) {
    program = mojom::SPLTokenProgram::kToken2022;
  }
  if (in_user_assets) {
    // The asset is read again instead of being carried along, since the user's list may have
    // changed while the request was under way. If it is no longer there, nothing is stored and the
    // caller still gets the program.
    if (mojom::BlockchainTokenPtr asset =
            GetUserAsset(prefs_, CoinType::kSol, chain_id, mint, "", false, false)) {
      SetUserAssetSplTokenProgram(prefs_, *asset, program);
    }
  }
  std::move(callback).Run(program, SolanaProviderError::kSuccess, std::string());
}

void JsonRpcService_ZelkoImpl::GetSolTokenMetadata(const std::string& chain_id,
                                                   const std::string& token_mint_address,
                                                   GetSolTokenMetadataCallback callback) {
  nft_metadata_fetcher_->GetSolTokenMetadata(chain_id, token_mint_address, std::move(callback));
}

void JsonRpcService_ZelkoImpl::IsSolanaBlockhashValid(const std::string& chain_id,
                                                      const std::string& blockhash,
                                                      const std::optional<std::string>& commitment,
                                                      IsSolanaBlockhashValidCallback callback) {
  // Only the three commitments of the Solana API are sent; anything else is
  // a caller's mistake answered as invalid parameters.
  const std::string level = commitment.value_or("processed");
  // A missing commitment has already become "processed", but a present empty string has not and is
  // refused here. The comparison is exact, so "Confirmed" is refused too.
  if (level != "processed" && level != "confirmed" && level != "finalized") {
    std::move(callback).Run(false, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  RequestInternal(MakeIsBlockhashValidRequest(blockhash, level), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kSol),
                  base::BindOnce(&AnswerSolana<bool, IsSolanaBlockhashValidCallback,
                                               decltype(&ReadBlockhashValid)>,
                                 std::move(callback), &ReadBlockhashValid));
}

// The core level asks only the classic SPL Token program.
void JsonRpcService_ZelkoImpl::GetSPLTokenBalances(const std::string& pubkey,
                                                   const std::string& chain_id,
                                                   GetSPLTokenBalancesCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kSol);
  if (!url.is_valid()) {
    std::move(callback).Run({}, SolanaProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // The "jsonParsed" encoding asks the node for decoded token data, which is what
  // ReadProgramBalances parses; the "base64" form used by GetSolanaTokenAccountsByOwner goes with
  // a different reader.
  RequestInternal(MakeGetTokenAccountsByOwnerRequest(
                      pubkey, "jsonParsed", GetSplTokenProgramId(mojom::SPLTokenProgram::kToken)),
                  true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetSPLTokenBalances,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetSPLTokenBalances(GetSPLTokenBalancesCallback callback,
                                                     APIRequestResult result) {
  // A list of one result goes through the same merge as the product level's two, so success and
  // error answers have the same form at both levels.
  std::vector<ProgramBalances> results;
  results.push_back(ReadProgramBalances(std::move(result)));
  MergeProgramBalances(std::move(callback), std::move(results));
}

void JsonRpcService_ZelkoImpl::GetAnkrTokensBalances(const std::string& account_address,
                                                     const std::vector<std::string>& chain_ids,
                                                     GetAnkrTokensBalancesCallback callback) {
  // With the feature off, the answer is kMethodNotFound and nothing is sent, so the account
  // address does not leave the browser.
  if (!base::FeatureList::IsEnabled(features::kZelkoWalletAnkrBalancesFeature)) {
    std::move(callback).Run({}, ProviderError::kMethodNotFound, NotSupported());
    return;
  }
  // Chain ids are matched exactly; unknown ones are left out, and the
  // request goes even when none is left.
  std::vector<std::string> blockchains;
  for (const std::string& chain_id : chain_ids) {
    // The iterator and end() come from separate calls, which is valid only while
    // GetAnkrBlockchains returns a reference to the same map every time. Order and duplicates are
    // kept: an id given twice is added twice.
    auto it = GetAnkrBlockchains().find(chain_id);
    if (it != GetAnkrBlockchains().end()) blockchains.push_back(it->second);
  }
  // This request goes directly to the request helper and not through RequestInternal, so the
  // service's timeout and body size limits have to be copied in here.
  api_request_helper::APIRequestOptions options;
  options.timeout = limits_.timeout;
  options.max_body_size = limits_.max_body_size;
  std::map<std::string, std::string> headers;
  // The services key is attached only when the URL belongs to the wallet proxy, so that pointing
  // ankr_url_ at another host does not send the key there.
  if (IsWalletProxyUrl(ankr_url_)) {
    headers = MakeZelkoServicesKeyHeaders();
  }
  api_request_helper_->Request("POST", ankr_url_,
                               MakeAnkrGetAccountBalanceRequest(account_address, blockchains),
                               "application/json",
                               base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetAnkrTokensBalances,
                                              weak_factory_.GetWeakPtr(), std::move(callback)),
                               headers, options, base::BindOnce([](const std::string& body) {
                                 // Turns the numbers under "result" into text before parsing, for
                                 // the same precision reason as the Solana conversions. Numbers
                                 // outside that path, such as the code of an error object, are not
                                 // covered.
                                 return ConvertAllNumbersToString(body, "/result");
                               }));
}

void JsonRpcService_ZelkoImpl::OnGetAnkrTokensBalances(GetAnkrTokensBalancesCallback callback,
                                                       APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run({}, ProviderError::kInternalError, InternalError());
    return;
  }
  // An account without balances still yields a list, though an empty one, and succeeds. Only a
  // missing list leads to the error parsing, which uses provider error codes and not the Solana
  // ones.
  std::optional<std::vector<mojom::AnkrAssetBalancePtr>> balances =
      ParseAnkrGetAccountBalanceResponse(result.value_body());
  if (!balances) {
    ProviderError code;
    std::string message;
    ParseErrorResult(result.value_body(), &code, &message);
    std::move(callback).Run({}, code, message);
    return;
  }
  // Adds the registry's price id, looked up by chain and contract address, to each balance in
  // place. Where the registry has none, the field stays as the parser left it.
  for (mojom::AnkrAssetBalancePtr& balance : *balances) {
    if (std::optional<std::string> id = BlockchainRegistry::GetInstance()->GetCoingeckoId(
            balance->asset->chain_id, balance->asset->contract_address)) {
      balance->asset->coingecko_id = *id;
    }
  }
  std::move(callback).Run(std::move(*balances), ProviderError::kSuccess, std::string());
}

namespace {

// Between 1 and 50 identifiers; Ethereum contracts in their checksum form.
std::optional<std::vector<mojom::NftIdentifierPtr>> CheckNftIdentifiers(
    mojom::CoinType coin, std::vector<mojom::NftIdentifierPtr> ids) {
  // With the limit of 50, a list of 50 passes while 0 or 51 are refused.
  if (ids.empty() || ids.size() > SimpleHashClient::kMaxIdentifiers) return std::nullopt;
  if (coin == mojom::CoinType::kEth) {
    for (mojom::NftIdentifierPtr& id : ids) {
      // One address that cannot be brought into checksum form refuses the whole list, not just its
      // own entry. The chain id is passed along because the checksum may depend on it. Identifiers
      // of other coins are returned unchanged.
      std::optional<std::string> checksum = GetChecksumAddress(id->contract_address, id->chain_id);
      if (!checksum) return std::nullopt;
      id->contract_address = *checksum;
    }
  }
  return ids;
}

}  // namespace

// The NFT data client lives at the product level.
void JsonRpcService_ZelkoImpl::GetNftMetadatas(CoinType, std::vector<mojom::NftIdentifierPtr>,
                                               GetNftMetadatasCallback callback) {
  std::move(callback).Run({}, kCoreLevelAnswer);
}

void JsonRpcService_ZelkoImpl::GetNftBalances(const std::string&,
                                              std::vector<mojom::NftIdentifierPtr>, CoinType,
                                              GetNftBalancesCallback callback) {
  std::move(callback).Run({}, kCoreLevelAnswer);
}

// ---------------------------------------------------------------------------
// Solana chain queries of the browser process.

void JsonRpcService_ZelkoImpl::SendSolanaTransaction(const std::string& chain_id,
                                                     const std::string& signed_transaction,
                                                     std::optional<SolanaSendOptions> send_options,
                                                     SolanaStringCallback callback) {
  // Only an empty transaction is refused locally; anything else is sent as given and judged by the
  // node, whose error then reaches the caller through OnSendSolanaTransaction.
  if (signed_transaction.empty()) {
    std::move(callback).Run(std::string(), SolanaProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeSendTransactionRequest(signed_transaction, send_options), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kSol),
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnSendSolanaTransaction,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnSendSolanaTransaction(SolanaStringCallback callback,
                                                       APIRequestResult result) {
  // Only the value type is named because this is a direct call, where the compiler deduces the
  // callback and reader types. The result is a plain string, so the request needs no number
  // conversion.
  AnswerSolana<std::string>(std::move(callback), &ParseSingleStringResult, std::move(result));
}

void JsonRpcService_ZelkoImpl::GetSolanaLatestBlockhash(const std::string& chain_id,
                                                        SolanaLatestBlockhashCallback callback) {
  // Takes the single LatestBlockhash that AnswerSolana delivers and passes its two fields to the
  // caller as separate arguments. The caller's callback is moved in, so after this statement only
  // the adapter can answer.
  auto split = base::BindOnce(
      [](SolanaLatestBlockhashCallback callback, const LatestBlockhash& latest,
         SolanaProviderError error, const std::string& message) {
        std::move(callback).Run(latest.blockhash, latest.last_valid_block_height, error, message);
      },
      std::move(callback));
  RequestInternal(MakeGetLatestBlockhashRequest(), true, GetNetworkURL(prefs_, chain_id, CoinType::kSol),
                  base::BindOnce(&AnswerSolana<LatestBlockhash, SolanaValueCallback<LatestBlockhash>,
                                               decltype(&ReadLatestBlockhash)>,
                                 std::move(split), &ReadLatestBlockhash),
                  ConvertAt("/result/value/lastValidBlockHeight"));
}

void JsonRpcService_ZelkoImpl::GetSolanaSignatureStatuses(
    const std::string& chain_id, const std::vector<std::string>& signatures,
    SolanaSignatureStatusesCallback callback) {
  // Slot and confirmations lie directly in each list element, hence the empty object path. Both
  // keys must be listed, or large values would lose precision when the body is parsed.
  RequestInternal(
      MakeGetSignatureStatusesRequest(signatures), true,
      GetNetworkURL(prefs_, chain_id, CoinType::kSol),
      base::BindOnce(&AnswerSolana<SignatureStatuses, SolanaSignatureStatusesCallback,
                                   decltype(&ReadSignatureStatuses)>,
                     std::move(callback), &ReadSignatureStatuses),
      ConvertInEveryElement("/result/value", "", {"slot", "confirmations"}));
}

void JsonRpcService_ZelkoImpl::GetSolanaAccountInfo(const std::string& chain_id,
                                                    const std::string& pubkey,
                                                    SolanaAccountInfoCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kSol);
  // An unknown network is an internal error here, while the balance queries call it
  // kInvalidParams. GetSPLTokenProgramByMint passes this code on to its callers, so changing it
  // changes their answers too.
  if (!url.is_valid()) {
    std::move(callback).Run(std::nullopt, SolanaProviderError::kInternalError, InternalError());
    return;
  }
  RequestInternal(MakeGetAccountInfoRequest(pubkey), true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetSolanaAccountInfo,
                                 weak_factory_.GetWeakPtr(), std::move(callback)),
                  base::BindOnce([](const std::string& body) {
                    // An account reply holds several large numbers, so a list of paths is
                    // converted in one go, unlike the single-path queries.
                    return ConvertMultiUint64ToString(AccountInfoNumberPaths(), body);
                  }));
}

void JsonRpcService_ZelkoImpl::OnGetSolanaAccountInfo(SolanaAccountInfoCallback callback,
                                                      APIRequestResult result) {
  // Here the value type is itself an optional, matching ReadAccountInfo, so a missing account
  // arrives as an empty optional with kSuccess.
  AnswerSolana<std::optional<SolanaAccountInfo>>(std::move(callback), &ReadAccountInfo,
                                                 std::move(result));
}

void JsonRpcService_ZelkoImpl::GetSolanaFeeForMessage(const std::string& chain_id,
                                                      const std::string& message,
                                                      SolanaUint64Callback callback) {
  // The decoding serves only as a check: the bytes are dropped and the original base64 text is
  // sent. Emptiness is tested separately because empty text decodes without an error.
  if (message.empty() || !base::Base64Decode(message)) {
    std::move(callback).Run(0, SolanaProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeJsonRpcRequest("getFeeForMessage", message), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kSol),
                  base::BindOnce(&AnswerSolana<uint64_t, SolanaUint64Callback, decltype(&ReadFee)>,
                                 std::move(callback), &ReadFee),
                  ConvertAt("/result/value"));
}

void JsonRpcService_ZelkoImpl::GetSolanaBlockHeight(const std::string& chain_id,
                                                    SolanaUint64Callback callback) {
  // Unlike the queries above, the block height is the result itself and not a "value" inside it,
  // which is why the conversion path is "/result".
  RequestInternal(MakeGetBlockHeightRequest(), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kSol),
                  base::BindOnce(&AnswerSolana<uint64_t, SolanaUint64Callback,
                                               decltype(&ReadBlockHeight)>,
                                 std::move(callback), &ReadBlockHeight),
                  ConvertAt("/result"));
}

void JsonRpcService_ZelkoImpl::GetSolanaTokenAccountsByOwner(const std::vector<uint8_t>& owner,
                                                             const std::string& chain_id,
                                                             SolanaAccountsCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kSol);
  if (!url.is_valid()) {
    std::move(callback).Run({}, SolanaProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // The owner comes as raw key bytes and is sent in base58, the form Solana uses for addresses.
  // The numbers to convert lie one level down in each element, under "account"; rentEpoch is an
  // unsigned 64-bit number that can go up to 2^64 - 1, far beyond what a double holds exactly.
  RequestInternal(
      MakeGetTokenAccountsByOwnerRequest(EncodeBase58(owner), "base64"), true, url,
      base::BindOnce(&AnswerSolana<std::vector<SolanaAccountInfo>, SolanaAccountsCallback,
                                   decltype(&ReadTokenAccounts)>,
                     std::move(callback), &ReadTokenAccounts),
      ConvertInEveryElement("/result/value", "/account", {"lamports", "rentEpoch"}));
}

// ---------------------------------------------------------------------------
// The product level: both token programs and the NFT data client.

void JsonRpcService::GetSPLTokenAccountBalance(const std::string& wallet_address,
                                               const std::string& token_mint_address,
                                               const std::string& chain_id,
                                               GetSPLTokenAccountBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs(), chain_id, CoinType::kSol);
  if (!url.is_valid()) {
    std::move(callback).Run(std::string(), 0, std::string(), SolanaProviderError::kInvalidParams,
                            InvalidParams());
    return;
  }
  // The token program has to be known before the account address can be derived, so this is the
  // first of two steps. The endpoint found above is carried along, and the second step uses it
  // without reading prefs again.
  GetSPLTokenProgramByMint(
      chain_id, token_mint_address,
      base::BindOnce(&JsonRpcService::OnSplTokenProgramForBalance, weak_factory_.GetWeakPtr(),
                     wallet_address, token_mint_address, url, std::move(callback)));
}

void JsonRpcService::OnSplTokenProgramForBalance(std::string wallet_address, std::string mint,
                                                 GURL endpoint,
                                                 GetSPLTokenAccountBalanceCallback callback,
                                                 mojom::SPLTokenProgram program, SolanaError,
                                                 const std::string&) {
  std::optional<std::string> token_account;
  // The lookup's error and message are ignored; the program alone decides. Both kUnknown and
  // kUnsupported leave the account unset and end as an internal error below.
  if (program == mojom::SPLTokenProgram::kToken || program == mojom::SPLTokenProgram::kToken2022) {
    // The program is part of the derivation, so one wallet and mint give a different address under
    // each program. With the wrong one, the node would find no account and
    // AnswerTokenAccountBalance would report "0" for a wallet that holds the token.
    token_account = GetAssociatedTokenAccount(mint, wallet_address,
                                              program == mojom::SPLTokenProgram::kToken
                                                  ? SolanaTokenProgram::kSplToken
                                                  : SolanaTokenProgram::kSplToken2022);
  }
  if (!token_account) {
    std::move(callback).Run(std::string(), 0, std::string(), SolanaProviderError::kInternalError,
                            InternalError());
    return;
  }
  RequestInternal(MakeJsonRpcRequest("getTokenAccountBalance", *token_account), true, endpoint,
                  base::BindOnce(&JsonRpcService::OnGetSPLTokenAccountBalance,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

void JsonRpcService::GetSPLTokenBalances(const std::string& pubkey, const std::string& chain_id,
                                         GetSPLTokenBalancesCallback callback) {
  const GURL url = GetNetworkURL(prefs(), chain_id, CoinType::kSol);
  if (!url.is_valid()) {
    std::move(callback).Run({}, SolanaProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // Both token programs are asked at once; the merge waits for the two and
  // takes them in the order their replies came.
  auto barrier = base::BarrierCallback<ProgramBalances>(
      2, base::BindOnce(&MergeProgramBalances, std::move(callback)));
  // The number of programs in this list must equal the 2 given to the barrier. With a higher count
  // than requests, the merge would wait for a result that never comes and the caller would get no
  // answer.
  for (mojom::SPLTokenProgram program :
       {mojom::SPLTokenProgram::kToken, mojom::SPLTokenProgram::kToken2022}) {
    RequestInternal(
        MakeGetTokenAccountsByOwnerRequest(pubkey, "jsonParsed", GetSplTokenProgramId(program)),
        true, url,
        base::BindOnce(&JsonRpcService::OnGetSPLTokenBalancesOfProgram, weak_factory_.GetWeakPtr(),
                       base::BindOnce(
                           [](base::RepeatingCallback<void(ProgramBalances)> barrier,
                              APIRequestResult result) {
                             // Runs for failed replies as well, since ReadProgramBalances turns
                             // them into results; otherwise one failure would keep the merge
                             // waiting.
                             barrier.Run(ReadProgramBalances(std::move(result)));
                           },
                           barrier)));
  }
}

void JsonRpcService::OnGetSPLTokenBalancesOfProgram(base::OnceCallback<void(APIRequestResult)> read,
                                                    APIRequestResult result) {
  // This step exists so that the reply is bound to the service's weak pointer: the wrapped
  // callback holds only the barrier and could not tell that the service is gone.
  std::move(read).Run(std::move(result));
}

void JsonRpcService::GetNftMetadatas(CoinType coin,
                                     std::vector<mojom::NftIdentifierPtr> nft_identifiers,
                                     GetNftMetadatasCallback callback) {
  std::optional<std::vector<mojom::NftIdentifierPtr>> ids =
      CheckNftIdentifiers(coin, std::move(nft_identifiers));
  // The identifiers were moved into the check, so from here on only the returned list may be used;
  // it also carries the checksum form of the addresses.
  if (!ids) {
    std::move(callback).Run({}, InvalidParams());
    return;
  }
  simple_hash_client_->FetchNftMetadata(
      coin, std::move(*ids),
      base::BindOnce(
          [](GetNftMetadatasCallback callback, std::vector<mojom::NftMetadataPtr> metadata) {
            // The client reports no separate error, and at least one identifier was asked for, so
            // an empty list is taken as a failure.
            if (metadata.empty()) {
              std::move(callback).Run({}, InternalError());
              return;
            }
            std::move(callback).Run(std::move(metadata), std::string());
          },
          std::move(callback)));
}

void JsonRpcService::GetNftBalances(const std::string& wallet_address,
                                    std::vector<mojom::NftIdentifierPtr> nft_identifiers,
                                    CoinType coin, GetNftBalancesCallback callback) {
  std::optional<std::vector<mojom::NftIdentifierPtr>> ids =
      CheckNftIdentifiers(coin, std::move(nft_identifiers));
  if (!ids) {
    std::move(callback).Run({}, InvalidParams());
    return;
  }
  simple_hash_client_->FetchNftBalances(
      wallet_address, std::move(*ids), coin,
      base::BindOnce(
          [](GetNftBalancesCallback callback, std::vector<uint64_t> balances) {
            // Unlike the metadata answer, an empty list is passed on with no error text, so
            // callers that need a balance for each identifier have to check the size.
            std::move(callback).Run(balances, std::string());
          },
          std::move(callback)));
}

}  // namespace talvex_wallet
