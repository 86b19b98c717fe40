#include "redoze/browser/extensions/api/durezevi_extensions_api_providers.h"

#include "extensions/browser/extension_function_registry.h"
#include "redoze/browser/extensions/api/identity/identity_api.h"
#include "redoze/browser/extensions/api/settings_private/settings_private_api.h"

namespace extensions {

void DurezeviExtensionsAPIProvider::AddAPIFeatures(FeatureProvider* provider) {
  AddSettingsPrivateAPIFeatures(provider);
  AddIdentityAPIFeatures(provider);
}

void DurezeviExtensionsAPIProvider::AddPermissionFeatures(FeatureProvider* provider) {
  AddIdentityPermissionFeatures(provider);
}

bool DurezeviExtensionsAPIProvider::IsAPISchemaGenerated(std::string_view name) {
  return name == "settingsPrivate" || name == "identity";
}

std::string_view DurezeviExtensionsAPIProvider::GetAPISchema(std::string_view name) {
  if (name == "settingsPrivate") {
    return SettingsPrivateAPISchema();
  }
  if (name == "identity") {
    return IdentityAPISchema();
  }
  return std::string_view();
}

void DurezeviExtensionsBrowserAPIProvider::RegisterExtensionFunctions(
    ExtensionFunctionRegistry* registry) {
  registry->RegisterFunction<SettingsPrivateGetAllPrefsFunction>();
  registry->RegisterFunction<SettingsPrivateGetPrefFunction>();
  registry->RegisterFunction<SettingsPrivateSetPrefFunction>();
  registry->RegisterFunction<IdentityGetAuthTokenFunction>();
}

}  // namespace extensions
