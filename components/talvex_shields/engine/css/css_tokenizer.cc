/*
 * Turns UTF-8 CSS text into a vector of tokens in one forward pass. The bytes are decoded to code
 * points, Preprocess settles newlines and replaced characters, and Tokenizer walks the result with
 * a single cursor, pos_. ConsumeToken reads one code point and picks a branch; where that code
 * point belongs to a number or name, it steps the cursor back by one so that the helper sees the
 * token from its start. Names, strings and URLs are written back as UTF-8 through append_utf8.
 */
#include "components/talvex_shields/engine/css/css_tokenizer.h"

#include <cstdlib>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace adblock::css {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Lies above U+10FFFF, the largest value the decoder emits, so it cannot be mistaken for a code
// point of the input.
constexpr char32_t kEof = 0xFFFFFFFF;

using base::HexDigitToInt;
using base::IsAsciiDigit;
using base::IsHexDigit;

bool IsNameStart(char32_t c) {
  // kEof needs its own test because it is also >= 0x80; without it a name at the end of input
  // would never stop.
  return c != kEof && (base::IsAsciiAlpha(c) || c == '_' || c >= 0x80);
}
bool IsNameChar(char32_t c) { return IsNameStart(c) || IsAsciiDigit(c) || c == '-'; }
bool IsNewline(char32_t c) { return c == '\n'; }
// CR and form feed are absent because Preprocess has already turned both into line feeds.
bool IsWhitespace(char32_t c) { return c == '\n' || c == '\t' || c == ' '; }
bool IsNonPrintable(char32_t c) {
  return c <= 0x08 || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

// Input preprocessing: newlines normalised, NUL and surrogates replaced.
std::u32string Preprocess(std::string_view utf8) {
  std::u32string decoded = decode_utf8_lossy(utf8);
  std::u32string out;
  out.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    char32_t c = decoded[i];
    if (c == '\r') {
      // Skips the LF of a CR LF pair, so "a\r\nb" holds one newline; a lone CR still becomes one.
      if (i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
      out.push_back('\n');
    } else if (c == '\f') {
      out.push_back('\n');
    } else if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::u32string input) : input_(std::move(input)) {}

  // Meant to run once per object, since pos_ is not reset. Comments are dropped before the end
  // check, so a trailing comment adds no token, while a comment between two spaces leaves two
  // whitespace tokens in a row.
  std::vector<Token> Run() {
    std::vector<Token> tokens;
    while (true) {
      ConsumeComments();
      if (pos_ >= input_.size()) break;
      tokens.push_back(ConsumeToken());
    }
    return tokens;
  }

 private:
  // Looking past the end gives kEof, so callers can test several code points ahead without a
  // length check.
  char32_t Peek(size_t offset = 0) const {
    return pos_ + offset < input_.size() ? input_[pos_ + offset] : kEof;
  }
  // The cursor stays put at the end of input, so a step back with --pos_ is right only after a
  // call that returned a real code point.
  char32_t Next() { return pos_ < input_.size() ? input_[pos_++] : kEof; }

  static bool IsValidEscape(char32_t first, char32_t second) {
    return first == '\\' && !IsNewline(second) && second != kEof;
  }
  static bool StartsIdentifier(char32_t a, char32_t b, char32_t c) {
    // A leading hyphen needs support from what follows: "-x", "--" and "-\31" start a name, while
    // "-" before a space or a digit does not.
    if (a == '-') return IsNameStart(b) || b == '-' || IsValidEscape(b, c);
    if (IsNameStart(a)) return true;
    if (a == '\\') return IsValidEscape(a, b);
    return false;
  }
  static bool StartsNumber(char32_t a, char32_t b, char32_t c) {
    if (a == '+' || a == '-') return IsAsciiDigit(b) || (b == '.' && IsAsciiDigit(c));
    if (a == '.') return IsAsciiDigit(b);
    return IsAsciiDigit(a);
  }

  void ConsumeComments() {
    while (Peek() == '/' && Peek(1) == '*') {
      pos_ += 2;
      while (pos_ < input_.size() && !(Peek() == '*' && Peek(1) == '/')) ++pos_;
      pos_ = pos_ < input_.size() ? pos_ + 2 : input_.size();
    }
  }

  static Token Simple(TokenType type) {
    Token token;
    token.type = type;
    return token;
  }
  static Token Delim(char32_t c) {
    Token token;
    token.type = TokenType::kDelim;
    token.delim = c;
    return token;
  }

  // Run calls this only while input remains, so the first Next() yields a real code point.
  Token ConsumeToken() {
    char32_t c = Next();
    if (IsWhitespace(c)) {
      while (IsWhitespace(Peek())) ++pos_;
      return Simple(TokenType::kWhitespace);
    }
    switch (c) {
      case '"':
      case '\'':
        return ConsumeString(c);
      case '#':
        if (IsNameChar(Peek()) || IsValidEscape(Peek(), Peek(1))) {
          Token token;
          token.type = TokenType::kHash;
          // Must be worked out before ConsumeName moves the cursor. "#-x" sets the flag; "#123" is
          // still a hash but leaves it false.
          token.hash_is_id = StartsIdentifier(Peek(), Peek(1), Peek(2));
          token.value = ConsumeName();
          return token;
        }
        return Delim(c);
      case '(':
        return Simple(TokenType::kOpenParen);
      case ')':
        return Simple(TokenType::kCloseParen);
      case '+':
      case '.':
        if (StartsNumber(c, Peek(), Peek(1))) {
          --pos_;
          return ConsumeNumeric();
        }
        return Delim(c);
      case ',':
        return Simple(TokenType::kComma);
      case '-':
        // The order of the three tests matters: "-5" has to be a number, and "-->" has to be
        // caught before the identifier test, which would accept its "--" as the start of a name.
        if (StartsNumber(c, Peek(), Peek(1))) {
          --pos_;
          return ConsumeNumeric();
        }
        if (Peek() == '-' && Peek(1) == '>') {
          pos_ += 2;
          return Simple(TokenType::kCdc);
        }
        if (StartsIdentifier(c, Peek(), Peek(1))) {
          --pos_;
          return ConsumeIdentLike();
        }
        return Delim(c);
      case ':':
        return Simple(TokenType::kColon);
      case ';':
        return Simple(TokenType::kSemicolon);
      case '<':
        if (Peek() == '!' && Peek(1) == '-' && Peek(2) == '-') {
          pos_ += 3;
          return Simple(TokenType::kCdo);
        }
        return Delim(c);
      case '@':
        if (StartsIdentifier(Peek(), Peek(1), Peek(2))) {
          Token token;
          token.type = TokenType::kAtKeyword;
          token.value = ConsumeName();
          return token;
        }
        return Delim(c);
      case '[':
        return Simple(TokenType::kOpenSquare);
      case '\\':
        if (IsValidEscape(c, Peek())) {
          --pos_;
          return ConsumeIdentLike();
        }
        return Delim(c);
      case ']':
        return Simple(TokenType::kCloseSquare);
      case '{':
        return Simple(TokenType::kOpenCurly);
      case '}':
        return Simple(TokenType::kCloseCurly);
      default:
        break;
    }
    if (IsAsciiDigit(c)) {
      --pos_;
      return ConsumeNumeric();
    }
    if (IsNameStart(c)) {
      --pos_;
      return ConsumeIdentLike();
    }
    return Delim(c);
  }

  // Called after a backslash that starts a valid escape.
  char32_t ConsumeEscaped() {
    char32_t c = Next();
    if (c == kEof) return kReplacement;
    if (!IsHexDigit(c)) return c;
    // At most six hex digits are read, so the value stays within 0xFFFFFF and cannot overflow.
    uint32_t value = static_cast<uint32_t>(HexDigitToInt(c));
    for (int digits = 1; digits < 6 && IsHexDigit(Peek()); ++digits) {
      value = value * 16 + static_cast<uint32_t>(HexDigitToInt(Next()));
    }
    // One whitespace after the digits belongs to the escape and marks where it ends: "\31 x" gives
    // U+0031 and then "x", so the name is "1x".
    if (IsWhitespace(Peek())) ++pos_;
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
      return kReplacement;
    return value;
  }

  // Stops at the first code point that neither is a name character nor starts an escape, and
  // leaves it unread. The result is empty if no name starts here, so callers check that first.
  std::string ConsumeName() {
    std::string name;
    while (true) {
      char32_t c = Peek();
      if (IsNameChar(c)) {
        ++pos_;
        append_utf8(c, name);
      } else if (IsValidEscape(c, Peek(1))) {
        ++pos_;
        append_utf8(ConsumeEscaped(), name);
      } else {
        return name;
      }
    }
  }

  // Gathers the text of the number, converts it, and then looks at what touches it: a name makes a
  // dimension, "%" a percentage.
  Token ConsumeNumeric() {
    Token token;
    token.type = TokenType::kNumber;
    token.is_integer = true;
    std::string& text = token.number_text;
    if (Peek() == '+' || Peek() == '-') {
      token.has_sign = true;
      text.push_back(static_cast<char>(Next()));
    }
    while (IsAsciiDigit(Peek())) text.push_back(static_cast<char>(Next()));
    // The dot is taken only with a digit behind it, so "1." is the number 1 followed by a "."
    // delimiter.
    if (Peek() == '.' && IsAsciiDigit(Peek(1))) {
      token.is_integer = false;
      text.push_back(static_cast<char>(Next()));
      while (IsAsciiDigit(Peek())) text.push_back(static_cast<char>(Next()));
    }
    // An exponent is tried before a unit, and needs a digit after the optional sign. "1e3" is
    // therefore a number, while "1e" falls through and becomes the number 1 with unit "e".
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsAsciiDigit(Peek(1)) ||
         ((Peek(1) == '+' || Peek(1) == '-') && IsAsciiDigit(Peek(2))))) {
      token.is_integer = false;
      text.push_back(static_cast<char>(Next()));
      // The lookahead above has shown that a non-digit here is the exponent's sign.
      if (!IsAsciiDigit(Peek())) text.push_back(static_cast<char>(Next()));
      while (IsAsciiDigit(Peek())) text.push_back(static_cast<char>(Next()));
    }
    // Read the same in every locale.
    token.number = base::ParseDecimalDouble(text).value_or(0);
    // A unit may contain hyphens and digits, so "2n-1" is one dimension with unit "n-1", but
    // "2n+1" splits into "2n" and "+1" because "+" is no name character.
    if (StartsIdentifier(Peek(), Peek(1), Peek(2))) {
      token.type = TokenType::kDimension;
      token.value = ConsumeName();
    } else if (Peek() == '%') {
      ++pos_;
      token.type = TokenType::kPercentage;
    }
    return token;
  }

  // Setting bit 0x20 folds ASCII upper case to lower. Escapes are already resolved, so "\75rl"
  // counts as "url" too.
  static bool IsUrlName(const std::string& name) {
    return name.size() == 3 && (name[0] | 0x20) == 'u' &&
           (name[1] | 0x20) == 'r' && (name[2] | 0x20) == 'l';
  }

  Token ConsumeIdentLike() {
    Token token;
    token.value = ConsumeName();
    if (IsUrlName(token.value) && Peek() == '(') {
      ++pos_;
      while (IsWhitespace(Peek()) && IsWhitespace(Peek(1))) ++pos_;
      // The loop above leaves one whitespace unread, so a quoted argument after spaces yields a
      // function, a whitespace token and then the string. Without a quote the argument is read as
      // a raw URL.
      char32_t next = IsWhitespace(Peek()) ? Peek(1) : Peek();
      if (next == '"' || next == '\'') {
        token.type = TokenType::kFunction;
        return token;
      }
      return ConsumeUrl();
    }
    if (Peek() == '(') {
      ++pos_;
      token.type = TokenType::kFunction;
      return token;
    }
    token.type = TokenType::kIdent;
    return token;
  }

  Token ConsumeString(char32_t ending) {
    Token token;
    token.type = TokenType::kString;
    while (true) {
      char32_t c = Next();
      if (c == ending) return token;
      if (c == kEof) {
        token.unterminated = true;
        return token;
      }
      if (IsNewline(c)) {
        // Gives the newline back, so tokenizing resumes with a whitespace token and a missing
        // quote spoils only its own line.
        --pos_;
        token.type = TokenType::kBadString;
        token.value.clear();
        return token;
      }
      if (c == '\\') {
        // A backslash as the last character adds nothing; the next round meets the end and marks
        // the string unterminated.
        if (Peek() == kEof) continue;
        // A backslash before a newline continues the string on the next line, and both characters
        // are dropped.
        if (IsNewline(Peek())) {
          ++pos_;
          continue;
        }
        append_utf8(ConsumeEscaped(), token.value);
        continue;
      }
      append_utf8(c, token.value);
    }
  }

  void ConsumeBadUrlRemnants() {
    while (true) {
      char32_t c = Next();
      if (c == ')' || c == kEof) return;
      // Consumes escapes whole so that "\)" does not end the bad URL early.
      if (IsValidEscape(c, Peek())) ConsumeEscaped();
    }
  }

  Token ConsumeUrl() {
    Token token;
    token.type = TokenType::kUrl;
    while (IsWhitespace(Peek())) ++pos_;
    while (true) {
      char32_t c = Next();
      if (c == ')') return token;
      if (c == kEof) {
        token.unterminated = true;
        return token;
      }
      // Whitespace may stand only before the closing parenthesis or the end of input. In "url(a
      // b)" the "b" after the space makes the whole construct, up to ")", one bad URL.
      if (IsWhitespace(c)) {
        while (IsWhitespace(Peek())) ++pos_;
        if (Peek() == ')') {
          ++pos_;
          return token;
        }
        if (Peek() == kEof) {
          token.unterminated = true;
          return token;
        }
        ConsumeBadUrlRemnants();
        return BadUrl();
      }
      if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c)) {
        ConsumeBadUrlRemnants();
        return BadUrl();
      }
      if (c == '\\') {
        if (IsValidEscape(c, Peek())) {
          append_utf8(ConsumeEscaped(), token.value);
          continue;
        }
        // Here the backslash stands before a newline or the end of input, which is no escape.
        ConsumeBadUrlRemnants();
        return BadUrl();
      }
      append_utf8(c, token.value);
    }
  }

  // Builds a fresh token, so the text gathered so far is dropped.
  static Token BadUrl() { return Simple(TokenType::kBadUrl); }

  std::u32string input_;
  // Index of the next unread code point in input_.
  size_t pos_ = 0;
};

}  // namespace

// Packs six bits into each trailing byte: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
// The range is not checked, so callers must pass a valid code point.
void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::u32string decode_utf8_lossy(std::string_view utf8) {
  std::u32string out;
  // No sequence yields more code points than it has bytes, so this bound suffices.
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
  while (i < n) {
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // Lead bytes C0 and C1 could only begin overlong forms and F5 upwards would exceed U+10FFFF.
    // They and stray continuation bytes leave length at 0, which counts as invalid.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
      min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      min = 0x10000;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    bool valid = length > 0 && i + length <= n;
    for (int k = 1; valid && k < length; ++k) {
      unsigned char b = byte(i + k);
      if ((b & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (valid && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      // Skip continuation bytes of the broken sequence.
      while (i < n && (byte(i) & 0xC0) == 0x80) ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

std::vector<Token> tokenize_css(std::string_view utf8) {
  return Tokenizer(Preprocess(utf8)).Run();
}

}  // namespace adblock::css
