// What one layer adds to the extension system on the common side: its
// feature rows and the schemas of its namespaces. The extensions client asks
// every provider once, in the order they were added.
#ifndef EXTENSIONS_COMMON_EXTENSIONS_API_PROVIDER_H_
#define EXTENSIONS_COMMON_EXTENSIONS_API_PROVIDER_H_

#include <string>
#include <string_view>

namespace extensions {

class FeatureProvider;
class JSONFeatureProviderSource;

class ExtensionsAPIProvider {
 public:
  virtual ~ExtensionsAPIProvider() = default;

  virtual void AddAPIFeatures(FeatureProvider* provider) = 0;
  virtual void AddManifestFeatures(FeatureProvider* provider) = 0;
  virtual void AddPermissionFeatures(FeatureProvider* provider) = 0;
  virtual void AddBehaviorFeatures(FeatureProvider* provider) = 0;
  // Loads this layer's JSON files of further API rows (resource packs) into
  // `json_source`; nothing when every row is compiled in.
  virtual void AddAPIJSONSources(JSONFeatureProviderSource* json_source) = 0;
  // Whether `name` is the namespace of one of this layer's schemas.
  virtual bool IsAPISchemaGenerated(std::string_view name) = 0;
  // The schema's JSON text; empty for a namespace this layer lacks.
  virtual std::string_view GetAPISchema(std::string_view name) = 0;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSIONS_API_PROVIDER_H_
