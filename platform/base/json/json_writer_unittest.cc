/*
 * Pins the exact text that the JSON writer and the string escaper produce, and checks that written
 * doubles survive a trip through JSONReader. The tests use both the bool-returning JSONWriter
 * calls, which fill an output string, and WriteJson, which reports failure as nullopt. Text is
 * compared in full, so a change in spacing, escaping or number format fails here.
 */
#include "base/json/json_writer.h"

#include <cmath>
#include <limits>

#include "base/json/json_reader.h"
#include "base/json/string_escape.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(JSONWriterTest, WritesScalarsCompactly) {
  struct Case {
    Value value;
    const char* json;
  };
  // 1e21 needs no ".0" because its exponent already marks it as a double, while 1e20 is written
  // out in digits and gets one. JSON has no infinity, so it becomes null.
  Case cases[] = {
      {Value(), "null"},
      {Value(true), "true"},
      {Value(-12), "-12"},
      {Value(1.0), "1.0"},
      {Value(-0.5), "-0.5"},
      {Value(0.1), "0.1"},
      {Value(1e21), "1e+21"},
      {Value(1e20), "100000000000000000000.0"},
      {Value(1.5e-7), "1.5e-7"},
      {Value(123456789.125), "123456789.125"},
      {Value(std::numeric_limits<double>::infinity()), "null"},
      {Value("a\"b\\c\n\x01<\xE2\x80\xA8"), "\"a\\\"b\\\\c\\n\\u0001\\u003C\\u2028\""},
      // Ill-formed UTF-8 is written as U+FFFD.
      {Value("x\xFFy"), "\"x\xEF\xBF\xBDy\""},
  };
  for (const Case& c : cases) {
    std::string json;
    ASSERT_TRUE(JSONWriter::Write(c.value, &json));
    EXPECT_EQ(json, c.json);
  }
}

TEST(JSONWriterTest, DictionaryKeysAreSorted) {
  Value::Dict dict;
  dict.Set("b", 2);
  dict.Set("a", Value::List().Append(1).Append("x"));
  dict.Set("c", Value::Dict());
  // A failed write would give nullopt, which compares unequal to the text, so no separate
  // has_value() check is needed.
  EXPECT_EQ(WriteJson(dict), "{\"a\":[1,\"x\"],\"b\":2,\"c\":{}}");
}

TEST(JSONWriterTest, PrettyPrintIndentsByThreeSpaces) {
  Value::Dict dict;
  dict.Set("list", Value::List().Append(1).Append(Value::Dict().Set("k", true)));
  dict.Set("empty", Value::Dict());
  dict.Set("n", Value());
  std::string json;
  ASSERT_TRUE(JSONWriter::WriteWithOptions(
      Value(std::move(dict)), JSONWriter::OPTIONS_PRETTY_PRINT, &json));
  // Only dictionaries add an indentation level: "k" sits two dictionaries deep and gets six
  // spaces, although a list lies between them. An empty dictionary still gets a blank line.
  EXPECT_EQ(json,
            "{\n"
            "   \"empty\": {\n"
            "\n"
            "   },\n"
            "   \"list\": [ 1, {\n"
            "      \"k\": true\n"
            "   } ],\n"
            "   \"n\": null\n"
            "}\n");
}

TEST(JSONWriterTest, DoubleTypePreservationCanBeOmitted) {
  std::string json;
  ASSERT_TRUE(JSONWriter::WriteWithOptions(
      Value(Value::List().Append(2.0).Append(2.5)),
      JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION, &json));
  // 2.0 loses its ".0" and would read back as an integer; 2.5 is unaffected by the option.
  EXPECT_EQ(json, "[2,2.5]");
}

TEST(JSONWriterTest, BinaryValuesFailUnlessOmitted) {
  Value::Dict dict;
  dict.Set("blob", Value::BlobStorage{1, 2});
  dict.Set("x", 1);
  Value::List list;
  list.Append(Value::BlobStorage{3});
  list.Append(2);
  dict.Set("list", std::move(list));

  std::string json;
  EXPECT_FALSE(JSONWriter::Write(dict, &json));
  EXPECT_FALSE(WriteJson(dict).has_value());
  // Reuses the string that the failed write may have partly filled, so the exact match below also
  // requires that old content is replaced, not appended to.
  ASSERT_TRUE(JSONWriter::WriteWithOptions(
      dict, JSONWriter::OPTIONS_OMIT_BINARY_VALUES, &json));
  EXPECT_EQ(json, "{\"list\":[2],\"x\":1}");
}

TEST(JSONWriterTest, NestingDeeperThanTheLimitFails) {
  Value value(1);
  for (int i = 0; i < 200; ++i) {
    value = Value(Value::List().Append(std::move(value)));
  }
  // The limit counts containers, not the scalar inside them: 200 lists around the 1 pass, and one
  // more fails.
  EXPECT_TRUE(WriteJson(value).has_value());
  value = Value(Value::List().Append(std::move(value)));
  EXPECT_FALSE(WriteJson(value).has_value());
  EXPECT_FALSE(WriteJson(Value(Value::List().Append(Value::List())), 1));
}

TEST(JSONWriterTest, WrittenDoublesReadBackExactly) {
  // Covers values near both ends of the double range, long fractions and whole numbers.
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal itself is already
  // rounded to 9007199254740992.
  const double kValues[] = {0.1,     1.0 / 3,  -2.5e-300, 6.02214076e23,
                            1e308,   5e-324,   123.456,   -0.0,
                            9007199254740993.0, 4294967296.0};
  for (double d : kValues) {
    std::optional<std::string> json = WriteJson(Value(d));
    ASSERT_TRUE(json.has_value());
    std::optional<Value> back = JSONReader::Read(*json);
    ASSERT_TRUE(back.has_value()) << *json;
    // Whole numbers such as 4294967296.0 pass this only because the writer keeps a mark of their
    // type.
    ASSERT_TRUE(back->is_double()) << *json;
    EXPECT_EQ(back->GetDouble(), d) << *json;
  }
}

TEST(StringEscapeTest, EscapesForJsonAndReportsBadUtf8) {
  std::string out;
  EXPECT_TRUE(EscapeJSONString("a\tb", false, &out));
  EXPECT_EQ(out, "a\\tb");
  out.clear();
  // 0xC3 opens a two-byte sequence that never continues. The call reports it, yet still writes one
  // U+FFFD and the closing quote.
  EXPECT_FALSE(EscapeJSONString("\xC3", true, &out));
  EXPECT_EQ(out, "\"\xEF\xBF\xBD\"");
  EXPECT_EQ(GetQuotedJSONString(u"\u00e9"), "\"\xC3\xA9\"");
  EXPECT_EQ(EscapeBytesAsInvalidJSONString("\xFF\"", true),
            "\"\\u00FF\\\"\"");
}

}  // namespace
}  // namespace base
