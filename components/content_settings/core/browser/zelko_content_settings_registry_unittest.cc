/*
 * Checks the product's registrations at two levels: the entries in the global registry, and the
 * answers that a HostContentSettingsMap and CookieSettings give because of them. The registry is a
 * process-wide singleton shared by the tests, while prefs are created afresh for each one. A test
 * that rebuilds the registry under a changed feature must therefore rebuild it again before it
 * ends. Regular and incognito maps are built over the same prefs, which is how inheritance between
 * them is exercised.
 */
#include "components/content_settings/core/browser/zelko_content_settings_registry.h"

#include <memory>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/features.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content_settings {
namespace {

using Type = ContentSettingsType;

// Members are built in declaration order, so the task environment exists before the prefs are
// created and is destroyed after them.
class ZelkoContentSettingsRegistryTest : public testing::Test {
 protected:
  ZelkoContentSettingsRegistryTest() : prefs_(CreateProfilePrefsForTesting()) {}

  // Looks the type up in the live singleton on each call, so a pointer obtained before
  // ResetForTesting should not be kept and used afterwards. Most callers dereference the result
  // directly and rely on the type being registered.
  const ContentSettingsInfo* Info(Type type) {
    return ContentSettingsRegistry::GetInstance()->Get(type);
  }

  base::test::TaskEnvironment task_environment_;
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
};

// Restates the registration table independently of the production one, so an accidental edit of a
// row there fails here. A deliberate change has to be made in both places.
TEST_F(ZelkoContentSettingsRegistryTest, ProductTypesHaveTheirRegistrations) {
  struct Expected {
    Type type;
    // The enum's numeric value, pinned so that inserting or reordering types is noticed.
    int number;
    const char* name;
    ContentSetting initial_default;
    std::set<ContentSetting> valid;
    WebsiteSettingsInfo::SyncStatus sync;
    // The scoping type as a plain number, which pins the enum's values as well as the choice: 6 is
    // REQUESTING_ORIGIN_ONLY_SCOPE and 0 is REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE.
    int scoping;
    ContentSettingsInfo::IncognitoBehavior incognito;
  };
  using CSI = ContentSettingsInfo;
  const std::set<ContentSetting> kAB = {CONTENT_SETTING_ALLOW,
                                        CONTENT_SETTING_BLOCK};
  const std::set<ContentSetting> kABK = {
      CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ASK};
  const WebsiteSettingsInfo::SyncStatus kSync = WebsiteSettingsInfo::SYNCABLE;
  const WebsiteSettingsInfo::SyncStatus kNoSync = WebsiteSettingsInfo::UNSYNCABLE;
  // The default of zelko_remember_1p_storage is ALLOW here because the test enables no feature.
  // With the forget-by-default parameter on, the same registration would give BLOCK.
  const Expected kTable[] = {
      {Type::ZELKO_ADS, 109, "shieldsAds", CONTENT_SETTING_BLOCK, kAB, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_COSMETIC_FILTERING, 110, "cosmeticFiltering", CONTENT_SETTING_DEFAULT, kAB, kSync, 0, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_TRACKERS, 111, "trackers", CONTENT_SETTING_BLOCK, kAB, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_HTTP_UPGRADABLE_RESOURCES, 112, "httpUpgradableResources", CONTENT_SETTING_BLOCK, kAB, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_FINGERPRINTING_V2, 113, "fingerprintingV2", CONTENT_SETTING_ASK, kABK, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_SHIELDS, 114, "zelkoShields", CONTENT_SETTING_ALLOW, kAB, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_REFERRERS, 115, "referrers", CONTENT_SETTING_BLOCK, kAB, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_COOKIES, 116, "shieldsCookiesV3", CONTENT_SETTING_DEFAULT, kAB, kSync, 0, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_SKIMVIEW, 117, "zelkoSkimview", CONTENT_SETTING_DEFAULT, kAB, kSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_ETHEREUM, 118, "zelko_ethereum", CONTENT_SETTING_ASK, kABK, kNoSync, 6, CSI::INHERIT_IF_LESS_PERMISSIVE},
      {Type::ZELKO_SOLANA, 119, "zelko_solana", CONTENT_SETTING_ASK, kABK, kNoSync, 6, CSI::INHERIT_IF_LESS_PERMISSIVE},
      {Type::ZELKO_ROZIDO_SIGN_IN, 120, "zelko_rozido_sign_in", CONTENT_SETTING_ASK, kABK, kNoSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_HTTPS_UPGRADE, 121, "httpsUpgrades", CONTENT_SETTING_ASK, kABK, kSync, 6, CSI::INHERIT_IF_LESS_PERMISSIVE},
      {Type::ZELKO_REMEMBER_1P_STORAGE, 122, "zelko_remember_1p_storage", CONTENT_SETTING_ALLOW, kAB, kNoSync, 6, CSI::INHERIT_IN_INCOGNITO},
      {Type::ZELKO_LOCALHOST_ACCESS, 123, "zelko_localhost_access", CONTENT_SETTING_ASK, kABK, kNoSync, 6, CSI::INHERIT_IF_LESS_PERMISSIVE},
  };
  for (const Expected& expected : kTable) {
    // Adds the row's name to any failure message, since all rows share the same expectations.
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(static_cast<int>(expected.type), expected.number);
    const ContentSettingsInfo* info = Info(expected.type);
    // An assertion and not an expectation, because the lines below dereference the pointer.
    ASSERT_TRUE(info);
    const WebsiteSettingsInfo* website = info->website_settings_info();
    EXPECT_EQ(website->name(), expected.name);
    EXPECT_EQ(info->GetInitialDefaultSetting(), expected.initial_default);
    EXPECT_EQ(info->valid_settings(), expected.valid);
    EXPECT_EQ(website->sync_status(), expected.sync);
    EXPECT_EQ(static_cast<int>(website->scoping_type()), expected.scoping);
    EXPECT_EQ(info->incognito_behavior(), expected.incognito);
    EXPECT_EQ(info->origin_restriction(),
              CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
    // The underlying website setting inherits for every row, even those whose content setting is
    // INHERIT_IF_LESS_PERMISSIVE. The stricter rule lives only in ContentSettingsInfo.
    EXPECT_EQ(website->incognito_behavior(),
              WebsiteSettingsInfo::INHERIT_IN_INCOGNITO);
    // Guards the storage location: a changed name or prefix would cut users off from the
    // exceptions they have saved.
    EXPECT_EQ(website->pref_name(),
              std::string("profile.content_settings.exceptions.") + expected.name);
    EXPECT_TRUE(info->third_party_cookie_allowed_schemes().empty());
    // These are vectors, so the order of the schemes counts in the comparison, not just their
    // presence.
    const std::vector<std::string> schemes =
        expected.type == Type::ZELKO_COOKIES
            ? std::vector<std::string>{"redoze", "devtools"}
            : std::vector<std::string>();
    EXPECT_EQ(info->allowlisted_schemes(), schemes);
  }
  // The value just below the first product type, 109. If a platform type were added before it, the
  // numbers in the table would shift too.
  EXPECT_EQ(static_cast<int>(Type::TRACKING_PROTECTION), 108);
}

// Spot-checks the properties that the replacements set, and does not repeat the whole table.
// Autoplay is kept out of the loop because it is the one replaced type that starts at ALLOW.
TEST_F(ZelkoContentSettingsRegistryTest, ReplacedPlatformRegistrations) {
  EXPECT_TRUE(Info(Type::AUTOPLAY)->IsSettingValid(CONTENT_SETTING_ASK));
  EXPECT_EQ(Info(Type::AUTOPLAY)->GetInitialDefaultSetting(), CONTENT_SETTING_ALLOW);
  for (Type type : {Type::SENSORS, Type::BACKGROUND_SYNC, Type::IDLE_DETECTION,
                    Type::STORAGE_ACCESS, Type::TOP_LEVEL_STORAGE_ACCESS}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(Info(type)->GetInitialDefaultSetting(), CONTENT_SETTING_BLOCK);
    // An empty list shows that the replacement brought no scheme exemptions with it.
    EXPECT_TRUE(Info(type)->allowlisted_schemes().empty());
    EXPECT_EQ(Info(type)->website_settings_info()->sync_status(),
              WebsiteSettingsInfo::UNSYNCABLE);
  }
  EXPECT_EQ(Info(Type::STORAGE_ACCESS)->website_settings_info()->scoping_type(),
            WebsiteSettingsInfo::REQUESTING_AND_TOP_SCHEMEFUL_SITE_SCOPE);
  EXPECT_EQ(Info(Type::BACKGROUND_SYNC)->origin_restriction(),
            ContentSettingsInfo::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  const WebsiteSettingsInfo* http_allowed =
      WebsiteSettingsRegistry::GetInstance()->Get(Type::HTTP_ALLOWED);
  // HTTP_ALLOWED is looked up in the website registry, as it has no allow/block default to read
  // through Info().
  ASSERT_TRUE(http_allowed);
  EXPECT_EQ(http_allowed->incognito_behavior(),
            WebsiteSettingsInfo::DONT_INHERIT_IN_INCOGNITO);
  EXPECT_TRUE(http_allowed->initial_default_value().is_none());
  // Pins the numeric value of GENERIC_SINGLE_ORIGIN_SCOPE.
  EXPECT_EQ(static_cast<int>(http_allowed->scoping_type()), 7);
}

// Covers the scheme list from the registry entry through to a real cookie decision.
TEST_F(ZelkoContentSettingsRegistryTest, OnlyCookiesListThirdPartyCookieSchemes) {
  EXPECT_EQ(Info(Type::COOKIES)->third_party_cookie_allowed_schemes(),
            (std::vector<std::string>{"devtools", "redoze-extension"}));
  // Walks the whole registry, platform types included, so a list attached to the wrong type is
  // caught wherever it lands.
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    if (type != Type::COOKIES) {
      EXPECT_TRUE(info->third_party_cookie_allowed_schemes().empty());
    }
  }
  // Built before the cookie mode pref changes below, so the later checks also need CookieSettings
  // to follow a pref change made after construction.
  HostContentSettingsMap map(prefs_.get(), false, true, false);
  CookieSettings cookie_settings(&map, prefs_.get(), false);
  EXPECT_TRUE(cookie_settings.IsThirdPartyCookieAllowedScheme("devtools"));
  EXPECT_TRUE(cookie_settings.IsThirdPartyCookieAllowedScheme("redoze-extension"));
  // Matching is exact and case-sensitive, and "redoze" is a different scheme from
  // "redoze-extension". The former is allowlisted for the product's cookies type only, which gives
  // it no third-party cookies here.
  EXPECT_FALSE(cookie_settings.IsThirdPartyCookieAllowedScheme("DevTools"));
  EXPECT_FALSE(cookie_settings.IsThirdPartyCookieAllowedScheme("redoze"));
  // An extension page keeps its third-party cookies when they are blocked.
  prefs_->SetInteger(kCookieControlsMode,
                     static_cast<int>(CookieControlsMode::kBlockThirdParty));
  // The first URL is the one whose cookies are wanted, the second the page they are used on. It is
  // the page's scheme that earns the exemption.
  EXPECT_TRUE(cookie_settings.IsFullCookieAccessAllowed(
      GURL("https://tracker.test/"), GURL("redoze-extension://abcdef/page.html")));
  // The control case: the same tracker under an ordinary https page is refused, which proves that
  // blocking is really on.
  EXPECT_FALSE(cookie_settings.IsFullCookieAccessAllowed(
      GURL("https://tracker.test/"), GURL("https://news.example/")));
  // The cookie settings were built over the map, so they are shut down before it.
  cookie_settings.Shutdown();
  map.ShutdownOnUIThread();
}

// Follows the parameter through three states of the registry: built before the feature was set,
// rebuilt while it is set, and rebuilt once it is gone.
TEST_F(ZelkoContentSettingsRegistryTest, ForgettingByDefaultIsReadWhenTheRegistryIsBuilt) {
  {
    // The inner scope matters: the feature override ends with this object, so the final reset has
    // to come after the closing brace.
    base::test::ScopedFeatureList features;
    features.InitAndEnableFeatureWithParameters(
        zelko_shields::features::kZelkoForgetFirstPartyStorage,
        {{"ZelkoForgetFirstPartyStorageByDefault", "true"}});
    // The registry already exists: the parameter is not read again...
    EXPECT_EQ(Info(Type::ZELKO_REMEMBER_1P_STORAGE)->GetInitialDefaultSetting(),
              CONTENT_SETTING_ALLOW);
    // ...until it is built again.
    ContentSettingsRegistry::GetInstance()->ResetForTesting();
    EXPECT_EQ(Info(Type::ZELKO_REMEMBER_1P_STORAGE)->GetInitialDefaultSetting(),
              CONTENT_SETTING_BLOCK);
  }
  // Without this second rebuild the singleton would keep BLOCK as the default, and later tests in
  // the same process, such as the registration table, would fail.
  ContentSettingsRegistry::GetInstance()->ResetForTesting();
  EXPECT_EQ(Info(Type::ZELKO_REMEMBER_1P_STORAGE)->GetInitialDefaultSetting(),
            CONTENT_SETTING_ALLOW);
}

// Nothing is stored at first, so the map has to fall back on the registered defaults. Exceptions
// are then written through the regular map and read back through an incognito one.
TEST_F(ZelkoContentSettingsRegistryTest, MapAnswersTheDefaultsAndIncognitoInheritance) {
  HostContentSettingsMap map(prefs_.get(), false, true, false);
  const GURL kSite("https://example.com/");
  struct Case {
    Type type;
    ContentSetting expected;
  } cases[] = {
      {Type::ZELKO_SHIELDS, CONTENT_SETTING_ALLOW},
      {Type::ZELKO_ADS, CONTENT_SETTING_BLOCK},
      {Type::ZELKO_TRACKERS, CONTENT_SETTING_BLOCK},
      {Type::ZELKO_FINGERPRINTING_V2, CONTENT_SETTING_ASK},
      {Type::ZELKO_HTTPS_UPGRADE, CONTENT_SETTING_ASK},
      {Type::ZELKO_COSMETIC_FILTERING, CONTENT_SETTING_DEFAULT},
      {Type::ZELKO_COOKIES, CONTENT_SETTING_DEFAULT},
  };
  // For the last two cases the map hands back DEFAULT itself and does not turn it into ALLOW or
  // BLOCK.
  for (const Case& c : cases) {
    EXPECT_EQ(map.GetContentSetting(kSite, GURL(), c.type), c.expected)
        << static_cast<int>(c.type);
  }

  // Less permissive exceptions only, for these four.
  for (Type type : {Type::ZELKO_HTTPS_UPGRADE, Type::ZELKO_ETHEREUM,
                    Type::ZELKO_SOLANA, Type::ZELKO_LOCALHOST_ACCESS}) {
    // One more permissive and one stricter exception per type, measured against their shared
    // default of ASK.
    map.SetContentSettingDefaultScope(GURL("https://allowed.example/"), GURL(),
                                      type, CONTENT_SETTING_ALLOW);
    map.SetContentSettingDefaultScope(GURL("https://blocked.example/"), GURL(),
                                      type, CONTENT_SETTING_BLOCK);
  }
  // An empty dictionary is enough to stand for a stored decision, since it is a value other than
  // none.
  map.SetWebsiteSettingDefaultScope(GURL("https://example.com/"), GURL(),
                                    Type::HTTP_ALLOWED,
                                    base::Value(base::Value::Dict()));
  map.SetContentSettingDefaultScope(GURL("https://allowed.example/"), GURL(),
                                    Type::ZELKO_ADS, CONTENT_SETTING_ALLOW);
  // Created after the exceptions are written, over the same prefs. The second argument is what
  // makes this map the incognito one.
  HostContentSettingsMap incognito(prefs_.get(), true, true, false);
  for (Type type : {Type::ZELKO_HTTPS_UPGRADE, Type::ZELKO_ETHEREUM,
                    Type::ZELKO_SOLANA, Type::ZELKO_LOCALHOST_ACCESS}) {
    SCOPED_TRACE(static_cast<int>(type));
    // The stored ALLOW is more permissive than ASK, so incognito answers with the initial default
    // instead.
    EXPECT_EQ(incognito.GetContentSetting(GURL("https://allowed.example/"),
                                          GURL(), type),
              CONTENT_SETTING_ASK);
    // BLOCK is stricter than ASK, so it passes through unchanged.
    EXPECT_EQ(incognito.GetContentSetting(GURL("https://blocked.example/"),
                                          GURL(), type),
              CONTENT_SETTING_BLOCK);
  }
  EXPECT_TRUE(incognito
                  .GetWebsiteSetting(GURL("https://example.com/"), GURL(),
                                     Type::HTTP_ALLOWED)
                  .is_none());
  // The same lookup on the regular map still finds the dictionary, so the none above comes from
  // the incognito rule and not from a write that failed.
  EXPECT_FALSE(map.GetWebsiteSetting(GURL("https://example.com/"), GURL(),
                                     Type::HTTP_ALLOWED)
                   .is_none());
  // Shield types are inherited whatever they say.
  EXPECT_EQ(incognito.GetContentSetting(GURL("https://allowed.example/"), GURL(),
                                        Type::ZELKO_ADS),
            CONTENT_SETTING_ALLOW);
  // Both maps are shut down explicitly while the prefs they use are still alive, as the fixture
  // releases those later.
  incognito.ShutdownOnUIThread();
  map.ShutdownOnUIThread();
}

}  // namespace
}  // namespace content_settings
