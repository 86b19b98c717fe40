/*
 * Runs the client against an in-process server that evaluates points, proves its evaluations and
 * can puncture epochs. The fixture reads the server's public key from its byte form, and
 * `Randomness` drives a whole exchange from `begin_measurement` to `derive_layer_randomness`.
 * Other tests call the blinding, proof and key functions directly, so that one point, scalar,
 * epoch or table entry can be replaced at a time. The last test needs no server and checks only
 * how proof bytes are read.
 */
#include "components/p3a/threshold_aggregation/ppoprf_client.h"

#include <string>
#include <vector>

#include "components/p3a/threshold_aggregation/byte_io.h"
#include "components/p3a/threshold_aggregation/test/ppoprf_server.h"
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"
#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

using test::PpoprfServer;
using Points = std::vector<std::vector<uint8_t>>;

constexpr uint8_t kEpoch = 3;

// The framework builds a new fixture, and with it a new server object, for each test, so
// puncturing an epoch in one test does not affect the others.
class PpoprfClientTest : public testing::Test {
 protected:
  // The server covers epochs 1 to 4. Tests use 3 as the usual epoch, 2 and 4 as other valid ones,
  // and 9 as one the key lacks.
  PpoprfClientTest() : server_(1, 4) {
    key_ = read_verification_key(server_.PublicKeyBytes()).value();
  }

  // The randomness of every layer, through a real exchange with the server.
  std::vector<SecretArray<32>> Randomness(const std::vector<std::string>& layers,
                                          uint8_t epoch = kEpoch) {
    MeasurementStateResult begun = begin_measurement(layers, epoch);
    // Dereferenced without a check, so callers must pass an epoch the server covers and has not
    // punctured.
    const PpoprfServer::Evaluation answer =
        *server_.Evaluate(randomness_request_points(begun.state), epoch);
    auto randomness =
        derive_layer_randomness(answer.points, std::span(answer.proofs),
                                *begun.state.data(), &key_);
    // `ASSERT_TRUE` would need a function that returns void, so a failure is recorded here and an
    // empty list returned.
    EXPECT_TRUE(randomness.has_value()) << randomness.error();
    return randomness.has_value() ? std::move(randomness).value()
                                  : std::vector<SecretArray<32>>();
  }

  // A plain vector can be compared and printed by the test macros.
  static std::vector<uint8_t> Bytes(const SecretArray<32>& value) {
    return {value.span().begin(), value.span().end()};
  }

  PpoprfServer server_;
  PublicKeyData key_;
};

TEST_F(PpoprfClientTest, BlindingHidesTheLayerButNotItsRandomness) {
  // Same layer, two calls: only the blinding scalar differs, which is enough to change the point
  // sent.
  const BlindedLayer first = blind_layer(std::vector<uint8_t>{'x'});
  const BlindedLayer second = blind_layer(std::vector<uint8_t>{'x'});
  EXPECT_NE(first.blinded_point, second.blinded_point);
  EXPECT_NE(first.blinded_point, layer_element(std::vector<uint8_t>{'x'}));

  // Each call blinds with new scalars, so equal results show that unblinding removes them
  // completely.
  const auto once = Randomness({"x"});
  const auto again = Randomness({"x"});
  ASSERT_EQ(once.size(), 1u);
  EXPECT_EQ(Bytes(once[0]), Bytes(again[0]));
  EXPECT_NE(Bytes(once[0]), Bytes(Randomness({"y"})[0]));
  // The epoch is the PRF's tag: another epoch, another randomness.
  EXPECT_NE(Bytes(once[0]), Bytes(Randomness({"x"}, 4)[0]));
}

TEST_F(PpoprfClientTest, LayerRandomnessDependsOnTheWholePrefix) {
  // Layer 2 is blinded alone, so both measurements send the same element
  // for it, yet its randomness hashes in layer 1.
  EXPECT_EQ(layer_element(std::vector<uint8_t>{'2'}),
            layer_element(std::vector<uint8_t>{'2'}));
  const auto a = Randomness({"metric.a", "2"});
  const auto b = Randomness({"metric.b", "2"});
  const auto a_again = Randomness({"metric.a", "2"});
  // The second layer hashes as "metric.a2" in one measurement and "metric.b2" in the other,
  // although its unblinded point is the same in both.
  EXPECT_NE(Bytes(a[1]), Bytes(b[1]));
  EXPECT_EQ(Bytes(a[1]), Bytes(a_again[1]));
}

TEST_F(PpoprfClientTest, ProofHoldsOnlyForItsPointsKeyAndEpoch) {
  const BlindedLayer blinded = blind_layer(std::vector<uint8_t>{'q'});
  const BlindedLayer other = blind_layer(std::vector<uint8_t>{'r'});
  const ristretto255::Encoding evaluated =
      *server_.EvaluatePoint(blinded.blinded_point, kEpoch);
  const ristretto255::Encoding other_evaluated =
      *server_.EvaluatePoint(other.blinded_point, kEpoch);
  const ProofDLEQ proof =
      read_proof(*server_.Prove(blinded.blinded_point, evaluated, kEpoch))
          .value();
  EXPECT_TRUE(verify_evaluation_proof(key_, blinded.blinded_point, evaluated,
                                      proof, kEpoch));

  // Changed after `read_proof` has accepted the proof, so these cases test the proof equation and
  // not the reader. Flipping the lowest bit moves the little-endian scalar by one.
  ProofDLEQ other_challenge = proof;
  other_challenge.challenge[0] ^= 1;
  ProofDLEQ other_response = proof;
  other_response.response[0] ^= 1;
  // Each case replaces one input of the valid call above, except the swap, which changes both
  // points. The swap must fail because the proof fixes which point is the multiple of the other.
  // Epoch 4 is in the key but leads to another key point, while epoch 9 is missing and is turned
  // down before any hashing.
  const struct {
    const char* name;
    ristretto255::Encoding blinded, evaluated;
    ProofDLEQ proof;
    uint8_t epoch;
  } kCases[] = {
      {"another blinded point", other.blinded_point, evaluated, proof, kEpoch},
      {"another evaluated point", blinded.blinded_point, other_evaluated, proof,
       kEpoch},
      {"points swapped", evaluated, blinded.blinded_point, proof, kEpoch},
      {"another epoch", blinded.blinded_point, evaluated, proof, 4},
      {"an epoch the key lacks", blinded.blinded_point, evaluated, proof, 9},
      {"another challenge", blinded.blinded_point, evaluated, other_challenge,
       kEpoch},
      {"another response", blinded.blinded_point, evaluated, other_response,
       kEpoch},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(
        verify_evaluation_proof(key_, c.blinded, c.evaluated, c.proof, c.epoch));
  }

  // An honest proof under another epoch's key, for a point evaluated with it.
  const ristretto255::Encoding epoch_four =
      *server_.EvaluatePoint(blinded.blinded_point, 4);
  const ProofDLEQ epoch_four_proof =
      read_proof(*server_.Prove(blinded.blinded_point, epoch_four, 4)).value();
  // Shows that epoch 4 works in its own right, so the failures around it come from mixing epochs
  // and not from an unusable epoch.
  EXPECT_TRUE(verify_evaluation_proof(key_, blinded.blinded_point, epoch_four,
                                      epoch_four_proof, 4));
  // The reverse of the table's "another epoch" case: here the point and proof belong to epoch 4
  // and the check uses epoch 3.
  EXPECT_FALSE(verify_evaluation_proof(key_, blinded.blinded_point, epoch_four,
                                       epoch_four_proof, kEpoch));
}

TEST_F(PpoprfClientTest, KeyTableKeepsTheLastPointOfATag) {
  // Covers epoch 3 alone, so its key holds exactly one entry, for a tag the first server also has.
  PpoprfServer other(3, 3);
  const std::vector<uint8_t> other_key = other.PublicKeyBytes();
  // This server's key, then the other server's entry for the same epoch.
  std::vector<uint8_t> bytes = server_.PublicKeyBytes();
  // Byte 32 is the low byte of the little-endian count after the base point, raised here from 4 to
  // 5.
  bytes[32] += 1;  // One entry more.
  // Skips the other key's 32-byte base point and 8-byte count, leaving its single 33-byte entry.
  bytes.insert(bytes.end(), other_key.begin() + 40, other_key.end());
  PublicKeyData key = read_verification_key(bytes).value();
  // Five entries were read, but two share tag 3 and take one place in the map.
  EXPECT_EQ(key.epoch_points.size(), 4u);

  const BlindedLayer blinded = blind_layer(std::vector<uint8_t>{'z'});
  const ristretto255::Encoding evaluated =
      *server_.EvaluatePoint(blinded.blinded_point, kEpoch);
  const ProofDLEQ proof =
      read_proof(*server_.Prove(blinded.blinded_point, evaluated, kEpoch))
          .value();
  // The proof is honest, but the key point for epoch 3 is now this server's base point plus the
  // other server's epoch point, which matches neither server's key.
  EXPECT_FALSE(verify_evaluation_proof(key, blinded.blinded_point, evaluated,
                                       proof, kEpoch));
  // The other tags keep this server's points.
  const ristretto255::Encoding epoch_two =
      *server_.EvaluatePoint(blinded.blinded_point, 2);
  EXPECT_TRUE(verify_evaluation_proof(
      key, blinded.blinded_point, epoch_two,
      read_proof(*server_.Prove(blinded.blinded_point, epoch_two, 2)).value(),
      2));

  // No entries: reads, and no proof holds.
  std::vector<uint8_t> empty = server_.PublicKeyBytes();
  // Cuts the key down to its base point, then adds eight zero bytes as an entry count of zero.
  empty.resize(32);
  empty.resize(40, 0);
  PublicKeyData no_entries = read_verification_key(empty).value();
  EXPECT_TRUE(no_entries.epoch_points.empty());
  // The same points and proof as before. With no entry for the epoch there is no key point, so the
  // check fails before it reaches the proof.
  EXPECT_FALSE(verify_evaluation_proof(no_entries, blinded.blinded_point,
                                       evaluated, proof, kEpoch));
}

TEST_F(PpoprfClientTest, PunctureEndsEvaluationForThatEpochOnly) {
  server_.Puncture(kEpoch);
  // One request serves both calls below. Blinded points do not depend on the epoch, so the epoch
  // argument alone decides whether the server answers.
  MeasurementStateResult begun = begin_measurement({"a"}, kEpoch);
  EXPECT_FALSE(server_.Evaluate(randomness_request_points(begun.state), kEpoch));
  EXPECT_TRUE(server_.Evaluate(randomness_request_points(begun.state), 4));
}

TEST(PpoprfProofReadTest, ProofsReadOnlyAsTwoCanonicalScalars) {
  std::vector<uint8_t> valid(64, 0);
  // The first byte of each half gets its own value, so the checks at the end would notice if
  // challenge and response were swapped.
  valid[0] = 1;
  valid[32] = 2;
  // ℓ, little-endian: the smallest scalar that is not canonical.
  const std::vector<uint8_t> order = {
      0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
      0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
  // In this input and the next, one half is the group order and the other is zero, which is
  // canonical. Each error therefore shows that its own half is checked.
  std::vector<uint8_t> high_challenge = order;
  high_challenge.resize(64, 0);
  std::vector<uint8_t> high_response(32, 0);
  high_response.insert(high_response.end(), order.begin(), order.end());
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // Empty when the proof is expected to read.
    std::string error;
  } kCases[] = {
      {"64 bytes", valid, ""},
      {"65 bytes", std::vector<uint8_t>(65, 0),
       "Serialized data exceeds size limit"},
      {"63 bytes", std::vector<uint8_t>(63, 0),
       "record codec: input ended before the record did"},
      {"challenge of ℓ", high_challenge, "record codec: scalar is not canonical"},
      {"response of ℓ", high_response, "record codec: scalar is not canonical"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto proof = read_proof(c.bytes);
    EXPECT_EQ(proof.has_value() ? "" : proof.error(), c.error);
  }
  const ProofDLEQ read = read_proof(valid).value();
  EXPECT_EQ(read.challenge[0], 1);
  EXPECT_EQ(read.response[0], 2);
}

}  // namespace
}  // namespace threshold_aggregation
