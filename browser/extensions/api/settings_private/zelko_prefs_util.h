// The core layer of the settings pages' preference access: the platform's
// allow-list plus the product's 91 core keys (built once per process), and
// the cookie setting reported as enforced while the shields block every
// cookie by default.
#ifndef BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_ZELKO_PREFS_UTIL_H_
#define BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_ZELKO_PREFS_UTIL_H_

#include <optional>
#include <string>

#include "redoze/browser/extensions/api/settings_private/prefs_util.h"

namespace extensions::settings_private {

class ZelkoPrefsUtil : public PrefsUtil {
 public:
  // Makes ZelkoPrefsUtil the class the settings pages use.
  static void InstallFactory();

  using PrefsUtil::PrefsUtil;
  ~ZelkoPrefsUtil() override = default;

  const TypedPrefMap& GetAllowlistedKeys() override;
  std::optional<PrefObject> GetPref(const std::string& name) override;
};

}  // namespace extensions::settings_private

#endif  // BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_ZELKO_PREFS_UTIL_H_
