/*
 * Each add method appends one element that holds either a finished head or a finished tail;
 * EncodeTo then writes the heads, follows them with the tails and patches each tail's offset into
 * its head. An empty tail is the only mark of a static element, so dynamic values begin their tail
 * with a length or count word even when they hold nothing. EncodeTo changes no element, and
 * AddStringArray reuses it on a nested encoder.
 */
#include "components/talvex_wallet/browser/eth_abi_encoder.h"

#include <algorithm>

namespace talvex_wallet {
namespace {

// Big-endian in the last 8 bytes of a new word; the 24 bytes before them stay zero.
void AppendWord(std::vector<uint8_t>& out, uint64_t value) {
  const size_t start = out.size();
  out.resize(start + 32, 0);
  for (int i = 0; i < 8; ++i) out[start + 31 - i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rounds up to whole words: 33 bytes become 64, while 32 stay 32.
void PadTo32(std::vector<uint8_t>& bytes) {
  bytes.resize((bytes.size() + 31) / 32 * 32, 0);
}

}  // namespace

TupleEncoder::TupleEncoder() = default;
TupleEncoder::~TupleEncoder() = default;

TupleEncoder& TupleEncoder::AddFixedBytes(std::span<const uint8_t> bytes) {
  Element& element = elements_.emplace_back();
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 32), element.head.begin());
  return *this;
}

TupleEncoder& TupleEncoder::AddBytes(std::span<const uint8_t> bytes) {
  Element& element = elements_.emplace_back();
  AppendWord(element.tail, bytes.size());
  element.tail.insert(element.tail.end(), bytes.begin(), bytes.end());
  PadTo32(element.tail);
  return *this;
}

TupleEncoder& TupleEncoder::AddStringArray(const std::vector<std::string>& texts) {
  Element& element = elements_.emplace_back();
  AppendWord(element.tail, texts.size());
  TupleEncoder nested;
  for (const std::string& text : texts) {
    nested.AddBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  // The nested offsets count from the byte after the count word.
  nested.EncodeTo(element.tail);
  return *this;
}

void TupleEncoder::EncodeTo(std::vector<uint8_t>& output) const {
  // 1.
  const size_t start = output.size();
  for (const Element& element : elements_) {
    output.insert(output.end(), element.head.begin(), element.head.end());
  }
  // 2. and 3.
  uint64_t offset = 32 * elements_.size();
  // With two elements the offset starts at 64; a first tail of 64 bytes puts the second at 128.
  for (size_t index = 0; index < elements_.size(); ++index) {
    const Element& element = elements_[index];
    if (element.tail.empty()) continue;
    // Heads are addressed by index, as inserting tails may reallocate the output.
    const size_t head_at = start + 32 * index;
    for (int i = 0; i < 8; ++i) {
      output[head_at + 31 - i] = static_cast<uint8_t>(offset >> (8 * i));
    }
    output.insert(output.end(), element.tail.begin(), element.tail.end());
    const size_t padded = (element.tail.size() + 31) / 32 * 32;
    output.resize(output.size() + (padded - element.tail.size()), 0);
    offset += padded;
  }
}

}  // namespace talvex_wallet
