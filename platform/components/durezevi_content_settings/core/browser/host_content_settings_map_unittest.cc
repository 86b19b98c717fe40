/*
 * Runs HostContentSettingsMap against an in-memory preference service, with its own providers
 * behind it. Rules go in through the map or straight into the preferences, and come out through
 * the map's reads, the stored dictionaries, observer calls or histograms. A test can build several
 * maps over one store: one after another they act as a restart, side by side as a regular profile
 * and its off-the-record one. Maps are locals of the test bodies, so they are gone before the
 * fixture's preferences.
 */
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/json/json_reader.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/browser/content_settings_policy_provider.h"
#include "components/durezevi_content_settings/core/browser/content_settings_pref_provider.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using content_settings::SettingInfo;

// The exceptions preference of the cookies type, read and written directly where a test must see
// or control what is stored rather than what the map answers.
constexpr char kCookiesExceptions[] = "profile.content_settings.exceptions.cookies";

// Keeps every notification in arrival order, duplicates included, so a test can compare the whole
// sequence at once. Patterns are stored as strings, which makes the expected values plain
// literals.
class RecordingObserver : public content_settings::Observer {
 public:
  void OnContentSettingChanged(const ContentSettingsPattern& primary,
                               const ContentSettingsPattern& secondary,
                               ContentSettingsType type) override {
    changes.emplace_back(primary.ToString(), secondary.ToString(), type);
  }
  std::vector<std::tuple<std::string, std::string, ContentSettingsType>> changes;
};

class HostContentSettingsMapTest : public testing::Test {
 protected:
  // The preferences have to be registered before the first map is built, because the preference
  // service does not accept reads or writes of unregistered names.
  HostContentSettingsMapTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    HostContentSettingsMap::RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
  }

  // Every call makes a new map over the same prefs_, so whatever a second map knows of an earlier
  // one's rules came through the stored preferences. With restore_session false, each construction
  // counts as the start of a new session.
  std::unique_ptr<HostContentSettingsMap> MakeMap(bool off_the_record = false) {
    return std::make_unique<HostContentSettingsMap>(
        prefs_.get(), off_the_record, /*store_last_modified=*/true,
        /*restore_session=*/false);
  }

  // Text that does not parse gives an invalid pattern instead of failing here;
  // RefusedWritesChangeNothing relies on that.
  static ContentSettingsPattern P(const char* text) {
    return ContentSettingsPattern::FromString(text);
  }

  // Mock time lets FastForwardBy carry a rule past its lifetime without waiting. Declared before
  // prefs_, so it is destroyed after it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
};

TEST_F(HostContentSettingsMapTest, DefaultsAndTheMostSpecificRuleWin) {
  auto map = MakeMap();
  const GURL kPage("https://www.example.com/page");
  EXPECT_EQ(map->GetContentSetting(kPage, GURL(), ContentSettingsType::POPUPS),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map->GetDefaultContentSetting(ContentSettingsType::JAVASCRIPT),
            CONTENT_SETTING_ALLOW);

  ASSERT_TRUE(map->SetContentSettingCustomScope(
      P("[*.]example.com"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::JAVASCRIPT, CONTENT_SETTING_BLOCK));
  ASSERT_TRUE(map->SetContentSettingCustomScope(
      P("*://www.example.com/*"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::JAVASCRIPT, CONTENT_SETTING_ALLOW));
  SettingInfo info;
  EXPECT_EQ(map->GetContentSetting(kPage, GURL(), ContentSettingsType::JAVASCRIPT,
                                   &info),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(info.primary_pattern, P("*://www.example.com/*"));
  EXPECT_EQ(info.source, SettingSource::kUser);
  EXPECT_EQ(map->GetContentSetting(GURL("http://mail.example.com/"), GURL(),
                                   ContentSettingsType::JAVASCRIPT),
            CONTENT_SETTING_BLOCK);
  // No exception matches other.org, so the answer is the type's default, and info is overwritten
  // with the default's all-hosts pattern.
  EXPECT_EQ(map->GetContentSetting(GURL("https://other.org/"), GURL(),
                                   ContentSettingsType::JAVASCRIPT, &info),
            CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(info.primary_pattern.MatchesAllHosts());

  // Pages of the browser's own scheme are always allowed.
  map->SetDefaultContentSetting(ContentSettingsType::JAVASCRIPT,
                                CONTENT_SETTING_BLOCK);
  // The default is BLOCK by now, so ALLOW can only come from the allow list. The other.org check
  // below proves that the new default did take effect.
  EXPECT_EQ(map->GetContentSetting(GURL("redoze://settings/"), GURL(),
                                   ContentSettingsType::JAVASCRIPT, &info),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(info.source, SettingSource::kAllowList);
  EXPECT_EQ(map->GetContentSetting(GURL("https://other.org/"), GURL(),
                                   ContentSettingsType::JAVASCRIPT),
            CONTENT_SETTING_BLOCK);
}

TEST_F(HostContentSettingsMapTest, RefusedWritesChangeNothing) {
  auto map = MakeMap();
  // Invalid patterns (parsed from outside input), a value the type does not
  // take, a value of the wrong kind.
  EXPECT_FALSE(map->SetContentSettingCustomScope(
      P("https://exa mple.com"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::COOKIES, CONTENT_SETTING_BLOCK));
  // A default-constructed pattern is invalid and does not mean "any"; a rule without a secondary
  // restriction needs Wildcard().
  EXPECT_FALSE(map->SetContentSettingCustomScope(
      P("*://example.com/*"), ContentSettingsPattern(),
      ContentSettingsType::COOKIES, CONTENT_SETTING_BLOCK));
  // ASK is a real setting, but cookies do not accept it: validity is judged per type.
  EXPECT_FALSE(map->SetContentSettingCustomScope(
      P("*://example.com/*"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::COOKIES, CONTENT_SETTING_ASK));
  // The generic value call is held to the same rule: a string is refused, and so is the integer 77
  // below, which has the right kind but names no setting.
  EXPECT_FALSE(map->SetWebsiteSettingCustomScope(
      P("*://example.com/*"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::COOKIES, base::Value("block")));
  EXPECT_FALSE(map->SetWebsiteSettingCustomScope(
      P("*://example.com/*"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::COOKIES, base::Value(77)));
  // This call returns nothing, so its refusal shows only in the default still being BLOCK
  // afterwards.
  map->SetDefaultContentSetting(ContentSettingsType::POPUPS, CONTENT_SETTING_ASK);
  EXPECT_EQ(map->GetDefaultContentSetting(ContentSettingsType::POPUPS),
            CONTENT_SETTING_BLOCK);
  // The one rule listed is the default itself, so no exception was added.
  EXPECT_TRUE(map->GetSettingsForOneType(ContentSettingsType::COOKIES).size() == 1);
  EXPECT_FALSE(prefs_->HasPrefPath(kCookiesExceptions));
}

TEST_F(HostContentSettingsMapTest, RulesAreStoredAndReadBack) {
  {
    // The inner scope destroys the first map, so the checks after it depend on the preferences
    // alone.
    auto map = MakeMap();
    map->SetContentSettingDefaultScope(GURL("https://example.com/a"), GURL(),
                                       ContentSettingsType::COOKIES,
                                       CONTENT_SETTING_BLOCK);
    map->SetDefaultContentSetting(ContentSettingsType::COOKIES,
                                  CONTENT_SETTING_SESSION_ONLY);
  }
  const base::Value::Dict& stored = prefs_->GetDict(kCookiesExceptions);
  ASSERT_EQ(stored.size(), 1u);
  const base::Value::Dict* entry = stored.FindDict("https://example.com:443,*");
  ASSERT_TRUE(entry);
  // Settings are stored as numbers; 2 is BLOCK.
  EXPECT_EQ(entry->FindInt("setting"), 2);
  EXPECT_TRUE(entry->FindString("last_modified"));
  EXPECT_EQ(prefs_->GetInteger("profile.default_content_setting_values.cookies"),
            CONTENT_SETTING_SESSION_ONLY);

  auto map = MakeMap();
  EXPECT_EQ(map->GetContentSetting(GURL("https://example.com/"), GURL(),
                                   ContentSettingsType::COOKIES),
            CONTENT_SETTING_BLOCK);
  // The rule is tied to https and port 443, so the http page falls through to the stored default,
  // SESSION_ONLY.
  EXPECT_EQ(map->GetContentSetting(GURL("http://example.com/"), GURL(),
                                   ContentSettingsType::COOKIES),
            CONTENT_SETTING_SESSION_ONLY);
  // Removing the rule removes its entry.
  map->SetContentSettingDefaultScope(GURL("https://example.com/a"), GURL(),
                                     ContentSettingsType::COOKIES,
                                     CONTENT_SETTING_DEFAULT);
  EXPECT_TRUE(prefs_->GetDict(kCookiesExceptions).empty());
}

TEST_F(HostContentSettingsMapTest, UnreadableStoredEntriesAreSkippedAndKept) {
  // Only good.example yields a rule. The others fail one by one: a pattern that does not parse, a
  // setting cookies do not accept (3, ASK), a setting that is a string, no setting at all, a value
  // that is not a dictionary, and an expiration already past.
  std::optional<base::Value> stored = base::JSONReader::Read(R"({
    "https://exa mple.com,*": {"setting": 2},
    "*://good.example/*,*": {"setting": 2},
    "*://ask.example/*,*": {"setting": 3},
    "*://text.example/*,*": {"setting": "block"},
    "*://none.example/*,*": {"per_resource": {"ads": 2}},
    "not a dict": 5,
    "*://expired.example/*,*": {"setting": 2, "expiration": "1"}
  })");
  ASSERT_TRUE(stored);
  // A clone goes in so that the original is left to compare with at the end; loading must not
  // rewrite or prune the entries it cannot use.
  prefs_->SetUserPref(kCookiesExceptions, stored->Clone());
  auto map = MakeMap();
  ContentSettingsForOneType rules =
      map->GetSettingsForOneType(ContentSettingsType::COOKIES);
  ASSERT_EQ(rules.size(), 2u);  // The good rule and the default.
  EXPECT_EQ(rules[0].primary_pattern, P("*://good.example/*"));
  EXPECT_EQ(rules[1].source, content_settings::ProviderType::kDefaultProvider);
  // Nothing of the file was lost.
  EXPECT_EQ(prefs_->GetValue(kCookiesExceptions), *stored);
}

// Writing the preference directly stands for a change made by something other than the map. The
// map has to reload its rules and still tell its observers.
TEST_F(HostContentSettingsMapTest, OutsideChangesOfThePreferencesAreHeard) {
  auto map = MakeMap();
  RecordingObserver observer;
  map->AddObserver(&observer);
  prefs_->SetUserPref(kCookiesExceptions, *base::JSONReader::Read(
                                              R"({"*://a.example/*,*": {"setting": 2}})"));
  EXPECT_EQ(map->GetContentSetting(GURL("https://a.example/"), GURL(),
                                   ContentSettingsType::COOKIES),
            CONTENT_SETTING_BLOCK);
  // One preference write gives one notification. Just the type is checked, not which patterns are
  // reported.
  ASSERT_EQ(observer.changes.size(), 1u);
  EXPECT_EQ(std::get<2>(observer.changes[0]), ContentSettingsType::COOKIES);
  // The observer is declared after the map and so destroyed first. The map's list holds plain
  // pointers, so the observer must be removed before it goes.
  map->RemoveObserver(&observer);
}

// A single exception is reported with its own patterns, while a new default and a clear are each
// reported with two wildcards, meaning the whole type.
TEST_F(HostContentSettingsMapTest, ObserversHearEachChangeOnce) {
  auto map = MakeMap();
  RecordingObserver observer;
  map->AddObserver(&observer);
  map->SetContentSettingCustomScope(P("*://a.example/*"),
                                    ContentSettingsPattern::Wildcard(),
                                    ContentSettingsType::POPUPS,
                                    CONTENT_SETTING_ALLOW);
  map->SetDefaultContentSetting(ContentSettingsType::POPUPS,
                                CONTENT_SETTING_ALLOW);
  map->ClearSettingsForOneType(ContentSettingsType::POPUPS);
  using Change = std::tuple<std::string, std::string, ContentSettingsType>;
  EXPECT_EQ(observer.changes,
            (std::vector<Change>{
                {"*://a.example/*", "*", ContentSettingsType::POPUPS},
                {"*", "*", ContentSettingsType::POPUPS},
                {"*", "*", ContentSettingsType::POPUPS},
            }));
  // What remains after the clear is the default, which is always listed as a rule.
  EXPECT_EQ(map->GetSettingsForOneType(ContentSettingsType::POPUPS).size(), 1u);
  map->RemoveObserver(&observer);
}

TEST_F(HostContentSettingsMapTest, OffTheRecordInheritsByTypeAndWritesOnlyItsOwn) {
  auto regular = MakeMap();
  const GURL kSite("https://example.com/");
  // Inherited as is.
  regular->SetContentSettingDefaultScope(kSite, GURL(),
                                         ContentSettingsType::COOKIES,
                                         CONTENT_SETTING_BLOCK);
  // Inherited only when less permissive than the initial default (ASK).
  regular->SetContentSettingDefaultScope(kSite, GURL(),
                                         ContentSettingsType::GEOLOCATION,
                                         CONTENT_SETTING_ALLOW);
  regular->SetContentSettingDefaultScope(GURL("https://blocked.example/"),
                                         GURL(), ContentSettingsType::GEOLOCATION,
                                         CONTENT_SETTING_BLOCK);
  // A website setting that is inherited.
  regular->SetWebsiteSettingDefaultScope(kSite, GURL(),
                                         ContentSettingsType::HTTP_ALLOWED,
                                         base::Value(base::Value::Dict()));

  // Created after the regular rules were written. For geolocation, the regular ALLOW is more
  // permissive than the initial ASK and is held back, leaving ASK, while the BLOCK for
  // blocked.example is stricter and passes.
  auto incognito = MakeMap(/*off_the_record=*/true);
  EXPECT_EQ(incognito->GetContentSetting(kSite, GURL(), ContentSettingsType::COOKIES),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(incognito->GetContentSetting(kSite, GURL(),
                                         ContentSettingsType::GEOLOCATION),
            CONTENT_SETTING_ASK);
  EXPECT_EQ(incognito->GetContentSetting(GURL("https://blocked.example/"), GURL(),
                                         ContentSettingsType::GEOLOCATION),
            CONTENT_SETTING_BLOCK);
  // The stored value is an empty dictionary, which still counts as a value; only none means that
  // no rule was found.
  EXPECT_FALSE(incognito->GetWebsiteSetting(kSite, GURL(),
                                            ContentSettingsType::HTTP_ALLOWED)
                   .is_none());

  // The incognito profile's own rules win there and stay there.
  base::Value::Dict stored_before = prefs_->GetDict(kCookiesExceptions).Clone();
  // The same site and type already have an inherited BLOCK, so this checks that the off-the-record
  // rule hides it without replacing it.
  incognito->SetContentSettingDefaultScope(kSite, GURL(),
                                           ContentSettingsType::COOKIES,
                                           CONTENT_SETTING_ALLOW);
  incognito->SetDefaultContentSetting(ContentSettingsType::POPUPS,
                                      CONTENT_SETTING_ALLOW);
  EXPECT_EQ(incognito->GetContentSetting(kSite, GURL(), ContentSettingsType::COOKIES),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(incognito->GetDefaultContentSetting(ContentSettingsType::POPUPS),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(regular->GetContentSetting(kSite, GURL(), ContentSettingsType::COOKIES),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(regular->GetDefaultContentSetting(ContentSettingsType::POPUPS),
            CONTENT_SETTING_BLOCK);
  // The snapshot was taken before the off-the-record writes, so equality shows that none of them
  // reached the shared preferences.
  EXPECT_EQ(prefs_->GetDict(kCookiesExceptions), stored_before);

  // Its own rules come first, then the inherited ones.
  ContentSettingsForOneType rules =
      incognito->GetSettingsForOneType(ContentSettingsType::COOKIES);
  // The three are the map's own ALLOW, the inherited BLOCK and the default. The incognito flag
  // tells the first two apart.
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_TRUE(rules[0].incognito);
  EXPECT_EQ(rules[0].GetContentSetting(), CONTENT_SETTING_ALLOW);
  EXPECT_FALSE(rules[1].incognito);
  EXPECT_EQ(rules[1].GetContentSetting(), CONTENT_SETTING_BLOCK);

  // Gone with the map.
  incognito.reset();
  // The new map reads the same preferences but none of the previous one's in-memory rules, so the
  // regular BLOCK shows through again.
  auto next_incognito = MakeMap(/*off_the_record=*/true);
  EXPECT_EQ(next_incognito->GetContentSetting(kSite, GURL(),
                                              ContentSettingsType::COOKIES),
            CONTENT_SETTING_BLOCK);
}

TEST_F(HostContentSettingsMapTest, PolicyDefaultsWinEverywhere) {
  auto map = MakeMap();
  // A rule for exactly this site is more specific than any default, yet it loses below: providers
  // are asked in priority order, and specificity only decides within a provider.
  map->SetContentSettingDefaultScope(GURL("https://example.com/"), GURL(),
                                     ContentSettingsType::JAVASCRIPT,
                                     CONTENT_SETTING_ALLOW);
  // Set while the map is alive, so the policy must take effect without building a new map.
  prefs_->SetManagedPref(
      content_settings::PolicyProvider::GetManagedDefaultPrefName("javascript"),
      base::Value(CONTENT_SETTING_BLOCK));
  SettingInfo info;
  EXPECT_EQ(map->GetContentSetting(GURL("https://example.com/"), GURL(),
                                   ContentSettingsType::JAVASCRIPT, &info),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(info.source, SettingSource::kPolicy);
  auto incognito = MakeMap(/*off_the_record=*/true);
  EXPECT_EQ(incognito->GetContentSetting(GURL("https://example.com/"), GURL(),
                                         ContentSettingsType::JAVASCRIPT),
            CONTENT_SETTING_BLOCK);
}

TEST_F(HostContentSettingsMapTest, RulesExpireAndSessionRulesEndWithTheSession) {
  auto map = MakeMap();
  content_settings::ContentSettingConstraints short_lived;
  // The lifetime is one hour; the two-hour jump further down takes the rule past it.
  short_lived.set_lifetime(base::Hours(1));
  map->SetContentSettingDefaultScope(GURL("https://short.example/"), GURL(),
                                     ContentSettingsType::COOKIES,
                                     CONTENT_SETTING_BLOCK, short_lived);
  content_settings::ContentSettingConstraints session;
  session.set_session_model(content_settings::SessionModel::USER_SESSION);
  map->SetContentSettingDefaultScope(GURL("https://session.example/"), GURL(),
                                     ContentSettingsType::COOKIES,
                                     CONTENT_SETTING_BLOCK, session);
  EXPECT_EQ(map->GetContentSetting(GURL("https://short.example/"), GURL(),
                                   ContentSettingsType::COOKIES),
            CONTENT_SETTING_BLOCK);
  // The filter leaves out the short-lived rule and the default, so just the session rule is
  // counted.
  EXPECT_EQ(map->GetSettingsForOneType(ContentSettingsType::COOKIES,
                                       content_settings::SessionModel::USER_SESSION)
                .size(),
            1u);
  task_environment_.FastForwardBy(base::Hours(2));
  // The expired rule is ignored on reading, and the site gets the cookies default, ALLOW.
  EXPECT_EQ(map->GetContentSetting(GURL("https://short.example/"), GURL(),
                                   ContentSettingsType::COOKIES),
            CONTENT_SETTING_ALLOW);
  map.reset();

  // A restart without session restore drops the session rule.
  auto restarted = MakeMap();
  EXPECT_EQ(restarted->GetContentSetting(GURL("https://session.example/"),
                                         GURL(), ContentSettingsType::COOKIES),
            CONTENT_SETTING_ALLOW);
  // The session rule is removed from storage too, not merely ignored, so a later start cannot
  // bring it back.
  EXPECT_FALSE(prefs_->GetDict(kCookiesExceptions)
                   .contains("https://session.example:443,*"));
}

TEST_F(HostContentSettingsMapTest, ExceptionCountsAreRecorded) {
  auto map = MakeMap();
  map->SetContentSettingDefaultScope(GURL("https://a.example/"), GURL(),
                                     ContentSettingsType::COOKIES,
                                     CONTENT_SETTING_BLOCK);
  map->SetContentSettingDefaultScope(GURL("https://b.example/"), GURL(),
                                     ContentSettingsType::COOKIES,
                                     CONTENT_SETTING_ALLOW);
  // The tester counts only samples recorded after its creation, so it has to exist before the call
  // below.
  base::HistogramTester histograms;
  map->RecordExceptionMetrics();
  // The arguments are the sample, then how often it was recorded: one sample of 2 for the BLOCK
  // and ALLOW rules together. The default is not counted as an exception.
  histograms.ExpectUniqueSample(
      "ContentSettings.RegularProfile.Exceptions.cookies", 2, 1);
  histograms.ExpectUniqueSample(
      "ContentSettings.RegularProfile.Exceptions.cookies.Block", 1, 1);
  // A type without exceptions still records a sample of 0.
  histograms.ExpectUniqueSample(
      "ContentSettings.RegularProfile.Exceptions.popups", 0, 1);
}

TEST_F(HostContentSettingsMapTest, NothingIsAnsweredOrWrittenAfterShutdown) {
  auto map = MakeMap();
  // The map object outlives its shutdown here, so the write must be refused by a map whose
  // providers are already shut down, and its destructor later runs after an explicit shutdown.
  map->ShutdownOnUIThread();
  EXPECT_FALSE(map->SetContentSettingCustomScope(
      P("*://a.example/*"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::COOKIES, CONTENT_SETTING_BLOCK));
  EXPECT_FALSE(prefs_->HasPrefPath(kCookiesExceptions));
}

}  // namespace
