/*
 * Holds an untyped Ethereum transaction and turns it into the bytes to sign, the signed bytes and
 * a stored dictionary. Fields come from an interface record, a stored dictionary or the
 * constructor; a signature is added later, from a compact signature or from hex texts. The signing
 * message and the signed form put the same six fields first in one RLP list and differ in what
 * follows. A nonce has to be set before either can be produced. Static readers fill a local
 * object, so a failed read hands nothing to the caller.
 */
#include "components/talvex_wallet/browser/eth_transaction.h"

#include "base/logging.h"
#include "components/talvex_wallet/browser/rlp_encode.h"
#include "base/base64.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

// RLP has no number type, so a number travels as a byte string. Zero has to come out as the empty
// string, 0x80 once encoded, while 9 is the single byte 0x09.
base::Value Uint256ToRlpValue(const Uint256& value) {
  return base::Value(Uint256ToRlpBytes(value));
}

// Leading zeros are kept, as call data and addresses are plain bytes and not numbers. The bytes
// are copied, so the span need not outlive the call.
base::Value BytesToRlpValue(std::span<const uint8_t> bytes) {
  return base::Value(base::Value::BlobStorage(bytes.begin(), bytes.end()));
}

base::Value SignatureScalarToRlpValue(std::span<const uint8_t> bytes) {
  // r and s are integers on the wire: a leading zero byte would make the
  // encoding non-canonical, and nodes refuse such transactions.
  size_t first = 0;
  while (first < bytes.size() && bytes[first] == 0) ++first;
  // For 00 00 ff 11 the loop stops at 2 and ff 11 remains. If all bytes are zero, the subspan is
  // empty and encodes as the integer zero.
  return BytesToRlpValue(bytes.subspan(first));
}

std::optional<Uint256> FindHexUint256(const base::Value::Dict& value,
                                      std::string_view key) {
  // A missing key, a value that is not a string and a text that does not parse all give the same
  // empty result.
  const std::string* text = value.FindString(key);
  if (!text) return std::nullopt;
  return HexValueToUint256(*text);
}

EthTransaction::EthTransaction() = default;
// Type stays 0, v stays zero and r and s stay empty, so a newly built transaction counts as
// unsigned.
EthTransaction::EthTransaction(std::optional<Uint256> nonce, Uint256 gas_price,
                               Uint256 gas_limit, EthAddress to, Uint256 value,
                               std::vector<uint8_t> data)
    : nonce_(nonce),
      gas_price_(gas_price),
      gas_limit_(gas_limit),
      to_(std::move(to)),
      value_(value),
      data_(std::move(data)) {}
EthTransaction::EthTransaction(const EthTransaction&) = default;
EthTransaction& EthTransaction::operator=(const EthTransaction&) = default;
EthTransaction::~EthTransaction() = default;

// static
bool EthTransaction::ReadTxData(const zelko_wallet::mojom::TxData& tx_data,
                                TxDataParsing parsing, EthTransaction* tx) {
  const bool strict = parsing == TxDataParsing::kStrict;
  // Empty is a valid "not chosen yet" in both modes and leaves the nonce of `tx` as it was. An
  // unreadable nonce differs: strict fails, lenient stores none, which later blocks signing.
  if (!tx_data.nonce.empty()) {
    std::optional<Uint256> nonce = HexValueToUint256(tx_data.nonce);
    if (!nonce && strict) return false;
    tx->nonce_ = nonce;
  }
  // A lenient read gives zero for any number it cannot take, never the part
  // of an overlong text that happened to fit.
  struct NumberField {
    const std::string* text;
    Uint256* out;
  };
  // The list pairs source texts with target members so that all three follow one rule. Unlike the
  // nonce, an empty text here is a failed number: strict refuses it and lenient stores zero.
  for (const NumberField& field :
       {NumberField{&tx_data.gas_price, &tx->gas_price_},
        NumberField{&tx_data.gas_limit, &tx->gas_limit_},
        NumberField{&tx_data.value, &tx->value_}}) {
    std::optional<Uint256> number = HexValueToUint256(*field.text);
    // Fields handled before the bad one are already written, so `tx` is half filled after a false
    // return and should be dropped, as FromTxData does.
    if (!number && strict) return false;
    *field.out = number.value_or(Uint256());
  }
  tx->to_ = EthAddress::FromHex(tx_data.to);
  tx->data_ = tx_data.data;
  return true;
}

// static
std::optional<EthTransaction> EthTransaction::FromTxData(
    const zelko_wallet::mojom::TxData& tx_data, TxDataParsing parsing) {
  EthTransaction tx;
  if (!ReadTxData(tx_data, parsing, &tx)) return std::nullopt;
  return tx;
}

// static
bool EthTransaction::ReadBaseValue(const base::Value::Dict& value,
                                   EthTransaction* tx) {
  const std::string* nonce = value.FindString("nonce");
  // The key has to exist even when no nonce is set; ToValue then writes an empty text, which the
  // next test leaves as none.
  if (!nonce) return false;
  if (!nonce->empty()) {
    auto parsed = HexValueToUint256(*nonce);
    if (!parsed) return false;
    tx->nonce_ = *parsed;
  }
  auto gas_price = FindHexUint256(value, "gas_price");
  auto gas_limit = FindHexUint256(value, "gas_limit");
  auto amount = FindHexUint256(value, "value");
  const std::string* to = value.FindString("to");
  const std::string* data = value.FindString("data");
  const std::string* r = value.FindString("r");
  const std::string* s = value.FindString("s");
  const std::optional<int> v = value.FindInt("v");
  const std::optional<int> type = value.FindInt("type");
  // One check covers absent keys, wrong kinds and bad numbers. An unsigned transaction passes too,
  // since its r and s are present as empty texts.
  if (!gas_price || !gas_limit || !amount || !to || !data || !r || !s || !v ||
      !type) {
    return false;
  }
  auto data_bytes = base::Base64Decode(*data);
  auto r_bytes = base::Base64Decode(*r);
  auto s_bytes = base::Base64Decode(*s);
  if (!data_bytes || !r_bytes || !s_bytes) return false;
  // Everything that can fail is behind this point. Of the members of `tx`, only the nonce may have
  // been written before a refusal.
  tx->gas_price_ = *gas_price;
  tx->gas_limit_ = *gas_limit;
  // A text that is not an address ("0x0" included) means contract creation.
  tx->to_ = EthAddress::FromHex(*to);
  tx->value_ = *amount;
  tx->data_ = std::move(*data_bytes);
  tx->v_ = Uint256(static_cast<uint32_t>(*v));
  tx->r_ = std::move(*r_bytes);
  tx->s_ = std::move(*s_bytes);
  tx->type_ = static_cast<uint8_t>(*type);
  return true;
}

// static
std::optional<EthTransaction> EthTransaction::FromValue(
    const base::Value::Dict& value) {
  // The stored type is taken over as it is; the typed readers set their own.
  EthTransaction tx;
  if (!ReadBaseValue(value, &tx)) return std::nullopt;
  return tx;
}

std::optional<std::vector<uint8_t>> EthTransaction::GetMessageToSign(
    const Uint256& chain_id, MessageForm form) const {
  // The nonce is part of what gets signed, so no placeholder may stand in for an unset one.
  if (!nonce_) return std::nullopt;
  // 1.
  base::Value::List list;
  list.Append(Uint256ToRlpValue(*nonce_));
  list.Append(Uint256ToRlpValue(gas_price_));
  list.Append(Uint256ToRlpValue(gas_limit_));
  list.Append(BytesToRlpValue(to_.bytes()));
  list.Append(Uint256ToRlpValue(value_));
  list.Append(BytesToRlpValue(data_));
  // 2. EIP-155.
  if (!chain_id.IsZero()) {
    // Chain id, zero and zero occupy the places that v, r and s take in the signed list. For chain
    // 1 the message ends in 01 80 80. Chain id 0 skips them and leaves six items.
    list.Append(Uint256ToRlpValue(chain_id));
    list.Append(Uint256ToRlpValue(Uint256()));
    list.Append(Uint256ToRlpValue(Uint256()));
  }
  // 3.-4.
  std::vector<uint8_t> message = RlpEncode(base::Value(std::move(list)));
  if (form == MessageForm::kUnhashed) return message;
  return KeccakHash(message);
}

base::Value::List EthTransaction::Serialize() const {
  base::Value::List list;
  // The zero fallback serves direct callers only; the two public methods below return early when
  // the nonce is unset.
  list.Append(Uint256ToRlpValue(nonce_.value_or(Uint256())));
  list.Append(Uint256ToRlpValue(gas_price_));
  list.Append(Uint256ToRlpValue(gas_limit_));
  list.Append(BytesToRlpValue(to_.bytes()));
  list.Append(Uint256ToRlpValue(value_));
  list.Append(BytesToRlpValue(data_));
  // v is encoded as a number and r and s without leading zeros, while the members keep the bytes
  // as they were given.
  list.Append(Uint256ToRlpValue(v_));
  list.Append(SignatureScalarToRlpValue(r_));
  list.Append(SignatureScalarToRlpValue(s_));
  return list;
}

std::string EthTransaction::GetSignedTransaction() const {
  // Only the nonce is tested. Without a signature, v, r and s are encoded as three empty strings,
  // so IsSigned is the method that tells the two states apart.
  if (!nonce_) return std::string();
  return ToHex(RlpEncode(base::Value(Serialize())));
}

std::string EthTransaction::GetTransactionHash() const {
  if (!nonce_) return std::string();
  // The digest is over the raw encoded bytes, not their hex text, and it covers the signature, so
  // signing changes it.
  return ToHex(KeccakHash(RlpEncode(base::Value(Serialize()))));
}

bool EthTransaction::CheckAndStoreRS(std::span<const uint8_t> signature,
                                     int recovery_id) {
  // 1.-2.
  if (signature.size() != 64) {
    LOG(ERROR) << "ProcessSignature: signature length should be 64 bytes";
    return false;
  }
  // The cast folds two tests into one: -1 becomes the largest unsigned value and is refused along
  // with 4 and above.
  if (static_cast<unsigned>(recovery_id) > 3) {
    LOG(ERROR) << "ProcessSignature: recovery id must be 0, 1, 2 or 3";
    return false;
  }
  // 3.
  r_.assign(signature.begin(), signature.begin() + 32);
  s_.assign(signature.begin() + 32, signature.end());
  return true;
}

bool EthTransaction::ProcessSignature(std::span<const uint8_t> signature,
                                      int recovery_id,
                                      const Uint256& chain_id) {
  if (!CheckAndStoreRS(signature, recovery_id)) return false;
  // 4. EIP-155: v = chain id x 2 + 35 + recovery id.
  const Uint256 id(static_cast<uint64_t>(recovery_id));
  // Chain 1 with recovery id 0 gives 37, chain 137 gives 309, and without a chain id recovery id 1
  // gives 28. The result is never zero for such inputs, which IsSigned relies on.
  v_ = chain_id.IsZero() ? id + Uint256(27)
                         : chain_id * Uint256(2) + Uint256(35) + id;
  return true;
}

bool EthTransaction::SetSignatureFromHex(std::string_view v,
                                         std::string_view r,
                                         std::string_view s) {
  // 1.
  for (std::string_view text : {v, r, s}) {
    // All three prefixes are checked before any decoding; "0X" in upper case is refused.
    if (text.size() < 2 || text[0] != '0' || text[1] != 'x') return false;
  }
  // 2.-4.
  std::optional<Uint256> v_value = HexValueToUint256(v);
  if (!v_value) {
    LOG(ERROR) << "Unable to decode v param";
    return false;
  }
  std::optional<std::vector<uint8_t>> r_bytes = PrefixedHexStringToBytesOpt(r);
  if (!r_bytes) {
    LOG(ERROR) << "Unable to decode r param";
    return false;
  }
  std::optional<std::vector<uint8_t>> s_bytes = PrefixedHexStringToBytesOpt(s);
  if (!s_bytes) {
    LOG(ERROR) << "Unable to decode s param";
    return false;
  }
  // 5.
  v_ = *v_value;
  r_ = std::move(*r_bytes);
  s_ = std::move(*s_bytes);
  return true;
}

bool EthTransaction::IsSigned() const {
  return !v_.IsZero() && !r_.empty() && !s_.empty();
}

base::Value::Dict EthTransaction::ToValue() const {
  base::Value::Dict dict;
  // These keys and text forms mirror ReadBaseValue and have to change together with it. The empty
  // text keeps an unset nonce distinct from nonce zero.
  dict.Set("nonce", nonce_ ? Uint256ValueToHex(*nonce_) : std::string());
  dict.Set("gas_price", Uint256ValueToHex(gas_price_));
  dict.Set("gas_limit", Uint256ValueToHex(gas_limit_));
  dict.Set("to", to_.ToHex());
  dict.Set("value", Uint256ValueToHex(value_));
  dict.Set("data", base::Base64Encode(data_));
  dict.Set("v", static_cast<int>(static_cast<uint32_t>(v_.Low64())));
  dict.Set("r", base::Base64Encode(r_));
  dict.Set("s", base::Base64Encode(s_));
  dict.Set("type", static_cast<int>(type_));
  return dict;
}

Uint256 EthTransaction::GetDataFee() const {
  uint64_t fee = 0;
  // Data 00 01 costs 4 + 16 = 20. At 16 per byte, 64 bits would overflow only past 2^60 bytes.
  for (uint8_t byte : data_) fee += byte == 0 ? 4 : 16;
  return Uint256(fee);
}

Uint256 EthTransaction::GetUpfrontCost(const Uint256& block_base_fee) const {
  return gas_limit_ * gas_price_ + value_;
}

}  // namespace talvex_wallet
