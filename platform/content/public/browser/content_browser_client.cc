#include "content/public/browser/content_browser_client.h"

#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/navigation_throttle.h"

namespace content {

std::unique_ptr<BrowserMainParts> ContentBrowserClient::CreateBrowserMainParts(
    bool is_integration_test) {
  return nullptr;
}

std::vector<std::unique_ptr<NavigationThrottle>>
ContentBrowserClient::CreateThrottlesForNavigation(NavigationHandle* navigation_handle) {
  return {};
}

}  // namespace content
