// Decodes one CBOR data item (RFC 8949) from bytes, strictly: definite
// lengths only, the shortest integer encodings not required, no trailing
// bytes, map keys of integer or string type without duplicates (in any
// order), text strings of valid UTF-8, no floating-point values, no tags, a
// nesting limit. Failures are values: the item, or none with the error.
#ifndef COMPONENTS_CBOR_READER_H_
#define COMPONENTS_CBOR_READER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "components/cbor/values.h"

namespace cbor {

class Reader {
 public:
  enum class DecoderError {
    CBOR_NO_ERROR,
    UNSUPPORTED_MAJOR_TYPE,
    UNKNOWN_ADDITIONAL_INFO,
    INCOMPLETE_CBOR_DATA,
    INCORRECT_MAP_KEY_TYPE,
    TOO_MUCH_NESTING,
    INVALID_UTF8,
    EXTRANEOUS_DATA,
    DUPLICATE_KEY,
    UNSUPPORTED_SIMPLE_VALUE,
    UNSUPPORTED_FLOATING_POINT_VALUE,
    OUT_OF_RANGE_INTEGER_VALUE,
  };

  struct Config {
    int max_nesting_level = 16;
  };

  Reader() = delete;

  // With the default nesting limit of 16.
  static std::optional<Value> Read(std::span<const uint8_t> data,
                                   DecoderError* error = nullptr);
  static std::optional<Value> Read(std::span<const uint8_t> data, DecoderError* error,
                                   const Config& config);
  // The error's name, such as "INCOMPLETE_CBOR_DATA".
  static std::string_view ErrorCodeToString(DecoderError error);
};

}  // namespace cbor

#endif  // COMPONENTS_CBOR_READER_H_
