// Cross-checks of BLS12-381 keys, hashing to G2 and signatures against an
// outside BLS library, and of Filecoin addresses and signed messages of both
// sender kinds against an outside Filecoin signing library, run through Node
// (the packages pinned in test/js). Skipped, with the reason, when node or
// the packages are missing.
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
#include "base/base64.h"
#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/filecoin_keyring.h"
#include "components/talvex_wallet/browser/filecoin_message_signer.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/engine/bls/bls_signature.h"
#include "components/talvex_wallet/engine/bls/hash_to_curve.h"
#include "components/talvex_wallet/engine/bls/point_encoding.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

using nlohmann::json;

// An empty result means both packages and node are available; otherwise the text says what is
// missing.
std::string MissingReason() {
  return test::NodeReferenceMissing({"@noble/curves", "@zondax/filecoin-signing-tools"});
}

// Each test gathers all its cases into one request, so node starts once per test and the answers
// are matched to the cases by index.
json RunNode(const json& request) {
  return test::RunNodeReference("bls_cross_check.mjs", request);
}

// The size check keeps an empty vector's data pointer, which may be null, away from libsodium.
std::vector<uint8_t> RandomBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  if (size > 0) randombytes_buf(bytes.data(), bytes.size());
  return bytes;
}

// Gives a uniform value from 0 to bound - 1, without the bias a plain remainder would have.
uint32_t RandomBelow(uint32_t bound) { return randombytes_uniform(bound); }

// r in little-endian bytes.
std::vector<uint8_t> GroupOrder() {
  return *HexStringToBytes(
      "01000000fffffffffe5bfeff02a4bd5305d8a10908d83933487d9d2953a7ed73");
}

// A uniformly random BLS private key: 32 little-endian bytes below r.
std::vector<uint8_t> RandomBlsKey() {
  // Draws until a key is accepted, which keeps the result uniform; reducing a larger number modulo
  // r would favour small keys.
  while (true) {
    std::vector<uint8_t> key = RandomBytes(32);
    // r is just under 2^255, so clearing the top bit makes about nine draws in ten land below it.
    key[31] &= 0x7f;
    // An all-zero public key is taken to mean that the scalar was refused, and another one is
    // drawn.
    if (BlsPrivateKeyToPublicKey(key) != std::array<uint8_t, 48>{}) return key;
  }
}

class FilecoinCrossCheckTest : public testing::Test {
 protected:
  // sodium_init returns 1 if the library was already initialised, so 0 and 1 both pass. It comes
  // first because the tests draw their random input from libsodium.
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    const std::string reason = MissingReason();
    if (!reason.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("outside implementations unavailable: " + reason);
    }
  }
};

// Compares public keys for 152 private keys: the two ends of the valid range and 150 random ones.
TEST_F(FilecoinCrossCheckTest, BlsPublicKeys) {
  std::vector<std::vector<uint8_t>> keys;
  // The smallest and largest keys, then random ones of every size.
  std::vector<uint8_t> one(32, 0);
  // The keys are little-endian, so setting the first byte gives the scalar 1.
  one[0] = 1;
  std::vector<uint8_t> last = GroupOrder();
  // The lowest byte of r is 01, so clearing it gives r - 1, the largest valid key, with no borrow
  // into the other bytes.
  last[0] = 0;
  keys = {one, last};
  for (int i = 0; i < 150; ++i) {
    std::vector<uint8_t> key = RandomBlsKey();
    // Short scalars too: clear the top bytes of some.
    const size_t keep = i % 5 == 0 ? 1 + RandomBelow(31) : 32;
    // One key in five keeps only its lowest 1 to 31 bytes. Clearing high bytes can only make the
    // number smaller, so the key stays below r.
    std::fill(key.begin() + keep, key.end(), 0);
    // A single remaining byte can be zero, which would make the scalar 0, not a valid private key;
    // 1 takes its place.
    if (keep == 1 && key[0] == 0) key[0] = 1;
    keys.push_back(key);
  }
  json request;
  for (const auto& key : keys) request["public_keys"].push_back(HexEncodeLower(key));
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.contains("public_keys")) << "node gave no answer";
  for (size_t i = 0; i < keys.size(); ++i) {
    // The keys are random, so a failure must print the one that caused it to be repeatable.
    SCOPED_TRACE(HexEncodeLower(keys[i]));
    ASSERT_TRUE(reply["public_keys"][i].is_string());
    EXPECT_EQ(HexEncodeLower(BlsPrivateKeyToPublicKey(keys[i])),
              reply["public_keys"][i].get<std::string>());
  }
}

// Hashes 65 message and tag pairs with both implementations and compares the compressed points.
TEST_F(FilecoinCrossCheckTest, HashToG2) {
  std::vector<std::pair<std::vector<uint8_t>, std::string>> cases;
  // The messages of the published vectors under their tag first: the table
  // in the engine's tests is then confirmed by the outside library too.
  for (const std::string& message :
       {std::string(), std::string("abc"), std::string("abcdef0123456789"),
        "q128_" + std::string(128, 'q'), "a512_" + std::string(512, 'a')}) {
    cases.emplace_back(std::vector<uint8_t>(message.begin(), message.end()),
                       "QUUX-V01-CS02-with-BLS12381G2_XMD:SHA-256_SSWU_RO_");
  }
  for (int i = 0; i < 60; ++i) {
    std::string dst = kBlsSignatureDst;
    // One case in three, 20 of the 60, gets a random tag; the others use the tag the wallet signs
    // with.
    if (i % 3 == 1) {
      // Tags of any printable bytes and length, up to 255.
      dst.clear();
      // Odd i tests the full 255 bytes and even i a length from 1 to 254: i = 1 gives 255, i = 4 a
      // random length.
      const size_t length = i % 2 ? 255 : 1 + RandomBelow(254);
      // A space plus 0 to 94 covers the printable ASCII range, from space to tilde.
      for (size_t c = 0; c < length; ++c) dst.push_back(static_cast<char>(' ' + RandomBelow(95)));
    }
    // The first case hashes an empty message; the others have 0 to 299 bytes.
    cases.emplace_back(RandomBytes(i == 0 ? 0 : RandomBelow(300)), dst);
  }
  json request;
  for (const auto& [message, dst] : cases) {
    // The message can hold any bytes and so travels as hex, while the tag goes as plain JSON text,
    // which is why it must be printable.
    request["hash_to_g2"].push_back({{"message", HexEncodeLower(message)}, {"dst", dst}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.contains("hash_to_g2")) << "node gave no answer";
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(HexEncodeLower(cases[i].first));
    const auto point = bls::HashToG2(cases[i].first, cases[i].second);
    ASSERT_TRUE(point);
    EXPECT_EQ(HexEncodeLower(bls::CompressG2(*point)),
              reply["hash_to_g2"][i].get<std::string>());
  }
}

// Signs with the engine and lets the outside library verify, so the public key, the hash to G2 and
// the signature must all agree at once.
TEST_F(FilecoinCrossCheckTest, BlsSignaturesVerify) {
  json request;
  size_t count = 0;
  // Each check costs the outside library two pairings: keep it small.
  for (int i = 0; i < 24; ++i) {
    const std::vector<uint8_t> key = RandomBlsKey();
    // Every fourth message is exactly 38 bytes long, the others 0 to 199.
    std::vector<uint8_t> message = RandomBytes(i % 4 == 0 ? 38 : RandomBelow(200));
    const auto signature = BlsSign(key, message);
    ASSERT_TRUE(signature);
    const auto public_key = BlsPrivateKeyToPublicKey(key);
    request["verify"].push_back({{"signature", HexEncodeLower(*signature)},
                                 {"message", HexEncodeLower(message)},
                                 {"public_key", HexEncodeLower(public_key)}});
    // The same signature over another message must not verify.
    message.push_back(0x01);
    request["verify"].push_back({{"signature", HexEncodeLower(*signature)},
                                 {"message", HexEncodeLower(message)},
                                 {"public_key", HexEncodeLower(public_key)}});
    // Each round adds a valid entry and then an altered one, so even indexes must verify and odd
    // ones must not.
    count += 2;
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.contains("verify")) << "node gave no answer";
  // A short reply would otherwise leave some cases unchecked or be indexed past its end.
  ASSERT_EQ(reply["verify"].size(), count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(request["verify"][i].dump());
    EXPECT_EQ(reply["verify"][i].get<bool>(), i % 2 == 0);
  }
}

// Builds random messages, signs them here and compares address, signature, scheme number and
// encoded bytes with the outside library. Equality is a fair test because both sides produce the
// same signature for the same key and message.
TEST_F(FilecoinCrossCheckTest, SignedMessagesOfBothSchemes) {
  struct Case {
    std::vector<uint8_t> key;
    bool bls;
    bool testnet;
    std::string address;
    std::string message;
    std::string signature;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 40; ++i) {
    Case c;
    // Together the two conditions go through all four combinations, ten times each: i = 0 is BLS
    // on mainnet, 1 secp256k1 on mainnet, 2 BLS on testnet and 3 secp256k1 on testnet.
    c.bls = i % 2 == 0;
    c.testnet = i % 4 >= 2;
    const std::string network = c.testnet ? "t" : "f";
    // The random seed only sets up the keyring; the key under test is the one imported below.
    FilecoinKeyring keyring(RandomBytes(64), network);
    if (c.bls) {
      c.key = RandomBlsKey();
      // A failed import becomes an empty address, which the assertion after the branches catches.
      c.address = keyring.ImportFilecoinBLSAccount(c.key).value_or("");
    } else {
      c.key = RandomBytes(32);
      c.address = keyring.ImportAccount(c.key).value_or("");
    }
    ASSERT_FALSE(c.address.empty());
    // Recipients of both key kinds; amounts and gas of many sizes.
    const FilAddress to =
        i % 3 == 0 ? FilAddress(RandomBytes(48), FilAddressProtocol::kBls, network)
                   : FilAddress(RandomBytes(20), FilAddressProtocol::kSecp256k1, network);
    // Builds a number with exactly the given count of digits. The first is 1 to 9, so there is no
    // leading zero: three digits may give 407, never 047.
    auto decimal = [](int digits) {
      std::string text = std::to_string(1 + RandomBelow(9));
      for (int d = 1; d < digits; ++d) text += std::to_string(RandomBelow(10));
      return text;
    };
    // Values reach 30 digits, well beyond what 64 bits hold, so amounts must be handled as big
    // numbers; every fifth message sends 0.
    const FilTransaction tx(RandomBelow(1u << 31), decimal(1 + RandomBelow(12)),
                            decimal(1 + RandomBelow(12)), 1 + RandomBelow(1u << 30),
                            "0", to, i % 5 == 0 ? "0" : decimal(1 + RandomBelow(30)));
    const auto message = tx.GetMessageToSign(FilAddress::FromAddress(c.address));
    ASSERT_TRUE(message);
    c.message = *message;
    c.signature = SignFilecoinMessage(!c.testnet, c.message, c.key);
    ASSERT_FALSE(c.signature.empty());
    // Signing through the keyring must give the same signature as the direct call above, so the
    // signed JSON has to contain it.
    auto signed_json = keyring.SignTransaction(c.address, &tx);
    ASSERT_TRUE(signed_json);
    EXPECT_NE(signed_json->find(c.signature), std::string::npos);
    cases.push_back(std::move(c));
  }
  json request;
  for (const Case& c : cases) {
    const std::string key = base::Base64Encode(c.key);
    request["fil_addresses"].push_back(
        {{"private_key", key}, {"bls", c.bls}, {"testnet", c.testnet}});
    json message = json::parse(c.message);
    // The reference is given the message without its Version field; the copy in the case keeps it
    // for EncodeFilecoinMessage.
    message.erase("Version");
    request["fil_sign"].push_back({{"message", message}, {"private_key", key}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.contains("fil_sign")) << "node gave no answer";
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].message);
    EXPECT_EQ(reply["fil_addresses"][i].get<std::string>(), cases[i].address);
    const json& signed_reply = reply["fil_sign"][i];
    ASSERT_TRUE(signed_reply.contains("data")) << signed_reply.dump();
    EXPECT_EQ(signed_reply["data"].get<std::string>(), cases[i].signature);
    // In the signed form, type 1 marks secp256k1 and type 2 marks BLS.
    EXPECT_EQ(signed_reply["type"].get<int>(), cases[i].bls ? 2 : 1);
    // The bytes signed are the reference's, byte for byte.
    const auto encoded = EncodeFilecoinMessage(!cases[i].testnet, cases[i].message);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(HexEncodeLower(*encoded), signed_reply.value("serialized", ""));
    // These are base64 lengths. A BLS signature has 96 bytes, 32 groups of three, giving 128
    // characters; a secp256k1 one has 65 bytes with its recovery byte, 22 groups after padding,
    // giving 88.
    EXPECT_EQ(cases[i].signature.size(), cases[i].bls ? 128u : 88u);
  }
}

}  // namespace
}  // namespace talvex_wallet
