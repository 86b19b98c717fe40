#include "browser/extensions/api/settings_private/talvex_prefs_util.h"

#include <memory>
#include <utility>

namespace extensions::settings_private {
namespace {

std::unique_ptr<PrefsUtil> BuildTalvexPrefsUtil(Profile* profile) {
  return std::make_unique<TalvexPrefsUtil>(profile);
}

}  // namespace

// static
void TalvexPrefsUtil::InstallFactory() {
  SetFactory(&BuildTalvexPrefsUtil);
}

const PrefsUtil::TypedPrefMap& TalvexPrefsUtil::GetAllowlistedKeys() {
  static const TypedPrefMap* keys = [this] {
    auto* map = new TypedPrefMap(ZelkoPrefsUtil::GetAllowlistedKeys());
    const std::pair<const char*, PrefType> product[] = {
        {"talvex.ask_widevine_install", PrefType::kBoolean},
        {"talvex.enable_unblocker", PrefType::kBoolean},
        {"talvex.unblocker.default_whitelist", PrefType::kBoolean},
        {"talvex.unblocker.user_whitelist", PrefType::kBoolean},
        {"talvex.unblocker.server_list", PrefType::kList},
        {"talvex.unblocker.server", PrefType::kString},
    };
    for (const auto& [key, type] : product) {
      (*map)[key] = type;
    }
    return map;
  }();
  return *keys;
}

}  // namespace extensions::settings_private
