#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/history/core/browser/history_service.h"
#include "components/talvex_safe_browsing/core/browser/realtime/test/real_time_lookup_test_server.h"
#include "gtest/gtest.h"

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
  VerdictCacheManager cache_;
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
    cache_.StoreRealTimeVerdicts(OneVerdict("host" + std::to_string(i) + ".test/", 3600),
                                 base::Time::Now() + base::Milliseconds(static_cast<int>(i)));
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
  VerdictCacheManager cache(&history);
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

}  // namespace
}  // namespace talvex_safe_browsing
