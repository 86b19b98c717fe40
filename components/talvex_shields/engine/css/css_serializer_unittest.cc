/*
 * Compares the serializer's output with literal CSS, for single identifiers and strings and for
 * whole token sequences. Sequences go from text through tokenize_css and serialize_tokens back to
 * text, so those tests depend on the tokenizer as well.
 */
#include "components/talvex_shields/engine/css/css_serializer.h"

#include <string>

#include "gtest/gtest.h"

namespace adblock::css {
namespace {

std::string Identifier(std::string_view text) {
  std::string out;
  serialize_identifier(text, out);
  return out;
}

std::string String(std::string_view text) {
  std::string out;
  serialize_string(text, out);
  return out;
}

std::string RoundTrip(std::string_view text) {
  std::vector<Token> tokens = tokenize_css(text);
  std::string out;
  serialize_tokens(tokens, out);
  return out;
}

TEST(CssSerializerTest, EscapesIdentifiers) {
  // Digits are escaped by their hex value, so "1x" starts with "\31 ". A lone "-" is escaped,
  // while "--" is already a valid identifier.
  const std::pair<const char*, const char*> kCases[] = {
      {"banner", "banner"},
      {"ad-box_2", "ad-box_2"},
      {"1x", "\\31 x"},
      {"-1x", "-\\31 x"},
      {"-", "\\-"},
      {"--", "--"},
      {"a:b", "a\\:b"},
      {"a}b", "a\\}b"},
      {"a;b", "a\\;b"},
      {"a b", "a\\ b"},
      {"a\x01", "a\\1 "},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"", ""},
  };
  for (const auto& [input, expected] : kCases) {
    EXPECT_EQ(Identifier(input), expected) << input;
  }
}

TEST(CssSerializerTest, EscapesStrings) {
  EXPECT_EQ(String("ad"), "\"ad\"");
  EXPECT_EQ(String("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // The newline is code point a; the space keeps the "b" from joining the escape.
  EXPECT_EQ(String("a\nb"), "\"a\\a b\"");
  EXPECT_EQ(String("}{;'"), "\"}{;'\"");
}

TEST(CssSerializerTest, TokensReadBackAsTheSameTokens) {
  // Inputs with other quotes or spacing come back in one normal form. "1\65 3" is 1 with unit
  // "e3", so its "e" must stay escaped.
  const std::pair<const char*, const char*> kCases[] = {
      {"> p", "> p"},
      {"a/**/b", "a/**/b"},
      {"a  b", "a b"},
      {"'x'", "\"x\""},
      {"1/**/2", "1/**/2"},
      {"f(a, [b])", "f(a, [b])"},
      {"#1a", "#1a"},
      {"#a1", "#a1"},
      {"url( x )", "url(x)"},
      {"1\\65 3", "1\\65 3"},
      {"10%", "10%"},
      {"-/**/x", "-/**/x"},
  };
  for (const auto& [input, expected] : kCases) {
    EXPECT_EQ(RoundTrip(input), expected) << input;
    // Serialising the output again changes nothing.
    EXPECT_EQ(RoundTrip(expected), expected) << input;
  }
}

}  // namespace
}  // namespace adblock::css
