/*
 * Plays both ends of threshold reporting in one process. The fixture owns a randomness server and
 * a verification key loaded from that server's public bytes. A report starts with
 * begin_measurement, whose state yields the points the server evaluates; finish_measurement turns
 * the answer, its proofs and the same state into a message. The first tests hand such messages to
 * a collector and check which layer prefixes it can recover at a given threshold. The later ones
 * feed finish_measurement and load_verification_key broken or empty input and compare the error
 * texts, which are therefore part of what callers can rely on.
 */
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

#include <string>
#include <vector>

#include "components/p3a/threshold_aggregation/test/aggregation_collector.h"
#include "components/p3a/threshold_aggregation/test/ppoprf_server.h"
#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

using test::AggregationCollector;
using test::PpoprfServer;
using Points = std::vector<std::vector<uint8_t>>;

// Must lie in the fixture server's range of 5 to 9. Epoch 8, used below as the other epoch, lies
// in it too, so the server can answer for both.
constexpr uint8_t kEpoch = 7;

// A randomness server for epochs 5 to 9 and a client key loaded from it.
class ThresholdAggregationClientTest : public testing::Test {
 protected:
  // The body reads server_, which works because server_ is declared before key_ and is built
  // before the body runs.
  ThresholdAggregationClientTest() : server_(5, 9) {
    VerificationKeyResult loaded =
        load_verification_key(server_.PublicKeyBytes());
    EXPECT_EQ(loaded.error, "");
    key_ = std::move(loaded.key);
  }

  // One client's whole report: begin, the server's answer, finish.
  std::vector<uint8_t> Report(const std::vector<std::string>& layers,
                              uint32_t threshold) {
    MeasurementStateResult begun = begin_measurement(layers, kEpoch);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns bytes.
    EXPECT_EQ(begun.error, "");
    std::optional<PpoprfServer::Evaluation> answer = server_.Evaluate(
        randomness_request_points(begun.state), kEpoch);
    EXPECT_TRUE(answer);
    // Finishing needs the state that made the request, since the answer is checked against the
    // points sent from it. The epoch is not passed again here; it was given to begin_measurement
    // and must match the one the server evaluated under.
    ConstellationMessageResult finished = finish_measurement(
        {.points = answer->points, .proofs = answer->proofs}, begun.state,
        key_, {}, threshold);
    EXPECT_EQ(finished.error, "");
    // Released after finish_measurement has read it; the message is held in its own result.
    release_measurement_state(std::move(begun.state));
    return finished.message;
  }

  // Keep this above key_: members are built in declaration order, and the key comes from the
  // server.
  PpoprfServer server_;
  VerificationKey key_;
};

TEST_F(ThresholdAggregationClientTest,
       CollectorLearnsNothingBelowTheThresholdAndEveryLayerAtIt) {
  constexpr uint32_t kThreshold = 5;
  const std::vector<std::string> measurement = {"Zelko.Sync.Status", "2",
                                                "release", "US"};
  AggregationCollector collector(kThreshold);
  // Written as i + 1 < kThreshold, the loop runs for i = 0 to 3 and sends four reports, one short
  // of the five needed.
  for (uint32_t i = 0; i + 1 < kThreshold; ++i) {
    ASSERT_TRUE(collector.Receive(Report(measurement, kThreshold)));
  }
  // This first Recover must leave the four reports in place, because the single report sent after
  // it has to bring the count to five.
  EXPECT_TRUE(collector.Recover().empty());
  // A group that is merely short of the threshold does not count as failed.
  EXPECT_EQ(collector.failed_groups(), 0u);

  ASSERT_TRUE(collector.Receive(Report(measurement, kThreshold)));
  // One entry per prefix, from one layer up to all four. Vector comparison is ordered, so Recover
  // must return the shorter prefix before the longer one.
  const std::vector<AggregationCollector::Recovered> expected = {
      {kEpoch, {"Zelko.Sync.Status"}, kThreshold},
      {kEpoch, {"Zelko.Sync.Status", "2"}, kThreshold},
      {kEpoch, {"Zelko.Sync.Status", "2", "release"}, kThreshold},
      {kEpoch, {"Zelko.Sync.Status", "2", "release", "US"}, kThreshold},
  };
  EXPECT_EQ(collector.Recover(), expected);
}

TEST_F(ThresholdAggregationClientTest,
       MixedReportsOpenOnlyThePrefixesSentThresholdTimes) {
  constexpr uint32_t kThreshold = 3;
  AggregationCollector collector(kThreshold);
  // Twelve reports in all. A prefix is counted over all rows that share it: metric.d/4 gets 3 + 1
  // = 4 reports, while metric.d/4/US gets 1 and stays below 3.
  const struct {
    std::vector<std::string> layers;
    int clients;
  } kReports[] = {
      {{"metric.a", "1", "EU"}, 3},  // Opens fully.
      {{"metric.b", "1", "EU"}, 2},  // Stays closed.
      {{"metric.c", "1", "EU"}, 2},  // metric.c opens (3 in all), and
      {{"metric.c", "2", "EU"}, 1},  // neither of its values does.
      {{"metric.d", "4", "EU"}, 3},  // metric.d/4 opens;
      {{"metric.d", "4", "US"}, 1},  // the regions stay closed but EU.
  };
  for (const auto& report : kReports) {
    for (int i = 0; i < report.clients; ++i) {
      ASSERT_TRUE(collector.Receive(Report(report.layers, kThreshold)));
    }
  }
  // The last number is how many reports carried the prefix, not the threshold, hence 4 for
  // metric.d. The entries are in sorted order with a prefix ahead of its extensions.
  const std::vector<AggregationCollector::Recovered> expected = {
      {kEpoch, {"metric.a"}, 3},
      {kEpoch, {"metric.a", "1"}, 3},
      {kEpoch, {"metric.a", "1", "EU"}, 3},
      {kEpoch, {"metric.c"}, 3},
      {kEpoch, {"metric.d"}, 4},
      {kEpoch, {"metric.d", "4"}, 4},
      {kEpoch, {"metric.d", "4", "EU"}, 3},
  };
  EXPECT_EQ(collector.Recover(), expected);
  // Closed groups such as metric.b with two reports are not failures, even when other groups have
  // opened.
  EXPECT_EQ(collector.failed_groups(), 0u);
}

TEST_F(ThresholdAggregationClientTest, ProductThresholdOfFiftyOpensAtFifty) {
  constexpr uint32_t kThreshold = 50;
  const std::vector<std::string> measurement = {"Zelko.Core.Usage", "3"};
  AggregationCollector collector(kThreshold);
  // Sends 49 reports; the one after the empty Recover is the fiftieth.
  for (uint32_t i = 0; i + 1 < kThreshold; ++i) {
    ASSERT_TRUE(collector.Receive(Report(measurement, kThreshold)));
  }
  EXPECT_TRUE(collector.Recover().empty());
  ASSERT_TRUE(collector.Receive(Report(measurement, kThreshold)));
  // Two layers give two prefixes: the name alone, and the name with its value.
  EXPECT_EQ(collector.Recover().size(), 2u);
}

TEST_F(ThresholdAggregationClientTest, ReportsOfAnotherEpochDoNotCountTogether) {
  // Two is the smallest threshold that shows the effect: one report from each epoch would open the
  // layers if the collector grouped them together.
  constexpr uint32_t kThreshold = 2;
  AggregationCollector collector(kThreshold);
  ASSERT_TRUE(collector.Receive(Report({"m", "1"}, kThreshold)));

  // Spelled out by hand because Report is tied to kEpoch. The epoch given here and the one given
  // to Evaluate have to agree, or the proofs would not verify.
  MeasurementStateResult other = begin_measurement({"m", "1"}, 8);
  std::optional<PpoprfServer::Evaluation> answer =
      server_.Evaluate(randomness_request_points(other.state), 8);
  ASSERT_TRUE(answer);
  ConstellationMessageResult message = finish_measurement(
      {.points = answer->points, .proofs = answer->proofs}, other.state, key_,
      {}, kThreshold);
  ASSERT_EQ(message.error, "");
  ASSERT_TRUE(collector.Receive(message.message));
  EXPECT_TRUE(collector.Recover().empty());
}

// Each row breaks the server's answer in one way.
TEST_F(ThresholdAggregationClientTest, FinishRefusesBadAnswersWithTheirErrors) {
  const std::vector<std::string> layers = {"a", "b", "c"};
  MeasurementStateResult begun = begin_measurement(layers, kEpoch);
  const Points request = randomness_request_points(begun.state);
  // One point per layer; the broken answers below index points 0 to 2.
  ASSERT_EQ(request.size(), 3u);
  const PpoprfServer::Evaluation good = *server_.Evaluate(request, kEpoch);
  // The same request evaluated for epoch 8. Its proofs belong to that epoch's key, while the state
  // was begun for epoch 7.
  const PpoprfServer::Evaluation other_epoch = *server_.Evaluate(request, 8);

  const Points four_points = {good.points[0], good.points[1], good.points[2],
                              good.points[0]};
  // As many proofs as points, so that this answer gets past the missing-proof check and is refused
  // for having four results for three layers.
  const Points four_proofs = {good.proofs[0], good.proofs[1], good.proofs[2],
                              good.proofs[0]};
  // Each proof is still well formed, but the first two now stand beside each other's points.
  Points swapped_proofs = good.proofs;
  std::swap(swapped_proofs[0], swapped_proofs[1]);
  Points long_proof = good.proofs;
  long_proof[1].push_back(0);
  Points short_proof = good.proofs;
  short_proof[2].pop_back();
  Points bad_point = good.points;
  // Keeps the length at 32 bytes so that the refusal is about the value and not the size;
  // short_point covers the size.
  bad_point[1] = std::vector<uint8_t>(32, 0xff);
  Points short_point = good.points;
  short_point[0].pop_back();
  // A proof of the right key for a point the server did not evaluate.
  Points wrong_point = good.points;
  wrong_point[2] = good.points[1];
  Points wrong_point_proofs = good.proofs;
  // The proof holds for request[1] and its evaluation, but the state sent request[2] in this
  // place, so verification has to notice the mismatch with the request.
  wrong_point_proofs[2] =
      *server_.Prove(request[1], good.points[1], kEpoch);

  const VerificationKey no_key = absent_verification_key();
  // Covers the same epochs as server_, so epoch 7 is present in its key and just the key material
  // differs.
  PpoprfServer stranger(5, 9);
  const VerificationKey stranger_key =
      std::move(load_verification_key(stranger.PublicKeyBytes()).key);
  // Epochs 1 to 3 leave out 7, so the key loads but has nothing for the state's epoch. The
  // expected error is the same as for a wrong key.
  PpoprfServer other_epochs(1, 3);
  const VerificationKey key_without_epoch =
      std::move(load_verification_key(other_epochs.PublicKeyBytes()).key);

  const std::string kSampling =
      "An error occurred during the sampling of randomness: ";
  const std::string kSerialization =
      "An error occurred during serialization/deserialization: ";
  // The reference members bind to the vectors above. The empty proofs written as {} are
  // temporaries that live as long as the table, because an aggregate initialised with braces
  // extends their lifetime.
  const struct {
    const char* name;
    const Points& points;
    const Points& proofs;
    const VerificationKey& key;
    std::string error;
  } kCases[] = {
      {"no proofs, no key", good.points, {}, no_key,
       "Randomness answer without proofs is refused."},
      {"no proofs, a key", good.points, {}, key_,
       "Verification key or proofs missing, must supply both or none."},
      {"proofs, no key", good.points, good.proofs, no_key,
       "Verification key or proofs missing, must supply both or none."},
      {"fewer proofs than points", four_points, good.proofs, key_,
       "Proof missing for randomness point."},
      {"a proof of 65 bytes", good.points, long_proof, key_,
       kSerialization + "Serialized data exceeds size limit"},
      {"a proof of 63 bytes", good.points, short_proof, key_,
       kSerialization + "record codec: input ended before the record did"},
      {"four points for three layers", four_points, four_proofs, key_,
       kSampling + "Server returned 4 results, but expected 3."},
      {"proofs in the wrong order", good.points, swapped_proofs, key_,
       kSampling + "Client ZK proof verification failed"},
      {"a proof for another point", wrong_point, wrong_point_proofs, key_,
       kSampling + "Client ZK proof verification failed"},
      {"evaluated under another epoch's key", other_epoch.points,
       other_epoch.proofs, key_,
       kSampling + "Client ZK proof verification failed"},
      {"another server's key", good.points, good.proofs, stranger_key,
       kSampling + "Client ZK proof verification failed"},
      {"a key without the epoch", good.points, good.proofs, key_without_epoch,
       kSampling + "Client ZK proof verification failed"},
      {"a point that is no element", bad_point, good.proofs, key_,
       kSampling + "Server point is not a valid group element"},
      {"a point of 31 bytes", short_point, good.proofs, key_,
       kSampling + "Server point is not a valid group element"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // All rows share begun.state, so a refusal must not use it up; the good answer after the loop
    // depends on that.
    ConstellationMessageResult result = finish_measurement(
        {.points = c.points, .proofs = c.proofs}, begun.state, c.key, {}, 50);
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(result.message.empty());
  }

  // The same state still finishes with the good answer, and surplus proofs
  // are ignored.
  ConstellationMessageResult result = finish_measurement(
      {.points = good.points, .proofs = four_proofs}, begun.state, key_, {},
      50);
  EXPECT_EQ(result.error, "");
  EXPECT_FALSE(result.message.empty());
}

TEST_F(ThresholdAggregationClientTest, AbsentStateGivesNoPointsAndFinishFails) {
  // Default constructed, without begin_measurement.
  MeasurementState state;
  EXPECT_FALSE(state.is_present());
  EXPECT_TRUE(randomness_request_points(state).empty());
  const Points nothing;
  ConstellationMessageResult result = finish_measurement(
      {.points = nothing, .proofs = nothing}, state, key_, {}, 50);
  EXPECT_TRUE(result.message.empty());
  // The proofs are empty while a key is given, which would be an error of its own, so this text
  // also shows that the state is checked first.
  EXPECT_EQ(result.error, "Randomness request state not present");
}

TEST_F(ThresholdAggregationClientTest, EmptyMeasurementHasNoPointsAndNoMessage) {
  MeasurementStateResult begun = begin_measurement({}, kEpoch);
  EXPECT_EQ(begun.error, "");
  // An empty measurement still has a state. It differs from the absent state above, though both
  // yield no points.
  ASSERT_TRUE(begun.state.is_present());
  EXPECT_TRUE(randomness_request_points(begun.state).empty());
  const Points nothing;
  // One proof of the accepted 64 bytes keeps the answer from being refused for a key without
  // proofs, so the failure comes from a later step.
  const Points one_proof = {std::vector<uint8_t>(64, 0)};
  ConstellationMessageResult result = finish_measurement(
      {.points = nothing, .proofs = one_proof}, begun.state, key_, {}, 50);
  EXPECT_TRUE(result.message.empty());
  EXPECT_NE(result.error, "");
}

TEST_F(ThresholdAggregationClientTest, KeysOfEveryShapeLoadOrFailWithAText) {
  std::vector<uint8_t> largest = server_.PublicKeyBytes();
  // Exactly the largest accepted size; the next buffer is one byte longer and is refused.
  largest.resize(16384, 0xab);  // Bytes after the last entry are ignored.
  std::vector<uint8_t> too_large(16385, 0);
  std::vector<uint8_t> cut = server_.PublicKeyBytes();
  cut.pop_back();

  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;
  } kCases[] = {
      {"16384 bytes", largest, ""},
      {"16385 bytes", too_large, "Serialized data exceeds size limit"},
      {"cut in the last entry", cut,
       "record codec: input ended before the record did"},
      {"empty", {}, "record codec: input ended before the record did"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    VerificationKeyResult result = load_verification_key(c.bytes);
    EXPECT_EQ(result.error, c.error);
    // A key is present exactly when the error is empty, so callers may test either.
    EXPECT_EQ(result.key.has_key(), c.error.empty());
  }
  // The padded key still verifies the server's answers.
  VerificationKey padded = std::move(load_verification_key(largest).key);
  MeasurementStateResult begun = begin_measurement({"x"}, kEpoch);
  const PpoprfServer::Evaluation answer =
      *server_.Evaluate(randomness_request_points(begun.state), kEpoch);
  EXPECT_EQ(finish_measurement({.points = answer.points, .proofs = answer.proofs},
                               begun.state, padded, {}, 50)
                .error,
            "");
  release_verification_key(std::move(padded));
}

}  // namespace
}  // namespace threshold_aggregation
