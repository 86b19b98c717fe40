// The embedder's say in the extension APIs of the browser process: which
// browser requests the web request API hides from extensions, and who mints
// identity tokens. The browser-side extensions client makes one (the
// embedder's subclass) and it is the process's client while it lives.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_API_EXTENSIONS_API_CLIENT_H_
#define EXTENSIONS_BROWSER_API_EXTENSIONS_API_CLIENT_H_

#include <memory>

namespace content {
class BrowserContext;
}

namespace extensions {

class IdentityTokenMinter;
struct WebRequestInfo;

class ExtensionsAPIClient {
 public:
  ExtensionsAPIClient();
  ExtensionsAPIClient(const ExtensionsAPIClient&) = delete;
  ExtensionsAPIClient& operator=(const ExtensionsAPIClient&) = delete;
  virtual ~ExtensionsAPIClient();

  // The process's client: the one made last, while it lives; null otherwise.
  static ExtensionsAPIClient* Get();

  // Whether extensions' web request observers must not see the browser
  // request `request` of `context`. The platform hides none.
  virtual bool ShouldHideRequest(content::BrowserContext* context,
                                 const WebRequestInfo& request) const;

  // The minter identity.getAuthToken uses when its cache has no token; null
  // when the embedder mints none (the call then fails).
  virtual std::unique_ptr<IdentityTokenMinter> CreateIdentityTokenMinter();
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_EXTENSIONS_API_CLIENT_H_
