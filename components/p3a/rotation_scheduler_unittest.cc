/*
 * Checks when rotations fall due and what is recorded about them. The first test calls
 * NextCalendarRotation directly with fixed local times. The others run a scheduler on a mock clock
 * against a test pref service; its two callbacks append the rotated cadence to vectors, which the
 * tests compare with the expected order while they move the clock and, in one case, rebuild the
 * scheduler.
 */
#include "components/p3a/rotation_scheduler.h"

#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/test/scoped_time_zone.h"
#include "base/test/task_environment.h"
#include "components/p3a/p3a_config.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

using base::test::LocalTime;

TEST(RotationSchedulerTest, CalendarRotationsStartTheNextPeriodInLocalTime) {
  // The zone is pinned so that the expected local midnights don't depend on the machine. 10 March
  // 2024 has 23 hours here, so adding 24 hours to its midnight would give 01:00 on the 11th, not
  // the 00:00 the table expects.
  base::test::ScopedTimeZone zone("America/New_York");
  struct Case {
    MetricCadence cadence;
    base::Time from;
    base::Time next;
  } cases[] = {
      // Wednesday -> Monday; Monday -> a week later; Sunday -> next day.
      {MetricCadence::kTypical, LocalTime(2024, 3, 6, 15), LocalTime(2024, 3, 11)},
      {MetricCadence::kTypical, LocalTime(2024, 3, 11, 9), LocalTime(2024, 3, 18)},
      {MetricCadence::kTypical, LocalTime(2024, 3, 10, 23), LocalTime(2024, 3, 11)},
      {MetricCadence::kExpress, LocalTime(2024, 3, 9, 23, 59), LocalTime(2024, 3, 10)},
      // Across the spring change (10 March) the next day still starts at 00:00.
      {MetricCadence::kExpress, LocalTime(2024, 3, 10, 12), LocalTime(2024, 3, 11)},
      {MetricCadence::kSlow, LocalTime(2024, 12, 31, 18), LocalTime(2025, 1, 1)},
      {MetricCadence::kSlow, LocalTime(2024, 1, 31, 8), LocalTime(2024, 2, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.next, NextCalendarRotation(c.cadence, c.from)) << c.from;
  }
}

// The scheduler's callbacks hold raw pointers to the two vectors, so a scheduler must be destroyed
// before the fixture. The tests ensure this by keeping it in a local variable.
class RotationSchedulerRunTest : public testing::Test {
 protected:
  RotationSchedulerRunTest() { RotationScheduler::RegisterLocalStatePrefs(local_state_.registry()); }

  // `config` is passed by address, so the tests declare it before the scheduler, which is then
  // destroyed first.
  std::unique_ptr<RotationScheduler> MakeScheduler(const P3AConfig& config) {
    return std::make_unique<RotationScheduler>(
        local_state_, &config,
        base::BindRepeating([](std::vector<MetricCadence>* out, MetricCadence c) { out->push_back(c); },
                            &json_rotations_),
        base::BindRepeating([](std::vector<MetricCadence>* out, MetricCadence c) { out->push_back(c); },
                            &constellation_rotations_));
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  std::vector<MetricCadence> json_rotations_;
  std::vector<MetricCadence> constellation_rotations_;
};

TEST_F(RotationSchedulerRunTest, FirstRunRotatesEveryCadenceAndOverridesSetThePace) {
  // The first string is taken as the program name, so the switch comes second.
  P3AConfig config(base::CommandLine(
      base::CommandLine::StringVector{"talvex", "--p3a-rotation-interval-seconds=60"}));
  auto scheduler = MakeScheduler(config);
  EXPECT_EQ((std::vector<MetricCadence>{MetricCadence::kSlow, MetricCadence::kTypical,
                                        MetricCadence::kExpress}),
            json_rotations_);
  EXPECT_EQ(base::Time::Now(), local_state_.GetTime("p3a.last_rotation_timestamp"));
  json_rotations_.clear();
  // At an interval of 60 s, 180 s hold three typical rotations.
  task_environment_.FastForwardBy(base::Seconds(180));
  EXPECT_EQ(3, std::count(json_rotations_.begin(), json_rotations_.end(), MetricCadence::kTypical));
  // A restart within the interval does not rotate; one after it does.
  scheduler.reset();
  json_rotations_.clear();
  scheduler = MakeScheduler(config);
  EXPECT_TRUE(json_rotations_.empty());
  scheduler.reset();
  // AdvanceClock moves the time without running tasks. 61 s exceed the 60 s interval, so the new
  // scheduler finds the typical rotation overdue, and that one alone.
  task_environment_.AdvanceClock(base::Seconds(61));
  scheduler = MakeScheduler(config);
  EXPECT_EQ((std::vector<MetricCadence>{MetricCadence::kTypical}), json_rotations_);
}

TEST_F(RotationSchedulerRunTest, ConstellationRotationFollowsTheEpochAndIsRecorded) {
  P3AConfig config{base::CommandLine(base::CommandLine::StringVector{"talvex"})};
  auto scheduler = MakeScheduler(config);
  const base::Time next_epoch = base::Time::Now() + base::Hours(2);
  scheduler->InitConstellationTimer(MetricCadence::kExpress, next_epoch);
  // The rotation is expected 5 s after the epoch starts: nothing at 2 h 4 s, one rotation at 2 h 5
  // s, and that later time is what gets stored.
  task_environment_.FastForwardBy(base::Hours(2) + base::Seconds(4));
  EXPECT_TRUE(constellation_rotations_.empty());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ((std::vector<MetricCadence>{MetricCadence::kExpress}), constellation_rotations_);
  EXPECT_EQ(next_epoch + base::Seconds(5),
            local_state_.GetTime("p3a.last_express_constellation_rotation_timestamp"));
  EXPECT_EQ(next_epoch + base::Seconds(5),
            scheduler->LastConstellationRotation(MetricCadence::kExpress));
}

}  // namespace
}  // namespace p3a
