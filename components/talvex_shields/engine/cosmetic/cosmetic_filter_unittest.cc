/*
 * Parses whole lines and checks the resulting fields, following the parser's parts: locations,
 * separators, scriptlets, actions and the debug text. Expected locations are computed with
 * seahash, the same function the parser uses, so the tests pin down which name is hashed and not
 * the hash values. Masks are mostly compared whole, which also catches a bit that should not be
 * set.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_filter.h"

#include "components/talvex_shields/engine/seahash.h"
#include "gtest/gtest.h"

namespace adblock {
namespace {

namespace mask = cosmetic_filter_mask;
using Hashes = std::vector<uint64_t>;

// By default no source line is kept and the scriptlet permission is zero.
std::optional<CosmeticFilter> Parse(std::string_view line, bool debug = false,
                                    uint8_t permission = 0) {
  return parse_cosmetic_filter(line, debug, permission);
}

TEST(CosmeticFilterTest, HidingRuleForOneHost) {
  std::optional<CosmeticFilter> f = Parse("example.com##.ad");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->host_hashes, Hashes{seahash("example.com")});
  // A list with no names is absent, not empty.
  EXPECT_FALSE(f->entity_hashes);
  EXPECT_FALSE(f->negated_host_hashes);
  EXPECT_FALSE(f->negated_entity_hashes);
  EXPECT_EQ(f->selector, ".ad");
  EXPECT_EQ(f->selector_key, "ad");
  // Both bits are set because the key with its "." is the whole selector.
  EXPECT_EQ(f->mask, mask::kClassKey | mask::kSimpleKey);
  EXPECT_FALSE(f->action);
  EXPECT_FALSE(f->source_line);
}

// The kSimpleKey bit separates the cases: ".ad > div" and ".a.b" go on after the key, and ".\31 x"
// differs from its resolved key "1x". The attribute case shows that the stored selector is the
// canonical one, with double quotes.
TEST(CosmeticFilterTest, GenericRulesAndKeys) {
  const struct {
    const char* line;
    const char* selector;
    const char* key;  // nullptr: none
    uint8_t mask;
  } kCases[] = {
      {"##.ad > div", ".ad > div", "ad", mask::kClassKey},
      {"###banner", "#banner", "banner", mask::kIdKey | mask::kSimpleKey},
      {"##div", "div", nullptr, 0},
      {"##.a.b", ".a.b", "a", mask::kClassKey},
      {"##a[title^='ad']", "a[title^=\"ad\"]", nullptr, 0},
      {"##.\\31 x", ".\\31 x", "1x", mask::kClassKey},
      {"##.caf\xC3\xA9", ".caf\xC3\xA9", "caf\xC3\xA9",
       mask::kClassKey | mask::kSimpleKey | mask::kNonAscii},
      {"##  .ad  ", ".ad", "ad", mask::kClassKey | mask::kSimpleKey},
  };
  for (const auto& c : kCases) {
    std::optional<CosmeticFilter> f = Parse(c.line);
    // ASSERT ends the test at the first refused line, because the checks below dereference the
    // filter.
    ASSERT_TRUE(f) << c.line;
    EXPECT_FALSE(f->has_location()) << c.line;
    EXPECT_EQ(f->selector, c.selector) << c.line;
    if (c.key) {
      EXPECT_EQ(f->selector_key, c.key) << c.line;
    } else {
      EXPECT_FALSE(f->selector_key) << c.line;
    }
    EXPECT_EQ(f->mask, c.mask) << c.line;
  }
}

TEST(CosmeticFilterTest, Locations) {
  std::optional<CosmeticFilter> f =
      Parse("b.com,rozido.*,~rozido.*,~sub.a.com,a.com##.ad");
  ASSERT_TRUE(f);
  Hashes hosts = {seahash("a.com"), seahash("b.com")};
  // The parser sorts by hash value, which need not follow the order of the names, so the expected
  // list is sorted too.
  std::sort(hosts.begin(), hosts.end());
  EXPECT_EQ(f->host_hashes, hosts);
  // The same entity, plain and negated, lands in both lists; neither cancels the other.
  EXPECT_EQ(f->entity_hashes, Hashes{seahash("rozido")});
  EXPECT_EQ(f->negated_entity_hashes, Hashes{seahash("rozido")});
  EXPECT_EQ(f->negated_host_hashes, Hashes{seahash("sub.a.com")});

  // Names are hashed as written: no lower-casing.
  std::optional<CosmeticFilter> upper = Parse("EXAMPLE.com##.ad");
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->host_hashes, Hashes{seahash("EXAMPLE.com")});

  // An empty part hashes the empty name.
  std::optional<CosmeticFilter> empty = Parse("a.com,,b.com##.ad");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->host_hashes->size(), 3u);

  // Non-ASCII names are hashed in their punycode form.
  std::optional<CosmeticFilter> idn = Parse("b\xC3\xBC" "cher.de##.ad");
  ASSERT_TRUE(idn);
  // The hash is that of the converted name, and the mask bit records that the line was not ASCII.
  EXPECT_EQ(idn->host_hashes, Hashes{seahash("xn--bcher-kva.de")});
  EXPECT_TRUE(idn->mask & mask::kNonAscii);
}

TEST(CosmeticFilterTest, Exceptions) {
  std::optional<CosmeticFilter> f = Parse("example.com#@#.ad");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->is_unhide());
  EXPECT_EQ(f->selector, ".ad");
  // The first line is refused for having no location. The others each hold a negated name, which
  // an exception may not have, even beside a plain one as in the third.
  for (const char* line :
       {"#@#.ad", "~example.com#@#.ad", "example.com,~sub.example.com#@#.ad",
        "~rozido.*#@#.ad"}) {
    EXPECT_FALSE(Parse(line)) << line;
  }
}

TEST(CosmeticFilterTest, Separators) {
  EXPECT_TRUE(Parse("example.com#?#div:-abp-has(.ad)"));
  // The stored selector is the canonical ":has(" form, not the text of the line.
  EXPECT_EQ(Parse("example.com#?#div:-abp-has(.ad)")->selector, "div:has(.ad)");
  // The same body is refused here because "##" leaves the extended syntax off.
  EXPECT_FALSE(Parse("example.com##div:-abp-has(.ad)"));
  std::optional<CosmeticFilter> extended_unhide =
      Parse("example.com#@?#div:-abp-has(.ad)");
  ASSERT_TRUE(extended_unhide);
  EXPECT_TRUE(extended_unhide->is_unhide());
  // The first four fail on the text between the two "#", the fifth on the leading "^", and the
  // last two because nothing is left of the body after trimming.
  for (const char* line : {"example.com#$#body { color: red }",
                           "example.com#%#x", "example.com#@$#x",
                           "example.com#??#x", "example.com##^script",
                           "example.com##", "example.com##   "}) {
    EXPECT_FALSE(Parse(line)) << line;
  }
}

TEST(CosmeticFilterTest, Scriptlets) {
  std::optional<CosmeticFilter> f = Parse("example.com##+js(set-constant, a, 1)");
  ASSERT_TRUE(f);
  // For a scriptlet the selector field holds the text between "+js(" and the final ")".
  EXPECT_EQ(f->selector, "set-constant, a, 1");
  EXPECT_EQ(f->mask, mask::kScriptInject);
  EXPECT_FALSE(f->action);
  EXPECT_FALSE(f->selector_key);

  std::optional<CosmeticFilter> empty = Parse("example.com##+js()");
  ASSERT_TRUE(empty);
  // "+js()" is one character longer than "+js(", just enough for the scriptlet branch, and leaves
  // empty arguments.
  EXPECT_EQ(empty->selector, "");

  std::optional<CosmeticFilter> unhide = Parse("example.com#@#+js(x)");
  ASSERT_TRUE(unhide);
  EXPECT_EQ(unhide->mask, mask::kScriptInject | mask::kUnhide);

  // The first line lacks a location; the second has one, but its quote is never closed, so
  // splitting the arguments fails.
  EXPECT_FALSE(Parse("##+js(x)"));
  EXPECT_FALSE(Parse("example.com##+js(x, 'a)"));
  // A space after the separator makes the body a selector, which fails.
  EXPECT_FALSE(Parse("example.com## +js(x)"));

  std::optional<CosmeticFilter> permitted =
      Parse("example.com##+js(x)", /*debug=*/false, /*permission=*/0x05);
  ASSERT_TRUE(permitted);
  // The permission is copied into the filter as given and has no part in whether the line is
  // accepted.
  EXPECT_EQ(permitted->scriptlet_permission, 0x05);
}

TEST(CosmeticFilterTest, Actions) {
  const struct {
    const char* line;
    const char* selector;
    CosmeticAction action;
  } kCases[] = {
      {"example.com##.ad:style(color: red)", ".ad",
       {CosmeticActionKind::kStyle, "color: red"}},
      {"example.com##.ad:remove()", ".ad", {CosmeticActionKind::kRemove, ""}},
      {"example.com##.ad:remove-attr(onclick)", ".ad",
       {CosmeticActionKind::kRemoveAttr, "onclick"}},
      {"example.com##.ad:remove-class(x)", ".ad",
       {CosmeticActionKind::kRemoveClass, "x"}},
      {"example.com##div p:style(a: b)", "div p",
       {CosmeticActionKind::kStyle, "a: b"}},
  };
  for (const auto& c : kCases) {
    std::optional<CosmeticFilter> f = Parse(c.line);
    ASSERT_TRUE(f) << c.line;
    EXPECT_EQ(f->selector, c.selector) << c.line;
    EXPECT_EQ(f->action, c.action) << c.line;
  }
  // The first two lack a location and the third its closing ")". The next three are refused by the
  // argument parsers, for "url(", a leading quote and a brace. In the last, ":style(" is looked
  // for first, so ":remove-class(b)" stays in the selector and fails there.
  for (const char* line : {"##.ad:style(color: red)", "##.ad:remove()",
                           "example.com##.ad:style(color: red",
                           "example.com##.ad:style(background: url(x))",
                           "example.com##.ad:remove-attr('x')",
                           "example.com##.ad:style(a: b } * { c: d)",
                           "example.com##.a:remove-class(b):style(x)"}) {
    EXPECT_FALSE(Parse(line)) << line;
  }
}

// The counterpart, no source line without the flag, is checked in HidingRuleForOneHost.
TEST(CosmeticFilterTest, DebugKeepsTheLine) {
  std::optional<CosmeticFilter> f = Parse("example.com##.ad", /*debug=*/true);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->source_line, "example.com##.ad");
}

}  // namespace
}  // namespace adblock
