// The errors a receiver finds in a malformed message, and the bad-message
// report that a failed message raises.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_

#include <functional>
#include <string>

namespace mojo {
namespace internal {

enum ValidationError {
  VALIDATION_ERROR_NONE,
  // An object (struct or array) is not 8-byte aligned.
  VALIDATION_ERROR_MISALIGNED_OBJECT,
  // An object is not contained inside the message data, or it overlaps
  // memory that another object has claimed.
  VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE,
  // A struct header does not match the struct's size at its version.
  VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER,
  // An array header is too small for its elements or has the wrong count.
  VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER,
  // A handle index is out of range or not in increasing order.
  VALIDATION_ERROR_ILLEGAL_HANDLE,
  // A handle that must be valid is invalid.
  VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
  // A pointer points outside the message or cannot be encoded.
  VALIDATION_ERROR_ILLEGAL_POINTER,
  // A pointer that must not be null is null.
  VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
  // An associated interface id is out of range or in the wrong namespace.
  VALIDATION_ERROR_ILLEGAL_INTERFACE_ID,
  // An associated endpoint that must be valid is invalid.
  VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID,
  // The header's flags do not go together, or do not suit the method.
  VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS,
  // A message that expects or is a response carries no request id.
  VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID,
  // The ordinal names no method of the interface.
  VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD,
  // The key and value arrays of a map differ in length.
  VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP,
  // A union holds a tag that the union does not declare.
  VALIDATION_ERROR_UNKNOWN_UNION_TAG,
  // An enum holds a value that the enum does not declare.
  VALIDATION_ERROR_UNKNOWN_ENUM_VALUE,
  // A valid message could not be read into its native types.
  VALIDATION_ERROR_DESERIALIZATION_FAILED,
  // Objects are nested deeper than the receiver accepts.
  VALIDATION_ERROR_MAX_RECURSION_DEPTH,
};

const char* ValidationErrorToString(ValidationError error);

// "Validation failed for <description> [<error> (<detail>)]", or without the
// parenthesis when there is no detail.
std::string FormatValidationFailure(const std::string& description, ValidationError error,
                                    const std::string& detail);

// Raises the bad-message report of the running "process": the installed
// handler gets the text (see mojo/public/cpp/bindings/bad_message.h for the
// public side). Without a handler the text is logged.
void ReportBadMessageText(const std::string& text);

using BadMessageHandler = std::function<void(const std::string&)>;
// Installs the handler and returns the previous one.
BadMessageHandler SwapBadMessageHandler(BadMessageHandler handler);

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_
