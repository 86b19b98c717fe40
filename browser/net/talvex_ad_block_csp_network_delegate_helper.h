// The headers-received step that adds the filter lists' content-security-
// policy directives to documents: the page's own policy and the lists'
// directives become one replacement "Content-Security-Policy" header.
#ifndef BROWSER_NET_TALVEX_AD_BLOCK_CSP_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_TALVEX_AD_BLOCK_CSP_NETWORK_DELEGATE_HELPER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/feature_list.h"
#include "base/memory/scoped_refptr.h"
#include "browser/net/zelko_request_info.h"
#include "components/talvex_shields/browser/ad_block_service.h"

namespace zelko {

BASE_DECLARE_FEATURE(kZelkoAdblockCspRules);

int OnHeadersReceived_AdBlockCspWork(
    const net::HttpResponseHeaders* original_response_headers,
    scoped_refptr<net::HttpResponseHeaders>* override_response_headers,
    GURL* allowed_unsafe_redirect_url, const HookContinuation& next,
    std::shared_ptr<ZelkoRequestInfo> ctx);

// On the service's sequence: the page's policy, ", ", then the lists'
// directives; either alone; nothing when neither exists. The engines are
// held weakly: the service may be gone by the time this runs.
std::optional<std::string> CollectCspDirectives(
    talvex_shields::AdBlockService::RequestChecker checker, std::shared_ptr<ZelkoRequestInfo> ctx,
    std::optional<std::string> page_directives);

}  // namespace zelko

#endif  // BROWSER_NET_TALVEX_AD_BLOCK_CSP_NETWORK_DELEGATE_HELPER_H_
