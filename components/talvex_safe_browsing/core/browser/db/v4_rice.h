// Rice-Golomb decoding of the delta-encoded lists of a list update:
// 4-byte hash prefixes and removal indices.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_RICE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_RICE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_safe_browsing {

// The store records these numbers in histograms, so renumbering them would change what recorded
// samples mean.
enum V4DecodeResult : int32_t {
  DECODE_SUCCESS = 0,
  DECODE_NO_MORE_ENTRIES_FAILURE = 1,
  DECODE_REQUESTED_TOO_MANY_BITS_FAILURE = 2,
  DECODE_RAN_OUT_OF_BITS_FAILURE = 3,
  NUM_ENTRIES_NEGATIVE_FAILURE = 4,
  RICE_PARAMETER_NON_POSITIVE_FAILURE = 5,
  ENCODED_DATA_UNEXPECTED_EMPTY_FAILURE = 6,
  DECODED_INTEGER_OVERFLOW_FAILURE = 7,
  // Exclusive upper bound for the histograms; it must stay above every real result.
  DECODE_RESULT_MAX = 8,
};

class V4RiceDecoder {
 public:
  // Indices in non-decreasing order: `first_value` and `num_entries` deltas.
  static V4DecodeResult DecodeIndices(int64_t first_value,
                                      int32_t rice_parameter,
                                      int32_t num_entries,
                                      std::string_view encoded_data,
                                      std::vector<int32_t>* out);
  // 4-byte prefixes, concatenated in ascending byte order.
  static V4DecodeResult DecodePrefixes(int64_t first_value,
                                       int32_t rice_parameter,
                                       int32_t num_entries,
                                       std::string_view encoded_data,
                                       std::string* out);

  // Checks nothing itself; the static methods validate the arguments before they read a value.
  V4RiceDecoder(int32_t rice_parameter, int32_t num_entries, std::string_view encoded_data);
  V4DecodeResult GetNextValue(uint32_t* value);

 private:
  // Takes up to 32 bits, lowest first, and crosses into the next word when the current one runs
  // short.
  V4DecodeResult GetNextBits(uint32_t num_requested_bits, uint32_t* x);
  V4DecodeResult GetNextWord(uint32_t* word);

  const int32_t rice_parameter_;
  // Values still to be read; GetNextValue refuses to go on at zero.
  int32_t num_entries_;
  // An owned copy, so the caller's buffer need not outlive the decoder.
  const std::string data_;
  // Bits already used in current_word_. Starting at 32 makes the first read load a word.
  uint32_t current_word_bit_index_ = 32;
  uint32_t data_byte_index_ = 0;
  // Kept shifted right, so the next unread bit is always bit 0.
  uint32_t current_word_ = 0;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_RICE_H_
