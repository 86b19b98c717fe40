/*
 * Builds, serializes, parses and converts Solana messages in the legacy and v0 layouts.
 * BuildLegacy merges the accounts of all instructions into one ordered key list with matching
 * header counts. Serialize writes that list, the blockhash and the instructions, compiled so that
 * they name accounts by position; Deserialize walks the same layout with a cursor and turns
 * positions back into accounts. Positions run over the static keys, then the writable and then the
 * read-only lookup entries, so both directions call CountLookups first. ReadSigners stops after
 * the signing keys, and the remaining methods copy the fields to and from records and
 * dictionaries.
 */
#include "components/talvex_wallet/browser/solana_message.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

namespace {

namespace mojom = zelko_wallet::mojom;

// A set high bit marks a versioned message and the low seven bits hold the version, so version 0
// is exactly 0x80. A legacy message starts with its signature count instead.
constexpr uint8_t kVersionPrefix = 0x80;

// The totals of the lookups' writable and read-only lists, when the whole
// key space still fits in 8-bit positions.
struct LookupTotals {
  uint8_t writable = 0;
  uint8_t readonly = 0;
};
std::optional<LookupTotals> CountLookups(
    size_t static_keys, const std::vector<SolanaMessageAddressTableLookup>& lookups) {
  size_t writable = 0;
  size_t readonly = 0;
  for (const auto& lookup : lookups) {
    writable += lookup.write_indexes.size();
    readonly += lookup.read_indexes.size();
  }
  // Checked before the casts below, which would otherwise turn 300 writable entries into 44.
  if (writable > 255 || readonly > 255 ||
      static_keys + writable + readonly > SolanaMessage::kMaxAccountKeys) {
    return std::nullopt;
  }
  return LookupTotals{static_cast<uint8_t>(writable), static_cast<uint8_t>(readonly)};
}

}  // namespace

// Stores the parts as given. That the header counts fit the key order is up to whoever calls it.
SolanaMessage::SolanaMessage(SolanaMessageVersion version, std::string recent_blockhash,
                             uint64_t last_valid_block_height, std::string fee_payer,
                             SolanaMessageHeader message_header,
                             std::vector<SolanaKey> static_account_keys,
                             std::vector<SolanaInstruction> instructions,
                             std::vector<SolanaMessageAddressTableLookup> address_table_lookups)
    : version_(version),
      recent_blockhash_(std::move(recent_blockhash)),
      last_valid_block_height_(last_valid_block_height),
      fee_payer_(std::move(fee_payer)),
      message_header_(message_header),
      static_account_keys_(std::move(static_account_keys)),
      instructions_(std::move(instructions)),
      address_table_lookups_(std::move(address_table_lookups)) {}
SolanaMessage::SolanaMessage(const SolanaMessage&) = default;
SolanaMessage::SolanaMessage(SolanaMessage&&) = default;
SolanaMessage& SolanaMessage::operator=(const SolanaMessage&) = default;
SolanaMessage& SolanaMessage::operator=(SolanaMessage&&) = default;
SolanaMessage::~SolanaMessage() = default;

// Each key ends up in the list once, with the strongest flags any instruction asks for. None when
// an account refers to a lookup table, there are too many keys, or a key does not decode.
std::optional<SolanaMessage> SolanaMessage::BuildLegacy(
    std::string recent_blockhash, uint64_t last_valid_block_height, std::string fee_payer,
    std::vector<SolanaInstruction> instructions) {
  struct Entry {
    std::string pubkey;
    bool is_signer;
    bool is_writable;
    // Signers come before non-signers and, within each, writable before read-only: 0 writable
    // signer, 1 read-only signer, 2 writable, 3 read-only. The header holds only counts, so this
    // order is what tells the kinds apart.
    int Group() const { return (is_signer ? 0 : 2) + (is_writable ? 0 : 1); }
  };
  // Entered first as a writable signer, the fee payer is in group 0 and the stable sort keeps it
  // at position 0, where the network and Deserialize look for it.
  std::vector<Entry> entries = {{fee_payer, true, true}};
  // Flags are only ever raised. A key first seen as a read-only program (group 3) and later as a
  // writable signer becomes group 0.
  auto merge = [&entries](const std::string& pubkey, bool is_signer, bool is_writable) {
    for (Entry& entry : entries) {
      if (entry.pubkey != pubkey) continue;
      entry.is_signer = entry.is_signer || is_signer;
      entry.is_writable = entry.is_writable || is_writable;
      return;
    }
    entries.push_back({pubkey, is_signer, is_writable});
  };
  for (const SolanaInstruction& instruction : instructions) {
    // Programs need a key position as well, though they neither sign nor get written to on this
    // account.
    merge(instruction.program_id(), false, false);
    for (const SolanaAccountMeta& meta : instruction.accounts()) {
      // Legacy messages cannot load accounts from lookup tables.
      if (meta.address_table_lookup_index) return std::nullopt;
      merge(meta.pubkey, meta.is_signer, meta.is_writable);
    }
  }
  // A key whose flags grew after it first appeared moves to the group its
  // final flags name, so the header counts describe the keys by position.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.Group() < b.Group(); });
  if (entries.size() > kMaxAccountKeys) return std::nullopt;
  SolanaMessageHeader header;
  std::vector<SolanaKey> keys;
  for (const Entry& entry : entries) {
    std::optional<SolanaKey> key = DecodeBase58PublicKey(entry.pubkey);
    if (!key) return std::nullopt;
    // The signature count includes read-only signers, and writable non-signers are counted
    // nowhere; they are what remains. A payer, one read-only signer, one writable account and one
    // program give 2, 1, 1 for four keys.
    if (entry.is_signer) {
      ++header.num_required_signatures;
      if (!entry.is_writable) ++header.num_readonly_signed_accounts;
    } else if (!entry.is_writable) {
      ++header.num_readonly_unsigned_accounts;
    }
    keys.push_back(*key);
  }
  // The instructions keep their full account keys; turning them into positions is left to
  // Serialize.
  return SolanaMessage(SolanaMessageVersion::kLegacy, std::move(recent_blockhash),
                       last_valid_block_height, std::move(fee_payer), header, std::move(keys),
                       std::move(instructions), {});
}

// Produces the bytes that get signed. `signers` is meaningful only when bytes are returned: a
// failure before it is cleared leaves the old content, and a later one can leave part of the list.
std::optional<std::vector<uint8_t>> SolanaMessage::Serialize(
    std::vector<std::string>* signers) const {
  if (recent_blockhash_.empty() || instructions_.empty() || fee_payer_.empty()) {
    return std::nullopt;
  }
  // The writable total is needed for compiling too: with 5 static keys and 2 writable lookup
  // entries, the first read-only lookup entry is at position 7.
  std::optional<LookupTotals> totals =
      CountLookups(static_account_keys_.size(), address_table_lookups_);
  if (!totals) return std::nullopt;
  if (signers) signers->clear();
  std::vector<uint8_t> out;
  if (version_ == SolanaMessageVersion::kV0) {
    out.push_back(kVersionPrefix);
  } else if (version_ != SolanaMessageVersion::kLegacy) {
    return std::nullopt;
  }
  out.push_back(message_header_.num_required_signatures);
  out.push_back(message_header_.num_readonly_signed_accounts);
  out.push_back(message_header_.num_readonly_unsigned_accounts);
  EncodeCompactU16(static_cast<uint16_t>(static_account_keys_.size()), &out);
  for (size_t i = 0; i < static_account_keys_.size(); ++i) {
    out.insert(out.end(), static_account_keys_[i].begin(), static_account_keys_[i].end());
    // Signers are the leading keys, so this list has the order in which a transaction carries its
    // signatures.
    if (signers && i < message_header_.num_required_signatures) {
      signers->push_back(EncodeBase58(static_account_keys_[i]));
    }
  }
  std::optional<SolanaKey> blockhash = DecodeBase58PublicKey(recent_blockhash_);
  if (!blockhash) return std::nullopt;
  out.insert(out.end(), blockhash->begin(), blockhash->end());
  // The count is a compact-u16, and the cast on the next line would silently drop higher bits.
  if (instructions_.size() > UINT16_MAX) return std::nullopt;
  EncodeCompactU16(static_cast<uint16_t>(instructions_.size()), &out);
  for (const SolanaInstruction& instruction : instructions_) {
    // Lengths on the wire are 16-bit.
    if (instruction.accounts().size() > UINT16_MAX || instruction.data().size() > UINT16_MAX) {
      return std::nullopt;
    }
    std::optional<SolanaCompiledInstruction> compiled = SolanaCompiledInstruction::FromInstruction(
        instruction, static_account_keys_, address_table_lookups_, totals->writable);
    // An instruction that cannot be expressed as positions voids the whole message; leaving it out
    // would change what is signed.
    if (!compiled) return std::nullopt;
    compiled->Serialize(&out);
  }
  // A v0 message carries the lookup count even when there are no lookups, as a single zero byte.
  // The legacy layout has no such section, and Deserialize branches the same way.
  if (version_ == SolanaMessageVersion::kV0) {
    EncodeCompactU16(static_cast<uint16_t>(address_table_lookups_.size()), &out);
    for (const auto& lookup : address_table_lookups_) lookup.Serialize(&out);
  }
  return out;
}

// Accepts only input that is one complete message, and resolves its instructions last.
std::optional<SolanaMessage> SolanaMessage::Deserialize(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  SolanaMessageVersion version = SolanaMessageVersion::kLegacy;
  size_t cursor = 0;
  if (bytes[0] & 0x80) {
    // Any version other than 0 is refused. Four bytes are the prefix and the three header counts;
    // a legacy message needs only the three.
    if (bytes[0] != kVersionPrefix || bytes.size() < 4) return std::nullopt;
    version = SolanaMessageVersion::kV0;
    cursor = 1;
  } else if (bytes.size() < 3) {
    return std::nullopt;
  }
  SolanaMessageHeader header{bytes[cursor], bytes[cursor + 1], bytes[cursor + 2]};
  cursor += 3;
  std::optional<std::pair<uint16_t, size_t>> key_count = DecodeCompactU16At(bytes, cursor);
  // At least one key is required because keys[0] is read as the fee payer below.
  if (!key_count || key_count->first == 0 || key_count->first > kMaxAccountKeys) {
    return std::nullopt;
  }
  // The second half of the pair is the number of bytes the count took up, not a value.
  cursor += key_count->second;
  std::vector<SolanaKey> keys;
  for (size_t i = 0; i < key_count->first; ++i) {
    // Comparing the remainder avoids adding to the cursor, which stays within the input, so the
    // subtraction does not wrap.
    if (bytes.size() - cursor < 32) return std::nullopt;
    SolanaKey key;
    std::copy(bytes.begin() + cursor, bytes.begin() + cursor + 32, key.begin());
    keys.push_back(key);
    cursor += 32;
  }
  if (bytes.size() - cursor < 32) return std::nullopt;
  const std::string blockhash = EncodeBase58(bytes.subspan(cursor, 32));
  cursor += 32;
  std::optional<std::pair<uint16_t, size_t>> instruction_count =
      DecodeCompactU16At(bytes, cursor);
  if (!instruction_count) return std::nullopt;
  cursor += instruction_count->second;
  // Kept in compiled form for now: their positions may point into the lookups, which come later in
  // the bytes.
  std::vector<SolanaCompiledInstruction> compiled;
  for (size_t i = 0; i < instruction_count->first; ++i) {
    std::optional<SolanaCompiledInstruction> instruction =
        SolanaCompiledInstruction::Deserialize(bytes, &cursor);
    if (!instruction) return std::nullopt;
    compiled.push_back(std::move(*instruction));
  }
  std::vector<SolanaMessageAddressTableLookup> lookups;
  if (version == SolanaMessageVersion::kV0) {
    std::optional<std::pair<uint16_t, size_t>> lookup_count = DecodeCompactU16At(bytes, cursor);
    if (!lookup_count) return std::nullopt;
    cursor += lookup_count->second;
    for (size_t i = 0; i < lookup_count->first; ++i) {
      std::optional<SolanaMessageAddressTableLookup> lookup =
          SolanaMessageAddressTableLookup::Deserialize(bytes, &cursor);
      if (!lookup) return std::nullopt;
      lookups.push_back(std::move(*lookup));
    }
  }
  // Leftover bytes are refused, as they would vanish when the message is serialized again.
  if (cursor != bytes.size()) return std::nullopt;
  // The header must describe the keys there are, also when no instruction
  // refers to them: signers beyond the keys have no key to sign with.
  if (header.num_required_signatures < header.num_readonly_signed_accounts ||
      keys.size() < size_t{header.num_required_signatures} +
                        header.num_readonly_unsigned_accounts) {
    return std::nullopt;
  }
  // Needed before any position can be resolved, since the writable total marks where the read-only
  // lookup entries begin.
  std::optional<LookupTotals> totals = CountLookups(keys.size(), lookups);
  if (!totals) return std::nullopt;
  std::vector<SolanaInstruction> instructions;
  for (const SolanaCompiledInstruction& instruction : compiled) {
    // A static key's signer and writable flags are not in the bytes of the instruction; they
    // follow from its position and the header counts.
    std::optional<SolanaInstruction> read = SolanaInstruction::FromCompiledInstruction(
        instruction, header, keys, lookups, totals->writable, totals->readonly);
    if (!read) return std::nullopt;
    instructions.push_back(std::move(*read));
  }
  std::string fee_payer = EncodeBase58(keys[0]);
  // The last valid block height is not part of the wire format, so a parsed message starts with 0.
  return SolanaMessage(version, blockhash, 0, std::move(fee_payer), header, std::move(keys),
                       std::move(instructions), std::move(lookups));
}

// Reads just far enough to list the signing keys; blockhash, instructions and lookups are not
// looked at. A signature count of 0 gives an empty list, not none.
std::optional<std::vector<std::string>> SolanaMessage::ReadSigners(
    std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  size_t cursor = 0;
  if (bytes[0] & 0x80) {
    if (bytes[0] != kVersionPrefix || bytes.size() < 4) return std::nullopt;
    cursor = 1;
  } else if (bytes.size() < 3) {
    return std::nullopt;
  }
  // The first header byte is the signature count; the other two are skipped with it.
  const size_t required = bytes[cursor];
  cursor += 3;
  // Decoded to find where the keys start, since a compact-u16 takes one to three bytes.
  std::optional<std::pair<uint16_t, size_t>> key_count = DecodeCompactU16At(bytes, cursor);
  if (!key_count) return std::nullopt;
  cursor += key_count->second;
  std::vector<std::string> signers;
  for (size_t i = 0; i < required; ++i) {
    if (bytes.size() - cursor < 32) return std::nullopt;
    signers.push_back(EncodeBase58(bytes.subspan(cursor, 32)));
    cursor += 32;
  }
  return signers;
}

// Carries the block height along, which Serialize leaves out, and turns the static keys into
// base58 text.
mojom::SolanaTxDataPtr SolanaMessage::ToSolanaTxData() const {
  auto data = mojom::SolanaTxData::New();
  data->recent_blockhash = recent_blockhash_;
  data->last_valid_block_height = last_valid_block_height_;
  data->fee_payer = fee_payer_;
  for (const SolanaInstruction& instruction : instructions_) {
    data->instructions.push_back(instruction.ToRecord());
  }
  data->version = version_;
  data->message_header = message_header_.ToRecord();
  for (const SolanaKey& key : static_account_keys_) {
    data->static_account_keys.push_back(EncodeBase58(key));
  }
  data->address_table_lookups = SolanaMessageAddressTableLookup::ListToRecords(
      address_table_lookups_);
  return data;
}

// Writes each field that FromValue demands, including empty lists, so the two must change
// together.
base::Value::Dict SolanaMessage::ToValue() const {
  base::Value::Dict value;
  // Stored as the enum's number: renumbering the enum would change the meaning of values already
  // written.
  value.Set("version", static_cast<int>(version_));
  value.Set("recent_blockhash", recent_blockhash_);
  // Kept as decimal text because the integers of base::Value are 32-bit and a block height has 64
  // bits.
  value.Set("last_valid_block_height", base::NumberToString(last_valid_block_height_));
  value.Set("fee_payer", fee_payer_);
  value.Set("message_header", message_header_.ToValue());
  base::Value::List keys;
  for (const SolanaKey& key : static_account_keys_) keys.Append(EncodeBase58(key));
  value.Set("static_account_keys", std::move(keys));
  base::Value::List instructions;
  for (const SolanaInstruction& instruction : instructions_) {
    instructions.Append(instruction.ToValue());
  }
  value.Set("instructions", std::move(instructions));
  base::Value::List lookups;
  for (const auto& lookup : address_table_lookups_) lookups.Append(lookup.ToValue());
  value.Set("address_table_lookups", std::move(lookups));
  return value;
}

// All or nothing: a missing field, a wrong type or one unreadable list element gives none.
std::optional<SolanaMessage> SolanaMessage::FromValue(const base::Value::Dict& value) {
  std::optional<int> version = value.FindInt("version");
  // Must precede the cast to the enum at the end, which would accept any integer.
  if (!version || (*version != 0 && *version != 1)) return std::nullopt;
  const std::string* blockhash = value.FindString("recent_blockhash");
  const std::string* fee_payer = value.FindString("fee_payer");
  std::optional<uint64_t> height = ReadStringEncodedUint64(value, "last_valid_block_height");
  const base::Value::Dict* header_value = value.FindDict("message_header");
  const base::Value::List* keys_value = value.FindList("static_account_keys");
  const base::Value::List* instructions_value = value.FindList("instructions");
  const base::Value::List* lookups_value = value.FindList("address_table_lookups");
  // The lookups list has to be present for legacy messages too, where it may be empty.
  if (!blockhash || !fee_payer || !height || !header_value || !keys_value ||
      !instructions_value || !lookups_value) {
    return std::nullopt;
  }
  std::optional<SolanaMessageHeader> header = SolanaMessageHeader::FromValue(*header_value);
  if (!header) return std::nullopt;
  std::vector<SolanaKey> keys;
  for (const base::Value& item : *keys_value) {
    if (!item.is_string()) return std::nullopt;
    // Keys are stored as text but held as bytes, so each one is decoded again here and must be a
    // valid public key text.
    std::optional<SolanaKey> key = DecodeBase58PublicKey(item.GetString());
    if (!key) return std::nullopt;
    keys.push_back(*key);
  }
  std::vector<SolanaInstruction> instructions;
  for (const base::Value& item : *instructions_value) {
    if (!item.is_dict()) return std::nullopt;
    std::optional<SolanaInstruction> instruction = SolanaInstruction::FromValue(item.GetDict());
    if (!instruction) return std::nullopt;
    instructions.push_back(std::move(*instruction));
  }
  std::vector<SolanaMessageAddressTableLookup> lookups;
  for (const base::Value& item : *lookups_value) {
    if (!item.is_dict()) return std::nullopt;
    std::optional<SolanaMessageAddressTableLookup> lookup =
        SolanaMessageAddressTableLookup::FromValue(item.GetDict());
    if (!lookup) return std::nullopt;
    lookups.push_back(std::move(*lookup));
  }
  // The text is copied out of `value` here, so the message does not depend on the dictionary
  // afterwards.
  return SolanaMessage(static_cast<SolanaMessageVersion>(*version), *blockhash, *height,
                       *fee_payer, *header, std::move(keys), std::move(instructions),
                       std::move(lookups));
}

}  // namespace talvex_wallet
