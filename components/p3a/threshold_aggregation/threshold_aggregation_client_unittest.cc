#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

TEST(ThresholdAggregationClientTest, AbsentStateGivesNoPointsAndFinishFails) {
  MeasurementState state;
  EXPECT_TRUE(randomness_request_points(state).empty());
  ConstellationMessageResult result =
      finish_measurement({}, state, absent_verification_key(), {}, 50);
  EXPECT_TRUE(result.message.empty());
  EXPECT_EQ(result.error, "Randomness request state not present");
}

}  // namespace
}  // namespace threshold_aggregation
