/*
 * Keeps the run's options and passes them to the main parts it creates when the content layer
 * asks; the integration test flag changes nothing.
 */
#include "headless/lib/browser/headless_content_browser_client.h"

#include <utility>

#include "headless/lib/browser/headless_browser_main_parts.h"

namespace headless {

HeadlessContentBrowserClient::HeadlessContentBrowserClient(HeadlessShellOptions options)
    : options_(std::move(options)) {}

std::unique_ptr<content::BrowserMainParts> HeadlessContentBrowserClient::CreateBrowserMainParts(
    bool is_integration_test) {
  return std::make_unique<HeadlessBrowserMainParts>(options_);
}

}  // namespace headless
