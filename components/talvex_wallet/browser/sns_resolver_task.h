// Resolves one ".sol" name of the Solana Name Service on Solana mainnet,
// either to a wallet address or to a URL. Every account it needs (the
// name account, the tokenized-name mint, the record accounts) is derived
// here; the chain is only asked to read them, one request at a time, and
// each record is checked against the name's owner before it counts.
//
// Address: the single holder of the tokenized name, else the first valid
// "SOL" record (version 2, then 1), else the owner of the name account.
// URL: the first valid "url" or "IPFS" record (version 2 first).
//
// Lives on the JSON-RPC service's sequence; the service owns it and
// destroys it in the done callback.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SNS_RESOLVER_TASK_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SNS_RESOLVER_TASK_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

namespace talvex_wallet {

using SolanaKey = std::array<uint8_t, 32>;

enum class SnsTaskKind { kWalletAddress = 0, kUrl = 1 };

struct SnsTaskResult {
  std::vector<uint8_t> address;  // 32 bytes, or empty for a URL
  GURL url;                      // invalid for an address
};

struct SnsTaskError {
  zelko_wallet::mojom::SolanaProviderError code;
  std::string message;
};

// The layout of an SPL Name Service account.
struct NameRegistryState {
  SolanaKey parent_name{};
  SolanaKey owner{};
  SolanaKey class_name{};
  std::vector<uint8_t> data;
};
std::optional<NameRegistryState> ParseNameRegistryState(std::span<const uint8_t> bytes);

// A version-2 record's data. Only Solana ids (kind 1) are kept; other kinds
// leave zero bytes.
struct SnsRecordV2 {
  uint16_t staleness_validation = 0;
  uint16_t roa_validation = 0;
  SolanaKey staleness_id{};
  SolanaKey roa_id{};
  std::vector<uint8_t> content;
};
std::optional<SnsRecordV2> ParseSnsRecordV2(std::span<const uint8_t> data);

// The key of a name's account: "sol" is the root; two or three labels
// under "sol" derive from their parent; anything else gives none.
std::optional<SolanaKey> GetDomainKey(std::string_view name);

class SnsResolverTask {
 public:
  using DoneCallback = base::OnceCallback<void(SnsResolverTask*, std::optional<SnsTaskResult>,
                                               std::optional<SnsTaskError>)>;
  using APIRequestResult = api_request_helper::APIRequestResult;

  // `api_request_helper` must outlive the task.
  SnsResolverTask(DoneCallback done_callback,
                  api_request_helper::APIRequestHelper* api_request_helper, std::string domain,
                  GURL network_url, SnsTaskKind task_kind,
                  api_request_helper::APIRequestOptions request_options);
  SnsResolverTask(const SnsResolverTask&) = delete;
  SnsResolverTask& operator=(const SnsResolverTask&) = delete;
  ~SnsResolverTask();

  const std::string& domain() const { return domain_; }

  void ScheduleWorkOnTask();

 private:
  enum class RecordVersion { kV1 = 1, kV2 = 2 };
  struct SnsRecord {
    std::string name;
    RecordVersion version;
    SolanaKey key{};
  };
  using ReplyHandler = void (SnsResolverTask::*)(APIRequestResult);

  void WorkOnTask();
  bool PrepareKeys();
  void FetchAccountInfo(const SolanaKey& key, ReplyHandler handler);
  void FetchNftOwner();
  void FetchNextRecord();
  void OnFetchDomainRegistryState(APIRequestResult result);
  void OnFetchNftMint(APIRequestResult result);
  void OnFetchNftOwner(APIRequestResult result);
  void OnFetchNextRecord(APIRequestResult result);
  void CheckRecord(const SnsRecord& record, const NameRegistryState& state);
  // The task's answer: a 32-byte address, or the URL a name points at.
  void SetAddressResult(std::span<const uint8_t> address);
  void SetUrlResult(GURL url);
  void RequestInternal(const std::string& payload, ReplyHandler handler,
                       std::vector<std::string> number_paths);
  // Reads an account reply; false (and the error set) when it does not read.
  bool ReadAccount(const APIRequestResult& result, std::optional<std::vector<uint8_t>>* data);
  void SetError(zelko_wallet::mojom::SolanaProviderError code);
  void SetErrorFromReply(const APIRequestResult& result);

  SEQUENCE_CHECKER(sequence_checker_);

  DoneCallback done_callback_;
  raw_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  std::string domain_;
  GURL network_url_;
  SnsTaskKind task_kind_;
  api_request_helper::APIRequestOptions request_options_;
  bool keys_prepared_ = false;
  SolanaKey domain_address_{};
  SolanaKey nft_mint_address_{};
  std::vector<SnsRecord> records_;
  size_t current_record_ = 0;
  bool nft_owner_settled_ = false;
  std::optional<SolanaKey> nft_owner_;
  bool nft_mint_valid_ = false;
  std::optional<NameRegistryState> domain_registry_state_;
  std::optional<SnsTaskResult> task_result_;
  std::optional<SnsTaskError> task_error_;
  base::WeakPtrFactory<SnsResolverTask> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SNS_RESOLVER_TASK_H_
