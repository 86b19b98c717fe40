/*
 * Checks the estimate against a hand-set clock and in-memory prefs: before any update, after time
 * passes, after a restart, after the clock goes back, and with half a mapping stored.
 */
#include "components/network_time/network_time_tracker.h"

#include "base/memory/scoped_refptr.h"
#include "base/test/simple_test_clock.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace network_time {
namespace {

class NetworkTimeTrackerTest : public testing::Test {
 protected:
  NetworkTimeTrackerTest() {
    // The pref has to be registered before a test builds a tracker, whose constructor reads it.
    NetworkTimeTracker::RegisterPrefs(local_state_.registry());
    clock_.SetNow(base::Time::FromSecondsSinceUnixEpoch(1'000'000));
  }

  base::SimpleTestClock clock_;
  TestingPrefServiceSimple local_state_;
};

TEST_F(NetworkTimeTrackerTest, CarriesTheTrustedTimeForwardAndAcrossRestarts) {
  const base::Time network = base::Time::FromSecondsSinceUnixEpoch(2'000'000);
  {
    // The inner scope destroys this tracker before the next one is made, so only local state
    // carries the mapping over.
    NetworkTimeTracker tracker(&clock_, &local_state_);
    base::Time got;
    EXPECT_EQ(NetworkTimeTracker::NETWORK_TIME_NO_SYNC_ATTEMPT,
              tracker.GetNetworkTime(&got));
    tracker.UpdateNetworkTime(network, clock_.Now());
    clock_.Advance(base::Seconds(30));
    ASSERT_EQ(NetworkTimeTracker::NETWORK_TIME_AVAILABLE, tracker.GetNetworkTime(&got));
    EXPECT_EQ(network + base::Seconds(30), got);
  }
  // A new tracker over the same local state keeps the mapping.
  NetworkTimeTracker restarted(&clock_, &local_state_);
  base::Time got;
  ASSERT_EQ(NetworkTimeTracker::NETWORK_TIME_AVAILABLE, restarted.GetNetworkTime(&got));
  // The clock has not moved since the first tracker's answer, so the result is the same 30 seconds
  // on.
  EXPECT_EQ(network + base::Seconds(30), got);
  // A local clock set back before the mapping gives no estimate.
  clock_.Advance(base::Seconds(-60));
  // The clock now reads 999,970, which is 30 seconds before the mapping's 1,000,000, so the
  // elapsed time is negative.
  EXPECT_EQ(NetworkTimeTracker::NETWORK_TIME_SYNC_LOST, restarted.GetNetworkTime(&got));
}

TEST_F(NetworkTimeTrackerTest, AStoredMappingMissingATimeIsIgnored) {
  base::Value::Dict half;
  // Only the local time is stored, so the constructor leaves the tracker without a mapping.
  half.Set("local", 5.0);
  local_state_.SetDict(kNetworkTimeMapping, std::move(half));
  NetworkTimeTracker tracker(&clock_, &local_state_);
  base::Time got;
  EXPECT_EQ(NetworkTimeTracker::NETWORK_TIME_NO_SYNC_ATTEMPT, tracker.GetNetworkTime(&got));
}

}  // namespace
}  // namespace network_time
