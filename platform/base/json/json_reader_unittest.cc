/*
 * Checks the JSON reader through its public functions, mostly with tables of input text and
 * expected outcome. Accepted documents are compared as values or as text written back by the JSON
 * writer; refused ones are compared by exact message, line and column. The loops put the current
 * input into a SCOPED_TRACE, which tells the table entries apart when one fails. An ASSERT inside
 * a loop ends the whole test, so entries after the failing one are not tried.
 */
#include "base/json/json_reader.h"

#include <string>

#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Builds a document with exactly depth containers around the scalar 1: Nested(2, "[", "]") gives
// "[[1]]". The scalar is not a container and so does not count as a level.
std::string Nested(size_t depth, std::string_view open,
                   std::string_view close) {
  std::string json;
  for (size_t i = 0; i < depth; ++i) json += open;
  json += "1";
  for (size_t i = 0; i < depth; ++i) json += close;
  return json;
}

// Compact documents that are written back exactly as they were read.
TEST(JSONReaderTest, ValidDocumentsRoundTrip) {
  // Text is compared, not values, so an entry must already be in the writer's own spelling. That
  // is why the exponent has its plus sign in 1e+100, the control escape has upper-case hex digits,
  // and there is no space after commas or colons.
  const char* kDocuments[] = {
      "null",
      "true",
      "false",
      "0",
      "-7",
      "2147483647",
      "-2147483648",
      "1.5",
      "-0.25",
      "1e+100",
      "\"\"",
      "\"plain text\"",
      "\"quote \\\" backslash \\\\ newline \\n tab \\t\"",
      "\"\\u001F control\"",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
      "[]",
      "{}",
      "[1,2.5,\"x\",null,true,[],{}]",
      "{\"a\":{\"b\":{\"c\":[1,{\"d\":null}]}},\"z\":\"last\"}",
      "{\"\":\"empty key\"}",
  };
  for (const char* document : kDocuments) {
    SCOPED_TRACE(document);
    std::optional<Value> value = JSONReader::Read(document);
    ASSERT_TRUE(value.has_value());
    std::optional<std::string> written = WriteJson(*value);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, document);
  }
}

TEST(JSONReaderTest, ReadsTypesAndEscapes) {
  struct Case {
    const char* json;
    Value expected;
  };
  Case cases[] = {
      {"  42  ", Value(42)},
      {"\n\t\r 42", Value(42)},
      {"-0", Value(0)},
      {"1.0", Value(1.0)},
      {"1E3", Value(1000.0)},
      {"1e-2", Value(0.01)},
      // Integers beyond int become doubles.
      {"2147483648", Value(2147483648.0)},
      {"-2147483649", Value(-2147483649.0)},
      {"12345678901234567890", Value(12345678901234567890.0)},
      // Too small to represent reads as zero.
      {"1e-400", Value(0.0)},
      {"\"\\/\\b\\f\\r\"", Value("/\b\f\r")},
      {"\"\\u00e9\"", Value("\xC3\xA9")},
      {"\"\\uD83D\\uDE00\"", Value("\xF0\x9F\x98\x80")},
      {"\"\\u0000x\"", Value(std::string("\0x", 2))},
      // A UTF-8 byte-order mark in front is skipped.
      {"\xEF\xBB\xBF[1]", Value(Value::List().Append(1))},
      // The last of repeated keys wins.
      {"{\"k\":1,\"k\":2}", Value(Value::Dict().Set("k", 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::optional<Value> value = JSONReader::Read(c.json);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
  }
}

// The document is a std::string and not a C string, so that a null byte can sit inside it, as in
// the last table entry. Line and column count from 1.
struct ErrorCase {
  std::string json;
  int options;
  const char* message;
  int line;
  int column;
};

TEST(JSONReaderTest, MalformedInputGivesErrorWithMessage) {
  const ErrorCase kCases[] = {
      {"[1,2,]", JSON_PARSE_RFC, "Trailing comma not allowed.", 1, 6},
      {"{\"a\":1,}", JSON_PARSE_RFC, "Trailing comma not allowed.", 1, 8},
      {"{\n  \"a\": 1,\n}", JSON_PARSE_RFC, "Trailing comma not allowed.", 3,
       1},
      {"[\"\\q\"]", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 4},
      {"\"\\u12\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 4},
      {"\"\\uZZZZ\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 4},
      {"\"\\uD800\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 8},
      {"\"\\uDC00\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 8},
      {"\"\\uD800\\u0041\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 8},
      {"\"\\v\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 3},
      {"\"\\x41\"", JSON_PARSE_RFC, "Invalid escape sequence.", 1, 3},
      {"\"\xFF\"", JSON_PARSE_RFC, "Unsupported encoding. JSON must be UTF-8.",
       1, 2},
      {"\"\xC3\"", JSON_PARSE_RFC, "Unsupported encoding. JSON must be UTF-8.",
       1, 2},
      {"\"\xC0\xAF\"", JSON_PARSE_RFC,
       "Unsupported encoding. JSON must be UTF-8.", 1, 2},
      {"\"\xED\xA0\x80\"", JSON_PARSE_RFC,
       "Unsupported encoding. JSON must be UTF-8.", 1, 2},
      {"\"\xF4\x90\x80\x80\"", JSON_PARSE_RFC,
       "Unsupported encoding. JSON must be UTF-8.", 1, 2},
      {"\"a\tb\"", JSON_PARSE_RFC, "Unsupported encoding. JSON must be UTF-8.",
       1, 3},
      {"\"a\nb\"", JSON_PARSE_RFC, "Unsupported encoding. JSON must be UTF-8.",
       1, 3},
      {Nested(201, "[", "]"), JSON_PARSE_RFC, "Too much nesting.", 1, 201},
      {Nested(201, "{\"a\":", "}"), JSON_PARSE_RFC, "Too much nesting.", 1,
       1001},
      {"", JSON_PARSE_RFC, "Unexpected token.", 1, 1},
      {"   ", JSON_PARSE_RFC, "Unexpected token.", 1, 4},
      {"[1] x", JSON_PARSE_RFC, "Unexpected data after root element.", 1, 5},
      {"1 2", JSON_PARSE_RFC, "Unexpected data after root element.", 1, 3},
      {"{a:1}", JSON_PARSE_RFC, "Dictionary keys must be quoted.", 1, 2},
      {"{\"a\" 1}", JSON_PARSE_RFC, "Syntax error.", 1, 6},
      {"[1 2]", JSON_PARSE_RFC, "Syntax error.", 1, 4},
      {"[1,", JSON_PARSE_RFC, "Unexpected token.", 1, 4},
      {"[", JSON_PARSE_RFC, "Unexpected token.", 1, 2},
      {"{", JSON_PARSE_RFC, "Syntax error.", 1, 2},
      {"\"open", JSON_PARSE_RFC, "Syntax error.", 1, 6},
      {"tru", JSON_PARSE_RFC, "Syntax error.", 1, 1},
      {"nul", JSON_PARSE_RFC, "Syntax error.", 1, 1},
      {"01", JSON_PARSE_RFC, "Unexpected data after root element.", 1, 2},
      {"1.", JSON_PARSE_RFC, "Syntax error.", 1, 3},
      {".5", JSON_PARSE_RFC, "Unexpected token.", 1, 1},
      {"-", JSON_PARSE_RFC, "Syntax error.", 1, 2},
      {"1e", JSON_PARSE_RFC, "Syntax error.", 1, 3},
      {"+1", JSON_PARSE_RFC, "Unexpected token.", 1, 1},
      {"1e400", JSON_PARSE_RFC, "Number cannot be represented.", 1, 1},
      {"-1e400", JSON_PARSE_RFC, "Number cannot be represented.", 1, 1},
      {"NaN", JSON_PARSE_RFC, "Unexpected token.", 1, 1},
      {"// c\n1", JSON_PARSE_RFC, "Unexpected token.", 1, 1},
      {"/* open", JSON_ALLOW_COMMENTS, "Syntax error.", 1, 1},
      {"/x 1", JSON_ALLOW_COMMENTS, "Syntax error.", 1, 1},
      {"'single'", JSON_PARSE_RFC, "Unexpected token.", 1, 1},
      {std::string("[1,\0]", 5), JSON_PARSE_RFC, "Unexpected token.", 1, 4},
  };
  for (const ErrorCase& c : kCases) {
    // The nesting cases run to as many as 1207 characters, so the trace shows just the first 40.
    SCOPED_TRACE(c.json.substr(0, 40));
    JSONReader::Result result =
        JSONReader::ReadAndReturnValueWithError(c.json, c.options);
    // Has to stop the test on failure, since the lines below read error(), which is there only
    // when the read was refused.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, c.message);
    EXPECT_EQ(result.error().line, c.line);
    EXPECT_EQ(result.error().column, c.column);
    // The two entry points must agree on refusal, given the same options.
    EXPECT_FALSE(JSONReader::Read(c.json, c.options).has_value());
  }
}

TEST(JSONReaderTest, ErrorToStringHasPosition) {
  JSONReader::Result result =
      JSONReader::ReadAndReturnValueWithError("{\"a\":1,\n}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().ToString(),
            "Line: 2, column: 1, Trailing comma not allowed.");
}

TEST(JSONReaderTest, NestingLimitIs200) {
  // Exactly 200 levels still pass, with the scalar inside them; one more level fails.
  EXPECT_TRUE(JSONReader::Read(Nested(200, "[", "]")).has_value());
  EXPECT_TRUE(JSONReader::Read(Nested(200, "{\"a\":", "}")).has_value());
  EXPECT_FALSE(JSONReader::Read(Nested(201, "[", "]")).has_value());
  // A caller may ask for less, never for more.
  EXPECT_FALSE(JSONReader::Read(Nested(3, "[", "]"), JSON_PARSE_RFC, 2));
  // With a limit of 2, two lists pass and the third is refused. The next check asks for 5000
  // levels, which is lowered to 200, so 201 levels still fail.
  EXPECT_TRUE(JSONReader::Read(Nested(2, "[", "]"), JSON_PARSE_RFC, 2));
  EXPECT_FALSE(JSONReader::Read(Nested(201, "[", "]"), JSON_PARSE_RFC, 5000));
  // Very deep input fails quickly without exhausting the stack.
  EXPECT_FALSE(JSONReader::Read(Nested(100000, "[", "]")).has_value());
}

TEST(JSONReaderTest, OptionsRelaxSpecificRules) {
  struct Case {
    const char* json;
    int options;
    Value expected;
  };
  Case cases[] = {
      {"[1,2,]", JSON_ALLOW_TRAILING_COMMAS,
       Value(Value::List().Append(1).Append(2))},
      {"{\"a\":1,}", JSON_ALLOW_TRAILING_COMMAS,
       Value(Value::Dict().Set("a", 1))},
      {"// lead\n[1, /* inner */ 2] // tail", JSON_ALLOW_COMMENTS,
       Value(Value::List().Append(1).Append(2))},
      {"/* only */ 3", JSON_ALLOW_COMMENTS, Value(3)},
      {"\"a\tb\"", JSON_ALLOW_CONTROL_CHARS, Value("a\tb")},
      {"\"a\nb\"", JSON_ALLOW_NEWLINES_IN_STRINGS, Value("a\nb")},
      {"\"a\\vb\"", JSON_ALLOW_VERT_TAB, Value("a\vb")},
      {"\"\\x41\\xe9\"", JSON_ALLOW_X_ESCAPES, Value("A\xC3\xA9")},
      {"\"a\xFF" "b\"", JSON_REPLACE_INVALID_CHARACTERS,
       Value("a\xEF\xBF\xBD" "b")},
      {"\"\\uD800x\"", JSON_REPLACE_INVALID_CHARACTERS,
       Value("\xEF\xBF\xBDx")},
      {"\"\\uDC00\"", JSON_REPLACE_INVALID_CHARACTERS, Value("\xEF\xBF\xBD")},
      {"\"\\uD800\\u0041\"", JSON_REPLACE_INVALID_CHARACTERS,
       Value("\xEF\xBF\xBD" "A")},
      {"// x\n\"a\nb\\v\"", JSON_PARSE_DUREZEVI_EXTENSIONS, Value("a\nb\v")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    JSONReader::Result result =
        JSONReader::ReadAndReturnValueWithError(c.json, c.options);
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // successful result.
    ASSERT_TRUE(result.has_value()) << result.error().ToString();
    EXPECT_EQ(*result, c.expected);
  }
  // A tab is a control character, not a newline.
  EXPECT_FALSE(
      JSONReader::Read("\"a\tb\"", JSON_ALLOW_NEWLINES_IN_STRINGS).has_value());
}

TEST(JSONReaderTest, LineCountingCoversCommentsAndStrings) {
  JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(
      "/* one\ntwo */\n\"a\nb\" x", JSON_PARSE_DUREZEVI_EXTENSIONS);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "Unexpected data after root element.");
  EXPECT_EQ(result.error().line, 4);
  EXPECT_EQ(result.error().column, 4);
}

TEST(JSONReaderTest, ReadDictAndReadListCheckTheType) {
  EXPECT_TRUE(JSONReader::ReadDict("{\"a\":1}").has_value());
  EXPECT_FALSE(JSONReader::ReadDict("[1]").has_value());
  // Malformed text gives the same nullopt as a list did above; ReadDict does not tell the two
  // apart.
  EXPECT_FALSE(JSONReader::ReadDict("{").has_value());
  std::optional<Value::List> list = JSONReader::ReadList("[1,\"b\"]");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->size(), 2u);
  EXPECT_FALSE(JSONReader::ReadList("{}").has_value());
}

TEST(JSONReaderTest, EveryTruncationOfADocumentIsAnErrorNotACrash) {
  const std::string document =
      "{\"list\":[1,-2.5e3,\"s\\u00e9\\n\",true,false,null],"
      "\"dict\":{\"k\":\"\xE2\x82\xAC\"}}";
  ASSERT_TRUE(JSONReader::Read(document).has_value());
  // Runs from the empty prefix up to one character short of the full text, which was shown to be
  // valid just above.
  for (size_t length = 0; length < document.size(); ++length) {
    std::string prefix = document.substr(0, length);
    SCOPED_TRACE(prefix);
    JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(prefix);
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(result.error().message.empty());
  }
}

}  // namespace
}  // namespace base
