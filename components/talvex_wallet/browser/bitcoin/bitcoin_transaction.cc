/*
 * Holds the wallet's Bitcoin transaction as data and turns it into its stored, signed and wire
 * forms. Explorer replies become inputs through FromUnspentOutput; outputs carry a script such as
 * ScriptPubkeyForAddress builds, and sizing with dummy witnesses gives a size to work a fee out
 * from before any signature exists. Once inputs, outputs, amounts, order and locktime are final,
 * SignatureDigest gives the hash to sign for each input, SerializeWitness packs the signature with
 * its key, SetInputWitness stores the result and SerializeTransaction writes the bytes to post.
 * Changing any of those parts after signing makes the signatures invalid.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"
#include "components/talvex_wallet/common/bitcoin_utils.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

// Shared by the digest and the wire form. The two must agree on version and sequence, or
// signatures would cover a different transaction from the one posted.
constexpr uint32_t kTransactionVersion = 2;
// Every input signals replaceability.
constexpr uint32_t kInputSequence = 0xFFFFFFFD;
// Commits a signature to all inputs and all outputs. The digest takes it as four bytes; a
// signature in a witness carries it as one trailing byte.
constexpr uint32_t kSighashAll = 1;

// Bitcoin's usual hash: SHA-256 applied to the 32 raw bytes of a first SHA-256.
std::array<uint8_t, 32> DoubleSha256(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 32> first = Sha256(bytes);
  return Sha256(first);
}

// Length in bytes of Bitcoin's variable-size count, without writing it: 252 takes 1 byte, 253
// takes 3 (a marker and two bytes), 65536 takes 5. The size estimates depend on this matching what
// the stream writes.
uint32_t CompactSizeLength(uint64_t value) {
  if (value < 253) return 1;
  if (value <= 0xFFFF) return 3;
  if (value <= 0xFFFFFFFF) return 5;
  return 9;
}

// Writes the txid in internal (reversed) order and the index.
void PushOutpoint(BitcoinSerializerStream& stream, const BitcoinTransaction::Outpoint& outpoint) {
  // Outpoint keeps the txid in display order, while the wire form and the digest want the reverse;
  // this is the one place where this code turns it round.
  stream.PushBytesReversed(outpoint.txid);
  stream.Push32AsLE(outpoint.index);
}

// Each step picks one of the first i items, itself included, and fixes it at position i - 1, so
// every order is equally likely. Lists of zero or one item skip the loop.
template <typename T>
void Shuffle(std::vector<T>& items) {
  // Fisher-Yates over the operating system's cryptographic source.
  for (size_t i = items.size(); i > 1; --i) {
    std::swap(items[i - 1], items[base::RandGenerator(i)]);
  }
}

}  // namespace

std::optional<uint64_t> ParseDecimalUint64(std::string_view text) {
  // The largest uint64_t, 18446744073709551615, has 20 digits. Longer texts are refused even if
  // they only have leading zeros.
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before it can happen. With value 1844674407370955161 a next digit of 5
    // gives exactly the maximum and passes; for 6 the bound drops to 1844674407370955160 and the
    // text is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<uint32_t> ParseDecimalUint32(std::string_view text) {
  std::optional<uint64_t> value = ParseDecimalUint64(text);
  // Parses in 64 bits first, so 4294967296 is seen as too large instead of wrapping to 0.
  if (!value || *value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<std::vector<uint8_t>> ReadHexBytesField(const base::Value::Dict& dict,
                                                      std::string_view key) {
  const std::string* text = dict.FindString(key);
  if (!text) return std::nullopt;
  // Empty text means no bytes, which is how ToValue stores the script_sig and witness of an
  // unsigned input. Answering it here keeps it apart from a missing field, which is none.
  if (text->empty()) return std::vector<uint8_t>();
  return HexStringToBytes(*text);
}

std::optional<uint64_t> ReadDecimalUint64Field(const base::Value::Dict& dict,
                                               std::string_view key) {
  const std::string* text = dict.FindString(key);
  return text ? ParseDecimalUint64(*text) : std::nullopt;
}

base::Value::Dict OutpointToValue(const std::array<uint8_t, 32>& txid, uint32_t index) {
  base::Value::Dict outpoint;
  outpoint.Set("txid", base::HexEncode(txid));
  // base::Value has only a signed int, so an index above 2147483647 is stored as a negative
  // number: 4294967295 becomes -1. ReadOutpointField casts it back to the same index.
  outpoint.Set("index", static_cast<int>(index));
  return outpoint;
}

bool ReadOutpointField(const base::Value::Dict& dict,
                       std::array<uint8_t, 32>* txid,
                       uint32_t* index) {
  const base::Value::Dict* outpoint = dict.FindDict("utxo_outpoint");
  const std::string* txid_text = outpoint ? outpoint->FindString("txid") : nullptr;
  std::optional<int> stored_index = outpoint ? outpoint->FindInt("index") : std::nullopt;
  // A missing dictionary leaves both members unset, so this one check covers a missing outpoint, a
  // missing member and a txid of the wrong length.
  if (!txid_text || txid_text->size() != 64 || !stored_index) return false;
  std::optional<std::vector<uint8_t>> bytes = HexStringToBytes(*txid_text);
  // The copy below fills a fixed array of 32 bytes, so the decoded length is checked too. Both
  // outputs are written only after the last check, which leaves them untouched on failure.
  if (!bytes || bytes->size() != 32) return false;
  std::copy(bytes->begin(), bytes->end(), txid->begin());
  *index = static_cast<uint32_t>(*stored_index);
  return true;
}

// static
std::optional<BitcoinTransaction::TxInput> BitcoinTransaction::TxInput::FromUnspentOutput(
    const std::string& address, const bitcoin_replies::UnspentOutput& utxo) {
  std::optional<std::vector<uint8_t>> txid = HexStringToBytes(utxo.txid);
  std::optional<uint32_t> index = ParseDecimalUint32(utxo.vout);
  std::optional<uint64_t> value = ParseDecimalUint64(utxo.value);
  // The reply's numbers are texts, so each has to parse strictly. One bad field drops the whole
  // input, since a wrong value would distort the fee and the signed digest.
  if (!txid || txid->size() != 32 || !index || !value) return std::nullopt;
  TxInput input;
  input.utxo_address = address;
  std::copy(txid->begin(), txid->end(), input.utxo_outpoint.txid.begin());
  input.utxo_outpoint.index = *index;
  input.utxo_value = *value;
  return input;
}

void BitcoinTransaction::TxInputGroup::AddInput(TxInput input) {
  // Keeps `total` equal to the sum of `inputs`. Both members are public, so pushing to `inputs`
  // directly would break that.
  total += input.utxo_value;
  inputs.push_back(std::move(input));
}

BitcoinTransaction::BitcoinTransaction() = default;
BitcoinTransaction::BitcoinTransaction(const BitcoinTransaction&) = default;
BitcoinTransaction& BitcoinTransaction::operator=(const BitcoinTransaction&) = default;
BitcoinTransaction::BitcoinTransaction(BitcoinTransaction&&) noexcept = default;
BitcoinTransaction& BitcoinTransaction::operator=(BitcoinTransaction&&) noexcept = default;
BitcoinTransaction::~BitcoinTransaction() = default;

// Writes the form that FromValue reads; a member added to one has to be added to the other or it
// is lost on reload. Amounts and locktime are decimal texts because base::Value offers only int
// and double, and a double cannot hold every integer above 2^53.
base::Value::Dict BitcoinTransaction::ToValue() const {
  base::Value::List inputs;
  for (const TxInput& input : inputs_) {
    base::Value::Dict dict;
    dict.Set("utxo_address", input.utxo_address);
    dict.Set("utxo_outpoint",
             OutpointToValue(input.utxo_outpoint.txid, input.utxo_outpoint.index));
    dict.Set("utxo_value", base::NumberToString(input.utxo_value));
    dict.Set("script_sig", base::HexEncode(input.script_sig));
    dict.Set("witness", base::HexEncode(input.witness));
    inputs.Append(std::move(dict));
  }
  base::Value::List outputs;
  for (const TxOutput& output : outputs_) {
    base::Value::Dict dict;
    dict.Set("type", output.type == TxOutputType::kTarget ? "target" : "change");
    dict.Set("address", output.address);
    dict.Set("script_pubkey", base::HexEncode(output.script_pubkey));
    dict.Set("amount", base::NumberToString(output.amount));
    outputs.Append(std::move(dict));
  }
  base::Value::Dict value;
  value.Set("inputs", std::move(inputs));
  value.Set("outputs", std::move(outputs));
  value.Set("locktime", base::NumberToString(locktime_));
  value.Set("to", to_);
  value.Set("amount", base::NumberToString(amount_));
  value.Set("sending_max_amount", sending_max_amount_);
  return value;
}

// static
std::optional<BitcoinTransaction> BitcoinTransaction::FromValue(const base::Value::Dict& value) {
  BitcoinTransaction tx;
  const base::Value::List* inputs = value.FindList("inputs");
  const base::Value::List* outputs = value.FindList("outputs");
  if (!inputs || !outputs) return std::nullopt;
  for (const base::Value& item : *inputs) {
    const base::Value::Dict* dict = item.GetIfDict();
    if (!dict) return std::nullopt;
    TxInput input;
    const std::string* address = dict->FindString("utxo_address");
    if (!address ||
        !ReadOutpointField(*dict, &input.utxo_outpoint.txid, &input.utxo_outpoint.index)) {
      return std::nullopt;
    }
    input.utxo_address = *address;
    std::optional<uint64_t> parsed_value = ReadDecimalUint64Field(*dict, "utxo_value");
    std::optional<std::vector<uint8_t>> script_sig = ReadHexBytesField(*dict, "script_sig");
    std::optional<std::vector<uint8_t>> witness = ReadHexBytesField(*dict, "witness");
    if (!parsed_value || !script_sig || !witness) return std::nullopt;
    input.utxo_value = *parsed_value;
    input.script_sig = std::move(*script_sig);
    input.witness = std::move(*witness);
    tx.inputs_.push_back(std::move(input));
  }
  for (const base::Value& item : *outputs) {
    const base::Value::Dict* dict = item.GetIfDict();
    if (!dict) return std::nullopt;
    const std::string* type = dict->FindString("type");
    const std::string* address = dict->FindString("address");
    std::optional<std::vector<uint8_t>> script = ReadHexBytesField(*dict, "script_pubkey");
    std::optional<uint64_t> parsed_amount = ReadDecimalUint64Field(*dict, "amount");
    if (!type || !address || !script || !parsed_amount) return std::nullopt;
    TxOutput output;
    output.type = *type == "target" ? TxOutputType::kTarget : TxOutputType::kChange;
    output.address = *address;
    output.script_pubkey = std::move(*script);
    output.amount = *parsed_amount;
    tx.outputs_.push_back(std::move(output));
  }
  const std::string* locktime = value.FindString("locktime");
  const std::string* to = value.FindString("to");
  std::optional<uint32_t> parsed_locktime = locktime ? ParseDecimalUint32(*locktime) : std::nullopt;
  std::optional<uint64_t> parsed_amount = ReadDecimalUint64Field(value, "amount");
  if (!parsed_locktime || !to || !parsed_amount) return std::nullopt;
  tx.locktime_ = *parsed_locktime;
  tx.to_ = *to;
  tx.amount_ = *parsed_amount;
  // The one member that may be missing: it then reads as false, where any other missing member
  // refuses the whole value.
  tx.sending_max_amount_ = value.FindBool("sending_max_amount").value_or(false);
  return tx;
}

uint64_t BitcoinTransaction::TotalInputsAmount() const {
  uint64_t total = 0;
  for (const TxInput& input : inputs_) total += input.utxo_value;
  return total;
}

uint64_t BitcoinTransaction::TotalOutputsAmount() const {
  uint64_t total = 0;
  for (const TxOutput& output : outputs_) total += output.amount;
  return total;
}

bool BitcoinTransaction::CoversOutputsAndFee(uint64_t min_fee) const {
  // Counts every output, change included, and an exact match is enough: inputs of 10000 cover
  // outputs of 9500 and a fee of 500.
  return TotalInputsAmount() >= min_fee + TotalOutputsAmount();
}

uint64_t BitcoinTransaction::EffectiveFee() const {
  const uint64_t in = TotalInputsAmount();
  const uint64_t out = TotalOutputsAmount();
  // Compared before subtracting, because an unsigned difference below zero would wrap to a huge
  // fee.
  return in > out ? in - out : 0;
}

void BitcoinTransaction::AddInputs(std::vector<TxInput> inputs) {
  // Appends to the inputs already present; nothing is replaced and duplicates are not looked for.
  for (TxInput& input : inputs) inputs_.push_back(std::move(input));
}

void BitcoinTransaction::AddOutput(TxOutput output) { outputs_.push_back(std::move(output)); }

void BitcoinTransaction::SetInputWitness(size_t index, std::vector<uint8_t> witness) {
  // An index past the end stops the process. The witness is expected in the packed form of
  // SerializeWitness, since SerializeTransaction copies it unchanged.
  CHECK_LT(index, inputs_.size());
  inputs_[index].witness = std::move(witness);
}

void BitcoinTransaction::RemoveChangeOutputs() {
  // With the change gone, its amount counts towards EffectiveFee, and AssignChangeAmount returns 0
  // from then on.
  std::erase_if(outputs_, [](const TxOutput& output) {
    return output.type == TxOutputType::kChange;
  });
}

// Returns the first target output or null. The pointer leads into outputs_, so adding or removing
// outputs can leave it dangling, and shuffling or sorting can make it point at a different output.
// ChangeOutput follows the same rules.
BitcoinTransaction::TxOutput* BitcoinTransaction::TargetOutput() {
  for (TxOutput& output : outputs_) {
    if (output.type == TxOutputType::kTarget) return &output;
  }
  return nullptr;
}

BitcoinTransaction::TxOutput* BitcoinTransaction::ChangeOutput() {
  for (TxOutput& output : outputs_) {
    if (output.type == TxOutputType::kChange) return &output;
  }
  return nullptr;
}

uint64_t BitcoinTransaction::AssignChangeAmount(uint64_t min_fee) {
  TxOutput* change = ChangeOutput();
  if (!change) return 0;
  TxOutput* target = TargetOutput();
  // A change output without a target stops the process here; a transaction without change has
  // already returned above.
  CHECK(target);
  if (inputs_.empty()) return 0;
  // Leaves out the amount the change output holds now, so repeated calls with the same inputs give
  // the same result. Inputs of 10000, a target of 6000 and a fee of 500 give a change of 3500.
  const uint64_t need = min_fee + target->amount;
  const uint64_t inputs = TotalInputsAmount();
  // An exact match leaves nothing for change either. The old change amount stays in place, so a
  // caller has to act on the 0, for instance by removing the change output.
  if (inputs <= need) return 0;
  change->amount = inputs - need;
  return change->amount;
}

// Both lists are reordered, so input indexes and output pointers taken earlier no longer fit, and
// digests have to be computed afterwards.
void BitcoinTransaction::ShuffleInputsAndOutputs() {
  Shuffle(inputs_);
  Shuffle(outputs_);
}

// Gives a repeatable order: inputs by txid in display order, then by index, and outputs with
// targets before change. Outputs of the same type keep their relative order because the sort is
// stable.
void BitcoinTransaction::SortInputsAndOutputs() {
  std::stable_sort(inputs_.begin(), inputs_.end(), [](const TxInput& a, const TxInput& b) {
    if (a.utxo_outpoint.txid != b.utxo_outpoint.txid) {
      return a.utxo_outpoint.txid < b.utxo_outpoint.txid;
    }
    return a.utxo_outpoint.index < b.utxo_outpoint.index;
  });
  std::stable_sort(outputs_.begin(), outputs_.end(), [](const TxOutput& a, const TxOutput& b) {
    return static_cast<int>(a.type) < static_cast<int>(b.type);
  });
}

std::vector<uint8_t> ScriptPubkeyForAddress(std::string_view address, bool testnet) {
  std::optional<DecodedBitcoinAddress> decoded = DecodeBitcoinAddress(address);
  // The network check refuses a testnet address on mainnet and the reverse. The empty result has
  // to be caught by the caller, because serializing or signing an output with an empty script
  // stops the process.
  if (!decoded || decoded->testnet != testnet) return {};
  const std::vector<uint8_t>& payload = decoded->payload;
  std::vector<uint8_t> script;
  auto append = [&script](std::initializer_list<uint8_t> bytes) {
    script.insert(script.end(), bytes.begin(), bytes.end());
  };
  // Each prefix contains the push length of the payload (0x14 is 20, 0x20 is 32), so a payload of
  // another size would make a malformed script and is refused first. The two older types need
  // opcodes after the hash and return on their own; the segwit types end with the payload and
  // share the code below the switch.
  switch (decoded->address_type) {
    case BitcoinAddressType::kP2PKH:
      if (payload.size() != 20) return {};
      append({0x76, 0xA9, 0x14});
      script.insert(script.end(), payload.begin(), payload.end());
      append({0x88, 0xAC});
      return script;
    case BitcoinAddressType::kP2SH:
      if (payload.size() != 20) return {};
      append({0xA9, 0x14});
      script.insert(script.end(), payload.begin(), payload.end());
      append({0x87});
      return script;
    case BitcoinAddressType::kP2WSH:
      if (payload.size() != 32) return {};
      append({0x00, 0x20});
      break;
    case BitcoinAddressType::kP2WPKH:
      if (payload.size() != 20) return {};
      append({0x00, 0x14});
      break;
    case BitcoinAddressType::kP2TR:
      if (payload.size() != 32) return {};
      append({0x51, 0x20});
      break;
  }
  script.insert(script.end(), payload.begin(), payload.end());
  return script;
}

// Builds the BIP-143 preimage, whose field order is fixed: every node recomputes this hash and
// rejects the signature if a byte differs. Neither script_sig nor witness goes into it, so inputs
// can be signed in any order and storing one witness does not disturb the digests of the others.
std::optional<std::array<uint8_t, 32>> SignatureDigest(const BitcoinTransaction& tx,
                                                      size_t index) {
  CHECK_LT(index, tx.inputs().size());
  const BitcoinTransaction::TxInput& input = tx.inputs()[index];
  std::optional<DecodedBitcoinAddress> decoded = DecodeBitcoinAddress(input.utxo_address);
  if (!decoded || decoded->address_type != BitcoinAddressType::kP2WPKH ||
      decoded->payload.size() != 20) {
    return std::nullopt;
  }

  std::vector<uint8_t> prevouts;
  std::vector<uint8_t> sequences;
  {
    BitcoinSerializerStream prevout_stream(&prevouts);
    BitcoinSerializerStream sequence_stream(&sequences);
    // Covers all inputs, not just the one being signed, so adding, removing or reordering any
    // input changes every digest.
    for (const auto& each : tx.inputs()) {
      PushOutpoint(prevout_stream, each.utxo_outpoint);
      sequence_stream.Push32AsLE(kInputSequence);
    }
  }
  std::vector<uint8_t> outputs;
  {
    BitcoinSerializerStream output_stream(&outputs);
    for (const auto& output : tx.outputs()) {
      // An output without a script could be spent by anyone, so an empty one, such as
      // ScriptPubkeyForAddress returns on failure, stops the process before it is signed.
      CHECK(!output.script_pubkey.empty());
      output_stream.Push64AsLE(output.amount);
      output_stream.PushSizeAndBytes(output.script_pubkey);
    }
  }

  std::vector<uint8_t> preimage;
  BitcoinSerializerStream stream(&preimage);
  stream.Push32AsLE(kTransactionVersion);
  stream.PushBytes(DoubleSha256(prevouts));
  stream.PushBytes(DoubleSha256(sequences));
  PushOutpoint(stream, input.utxo_outpoint);
  // The P2PKH script of the key hash stands in for the witness program.
  stream.PushBytes(std::vector<uint8_t>{0x19, 0x76, 0xA9, 0x14});
  // The leading 0x19 is the script's length, 25: three opcode bytes, the 20-byte hash and the two
  // bytes that follow.
  stream.PushBytes(decoded->payload);
  stream.PushBytes(std::vector<uint8_t>{0x88, 0xAC});
  // The digest commits to the value being spent, so a wrong utxo_value yields an invalid signature
  // instead of an unnoticed higher fee.
  stream.Push64AsLE(input.utxo_value);
  stream.Push32AsLE(kInputSequence);
  stream.PushBytes(DoubleSha256(outputs));
  stream.Push32AsLE(tx.locktime());
  stream.Push32AsLE(kSighashAll);
  return DoubleSha256(preimage);
}

std::vector<uint8_t> SerializeWitness(std::span<const uint8_t> signature,
                                      std::span<const uint8_t> pubkey) {
  std::vector<uint8_t> witness;
  BitcoinSerializerStream stream(&witness);
  // Two stack items, signature then public key, as spending a P2WPKH output requires. The count is
  // part of the result, so it can be placed in the wire form as it is.
  stream.PushCompactSize(2);
  stream.PushSizeAndBytes(signature);
  stream.PushSizeAndBytes(pubkey);
  return witness;
}

std::vector<uint8_t> SerializeTransaction(const BitcoinTransaction& tx) {
  std::vector<uint8_t> bytes;
  BitcoinSerializerStream stream(&bytes);
  stream.Push32AsLE(kTransactionVersion);
  // The marker stands where an older transaction has its input count; a zero there tells readers
  // that the segwit form follows.
  stream.Push8(0x00);  // segwit marker
  stream.Push8(0x01);  // segwit flag
  stream.PushCompactSize(tx.inputs().size());
  for (const auto& input : tx.inputs()) {
    PushOutpoint(stream, input.utxo_outpoint);
    stream.PushSizeAndBytes(input.script_sig);
    stream.Push32AsLE(kInputSequence);
  }
  stream.PushCompactSize(tx.outputs().size());
  for (const auto& output : tx.outputs()) {
    CHECK(!output.script_pubkey.empty());
    stream.Push64AsLE(output.amount);
    stream.PushSizeAndBytes(output.script_pubkey);
  }
  for (const auto& input : tx.inputs()) {
    // Witnesses follow all outputs, in input order and without an index, so position alone ties
    // them to their inputs. An input whose witness is still empty adds no bytes at all, not even a
    // count, so every input has to be signed first.
    stream.PushBytes(input.witness);
  }
  stream.Push32AsLE(tx.locktime());
  return bytes;
}

uint32_t EstimateInputVBytes(const BitcoinTransaction::TxInput& input) {
  const uint32_t script_length = static_cast<uint32_t>(input.script_sig.size());
  // The 40 bytes are the txid (32), index (4) and sequence (4). The 107-byte dummy witness counts
  // a quarter, rounded up to 27, so an input with an empty script_sig comes to 0 + 1 + 27 + 40 =
  // 68.
  return script_length + CompactSizeLength(script_length) +
         (static_cast<uint32_t>(DummyWitness().size()) + 3) / 4 + 40;
}

// Bytes outside the witness weigh four units and witness bytes one. With `dummy_signatures` each
// input counts the dummy witness whether it is signed or not, which allows sizing before signing;
// otherwise the stored witnesses count. One input and two P2WPKH outputs give 4 * (42 + 63) + 34 +
// 107 = 561.
uint32_t CalcTransactionWeight(const BitcoinTransaction& tx, bool dummy_signatures) {
  uint32_t inputs = CompactSizeLength(tx.inputs().size());
  uint32_t witnesses = 0;
  for (const auto& input : tx.inputs()) {
    inputs += CompactSizeLength(input.script_sig.size()) +
              static_cast<uint32_t>(input.script_sig.size()) + 40;
    witnesses += static_cast<uint32_t>(dummy_signatures ? DummyWitness().size()
                                                        : input.witness.size());
  }
  uint32_t outputs = CompactSizeLength(tx.outputs().size());
  for (const auto& output : tx.outputs()) {
    outputs += 8 + CompactSizeLength(output.script_pubkey.size()) +
               static_cast<uint32_t>(output.script_pubkey.size());
  }
  // Version and locktime count four times, the segwit marker and flag once.
  return 4 * (inputs + outputs) + 34 + witnesses;
}

uint32_t CalcTransactionVBytes(const BitcoinTransaction& tx, bool dummy_signatures) {
  // Rounds up, so a started virtual byte counts in full: a weight of 561 gives 141.
  return (CalcTransactionWeight(tx, dummy_signatures) + 3) / 4;
}

const std::vector<uint8_t>& DummySignature() {
  static const std::vector<uint8_t> signature = [] {
    // A DER signature in shape only: 0x44 announces 68 bytes, two integers of 32 bytes with two
    // header bytes each. With the outer header and the final sighash byte it is 71 bytes long;
    // only that length matters to the estimates.
    std::vector<uint8_t> bytes = {0x30, 0x44, 0x02, 0x20, 0x01};
    bytes.insert(bytes.end(), 31, 0x00);
    bytes.insert(bytes.end(), {0x02, 0x20, 0x01});
    bytes.insert(bytes.end(), 31, 0x00);
    bytes.push_back(0x01);
    return bytes;
  }();
  return signature;
}

const std::vector<uint8_t>& DummyPubkey() {
  // 33 bytes is the length of a compressed public key.
  static const std::vector<uint8_t> pubkey(33, 0x00);
  return pubkey;
}

const std::vector<uint8_t>& DummyWitness() {
  // Built once, on the first call, by the same function that packs real witnesses, so both have
  // the same layout: 1 + (1 + 71) + (1 + 33) = 107 bytes.
  static const std::vector<uint8_t> witness = SerializeWitness(DummySignature(), DummyPubkey());
  return witness;
}

}  // namespace talvex_wallet
