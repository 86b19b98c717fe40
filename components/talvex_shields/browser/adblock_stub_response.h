// The local answer to an ad-blocked request whose filter names a redirect
// resource: a 200 response readable from any origin, whose body is the
// resource (or a one-pixel image for an accepted image type).
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_ADBLOCK_STUB_RESPONSE_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_ADBLOCK_STUB_RESPONSE_H_

#include <optional>
#include <string>

#include "services/network/public/cpp/url_response_head.h"

namespace network {
struct ResourceRequest;
}

namespace talvex_shields {

// Fills `head`'s MIME type and headers and `body` from the redirect
// resource (a data: URL) and the request's Accept header. `head` must exist.
void BuildStubResponse(const std::optional<std::string>& mock_data_url,
                       const network::ResourceRequest& request,
                       network::mojom::URLResponseHeadPtr& head, std::string& body);

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_ADBLOCK_STUB_RESPONSE_H_
