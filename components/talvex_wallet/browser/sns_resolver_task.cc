/*
 * Runs the lookup as a state machine: WorkOnTask looks at which members are filled in, then either
 * starts the one request still needed or stores an outcome, and the reply handlers fill in their
 * part and call WorkOnTask again. The order is keys, name account, tokenized-name mint, its
 * holder, then the records in list order. A stored result or error ends the run on the next pass,
 * through the done callback. The free functions parse account bytes and derive addresses and touch
 * no task state. ScheduleWorkOnTask has to be called once to start; after that the task drives
 * itself.
 */
#include "components/talvex_wallet/browser/sns_resolver_task.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/solana_requests.h"
#include "components/talvex_wallet/browser/solana_response_parser.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

constexpr char kNameServiceProgram[] = "namesLPneVptA9Z5rqUDD9tMTWEJwofgaYwp8cawRkX";
constexpr char kSolRootAuthority[] = "58PwtjSDuFHuUkYjH9BYnnQKHfwo9reZhC2zMJv9JPkx";
constexpr char kNameTokenizerProgram[] = "nftD3vbNkNqfj2Sd3HZwbpw4BxxKWr4AjGb9X38JeZk";
constexpr char kRecordV2Class[] = "2pMnqHvei2N5oDcVGCRdZx48gqti199wr5CsyTTafsbo";
constexpr char kHashPrefix[] = "SPL Name Service";
constexpr char kMintSeed[] = "tokenized_name";
// Byte sizes of the SPL Token mint and token account layouts. The mint reply must match the first
// exactly; the second is both a filter in the holder query and a check on the account that comes
// back.
constexpr size_t kMintSize = 82;
constexpr size_t kTokenAccountSize = 165;

// Accepts only text that decodes to exactly 32 bytes; the size test keeps the copy within the
// fixed array.
std::optional<SolanaKey> KeyFromBase58(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = DecodeBase58(text, 32);
  if (!bytes || bytes->size() != 32) return std::nullopt;
  SolanaKey key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

// Reads the first 32 bytes and ignores the rest, so an open-ended subspan will do, but the caller
// must have checked that 32 bytes are there.
SolanaKey KeyFromSpan(std::span<const uint8_t> bytes) {
  SolanaKey key;
  std::copy_n(bytes.begin(), 32, key.begin());
  return key;
}

// Joins the parts without separators: for "a.sol" the hashed text is "SPL Name Servicea". The
// appends go by the length of the view, so a prefix made of a single zero byte is kept.
std::vector<uint8_t> GetHashedName(std::string_view prefix, std::string_view name) {
  std::string text = kHashPrefix;
  text.append(prefix);
  text.append(name);
  std::array<uint8_t, 32> digest =
      Sha256(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return {digest.begin(), digest.end()};
}

// The order of the seeds is part of the derivation: the same seeds in another order lead to a
// different address.
std::optional<SolanaKey> DerivedKey(std::vector<std::vector<uint8_t>> seeds,
                                    std::string_view program) {
  std::optional<std::string> address = FindProgramDerivedAddress(seeds, program);
  if (!address) return std::nullopt;
  return KeyFromBase58(*address);
}

// Class and parent take up 32 bytes each in the seeds even when they are all zero. A missing
// parent comes back as none, which lets GetDomainKey pass in its recursive result without testing
// it.
std::optional<SolanaKey> GetNameAccountKey(std::vector<uint8_t> hashed_name,
                                           const SolanaKey& class_key,
                                           const std::optional<SolanaKey>& parent) {
  if (!parent) return std::nullopt;
  return DerivedKey({std::move(hashed_name), {class_key.begin(), class_key.end()},
                     {parent->begin(), parent->end()}},
                    kNameServiceProgram);
}

// Writes `bytes` only on success, so on false the caller's vector is unchanged.
bool IsBase64AccountOfSize(const std::string& data, size_t size,
                           std::vector<uint8_t>* bytes) {
  std::optional<std::vector<uint8_t>> decoded = base::Base64Decode(data);
  if (!decoded || decoded->size() != size) return false;
  *bytes = std::move(*decoded);
  return true;
}

// Needs at least 8 bytes. The lowest byte comes first: 01 followed by seven zero bytes reads as 1.
// The cast has to come before the shift, since shifting a 32-bit int by 32 or more is undefined.
uint64_t ReadUint64Le(std::span<const uint8_t> bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return value;
}

// Size of an id of a validation kind; none for an unknown kind.
std::optional<size_t> IdSize(uint16_t kind) {
  switch (kind) {
    case 0:
      return 0;
    // Kinds 1 and 3 are equally long, but ParseSnsRecordV2 copies the id for kind 1 alone; for
    // kinds 2 and 3 the size only serves to step over it.
    case 1:
    case 3:
      return 32;
    case 2:
      return 20;
  }
  return std::nullopt;
}

}  // namespace

std::optional<NameRegistryState> ParseNameRegistryState(std::span<const uint8_t> bytes) {
  // Three keys of 32 bytes make the 96-byte header. An account of exactly 96 bytes is accepted and
  // has empty data.
  if (bytes.size() < 96) return std::nullopt;
  NameRegistryState state;
  state.parent_name = KeyFromSpan(bytes.subspan(0, 32));
  state.owner = KeyFromSpan(bytes.subspan(32, 32));
  state.class_name = KeyFromSpan(bytes.subspan(64, 32));
  state.data.assign(bytes.begin() + 96, bytes.end());
  return state;
}

// An 8-byte little-endian header (two 16-bit kinds, a 32-bit content length) is followed by the
// staleness id, the roa id and the content. With both kinds 1 and a 32-byte content, the data is 8
// + 32 + 32 + 32 = 104 bytes.
std::optional<SnsRecordV2> ParseSnsRecordV2(std::span<const uint8_t> data) {
  if (data.size() < 8) return std::nullopt;
  SnsRecordV2 record;
  record.staleness_validation = static_cast<uint16_t>(data[0] | (data[1] << 8));
  record.roa_validation = static_cast<uint16_t>(data[2] | (data[3] << 8));
  const uint32_t content_length = static_cast<uint32_t>(data[4]) | (data[5] << 8) |
                                  (data[6] << 16) | (static_cast<uint32_t>(data[7]) << 24);
  std::optional<size_t> staleness_size = IdSize(record.staleness_validation);
  std::optional<size_t> roa_size = IdSize(record.roa_validation);
  // Without the length of an id the start of the next part is unknown, so an unknown kind rejects
  // the whole record.
  if (!staleness_size || !roa_size) return std::nullopt;
  size_t offset = 8;
  // `offset` is at most the data size here and below, so the unsigned subtraction cannot wrap.
  // Each size test must stay ahead of the KeyFromSpan call that relies on it.
  if (data.size() - offset < *staleness_size) return std::nullopt;
  if (record.staleness_validation == 1) record.staleness_id = KeyFromSpan(data.subspan(offset));
  offset += *staleness_size;
  if (data.size() - offset < *roa_size) return std::nullopt;
  if (record.roa_validation == 1) record.roa_id = KeyFromSpan(data.subspan(offset));
  offset += *roa_size;
  // The declared length must match exactly: missing and trailing bytes both reject the record.
  if (data.size() - offset != content_length) return std::nullopt;
  record.content.assign(data.begin() + offset, data.end());
  return record;
}

// Recurses from the leftmost label towards the root: "a.b.sol" hashes "a" with a zero-byte prefix
// under the key of "b.sol", which in turn hashes "b" without a prefix under the key of "sol". A
// name with another ending gets down to a single label that is not "sol" and gives none.
std::optional<SolanaKey> GetDomainKey(std::string_view name) {
  if (name == "sol") return KeyFromBase58(kSolRootAuthority);
  const size_t dots = std::count(name.begin(), name.end(), '.');
  // The limit on dots also bounds the recursion. The leading-dot test catches empty inner labels
  // too: "a..sol" recurses into ".sol" and fails there.
  if (name.empty() || dots == 0 || dots >= 3 || name.front() == '.') return std::nullopt;
  const size_t dot = name.find('.');
  // The explicit length matters: a view built from the literal alone would stop at the zero byte
  // and be empty, and a subdomain label would then hash like a top-level one.
  const std::string_view prefix = dots == 2 ? std::string_view("\0", 1) : std::string_view();
  return GetNameAccountKey(GetHashedName(prefix, name.substr(0, dot)), SolanaKey{},
                           GetDomainKey(name.substr(dot + 1)));
}

SnsResolverTask::SnsResolverTask(DoneCallback done_callback,
                                 api_request_helper::APIRequestHelper* api_request_helper,
                                 std::string domain, GURL network_url, SnsTaskKind task_kind,
                                 api_request_helper::APIRequestOptions request_options)
    : done_callback_(std::move(done_callback)),
      api_request_helper_(api_request_helper),
      domain_(std::move(domain)),
      network_url_(std::move(network_url)),
      task_kind_(task_kind),
      request_options_(std::move(request_options)) {}

SnsResolverTask::~SnsResolverTask() = default;

// Posting lets the caller return before any work or the done callback runs. The weak pointer drops
// the step if the task is destroyed first.
void SnsResolverTask::ScheduleWorkOnTask() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&SnsResolverTask::WorkOnTask, weak_ptr_factory_.GetWeakPtr()));
}

void SnsResolverTask::WorkOnTask() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The done callback destroys this task: nothing may follow it.
  if (task_result_) {
    std::move(done_callback_).Run(this, std::move(task_result_), std::nullopt);
    return;
  }
  if (task_error_) {
    std::move(done_callback_).Run(this, std::nullopt, std::move(task_error_));
    return;
  }
  // 2.
  if (!keys_prepared_ && !PrepareKeys()) {
    SetError(mojom::SolanaProviderError::kInvalidParams);
    ScheduleWorkOnTask();
    return;
  }
  // 3.
  if (!domain_registry_state_) {
    FetchAccountInfo(domain_address_, &SnsResolverTask::OnFetchDomainRegistryState);
    return;
  }
  // 4.
  if (!nft_owner_settled_) {
    // This stage can take two passes: the first reads the mint, and only a valid mint leads to a
    // second that asks for the holder. Settling without an owner is a normal outcome, meaning no
    // holder takes precedence.
    if (!nft_mint_valid_) {
      FetchAccountInfo(nft_mint_address_, &SnsResolverTask::OnFetchNftMint);
    } else {
      FetchNftOwner();
    }
    return;
  }
  // 5. and 6.
  if (task_kind_ == SnsTaskKind::kWalletAddress && nft_owner_) {
    SetAddressResult(*nft_owner_);
  } else if (current_record_ < records_.size()) {
    FetchNextRecord();
    return;
  } else if (task_kind_ == SnsTaskKind::kWalletAddress) {
    const SolanaKey& owner = domain_registry_state_->owner;
    SetAddressResult(owner);
  } else {
    // A URL has nothing to fall back on, unlike an address, so running out of records is an error.
    SetError(mojom::SolanaProviderError::kInternalError);
  }
  ScheduleWorkOnTask();
}

// The order of `records_` is the order of precedence, since they are fetched in turn and the first
// to give a result ends the task. `keys_prepared_` is set last, so a failure midway leaves it
// false.
bool SnsResolverTask::PrepareKeys() {
  std::optional<SolanaKey> domain_key = GetDomainKey(domain_);
  if (!domain_key) return false;
  domain_address_ = *domain_key;
  // sizeof counts the literal's terminating zero; the - 1 keeps it out of the seed, where it would
  // change the derived address.
  std::optional<SolanaKey> mint = DerivedKey(
      {std::vector<uint8_t>(kMintSeed, kMintSeed + sizeof(kMintSeed) - 1),
       {domain_address_.begin(), domain_address_.end()}},
      kNameTokenizerProgram);
  if (!mint) return false;
  nft_mint_address_ = *mint;
  if (task_kind_ == SnsTaskKind::kWalletAddress) {
    records_ = {{"SOL", RecordVersion::kV2}, {"SOL", RecordVersion::kV1}};
  } else {
    records_ = {{"url", RecordVersion::kV2},
                {"IPFS", RecordVersion::kV2},
                {"url", RecordVersion::kV1},
                {"IPFS", RecordVersion::kV1}};
  }
  // Dereferenced without a test, so the constant must remain base58 text of exactly 32 bytes.
  const SolanaKey v2_class = *KeyFromBase58(kRecordV2Class);
  for (SnsRecord& record : records_) {
    const bool v2 = record.version == RecordVersion::kV2;
    // The version enters the derivation twice, as the byte in front of the record name and through
    // the class key, so "SOL" in version 1 and "SOL" in version 2 are separate accounts.
    const char prefix = v2 ? 2 : 1;
    std::optional<SolanaKey> key =
        GetNameAccountKey(GetHashedName(std::string_view(&prefix, 1), record.name),
                          v2 ? v2_class : SolanaKey{}, domain_address_);
    if (!key) return false;
    record.key = *key;
  }
  current_record_ = 0;
  keys_prepared_ = true;
  return true;
}

// base::Value has no 64-bit integer, so the numbers at `number_paths` are rewritten as strings in
// the body before it is parsed. The handler is bound to a weak pointer: a reply arriving after the
// task is gone is dropped.
void SnsResolverTask::RequestInternal(const std::string& payload, ReplyHandler handler,
                                      std::vector<std::string> number_paths) {
  api_request_helper_->Request(
      "POST", network_url_, payload, "application/json",
      base::BindOnce(handler, weak_ptr_factory_.GetWeakPtr()),
      MakeCommonJsonRpcHeaders(payload, network_url_), request_options_,
      base::BindOnce(
          [](std::vector<std::string> paths, const std::string& body) {
            return ConvertMultiUint64ToString(paths, body);
          },
          std::move(number_paths)));
}

void SnsResolverTask::FetchAccountInfo(const SolanaKey& key, ReplyHandler handler) {
  RequestInternal(MakeGetAccountInfoRequest(EncodeBase58(key)), handler,
                  AccountInfoNumberPaths());
}

void SnsResolverTask::FetchNftOwner() {
  // The token account holding exactly the one token of the name's mint.
  base::Value::Dict by_mint;
  by_mint.Set("bytes", EncodeBase58(nft_mint_address_));
  by_mint.Set("offset", 0);
  base::Value::Dict by_amount;
  // In base58 "2" is the single byte 1. A token account holds the mint at 0, the owner at 32 and
  // the little-endian amount at 64, so this compares the lowest byte of the amount. The supply of
  // 1 seen in OnFetchNftMint rules out larger amounts.
  by_amount.Set("bytes", "2");
  by_amount.Set("offset", 64);
  base::Value::Dict mint_filter;
  mint_filter.Set("memcmp", std::move(by_mint));
  base::Value::Dict amount_filter;
  amount_filter.Set("memcmp", std::move(by_amount));
  base::Value::Dict size_filter;
  size_filter.Set("dataSize", static_cast<int>(kTokenAccountSize));
  base::Value::List filters;
  filters.Append(std::move(mint_filter));
  filters.Append(std::move(amount_filter));
  filters.Append(std::move(size_filter));
  base::Value::Dict config;
  config.Set("commitment", "confirmed");
  config.Set("encoding", "base64");
  config.Set("filters", std::move(filters));
  base::Value::List params;
  params.Append(kSplTokenProgramId);
  params.Append(std::move(config));
  RequestInternal(MakeJsonRpcEnvelope("getProgramAccounts", base::Value(std::move(params))),
                  &SnsResolverTask::OnFetchNftOwner, ProgramAccountNumberPaths());
}

void SnsResolverTask::FetchNextRecord() {
  FetchAccountInfo(records_[current_record_].key, &SnsResolverTask::OnFetchNextRecord);
}

void SnsResolverTask::SetError(mojom::SolanaProviderError code) {
  const int id = code == mojom::SolanaProviderError::kInvalidParams
                     ? kWalletInvalidParametersMessageId
                     : kWalletInternalErrorMessageId;
  task_error_ = SnsTaskError{code, GetWalletErrorMessage(id)};
}

// For replies with a 2xx status whose body gave no usable result: a JSON-RPC error can arrive that
// way, so code and message are taken from the body.
void SnsResolverTask::SetErrorFromReply(const APIRequestResult& result) {
  SnsTaskError error;
  JsonRpcService::ParseSolanaErrorResult(result.value_body(), &error.code, &error.message);
  task_error_ = std::move(error);
}

// True with `data` empty means the account does not exist. Each handler decides what that means:
// an error for the name account, an untokenized name for the mint, a move to the next one for a
// record.
bool SnsResolverTask::ReadAccount(const APIRequestResult& result,
                                  std::optional<std::vector<uint8_t>>* data) {
  data->reset();
  if (!result.Is2XXResponseCode()) {
    SetError(mojom::SolanaProviderError::kInternalError);
    return false;
  }
  std::optional<SolanaAccountInfo> info;
  if (!ParseSolanaGetAccountInfo(result.value_body(), &info)) {
    SetErrorFromReply(result);
    return false;
  }
  // The parser has checked the base64.
  if (info) *data = base::Base64Decode(info->data);
  return true;
}

void SnsResolverTask::OnFetchDomainRegistryState(APIRequestResult result) {
  std::optional<std::vector<uint8_t>> data;
  if (ReadAccount(result, &data)) {
    std::optional<NameRegistryState> state;
    // A missing account and one shorter than its header both leave `state` empty and end the task,
    // because the later steps need the owner stored in it.
    if (data) state = ParseNameRegistryState(*data);
    if (state) {
      domain_registry_state_ = std::move(state);
    } else {
      SetError(mojom::SolanaProviderError::kInternalError);
    }
  }
  WorkOnTask();
}

void SnsResolverTask::OnFetchNftMint(APIRequestResult result) {
  std::optional<std::vector<uint8_t>> data;
  if (ReadAccount(result, &data)) {
    // A tokenized name is a mint of supply exactly 1.
    if (data && data->size() == kMintSize && ReadUint64Le(std::span(*data).subspan(36)) == 1) {
      nft_mint_valid_ = true;
    } else {
      nft_owner_settled_ = true;
      nft_owner_.reset();
    }
  }
  WorkOnTask();
}

void SnsResolverTask::OnFetchNftOwner(APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    SetError(mojom::SolanaProviderError::kInternalError);
    WorkOnTask();
    return;
  }
  std::optional<base::Value::List> holders = ParseResultList(result.value_body());
  if (!holders) {
    SetErrorFromReply(result);
  } else if (holders->size() != 1) {
    nft_owner_settled_ = true;
    nft_owner_.reset();
  } else {
    std::optional<SolanaAccountInfo> account;
    const base::Value::Dict* holder = (*holders)[0].GetIfDict();
    const base::Value::Dict* account_dict = holder ? holder->FindDict("account") : nullptr;
    if (account_dict) account = ParseSolanaAccountInfo(*account_dict);
    std::vector<uint8_t> bytes;
    if (account && IsBase64AccountOfSize(account->data, kTokenAccountSize, &bytes)) {
      // The holder's key follows the 32-byte mint key; the size check above guarantees that it is
      // there.
      nft_owner_ = KeyFromSpan(std::span(bytes).subspan(32, 32));
      nft_owner_settled_ = true;
    } else {
      SetErrorFromReply(result);
    }
  }
  WorkOnTask();
}

void SnsResolverTask::OnFetchNextRecord(APIRequestResult result) {
  std::optional<std::vector<uint8_t>> data;
  if (ReadAccount(result, &data)) {
    // The index moves on before the record is judged, so a rejected or missing record leads to the
    // next one on the following pass.
    const SnsRecord record = records_[current_record_++];
    if (data) {
      std::optional<NameRegistryState> state = ParseNameRegistryState(*data);
      if (state) {
        CheckRecord(record, *state);
      } else {
        // An existing account too short for the header ends the whole lookup, whereas a record
        // that merely fails CheckRecord is passed over.
        SetError(mojom::SolanaProviderError::kInternalError);
      }
    }
  }
  WorkOnTask();
}

void SnsResolverTask::SetAddressResult(std::span<const uint8_t> address) {
  task_result_ = SnsTaskResult{{address.begin(), address.end()}, GURL()};
}

void SnsResolverTask::SetUrlResult(GURL url) { task_result_ = SnsTaskResult{{}, std::move(url)}; }

// Sets a result or nothing at all: a record that does not qualify returns without an error, and
// OnFetchNextRecord then lets WorkOnTask carry on.
void SnsResolverTask::CheckRecord(const SnsRecord& record, const NameRegistryState& state) {
  const SolanaKey& domain_owner = domain_registry_state_->owner;
  const std::vector<uint8_t>& data = state.data;
  if (record.name == "SOL") {
    if (record.version == RecordVersion::kV2) {
      std::optional<SnsRecordV2> v2 = ParseSnsRecordV2(data);
      // The staleness id must be the current owner, so a record tied to a former owner stops
      // counting once the name changes hands. The roa id must equal the address in the content.
      if (v2 && v2->content.size() == 32 && v2->staleness_validation == 1 &&
          v2->staleness_id == domain_owner && v2->roa_validation == 1 &&
          std::equal(v2->roa_id.begin(), v2->roa_id.end(), v2->content.begin())) {
        SetAddressResult(v2->content);
      }
      return;
    }
    // A 32-byte address and a 64-byte Ed25519 signature make 96 bytes; anything after them is
    // ignored.
    if (data.size() < 96) return;
    // The owner signs the lower-case hex of the address and this record's
    // key, so a record copied to another name does not verify.
    std::vector<uint8_t> signed_bytes(data.begin(), data.begin() + 32);
    signed_bytes.insert(signed_bytes.end(), record.key.begin(), record.key.end());
    // The signature covers the hex text, not the raw bytes: 32 + 32 bytes become a message of 128
    // characters.
    const std::string message = HexEncodeLower(signed_bytes);
    if (HDKeyEd25519::Verify(domain_owner,
                             std::span(reinterpret_cast<const uint8_t*>(message.data()),
                                       message.size()),
                             std::span(data).subspan(32, 64))) {
      SetAddressResult(std::span<const uint8_t>(data).first(32));
    }
    return;
  }
  // "url" and "IPFS".
  const SolanaKey& reference_owner = nft_owner_ ? *nft_owner_ : domain_owner;
  std::string value;
  if (record.version == RecordVersion::kV2) {
    std::optional<SnsRecordV2> v2 = ParseSnsRecordV2(data);
    if (!v2 || v2->staleness_validation != 1 || v2->staleness_id != reference_owner) return;
    value.assign(v2->content.begin(), v2->content.end());
  } else {
    // The text ends at the first zero byte, or at the end of the data if there is none.
    auto end = std::find(data.begin(), data.end(), 0);
    value.assign(data.begin(), end);
  }
  GURL url(value);
  // Text that is not a valid URL, empty text included, sets nothing, and the next record gets its
  // turn.
  if (url.is_valid()) SetUrlResult(std::move(url));
}

}  // namespace talvex_wallet
