/*
 * Checks the hash helpers against known digests, and the incremental Keccak against its one-shot
 * form. Name hashing is tested for dropped empty labels and for case, and HASH160 on one
 * well-known public key.
 */
#include "components/talvex_wallet/common/hash_utils.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/keccak.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Returns a view without copying, so the text must outlive the span; string literals and the local
// message below do.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Keccak-256 known answers (original padding, as Ethereum uses it).
TEST(HashUtilsTest, KeccakKnownAnswers) {
  struct {
    std::string message;
    const char* digest;
  } vectors[] = {
      {"", "0xc5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
      {"abc",
       "0x4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45"},
      {"The quick brown fox jumps over the lazy dog",
       "0x4d741b6f1eb29cb2a9b9911c82f56fa8d73b04959d3d9d222895df6c0b28aa15"},
      {"The quick brown fox jumps over the lazy dog.",
       "0x578951e24efd62a3d63a86f7cd19aaa53c898fe287d2552133220370240b572d"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(KeccakHash(v.message), v.digest) << v.message;
  }
}

TEST(HashUtilsTest, KeccakRawAndHexForms) {
  const std::string raw = KeccakHash("", KeccakOutput::kRawBytes);
  ASSERT_EQ(raw.size(), 32u);
  // Ties the two output forms together: encoding the raw bytes must reproduce the hex text.
  EXPECT_EQ(ToHex(raw), KeccakHash(""));
  // The result has 66 characters whatever the input: "0x" and 64 digits.
  EXPECT_EQ(KeccakHash("0x12").size(), 66u);
  // The ERC-20 transfer selector.
  const std::vector<uint8_t> digest =
      KeccakHash(Bytes("transfer(address,uint256)"));
  ASSERT_EQ(digest.size(), 32u);
  EXPECT_EQ(HexEncodeLower(std::span(digest).first(4)), "a9059cbb");
}

TEST(HashUtilsTest, KeccakIncrementalMatchesOneShotAcrossTheRate) {
  std::string message;
  for (int i = 0; i < 300; ++i) message.push_back(static_cast<char>(i));
  // Keccak-256 absorbs 136 bytes per block. 135 leaves one byte for padding, 136 forces a further
  // block, and 271 and 272 repeat this one block later.
  for (size_t length : {135u, 136u, 137u, 271u, 272u, 300u}) {
    const auto data = Bytes(std::string_view(message).substr(0, length));
    const auto whole = Keccak256Digest(data);
    // Single bytes, a size that fills a block in exactly 8 steps, and a whole block per call.
    for (size_t piece : {1u, 17u, 136u}) {
      Keccak256 sponge;
      for (size_t pos = 0; pos < data.size(); pos += piece) {
        // The last piece may be shorter, such as 16 bytes for length 135 in steps of 17.
        sponge.Update(data.subspan(pos, std::min(piece, data.size() - pos)));
      }
      EXPECT_EQ(sponge.Finalize(), whole) << length << "/" << piece;
    }
  }
}

TEST(HashUtilsTest, Namehash) {
  const std::array<uint8_t, 32> zeros{};
  EXPECT_EQ(Namehash(""), zeros);
  // Three dots separate four empty labels; all are dropped, leaving the zero root.
  EXPECT_EQ(Namehash("..."), zeros);
  // One round: Keccak-256 of 32 zero bytes followed by the hash of "eth".
  EXPECT_EQ(HexEncodeLower(Namehash("eth")),
            "93cdeb708b7545dc668eb9280176169d1c33cfd8ed6f04690a0bcc88a93fc4ae");
  const std::string foo_eth =
      "de9b09fd7c5f901e23a3f19fecc54828e9c848539801e86591bd9801b019f84f";
  EXPECT_EQ(HexEncodeLower(Namehash("foo.eth")), foo_eth);
  EXPECT_EQ(HexEncodeLower(Namehash("foo..eth")), foo_eth);
  EXPECT_EQ(HexEncodeLower(Namehash(".foo.eth.")), foo_eth);
  // Case is not folded, so callers must normalise a name before hashing it.
  EXPECT_NE(HexEncodeLower(Namehash("Foo.eth")), foo_eth);
}

TEST(HashUtilsTest, Hash160OfTheGeneratorPoint) {
  // The secp256k1 generator in compressed form: prefix 02 and the 32-byte X coordinate.
  const auto key = HexStringToBytes(
      "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");
  ASSERT_TRUE(key);
  EXPECT_EQ(HexEncodeLower(Hash160(*key)),
            "751e76e8199196d454941c45d1b3a323f1433bd6");
}

}  // namespace
}  // namespace talvex_wallet
