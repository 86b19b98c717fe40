/*
 * Converts one address table lookup of a Solana message, a table key with its writable and
 * read-only index lists, to and from message bytes, base::Value dictionaries and mojom records.
 * Serialize and Deserialize must keep the same field order, since the bytes carry no field names.
 * The parsing functions return none as soon as one part is bad, never a partly filled lookup.
 */
#include "components/talvex_wallet/browser/solana_address_table_lookup.h"

#include "base/base64.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

namespace {

// An index list of a lookup addresses at most 255 accounts.
constexpr size_t kMaxIndexes = 255;

// Keeps a missing list apart from an empty one: an absent or non-string key gives none, while an
// empty string gives an empty list, which is what ToValue writes for a lookup without such
// indexes.
std::optional<std::vector<uint8_t>> FindBase64Bytes(const base::Value::Dict& value,
                                                    std::string_view key) {
  const std::string* text = value.FindString(key);
  if (!text) return std::nullopt;
  if (text->empty()) return std::vector<uint8_t>();
  return base::Base64Decode(*text);
}

}  // namespace

SolanaMessageAddressTableLookup::SolanaMessageAddressTableLookup(
    const std::array<uint8_t, 32>& account_key, const std::vector<uint8_t>& write_indexes,
    const std::vector<uint8_t>& read_indexes)
    : account_key(account_key), write_indexes(write_indexes), read_indexes(read_indexes) {}
SolanaMessageAddressTableLookup::SolanaMessageAddressTableLookup(
    const SolanaMessageAddressTableLookup&) = default;
SolanaMessageAddressTableLookup::SolanaMessageAddressTableLookup(
    SolanaMessageAddressTableLookup&&) = default;
SolanaMessageAddressTableLookup& SolanaMessageAddressTableLookup::operator=(
    const SolanaMessageAddressTableLookup&) = default;
SolanaMessageAddressTableLookup& SolanaMessageAddressTableLookup::operator=(
    SolanaMessageAddressTableLookup&&) = default;
SolanaMessageAddressTableLookup::~SolanaMessageAddressTableLookup() = default;

// Appends to `out` without clearing it, so a message can be built up piece by piece. Two writable
// indexes and one read-only index take 32 + 1 + 2 + 1 + 1 = 37 bytes.
void SolanaMessageAddressTableLookup::Serialize(std::vector<uint8_t>* out) const {
  out->insert(out->end(), account_key.begin(), account_key.end());
  // The compact form stores 7 bits per byte, low bits first: a length up to 127 takes one byte,
  // and 200 becomes C8 01.
  EncodeCompactU16(static_cast<uint16_t>(write_indexes.size()), out);
  out->insert(out->end(), write_indexes.begin(), write_indexes.end());
  EncodeCompactU16(static_cast<uint16_t>(read_indexes.size()), out);
  out->insert(out->end(), read_indexes.begin(), read_indexes.end());
}

// Reads from `*position` and moves it along, so that consecutive lookups can be read in a row. On
// failure the position may already have moved past the key, so the caller should not resume from
// it.
std::optional<SolanaMessageAddressTableLookup> SolanaMessageAddressTableLookup::Deserialize(
    std::span<const uint8_t> bytes, size_t* position) {
  // The first test must precede the subtraction, which would wrap around for a position beyond the
  // end.
  if (*position >= bytes.size() || bytes.size() - *position < 32) return std::nullopt;
  std::array<uint8_t, 32> key;
  std::copy(bytes.begin() + *position, bytes.begin() + *position + 32, key.begin());
  *position += 32;
  // The write list comes first, as in Serialize, and the read list is taken from wherever this
  // call leaves `position`.
  std::optional<std::vector<uint8_t>> write_indexes = DecodeCompactU16(bytes, position);
  if (!write_indexes || write_indexes->size() > kMaxIndexes) return std::nullopt;
  std::optional<std::vector<uint8_t>> read_indexes = DecodeCompactU16(bytes, position);
  if (!read_indexes || read_indexes->size() > kMaxIndexes) return std::nullopt;
  return SolanaMessageAddressTableLookup(key, *write_indexes, *read_indexes);
}

base::Value::Dict SolanaMessageAddressTableLookup::ToValue() const {
  base::Value::Dict value;
  value.Set("account_key", EncodeBase58(account_key));
  value.Set("base64_encoded_write_indexes", base::Base64Encode(write_indexes));
  value.Set("base64_encoded_read_indexes", base::Base64Encode(read_indexes));
  return value;
}

// Expects what ToValue writes: a base58 key and two base64 strings. Both lists must be present,
// even when empty.
std::optional<SolanaMessageAddressTableLookup> SolanaMessageAddressTableLookup::FromValue(
    const base::Value::Dict& value) {
  const std::string* key_text = value.FindString("account_key");
  if (!key_text) return std::nullopt;
  std::optional<std::array<uint8_t, 32>> key = DecodeBase58PublicKey(*key_text);
  if (!key) return std::nullopt;
  std::optional<std::vector<uint8_t>> write_indexes =
      FindBase64Bytes(value, "base64_encoded_write_indexes");
  std::optional<std::vector<uint8_t>> read_indexes =
      FindBase64Bytes(value, "base64_encoded_read_indexes");
  if (!write_indexes || !read_indexes) return std::nullopt;
  return SolanaMessageAddressTableLookup(*key, *write_indexes, *read_indexes);
}

std::vector<zelko_wallet::mojom::SolanaMessageAddressTableLookupPtr>
SolanaMessageAddressTableLookup::ListToRecords(
    const std::vector<SolanaMessageAddressTableLookup>& lookups) {
  std::vector<zelko_wallet::mojom::SolanaMessageAddressTableLookupPtr> records;
  for (const auto& lookup : lookups) {
    // The key becomes base58 text here, while the index lists are passed on as plain bytes,
    // without the base64 used by ToValue.
    records.push_back(zelko_wallet::mojom::SolanaMessageAddressTableLookup::New(
        EncodeBase58(lookup.account_key), lookup.write_indexes, lookup.read_indexes));
  }
  return records;
}

std::optional<std::vector<SolanaMessageAddressTableLookup>>
SolanaMessageAddressTableLookup::ListFromRecords(
    const std::vector<zelko_wallet::mojom::SolanaMessageAddressTableLookupPtr>& records) {
  std::vector<SolanaMessageAddressTableLookup> lookups;
  for (const auto& record : records) {
    std::optional<std::array<uint8_t, 32>> key = DecodeBase58PublicKey(record->account_key);
    // One bad key rejects the whole list; skipping the entry would silently drop the accounts it
    // refers to. An empty input gives an empty list, not none.
    if (!key) return std::nullopt;
    lookups.emplace_back(*key, record->write_indexes, record->read_indexes);
  }
  return lookups;
}

}  // namespace talvex_wallet
