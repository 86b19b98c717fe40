/*
 * Converts Solana instructions between the readable form, with base58 addresses and flags, and the
 * compiled form, whose bytes are positions in a message's key space. FromCompiledInstruction and
 * FromInstruction are the two directions and must agree on the layout: static keys, then the
 * writable accounts of all lookups, then the read-only ones. The readable form also converts to
 * and from stored values and mojom records, and the compiled form to and from wire bytes.
 * Malformed input to the parsing and compiling functions yields nullopt.
 */
#include "components/talvex_wallet/browser/solana_instruction.h"

#include <algorithm>
#include <utility>

#include "base/base64.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

SolanaInstruction::SolanaInstruction(std::string program_id,
                                     std::vector<SolanaAccountMeta> accounts,
                                     std::vector<uint8_t> data)
    : program_id_(std::move(program_id)), accounts_(std::move(accounts)), data_(std::move(data)) {
  // Reads the members, because the parameters have already been moved from.
  decoded_data_ = DecodeSolanaInstructionData(data_, program_id_);
}

SolanaInstruction::SolanaInstruction(std::string program_id,
                                     std::vector<SolanaAccountMeta> accounts,
                                     std::vector<uint8_t> data,
                                     std::optional<DecodedSolanaInstructionData> decoded_data)
    : program_id_(std::move(program_id)),
      accounts_(std::move(accounts)),
      data_(std::move(data)),
      decoded_data_(std::move(decoded_data)) {}

SolanaInstruction::SolanaInstruction(const SolanaInstruction&) = default;
SolanaInstruction::SolanaInstruction(SolanaInstruction&&) = default;
SolanaInstruction& SolanaInstruction::operator=(const SolanaInstruction&) = default;
SolanaInstruction& SolanaInstruction::operator=(SolanaInstruction&&) = default;
SolanaInstruction::~SolanaInstruction() = default;

// The header gives flags by position alone. With 5 static keys, 2 required signatures, 1 read-only
// signer and 1 read-only non-signer, key 0 is a writable signer, 1 a read-only signer, 2 and 3 are
// writable and 4 is read-only.
std::optional<SolanaInstruction> SolanaInstruction::FromCompiledInstruction(
    const SolanaCompiledInstruction& compiled, const SolanaMessageHeader& header,
    const std::vector<SolanaKey>& static_account_keys,
    const std::vector<SolanaMessageAddressTableLookup>& address_table_lookups,
    uint8_t write_index_total, uint8_t read_index_total) {
  const size_t required = header.num_required_signatures;
  const size_t readonly_signed = header.num_readonly_signed_accounts;
  const size_t readonly_unsigned = header.num_readonly_unsigned_accounts;
  const size_t static_count = static_account_keys.size();
  // These checks keep the subtractions below from wrapping around. The program must be a static
  // key, as its address is read from that list.
  if (required < readonly_signed || static_count < required + readonly_unsigned ||
      compiled.program_id_index >= static_count) {
    return std::nullopt;
  }
  const size_t writable_total = write_index_total;
  // Kept in size_t, since two counts of up to 255 can add up to 510.
  const size_t lookup_total = writable_total + read_index_total;
  std::vector<SolanaAccountMeta> accounts;
  for (const uint8_t index : compiled.account_indexes) {
    if (index < static_count) {
      const bool is_signer = index < required;
      const bool is_writable = is_signer ? index < required - readonly_signed
                                         : index < static_count - readonly_unsigned;
      accounts.emplace_back(EncodeBase58(static_account_keys[index]), std::nullopt, is_signer,
                            is_writable);
      continue;
    }
    if (index >= static_count + lookup_total) return std::nullopt;
    const bool is_writable = index < static_count + writable_total;
    // Finds the lookup that owns the position by walking the lists of one kind. With 5 static
    // keys, table A writing {7, 9} and reading {3}, and table B writing {4}, position 7 passes A's
    // range 5 to 6 and is B's first entry, 4. Position 8 is A's read-only entry 3.
    size_t start = is_writable ? static_count : static_count + writable_total;
    std::optional<SolanaAccountMeta> meta;
    for (const SolanaMessageAddressTableLookup& lookup : address_table_lookups) {
      const std::vector<uint8_t>& list =
          is_writable ? lookup.write_indexes : lookup.read_indexes;
      if (index < start + list.size()) {
        // For a looked-up account the meta holds the table's address plus the index in that table,
        // not the account's own address. Such an account is never a signer.
        meta.emplace(EncodeBase58(lookup.account_key), list[index - start], false, is_writable);
        break;
      }
      start += list.size();
    }
    // Reached when the totals passed in promise more accounts than the lookups really list.
    if (!meta) return std::nullopt;
    accounts.push_back(std::move(*meta));
  }
  // This constructor decodes the data, so a known program's instruction comes back with its
  // decoded form.
  return SolanaInstruction(EncodeBase58(static_account_keys[compiled.program_id_index]),
                           std::move(accounts), compiled.data);
}

base::Value::Dict SolanaInstruction::ToValue() const {
  base::Value::Dict value;
  value.Set("program_id", program_id_);
  base::Value::List accounts;
  for (const SolanaAccountMeta& account : accounts_) accounts.Append(account.ToValue());
  value.Set("accounts", std::move(accounts));
  value.Set("data", base::Base64Encode(data_));
  // The key is left out when there is no decoded form or it has no value to store; FromValue
  // accepts its absence.
  if (decoded_data_) {
    if (std::optional<base::Value::Dict> decoded = decoded_data_->ToValue()) {
      value.Set("decoded_data", std::move(*decoded));
    }
  }
  return value;
}

std::optional<SolanaInstruction> SolanaInstruction::FromValue(const base::Value::Dict& value) {
  const std::string* program_id = value.FindString("program_id");
  const base::Value::List* accounts_value = value.FindList("accounts");
  const std::string* data_text = value.FindString("data");
  if (!program_id || !accounts_value || !data_text) return std::nullopt;
  std::vector<SolanaAccountMeta> accounts;
  // One bad account rejects the whole instruction, since dropping it would shift the accounts
  // after it, and programs tell accounts apart by position.
  for (const base::Value& item : *accounts_value) {
    if (!item.is_dict()) return std::nullopt;
    std::optional<SolanaAccountMeta> meta = SolanaAccountMeta::FromValue(item.GetDict());
    if (!meta) return std::nullopt;
    accounts.push_back(std::move(*meta));
  }
  std::optional<std::vector<uint8_t>> data;
  // Empty data is valid and becomes an empty vector without going through the base64 decoder.
  if (data_text->empty()) {
    data.emplace();
  } else {
    data = base::Base64Decode(*data_text);
  }
  if (!data) return std::nullopt;
  std::optional<DecodedSolanaInstructionData> decoded;
  // Taken as stored and not decoded again from the data. Its absence does not reject the
  // instruction.
  if (const base::Value::Dict* decoded_value = value.FindDict("decoded_data")) {
    decoded = DecodedSolanaInstructionData::FromValue(*decoded_value);
  }
  return SolanaInstruction(*program_id, std::move(accounts), std::move(*data),
                           std::move(decoded));
}

zelko_wallet::mojom::SolanaInstructionPtr SolanaInstruction::ToRecord() const {
  std::vector<zelko_wallet::mojom::SolanaAccountMetaPtr> accounts;
  for (const SolanaAccountMeta& account : accounts_) accounts.push_back(account.ToRecord());
  // A null decoded part stands for an instruction without a decoded form.
  return zelko_wallet::mojom::SolanaInstruction::New(
      program_id_, std::move(accounts), data_,
      decoded_data_ ? decoded_data_->ToRecord() : nullptr);
}

void SolanaInstruction::ListFromRecords(
    const std::vector<zelko_wallet::mojom::SolanaInstructionPtr>& records,
    std::vector<SolanaInstruction>* out) {
  out->clear();
  for (const auto& record : records) {
    std::vector<SolanaAccountMeta> accounts;
    SolanaAccountMeta::ListFromRecords(record->account_metas, &accounts);
    out->emplace_back(record->program_id, std::move(accounts), record->data,
                      DecodedSolanaInstructionData::FromRecord(record->program_id,
                                                               record->decoded_data));
  }
}

SolanaCompiledInstruction::SolanaCompiledInstruction(uint8_t program_id_index,
                                                     std::vector<uint8_t> account_indexes,
                                                     std::vector<uint8_t> data)
    : program_id_index(program_id_index),
      account_indexes(std::move(account_indexes)),
      data(std::move(data)) {}
// Declaring only the move operations leaves the struct without copies, so a compiled instruction
// has to be moved.
SolanaCompiledInstruction::SolanaCompiledInstruction(SolanaCompiledInstruction&&) = default;
SolanaCompiledInstruction& SolanaCompiledInstruction::operator=(SolanaCompiledInstruction&&) =
    default;
SolanaCompiledInstruction::~SolanaCompiledInstruction() = default;

std::optional<uint8_t> SolanaCompiledInstruction::GetAccountIndex(
    const std::vector<SolanaKey>& keys, const std::string& key) {
  // With at most 255 keys the highest position is 254, so the cast below loses nothing. If a key
  // is listed twice, its first position is returned.
  if (keys.size() > 255) return std::nullopt;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (EncodeBase58(keys[i]) == key) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

std::optional<SolanaCompiledInstruction> SolanaCompiledInstruction::FromInstruction(
    const SolanaInstruction& instruction, const std::vector<SolanaKey>& static_account_keys,
    const std::vector<SolanaMessageAddressTableLookup>& address_table_lookups,
    uint8_t write_index_total) {
  std::optional<uint8_t> program_index =
      GetAccountIndex(static_account_keys, instruction.program_id());
  if (!program_index) return std::nullopt;
  std::vector<uint8_t> indexes;
  for (const SolanaAccountMeta& meta : instruction.accounts()) {
    // Without a table index, pubkey is the account's own address and must be among the static
    // keys. With one, pubkey names the lookup table.
    if (!meta.address_table_lookup_index) {
      std::optional<uint8_t> index = GetAccountIndex(static_account_keys, meta.pubkey);
      if (!index) return std::nullopt;
      indexes.push_back(*index);
      continue;
    }
    if (address_table_lookups.empty()) return std::nullopt;
    // The serializer keeps the whole key space below 256, so 8 bits hold it.
    uint8_t base = static_cast<uint8_t>(static_account_keys.size());
    // Read-only entries start after all writable ones. With 5 static keys and 3 writable lookup
    // accounts, they begin at position 8.
    if (!meta.is_writable) base = static_cast<uint8_t>(base + write_index_total);
    std::optional<uint8_t> found;
    for (const SolanaMessageAddressTableLookup& lookup : address_table_lookups) {
      const std::vector<uint8_t>& list =
          meta.is_writable ? lookup.write_indexes : lookup.read_indexes;
      // Each other table passed on the way moves the start by its entries of the same kind. If
      // table A lists two writable entries, table B's first one is at 5 + 2 = 7, the position
      // FromCompiledInstruction resolves back to B.
      if (EncodeBase58(lookup.account_key) != meta.pubkey) {
        base = static_cast<uint8_t>(base + list.size());
        continue;
      }
      auto it = std::find(list.begin(), list.end(), *meta.address_table_lookup_index);
      if (it == list.end()) continue;
      found = static_cast<uint8_t>(base + (it - list.begin()));
      break;
    }
    // An account that no lookup lists with the wanted access fails the whole instruction, so no
    // partial account list is returned.
    if (!found) return std::nullopt;
    indexes.push_back(*found);
  }
  return SolanaCompiledInstruction(*program_index, std::move(indexes), instruction.data());
}

// Program 2 with accounts {0, 3} and the single data byte 9 is written as 02 02 00 03 01 09.
// Compact-u16 puts seven bits in each byte, so a length of 200 takes two: C8 01.
void SolanaCompiledInstruction::Serialize(std::vector<uint8_t>* out) const {
  out->push_back(program_id_index);
  EncodeCompactU16(static_cast<uint16_t>(account_indexes.size()), out);
  out->insert(out->end(), account_indexes.begin(), account_indexes.end());
  EncodeCompactU16(static_cast<uint16_t>(data.size()), out);
  out->insert(out->end(), data.begin(), data.end());
}

// Reads the fields in the order Serialize writes them and leaves `position` just past the data,
// ready for the next instruction. The positions read are not compared with any key list here;
// FromCompiledInstruction does that.
std::optional<SolanaCompiledInstruction> SolanaCompiledInstruction::Deserialize(
    std::span<const uint8_t> bytes, size_t* position) {
  if (*position >= bytes.size()) return std::nullopt;
  const uint8_t program_id_index = bytes[*position];
  *position += 1;
  std::optional<std::vector<uint8_t>> account_indexes = DecodeCompactU16(bytes, position);
  if (!account_indexes) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = DecodeCompactU16(bytes, position);
  if (!data) return std::nullopt;
  return SolanaCompiledInstruction(program_id_index, std::move(*account_indexes),
                                   std::move(*data));
}

}  // namespace talvex_wallet
