/*
 * Carries a FIL transfer from the interface record or the stored value form to a signed message
 * for the node. FromTxData and FromValue build the object under different rules, and the setters
 * may then fill in nonce and gas. GetMessageToSignValue derives the message fields,
 * GetMessageToSign writes them as JSON with real numbers, and GetSignedTransaction signs that text
 * and wraps the same fields with the signature. SignedTxToValue goes the other way, turning
 * numbers into texts before parsing.
 */
#include "components/talvex_wallet/browser/fil_transaction.h"

#include <charconv>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "components/talvex_wallet/browser/filecoin_message_signer.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "components/talvex_wallet/engine/json_converters.h"

namespace talvex_wallet {

namespace {

// from_chars takes no leading space or plus sign and reports overflow; the end check then refuses
// leftovers, so "1.0" stops at the dot and gives none. A minus sign passes for signed types but
// not for unsigned ones.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  T value{};
  auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Amounts of the interface record: ASCII digits only; the empty text passes.
bool IsDigitsOnly(std::string_view text) {
  // Characters are checked without converting, so an amount may be larger than 64 bits hold.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

FilTransaction::FilTransaction() = default;
// Stores the parts unchecked; the checks sit in FromTxData and FromValue.
FilTransaction::FilTransaction(std::optional<uint64_t> nonce,
                               std::string gas_premium,
                               std::string gas_fee_cap, int64_t gas_limit,
                               std::string max_fee, FilAddress to,
                               std::string value)
    : nonce_(nonce),
      gas_premium_(std::move(gas_premium)),
      gas_fee_cap_(std::move(gas_fee_cap)),
      gas_limit_(gas_limit),
      max_fee_(std::move(max_fee)),
      to_(std::move(to)),
      value_(std::move(value)) {}
FilTransaction::FilTransaction(const FilTransaction&) = default;
FilTransaction& FilTransaction::operator=(const FilTransaction&) = default;
FilTransaction::~FilTransaction() = default;

std::optional<FilTransaction> FilTransaction::FromTxData(
    FilNetwork network, const zelko_wallet::mojom::FilTxData& tx_data) {
  // 1. A nonce that is no number is not an error: the nonce stays unset.
  const std::optional<uint64_t> nonce = ParseDecimal<uint64_t>(tx_data.nonce);
  // 2. A Filecoin address, else the delegated form of an Ethereum address.
  FilAddress to = FilAddress::FromAddress(tx_data.to);
  if (to.IsEmpty()) {
    // The network matters only for an Ethereum recipient; a Filecoin address keeps its own prefix,
    // so an f1 recipient is accepted with kTestnet.
    to = FilAddress::FromFEVMAddress(network == FilNetwork::kMainnet,
                                     tx_data.to);
  }
  if (to.IsEmpty()) return std::nullopt;
  // 3. Amounts are whole, non-negative decimal numbers.
  for (const std::string* amount : {&tx_data.value, &tx_data.gas_fee_cap,
                                    &tx_data.gas_premium, &tx_data.max_fee}) {
    if (!IsDigitsOnly(*amount)) return std::nullopt;
  }
  // 4. The gas limit is signed; empty means zero.
  int64_t gas_limit = 0;
  if (!tx_data.gas_limit.empty()) {
    const std::optional<int64_t> parsed =
        ParseDecimal<int64_t>(tx_data.gas_limit);
    // Unlike a bad nonce, a bad limit refuses the record: 9223372036854775808 is one above the
    // int64_t range.
    if (!parsed) return std::nullopt;
    gas_limit = *parsed;
  }
  return FilTransaction(nonce, tx_data.gas_premium, tx_data.gas_fee_cap,
                        gas_limit, tx_data.max_fee, std::move(to),
                        tx_data.value);
}

zelko_wallet::mojom::FilTxDataPtr FilTransaction::ToFilTxData() const {
  // The arguments are positional and all texts, so a swapped pair would still compile.
  return zelko_wallet::mojom::FilTxData::New(
      nonce_ ? std::to_string(*nonce_) : std::string(), gas_premium_,
      gas_fee_cap_, std::to_string(gas_limit_), max_fee_, to_.EncodeAsString(),
      value_);
}

// base::Value holds numbers as 32-bit integers or doubles, and doubles are exact only up to 2^53,
// so the 64-bit fields stay texts.
base::Value::Dict FilTransaction::ToValue() const {
  base::Value::Dict dict;
  dict.Set("Nonce", nonce_ ? std::to_string(*nonce_) : std::string());
  dict.Set("GasPremium", gas_premium_);
  dict.Set("GasFeeCap", gas_fee_cap_);
  dict.Set("MaxFee", max_fee_);
  dict.Set("GasLimit", std::to_string(gas_limit_));
  dict.Set("To", to_.EncodeAsString());
  dict.Set("Value", value_);
  return dict;
}

std::optional<FilTransaction> FilTransaction::FromValue(
    const base::Value::Dict& value) {
  const std::string* nonce = value.FindString("Nonce");
  const std::string* gas_premium = value.FindString("GasPremium");
  const std::string* gas_fee_cap = value.FindString("GasFeeCap");
  const std::string* max_fee = value.FindString("MaxFee");
  const std::string* gas_limit = value.FindString("GasLimit");
  const std::string* to = value.FindString("To");
  const std::string* amount = value.FindString("Value");
  // All seven keys must hold texts, so the output of GetMessageToSignValue, which lacks MaxFee, is
  // refused here.
  if (!nonce || !gas_premium || !gas_fee_cap || !max_fee || !gas_limit ||
      !to || !amount) {
    return std::nullopt;
  }
  std::optional<uint64_t> nonce_value;
  if (!nonce->empty()) {
    nonce_value = ParseDecimal<uint64_t>(*nonce);
    if (!nonce_value) return std::nullopt;
  }
  // Empty is refused here, while FromTxData reads it as zero; ToValue writes "0" for a zero limit.
  const std::optional<int64_t> limit = ParseDecimal<int64_t>(*gas_limit);
  if (!limit) return std::nullopt;
  // An unreadable recipient becomes an empty address instead of a failure, so callers need to test
  // to().IsEmpty().
  return FilTransaction(nonce_value, *gas_premium, *gas_fee_cap, *limit,
                        *max_fee, FilAddress::FromAddress(*to), *amount);
}

base::Value::Dict FilTransaction::GetMessageToSignValue(
    const FilAddress& from) const {
  base::Value::Dict dict = ToValue();
  // MaxFee is not a field of a Filecoin message, so it must not reach the signed text.
  dict.Remove("MaxFee");
  dict.Set("Method", to_.protocol() == FilAddressProtocol::kDelegated
                         ? kInvokeEvmMethod
                         : "0");
  dict.Set("From", from.EncodeAsString());
  dict.Set("Version", 0);
  dict.Set("Params", "");
  // ToValue wrote an empty text for an unset nonce, which has no number to convert to.
  if (!nonce_) dict.Set("Nonce", "0");
  return dict;
}

std::optional<std::string> FilTransaction::GetMessageToSign(
    const FilAddress& from) const {
  std::string json;
  if (!base::JSONWriter::Write(GetMessageToSignValue(from), &json)) {
    return std::nullopt;
  }
  return ConvertMessageFieldsToNumbers("", json);
}

std::optional<std::string> FilTransaction::GetSignedTransaction(
    const FilAddress& from, std::span<const uint8_t> private_key) const {
  const std::optional<std::string> message = GetMessageToSign(from);
  if (!message) return std::nullopt;
  const std::string signature =
      SignFilecoinMessage(from.network() == "f", *message, private_key);
  if (signature.empty()) return std::nullopt;
  base::Value::Dict signature_dict;
  signature_dict.Set(
      "Type", from.protocol() == FilAddressProtocol::kSecp256k1 ? 1 : 2);
  signature_dict.Set("Data", signature);
  base::Value::Dict signed_dict;
  // Built from the same fields as the signed text; a difference between the two would make the
  // signature invalid.
  signed_dict.Set("Message", GetMessageToSignValue(from));
  signed_dict.Set("Signature", std::move(signature_dict));
  std::string json;
  if (!base::JSONWriter::Write(signed_dict, &json)) return std::nullopt;
  return ConvertMessageFieldsToNumbers("/Message", json);
}

// Each step rewrites the text the previous one returned. With prefix "/Message" the first path is
// "/Message/GasLimit", and "GasLimit":"1000" becomes "GasLimit":1000.
std::optional<std::string> FilTransaction::ConvertMessageFieldsToNumbers(
    std::string_view prefix, std::string_view json) {
  const std::string base(prefix);
  auto step = ConvertStringToInt64(base + "/GasLimit", json,
                                   MissingValue::kKeepDocument);
  if (!step) return std::nullopt;
  step = ConvertStringToUint64(base + "/Nonce", *step,
                               MissingValue::kKeepDocument);
  if (!step) return std::nullopt;
  step = ConvertStringToUint64(base + "/Method", *step,
                               MissingValue::kKeepDocument);
  if (!step || step->empty()) return std::nullopt;
  return step;
}

// Texts must replace the numbers before the JSON reader runs, since it would turn a nonce such as
// 9007199254740993 into a rounded double.
std::optional<base::Value> FilTransaction::SignedTxToValue(
    std::string_view json) {
  // The gas limit is signed; the nonce and the method number are unsigned
  // 64-bit numbers, read as such so that none above 2^63 is refused.
  std::optional<std::string> step = ConvertInt64ValueToString(
      "/Message/GasLimit", json, MissingValue::kKeepDocument);
  for (const char* path : {"/Message/Nonce", "/Message/Method"}) {
    if (!step) return std::nullopt;
    step = ConvertUint64ValueToString(path, *step, MissingValue::kKeepDocument);
  }
  if (!step) return std::nullopt;
  return base::JSONReader::Read(*step);
}

}  // namespace talvex_wallet
