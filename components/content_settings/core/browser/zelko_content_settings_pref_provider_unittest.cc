/*
 * Drives the preference provider through a real HostContentSettingsMap on in-memory preferences
 * and checks what it serves, stores and reports. Writes take one of three ways: through the map,
 * straight to the provider, or into the raw preferences as if they came from elsewhere. The
 * results are read from the served cookie rules, the map's answers, the stored dictionaries and
 * the recorded notifications. Map() has to come before the helpers that reach the provider, and
 * preferences that should affect construction must be set before it.
 */
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/features.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content_settings {
namespace {

using Type = ContentSettingsType;
using Change = std::tuple<std::string, std::string, Type>;

// Keeps the notifications in the order they arrive, with patterns as text so that they can be
// compared and sorted. The list grows until a test clears it, also across several maps.
class RecordingObserver : public Observer {
 public:
  void OnContentSettingChanged(const ContentSettingsPattern& primary,
                               const ContentSettingsPattern& secondary,
                               ContentSettingsType type) override {
    changes.emplace_back(primary.ToString(), secondary.ToString(), type);
  }
  // One shields change is reported for its own type and for COOKIES, so tests that care only about
  // the cookie pair filter the list here.
  std::vector<Change> CookieChanges() const {
    std::vector<Change> cookies;
    for (const Change& change : changes) {
      if (std::get<2>(change) == Type::COOKIES) {
        cookies.push_back(change);
      }
    }
    return cookies;
  }
  std::vector<Change> changes;
};

// Does not check the text: an unparsable one gives an invalid pattern, which a test has to rule
// out itself where it matters.
ContentSettingsPattern P(const std::string& text) {
  return ContentSettingsPattern::FromString(text);
}

const ContentSettingsPattern& W() {
  static const ContentSettingsPattern kWildcard = ContentSettingsPattern::Wildcard();
  return kWildcard;
}

class ZelkoContentSettingsPrefProviderTest : public testing::Test {
 protected:
  ZelkoContentSettingsPrefProviderTest() : prefs_(CreateProfilePrefsForTesting()) {}
  ~ZelkoContentSettingsPrefProviderTest() override {
    // Null when a test has already shut down and reset its map, or never built one. The shutdown
    // has to come before the map is destroyed.
    if (map_) {
      map_->ShutdownOnUIThread();
    }
  }

  HostContentSettingsMap* Map(bool off_the_record = false) {
    // Replaces an earlier map without shutting it down, so a test that calls this twice must shut
    // down and reset the first one itself.
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), off_the_record,
                                                    true, false);
    // Added after construction, so changes made while the provider is being built are not
    // recorded.
    map_->AddObserver(&observer_);
    return map_.get();
  }

  PrefProvider* Provider() { return map_->GetPrefProvider(); }

  // The cookies rules the provider serves, as (primary, secondary, setting).
  std::vector<std::tuple<std::string, std::string, int>> CookieRules(
      bool off_the_record = false) {
    std::vector<std::tuple<std::string, std::string, int>> rules;
    // The rules keep the order in which the provider yields them. The last field is the numeric
    // setting: 1 allow, 2 block, 3 ask.
    for (const Rule& rule :
         CollectRules(Provider()->GetRuleIterator(Type::COOKIES, off_the_record))) {
      rules.emplace_back(rule.primary_pattern.ToString(),
                         rule.secondary_pattern.ToString(),
                         ValueToContentSetting(rule.value));
    }
    return rules;
  }

  bool SetRule(Type type, const ContentSettingsPattern& primary,
               const ContentSettingsPattern& secondary, base::Value value) {
    // Goes past the map straight to the provider, so the result tells whether the provider itself
    // took the write. An empty base::Value asks for the removal of the rule.
    return Provider()->SetWebsiteSetting(primary, secondary, type,
                                         std::move(value),
                                         ContentSettingConstraints());
  }

  base::test::TaskEnvironment task_environment_;
  // Declared before map_, which holds a pointer to it, so that the preferences are destroyed after
  // the map.
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  RecordingObserver observer_;
};

TEST_F(ZelkoContentSettingsPrefProviderTest, IsTheMapsPrefProvider) {
  Map();
  // The map hands out the base type; the cast gives null, and the test fails, if the map was built
  // with the plain provider.
  EXPECT_TRUE(dynamic_cast<ZelkoContentSettingsPrefProvider*>(Provider()));
  EXPECT_EQ(prefs_->GetInteger(kShieldsSettingsVersion), 4);
}

TEST_F(ZelkoContentSettingsPrefProviderTest, ShieldsDownSitesKeepTheirCookies) {
  // With this preference on, the provider also serves two sign-in rules, and the exact comparisons
  // of the rule list below would fail.
  prefs_->SetBoolean(kRozidoLoginDefault, false);
  Map();
  const std::string kSite = "*://example.com/*";
  const GURL kTracker("https://tracker.test/");
  const GURL kPage("https://example.com/");
  // In cookie rules the primary pattern is the cookie's origin and the secondary the page's site,
  // so this blocks all cookies on pages of example.com.
  ASSERT_TRUE(map_->SetContentSettingCustomScope(W(), P(kSite), Type::ZELKO_COOKIES,
                                                 CONTENT_SETTING_BLOCK));
  using CookieRule = std::tuple<std::string, std::string, int>;
  // Stored as ZELKO_COOKIES but served as COOKIES, the type that the map is asked for below.
  EXPECT_EQ(CookieRules(), (std::vector<CookieRule>{{"*", kSite, 2}}));
  EXPECT_EQ(map_->GetContentSetting(kTracker, kPage, Type::COOKIES),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(observer_.CookieChanges(), (std::vector<Change>{{"*", kSite, Type::COOKIES}}));

  // Shields off for the site: its pages keep every cookie, and observers
  // hear about the cookie pair once.
  observer_.changes.clear();
  // Shields rules name the site as primary pattern, cookie rules as secondary. The provider
  // therefore has to turn the pair round: (site, *) with shields off becomes (*, site) with
  // cookies allowed.
  ASSERT_TRUE(map_->SetContentSettingCustomScope(P(kSite), W(), Type::ZELKO_SHIELDS,
                                                 CONTENT_SETTING_BLOCK));
  // One rule remains for the pair. The allow takes the place of the block instead of being served
  // next to it.
  EXPECT_EQ(CookieRules(), (std::vector<CookieRule>{{"*", kSite, 1}}));
  EXPECT_EQ(map_->GetContentSetting(kTracker, kPage, Type::COOKIES),
            CONTENT_SETTING_ALLOW);
  // Sorted because the order of the two notifications is not part of what is tested. "*" is a
  // prefix of the site pattern, so the cookie change comes first.
  std::sort(observer_.changes.begin(), observer_.changes.end());
  EXPECT_EQ(observer_.changes,
            (std::vector<Change>{{"*", kSite, Type::COOKIES},
                                 {kSite, "*", Type::ZELKO_SHIELDS}}));

  // A different cookie rule for the pair is swallowed while shields are off.
  EXPECT_TRUE(SetRule(Type::COOKIES, W(), P(kSite), base::Value(CONTENT_SETTING_BLOCK)));
  // The write above reports success but stores nothing. A stored exception would still be there
  // once shields are on again.
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.cookies").empty());
  EXPECT_EQ(map_->GetContentSetting(kTracker, kPage, Type::COOKIES),
            CONTENT_SETTING_ALLOW);

  // Shields on again: the shields cookie rule is back.
  observer_.changes.clear();
  map_->SetContentSettingCustomScope(P(kSite), W(), Type::ZELKO_SHIELDS,
                                     CONTENT_SETTING_ALLOW);
  // The ZELKO_COOKIES rule was never changed while shields were off, only hidden, so its block (2)
  // is served again without a new write.
  EXPECT_EQ(CookieRules(), (std::vector<CookieRule>{{"*", kSite, 2}}));
  EXPECT_EQ(observer_.CookieChanges(), (std::vector<Change>{{"*", kSite, Type::COOKIES}}));
}

TEST_F(ZelkoContentSettingsPrefProviderTest, ShieldsOfOtherSitesLeaveCookieRulesAlone) {
  prefs_->SetBoolean(kRozidoLoginDefault, false);
  Map();
  map_->SetContentSettingCustomScope(W(), P("*://example.com/*"), Type::ZELKO_COOKIES,
                                     CONTENT_SETTING_BLOCK);
  // A shorter unrelated host, and a subdomain, with shields off.
  map_->SetContentSettingCustomScope(P("*://a.com/*"), W(), Type::ZELKO_SHIELDS,
                                     CONTENT_SETTING_BLOCK);
  // This pattern has no [*.] and covers just the one host. Comparing hosts by their ending would
  // take sub.example.com for example.com and allow the tracker on the wrong page.
  map_->SetContentSettingCustomScope(P("*://sub.example.com/*"), W(),
                                     Type::ZELKO_SHIELDS, CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map_->GetContentSetting(GURL("https://tracker.test/"),
                                    GURL("https://example.com/"), Type::COOKIES),
            CONTENT_SETTING_BLOCK);
}

TEST_F(ZelkoContentSettingsPrefProviderTest, CookieWritesOfShieldsRulesLandInShieldsCookies) {
  prefs_->SetBoolean(kRozidoLoginDefault, false);
  Map();
  const std::string kSite = "*://example.com/*";
  map_->SetContentSettingCustomScope(W(), P(kSite), Type::ZELKO_COOKIES,
                                     CONTENT_SETTING_BLOCK);
  // Same patterns, another value: it changes the shields cookie rule.
  EXPECT_TRUE(SetRule(Type::COOKIES, W(), P(kSite), base::Value(CONTENT_SETTING_ALLOW)));
  // Rules set by the user come before the default in this list, so index 0 is the changed rule;
  // the check for an empty list guards that access.
  ContentSettingsForOneType shields_cookies =
      map_->GetSettingsForOneType(Type::ZELKO_COOKIES);
  ASSERT_FALSE(shields_cookies.empty());
  EXPECT_EQ(shields_cookies[0].secondary_pattern, P(kSite));
  EXPECT_EQ(shields_cookies[0].GetContentSetting(), CONTENT_SETTING_ALLOW);
  // The value went into the shields rule. A second copy here would leave two stored rules for one
  // pair.
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.cookies").empty());

  // Other cookie rules are the user's cookie exceptions, served as well.
  EXPECT_TRUE(SetRule(Type::COOKIES, P("*://other.example/*"), W(),
                      base::Value(CONTENT_SETTING_BLOCK)));
  // No shields cookie rule has the pair (other.example, *), so this write is stored under its own
  // type.
  EXPECT_FALSE(prefs_->GetDict("profile.content_settings.exceptions.cookies").empty());
  EXPECT_EQ(map_->GetContentSetting(GURL("https://other.example/"), GURL(),
                                    Type::COOKIES),
            CONTENT_SETTING_BLOCK);
}

TEST_F(ZelkoContentSettingsPrefProviderTest, SiteWideRules) {
  Map();
  // Kept as an exception for shield types...
  EXPECT_TRUE(SetRule(Type::ZELKO_ADS, W(), W(), base::Value(CONTENT_SETTING_ALLOW)));
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.shieldsAds")
                  .contains("*,*"));
  EXPECT_EQ(map_->GetContentSetting(GURL("https://any.example/"), GURL(),
                                    Type::ZELKO_ADS),
            CONTENT_SETTING_ALLOW);
  // ...removable with an empty value...
  EXPECT_TRUE(SetRule(Type::ZELKO_ADS, W(), W(), base::Value()));
  // The key itself must be gone; an entry left with an empty value would still count as a
  // site-wide rule in the preferences.
  EXPECT_FALSE(prefs_->GetDict("profile.content_settings.exceptions.shieldsAds")
                   .contains("*,*"));
  // ...refused for shields cookies and, by the platform, for other types.
  EXPECT_FALSE(SetRule(Type::ZELKO_COOKIES, W(), W(), base::Value(CONTENT_SETTING_BLOCK)));
  EXPECT_FALSE(SetRule(Type::JAVASCRIPT, W(), W(), base::Value(CONTENT_SETTING_BLOCK)));
  // Through the map, the shields cookies default goes to the default provider.
  map_->SetDefaultContentSetting(Type::ZELKO_COOKIES, CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map_->GetDefaultContentSetting(Type::ZELKO_COOKIES), CONTENT_SETTING_BLOCK);
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.shieldsCookiesV3")
                  .empty());
}

TEST_F(ZelkoContentSettingsPrefProviderTest, BalancedFingerprintingRulesAreOnlyRemoved) {
  Map();
  const ContentSettingsPattern kSite = P("*://example.com/*");
  // The same patterns and type are accepted further down, where the value is empty; only a write
  // that would create such a rule is refused.
  EXPECT_FALSE(SetRule(Type::ZELKO_FINGERPRINTING_V2, kSite, BalancedPattern(),
                       base::Value(CONTENT_SETTING_ASK)));
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.fingerprintingV2")
                  .empty());
  // A stored one (from an older version) can be removed.
  prefs_->SetUserPref("profile.content_settings.exceptions.fingerprintingV2",
                      base::Value(base::Value::Dict().Set(
                          "*://example.com/*,https://balanced/*",
                          base::Value::Dict().Set("setting", 3))));
  // The rule was put into the preferences after Map(), so nothing that runs at construction has
  // touched it, and its removal is due to this call.
  EXPECT_TRUE(SetRule(Type::ZELKO_FINGERPRINTING_V2, kSite, BalancedPattern(),
                      base::Value()));
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.fingerprintingV2")
                  .empty());
}

TEST_F(ZelkoContentSettingsPrefProviderTest, RozidoSignInRules) {
  // Preference on, feature off: both sign-in pages keep their cookies.
  Map();
  using CookieRule = std::tuple<std::string, std::string, int>;
  // The sign-in page is the primary pattern and the wildcard the secondary: its cookies are
  // allowed (1) whatever site embeds it.
  const std::vector<CookieRule> kDefaultRules = {
      {RozidoSignInPattern().ToString(), "*", 1},
      {FirebaseSignInPattern().ToString(), "*", 1}};
  // Takes the list by value, so the caller's copy keeps its order. The order of the two sign-in
  // rules is not tested.
  auto sorted = [](std::vector<CookieRule> rules) {
    std::sort(rules.begin(), rules.end());
    return rules;
  };
  EXPECT_EQ(sorted(CookieRules()), sorted(kDefaultRules));
  // A regular provider also keeps the rules for off-the-record reads, so both lists have to hold
  // the defaults.
  EXPECT_EQ(sorted(CookieRules(/*off_the_record=*/true)), sorted(kDefaultRules));

  // Turning the preference off takes them away and says so.
  observer_.changes.clear();
  // Takes effect on the running provider; no new map is needed for the rules to go.
  prefs_->SetBoolean(kRozidoLoginDefault, false);
  EXPECT_TRUE(CookieRules().empty());
  // Each pair once (the stores of both incognito flags changed alike).
  EXPECT_EQ(observer_.CookieChanges().size(), 2u);

  // With the feature on, the preference is ignored and the permission rules
  // decide, for the permission's registrable domain.
  map_->ShutdownOnUIThread();
  // The first map is destroyed before the feature is switched, so the next provider is built
  // entirely under the new state.
  map_.reset();
  base::test::ScopedFeatureList features(
      zelko_shields::features::kZelkoRozidoSignInPermission);
  // Set back to true on purpose: with the feature off this value alone would bring both default
  // rules back, so the empty list below shows that it is ignored.
  prefs_->SetBoolean(kRozidoLoginDefault, true);
  Map();
  EXPECT_TRUE(CookieRules().empty());
  map_->SetContentSettingCustomScope(P("https://www.shop.example:443"), W(),
                                     Type::ZELKO_ROZIDO_SIGN_IN, CONTENT_SETTING_BLOCK);
  EXPECT_EQ(sorted(CookieRules()),
            sorted({{RozidoSignInPattern().ToString(), "*://[*.]shop.example/*", 2},
                    {FirebaseSignInPattern().ToString(), "*://[*.]shop.example/*", 2}}));
}

TEST_F(ZelkoContentSettingsPrefProviderTest, OffTheRecordReadsThroughAndWritesItsOwn) {
  prefs_->SetBoolean(kRozidoLoginDefault, false);
  prefs_->SetInteger(kShieldsSettingsVersion, 1);
  // A second map beside the fixture's, on the same preferences, standing for the regular profile.
  // The fixture does not know it, so it is shut down at the end of the test.
  auto regular = std::make_unique<HostContentSettingsMap>(prefs_.get(), false,
                                                          true, false);
  ASSERT_EQ(prefs_->GetInteger(kShieldsSettingsVersion), 4);
  const std::string kSite = "*://example.com/*";
  regular->SetContentSettingCustomScope(P(kSite), W(), Type::ZELKO_SHIELDS,
                                        CONTENT_SETTING_BLOCK);
  // The off-the-record provider runs no migration.
  prefs_->SetInteger(kShieldsSettingsVersion, 1);
  Map(/*off_the_record=*/true);
  // Still 1: a migration would rewrite preferences that belong to the regular profile.
  EXPECT_EQ(prefs_->GetInteger(kShieldsSettingsVersion), 1);
  // Both merged stores exist; the regular one holds the regular profile's
  // shields-down rule.
  EXPECT_TRUE(CookieRules(/*off_the_record=*/true).empty());
  // The one rule is the cookie allow derived from the shields-off rule of example.com.
  EXPECT_EQ(CookieRules(/*off_the_record=*/false).size(), 1u);
  EXPECT_EQ(map_->GetContentSetting(GURL("https://example.com/"), GURL(),
                                    Type::ZELKO_SHIELDS),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map_->GetContentSetting(GURL("https://tracker.test/"),
                                    GURL("https://example.com/"), Type::COOKIES),
            CONTENT_SETTING_ALLOW);

  // Its own shields change stays its own.
  base::Value::Dict stored =
      prefs_->GetDict("profile.content_settings.exceptions.zelkoShields").Clone();
  // The copy above has to be a clone: GetDict() returns a reference to the live value, and
  // comparing that with itself would prove nothing.
  map_->SetContentSettingCustomScope(P(kSite), W(), Type::ZELKO_SHIELDS,
                                     CONTENT_SETTING_ALLOW);
  map_->SetContentSettingCustomScope(P("*://other.example/*"), W(),
                                     Type::ZELKO_SHIELDS, CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map_->GetContentSetting(GURL("https://example.com/"), GURL(),
                                    Type::ZELKO_SHIELDS),
            CONTENT_SETTING_ALLOW);
  // Comes from other.example, whose shields are off here. The allow for example.com adds no cookie
  // rule.
  EXPECT_EQ(CookieRules(/*off_the_record=*/true).size(), 1u);
  EXPECT_EQ(prefs_->GetDict("profile.content_settings.exceptions.zelkoShields"),
            stored);
  // The regular map still answers from its own rule, and below it knows nothing of other.example.
  EXPECT_EQ(regular->GetContentSetting(GURL("https://example.com/"), GURL(),
                                       Type::ZELKO_SHIELDS),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(regular->GetContentSetting(GURL("https://other.example/"), GURL(),
                                       Type::ZELKO_SHIELDS),
            CONTENT_SETTING_ALLOW);
  // Must happen while prefs_ is alive, and the fixture's destructor handles only map_.
  regular->ShutdownOnUIThread();
}

TEST_F(ZelkoContentSettingsPrefProviderTest, GlobalShieldsRuleIsRemovedWheneverItAppears) {
  Map();
  // Written straight into the preferences (as sync or an old file would).
  prefs_->SetUserPref("profile.content_settings.exceptions.zelkoShields",
                      base::Value(base::Value::Dict().Set(
                          "*,*", base::Value::Dict().Set("setting", 2))));
  // The rule is still there at this point. Its removal is posted as a task, since it writes the
  // same preference whose notification is being handled.
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.zelkoShields")
                  .contains("*,*"));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(prefs_->GetDict("profile.content_settings.exceptions.zelkoShields")
                   .contains("*,*"));
  EXPECT_EQ(map_->GetContentSetting(GURL("https://example.com/"), GURL(),
                                    Type::ZELKO_SHIELDS),
            CONTENT_SETTING_ALLOW);
  // A task arriving after the provider is gone does nothing.
  prefs_->SetUserPref("profile.content_settings.exceptions.zelkoShields",
                      base::Value(base::Value::Dict().Set(
                          "*,*", base::Value::Dict().Set("setting", 2))));
  map_->ShutdownOnUIThread();
  // The task posted by the write above is still waiting. It holds a weak pointer, which becomes
  // invalid with the provider.
  map_.reset();
  task_environment_.RunUntilIdle();
  // The rule that stays behind shows that the task did nothing; the next regular provider removes
  // it at construction.
  EXPECT_TRUE(prefs_->GetDict("profile.content_settings.exceptions.zelkoShields")
                  .contains("*,*"));
}

TEST_F(ZelkoContentSettingsPrefProviderTest, SchemeAndPortWildcardForm) {
  using Z = ZelkoContentSettingsPrefProvider;
  struct Case {
    const char* pattern;
    const char* expected;  // Null: no conversion.
  } cases[] = {
      {"https://example.com:443", "*://example.com/*"},
      {"https://example.com", "*://example.com/*"},
      {"https://[*.]example.com", "*://example.com/*"},
      {"*://example.com:8080/*", "*://example.com/*"},
      {"[*.]example.com:8080", "*://example.com/*"},
      {"[*.]example.com", nullptr},
      {"*://example.com/*", nullptr},
      {"*", nullptr},
      {"https://firstParty/*", nullptr},
      // The marker of obsolete balanced rules stays, so that its migration
      // still finds them.
      {"https://balanced/*", nullptr},
      {"file:///home/a.html", nullptr},
      {"redoze-extension://abcdef", nullptr},
      {"https://*", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    ContentSettingsPattern pattern = P(c.pattern);
    // Makes sure that a missing result comes from the conversion rules and not from a misspelt
    // pattern, which would also give none.
    ASSERT_TRUE(pattern.IsValid());
    std::optional<ContentSettingsPattern> converted =
        Z::ToSchemeAndPortWildcardPattern(pattern);
    if (!c.expected) {
      EXPECT_FALSE(converted);
    } else {
      ASSERT_TRUE(converted);
      EXPECT_EQ(converted->ToString(), c.expected);
    }
  }
  // A default-constructed pattern is invalid and is turned away by the first check, before its
  // parts are read.
  EXPECT_FALSE(Z::ToSchemeAndPortWildcardPattern(ContentSettingsPattern()));
}

}  // namespace
}  // namespace content_settings
