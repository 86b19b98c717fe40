// The services-key header on requests to the extension-update service.
#ifndef BROWSER_NET_ZELKO_SERVICE_KEY_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_ZELKO_SERVICE_KEY_NETWORK_DELEGATE_HELPER_H_

#include <memory>

#include "browser/net/zelko_request_info.h"

namespace zelko {

// The upstream's extension-update host and the product's extension-update
// service.
inline constexpr char kUpstreamExtensionUpdateHost[] = "go-updater.talvex.com";

// Sets "ZelkoServiceKey" on https requests to those hosts and their
// sub-domains (replacing a page's value). The key is the build's setting;
// with an empty key nothing is sent. Always net::OK.
int OnBeforeStartTransaction_ServicesKey(net::HttpRequestHeaders* headers,
                                         const HookContinuation& next,
                                         std::shared_ptr<ZelkoRequestInfo> ctx);

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_SERVICE_KEY_NETWORK_DELEGATE_HELPER_H_
