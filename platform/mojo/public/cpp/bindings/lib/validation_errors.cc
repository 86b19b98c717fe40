/*
 * Turns validation errors into text and passes the text of a bad message to one process-wide
 * handler. FormatValidationFailure() builds the text with ValidationErrorToString(), and
 * ReportBadMessageText() delivers a text or, with no handler installed, logs it. The handler is
 * shared state behind one lock, taken by SwapBadMessageHandler() to replace it and by the report
 * to copy it.
 */
#include "mojo/public/cpp/bindings/lib/validation_errors.h"

#include <mutex>
#include <utility>

#include "base/logging.h"

namespace mojo {
namespace internal {
namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

// Returns a reference to the shared handler, so the caller must hold HandlerLock() while using it.
// The object is never deleted, so a report raised during static destruction still finds it.
BadMessageHandler& Handler() {
  static BadMessageHandler* handler = new BadMessageHandler();
  return *handler;
}

}  // namespace

const char* ValidationErrorToString(ValidationError error) {
  // There is no default case, so compilers that warn about unhandled enumerators can point out a
  // name missing here.
  switch (error) {
    case VALIDATION_ERROR_NONE:
      return "VALIDATION_ERROR_NONE";
    case VALIDATION_ERROR_MISALIGNED_OBJECT:
      return "VALIDATION_ERROR_MISALIGNED_OBJECT";
    case VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE:
      return "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE";
    case VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER:
      return "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER";
    case VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER:
      return "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER";
    case VALIDATION_ERROR_ILLEGAL_HANDLE:
      return "VALIDATION_ERROR_ILLEGAL_HANDLE";
    case VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE:
      return "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE";
    case VALIDATION_ERROR_ILLEGAL_POINTER:
      return "VALIDATION_ERROR_ILLEGAL_POINTER";
    case VALIDATION_ERROR_UNEXPECTED_NULL_POINTER:
      return "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER";
    case VALIDATION_ERROR_ILLEGAL_INTERFACE_ID:
      return "VALIDATION_ERROR_ILLEGAL_INTERFACE_ID";
    case VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID:
      return "VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID";
    case VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS:
      return "VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS";
    case VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID:
      return "VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID";
    case VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD:
      return "VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD";
    case VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP:
      return "VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP";
    case VALIDATION_ERROR_UNKNOWN_UNION_TAG:
      return "VALIDATION_ERROR_UNKNOWN_UNION_TAG";
    case VALIDATION_ERROR_UNKNOWN_ENUM_VALUE:
      return "VALIDATION_ERROR_UNKNOWN_ENUM_VALUE";
    case VALIDATION_ERROR_DESERIALIZATION_FAILED:
      return "VALIDATION_ERROR_DESERIALIZATION_FAILED";
    case VALIDATION_ERROR_MAX_RECURSION_DEPTH:
      return "VALIDATION_ERROR_MAX_RECURSION_DEPTH";
  }
  // Reached only by a value that is not an enumerator.
  return "Unknown error";
}

std::string FormatValidationFailure(const std::string& description, ValidationError error,
                                    const std::string& detail) {
  std::string text = "Validation failed for " + description + " [" +
                     ValidationErrorToString(error);
  if (!detail.empty())
    text += " (" + detail + ")";
  text += "]";
  return text;
}

void ReportBadMessageText(const std::string& text) {
  // The handler is copied under the lock and called after its release, so it may itself call
  // SwapBadMessageHandler() without deadlock. A handler swapped out in the meantime can still
  // receive this text.
  BadMessageHandler handler;
  {
    std::lock_guard<std::mutex> hold(HandlerLock());
    handler = Handler();
  }
  if (handler) {
    handler(text);
    return;
  }
  LOG(ERROR) << "Bad message: " << text;
}

BadMessageHandler SwapBadMessageHandler(BadMessageHandler handler) {
  std::lock_guard<std::mutex> hold(HandlerLock());
  // After the swap the parameter holds the previous handler, which is empty if none was installed.
  std::swap(Handler(), handler);
  return handler;
}

}  // namespace internal
}  // namespace mojo
