/*
 * Turns a transparent Zcash transaction into its stored dictionary, its version-5 wire bytes and
 * the digests that identify and sign it. Candidate coins enter through FromRpcUtxo, the record
 * travels to and from the store through ToValue and FromValue, and ZCashSerializer reads it
 * without changing it. The wire form, the header digest and the final hash personalization take
 * the branch id from one helper, so they agree on the upgrade. The id and the signature digest
 * share the header, prevout, sequence and output hashes and the last hashing step, and differ in
 * how the transparent part is hashed. Set the branch id, locktime, expiry height, inputs and
 * outputs before computing any signature digest, because each of them is hashed.
 */
#include "components/talvex_wallet/browser/zcash/zcash_transaction.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

constexpr uint32_t kHeader = 0x80000005;  // version 5, overwintered
constexpr uint32_t kVersionGroupId = 0x26A7270A;
constexpr uint32_t kNu5BranchId = 0xC2D6D0B4;
constexpr uint8_t kSighashAll = 0x01;

// The heights are the first block of the upgrade on each network, so a comparison against them has
// to be inclusive.
struct NetworkUpgrade {
  uint32_t branch_id;
  uint32_t mainnet_height;
  uint32_t testnet_height;
};
// Upgrades under which version-5 transactions are valid, oldest first.
constexpr NetworkUpgrade kUpgrades[] = {
    {kNu5BranchId, 1687104, 1842420},  // NU5
    {0xC8E71055, 2726400, 2976000},    // NU6
    {0x4DEC4DF0, 3146400, 3536500},    // NU6.1
};

// A branch id of 0 means none was set, and NU5 stands in for it. Wire bytes and digests must both
// come through here: a digest made under one branch id does not fit bytes that carry another.
uint32_t BranchIdOf(const ZCashTransaction& tx) {
  return tx.consensus_branch_id() ? tx.consensus_branch_id() : kNu5BranchId;
}

// Exactly 16 bytes are read from `personal` whatever its length, so each literal passed in must
// have 16 characters, as "ZTxIdSequencHash" does. A shorter one would be read past its end and a
// longer one cut.
std::array<uint8_t, 32> Hash(std::string_view personal, std::span<const uint8_t> data) {
  std::vector<uint8_t> digest = Blake2bHash(
      data, 32,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(personal.data()), 16));
  std::array<uint8_t, 32> out;
  std::copy(digest.begin(), digest.end(), out.begin());
  return out;
}

// Takes a personalization that is raw bytes, needed for the final hash, whose last four bytes are
// a number and not text.
std::array<uint8_t, 32> Hash(std::span<const uint8_t> personal, std::span<const uint8_t> data) {
  std::vector<uint8_t> digest = Blake2bHash(data, 32, personal);
  std::array<uint8_t, 32> out;
  std::copy(digest.begin(), digest.end(), out.begin());
  return out;
}

// Hashes the same five fields, in the same order, that open the wire form: 20 bytes in all. A
// change to the header in one place has to be made in the other.
std::array<uint8_t, 32> HeaderDigest(const ZCashTransaction& tx) {
  std::vector<uint8_t> data;
  BitcoinSerializerStream stream(&data);
  stream.Push32AsLE(kHeader);
  stream.Push32AsLE(kVersionGroupId);
  stream.Push32AsLE(BranchIdOf(tx));
  stream.Push32AsLE(tx.locktime());
  stream.Push32AsLE(tx.expiry_height());
  return Hash("ZTxIdHeadersHash", data);
}

// Each input adds 36 bytes, the txid in stored order and then the index, with no count in front.
// Two inputs therefore hash 72 bytes, and their order matters.
std::array<uint8_t, 32> PrevoutsDigest(const ZCashTransaction& tx) {
  std::vector<uint8_t> data;
  BitcoinSerializerStream stream(&data);
  for (const auto& input : tx.inputs()) {
    stream.PushBytes(input.utxo_outpoint.txid);
    stream.Push32AsLE(input.utxo_outpoint.index);
  }
  return Hash("ZTxIdPrevoutHash", data);
}

std::array<uint8_t, 32> SequenceDigest(const ZCashTransaction& tx) {
  std::vector<uint8_t> data;
  BitcoinSerializerStream stream(&data);
  for (const auto& input : tx.inputs()) stream.Push32AsLE(input.n_sequence);
  return Hash("ZTxIdSequencHash", data);
}

// Each output is written as on the wire but without the leading count. With a 25-byte script it
// takes 8 + 1 + 25 = 34 bytes.
std::array<uint8_t, 32> OutputsDigest(const ZCashTransaction& tx) {
  std::vector<uint8_t> data;
  BitcoinSerializerStream stream(&data);
  for (const auto& output : tx.outputs()) {
    stream.Push64AsLE(output.amount);
    stream.PushSizeAndBytes(output.script_pubkey);
  }
  return Hash("ZTxIdOutputsHash", data);
}

// "ZcashTxHash_" and the branch id, little-endian.
std::array<uint8_t, 16> FinalPersonalization(const ZCashTransaction& tx) {
  std::array<uint8_t, 16> personal;
  constexpr char kPrefix[] = "ZcashTxHash_";
  // Copies the 12 characters and leaves out the literal's terminating null, so bytes 12 to 15 stay
  // free for the branch id.
  std::copy(kPrefix, kPrefix + 12, personal.begin());
  const uint32_t branch_id = BranchIdOf(tx);
  // The lowest byte goes first: 0xC2D6D0B4 becomes B4 D0 D6 C2.
  for (int i = 0; i < 4; ++i) personal[12 + i] = static_cast<uint8_t>(branch_id >> (8 * i));
  return personal;
}

// Hashes four 32-byte digests, 128 bytes, in the fixed order header, transparent, Sapling,
// Orchard. Both the transaction id and the signature digest end here; the caller's `transparent`
// value is what sets them apart.
std::array<uint8_t, 32> FinalDigest(const ZCashTransaction& tx,
                                    const std::array<uint8_t, 32>& transparent,
                                    const ZCashSerializer::ShieldedDigests& shielded) {
  std::vector<uint8_t> data;
  BitcoinSerializerStream stream(&data);
  stream.PushBytes(HeaderDigest(tx));
  stream.PushBytes(transparent);
  stream.PushBytes(shielded.sapling);
  stream.PushBytes(shielded.orchard);
  return Hash(FinalPersonalization(tx), data);
}

}  // namespace

uint32_t ZCashConsensusBranchId(bool testnet, uint32_t height) {
  // A height below the first table entry also gets NU5, because this start value is then never
  // replaced.
  uint32_t branch_id = kNu5BranchId;
  // The last upgrade already reached wins, which relies on the table running from oldest to
  // newest. Height 2726400 gives NU6 on mainnet, where it is the first NU6 block, but NU5 on
  // testnet, where NU6 starts at 2976000.
  for (const NetworkUpgrade& upgrade : kUpgrades) {
    if (height >= (testnet ? upgrade.testnet_height : upgrade.mainnet_height)) {
      branch_id = upgrade.branch_id;
    }
  }
  return branch_id;
}

ZCashTransaction::TxInput::TxInput() = default;
ZCashTransaction::TxInput::TxInput(const TxInput&) = default;
ZCashTransaction::TxInput& ZCashTransaction::TxInput::operator=(const TxInput&) = default;
ZCashTransaction::TxInput::TxInput(TxInput&&) noexcept = default;
ZCashTransaction::TxInput& ZCashTransaction::TxInput::operator=(TxInput&&) noexcept = default;
ZCashTransaction::TxInput::~TxInput() = default;

// static
std::optional<ZCashTransaction::TxInput> ZCashTransaction::TxInput::FromRpcUtxo(
    const std::string& address, const zelko_wallet::mojom::ZCashUtxo& utxo) {
  // The size test must come before the copy into the fixed 32-byte array, and the sign test before
  // the cast, which would turn -1 into 4294967295.
  if (utxo.address != address || utxo.txid.size() != 32 || utxo.index < 0) return std::nullopt;
  // script_sig stays empty and n_sequence keeps its default of 0xFFFFFFFF, since an unspent output
  // has neither.
  TxInput input;
  input.utxo_address = address;
  std::copy(utxo.txid.begin(), utxo.txid.end(), input.utxo_outpoint.txid.begin());
  input.utxo_outpoint.index = static_cast<uint32_t>(utxo.index);
  input.utxo_value = utxo.value;
  input.script_pub_key = utxo.script;
  return input;
}

ZCashTransaction::ZCashTransaction() = default;
ZCashTransaction::ZCashTransaction(const ZCashTransaction&) = default;
ZCashTransaction& ZCashTransaction::operator=(const ZCashTransaction&) = default;
ZCashTransaction::ZCashTransaction(ZCashTransaction&&) noexcept = default;
ZCashTransaction& ZCashTransaction::operator=(ZCashTransaction&&) noexcept = default;
ZCashTransaction::~ZCashTransaction() = default;

uint64_t ZCashTransaction::TotalInputsAmount() const {
  uint64_t total = 0;
  for (const auto& input : inputs_) total += input.utxo_value;
  return total;
}

base::Value::Dict ZCashTransaction::ToValue() const {
  base::Value::List inputs;
  for (const auto& input : inputs_) {
    base::Value::Dict dict;
    dict.Set("utxo_address", input.utxo_address);
    dict.Set("utxo_outpoint",
             OutpointToValue(input.utxo_outpoint.txid, input.utxo_outpoint.index));
    // 64-bit amounts are stored as decimal text because base::Value has no 64-bit integer, and its
    // double is exact for whole numbers only up to 2^53.
    dict.Set("utxo_value", base::NumberToString(input.utxo_value));
    dict.Set("script_pub_key", base::HexEncode(input.script_pub_key));
    dict.Set("script_sig", base::HexEncode(input.script_sig));
    inputs.Append(std::move(dict));
  }
  base::Value::List outputs;
  for (const auto& output : outputs_) {
    base::Value::Dict dict;
    dict.Set("address", output.address);
    dict.Set("amount", base::NumberToString(output.amount));
    dict.Set("script_pub_key", base::HexEncode(output.script_pubkey));
    outputs.Append(std::move(dict));
  }
  base::Value::Dict value;
  value.Set("inputs", std::move(inputs));
  value.Set("outputs", std::move(outputs));
  value.Set("locktime", base::NumberToString(locktime_));
  value.Set("to", to_);
  value.Set("amount", base::NumberToString(amount_));
  value.Set("fee", base::NumberToString(fee_));
  // Kept so that a broadcast transaction that can no longer be mined is
  // recognised (absent until signed).
  if (expiry_height_) value.Set("expiry_height", base::NumberToString(expiry_height_));
  return value;
}

// static
std::optional<ZCashTransaction> ZCashTransaction::FromValue(const base::Value::Dict& value) {
  // Filled step by step, but a failed check returns nullopt and drops it, so a caller never sees a
  // half-read transaction.
  ZCashTransaction tx;
  const base::Value::List* inputs = value.FindList("inputs");
  const base::Value::List* outputs = value.FindList("outputs");
  if (!inputs || !outputs) return std::nullopt;
  for (const base::Value& item : *inputs) {
    const base::Value::Dict* dict = item.GetIfDict();
    if (!dict) return std::nullopt;
    TxInput input;
    const std::string* address = dict->FindString("utxo_address");
    std::optional<uint64_t> utxo_value = ReadDecimalUint64Field(*dict, "utxo_value");
    std::optional<std::vector<uint8_t>> script_pub_key = ReadHexBytesField(*dict, "script_pub_key");
    std::optional<std::vector<uint8_t>> script_sig = ReadHexBytesField(*dict, "script_sig");
    // These checks come before any optional or pointer is dereferenced below. ReadOutpointField
    // writes straight into `input`, which is discarded if the check fails.
    if (!address ||
        !ReadOutpointField(*dict, &input.utxo_outpoint.txid, &input.utxo_outpoint.index) ||
        !utxo_value || !script_pub_key || !script_sig) {
      return std::nullopt;
    }
    input.utxo_address = *address;
    input.utxo_value = *utxo_value;
    input.script_pub_key = std::move(*script_pub_key);
    input.script_sig = std::move(*script_sig);
    tx.inputs_.push_back(std::move(input));
  }
  for (const base::Value& item : *outputs) {
    const base::Value::Dict* dict = item.GetIfDict();
    if (!dict) return std::nullopt;
    const std::string* address = dict->FindString("address");
    std::optional<uint64_t> amount = ReadDecimalUint64Field(*dict, "amount");
    std::optional<std::vector<uint8_t>> script = ReadHexBytesField(*dict, "script_pub_key");
    if (!address || !amount || !script) return std::nullopt;
    // The braces fill TxOutput by position (address, script, amount), so reordering its members
    // would break this line.
    tx.outputs_.push_back({*address, std::move(*script), *amount});
  }
  const std::string* locktime = value.FindString("locktime");
  // Parsed as 32 bits, so "4294967296" is refused and not wrapped to 0.
  std::optional<uint32_t> parsed_locktime = locktime ? ParseDecimalUint32(*locktime) : std::nullopt;
  const std::string* to = value.FindString("to");
  std::optional<uint64_t> amount = ReadDecimalUint64Field(value, "amount");
  std::optional<uint64_t> fee = ReadDecimalUint64Field(value, "fee");
  if (!parsed_locktime || !to || !amount || !fee) return std::nullopt;
  tx.locktime_ = *parsed_locktime;
  tx.to_ = *to;
  tx.amount_ = *amount;
  tx.fee_ = *fee;
  // A missing key is valid and leaves the height at 0, matching ToValue, which omits a zero. A key
  // that is present but unreadable fails the whole read.
  if (const std::string* expiry = value.FindString("expiry_height")) {
    std::optional<uint32_t> parsed = ParseDecimalUint32(*expiry);
    if (!parsed) return std::nullopt;
    tx.expiry_height_ = *parsed;
  }
  return tx;
}

// static
std::vector<uint8_t> ZCashSerializer::SerializeRawTransaction(const ZCashTransaction& tx) {
  std::vector<uint8_t> bytes;
  BitcoinSerializerStream stream(&bytes);
  stream.Push32AsLE(kHeader);
  stream.Push32AsLE(kVersionGroupId);
  stream.Push32AsLE(BranchIdOf(tx));
  stream.Push32AsLE(tx.locktime());
  stream.Push32AsLE(tx.expiry_height());
  stream.PushCompactSize(tx.inputs().size());
  for (const auto& input : tx.inputs()) {
    stream.PushBytes(input.utxo_outpoint.txid);
    stream.Push32AsLE(input.utxo_outpoint.index);
    // An unsigned input has an empty script_sig and writes a single zero length byte. The bytes
    // are ready for broadcast only once every input has been signed.
    stream.PushSizeAndBytes(input.script_sig);
    stream.Push32AsLE(input.n_sequence);
  }
  stream.PushCompactSize(tx.outputs().size());
  for (const auto& output : tx.outputs()) {
    stream.Push64AsLE(output.amount);
    stream.PushSizeAndBytes(output.script_pubkey);
  }
  // With all three counts at zero the format has no value balance, anchor, proof or signature
  // after them, so these bytes end the transaction.
  stream.Push8(0);  // Sapling spends
  stream.Push8(0);  // Sapling outputs
  stream.Push8(0);  // Orchard actions
  return bytes;
}

// static
ZCashSerializer::ShieldedDigests ZCashSerializer::ShieldedDigests::Empty() {
  // An empty part is the hash of no bytes under its own personalization, not 32 zero bytes.
  return {Hash("ZTxIdSaplingHash", {}), Hash("ZTxIdOrchardHash", {})};
}

// static
std::array<uint8_t, 32> ZCashSerializer::CalculateTxIdDigest(const ZCashTransaction& tx,
                                                             const ShieldedDigests& shielded) {
  std::vector<uint8_t> data;
  // Without inputs and outputs the transparent part hashes nothing at all.
  if (!tx.inputs().empty() || !tx.outputs().empty()) {
    BitcoinSerializerStream stream(&data);
    // Three digests make 96 bytes. script_sig is in none of them, so signing does not change the
    // id.
    stream.PushBytes(PrevoutsDigest(tx));
    stream.PushBytes(SequenceDigest(tx));
    stream.PushBytes(OutputsDigest(tx));
  }
  std::array<uint8_t, 32> digest = FinalDigest(tx, Hash("ZTxIdTranspaHash", data), shielded);
  // Turns digest order into the order in which ids are shown. An outpoint holds the txid the other
  // way round, so this result has to be reversed again before it is used as one.
  std::reverse(digest.begin(), digest.end());
  return digest;
}

// static
std::array<uint8_t, 32> ZCashSerializer::CalculateSignatureDigest(
    const ZCashTransaction& tx, const ZCashTransaction::TxInput& input,
    const ShieldedDigests& shielded) {
  // Covers the value and script of every input, not just the one being signed, so utxo_value and
  // script_pub_key must be filled in on all of them before the first signature is made.
  std::vector<uint8_t> amounts;
  std::vector<uint8_t> scripts;
  {
    BitcoinSerializerStream amount_stream(&amounts);
    BitcoinSerializerStream script_stream(&scripts);
    for (const auto& each : tx.inputs()) {
      amount_stream.Push64AsLE(each.utxo_value);
      script_stream.PushSizeAndBytes(each.script_pub_key);
    }
  }
  std::vector<uint8_t> txin;
  {
    BitcoinSerializerStream stream(&txin);
    // This part alone depends on which input is signed, and gives each input its own digest.
    // `input` should be an element of tx.inputs(), since its outpoint and sequence are also hashed
    // there.
    stream.PushBytes(input.utxo_outpoint.txid);
    stream.Push32AsLE(input.utxo_outpoint.index);
    stream.Push64AsLE(input.utxo_value);
    stream.PushSizeAndBytes(input.script_pub_key);
    stream.Push32AsLE(input.n_sequence);
  }
  std::vector<uint8_t> data;
  BitcoinSerializerStream stream(&data);
  // The hash type byte comes first, followed by six 32-byte digests, 193 bytes together. The order
  // is fixed by ZIP 244.
  stream.Push8(kSighashAll);
  stream.PushBytes(PrevoutsDigest(tx));
  stream.PushBytes(Hash("ZTxTrAmountsHash", amounts));
  stream.PushBytes(Hash("ZTxTrScriptsHash", scripts));
  stream.PushBytes(SequenceDigest(tx));
  stream.PushBytes(OutputsDigest(tx));
  stream.PushBytes(Hash("Zcash___TxInHash", txin));
  // Uses the same personalization as the transparent part of the id; the two differ through the
  // data hashed.
  return FinalDigest(tx, Hash("ZTxIdTranspaHash", data), shielded);
}

}  // namespace talvex_wallet
