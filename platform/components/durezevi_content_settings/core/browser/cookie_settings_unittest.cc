/*
 * Checks third-party cookie blocking end to end, with a real settings map over an in-memory pref
 * service. The fixture builds a regular-profile stack, and the tests change the mode or the
 * settings and then read the resulting decisions. The incognito test adds a second map and a
 * second CookieSettings on the same preferences.
 */
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"

#include <memory>

#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content_settings {
namespace {

class CookieSettingsTest : public testing::Test {
 protected:
  // Preferences must be registered before the map and the cookie settings are built, because both
  // use them from their constructors.
  CookieSettingsTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    HostContentSettingsMap::RegisterProfilePrefs(registry.get());
    CookieSettings::RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), false, true,
                                                    false);
    cookie_settings_ =
        std::make_unique<CookieSettings>(map_.get(), prefs_.get(), false);
  }
  ~CookieSettingsTest() override {
    // Shut down in reverse order of construction: the cookie settings hold raw pointers to the map
    // and the prefs.
    cookie_settings_->Shutdown();
    map_->ShutdownOnUIThread();
  }

  void SetMode(CookieControlsMode mode) {
    prefs_->SetInteger(kCookieControlsMode, static_cast<int>(mode));
  }

  // Members are destroyed from the bottom up, so the task environment outlives the others and the
  // prefs outlive the map.
  base::test::TaskEnvironment task_environment_;
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  std::unique_ptr<CookieSettings> cookie_settings_;
};

TEST_F(CookieSettingsTest, ThirdPartyBlockingFollowsTheModeAndYieldsToExceptions) {
  const GURL kTracker("https://tracker.test/");
  const GURL kPage("https://news.example/");
  const GURL kSameSite("https://cdn.news.example/");

  // Regular profile, incognito-only mode: nothing blocked.
  EXPECT_FALSE(cookie_settings_->ShouldBlockThirdPartyCookies());
  EXPECT_TRUE(cookie_settings_->IsFullCookieAccessAllowed(kTracker, kPage));

  // The pref change reaches the cached flag through the registrar, so the next query already sees
  // it.
  SetMode(CookieControlsMode::kBlockThirdParty);
  EXPECT_TRUE(cookie_settings_->ShouldBlockThirdPartyCookies());
  EXPECT_FALSE(cookie_settings_->IsFullCookieAccessAllowed(kTracker, kPage));
  // cdn.news.example and news.example share the registrable domain news.example, so this is not
  // third-party use.
  EXPECT_TRUE(cookie_settings_->IsFullCookieAccessAllowed(kSameSite, kPage));
  EXPECT_TRUE(cookie_settings_->IsFullCookieAccessAllowed(kPage, kPage));

  // An exception for the tracker stands.
  cookie_settings_->SetCookieSetting(kTracker, CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(cookie_settings_->IsFullCookieAccessAllowed(kTracker, kPage));
  // Without the exception the wildcard default matches again, and blocking applies again.
  cookie_settings_->ResetCookieSetting(kTracker);
  EXPECT_FALSE(cookie_settings_->IsFullCookieAccessAllowed(kTracker, kPage));

  // A blocking default also covers first-party use, which the mode alone leaves open.
  cookie_settings_->SetDefaultCookieSetting(CONTENT_SETTING_BLOCK);
  EXPECT_EQ(cookie_settings_->GetDefaultCookieSetting(), CONTENT_SETTING_BLOCK);
  EXPECT_FALSE(cookie_settings_->IsFullCookieAccessAllowed(kPage, kPage));

  SetMode(CookieControlsMode::kOff);
  EXPECT_FALSE(cookie_settings_->ShouldBlockThirdPartyCookies());
}

TEST_F(CookieSettingsTest, IncognitoOnlyModeBlocksInIncognito) {
  auto incognito_map =
      std::make_unique<HostContentSettingsMap>(prefs_.get(), true, true, false);
  // The mode is still the registered default, kIncognitoOnly; only the incognito argument turns
  // blocking on here.
  CookieSettings incognito(incognito_map.get(), prefs_.get(), true);
  EXPECT_TRUE(incognito.ShouldBlockThirdPartyCookies());
  EXPECT_FALSE(incognito.IsFullCookieAccessAllowed(GURL("https://tracker.test/"),
                                                   GURL("https://news.example/")));
  // This pair is local to the test, so the fixture's destructor does not shut it down.
  incognito.Shutdown();
  incognito_map->ShutdownOnUIThread();
}

TEST_F(CookieSettingsTest, NoSchemeIsListedUnlessTheEmbedderSaysSo) {
  EXPECT_FALSE(cookie_settings_->IsThirdPartyCookieAllowedScheme("devtools"));
  EXPECT_FALSE(cookie_settings_->IsThirdPartyCookieAllowedScheme("https"));
}

}  // namespace
}  // namespace content_settings
