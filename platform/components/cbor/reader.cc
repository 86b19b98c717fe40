/*
 * Decodes one CBOR item from a byte span into a Value. Reader::Read builds a Decoder for each
 * call; DecodeAll starts the recursive Decode at depth 0 and then insists that the input is used
 * up. Each step reads at pos_ and moves it forward, so the order of reads is the order of the
 * bytes. The first failure stores its code in error_ and returns nullopt, which the callers pass
 * straight up, and Read hands the code out.
 */
#include "components/cbor/reader.h"

#include <limits>
#include <string>
#include <utility>

#include "base/strings/string_util.h"

namespace cbor {
namespace {

using DecoderError = Reader::DecoderError;

// Used for a single input. It views the caller's bytes without copying them, so they must stay
// alive while it decodes.
class Decoder {
 public:
  Decoder(std::span<const uint8_t> data, int max_nesting)
      : data_(data), max_nesting_(max_nesting) {}

  std::optional<Value> DecodeAll() {
    std::optional<Value> value = Decode(0);
    // For 0000 the first byte decodes to 0 and pos_ is 1 of 2, so the value is discarded as having
    // extra data.
    if (value && pos_ != data_.size()) {
      error_ = DecoderError::EXTRANEOUS_DATA;
      return std::nullopt;
    }
    return value;
  }

  DecoderError error() const { return error_; }

 private:
  std::optional<Value> Fail(DecoderError error) {
    error_ = error;
    return std::nullopt;
  }

  // The argument of an item head; false with the error set when it is cut
  // short or uses a reserved or indefinite length.
  bool ReadArgument(uint8_t info, uint64_t* value) {
    // Small arguments sit in the head itself: 0x17 has info 23 and means 23, with no further byte
    // read.
    if (info < 24) {
      *value = info;
      return true;
    }
    size_t bytes = 0;
    switch (info) {
      case 24: bytes = 1; break;
      case 25: bytes = 2; break;
      case 26: bytes = 4; break;
      case 27: bytes = 8; break;
      default:
        error_ = DecoderError::UNKNOWN_ADDITIONAL_INFO;
        return false;
    }
    // Compared with what remains rather than by adding to pos_, so the sum cannot overflow. The
    // subtraction cannot wrap because pos_ stays at or below the size.
    if (data_.size() - pos_ < bytes) {
      error_ = DecoderError::INCOMPLETE_CBOR_DATA;
      return false;
    }
    uint64_t result = 0;
    // Big-endian: for 1903e8 the bytes 03 and e8 give (3 << 8) | 0xe8 = 1000.
    for (size_t i = 0; i < bytes; ++i) result = (result << 8) | data_[pos_ + i];
    pos_ += bytes;
    *value = result;
    return true;
  }

  std::optional<std::span<const uint8_t>> ReadBytes(uint64_t length) {
    // The check is made on the full 64-bit length; once passed, the length fits the remaining
    // input and the casts to size_t lose nothing.
    if (data_.size() - pos_ < length) {
      error_ = DecoderError::INCOMPLETE_CBOR_DATA;
      return std::nullopt;
    }
    std::span<const uint8_t> bytes = data_.subspan(pos_, static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length);
    return bytes;
  }

  std::optional<Value> Decode(int depth) {
    // Bounds the recursion, and with it the stack that nested input can use. The top item has
    // depth 0 and scalars count too: with a limit of 2, an integer inside two arrays is accepted,
    // inside three it is refused.
    if (depth > max_nesting_) return Fail(DecoderError::TOO_MUCH_NESTING);
    if (pos_ >= data_.size()) return Fail(DecoderError::INCOMPLETE_CBOR_DATA);
    // The top three bits are the major type, the low five the info: 0x83 gives major 4 and info 3,
    // an array of three.
    const uint8_t head = data_[pos_++];
    const uint8_t major = head >> 5;
    const uint8_t info = head & 0x1f;
    // Must come before ReadArgument: in major type 7 info 25 to 27 mark floating-point numbers,
    // which get their own error.
    if (major == 7) return DecodeSimple(info);
    uint64_t argument = 0;
    if (!ReadArgument(info, &argument)) return std::nullopt;
    switch (major) {
      case 0:
        if (argument > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          return Fail(DecoderError::OUT_OF_RANGE_INTEGER_VALUE);
        }
        return Value(static_cast<int64_t>(argument));
      case 1:
        // The same bound serves negatives: the largest allowed argument, 2^63 - 1, gives -2^63,
        // the lowest int64_t, so the subtraction below cannot overflow.
        if (argument > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          return Fail(DecoderError::OUT_OF_RANGE_INTEGER_VALUE);
        }
        return Value(-1 - static_cast<int64_t>(argument));
      case 2: {
        std::optional<std::span<const uint8_t>> bytes = ReadBytes(argument);
        if (!bytes) return std::nullopt;
        return Value(Value::BinaryValue(bytes->begin(), bytes->end()));
      }
      case 3: {
        std::optional<std::span<const uint8_t>> bytes = ReadBytes(argument);
        if (!bytes) return std::nullopt;
        std::string text(bytes->begin(), bytes->end());
        // Length is counted in bytes, so a string can end inside a character; 62c328 has its two
        // bytes but is refused here.
        if (!base::IsStringUTF8(text)) return Fail(DecoderError::INVALID_UTF8);
        return Value(std::move(text));
      }
      case 4: {
        Value::ArrayValue array;
        for (uint64_t i = 0; i < argument; ++i) {
          // Each element takes at least one byte: a length beyond the input
          // fails here rather than reserving memory for it.
          std::optional<Value> item = Decode(depth + 1);
          if (!item) return std::nullopt;
          array.push_back(std::move(*item));
        }
        return Value(std::move(array));
      }
      case 5: {
        Value::MapValue map;
        for (uint64_t i = 0; i < argument; ++i) {
          std::optional<Value> key = Decode(depth + 1);
          if (!key) return std::nullopt;
          // Checked before the value is decoded, so a bad key is reported even if its value is
          // broken too.
          if (!key->is_integer() && !key->is_string() && !key->is_bytestring()) {
            return Fail(DecoderError::INCORRECT_MAP_KEY_TYPE);
          }
          std::optional<Value> item = Decode(depth + 1);
          if (!item) return std::nullopt;
          // emplace leaves an existing key alone and reports false, so a repeated key fails the
          // whole decode instead of silently losing a value.
          if (!map.emplace(std::move(*key), std::move(*item)).second) {
            return Fail(DecoderError::DUPLICATE_KEY);
          }
        }
        return Value(std::move(map));
      }
      default:
        // Tags (major type 6).
        return Fail(DecoderError::UNSUPPORTED_MAJOR_TYPE);
    }
  }

  // Takes the info alone and reads no further bytes: f4 has info 20 and is false. Floating-point
  // heads are refused before their payload is looked at.
  std::optional<Value> DecodeSimple(uint8_t info) {
    switch (info) {
      case 20: return Value(Value::SimpleValue::FALSE_VALUE);
      case 21: return Value(Value::SimpleValue::TRUE_VALUE);
      case 22: return Value(Value::SimpleValue::NULL_VALUE);
      case 23: return Value(Value::SimpleValue::UNDEFINED);
      case 25:
      case 26:
      case 27:
        return Fail(DecoderError::UNSUPPORTED_FLOATING_POINT_VALUE);
      default:
        return Fail(DecoderError::UNSUPPORTED_SIMPLE_VALUE);
    }
  }

  std::span<const uint8_t> data_;
  // The next unread byte; never beyond data_.size(), which the remaining-length checks rely on.
  size_t pos_ = 0;
  const int max_nesting_;
  DecoderError error_ = DecoderError::CBOR_NO_ERROR;
};

}  // namespace

// static
std::optional<Value> Reader::Read(std::span<const uint8_t> data, DecoderError* error) {
  return Read(data, error, Config());
}

// static
std::optional<Value> Reader::Read(std::span<const uint8_t> data, DecoderError* error,
                                  const Config& config) {
  Decoder decoder(data, config.max_nesting_level);
  std::optional<Value> value = decoder.DecodeAll();
  // Written on success as well, so a caller's variable does not keep an old code. A null error is
  // allowed.
  if (error) *error = value ? DecoderError::CBOR_NO_ERROR : decoder.error();
  return value;
}

// static
std::string_view Reader::ErrorCodeToString(DecoderError error) {
  switch (error) {
    case DecoderError::CBOR_NO_ERROR: return "CBOR_NO_ERROR";
    case DecoderError::UNSUPPORTED_MAJOR_TYPE: return "UNSUPPORTED_MAJOR_TYPE";
    case DecoderError::UNKNOWN_ADDITIONAL_INFO: return "UNKNOWN_ADDITIONAL_INFO";
    case DecoderError::INCOMPLETE_CBOR_DATA: return "INCOMPLETE_CBOR_DATA";
    case DecoderError::INCORRECT_MAP_KEY_TYPE: return "INCORRECT_MAP_KEY_TYPE";
    case DecoderError::TOO_MUCH_NESTING: return "TOO_MUCH_NESTING";
    case DecoderError::INVALID_UTF8: return "INVALID_UTF8";
    case DecoderError::EXTRANEOUS_DATA: return "EXTRANEOUS_DATA";
    case DecoderError::DUPLICATE_KEY: return "DUPLICATE_KEY";
    case DecoderError::UNSUPPORTED_SIMPLE_VALUE: return "UNSUPPORTED_SIMPLE_VALUE";
    case DecoderError::UNSUPPORTED_FLOATING_POINT_VALUE: return "UNSUPPORTED_FLOATING_POINT_VALUE";
    case DecoderError::OUT_OF_RANGE_INTEGER_VALUE: return "OUT_OF_RANGE_INTEGER_VALUE";
  }
  // Reached just for a number outside the enumerators listed above.
  return "UNKNOWN";
}

}  // namespace cbor
