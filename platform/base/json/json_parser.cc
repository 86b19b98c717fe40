/*
 * Parses JSON text into a Value by recursive descent over one shared cursor, pos_. Parse sets up
 * the cursor and calls ParseValue, which picks a Consume method by the first character; lists and
 * dictionaries call ParseValue again for their elements, one level deeper. Consume methods start
 * with pos_ on the first character of their token and leave it just past the token on success. An
 * error is recorded at the current position and an empty result is passed up, which ends the
 * parse. The line counter and line start must move with the cursor at each line feed, or reported
 * positions drift.
 */
#include "base/json/json_parser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base::internal {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

const char* JSONParser::ErrorCodeToString(ErrorCode code) {
  switch (code) {
    case ErrorCode::kNone:
      return "";
    case ErrorCode::kSyntaxError:
      return "Syntax error.";
    case ErrorCode::kInvalidEscape:
      return "Invalid escape sequence.";
    case ErrorCode::kUnexpectedToken:
      return "Unexpected token.";
    case ErrorCode::kTrailingComma:
      return "Trailing comma not allowed.";
    case ErrorCode::kTooMuchNesting:
      return "Too much nesting.";
    case ErrorCode::kUnexpectedDataAfterRoot:
      return "Unexpected data after root element.";
    case ErrorCode::kUnsupportedEncoding:
      return "Unsupported encoding. JSON must be UTF-8.";
    case ErrorCode::kUnquotedDictionaryKey:
      return "Dictionary keys must be quoted.";
    case ErrorCode::kUnrepresentableNumber:
      return "Number cannot be represented.";
    case ErrorCode::kInputTooLarge:
      return "Input string is too large (>2GB).";
  }
  // Reached when no case matches. With no default label, a compiler can warn about an enumerator
  // that was left out.
  return "";
}

// Nested containers are parsed by recursion, so the caller's limit is capped to keep the use of
// the stack bounded.
JSONParser::JSONParser(int options, size_t max_depth)
    : options_(options),
      max_depth_(std::min(max_depth, JSONReader::kStackMaxDepth)) {}

JSONParser::~JSONParser() = default;

std::optional<Value> JSONParser::Parse(std::string_view input) {
  input_ = input;
  pos_ = 0;
  line_number_ = 1;
  line_start_ = 0;
  // Positions are reported as int.
  if (input_.size() > static_cast<size_t>(INT_MAX)) {
    ReportError(ErrorCode::kInputTooLarge);
    return std::nullopt;
  }
  if (StartsWith(input_, kUtf8ByteOrderMark)) {
    pos_ = kUtf8ByteOrderMark.size();
    // The byte order mark takes no column: the first character after it is column 1.
    line_start_ = pos_;
  }
  if (!EatWhitespaceAndComments()) return std::nullopt;
  std::optional<Value> root = ParseValue(0);
  if (!root) return std::nullopt;
  if (!EatWhitespaceAndComments()) return std::nullopt;
  // Whatever follows the root is an error, so "1 2" fails at the 2.
  if (!AtEnd()) {
    ReportError(ErrorCode::kUnexpectedDataAfterRoot);
    return std::nullopt;
  }
  return root;
}

// Stops at the end or at the first character that is neither whitespace nor part of a comment, and
// returns false only for a malformed comment. Line feeds alone count as lines, so "\r\n" counts
// once.
bool JSONParser::EatWhitespaceAndComments() {
  while (!AtEnd()) {
    switch (Peek()) {
      case '\n':
        ++pos_;
        ++line_number_;
        line_start_ = pos_;
        break;
      case ' ':
      case '\t':
      case '\r':
        ++pos_;
        break;
      case '/':
        // With comments disabled the slash stays unread, and the caller rejects it as it would any
        // other unexpected character.
        if (!(options_ & JSON_ALLOW_COMMENTS)) return true;
        // EatComment moves pos_ only on success, so the error points at the opening slash.
        if (!EatComment()) {
          ReportError(ErrorCode::kSyntaxError);
          return false;
        }
        break;
      default:
        return true;
    }
  }
  return true;
}

bool JSONParser::EatComment() {
  // pos_ is at '/'.
  if (pos_ + 1 >= input_.size()) return false;
  char kind = input_[pos_ + 1];
  if (kind == '/') {
    size_t end = input_.find('\n', pos_ + 2);
    // The line break itself is left for the line counter.
    pos_ = end == std::string_view::npos ? input_.size() : end;
    return true;
  }
  if (kind == '*') {
    size_t end = input_.find("*/", pos_ + 2);
    if (end == std::string_view::npos) return false;
    // A block comment is skipped in one jump, so the line feeds inside it have to be counted here.
    for (size_t i = pos_ + 2; i < end; ++i) {
      if (input_[i] == '\n') {
        ++line_number_;
        line_start_ = i + 1;
      }
    }
    pos_ = end + 2;
    return true;
  }
  return false;
}

// Here depth is the number of containers around this value: 0 for the root, and one more for each
// enclosing list or dictionary. Leading whitespace must already be consumed, since a blank is an
// unexpected token.
std::optional<Value> JSONParser::ParseValue(size_t depth) {
  if (AtEnd()) {
    ReportError(ErrorCode::kUnexpectedToken);
    return std::nullopt;
  }
  switch (Peek()) {
    case '{':
      return ConsumeDictionary(depth);
    case '[':
      return ConsumeList(depth);
    case '"': {
      std::optional<std::string> text = ConsumeString();
      if (!text) return std::nullopt;
      return Value(std::move(*text));
    }
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return ConsumeNumber();
    case 't':
    case 'f':
    case 'n':
      return ConsumeLiteral();
    default:
      ReportError(ErrorCode::kUnexpectedToken);
      return std::nullopt;
  }
}

std::optional<Value> JSONParser::ConsumeDictionary(size_t depth) {
  // Checked before anything is consumed, so the error points at the bracket. With a limit of 2,
  // "[[1]]" passes, while the third bracket of "[[[1]]]" arrives with depth 2 and fails because 2
  // + 1 > 2. Scalars don't count as a level.
  if (depth + 1 > max_depth_) {
    ReportError(ErrorCode::kTooMuchNesting);
    return std::nullopt;
  }
  ++pos_;  // '{'
  Value::Dict dict;
  if (!EatWhitespaceAndComments()) return std::nullopt;
  // An empty dictionary is accepted here, ahead of the loop, because the loop insists on a key.
  if (!AtEnd() && Peek() == '}') {
    ++pos_;
    return Value(std::move(dict));
  }
  while (true) {
    if (AtEnd()) {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
    if (Peek() != '"') {
      ReportError(ErrorCode::kUnquotedDictionaryKey);
      return std::nullopt;
    }
    std::optional<std::string> key = ConsumeString();
    if (!key) return std::nullopt;
    if (!EatWhitespaceAndComments()) return std::nullopt;
    if (AtEnd() || Peek() != ':') {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
    ++pos_;
    if (!EatWhitespaceAndComments()) return std::nullopt;
    std::optional<Value> value = ParseValue(depth + 1);
    if (!value) return std::nullopt;
    // A repeated key replaces the earlier entry: {"a":1,"a":2} yields 2.
    dict.Set(*key, std::move(*value));
    if (!EatWhitespaceAndComments()) return std::nullopt;
    if (AtEnd()) {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
    if (Peek() == '}') {
      ++pos_;
      return Value(std::move(dict));
    }
    if (Peek() != ',') {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
    ++pos_;
    if (!EatWhitespaceAndComments()) return std::nullopt;
    // A closing brace straight after a comma is a trailing comma. If the input ends here instead,
    // the check at the top of the loop reports it.
    if (!AtEnd() && Peek() == '}') {
      if (!(options_ & JSON_ALLOW_TRAILING_COMMAS)) {
        ReportError(ErrorCode::kTrailingComma);
        return std::nullopt;
      }
      ++pos_;
      return Value(std::move(dict));
    }
  }
}

std::optional<Value> JSONParser::ConsumeList(size_t depth) {
  if (depth + 1 > max_depth_) {
    ReportError(ErrorCode::kTooMuchNesting);
    return std::nullopt;
  }
  ++pos_;  // '['
  Value::List list;
  if (!EatWhitespaceAndComments()) return std::nullopt;
  if (!AtEnd() && Peek() == ']') {
    ++pos_;
    return Value(std::move(list));
  }
  // Each pass reads one item and then needs a bracket or a comma. Input that ends after a comma,
  // as in "[1,", is reported by ParseValue.
  while (true) {
    std::optional<Value> item = ParseValue(depth + 1);
    if (!item) return std::nullopt;
    list.Append(std::move(*item));
    if (!EatWhitespaceAndComments()) return std::nullopt;
    if (AtEnd()) {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
    if (Peek() == ']') {
      ++pos_;
      return Value(std::move(list));
    }
    if (Peek() != ',') {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
    ++pos_;
    if (!EatWhitespaceAndComments()) return std::nullopt;
    if (!AtEnd() && Peek() == ']') {
      if (!(options_ & JSON_ALLOW_TRAILING_COMMAS)) {
        ReportError(ErrorCode::kTrailingComma);
        return std::nullopt;
      }
      ++pos_;
      return Value(std::move(list));
    }
  }
}

// Reads exactly the given number of hex digits, most significant first: "00e9" gives 0xE9. On
// failure pos_ stays where it was and no error is recorded; the caller does both the reporting and
// any stepping back.
std::optional<uint32_t> JSONParser::ConsumeHex(size_t digits) {
  if (input_.size() - pos_ < digits) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = 0; i < digits; ++i) {
    char c = input_[pos_ + i];
    if (!IsHexDigit(c)) return std::nullopt;
    value = (value << 4) | static_cast<uint32_t>(HexDigitToInt(c));
  }
  pos_ += digits;
  return value;
}

bool JSONParser::ConsumeUnicodeEscape(std::string* out) {
  // pos_ is just past "\u".
  std::optional<uint32_t> unit = ConsumeHex(4);
  if (!unit) {
    ReportError(ErrorCode::kInvalidEscape);
    return false;
  }
  uint32_t code_point = *unit;
  bool valid = true;
  if (IsHighSurrogate(code_point)) {
    // Needs a following "\uDC00".."\uDFFF".
    size_t saved = pos_;
    valid = false;
    if (input_.substr(pos_, 2) == "\\u") {
      pos_ += 2;
      std::optional<uint32_t> low = ConsumeHex(4);
      if (low && IsLowSurrogate(*low)) {
        // Each half carries 10 bits above the base 0x10000. For D83D and DE00: 0x3D << 10 is
        // 0xF400, the low half gives 0x200, and the sum is 0x1F600.
        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00);
        valid = true;
      } else {
        // Leave the second escape to be read on its own.
        pos_ = saved;
      }
    }
  } else if (IsLowSurrogate(code_point)) {
    valid = false;
  }
  if (!valid) {
    if (!(options_ & JSON_REPLACE_INVALID_CHARACTERS)) {
      ReportError(ErrorCode::kInvalidEscape);
      return false;
    }
    code_point = kUnicodeReplacementCharacter;
  }
  WriteUnicodeCharacter(code_point, out);
  return true;
}

// Returns the decoded text, with escapes resolved and pos_ past the closing quote. Breaking out of
// the outer loop means that the input ended before that quote.
std::optional<std::string> JSONParser::ConsumeString() {
  ++pos_;  // '"'
  std::string out;
  while (!AtEnd()) {
    // Runs of plain printable ASCII are copied in one go.
    size_t run_end = pos_;
    while (run_end < input_.size()) {
      const unsigned char r = static_cast<unsigned char>(input_[run_end]);
      // The run stops at whatever needs a decision: control characters, non-ASCII bytes, the
      // closing quote and backslashes.
      if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
      ++run_end;
    }
    if (run_end > pos_) {
      out.append(input_.data() + pos_, run_end - pos_);
      pos_ = run_end;
      if (AtEnd()) break;
    }
    const unsigned char c = static_cast<unsigned char>(Peek());
    if (c == '"') {
      ++pos_;
      return out;
    }
    if (c == '\\') {
      ++pos_;
      if (AtEnd()) break;
      char escape = Peek();
      ++pos_;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out.push_back(escape);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u':
          if (!ConsumeUnicodeEscape(&out)) return std::nullopt;
          break;
        case 'v':
          if (!(options_ & JSON_ALLOW_VERT_TAB)) {
            // pos_ is already past the escape letter; stepping back makes the error column name
            // that letter.
            --pos_;
            ReportError(ErrorCode::kInvalidEscape);
            return std::nullopt;
          }
          out.push_back('\v');
          break;
        case 'x': {
          std::optional<uint32_t> code_point;
          // Without the option code_point stays empty, so a disabled escape and bad digits take
          // the same error path. The two digits are a code point, not a raw byte: "\xE9" is
          // appended as the two-byte UTF-8 form of U+00E9.
          if (options_ & JSON_ALLOW_X_ESCAPES) code_point = ConsumeHex(2);
          if (!code_point) {
            --pos_;
            ReportError(ErrorCode::kInvalidEscape);
            return std::nullopt;
          }
          WriteUnicodeCharacter(*code_point, &out);
          break;
        }
        default:
          --pos_;
          ReportError(ErrorCode::kInvalidEscape);
          return std::nullopt;
      }
      continue;
    }
    if (c < 0x20) {
      // The newline option covers line feed and carriage return only; a raw tab, for instance,
      // still needs the option for control characters.
      const bool is_newline = c == '\n' || c == '\r';
      const bool allowed =
          (options_ & JSON_ALLOW_CONTROL_CHARS) ||
          (is_newline && (options_ & JSON_ALLOW_NEWLINES_IN_STRINGS));
      if (!allowed) {
        ReportError(ErrorCode::kUnsupportedEncoding);
        return std::nullopt;
      }
      out.push_back(static_cast<char>(c));
      ++pos_;
      if (c == '\n') {
        ++line_number_;
        line_start_ = pos_;
      }
      continue;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++pos_;
      continue;
    }
    size_t index = pos_;
    uint32_t code_point;
    if (!ReadUnicodeCharacter(input_.data(), input_.size(), &index,
                              &code_point)) {
      if (!(options_ & JSON_REPLACE_INVALID_CHARACTERS)) {
        ReportError(ErrorCode::kUnsupportedEncoding);
        return std::nullopt;
      }
      code_point = kUnicodeReplacementCharacter;
    }
    WriteUnicodeCharacter(code_point, &out);
    // index is left on the last byte of the character read, so the next one starts at index + 1.
    pos_ = index + 1;
  }
  // The input ended inside the string.
  ReportError(ErrorCode::kSyntaxError);
  return std::nullopt;
}

// First scans the extent of the number by the JSON grammar, then converts the text. The scan keeps
// out forms that the conversion functions might accept but JSON does not, such as "inf" or ".5".
std::optional<Value> JSONParser::ConsumeNumber() {
  const size_t start = pos_;
  auto eat_digits = [this]() {
    size_t begin = pos_;
    while (!AtEnd() && IsAsciiDigit(Peek())) ++pos_;
    return pos_ - begin;
  };
  if (Peek() == '-') ++pos_;
  if (AtEnd() || !IsAsciiDigit(Peek())) {
    ReportError(ErrorCode::kSyntaxError);
    return std::nullopt;
  }
  // No leading zeros: "0" is a whole integer part by itself.
  if (Peek() == '0') {
    // Digits after the zero are left unread: "01" yields 0, and the caller then fails on the 1.
    ++pos_;
  } else {
    eat_digits();
  }
  bool is_integer = true;
  if (!AtEnd() && Peek() == '.') {
    ++pos_;
    // A fraction or an exponent makes the result a double even when its value is whole: "1.0" and
    // "1e2" are doubles.
    is_integer = false;
    if (eat_digits() == 0) {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
  }
  bool negative_exponent = false;
  if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
    ++pos_;
    is_integer = false;
    if (!AtEnd() && (Peek() == '+' || Peek() == '-')) {
      negative_exponent = Peek() == '-';
      ++pos_;
    }
    if (eat_digits() == 0) {
      ReportError(ErrorCode::kSyntaxError);
      return std::nullopt;
    }
  }
  std::string_view text = input_.substr(start, pos_ - start);
  if (is_integer) {
    int value;
    // An integer that doesn't fit an int falls through to the double conversion, so 2147483648 is
    // returned as a double.
    if (StringToInt(text, &value)) return Value(value);
  }
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (!negative_exponent) {
      // The cursor is past the number by now; moving it back makes the error name the first
      // character, as for "1e400".
      pos_ = start;
      ReportError(ErrorCode::kUnrepresentableNumber);
      return std::nullopt;
    }
    // Too small to represent: it reads as zero.
    value = text[0] == '-' ? -0.0 : 0.0;
  } else if (result.ec != std::errc() || !std::isfinite(value)) {
    pos_ = start;
    ReportError(ErrorCode::kUnrepresentableNumber);
    return std::nullopt;
  }
  return Value(value);
}

// Matches a prefix only. For "trueish" it returns true with pos_ at "ish", which the caller then
// rejects.
std::optional<Value> JSONParser::ConsumeLiteral() {
  std::string_view rest = input_.substr(pos_);
  if (StartsWith(rest, "true")) {
    pos_ += 4;
    return Value(true);
  }
  if (StartsWith(rest, "false")) {
    pos_ += 5;
    return Value(false);
  }
  if (StartsWith(rest, "null")) {
    pos_ += 4;
    return Value();
  }
  ReportError(ErrorCode::kSyntaxError);
  return std::nullopt;
}

// Records the error at the current cursor, so callers must place pos_ before calling. The column
// counts bytes from 1: with pos_ 7 and a line start of 5 it is 3, and a multi-byte character
// earlier in the line adds more than one.
void JSONParser::ReportError(ErrorCode code) {
  error_code_ = code;
  error_line_ = line_number_;
  error_column_ = static_cast<int>(pos_ - line_start_) + 1;
}

}  // namespace base::internal
