/*
 * Feeds resources and call texts to build_scriptlet and compares the resulting script, or its
 * absence, with literals. The fixture encodes a resource's content to Base64 with the helper here,
 * stores it in a ResourceStorage that lives for one test, and builds calls against that storage. A
 * test must therefore add its resources before it builds.
 */
#include "components/talvex_shields/engine/cosmetic/scriptlet_injection.h"

#include "gtest/gtest.h"

namespace adblock {
namespace {

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Comparing i + 2 with the size, rather than i with size - 2, avoids unsigned wraparound on
  // inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep a byte of 0x80 or more from sign-extending over its neighbours.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) |
                 uint8_t(bytes[i + 2]);
    // Shifts of 18, 12, 6 and 0 cut the 24 bits into four indices: "Man" gives 19, 22, 5 and 46,
    // so "TWFu".
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
  }
  // One leftover byte has 8 bits, enough for two characters and two "=": "f" becomes "Zg==". Two
  // leftover bytes need three characters and one "=".
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += {kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += {kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63],
            kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

class ScriptletInjectionTest : public testing::Test {
 protected:
  void Add(std::string name, ResourceType kind, std::string_view content,
           PermissionMask permission = 0, std::vector<std::string> aliases = {}) {
    Resource r;
    r.name = std::move(name);
    r.aliases = std::move(aliases);
    r.kind = kind;
    r.content = Base64(content);
    r.permission = permission;
    // A truthy result from Add fails the test, but the assertion returns from this helper only, so
    // the test body goes on.
    ASSERT_FALSE(resources_.Add(std::move(r)));
  }
  std::optional<std::string> Build(std::string_view call,
                                   PermissionMask permission = 0) {
    return build_scriptlet(call, permission, resources_);
  }
  ResourceStorage resources_;
};

TEST_F(ScriptletInjectionTest, TemplatesTakeArgumentsInPlaceholders) {
  Add("set.js", ResourceType::Template(), "set({{1}}, {{2}}); again({{1}});");
  EXPECT_EQ(Build("set, a, b"), "set(a, b); again(a);");
  // Names without ".js" find the resource with it; the arguments are
  // escaped as in JSON, a "$" stays one.
  EXPECT_EQ(Build("set.js, a\"b, $1"), "set(a\\\"b, $1); again(a\\\"b);");
  // A placeholder without an argument stays as text instead of becoming empty.
  EXPECT_EQ(Build("set"), "set({{1}}, {{2}}); again({{1}});");
  EXPECT_EQ(Build("set, a\tb"), "set(a\\tb, {{2}}); again(a\\tb);");
}

// An argument cannot end the quoted string its placeholder stands in, of
// any kind, and run the rest as code.
TEST_F(ScriptletInjectionTest, TemplateArgumentsStayInsideTheirString) {
  Add("quoted.js", ResourceType::Template(), "f('{{1}}', \"{{1}}\", `{{1}}`);");
  struct Case {
    const char* call;
    const char* script;
  } cases[] = {
      {"quoted, x'+alert(1)+'",
       "f('x\\u0027+alert(1)+\\u0027', \"x\\u0027+alert(1)+\\u0027\", "
       "`x\\u0027+alert(1)+\\u0027`);"},
      {"quoted, a`+b", "f('a\\u0060+b', \"a\\u0060+b\", `a\\u0060+b`);"},
      {"quoted, ${alert(1)}", "f('\\u0024{alert(1)}', \"\\u0024{alert(1)}\", `\\u0024{alert(1)}`);"},
      // A "$" that starts no substitution stays as it is.
      {"quoted, $1", "f('$1', \"$1\", `$1`);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Build(c.call), c.script);
  }
}

TEST_F(ScriptletInjectionTest, OnlyNinePlaceholdersAreFilled) {
  Add("many.js", ResourceType::Template(), "{{1}}{{9}}{{10}}");
  EXPECT_EQ(Build("many, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"), "19{{10}}");
}

TEST_F(ScriptletInjectionTest, FunctionsAreCalledWithJsonArguments) {
  Add("fn.js", ResourceType::Mime(MimeType::kApplicationJavascript),
      "function(a, b) {}");
  EXPECT_EQ(Build("fn, a, b\"c"), "(function(a, b) {})(\"a\", \"b\\\"c\")");
  EXPECT_EQ(Build("fn.js"), "(function(a, b) {})()");
}

TEST_F(ScriptletInjectionTest, AliasesAndPermissions) {
  Add("guarded.js", ResourceType::Template(), "g({{1}})", /*permission=*/0b101,
      {"g.js"});
  EXPECT_FALSE(Build("guarded, x"));
  // The resource needs bits 0 and 2: 0b100 lacks bit 0, while 0b111 may carry an extra bit.
  EXPECT_FALSE(Build("guarded, x", 0b100));
  EXPECT_EQ(Build("guarded, x", 0b111), "g(x)");
  EXPECT_EQ(Build("g, x", 0b101), "g(x)");
}

TEST_F(ScriptletInjectionTest, UnusableCallsGiveNothing) {
  Add("t.js", ResourceType::Template(), "t({{1}})");
  Add("css.js", ResourceType::Mime(MimeType::kTextCss), "a{}");
  EXPECT_FALSE(Build(""));
  EXPECT_FALSE(Build("t, {\"a\":1}"));  // one brace-delimited argument
  // With a second argument the braces are ordinary text; b has no placeholder and is dropped.
  EXPECT_EQ(Build("t, {a}, b"), "t({a})");
  EXPECT_FALSE(Build("missing, a"));
  EXPECT_FALSE(Build("css"));
  EXPECT_FALSE(Build("t, 'open"));
}

}  // namespace
}  // namespace adblock
