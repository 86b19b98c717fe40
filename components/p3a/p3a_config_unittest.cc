/*
 * Checks how a command line turns into a P3AConfig: what holds when no switch is given, and which
 * switch values replace a default or are ignored. Each test builds a config from a list of switch
 * strings and reads its fields at once, so parsing has to be complete when the constructor
 * returns. The numeric tests walk tables of accepted and refused inputs and trace the input text,
 * so that a failure names its case.
 */
#include "components/p3a/p3a_config.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

base::CommandLine MakeCommandLine(std::vector<std::string> switches) {
  // CommandLine takes its first element as the program name, so a placeholder goes in front;
  // without it the first switch would be swallowed.
  switches.insert(switches.begin(), "talvex");
  return base::CommandLine(switches);
}

TEST(P3AConfigTest, NoSwitchesGiveTheProductionEndpointsAndDefaults) {
  P3AConfig config(MakeCommandLine({}));
  // A parsed URL gains a trailing slash in spec(), while the two hosts below are plain strings
  // compared without one.
  EXPECT_EQ("https://p3a-json.talvex.com/", config.p3a_json_upload_url_.spec());
  EXPECT_EQ("https://p3a-creative.talvex.com/", config.p3a_creative_upload_url_.spec());
  EXPECT_EQ("https://p2a-json.talvex.com/", config.p2a_json_upload_url_.spec());
  EXPECT_EQ("https://p3a-collector.talvex.com", config.p3a_constellation_upload_host_);
  EXPECT_EQ("https://star-randomness.talvex.com", config.star_randomness_host_);
  EXPECT_EQ(base::Seconds(60), config.average_upload_interval_);
  EXPECT_TRUE(config.randomize_upload_interval_);
  ASSERT_EQ(3u, config.rotation_interval_overrides_.size());
  ASSERT_EQ(3u, config.forced_star_epochs_.size());
  for (MetricCadence cadence : kAllMetricCadences) {
    EXPECT_TRUE(config.rotation_interval_overrides_.at(cadence).is_zero());
    EXPECT_FALSE(config.forced_star_epochs_.at(cadence));
  }
  EXPECT_FALSE(config.disable_star_attestation);
  EXPECT_FALSE(config.ignore_server_errors_);
}

// A refused value leaves the 60-second default. A leading plus is accepted, but a leading space or
// a trailing unit spoils the whole text. Ten trillion seconds are 10^19 microseconds, above the
// int64 limit of about 9.2 * 10^18, so the interval saturates at Max instead of wrapping.
TEST(P3AConfigTest, SecondsSwitchesTakeOnlyPositiveStrictNumbers) {
  struct Case {
    std::string value;
    base::TimeDelta interval;
  } cases[] = {
      {"30", base::Seconds(30)},
      {"+30", base::Seconds(30)},
      {"0", base::Seconds(60)},
      {"-5", base::Seconds(60)},
      {"abc", base::Seconds(60)},
      {" 30", base::Seconds(60)},
      {"30s", base::Seconds(60)},
      {"10000000000000", base::TimeDelta::Max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    P3AConfig config(MakeCommandLine({"--p3a-upload-interval-seconds=" + c.value,
                                      "--p3a-rotation-interval-seconds=" + c.value}));
    EXPECT_EQ(c.interval, config.average_upload_interval_);
    // Here 60 seconds marks a refused value, for which the rotation override stays zero. A table
    // row with the value 60 would need its own expectation.
    const base::TimeDelta rotation =
        c.interval == base::Seconds(60) ? base::TimeDelta() : c.interval;
    EXPECT_EQ(rotation, config.rotation_interval_overrides_.at(MetricCadence::kTypical));
    EXPECT_TRUE(config.rotation_interval_overrides_.at(MetricCadence::kSlow).is_zero());
  }
}

// 300 is 256 + 44, so 44 remains. Negative or non-numeric text leaves the optional unset.
TEST(P3AConfigTest, EpochSwitchesKeepTheLowEightBits) {
  struct Case {
    std::string value;
    std::optional<uint8_t> epoch;
  } cases[] = {
      {"7", 7}, {"300", 44}, {"+1", 1}, {"-1", std::nullopt}, {"x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    P3AConfig config(MakeCommandLine({"--p3a-fake-typical-star-epoch=" + c.value}));
    EXPECT_EQ(c.epoch, config.forced_star_epochs_.at(MetricCadence::kTypical));
    EXPECT_FALSE(config.forced_star_epochs_.at(MetricCadence::kExpress));
  }
  // Distinct numbers in one command line expose a switch wired to the wrong cadence.
  P3AConfig each(MakeCommandLine({"--p3a-fake-slow-star-epoch=1",
                                  "--p3a-fake-express-star-epoch=2",
                                  "--p3a-slow-rotation-interval-seconds=5",
                                  "--p3a-express-rotation-interval-seconds=6"}));
  EXPECT_EQ(1, each.forced_star_epochs_.at(MetricCadence::kSlow));
  EXPECT_EQ(2, each.forced_star_epochs_.at(MetricCadence::kExpress));
  EXPECT_EQ(base::Seconds(5), each.rotation_interval_overrides_.at(MetricCadence::kSlow));
  EXPECT_EQ(base::Seconds(6), each.rotation_interval_overrides_.at(MetricCadence::kExpress));
}

TEST(P3AConfigTest, UrlAndHostSwitchesAndFlags) {
  P3AConfig config(MakeCommandLine(
      {"--p3a-json-upload-url=http://127.0.0.1:8080/p3a", "--p3a-creative-upload-url=not a url",
       "--p2a-json-upload-url=http://127.0.0.1:8080/p2a",
       "--p3a-constellation-upload-host=http://127.0.0.1:9", "--p3a-star-randomness-host=",
       "--p3a-do-not-randomize-upload-interval=false", "--p3a-disable-star-attestation",
       "--p3a-ignore-server-errors"}));
  EXPECT_EQ("http://127.0.0.1:8080/p3a", config.p3a_json_upload_url_.spec());
  // Text that does not parse as a URL leaves the default endpoint in place.
  EXPECT_EQ("https://p3a-creative.talvex.com/", config.p3a_creative_upload_url_.spec());
  EXPECT_EQ("http://127.0.0.1:8080/p2a", config.p2a_json_upload_url_.spec());
  EXPECT_EQ("http://127.0.0.1:9", config.p3a_constellation_upload_host_);
  EXPECT_EQ("", config.star_randomness_host_);
  // The switch counts by its presence: even with the value false it turns randomising off.
  EXPECT_FALSE(config.randomize_upload_interval_);
  EXPECT_TRUE(config.disable_star_attestation);
  EXPECT_TRUE(config.ignore_server_errors_);
}

}  // namespace
}  // namespace p3a
