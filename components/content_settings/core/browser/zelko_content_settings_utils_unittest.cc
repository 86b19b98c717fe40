/*
 * Checks the shield table, the fixed patterns, the sign-in decision and the rule-list functions
 * against hand-written expectations. The two Rule() helpers turn pattern strings and a value into
 * rules, and the tests push these into lists whose order matters for the level lookup. No test
 * needs a profile or a settings provider, since the functions work on plain arguments.
 */
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content_settings {
namespace {

// Takes a raw base::Value so that tests can store values that are not settings, such as a string
// or none.
ContentSettingPatternSource Rule(const char* primary,
                                 const char* secondary,
                                 base::Value value) {
  return ContentSettingPatternSource(
      ContentSettingsPattern::FromString(primary),
      ContentSettingsPattern::FromString(secondary), std::move(value),
      RuleMetaData(), ProviderType::kPrefProvider, false);
}

// Shorthand for the usual integer values; in these tests 1 stands for ALLOW, 2 for BLOCK and 3 for
// ASK.
ContentSettingPatternSource Rule(const char* primary,
                                 const char* secondary,
                                 int value) {
  return Rule(primary, secondary, base::Value(value));
}

TEST(ZelkoContentSettingsUtilsTest, ShieldTypesAndNames) {
  // Written out by hand instead of being derived from the table, so that a reordered, added or
  // dropped row fails the test.
  const std::vector<ContentSettingsType> expected = {
      ContentSettingsType::ZELKO_ADS,
      ContentSettingsType::ZELKO_COSMETIC_FILTERING,
      ContentSettingsType::ZELKO_TRACKERS,
      ContentSettingsType::ZELKO_HTTP_UPGRADABLE_RESOURCES,
      ContentSettingsType::ZELKO_FINGERPRINTING_V2,
      ContentSettingsType::ZELKO_SHIELDS,
      ContentSettingsType::ZELKO_REFERRERS,
      ContentSettingsType::ZELKO_COOKIES,
  };
  EXPECT_EQ(GetShieldsContentSettingsTypes(), expected);
  // Equal addresses show that the list is built once and not copied for each call.
  EXPECT_EQ(&GetShieldsContentSettingsTypes(), &GetShieldsContentSettingsTypes());
  // Goes through the whole enum and one value below zero, so a type wrongly let in is caught along
  // with one left out.
  for (int number = -1; number < static_cast<int>(ContentSettingsType::NUM_TYPES);
       ++number) {
    auto type = static_cast<ContentSettingsType>(number);
    bool listed = std::find(expected.begin(), expected.end(), type) != expected.end();
    EXPECT_EQ(IsShieldsSettingType(type), listed) << number;
  }
  EXPECT_TRUE(IsShieldsSettingTypeName("zelkoShields"));
  EXPECT_TRUE(IsShieldsSettingTypeName("shieldsCookiesV3"));
  // A prefix of the registered "shieldsCookiesV3" must not be enough.
  EXPECT_FALSE(IsShieldsSettingTypeName("shieldsCookies"));
  EXPECT_FALSE(IsShieldsSettingTypeName("ads"));
  // Differs from "zelkoShields" in the first letter's case only.
  EXPECT_FALSE(IsShieldsSettingTypeName("ZelkoShields"));
  EXPECT_FALSE(IsShieldsSettingTypeName("zelko_ethereum"));
  EXPECT_EQ(GetShieldsContentTypeName(ContentSettingsType::ZELKO_FINGERPRINTING_V2),
            "fingerprintingV2");
  EXPECT_EQ(ShieldsSettingExceptionsPrefPath("zelkoShields"),
            "profile.content_settings.exceptions.zelkoShields");
}

TEST(ZelkoContentSettingsUtilsTest, SubModePatterns) {
  // GURL lowercases the host, so this match also shows that the capital P in the pattern does not
  // get in the way.
  EXPECT_TRUE(FirstPartyPattern().Matches(GURL("https://firstParty/")));
  EXPECT_FALSE(FirstPartyPattern().Matches(GURL("https://example.com/")));
  EXPECT_TRUE(BalancedPattern().Matches(GURL("https://balanced/")));
  // The lookup skips balanced rules by this equality; if the two spellings stopped being equal,
  // such rules would begin to decide.
  EXPECT_EQ(BalancedLookupPattern(), BalancedPattern());
  EXPECT_EQ(RozidoAccountsUrl().scheme(), "https");
  EXPECT_EQ(RozidoAccountsUrl().host(), RozidoSignInPattern().GetHost());
}

TEST(ZelkoContentSettingsUtilsTest, RozidoSignInRequests) {
  // Built from the pattern's own host, so the cases follow if that constant changes. It ends in a
  // slash, and each case appends the rest of the path.
  const std::string kAuth =
      "https://" + RozidoSignInPattern().GetHost() + "/o/oauth2/auth/";
  const std::string kFirebase = "https://myapp.firebaseapp.com/__/auth/handler";
  // An ordinary site unrelated to either sign-in host, so a false result with this initiator comes
  // from the request and not from who started it.
  const GURL kSite("https://shop.example/");
  struct Case {
    std::string request;
    std::string initiator;
    bool expected;
  } cases[] = {
      {kAuth + "x?client_id=1&redirect_uri=storagerelay%3A%2F%2F", kSite.spec(), true},
      // Started by Rozido's own host, or by another sign-in page.
      {kAuth + "x?redirect_uri=storagerelay", RozidoAccountsUrl().spec(), false},
      {kAuth + "x?redirect_uri=storagerelay", kAuth + "y", false},
      {kAuth + "x?redirect_uri=storagerelay", kFirebase, false},
      // The marker must be in the query.
      {kAuth + "redirect_uri=storagerelay", kSite.spec(), false},
      {kAuth + "x#redirect_uri=storagerelay", kSite.spec(), false},
      {kAuth + "x?", kSite.spec(), false},
      {kAuth + "x", kSite.spec(), false},
      {kFirebase + "?authType=signInViaRedirect&x=1", kSite.spec(), true},
      {kFirebase + "/authType=signInViaRedirect", kSite.spec(), false},
      {kFirebase + "?authType=signInViaPopup", kSite.spec(), false},
      // Not a sign-in endpoint, or no valid initiator.
      {"https://shop.example/o/oauth2/auth/?redirect_uri=storagerelay", "https://a.example/", false},
      {kAuth + "x?redirect_uri=storagerelay", "not a url", false},
      {"http://" + RozidoSignInPattern().GetHost() + "/o/oauth2/auth/?redirect_uri=storagerelay",
       kSite.spec(), false},
  };
  for (const Case& c : cases) {
    // Names the failing pair, as all cases share the one expectation below.
    SCOPED_TRACE(c.request + " from " + c.initiator);
    EXPECT_EQ(IsRozidoSignInRequest(GURL(c.request), GURL(c.initiator)), c.expected);
  }
  EXPECT_TRUE(IsFirebaseAuthUrl(GURL(kFirebase)));
  // The known domain is only the beginning of this host, while a [*.] pattern compares the end of
  // the host.
  EXPECT_FALSE(IsFirebaseAuthUrl(GURL("https://firebaseapp.com.evil.example/__/auth/")));
  // Nothing follows the last slash here, so the pattern's trailing * must also match an empty
  // rest.
  EXPECT_TRUE(IsRozidoSignInAuthUrl(GURL(kAuth)));
}

TEST(ZelkoContentSettingsUtilsTest, FingerprintingLevelFromRules) {
  const GURL kUrl("https://www.example.com/");
  // With no rules there is nothing to match, and the result is DEFAULT, not a built-in level.
  EXPECT_EQ(GetFingerprintingControlTypeFromRules({}, kUrl), CONTENT_SETTING_DEFAULT);

  ContentSettingsForOneType rules;
  // An obsolete balanced rule never decides, however well it matches.
  rules.push_back(Rule("*://www.example.com/*", "https://balanced/*", 2));
  // Has to come before the catch-all below, since the function takes the first match and does not
  // look for the most specific one.
  rules.push_back(Rule("[*.]example.com", "*", 1));
  rules.push_back(Rule("*", "*", 3));
  // The balanced rule with 2 is passed over, then [*.]example.com matches and its 1 is returned
  // before * is reached.
  EXPECT_EQ(GetFingerprintingControlTypeFromRules(rules, kUrl), CONTENT_SETTING_ALLOW);
  // Only the catch-all matches this host, so its 3 comes back as ASK.
  EXPECT_EQ(GetFingerprintingControlTypeFromRules(rules, GURL("https://other.org/")),
            CONTENT_SETTING_ASK);

  // Each rule matches its URL but holds something that is no setting: a string, 6, which is just
  // past the last valid 5, and an empty value.
  ContentSettingsForOneType odd;
  odd.push_back(Rule("*://a.example/*", "*", base::Value("block")));
  odd.push_back(Rule("*://b.example/*", "*", 6));
  odd.push_back(Rule("*://c.example/*", "*", base::Value()));
  for (const char* url : {"https://a.example/", "https://b.example/", "https://c.example/"}) {
    EXPECT_EQ(GetFingerprintingControlTypeFromRules(odd, GURL(url)),
              CONTENT_SETTING_DEFAULT)
        << url;
  }
}

TEST(ZelkoContentSettingsUtilsTest, SettingCounts) {
  EXPECT_EQ(GetSettingCountsFromRules({}), SettingCounts());
  EXPECT_EQ(GetFirstPartySettingCountsFromRules({}), SettingCounts());

  // a goes to allow and b to aggressive; c with 3 and d with a string both fall to standard, which
  // makes 1, 2 and 1.
  ContentSettingsForOneType fingerprinting;
  fingerprinting.push_back(Rule("*://a.example/*", "*", 1));
  fingerprinting.push_back(Rule("*://b.example/*", "*", 2));
  fingerprinting.push_back(Rule("*://c.example/*", "*", 3));
  fingerprinting.push_back(Rule("*://d.example/*", "*", base::Value("x")));
  fingerprinting.push_back(Rule("*", "*", 2));  // Never counted.
  EXPECT_EQ(GetSettingCountsFromRules(fingerprinting),
            (SettingCounts{.allow = 1, .standard = 2, .aggressive = 1}));

  ContentSettingsForOneType cosmetic;
  // Off: counted once, its first-party rule not at all.
  cosmetic.push_back(Rule("*://off.example/*", "*", 1));
  cosmetic.push_back(Rule("*://off.example/*", "https://firstParty/*", 1));
  // Aggressive and standard by their first-party rule.
  cosmetic.push_back(Rule("*://agg.example/*", "*", 2));
  cosmetic.push_back(Rule("*://agg.example/*", "https://firstParty/*", 2));
  cosmetic.push_back(Rule("*://std.example/*", "*", 2));
  // A first-party 1 counts as standard and not as allow, because only the site-wide rule can add
  // to allow.
  cosmetic.push_back(Rule("*://std.example/*", "https://firstParty/*", 1));
  // A first-party rule without a site-wide rule is not counted.
  cosmetic.push_back(Rule("*://lone.example/*", "https://firstParty/*", 2));
  cosmetic.push_back(Rule("*", "*", 2));
  cosmetic.push_back(Rule("*", "https://firstParty/*", 2));
  // off gives the one allow, agg the one aggressive and std the one standard. lone and the two
  // all-hosts rules add nothing, though each of them holds 2.
  EXPECT_EQ(GetFirstPartySettingCountsFromRules(cosmetic),
            (SettingCounts{.allow = 1, .standard = 1, .aggressive = 1}));
}

}  // namespace
}  // namespace content_settings
