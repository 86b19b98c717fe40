// Readers of Solana RPC replies that the name resolution and the account
// queries share. The 64-bit numbers of an account ("lamports",
// "rentEpoch") are expected as decimal texts: the callers rewrite them
// before the body is parsed, so none loses digits.
//
// Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_RESPONSE_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_RESPONSE_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

struct SolanaAccountInfo {
  uint64_t lamports = 0;
  std::string owner;  // base58
  std::string data;   // base64
  bool executable = false;
  uint64_t rent_epoch = 0;
};

// One entry of a "getSignatureStatuses" reply.
struct SolanaSignatureStatus {
  uint64_t slot = 0;
  uint64_t confirmations = 0;
  std::string err;  // the JSON text of the chain's error object
  std::string confirmation_status;
  bool operator==(const SolanaSignatureStatus&) const = default;
};

// The paths of "getAccountInfo" replies, and of the first account of a
// "getProgramAccounts" reply, whose numbers are rewritten as texts before
// parsing.
const std::vector<std::string>& AccountInfoNumberPaths();
const std::vector<std::string>& ProgramAccountNumberPaths();

// The parsers below take the parsed reply (its numbers already rewritten as
// texts where the callers rewrite them) and fail on a reply without a
// result of the expected kind. They say nothing of the chain's error
// object, which the JSON-RPC service reads on its own.

// "getBalance": "value" as decimal text.
[[nodiscard]] bool ParseGetBalance(const base::Value& reply, uint64_t* lamports);
// "getFeeForMessage": "value" as decimal text; null reads as 0.
[[nodiscard]] bool ParseGetFeeForMessage(const base::Value& reply, uint64_t* fee);
// "getBlockHeight": the result itself as decimal text.
[[nodiscard]] bool ParseGetBlockHeight(const base::Value& reply, uint64_t* block_height);
// "getLatestBlockhash": a non-empty "blockhash" and "lastValidBlockHeight".
[[nodiscard]] bool ParseGetLatestBlockhash(const base::Value& reply, std::string* blockhash,
                                           uint64_t* last_valid_block_height);
// A "tokenAmount" object: "amount" text, "decimals" 0 to 255,
// "uiAmountString" text; the mint is left empty.
zelko_wallet::mojom::SPLTokenAmountPtr ParseTokenAmount(const base::Value::Dict& token_amount);
// "getTokenAccountBalance".
[[nodiscard]] bool ParseGetTokenAccountBalance(const base::Value& reply, std::string* amount,
                                               uint8_t* decimals,
                                               std::string* ui_amount_string);
// "getTokenAccountsByOwner" of the "jsonParsed" form: the balances of the
// accounts that hold some ("0" and "" are left out); none when any element
// is malformed.
std::optional<std::vector<zelko_wallet::mojom::SPLTokenAmountPtr>> ParseGetTokenAccountsByOwner(
    const base::Value& reply);
// "getTokenAccountsByOwner" of the "base64" form: every element's
// "account"; one malformed element fails the whole reply.
[[nodiscard]] bool ParseGetTokenAccountsByOwnerBase64(const base::Value& reply,
                                                      std::vector<SolanaAccountInfo>* accounts);
// "getSignatureStatuses": one entry per element of the reply's list, in
// its order, so that entries match the signatures asked by position; a
// malformed element gives an empty entry.
[[nodiscard]] bool ParseGetSignatureStatuses(
    const base::Value& reply, std::vector<std::optional<SolanaSignatureStatus>>* statuses);

// An account object: "lamports" and "rentEpoch" decimal texts, "owner"
// text, "data" [base64 text, "base64"] with valid base64, "executable".
std::optional<SolanaAccountInfo> ParseSolanaAccountInfo(const base::Value::Dict& account);

// "getAccountInfo": false when the reply is not a valid answer; true with
// `info` unset when the account does not exist ("value" null).
[[nodiscard]] bool ParseSolanaGetAccountInfo(const base::Value& response,
                                             std::optional<SolanaAccountInfo>* info);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_RESPONSE_PARSER_H_
