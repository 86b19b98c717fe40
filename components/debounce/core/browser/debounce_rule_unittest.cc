/*
 * Checks the rule file parser and the rewriting of single URLs, starting from JSON text. The first
 * two tests call ParseList and DebounceDomain directly. The rewriting tests share a fixture whose
 * Rewrite helper loads a one-rule list and applies that rule with a set of registered preferences,
 * so a case comes down to a rule text, a URL and the expected destination, with "" for no rewrite.
 */
#include "components/debounce/core/browser/debounce_rule.h"

#include <string>

#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace debounce {
namespace {

TEST(DebounceRuleTest, ListErrorsAndTheDomainSetOfWhatLoads) {
  EXPECT_EQ("Could not obtain debounce configuration", DebounceRule::ParseList("").error());
  EXPECT_EQ("Failed to parse debounce configuration", DebounceRule::ParseList("[").error());
  ASSERT_TRUE(DebounceRule::ParseList("[]").has_value());
  EXPECT_TRUE(DebounceRule::ParseList("[]").value().first.empty());
  // Not an array: no rules, no error, no crash.
  EXPECT_TRUE(DebounceRule::ParseList("{\"a\":1}").value().first.empty());

  // Three of the eight entries load: the lower-case "redirect" rule with four patterns, the rule
  // with an empty include list, and the one whose host ends in a dot.
  DebounceRuleList list = DebounceRule::ParseList(R"([
    {"include": ["*://*.tracker.example.co.uk/*"], "action": "Redirect", "param": "u"},
    {"include": ["*://*.tracker.example.co.uk/*", "https://*/*", "*://192.0.2.1/*",
                 "*://t.example/*"], "action": "redirect", "param": "u"},
    {"include": ["https://x.example.com/*"], "action": "redirect", "prepend_scheme": "ftp"},
    {"include": [7], "action": "redirect"},
    {"include": ["ftp://x.example.org/*"], "action": "redirect"},
    {"include": [], "action": "redirect", "param": "u"},
    "not an object",
    {"include": ["*://tracker.example.com./*"], "action": "redirect", "param": "u"}
  ])");
  ASSERT_TRUE(list.has_value());
  // Dropped: the capitalised action, the unknown scheme, the number, the ftp
  // pattern and the string.
  EXPECT_EQ(3u, list.value().first.size());
  // "example.co.uk" comes from the second entry and "example.com" from the last. The wildcard
  // host, the IP address and "t.example" add nothing, and the absent "example.org" shows that a
  // dropped rule leaves no domain behind.
  EXPECT_EQ((std::set<std::string>{"example.co.uk", "example.com"}), list.value().second);
}

TEST(DebounceRuleTest, DebounceDomainOfHosts) {
  EXPECT_EQ("example.com", DebounceRule::DebounceDomain("tracker.example.com."));
  EXPECT_EQ("example.co.uk", DebounceRule::DebounceDomain("a.b.example.co.uk"));
  EXPECT_EQ("", DebounceRule::DebounceDomain("192.0.2.1"));
  // "example" is a reserved label outside the public suffix list, so the unknown-registry check
  // turns it away; "co.uk" below is itself a suffix with no label in front.
  EXPECT_EQ("", DebounceRule::DebounceDomain("t.example"));
  EXPECT_EQ("", DebounceRule::DebounceDomain("co.uk"));
}

class DebounceRewriteTest : public testing::Test {
 protected:
  // The values cover a true boolean, a false one and a non-boolean 1. A name left out here, such
  // as "missing.pref", serves as the preference that does not exist.
  DebounceRewriteTest() {
    prefs_.registry()->RegisterBooleanPref("on.pref", true);
    prefs_.registry()->RegisterBooleanPref("off.pref", false);
    prefs_.registry()->RegisterIntegerPref("int.pref", 1);
  }

  // The destination the file's only rule gives for `url`; "" for none.
  std::string Rewrite(const std::string& rule_json, const std::string& url) {
    // The object is wrapped into an array because ParseList gives no rules for other JSON.
    DebounceRuleList list = DebounceRule::ParseList("[" + rule_json + "]");
    EXPECT_TRUE(list.has_value());
    // A rule dropped on loading has to fail the test: returning "" would pass for the cases that
    // expect no rewrite. EXPECT_TRUE does not stop the function, so has_value() is tested again
    // before value().
    if (!list.has_value() || list.value().first.size() != 1) {
      ADD_FAILURE() << "rule did not load: " << rule_json;
      return "(no rule)";
    }
    std::optional<GURL> out = list.value().first[0]->Rewrite(GURL(url), &prefs_);
    return out ? out->spec() : "";
  }

  TestingPrefServiceSimple prefs_;
};

TEST_F(DebounceRewriteTest, EachActionTakesTheDestinationOutOfTheURL) {
  const std::string redirect =
      R"({"include": ["*://t.example.com/*"], "action": "redirect", "param": "u"})";
  const std::string with_scheme =
      R"({"include": ["*://t.example.com/*"], "action": "redirect", "param": "u",
          "prepend_scheme": "https"})";
  const std::string base64 =
      R"({"include": ["*://t.example.com/*"], "action": "base64,redirect", "param": "u"})";
  // `param` goes into the JSON text as it is, so an expression with a quote or a backslash would
  // have to be JSON-escaped by the caller.
  auto path_rule = [](const std::string& param) {
    return R"({"include": ["*://t.example.com/*"], "action": "regex-path", "param": ")" +
           param + R"("})";
  };
  struct Case {
    std::string rule;
    std::string url;
    std::string expected;
  } const kCases[] = {
      {redirect, "https://t.example.com/r?u=https%3A%2F%2Fdest.example.net%2Fa%3Fb%3D1",
       "https://dest.example.net/a?b=1"},
      // Same registrable domain, or a parameter of another case: nothing.
      {redirect, "https://t.example.com/r?u=https%3A%2F%2Fother.example.com%2F", ""},
      {redirect, "https://t.example.com/r?U=https%3A%2F%2Fdest.example.net%2F", ""},
      // Only http and https destinations.
      {redirect, "https://t.example.com/r?u=javascript%3Aalert(1)", ""},
      {redirect, "https://t.example.com/r?u=ftp%3A%2F%2Fdest.example.net%2F", ""},
      // The first parameter of the name wins.
      {redirect, "https://t.example.com/r?x=1&u=https%3A%2F%2Fa.example.net%2F&u=https%3A%2F%2Fb.example.org%2F",
       "https://a.example.net/"},
      {with_scheme, "https://t.example.com/r?u=dest.example.net/path",
       "https://dest.example.net/path"},
      {with_scheme, "https://t.example.com/r?u=https%3A%2F%2Fdest.example.net%2F", ""},
      // "https://dest.example.net/" in base64url without padding, and with
      // the standard alphabet's "+" or "/".
      {base64, "https://t.example.com/r?u=aHR0cHM6Ly9kZXN0LmV4YW1wbGUubmV0Lw",
       "https://dest.example.net/"},
      {base64, "https://t.example.com/r?u=aHR0cHM6Ly9kZXN0LmV4YW1wbGUubmV0Lz8_Pz8",
       "https://dest.example.net/????"},
      {base64, "https://t.example.com/r?u=aHR0cHM6Ly9kZXN0LmV4YW1wbGUubmV0Lz8/Pz8", ""},
      {path_rule("^/out/(.*)$"), "https://t.example.com/out/https%3A%2F%2Fdest.example.net%2F",
       "https://dest.example.net/"},
      {path_rule("^/out/.*$"), "https://t.example.com/out/https%3A%2F%2Fdest.example.net%2F",
       ""},
      {path_rule("^/(https)%3A%2F%2F(.*)$"), "https://t.example.com/https%3A%2F%2Fd.example.org%2Fx",
       ""},  // Groups join without the separator: "httpsd.example.org/x" is no URL.
      {path_rule("(["), "https://t.example.com/out/x", ""},
      // Not covered by the include pattern.
      {redirect, "https://other.example.com/r?u=https%3A%2F%2Fdest.example.net%2F", ""},
  };
  for (const Case& c : kCases) {
    // Every case fails on the same EXPECT line; the trace tells which rule and URL it was.
    SCOPED_TRACE(c.rule + " " + c.url);
    EXPECT_EQ(c.expected, Rewrite(c.rule, c.url));
  }
}

TEST_F(DebounceRewriteTest, ExpressionLengthLimitAndPreferenceGate) {
  // A 200-byte expression compiles, 201 bytes do not ("q??" is as valid
  // as "q?": only the length differs).
  std::string pattern_200 = "^/out/(.*)";
  // "^/out/(.*)" has 10 bytes and 95 times "q?" adds 190, which makes 200. Each "q?" may match
  // nothing, so the group can still take the rest of the path.
  for (int i = 0; i < 95; ++i) {
    pattern_200 += "q?";
  }
  ASSERT_EQ(200u, pattern_200.size());
  const std::string url = "https://t.example.com/out/https%3A%2F%2Fdest.example.net%2F";
  const std::string rule_200 = R"({"include": ["*://t.example.com/*"], "action": "regex-path", "param": ")" +
                               pattern_200 + R"("})";
  const std::string rule_201 = R"({"include": ["*://t.example.com/*"], "action": "regex-path", "param": ")" +
                               pattern_200 + R"(?"})";
  EXPECT_EQ("https://dest.example.net/", Rewrite(rule_200, url));
  EXPECT_EQ("", Rewrite(rule_201, url));

  // Left open inside the "pref" string; each call below adds a name and closes the object.
  const std::string base = R"({"include": ["*://t.example.com/*"], "action": "redirect",
                               "param": "u", "pref": ")";
  const std::string tracker = "https://t.example.com/r?u=https%3A%2F%2Fdest.example.net%2F";
  EXPECT_EQ("https://dest.example.net/", Rewrite(base + R"(on.pref"})", tracker));
  EXPECT_EQ("", Rewrite(base + R"(off.pref"})", tracker));
  // The stored value is 1, yet a number is not accepted for true.
  EXPECT_EQ("", Rewrite(base + R"(int.pref"})", tracker));
  EXPECT_EQ("", Rewrite(base + R"(missing.pref"})", tracker));
}

}  // namespace
}  // namespace debounce
