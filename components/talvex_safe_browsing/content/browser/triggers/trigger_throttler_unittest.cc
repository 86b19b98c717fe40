#include "components/talvex_safe_browsing/content/browser/triggers/trigger_throttler.h"

#include <memory>

#include "base/test/scoped_feature_list.h"
#include "base/test/simple_test_clock.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

class TriggerThrottlerTest : public testing::Test {
 protected:
  TriggerThrottlerTest() {
    TriggerThrottler::RegisterLocalStatePrefs(local_state_.registry());
    clock_.SetNow(base::Time::FromSecondsSinceUnixEpoch(1'700'000'000));
  }

  std::unique_ptr<TriggerThrottler> Make() {
    return std::make_unique<TriggerThrottler>(&local_state_, &clock_);
  }

  // Fires `type` as long as it may, at most `limit` times; returns the count.
  int FireWhileAllowed(TriggerThrottler& throttler, TriggerType type, int limit) {
    int fired = 0;
    while (fired < limit && throttler.MayFire(type)) {
      throttler.RecordFire(type);
      ++fired;
    }
    return fired;
  }

  TestingPrefServiceSimple local_state_;
  base::SimpleTestClock clock_;
};

TEST_F(TriggerThrottlerTest, TypesWithoutAQuotaAlwaysOrNeverFire) {
  auto throttler = Make();
  for (TriggerType type : {TriggerType::SECURITY_INTERSTITIAL, TriggerType::GAIA_PASSWORD_REUSE,
                           TriggerType::APK_DOWNLOAD, TriggerType::PHISHY_SITE_INTERACTIONS}) {
    EXPECT_EQ(50, FireWhileAllowed(*throttler, type, 50));
  }
  for (int type : {0, 6, 7, 9, 100}) {
    EXPECT_FALSE(throttler->MayFire(static_cast<TriggerType>(type))) << type;
  }
  // Unlimited fires are never written down.
  EXPECT_TRUE(local_state_.GetDict(TriggerThrottler::kTriggerEventTimestampsPref).empty());
}

TEST_F(TriggerThrottlerTest, TheDailyQuotaHoldsForAWholeDayAcrossRestarts) {
  {
    auto throttler = Make();
    // Five suspicious-site fires within an hour.
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(throttler->MayFire(TriggerType::SUSPICIOUS_SITE));
      throttler->RecordFire(TriggerType::SUSPICIOUS_SITE);
      clock_.Advance(base::Minutes(10));
    }
    EXPECT_FALSE(throttler->MayFire(TriggerType::SUSPICIOUS_SITE));
    // Ten ad samples per day by default.
    EXPECT_EQ(10, FireWhileAllowed(*throttler, TriggerType::AD_SAMPLE, 50));
  }
  // Kept in local state: a new throttler knows them.
  auto throttler = Make();
  EXPECT_FALSE(throttler->MayFire(TriggerType::SUSPICIOUS_SITE));
  EXPECT_FALSE(throttler->MayFire(TriggerType::AD_SAMPLE));
  // Exactly 24 hours after the first of the five still blocks; a moment
  // later the quota has room again.
  clock_.Advance(base::Hours(24) - base::Minutes(50));
  EXPECT_FALSE(throttler->MayFire(TriggerType::SUSPICIOUS_SITE));
  clock_.Advance(base::Seconds(1));
  EXPECT_TRUE(throttler->MayFire(TriggerType::SUSPICIOUS_SITE));
}

TEST_F(TriggerThrottlerTest, MalformedStoredEntriesAreSkipped) {
  base::Value::Dict stored;
  const double now = clock_.Now().InSecondsFSinceUnixEpoch();
  base::Value::List recent;
  for (int i = 0; i < 5; ++i) recent.Append(now - 60);
  stored.Set("9", recent.Clone());
  stored.Set("abc", recent.Clone());
  stored.Set("2", "not a list");
  base::Value::List mixed = recent.Clone();
  mixed.Append("text");
  mixed.Append(7);  // Not a floating-point time.
  stored.Set("4", std::move(mixed));
  local_state_.SetDict(TriggerThrottler::kTriggerEventTimestampsPref, std::move(stored));
  auto throttler = Make();
  // Type 4 got its five valid times; nothing else counts.
  EXPECT_FALSE(throttler->MayFire(TriggerType::SUSPICIOUS_SITE));
  EXPECT_TRUE(throttler->MayFire(TriggerType::AD_SAMPLE));
}

TEST_F(TriggerThrottlerTest, AZeroSuspiciousSiteQuotaNeverFires) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeatureWithParameters(kTalvexSafeBrowsingSuspiciousSiteTriggerQuota,
                                              {{"suspicious_site_trigger_quota", "0"}});
  EXPECT_FALSE(Make()->MayFire(TriggerType::SUSPICIOUS_SITE));
}

}  // namespace
}  // namespace talvex_safe_browsing
