/*
 * Checks that a cosmetic rule store loaded from image tables answers page and class/id queries as
 * its source store does, and how it copes with damaged tables. The tests build a store from filter
 * text or by filling its containers, write it into CosmeticImageTables, often edit the raw
 * records, and load another store from them. A loaded store stands on the vectors the test holds,
 * so those must outlive it. A broken layout or an unreadable generic selector fails the load,
 * while damage to other rules only shows in the query that reads them.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_image.h"

#include <string>
#include <vector>

#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/seahash.h"
#include "gtest/gtest.h"

namespace adblock {
namespace {

using Strings = std::vector<std::string>;

// The cosmetic tables of an image of `store`, held by the test, and stores
// loaded from them.
class CosmeticImageTables {
 public:
  // Writes the whole store into the vectors below. The writer hands each text to the callback,
  // which puts it in the pool and returns its number; records in the index table then name texts
  // by that number.
  explicit CosmeticImageTables(const CosmeticRuleStore& store) {
    directory = image::write_cosmetic_tables(
        store,
        [this](std::string_view text) {
          // The reference is taken before the text is appended, so the offset is the pool's old
          // size: with 10 bytes in the pool, "ad" becomes {10, 2} and fills bytes 10 and 11.
          // Appending first would make the offset point past the text.
          texts.push_back({static_cast<uint32_t>(strings.size()),
                           static_cast<uint32_t>(text.size())});
          strings.append(text);
          return static_cast<uint32_t>(texts.size() - 1);
        },
        indices, groups);
  }

  // A store standing on the tables (which must outlive it), or null with
  // `problem`.
  std::unique_ptr<CosmeticRuleStore> Load(std::string* problem = nullptr,
                                          size_t* dropped = nullptr) const {
    // Load reports into locals, so that callers may pass null for whatever they don't want to
    // know.
    std::string why;
    size_t left_out = 0;
    std::unique_ptr<const CosmeticRuleImage> rules = CosmeticRuleImage::Load(
        nullptr, {strings, texts, indices, groups}, directory, &why, &left_out);
    if (problem) *problem = why;
    if (dropped) *dropped = left_out;
    if (!rules) return nullptr;
    auto store = std::make_unique<CosmeticRuleStore>();
    // AdoptImage marks the prepared query data as stale and adds the image's generic selectors, so
    // PrepareQueries has to come after it.
    store->AdoptImage(std::move(rules));
    store->PrepareQueries();
    return store;
  }

  // The occupied slots of table `table`.
  std::vector<image::GroupRecord*> Taken(size_t table) {
    // A slot with no values counts as empty. The pointers lead into `groups`, so a test can edit
    // records through them, but they would dangle if that vector were resized. They come in slot
    // order, not in the order the rules were added.
    std::vector<image::GroupRecord*> taken;
    const image::Range& slots = directory.tables[table].slots;
    for (uint32_t i = 0; i < slots.count; ++i) {
      if (groups[slots.begin + i].values.count) taken.push_back(&groups[slots.begin + i]);
    }
    return taken;
  }

  // The pools are shared by the tables: text bytes lie back to back in `strings`, `texts` cuts
  // them into pieces, `indices` names those pieces, and `groups` holds the slots of the key
  // tables. The directory says which range belongs to which table.
  std::string strings;
  std::vector<image::TextRef> texts;
  std::vector<uint32_t> indices;
  std::vector<image::GroupRecord> groups;
  image::CosmeticDirectory directory;
};

// Host rule tables follow one another in the order of the SpecificFilterType values, so the kind's
// number is the offset from the first of them.
constexpr size_t HostTable(SpecificFilterType kind) {
  return image::kFirstHostRulesTable + static_cast<size_t>(kind);
}

// Goes the long way from filter text through the parser to an engine, so that the store holds what
// real lists give rather than what a test typed into its containers.
std::unique_ptr<FilterEngine> EngineFrom(std::string_view list) {
  TalvexCosmeticModule module;
  FilterCollection collection;
  collection.cosmetic = module.NewSink();
  (void)parse_filters(&collection, list, LineParseOptions{});
  return engine_from_filter_set(std::move(collection), ListOptimization::kOn, &module);
}

// The cast is unchecked: it holds because EngineFrom hands the engine its rules through
// TalvexCosmeticModule. The reference points into the engine, which must stay alive while it is
// used.
const CosmeticRuleStore& StoreOf(const FilterEngine& engine) {
  return *static_cast<const CosmeticRuleStore*>(engine.cosmetic_rules());
}

TEST(CosmeticRuleImageTest, ALoadedStoreAnswersLikeTheStoreItWasWrittenFrom) {
  // The list mixes generic, host, entity, style, remove, attribute, class and script rules with
  // exceptions on the subdomain. On sub.example.com, for instance, the red style of .box is
  // excepted and the blue one stays, .promo goes by its negated location, .promo-two, .gone and
  // the script go by their exceptions, and the generic link selector is held back.
  std::unique_ptr<FilterEngine> engine = EngineFrom(
      "##.banner\n"
      "##.banner > a\n"
      "##.banner ~ p\n"
      "###top\n"
      "###top img\n"
      "##a[href^='ad']\n"
      "~quiet.example##.everywhere-else\n"
      "example.com,~sub.example.com##.promo\n"
      "example.com##.promo-two\n"
      "sub.example.com#@#.promo-two\n"
      "example.*##.entity\n"
      "example.com##.box:style(color: red)\n"
      "example.com##.box:style(color: blue)\n"
      "sub.example.com#@#.box:style(color: red)\n"
      "example.com##.gone:remove()\n"
      "sub.example.com#@#.gone:remove()\n"
      "example.com##.a:remove-attr(onclick)\n"
      "example.com##.c:remove-class(ad)\n"
      "example.com##+js(noop, a)\n"
      "sub.example.com#@#+js(noop, a)\n"
      "sub.example.com#@#a[href^='ad']\n");
  const CosmeticRuleStore& built = StoreOf(*engine);
  const CosmeticImageTables tables(built);
  std::string problem;
  std::unique_ptr<CosmeticRuleStore> loaded = tables.Load(&problem);
  ASSERT_TRUE(loaded) << problem;
  EXPECT_TRUE(loaded->holds_image());
  // Nothing was made into strings but the generic selectors.
  EXPECT_TRUE(loaded->simple_class_rules.empty());
  // Host rules stay in the tables as well; a lookup reads them from the image instead of from
  // these maps.
  EXPECT_TRUE(loaded->specific_rules.hide.empty());

  // The addresses cover a host with rules, a subdomain with exceptions, two hosts named by no
  // rule, a host that is only negated, and text that does not parse as a page.
  for (const char* url : {"https://example.com/", "https://sub.example.com/x",
                          "https://www.example.org/", "https://quiet.example/",
                          "https://unknown.test/", "not a url"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(loaded->url_cosmetic_resources(*engine, url),
              built.url_cosmetic_resources(*engine, url));
    CosmeticQueryContext context;
    context.engine = engine.get();
    const std::string json = built.UrlCosmeticResources(context, url);
    // Only the lengths are compared. The selectors sit in hash sets, and two stores with equal
    // contents may walk them in a different order, which changes the text but not its size.
    EXPECT_EQ(loaded->UrlCosmeticResources(context, url).size(), json.size());
  }
  // Same selectors in the same order, less the same exceptions.
  const Strings classes = {"nothing", "banner", "promo", "banner"};
  const Strings ids = {"top", "none"};
  // The second set excepts a simple class selector and a keyed id selector, so both ways of
  // leaving a selector out are compared.
  for (const CosmeticRuleStore::StringSet& exceptions :
       {CosmeticRuleStore::StringSet{}, CosmeticRuleStore::StringSet{".banner", "#top img"}}) {
    EXPECT_EQ(loaded->hidden_class_id_selectors(classes, ids, exceptions),
              built.hidden_class_id_selectors(classes, ids, exceptions));
  }
  // Classes come before ids, and for one name the simple selector comes before the keyed ones.
  // "banner" was asked for twice, so its three selectors appear twice; "promo" has host rules only
  // and adds nothing here.
  EXPECT_EQ(loaded->hidden_class_id_selectors(classes, ids, {}),
            (Strings{".banner", ".banner > a", ".banner ~ p", ".banner", ".banner > a",
                     ".banner ~ p", "#top", "#top img"}));

  // Made into strings again, the rules are the written ones, in order.
  std::unique_ptr<CosmeticRuleStore> copy = loaded->Materialised();
  EXPECT_FALSE(copy->holds_image());
  EXPECT_EQ(copy->simple_class_rules, built.simple_class_rules);
  EXPECT_EQ(copy->simple_id_rules, built.simple_id_rules);
  EXPECT_EQ(copy->complex_class_rules, built.complex_class_rules);
  EXPECT_EQ(copy->complex_id_rules, built.complex_id_rules);
  EXPECT_EQ(copy->misc_generic_selectors, built.misc_generic_selectors);
  EXPECT_EQ(copy->specific_rules, built.specific_rules);
  // The estimate has to count the image's tables too; a store that counted only its own near-empty
  // containers would fall below the size of the slots.
  EXPECT_GT(loaded->EstimateMemoryUsage(), tables.groups.size() * sizeof(image::GroupRecord));
}

// Exceptions of id selectors, and of class selectors, in the hidden
// class/id query: each answer is the one written out here, for the store
// built from the rules and for the store loaded from its image.
TEST(CosmeticRuleImageTest, IdAndClassExceptionsLeaveOutExactlyTheirSelectors) {
  std::unique_ptr<FilterEngine> engine = EngineFrom(
      "###top\n"
      "###top img\n"
      "###top > a\n"
      "###side\n"
      "###side ~ div\n"
      "##.ad\n"
      "##.ad span\n");
  const CosmeticRuleStore& built = StoreOf(*engine);
  const CosmeticImageTables tables(built);
  std::string problem;
  std::unique_ptr<CosmeticRuleStore> loaded = tables.Load(&problem);
  ASSERT_TRUE(loaded) << problem;
  // Each row is one query and its answer in exact order, so a selector that is missing, extra or
  // moved fails the row.
  const struct {
    const char* name;
    Strings classes, ids;
    CosmeticRuleStore::StringSet exceptions;
    Strings expected;
  } cases[] = {
      {"no exception", {}, {"top", "side"}, {},
       {"#top", "#top img", "#top > a", "#side", "#side ~ div"}},
      {"the simple id selector only", {}, {"top", "side"}, {"#top"},
       {"#top img", "#top > a", "#side", "#side ~ div"}},
      {"a complex id selector only", {}, {"top", "side"}, {"#top img"},
       {"#top", "#top > a", "#side", "#side ~ div"}},
      {"both kinds, on two ids", {}, {"top", "side"}, {"#top > a", "#side"},
       {"#top", "#top img", "#side ~ div"}},
      {"every selector of an id", {}, {"top"}, {"#top", "#top img", "#top > a"}, {}},
      {"an id listed twice: left out both times", {}, {"side", "side"}, {"#side"},
       {"#side ~ div", "#side ~ div"}},
      {"a class exception does not touch ids", {"ad"}, {"side"}, {".ad"},
       {".ad span", "#side", "#side ~ div"}},
      {"an id exception does not touch classes", {"ad"}, {"side"}, {"#side ~ div"},
       {".ad", ".ad span", "#side"}},
      {"the id's text as a class is no exception", {}, {"side"}, {".side", "side"},
       {"#side", "#side ~ div"}},
      {"an exception of a name not asked for", {}, {"side"}, {"#top"}, {"#side", "#side ~ div"}},
      {"an id with no rules", {}, {"none"}, {"#none"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(built.hidden_class_id_selectors(c.classes, c.ids, c.exceptions), c.expected);
    EXPECT_EQ(loaded->hidden_class_id_selectors(c.classes, c.ids, c.exceptions), c.expected);
    // HiddenClassIdSelectors takes its exceptions as a list, so the set is turned into one to send
    // the same query through that entry point.
    const std::vector<std::string> exceptions(c.exceptions.begin(), c.exceptions.end());
    EXPECT_EQ(loaded->HiddenClassIdSelectors(c.classes, c.ids, exceptions), c.expected);
  }
}

// Rules whose CSS could end the rule they are written into, as a damaged or
// crafted image holds them: never answered, whatever reads them first.
TEST(CosmeticRuleImageTest, RulesWhoseCssCouldEndTheirRuleNeverReachAPage) {
  // Host rules are filed under the hash of the host name, the same one a page lookup computes, so
  // filling the containers by hand needs it here.
  const uint64_t host = seahash("a.com");
  CosmeticRuleStore written;
  written.simple_class_rules = {"ok", "x}y"};
  // The first selector is harmless and must survive; the two beside it under the same key hold a
  // brace and a semicolon and must go without taking it along.
  written.complex_class_rules = {{"k", {".k > p", ".k{", ".k;"}}};
  written.simple_id_rules = {"a b"};
  written.misc_generic_selectors = {"div.ok", "div}body{display:none", "a;b"};
  written.specific_rules.hide[host] = {".h", "a{b", "/* open"};
  // Three pairs: one to keep, one spoiled by its declarations and one by its selector. Both halves
  // of a pair therefore have to be judged.
  written.specific_rules.style[host] = {{".s", "color: red"}, {".t", "x}"}, {".u{", "color: red"}};
  written.specific_rules.remove[host] = {".r", "[x='"};
  // A script text reaches pages as a JSON string, never as CSS.
  written.specific_rules.inject_script[host] = {{"noop, }", 0}};
  CosmeticImageTables tables(written);

  std::string problem;
  size_t dropped = 0;
  std::unique_ptr<CosmeticRuleStore> loaded = tables.Load(&problem, &dropped);
  ASSERT_TRUE(loaded) << problem;
  // The two are "div}body{display:none" and "a;b". The damaged keyed and host rules are not in
  // this count, as they are judged only when a lookup reads them.
  EXPECT_EQ(dropped, 2u);  // the generic ones, known at once
  EXPECT_EQ(loaded->misc_generic_selectors, (CosmeticRuleStore::StringSet{"div.ok"}));

  std::unique_ptr<FilterEngine> engine = engine_new(ListOptimization::kOn);
  // The second round must give the same answers as the first, so a rule turned down once may not
  // slip through on a later read.
  for (int query = 0; query < 2; ++query) {
    SCOPED_TRACE(query);
    const PageCosmeticResources page = loaded->url_cosmetic_resources(*engine, "https://a.com/");
    EXPECT_EQ(page.hide_selectors, (PageCosmeticResources::StringSet{".h", "div.ok"}));
    EXPECT_EQ(page.style_selectors,
              (PageCosmeticResources::StringListMap{{".s", {"color: red"}}}));
    EXPECT_EQ(page.remove_selectors, (PageCosmeticResources::StringSet{".r"}));
    // The page asks for the damaged names themselves, "x}y" and "a b", so their absence comes from
    // the check and not from a failed match.
    EXPECT_EQ(loaded->hidden_class_id_selectors({"ok", "x}y", "k"}, {"a b"}, {}),
              (Strings{".ok", ".k > p"}));
  }
  // Materialised walks the whole image rather than looking up keys, so the same rules have to be
  // left out on that path as well.
  std::unique_ptr<CosmeticRuleStore> copy = loaded->Materialised();
  EXPECT_EQ(copy->simple_class_rules, (CosmeticRuleStore::StringSet{"ok"}));
  EXPECT_TRUE(copy->simple_id_rules.empty());
  EXPECT_EQ(copy->complex_class_rules.at("k"), Strings{".k > p"});
  EXPECT_EQ(copy->specific_rules.hide.at(host), Strings{".h"});
  EXPECT_EQ(copy->specific_rules.style.at(host).size(), 1u);
  EXPECT_EQ(copy->specific_rules.inject_script.at(host).size(), 1u);

  // A hiding rule laid over the declarations of a style rule (which may
  // hold a ";", unlike a selector): read after the style rule passed, the
  // same text is still judged as a selector.
  CosmeticRuleStore overlaid;
  overlaid.specific_rules.style[seahash("s.com")] = {{".s", "color: red; margin: 0"}};
  overlaid.specific_rules.hide[seahash("h.com")] = {".fine"};
  CosmeticImageTables crafted(overlaid);
  // A style value takes two indices, selector then declarations. Moving the hiding rule's run to
  // the style's begin + 1 makes it name the declarations, so h.com would hide "color: red; margin:
  // 0".
  crafted.Taken(HostTable(SpecificFilterType::kHide)).at(0)->values.begin =
      crafted.Taken(HostTable(SpecificFilterType::kStyle)).at(0)->values.begin + 1;
  std::unique_ptr<CosmeticRuleStore> tricked = crafted.Load(&problem);
  ASSERT_TRUE(tricked) << problem;
  // The order of these two queries matters: s.com first reads the text as declarations, where the
  // semicolon is allowed, and h.com then reads the same text as a selector, where it is not.
  EXPECT_EQ(tricked->url_cosmetic_resources(*engine, "https://s.com/").style_selectors.size(), 1u);
  EXPECT_TRUE(tricked->url_cosmetic_resources(*engine, "https://h.com/").hide_selectors.empty());
}

// A store whose rules lie in every kind of table, for damaging.
std::unique_ptr<CosmeticRuleStore> StoreToDamage() {
  // Apart from the hiding rules, each table filled here gets a single key, so the tests below can
  // take its slot with Taken(...).at(0) and know which rule they damage.
  auto owned = std::make_unique<CosmeticRuleStore>();
  CosmeticRuleStore& store = *owned;
  store.simple_class_rules = {"ad"};
  store.complex_id_rules = {{"top", {"#top > a"}}};
  store.misc_generic_selectors = {".generic"};
  // Enough hosts for a key table of more than kMaxProbeLength slots.
  for (int i = 0; i < 300; ++i) {
    store.specific_rules.hide[seahash("host" + std::to_string(i) + ".example")] = {".h"};
  }
  store.specific_rules.inject_script[seahash("a.example")] = {{"noop", 0}};
  store.specific_rules.style[seahash("a.example")] = {{".s", "color: red"}};
  return owned;
}

using Edit = void (*)(CosmeticImageTables&);

TEST(CosmeticRuleImageTest, TablesOutsideTheirPoolsAreRefused) {
  // The temporary store may go at the end of this statement, because the constructor copied its
  // texts into the pool.
  const CosmeticImageTables valid(*StoreToDamage());
  // The untouched tables must load; otherwise the refusals below would prove nothing about the
  // edits.
  ASSERT_TRUE(valid.Load());
  const struct {
    const char* what;
    Edit edit;
  } kCases[] = {
      {"a key table outside the group table",
       [](CosmeticImageTables& t) {
         // A begin at the group table's size places the first slot just past its end.
         t.directory.tables[image::kClassNamesTable].slots.begin =
             static_cast<uint32_t>(t.groups.size());
       }},
      {"a key table of no power of two",
       [](CosmeticImageTables& t) { t.directory.tables[image::kIdNamesTable].slots.count -= 1; }},
      {"a name presence set outside the index table",
       [](CosmeticImageTables& t) {
         t.directory.name_presence[1].begin = static_cast<uint32_t>(t.indices.size());
       }},
      {"a name presence set of no power of two",
       [](CosmeticImageTables& t) { t.directory.name_presence[0].count += 1; }},
      {"an empty name presence set",
       [](CosmeticImageTables& t) { t.directory.name_presence[0].count = 0; }},
      {"generic selectors outside the index table",
       [](CosmeticImageTables& t) {
         t.directory.generic_selectors.begin = static_cast<uint32_t>(t.indices.size());
       }},
      {"a generic selector naming no text",
       [](CosmeticImageTables& t) {
         // Text numbers run from 0 to size - 1, so the size itself is the smallest number that
         // names nothing.
         t.indices[t.directory.generic_selectors.begin] = static_cast<uint32_t>(t.texts.size());
       }},
      {"a generic selector's text outside the pool",
       [](CosmeticImageTables& t) {
         // The offset lies far beyond the pool, while offset plus the selector's eight bytes still
         // fits in 32 bits, so the sum does not wrap back into range.
         t.texts[t.indices[t.directory.generic_selectors.begin]].offset = 0xFFFFFF00;
       }},
      {"a generic selector's text not UTF-8",
       [](CosmeticImageTables& t) {
         // The byte 0xFF does not occur in UTF-8, so changing the selector's first byte is enough
         // to spoil the text.
         t.strings[t.texts[t.indices[t.directory.generic_selectors.begin]].offset] = '\xff';
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case edits its own copy, so the damage does not pile up and `valid` stays whole.
    CosmeticImageTables broken = valid;
    c.edit(broken);
    std::string problem;
    EXPECT_FALSE(broken.Load(&problem));
    EXPECT_FALSE(problem.empty());
  }
}

// Damage inside the tables is found by the lookup that reads it: the
// damaged slot or value answers nothing, the rest answer as written.
TEST(CosmeticRuleImageTest, DamagedSlotsAndValuesAnswerNothing) {
  const CosmeticImageTables valid(*StoreToDamage());
  std::unique_ptr<FilterEngine> engine = engine_new(ListOptimization::kOn);
  const struct {
    const char* what;
    Edit edit;
    // What the damaged rule was: a class or id name, or a host's page.
    bool by_name;
    const char* name_or_url;
  } kCases[] = {
      {"a run outside the index table",
       [](CosmeticImageTables& t) {
         // Which slot belongs to host7 depends on the hash, so the hiding slots are damaged
         // together.
         for (image::GroupRecord* slot : t.Taken(HostTable(SpecificFilterType::kHide))) {
           slot->values.count = 1u << 30;
         }
       },
       false, "https://host7.example/"},
      {"a run of two-index values past the end",
       [](CosmeticImageTables& t) {
         // One index is left after this begin, but a keyed value needs two, the name and its
         // selector. The run starts inside the table and ends outside it.
         t.Taken(image::kIdNamesTable).at(0)->values.begin =
             static_cast<uint32_t>(t.indices.size() - 1);
       },
       true, "top"},
      {"a name naming no text",
       [](CosmeticImageTables& t) {
         t.indices[t.Taken(image::kClassNamesTable).at(0)->values.begin] =
             static_cast<uint32_t>(t.texts.size());
       },
       true, "ad"},
      {"a keyed selector naming no text",
       [](CosmeticImageTables& t) {
         // The first index of the value names the key and the second the selector, so here the
         // name still matches while its selector cannot be read.
         t.indices[t.Taken(image::kIdNamesTable).at(0)->values.begin + 1] =
             static_cast<uint32_t>(t.texts.size());
       },
       true, "top"},
      {"a hiding rule naming no text",
       [](CosmeticImageTables& t) {
         for (image::GroupRecord* slot : t.Taken(HostTable(SpecificFilterType::kHide))) {
           t.indices[slot->values.begin] = static_cast<uint32_t>(t.texts.size());
         }
       },
       false, "https://host7.example/"},
      {"a style's declarations naming no text",
       [](CosmeticImageTables& t) {
         t.indices[t.Taken(HostTable(SpecificFilterType::kStyle)).at(0)->values.begin + 1] =
             static_cast<uint32_t>(t.texts.size());
       },
       false, "https://a.example/"},
      // Texts are checked when a value naming them is first read.
      {"a name's text outside the pool",
       [](CosmeticImageTables& t) {
         t.texts[t.indices[t.Taken(image::kClassNamesTable).at(0)->values.begin]].offset =
             0xFFFFFF00;
       },
       true, "ad"},
      {"a keyed selector's text not UTF-8",
       [](CosmeticImageTables& t) {
         const uint32_t text = t.indices[t.Taken(image::kIdNamesTable).at(0)->values.begin + 1];
         t.strings[t.texts[text].offset] = '\xff';
       },
       true, "top"},
      {"a hiding rule's text cutting a character",
       [](CosmeticImageTables& t) {
         t.strings += "\xc3\xa9";
         for (image::GroupRecord* slot : t.Taken(HostTable(SpecificFilterType::kHide))) {
           // The reference covers only the second byte of the two-byte character just appended.
           // The pool as a whole is still valid UTF-8, so the piece itself has to be checked.
           t.texts[t.indices[slot->values.begin]] = {
               static_cast<uint32_t>(t.strings.size() - 1), 1};
         }
       },
       false, "https://host7.example/"},
      {"a style's declarations past the pool",
       [](CosmeticImageTables& t) {
         const uint32_t text =
             t.indices[t.Taken(HostTable(SpecificFilterType::kStyle)).at(0)->values.begin + 1];
         // A size equal to the whole pool runs past its end from an offset above zero.
         t.texts[text].size = static_cast<uint32_t>(t.strings.size());
       },
       false, "https://a.example/"},
      {"keys far from their slots (another seed)",
       [](CosmeticImageTables& t) {
         // The slots stay where the old seed put them while lookups now start from other places,
         // so the host's key is not found within the probe limit.
         t.directory.tables[HostTable(SpecificFilterType::kHide)].seed ^= 0x5555;
       },
       false, "https://host7.example/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CosmeticImageTables broken = valid;
    c.edit(broken);
    std::string problem;
    std::unique_ptr<CosmeticRuleStore> loaded = broken.Load(&problem);
    // Loading succeeds in these cases, since the layout and the generic selectors are intact.
    ASSERT_TRUE(loaded) << problem;
    // Both kinds of query run in each case, so the damaged rule is seen to be missing and its
    // neighbours in other tables are seen to answer.
    const Strings named = loaded->hidden_class_id_selectors({"ad"}, {"top"}, {});
    const PageCosmeticResources page =
        loaded->url_cosmetic_resources(*engine, c.by_name ? "https://a.example/" : c.name_or_url);
    if (c.by_name) {
      // Of ".ad" and "#top > a" the damaged one is gone and the other remains; the style of
      // a.example shows that host rules are untouched.
      EXPECT_EQ(named.size(), 1u);
      EXPECT_EQ(page.style_selectors.size(), 1u);
    } else {
      EXPECT_EQ(named, (Strings{".ad", "#top > a"}));
      // The generic selector comes from the store's own set, so it remains when the host's rules
      // cannot be read.
      EXPECT_EQ(page.hide_selectors, (PageCosmeticResources::StringSet{".generic"}));
      EXPECT_TRUE(page.style_selectors.empty());
    }
    // Made into strings, the damaged rule is left out the same way.
    (void)loaded->Materialised();
  }
  // The undamaged tables answer every one of those rules.
  std::unique_ptr<CosmeticRuleStore> intact = valid.Load();
  EXPECT_EQ(intact->hidden_class_id_selectors({"ad"}, {"top"}, {}), (Strings{".ad", "#top > a"}));
  EXPECT_EQ(intact->url_cosmetic_resources(*engine, "https://host7.example/").hide_selectors,
            (PageCosmeticResources::StringSet{".h", ".generic"}));
  EXPECT_EQ(intact->url_cosmetic_resources(*engine, "https://a.example/").style_selectors.size(),
            1u);
  // A script permission past its eight bits is never granted.
  CosmeticImageTables scripts = valid;
  // A script value takes two indices, its text and then its permission. 0x100 is the first number
  // that does not fit in eight bits; cut down to them it would read as 0, so the rule has to be
  // dropped rather than shortened.
  scripts.indices[scripts.Taken(HostTable(SpecificFilterType::kScriptInject)).at(0)->values.begin +
                  1] = 0x100;
  EXPECT_TRUE(scripts.Load()->Materialised()->specific_rules.inject_script.empty());
}

}  // namespace
}  // namespace adblock
