/*
 * Turns the JSON text of Ethereum JSON-RPC requests into typed parameters. Most parsers get their
 * list from ParamsListFromJson, by way of TextParams or OnlyTextParam for text entries and
 * SingleObjectParamFromJson for a lone object, and then check what their own method needs. Input
 * of the wrong shape gives none, false or a null pointer; WatchAssetParamsFromJson also reports a
 * reason. UseEip1559Transaction works on an already parsed transaction and picks its fee style.
 * The functions share no state, so they can be called in any order.
 */
#include "components/talvex_wallet/browser/eth_request_params.h"

#include <utility>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "url/gurl.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

// The parse options come from the caller: the envelope functions read strict JSON, while the
// params readers tolerate trailing commas. Valid JSON that is not an object, such as a bare list,
// also gives none.
std::optional<base::Value::Dict> ReadDict(std::string_view text, int options) {
  std::optional<base::Value> value = base::JSONReader::Read(text, options);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(value->GetDict());
}

// The params as a list of at least `min` entries whose first `texts` are
// texts.
std::optional<base::Value::List> TextParams(std::string_view request, size_t min, size_t texts) {
  std::optional<base::Value::List> params = ParamsListFromJson(request);
  if (!params || params->size() < min) {
    return std::nullopt;
  }
  // Indexing stays in range only while `texts` is not greater than `min`; the callers pass the
  // same number for both.
  for (size_t i = 0; i < texts; ++i) {
    if (!(*params)[i].is_string()) {
      return std::nullopt;
    }
  }
  return params;
}

// The one entry of a params list of exactly one text.
std::optional<std::string> OnlyTextParam(std::string_view request) {
  std::optional<base::Value::List> params = ParamsListFromJson(request);
  if (!params || params->size() != 1 || !(*params)[0].is_string()) {
    return std::nullopt;
  }
  return (*params)[0].GetString();
}

}  // namespace

std::optional<std::string> CompleteJsonRpcEnvelope(std::string_view request) {
  std::optional<base::Value::Dict> dict = ReadDict(request, base::JSON_PARSE_RFC);
  if (!dict) {
    return std::nullopt;
  }
  // Find also returns an entry that holds null, so an explicit null id is kept and only an absent
  // one is filled in.
  if (!dict->Find("id")) {
    dict->Set("id", "1");
  }
  // Overwrites whatever version the request gave. A request with only the method "eth_chainId"
  // thus leaves with the id "1" and the version "2.0" added.
  dict->Set("jsonrpc", "2.0");
  std::string text;
  if (!base::JSONWriter::Write(*dict, &text)) {
    return std::nullopt;
  }
  return text;
}

// Each output pointer may be null, which skips both the output and its check: a request without a
// method fails only if `method` was asked for. The outputs are filled in order, so `id` may
// already be set when the call returns false.
bool JsonRpcRequestInfoFromJson(std::string_view request, base::Value* id, std::string* method,
                                std::string* params) {
  std::optional<base::Value::Dict> dict = ReadDict(request, base::JSON_PARSE_RFC);
  if (!dict) {
    return false;
  }
  if (id) {
    // An absent id is no failure; it is reported as an empty value.
    const base::Value* found = dict->Find("id");
    *id = found ? found->Clone() : base::Value();
  }
  if (method) {
    const std::string* found = dict->FindString("method");
    if (!found) {
      return false;
    }
    *method = *found;
  }
  if (params) {
    // Only a list is accepted, and it is handed back as JSON text.
    const base::Value::List* found = dict->FindList("params");
    if (!found || !base::JSONWriter::Write(*found, params)) {
      return false;
    }
  }
  return true;
}

std::optional<base::Value::List> ParamsListFromJson(std::string_view request) {
  std::optional<base::Value::Dict> dict = ReadDict(request, base::JSON_ALLOW_TRAILING_COMMAS);
  base::Value::List* params = dict ? dict->FindList("params") : nullptr;
  if (!params) {
    return std::nullopt;
  }
  // The list is moved out because the dictionary that owns it ends with this function.
  return std::move(*params);
}

std::optional<base::Value::Dict> SingleObjectParamFromJson(std::string_view request) {
  std::optional<base::Value::List> params = ParamsListFromJson(request);
  if (!params || params->size() != 1 || !(*params)[0].is_dict()) {
    return std::nullopt;
  }
  return std::move((*params)[0].GetDict());
}

// Only "from" is required. Other members that are absent become empty texts, the same as members
// given as "", and UseEip1559Transaction later tests the fee fields for emptiness.
std::optional<EthTransactionParams> EthTransactionParamsFromJson(std::string_view request) {
  std::optional<base::Value::Dict> object = SingleObjectParamFromJson(request);
  if (!object) {
    return std::nullopt;
  }
  const std::string* from = object->FindString("from");
  if (!from) {
    return std::nullopt;
  }
  // A member that is present must be text: a number fails the whole object.
  std::string fields[8];
  // The position of a name here is its index in `fields`, so reordering the names means changing
  // the assignments below as well.
  constexpr const char* kNames[] = {"to",    "gas",  "gasPrice",
                                    "value", "data", "maxPriorityFeePerGas",
                                    "maxFeePerGas", "nonce"};
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (const base::Value* member = object->Find(kNames[i])) {
      if (!member->is_string()) {
        return std::nullopt;
      }
      fields[i] = member->GetString();
    }
  }
  auto tx = zelko_wallet::mojom::TxData1559::New();
  tx->base_data = zelko_wallet::mojom::TxData::New();
  tx->base_data->to = fields[0];
  tx->base_data->gas_limit = fields[1];
  tx->base_data->gas_price = fields[2];
  tx->base_data->value = fields[3];
  // Empty data is skipped and leaves the byte list at its default; anything else must decode as
  // prefixed hex, or the whole request is refused.
  if (!fields[4].empty()) {
    std::optional<std::vector<uint8_t>> data = PrefixedHexStringToBytesOpt(fields[4]);
    if (!data) {
      return std::nullopt;
    }
    tx->base_data->data = std::move(*data);
  }
  tx->max_priority_fee_per_gas = fields[5];
  tx->max_fee_per_gas = fields[6];
  return EthTransactionParams{std::move(tx), *from};
}

// The checks run in order of strength: the signing account first, then the network, then the fee
// fields. Fees given in the request therefore cannot force the newer type on an account or network
// ruled out earlier.
bool UseEip1559Transaction(const zelko_wallet::mojom::TxData1559& tx_data,
                           bool network_supports_eip1559,
                           const std::vector<zelko_wallet::mojom::AccountInfoPtr>& accounts,
                           const zelko_wallet::mojom::AccountId& from) {
  for (const auto& account : accounts) {
    // A hardware account of a vendor other than these two gets the legacy type; an account without
    // hardware passes on to the next checks.
    if (*account->account_id == from && account->hardware &&
        account->hardware->vendor != "Ledger" && account->hardware->vendor != "Trezor") {
      return false;
    }
  }
  if (!network_supports_eip1559) {
    return false;
  }
  // Both fee fields together decide for EIP-1559 even if a gas price is also present.
  if (!tx_data.max_priority_fee_per_gas.empty() && !tx_data.max_fee_per_gas.empty()) {
    return true;
  }
  // Without the full pair, a gas price selects the legacy type, and a request with no gas price
  // uses EIP-1559.
  return tx_data.base_data->gas_price.empty();
}

std::optional<SignParams> EthSignParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  // TextParams only sets a lower bound, so a third entry has to be refused here. The order is
  // address, then message.
  if (!params || params->size() != 2) {
    return std::nullopt;
  }
  return SignParams{(*params)[0].GetString(), (*params)[1].GetString()};
}

// The order is message, then address, the reverse of EthSignParamsFromJson. Entries after the
// second are ignored.
std::optional<SignParams> PersonalSignParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  if (!params) {
    return std::nullopt;
  }
  std::string message = (*params)[0].GetString();
  std::string address = (*params)[1].GetString();
  // Accepts callers that send the address first. The swap needs both conditions, so when both
  // entries are valid addresses the documented order stands.
  if (!EthAddress::IsValidAddress(address) && EthAddress::IsValidAddress(message)) {
    std::swap(message, address);
  }
  // A bare "0x" is excluded here so that it is signed as the two characters it consists of, not as
  // an empty message.
  if (IsValidHexString(message) && message != "0x") {
    // Already "0x" hex.
  } else if (IsValidHexString("0x" + message)) {
    message = "0x" + message;
  } else {
    message = ToHex(std::string_view(message));
  }
  return SignParams{std::move(address), std::move(message)};
}

std::optional<EcRecoverParams> PersonalEcRecoverParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  if (!params) {
    return std::nullopt;
  }
  std::string message = (*params)[0].GetString();
  // A message that is not hex is taken as plain text and encoded, whereas the signature below has
  // no such fallback and must be hex already.
  if (!IsValidHexString(message)) {
    message = ToHex(std::string_view(message));
  }
  const std::string& signature = (*params)[1].GetString();
  if (!IsValidHexString(signature)) {
    return std::nullopt;
  }
  return EcRecoverParams{std::move(message), signature};
}

// Takes an address and the typed data, which is itself JSON inside a text entry and so is parsed a
// second time. Both hashes must succeed before anything is returned.
std::optional<TypedDataParams> TypedDataParamsFromJson(std::string_view request,
                                                       EthSignTypedDataHelper::Version version) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  if (!params || params->size() != 2) {
    return std::nullopt;
  }
  std::optional<base::Value::Dict> typed_data =
      ReadDict((*params)[1].GetString(), base::JSON_ALLOW_TRAILING_COMMAS);
  if (!typed_data) {
    return std::nullopt;
  }
  // These pointers refer into `typed_data`, which must stay alive and unchanged until the hashes
  // are made. Moving `types` out below leaves the domain and message intact.
  const std::string* primary_type = typed_data->FindString("primaryType");
  base::Value::Dict* domain = typed_data->FindDict("domain");
  base::Value::Dict* message = typed_data->FindDict("message");
  base::Value::Dict* types = typed_data->FindDict("types");
  if (!primary_type || !domain || !message || !types) {
    return std::nullopt;
  }
  std::unique_ptr<EthSignTypedDataHelper> helper =
      EthSignTypedDataHelper::Create(std::move(*types), version);
  // Each result is a pair: the hash comes first, then the dictionary that goes into the returned
  // domain or message text.
  std::optional<EthSignTypedDataHelper::StructResult> domain_hash = helper->HashDomain(*domain);
  std::optional<EthSignTypedDataHelper::StructResult> primary_hash =
      helper->HashPrimaryType(*primary_type, *message);
  if (!domain_hash || !primary_hash) {
    return std::nullopt;
  }
  TypedDataParams result;
  // The known hash is compared as text, so the computed one is brought to upper case first. Only a
  // match attaches the order details; other types leave `meta` unset.
  if (base::ToUpperASCII(HexEncodeLower(helper->TypeHash(*primary_type))) ==
      EthSignTypedDataHelper::CowSwapOrderTypeHash()) {
    result.meta = EthSignTypedDataHelper::MakeCowSwapOrderMeta(*message);
  }
  result.address = (*params)[0].GetString();
  // The message text is written from the dictionary the helper returned with the hash, not from
  // the request's own message.
  if (!base::JSONWriter::Write(primary_hash->second, &result.message_json)) {
    return std::nullopt;
  }
  result.domain = std::move(domain_hash->second);
  result.domain_hash = std::move(domain_hash->first);
  result.primary_hash = std::move(primary_hash->first);
  return result;
}

std::optional<std::string> SwitchChainParamsFromJson(std::string_view request) {
  std::optional<base::Value::Dict> object = SingleObjectParamFromJson(request);
  const std::string* chain_id = object ? object->FindString("chainId") : nullptr;
  if (!chain_id || !IsValidHexString(*chain_id)) {
    return std::nullopt;
  }
  // Chain ids are lowered to one spelling, so "0xAA36A7" and "0xaa36a7" give the same result.
  return base::ToLowerASCII(*chain_id);
}

std::optional<std::vector<std::string>> RequestPermissionsParamsFromJson(
    std::string_view request) {
  std::optional<base::Value::Dict> object = SingleObjectParamFromJson(request);
  if (!object) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  // The permission names are the keys of the object, and their values are not looked at. An empty
  // object gives an empty list, not a failure.
  for (const auto [name, value] : *object) {
    names.push_back(name);
  }
  return names;
}

std::optional<std::string> RawTransactionParamsFromJson(std::string_view request) {
  return OnlyTextParam(request);
}

std::optional<std::string> EncryptionKeyParamsFromJson(std::string_view request) {
  // Only the first entry is read; unlike OnlyTextParam, this allows further ones.
  std::optional<base::Value::List> params = TextParams(request, 1, 1);
  if (!params) {
    return std::nullopt;
  }
  return (*params)[0].GetString();
}

// The first entry is the encrypted payload as hex and the second is the address. The hex is undone
// here, so "0x7b7d" comes out as the two characters of an empty JSON object;
// EthDecryptPayloadFromValue handles the parsed form.
std::optional<DecryptParams> EthDecryptParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  if (!params) {
    return std::nullopt;
  }
  const std::string& payload_hex = (*params)[0].GetString();
  // Must come before the substr(2) below, which relies on the two-character prefix being there.
  if (!IsValidHexString(payload_hex)) {
    return std::nullopt;
  }
  // The payload's digits: a whole number of bytes, at least one.
  std::optional<std::vector<uint8_t>> payload =
      HexStringToBytes(std::string_view(payload_hex).substr(2));
  if (!payload || payload->empty()) {
    return std::nullopt;
  }
  return DecryptParams{std::string(payload->begin(), payload->end()),
                       (*params)[1].GetString()};
}

std::optional<DecryptPayload> EthDecryptPayloadFromValue(const base::Value& payload) {
  if (!payload.is_dict()) {
    return std::nullopt;
  }
  const base::Value::Dict& dict = payload.GetDict();
  const std::string* version = dict.FindString("version");
  const std::string* nonce = dict.FindString("nonce");
  const std::string* key = dict.FindString("ephemPublicKey");
  const std::string* ciphertext = dict.FindString("ciphertext");
  // All four members must be present as texts. The version is passed on as given, while the other
  // three must also be valid base64.
  if (!version || !nonce || !key || !ciphertext) {
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> nonce_bytes = base::Base64Decode(*nonce);
  std::optional<std::vector<uint8_t>> key_bytes = base::Base64Decode(*key);
  std::optional<std::vector<uint8_t>> ciphertext_bytes = base::Base64Decode(*ciphertext);
  if (!nonce_bytes || !key_bytes || !ciphertext_bytes) {
    return std::nullopt;
  }
  return DecryptPayload{*version, std::move(*nonce_bytes), std::move(*key_bytes),
                        std::move(*ciphertext_bytes)};
}

zelko_wallet::mojom::BlockchainTokenPtr WatchAssetParamsFromJson(std::string_view request,
                                                                 std::string_view chain_id,
                                                                 std::string* error) {
  // Cleared first so that a text left from an earlier call cannot be taken for this one's reason.
  error->clear();
  std::optional<base::Value::Dict> params = SingleObjectParamFromJson(request);
  if (!params) {
    // The params given as the object itself rather than a list of one.
    std::optional<base::Value::Dict> whole = ReadDict(request, base::JSON_ALLOW_TRAILING_COMMAS);
    // FindDict matches only when "params" is an object, so a list of the wrong length still ends
    // in the error below.
    if (base::Value::Dict* object = whole ? whole->FindDict("params") : nullptr) {
      params = std::move(*object);
    }
  }
  if (!params) {
    *error = "params parameter is required";
    return nullptr;
  }
  const std::string* type = params->FindString("type");
  if (!type) {
    *error = "type parameter is required";
    return nullptr;
  }
  if (*type != "ERC20") {
    *error = base::StringPrintf("Asset of type '%s' not supported", type->c_str());
    return nullptr;
  }
  const base::Value::Dict* options = params->FindDict("options");
  if (!options) {
    *error = "options parameter is required";
    return nullptr;
  }
  const std::string* address = options->FindString("address");
  if (!address) {
    *error = "address parameter is required";
    return nullptr;
  }
  const EthAddress contract = EthAddress::FromHex(*address);
  // An address that could not be parsed shows up as an empty one.
  if (contract.IsEmpty()) {
    *error = base::StringPrintf("Invalid address '%s'", address->c_str());
    return nullptr;
  }
  const std::string* symbol = options->FindString("symbol");
  if (!symbol) {
    *error = "symbol parameter is required";
    return nullptr;
  }
  // The limit of 11 counts bytes, so characters outside ASCII use up more than one.
  if (symbol->empty() || symbol->size() > 11) {
    *error = base::StringPrintf(
        "Invalid symbol '%s': symbol length should be greater than 0 and less than 12",
        symbol->c_str());
    return nullptr;
  }
  const base::Value* decimals_value = options->Find("decimals");
  int decimals = 0;
  // Decimals may be a number or its text, 18 or "18". A value of another kind gets the same answer
  // as a missing one.
  if (decimals_value && decimals_value->is_int()) {
    decimals = decimals_value->GetInt();
  } else if (decimals_value && decimals_value->is_string()) {
    if (!base::StringToInt(decimals_value->GetString(), &decimals)) {
      *error = base::StringPrintf(
          "Invalid decimals '%s': decimals should be a number greater than 0 and less than 36",
          decimals_value->GetString().c_str());
      return nullptr;
    }
  } else {
    *error = "decimals parameter is required.";
    return nullptr;
  }
  if (decimals < 0 || decimals > 36) {
    *error = base::StringPrintf(
        "Invalid decimals '%d': decimals should be greater than 0 and less than 36", decimals);
    return nullptr;
  }
  // A logo only from a web or inline image URL; anything else is dropped.
  std::string logo;
  if (const std::string* image = options->FindString("image")) {
    const GURL url(*image);
    // A bad image does not fail the request; the token just gets an empty logo. The inline form is
    // matched on the raw text, but the URL's normalized spelling is what gets stored.
    if (url.is_valid() && (url.SchemeIs("http") || url.SchemeIs("https") ||
                           base::StartsWith(*image, "data:image/"))) {
      logo = url.spec();
    }
  }
  auto token = zelko_wallet::mojom::BlockchainToken::New();
  token->contract_address = contract.ToChecksumAddress();
  // The request's options are not read for a name, so the symbol serves as both.
  token->name = *symbol;
  token->logo = std::move(logo);
  token->is_erc20 = true;
  token->symbol = *symbol;
  token->decimals = decimals;
  token->visible = true;
  // Lower case, the same form SwitchChainParamsFromJson returns.
  token->chain_id = base::ToLowerASCII(chain_id);
  token->coin = zelko_wallet::mojom::CoinType::kEth;
  token->spl_token_program = zelko_wallet::mojom::SPLTokenProgram::kUnsupported;
  return token;
}

bool SubscribeParamsFromJson(std::string_view request, std::string* kind,
                             std::optional<base::Value::Dict>* filter) {
  std::optional<base::Value::List> params = TextParams(request, 1, 1);
  // One or two entries are allowed: the kind, then an optional filter object. The outputs are
  // written only after these checks, so a refused request leaves both untouched, and without a
  // second entry `filter` keeps what the caller put there.
  if (!params || params->size() > 2) {
    return false;
  }
  if (params->size() == 2) {
    if (!(*params)[1].is_dict()) {
      return false;
    }
    *filter = std::move((*params)[1].GetDict());
  }
  *kind = (*params)[0].GetString();
  return true;
}

// The single entry is the subscription id, returned as given; a list with more entries is refused.
std::optional<std::string> UnsubscribeParamsFromJson(std::string_view request) {
  return OnlyTextParam(request);
}

}  // namespace talvex_wallet
