// The common-side API providers of the product's two layers: the core
// layer's (zelkoTalk, zelkoTheme, ipfs and the permissions "ipfs" and
// "ipfsPrivate") and the product layer's (zelkoShields, zelkoWallet,
// talvexTheme). Each adds its feature rows and serves its schemas.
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
  std::string GetAPIFeatureJSON() override { return std::string(); }
  bool IsAPISchemaGenerated(std::string_view name) override;
  std::string_view GetAPISchema(std::string_view name) override;
};

class TalvexExtensionsAPIProvider : public extensions::ExtensionsAPIProvider {
 public:
  void AddAPIFeatures(extensions::FeatureProvider* provider) override;
  void AddManifestFeatures(extensions::FeatureProvider* provider) override {}
  void AddPermissionFeatures(extensions::FeatureProvider* provider) override {}
  void AddBehaviorFeatures(extensions::FeatureProvider* provider) override {}
  std::string GetAPIFeatureJSON() override { return std::string(); }
  bool IsAPISchemaGenerated(std::string_view name) override;
  std::string_view GetAPISchema(std::string_view name) override;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_PROVIDER_H_
