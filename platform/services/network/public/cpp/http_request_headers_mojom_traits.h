// net::HttpRequestHeaders <-> network.mojom.HttpRequestHeaders. A received
// header whose name or value the headers class refuses fails the message.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_HTTP_REQUEST_HEADERS_MOJOM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_HTTP_REQUEST_HEADERS_MOJOM_TRAITS_H_

#include <utility>

#include "net/http/http_request_headers.h"
#include "services/network/public/mojom/http_request_headers.mojom.h"

namespace mojo {

// Sending and receiving are not mirror images: sending cannot fail, while receiving rebuilds the
// headers through SetHeader, so each pair passes that class's own checks again.
template <>
struct TypemapTraits<network::mojom::HttpRequestHeaders, net::HttpRequestHeaders> {
  // Pairs are copied in vector order, so the receiver sets them in that same order.
  static network::mojom::HttpRequestHeadersPtr ToMojom(const net::HttpRequestHeaders& in) {
    std::vector<network::mojom::HttpRequestHeaderKeyValuePairPtr> headers;
    for (const auto& header : in.GetHeaderVector()) {
      headers.push_back(network::mojom::HttpRequestHeaderKeyValuePair::New(header.key,
                                                                            header.value));
    }
    return network::mojom::HttpRequestHeaders::New(std::move(headers));
  }
  static bool FromMojom(network::mojom::HttpRequestHeadersPtr in, net::HttpRequestHeaders* out) {
    for (const auto& header : in->headers) {
      // The loop stops at the first refusal and does not undo earlier calls: if the second of
      // three is refused, `out` already has the first.
      if (!out->SetHeader(header->key, header->value)) return false;
    }
    return true;
  }
};

}  // namespace mojo

#endif  // SERVICES_NETWORK_PUBLIC_CPP_HTTP_REQUEST_HEADERS_MOJOM_TRAITS_H_
