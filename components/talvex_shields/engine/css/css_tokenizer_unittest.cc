/*
 * Checks the tokenizer by turning its output into a compact string and comparing that with the
 * expected text. Dump does the conversion for a table of inputs; further tests look at numeric
 * values under a decimal-comma locale, at an embedded NUL, and at the UTF-8 decoder directly.
 */
#include "components/talvex_shields/engine/css/css_tokenizer.h"

#include <string>

#include "base/test/required_tool.h"
#include "base/test/scoped_decimal_comma_locale.h"
#include "gtest/gtest.h"

namespace adblock::css {
namespace {

// One line per token stream: kind(value) separated by spaces.
std::string Dump(std::string_view input) {
  // The switch names each token type. Numeric tokens print number_text rather than the parsed
  // value, so the locale test has to check number itself.
  std::string out;
  for (const Token& t : tokenize_css(input)) {
    if (!out.empty()) out += " ";
    switch (t.type) {
      case TokenType::kIdent: out += "ident(" + t.value + ")"; break;
      case TokenType::kFunction: out += "fn(" + t.value + ")"; break;
      case TokenType::kAtKeyword: out += "at(" + t.value + ")"; break;
      case TokenType::kHash:
        out += (t.hash_is_id ? "hash-id(" : "hash(") + t.value + ")";
        break;
      case TokenType::kString:
        // Strings show whether the end of input closed them; url(...) does not, which is why
        // "URL(x" is expected as plain "url(x)".
        out += (t.unterminated ? "open-str(" : "str(") + t.value + ")";
        break;
      case TokenType::kBadString: out += "bad-str"; break;
      case TokenType::kUrl: out += "url(" + t.value + ")"; break;
      case TokenType::kBadUrl: out += "bad-url"; break;
      case TokenType::kDelim: {
        // The delimiter is a code point, so it has to be encoded before it can join the UTF-8
        // output.
        std::string d;
        append_utf8(t.delim, d);
        out += "delim(" + d + ")";
        break;
      }
      case TokenType::kNumber:
        out += (t.is_integer ? "int(" : "num(") + t.number_text + ")";
        break;
      case TokenType::kPercentage: out += "pct(" + t.number_text + ")"; break;
      case TokenType::kDimension:
        out += "dim(" + t.number_text + "," + t.value + ")";
        break;
      case TokenType::kWhitespace: out += "ws"; break;
      case TokenType::kCdo: out += "<!--"; break;
      case TokenType::kCdc: out += "-->"; break;
      case TokenType::kColon: out += ":"; break;
      case TokenType::kSemicolon: out += ";"; break;
      case TokenType::kComma: out += ","; break;
      case TokenType::kOpenSquare: out += "["; break;
      case TokenType::kCloseSquare: out += "]"; break;
      case TokenType::kOpenParen: out += "("; break;
      case TokenType::kCloseParen: out += ")"; break;
      case TokenType::kOpenCurly: out += "{"; break;
      case TokenType::kCloseCurly: out += "}"; break;
    }
  }
  return out;
}

// Both fields point at string literals. An input that contains NUL does not fit here, because the
// conversion to string_view stops at the first one.
struct Case {
  const char* input;
  const char* tokens;
};

TEST(CssTokenizerTest, TokenizesTable) {
  const Case kCases[] = {
      {"", ""},
      {"div", "ident(div)"},
      {"div > p", "ident(div) ws delim(>) ws ident(p)"},
      {".a.b", "delim(.) ident(a) delim(.) ident(b)"},
      {"#ad_top", "hash-id(ad_top)"},
      {"#123", "hash(123)"},
      {"#-x", "hash-id(-x)"},
      {"a[title^='ad']", "ident(a) [ ident(title) delim(^) delim(=) str(ad) ]"},
      {"a[x=\"q\\\"r\"]", "ident(a) [ ident(x) delim(=) str(q\"r) ]"},
      {":has(> p)", ": fn(has) delim(>) ws ident(p) )"},
      {"::before", ": : ident(before)"},
      {"a/* comment */b", "ident(a) ident(b)"},
      {"a /* open comment", "ident(a) ws"},
      {"2n+1", "dim(2,n) int(+1)"},
      {"-n-3", "ident(-n-3)"},
      {"+n", "delim(+) ident(n)"},
      {"1.5e3 .5 10%", "num(1.5e3) ws num(.5) ws pct(10)"},
      {"1e", "dim(1,e)"},
      {"--x", "ident(--x)"},
      {"-->", "-->"},
      {"<!--", "<!--"},
      {"<a", "delim(<) ident(a)"},
      {"@charset \"x\";", "at(charset) ws str(x) ;"},
      {"@", "delim(@)"},
      {"url(a b)", "bad-url"},
      {"url( x.png )", "url(x.png)"},
      {"url(\"x\")", "fn(url) str(x) )"},
      {"URL(x", "url(x)"},
      {"'abc", "open-str(abc)"},
      {"'ab\ncd'", "bad-str ws ident(cd) open-str()"},
      {"\\31 x", "ident(1x)"},
      {"\\}", "ident(})"},
      {"\\0", "ident(\xEF\xBF\xBD)"},
      {"\\110000", "ident(\xEF\xBF\xBD)"},
      {"\\\n", "delim(\\) ws"},
      {"a\r\nb", "ident(a) ws ident(b)"},
      {"{x}", "{ ident(x) }"},
      {"a,b;c", "ident(a) , ident(b) ; ident(c)"},
      {"caf\xC3\xA9", "ident(caf\xC3\xA9)"},
      {"\xFF", "ident(\xEF\xBF\xBD)"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the printed input tells which row failed.
  for (const Case& c : kCases) {
    EXPECT_EQ(Dump(c.input), c.tokens) << "input: " << c.input;
  }
}

TEST(CssTokenizerTest, NumbersReadTheSameWhereTheDecimalPointIsAComma) {
  base::test::ScopedDecimalCommaLocale locale;
  if (!locale.is_set()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("no locale with a decimal comma, and localedef cannot make one");
  }
  // With a comma as the decimal point, a locale-aware conversion could stop at the dot and read
  // 1.5 as 1.
  const std::vector<Token> tokens = tokenize_css("1.5px 2.25");
  // Dimension, whitespace and number, so the second value is at index 2. ASSERT_EQ stops the test
  // before the indexing below could run past the vector.
  ASSERT_EQ(3u, tokens.size());
  EXPECT_EQ(TokenType::kDimension, tokens[0].type);
  EXPECT_EQ(1.5, tokens[0].number);
  EXPECT_EQ(2.25, tokens[2].number);
}

TEST(CssTokenizerTest, NulBecomesReplacementCharacter) {
  // The explicit length keeps the NUL inside the view. The expected literal is split before "b"
  // because "b" is a hex digit and would otherwise extend the \xBD escape.
  EXPECT_EQ(Dump(std::string_view("a\0b", 3)), "ident(a\xEF\xBF\xBD" "b)");
}

TEST(CssTokenizerTest, DecodesInvalidUtf8AsReplacement) {
  // A lead byte whose continuation is missing at the end of the text.
  EXPECT_EQ(decode_utf8_lossy("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(decode_utf8_lossy("\xED\xA0\x80"), U"\uFFFD");  // a surrogate
  // A valid four-byte sequence, decoded to one code point beyond U+FFFF.
  EXPECT_EQ(decode_utf8_lossy("\xF0\x9F\x98\x80"), U"\U0001F600");
  EXPECT_EQ(decode_utf8_lossy("\xC0\xAF"), U"\uFFFD");  // overlong
}

}  // namespace
}  // namespace adblock::css
