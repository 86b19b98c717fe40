#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"

#include "base/test/task_environment.h"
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

}  // namespace
}  // namespace talvex_safe_browsing
