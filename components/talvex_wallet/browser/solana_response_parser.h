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

namespace talvex_wallet {

struct SolanaAccountInfo {
  uint64_t lamports = 0;
  std::string owner;  // base58
  std::string data;   // base64
  bool executable = false;
  uint64_t rent_epoch = 0;
};

// The paths of "getAccountInfo" replies whose numbers are rewritten as
// texts before parsing.
const std::vector<std::string>& AccountInfoNumberPaths();

// An account object: "lamports" and "rentEpoch" decimal texts, "owner"
// text, "data" [base64 text, "base64"] with valid base64, "executable".
std::optional<SolanaAccountInfo> ParseSolanaAccountInfo(const base::Value::Dict& account);

// "getAccountInfo": false when the reply is not a valid answer; true with
// `info` unset when the account does not exist ("value" null).
[[nodiscard]] bool ParseSolanaGetAccountInfo(const base::Value& response,
                                             std::optional<SolanaAccountInfo>* info);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_RESPONSE_PARSER_H_
