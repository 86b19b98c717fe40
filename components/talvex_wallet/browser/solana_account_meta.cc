/*
 * Converts an account reference between three forms: the struct, a base::Value dictionary and the
 * mojom record. ToValue and FromValue are a pair and must agree on key names and on the index
 * being a decimal string; ToRecord and ListFromRecords do the same job for mojom. The optional
 * lookup index is what needs care, as each form marks its absence differently.
 */
#include "components/talvex_wallet/browser/solana_account_meta.h"

#include <utility>

#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

SolanaAccountMeta::SolanaAccountMeta(std::string pubkey,
                                     std::optional<uint8_t> address_table_lookup_index,
                                     bool is_signer, bool is_writable)
    : pubkey(std::move(pubkey)),
      address_table_lookup_index(address_table_lookup_index),
      is_signer(is_signer),
      is_writable(is_writable) {}
SolanaAccountMeta::SolanaAccountMeta(const SolanaAccountMeta&) = default;
SolanaAccountMeta::SolanaAccountMeta(SolanaAccountMeta&&) = default;
SolanaAccountMeta& SolanaAccountMeta::operator=(const SolanaAccountMeta&) = default;
SolanaAccountMeta& SolanaAccountMeta::operator=(SolanaAccountMeta&&) = default;
SolanaAccountMeta::~SolanaAccountMeta() = default;

base::Value::Dict SolanaAccountMeta::ToValue() const {
  base::Value::Dict value;
  value.Set("pubkey", pubkey);
  value.Set("is_signer", is_signer);
  value.Set("is_writable", is_writable);
  // The key is left out when there is no index, so that FromValue can tell "none" from index 0,
  // which is written as "0".
  if (address_table_lookup_index) {
    value.Set("address_table_lookup_index", std::to_string(*address_table_lookup_index));
  }
  return value;
}

std::optional<SolanaAccountMeta> SolanaAccountMeta::FromValue(const base::Value::Dict& value) {
  const std::string* pubkey = value.FindString("pubkey");
  std::optional<bool> is_signer = value.FindBool("is_signer");
  std::optional<bool> is_writable = value.FindBool("is_writable");
  // All three fields are required; a missing one or one of the wrong type rejects the dictionary
  // instead of falling back to a default.
  if (!pubkey || !is_signer || !is_writable) return std::nullopt;
  std::optional<uint8_t> index;
  // Without this string the index stays unset, but a string that does not read as a uint8, such as
  // "256", rejects the whole entry.
  if (value.FindString("address_table_lookup_index")) {
    index = ReadStringEncodedUint8(value, "address_table_lookup_index");
    if (!index) return std::nullopt;
  }
  return SolanaAccountMeta(*pubkey, index, *is_signer, *is_writable);
}

zelko_wallet::mojom::SolanaAccountMetaPtr SolanaAccountMeta::ToRecord() const {
  // The index travels in a wrapper struct, where a null pointer stands for no index and a wrapped
  // 0 remains a real position.
  return zelko_wallet::mojom::SolanaAccountMeta::New(
      pubkey,
      address_table_lookup_index
          ? zelko_wallet::mojom::OptionalUint8::New(*address_table_lookup_index)
          : nullptr,
      is_signer, is_writable);
}

void SolanaAccountMeta::ListFromRecords(
    const std::vector<zelko_wallet::mojom::SolanaAccountMetaPtr>& records,
    std::vector<SolanaAccountMeta>* out) {
  if (!out) return;
  out->clear();
  // The order of the records is kept. Entries are dereferenced without a test, so they must not be
  // null.
  for (const auto& record : records) {
    std::optional<uint8_t> index;
    if (record->address_table_lookup_index) index = record->address_table_lookup_index->val;
    out->emplace_back(record->pubkey, index, record->is_signer, record->is_writable);
  }
}

}  // namespace talvex_wallet
