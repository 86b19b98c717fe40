/*
 * Runs the client and the gateway halves of the envelope against each other in one process, with a
 * fresh key pair for each test, and feeds them altered, truncated and mismatched input that must
 * be refused.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"

#include "gtest/gtest.h"

namespace talvex_safe_browsing::ohttp {
namespace {

class ObliviousHttpTest : public testing::Test {
 protected:
  void SetUp() override {
    std::optional<hpke::KeyPair> keys = hpke::GenerateKeyPair();
    ASSERT_TRUE(keys);
    keys_ = *keys;
    // The tests pass 7 to OpenRequest as a literal, so the two must change together.
    config_.key_id = 7;
    config_.public_key = keys_.public_key;
  }
  hpke::KeyPair keys_;
  KeyConfig config_;
};

TEST_F(ObliviousHttpTest, ARequestAndItsAnswerRoundTripThroughTheGateway) {
  std::optional<KeyConfig> parsed = ParseKeyConfig(SerializeKeyConfig(config_));
  ASSERT_TRUE(parsed);
  std::optional<ClientRequestContext> client = ClientRequestContext::Create(*parsed, "lookup");
  ASSERT_TRUE(client);
  std::optional<GatewayRequest> opened =
      OpenRequest(keys_.private_key, 7, client->encapsulated_request());
  ASSERT_TRUE(opened);
  EXPECT_EQ("lookup", opened->request);
  std::optional<std::string> answer = SealResponse(*opened, "verdict");
  ASSERT_TRUE(answer);
  EXPECT_EQ("verdict", client->OpenResponse(*answer));
  // Another request's context cannot open it, nor can a changed answer.
  std::optional<ClientRequestContext> other = ClientRequestContext::Create(*parsed, "lookup");
  // Same key and same text, but this context made its own ephemeral key, so its secret and its
  // salt both differ.
  EXPECT_FALSE(other->OpenResponse(*answer));
  std::string changed = *answer;
  // The last byte belongs to the tag.
  changed.back() ^= 1;
  EXPECT_FALSE(client->OpenResponse(changed));
  EXPECT_FALSE(client->OpenResponse("short"));
}

TEST_F(ObliviousHttpTest, TheGatewayRefusesAnotherKeyAndBrokenRequests) {
  std::optional<ClientRequestContext> client = ClientRequestContext::Create(config_, "lookup");
  ASSERT_TRUE(client);
  EXPECT_FALSE(OpenRequest(keys_.private_key, 8, client->encapsulated_request()));
  const std::string& request = client->encapsulated_request();
  // One byte less leaves 60 of 61, still above the 55-byte minimum, so it is the tag check that
  // refuses it. The 10-byte prefix below already fails on length.
  EXPECT_FALSE(OpenRequest(keys_.private_key, 7, request.substr(0, request.size() - 1)));
  EXPECT_FALSE(OpenRequest(keys_.private_key, 7, request.substr(0, 10)));
}

TEST_F(ObliviousHttpTest, KeyConfigsOfOtherSuitesOrShapesAreRefused) {
  const std::string good = SerializeKeyConfig(config_);
  std::string other_kem = good;
  // Low byte of the KEM id, which follows the one-byte key id.
  other_kem[2] = 0x10;  // P-256.
  std::string other_aead = good;
  other_aead.back() = 0x03;  // ChaCha20-Poly1305 only.
  // The sizes are 0, 20, 41, 41 and 42. The first two are below the fixed 37 bytes, the middle two
  // name another algorithm, and the last has a byte left over after its one suite.
  for (const std::string& bytes :
       {std::string(), good.substr(0, 20), other_kem, other_aead, good + "x"}) {
    EXPECT_FALSE(ParseKeyConfig(bytes)) << bytes.size();
  }
}

}  // namespace
}  // namespace talvex_safe_browsing::ohttp
