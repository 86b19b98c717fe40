/*
 * Runs each pin, unpin and validation as a chain of callbacks and writes every step's outcome to
 * one preference dictionary. Pinning goes from the metadata fetch through the media type check to
 * the local pin service; unpinning and validation go to that service directly. SetPinStatus is the
 * common writer: it stores a status and then notifies observers, who get the value read back from
 * the preference. The dotted path from PinPathOf names both the stored record and the pin set in
 * the local service, so the two must be built the same way. Steps normally store first and answer
 * the caller last.
 */
#include "components/talvex_wallet/browser/wallet_pin_service.h"

#include <array>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/values_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/pin/ipfs_local_pin_service.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/nft_media_type_checker.h"
#include "components/talvex_wallet/browser/nft_metadata_fetcher.h"
#include "url/gurl.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::PinValidationResult;
using mojom::TokenPinStatusCode;
using ErrorCode = mojom::WalletPinServiceErrorCode;

// Fills the service component of a path when no service is named. It is part of stored paths, so
// another text would leave the existing records unfound.
constexpr char kLocalService[] = "local";

// One status and its stored text. The table is searched by text when a record is read and by code
// when one is written, so both columns must stay free of duplicates.
struct StatusName {
  TokenPinStatusCode code;
  const char* text;
};
// The stored texts, misspellings included: records written by earlier
// versions use them.
constexpr StatusName kStatusNames[] = {
    {TokenPinStatusCode::kStatusNotPinned, "not_pinned"},
    {TokenPinStatusCode::kStatusPinned, "pinned"},
    {TokenPinStatusCode::kStatusPinningInProgress, "pinning_in_progress"},
    {TokenPinStatusCode::kStatusPinningFailed, "pinning_failed"},
    {TokenPinStatusCode::kStatusUnpinningInProgress, "unpinning_in_progress"},
    {TokenPinStatusCode::kStatusUnpinningFailed, "unpinning_failed"},
    {TokenPinStatusCode::kStatusPinningPending, "pinning_pendig"},
    {TokenPinStatusCode::kStatusUnpinningPending, "unpinning_pendig"},
};

struct ErrorName {
  ErrorCode code;
  const char* name;
};
// The names kept under "error_code" in a record. A renamed entry would make errors already stored
// under the old name read back as kErrPinningFailed.
constexpr ErrorName kErrorNames[] = {
    {ErrorCode::kErrWrongToken, "ERR_WRONG_TOKEN"},
    {ErrorCode::kErrNonIpfsTokenUrl, "ERR_NON_IPFS_TOKEN_URL"},
    {ErrorCode::kErrFetchMetadataFailed, "ERR_FETCH_METADATA_FAILED"},
    {ErrorCode::kErrWrongMetadataFormat, "ERR_WRONG_METADATA_FORMAT"},
    {ErrorCode::kErrAlreadyPinned, "ERR_ALREADY_PINNED"},
    {ErrorCode::kErrNotPinned, "ERR_NOT_PINNED"},
    {ErrorCode::kErrPinningFailed, "ERR_PINNING_FAILED"},
    {ErrorCode::kErrMediaTypeUnsupported, "ERR_MEDIA_TYPE_UNSUPPORTED"},
};

// Unknown text counts as not pinned, so a damaged or unfamiliar record does not stop AddPin from
// pinning the token again.
TokenPinStatusCode StatusFromString(const std::string& text) {
  for (const StatusName& name : kStatusNames) {
    if (text == name.text) return name.code;
  }
  return TokenPinStatusCode::kStatusNotPinned;
}

std::string ErrorToString(ErrorCode code) {
  for (const ErrorName& name : kErrorNames) {
    if (name.code == code) return name.name;
  }
  // A code without an entry is stored as empty text, which ErrorFromString later turns into
  // kErrPinningFailed. A new code therefore needs a row in kErrorNames to survive the round trip.
  return "";
}

// The fallback keeps a stored error visible as some failure even when its name is not in the
// table.
ErrorCode ErrorFromString(const std::string& text) {
  for (const ErrorName& name : kErrorNames) {
    if (text == name.name) return name.code;
  }
  return ErrorCode::kErrPinningFailed;
}

mojom::PinErrorPtr Error(ErrorCode code, const std::string& message) {
  return mojom::PinError::New(code, message);
}

// A component that can stand in a dotted path and come back out of it
// unchanged, without meeting another token's record.
bool IsSafeComponent(const std::string& text) {
  // A dot would split one component into two, and TokenFromPinPath trims the parts it reads, so
  // "a.b" and " a" are both refused. An empty component is refused as well; PinPathOf handles the
  // empty token id on its own.
  return !text.empty() && text.find('.') == std::string::npos &&
         base::TrimWhitespaceASCII(text, base::TRIM_ALL) == text;
}

// The result points into the preference's own dictionary and is null when any step of the path is
// missing. Read what you need from it before the next write to the preference.
const base::Value::Dict* FindRecord(const PrefService* prefs, const std::string& path) {
  return prefs->GetDict(kPinnedNftsPref).FindDictByDottedPath(path);
}

// Removes the dictionary at `path` and every dictionary above it that is
// left empty.
void RemoveRecord(base::Value::Dict& root, const std::string& path) {
  // For "nft.local.60.0x1.0xabc.0x2" this gives six keys. The walk below then collects six
  // dictionaries: the root and the five that the first five keys lead to.
  std::vector<std::string> keys =
      base::SplitString(path, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  std::vector<base::Value::Dict*> chain = {&root};
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    base::Value::Dict* next = chain.back()->FindDict(keys[i]);
    // A missing step means there is no record, and nothing has been changed yet.
    if (!next) return;
    chain.push_back(next);
  }
  chain.back()->Remove(keys.back());
  // chain[i] is the dictionary stored under keys[i - 1] in chain[i - 1], hence the shifted index.
  // Going from the deepest level up lets one removal empty the next parent: dropping a contract's
  // last token can drop the contract, then its chain, coin and service. The loop stops at the
  // first dictionary that still has entries, and at the root, which is never removed.
  for (size_t i = chain.size() - 1; i > 0 && chain[i]->empty(); --i) {
    chain[i - 1]->Remove(keys[i - 1]);
  }
}

}  // namespace

WalletPinService::WalletPinService(PrefService* prefs,
                                   JsonRpcService* json_rpc_service,
                                   ipfs::IpfsLocalPinService* local_pin_service,
                                   ipfs::IpfsService* ipfs_service,
                                   std::unique_ptr<NftMediaTypeChecker> media_type_checker)
    : prefs_(prefs),
      json_rpc_service_(json_rpc_service),
      local_pin_service_(local_pin_service),
      ipfs_service_(ipfs_service),
      media_type_checker_(std::move(media_type_checker)) {
  // Without an IPFS service there is nothing to observe, and IsLocalNodeRunning answers false.
  if (ipfs_service_) ipfs_observation_.Observe(ipfs_service_);
}

WalletPinService::~WalletPinService() {
  weak_factory_.InvalidateWeakPtrs();
}

void WalletPinService::Bind(mojo::PendingReceiver<mojom::WalletPinService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

// static
bool WalletPinService::IsTokenPinnable(const mojom::BlockchainToken& token) {
  // An ERC-721 token passes on that flag alone, whatever its coin; any other token needs both the
  // NFT flag and the Solana coin. AddPin relies on this split: what is not ERC-721 there is a
  // Solana NFT.
  return token.is_erc721 || (token.is_nft && token.coin == mojom::CoinType::kSol);
}

// static
std::optional<std::string> WalletPinService::PinPathOf(const std::optional<std::string>& service,
                                                       const mojom::BlockchainToken& token) {
  // No service and a coin whose enum value is 60, with chain "0x1", contract "0xabc" and token id
  // "0x2", give "nft.local.60.0x1.0xabc.0x2". With an empty token id the last part is "*". Callers
  // must handle the missing result, which means this token cannot have a record.
  const std::string service_text = service.value_or(kLocalService);
  if (!IsSafeComponent(service_text) || !IsSafeComponent(token.chain_id) ||
      !IsSafeComponent(token.contract_address)) {
    return std::nullopt;
  }
  // "*" stands for the empty token id; a token id of "*" would share its
  // record.
  if (!token.token_id.empty() && (!IsSafeComponent(token.token_id) || token.token_id == "*")) {
    return std::nullopt;
  }
  return base::JoinString({"nft", service_text,
                           base::NumberToString(static_cast<int32_t>(token.coin)), token.chain_id,
                           token.contract_address, token.token_id.empty() ? "*" : token.token_id},
                          ".");
}

// static
mojom::BlockchainTokenPtr WalletPinService::TokenFromPinPath(const std::string& path) {
  // The inverse of PinPathOf for the token's part of the path: "nft.local.60.0x1.0xabc.*" gives
  // coin 60, chain "0x1", contract "0xabc" and an empty token id. The first two parts are not
  // looked at, so the service is lost here.
  std::vector<std::string> parts =
      base::SplitString(path, ".", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  int coin = 0;
  // Exactly six parts with a whole number in third place; anything else gives null, so callers
  // must check the result.
  if (parts.size() != 6 || !base::StringToInt(parts[2], &coin)) return nullptr;
  auto token = mojom::BlockchainToken::New();
  token->coin = static_cast<mojom::CoinType>(coin);
  token->chain_id = parts[3];
  token->contract_address = parts[4];
  token->token_id = parts[5] == "*" ? "" : parts[5];
  token->is_nft = true;
  token->visible = true;
  return token;
}

// static
std::string WalletPinService::PinStatusToString(TokenPinStatusCode code) {
  // A code missing from the table gives empty text, which StatusFromString reads as not pinned.
  for (const StatusName& name : kStatusNames) {
    if (name.code == code) return name.text;
  }
  return "";
}

// static
std::optional<std::string> WalletPinService::IpfsUrlOf(const std::string& text) {
  // The result is the parsed URL's normalized spec, not the text as it came in. Text that does not
  // parse as a URL, such as an empty image field, gives none.
  const GURL url(text);
  if (!url.is_valid()) return std::nullopt;
  if (url.SchemeIs("ipfs")) return url.spec();
  std::optional<GURL> source = ipfs::GatewayURLToIpfsURL(url);
  if (source && source->is_valid() && source->SchemeIs("ipfs")) return source->spec();
  return std::nullopt;
}

void WalletPinService::SetPinStatus(const std::optional<std::string>& service,
                                    const mojom::BlockchainToken& token,
                                    TokenPinStatusCode code,
                                    mojom::PinErrorPtr error) {
  // A token without a pin path leaves no trace: nothing is stored and no observer is called.
  // Callers still have to answer their own callback.
  std::optional<std::string> path = PinPathOf(service, token);
  if (!path) return;
  // One update.
  {
    // Status, error and timestamp change within one update, which ends with this block. The
    // notification must stay outside it, since it reads the preference again.
    ScopedDictPrefUpdate update(prefs_, kPinnedNftsPref);
    // Setting the status first creates the missing dictionaries along the path, so the lookup
    // below also finds a record for a token stored for the first time. Other keys of an existing
    // record, "urls" among them, are left as they are.
    update->SetByDottedPath(*path + ".status", PinStatusToString(code));
    base::Value::Dict* record = update->FindDictByDottedPath(*path);
    if (error) {
      base::Value::Dict error_dict;
      error_dict.Set("error_code", ErrorToString(error->error_code));
      error_dict.Set("error_message", error->message);
      record->Set("error", std::move(error_dict));
    } else {
      // An error belongs to the latest status only; without this a token pinned on the second try
      // would still show the first failure.
      record->Remove("error");
    }
    if (code == TokenPinStatusCode::kStatusPinned) {
      // Reaching the pinned state counts as a validation, so a new pin and a successful Validate
      // both renew this time. Any other status drops it.
      record->Set("validate_timestamp", base::TimeToValue(base::Time::Now()));
    } else {
      record->Remove("validate_timestamp");
    }
  }
  // Observers see the state as stored.
  NotifyStatus(service, token);
}

void WalletPinService::NotifyStatus(const std::optional<std::string>& service,
                                    const mojom::BlockchainToken& token) {
  // GetPinStatus takes a token pointer, so one clone serves all the lookups. Each observer also
  // gets a clone and a status of its own, because the call takes ownership of them.
  mojom::BlockchainTokenPtr token_ptr = token.Clone();
  for (auto& observer : observers_) {
    observer->OnTokenPinStateChanged(service, token.Clone(), GetPinStatus(service, token_ptr));
  }
}

mojom::TokenPinStatusPtr WalletPinService::GetPinStatus(
    const std::optional<std::string>& service,
    const mojom::BlockchainTokenPtr& token) const {
  // Null means that the token is null or has no pin path. A token with a path but no record gets a
  // status object with kStatusNotPinned, so callers can tell the two apart.
  if (!token) return nullptr;
  std::optional<std::string> path = PinPathOf(service, *token);
  if (!path) return nullptr;
  auto status = mojom::TokenPinStatus::New(TokenPinStatusCode::kStatusNotPinned, nullptr,
                                           base::Time());
  const base::Value::Dict* record = FindRecord(prefs_, *path);
  const std::string* text = record ? record->FindString("status") : nullptr;
  if (!text) return status;
  status->code = StatusFromString(*text);
  status->validate_time =
      base::ValueToTime(record->Find("validate_timestamp")).value_or(base::Time());
  if (const base::Value::Dict* error = record->FindDict("error")) {
    const std::string* message = error->FindString("error_message");
    const std::string* code = error->FindString("error_code");
    // The error is reported only when both its parts are stored as strings; otherwise the status
    // stands without one.
    if (message && code) status->error = Error(ErrorFromString(*code), *message);
  }
  return status;
}

std::optional<base::Time> WalletPinService::GetLastValidationTime(
    const std::optional<std::string>& service,
    const mojom::BlockchainTokenPtr& token) const {
  std::optional<std::string> path = token ? PinPathOf(service, *token) : std::nullopt;
  if (!path) return std::nullopt;
  const base::Value::Dict* record = FindRecord(prefs_, *path);
  // Unlike GetPinStatus, which reports a null time, this gives none when the record or its
  // timestamp is missing.
  return record ? base::ValueToTime(record->Find("validate_timestamp")) : std::nullopt;
}

std::set<std::string> WalletPinService::ListPinPaths(
    const std::optional<std::string>& service) const {
  std::set<std::string> paths;
  const std::string service_text = service.value_or(kLocalService);
  const base::Value::Dict* root = prefs_->GetDict(kPinnedNftsPref).FindDict("nft");
  const base::Value::Dict* records = root ? root->FindDict(service_text) : nullptr;
  if (!records) return paths;
  // The four nested levels are coin, chain, contract and token id, the order in which PinPathOf
  // writes them. An entry that is not a dictionary is skipped with all below it, so one bad value
  // does not hide the other records.
  for (const auto [coin, by_chain] : *records) {
    if (!by_chain.is_dict()) continue;
    for (const auto [chain, by_contract] : by_chain.GetDict()) {
      if (!by_contract.is_dict()) continue;
      for (const auto [contract, by_token] : by_contract.GetDict()) {
        if (!by_token.is_dict()) continue;
        for (const auto [token_id, record] : by_token.GetDict()) {
          // The innermost value is not inspected, so a listed path says only that something is
          // stored there, not that the token is pinned.
          paths.insert(
              base::JoinString({"nft", service_text, coin, chain, contract, token_id}, "."));
        }
      }
    }
  }
  return paths;
}

size_t WalletPinService::CountPinnedTokens() const {
  size_t count = 0;
  // Counts records of the local service only, and among them only those whose status is pinned;
  // pending, running and failed ones are left out.
  for (const std::string& path : ListPinPaths(std::nullopt)) {
    const base::Value::Dict* record = FindRecord(prefs_, path);
    const std::string* status = record ? record->FindString("status") : nullptr;
    if (status && StatusFromString(*status) == TokenPinStatusCode::kStatusPinned) ++count;
  }
  return count;
}

void WalletPinService::MarkPendingPin(const mojom::BlockchainTokenPtr& token,
                                      const std::optional<std::string>& service) {
  // Goes through SetPinStatus, so marking also clears a stored error and the validation time, and
  // notifies observers. Nothing is queued here: only the state is recorded.
  if (token) SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinningPending, nullptr);
}

void WalletPinService::MarkPendingUnpin(const mojom::BlockchainTokenPtr& token,
                                        const std::optional<std::string>& service) {
  if (token) SetPinStatus(service, *token, TokenPinStatusCode::kStatusUnpinningPending, nullptr);
}

void WalletPinService::AddObserver(
    mojo::PendingRemote<mojom::ZelkoWalletPinServiceObserver> observer) {
  observers_.Add(std::move(observer));
}

void WalletPinService::IsLocalNodeRunning(IsLocalNodeRunningCallback callback) {
  std::move(callback).Run(ipfs_service_ && ipfs_service_->IsDaemonLaunched());
}

void WalletPinService::IsTokenSupported(mojom::BlockchainTokenPtr token,
                                        IsTokenSupportedCallback callback) {
  std::move(callback).Run(token && IsTokenPinnable(*token));
}

void WalletPinService::GetTokenStatus(mojom::BlockchainTokenPtr token,
                                      GetTokenStatusCallback callback) {
  // Only the local status is filled in, and the map for remote services is always empty. The
  // status inside the overview is null when the token has no pin path.
  std::move(callback).Run(
      mojom::TokenPinOverview::New(GetPinStatus(std::nullopt, token),
                                   std::map<std::string, mojom::TokenPinStatusPtr>()),
      nullptr);
}

void WalletPinService::OnIpfsLaunched(bool launched, int64_t pid) {
  // The flag is passed on as it comes, so a launch that did not succeed is announced as a node
  // that is not running.
  for (auto& observer : observers_) observer->OnLocalNodeStatusChanged(launched);
}

void WalletPinService::OnIpfsShutdown() {
  for (auto& observer : observers_) observer->OnLocalNodeStatusChanged(false);
}

void WalletPinService::ScheduleLocalGc() {
  if (local_pin_service_) local_pin_service_->ScheduleGcTask();
}

void WalletPinService::ResetPins(base::OnceCallback<void(bool)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Operations in flight store and answer nothing more.
  weak_factory_.InvalidateWeakPtrs();
  // Without a pin service the records stay and the answer is false, but the reset callbacks still
  // run, because the operations dropped above will not report back.
  if (!local_pin_service_) {
    NotifyPinsReset();
    std::move(callback).Run(false);
    return;
  }
  // This weak pointer must be taken after the invalidation above; one taken earlier would be dead
  // and the reset's own completion would be lost.
  local_pin_service_->Reset(base::BindOnce(&WalletPinService::OnPinsReset,
                                           weak_factory_.GetWeakPtr(), std::move(callback)));
}

void WalletPinService::OnPinsReset(base::OnceCallback<void(bool)> callback, bool reset) {
  // The records go only once the pin service has confirmed its reset. After a failure they are
  // kept, so the preference still lists the tokens.
  if (reset) prefs_->ClearPref(kPinnedNftsPref);
  NotifyPinsReset();
  std::move(callback).Run(reset);
}

base::CallbackListSubscription WalletPinService::AddPinsResetCallback(
    base::RepeatingClosure callback) {
  return pins_reset_callbacks_.Add(std::move(callback));
}

void WalletPinService::NotifyPinsReset() {
  pins_reset_callbacks_.Notify();
}

// ---- Pinning ----

void WalletPinService::FailPin(const std::optional<std::string>& service,
                               const mojom::BlockchainToken& token,
                               AddPinCallback callback,
                               ErrorCode code,
                               const std::string& message) {
  // The error is built twice because each receiver takes ownership of its copy. Storing comes
  // first, so the state is already in place when the caller's callback runs. A token without a pin
  // path gets only the reply.
  SetPinStatus(service, token, TokenPinStatusCode::kStatusPinningFailed, Error(code, message));
  std::move(callback).Run(false, Error(code, message));
}

void WalletPinService::AddPin(mojom::BlockchainTokenPtr token,
                              const std::optional<std::string>& service,
                              AddPinCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only ERC-721 tokens and Solana NFTs.
  if (!token || !IsTokenPinnable(*token)) {
    // Refused before anything is stored, so an unsupported token never gets a failed record.
    std::move(callback).Run(false, Error(ErrorCode::kErrWrongToken, "Token pinning is not supported"));
    return;
  }
  // Nothing to do for a pinned token.
  mojom::TokenPinStatusPtr status = GetPinStatus(service, token);
  // A null status (no pin path) does not stop here: the request goes on and is refused at the
  // latest in OnMediaTypeChecked. A pinned token answers true together with an error, so callers
  // must not read a present error as failure.
  if (status && status->code == TokenPinStatusCode::kStatusPinned) {
    std::move(callback).Run(true, Error(ErrorCode::kErrAlreadyPinned, "Already pinned"));
    return;
  }
  // The metadata document; nothing is stored before it arrives.
  NftMetadataFetcher* fetcher = json_rpc_service_ ? json_rpc_service_->nft_metadata_fetcher() : nullptr;
  if (!fetcher) {
    FailPin(service, *token, std::move(callback), ErrorCode::kErrFetchMetadataFailed,
            "Failed to obtain token metadata");
    return;
  }
  // Copies, because the token itself is moved into the callback within the same call, and the
  // order in which arguments are evaluated is not fixed.
  const std::string contract = token->contract_address;
  const std::string token_id = token->token_id;
  const std::string chain_id = token->chain_id;
  if (token->is_erc721) {
    fetcher->GetEthTokenMetadata(
        contract, token_id, chain_id, kErc721MetadataInterfaceId,
        base::BindOnce(
            [](base::WeakPtr<WalletPinService> self, std::optional<std::string> service,
               mojom::BlockchainTokenPtr token, AddPinCallback callback, const std::string& url,
               const std::string& metadata, mojom::ProviderError error, const std::string&) {
              // The weak pointer is an ordinary argument of the lambda, so it has to be tested by
              // hand. After a reset or destruction the token and the callback are dropped without
              // an answer.
              if (self) {
                self->OnMetadataFetched(std::move(service), std::move(token), std::move(callback),
                                        url, metadata, static_cast<int>(error));
              }
            },
            weak_factory_.GetWeakPtr(), service, std::move(token), std::move(callback)));
    return;
  }
  // Solana metadata is looked up by the contract address alone; no token id is passed. The error
  // comes as a different enum, so both branches cast it to an int and share OnMetadataFetched,
  // where zero means success.
  fetcher->GetSolTokenMetadata(
      chain_id, contract,
      base::BindOnce(
          [](base::WeakPtr<WalletPinService> self, std::optional<std::string> service,
             mojom::BlockchainTokenPtr token, AddPinCallback callback, const std::string& url,
             const std::string& metadata, mojom::SolanaProviderError error, const std::string&) {
            if (self) {
              self->OnMetadataFetched(std::move(service), std::move(token), std::move(callback),
                                      url, metadata, static_cast<int>(error));
            }
          },
          weak_factory_.GetWeakPtr(), service, std::move(token), std::move(callback)));
}

void WalletPinService::OnMetadataFetched(std::optional<std::string> service,
                                         mojom::BlockchainTokenPtr token,
                                         AddPinCallback callback,
                                         const std::string& token_url,
                                         const std::string& metadata,
                                         int error) {
  // The fetcher's own code and text stay here.
  if (error != 0) {
    // Every fetch failure gets this one code and text, whichever chain it came from.
    FailPin(service, *token, std::move(callback), ErrorCode::kErrFetchMetadataFailed,
            "Failed to obtain token metadata");
    return;
  }
  // The document must live on IPFS.
  std::optional<std::string> metadata_url = IpfsUrlOf(token_url);
  if (!metadata_url) {
    FailPin(service, *token, std::move(callback), ErrorCode::kErrNonIpfsTokenUrl,
            "Metadata has non-ipfs url");
    return;
  }
  // A JSON object.
  std::optional<base::Value> document = base::JSONReader::Read(
      metadata, base::JSON_PARSE_RFC, /*max_depth=*/200);
  // A valid JSON array or string is refused like broken JSON, because the image is looked up by
  // key below.
  if (!document || !document->is_dict()) {
    FailPin(service, *token, std::move(callback), ErrorCode::kErrWrongMetadataFormat,
            "Wrong metadata format");
    return;
  }
  // Its image on IPFS too.
  const std::string* image = document->GetDict().FindString("image");
  // A missing image, one that is not a string and one that is not on IPFS all end as none, and so
  // in the same error.
  std::optional<std::string> image_url = image ? IpfsUrlOf(*image) : std::nullopt;
  if (!image_url) {
    FailPin(service, *token, std::move(callback), ErrorCode::kErrNonIpfsTokenUrl,
            "Can't find proper image field");
    return;
  }
  // Whether the image is one.
  std::vector<std::string> urls = {*metadata_url, *image_url};
  // Without a checker the type stays unknown, which the next step treats as a failed check and not
  // as a pass.
  if (!media_type_checker_) {
    OnMediaTypeChecked(std::move(service), std::move(token), std::move(urls), std::move(callback),
                       std::nullopt);
    return;
  }
  media_type_checker_->CheckContentTypeSupported(
      *image_url, base::BindOnce(&WalletPinService::OnMediaTypeChecked, weak_factory_.GetWeakPtr(),
                                 std::move(service), std::move(token), std::move(urls),
                                 std::move(callback)));
}

void WalletPinService::OnMediaTypeChecked(std::optional<std::string> service,
                                          mojom::BlockchainTokenPtr token,
                                          std::vector<std::string> urls,
                                          AddPinCallback callback,
                                          std::optional<bool> is_image) {
  // The record keeps no error: the reply says why.
  if (!is_image || !*is_image) {
    SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinningFailed, nullptr);
    std::move(callback).Run(
        false, is_image ? Error(ErrorCode::kErrMediaTypeUnsupported, "Media type not supported")
                        : Error(ErrorCode::kErrFetchMetadataFailed, "Failed to verify media type"));
    return;
  }
  // A token with an unusable component, such as a contract with a dot in it, ends here with a
  // reply only, as it has no place for a record.
  std::optional<std::string> path = PinPathOf(service, *token);
  if (!path) {
    std::move(callback).Run(false, Error(ErrorCode::kErrWrongMetadataFormat, "Wrong token data"));
    return;
  }
  // A fresh record with the URLs, then in progress.
  {
    // The block ends this update before SetPinStatus opens its own on the same preference.
    ScopedDictPrefUpdate update(prefs_, kPinnedNftsPref);
    base::Value::Dict record;
    base::Value::List url_list;
    for (const std::string& url : urls) url_list.Append(url);
    record.Set("urls", std::move(url_list));
    record.Set("status", PinStatusToString(TokenPinStatusCode::kStatusNotPinned));
    // Replaces the whole record, so an old error, timestamp or URL list from an earlier attempt
    // does not survive. The new URL list, metadata first and image second, is what Validate checks
    // later.
    update->SetByDottedPath(*path, std::move(record));
  }
  SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinningInProgress, nullptr);
  // No remote pinning.
  if (service) {
    std::move(callback).Run(false, nullptr);
    return;
  }
  // The local node.
  if (!local_pin_service_) {
    OnUrlsPinned(std::move(service), std::move(token), std::move(callback), false);
    return;
  }
  // The path is the key of this pin set. RemovePin and Validate pass the same path to address it
  // again.
  local_pin_service_->AddPins(*path, urls,
                              base::BindOnce(&WalletPinService::OnUrlsPinned,
                                             weak_factory_.GetWeakPtr(), std::move(service),
                                             std::move(token), std::move(callback)));
}

void WalletPinService::OnUrlsPinned(std::optional<std::string> service,
                                    mojom::BlockchainTokenPtr token,
                                    AddPinCallback callback,
                                    bool pinned) {
  if (!pinned) {
    FailPin(service, *token, std::move(callback), ErrorCode::kErrPinningFailed, "Pinning failed");
    return;
  }
  // Also stamps the validation time and clears any earlier error.
  SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinned, nullptr);
  std::move(callback).Run(true, nullptr);
}

// ---- Unpinning ----

void WalletPinService::RemovePin(mojom::BlockchainTokenPtr token,
                                 const std::optional<std::string>& service,
                                 RemovePinCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Nothing to unpin.
  std::optional<std::string> path = token ? PinPathOf(service, *token) : std::nullopt;
  if (!path) {
    // A null token or one without a pin path cannot have a record, so the removal counts as done.
    std::move(callback).Run(true, nullptr);
    return;
  }
  // Stored before the pin service is asked, so observers see the removal under way. The stored
  // status is not checked first: a token that was never pinned takes the same route.
  SetPinStatus(service, *token, TokenPinStatusCode::kStatusUnpinningInProgress, nullptr);
  if (service) {
    std::move(callback).Run(false, nullptr);
    return;
  }
  if (!local_pin_service_) {
    // Takes the normal failure path, so the record moves from in progress to unpinning failed.
    OnUnpinned(service, std::move(token), std::move(callback), false);
    return;
  }
  local_pin_service_->RemovePins(*path, base::BindOnce(&WalletPinService::OnUnpinned,
                                                       weak_factory_.GetWeakPtr(), service,
                                                       std::move(token), std::move(callback)));
}

void WalletPinService::OnUnpinned(std::optional<std::string> service,
                                  mojom::BlockchainTokenPtr token,
                                  RemovePinCallback callback,
                                  bool unpinned) {
  if (!unpinned) {
    // The record and its URLs stay, since the pins were not confirmed as removed. The reply
    // carries no error, so the stored status is what tells the reason.
    SetPinStatus(service, *token, TokenPinStatusCode::kStatusUnpinningFailed, nullptr);
    std::move(callback).Run(false, nullptr);
    return;
  }
  if (std::optional<std::string> path = PinPathOf(service, *token)) {
    ScopedDictPrefUpdate update(prefs_, kPinnedNftsPref);
    // The update lives only inside this if block, so it has ended before observers are notified.
    // With the record gone they read kStatusNotPinned.
    RemoveRecord(*update, *path);
  }
  NotifyStatus(service, *token);
  std::move(callback).Run(true, nullptr);
}

// ---- Validation ----

void WalletPinService::Validate(mojom::BlockchainTokenPtr token,
                                const std::optional<std::string>& service,
                                ValidateCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only pinned tokens.
  std::optional<std::string> local_path = token ? PinPathOf(std::nullopt, *token) : std::nullopt;
  // The status is that of the requested service; the local path only proves that the token can
  // have one, and is used for the check at the end.
  mojom::TokenPinStatusPtr status = local_path ? GetPinStatus(service, token) : nullptr;
  if (!status || status->code != TokenPinStatusCode::kStatusPinned) {
    std::move(callback).Run(PinValidationResult::kNotPinned);
    return;
  }
  // Without its URLs the content cannot be checked: pin again.
  const base::Value::Dict* record = FindRecord(prefs_, *PinPathOf(service, *token));
  const base::Value::List* url_list = record ? record->FindList("urls") : nullptr;
  if (!url_list) {
    // Leaving the pinned state matters: AddPin returns early for a pinned token, so it could not
    // fetch the URLs anew.
    SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinningInProgress, nullptr);
    std::move(callback).Run(PinValidationResult::kInvalid);
    return;
  }
  if (service) {
    std::move(callback).Run(PinValidationResult::kNotPinned);
    return;
  }
  // A hand-edited list keeps only its texts.
  std::vector<std::string> urls;
  // Copied out of the preference, so the check does not depend on the stored list, which may
  // change while it runs.
  for (const base::Value& url : *url_list) {
    if (url.is_string()) urls.push_back(url.GetString());
  }
  if (!local_pin_service_) {
    std::move(callback).Run(PinValidationResult::kCheckFailed);
    return;
  }
  local_pin_service_->ValidatePins(*local_path, urls,
                                   base::BindOnce(&WalletPinService::OnValidated,
                                                  weak_factory_.GetWeakPtr(), service,
                                                  std::move(token), std::move(callback)));
}

void WalletPinService::OnValidated(std::optional<std::string> service,
                                   mojom::BlockchainTokenPtr token,
                                   ValidateCallback callback,
                                   std::optional<bool> valid) {
  // No verdict leaves the record alone: a check that could not be made neither unpins the token
  // nor renews its validation time.
  if (!valid) {
    std::move(callback).Run(PinValidationResult::kCheckFailed);
    return;
  }
  if (*valid) {
    // The status does not change, but storing it again renews the validation time that
    // GetLastValidationTime reports.
    SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinned, nullptr);
    std::move(callback).Run(PinValidationResult::kValid);
    return;
  }
  // Content found missing or damaged takes the token out of the pinned state and drops its
  // validation time, while the URLs stay in the record. A later AddPin is then no longer turned
  // away as already pinned.
  SetPinStatus(service, *token, TokenPinStatusCode::kStatusPinningInProgress, nullptr);
  std::move(callback).Run(PinValidationResult::kInvalid);
}

}  // namespace talvex_wallet
