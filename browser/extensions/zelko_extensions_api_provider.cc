/*
 * Connects the two layers' generated feature tables and API schemas to the common extensions
 * client. Each provider forwards to its own layer's functions and keeps no state. The product
 * layer also draws feature rows from a JSON resource.
 */
#include "browser/extensions/zelko_extensions_api_provider.h"

#include "browser/extensions/zelko_api_features.h"
#include "browser/extensions/zelko_api_schemas.h"
#include "extensions/common/features/json_feature_provider_source.h"

namespace zelko_extensions {

void ZelkoExtensionsAPIProvider::AddAPIFeatures(extensions::FeatureProvider* provider) {
  AddZelkoAPIFeatures(provider);
}

void ZelkoExtensionsAPIProvider::AddPermissionFeatures(extensions::FeatureProvider* provider) {
  AddZelkoPermissionFeatures(provider);
}

bool ZelkoExtensionsAPIProvider::IsAPISchemaGenerated(std::string_view name) {
  // Answers for the core layer's names only; the product layer's schemas are looked up through the
  // other provider.
  return IsZelkoGeneratedSchema(name);
}

std::string_view ZelkoExtensionsAPIProvider::GetAPISchema(std::string_view name) {
  return GetZelkoGeneratedSchema(name);
}

void TalvexExtensionsAPIProvider::AddAPIFeatures(extensions::FeatureProvider* provider) {
  AddTalvexAPIFeatures(provider);
}

void TalvexExtensionsAPIProvider::AddAPIJSONSources(
    extensions::JSONFeatureProviderSource* json_source) {
  // The id must match the entry in the resource pack, or these rows are not found.
  json_source->LoadJSON(kAPIFeaturesResourceId);
}

bool TalvexExtensionsAPIProvider::IsAPISchemaGenerated(std::string_view name) {
  return IsTalvexGeneratedSchema(name);
}

std::string_view TalvexExtensionsAPIProvider::GetAPISchema(std::string_view name) {
  return GetTalvexGeneratedSchema(name);
}

}  // namespace zelko_extensions
