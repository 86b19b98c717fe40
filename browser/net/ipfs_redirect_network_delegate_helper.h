// The IPFS step of the before-URL-request chain: ipfs:// and ipns:// URLs
// become URLs of the profile's gateway where IPFS may serve them; otherwise
// main frames fail with an IPFS error page and subresources are blocked.
// Gateway pages may only load IPFS content from the same kind of gateway.
#ifndef BROWSER_NET_IPFS_REDIRECT_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_IPFS_REDIRECT_NETWORK_DELEGATE_HELPER_H_

#include <memory>

#include "browser/net/zelko_request_info.h"

namespace zelko {

int OnBeforeURLRequest_Ipfs(const HookContinuation& next, std::shared_ptr<ZelkoRequestInfo> ctx);

}  // namespace zelko

#endif  // BROWSER_NET_IPFS_REDIRECT_NETWORK_DELEGATE_HELPER_H_
