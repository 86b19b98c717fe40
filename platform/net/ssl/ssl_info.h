// What a loader tells about the TLS connection that carried a response:
// the certificate the server presented (its leaf), in DER.
#ifndef NET_SSL_SSL_INFO_H_
#define NET_SSL_SSL_INFO_H_

#include <string>

namespace net {

struct SSLInfo {
  // The server's leaf certificate, DER; empty when none was presented.
  std::string cert_der;
};

}  // namespace net

#endif  // NET_SSL_SSL_INFO_H_
