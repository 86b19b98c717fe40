/*
 * Turns error codes into names and sorts them into classes; the names come from the same list that
 * defines the codes.
 */
#include "net/base/net_errors.h"

namespace net {

std::string ErrorToShortString(int error) {
  switch (error) {
    case OK:
      return "OK";
// Expands to one case per list entry, so two entries with the same value would not compile.
#define NET_ERROR(label, value) \
  case ERR_##label:             \
    return "ERR_" #label;
#include "net/base/net_error_list.h"
#undef NET_ERROR
  }
  return "<unknown>";
}

std::string ErrorToString(int error) {
  return "net::" + ErrorToShortString(error);
}

bool IsCertificateError(int error) {
  // Codes fall from ERR_CERT_COMMON_NAME_INVALID down to ERR_CERT_END; the first belongs to the
  // range, the last is only its bound.
  return error <= ERR_CERT_COMMON_NAME_INVALID && error > ERR_CERT_END;
}

bool IsRequestRetriableError(int error) {
  return error == ERR_NETWORK_CHANGED || error == ERR_CONNECTION_RESET ||
         error == ERR_CONNECTION_CLOSED || error == ERR_CONNECTION_ABORTED ||
         error == ERR_EMPTY_RESPONSE;
}

}  // namespace net
