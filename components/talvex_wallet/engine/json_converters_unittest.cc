/*
 * Tests the converters through their public functions, and the JSON reader and writer beneath them
 * partly through those and partly directly. Expected results are whole documents, so each
 * comparison also checks the compact form and the key order. Several reader tests call
 * ConvertAllNumbersToString with a path that names nothing, which leaves just parsing and writing
 * at work.
 */
#include "components/talvex_wallet/engine/json_converters.h"

#include <string>

#include "base/test/required_tool.h"
#include "base/test/scoped_decimal_comma_locale.h"
#include "components/talvex_wallet/engine/json_document.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

constexpr auto kFail = MissingValue::kFail;
constexpr auto kKeep = MissingValue::kKeepDocument;

TEST(JsonConvertersTest, Uint64AndInt64ToString) {
  // 2^64 - 1, the largest unsigned value: it must keep every digit as a string and be refused as a
  // signed number.
  const std::string max = R"({"result":{"Height":18446744073709551615}})";
  EXPECT_EQ(ConvertUint64ValueToString("/result/Height", max, kFail),
            R"({"result":{"Height":"18446744073709551615"}})");
  EXPECT_FALSE(ConvertInt64ValueToString("/result/Height", max, kFail));

  EXPECT_EQ(ConvertInt64ValueToString("/v", R"({"v":-5})", kFail),
            R"({"v":"-5"})");
  EXPECT_FALSE(ConvertUint64ValueToString("/v", R"({"v":-5})", kFail));
  EXPECT_EQ(ConvertUint64ValueToString("/v", R"({"v":7})", kFail),
            R"({"v":"7"})");
  EXPECT_EQ(ConvertInt64ValueToString("/v", R"({"v":7})", kFail),
            R"({"v":"7"})");
  // The lowest int64_t has no positive counterpart, so it shows that the minus sign and digits
  // survive at the edge.
  EXPECT_EQ(ConvertInt64ValueToString("/v", R"({"v":-9223372036854775808})",
                                      kFail),
            R"({"v":"-9223372036854775808"})");

  // Being a whole number in value is not enough: 1.0 and 1e2 are refused for their form.
  // 18446744073709551616 is one past the unsigned range, and "-0" counts as neither kind of
  // integer.
  for (const char* not_integer :
       {"1.0", "1e2", "-0", "18446744073709551616", R"("7")", "true", "[]"}) {
    const std::string doc = std::string(R"({"v":)") + not_integer + "}";
    EXPECT_FALSE(ConvertUint64ValueToString("/v", doc, kFail)) << doc;
    EXPECT_FALSE(ConvertInt64ValueToString("/v", doc, kFail)) << doc;
  }
}

TEST(JsonConvertersTest, MissingOrNullWithAndWithoutTheFlag) {
  // The odd spacing and the order of b before a make an untouched document differ from a rewritten
  // one.
  const std::string doc = R"({ "b" : 1,  "a" : null })";
  EXPECT_EQ(ConvertUint64ValueToString("/missing", doc, kKeep), doc);
  EXPECT_EQ(ConvertUint64ValueToString("/a", doc, kKeep), doc);
  EXPECT_EQ(ConvertStringToInt64("/a", doc, kKeep), doc);
  EXPECT_FALSE(ConvertUint64ValueToString("/missing", doc, kFail));
  EXPECT_FALSE(ConvertUint64ValueToString("/a", doc, kFail));
  // A rewrite sorts and compacts.
  EXPECT_EQ(ConvertUint64ValueToString("/b", doc, kFail),
            R"({"a":null,"b":"1"})");
  // Invalid JSON fails even with the flag.
  EXPECT_FALSE(ConvertUint64ValueToString("/b", "{", kKeep));
}

TEST(JsonConvertersTest, StringToNumbers) {
  // An empty optional means that the conversion must fail. The rows around 2^63 and 2^64 pin each
  // limit from both sides, and "-0" shows that the unsigned form refuses any minus, even before
  // zero.
  struct {
    const char* value;
    std::optional<std::string> as_uint;
    std::optional<std::string> as_int;
  } cases[] = {
      {"+42", "42", "42"},
      {"0042", "42", "42"},
      {"-1", std::nullopt, "-1"},
      {"-0", std::nullopt, "0"},
      {" 42", std::nullopt, std::nullopt},
      {"42 ", std::nullopt, std::nullopt},
      {"4.2", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"18446744073709551615", "18446744073709551615", std::nullopt},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"-9223372036854775808", std::nullopt, "-9223372036854775808"},
      {"-9223372036854775809", std::nullopt, std::nullopt},
      {"9223372036854775807", "9223372036854775807", "9223372036854775807"},
      {"9223372036854775808", "9223372036854775808", std::nullopt},
  };
  for (const auto& c : cases) {
    // The value goes between the quotes unescaped, so rows must not hold characters that JSON
    // would need escaped.
    const std::string doc = std::string(R"({"n":")") + c.value + "\"}";
    const auto as_uint = ConvertStringToUint64("/n", doc, kFail);
    const auto as_int = ConvertStringToInt64("/n", doc, kFail);
    EXPECT_EQ(as_uint.has_value(), c.as_uint.has_value()) << c.value;
    EXPECT_EQ(as_int.has_value(), c.as_int.has_value()) << c.value;
    // Whether a result exists was compared above; this guard only keeps a mismatch from
    // dereferencing an empty optional.
    if (c.as_uint && as_uint) {
      EXPECT_EQ(*as_uint, "{\"n\":" + *c.as_uint + "}");
    }
    if (c.as_int && as_int) {
      EXPECT_EQ(*as_int, "{\"n\":" + *c.as_int + "}");
    }
  }
  // A number is not a string.
  EXPECT_FALSE(ConvertStringToUint64("/n", R"({"n":42})", kFail));
}

TEST(JsonConvertersTest, Pointers) {
  // The keys contain the two characters that a pointer must escape: "~1" stands for a slash and
  // "~0" for a tilde. So "/a~1b/x~0y/1" goes through "a/b" and "x~y" to the second array element,
  // 20.
  const std::string doc = R"({"a/b":{"x~y":[10,20]},"list":[1,2]})";
  EXPECT_EQ(ConvertUint64ValueToString("/a~1b/x~0y/1", doc, kFail),
            R"({"a/b":{"x~y":[10,"20"]},"list":[1,2]})");
  EXPECT_EQ(ConvertUint64ValueToString("/list/0", doc, kFail),
            R"({"a/b":{"x~y":[10,20]},"list":["1",2]})");
  // An array index must be plain digits without a leading zero or sign, and below the length, here
  // 2. The others lack the leading slash, try to go below a number, or end in an empty token,
  // which is no index.
  for (const char* nothing : {"/list/01", "/list/+1", "/list/2", "/list/-1",
                              "list/0", "/list/0/x", "/a~1b/x~0y/"}) {
    EXPECT_FALSE(ConvertUint64ValueToString(nothing, doc, kFail)) << nothing;
  }
  // ~01 is "~1", not a slash.
  EXPECT_EQ(ConvertUint64ValueToString("/~01", R"({"~1":5,"/":6})", kFail),
            R"({"/":6,"~1":"5"})");
  // The empty path names the whole document.
  EXPECT_EQ(ConvertUint64ValueToString("", "5", kFail), R"("5")");
}

TEST(JsonConvertersTest, ObjectArray) {
  // Each element takes a different way through the loop: null, an object without "x", a number to
  // convert, a null fee and an object with another key. Only the third may change.
  const std::string doc =
      R"({"list":[null,{},{"x":{"fee":5}},{"x":{"fee":null}},{"y":1}]})";
  EXPECT_EQ(ConvertUint64InObjectArrayToString("/list", "/x", "fee", doc),
            R"({"list":[null,{},{"x":{"fee":"5"}},{"x":{"fee":null}},{"y":1}]})");
  // A value that is already a string fails, so the conversion can't be applied twice to the same
  // document.
  EXPECT_FALSE(ConvertUint64InObjectArrayToString(
      "/list", "/x", "fee", R"({"list":[{"x":{"fee":"5"}}]})"));
  EXPECT_FALSE(ConvertUint64InObjectArrayToString(
      "/list", "/x", "fee", R"({"list":[{"x":{"fee":-5}}]})"));
  EXPECT_EQ(ConvertUint64InObjectArrayToString("/none", "", "fee", doc), doc);
  EXPECT_FALSE(
      ConvertUint64InObjectArrayToString("/list", "", "fee", R"({"list":{}})"));
  EXPECT_EQ(ConvertUint64InObjectArrayToString("/list", "", "fee",
                                               R"({"list":[{"fee":1}]})"),
            R"({"list":[{"fee":"1"}]})");
  // With no elements there is nothing to convert, yet the spaces go, because the document is still
  // written anew.
  EXPECT_EQ(ConvertUint64InObjectArrayToString("/list", "", "fee",
                                               R"({ "list" : [] })"),
            R"({"list":[]})");
}

TEST(JsonConvertersTest, AllNumbers) {
  EXPECT_EQ(ConvertAllNumbersToString(R"([1,-2,3.5,{"a":[4]},"6",true])", ""),
            R"(["1","-2","3.5",{"a":["4"]},"6",true])");
  // Doubles keep a form that shows they are not integers: 100.0 keeps its ".0" and 1e16 its
  // exponent.
  EXPECT_EQ(ConvertAllNumbersToString(R"({"b":[1.5,100.0,1e16]})", "/b"),
            R"({"b":["1.5","100.0","1e16"]})");
  EXPECT_EQ(ConvertAllNumbersToString(R"({ "b" : 1 , "a" : 2 })", "/zzz"),
            R"({"a":2,"b":1})");
  EXPECT_FALSE(ConvertAllNumbersToString("[1,", ""));
}

TEST(JsonConvertersTest, DoubleTexts) {
  // The rows show both notations near the points where they change: 9999999999999998.0 is still
  // written plainly but 1e16 with an exponent, and 0.00001 plainly but 1.5e-7 with one. Negative
  // zero keeps its sign.
  struct {
    double value;
    const char* text;
  } cases[] = {
      {100.0, "100.0"}, {0.00001, "0.00001"}, {0.0, "0.0"},
      {1e16, "1e16"},   {1.5e-7, "1.5e-7"},   {-2.5e300, "-2.5e300"},
      {1.5, "1.5"},     {123456.789, "123456.789"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.1, "0.1"},     {-0.0, "-0.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::DoubleToText(c.value), c.text);
  }
}

TEST(JsonConvertersTest, ReaderRules) {
  // 127 nested arrays are accepted and 128 are refused, which fixes the reader's depth limit from
  // both sides.
  std::string nested127(127, '[');
  nested127 += std::string(127, ']');
  EXPECT_TRUE(ConvertAllNumbersToString(nested127, ""));
  std::string nested128(128, '[');
  nested128 += std::string(128, ']');
  EXPECT_FALSE(ConvertAllNumbersToString(nested128, ""));

  EXPECT_TRUE(ConvertAllNumbersToString(" [1] \n\t\r", ""));
  // Each text breaks the grammar or a limit in its own way, among them trailing commas, a comment,
  // a raw control character, a number too large for a double and half of a surrogate pair.
  for (const char* invalid :
       {"[1] x", "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[1e]",
        "// c\n[1]", "[\"\x01\"]", "[1e999]", "[\"\\x\"]", "[\"\\ud800\"]",
        "{\"a\" 1}", "", "nul", "[+1]"}) {
    EXPECT_FALSE(ConvertAllNumbersToString(invalid, "")) << invalid;
  }
  // The last of repeated keys wins.
  EXPECT_EQ(ConvertAllNumbersToString(R"({"a":1,"a":2})", "/zz"),
            R"({"a":2})");
}

TEST(JsonConvertersTest, StringEscapes) {
  EXPECT_EQ(ConvertAllNumbersToString(
                "[\"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0001\\u00e9\\ud83d\\ude00\"]",
                "/zz"),
            "[\"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0001\xc3\xa9\xf0\x9f\x98\x80\"]");
}

}  // namespace
}  // namespace talvex_wallet

namespace talvex_wallet::json {
namespace {

TEST(JsonDocumentTest, ReportsRepeatedTopLevelKeysOnly) {
  // A key is listed once for each occurrence after its first, so three times "a" gives two
  // entries.
  struct Case {
    const char* text;
    std::vector<std::string> repeated;
  } cases[] = {
      {R"({"a":1,"b":2})", {}},
      {R"({"a":1,"a":2})", {"a"}},
      // Escapes are undone before keys are compared.
      {R"({"Value":"1","Val\u0075e":"2"})", {"Value"}},
      // Repeats inside nested objects are not the caller's top level.
      {R"({"p":{"x":1,"x":2},"q":[{"y":1,"y":2}]})", {}},
      {R"({"a":1,"a":2,"a":3})", {"a", "a"}},
      {R"([{"a":1,"a":2}])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> repeated;
    // Repeats are reported through the second argument and don't make parsing fail.
    ASSERT_TRUE(Parse(c.text, &repeated));
    EXPECT_EQ(c.repeated, repeated);
  }
  // The last of repeated keys is kept, as before.
  EXPECT_EQ(2u, Parse(R"({"a":1,"a":2})")->object.at("a").uint_value);
}

TEST(JsonDocumentTest, NumbersReadTheSameWhereTheDecimalPointIsAComma) {
  // Stays in force until the end of the test, so all the parsing below runs under it.
  base::test::ScopedDecimalCommaLocale locale;
  if (!locale.is_set()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("no locale with a decimal comma, and localedef cannot make one");
  }
  std::optional<Node> document = Parse(R"({"gas":1.5,"tiny":2.5e-3})");
  ASSERT_TRUE(document);
  // A number reader that followed the locale would stop at the point and give 1.
  EXPECT_EQ(1.5, document->object.at("gas").double_value);
  EXPECT_EQ(0.0025, document->object.at("tiny").double_value);
  // The overflow check must hold under this locale too.
  EXPECT_FALSE(Parse(R"({"huge":1.5e999})"));
}

}  // namespace
}  // namespace talvex_wallet::json
