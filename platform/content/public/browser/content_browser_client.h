// The embedder's browser-process client: how the content layer asks the
// embedder for its main parts and, later, for its hooks into navigations,
// requests and renderer processes.
//
// Created by the main delegate in the browser process; lives on the UI thread
// until the process ends.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

#include <memory>

namespace content {

class BrowserMainParts;

class ContentBrowserClient {
 public:
  ContentBrowserClient() = default;
  ContentBrowserClient(const ContentBrowserClient&) = delete;
  ContentBrowserClient& operator=(const ContentBrowserClient&) = delete;
  virtual ~ContentBrowserClient() = default;

  // The browser process's main parts; null runs the content layer's own
  // empty parts. `is_integration_test` is true for in-process browser tests.
  virtual std::unique_ptr<BrowserMainParts> CreateBrowserMainParts(
      bool is_integration_test);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
