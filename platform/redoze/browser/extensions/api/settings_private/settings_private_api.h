// settingsPrivate: the settings pages' reading and writing of the
// preferences that PrefsUtil lists, with the namespace's schema and its row
// (web UI at redoze://settings only), offered to the extension system by
// the platform's own pair of providers.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_SETTINGS_PRIVATE_API_H_
#define REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_SETTINGS_PRIVATE_API_H_

#include <string>
#include <string_view>

#include "extensions/browser/extension_function.h"
#include "extensions/browser/extensions_browser_api_provider.h"
#include "extensions/common/extensions_api_provider.h"

namespace extensions {

class SettingsPrivateGetAllPrefsFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("settingsPrivate.getAllPrefs", 0)
 protected:
  ~SettingsPrivateGetAllPrefsFunction() override = default;
  ResponseAction Run() override;
};

class SettingsPrivateGetPrefFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("settingsPrivate.getPref", 0)
 protected:
  ~SettingsPrivateGetPrefFunction() override = default;
  ResponseAction Run() override;
};

class SettingsPrivateSetPrefFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("settingsPrivate.setPref", 0)
 protected:
  ~SettingsPrivateSetPrefFunction() override = default;
  ResponseAction Run() override;
};

class DurezeviExtensionsAPIProvider : public ExtensionsAPIProvider {
 public:
  void AddAPIFeatures(FeatureProvider* provider) override;
  void AddManifestFeatures(FeatureProvider* provider) override {}
  void AddPermissionFeatures(FeatureProvider* provider) override {}
  void AddBehaviorFeatures(FeatureProvider* provider) override {}
  std::string GetAPIFeatureJSON() override { return std::string(); }
  bool IsAPISchemaGenerated(std::string_view name) override;
  std::string_view GetAPISchema(std::string_view name) override;
};

class DurezeviExtensionsBrowserAPIProvider : public ExtensionsBrowserAPIProvider {
 public:
  void RegisterExtensionFunctions(ExtensionFunctionRegistry* registry) override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_SETTINGS_PRIVATE_API_H_
