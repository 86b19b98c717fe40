// The platform's own pair of extension API providers: the rows and schemas
// of its namespaces (settingsPrivate, identity, webRequest) on the common
// side, and their functions on the browser side.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_DUREZEVI_EXTENSIONS_API_PROVIDERS_H_
#define REDOZE_BROWSER_EXTENSIONS_API_DUREZEVI_EXTENSIONS_API_PROVIDERS_H_

#include <string>
#include <string_view>

#include "extensions/browser/extensions_browser_api_provider.h"
#include "extensions/common/extensions_api_provider.h"

namespace extensions {

class DurezeviExtensionsAPIProvider : public ExtensionsAPIProvider {
 public:
  void AddAPIFeatures(FeatureProvider* provider) override;
  void AddManifestFeatures(FeatureProvider* provider) override {}
  void AddPermissionFeatures(FeatureProvider* provider) override;
  void AddBehaviorFeatures(FeatureProvider* provider) override {}
  void AddAPIJSONSources(extensions::JSONFeatureProviderSource* json_source) override {}
  bool IsAPISchemaGenerated(std::string_view name) override;
  std::string_view GetAPISchema(std::string_view name) override;
};

class DurezeviExtensionsBrowserAPIProvider : public ExtensionsBrowserAPIProvider {
 public:
  void RegisterExtensionFunctions(ExtensionFunctionRegistry* registry) override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_DUREZEVI_EXTENSIONS_API_PROVIDERS_H_
