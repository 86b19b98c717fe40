#include "content/public/browser/content_browser_client.h"

#include "content/public/browser/browser_main_parts.h"

namespace content {

std::unique_ptr<BrowserMainParts> ContentBrowserClient::CreateBrowserMainParts(
    bool is_integration_test) {
  return nullptr;
}

}  // namespace content
