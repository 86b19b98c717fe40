// The extension system's browser-side client: the browser API providers,
// the one function registry they fill, and the process's extensions API
// client (the platform's, unless the embedder's subclass puts its own). The embedder makes one at browser
// start (its subclass adds the product's providers) and installs it for the
// process; it lives as long as the browser process.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_
#define EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"

#include "extensions/browser/api/extensions_api_client.h"
#include "extensions/browser/extension_function_registry.h"
#include "extensions/browser/extensions_browser_api_provider.h"
#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionsBrowserClient {
 public:
  ExtensionsBrowserClient();
  ExtensionsBrowserClient(const ExtensionsBrowserClient&) = delete;
  ExtensionsBrowserClient& operator=(const ExtensionsBrowserClient&) = delete;
  virtual ~ExtensionsBrowserClient();

  // The process's client; null before one is set.
  static ExtensionsBrowserClient* Get();
  static void Set(ExtensionsBrowserClient* client);

  // The provider registers its functions at once.
  void AddAPIProvider(std::unique_ptr<ExtensionsBrowserAPIProvider> provider);
  const ExtensionFunctionRegistry& function_registry() const { return registry_; }
  ExtensionsAPIClient* api_client() const { return api_client_.get(); }

  // The enabled extension `id` of `context`, or null (unknown, disabled or
  // unloaded): whose rights a "redoze-extension://<id>/" document has.
  virtual scoped_refptr<const Extension> GetEnabledExtension(content::BrowserContext* context,
                                                             const std::string& id) const;

 protected:
  // In the subclass's constructor: the embedder's API client replaces the
  // platform's.
  void SetAPIClient(std::unique_ptr<ExtensionsAPIClient> api_client);

 private:
  std::unique_ptr<ExtensionsAPIClient> api_client_;
  std::vector<std::unique_ptr<ExtensionsBrowserAPIProvider>> providers_;
  ExtensionFunctionRegistry registry_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_
