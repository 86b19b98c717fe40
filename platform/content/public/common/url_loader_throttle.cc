/*
 * Supplies pass-through defaults for the steps of a load, so a subclass overrides just those it
 * needs. The three step methods leave `*defer` untouched, which means a throttle holds a load only
 * by writing to it.
 */
#include "content/public/common/url_loader_throttle.h"

#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

URLLoaderThrottle::URLLoaderThrottle() = default;
URLLoaderThrottle::~URLLoaderThrottle() = default;

void URLLoaderThrottle::WillStartRequest(network::ResourceRequest* request, bool* defer) {}

void URLLoaderThrottle::WillRedirectRequest(const net::RedirectInfo& redirect_info,
                                            const network::mojom::URLResponseHead& response_head,
                                            bool* defer) {}

void URLLoaderThrottle::WillProcessResponse(const GURL& response_url,
                                            network::mojom::URLResponseHead* response_head,
                                            bool* defer) {}

const char* URLLoaderThrottle::NameForLoggingWillProcessResponse() {
  return "";
}

scoped_refptr<network::SharedURLLoaderFactory> URLLoaderThrottle::InterceptLoaderFactory(
    scoped_refptr<network::SharedURLLoaderFactory> next) {
  // Returning `next` itself adds no layer, so the next throttle wraps the same factory.
  return next;
}

}  // namespace content
