/*
 * Stores an allow and a block rule in a testing profile's settings map and checks that the
 * delegate reads them back, along with its answers when a site, the allow-list or a tab is
 * missing.
 */
#include "browser/zelko_localhost_access_delegate.h"

#include <memory>

#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace {

TEST(ZelkoLocalhostAccessDelegateTest, TheProfilesSettingDecides) {
  // The environment and the embedder come before the profile, so as locals they are also destroyed
  // after it.
  base::test::TaskEnvironment task_environment;
  ScopedBrowserPrefsEmbedder embedder(TalvexBrowserPrefs::GetInstance());
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile.get());
  ASSERT_TRUE(map);
  // The null allow-list is deliberate input: CanAskForPermission must then refuse even the site
  // whose setting is allow.
  ZelkoLocalhostAccessDelegate delegate(profile.get(), nullptr);
  const GURL allowed("https://allowed.test/");
  const GURL blocked("https://blocked.test/");
  map->SetContentSettingDefaultScope(allowed, allowed, ContentSettingsType::ZELKO_LOCALHOST_ACCESS,
                                     CONTENT_SETTING_ALLOW);
  map->SetContentSettingDefaultScope(blocked, blocked, ContentSettingsType::ZELKO_LOCALHOST_ACCESS,
                                     CONTENT_SETTING_BLOCK);
  EXPECT_TRUE(delegate.IsAllowedByContentSetting(allowed));
  EXPECT_FALSE(delegate.IsAllowedByContentSetting(blocked));
  // Asking is the default.
  EXPECT_FALSE(delegate.IsAllowedByContentSetting(GURL("https://unknown.test/")));
  // Without the component's list no site may ask; a frame without a tab has
  // no status.
  EXPECT_FALSE(delegate.CanAskForPermission(allowed));
  // This tests the optional itself: it must be empty, and a contained kDenied would fail.
  EXPECT_FALSE(delegate.GetTabPermissionStatus(12345));
}

}  // namespace
