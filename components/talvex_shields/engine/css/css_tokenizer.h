// A CSS tokenizer following the CSS Syntax tokenization algorithm.
//
// The input is UTF-8 text; invalid byte sequences, NUL and surrogates become
// U+FFFD, and CR, CR LF and form feed become one line feed before tokens are
// formed. Comments are consumed and produce no token. The result never holds
// an end-of-file token: the end of the vector is the end of input.
//
// Pure functions: no state, safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_TOKENIZER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_TOKENIZER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace adblock::css {

enum class TokenType : uint8_t {
  kIdent,
  kFunction,   // value = the function name; the "(" is part of the token
  kAtKeyword,  // value = the name after "@"
  kHash,       // value = the name after "#"; hash_is_id tells the type flag
  kString,     // value = the string's content, escapes resolved
  kBadString,
  kUrl,  // value = the URL text of an unquoted url(...)
  kBadUrl,
  kDelim,  // delim = the code point
  kNumber,
  kPercentage,
  kDimension,  // value = the unit
  kWhitespace,
  kCdo,  // "<!--"
  kCdc,  // "-->"
  kColon,
  kSemicolon,
  kComma,
  kOpenSquare,
  kCloseSquare,
  kOpenParen,
  kCloseParen,
  kOpenCurly,
  kCloseCurly,
};

struct Token {
  TokenType type = TokenType::kDelim;
  // Name, string content, URL or unit as UTF-8, with escapes resolved.
  std::string value;
  // Numeric tokens: the number exactly as written (sign, digits, exponent).
  std::string number_text;
  double number = 0;
  char32_t delim = 0;
  bool is_integer = false;  // numeric type flag "integer"
  bool has_sign = false;    // the number was written with "+" or "-"
  bool hash_is_id = false;  // hash type flag "id"
  // A string or url(...) that the end of input closed rather than its own
  // closing character.
  bool unterminated = false;

  bool IsDelim(char32_t c) const {
    return type == TokenType::kDelim && delim == c;
  }
};

[[nodiscard]] std::vector<Token> tokenize_css(std::string_view utf8);

// Appends the UTF-8 form of `code_point` to `out`.
void append_utf8(char32_t code_point, std::string& out);

// Decodes UTF-8 into code points; an invalid sequence yields one U+FFFD.
[[nodiscard]] std::u32string decode_utf8_lossy(std::string_view utf8);

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_TOKENIZER_H_
