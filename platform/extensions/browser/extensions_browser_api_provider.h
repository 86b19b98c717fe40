// What one layer adds to the extension system on the browser side: its
// extension functions.
#ifndef EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_API_PROVIDER_H_
#define EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_API_PROVIDER_H_

namespace extensions {

class ExtensionFunctionRegistry;

class ExtensionsBrowserAPIProvider {
 public:
  virtual ~ExtensionsBrowserAPIProvider() = default;
  virtual void RegisterExtensionFunctions(ExtensionFunctionRegistry* registry) = 0;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_API_PROVIDER_H_
