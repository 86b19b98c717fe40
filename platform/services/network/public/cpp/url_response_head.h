// What the network service knows about a response when its head arrives.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_RESPONSE_HEAD_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_RESPONSE_HEAD_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "net/http/http_response_headers.h"
#include "net/ssl/ssl_info.h"

namespace network::mojom {

struct URLResponseHead {
  std::unique_ptr<URLResponseHead> Clone() const {
    return std::make_unique<URLResponseHead>(*this);
  }

  scoped_refptr<net::HttpResponseHeaders> headers;
  // From Content-Type, lower-cased; empty when absent.
  std::string mime_type;
  std::string charset;
  // From Content-Length; -1 when unknown.
  int64_t content_length = -1;
  int64_t encoded_data_length = -1;
  base::Time request_time;
  base::Time response_time;
  // The cache answered: from a fresh entry without asking the server, or
  // after the server confirmed the entry (then `network_accessed` too).
  bool was_fetched_via_cache = false;
  // The server was asked for this response.
  bool network_accessed = false;
  // "address:port" of the server that answered ("[v6]:port"); empty when
  // not known.
  std::string remote_endpoint;
  // Set for an https response when the request asked for it.
  std::optional<net::SSLInfo> ssl_info;
};

using URLResponseHeadPtr = std::unique_ptr<URLResponseHead>;

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_RESPONSE_HEAD_H_
