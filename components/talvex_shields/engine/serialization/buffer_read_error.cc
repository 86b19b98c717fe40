/*
 * Builds and prints the errors of the buffer readers. The builder functions compose their full
 * text at once and end in error_from_text(), so their results share one kind and differ only in
 * the message. The other kinds carry at most a number, and ToString() words them on demand.
 */
#include "components/talvex_shields/engine/serialization/buffer_read_error.h"

#include <cstdio>

namespace adblock {

std::string BufferReadError::ToString() const {
  switch (kind) {
    // Both ways of running out of input read the same as text; only `kind` tells them apart.
    case Kind::kMarkerUnreadable:
    case Kind::kDataUnreadable:
      return std::string(kEndOfInputText);
    case Kind::kUnexpectedMarker: {
      char text[32];
      // The marker is one byte, so the text is at most 22 characters plus the terminator and fits
      // the array.
      std::snprintf(text, sizeof(text), "unexpected marker 0x%02x", marker);
      return text;
    }
    case Kind::kUnexpectedLength:
      return "unexpected length " + std::to_string(length);
    case Kind::kDepthLimitExceeded:
      return "depth limit exceeded";
    case Kind::kTextMessage:
      return message;
  }
  // Reached only if `kind` holds a value outside the enumerators. With no default case above, a
  // compiler can still warn when a new kind is not handled.
  return message;
}

BufferReadError error_from_text(std::string_view message) {
  // `marker` and `length` stay 0, so two errors built from the same text compare equal.
  BufferReadError error;
  error.kind = BufferReadError::Kind::kTextMessage;
  error.message = std::string(message);
  return error;
}

BufferReadError error_wrong_type(std::string_view found,
                                 std::string_view expected) {
  std::string text = "invalid type: ";
  text.append(found).append(", expected ").append(expected);
  return error_from_text(text);
}

BufferReadError error_wrong_value(std::string_view found,
                                  std::string_view expected) {
  std::string text = "invalid value: ";
  text.append(found).append(", expected ").append(expected);
  return error_from_text(text);
}

BufferReadError error_field_missing(std::string_view field) {
  std::string text = "missing field `";
  text.append(field).append("`");
  return error_from_text(text);
}

// The number lives only in the message; the `length` field belongs to kUnexpectedLength and stays
// 0 here.
BufferReadError error_wrong_length(uint64_t length, std::string_view expected) {
  std::string text = "invalid length " + std::to_string(length) + ", expected ";
  text.append(expected);
  return error_from_text(text);
}

BufferReadError error_field_repeated(std::string_view field) {
  std::string text = "duplicate field `";
  text.append(field).append("`");
  return error_from_text(text);
}

// For the name "x", the expected names a and b give "unknown variant `x`, expected `a` or `b`",
// and a, b and c give "expected one of `a`, `b`, `c`". An empty list takes the last branch and
// adds no names.
BufferReadError error_variant_unrecognised(
    std::string_view name, std::span<const std::string_view> expected) {
  std::string text = "unknown variant `";
  text.append(name).append("`, expected ");
  auto quoted = [&](std::string_view n) { text.append("`").append(n).append("`"); };
  if (expected.size() == 1) {
    quoted(expected[0]);
  } else if (expected.size() == 2) {
    quoted(expected[0]);
    text.append(" or ");
    quoted(expected[1]);
  } else {
    text.append("one of ");
    for (size_t i = 0; i < expected.size(); ++i) {
      if (i > 0) text.append(", ");
      quoted(expected[i]);
    }
  }
  return error_from_text(text);
}

}  // namespace adblock
