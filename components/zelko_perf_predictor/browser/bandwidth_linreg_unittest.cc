/*
 * Checks the bandwidth model through its two free functions, with feature maps written out in
 * place. BandwidthLinregPredict is compared with fixed byte values and then pushed to either side
 * of the outlier limit, where an exact 0 marks a refusal. FindThirdPartyEntity is checked for
 * exact, case-sensitive matching and for the position a name holds in the model. The tests share
 * no state, so their order does not matter.
 */
#include "components/zelko_perf_predictor/browser/bandwidth_linreg.h"

#include <cmath>
#include <string>

#include "components/zelko_perf_predictor/browser/bandwidth_linreg_tables.h"
#include "gtest/gtest.h"

namespace zelko_perf_predictor {
namespace {

// Spells the feature name out instead of using kThirdPartyFeaturePrefix and
// kThirdPartyFeatureSuffix, so a change to those constants makes the flag cases fail.
std::string Flag(const char* entity) {
  return std::string("thirdParties.") + entity + ".blocked";
}

// The model's published worked values.
TEST(BandwidthLinregTest, PredictsThePublishedSavings) {
  // At its mean a feature standardizes to 0, so only the intercept is left: 10^5.0854 is about
  // 121732.85.
  FeatureMap at_means;
  for (const StandardFeature& feature : kStandardFeatures) {
    at_means.Set(feature.name, feature.mean);
  }
  struct Case {
    const char* what;
    FeatureMap features;
    double bytes;
  } cases[] = {
      {"nothing known", {}, 82907.48},
      {"every standard feature at its mean", at_means, 121732.85},
      {"83 blocked requests", {{"adblockRequests", 83}}, 584428.91},
      {"an Auto Link Maker request blocked", {{Flag("Auto Link Maker"), 1}}, 3325.59},
      {"a Proper Media request blocked", {{Flag("Proper Media"), 1}}, 1190213.99},
      // Names the model does not know move nothing.
      {"unknown names", {{"resources.unknown.size", 1e9}, {Flag("Nobody"), 1}}, 82907.48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.bytes, BandwidthLinregPredict(c.features), 0.01);
  }
  // Compares the exponent itself, far more finely than the 0.01 bytes above: 10^4.918593 is the
  // 82907.48 of the empty map.
  EXPECT_NEAR(4.918593724856501, std::log10(BandwidthLinregPredict({})), 1e-12);
}

TEST(BandwidthLinregTest, AStandardFeatureBeyondSixScalesFromItsMeanIsAnOutlier) {
  // A count of 83 still gets a prediction in the test above, so the six-scale limit falls between
  // 83 and 84.
  EXPECT_EQ(0.0, BandwidthLinregPredict({{"adblockRequests", 84}}));
  EXPECT_EQ(0.0, BandwidthLinregPredict({{"resources.document.requestCount", 16}}));
  EXPECT_EQ(0.0, BandwidthLinregPredict({{"resources.media.requestCount", 20}}));
  EXPECT_EQ(0.0, BandwidthLinregPredict({{"resources.total.requestCount", 427}}));
  EXPECT_EQ(0.0, BandwidthLinregPredict({{"metrics.observedLoad", 13502}}));
  EXPECT_GT(BandwidthLinregPredict({{"metrics.observedLoad", 13501}}), 0.0);
  // Weight 0 does not spare a feature from the outlier test.
  EXPECT_EQ(0.0, BandwidthLinregPredict({{"resources.total.size", 1e9}}));
  // Exactly at the limit is still covered; just past it is not.
  const StandardFeature& blocked = kStandardFeatures[0];
  EXPECT_GT(BandwidthLinregPredict({{"adblockRequests", blocked.mean + 5.999999 * blocked.scale}}),
            0.0);
  EXPECT_EQ(0.0,
            BandwidthLinregPredict({{"adblockRequests", blocked.mean + 6.000001 * blocked.scale}}));
}

TEST(BandwidthLinregTest, EntitiesAreNamedExactlyAndKeepTheirPositions) {
  struct Case {
    const char* entity;
    int position;  // In the feature sequence; -1: not an entity.
  } cases[] = {
      {"Rozido Analytics", 23}, {"Facebook", 24},      {"Twitter", 26},
      {"Sentry", 66},           {"Auto Link Maker", 82}, {"Unpkg", 96},
      {"Yahoo!", 101},          {"Proper Media", 188}, {"Teads", 195},
      {"unpkg", 202},           {"Yandex APIs", 212},  {"facebook", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity);
    std::optional<size_t> found = FindThirdPartyEntity(c.entity);
    if (c.position < 0) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      // FindThirdPartyEntity counts from 0 within the entity list, so the 23 standard features are
      // added: index 1 becomes position 24.
      EXPECT_EQ(static_cast<size_t>(c.position), kStandardFeatureCount + *found);
    }
  }
  // "Unpkg" and "unpkg" are two features with their own weights.
  EXPECT_NE(FindThirdPartyEntity("Unpkg"), FindThirdPartyEntity("unpkg"));
}

}  // namespace
}  // namespace zelko_perf_predictor
