// Bodies of the Solana JSON-RPC requests the wallet sends: compact JSON,
// the envelope's members "id", "jsonrpc", "method", "params" and every
// nested object's members in ascending order of their names. The callers
// (the JSON-RPC service, the name resolver) post them; nothing here checks
// the addresses, signatures or transactions it writes.
//
// Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_REQUESTS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_REQUESTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvex_wallet {

// The node's options of "sendTransaction"; absent members are not sent.
struct SolanaSendOptions {
  std::optional<uint64_t> max_retries;
  std::optional<std::string> preflight_commitment;
  std::optional<bool> skip_preflight;
};

// [transaction, {"encoding":"base64", ...options}], the retry count an
// exact JSON number.
std::string MakeSendTransactionRequest(const std::string& signed_transaction,
                                       const std::optional<SolanaSendOptions>& options);
std::string MakeGetLatestBlockhashRequest();
std::string MakeGetBlockHeightRequest();
// [[signatures...], {"searchTransactionHistory":true}]
std::string MakeGetSignatureStatusesRequest(const std::vector<std::string>& signatures);
// [address, {"encoding":"base64"}]
std::string MakeGetAccountInfoRequest(const std::string& address);
// [owner, {"programId": program}, {"encoding": encoding}]; `encoding` is
// "base58", "base64" or "jsonParsed".
std::string MakeGetTokenAccountsByOwnerRequest(const std::string& owner,
                                               const std::string& encoding);
std::string MakeGetTokenAccountsByOwnerRequest(const std::string& owner,
                                               const std::string& encoding,
                                               const std::string& program_id);
// [blockhash, {"commitment": commitment or "processed"}]; a commitment is
// "processed", "confirmed" or "finalized".
std::string MakeIsBlockhashValidRequest(const std::string& blockhash,
                                        const std::optional<std::string>& commitment);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_REQUESTS_H_
