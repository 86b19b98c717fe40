// The global-privacy-control signal: every page request asks the site not to
// sell or share the user's data.
#ifndef BROWSER_NET_GLOBAL_PRIVACY_CONTROL_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_GLOBAL_PRIVACY_CONTROL_NETWORK_DELEGATE_HELPER_H_

#include <memory>

#include "browser/net/zelko_request_info.h"

namespace zelko {

inline constexpr char kSecGpcHeader[] = "Sec-GPC";

// Sets "Sec-GPC: 1"; always net::OK.
int OnBeforeStartTransaction_GlobalPrivacyControl(net::HttpRequestHeaders* headers,
                                                  const HookContinuation& next,
                                                  std::shared_ptr<ZelkoRequestInfo> ctx);

}  // namespace zelko

#endif  // BROWSER_NET_GLOBAL_PRIVACY_CONTROL_NETWORK_DELEGATE_HELPER_H_
