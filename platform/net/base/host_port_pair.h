// A host name (or IP literal) and a port, as name resolution is asked.
#ifndef NET_BASE_HOST_PORT_PAIR_H_
#define NET_BASE_HOST_PORT_PAIR_H_

#include <cstdint>
#include <string>
#include <utility>

#include "url/gurl.h"

namespace net {

class HostPortPair {
 public:
  HostPortPair() = default;
  HostPortPair(std::string host, uint16_t port) : host_(std::move(host)), port_(port) {}

  // The URL's host and its effective port (the scheme's default when none
  // is written).
  static HostPortPair FromURL(const GURL& url) {
    const int port = url.EffectiveIntPort();
    return HostPortPair(url.host(), port > 0 ? static_cast<uint16_t>(port) : 0);
  }

  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }
  std::string ToString() const { return host_ + ":" + std::to_string(port_); }

  bool operator==(const HostPortPair&) const = default;

 private:
  std::string host_;
  uint16_t port_ = 0;
};

}  // namespace net

#endif  // NET_BASE_HOST_PORT_PAIR_H_
