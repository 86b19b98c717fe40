/*
 * Answers the extension system's questions about this platform's namespaces by handing each on to
 * the namespace's own code. The common-side provider adds feature rows and looks up schemas by
 * name, while the browser-side one registers the function classes that carry out calls.
 */
#include "redoze/browser/extensions/api/durezevi_extensions_api_providers.h"

#include "extensions/browser/api/web_request/web_request_api.h"
#include "extensions/browser/extension_function_registry.h"
#include "redoze/browser/extensions/api/identity/identity_api.h"
#include "redoze/browser/extensions/api/settings_private/settings_private_api.h"

namespace extensions {

void DurezeviExtensionsAPIProvider::AddAPIFeatures(FeatureProvider* provider) {
  AddSettingsPrivateAPIFeatures(provider);
  AddIdentityAPIFeatures(provider);
  AddWebRequestAPIFeatures(provider);
}

void DurezeviExtensionsAPIProvider::AddPermissionFeatures(FeatureProvider* provider) {
  AddIdentityPermissionFeatures(provider);
  AddWebRequestPermissionFeatures(provider);
}

// Accepts the same three names as GetAPISchema below; a name added to only one of them would be
// claimed without a schema, or have a schema that is not claimed.
bool DurezeviExtensionsAPIProvider::IsAPISchemaGenerated(std::string_view name) {
  return name == "settingsPrivate" || name == "identity" || name == "webRequest";
}

std::string_view DurezeviExtensionsAPIProvider::GetAPISchema(std::string_view name) {
  if (name == "settingsPrivate") {
    return SettingsPrivateAPISchema();
  }
  if (name == "identity") {
    return IdentityAPISchema();
  }
  if (name == "webRequest") {
    return WebRequestAPISchema();
  }
  // A name that is not handled here yields an empty view.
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
