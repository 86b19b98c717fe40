/*
 * Tests the preference functions against an in-memory TestingPrefServiceSimple. Each test gets a
 * fresh fixture whose constructor registers the defaults, then overrides some as user or managed
 * values and checks the derived answers: protection level, reporting, policy management and
 * allowlist matches.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

class SafeBrowsingPrefsTest : public testing::Test {
 protected:
  // Registration comes before the test body, so tests can rely on the defaults being there.
  SafeBrowsingPrefsTest() { RegisterProfilePrefs(prefs_.registry()); }
  void Set(const char* name, bool value) { prefs_.SetUserPref(name, base::Value(value)); }
  TestingPrefServiceSimple prefs_;
};

TEST_F(SafeBrowsingPrefsTest, TheLevelsFollowTheCombinationRules) {
  struct Case {
    bool enabled, enhanced, scout;
    SafeBrowsingState state;
    bool extended;
  } cases[] = {
      {false, true, true, SafeBrowsingState::kNoSafeBrowsing, false},
      {true, false, true, SafeBrowsingState::kStandardProtection, true},
      {true, true, false, SafeBrowsingState::kEnhancedProtection, true},
      {true, false, false, SafeBrowsingState::kStandardProtection, false},
  };
  // The cases share one store, so each sets all three preferences and nothing carries over from
  // the case before.
  for (const Case& c : cases) {
    Set(prefs::kSafeBrowsingEnabled, c.enabled);
    Set(prefs::kSafeBrowsingEnhanced, c.enhanced);
    Set(prefs::kSafeBrowsingScoutReportingEnabled, c.scout);
    EXPECT_EQ(c.state, GetSafeBrowsingState(prefs_));
    EXPECT_EQ(c.extended, IsExtendedReportingEnabled(prefs_));
    EXPECT_EQ(c.extended ? ExtendedReportingLevel::kScout : ExtendedReportingLevel::kOff,
              GetExtendedReportingLevel(prefs_));
  }
  EXPECT_FALSE(IsSafeBrowsingPolicyManaged(prefs_));
  // The managed value is false, which is also the default: what counts is that policy set it, not
  // what it says.
  prefs_.SetManagedPref(prefs::kSafeBrowsingEnhanced, base::Value(false));
  EXPECT_TRUE(IsSafeBrowsingPolicyManaged(prefs_));
}

// A damaged store must not end the process: the value reads as the default.
TEST_F(SafeBrowsingPrefsTest, ANonBooleanValueReadsAsTheDefault) {
  prefs_.SetUserPref(prefs::kSafeBrowsingEnabled, base::Value("yes"));
  // Neither value is a boolean, so the defaults true and false apply, and together they give
  // standard protection.
  prefs_.SetUserPref(prefs::kSafeBrowsingEnhanced, base::Value(7));
  EXPECT_TRUE(GetBooleanPref(prefs_, prefs::kSafeBrowsingEnabled));
  EXPECT_EQ(SafeBrowsingState::kStandardProtection, GetSafeBrowsingState(prefs_));
  // An unregistered name has no default either and ends up as false.
  EXPECT_FALSE(GetBooleanPref(prefs_, "safebrowsing.not_registered"));
}

TEST_F(SafeBrowsingPrefsTest, TheAllowlistMatchesDomainsAndTheirSubdomainsOnly) {
  // Nothing has been set yet, so the preference still has its default value and no URL can match.
  EXPECT_FALSE(IsUrlAllowlistedByPolicy(GURL("https://corp.test/"), prefs_));
  base::Value::List domains;
  domains.Append("corp.test");
  // GURL lowercases hosts, so this entry never equals "upper.test"; the empty entry after it must
  // not match every host.
  domains.Append("Upper.test");
  domains.Append("");
  prefs_.SetManagedPref(prefs::kSafeBrowsingAllowlistDomains, base::Value(std::move(domains)));
  struct Case {
    const char* url;
    bool allowlisted;
  } cases[] = {
      {"https://corp.test/", true},       {"https://intra.corp.test/x", true},
      {"https://corp.test./", true},      {"https://evilcorp.test/", false},
      {"https://upper.test/", false},     {"not a url", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.allowlisted, IsUrlAllowlistedByPolicy(GURL(c.url), prefs_)) << c.url;
  }
  // The accessor returns the entries unfiltered, including those that can never match.
  EXPECT_EQ((std::vector<std::string>{"corp.test", "Upper.test", ""}),
            GetSafeBrowsingAllowlistDomainsPref(prefs_));
}

}  // namespace
}  // namespace talvex_safe_browsing
