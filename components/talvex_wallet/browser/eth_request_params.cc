#include "components/talvex_wallet/browser/eth_request_params.h"

#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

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
  for (size_t i = 0; i < texts; ++i) {
    if (!(*params)[i].is_string()) {
      return std::nullopt;
    }
  }
  return params;
}

}  // namespace

std::optional<std::string> CompleteJsonRpcEnvelope(std::string_view request) {
  std::optional<base::Value::Dict> dict = ReadDict(request, base::JSON_PARSE_RFC);
  if (!dict) {
    return std::nullopt;
  }
  if (!dict->Find("id")) {
    dict->Set("id", "1");
  }
  dict->Set("jsonrpc", "2.0");
  std::string text;
  if (!base::JSONWriter::Write(*dict, &text)) {
    return std::nullopt;
  }
  return text;
}

std::optional<JsonRpcRequestInfo> JsonRpcRequestInfoFromJson(std::string_view request) {
  std::optional<base::Value::Dict> dict = ReadDict(request, base::JSON_PARSE_RFC);
  if (!dict) {
    return std::nullopt;
  }
  const std::string* method = dict->FindString("method");
  if (!method) {
    return std::nullopt;
  }
  JsonRpcRequestInfo info;
  if (const base::Value* id = dict->Find("id")) {
    info.id = id->Clone();
  }
  info.method = *method;
  return info;
}

std::optional<base::Value::List> ParamsListFromJson(std::string_view request) {
  std::optional<base::Value::Dict> dict = ReadDict(request, base::JSON_ALLOW_TRAILING_COMMAS);
  base::Value::List* params = dict ? dict->FindList("params") : nullptr;
  if (!params) {
    return std::nullopt;
  }
  return std::move(*params);
}

std::optional<base::Value::Dict> SingleObjectParamFromJson(std::string_view request) {
  std::optional<base::Value::List> params = ParamsListFromJson(request);
  if (!params || params->size() != 1 || !(*params)[0].is_dict()) {
    return std::nullopt;
  }
  return std::move((*params)[0].GetDict());
}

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

bool UseEip1559Transaction(const zelko_wallet::mojom::TxData1559& tx_data,
                           bool network_supports_eip1559,
                           const std::vector<zelko_wallet::mojom::AccountInfoPtr>& accounts,
                           const zelko_wallet::mojom::AccountId& from) {
  for (const auto& account : accounts) {
    if (*account->account_id == from && account->hardware &&
        account->hardware->vendor != "Ledger" && account->hardware->vendor != "Trezor") {
      return false;
    }
  }
  if (!network_supports_eip1559) {
    return false;
  }
  if (!tx_data.max_priority_fee_per_gas.empty() && !tx_data.max_fee_per_gas.empty()) {
    return true;
  }
  return tx_data.base_data->gas_price.empty();
}

std::optional<SignParams> EthSignParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  if (!params || params->size() != 2) {
    return std::nullopt;
  }
  return SignParams{(*params)[0].GetString(), (*params)[1].GetString()};
}

std::optional<SignParams> PersonalSignParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = TextParams(request, 2, 2);
  if (!params) {
    return std::nullopt;
  }
  std::string message = (*params)[0].GetString();
  std::string address = (*params)[1].GetString();
  if (!EthAddress::IsValidAddress(address) && EthAddress::IsValidAddress(message)) {
    std::swap(message, address);
  }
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
  if (!IsValidHexString(message)) {
    message = ToHex(std::string_view(message));
  }
  const std::string& signature = (*params)[1].GetString();
  if (!IsValidHexString(signature)) {
    return std::nullopt;
  }
  return EcRecoverParams{std::move(message), signature};
}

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
  const std::string* primary_type = typed_data->FindString("primaryType");
  base::Value::Dict* domain = typed_data->FindDict("domain");
  base::Value::Dict* message = typed_data->FindDict("message");
  base::Value::Dict* types = typed_data->FindDict("types");
  if (!primary_type || !domain || !message || !types) {
    return std::nullopt;
  }
  std::unique_ptr<EthSignTypedDataHelper> helper =
      EthSignTypedDataHelper::Create(std::move(*types), version);
  std::optional<EthSignTypedDataHelper::StructResult> domain_hash = helper->HashDomain(*domain);
  std::optional<EthSignTypedDataHelper::StructResult> primary_hash =
      helper->HashPrimaryType(*primary_type, *message);
  if (!domain_hash || !primary_hash) {
    return std::nullopt;
  }
  TypedDataParams result;
  result.address = (*params)[0].GetString();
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
  return base::ToLowerASCII(*chain_id);
}

std::optional<std::vector<std::string>> RequestPermissionsParamsFromJson(
    std::string_view request) {
  std::optional<base::Value::Dict> object = SingleObjectParamFromJson(request);
  if (!object) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const auto [name, value] : *object) {
    names.push_back(name);
  }
  return names;
}

std::optional<std::string> RawTransactionParamsFromJson(std::string_view request) {
  std::optional<base::Value::List> params = ParamsListFromJson(request);
  if (!params || params->size() != 1 || !(*params)[0].is_string()) {
    return std::nullopt;
  }
  return (*params)[0].GetString();
}

}  // namespace talvex_wallet
