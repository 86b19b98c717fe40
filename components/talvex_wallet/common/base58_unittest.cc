/*
 * Exercises base58 and base58check in both directions: fixed byte and text pairs, generated bytes
 * that must survive a round trip, and texts that must be refused. The decoder's last argument
 * bounds the decoded bytes, and for the checksummed form it counts the payload without its four
 * checksum bytes. Refusals differ in their effect on the output vector: a NUL byte in the text
 * leaves it as it was, while a wrong or short checksum empties it.
 */
#include "components/talvex_wallet/common/base58.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base58Test, EncodeKnownAnswers) {
  struct {
    std::vector<uint8_t> bytes;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{0x00}, "1"},
      {{0x00, 0x00, 0x01}, "112"},
      {Bytes("a"), "2g"},
      {Bytes("abc"), "ZiCa"},
      {Bytes("Hello World!"), "2NEpo7TZRRrLZSi2U"},
      {{0x00, 0x00, 0x28, 0x7f, 0xb4, 0xcd}, "11233QC4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase58(c.bytes), c.text);
    EXPECT_EQ(DecodeBase58(c.text, 100), c.bytes) << c.text;
  }
}

TEST(Base58Test, RoundTripsEveryPrefixOfZeros) {
  for (size_t zeros = 0; zeros < 4; ++zeros) {
    for (int seed = 0; seed < 20; ++seed) {
      // Leading zero bytes have no numeric weight, so base58 carries each one as a leading '1'.
      // The first byte pushed after them, seed * 37 modulo 256, is non-zero for seeds 1 to 19,
      // which keeps the count of zeros exact; seed 0 leaves the zeros alone.
      std::vector<uint8_t> bytes(zeros, 0);
      for (int i = 0; i < seed; ++i) {
        bytes.push_back(static_cast<uint8_t>(seed * 37 + i * 101));
      }
      const auto decoded = DecodeBase58(EncodeBase58(bytes), 1000);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(*decoded, bytes);
    }
  }
}

TEST(Base58Test, Whitespace) {
  EXPECT_EQ(DecodeBase58("  2g\n", 10), std::vector<uint8_t>{0x61});
  EXPECT_EQ(DecodeBase58("\t2g \r", 10), std::vector<uint8_t>{0x61});
  EXPECT_FALSE(DecodeBase58("2g 2g", 10));
}

TEST(Base58Test, RefusesCharactersOutsideTheAlphabet) {
  for (const char* text : {"0", "O", "I", "l", "+", "/", "2g\x80"}) {
    EXPECT_FALSE(DecodeBase58(text, 10)) << text;
  }
}

TEST(Base58Test, MaximumLength) {
  EXPECT_FALSE(DecodeBase58("1", 0));
  EXPECT_EQ(DecodeBase58("", 0), std::vector<uint8_t>{});
  EXPECT_TRUE(DecodeBase58("2g", 1));
  EXPECT_FALSE(DecodeBase58("ZiCa", 1));
  EXPECT_FALSE(DecodeBase58("2g", -1));
}

TEST(Base58Test, NulByteFailsAndLeavesTheOutput) {
  // The literal is split because \02 would be read as one octal escape, and the length 5 keeps the
  // two characters behind the NUL.
  const std::string text("2g\0" "2g", 5);
  EXPECT_FALSE(DecodeBase58(text, 10));
  std::vector<uint8_t> out = {7};
  EXPECT_FALSE(DecodeBase58Check(text, &out, 10));
  EXPECT_EQ(out, std::vector<uint8_t>{7});
}

TEST(Base58Test, Base58CheckOfALegacyBitcoinAddress) {
  const std::string address = "1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2";
  std::vector<uint8_t> payload;
  ASSERT_TRUE(DecodeBase58Check(address, &payload, 21));
  ASSERT_EQ(payload.size(), 21u);
  EXPECT_EQ(payload[0], 0x00);
  EXPECT_EQ(EncodeBase58Check(payload), address);

  // One changed character breaks the checksum and empties the output.
  std::string broken = address;
  // Both letters belong to the alphabet, so the refusal comes from the checksum and not from the
  // character test.
  broken[10] = broken[10] == 'a' ? 'b' : 'a';
  EXPECT_FALSE(DecodeBase58Check(broken, &payload, 21));
  EXPECT_TRUE(payload.empty());

  // Too long for the payload limit.
  EXPECT_FALSE(DecodeBase58Check(address, &payload, 20));
}

TEST(Base58Test, Base58CheckNeedsFourChecksumBytes) {
  std::vector<uint8_t> out = {1};
  for (size_t size = 1; size <= 3; ++size) {
    const std::string text = EncodeBase58(std::vector<uint8_t>(size, 0x42));
    EXPECT_FALSE(DecodeBase58Check(text, &out, 100)) << size;
    EXPECT_TRUE(out.empty());
  }
  // An empty payload with its checksum is valid.
  ASSERT_TRUE(DecodeBase58Check(EncodeBase58Check({}), &out, 0));
  EXPECT_TRUE(out.empty());
  // The limit near the top of the 32-bit range does not overflow.
  EXPECT_TRUE(DecodeBase58Check(EncodeBase58Check({}), &out,
                                std::numeric_limits<int32_t>::max()));
}

}  // namespace
}  // namespace talvex_wallet
