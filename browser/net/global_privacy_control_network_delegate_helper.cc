/*
 * Puts the header named by kSecGpcHeader, with the value 1, on the outgoing request and finishes
 * synchronously, so the continuation and the request record go unused.
 */
#include "browser/net/global_privacy_control_network_delegate_helper.h"

#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"

namespace zelko {

int OnBeforeStartTransaction_GlobalPrivacyControl(net::HttpRequestHeaders* headers,
                                                  const HookContinuation& /*next*/,
                                                  std::shared_ptr<ZelkoRequestInfo> /*ctx*/) {
  if (headers) {
    headers->SetHeader(kSecGpcHeader, "1");
  }
  return net::OK;
}

}  // namespace zelko
