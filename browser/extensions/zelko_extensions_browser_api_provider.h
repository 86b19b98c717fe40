// The browser-side API providers of the product's two layers: each
// registers its layer's extension functions with the one function
// registry, through ZelkoGeneratedFunctionRegistry::RegisterAll and
// TalvexGeneratedFunctionRegistry::RegisterAll.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_BROWSER_API_PROVIDER_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_BROWSER_API_PROVIDER_H_

#include "extensions/browser/extensions_browser_api_provider.h"

namespace extensions {
class ExtensionFunctionRegistry;
}

namespace zelko_extensions {

struct ZelkoGeneratedFunctionRegistry {
  // zelkoTalk, zelkoTheme and ipfs, in registry order.
  static void RegisterAll(extensions::ExtensionFunctionRegistry* registry);
};

struct TalvexGeneratedFunctionRegistry {
  // talvexTheme, zelkoShields and the zelkoWallet functions built here.
  static void RegisterAll(extensions::ExtensionFunctionRegistry* registry);
};

class ZelkoExtensionsBrowserAPIProvider : public extensions::ExtensionsBrowserAPIProvider {
 public:
  void RegisterExtensionFunctions(extensions::ExtensionFunctionRegistry* registry) override;
};

class TalvexExtensionsBrowserAPIProvider : public extensions::ExtensionsBrowserAPIProvider {
 public:
  void RegisterExtensionFunctions(extensions::ExtensionFunctionRegistry* registry) override;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_BROWSER_API_PROVIDER_H_
