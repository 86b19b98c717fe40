// Test helper: a profile's content settings over preferences of their own,
// as the verdict cache keeps its verdicts in. A second map over the same
// preferences reads what the first one wrote (a browser started again).
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_TEST_TEST_CONTENT_SETTINGS_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_TEST_TEST_CONTENT_SETTINGS_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {

class TestContentSettings {
 public:
  explicit TestContentSettings(bool off_the_record = false) {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    HostContentSettingsMap::RegisterProfilePrefs(registry.get());
    RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), off_the_record,
                                                    /*store_last_modified=*/true,
                                                    /*restore_session=*/false);
  }
  ~TestContentSettings() { ShutDownMap(); }

  HostContentSettingsMap* map() { return map_.get(); }
  TestingPrefServiceSimple* prefs() { return prefs_.get(); }
  // As a restart does: the map goes, and a new one reads the preferences.
  void ReopenMap() {
    ShutDownMap();
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), false, true, false);
  }

 private:
  void ShutDownMap() {
    if (map_) map_->ShutdownOnUIThread();
    map_.reset();
  }

  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_TEST_TEST_CONTENT_SETTINGS_H_
