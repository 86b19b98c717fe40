/*
 * Builds each request body by filling a list of positional parameters and passing it, with the
 * method name, through Envelope to MakeJsonRpcEnvelope, which writes the text. Nodes read the
 * parameters by position, so the order of the Append calls is part of each request. Only the
 * "sendTransaction" body takes a second pass over the finished text, to turn its quoted retry
 * count into a bare number. No state is kept between calls.
 */
#include "components/talvex_wallet/browser/solana_requests.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/engine/json_converters.h"

namespace talvex_wallet {
namespace {

base::Value::Dict OneMember(const char* key, base::Value value) {
  base::Value::Dict dict;
  dict.Set(key, std::move(value));
  return dict;
}

// An empty list still writes "params":[], which the requests without parameters rely on.
std::string Envelope(const char* method, base::Value::List params) {
  return MakeJsonRpcEnvelope(method, base::Value(std::move(params)));
}

}  // namespace

std::string MakeSendTransactionRequest(const std::string& signed_transaction,
                                       const std::optional<SolanaSendOptions>& options) {
  base::Value::Dict config;
  config.Set("encoding", "base64");
  if (options) {
    // Written as text first: the dictionary cannot hold a full 64-bit
    // number, so the text becomes an exact JSON number afterwards.
    if (options->max_retries) {
      config.Set("maxRetries", base::NumberToString(*options->max_retries));
    }
    if (options->preflight_commitment) {
      config.Set("preflightCommitment", *options->preflight_commitment);
    }
    // Tests whether the option is set, not whether it is true: an explicit false is sent as false,
    // an unset one leaves the member out.
    if (options->skip_preflight) config.Set("skipPreflight", *options->skip_preflight);
  }
  base::Value::List params;
  params.Append(signed_transaction);
  params.Append(std::move(config));
  // For a count of 3 the body now holds "maxRetries":"3", which the conversion turns into
  // "maxRetries":3. The path counts from the body's root: index 1 of "params" is the config
  // appended second, so moving it means changing the path.
  std::string body = Envelope("sendTransaction", std::move(params));
  // The member is absent or a decimal text written just above, so the
  // conversion cannot fail; the body is kept should it ever.
  return ConvertStringToUint64("/params/1/maxRetries", body, MissingValue::kKeepDocument)
      .value_or(body);
}

std::string MakeGetLatestBlockhashRequest() {
  return Envelope("getLatestBlockhash", base::Value::List());
}

std::string MakeGetBlockHeightRequest() { return Envelope("getBlockHeight", base::Value::List()); }

std::string MakeGetSignatureStatusesRequest(const std::vector<std::string>& signatures) {
  // The signatures form one nested list, in the caller's order and with duplicates kept, because
  // ParseGetSignatureStatuses returns its entries by position.
  base::Value::List list;
  for (const std::string& signature : signatures) list.Append(signature);
  base::Value::List params;
  params.Append(std::move(list));
  params.Append(OneMember("searchTransactionHistory", base::Value(true)));
  return Envelope("getSignatureStatuses", std::move(params));
}

std::string MakeGetAccountInfoRequest(const std::string& address) {
  base::Value::List params;
  params.Append(address);
  // ParseSolanaAccountInfo refuses data in any encoding but this one.
  params.Append(OneMember("encoding", base::Value("base64")));
  return Envelope("getAccountInfo", std::move(params));
}

std::string MakeGetTokenAccountsByOwnerRequest(const std::string& owner,
                                               const std::string& encoding) {
  // The classic SPL Token program, asked when no program is named.
  return MakeGetTokenAccountsByOwnerRequest(owner, encoding, kSplTokenProgramId);
}

std::string MakeGetTokenAccountsByOwnerRequest(const std::string& owner,
                                               const std::string& encoding,
                                               const std::string& program_id) {
  base::Value::List params;
  params.Append(owner);
  // The filter and the encoding stay two separate objects, since the method takes them as its
  // second and third parameters.
  params.Append(OneMember("programId", base::Value(program_id)));
  params.Append(OneMember("encoding", base::Value(encoding)));
  return Envelope("getTokenAccountsByOwner", std::move(params));
}

std::string MakeIsBlockhashValidRequest(const std::string& blockhash,
                                        const std::optional<std::string>& commitment) {
  base::Value::List params;
  params.Append(blockhash);
  // Only an unset commitment becomes "processed"; an empty string is sent as it stands.
  params.Append(OneMember("commitment", base::Value(commitment.value_or("processed"))));
  return Envelope("isBlockhashValid", std::move(params));
}

}  // namespace talvex_wallet
