/*
 * Checks Bech32Encode, Bech32Decode and ConvertBits against published texts, length and case
 * limits, and a segwit-shaped round trip. A valid text must be recognised as the right one of two
 * variants, since they share an alphabet and differ in the checksum constant. A refused text must
 * yield kInvalid with an empty hrp and data, so no half-decoded result remains.
 */
#include "components/talvex_wallet/common/bech32.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Valid texts of BIP-173 (bech32) and BIP-350 (bech32m).
TEST(Bech32Test, PublishedValidVectors) {
  const char* bech32[] = {
      "A12UEL5L",
      "a12uel5l",
      "an83characterlonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1tt5tgs",
      "abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw",
      "11qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqc8247j",
      "split1checkupstagehandshakeupstreamerranterredcaperred2y9e3w",
      "?1ezyfcl",
  };
  const char* bech32m[] = {
      "A1LQFN3A",
      "a1lqfn3a",
      "an83characterlonghumanreadablepartthatcontainsthetheexcludedcharactersbioandnumber11sg7hg6",
      "abcdef1l7aum6echk45nj3s0wdvt2fg8x9yrzpqzd3ryx",
      "11llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllludsr8",
      "split1checkupstagehandshakeupstreamerranterredcaperredlc445v",
      "?1v759aa",
  };
  for (const char* text : bech32) {
    const auto result = Bech32Decode(text);
    EXPECT_EQ(result.encoding, Bech32Encoding::kBech32) << text;
    EXPECT_EQ(Bech32Encode(Bech32Encoding::kBech32, result.hrp, result.data),
              [&] {
                // The first text is upper case, but the encoder writes lower case, so the
                // comparison uses the folded text.
                std::string lower(text);
                for (char& c : lower) c = static_cast<char>(std::tolower(c));
                return lower;
              }());
  }
  for (const char* text : bech32m) {
    EXPECT_EQ(Bech32Decode(text).encoding, Bech32Encoding::kBech32m) << text;
  }
}

TEST(Bech32Test, PublishedInvalidVectors) {
  // The leading byte is a string of its own because a hex escape takes in every hex digit that
  // follows: "\x201" would be one escape, not a space and a '1'.
  const std::string invalid[] = {
      // bech32
      std::string("\x20") + "1nwldj5",
      std::string("\x7f") + "1axkwrx",
      std::string("\x80") + "1eym55h",
      "an84characterslonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1569pvx",
      "pzry9x0s0muk",
      "1pzry9x0s0muk",
      "x1b4n0q5v",
      "li1dgmt3",
      std::string("de1lg7wt") + "\xff",
      "A1G7SGD8",
      "10a06t8",
      "1qzzfhee",
      // bech32m
      std::string("\x20") + "1xj0phk",
      std::string("\x7f") + "1g6xzxy",
      std::string("\x80") + "1vctc34",
      "an84characterslonghumanreadablepartthatcontainsthetheexcludedcharactersbioandnumber11d6pts4",
      "qyrz8wqd2c9m",
      "1qyrz8wqd2c9m",
      "y1b0jsk6g",
      "lt1igcx5c0",
      "in1muywd",
      "mm1crxm3i",
      "au1s5cgom",
      "M1VUXWEZ",
      "16plkw9",
      "1p2gdwpf",
  };
  for (const auto& text : invalid) {
    const auto result = Bech32Decode(text);
    EXPECT_EQ(result.encoding, Bech32Encoding::kInvalid) << text;
    EXPECT_TRUE(result.hrp.empty());
    EXPECT_TRUE(result.data.empty());
  }
}

TEST(Bech32Test, LengthLimitAndCase) {
  // 90 characters decode; 91 do not.
  const std::string hrp(90 - 1 - 6, 'a');
  // 83 letters, one separator, no data and six checksum characters make 90; one more letter makes
  // 91.
  const std::string at_limit = Bech32Encode(Bech32Encoding::kBech32, hrp, {});
  ASSERT_EQ(at_limit.size(), 90u);
  EXPECT_EQ(Bech32Decode(at_limit).encoding, Bech32Encoding::kBech32);
  const std::string over =
      Bech32Encode(Bech32Encoding::kBech32, hrp + "a", {});
  EXPECT_EQ(Bech32Decode(over).encoding, Bech32Encoding::kInvalid);

  const auto upper = Bech32Decode("A12UEL5L");
  EXPECT_EQ(upper.hrp, "a");
  // Mixing cases is refused even though either case alone decodes.
  EXPECT_EQ(Bech32Decode("A12uEL5L").encoding, Bech32Encoding::kInvalid);
  // Exactly six characters after the separator is empty data.
  EXPECT_TRUE(Bech32Decode("a12uel5l").data.empty());
}

TEST(Bech32Test, SegwitStyleRoundTrip) {
  std::vector<uint8_t> program(20);
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(i * 11);
  // 20 bytes are 160 bits, exactly 32 values of 5 bits, so padding adds nothing here and the later
  // regrouping back has no leftover bits.
  auto values = ConvertBits(program, 8, 5, true);
  ASSERT_TRUE(values);
  values->insert(values->begin(), 0);  // Witness version 0.
  const std::string text = Bech32Encode(Bech32Encoding::kBech32, "bc", *values);
  // Two characters of hrp, the separator, 33 values and six checksum characters: 2 + 1 + 33 + 6 =
  // 42.
  EXPECT_EQ(text.size(), 42u);
  // Index 3 is the first character after "bc1", and 'q' stands for the value 0.
  EXPECT_EQ(text[3], 'q');
  const auto decoded = Bech32Decode(text);
  EXPECT_EQ(decoded.encoding, Bech32Encoding::kBech32);
  EXPECT_EQ(decoded.hrp, "bc");
  EXPECT_EQ(decoded.data, *values);
  // The version is a whole 5-bit value outside the program; regrouping it too would shift every
  // program bit by five.
  const auto back = ConvertBits(std::span(decoded.data).subspan(1), 5, 8, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, program);
  // The same values under bech32m carry the other checksum.
  EXPECT_EQ(Bech32Decode(Bech32Encode(Bech32Encoding::kBech32m, "bc", *values))
                .encoding,
            Bech32Encoding::kBech32m);
}

TEST(Bech32Test, ConvertBitsRefusesLeftoversAndWideValues) {
  // 32 needs six bits, so it is no 5-bit value.
  const uint8_t wide[] = {32};
  EXPECT_FALSE(ConvertBits(wide, 5, 8, false));
  // Three 5-bit values leave 7 bits: non-zero padding is refused.
  const uint8_t leftover[] = {1, 1, 1};
  EXPECT_FALSE(ConvertBits(leftover, 5, 8, false));
}

}  // namespace
}  // namespace talvex_wallet
