/*
 * Checks the shield setters and getters against a real settings map backed by in-memory
 * preferences, so a level written for one URL travels through pattern building and storage before
 * it is read back. Two kinds of check alternate: the getters show the level a site ends up with,
 * and the fixture's raw lookup shows which pattern pairs were written to get there. Within a test
 * the steps share one map and build on each other, so reordering calls changes what later
 * expectations mean. Log output, the exception list and the incognito map are set up just by the
 * tests that need them.
 */
#include "components/talvex_shields/browser/zelko_shields_util.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko_shields {
namespace {

using Type = ContentSettingsType;

// The log handler is a plain function pointer and cannot capture a local, so the test lends it a
// vector through this global. Null means that nothing is being collected; it must go back to null
// before the vector goes out of scope.
std::vector<std::string>* g_errors = nullptr;

// Takes error messages out of the log and into the collecting vector, so that a test can compare
// their exact text. Returning true tells the logging library that the message has been dealt with
// and needs no further output.
bool CaptureErrors(logging::LogSeverity severity,
                   const char* file,
                   int line,
                   const std::string& message) {
  if (g_errors && severity >= logging::LOGGING_ERROR) {
    g_errors->push_back(message);
    return true;
  }
  // Anything below ERROR, or any message while no vector is lent, goes on to normal logging.
  return false;
}

// A component delegate that does nothing: the exception list is handed
// its files directly.
class NullComponentDelegate
    : public zelko_component_updater::ZelkoComponent::Delegate {
 public:
  // The ready callback is dropped, so no component ever reports itself ready through this
  // delegate; a test has to call OnComponentReady itself.
  void Register(const std::string&,
                const std::string&,
                base::OnceClosure,
                zelko_component_updater::ZelkoComponent::ReadyCallback) override {}
  bool Unregister(const std::string&) override { return false; }
  void OnDemandUpdate(const std::string&) override {}
  void AddObserver(
      zelko_component_updater::ZelkoComponent::ComponentObserver*) override {}
  void RemoveObserver(
      zelko_component_updater::ZelkoComponent::ComponentObserver*) override {}
  // Hands out the test's own sequence. Work posted to it waits until the TaskEnvironment is run,
  // which makes RunUntilIdle enough to finish it. It needs a live TaskEnvironment on the thread.
  scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() override {
    return base::SequencedTaskRunner::GetCurrentDefault();
  }
  const std::string& locale() const override { return locale_; }
  PrefService* local_state() override { return nullptr; }

 private:
  // A member because locale() returns a reference, which must stay valid after the call.
  std::string locale_ = "en-US";
};

// Holds a regular profile's map, its preferences and its cookie settings, plus an incognito map
// for tests that ask for one. Construction goes from preferences to map to cookie settings, since
// each is built on the one before, and teardown goes the other way.
class ZelkoShieldsUtilTest : public testing::Test {
 protected:
  ZelkoShieldsUtilTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    // Preferences have to be registered before the map and the cookie settings are built, because
    // both read them from the start.
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    RegisterShieldsP3AProfilePrefs(registry.get());
    profile_prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    // Usage statistics are split over two stores: one set of preferences belongs to the profile,
    // this one to local state, which brings its own registry.
    RegisterShieldsP3ALocalStatePrefs(local_state_.registry());
    // The first flag is the off-the-record one: false here, true for the map built in incognito().
    map_ = std::make_unique<HostContentSettingsMap>(profile_prefs_.get(), false,
                                                    true, false);
    cookie_settings_ = std::make_unique<content_settings::CookieSettings>(
        map_.get(), profile_prefs_.get(), false);
  }
  ~ZelkoShieldsUtilTest() override {
    // The cookie settings work on the map, so they are shut down before it. Both maps must in turn
    // be shut down before their destructors run.
    cookie_settings_->Shutdown();
    if (incognito_) {
      incognito_->ShutdownOnUIThread();
    }
    map_->ShutdownOnUIThread();
  }

  HostContentSettingsMap* map() { return map_.get(); }
  // Built on first use over the same preferences as the regular map, so it sees what the regular
  // profile has stored. Later calls return the same map, so rules written to it last for the whole
  // test.
  HostContentSettingsMap* incognito() {
    if (!incognito_) {
      incognito_ = std::make_unique<HostContentSettingsMap>(
          profile_prefs_.get(), true, true, false);
    }
    return incognito_.get();
  }

  // The stored setting of a pattern pair (DEFAULT when there is none).
  ContentSetting Stored(Type type,
                        const std::string& primary,
                        const std::string& secondary) {
    ContentSettingsPattern p = ContentSettingsPattern::FromString(primary);
    ContentSettingsPattern s = ContentSettingsPattern::FromString(secondary);
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(type)) {
      // Other providers, such as the one supplying built-in defaults, are skipped, so DEFAULT from
      // this helper means that nothing was written for the pair. It looks at the regular map, not
      // the incognito one.
      if (rule.source == content_settings::ProviderType::kPrefProvider &&
          rule.primary_pattern == p && rule.secondary_pattern == s) {
        return rule.GetContentSetting();
      }
    }
    return CONTENT_SETTING_DEFAULT;
  }

  // Declared first and therefore destroyed last, so the sequence outlives everything that may post
  // to it or check it.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple local_state_;
  // Must stay above the maps and the cookie settings: members are destroyed in reverse order, and
  // those hold raw pointers to these preferences.
  std::unique_ptr<TestingPrefServiceSimple> profile_prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  std::unique_ptr<HostContentSettingsMap> incognito_;
  std::unique_ptr<content_settings::CookieSettings> cookie_settings_;
};

// Pins the text and number of the levels in both directions, since they are shared between
// subsystems.
TEST(ZelkoShieldsControlTypeTest, StringForms) {
  struct Case {
    ControlType type;
    const char* text;
  } cases[] = {{ALLOW, "allow"},
               {BLOCK, "block"},
               {BLOCK_THIRD_PARTY, "block_third_party"},
               {DEFAULT, "default"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ControlTypeToString(c.type), c.text);
    EXPECT_EQ(ControlTypeFromString(c.text), c.type);
  }
  EXPECT_EQ(static_cast<int>(ALLOW), 0);
  EXPECT_EQ(static_cast<int>(DEFAULT), 3);
  // The enum has int as its fixed underlying type, so casting 7 to it is well defined and reaches
  // the fallback for unknown numbers.
  EXPECT_EQ(ControlTypeToString(static_cast<ControlType>(7)), "invalid");
  // Matching is case-sensitive: "Block" is not "block" and falls back to DEFAULT, as the empty
  // text does.
  EXPECT_EQ(ControlTypeFromString("Block"), DEFAULT);
  EXPECT_EQ(ControlTypeFromString(""), DEFAULT);
}

TEST(ZelkoShieldsPatternTest, SitePatterns) {
  EXPECT_EQ(GetPatternFromURL(GURL()), ContentSettingsPattern::Wildcard());
  // Scheme, port and path are dropped and the full host is kept, so one rule covers http and https
  // on every port of that host.
  EXPECT_EQ(GetPatternFromURL(GURL("https://www.example.co.uk:8443/a")).ToString(),
            "*://www.example.co.uk/*");
  // "co.uk" is a public suffix, so the registrable domain is example.co.uk and not co.uk; a wrong
  // answer here would spread one site's rule over unrelated sites.
  EXPECT_EQ(GetDomainPatternFromURL(GURL("https://www.example.co.uk/a")).ToString(),
            "*://[*.]example.co.uk/*");
  // No registrable domain: the host pattern.
  EXPECT_EQ(GetDomainPatternFromURL(GURL("http://192.168.1.1/")).ToString(),
            "*://192.168.1.1/*");
  // A single-label host has no registrable domain either, so it takes the same fallback as the IP
  // address.
  EXPECT_EQ(GetDomainPatternFromURL(GURL("http://localhost/")).ToString(),
            "*://localhost/*");
  EXPECT_EQ(GetDomainPatternFromURL(GURL()), ContentSettingsPattern::Wildcard());
  // Malformed input gives an invalid pattern, never a crash.
  EXPECT_FALSE(GetPatternFromURL(GURL("not a url")).IsValid());
  EXPECT_FALSE(GetDomainPatternFromURL(GURL("not a url")).IsValid());
}

TEST_F(ZelkoShieldsUtilTest, ShieldsOnAndOff) {
  SetZelkoShieldsEnabled(map(), false, GURL("https://example.com/x"), &local_state_);
  EXPECT_EQ(Stored(Type::ZELKO_SHIELDS, "*://example.com/*", "*"),
            CONTENT_SETTING_BLOCK);
  // Written through an https URL and read through http on port 8080: the same rule applies. The
  // subdomain is a different host and keeps its shields.
  EXPECT_FALSE(GetZelkoShieldsEnabled(map(), GURL("http://example.com:8080/")));
  EXPECT_TRUE(GetZelkoShieldsEnabled(map(), GURL("https://sub.example.com/")));
  EXPECT_TRUE(GetZelkoShieldsEnabled(map(), GURL()));

  SetZelkoShieldsEnabled(map(), true, GURL("https://example.com/"), &local_state_);
  EXPECT_TRUE(GetZelkoShieldsEnabled(map(), GURL("https://example.com/")));
  // Turning shields back on stores an explicit ALLOW instead of deleting the rule, so the site's
  // choice is kept as its own. Removing it takes ClearZelkoShieldsEnabled.
  EXPECT_EQ(Stored(Type::ZELKO_SHIELDS, "*://example.com/*", "*"),
            CONTENT_SETTING_ALLOW);
  ClearZelkoShieldsEnabled(map(), GURL("https://example.com/"));
  EXPECT_EQ(Stored(Type::ZELKO_SHIELDS, "*://example.com/*", "*"),
            CONTENT_SETTING_DEFAULT);

  // Not for pages other than HTTP(S); never for every site.
  std::vector<std::string> errors;
  g_errors = &errors;
  // The handler is process-wide. It is taken off again below before the local vector dies, so that
  // later log messages do not land in freed memory.
  logging::SetLogMessageHandler(&CaptureErrors);
  SetZelkoShieldsEnabled(map(), false, GURL(), &local_state_);
  // The empty URL is refused with one logged error, because its pattern is the wildcard and would
  // switch shields off everywhere.
  EXPECT_EQ(errors, std::vector<std::string>{"url for shields setting cannot be blank"});
  errors.clear();
  // A file URL and a malformed one are ignored silently, in contrast to the empty URL, which is
  // why the list was cleared first.
  SetZelkoShieldsEnabled(map(), false, GURL("file:///home/a.html"), &local_state_);
  SetZelkoShieldsEnabled(map(), false, GURL("not a url"), &local_state_);
  EXPECT_TRUE(errors.empty());
  logging::SetLogMessageHandler(nullptr);
  g_errors = nullptr;
  EXPECT_TRUE(GetZelkoShieldsEnabled(map(), GURL("https://other.example/")));
  // The clear above removed example.com's rule and the refused calls added none, so the stored
  // dictionary has to be empty again.
  EXPECT_TRUE(
      profile_prefs_->GetDict("profile.content_settings.exceptions.zelkoShields")
          .empty());

  // Shields count as down for schemes other than HTTP(S), whatever the default level is.
  EXPECT_FALSE(GetZelkoShieldsEnabled(map(), GURL("redoze://settings/")));
  EXPECT_FALSE(GetZelkoShieldsEnabled(map(), GURL("redoze-extension://abc/")));
  {
    // With this feature on, extension pages count as shielded, and ads and cosmetic filtering both
    // read as BLOCK although no rule was set for them. The feature list is scoped to the block, so
    // the old state returns after it.
    base::test::ScopedFeatureList features(features::kZelkoExtensionNetworkBlocking);
    EXPECT_TRUE(GetZelkoShieldsEnabled(map(), GURL("redoze-extension://abc/")));
    EXPECT_EQ(GetAdControlType(map(), GURL("redoze-extension://abc/")), BLOCK);
    EXPECT_EQ(GetCosmeticFilteringControlType(map(), GURL("redoze-extension://abc/")),
              BLOCK);
  }
}

// Every level through each setter, for a site and for the default.
TEST_F(ZelkoShieldsUtilTest, SettersAndGettersAcrossLevels) {
  const GURL kSite("https://www.example.com/page");
  const GURL kOther("https://other.example/");
  struct Case {
    const char* shield;
    ControlType set;
    // What the getter returns after `set` was written. It differs from `set` where several levels
    // share one stored form, or where DEFAULT resolves to the level the site inherits.
    ControlType site_reads;
  };
  const Case kAds[] = {{"ads", ALLOW, ALLOW},
                       {"ads", BLOCK, BLOCK},
                       {"ads", BLOCK_THIRD_PARTY, BLOCK},
                       {"ads", DEFAULT, BLOCK}};
  // Rounds overwrite each other's rules, so the last row, DEFAULT, also has to remove what
  // BLOCK_THIRD_PARTY left behind. It still reads as BLOCK, because that is the level without a
  // rule.
  for (const Case& c : kAds) {
    SCOPED_TRACE(ControlTypeToString(c.set));
    SetAdControlType(map(), c.set, kSite, &local_state_);
    EXPECT_EQ(GetAdControlType(map(), kSite), c.site_reads);
    ContentSetting stored = c.set == ALLOW     ? CONTENT_SETTING_ALLOW
                            : c.set == DEFAULT ? CONTENT_SETTING_DEFAULT
                                               : CONTENT_SETTING_BLOCK;
    // One level is written to two content types, ads and trackers, and the two must stay in step.
    EXPECT_EQ(Stored(Type::ZELKO_ADS, "*://www.example.com/*", "*"), stored);
    EXPECT_EQ(Stored(Type::ZELKO_TRACKERS, "*://www.example.com/*", "*"), stored);
  }
  // The empty URL writes an ordinary wildcard rule, which reaches the other site because that has
  // no rule of its own. Removing it with DEFAULT brings back the built-in BLOCK.
  SetAdControlType(map(), ALLOW, GURL(), &local_state_);
  EXPECT_EQ(GetAdControlType(map(), kOther), ALLOW);
  EXPECT_EQ(Stored(Type::ZELKO_ADS, "*", "*"), CONTENT_SETTING_ALLOW);
  SetAdControlType(map(), DEFAULT, GURL(), &local_state_);
  EXPECT_EQ(GetAdControlType(map(), kOther), BLOCK);

  // BLOCK_THIRD_PARTY keeps its own form here, unlike for ads, and is also what a site without
  // rules reads.
  const Case kCosmetic[] = {{"cosmetic", ALLOW, ALLOW},
                            {"cosmetic", BLOCK, BLOCK},
                            {"cosmetic", BLOCK_THIRD_PARTY, BLOCK_THIRD_PARTY},
                            {"cosmetic", DEFAULT, BLOCK_THIRD_PARTY}};
  for (const Case& c : kCosmetic) {
    SCOPED_TRACE(ControlTypeToString(c.set));
    SetCosmeticFilteringControlType(map(), c.set, kSite, &local_state_,
                                    profile_prefs_.get());
    EXPECT_EQ(GetCosmeticFilteringControlType(map(), kSite), c.site_reads);
  }
  // DEFAULT removed both rules: the site follows the default again.
  EXPECT_EQ(Stored(Type::ZELKO_COSMETIC_FILTERING, "*://www.example.com/*", "*"),
            CONTENT_SETTING_DEFAULT);
  EXPECT_EQ(Stored(Type::ZELKO_COSMETIC_FILTERING, "*://www.example.com/*",
                   "https://firstParty/*"),
            CONTENT_SETTING_DEFAULT);
  // With the site's rules gone, a strict global default must show through for the site as well as
  // for the empty URL.
  SetCosmeticFilteringControlType(map(), BLOCK, GURL(), &local_state_,
                                  profile_prefs_.get());
  EXPECT_EQ(GetCosmeticFilteringControlType(map(), kSite), BLOCK);
  EXPECT_EQ(GetCosmeticFilteringControlType(map(), GURL()), BLOCK);
  // Standard takes two rules: BLOCK in general plus ALLOW for the first-party marker pattern.
  // Under the strict default set above, the ALLOW rule is what keeps the site from reading as
  // BLOCK.
  SetCosmeticFilteringControlType(map(), BLOCK_THIRD_PARTY, kSite, &local_state_,
                                  profile_prefs_.get());
  EXPECT_EQ(Stored(Type::ZELKO_COSMETIC_FILTERING, "*://www.example.com/*", "*"),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(Stored(Type::ZELKO_COSMETIC_FILTERING, "*://www.example.com/*",
                   "https://firstParty/*"),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(GetCosmeticFilteringControlType(map(), kSite), BLOCK_THIRD_PARTY);

  // Standard has two names on the way in, BLOCK_THIRD_PARTY and DEFAULT, but comes back as DEFAULT
  // alone.
  const Case kFingerprinting[] = {{"fp", ALLOW, ALLOW},
                                  {"fp", BLOCK, BLOCK},
                                  {"fp", BLOCK_THIRD_PARTY, DEFAULT},
                                  {"fp", DEFAULT, DEFAULT}};
  for (const Case& c : kFingerprinting) {
    SCOPED_TRACE(ControlTypeToString(c.set));
    SetFingerprintingControlType(map(), c.set, kSite, &local_state_,
                                 profile_prefs_.get());
    EXPECT_EQ(GetFingerprintingControlType(map(), kSite), c.site_reads);
  }
  // Standard is stored, so the site stays standard under a strict default.
  EXPECT_EQ(Stored(Type::ZELKO_FINGERPRINTING_V2, "*://www.example.com/*", "*"),
            CONTENT_SETTING_ASK);
  // Tightening the global level moves the site that has no rule to BLOCK, while the site with a
  // stored ASK keeps standard.
  SetFingerprintingControlType(map(), BLOCK, GURL(), &local_state_,
                               profile_prefs_.get());
  EXPECT_EQ(GetFingerprintingControlType(map(), GURL()), BLOCK);
  EXPECT_EQ(GetFingerprintingControlType(map(), kOther), BLOCK);
  EXPECT_EQ(GetFingerprintingControlType(map(), kSite), DEFAULT);

  // For HTTPS upgrades standard comes back as BLOCK_THIRD_PARTY, not as DEFAULT as it does for
  // fingerprinting. The last row gives the same answer because standard is also the level without
  // a rule.
  const Case kHttps[] = {{"https", ALLOW, ALLOW},
                         {"https", BLOCK, BLOCK},
                         {"https", BLOCK_THIRD_PARTY, BLOCK_THIRD_PARTY},
                         {"https", DEFAULT, BLOCK_THIRD_PARTY}};
  for (const Case& c : kHttps) {
    SCOPED_TRACE(ControlTypeToString(c.set));
    SetHttpsUpgradeControlType(map(), c.set, kSite, &local_state_);
    EXPECT_EQ(GetHttpsUpgradeControlType(map(), kSite), c.site_reads);
  }
  // A URL that is not HTTP(S) reads as ALLOW, meaning no upgrade.
  EXPECT_EQ(GetHttpsUpgradeControlType(map(), GURL("ftp://example.com/")), ALLOW);

  // DEFAULT does not hand the site back to the global level here: the site reads as blocked, while
  // the untouched site below has its scripts allowed.
  for (ControlType type : {ALLOW, BLOCK, BLOCK_THIRD_PARTY, DEFAULT}) {
    SetNoScriptControlType(map(), type, kSite, &local_state_);
    EXPECT_EQ(GetNoScriptEnabled(map(), kSite), type != ALLOW);
  }
  EXPECT_FALSE(GetNoScriptEnabled(map(), kOther));

  // Forgetting first-party storage covers the registrable domain.
  SetForgetFirstPartyStorageEnabled(map(), true, kSite, &local_state_);
  EXPECT_TRUE(GetForgetFirstPartyStorageEnabled(map(), GURL("https://example.com/")));
  EXPECT_TRUE(GetForgetFirstPartyStorageEnabled(map(), GURL("http://a.b.example.com/")));
  EXPECT_FALSE(GetForgetFirstPartyStorageEnabled(map(), kOther));
  SetForgetFirstPartyStorageEnabled(map(), false, kSite, &local_state_);
  EXPECT_FALSE(GetForgetFirstPartyStorageEnabled(map(), GURL("https://example.com/")));
  // The stored setting says "remember", the opposite of the argument: enable = false is kept as
  // ALLOW.
  EXPECT_EQ(Stored(Type::ZELKO_REMEMBER_1P_STORAGE, "*://[*.]example.com/*", "*"),
            CONTENT_SETTING_ALLOW);
}

TEST_F(ZelkoShieldsUtilTest, CookieLevelsAndTheirPatternPairs) {
  const GURL kSub("https://sub.example.com/");
  SetCookieControlType(map(), profile_prefs_.get(), BLOCK_THIRD_PARTY, kSub,
                       &local_state_);
  // In cookie rules the site being visited is the secondary pattern, and the primary one is whose
  // cookies are concerned. "*" with BLOCK thus covers cookies from everywhere on this site.
  EXPECT_EQ(Stored(Type::ZELKO_COOKIES, "*", "*://sub.example.com/*"),
            CONTENT_SETTING_BLOCK);
  // The exception for the site's own cookies spans the registrable domain, so pages on
  // sub.example.com may still use cookies of example.com and its other subdomains.
  EXPECT_EQ(Stored(Type::ZELKO_COOKIES, "*://[*.]example.com/*",
                   "*://sub.example.com/*"),
            CONTENT_SETTING_ALLOW);
  // Exactly these two rules and no leftover third; the referrer rule checked next belongs to
  // another content type.
  EXPECT_EQ(map()->GetSettingsForOneType(Type::ZELKO_COOKIES).size(), 2u);
  EXPECT_EQ(Stored(Type::ZELKO_REFERRERS, "*://sub.example.com/*", "*"),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(GetCookieControlType(map(), cookie_settings_.get(), kSub),
            BLOCK_THIRD_PARTY);

  // For every level, the two cookie rules and the referrer rule written along with them. DEFAULT
  // in a column means that the rule must be absent.
  struct Case {
    ControlType set;
    ContentSetting third_party_rule;
    ContentSetting first_party_rule;
    ContentSetting referrers;
  } cases[] = {
      {ALLOW, CONTENT_SETTING_ALLOW, CONTENT_SETTING_DEFAULT, CONTENT_SETTING_ALLOW},
      {BLOCK, CONTENT_SETTING_BLOCK, CONTENT_SETTING_DEFAULT, CONTENT_SETTING_BLOCK},
      {BLOCK_THIRD_PARTY, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ALLOW,
       CONTENT_SETTING_BLOCK},
  };
  // The site starts with both BLOCK_THIRD_PARTY rules from above, so the ALLOW row also proves
  // that the first-party exception is removed on a change of level. If it stayed behind, the
  // following BLOCK would read as BLOCK_THIRD_PARTY.
  for (const Case& c : cases) {
    SCOPED_TRACE(ControlTypeToString(c.set));
    SetCookieControlType(map(), profile_prefs_.get(), c.set, kSub, &local_state_);
    EXPECT_EQ(GetCookieControlType(map(), cookie_settings_.get(), kSub), c.set);
    EXPECT_EQ(Stored(Type::ZELKO_COOKIES, "*", "*://sub.example.com/*"),
              c.third_party_rule);
    EXPECT_EQ(Stored(Type::ZELKO_COOKIES, "*://[*.]example.com/*",
                     "*://sub.example.com/*"),
              c.first_party_rule);
    EXPECT_EQ(Stored(Type::ZELKO_REFERRERS, "*://sub.example.com/*", "*"),
              c.referrers);
  }
  // The loop ended on BLOCK_THIRD_PARTY, which blocks referrers; going to ALLOW must lift that
  // along with the cookie block.
  EXPECT_FALSE(AreReferrersAllowed(map(), kSub));
  SetCookieControlType(map(), profile_prefs_.get(), ALLOW, kSub, &local_state_);
  EXPECT_TRUE(AreReferrersAllowed(map(), kSub));

  // DEFAULT is not accepted for a site: only the referrer rule goes.
  SetCookieControlType(map(), profile_prefs_.get(), DEFAULT, kSub, &local_state_);
  EXPECT_EQ(Stored(Type::ZELKO_REFERRERS, "*://sub.example.com/*", "*"),
            CONTENT_SETTING_DEFAULT);
  EXPECT_EQ(Stored(Type::ZELKO_COOKIES, "*", "*://sub.example.com/*"),
            CONTENT_SETTING_ALLOW);

  // A site without a registrable domain keeps one pattern for both.
  SetCookieControlType(map(), profile_prefs_.get(), BLOCK_THIRD_PARTY,
                       GURL("http://192.168.0.7/"), &local_state_);
  // With no registrable domain to widen to, the exception's primary pattern falls back to the
  // host, so the same address stands on both sides.
  EXPECT_EQ(Stored(Type::ZELKO_COOKIES, "*://192.168.0.7/*", "*://192.168.0.7/*"),
            CONTENT_SETTING_ALLOW);
}

TEST_F(ZelkoShieldsUtilTest, GlobalCookieLevelsAreThePlatformsCookieSettings) {
  const GURL kSite("https://news.example/");
  const char* kMode = content_settings::kCookieControlsMode;
  // The global level is spread over two places, the default cookie setting and the controls mode.
  // As the rows show, mode 1 with cookies allowed reads as BLOCK_THIRD_PARTY, and mode 0 as ALLOW.
  struct Case {
    ControlType set;
    ContentSetting cookies_default;
    int mode;
  } cases[] = {
      {BLOCK_THIRD_PARTY, CONTENT_SETTING_ALLOW, 1},
      {ALLOW, CONTENT_SETTING_ALLOW, 0},
      // Blocking all leaves the mode as it was.
      {BLOCK, CONTENT_SETTING_BLOCK, 0},
  };
  // Row order matters: ALLOW sets the mode to 0 just before BLOCK, which is why the BLOCK row
  // expects 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(ControlTypeToString(c.set));
    SetCookieControlType(map(), profile_prefs_.get(), c.set, GURL(), &local_state_);
    EXPECT_EQ(map()->GetDefaultContentSetting(Type::COOKIES), c.cookies_default);
    EXPECT_EQ(profile_prefs_->GetInteger(kMode), c.mode);
    // A site without rules and the empty URL must agree, since both resolve to the global level.
    EXPECT_EQ(GetCookieControlType(map(), cookie_settings_.get(), kSite), c.set);
    EXPECT_EQ(GetCookieControlType(map(), cookie_settings_.get(), GURL()), c.set);
  }
  // Puts the mode at a value that differs from what the loop left, so that a write by the DEFAULT
  // call would show. Cookies stay at BLOCK from the last row.
  profile_prefs_->SetInteger(kMode, 1);
  SetCookieControlType(map(), profile_prefs_.get(), DEFAULT, GURL(), &local_state_);
  EXPECT_EQ(map()->GetDefaultContentSetting(Type::COOKIES), CONTENT_SETTING_BLOCK);
  EXPECT_EQ(profile_prefs_->GetInteger(kMode), 1);
  // A site's own rules win over the defaults.
  SetCookieControlType(map(), profile_prefs_.get(), ALLOW, kSite, &local_state_);
  // The global default still blocks all cookies at this point, so ALLOW can come from the site's
  // rule alone.
  EXPECT_EQ(GetCookieControlType(map(), cookie_settings_.get(), kSite), ALLOW);
}

TEST_F(ZelkoShieldsUtilTest, HttpsUpgradeForgetsPlainHttpDecisions) {
  // Records a decision to allow plain HTTP for a host. The value is an empty dictionary, because
  // the mere presence of a value is what http_allowed tests.
  auto allow_http = [&](const char* url) {
    map()->SetWebsiteSettingDefaultScope(GURL(url), GURL(), Type::HTTP_ALLOWED,
                                         base::Value(base::Value::Dict()));
  };
  auto http_allowed = [&](const char* url) {
    return !map()->GetWebsiteSetting(GURL(url), GURL(), Type::HTTP_ALLOWED).is_none();
  };
  allow_http("https://example.com/");
  allow_http("https://other.example/");
  // An ftp URL must leave everything alone: the recorded decision survives, and the http URL of
  // the same host still reads as standard.
  SetHttpsUpgradeControlType(map(), BLOCK, GURL("ftp://example.com/"), &local_state_);
  EXPECT_TRUE(http_allowed("https://example.com/"));
  EXPECT_EQ(GetHttpsUpgradeControlType(map(), GURL("http://example.com/")),
            BLOCK_THIRD_PARTY);

  // The decision was recorded under the https URL and is dropped by a call with an http URL and a
  // path: the host decides. The other host keeps its decision until the empty URL clears them all.
  SetHttpsUpgradeControlType(map(), BLOCK, GURL("http://example.com/a"), &local_state_);
  EXPECT_FALSE(http_allowed("https://example.com/"));
  EXPECT_TRUE(http_allowed("https://other.example/"));
  EXPECT_EQ(Stored(Type::ZELKO_HTTPS_UPGRADE, "*://example.com/*", "*"),
            CONTENT_SETTING_BLOCK);

  // Even ALLOW, which turns upgrades off, forgets the decisions, so the clearing does not depend
  // on the level chosen.
  SetHttpsUpgradeControlType(map(), ALLOW, GURL(), &local_state_);
  EXPECT_FALSE(http_allowed("https://other.example/"));
  EXPECT_EQ(GetHttpsUpgradeControlType(map(), GURL("http://third.example/")), ALLOW);
}

TEST_F(ZelkoShieldsUtilTest, WhenToUpgradeToHttps) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  // The list file goes into a subdirectory "1" of the install directory, where the exception
  // service looks for it.
  ASSERT_TRUE(base::CreateDirectory(temp_dir.GetPath().AppendASCII("1")));
  ASSERT_TRUE(base::WriteFile(temp_dir.GetPath().AppendASCII("1").AppendASCII(
                                  https_upgrade_exceptions::kHttpsUpgradeExceptionsFile),
                              "legacy.example\n"));
  // Declared before the two services, which are built on it and on each other, so that it is
  // destroyed after them.
  NullComponentDelegate delegate;
  https_upgrade_exceptions::LocalDataUpdaterService local_data(&delegate);
  https_upgrade_exceptions::HttpsUpgradeExceptionsService exceptions(&local_data);
  // Stands in for the component updater, as the delegate never reports readiness. Loading the list
  // is finished by running the pending tasks on the next line.
  exceptions.OnComponentReady("id", temp_dir.GetPath(), "{}");
  task_environment_.RunUntilIdle();
  // An assertion rather than an expectation, since every result below that involves the list would
  // mean nothing if it had not loaded.
  ASSERT_TRUE(exceptions.CanUpgradeToHTTPS(GURL("http://modern.example/")));

  const GURL kModern("http://modern.example/");
  const GURL kLegacy("http://legacy.example/");
  // Standard by default: the exception list decides.
  EXPECT_TRUE(ShouldUpgradeToHttps(map(), kModern, &exceptions));
  // legacy.example is on the list, so standard mode leaves it on plain HTTP. Standard does not
  // force HTTPS for any other site either.
  EXPECT_FALSE(ShouldUpgradeToHttps(map(), kLegacy, &exceptions));
  EXPECT_FALSE(ShouldForceHttps(map(), kModern));
  // Without the service nothing is upgraded, even in strict mode.
  SetHttpsUpgradeControlType(map(), BLOCK, kLegacy, &local_state_);
  EXPECT_FALSE(ShouldUpgradeToHttps(map(), kLegacy, nullptr));
  // Strict mode overrides the list: the same host that was refused in standard mode is now
  // upgraded, and plain HTTP may not load there.
  EXPECT_TRUE(ShouldUpgradeToHttps(map(), kLegacy, &exceptions));
  EXPECT_TRUE(ShouldForceHttps(map(), kLegacy));
  // Disabled, shields down, not a web page, or the feature off: no.
  SetHttpsUpgradeControlType(map(), ALLOW, kModern, &local_state_);
  EXPECT_FALSE(ShouldUpgradeToHttps(map(), kModern, &exceptions));
  // The strict rule for this host is still stored; shields being down is enough to cancel both the
  // upgrade and the enforcement.
  SetZelkoShieldsEnabled(map(), false, kLegacy, &local_state_);
  EXPECT_FALSE(ShouldUpgradeToHttps(map(), kLegacy, &exceptions));
  EXPECT_FALSE(ShouldForceHttps(map(), kLegacy));
  EXPECT_FALSE(ShouldUpgradeToHttps(map(), GURL("ftp://x.example/"), &exceptions));
  base::test::ScopedFeatureList features;
  // This host has no rule and is not on the list, so standard mode would upgrade it, as it did
  // modern.example at first. The feature is thus the sole reason for the refusal.
  features.InitAndDisableFeature(features::kHttpsByDefault);
  EXPECT_FALSE(ShouldUpgradeToHttps(map(), GURL("http://third.example/"), &exceptions));
}

TEST_F(ZelkoShieldsUtilTest, DomainBlockLevels) {
  const GURL kSite("https://ads.example/");
  // With no rules, ads are at BLOCK and cosmetic filtering at standard, which gives the middle
  // level.
  EXPECT_EQ(GetDomainBlockLevel(map(), kSite), DomainBlockLevel::EPHEMERAL_STORAGE);
  SetCosmeticFilteringControlType(map(), BLOCK, kSite, &local_state_);
  EXPECT_EQ(GetDomainBlockLevel(map(), kSite), DomainBlockLevel::BLOCK);
  // Cosmetic filtering is still aggressive here, so the result shows that allowing ads alone is
  // enough to turn domain blocking off.
  SetAdControlType(map(), ALLOW, kSite, &local_state_);
  EXPECT_EQ(GetDomainBlockLevel(map(), kSite), DomainBlockLevel::NONE);
  // Ads go back to BLOCK first, so that shields being down is the one cause of the next NONE. In
  // the same way shields come back up before cosmetic filtering is set to ALLOW.
  SetAdControlType(map(), BLOCK, kSite, &local_state_);
  SetZelkoShieldsEnabled(map(), false, kSite, &local_state_);
  EXPECT_EQ(GetDomainBlockLevel(map(), kSite), DomainBlockLevel::NONE);
  SetZelkoShieldsEnabled(map(), true, kSite, &local_state_);
  SetCosmeticFilteringControlType(map(), ALLOW, kSite, &local_state_);
  EXPECT_EQ(GetDomainBlockLevel(map(), kSite), DomainBlockLevel::NONE);

  const GURL kStandard("https://standard.example/");
  {
    base::test::ScopedFeatureList features;
    // Without this feature the standard level has nothing to fall to but NONE; a site without
    // rules would otherwise get EPHEMERAL_STORAGE.
    features.InitAndDisableFeature(features::kZelkoDomainBlock1PES);
    EXPECT_EQ(GetDomainBlockLevel(map(), kStandard), DomainBlockLevel::NONE);
  }
  {
    base::test::ScopedFeatureList features;
    // Shields are up, ads blocked and cosmetic filtering aggressive, which gave BLOCK earlier in
    // this test. The main feature being off outranks all of that.
    features.InitAndDisableFeature(features::kZelkoDomainBlock);
    SetCosmeticFilteringControlType(map(), BLOCK, kSite, &local_state_);
    EXPECT_EQ(GetDomainBlockLevel(map(), kSite), DomainBlockLevel::NONE);
  }
}

TEST_F(ZelkoShieldsUtilTest, MalformedSitesWriteNothing) {
  const GURL kBad("not a url");
  // Counts samples from its construction onwards, so it has to exist before the first setter call.
  base::HistogramTester histograms;
  // ALLOW differs from the default for ads, cosmetic filtering and fingerprinting, so a rule
  // written under a wrong pattern, such as the wildcard, would be a real change of protection.
  SetAdControlType(map(), ALLOW, kBad, &local_state_);
  SetCosmeticFilteringControlType(map(), ALLOW, kBad, &local_state_,
                                  profile_prefs_.get());
  SetFingerprintingControlType(map(), ALLOW, kBad, &local_state_,
                               profile_prefs_.get());
  SetCookieControlType(map(), profile_prefs_.get(), ALLOW, kBad, &local_state_);
  SetNoScriptControlType(map(), ALLOW, kBad, &local_state_);
  SetForgetFirstPartyStorageEnabled(map(), true, kBad, &local_state_);
  ClearZelkoShieldsEnabled(map(), kBad);
  histograms.ExpectTotalCount(kUsageStatusHistogramName, 0);
  size_t rules = 0;
  // The dictionary is absent when no exception was ever written, which counts as zero rules.
  // Otherwise the rules of every content type are added up, so a write to an unexpected type is
  // caught too.
  if (const base::Value::Dict* exceptions =
          profile_prefs_->GetUserPrefValues().FindDictByDottedPath(
              "profile.content_settings.exceptions")) {
    for (const auto [name, type_rules] : *exceptions) {
      rules += type_rules.GetDict().size();
    }
  }
  EXPECT_EQ(rules, 0u);
}

TEST_F(ZelkoShieldsUtilTest, OffTheRecordReadsThroughAndWritesItsOwn) {
  const GURL kSite("https://example.com/");
  // All regular rules are written before incognito() is first called, so the incognito map starts
  // with them in place.
  SetZelkoShieldsEnabled(map(), false, kSite, &local_state_);
  SetFingerprintingControlType(map(), BLOCK, kSite, &local_state_,
                               profile_prefs_.get());
  SetCookieControlType(map(), profile_prefs_.get(), BLOCK, kSite, &local_state_);
  SetHttpsUpgradeControlType(map(), ALLOW, kSite, &local_state_);
  // The incognito map needs its own cookie settings with the incognito flag set. As the fixture
  // does not know about them, the test shuts them down itself at the end, before the map goes.
  content_settings::CookieSettings incognito_cookies(incognito(),
                                                     profile_prefs_.get(), true);

  // Read through.
  EXPECT_FALSE(GetZelkoShieldsEnabled(incognito(), kSite));
  EXPECT_EQ(GetFingerprintingControlType(incognito(), kSite), BLOCK);
  EXPECT_EQ(GetCookieControlType(incognito(), &incognito_cookies, kSite), BLOCK);
  // HTTPS upgrades are inherited only where they are stricter.
  EXPECT_EQ(GetHttpsUpgradeControlType(incognito(), kSite), BLOCK_THIRD_PARTY);

  // Written to the incognito profile only, and without statistics.
  base::HistogramTester histograms;
  // Taken after the regular writes, so any difference at the end comes from the incognito calls.
  base::Value::Dict stored = profile_prefs_->GetUserPrefValues().Clone();
  SetZelkoShieldsEnabled(incognito(), true, kSite, nullptr);
  // Preferences are passed in on purpose: for an incognito map the setters must record nothing
  // even when they could.
  SetFingerprintingControlType(incognito(), ALLOW, kSite, &local_state_,
                               profile_prefs_.get());
  SetCosmeticFilteringControlType(incognito(), BLOCK, GURL("https://other.example/"),
                                  &local_state_, profile_prefs_.get());
  EXPECT_TRUE(GetZelkoShieldsEnabled(incognito(), kSite));
  EXPECT_EQ(GetFingerprintingControlType(incognito(), kSite), ALLOW);
  EXPECT_EQ(GetCosmeticFilteringControlType(incognito(), GURL("https://other.example/")),
            BLOCK);
  // The regular profile still has shields down and strict fingerprinting for this site, and the
  // other site stays at the standard cosmetic level: nothing flowed back.
  EXPECT_FALSE(GetZelkoShieldsEnabled(map(), kSite));
  EXPECT_EQ(GetFingerprintingControlType(map(), kSite), BLOCK);
  EXPECT_EQ(GetCosmeticFilteringControlType(map(), GURL("https://other.example/")),
            BLOCK_THIRD_PARTY);
  // Compares every user-set value of the profile, which also covers statistics kept there, not
  // just content settings.
  EXPECT_EQ(profile_prefs_->GetUserPrefValues(), stored);
  histograms.ExpectTotalCount(kDomainAdsSettingsAboveHistogramName, 0);
  histograms.ExpectTotalCount(kDomainFPSettingsAboveHistogramName, 0);
  incognito_cookies.Shutdown();
}

TEST_F(ZelkoShieldsUtilTest, RuleCounts) {
  // No preferences are passed, so these calls write rules and record no statistics.
  SetFingerprintingControlType(map(), ALLOW, GURL("https://a.example/"));
  SetFingerprintingControlType(map(), DEFAULT, GURL("https://b.example/"));
  SetFingerprintingControlType(map(), BLOCK, GURL("https://c.example/"));
  SetFingerprintingControlType(map(), BLOCK, GURL());
  // The global BLOCK is not a site: with it, aggressive would be 2 instead of 1.
  EXPECT_EQ(CountFingerprintingRules(map()),
            (content_settings::SettingCounts{.allow = 1, .standard = 1, .aggressive = 1}));
  SetCosmeticFilteringControlType(map(), ALLOW, GURL("https://a.example/"));
  SetCosmeticFilteringControlType(map(), BLOCK_THIRD_PARTY, GURL("https://b.example/"));
  SetCosmeticFilteringControlType(map(), BLOCK, GURL("https://c.example/"));
  SetCosmeticFilteringControlType(map(), BLOCK, GURL("https://d.example/"));
  SetCosmeticFilteringControlType(map(), BLOCK, GURL());
  // c.example and d.example make 2 aggressive sites, the global rule again left out. b.example is
  // stored as a pair of rules but counts once, as standard.
  EXPECT_EQ(CountCosmeticFilteringRules(map()),
            (content_settings::SettingCounts{.allow = 1, .standard = 1, .aggressive = 2}));
}

}  // namespace
}  // namespace zelko_shields
