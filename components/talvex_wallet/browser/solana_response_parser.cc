/*
 * Turns parsed Solana RPC replies into plain values, checking the kind of each member before using
 * it. The path lists serve an earlier step: callers rewrite the numbers at those paths in the raw
 * body, so that they reach the readers as decimal texts. The readers then take the result through
 * ParseResultValue, or ParseUint64Result where the result is itself the number. Those that return
 * bool write their outputs only after the checks pass, except ParseSolanaGetAccountInfo and
 * ParseGetSignatureStatuses, which first clear what the caller passed.
 */
#include "components/talvex_wallet/browser/solana_response_parser.h"

#include "base/base64.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"

namespace talvex_wallet {

const std::vector<std::string>& AccountInfoNumberPaths() {
  // Built once, on the first call, which C++ makes safe across threads, and never freed, so the
  // returned reference stays valid until the process ends and no destructor runs at exit.
  static const std::vector<std::string>* const kPaths =
      new std::vector<std::string>{"/result/value/lamports", "/result/value/rentEpoch"};
  return *kPaths;
}

const std::vector<std::string>& ProgramAccountNumberPaths() {
  // Here the result is itself a list, hence the index in place of "value". Index 0 reaches the
  // first account alone; an element at "/result/1" keeps its numbers as they are.
  static const std::vector<std::string>* const kPaths = new std::vector<std::string>{
      "/result/0/account/lamports", "/result/0/account/rentEpoch"};
  return *kPaths;
}

std::optional<SolanaAccountInfo> ParseSolanaAccountInfo(const base::Value::Dict& account) {
  SolanaAccountInfo info;
  // The last argument says whether null may stand for 0. With false, a null "lamports" or
  // "rentEpoch" makes the account invalid.
  std::optional<uint64_t> lamports = GetUint64FromDictValue(account, "lamports", false);
  std::optional<uint64_t> rent_epoch = GetUint64FromDictValue(account, "rentEpoch", false);
  const std::string* owner = account.FindString("owner");
  std::optional<bool> executable = account.FindBool("executable");
  const base::Value::List* data = account.FindList("data");
  // The order of these tests matters: `data` must be known to exist and to hold two elements
  // before it is indexed, and both must be strings before GetString is called. Decoding serves
  // only as a validity check, and the text is stored still encoded. An account without data, ["",
  // "base64"], passes, as an empty text decodes to no bytes.
  if (!lamports || !rent_epoch || !owner || !executable || !data || data->size() != 2 ||
      !(*data)[0].is_string() || !(*data)[1].is_string() ||
      (*data)[1].GetString() != "base64" || !base::Base64Decode((*data)[0].GetString())) {
    return std::nullopt;
  }
  info.lamports = *lamports;
  info.rent_epoch = *rent_epoch;
  info.owner = *owner;
  info.executable = *executable;
  info.data = (*data)[0].GetString();
  return info;
}

bool ParseSolanaGetAccountInfo(const base::Value& response,
                               std::optional<SolanaAccountInfo>* info) {
  // Cleared before any check, so neither a failure nor a missing account can leave an earlier
  // account in `info`.
  info->reset();
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return false;
  // Find rather than FindDict, which would return null both for an absent "value", a failure, and
  // for a null one, the valid answer that no account exists.
  const base::Value* value = result->Find("value");
  if (!value) return false;
  if (value->is_none()) return true;
  if (!value->is_dict()) return false;
  *info = ParseSolanaAccountInfo(value->GetDict());
  return info->has_value();
}

namespace {

// The list returned points into `result`, so callers must keep that optional alive while they read
// it. Null covers both a missing result and a "value" that is not a list.
const base::Value::List* ResultValueList(const std::optional<base::Value::Dict>& result) {
  return result ? result->FindList("value") : nullptr;
}

}  // namespace

bool ParseGetBalance(const base::Value& reply, uint64_t* lamports) {
  std::optional<base::Value::Dict> result = ParseResultValue(reply);
  std::optional<uint64_t> value =
      result ? GetUint64FromDictValue(*result, "value", false) : std::nullopt;
  if (!value) return false;
  *lamports = *value;
  return true;
}

bool ParseGetFeeForMessage(const base::Value& reply, uint64_t* fee) {
  std::optional<base::Value::Dict> result = ParseResultValue(reply);
  // Differs from ParseGetBalance in the flag alone: null gives a fee of 0 and success, while an
  // absent "value" still fails.
  std::optional<uint64_t> value =
      result ? GetUint64FromDictValue(*result, "value", true) : std::nullopt;
  if (!value) return false;
  *fee = *value;
  return true;
}

bool ParseGetBlockHeight(const base::Value& reply, uint64_t* block_height) {
  std::optional<uint64_t> value = ParseUint64Result(reply);
  if (!value) return false;
  *block_height = *value;
  return true;
}

bool ParseGetLatestBlockhash(const base::Value& reply, std::string* blockhash,
                             uint64_t* last_valid_block_height) {
  std::optional<base::Value::Dict> result = ParseResultValue(reply);
  const base::Value::Dict* value = result ? result->FindDict("value") : nullptr;
  if (!value) return false;
  const std::string* hash = value->FindString("blockhash");
  std::optional<uint64_t> height = GetUint64FromDictValue(*value, "lastValidBlockHeight", false);
  // Both members are checked before either output is written, so a caller never holds the hash of
  // one reply with the height of another.
  if (!hash || hash->empty() || !height) return false;
  *blockhash = *hash;
  *last_valid_block_height = *height;
  return true;
}

zelko_wallet::mojom::SPLTokenAmountPtr ParseTokenAmount(const base::Value::Dict& token_amount) {
  const std::string* amount = token_amount.FindString("amount");
  std::optional<int> decimals = token_amount.FindInt("decimals");
  const std::string* ui_amount = token_amount.FindString("uiAmountString");
  // The bound on the decimals is what lets ParseGetTokenAccountBalance narrow them to uint8_t
  // without loss; 300 would otherwise become 44. The amount stays text and is not checked for
  // digits.
  if (!amount || !decimals || *decimals < 0 || *decimals > 255 || !ui_amount) return nullptr;
  return zelko_wallet::mojom::SPLTokenAmount::New("", *amount, *decimals, *ui_amount);
}

bool ParseGetTokenAccountBalance(const base::Value& reply, std::string* amount,
                                 uint8_t* decimals, std::string* ui_amount_string) {
  std::optional<base::Value::Dict> result = ParseResultValue(reply);
  const base::Value::Dict* value = result ? result->FindDict("value") : nullptr;
  zelko_wallet::mojom::SPLTokenAmountPtr balance = value ? ParseTokenAmount(*value) : nullptr;
  if (!balance) return false;
  *amount = balance->amount;
  *decimals = static_cast<uint8_t>(balance->decimals);
  *ui_amount_string = balance->ui_amount;
  return true;
}

std::optional<std::vector<zelko_wallet::mojom::SPLTokenAmountPtr>> ParseGetTokenAccountsByOwner(
    const base::Value& reply) {
  const std::optional<base::Value::Dict> result = ParseResultValue(reply);
  const base::Value::List* value = ResultValueList(result);
  if (!value) return std::nullopt;
  std::vector<zelko_wallet::mojom::SPLTokenAmountPtr> balances;
  for (const base::Value& element : *value) {
    if (!element.is_dict()) return std::nullopt;
    // Null when any step of the path is missing or is not an object, so an element in the "base64"
    // form, whose "data" is a list, fails the reply.
    const base::Value::Dict* info =
        element.GetDict().FindDictByDottedPath("account.data.parsed.info");
    const std::string* mint = info ? info->FindString("mint") : nullptr;
    const base::Value::Dict* token_amount = info ? info->FindDict("tokenAmount") : nullptr;
    zelko_wallet::mojom::SPLTokenAmountPtr balance =
        token_amount ? ParseTokenAmount(*token_amount) : nullptr;
    // Comes before the test for empty accounts, so an element without a mint fails the whole reply
    // even when its amount is "0".
    if (!mint || !balance) return std::nullopt;
    // Empty accounts are not balances; "00" is left as the chain wrote it.
    if (balance->amount.empty() || balance->amount == "0") continue;
    // ParseTokenAmount sees only the "tokenAmount" object, while the mint is its sibling, so it is
    // filled in here.
    balance->mint = *mint;
    balances.push_back(std::move(balance));
  }
  return balances;
}

bool ParseGetTokenAccountsByOwnerBase64(const base::Value& reply,
                                        std::vector<SolanaAccountInfo>* accounts) {
  const std::optional<base::Value::Dict> result = ParseResultValue(reply);
  const base::Value::List* value = ResultValueList(result);
  if (!value) return false;
  // Gathered aside, so that a bad third element does not leave the caller with the first two. On
  // success the caller's earlier contents are replaced, not added to.
  std::vector<SolanaAccountInfo> read;
  for (const base::Value& element : *value) {
    const base::Value::Dict* account =
        element.is_dict() ? element.GetDict().FindDict("account") : nullptr;
    std::optional<SolanaAccountInfo> info =
        account ? ParseSolanaAccountInfo(*account) : std::nullopt;
    if (!info) return false;
    read.push_back(std::move(*info));
  }
  *accounts = std::move(read);
  return true;
}

bool ParseGetSignatureStatuses(const base::Value& reply,
                               std::vector<std::optional<SolanaSignatureStatus>>* statuses) {
  statuses->clear();
  const std::optional<base::Value::Dict> result = ParseResultValue(reply);
  const base::Value::List* value = ResultValueList(result);
  if (!value) return false;
  for (const base::Value& element : *value) {
    // The entry is added before anything is checked, so each `continue` below leaves it empty but
    // keeps its place: a good, a bad and a good element give three entries with the middle one
    // unset.
    std::optional<SolanaSignatureStatus>& status = statuses->emplace_back();
    const base::Value::Dict* dict = element.GetIfDict();
    if (!dict) continue;
    std::optional<uint64_t> slot = GetUint64FromDictValue(*dict, "slot", false);
    // Null is accepted as 0, because Solana reports null confirmations once a transaction is
    // finalized. A count of 0 therefore has to be read together with the confirmation status.
    std::optional<uint64_t> confirmations = GetUint64FromDictValue(*dict, "confirmations", true);
    const base::Value* err = dict->Find("err");
    const base::Value* confirmation = dict->Find("confirmationStatus");
    // "err" and "confirmationStatus" must be present but may be null, which leaves their texts
    // empty. An "err" given as a string makes the entry unknown.
    if (!slot || !confirmations || !err || !(err->is_none() || err->is_dict()) ||
        !confirmation || !(confirmation->is_none() || confirmation->is_string())) {
      continue;
    }
    // Filled aside and moved into the list last, so that a failure to write the error text cannot
    // leave a half-filled entry.
    SolanaSignatureStatus read;
    read.slot = *slot;
    read.confirmations = *confirmations;
    // An error object that cannot be written leaves the entry unknown.
    if (err->is_dict() && !base::JSONWriter::Write(*err, &read.err)) continue;
    if (confirmation->is_string()) read.confirmation_status = confirmation->GetString();
    status = std::move(read);
  }
  return true;
}

}  // namespace talvex_wallet
