/*
 * Supplies the text that goes with an HTTP status code, through a single switch that keeps no
 * state.
 */
#include "net/http/http_status_code.h"

namespace net {

// Returns a pointer to a string literal, which lives as long as the program, so the caller must
// not free or modify it. The result is never null.
const char* GetHttpReasonPhrase(HttpStatusCode code) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a status added without a phrase.
  switch (code) {
    case HTTP_CONTINUE: return "Continue";
    case HTTP_SWITCHING_PROTOCOLS: return "Switching Protocols";
    case HTTP_OK: return "OK";
    case HTTP_CREATED: return "Created";
    case HTTP_ACCEPTED: return "Accepted";
    case HTTP_NON_AUTHORITATIVE_INFORMATION: return "Non-Authoritative Information";
    case HTTP_NO_CONTENT: return "No Content";
    case HTTP_RESET_CONTENT: return "Reset Content";
    case HTTP_PARTIAL_CONTENT: return "Partial Content";
    case HTTP_MULTIPLE_CHOICES: return "Multiple Choices";
    case HTTP_MOVED_PERMANENTLY: return "Moved Permanently";
    case HTTP_FOUND: return "Found";
    case HTTP_SEE_OTHER: return "See Other";
    case HTTP_NOT_MODIFIED: return "Not Modified";
    case HTTP_TEMPORARY_REDIRECT: return "Temporary Redirect";
    case HTTP_PERMANENT_REDIRECT: return "Permanent Redirect";
    case HTTP_BAD_REQUEST: return "Bad Request";
    case HTTP_UNAUTHORIZED: return "Unauthorized";
    case HTTP_PAYMENT_REQUIRED: return "Payment Required";
    case HTTP_FORBIDDEN: return "Forbidden";
    case HTTP_NOT_FOUND: return "Not Found";
    case HTTP_METHOD_NOT_ALLOWED: return "Method Not Allowed";
    case HTTP_NOT_ACCEPTABLE: return "Not Acceptable";
    case HTTP_REQUEST_TIMEOUT: return "Request Timeout";
    case HTTP_CONFLICT: return "Conflict";
    case HTTP_GONE: return "Gone";
    case HTTP_LENGTH_REQUIRED: return "Length Required";
    case HTTP_PRECONDITION_FAILED: return "Precondition Failed";
    // The phrase follows the newer wording for 413 and differs from the enumerator's name, so one
    // cannot be derived from the other.
    case HTTP_REQUEST_ENTITY_TOO_LARGE: return "Content Too Large";
    case HTTP_UNSUPPORTED_MEDIA_TYPE: return "Unsupported Media Type";
    case HTTP_UNPROCESSABLE_CONTENT: return "Unprocessable Content";
    case HTTP_TOO_MANY_REQUESTS: return "Too Many Requests";
    case HTTP_INTERNAL_SERVER_ERROR: return "Internal Server Error";
    case HTTP_NOT_IMPLEMENTED: return "Not Implemented";
    case HTTP_BAD_GATEWAY: return "Bad Gateway";
    case HTTP_SERVICE_UNAVAILABLE: return "Service Unavailable";
    case HTTP_GATEWAY_TIMEOUT: return "Gateway Timeout";
  }
  // Reached by a value with no case above, such as a number cast to the enum.
  return "Unknown";
}

}  // namespace net
