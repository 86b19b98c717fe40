// The process's content client: where the content layer finds the embedder's
// browser, renderer and utility clients. Set by the content main loop before
// the process's main runs; the clients are owned by the main delegate.
#ifndef CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_
#define CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_

#include <string>

namespace content {

class ContentBrowserClient;
class ContentRendererClient;
class ContentUtilityClient;

class ContentClient {
 public:
  ContentClient() = default;
  ContentClient(const ContentClient&) = delete;
  ContentClient& operator=(const ContentClient&) = delete;
  virtual ~ContentClient() = default;

  ContentBrowserClient* browser() const { return browser_; }
  ContentRendererClient* renderer() const { return renderer_; }
  ContentUtilityClient* utility() const { return utility_; }

  // The bytes of a data resource of the process's resource packs; empty
  // when no pack holds it.
  virtual std::string GetDataResourceBytes(int resource_id) const;

 private:
  friend class ContentClientInitializer;
  friend ContentBrowserClient* SetBrowserClientForTesting(
      ContentBrowserClient* browser);

  ContentBrowserClient* browser_ = nullptr;
  ContentRendererClient* renderer_ = nullptr;
  ContentUtilityClient* utility_ = nullptr;
};

// The process's client, or null outside ContentMain().
ContentClient* GetContentClient();
void SetContentClient(ContentClient* client);

// Swaps the browser client of the current content client; returns the old one.
ContentBrowserClient* SetBrowserClientForTesting(ContentBrowserClient* browser);

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_
