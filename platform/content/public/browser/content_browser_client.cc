#include "content/public/browser/content_browser_client.h"

#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/navigation_throttle.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

std::unique_ptr<BrowserMainParts> ContentBrowserClient::CreateBrowserMainParts(
    bool is_integration_test) {
  return nullptr;
}

std::optional<base::UnguessableToken> ContentBrowserClient::GetEphemeralStorageToken(
    RenderFrameHost* frame, const url::Origin& origin) {
  return std::nullopt;
}

bool ContentBrowserClient::IsEphemeralStorageEnabledForThirdParty(BrowserContext* context,
                                                                  const GURL& top_frame_url,
                                                                  const GURL& url) {
  return false;
}

std::vector<std::unique_ptr<NavigationThrottle>>
ContentBrowserClient::CreateThrottlesForNavigation(NavigationHandle* navigation_handle) {
  return {};
}

}  // namespace content
