// settingsPrivate: the settings pages' reading and writing of the
// preferences that PrefsUtil lists, with the namespace's schema and its row
// (web UI at redoze://settings only), which the platform's own pair of
// providers offer to the extension system.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_SETTINGS_PRIVATE_API_H_
#define REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_SETTINGS_PRIVATE_API_H_

#include <string>
#include <string_view>

#include "extensions/browser/extension_function.h"

namespace extensions {

class FeatureProvider;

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

const char* SettingsPrivateAPISchema();
void AddSettingsPrivateAPIFeatures(FeatureProvider* provider);

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_SETTINGS_PRIVATE_API_H_
