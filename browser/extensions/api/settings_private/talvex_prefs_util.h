// The product layer of the settings pages' preference access, the class the
// settings pages use: the core layer's allow-list plus the product's own
// keys (built once per process); preferences are reported as the core layer
// reports them.
#ifndef BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_TALVEX_PREFS_UTIL_H_
#define BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_TALVEX_PREFS_UTIL_H_

#include "browser/extensions/api/settings_private/zelko_prefs_util.h"

namespace extensions::settings_private {

class TalvexPrefsUtil : public ZelkoPrefsUtil {
 public:
  // Makes TalvexPrefsUtil the class the settings pages use.
  static void InstallFactory();

  using ZelkoPrefsUtil::ZelkoPrefsUtil;
  ~TalvexPrefsUtil() override = default;

  const TypedPrefMap& GetAllowlistedKeys() override;
};

}  // namespace extensions::settings_private

#endif  // BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_TALVEX_PREFS_UTIL_H_
