#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"

#include <functional>

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/history/core/browser/history_service.h"
#include "components/talvex_safe_browsing/core/browser/realtime/test/real_time_lookup_test_server.h"
#include "gtest/gtest.h"
#include "base/command_line.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/test/test_content_settings.h"

namespace talvex_safe_browsing {
namespace {

using RTThreatInfo = RTLookupResponse::ThreatInfo;

class VerdictCacheManagerTest : public testing::Test {
 protected:
  RTThreatInfo::LookupVerdictType LookUp(const std::string& url) {
    RTThreatInfo info;
    std::optional<bool> past;
    return cache_.LookUpRealTimeVerdict(GURL(url), &info, &past);
  }
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestContentSettings content_settings_;
  VerdictCacheManager cache_{nullptr, content_settings_.map()};
};

// The stand-in's own answer (encoded by protoc): a safe exact entry for
// one path and a dangerous covering entry for the whole host.
TEST_F(VerdictCacheManagerTest, TheMostSpecificUnexpiredExpressionDecides) {
  RTLookupResponse response;
  ASSERT_TRUE(response.ParseFromString(RealTimeLookupTestServer::FixtureBody("rt_malware")));
  cache_.StoreRealTimeVerdicts(response, base::Time::Now());
  EXPECT_EQ(2u, cache_.CountRealTimeVerdicts());
  struct Case {
    const char* url;
    RTThreatInfo::LookupVerdictType verdict;
  } cases[] = {
      {"http://rt-malware.test/", RTThreatInfo::DANGEROUS},
      {"https://rt-malware.test/a/b?q=1", RTThreatInfo::DANGEROUS},
      {"http://sub.rt-malware.test/x", RTThreatInfo::DANGEROUS},
      // The exact entry covers its path on its host only.
      {"http://rt-malware.test/other/", RTThreatInfo::SAFE},
      {"http://rt-malware.test/other/deeper", RTThreatInfo::DANGEROUS},
      {"http://sub.rt-malware.test/other/", RTThreatInfo::DANGEROUS},
      {"http://elsewhere.test/", RTThreatInfo::VERDICT_TYPE_UNSPECIFIED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.verdict, LookUp(c.url)) << c.url;
  }
  task_environment_.FastForwardBy(base::Seconds(301));
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED, LookUp("http://rt-malware.test/"));
}

TEST_F(VerdictCacheManagerTest, PageLoadTokensLastTenMinutesPerHost) {
  const RedozeUserPopulation::PageLoadToken minted =
      cache_.MintPageLoadToken(GURL("https://site.test/a"));
  EXPECT_EQ(32u, minted.token_value().size());
  EXPECT_EQ(minted.token_value(),
            cache_.FindPageLoadToken(GURL("https://site.test/b")).token_value());
  EXPECT_FALSE(cache_.FindPageLoadToken(GURL("https://other.test/")).has_token_value());
  task_environment_.FastForwardBy(base::Seconds(601));
  EXPECT_FALSE(cache_.FindPageLoadToken(GURL("https://site.test/")).has_token_value());
}

RTLookupResponse OneVerdict(const std::string& expression, int64_t duration_sec,
                            RTThreatInfo::LookupVerdictType verdict = RTThreatInfo::DANGEROUS) {
  RTLookupResponse response;
  RTThreatInfo* info = response.add_threat_infos();
  info->set_threat_type(RTThreatInfo::WEB_MALWARE);
  info->set_verdict_type(verdict);
  info->set_cache_duration_sec(duration_sec);
  info->set_cache_expression_using_match_type(expression);
  info->set_cache_expression_match_type(RTThreatInfo::COVERING_MATCH);
  return response;
}

// Durations are read whole: one a little over 2^32 seconds is not a few
// seconds, and a negative one has already expired. The clean-up, first at
// two minutes and then every half hour, drops what expired and, whatever
// its duration, what is older than a week.
TEST_F(VerdictCacheManagerTest, CleanUpDropsExpiredAndWeekOldVerdictsOnItsSchedule) {
  base::HistogramTester histograms;
  const struct {
    const char* expression;
    int64_t duration_sec;
  } kStored[] = {
      {"one-minute.test/", 60},
      {"three-days.test/", 3 * 24 * 3600},
      {"thirty-days.test/", 30 * 24 * 3600},
      {"past-32-bits.test/", (int64_t{1} << 32) + 5},
      {"negative.test/", -10},
  };
  for (const auto& stored : kStored) {
    cache_.StoreRealTimeVerdicts(OneVerdict(stored.expression, stored.duration_sec),
                                 base::Time::Now());
  }
  cache_.MintPageLoadToken(GURL("https://site.test/"));
  EXPECT_EQ(5u, cache_.CountRealTimeVerdicts());
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED, LookUp("http://negative.test/"));
  EXPECT_EQ(RTThreatInfo::DANGEROUS, LookUp("http://past-32-bits.test/"));
  // Nothing is dropped before the first clean-up.
  task_environment_.FastForwardBy(base::Seconds(100));
  EXPECT_EQ(5u, cache_.CountRealTimeVerdicts());
  histograms.ExpectTotalCount("SafeBrowsing.RT.CacheManager.CleanUpTime", 0);
  task_environment_.FastForwardBy(base::Seconds(11));
  histograms.ExpectTotalCount("SafeBrowsing.RT.CacheManager.CleanUpTime", 1);
  EXPECT_EQ(3u, cache_.CountRealTimeVerdicts());
  task_environment_.FastForwardBy(base::Minutes(30));
  histograms.ExpectTotalCount("SafeBrowsing.RT.CacheManager.CleanUpTime", 2);
  // The token outlived its ten minutes and went with the second run.
  histograms.ExpectBucketCount("SafeBrowsing.PageLoadToken.TokenCount", 0, 1);
  // A week and a day later only the week's cap is left to decide.
  task_environment_.FastForwardBy(base::Days(8));
  EXPECT_EQ(0u, cache_.CountRealTimeVerdicts());
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED, LookUp("http://thirty-days.test/"));
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED, LookUp("http://past-32-bits.test/"));
}

// At the bound a new verdict pushes out the one received first; caching
// goes on.
TEST_F(VerdictCacheManagerTest, AFullCacheEvictsItsOldestVerdict) {
  const size_t bound = VerdictCacheManager::kMaxRealTimeVerdicts;
  for (size_t i = 0; i < bound + 3; ++i) {
    // Receipt times are kept to the second: each a second after the last.
    cache_.StoreRealTimeVerdicts(OneVerdict("host" + std::to_string(i) + ".test/", 3600),
                                 base::Time::Now() + base::Seconds(static_cast<int>(i)));
  }
  EXPECT_EQ(bound, cache_.CountRealTimeVerdicts());
  for (size_t i : {size_t{0}, size_t{1}, size_t{2}}) {
    EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED,
              LookUp("http://host" + std::to_string(i) + ".test/"));
  }
  for (size_t i : {size_t{3}, bound / 2, bound + 2}) {
    EXPECT_EQ(RTThreatInfo::DANGEROUS, LookUp("http://host" + std::to_string(i) + ".test/"));
  }
  // Replacing a kept expression makes no room and evicts nothing.
  cache_.StoreRealTimeVerdicts(OneVerdict("host3.test/", 3600, RTThreatInfo::SAFE),
                               base::Time::Now());
  EXPECT_EQ(bound, cache_.CountRealTimeVerdicts());
  EXPECT_EQ(RTThreatInfo::SAFE, LookUp("http://host3.test/"));
  EXPECT_EQ(RTThreatInfo::DANGEROUS, LookUp("http://host4.test/"));
}

// Deleting a URL from history deletes its host's verdicts; deleting all
// history deletes every verdict.
TEST(VerdictCacheManagerHistoryTest, HistoryDeletionsDeleteTheMatchingVerdicts) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  history::HistoryService history;
  TestContentSettings content_settings;
  VerdictCacheManager cache(&history, content_settings.map());
  for (const char* expression : {"a.test/", "a.test/deep/", "b.test/", "c.test/"}) {
    cache.StoreRealTimeVerdicts(OneVerdict(expression, 3600), base::Time::Now());
  }
  history.AddPage(GURL("http://a.test/deep/page"), base::Time::Now());
  history.DeleteURLs({GURL("http://a.test/deep/page")});
  task_environment.RunUntilIdle();
  RTThreatInfo info;
  std::optional<bool> past;
  EXPECT_EQ(2u, cache.CountRealTimeVerdicts());
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED,
            cache.LookUpRealTimeVerdict(GURL("http://a.test/"), &info, &past));
  EXPECT_EQ(RTThreatInfo::DANGEROUS,
            cache.LookUpRealTimeVerdict(GURL("http://b.test/"), &info, &past));
  history.DeleteAllHistory();
  task_environment.RunUntilIdle();
  EXPECT_EQ(0u, cache.CountRealTimeVerdicts());
  // After shutdown the history is no longer watched, and nothing is kept.
  cache.Shutdown();
  history.DeleteAllHistory();
  cache.StoreRealTimeVerdicts(OneVerdict("d.test/", 3600), base::Time::Now());
  EXPECT_EQ(0u, cache.CountRealTimeVerdicts());
}

// The verdicts live in the profile's content settings: a browser started
// again (a new manager over a map that reads the same preferences) finds
// them, and knows they come from its earlier run.
TEST(VerdictCacheManagerRestartTest, VerdictsOutliveARestartAndSayTheyAreFromThePastSession) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestContentSettings content_settings;
  {
    VerdictCacheManager first_run(nullptr, content_settings.map());
    first_run.StoreRealTimeVerdicts(OneVerdict("kept.test/", 3600), base::Time::Now());
    first_run.Shutdown();
  }
  EXPECT_TRUE(content_settings.map()
                  ->GetWebsiteSetting(GURL("http://kept.test/"), GURL(),
                                      ContentSettingsType::SAFE_BROWSING_URL_CHECK_DATA)
                  .is_dict());
  task_environment.FastForwardBy(base::Seconds(5));
  content_settings.ReopenMap();
  VerdictCacheManager second_run(nullptr, content_settings.map());
  second_run.StoreRealTimeVerdicts(OneVerdict("fresh.test/", 3600), base::Time::Now());
  EXPECT_EQ(2u, second_run.CountRealTimeVerdicts());
  const struct {
    const char* url;
    bool from_past_session;
  } kCases[] = {{"http://kept.test/page", true}, {"http://fresh.test/", false}};
  for (const auto& c : kCases) {
    RTThreatInfo info;
    std::optional<bool> past;
    EXPECT_EQ(RTThreatInfo::DANGEROUS,
              second_run.LookUpRealTimeVerdict(GURL(c.url), &info, &past))
        << c.url;
    ASSERT_TRUE(past.has_value()) << c.url;
    EXPECT_EQ(c.from_past_session, *past) << c.url;
  }
  second_run.Shutdown();
}

// What watches history sync: only a change of its state counts.
class FakeHistorySync : public HistorySyncSource {
 public:
  bool IsHistorySyncEnabled() const override { return enabled; }
  void AddObserver(Observer* observer) override { this->observer = observer; }
  void RemoveObserver(Observer* observer) override {
    if (this->observer == observer) this->observer = nullptr;
  }
  void Set(bool on) {
    enabled = on;
    if (observer) observer->OnSyncStateChanged();
  }
  bool enabled = false;
  Observer* observer = nullptr;
};

// A token belongs to the protection level and the history-sync state it was
// made under: a change of either drops every token, and says why.
TEST(VerdictCacheManagerTokenTest, TokensGoWhenTheLevelOrHistorySyncChanges) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::HistogramTester histograms;
  TestContentSettings content_settings;
  FakeHistorySync sync;
  VerdictCacheManager cache(nullptr, content_settings.map(), content_settings.prefs(),
                            std::make_unique<HistorySyncObserver>(&sync));
  const GURL site("https://site.test/");
  struct Step {
    const char* name;
    std::function<void()> change;
    bool clears;
    int reason;
  } kSteps[] = {
      {"enhanced protection on",
       [&] { content_settings.prefs()->SetBoolean(prefs::kSafeBrowsingEnhanced, true); }, true,
       0},
      {"safe browsing off",
       [&] { content_settings.prefs()->SetBoolean(prefs::kSafeBrowsingEnabled, false); }, true,
       0},
      {"history sync on", [&] { sync.Set(true); }, true, 2},
      {"history sync still on", [&] { sync.Set(true); }, false, 2},
      {"an unrelated preference",
       [&] { content_settings.prefs()->SetBoolean(prefs::kSafeBrowsingScoutReportingEnabled,
                                                  true); },
       false, 0},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    cache.MintPageLoadToken(site);
    const int before = histograms.GetBucketCount("SafeBrowsing.PageLoadToken.ClearReason",
                                                 step.reason);
    step.change();
    EXPECT_EQ(step.clears, !cache.FindPageLoadToken(site).has_token_value());
    EXPECT_EQ(before + (step.clears ? 1 : 0),
              histograms.GetBucketCount("SafeBrowsing.PageLoadToken.ClearReason", step.reason));
  }
  cache.Shutdown();
  // After shutdown nothing is watched any more.
  sync.Set(false);
  EXPECT_EQ(nullptr, sync.observer);
}

LoginReputationClientResponse PasswordVerdict(const std::string& expression,
                                              int64_t duration_sec) {
  LoginReputationClientResponse verdict;
  verdict.set_verdict_type(LoginReputationClientResponse::PHISHING);
  verdict.set_cache_expression(expression);
  verdict.set_cache_duration_sec(duration_sec);
  return verdict;
}

// Password-protection verdicts: counted per trigger (from a scan the first
// time, then kept up to date), pruned when they expire, and deleted with
// their host's history.
TEST_F(VerdictCacheManagerTest, PasswordVerdictsAreCountedPrunedAndDeletedWithHistory) {
  using Trigger = VerdictCacheManager::PasswordTrigger;
  cache_.StorePasswordVerdict(Trigger::kOnFocus, 0, PasswordVerdict("login.test/", 60),
                              base::Time::Now());
  cache_.StorePasswordVerdict(Trigger::kOnFocus, 0, PasswordVerdict("login.test/a/", 3600),
                              base::Time::Now());
  cache_.StorePasswordVerdict(Trigger::kPasswordReuse, 4, PasswordVerdict("login.test/", 3600),
                              base::Time::Now());
  cache_.StorePasswordVerdict(Trigger::kPasswordReuse, 4, PasswordVerdict("other.test/", 3600),
                              base::Time::Now());
  // Stored again: no new entry.
  cache_.StorePasswordVerdict(Trigger::kPasswordReuse, 4, PasswordVerdict("other.test/", 3600),
                              base::Time::Now());
  EXPECT_EQ(2u, cache_.CountPasswordVerdicts(Trigger::kOnFocus));
  EXPECT_EQ(2u, cache_.CountPasswordVerdicts(Trigger::kPasswordReuse));
  EXPECT_EQ(2u, cache_.CountPasswordVerdictsOfHost(GURL("http://login.test/"), Trigger::kOnFocus));
  EXPECT_EQ(1u, cache_.CountPasswordVerdictsOfHost(GURL("http://login.test/"),
                                                   Trigger::kPasswordReuse));
  // A second manager counts them by a scan of the settings.
  {
    VerdictCacheManager scanner(nullptr, content_settings_.map());
    EXPECT_EQ(2u, scanner.CountPasswordVerdicts(Trigger::kOnFocus));
    EXPECT_EQ(2u, scanner.CountPasswordVerdicts(Trigger::kPasswordReuse));
  }
  // The first clean-up takes the one-minute verdict.
  task_environment_.FastForwardBy(VerdictCacheManager::kFirstCleanUpDelay);
  EXPECT_EQ(1u, cache_.CountPasswordVerdicts(Trigger::kOnFocus));
  EXPECT_EQ(2u, cache_.CountPasswordVerdicts(Trigger::kPasswordReuse));
  // Deleting a login.test page deletes both stores' verdicts of the host.
  cache_.StoreRealTimeVerdicts(OneVerdict("login.test/", 3600), base::Time::Now());
  cache_.RemoveVerdictsOfDeletedUrls(false, {GURL("https://login.test/x")});
  EXPECT_EQ(0u, cache_.CountPasswordVerdicts(Trigger::kOnFocus));
  EXPECT_EQ(1u, cache_.CountPasswordVerdicts(Trigger::kPasswordReuse));
  EXPECT_EQ(0u, cache_.CountRealTimeVerdicts());
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED, LookUp("http://login.test/"));
  cache_.RemoveVerdictsOfDeletedUrls(true, {});
  EXPECT_EQ(0u, cache_.CountPasswordVerdicts(Trigger::kPasswordReuse));
}

// The three testing switches each make a URL a phishing verdict of their
// store; an invalid value is skipped.
TEST(VerdictCacheManagerSwitchesTest, TheTestingSwitchesInjectPhishingVerdicts) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  struct Switches {
    ~Switches() {
      for (const char* name : {VerdictCacheManager::kMarkAsRealTimePhishing,
                               VerdictCacheManager::kMarkAsPhishGuardPhishing,
                               VerdictCacheManager::kMarkAsHashPrefixRealTimePhishing}) {
        base::CommandLine::ForCurrentProcess()->RemoveSwitch(name);
      }
      ResetArtificialVerdictsForTesting();
    }
  } restore;
  TestContentSettings content_settings;
  {
    command_line->AppendSwitchASCII(VerdictCacheManager::kMarkAsRealTimePhishing, "not a url");
    VerdictCacheManager cache(nullptr, content_settings.map());
    EXPECT_EQ(0u, cache.CountRealTimeVerdicts());
  }
  command_line->RemoveSwitch(VerdictCacheManager::kMarkAsRealTimePhishing);
  command_line->AppendSwitchASCII(VerdictCacheManager::kMarkAsRealTimePhishing,
                                  "https://rt-phish.test/login");
  command_line->AppendSwitchASCII(VerdictCacheManager::kMarkAsPhishGuardPhishing,
                                  "https://guard-phish.test/");
  command_line->AppendSwitchASCII(VerdictCacheManager::kMarkAsHashPrefixRealTimePhishing,
                                  "https://hprt-phish.test/");
  VerdictCacheManager cache(nullptr, content_settings.map());
  EXPECT_TRUE(HasArtificialVerdicts());
  RTThreatInfo info;
  std::optional<bool> past;
  EXPECT_EQ(RTThreatInfo::DANGEROUS,
            cache.LookUpRealTimeVerdict(GURL("https://rt-phish.test/login"), &info, &past));
  EXPECT_EQ(RTThreatInfo::SOCIAL_ENGINEERING, info.threat_type());
  // An exact match: the host's other pages are not covered.
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED,
            cache.LookUpRealTimeVerdict(GURL("https://rt-phish.test/other"), &info, &past));
  EXPECT_EQ(1u, cache.CountPasswordVerdicts(VerdictCacheManager::PasswordTrigger::kPasswordReuse));
  std::vector<FullHashStr> full_hashes;
  UrlToFullHashes(GURL("https://hprt-phish.test/"), &full_hashes);
  ASSERT_FALSE(full_hashes.empty());
  const auto found = cache.hash_realtime_cache()->SearchCache({full_hashes[0].substr(0, 4)});
  ASSERT_EQ(1u, found.size());
  ASSERT_EQ(1u, found.begin()->second.size());
  EXPECT_EQ(full_hashes[0], found.begin()->second[0].full_hash());
  // They last 3000 s.
  task_environment.FastForwardBy(VerdictCacheManager::kArtificialVerdictDuration +
                                 base::Seconds(1));
  EXPECT_EQ(RTThreatInfo::VERDICT_TYPE_UNSPECIFIED,
            cache.LookUpRealTimeVerdict(GURL("https://rt-phish.test/login"), &info, &past));
}

}  // namespace
}  // namespace talvex_safe_browsing
