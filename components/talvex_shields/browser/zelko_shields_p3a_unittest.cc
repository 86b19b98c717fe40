/*
 * Checks the shields statistics against in-memory preference stores and a real settings map,
 * looking at both stored counters and histogram samples. The fixture registers the preferences,
 * and the tests then call the recording functions directly or reach them through the shields
 * setters. Usage status is kept in local state, while per-site counts are kept in the profile's
 * preferences. Steps within a test build on each other: later expectations depend on the rules and
 * counts that earlier calls left behind.
 */
#include "components/talvex_shields/browser/zelko_shields_p3a.h"

#include <memory>

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko_shields {
namespace {

class ZelkoShieldsP3ATest : public testing::Test {
 protected:
  // Registration comes first: the map reads its content settings preferences from the profile
  // store as it is built, and the counters must exist before a test reads or writes them.
  ZelkoShieldsP3ATest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    RegisterShieldsP3AProfilePrefs(registry.get());
    profile_prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    RegisterShieldsP3ALocalStatePrefs(local_state_.registry());
    map_ = std::make_unique<HostContentSettingsMap>(profile_prefs_.get(), false,
                                                    true, false);
  }
  // The destructor body runs before members are destroyed, so the map lets go of the preference
  // store while that store still exists.
  ~ZelkoShieldsP3ATest() override { map_->ShutdownOnUIThread(); }

  // Overwrites the three stored counts instead of adding to them, so each call starts from a known
  // state whatever ran before.
  void SetCounters(bool fp, int allow, int standard, int strict) {
    profile_prefs_->SetInteger(fp ? kFPAllowDomainCountPrefName
                                  : kAdsAllowDomainCountPrefName,
                               allow);
    profile_prefs_->SetInteger(fp ? kFPStandardDomainCountPrefName
                                  : kAdsStandardDomainCountPrefName,
                               standard);
    profile_prefs_->SetInteger(fp ? kFPStrictDomainCountPrefName
                                  : kAdsStrictDomainCountPrefName,
                               strict);
  }
  int Counter(const char* name) { return profile_prefs_->GetInteger(name); }

  // Declared first and so destroyed last, which keeps the task environment alive for as long as
  // the map and the stores may need it.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple local_state_;
  // Must stay above map_, which holds a raw pointer to this store; members are destroyed in
  // reverse order.
  std::unique_ptr<TestingPrefServiceSimple> profile_prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
};

TEST_F(ZelkoShieldsP3ATest, UsageStatusGoesOnlyUpwardsOnce) {
  base::HistogramTester histograms;
  // -1 marks a profile that has reported nothing yet. It has to lie below kStarted, which is 0, or
  // the first report would not count as a step up.
  EXPECT_EQ(local_state_.GetInteger(kUsageStatusPrefName), -1);
  RecordShieldsUsageStatus(ShieldsUsageStatus::kStarted, &local_state_);
  RecordShieldsUsageStatus(ShieldsUsageStatus::kStarted, &local_state_);
  histograms.ExpectUniqueSample(kUsageStatusHistogramName, 0, 1);

  // Switching shields goes from 0 straight to 2, so a status may be skipped on the way up.
  SetZelkoShieldsEnabled(map_.get(), false, GURL("https://example.com/"),
                         &local_state_);
  histograms.ExpectBucketCount(kUsageStatusHistogramName, 2, 1);
  SetAdControlType(map_.get(), ALLOW, GURL("https://example.com/"), &local_state_);
  histograms.ExpectBucketCount(kUsageStatusHistogramName, 3, 1);
  // The stored status is now 3. Switching shields reports 2, which is lower, and the next ad
  // change reports 3 again, which is equal, so neither adds a sample and the total stays at 0, 2
  // and 3.
  SetZelkoShieldsEnabled(map_.get(), true, GURL("https://example.com/"),
                         &local_state_);
  SetAdControlType(map_.get(), BLOCK, GURL("https://example.com/"), &local_state_);
  histograms.ExpectTotalCount(kUsageStatusHistogramName, 3);
  EXPECT_EQ(local_state_.GetInteger(kUsageStatusPrefName), 3);

  // Without local state (or its preference) nothing is recorded and
  // nothing fails.
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, nullptr);
  TestingPrefServiceSimple unregistered;
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, &unregistered);
  RecordInitialShieldsSettings(&unregistered, map_.get());
  RecordShieldsDomainSettingChange(&unregistered, false, BLOCK, ALLOW, BLOCK);
  // The setter hands its null local state on to the recorder, so this covers the path from a
  // setter as well as the direct calls.
  SetNoScriptControlType(map_.get(), BLOCK, GURL("https://example.com/"), nullptr);
  histograms.ExpectTotalCount(kUsageStatusHistogramName, 3);
}

TEST_F(ZelkoShieldsP3ATest, SiteCountBuckets) {
  // The cases sit on both sides of each edge: 0/1, 5/6, 10/11, 20/21 and 30/31. The last bucket
  // has no upper limit, and negative counts share bucket 0 with zero.
  struct Case {
    int count;
    int bucket;
  } cases[] = {{-3, 0}, {0, 0}, {1, 1},  {5, 1},  {6, 2},   {10, 2},
               {11, 3}, {20, 3}, {21, 4}, {30, 4}, {31, 5}, {1000, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(SiteCountBucket(c.count), c.bucket) << c.count;
  }
}

TEST_F(ZelkoShieldsP3ATest, CountsAboveAndBelowTheGlobalLevel) {
  // Expected values are buckets, not sums. With ads at standard, the 12 strict sites above fall in
  // bucket 3 and the 2 below in bucket 1. Ads call their standard level BLOCK_THIRD_PARTY and
  // fingerprinting calls it DEFAULT; the other name matches no level and gives 0 on both sides.
  struct Case {
    bool fp;
    ControlType global;
    int above_bucket;
    int below_bucket;
  } cases[] = {
      // allow 2, standard 7, strict 12.
      {false, BLOCK_THIRD_PARTY, 3, 1},
      {false, ALLOW, 3, 0},  // 7 + 12 above.
      {false, BLOCK, 0, 2},  // 2 + 7 below.
      {false, DEFAULT, 0, 0},
      {true, DEFAULT, 3, 1},
      {true, BLOCK_THIRD_PARTY, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fp ? "fp " : "ads ") + ControlTypeToString(c.global));
    SetCounters(c.fp, 2, 7, 12);
    // A tester sees samples taken since its creation, so a new one per case keeps the expected
    // count at 1.
    base::HistogramTester histograms;
    RecordDomainSettingCounts(profile_prefs_.get(), c.fp, c.global);
    histograms.ExpectUniqueSample(c.fp ? kDomainFPSettingsAboveHistogramName
                                       : kDomainAdsSettingsAboveHistogramName,
                                  c.above_bucket, 1);
    histograms.ExpectUniqueSample(c.fp ? kDomainFPSettingsBelowHistogramName
                                       : kDomainAdsSettingsBelowHistogramName,
                                  c.below_bucket, 1);
  }
  // A negative sum counts as none.
  SetCounters(false, -4, 0, 1);
  base::HistogramTester histograms;
  // Below BLOCK lie allow and standard, which sum to -4 + 0. The strict count of 1 is not part of
  // that sum and cannot offset it.
  RecordDomainSettingCounts(profile_prefs_.get(), false, BLOCK);
  histograms.ExpectUniqueSample(kDomainAdsSettingsBelowHistogramName, 0, 1);
  RecordDomainSettingCounts(nullptr, false, BLOCK);
}

TEST_F(ZelkoShieldsP3ATest, SiteChangesMoveCountsOnlyForSitesWithTheirOwnLevel) {
  const GURL kSite("https://site.example/");
  // No rule of its own yet: only incremented.
  SetCosmeticFilteringControlType(map_.get(), ALLOW, kSite, &local_state_,
                                  profile_prefs_.get());
  EXPECT_EQ(Counter(kAdsAllowDomainCountPrefName), 1);
  // From ALLOW to BLOCK: one count moves.
  SetCosmeticFilteringControlType(map_.get(), BLOCK, kSite, &local_state_,
                                  profile_prefs_.get());
  // The site now had its own ALLOW rule, so its old count is taken away as the new one is added.
  EXPECT_EQ(Counter(kAdsAllowDomainCountPrefName), 0);
  EXPECT_EQ(Counter(kAdsStrictDomainCountPrefName), 1);
  // DEFAULT has no ads counter; the site's strict count goes.
  SetCosmeticFilteringControlType(map_.get(), DEFAULT, kSite, &local_state_,
                                  profile_prefs_.get());
  EXPECT_EQ(Counter(kAdsStrictDomainCountPrefName), 0);

  // Fingerprinting: BLOCK_THIRD_PARTY counts as standard.
  SetFingerprintingControlType(map_.get(), BLOCK_THIRD_PARTY, kSite,
                               &local_state_, profile_prefs_.get());
  EXPECT_EQ(Counter(kFPStandardDomainCountPrefName), 1);
  SetFingerprintingControlType(map_.get(), BLOCK, kSite, &local_state_,
                               profile_prefs_.get());
  // The stored standard level reads back as DEFAULT, and the decrement has to find the same
  // counter that BLOCK_THIRD_PARTY incremented.
  EXPECT_EQ(Counter(kFPStandardDomainCountPrefName), 0);
  EXPECT_EQ(Counter(kFPStrictDomainCountPrefName), 1);

  // A global change records the global level and the counts.
  base::HistogramTester histograms;
  // An empty URL addresses the global level. With fingerprinting off globally, standard (0) and
  // strict (1) lie above, and their sum of 1 lands in bucket 1.
  SetFingerprintingControlType(map_.get(), ALLOW, GURL(), &local_state_,
                               profile_prefs_.get());
  histograms.ExpectUniqueSample(kFingerprintBlockSettingHistogramName, 0, 1);
  histograms.ExpectUniqueSample(kDomainFPSettingsAboveHistogramName, 1, 1);
  SetCosmeticFilteringControlType(map_.get(), BLOCK_THIRD_PARTY, GURL(),
                                  &local_state_, profile_prefs_.get());
  histograms.ExpectUniqueSample(kAdBlockSettingHistogramName, 1, 1);
}

TEST_F(ZelkoShieldsP3ATest, InitialReportRunsOncePerProfile) {
  // Rules from before the statistics existed.
  map_->SetContentSettingCustomScope(
      ContentSettingsPattern::FromString("*://a.example/*"),
      ContentSettingsPattern::Wildcard(), ContentSettingsType::ZELKO_FINGERPRINTING_V2,
      CONTENT_SETTING_ALLOW);
  // Written straight to the map, bypassing the setters, so the counters do not move.
  map_->SetContentSettingCustomScope(
      ContentSettingsPattern::FromString("*://b.example/*"),
      ContentSettingsPattern::Wildcard(), ContentSettingsType::ZELKO_FINGERPRINTING_V2,
      CONTENT_SETTING_BLOCK);
  SetCosmeticFilteringControlType(map_.get(), BLOCK, GURL("https://c.example/"));
  SetCosmeticFilteringControlType(map_.get(), BLOCK, GURL());
  // A nonzero start shows that the initial report adds to a stored count instead of replacing it.
  profile_prefs_->SetInteger(kAdsStrictDomainCountPrefName, 1);

  base::HistogramTester histograms;
  RecordInitialShieldsSettings(profile_prefs_.get(), map_.get());
  histograms.ExpectUniqueSample(kAdBlockSettingHistogramName, 2, 1);
  // Fingerprinting has no global rule here, so its level is DEFAULT, which is sampled as 1.
  histograms.ExpectUniqueSample(kFingerprintBlockSettingHistogramName, 1, 1);
  EXPECT_EQ(Counter(kFPAllowDomainCountPrefName), 1);
  EXPECT_EQ(Counter(kFPStrictDomainCountPrefName), 1);
  // The one site rule makes 1 + 1 = 2; the global BLOCK rule must not be counted as a site.
  EXPECT_EQ(Counter(kAdsStrictDomainCountPrefName), 2);  // Stored + counted.
  // Fingerprinting standard: one site above (strict), one below (off).
  histograms.ExpectUniqueSample(kDomainFPSettingsAboveHistogramName, 1, 1);
  histograms.ExpectUniqueSample(kDomainFPSettingsBelowHistogramName, 1, 1);
  EXPECT_TRUE(profile_prefs_->GetBoolean(kFirstReportedPrefName));

  // The flag set by the first run stops the second, which would otherwise add the same rules to
  // the counters again.
  RecordInitialShieldsSettings(profile_prefs_.get(), map_.get());
  histograms.ExpectTotalCount(kAdBlockSettingHistogramName, 1);
  EXPECT_EQ(Counter(kFPAllowDomainCountPrefName), 1);
  RecordInitialShieldsSettings(nullptr, map_.get());
}

}  // namespace
}  // namespace zelko_shields
