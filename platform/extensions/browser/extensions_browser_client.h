// The extension system's browser-side client: the browser API providers and
// the one function registry they fill. The embedder makes one at browser
// start (its subclass adds the product's providers) and installs it for the
// process; it lives as long as the browser process.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_
#define EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_

#include <memory>
#include <vector>

#include "extensions/browser/extension_function_registry.h"
#include "extensions/browser/extensions_browser_api_provider.h"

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

 private:
  std::vector<std::unique_ptr<ExtensionsBrowserAPIProvider>> providers_;
  ExtensionFunctionRegistry registry_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_
