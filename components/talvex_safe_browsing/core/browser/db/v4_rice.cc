/*
 * Turns a Rice-coded run of deltas back into the values it stands for, either as signed indices or
 * as 4-byte strings. Both static entry points check their arguments, emit the first value as it
 * stands, then add each decoded delta to a running total held in 64 bits so that overflow shows.
 * The decoder takes bits from a 32-bit word that is refilled from the data up to four bytes at a
 * time. Failures travel up as result codes, and the caller's output may then hold only the start
 * of the list.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_rice.h"

#include <algorithm>
#include <limits>

namespace talvex_safe_browsing {

namespace {

V4DecodeResult CheckArguments(int32_t rice_parameter,
                              int32_t num_entries,
                              std::string_view encoded_data) {
  if (num_entries < 0) return NUM_ENTRIES_NEGATIVE_FAILURE;
  // Zero entries means only the first value, which is not Rice-coded, so neither the parameter nor
  // the data matters. This test must stay ahead of the two below.
  if (num_entries == 0) return DECODE_SUCCESS;
  if (rice_parameter < 1) return RICE_PARAMETER_NON_POSITIVE_FAILURE;
  if (encoded_data.empty()) return ENCODED_DATA_UNEXPECTED_EMPTY_FAILURE;
  return DECODE_SUCCESS;
}

}  // namespace

// static
V4DecodeResult V4RiceDecoder::DecodeIndices(int64_t first_value,
                                            int32_t rice_parameter,
                                            int32_t num_entries,
                                            std::string_view encoded_data,
                                            std::vector<int32_t>* out) {
  out->clear();
  V4DecodeResult result = CheckArguments(rice_parameter, num_entries, encoded_data);
  if (result != DECODE_SUCCESS) return result;
  if (first_value < std::numeric_limits<int32_t>::min() ||
      first_value > std::numeric_limits<int32_t>::max()) {
    return DECODED_INTEGER_OVERFLOW_FAILURE;
  }
  out->reserve(static_cast<size_t>(num_entries) + 1);
  int64_t last = first_value;
  out->push_back(static_cast<int32_t>(last));
  if (num_entries == 0) return DECODE_SUCCESS;
  V4RiceDecoder decoder(rice_parameter, num_entries, encoded_data);
  for (int32_t i = 0; i < num_entries; ++i) {
    uint32_t offset;
    result = decoder.GetNextValue(&offset);
    if (result != DECODE_SUCCESS) return result;
    // The offset is unsigned, so the total never falls. At most 2^31 - 1 plus 2^32 - 1 is added
    // here, which fits in 64 bits and lets the next line see an overflow before the narrowing
    // cast.
    last += offset;
    if (last > std::numeric_limits<int32_t>::max()) return DECODED_INTEGER_OVERFLOW_FAILURE;
    out->push_back(static_cast<int32_t>(last));
  }
  return DECODE_SUCCESS;
}

// static
V4DecodeResult V4RiceDecoder::DecodePrefixes(int64_t first_value,
                                             int32_t rice_parameter,
                                             int32_t num_entries,
                                             std::string_view encoded_data,
                                             std::string* out) {
  out->clear();
  V4DecodeResult result = CheckArguments(rice_parameter, num_entries, encoded_data);
  if (result != DECODE_SUCCESS) return result;
  // Prefixes use the whole unsigned 32-bit range, so 0x80000000 is accepted here although
  // DecodeIndices refuses it.
  if (first_value < 0 || first_value > std::numeric_limits<uint32_t>::max()) {
    return DECODED_INTEGER_OVERFLOW_FAILURE;
  }
  std::vector<uint32_t> values;
  values.reserve(static_cast<size_t>(num_entries) + 1);
  uint64_t last = static_cast<uint64_t>(first_value);
  values.push_back(static_cast<uint32_t>(last));
  V4RiceDecoder decoder(rice_parameter, num_entries, encoded_data);
  for (int32_t i = 0; i < num_entries; ++i) {
    uint32_t offset;
    result = decoder.GetNextValue(&offset);
    if (result != DECODE_SUCCESS) return result;
    last += offset;
    if (last > std::numeric_limits<uint32_t>::max()) return DECODED_INTEGER_OVERFLOW_FAILURE;
    values.push_back(static_cast<uint32_t>(last));
  }
  // The server sorted little-endian integers; the prefixes are their bytes,
  // which sort differently. Byte-swapping turns byte order into number order.
  for (uint32_t& value : values) value = __builtin_bswap32(value);
  // For example, 1 and 256 have become 0x01000000 and 0x00010000, so 256 comes out first.
  std::sort(values.begin(), values.end());
  out->resize(values.size() * 4);
  for (size_t i = 0; i < values.size(); ++i) {
    // Writing the swapped value from its top byte down gives the little-endian bytes of the
    // decoded number, whatever the host's own byte order.
    const uint32_t v = values[i];
    (*out)[i * 4] = static_cast<char>(v >> 24);
    (*out)[i * 4 + 1] = static_cast<char>(v >> 16);
    (*out)[i * 4 + 2] = static_cast<char>(v >> 8);
    (*out)[i * 4 + 3] = static_cast<char>(v);
  }
  return DECODE_SUCCESS;
}

V4RiceDecoder::V4RiceDecoder(int32_t rice_parameter,
                             int32_t num_entries,
                             std::string_view encoded_data)
    : rice_parameter_(rice_parameter), num_entries_(num_entries), data_(encoded_data) {}

// Reads a quotient in unary and a remainder of rice_parameter_ bits, and joins them as q * 2^k +
// r. With parameter 3 the byte 0x15 gives, from its low end, 1, 0 and then 1, 0, 1: q = 1, r = 5,
// value 13. The entry count drops only after a whole value was read.
V4DecodeResult V4RiceDecoder::GetNextValue(uint32_t* value) {
  if (num_entries_ == 0) return DECODE_NO_MORE_ENTRIES_FAILURE;
  uint64_t q = 0;
  uint32_t bit;
  while (true) {
    V4DecodeResult result = GetNextBits(1, &bit);
    if (result != DECODE_SUCCESS) return result;
    if (bit == 0) break;
    ++q;
  }
  uint32_t r;
  V4DecodeResult result = GetNextBits(static_cast<uint32_t>(rice_parameter_), &r);
  if (result != DECODE_SUCCESS) return result;
  const uint64_t k = static_cast<uint64_t>(rice_parameter_);
  *value = static_cast<uint32_t>(((q << k) + r) & 0xFFFFFFFFull);
  --num_entries_;
  return DECODE_SUCCESS;
}

// Bytes fill the word from its low end, so 01 02 becomes 0x0201. A last group of fewer than four
// bytes leaves the upper bits zero, and these still count as readable bits.
V4DecodeResult V4RiceDecoder::GetNextWord(uint32_t* word) {
  if (data_byte_index_ >= data_.size()) return DECODE_RAN_OUT_OF_BITS_FAILURE;
  const size_t left = data_.size() - data_byte_index_;
  const size_t take = std::min<size_t>(4, left);
  uint32_t w = 0;
  for (size_t i = 0; i < take; ++i) {
    // The cast to uint8_t keeps a char of 0x80 or more from being sign-extended over the higher
    // bytes.
    w |= uint32_t{static_cast<uint8_t>(data_[data_byte_index_ + i])} << (8 * i);
  }
  data_byte_index_ += static_cast<uint32_t>(take);
  current_word_bit_index_ = 0;
  *word = w;
  return DECODE_SUCCESS;
}

V4DecodeResult V4RiceDecoder::GetNextBits(uint32_t num_requested_bits, uint32_t* x) {
  if (num_requested_bits > 32) return DECODE_REQUESTED_TOO_MANY_BITS_FAILURE;
  if (current_word_bit_index_ == 32) {
    V4DecodeResult result = GetNextWord(&current_word_);
    if (result != DECODE_SUCCESS) return result;
  }
  const uint32_t available = 32 - current_word_bit_index_;
  if (num_requested_bits > available) {
    // Used bits were shifted out, so current_word_ holds just the unread ones. Setting the index
    // to 32 makes the nested call load a new word for the rest. With 2 bits left and 5 wanted,
    // lower = 0b10 and upper = 0b011 give 2 + (3 << 2) = 14.
    const uint64_t lower = current_word_;
    current_word_bit_index_ = 32;
    uint32_t upper;
    V4DecodeResult result = GetNextBits(num_requested_bits - available, &upper);
    if (result != DECODE_SUCCESS) return result;
    *x = static_cast<uint32_t>(lower + (uint64_t{upper} << available));
    return DECODE_SUCCESS;
  }
  // Shifting a 32-bit value by 32 is undefined in C++, so a full word is taken whole.
  if (num_requested_bits == 32) {
    *x = current_word_;
    current_word_ = 0;
  } else {
    *x = current_word_ & ((1u << num_requested_bits) - 1);
    current_word_ >>= num_requested_bits;
  }
  current_word_bit_index_ += num_requested_bits;
  return DECODE_SUCCESS;
}

}  // namespace talvex_safe_browsing
