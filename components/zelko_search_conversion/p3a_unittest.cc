#include "components/zelko_search_conversion/p3a.h"

#include "base/test/metrics/histogram_tester.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/p3a/p3a_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "gtest/gtest.h"

namespace search_conversion {
namespace {

class SearchConversionP3ATest : public testing::Test {
 protected:
  SearchConversionP3ATest() { p3a::RegisterSearchConversionLocalStatePrefs(local_state_.registry()); }
  TestingPrefServiceSimple local_state_;
  base::HistogramTester histograms_;
};

// Each action counts once per installation; every new one recomputes the
// histograms of the kinds shown so far, offset by 2 once the default
// engine changed.
TEST_F(SearchConversionP3ATest, EachActionCountsOnceAndTheShownKindsReport) {
  p3a::RecordPromoShown(&local_state_, ConversionType::kBannerB);
  histograms_.ExpectUniqueSample("Zelko.Search.Promo.BannerB", 0, 1);
  histograms_.ExpectUniqueSample(p3a::kSwitchEngineHistogram, ::p3a::kSuspendedMetricValue, 1);
  // Shown again: already counted.
  p3a::RecordPromoShown(&local_state_, ConversionType::kBannerB);
  histograms_.ExpectTotalCount("Zelko.Search.Promo.BannerB", 1);

  p3a::RecordPromoTrigger(&local_state_, ConversionType::kBannerB);
  histograms_.ExpectBucketCount("Zelko.Search.Promo.BannerB", 1, 1);
  EXPECT_EQ(true, local_state_.GetDict(p3a::kActionStatusesPref).FindBool("banner_b.triggered"));

  // Triggered without being shown: no histogram of its own.
  local_state_.SetBoolean(p3a::kDefaultChangedPref, true);
  p3a::RecordPromoTrigger(&local_state_, ConversionType::kBannerC);
  histograms_.ExpectTotalCount("Zelko.Search.Promo.BannerC", 0);
  histograms_.ExpectBucketCount("Zelko.Search.Promo.BannerB", 3, 1);
  // The button kind keeps a record and no histogram; unknown kinds nothing.
  p3a::RecordPromoShown(&local_state_, ConversionType::kButton);
  p3a::RecordPromoTrigger(&local_state_, static_cast<ConversionType>(3));
  EXPECT_EQ(true, local_state_.GetDict(p3a::kActionStatusesPref).FindBool("button.shown"));
  EXPECT_EQ(4u, local_state_.GetDict(p3a::kActionStatusesPref).size());
  histograms_.ExpectTotalCount(p3a::kSwitchEngineHistogram, 4);
}

TEST(SearchPromotionMatchTest, TheKindIsTheMatchPropertyReadAsANumber) {
  struct Case {
    const char* value;
    ConversionType type;
  } cases[] = {{nullptr, ConversionType::kNone}, {"5", ConversionType::kBannerC},
               {"x5", ConversionType::kNone}, {"", ConversionType::kNone}};
  for (const Case& c : cases) {
    AutocompleteMatch match;
    if (c.value) {
      match.RecordAdditionalInfo(kSearchPromotionTypeProperty, c.value);
    }
    EXPECT_EQ(c.type, GetSearchPromotionTypeFromMatch(match)) << (c.value ? c.value : "absent");
  }
}

}  // namespace
}  // namespace search_conversion
