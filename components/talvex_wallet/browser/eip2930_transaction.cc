/*
 * Builds, stores and signs type-1 transactions. MessageFields yields the unsigned fields as one
 * list; GetMessageToSign encodes that list alone, while Serialize adds v, r and s for the signed
 * bytes and the hash. In both cases the type byte is placed before the RLP. ProcessSignature
 * therefore has to run before GetSignedTransaction or GetTransactionHash can give their final
 * values. ToValue and FromValue carry the same state, access list included, through a dictionary.
 */
#include "components/talvex_wallet/browser/eip2930_transaction.h"

#include "components/talvex_wallet/browser/rlp_encode.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

Eip2930Transaction::Eip2930Transaction() {
  type_ = 1;
}
Eip2930Transaction::Eip2930Transaction(std::optional<Uint256> nonce,
                                       Uint256 gas_price, Uint256 gas_limit,
                                       EthAddress to, Uint256 value,
                                       std::vector<uint8_t> data,
                                       Uint256 chain_id)
    : EthTransaction(nonce, gas_price, gas_limit, std::move(to), value,
                     std::move(data)),
      chain_id_(chain_id) {
  type_ = 1;
}
Eip2930Transaction::Eip2930Transaction(const Eip2930Transaction&) = default;
Eip2930Transaction& Eip2930Transaction::operator=(const Eip2930Transaction&) =
    default;
Eip2930Transaction::~Eip2930Transaction() = default;

// static
base::Value::List Eip2930Transaction::AccessListToValue(
    const AccessList& list) {
  // The same nested list is both RLP-encoded into the signed message and stored by ToValue. A
  // change of shape or order here alters the signed bytes and also what AccessListFromValue must
  // accept.
  base::Value::List out;
  for (const AccessListItem& item : list) {
    base::Value::List keys;
    for (const auto& key : item.storage_keys) {
      keys.Append(BytesToRlpValue(key));
    }
    base::Value::List entry;
    entry.Append(BytesToRlpValue(item.address));
    entry.Append(std::move(keys));
    out.Append(std::move(entry));
  }
  return out;
}

// static
std::optional<Eip2930Transaction::AccessList>
Eip2930Transaction::AccessListFromValue(const base::Value::List& list) {
  AccessList out;
  for (const base::Value& entry : list) {
    // Stored lists come from our own writer; anything else is refused
    // rather than truncated or padded.
    if (!entry.is_list() || entry.GetList().size() != 2) return std::nullopt;
    const base::Value& address = entry.GetList()[0];
    const base::Value& keys = entry.GetList()[1];
    // The width check has to precede the copy: std::copy writes as many bytes as the blob holds,
    // and the target array has room for exactly 20.
    if (!address.is_blob() || address.GetBlob().size() != 20 ||
        !keys.is_list()) {
      return std::nullopt;
    }
    AccessListItem item;
    std::copy(address.GetBlob().begin(), address.GetBlob().end(),
              item.address.begin());
    for (const base::Value& key : keys.GetList()) {
      if (!key.is_blob() || key.GetBlob().size() != 32) return std::nullopt;
      // Left uninitialised on purpose of the check above: exactly 32 bytes are copied in, so no
      // element keeps an indeterminate value.
      std::array<uint8_t, 32> bytes;
      std::copy(key.GetBlob().begin(), key.GetBlob().end(), bytes.begin());
      item.storage_keys.push_back(bytes);
    }
    out.push_back(std::move(item));
  }
  return out;
}

// static
bool Eip2930Transaction::ReadAccessListValue(const base::Value::Dict& value,
                                             Eip2930Transaction* tx) {
  // The base fields are written into tx first, so a later failure leaves it partly filled.
  // FromValue drops its object in that case.
  if (!ReadBaseValue(value, tx)) return false;
  auto chain_id = FindHexUint256(value, "chain_id");
  const base::Value::List* list = value.FindList("access_list");
  if (!chain_id || !list) return false;
  auto access_list = AccessListFromValue(*list);
  if (!access_list) return false;
  // Both values have been parsed by now, so the chain id and the access list are set together or
  // not at all.
  tx->chain_id_ = *chain_id;
  tx->access_list_ = std::move(*access_list);
  return true;
}

// static
std::optional<Eip2930Transaction> Eip2930Transaction::FromTxData(
    const zelko_wallet::mojom::TxData& tx_data, TxDataParsing parsing,
    const Uint256& chain_id) {
  Eip2930Transaction tx;
  if (!ReadTxData(tx_data, parsing, &tx)) return std::nullopt;
  tx.chain_id_ = chain_id;
  return tx;
}

// static
std::optional<Eip2930Transaction> Eip2930Transaction::FromValue(
    const base::Value::Dict& value) {
  Eip2930Transaction tx;
  if (!ReadAccessListValue(value, &tx)) return std::nullopt;
  // Set again after the read, so the result has type 1 whatever the base reader did with the
  // field.
  tx.type_ = 1;
  return tx;
}

// The order is part of the signed format: chain id first, access list last. Serialize appends to
// this list, so an override changes both the message and the signed form.
base::Value::List Eip2930Transaction::MessageFields() const {
  base::Value::List list;
  list.Append(Uint256ToRlpValue(chain_id_));
  // A missing nonce is encoded as zero here and cannot be told from a real zero. The public
  // methods that use this list return early without a nonce.
  list.Append(Uint256ToRlpValue(nonce_.value_or(Uint256())));
  list.Append(Uint256ToRlpValue(gas_price_));
  list.Append(Uint256ToRlpValue(gas_limit_));
  list.Append(BytesToRlpValue(to_.bytes()));
  list.Append(Uint256ToRlpValue(value_));
  list.Append(BytesToRlpValue(data_));
  list.Append(AccessListToValue(access_list_));
  return list;
}

std::optional<std::vector<uint8_t>> Eip2930Transaction::GetMessageToSign(
    const Uint256& chain_id, MessageForm form) const {
  if (!nonce_) return std::nullopt;
  // The type byte stands in front of the RLP list, not inside it, so it is not counted in the
  // list's length prefix.
  std::vector<uint8_t> message = {type_};
  const std::vector<uint8_t> rlp =
      RlpEncode(base::Value(MessageFields()));
  message.insert(message.end(), rlp.begin(), rlp.end());
  if (form == MessageForm::kUnhashed) return message;
  return KeccakHash(message);
}

base::Value::List Eip2930Transaction::Serialize() const {
  base::Value::List list = MessageFields();
  list.Append(Uint256ToRlpValue(v_));
  list.Append(SignatureScalarToRlpValue(r_));
  list.Append(SignatureScalarToRlpValue(s_));
  return list;
}

std::vector<uint8_t> Eip2930Transaction::SerializeTyped() const {
  std::vector<uint8_t> out = {type_};
  const std::vector<uint8_t> rlp = RlpEncode(base::Value(Serialize()));
  out.insert(out.end(), rlp.begin(), rlp.end());
  return out;
}

std::string Eip2930Transaction::GetSignedTransaction() const {
  if (!nonce_) return std::string();
  return ToHex(SerializeTyped());
}

// The hash is taken over the same bytes that GetSignedTransaction prints, signature included, so
// it changes once ProcessSignature has stored v, r and s.
std::string Eip2930Transaction::GetTransactionHash() const {
  if (!nonce_) return std::string();
  return ToHex(KeccakHash(SerializeTyped()));
}

bool Eip2930Transaction::ProcessSignature(std::span<const uint8_t> signature,
                                          int recovery_id,
                                          const Uint256& chain_id) {
  if (!CheckAndStoreRS(signature, recovery_id)) return false;
  // The chain id is already among the signed fields, so v need not carry it as in legacy
  // transactions. A refused signature returns before this line and leaves v unchanged.
  v_ = Uint256(static_cast<uint64_t>(recovery_id));
  return true;
}

// v is not consulted, because a recovery id of 0 is a valid value for it.
bool Eip2930Transaction::IsSigned() const {
  return !r_.empty() && !s_.empty();
}

base::Value::Dict Eip2930Transaction::ToValue() const {
  base::Value::Dict dict = EthTransaction::ToValue();
  dict.Set("chain_id", Uint256ValueToHex(chain_id_));
  dict.Set("access_list", AccessListToValue(access_list_));
  return dict;
}

Uint256 Eip2930Transaction::GetDataFee() const {
  Uint256 fee = EthTransaction::GetDataFee();
  for (const AccessListItem& item : access_list_) {
    // An item with two storage keys adds 2400 + 2 * 1900 = 6200. Repeated addresses or keys are
    // charged again each time, and an empty list leaves the base fee as it is.
    fee += Uint256(2400) + Uint256(1900) * Uint256(item.storage_keys.size());
  }
  return fee;
}

}  // namespace talvex_wallet
