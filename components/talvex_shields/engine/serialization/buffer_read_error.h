// The error value of every step that reads the serialized engine buffer.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_BUFFER_READ_ERROR_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_BUFFER_READ_ERROR_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace adblock {

struct BufferReadError {
  enum class Kind : uint8_t {
    kMarkerUnreadable,  // no byte left where a marker was due
    kDataUnreadable,    // the input ended inside a value
    kUnexpectedMarker,  // `marker` found where another kind was due
    kUnexpectedLength,  // `length` found where another count was due
    kDepthLimitExceeded,
    kTextMessage,  // `message`
  };

  Kind kind = Kind::kTextMessage;
  uint8_t marker = 0;
  uint32_t length = 0;
  std::string message;

  // The error as one line of text.
  std::string ToString() const;

  bool operator==(const BufferReadError&) const = default;
};

// The text that an exhausted input carries.
inline constexpr std::string_view kEndOfInputText =
    "failed to fill whole buffer";

BufferReadError error_from_text(std::string_view message);
// "invalid type: " + found + ", expected " + expected
BufferReadError error_wrong_type(std::string_view found,
                                 std::string_view expected);
// "invalid value: " + found + ", expected " + expected
BufferReadError error_wrong_value(std::string_view found,
                                  std::string_view expected);
// "missing field `field`"
BufferReadError error_field_missing(std::string_view field);
// "invalid length " + length + ", expected " + expected
BufferReadError error_wrong_length(uint64_t length, std::string_view expected);
// "duplicate field `field`"
BufferReadError error_field_repeated(std::string_view field);
// "unknown variant `name`, expected " + the expected names, each in
// backquotes: one alone, two joined by " or ", more after "one of " joined
// by ", ".
BufferReadError error_variant_unrecognised(
    std::string_view name, std::span<const std::string_view> expected);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_BUFFER_READ_ERROR_H_
