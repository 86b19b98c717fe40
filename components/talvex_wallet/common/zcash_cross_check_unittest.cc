// Cross-checks of unified addresses and F4Jumble against a second
// implementation run through Node over outside building blocks (BLAKE2b
// from @noble/hashes, bech32m and Base58Check from @scure/base, pinned in
// test/js). Skipped, with the reason, when node or the packages are missing.
#include <sodium.h>

#include <string>
#include <vector>

#include "base/test/required_tool.h"
#include "components/talvex_wallet/common/bech32.h"
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

using nlohmann::json;

// One Node run answers a whole batch. The reply mirrors the request, with one array per kind of
// question in the order asked, so callers pair question and answer by index alone.
json AskReference(const json& request) {
  return test::RunNodeReference("zcash_cross_check.mjs", request);
}

std::vector<uint8_t> RandomBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  randombytes_buf(bytes.data(), bytes.size());
  return bytes;
}

// sodium_init must run before RandomBytes draws from libsodium. It returns 1 rather than 0 when
// the library is already set up, as it is for the second test of a process, hence the comparison
// with zero instead of an equality.
class ZCashCrossCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    const std::string reason =
        test::NodeReferenceMissing({"@noble/hashes", "@scure/base"});
    if (!reason.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("outside implementations unavailable: " + reason);
    }
  }
};

// Length 127 splits into 63 + 64 bytes, 128 into 64 + 64 and 129 into 64 + 65, so the last needs a
// second G block. 192 leaves 128 bytes on the right (two blocks), 193 leaves 129 (three) and 5003
// leaves 4939 (78 blocks).
TEST_F(ZCashCrossCheckTest, F4JumbleAgreesAcrossTheHalfSizeBoundaries) {
  // Around ℓ_L = ℓ / 2 switching to 64, and G needing one, two or many
  // 64-byte blocks.
  const size_t kLengths[] = {48, 49, 63, 64, 65, 127, 128, 129,
                             191, 192, 193, 200, 1000, 5003};
  std::vector<std::vector<uint8_t>> messages;
  json request;
  for (size_t length : kLengths) {
    messages.push_back(RandomBytes(length));
    request["jumble"].push_back(HexEncodeLower(messages.back()));
  }
  const json reply = AskReference(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(kLengths[i]);
    const std::vector<uint8_t> theirs =
        *HexStringToBytes(reply["jumbled"][i].get<std::string>());
    // The inverse is fed the reference's output, not ours, so an error shared by both of our
    // directions cannot cancel itself out.
    EXPECT_EQ(F4Jumble(messages[i]), theirs);
    EXPECT_EQ(F4JumbleInverse(theirs), messages[i]);
  }
}

struct ReceiverSet {
  const char* name;
  std::vector<std::pair<uint32_t, size_t>> receivers;  // Typecode, size.
  bool has_transparent;
};

TEST_F(ZCashCrossCheckTest, TransparentPartOfReferenceUnifiedAddresses) {
  // The p2pkh+unknown set has a good typecode 0 receiver in first place and still yields nothing,
  // because one typecode above 3 makes the parser refuse the whole list.
  const ReceiverSet kSets[] = {
      {"p2pkh+sapling+orchard", {{0, 20}, {2, 43}, {3, 43}}, true},
      // 38 payload bytes: too short for F4Jumble, so no address.
      {"p2pkh alone", {{0, 20}}, false},
      // A 300-byte receiver: its length takes the fd form of CompactSize.
      {"p2pkh+300-byte sapling", {{0, 20}, {2, 300}}, true},
      {"orchard+p2pkh", {{3, 43}, {0, 20}}, true},
      {"p2sh+orchard", {{1, 20}, {3, 43}}, false},
      {"sapling+orchard", {{2, 43}, {3, 43}}, false},
      {"p2pkh+unknown", {{0, 20}, {4, 32}}, false},
  };
  json request;
  std::vector<std::vector<uint8_t>> hashes;
  // The prefixes must stay in the order mainnet, testnet: the checking loop below walks {false,
  // true} with one running index over the same sets.
  for (const char* hrp : {"u", "utest"}) {
    for (const ReceiverSet& set : kSets) {
      json address = {{"hrp", hrp}, {"receivers", json::array()}};
      std::vector<uint8_t> hash;
      for (const auto& [typecode, size] : set.receivers) {
        const std::vector<uint8_t> data = RandomBytes(size);
        if (typecode == 0) hash = data;
        address["receivers"].push_back(
            {{"typecode", typecode}, {"data", HexEncodeLower(data)}});
      }
      request["unified"].push_back(address);
      hashes.push_back(hash);
      // A transparent entry is sent for every address, with a random hash where the set has no
      // typecode 0 receiver. That filler is never compared; it keeps both reply arrays aligned on
      // the same index.
      request["transparent"].push_back(
          {{"hash", HexEncodeLower(hash.empty() ? RandomBytes(20) : hash)},
           {"testnet", std::string_view(hrp) == "utest"}});
    }
  }
  const json reply = AskReference(request);
  ASSERT_TRUE(reply.is_object());
  size_t i = 0;
  for (const bool testnet : {false, true}) {
    for (const ReceiverSet& set : kSets) {
      SCOPED_TRACE(testing::Message() << set.name << " testnet " << testnet);
      const std::string text = reply["unified"][i].get<std::string>();
      // This holds even for the set that is too short to unjumble, since only the prefix is looked
      // at.
      EXPECT_TRUE(IsUnifiedAddress(text));
      const std::optional<std::string> ours =
          ExtractTransparentPart(text, testnet);
      if (set.has_transparent) {
        ASSERT_TRUE(ours);
        EXPECT_EQ(*ours, reply["transparent"][i].get<std::string>());
        const auto decoded = DecodeZCashTransparentAddress(*ours);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pubkey_hash, hashes[i]);
        EXPECT_EQ(decoded->testnet, testnet);
      } else {
        EXPECT_FALSE(ours);
      }
      // Never for the other network.
      EXPECT_FALSE(ExtractTransparentPart(text, !testnet));
      ++i;
    }
  }
}

// The opposite direction: our serializer, jumble and Bech32m encoder write, and the reference
// reads. The raw list is 22 + 45 bytes of receivers plus a 16-byte trailer, 83 in all, which is
// above the 48-byte minimum, so the F4Jumble result can be dereferenced.
TEST_F(ZCashCrossCheckTest, ReferenceReadsOurJumbledReceiverLists) {
  const std::vector<uint8_t> hash = RandomBytes(20);
  const std::vector<uint8_t> orchard = RandomBytes(43);
  std::vector<uint8_t> raw;
  BitcoinSerializerStream stream(&raw);
  stream.PushCompactSize(0);
  stream.PushSizeAndBytes(hash);
  stream.PushCompactSize(3);
  stream.PushSizeAndBytes(orchard);
  std::vector<uint8_t> trailer(16, 0);
  trailer[0] = 'u';
  stream.PushBytes(trailer);
  // Padding is on because 83 bytes are 664 bits, which fill 132 five-bit groups and leave 4 bits
  // over for a 133rd.
  const std::string text = Bech32Encode(
      Bech32Encoding::kBech32m, "u", *ConvertBits(*F4Jumble(raw), 8, 5, true));

  const json reply = AskReference({{"decode", {text}}});
  ASSERT_TRUE(reply.is_object());
  const json& decoded = reply["decoded"][0];
  EXPECT_EQ(decoded["hrp"], "u");
  ASSERT_EQ(decoded["receivers"].size(), 2u);
  EXPECT_EQ(decoded["receivers"][0]["typecode"], 0);
  EXPECT_EQ(decoded["receivers"][0]["data"], HexEncodeLower(hash));
  EXPECT_EQ(decoded["receivers"][1]["typecode"], 3);
  EXPECT_EQ(decoded["receivers"][1]["data"], HexEncodeLower(orchard));
}

}  // namespace
}  // namespace talvex_wallet
