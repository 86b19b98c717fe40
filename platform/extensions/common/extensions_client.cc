/*
 * Gathers the feature rows and schemas that the added API providers supply and answers lookups in
 * them. Providers are queued first; the first request for either feature table runs each of them
 * once and fills both tables, which later requests reuse. Schemas take a separate path: a
 * namespace is parsed when it is first asked for and the outcome is cached.
 */
#include "extensions/common/extensions_client.h"

#include <utility>

#include "base/logging.h"
#include "extensions/common/features/json_feature_provider_source.h"

namespace extensions {
namespace {

ExtensionsClient* g_client = nullptr;

}  // namespace

ExtensionsClient::ExtensionsClient() = default;
ExtensionsClient::~ExtensionsClient() {
  if (g_client == this) {
    g_client = nullptr;
  }
}

// static
ExtensionsClient* ExtensionsClient::Get() {
  return g_client;
}

// static
void ExtensionsClient::Set(ExtensionsClient* client) {
  g_client = client;
}

void ExtensionsClient::AddAPIProvider(std::unique_ptr<ExtensionsAPIProvider> provider) {
  DCHECK(!built_) << "providers come before the tables are built";
  providers_.push_back(std::move(provider));
}

void ExtensionsClient::BuildTables() {
  if (built_) {
    return;
  }
  built_ = true;
  // Manifest and behavior rows have no table here, so they go into a local provider that is
  // dropped on return.
  FeatureProvider unused;
  // Gathers the JSON rows of all layers until the loop is over; a JSON row then replaces a
  // compiled one of the same name.
  JSONFeatureProviderSource json_source("api");
  for (const auto& provider : providers_) {
    provider->AddAPIFeatures(&api_features_);
    provider->AddManifestFeatures(&unused);
    provider->AddPermissionFeatures(&permission_features_);
    provider->AddBehaviorFeatures(&unused);
    provider->AddAPIJSONSources(&json_source);
  }
  // The rows the layers' JSON files hold, after the compiled ones.
  json_source.AddFeaturesTo(&api_features_);
}

const FeatureProvider& ExtensionsClient::api_features() {
  BuildTables();
  return api_features_;
}

const FeatureProvider& ExtensionsClient::permission_features() {
  BuildTables();
  return permission_features_;
}

const APISchema* ExtensionsClient::GetSchema(std::string_view name) {
  auto it = schemas_.find(name);
  if (it == schemas_.end()) {
    std::optional<APISchema> schema;
    for (const auto& provider : providers_) {
      if (provider->IsAPISchemaGenerated(name)) {
        schema = APISchema::Parse(provider->GetAPISchema(name));
        if (!schema) {
          LOG(ERROR) << "Extension API schema of " << name << " does not parse";
        }
        break;
      }
    }
    // A miss or a failed parse is stored too, as an empty optional, so the search and its error
    // log are not repeated for that name.
    it = schemas_.emplace(std::string(name), std::move(schema)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace extensions
