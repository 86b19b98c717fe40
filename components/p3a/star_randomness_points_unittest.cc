/*
 * Runs StarRandomnessPoints against a fake URL loader factory and checks the request it sends and
 * what it makes of the replies. The fixture's data callback appends to a list of outcomes.
 * Exchange plants a canned reply, sends a request and drains the task queue, so a test can read
 * the result synchronously. The cancellation test instead leaves its requests pending and answers
 * them afterwards.
 */
#include "components/p3a/star_randomness_points.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/test/test_url_loader_factory.h"

namespace p3a {
namespace {

// Has to equal the URL built from the host switch in the fixture, as the factory matches replies
// by URL. On a mismatch the request stays pending and Exchange gives none.
constexpr char kRandomnessUrl[] = "https://star-randomness.test/instances/typical/randomness";

// What one reply gave: the name and epoch handed back, and the points and
// proofs (none on failure).
struct Outcome {
  std::string name;
  uint8_t epoch = 0;
  std::optional<ByteStrings> points;
  std::optional<ByteStrings> proofs;
};

// Local state with the server information's keys, ready before the
// metadata reads them.
class RandomnessLocalState : public TestingPrefServiceSimple {
 public:
  RandomnessLocalState() { StarRandomnessMeta::RegisterServerInfoPrefs(registry()); }
};

class StarRandomnessPointsTest : public testing::Test {
 protected:
  StarRandomnessPointsTest()
      : config_(base::CommandLine(base::CommandLine::StringVector{
            "talvex", "--p3a-star-randomness-host=https://star-randomness.test"})),
        meta_(local_state_, factory_.GetSafeWeakWrapper(), base::DoNothing(), &config_),
        points_(factory_.GetSafeWeakWrapper(),
                base::BindRepeating(&StarRandomnessPointsTest::OnData, base::Unretained(this)),
                &config_) {}

  void OnData(std::string name, MetricCadence cadence, uint8_t epoch,
              threshold_aggregation::MeasurementState state, std::optional<ByteStrings> points,
              std::optional<ByteStrings> proofs) {
    outcomes_.push_back({std::move(name), epoch, std::move(points), std::move(proofs)});
  }

  // Sends one request of the typical cadence and answers it with `body`.
  std::optional<Outcome> Exchange(const std::string& body) {
    // Outcomes and replies of an earlier call must not count here: the size check below is about
    // this request alone.
    outcomes_.clear();
    factory_.ClearResponses();
    factory_.AddResponse(kRandomnessUrl, body);
    points_.SendRandomnessRequest("Zelko.Core.WeeklyUsage", MetricCadence::kTypical, 9, &meta_,
                                  threshold_aggregation::MeasurementState(), {{1, 2}, {3}});
    task_environment_.RunUntilIdle();
    // No callback and a repeated callback both give none, so a caller's ASSERT_TRUE on the result
    // also proves that the callback ran exactly once.
    if (outcomes_.size() != 1) {
      return std::nullopt;
    }
    return outcomes_[0];
  }

  // Members are built top to bottom and destroyed in reverse. The task environment therefore comes
  // first, and points_ goes away before the meta_ and config_ it was given pointers to.
  base::test::TaskEnvironment task_environment_;
  network::TestURLLoaderFactory factory_;
  RandomnessLocalState local_state_;
  P3AConfig config_;
  StarRandomnessMeta meta_;
  StarRandomnessPoints points_;
  std::vector<Outcome> outcomes_;
};

TEST_F(StarRandomnessPointsTest, TheRequestIsTheEpochAndTheBase64PointsInKeyOrder) {
  std::string body;
  std::string content_type;
  std::string method;
  // Captures the outgoing request. The bound pointers refer to locals of this test, so the request
  // has to be sent before they go out of scope; Exchange sees to that by running to idle.
  factory_.SetInterceptor(base::BindRepeating(
      [](std::string* body, std::string* content_type, std::string* method,
         const network::ResourceRequest& request) {
        if (request.request_body) {
          *body = request.request_body->bytes();
        }
        *content_type = request.headers.GetHeader("Content-Type").value_or("");
        *method = request.method;
      },
      &body, &content_type, &method));
  ASSERT_TRUE(Exchange(R"({"points":[]})"));
  // The text is compared exactly, so key order and spacing count. Bytes 01 02 encode as AQI= and
  // the single byte 03 as Aw==.
  EXPECT_EQ(R"({"epoch":9,"points":["AQI=","Aw=="]})", body);
  EXPECT_EQ("application/json", content_type);
  EXPECT_EQ("POST", method);
}

TEST_F(StarRandomnessPointsTest, RepliesAreReadAsAWholeOrRefused) {
  const ByteStrings one_two = {{1, 2}};
  const ByteStrings three_four = {{3, 4}};
  struct Case {
    const char* reply;
    bool accepted;
    ByteStrings points;
    ByteStrings proofs;
  } cases[] = {
      // Points with proofs; proofs left out or not a list count as none.
      {R"({"points":["AQI="],"proofs":["AwQ="]})", true, one_two, three_four},
      {R"({"points":["AQI="]})", true, one_two, {}},
      {R"({"points":["AQI="],"proofs":"AwQ="})", true, one_two, {}},
      {R"({"points":[]})", true, {}, {}},
      // The default reader's leniency: a comment reads; a trailing comma
      // does not.
      {R"({"points":["AQI="] /* evaluated */})", true, one_two, {}},
      {R"({"points":["AQI="],})", false, {}, {}},
      // One bad element fails the whole reply.
      {R"({"points":["AQI=",7]})", false, {}, {}},
      {R"({"points":["AQI=","%%"]})", false, {}, {}},
      {R"({"points":["AQI="],"proofs":["AwQ=",null]})", false, {}, {}},
      {R"({"points":["AQI="],"proofs":["not base64!"]})", false, {}, {}},
      // No points list, not an object, not JSON, nothing.
      {R"({"proofs":["AwQ="]})", false, {}, {}},
      {R"({"points":"AQI="})", false, {}, {}},
      {R"(["AQI="])", false, {}, {}},
      {R"({"points":["AQI=")", false, {}, {}},
      {"", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    std::optional<Outcome> outcome = Exchange(c.reply);
    ASSERT_TRUE(outcome);
    // The name and epoch come back on a refusal too, so the receiver can tell which request
    // failed.
    EXPECT_EQ("Zelko.Core.WeeklyUsage", outcome->name);
    EXPECT_EQ(9, outcome->epoch);
    // Points and proofs are present or absent together: an accepted reply without proofs gives an
    // empty list, not none.
    ASSERT_EQ(c.accepted, outcome->points.has_value());
    ASSERT_EQ(c.accepted, outcome->proofs.has_value());
    if (c.accepted) {
      EXPECT_EQ(c.points, *outcome->points);
      EXPECT_EQ(c.proofs, *outcome->proofs);
    }
  }
}

TEST_F(StarRandomnessPointsTest, ANewerRequestOfTheCadenceCancelsTheOlder) {
  // No answer yet: both wait; only the newer's callback runs.
  points_.SendRandomnessRequest("First", MetricCadence::kTypical, 9, &meta_,
                                threshold_aggregation::MeasurementState(), {{1}});
  // Same cadence and therefore same URL as "First": the reply added below would fit both, so the
  // cancellation is what keeps the older name out of the result.
  points_.SendRandomnessRequest("Second", MetricCadence::kTypical, 9, &meta_,
                                threshold_aggregation::MeasurementState(), {{1}});
  // Another cadence runs beside them.
  points_.SendRandomnessRequest("Express", MetricCadence::kExpress, 9, &meta_,
                                threshold_aggregation::MeasurementState(), {{1}});
  // Adding a reply also answers requests already waiting for that URL.
  factory_.AddResponse(kRandomnessUrl, R"({"points":["AQ=="]})");
  factory_.AddResponse("https://star-randomness.test/instances/express/randomness",
                       R"({"points":["AQ=="]})");
  task_environment_.RunUntilIdle();
  std::vector<std::string> names;
  for (const Outcome& outcome : outcomes_) {
    names.push_back(outcome.name);
  }
  // Sorted because the order in which the two cadences finish is not part of the check.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"Express", "Second"}), names);
}

}  // namespace
}  // namespace p3a
