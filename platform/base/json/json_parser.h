// The recursive-descent parser behind JSONReader. One parser reads one
// document; it is not reusable.
#ifndef BASE_JSON_JSON_PARSER_H_
#define BASE_JSON_JSON_PARSER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/values.h"

namespace base::internal {

class JSONParser {
 public:
  enum class ErrorCode {
    kNone,
    kSyntaxError,
    kInvalidEscape,
    kUnexpectedToken,
    kTrailingComma,
    kTooMuchNesting,
    kUnexpectedDataAfterRoot,
    kUnsupportedEncoding,
    kUnquotedDictionaryKey,
    kUnrepresentableNumber,
    kInputTooLarge,
  };

  static const char* ErrorCodeToString(ErrorCode code);

  JSONParser(int options, size_t max_depth);
  JSONParser(const JSONParser&) = delete;
  JSONParser& operator=(const JSONParser&) = delete;
  ~JSONParser();

  std::optional<Value> Parse(std::string_view input);

  ErrorCode error_code() const { return error_code_; }
  std::string error_message() const { return ErrorCodeToString(error_code_); }
  int error_line() const { return error_line_; }
  int error_column() const { return error_column_; }

 private:
  bool AtEnd() const { return pos_ >= input_.size(); }
  char Peek() const { return input_[pos_]; }
  // Skips white space (and comments when allowed). False for a malformed
  // comment.
  bool EatWhitespaceAndComments();
  bool EatComment();

  std::optional<Value> ParseValue(size_t depth);
  std::optional<Value> ConsumeDictionary(size_t depth);
  std::optional<Value> ConsumeList(size_t depth);
  std::optional<std::string> ConsumeString();
  // Reads the four hex digits of a \u escape at pos_.
  std::optional<uint32_t> ConsumeHex(size_t digits);
  bool ConsumeUnicodeEscape(std::string* out);
  std::optional<Value> ConsumeNumber();
  std::optional<Value> ConsumeLiteral();

  void ReportError(ErrorCode code);

  const int options_;
  const size_t max_depth_;
  std::string_view input_;
  size_t pos_ = 0;
  int line_number_ = 1;
  size_t line_start_ = 0;

  ErrorCode error_code_ = ErrorCode::kNone;
  int error_line_ = 0;
  int error_column_ = 0;
};

}  // namespace base::internal

#endif  // BASE_JSON_JSON_PARSER_H_
