// Network error codes. 0 is success; failures are negative, grouped by area
// (see net_error_list.h). Every code has a name: ERR_TIMED_OUT is -7 and is
// written "net::ERR_TIMED_OUT".
#ifndef NET_BASE_NET_ERRORS_H_
#define NET_BASE_NET_ERRORS_H_

#include <string>

namespace net {

// An int underneath: embedders add codes of their own (outside the list
// below) that travel as the same values.
enum Error : int {
  OK = 0,
#define NET_ERROR(label, value) ERR_##label = value,
#include "net/base/net_error_list.h"
#undef NET_ERROR
};

// "net::ERR_TIMED_OUT", "net::OK"; "net::<unknown>" for codes not listed.
std::string ErrorToString(int error);
// "ERR_TIMED_OUT", "OK"; "<unknown>" for codes not listed.
std::string ErrorToShortString(int error);

// True for the certificate error range.
bool IsCertificateError(int error);

// True for errors after which a request made with no changes may succeed
// (the connection or the network changed under it).
bool IsRequestRetriableError(int error);

}  // namespace net

#endif  // NET_BASE_NET_ERRORS_H_
