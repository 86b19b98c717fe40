// Feeds arbitrary preference files (JSON) to a profile's content settings:
// the product's preference provider reads every stored rule and runs the
// shields settings migrations on them at construction. Neither may crash
// on any stored value, and the result must be at the current version.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "url/gurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  std::optional<base::Value::Dict> file = base::JSONReader::ReadDict(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!file) {
    return 0;
  }
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
  TestingPrefServiceSimple prefs(registry);
  // Every registered preference the file holds with the registered type.
  for (const auto& [name, default_value] : registry->defaults()) {
    const base::Value* stored = file->FindByDottedPath(name);
    if (stored && stored->type() == default_value.type()) {
      prefs.SetUserPref(name, stored->Clone());
    }
  }

  // A newer version's file keeps its version; every other ends current.
  const int expected_version =
      std::max(prefs.GetInteger(content_settings::kShieldsSettingsVersion),
               content_settings::kCurrentShieldsSettingsVersion);
  HostContentSettingsMap map(&prefs, /*is_off_the_record=*/false,
                             /*store_last_modified=*/true,
                             /*restore_session=*/false);
  CHECK_EQ(prefs.GetInteger(content_settings::kShieldsSettingsVersion),
           expected_version);
  for (const char* url : {"https://example.com/", "http://a.b.example.co.uk/"}) {
    for (ContentSettingsType type :
         {ContentSettingsType::COOKIES, ContentSettingsType::ZELKO_SHIELDS,
          ContentSettingsType::ZELKO_COOKIES,
          ContentSettingsType::ZELKO_FINGERPRINTING_V2}) {
      (void)map.GetContentSetting(GURL(url), GURL(url), type);
      (void)map.GetSettingsForOneType(type);
    }
  }
  HostContentSettingsMap incognito(&prefs, /*is_off_the_record=*/true, true,
                                   false);
  (void)incognito.GetContentSetting(GURL("https://example.com/"), GURL(),
                                    ContentSettingsType::COOKIES);
  incognito.ShutdownOnUIThread();
  map.ShutdownOnUIThread();
  return 0;
}
