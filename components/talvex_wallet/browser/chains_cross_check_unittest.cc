// Cross-checks of the Solana and Bitcoin forms against outside
// implementations run through Node (the packages pinned in test/js). Skipped,
// with the reason, when node or the packages are missing.
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/test/required_tool.h"
#include "components/talvex_wallet/browser/bitcoin_keyring.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

using nlohmann::json;

// An empty text means that the tests can run; SetUp treats anything else as the reason not to. A
// package newly used by the Node script belongs in this list.
std::string MissingReason() {
  return test::NodeReferenceMissing({"@solana/web3.js", "@noble/curves", "bitcoinjs-lib"});
}

// Each test gathers its cases into one request and calls this once. Replies are matched to cases
// by key and array position, so the script has to keep the order of the request.
json RunNode(const json& request) {
  return test::RunNodeReference("chains_cross_check.mjs", request);
}

// Size 0 is a real input, used for empty seeds and the empty message, and skips the call because
// data() of an empty vector may be null. The bytes differ on every run, so a failure can only be
// reproduced from the values that the assertions print.
std::vector<uint8_t> RandomBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  if (size > 0) randombytes_buf(bytes.data(), bytes.size());
  return bytes;
}

class ChainsCrossCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // sodium_init gives 0 the first time, 1 when it was already done and -1 on failure, so both
    // good results pass. It has to come before the first randombytes_buf call.
    ASSERT_GE(sodium_init(), 0);
    const std::string reason = MissingReason();
    if (!reason.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("outside implementations unavailable: " + reason);
    }
  }
};

TEST_F(ChainsCrossCheckTest, SolanaProgramAddressesAndCurveTest) {
  json request;
  std::vector<std::optional<std::string>> addresses;
  std::vector<std::optional<uint8_t>> bumps;
  const char* programs[] = {kSplAssociatedTokenAccountProgramId,
                            kSolanaTokenMetadataProgramId, kSplTokenProgramId};
  for (int i = 0; i < 60; ++i) {
    std::vector<std::vector<uint8_t>> seeds;
    json hex_seeds = json::array();
    // Zero to three seeds. With the program chosen by i % 3, the 60 cases cover each of the 12
    // pairings of seed count and program five times.
    const int count = i % 4;
    for (int s = 0; s < count; ++s) {
      // The first seed is 32 bytes and later ones have 0 to 32, the longest seed Solana accepts.
      // For i = 3 the lengths are 32, 22 and 23; for i = 14 the second is (98 + 1) % 33 = 0, an
      // empty seed.
      seeds.push_back(RandomBytes(s == 0 ? 32 : (i * 7 + s) % 33));
      hex_seeds.push_back(HexEncodeLower(seeds.back()));
    }
    const char* program = programs[i % 3];
    std::optional<uint8_t> bump;
    addresses.push_back(FindProgramDerivedAddress(seeds, program, &bump));
    // The bump is an output of the call above, so it is stored only afterwards. The two vectors
    // stay in step by index.
    bumps.push_back(bump);
    // nlohmann::json turns the null value into an array on the first push_back, so the key needs
    // no set-up.
    request["pdas"].push_back({{"seeds", hex_seeds}, {"program", program}});
  }
  std::vector<std::array<uint8_t, 32>> encodings;
  // About half of all random encodings are points on the curve, so both answers of the test get
  // exercised.
  for (int i = 0; i < 300; ++i) {
    std::array<uint8_t, 32> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    if (i < 4) {
      // Small-order and non-canonical forms.
      bytes.fill(0);
      // Read as a little-endian y with p = 2^255 - 19, entry 0 is y = 1, entry 1 is y = 0, entry 2
      // is p - 1 (lowest byte ec) and entry 3 is p + 1 (lowest byte ee).
      bytes[0] = i == 0 ? 1 : 0;
      if (i == 2) { bytes.fill(0xff); bytes[0] = 0xec; bytes[31] = 0x7f; }
      if (i == 3) { bytes.fill(0xff); bytes[0] = 0xee; bytes[31] = 0x7f; }
    }
    encodings.push_back(bytes);
    request["on_curve"].push_back(HexEncodeLower(bytes));
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  // The loop below indexes the reply by our own count, so the sizes must agree first.
  ASSERT_EQ(reply["pdas"].size(), addresses.size());
  for (size_t i = 0; i < addresses.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(addresses[i]);
    EXPECT_EQ(reply["pdas"][i]["address"], *addresses[i]);
    EXPECT_EQ(reply["pdas"][i]["bump"], *bumps[i]);
  }
  // Entry 3 (y = p + 1) is left out: the outside library refuses y >= p
  // while the chain's own runtime reduces y first, as IsEd25519CurvePoint
  // does. A digest lands there with a chance of about 2^-250.
  for (size_t i = 0; i < encodings.size(); ++i) {
    // The entry is still sent and only its comparison is skipped, so the indexes of the later ones
    // stay aligned.
    if (i == 3) continue;
    EXPECT_EQ(reply["on_curve"][i].get<bool>(), IsEd25519CurvePoint(encodings[i]))
        << HexEncodeLower(encodings[i]);
  }
}

TEST_F(ChainsCrossCheckTest, Ed25519KeysAndSignatures) {
  json request;
  std::vector<std::pair<std::string, std::string>> ours;
  for (int i = 0; i < 20; ++i) {
    const std::vector<uint8_t> secret = RandomBytes(32);
    // Lengths run from 0 to 247 bytes in steps of 13; the first case signs an empty message.
    const std::vector<uint8_t> message = RandomBytes(i * 13);
    auto key = HDKeyEd25519::GenerateFromPrivateKey(secret);
    ASSERT_TRUE(key);
    // Ed25519 signatures are deterministic, so the same secret and message must give the same
    // bytes on both sides and can be compared as text.
    ours.emplace_back(HexEncodeLower(key->GetPublicKeyBytes()),
                      HexEncodeLower(key->Sign(message)));
    request["ed25519"].push_back(
        {{"secret", HexEncodeLower(secret)}, {"message", HexEncodeLower(message)}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(reply["ed25519"][i]["public_key"], ours[i].first);
    EXPECT_EQ(reply["ed25519"][i]["signature"], ours[i].second);
  }
}

TEST_F(ChainsCrossCheckTest, BitcoinSegwitAddressesAndSignatures) {
  json request;
  std::vector<std::string> addresses;
  for (int i = 0; i < 20; ++i) {
    const bool testnet = i % 2;
    BitcoinKeyring keyring(RandomBytes(64), testnet);
    // The same three numbers go to GetAddress below, so the public key sent to Node belongs to the
    // address it is compared with.
    auto key = keyring.DeriveKey(i % 3, i % 2, i);
    ASSERT_TRUE(key);
    addresses.push_back(*keyring.GetAddress(i % 3, i % 2, i));
    request["p2wpkh"].push_back(
        {{"public_key", HexEncodeLower(key->GetPublicKeyBytes())},
         {"testnet", testnet}});
    const std::vector<uint8_t> digest = RandomBytes(32);
    // The outside library verifies this signature instead of reproducing it: an ECDSA signature
    // depends on a nonce, so two correct signers may give different bytes.
    auto der = key->SignDer(digest);
    ASSERT_TRUE(der);
    request["der_verify"].push_back(
        {{"public_key", HexEncodeLower(key->GetPublicKeyBytes())},
         {"digest", HexEncodeLower(digest)},
         {"der", HexEncodeLower(*der)}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < addresses.size(); ++i) {
    EXPECT_EQ(reply["p2wpkh"][i], addresses[i]);
    EXPECT_EQ(reply["der_verify"][i], true);
  }
}

TEST_F(ChainsCrossCheckTest, KeyFilesWrittenElsewhereImport) {
  json request;
  std::vector<std::string> keys;
  for (int i = 0; i < 4; ++i) {
    keys.push_back(HexEncodeLower(RandomBytes(32)));
    // Node writes the encrypted key files here and this side only imports them, so the reading
    // code is tested on files it did not produce. The passwords contain a space and differ per
    // file.
    request["keystores"].push_back(
        {{"private_key", keys.back()}, {"password", "pass word " + std::to_string(i)}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < keys.size(); ++i) {
    // Each key file arrives as one JSON string holding the file's text, not as a nested object;
    // get<std::string>() throws on anything else.
    const std::string file = reply["keystores"][i].get<std::string>();
    auto key = HDKey::GenerateFromV3UTC("pass word " + std::to_string(i), file);
    ASSERT_TRUE(key) << file;
    EXPECT_EQ(HexEncodeLower((*key)->GetPrivateKeyBytes()), keys[i]);
    // The wrong password is the right one without its last two characters, so a near miss must
    // fail too, and with the error meant for passwords.
    auto wrong = HDKey::GenerateFromV3UTC("pass word", file);
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error(), KeyFileError::kWrongPassword);
  }
}

}  // namespace
}  // namespace talvex_wallet
