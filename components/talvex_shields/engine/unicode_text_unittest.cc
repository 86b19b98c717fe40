#include "components/talvex_shields/engine/unicode_text.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"

namespace adblock {
namespace {

// The validator passes ASCII eight bytes at a time: a fault is found at
// its own index whether it starts, ends or sits inside such a run.
TEST(ValidateUtf8Test, FaultsAreFoundWhereverTheyStand) {
  struct Case {
    std::string bytes;
    std::optional<size_t> fault;
  };
  const std::string ascii15 = "abcdefghijklmno";
  const Case cases[] = {
      {"", std::nullopt},
      {ascii15, std::nullopt},
      {ascii15 + "\xc3\xa9" + ascii15, std::nullopt},       // é across a run's end
      {"\xf0\x9f\x98\x80" + ascii15, std::nullopt},         // four bytes, then ASCII
      {"\xff" + ascii15, 0},                                // first byte
      {ascii15.substr(0, 8) + "\xff", 8},                   // right after a run
      {ascii15.substr(0, 7) + "\x80" + ascii15, 7},         // inside the first run
      {ascii15 + ascii15 + "\xc3", 30},                     // cut short at the end
      {ascii15 + "\xe0\x80\x80", 15},                       // overlong
      {ascii15.substr(0, 9) + "\xed\xa0\x80" "abc", 9},      // a surrogate
      {ascii15 + "\xf4\x90\x80\x80", 15},                   // above U+10FFFF
      {ascii15 + "\xc3\xa9" + ascii15 + "\xc3(", 32},       // bad continuation, later
  };
  for (const Case& c : cases) {
    std::optional<Utf8Error> error = validate_utf8(c.bytes);
    ASSERT_EQ(error.has_value(), c.fault.has_value()) << c.bytes;
    if (error) {
      EXPECT_EQ(error->valid_up_to, *c.fault) << c.bytes;
    }
  }
}

// Lowercasing goes sixteen bytes at a time: every byte value, in every
// lane of a block and of the block over the last bytes, maps as the
// one-byte rule says, and its neighbours are left as they were; the same
// pass tells an ASCII text from one with a high byte anywhere.
TEST(AsciiLowercaseTest, EveryByteInEveryPosition) {
  // 28 bytes: a block of sixteen and one over the last sixteen.
  const std::string base = "Mixed-CASE.Text/Q-And-MORE/x";
  std::string out;
  for (size_t position = 0; position < base.size(); ++position) {
    for (int value = 0; value < 256; ++value) {
      std::string text = base;
      text[position] = static_cast<char>(value);
      std::string expected = text;
      for (char& c : expected) c = ascii_lower(c);
      const bool ascii = ascii_lowercase_into(text, &out);
      ASSERT_EQ(out, expected) << "byte " << value << " at " << position;
      ASSERT_EQ(ascii, value < 0x80) << "byte " << value << " at " << position;
    }
  }
  EXPECT_TRUE(ascii_lowercase_into("", &out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(ascii_lowercase("\xc3\x89T\xc3\xa9@[`{Z"), "\xc3\x89t\xc3\xa9@[`{z");
}

// Every length (so every split into blocks, the block over the last bytes,
// words and a tail) and every position in it, with the bytes about the
// letter ranges and high bytes: both outputs lowercase alike, a recycled
// padded text is followed by zeros even after a longer one, and is_ascii()
// finds the high byte wherever it stands; the pass that also copies the
// text copies it whole and finds a "*" wherever it stands (and no byte
// beside it in value for one).
TEST(AsciiLowercaseTest, EveryLengthIntoBothOutputs) {
  const std::string base = "Mixed-CASE.Text/Q-And-MORE/x?Y=1&Zed=[Q]";
  std::string out;
  PaddedText padded;
  const int values[] = {'@', 'A', 'Z', '[', '`', 'a', 'z', '{', ')', '*', '+', 0x80, 0xAA, 0xC3, 0xFF};
  for (size_t length = base.size(); length-- > 0;) {
    for (size_t position = 0; position < length; ++position) {
      for (int value : values) {
        std::string text = base.substr(0, length);
        text[position] = static_cast<char>(value);
        std::string expected = text;
        for (char& c : expected) c = ascii_lower(c);
        SCOPED_TRACE(testing::Message() << "byte " << value << " at " << position << " of "
                                        << length);
        ASSERT_EQ(ascii_lowercase_into(text, &out), value < 0x80);
        ASSERT_EQ(out, expected);
        ASSERT_EQ(ascii_lowercase_into(text, &padded), value < 0x80);
        ASSERT_EQ(padded.view(), expected);
        for (size_t k = 0; k < PaddedText::kPadding; ++k) {
          ASSERT_EQ(padded.data()[length + k], 0) << k;
        }
        ASSERT_EQ(is_ascii(text), value < 0x80);
        std::string lower(length, '\0');
        std::string copy(length, '\0');
        const LowercasedUrlFacts facts = ascii_lowercase_and_copy(text, lower.data(), copy.data());
        ASSERT_EQ(facts.is_ascii, value < 0x80);
        ASSERT_EQ(facts.has_star, value == '*');
        ASSERT_EQ(lower, expected);
        ASSERT_EQ(copy, text);
      }
    }
  }
  EXPECT_TRUE(is_ascii(""));
}

}  // namespace
}  // namespace adblock
