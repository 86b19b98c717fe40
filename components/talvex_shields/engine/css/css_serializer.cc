/*
 * Writes CSS tokens and values as text, appending to a string the caller owns. Token sequences go
 * through serialize_tokens, which looks at neighbouring pairs, drops repeated whitespace, puts an
 * empty comment where the separator table asks for one, and hands the rest to serialize_token.
 * Names, strings, URLs and units have their own escaping, since a character that is harmless in
 * one can end or change another.
 */
#include "components/talvex_shields/engine/css/css_serializer.h"

#include <cstdio>

#include "base/strings/string_util.h"

namespace adblock::css {

namespace {

void EscapeCodePoint(char32_t c, std::string& out) {
  char buffer[16];
  // The trailing space ends the hex digits; without it "\a" followed by "b" would read as one
  // escape, "\ab".
  std::snprintf(buffer, sizeof(buffer), "\\%x ", static_cast<unsigned>(c));
  out += buffer;
}

// `name_only` writes a name (the value of an unrestricted hash), which has no
// rules for its first characters.
void SerializeName(std::string_view utf8, bool name_only, std::string& out) {
  std::u32string cps = decode_utf8_lossy(utf8);
  if (!name_only && cps.size() == 1 && cps[0] == '-') {
    out += "\\-";
    return;
  }
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c == 0) {
      // An escape for zero would read back as U+FFFD anyway, so that character is written
      // directly.
      append_utf8(0xFFFD, out);
    } else if ((c >= 0x01 && c <= 0x1F) || c == 0x7F) {
      EscapeCodePoint(c, out);
    } else if (!name_only && base::IsAsciiDigit(c) &&
               (i == 0 || (i == 1 && cps[0] == '-'))) {
      EscapeCodePoint(c, out);
    } else if (c >= 0x80 || c == '-' || c == '_' || base::IsAsciiAlphaNumeric(c)) {
      append_utf8(c, out);
    } else {
      out.push_back('\\');
      append_utf8(c, out);
    }
  }
}

void SerializeUrl(std::string_view utf8, std::string& out) {
  for (char32_t c : decode_utf8_lossy(utf8)) {
    if (c <= 0x20 || c == 0x7F) {
      EscapeCodePoint(c, out);
    } else if (c == '"' || c == '\'' || c == '(' || c == ')' || c == '\\') {
      out.push_back('\\');
      append_utf8(c, out);
    } else {
      append_utf8(c, out);
    }
  }
}

// A dimension's unit must not read back as part of the number: a unit that
// starts like an exponent gets its first letter escaped.
void SerializeUnit(std::string_view unit, std::string& out) {
  if (!unit.empty() && (unit[0] == 'e' || unit[0] == 'E')) {
    // True for "e3" and "e-3" but not for "em". The number 1 with unit "e3" would otherwise be
    // written "1e3" and read back as 1000; it is written "1\65 3".
    bool exponent_like =
        unit.size() > 1 &&
        ((unit[1] >= '0' && unit[1] <= '9') ||
         ((unit[1] == '+' || unit[1] == '-') && unit.size() > 2 &&
          unit[2] >= '0' && unit[2] <= '9'));
    if (exponent_like) {
      EscapeCodePoint(static_cast<unsigned char>(unit[0]), out);
      // The rest no longer stands first, so a leading digit needs no escape.
      SerializeName(unit.substr(1), /*name_only=*/true, out);
      return;
    }
  }
  serialize_identifier(unit, out);
}

// Groups the token types that matter as the second of a pair; kOther includes the "%" and "*"
// delimiters, which NeedsSeparator tests by themselves.
enum class Kind {
  kIdent,
  kFunction,
  kUrl,
  kMinus,
  kNumber,
  kPercentage,
  kDimension,
  kCdc,
  kOpenParen,
  kOther
};

Kind KindOf(const Token& t) {
  switch (t.type) {
    case TokenType::kIdent:
      return Kind::kIdent;
    case TokenType::kFunction:
      return Kind::kFunction;
    case TokenType::kUrl:
    case TokenType::kBadUrl:
      return Kind::kUrl;
    case TokenType::kNumber:
      return Kind::kNumber;
    case TokenType::kPercentage:
      return Kind::kPercentage;
    case TokenType::kDimension:
      return Kind::kDimension;
    case TokenType::kCdc:
      return Kind::kCdc;
    case TokenType::kOpenParen:
      return Kind::kOpenParen;
    case TokenType::kDelim:
      return t.delim == '-' ? Kind::kMinus : Kind::kOther;
    default:
      return Kind::kOther;
  }
}

// Looks up a by token type and b by group. The order of the pair matters: an identifier before "("
// would become a function, while "(" before an identifier changes nothing.
bool NeedsSeparator(const Token& a, const Token& b) {
  const Kind kb = KindOf(b);
  const bool word = kb == Kind::kIdent || kb == Kind::kFunction ||
                    kb == Kind::kUrl;
  const bool numeric = kb == Kind::kNumber || kb == Kind::kPercentage ||
                       kb == Kind::kDimension;
  switch (a.type) {
    case TokenType::kIdent:
      return word || numeric || kb == Kind::kMinus || kb == Kind::kCdc ||
             kb == Kind::kOpenParen;
    // These end in a name too, so following name characters would extend them, but a "(" cannot
    // turn them into a function.
    case TokenType::kAtKeyword:
    case TokenType::kHash:
    case TokenType::kDimension:
      return word || numeric || kb == Kind::kMinus || kb == Kind::kCdc;
    case TokenType::kNumber:
      // 1 and 2 would merge into 12, and a "%" would make a percentage.
      return word || numeric || b.IsDelim('%');
    case TokenType::kDelim:
      switch (a.delim) {
        case '#':
          return word || numeric || kb == Kind::kMinus;
        case '-':
          return word || numeric;
        case '@':
          return word || kb == Kind::kMinus;
        case '.':
        case '+':
          // ".5" and "+5" would read as numbers.
          return numeric;
        case '/':
          return b.IsDelim('*');
        default:
          return false;
      }
    default:
      return false;
  }
}

}  // namespace

void serialize_identifier(std::string_view utf8, std::string& out) {
  SerializeName(utf8, /*name_only=*/false, out);
}

void serialize_string(std::string_view utf8, std::string& out) {
  out.push_back('"');
  for (char32_t c : decode_utf8_lossy(utf8)) {
    if (c == 0) {
      append_utf8(0xFFFD, out);
    } else if ((c >= 0x01 && c <= 0x1F) || c == 0x7F) {
      // A raw newline would end the string early as a bad string, so controls are escaped by
      // number.
      EscapeCodePoint(c, out);
    } else if (c == '"' || c == '\\') {
      out.push_back('\\');
      append_utf8(c, out);
    } else {
      append_utf8(c, out);
    }
  }
  out.push_back('"');
}

void serialize_token(const Token& t, std::string& out) {
  switch (t.type) {
    case TokenType::kIdent:
      serialize_identifier(t.value, out);
      return;
    case TokenType::kFunction:
      serialize_identifier(t.value, out);
      out.push_back('(');
      return;
    case TokenType::kAtKeyword:
      out.push_back('@');
      serialize_identifier(t.value, out);
      return;
    case TokenType::kHash:
      out.push_back('#');
      // An id hash must read back as an id, so its value follows identifier rules; "#1a" is not
      // one and keeps its digit unescaped.
      SerializeName(t.value, /*name_only=*/!t.hash_is_id, out);
      return;
    case TokenType::kString:
      serialize_string(t.value, out);
      return;
    case TokenType::kBadString:
      // Nothing reads back as a bad string except an unclosed string at a
      // line end; callers refuse these tokens before writing them.
      out += "\"\n";
      return;
    case TokenType::kUrl:
      out += "url(";
      SerializeUrl(t.value, out);
      out.push_back(')');
      return;
    case TokenType::kBadUrl:
      // A "(" inside an unquoted URL makes it bad, and the ")" ends it.
      out += "url(()";
      return;
    case TokenType::kDelim:
      if (t.delim == '\\') {
        // A backslash starts no escape before a newline, so it reads back as a delimiter; the
        // newline adds whitespace.
        out += "\\\n";
      } else {
        append_utf8(t.delim, out);
      }
      return;
    case TokenType::kNumber:
      out += t.number_text;
      return;
    case TokenType::kPercentage:
      out += t.number_text;
      out.push_back('%');
      return;
    case TokenType::kDimension:
      out += t.number_text;
      SerializeUnit(t.value, out);
      return;
    case TokenType::kWhitespace:
      out.push_back(' ');
      return;
    case TokenType::kCdo:
      out += "<!--";
      return;
    case TokenType::kCdc:
      out += "-->";
      return;
    case TokenType::kColon:
      out.push_back(':');
      return;
    case TokenType::kSemicolon:
      out.push_back(';');
      return;
    case TokenType::kComma:
      out.push_back(',');
      return;
    case TokenType::kOpenSquare:
      out.push_back('[');
      return;
    case TokenType::kCloseSquare:
      out.push_back(']');
      return;
    case TokenType::kOpenParen:
      out.push_back('(');
      return;
    case TokenType::kCloseParen:
      out.push_back(')');
      return;
    case TokenType::kOpenCurly:
      out.push_back('{');
      return;
    case TokenType::kCloseCurly:
      out.push_back('}');
      return;
  }
}

void serialize_tokens(std::span<const Token> tokens, std::string& out) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Whitespace on both sides of a comment reads back as one run.
    if (i > 0 && tokens[i].type == TokenType::kWhitespace &&
        tokens[i - 1].type == TokenType::kWhitespace) {
      continue;
    }
    if (i > 0 && NeedsSeparator(tokens[i - 1], tokens[i])) out += "/**/";
    serialize_token(tokens[i], out);
  }
}

}  // namespace adblock::css
