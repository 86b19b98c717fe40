#include "components/p3a/p3a_config.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

base::CommandLine MakeCommandLine(std::vector<std::string> switches) {
  switches.insert(switches.begin(), "talvex");
  return base::CommandLine(switches);
}

TEST(P3AConfigTest, EndpointsAreOnTheServicesDomainOfTheEnvironment) {
  P3AConfig config = P3AConfig::LoadFromCommandLine(MakeCommandLine({}));
  EXPECT_EQ("https://p3a-json.talvex.com/", config.p3a_json_upload_url.spec());
  EXPECT_EQ("https://p3a-creative.talvex.com/", config.p3a_creative_upload_url.spec());
  EXPECT_EQ("https://p2a-json.talvex.com/", config.p2a_json_upload_url.spec());
  EXPECT_EQ("https://star-randomness.talvex.com/", config.star_randomness_host.spec());
  EXPECT_EQ(base::Seconds(60), config.average_upload_interval);
  EXPECT_TRUE(config.randomize_upload_interval);
  EXPECT_FALSE(config.fake_star_epoch);

  // Every environment uses the one product domain, but the switches are read.
  P3AConfig staging = P3AConfig::LoadFromCommandLine(
      MakeCommandLine({"--zelko-services-env=staging", "--env-p3a-json=dev"}));
  EXPECT_EQ("https://p3a-json.talvex.com/", staging.p3a_json_upload_url.spec());
}

TEST(P3AConfigTest, SwitchesOverrideSingleValuesAndBadValuesAreIgnored) {
  struct Case {
    std::vector<std::string> switches;
    std::string json_url;
    int interval_seconds;
    bool randomize;
    std::optional<uint8_t> epoch;
  } cases[] = {
      {{"--p3a-json-upload-url=http://127.0.0.1:8080/p3a",
        "--p3a-upload-interval=5", "--p3a-do-not-randomize-upload-interval",
        "--p3a-fake-star-epoch=7"},
       "http://127.0.0.1:8080/p3a", 5, false, 7},
      // Not URLs a loader can reach, not positive, out of range.
      {{"--p3a-json-upload-url=file:///etc/passwd", "--p3a-upload-interval=0",
        "--p3a-fake-star-epoch=256"},
       "https://p3a-json.talvex.com/", 60, true, std::nullopt},
      {{"--p3a-json-upload-url=not a url", "--p3a-upload-interval=ten",
        "--p3a-fake-star-epoch=-1"},
       "https://p3a-json.talvex.com/", 60, true, std::nullopt},
  };
  for (const Case& c : cases) {
    P3AConfig config = P3AConfig::LoadFromCommandLine(MakeCommandLine(c.switches));
    EXPECT_EQ(c.json_url, config.p3a_json_upload_url.spec()) << c.switches[0];
    EXPECT_EQ(base::Seconds(c.interval_seconds), config.average_upload_interval)
        << c.switches[0];
    EXPECT_EQ(c.randomize, config.randomize_upload_interval) << c.switches[0];
    EXPECT_EQ(c.epoch, config.fake_star_epoch) << c.switches[0];
  }
}

}  // namespace
}  // namespace p3a
