/*
 * Builds small engines from filter text and checks what the cosmetic rule store keeps and what it
 * answers for a page or for class and id names. Most tests call Build, then either read the
 * store's public containers directly or go through Page, which queries the current engine with a
 * fixed domain resolver. Scriptlet tests need a resource as well, and since Build replaces the
 * engine, AddScriptlet has to come after it. Other tests skip the list parser: they call
 * page_keys, hand filters to a store, or write an answer as JSON. The last ones compare a
 * separately filled store with the engine's own and go through the bridge functions.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"

#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/domain_resolver.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/seahash.h"
#include "gtest/gtest.h"

namespace adblock {
namespace {

using Strings = std::vector<std::string>;
using StringSet = PageCosmeticResources::StringSet;

// Public suffixes: the last label, or "co.uk"; no domain for IP addresses
// and single labels.
class TestResolver : public DomainResolver {
 public:
  DomainRange GetHostDomain(std::string_view host) const override {
    const uint32_t size = static_cast<uint32_t>(host.size());
    // A last character that is a digit is enough to spot the IPv4 hosts used here.
    if (host.empty() || (host.back() >= '0' && host.back() <= '9'))
      return {size, size};
    // Takes the dot in front of the public suffix. In "rozido.co.uk" (12 bytes) that is 12 - 6 =
    // 6, where a plain rfind would stop at the dot before "uk" and make "co.uk" the domain.
    size_t suffix_dot = host.ends_with(".co.uk") ? host.size() - 6 : host.rfind('.');
    // The zero check also protects the next search: suffix_dot - 1 would wrap around to npos and
    // search the whole host.
    if (suffix_dot == std::string_view::npos || suffix_dot == 0) return {size, size};
    // With no earlier dot the host is itself the registrable domain, so the range starts at 0.
    size_t before = host.rfind('.', suffix_dot - 1);
    return {before == std::string_view::npos ? 0u : static_cast<uint32_t>(before + 1),
            size};
  }
};

// Encodes three bytes at a time into four characters. The input is filled up with zero bytes to a
// multiple of three, and as many characters at the end then become '='.
std::string Base64Of3(std::string_view text) {
  // Only for the short ASCII scriptlet bodies used below.
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string padded(text);
  // The outer % 3 turns 3 into 0 when the length already fits: 9 bytes need no padding, 10 need
  // two, 11 need one.
  size_t pad = (3 - padded.size() % 3) % 3;
  padded.append(pad, '\0');
  std::string out;
  for (size_t i = 0; i < padded.size(); i += 3) {
    uint32_t v = (uint8_t(padded[i]) << 16) | (uint8_t(padded[i + 1]) << 8) |
                 uint8_t(padded[i + 2]);
    // Takes the 24 bits six at a time from the top, with shifts 18, 12, 6 and 0.
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
  }
  out.replace(out.size() - pad, pad, std::string(pad, '='));
  return out;
}

class CosmeticRuleStoreTest : public testing::Test {
 protected:
  // Replaces engine_ with one built from `list`. References from store() and resources set earlier
  // belong to the old engine and must not be used afterwards. `permission` is given to the
  // scriptlet rules of the list.
  void Build(std::string_view list, uint8_t permission = 0) {
    TalvexCosmeticModule module;
    FilterCollection collection;
    collection.cosmetic = module.NewSink();
    LineParseOptions options;
    options.scriptlet_permission = permission;
    (void)parse_filters(&collection, list, options);
    // The module is handed over by address and is a local, gone when Build returns, while the
    // engine lives on in the fixture.
    engine_ = engine_from_filter_set(std::move(collection), ListOptimization::kOn,
                                     &module);
  }
  // The cast is unchecked, so the engine's rules must be a CosmeticRuleStore; a test that installs
  // rules of its own has to keep to that. Needs a Build first, as engine_ starts out null.
  const CosmeticRuleStore& store() const {
    return *static_cast<const CosmeticRuleStore*>(engine_->cosmetic_rules());
  }
  // Passes the fixture's resolver, so the answers do not depend on whichever one is installed.
  PageCosmeticResources Page(std::string_view url) {
    return store().url_cosmetic_resources(*engine_, url, &resolver_);
  }
  // Replaces the engine's resources with one template scriptlet.
  void AddScriptlet(std::string name, std::string body, PermissionMask permission = 0) {
    ResourceStorage storage;
    Resource r;
    r.name = std::move(name);
    r.kind = ResourceType::Template();
    r.content = Base64Of3(body);
    r.permission = permission;
    // Add gives a value that tests false on success. A fatal assertion needs a void function, and
    // it leaves only this helper, not the test that called it.
    ASSERT_FALSE(storage.Add(std::move(r)));
    engine_->set_resources(std::move(storage));
  }

  TestResolver resolver_;
  std::unique_ptr<FilterEngine> engine_;
};

TEST_F(CosmeticRuleStoreTest, GenericRulesGoToTheirCollections) {
  Build(
      "##.banner\n"
      "##.banner > a\n"
      "##div.banner\n"
      "###top\n"
      "###top img\n"
      "##a[href^='ad']\n");
  // A lone class or id is stored as the bare name, without its '.' or '#'.
  EXPECT_EQ(store().simple_class_rules, (StringSet{"banner"}));
  // A longer selector is keyed by the class it begins with and kept whole, since the name alone
  // cannot rebuild it.
  EXPECT_EQ(store().complex_class_rules.at("banner"), (Strings{".banner > a"}));
  EXPECT_EQ(store().simple_id_rules, (StringSet{"top"}));
  EXPECT_EQ(store().complex_id_rules.at("top"), (Strings{"#top img"}));
  // Selectors that begin with a tag have no leading class or id to key them, even "div.banner".
  // The attribute value's single quotes have become double quotes, so selectors are compared in
  // that form.
  EXPECT_EQ(store().misc_generic_selectors,
            (StringSet{"div.banner", "a[href^=\"ad\"]"}));
}

TEST_F(CosmeticRuleStoreTest, HostRulesAndTheirNegations) {
  Build(
      "~h.com##.x\n"
      "a.com,~s.a.com##.y\n"
      "a.com##.z:style(color: red)\n"
      "a.com#@#.z:style(color: red)\n"
      "a.com,b.com##+js(set, 1)\n"
      "a.com##.y\n");
  const HostnameRuleDb& db = store().specific_rules;
  // A rule with only a negated host is generic, excepted there.
  EXPECT_TRUE(store().simple_class_rules.count("x"));
  EXPECT_EQ(db.unhide.at(seahash("h.com")), (Strings{".x"}));
  // One ".y" comes from the second line and one from the last: the lists keep duplicates, and the
  // sets of a page answer merge them.
  EXPECT_EQ(db.hide.at(seahash("a.com")), (Strings{".y", ".y"}));
  // The negated host is stored as an exception under its own, longer key, so it can cancel the
  // rule that s.a.com inherits from a.com.
  EXPECT_EQ(db.unhide.at(seahash("s.a.com")), (Strings{".y"}));
  using Pair = HostnameRuleDb::SelectorValue;
  EXPECT_EQ(db.style.at(seahash("a.com")), (std::vector<Pair>{{".z", "color: red"}}));
  // A rule and its exception are both stored; storing does not cancel them against each other, the
  // page query does.
  EXPECT_EQ(db.unstyle.at(seahash("a.com")), (std::vector<Pair>{{".z", "color: red"}}));
  using Script = HostnameRuleDb::ScriptValue;
  // The 0 is the permission mask, Build's default.
  EXPECT_EQ(db.inject_script.at(seahash("a.com")), (std::vector<Script>{{"set, 1", 0}}));
  EXPECT_EQ(db.inject_script.at(seahash("b.com")), (std::vector<Script>{{"set, 1", 0}}));
}

// Fills the filter by hand and uses a store of its own, so no engine is built. The comparison with
// an empty HostnameRuleDb covers all the bins at once.
TEST_F(CosmeticRuleStoreTest, ScriptletRuleWithAnActionIsNotStored) {
  CosmeticRuleStore rules;
  CosmeticFilter filter;
  filter.host_hashes = std::vector<uint64_t>{1};
  filter.selector = "x";
  filter.mask = cosmetic_filter_mask::kScriptInject;
  filter.action = CosmeticAction{CosmeticActionKind::kRemove, ""};
  rules.add_filter(filter);
  EXPECT_EQ(rules.specific_rules, HostnameRuleDb{});
}

// Entity keys are the host without its public suffix, from the domain label outwards; host keys
// begin at the public suffix itself, so plain "q" is no key of "x.y.p.q". The offsets 2 and 7 mark
// "y.p.q" in that host.
TEST(PageKeysTest, EntityKeysThenHostKeys) {
  const std::string host = "x.y.p.q";
  // Registrable domain y.p.q: public suffix p.q.
  EXPECT_EQ(page_keys(host, 2, 7),
            (std::vector<uint64_t>{seahash("y"), seahash("x.y"), seahash("p.q"),
                                   seahash("y.p.q"), seahash("x.y.p.q")}));
  // No registrable domain: every dot-suffix, shortest first.
  EXPECT_EQ(page_keys("192.168.0.1", 11, 11),
            (std::vector<uint64_t>{seahash("1"), seahash("0.1"), seahash("168.0.1"),
                                   seahash("192.168.0.1")}));
  // A host that is its own registrable domain still has an entity key, "a", and the key of its
  // suffix, "com".
  EXPECT_EQ(page_keys("a.com", 0, 5),
            (std::vector<uint64_t>{seahash("a"), seahash("com"), seahash("a.com")}));
}

TEST_F(CosmeticRuleStoreTest, UnhideRemovesAndIsReported) {
  Build(
      "a.com##.ad\n"
      "a.com#@#.ad\n"
      "a.com#@#.other\n"
      "a.com##.gone:remove()\n"
      "a.com#@#.gone:remove()\n"
      "a.com##.stay:remove()\n");
  PageCosmeticResources page = Page("https://a.com/");
  EXPECT_FALSE(page.hide_selectors.count(".ad"));
  // `exceptions` lists unhidden selectors even when no host rule hid them, as ".other" shows,
  // because the generic class and id query has to honour them later. The exception to
  // ".gone:remove()" is not listed: it only takes back the removal.
  EXPECT_EQ(page.exceptions, (StringSet{".ad", ".other"}));
  EXPECT_EQ(page.remove_selectors, (StringSet{".stay"}));
}

TEST_F(CosmeticRuleStoreTest, HostsSubdomainsAndEntities) {
  Build(
      "a.com##.host\n"
      "www.a.com##.www\n"
      "rozido.*##.entity\n"
      "co.uk##.suffix\n"
      "sub.a.com##.other\n"
      "a.com##.a:style(x: y)\n"
      "www.a.com##.a:style(z: w)\n"
      "a.com##.b:remove-attr(onclick)\n"
      "a.com##.c:remove-class(ad)\n"
      "a.com#@#.c:remove-class(ad)\n");
  PageCosmeticResources page = Page("https://www.a.com/x");
  EXPECT_EQ(page.hide_selectors, (StringSet{".host", ".www"}));
  EXPECT_EQ(page.style_selectors.at(".a"), (Strings{"x: y", "z: w"}));
  EXPECT_EQ(page.remove_attrs.at(".b"), (Strings{"onclick"}));
  // An exception on the same key takes the selector out of the map altogether and leaves no empty
  // list behind.
  EXPECT_TRUE(page.remove_classes.empty());
  // The registrable domain is "rozido.co.uk", so the entity key is "rozido", while "co.uk" matches
  // as a host key.
  EXPECT_EQ(Page("https://rozido.co.uk/").hide_selectors,
            (StringSet{".entity", ".suffix"}));
  EXPECT_EQ(Page("https://x.rozido.de/").hide_selectors, (StringSet{".entity"}));
}

// Uses "div.generic" because a plain class rule would not show up in a page answer with or without
// generic hiding.
TEST_F(CosmeticRuleStoreTest, GenericHideKeepsHostRulesOnly) {
  Build(
      "##div.generic\n"
      "a.com##.host\n"
      "b.com#@#div.generic\n"
      "@@||a.com^$generichide\n");
  PageCosmeticResources a = Page("https://a.com/");
  EXPECT_TRUE(a.generichide);
  EXPECT_EQ(a.hide_selectors, (StringSet{".host"}));
  PageCosmeticResources b = Page("https://b.com/");
  EXPECT_FALSE(b.generichide);
  EXPECT_TRUE(b.hide_selectors.empty());
  EXPECT_EQ(b.exceptions, (StringSet{"div.generic"}));
  EXPECT_EQ(Page("https://c.com/").hide_selectors, (StringSet{"div.generic"}));
}

TEST_F(CosmeticRuleStoreTest, ScriptsArePermittedMergedAndExcepted) {
  Build(
      "a.com##+js(t, 1)\n"
      "www.a.com##+js(t, 1)\n"
      "b.com##+js(t, 2)\n"
      "b.com#@#+js()\n"
      "c.com##+js(t, 3)\n"
      "c.com##+js(t, 4)\n"
      "c.com#@#+js(t, 3)\n"
      "d.com##+js(t, {x})\n",
      /*permission=*/0b01);
  AddScriptlet("t.js", "t({{1}});", /*permission=*/0b01);
  PageCosmeticResources a = Page("https://www.a.com/");
  // The same script text under two matching host keys is injected once, inside a try block of its
  // own.
  EXPECT_EQ(a.injected_script, "try {\nt(1);\n} catch ( e ) { }\n");
  // The exception with empty arguments cancels all the scripts of the host, whatever their text.
  EXPECT_EQ(Page("https://b.com/").injected_script, "");
  // An exception with arguments cancels only the rule with that exact text, so "t, 4" stays.
  EXPECT_EQ(Page("https://c.com/").injected_script, "try {\nt(4);\n} catch ( e ) { }\n");
  EXPECT_EQ(Page("https://d.com/").injected_script, "");

  // The same rules without the permission inject nothing.
  Build("a.com##+js(t, 1)\n");
  // Build made a new engine, so the scriptlet has to be added again. This time the rule's mask is
  // 0 and lacks the bit 0b01 that the resource asks for.
  AddScriptlet("t.js", "t({{1}});", /*permission=*/0b01);
  EXPECT_EQ(Page("https://a.com/").injected_script, "");
}

TEST_F(CosmeticRuleStoreTest, PermissionsOfOneTextAreJoined) {
  Build("");
  std::vector<CosmeticFilter> filters = {
      *parse_cosmetic_filter("a.com##+js(t, 1)", false, 0b01),
      *parse_cosmetic_filter("www.a.com##+js(t, 1)", false, 0b10)};
  // The filters go in directly because Build gives one permission to a whole list.
  engine_->set_cosmetic_rules(cosmetic_rule_store_from(filters));
  AddScriptlet("t.js", "t({{1}});", /*permission=*/0b11);
  EXPECT_EQ(Page("https://www.a.com/").injected_script,
            "try {\nt(1);\n} catch ( e ) { }\n");
  // Only the first rule matches here, and 0b01 does not cover 0b11.
  EXPECT_EQ(Page("https://a.com/").injected_script, "");
}

TEST_F(CosmeticRuleStoreTest, InvalidUrlGivesTheEmptyAnswer) {
  Build("a.com##.x\n##.y\n");
  EXPECT_EQ(Page("not a url"), PageCosmeticResources{});
  // Members are written even when they are empty, so a reader of the JSON can rely on finding
  // them.
  EXPECT_EQ(page_cosmetic_resources_json(Page("not a url")),
            "{\"hide_selectors\":[],\"style_selectors\":{},\"remove_selectors\":[],"
            "\"remove_attrs\":{},\"remove_classes\":{},\"exceptions\":[],"
            "\"injected_script\":\"\",\"generichide\":false}");
}

TEST_F(CosmeticRuleStoreTest, JsonOfAnAnswer) {
  PageCosmeticResources page;
  // One entry per set or map keeps the expected text independent of the order of unordered
  // containers.
  page.hide_selectors = {"a[x=\"1\"]"};
  page.style_selectors = {{".a", {"color: red", "x: y"}}};
  // The '}' ends the hex escape, as it is no hex digit; a letter from a to f there would be read
  // as part of it.
  page.injected_script = "try {\n\x01}";
  page.generichide = true;
  EXPECT_EQ(page_cosmetic_resources_json(page),
            "{\"hide_selectors\":[\"a[x=\\\"1\\\"]\"],"
            "\"style_selectors\":{\".a\":[\"color: red\",\"x: y\"]},"
            "\"remove_selectors\":[],\"remove_attrs\":{},\"remove_classes\":{},"
            "\"exceptions\":[],\"injected_script\":\"try {\\n\\u0001}\","
            "\"generichide\":true}");
}

TEST_F(CosmeticRuleStoreTest, HiddenClassIdSelectors) {
  Build(
      "##.ad\n"
      "##.ad > p\n"
      "##.ad span\n"
      "###top\n"
      "###top a\n");
  // The order is fixed: classes before ids, and for each name the plain selector before the longer
  // ones, which keep their list order. A name without rules adds nothing.
  EXPECT_EQ(store().hidden_class_id_selectors({"ad", "none"}, {"top"}, {}),
            (Strings{".ad", ".ad > p", ".ad span", "#top", "#top a"}));
  // Exceptions are whole selectors with their '.' or '#', not names, so ".ad" leaves ".ad > p" in
  // place.
  EXPECT_EQ(store().hidden_class_id_selectors({"ad"}, {}, {".ad", ".ad span"}),
            (Strings{".ad > p"}));
  // Repeated names are not merged: each "ad" gives its ".ad" again.
  EXPECT_EQ(store().hidden_class_id_selectors({"ad", "ad"}, {}, {".ad > p", ".ad span"}),
            (Strings{".ad", ".ad"}));
  EXPECT_EQ(store().hidden_class_id_selectors({}, {"top"}, {}), (Strings{"#top", "#top a"}));
  EXPECT_TRUE(store().hidden_class_id_selectors({}, {}, {}).empty());
}

// The prepared parts (generic selectors written once, the name presence
// bits) must not change an answer: a store filled rule by rule and never
// prepared answers the same, and a rule added after preparing is seen.
TEST_F(CosmeticRuleStoreTest, PreparedQueriesAnswerAsTheRulesDo) {
  const std::string list =
      "##.banner\n"
      "##div.promo\n"
      "##a[href=\"x\"]\n"
      "##.ad > p\n"
      "###top\n"
      "###top a\n"
      "example.com##div.promo\n"   // a host selector that is generic too
      "example.com##.host-only\n"
      "other.org#@#a[href=\"x\"]\n"  // an exception: the copying path
      "plain.net##.plain\n";
  Build(list);
  CosmeticRuleStore unprepared;
  // Repeats the rules of `list` in the same order; a rule changed in one place has to be changed
  // in the other, or the comparisons below fail.
  for (std::string_view line : {"##.banner", "##div.promo", "##a[href=\"x\"]", "##.ad > p",
                                "###top", "###top a", "example.com##div.promo",
                                "example.com##.host-only", "other.org#@#a[href=\"x\"]",
                                "plain.net##.plain"}) {
    std::optional<CosmeticFilter> filter = parse_cosmetic_filter(line, false, 0);
    ASSERT_TRUE(filter) << line;
    unprepared.add_filter(*filter);
  }
  // Both stores are asked with the same engine, so generic hiding and resources cannot cause a
  // difference, only the rules can.
  const CosmeticQueryContext context{engine_.get()};
  for (std::string_view url : {"https://example.com/", "https://other.org/a",
                               "https://plain.net/", "https://none.test/"}) {
    // Compares the JSON text, so a selector written twice or in another order fails too, not just
    // a missing one.
    EXPECT_EQ(store().UrlCosmeticResources(context, url),
              unprepared.UrlCosmeticResources(context, url))
        << url;
  }
  // "ad" appears twice to check that repeats survive, and "none", "page-1", "page-2" and "bottom"
  // are names without rules.
  const Strings classes = {"banner", "ad", "none", "ad", "page-1", "page-2"};
  const Strings ids = {"top", "bottom"};
  for (const Strings& exceptions : {Strings{}, Strings{".ad > p", "#top"}}) {
    EXPECT_EQ(store().HiddenClassIdSelectors(classes, ids, exceptions),
              unprepared.HiddenClassIdSelectors(classes, ids, exceptions));
  }
  // Written out in full, as two stores that agree could both be wrong. There is no plain ".ad"
  // because the list only has ".ad > p".
  EXPECT_EQ(store().HiddenClassIdSelectors(classes, ids, {}),
            (Strings{".banner", ".ad > p", ".ad > p", "#top", "#top a"}));

  // A rule added after preparing: the generic answer and the names see it.
  unprepared.PrepareQueries();
  // The name bits were built without "late", so a query that still relied on them could pass over
  // the new rule.
  std::optional<CosmeticFilter> late = parse_cosmetic_filter("##.late", false, 0);
  ASSERT_TRUE(late);
  unprepared.add_filter(*late);
  EXPECT_EQ(unprepared.HiddenClassIdSelectors({"late"}, {}, {}), Strings{".late"});
  // Begins with a tag and so joins the generic selectors, whose prepared JSON text was written
  // before it came.
  std::optional<CosmeticFilter> late_generic = parse_cosmetic_filter("##p.late", false, 0);
  ASSERT_TRUE(late_generic);
  unprepared.add_filter(*late_generic);
  // Looks for the quoted selector only, since its place among the generic selectors follows the
  // order of an unordered set.
  EXPECT_NE(unprepared.UrlCosmeticResources(context, "https://plain.net/").find("\"p.late\""),
            std::string::npos);
}

TEST_F(CosmeticRuleStoreTest, BridgeEntries) {
  Build("##.ad\n");
  TextListResult ok = ffi_engine_hidden_class_id_selectors(engine_.get(), {"ad"}, {}, {});
  EXPECT_EQ(ok.result_kind, BridgeStatus::kSuccess);
  EXPECT_EQ(ok.value, Strings{".ad"});
  EXPECT_EQ(ok.error_message, "");
  // The byte 0xff cannot occur in UTF-8. One bad id fails the whole call, and the valid class "ad"
  // gets no partial answer.
  TextListResult bad =
      ffi_engine_hidden_class_id_selectors(engine_.get(), {"ad"}, {"\xff"}, {});
  EXPECT_EQ(bad.result_kind, BridgeStatus::kUtf8Error);
  EXPECT_TRUE(bad.value.empty());
  EXPECT_TRUE(bad.error_message.starts_with("utf-8 encoding error: "));

  // Generic class rules are not part of the page answer.
  std::string json = ffi_engine_url_cosmetic_resources(engine_.get(), "https://x.com/");
  EXPECT_TRUE(json.starts_with("{\"hide_selectors\":[]")) << json;
  Build("##div.x\n");
  // Fetches the engine pointer again, because the second Build destroyed the engine used above.
  json = ffi_engine_url_cosmetic_resources(engine_.get(), "https://x.com/");
  EXPECT_TRUE(json.starts_with("{\"hide_selectors\":[\"div.x\"]")) << json;
}

}  // namespace
}  // namespace adblock
