// The common-side API providers of the product's two layers: the core
// layer's (zelkoTalk, zelkoTheme, ipfs and the permissions "ipfs" and
// "ipfsPrivate") and the product layer's (zelkoWallet compiled in,
// talvexShields and talvexTheme from its JSON feature file). Each adds its
// feature rows and serves its schemas.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_PROVIDER_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_PROVIDER_H_

#include <string>
#include <string_view>

#include "extensions/common/extensions_api_provider.h"

namespace zelko_extensions {

class ZelkoExtensionsAPIProvider : public extensions::ExtensionsAPIProvider {
 public:
  void AddAPIFeatures(extensions::FeatureProvider* provider) override;
  void AddManifestFeatures(extensions::FeatureProvider* provider) override {}
  void AddPermissionFeatures(extensions::FeatureProvider* provider) override;
  void AddBehaviorFeatures(extensions::FeatureProvider* provider) override {}
  void AddAPIJSONSources(extensions::JSONFeatureProviderSource* json_source) override {}
  bool IsAPISchemaGenerated(std::string_view name) override;
  std::string_view GetAPISchema(std::string_view name) override;
};

class TalvexExtensionsAPIProvider : public extensions::ExtensionsAPIProvider {
 public:
  // The product layer's JSON feature file (its talvexShields and
  // talvexTheme rows), in talvex_resources.pak.
  static constexpr int kAPIFeaturesResourceId = 62050;

  void AddAPIFeatures(extensions::FeatureProvider* provider) override;
  void AddManifestFeatures(extensions::FeatureProvider* provider) override {}
  void AddPermissionFeatures(extensions::FeatureProvider* provider) override {}
  void AddBehaviorFeatures(extensions::FeatureProvider* provider) override {}
  void AddAPIJSONSources(extensions::JSONFeatureProviderSource* json_source) override;
  bool IsAPISchemaGenerated(std::string_view name) override;
  std::string_view GetAPISchema(std::string_view name) override;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_PROVIDER_H_
