// Name resolution of JsonRpcService: the resolve-method settings and the
// ENS, SNS and Unstoppable Domains lookups.
#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/talvex_wallet/browser/abi_strings.h"
#include "components/talvex_wallet/browser/eth_abi_decoder.h"
#include "components/talvex_wallet/browser/eth_abi_encoder.h"
#include "components/talvex_wallet/browser/eth_call_data_builder.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/unstoppable_domains_multichain_calls.h"
#include "components/talvex_wallet/browser/ens_name_normalizer.h"
#include "components/talvex_wallet/browser/ens_resolver_task.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/name_resolution_task_map.h"
#include "components/talvex_wallet/browser/sns_resolver_task.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "re2/re2.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
namespace dns = decentralized_dns;

namespace {

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string InvalidParams() { return GetWalletErrorMessage(kWalletInvalidParametersMessageId); }

constexpr uint8_t kContentHashSelector[] = {0xbc, 0x1c, 0x58, 0xd1};
constexpr uint8_t kAddrSelector[] = {0x3b, 0x3b, 0x57, 0xde};
constexpr uint8_t kNameSelector[] = {0x69, 0x1f, 0x34, 0x31};

// The record call of a name: a selector and the name's node.
std::vector<uint8_t> RecordCall(std::span<const uint8_t> selector, std::string_view name) {
  std::vector<uint8_t> call(selector.begin(), selector.end());
  // The node fills one 32-byte ABI word, so a complete call is 4 + 32 = 36 bytes long.
  TupleEncoder().AddFixedBytes(Namehash(name)).EncodeTo(call);
  return call;
}

// Stored name-service values and the interface's: 0 ask, 1 disabled, 3
// enabled are stored; the interface counts 0, 1, 2.
mojom::ResolveMethod ToResolveMethod(int stored) {
  switch (stored) {
    case 0:
      return mojom::ResolveMethod::kAsk;
    case 3:
      return mojom::ResolveMethod::kEnabled;
    case 1:
      return mojom::ResolveMethod::kDisabled;
  }
  // A value outside the three is reported without ending the process and then treated as disabled,
  // so a damaged setting cannot switch a lookup on.
  base::debug::DumpWithoutCrashing();
  return mojom::ResolveMethod::kDisabled;
}

int ToStoredResolveMethod(mojom::ResolveMethod method) {
  // Inverse of ToResolveMethod, indexed by the interface value: kEnabled is 2 and is stored as 3.
  // Table and enum must change together, or a choice would be written as a different one. The
  // range check below also keeps the index inside the table.
  constexpr int kStored[] = {0, 1, 3};
  const int index = static_cast<int>(method);
  if (index < 0 || index > 2) {
    base::debug::DumpWithoutCrashing();
    return 1;
  }
  return kStored[index];
}

// The off-chain setting is stored with the interface's own numbers, so enabled is 2 here while the
// other settings store 3. The two pairs of converters must not be mixed: a 2 passed to
// ToResolveMethod would come back as disabled.
mojom::ResolveMethod ToOffchainMethod(int stored) {
  if (stored < 0 || stored > 2) {
    base::debug::DumpWithoutCrashing();
    return mojom::ResolveMethod::kDisabled;
  }
  return static_cast<mojom::ResolveMethod>(stored);
}

int ToStoredOffchainMethod(mojom::ResolveMethod method) {
  const int value = static_cast<int>(method);
  if (value < 0 || value > 2) {
    base::debug::DumpWithoutCrashing();
    return 1;
  }
  return value;
}

// 2 enabled: allowed; 1 disabled: refused; anything else: not decided.
std::optional<bool> OffchainPermission(const PrefService* local_state) {
  switch (dns::GetEnsOffchainResolveMethodPref(local_state)) {
    case 2:
      return true;
    case 1:
      return false;
  }
  // An undecided user is kept apart from one who refused, so "ask" is not passed on as false.
  return std::nullopt;
}

// Accepts exactly one lower-case label before a listed ending: my-name.crypto passes,
// a.my-name.crypto and My-name.crypto do not. The pattern is compiled at first use and never
// freed, so nothing has to be destroyed at exit.
bool IsValidUnstoppableDomain(std::string_view name) {
  static const re2::RE2* const kPattern = new re2::RE2(
      R"((?:[a-z0-9-]+)\.(?:crypto|x|nft|dao|wallet|blockchain|bitcoin|zil|altimist|anime|klever|)"
      R"(manga|polygon|unstoppable|pudgy))");
  return re2::RE2::FullMatch(name, *kPattern);
}

// Unlike the Unstoppable Domains check this allows subdomains: one.two.sol passes, while sol alone
// fails because at least one label must come first.
bool IsValidSnsDomain(std::string_view name) {
  static const re2::RE2* const kPattern = new re2::RE2(R"((?:[a-z0-9-]+\.)+sol)");
  return re2::RE2::FullMatch(name, *kPattern);
}

// Each label before the last needs at least two characters and must begin and end with a letter or
// digit, so ab.eth passes while a.eth and ab-.eth fail. The last label consists of two or more
// letters.
bool IsValidEnsNameForAddress(std::string_view name) {
  static const re2::RE2* const kPattern =
      new re2::RE2(R"((?:[A-Za-z0-9][A-Za-z0-9-]*[A-Za-z0-9]\.)+[A-Za-z]{2,}$)");
  return re2::RE2::FullMatch(name, *kPattern);
}

}  // namespace

// ---------------------------------------------------------------------------
// Resolve-method settings, read afresh from local state each time.

void JsonRpcService_ZelkoImpl::GetUnstoppableDomainsResolveMethod(
    GetUnstoppableDomainsResolveMethodCallback callback) {
  std::move(callback).Run(ToResolveMethod(dns::GetUnstoppableDomainsResolveMethodPref(local_state_)));
}
void JsonRpcService_ZelkoImpl::GetEnsResolveMethod(GetEnsResolveMethodCallback callback) {
  std::move(callback).Run(ToResolveMethod(dns::GetEnsResolveMethodPref(local_state_)));
}
void JsonRpcService_ZelkoImpl::GetEnsOffchainLookupResolveMethod(
    GetEnsOffchainLookupResolveMethodCallback callback) {
  std::move(callback).Run(ToOffchainMethod(dns::GetEnsOffchainResolveMethodPref(local_state_)));
}
void JsonRpcService_ZelkoImpl::GetSnsResolveMethod(GetSnsResolveMethodCallback callback) {
  std::move(callback).Run(ToResolveMethod(dns::GetSnsResolveMethodPref(local_state_)));
}
void JsonRpcService_ZelkoImpl::SetUnstoppableDomainsResolveMethod(mojom::ResolveMethod method) {
  // Without local state the change is dropped silently, and the caller gets no sign of it.
  if (local_state_) {
    dns::SetUnstoppableDomainsResolveMethodPref(local_state_, ToStoredResolveMethod(method));
  }
}
void JsonRpcService_ZelkoImpl::SetEnsResolveMethod(mojom::ResolveMethod method) {
  if (local_state_) dns::SetEnsResolveMethodPref(local_state_, ToStoredResolveMethod(method));
}
void JsonRpcService_ZelkoImpl::SetEnsOffchainLookupResolveMethod(mojom::ResolveMethod method) {
  if (local_state_) {
    dns::SetEnsOffchainResolveMethodPref(local_state_, ToStoredOffchainMethod(method));
  }
}
void JsonRpcService_ZelkoImpl::SetSnsResolveMethod(mojom::ResolveMethod method) {
  if (local_state_) dns::SetSnsResolveMethodPref(local_state_, ToStoredResolveMethod(method));
}

// ---------------------------------------------------------------------------
// ENS. Names are normalised first, so one node (and one shared task)
// answers every spelling of a name.

std::unique_ptr<EnsResolverTask> JsonRpcService_ZelkoImpl::MakeEnsTask(
    std::vector<uint8_t> ens_call, const std::string& domain,
    base::OnceCallback<void(EnsResolverTask*, std::optional<EnsTaskResult>,
                            std::optional<EnsTaskError>)>
        done) {
  // The options are a snapshot: a running task keeps the permission and limits of the moment it
  // was made, so a changed setting reaches the next task only. Callers that join a running task
  // share its snapshot.
  EnsResolverTask::Options options;
  options.network_url = ens_rpc_url_;
  options.allow_offchain = OffchainPermission(local_state_);
  options.allow_loopback_gateways = allow_loopback_gateways_;
  options.request_options.timeout = limits_.timeout;
  options.request_options.max_body_size = limits_.max_body_size;
  return std::make_unique<EnsResolverTask>(std::move(done), api_request_helper_.get(),
                                           offchain_request_helper_.get(), std::move(ens_call),
                                           domain, std::move(options));
}

void JsonRpcService_ZelkoImpl::EnsGetEthAddr(const std::string& domain,
                                             EnsGetEthAddrCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::string> name = NormalizeEnsName(domain);
  if (!name || !IsValidEnsNameForAddress(*name)) {
    std::move(callback).Run(std::string(), false, ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // Join takes over the callback when a lookup of this name is already running. When it returns
  // false the callback must still be usable, since Add receives it below.
  if (ens_address_tasks_->Join(*name, callback)) return;
  // The service owns the task: its done handler needs no weak pointer.
  EnsResolverTask* task = ens_address_tasks_->Add(
      MakeEnsTask(
          RecordCall(kAddrSelector, *name), *name,
          base::BindOnce(&JsonRpcService_ZelkoImpl::OnEnsAddressTaskDone, base::Unretained(this))),
      std::move(callback));
  // Work starts only after Add, so the task is already in the map when its done handler asks
  // Finish for the waiting callbacks.
  task->ScheduleWorkOnTask();
}

void JsonRpcService_ZelkoImpl::EnsGetContentHash(const std::string& domain,
                                                 EnsGetContentHashCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Any text is looked up; only text UTS-46 refuses is answered at once.
  std::optional<std::string> name = NormalizeEnsName(domain);
  if (!name) {
    std::move(callback).Run({}, false, ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // Content hashes have a map of their own: one name may be looked up for its address and its
  // content hash at the same time, with different calls and callback types.
  if (ens_content_hash_tasks_->Join(*name, callback)) return;
  EnsResolverTask* task = ens_content_hash_tasks_->Add(
      MakeEnsTask(RecordCall(kContentHashSelector, *name), *name,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnEnsContentHashTaskDone,
                                 base::Unretained(this))),
      std::move(callback));
  task->ScheduleWorkOnTask();
}

void JsonRpcService_ZelkoImpl::OnEnsAddressTaskDone(EnsResolverTask* task,
                                                    std::optional<EnsTaskResult> result,
                                                    std::optional<EnsTaskError> error) {
  // 1. and 2.
  std::optional<std::vector<EnsGetEthAddrCallback>> callbacks = ens_address_tasks_->Finish(task);
  // Finish gives back the callbacks that gathered on this task; nullopt ends the handler, as there
  // is nobody to answer.
  if (!callbacks) return;
  // 3.
  ProviderError code = error ? error->code : ProviderError::kSuccess;
  std::string message = error ? error->message : std::string();
  // 4.
  std::string address;
  if (result && !result->resolved_bytes.empty()) {
    const std::vector<uint8_t>& bytes = result->resolved_bytes;
    // An address answer is one 32-byte word: 12 bytes of padding, then the 20 address bytes.
    // Another length, or zeros in bytes 12 to 31, counts as no address. A contract returns zero
    // for an entry that was never set, and passing that on could send funds to the zero address.
    const bool is_word = bytes.size() == 32;
    const bool all_zero = is_word && std::all_of(bytes.begin() + 12, bytes.end(),
                                                 [](uint8_t b) { return b == 0; });
    if (!is_word || all_zero) {
      code = ProviderError::kInvalidParams;
      message = InvalidParams();
    } else {
      address = EthAddress::FromBytes(std::span(bytes).subspan(12)).ToHex();
    }
  }
  // 5.
  bool needs_consent = false;
  if (result && result->needs_offchain_consent) {
    // The task's permission was fixed when it was made, so the setting is read again here. If
    // off-chain lookups are disabled by now, the answer is an error and not a request for consent
    // that would contradict the setting.
    if (dns::GetEnsOffchainResolveMethodPref(local_state_) == 1) {
      code = ProviderError::kInternalError;
      message = InternalError();
    } else {
      needs_consent = true;
    }
  }
  // 6.
  for (EnsGetEthAddrCallback& callback : *callbacks) {
    std::move(callback).Run(address, needs_consent, code, message);
  }
}

void JsonRpcService_ZelkoImpl::OnEnsContentHashTaskDone(EnsResolverTask* task,
                                                        std::optional<EnsTaskResult> result,
                                                        std::optional<EnsTaskError> error) {
  std::optional<std::vector<EnsGetContentHashCallback>> callbacks =
      ens_content_hash_tasks_->Finish(task);
  if (!callbacks) return;
  ProviderError code = error ? error->code : ProviderError::kSuccess;
  std::string message = error ? error->message : std::string();
  std::vector<uint8_t> content_hash;
  if (result && !result->resolved_bytes.empty()) {
    // A content hash has variable length, so it is read as element 0 of an ABI tuple, unlike the
    // bare word of an address. Bytes that cannot be decoded and a decoded hash that is empty are
    // both reported as kInvalidParams.
    std::optional<std::vector<uint8_t>> decoded = ExtractBytesFromTuple(result->resolved_bytes, 0);
    if (!decoded || decoded->empty()) {
      code = ProviderError::kInvalidParams;
      message = InvalidParams();
    } else {
      content_hash = std::move(*decoded);
    }
  }
  bool needs_consent = false;
  if (result && result->needs_offchain_consent) {
    // A disabled setting is reported as kInvalidParams here, while the address lookup uses
    // kInternalError for it; callers that compare codes must allow for both.
    if (dns::GetEnsOffchainResolveMethodPref(local_state_) == 1) {
      code = ProviderError::kInvalidParams;
      message = InvalidParams();
    } else {
      needs_consent = true;
    }
  }
  for (EnsGetContentHashCallback& callback : *callbacks) {
    std::move(callback).Run(content_hash, needs_consent, code, message);
  }
}

void JsonRpcService_ZelkoImpl::EnsGetName(const std::string& address, EnsGetNameCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The text is parsed first and written out again below, so spellings that differ only in letter
  // case lead to the same reverse name and share a task.
  const EthAddress parsed = EthAddress::FromHex(address);
  if (parsed.IsEmpty()) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // <40 lower-case hex digits>.addr.reverse
  const std::string reverse_name = parsed.ToHex().substr(2) + ".addr.reverse";
  // The reverse name serves as map key, as the name that is hashed and, in OnEnsNameTaskDone, as
  // the source of the address, so its layout must stay as it is.
  if (ens_name_tasks_->Join(reverse_name, callback)) return;
  EnsResolverTask* task = ens_name_tasks_->Add(
      MakeEnsTask(
          RecordCall(kNameSelector, reverse_name), reverse_name,
          base::BindOnce(&JsonRpcService_ZelkoImpl::OnEnsNameTaskDone, base::Unretained(this))),
      std::move(callback));
  task->ScheduleWorkOnTask();
}

void JsonRpcService_ZelkoImpl::OnEnsNameTaskDone(EnsResolverTask* task,
                                                 std::optional<EnsTaskResult> result,
                                                 std::optional<EnsTaskError> error) {
  // The address is recovered from the first 40 characters of the reverse name. It is copied before
  // Finish, so the handler needs nothing from the task afterwards.
  const std::string address = task->domain().substr(0, 40);
  std::optional<std::vector<EnsGetNameCallback>> callbacks = ens_name_tasks_->Finish(task);
  if (!callbacks) return;
  std::optional<std::string> name;
  if (result && !result->resolved_bytes.empty()) {
    // The answer is an ABI string. In its hex text, 0x and the 64 digits of the leading offset
    // word take up 2 + 64 = 66 characters, so decoding begins at the string's length word.
    name = DecodeAbiString(66, ToHex(result->resolved_bytes));
  }
  // Each callback gets its own forward lookup. They ask for the same name, so callbacks after the
  // first join its task while that is still running.
  for (EnsGetNameCallback& callback : *callbacks) {
    if (error) {
      std::move(callback).Run(std::string(), error->code, error->message);
    } else if (!name || name->empty()) {
      std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    } else {
      // A reverse record is the account's claim; the name must point back.
      EnsGetEthAddr(*name, base::BindOnce(&JsonRpcService_ZelkoImpl::OnEnsNameResolvedBack,
                                          weak_factory_.GetWeakPtr(), "0x" + address, *name,
                                          std::move(callback)));
    }
  }
}

// Second half of EnsGetName: compares the forward answer with the address first asked for. It is
// bound to a weak pointer, so it does nothing if the service is gone by the time the answer comes.
void JsonRpcService_ZelkoImpl::OnEnsNameResolvedBack(std::string address, std::string name,
                                                     EnsGetNameCallback callback,
                                                     const std::string& resolved,
                                                     bool needs_consent, ProviderError error,
                                                     const std::string& message) {
  if (error != ProviderError::kSuccess) {
    std::move(callback).Run(std::string(), error, message);
    return;
  }
  // Both sides are texts made by EthAddress::ToHex, so a plain comparison is enough.
  // `needs_consent` is not looked at: when a lookup awaiting consent brings an empty address with
  // kSuccess, the comparison fails and the caller gets kInvalidParams instead of an unconfirmed
  // name.
  if (resolved != address) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  std::move(callback).Run(name, ProviderError::kSuccess, std::string());
}

// ---------------------------------------------------------------------------
// SNS and Unstoppable Domains.

void JsonRpcService_ZelkoImpl::SnsGetSolAddr(const std::string& domain,
                                             SnsGetSolAddrCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The domain is used as typed, with no normalising. The pattern admits only lower-case letters,
  // digits and hyphens in a label, so a name with capitals is refused instead of being folded.
  if (!IsValidSnsDomain(domain)) {
    std::move(callback).Run(std::string(), mojom::SolanaProviderError::kInvalidParams,
                            InvalidParams());
    return;
  }
  if (sns_address_tasks_->Join(domain, callback)) return;
  SnsResolverTask* task = sns_address_tasks_->Add(
      MakeSnsTask(
          domain, SnsTaskKind::kWalletAddress,
          base::BindOnce(&JsonRpcService_ZelkoImpl::OnSnsAddressTaskDone, base::Unretained(this))),
      std::move(callback));
  task->ScheduleWorkOnTask();
}

// Takes the same path as SnsGetSolAddr with another task kind and map. A refused name answers
// nullopt, while a task that fails answers an empty GURL, so callers should go by the error code.
void JsonRpcService_ZelkoImpl::SnsResolveHost(const std::string& domain,
                                              SnsResolveHostCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsValidSnsDomain(domain)) {
    std::move(callback).Run(std::nullopt, mojom::SolanaProviderError::kInvalidParams,
                            InvalidParams());
    return;
  }
  if (sns_url_tasks_->Join(domain, callback)) return;
  SnsResolverTask* task = sns_url_tasks_->Add(
      MakeSnsTask(
          domain, SnsTaskKind::kUrl,
          base::BindOnce(&JsonRpcService_ZelkoImpl::OnSnsUrlTaskDone, base::Unretained(this))),
      std::move(callback));
  task->ScheduleWorkOnTask();
}

std::unique_ptr<SnsResolverTask> JsonRpcService_ZelkoImpl::MakeSnsTask(
    const std::string& domain, SnsTaskKind kind, SnsResolverTask::DoneCallback done) {
  api_request_helper::APIRequestOptions options;
  // Without the cache, each new task asks the network for the current record.
  options.enable_cache = false;
  options.timeout = limits_.timeout;
  options.max_body_size = limits_.max_body_size;
  return std::make_unique<SnsResolverTask>(std::move(done), api_request_helper_.get(), domain,
                                           sns_rpc_url_, kind, std::move(options));
}

void JsonRpcService_ZelkoImpl::OnSnsAddressTaskDone(SnsResolverTask* task,
                                                    std::optional<SnsTaskResult> result,
                                                    std::optional<SnsTaskError> error) {
  std::optional<std::vector<SnsGetSolAddrCallback>> callbacks = sns_address_tasks_->Finish(task);
  if (!callbacks) return;
  mojom::SolanaProviderError code = error ? error->code : mojom::SolanaProviderError::kSuccess;
  std::string message = error ? error->message : std::string();
  std::string address;
  if (result) {
    // A Solana address is a 32-byte public key; any other length is refused before it could be
    // turned into a Base58 text that looks like an address.
    if (result->address.size() == 32) {
      address = EncodeBase58(result->address);
    } else {
      code = mojom::SolanaProviderError::kInvalidParams;
      message = InvalidParams();
    }
  }
  for (SnsGetSolAddrCallback& callback : *callbacks) {
    std::move(callback).Run(address, code, message);
  }
}

void JsonRpcService_ZelkoImpl::OnSnsUrlTaskDone(SnsResolverTask* task,
                                                std::optional<SnsTaskResult> result,
                                                std::optional<SnsTaskError> error) {
  std::optional<std::vector<SnsResolveHostCallback>> callbacks = sns_url_tasks_->Finish(task);
  if (!callbacks) return;
  mojom::SolanaProviderError code = error ? error->code : mojom::SolanaProviderError::kSuccess;
  std::string message = error ? error->message : std::string();
  GURL url;
  if (result) {
    if (result->url.is_valid()) {
      url = result->url;
    } else {
      code = mojom::SolanaProviderError::kInternalError;
      message = InternalError();
    }
  }
  for (SnsResolveHostCallback& callback : *callbacks) {
    std::move(callback).Run(url, code, message);
  }
}

GURL JsonRpcService_ZelkoImpl::UnstoppableDomainsEndpoint(const std::string& chain_id) const {
  auto it = ud_rpc_urls_.find(chain_id);
  // An empty GURL stands for a chain without an endpoint; operator[] could not be used in this
  // const method, as it adds missing entries.
  return it == ud_rpc_urls_.end() ? GURL() : it->second;
}

void JsonRpcService_ZelkoImpl::UnstoppableDomainsResolveDns(
    const std::string& domain, UnstoppableDomainsResolveDnsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (ud_url_calls_->HasCall(domain)) {
    // The name has not been checked yet on this path. Only names that passed the check below are
    // ever added, so a running call shows that this one is valid.
    ud_url_calls_->AddCallback(domain, std::move(callback));
    return;
  }
  // 2. and 3.
  std::optional<std::string> data =
      IsValidUnstoppableDomain(domain)
          ? BuildGetManyCallData(dns::MakeUnstoppableDomainsRecordKeys(), domain)
          : std::nullopt;
  if (!data) {
    std::move(callback).Run(std::nullopt, ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // 4. and 5.
  ud_url_calls_->AddCallback(domain, std::move(callback));
  // The same read goes to each chain in the table, because the domain's records may be on any of
  // them; contract and endpoint differ by chain. The callback was added first, so a reply finds
  // the call waiting. The name is bound to each request, as one handler serves the replies of
  // different domains.
  for (const char* chain_id : kUnstoppableDomainsChains) {
    RequestInternal(
        MakeEthCallRequest(GetUnstoppableDomainsProxyReaderContractAddress(chain_id), *data), true,
        UnstoppableDomainsEndpoint(chain_id),
        base::BindOnce(&JsonRpcService_ZelkoImpl::OnUnstoppableDomainsResolveDns,
                       weak_factory_.GetWeakPtr(), domain, chain_id));
  }
}

void JsonRpcService_ZelkoImpl::OnUnstoppableDomainsResolveDns(std::string name,
                                                              std::string chain_id,
                                                              APIRequestResult result) {
  // 6.
  if (!result.Is2XXResponseCode()) {
    // Each path through this handler files exactly one outcome for its chain: an error, a URL or
    // no result. A new early return must do so too, or the call would lack this chain's answer.
    ud_url_calls_->SetError(name, chain_id, ProviderError::kInternalError, InternalError());
    return;
  }
  std::optional<std::vector<std::string>> values =
      ParseUnstoppableDomainsProxyReaderGetMany(result.value_body());
  if (!values) {
    ProviderError code;
    std::string message;
    ParseErrorResult(result.value_body(), &code, &message);
    ud_url_calls_->SetError(name, chain_id, code, message);
    return;
  }
  const GURL url = dns::SelectUnstoppableDomainsUrl(*values);
  // Records without a usable URL are a normal answer, kept apart from an error because another
  // chain may still hold the domain.
  if (url.is_valid()) {
    ud_url_calls_->SetResult(name, chain_id, url);
  } else {
    ud_url_calls_->SetNoResult(name, chain_id);
  }
}

void JsonRpcService_ZelkoImpl::UnstoppableDomainsGetWalletAddr(
    const std::string& domain, mojom::BlockchainTokenPtr token,
    UnstoppableDomainsGetWalletAddrCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (!token || !IsValidUnstoppableDomain(domain)) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // 2.
  UdWalletAddrKey key{domain, token->coin, token->symbol, token->chain_id};
  // The key includes the token's coin, symbol and chain, so two requests for one domain share a
  // call only when they want the address for the same token.
  if (ud_wallet_addr_calls_->HasCall(key)) {
    ud_wallet_addr_calls_->AddCallback(key, std::move(callback));
    return;
  }
  // 3.
  const std::string data =
      ToHex(BuildGetWalletAddrCallData(domain, token->coin, token->symbol, token->chain_id));
  ud_wallet_addr_calls_->AddCallback(key, std::move(callback));
  // The loop runs over the chains that may hold the domain's records; the token's own chain is
  // only part of the call data and the key.
  for (const char* chain_id : kUnstoppableDomainsChains) {
    RequestInternal(
        MakeEthCallRequest(GetUnstoppableDomainsProxyReaderContractAddress(chain_id), data), true,
        UnstoppableDomainsEndpoint(chain_id),
        base::BindOnce(&JsonRpcService_ZelkoImpl::OnUnstoppableDomainsGetWalletAddr,
                       weak_factory_.GetWeakPtr(), key, chain_id));
  }
}

void JsonRpcService_ZelkoImpl::OnUnstoppableDomainsGetWalletAddr(UdWalletAddrKey key,
                                                                 std::string chain_id,
                                                                 APIRequestResult result) {
  // 4.
  if (!result.Is2XXResponseCode()) {
    ud_wallet_addr_calls_->SetError(key, chain_id, ProviderError::kInternalError,
                                    InternalError());
    return;
  }
  std::optional<std::vector<std::string>> values =
      ParseUnstoppableDomainsProxyReaderGetMany(result.value_body());
  if (!values) {
    ProviderError code;
    std::string message;
    ParseErrorResult(result.value_body(), &code, &message);
    ud_wallet_addr_calls_->SetError(key, chain_id, code, message);
    return;
  }
  for (const std::string& value : *values) {
    // The reply may hold several values, and the first that is not empty wins, so their order is
    // the order of preference. From the values "", "0xab" and "0xcd" the result is "0xab".
    if (!value.empty()) {
      ud_wallet_addr_calls_->SetResult(key, chain_id, value);
      return;
    }
  }
  // Reached when each value is empty or the list itself is: the chain has answered, but has no
  // address for this token.
  ud_wallet_addr_calls_->SetNoResult(key, chain_id);
}

}  // namespace talvex_wallet
