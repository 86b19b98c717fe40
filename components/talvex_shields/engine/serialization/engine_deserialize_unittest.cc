/*
 * Checks that an engine filled from a buffer, in MessagePack form or as an image, answers like the
 * engine the buffer was written from, and that a refused buffer changes nothing. EngineFromText()
 * parses rules into a reference engine, BufferOf() or write_engine_image() turns it into bytes,
 * and a second engine loads them; ExpectSameAnswers() then puts the same requests and pages to
 * both. That comparison needs the same tags and resources on both sides, as a load brings neither.
 * The damage tests edit a valid image: structural damage must be refused at load, while one bad
 * untagged filter record or key slot must cost only itself.
 */
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/test/test_data_util.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/domain_resolver.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/key_table.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/serialization/engine_image.h"
#include "components/talvex_shields/engine/serialization/test/engine_format.h"
#include "components/talvex_shields/engine/serialization/test/serialized_engine_writer.h"
#include "gtest/gtest.h"

namespace adblock {
namespace {

using Bytes = std::vector<uint8_t>;

class LastTwoLabels : public DomainResolver {
 public:
  DomainRange GetHostDomain(std::string_view host) const override {
    const uint32_t size = static_cast<uint32_t>(host.size());
    const size_t last = host.rfind('.');
    // An empty range at the end of the host means it has no domain. The test for 0 also keeps
    // `last - 1` below from wrapping round to npos, which would search the whole host again and
    // find the same leading dot.
    if (last == std::string_view::npos || last == 0) return {size, size};
    const size_t before = host.rfind('.', last - 1);
    return {before == std::string_view::npos ? 0u : static_cast<uint32_t>(before + 1),
            size};
  }
};

// A file that cannot be opened gives an empty string, not an error, so callers that depend on the
// excerpt have to check the size of the text.
std::string ReadExcerpt() {
  std::ifstream in(base::test::SourceRoot() +
                   "/components/talvex_shields/engine/test/data/"
                   "easylist_easyprivacy_excerpt.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rules of every kind the stored form can hold, beside the list excerpt.
constexpr const char kExtraRules[] =
    "||ads.example.com^\n"
    "||track.example.net^$third-party\n"
    "@@||ads.example.com/allowed^\n"
    "||bad.example.org^$important\n"
    "||cdn.example.com/ad.js$script,redirect=noop.js\n"
    "||example.org^$csp=script-src 'none'\n"
    "||social.example^$tag=fb-embeds\n"
    "@@||quiet.example^$generichide\n"
    "/banner/*/img^\n"
    "/^https?:\\/\\/[a-z]+\\.regex\\.example\\//\n"
    "example.com##.promo\n"
    "example.com#@#.adsbox\n"
    "example.com,~sub.example.com##div.sponsor\n"
    "example.com##.box:style(display: none !important)\n"
    "rozido.*##.entity-ad\n"
    "example.com##+js(noop, a, b)\n"
    "quiet.example##.still-hidden\n"
    "##.adsbox\n"
    "##div[id^=\"ad-\"]\n"
    "###top-ad > a\n";

// "noop.js" as a template resource.
Resource NoopResource() {
  Resource r;
  r.name = "noop.js";
  r.kind = ResourceType::Template();
  // {{1}} is filled with the first argument of the rule: for a resource named open.js, the stored
  // text "open, 2" comes out as noop(2);.
  r.content = "bm9vcCh7ezF9fSk7";  // noop({{1}});
  return r;
}

std::unique_ptr<FilterEngine> EngineFromText(std::string_view text) {
  TalvexCosmeticModule module;
  FilterCollection collection;
  // The sink has to be in place before the parse, as the cosmetic rules of the text are collected
  // in it. It comes from the same module that is handed to the build below.
  collection.cosmetic = module.NewSink();
  (void)parse_filters(&collection, text, LineParseOptions{});
  std::unique_ptr<FilterEngine> engine =
      engine_from_filter_set(std::move(collection), ListOptimization::kOn, &module);
  ResourceStorage resources;
  (void)resources.Add(NoopResource());
  engine->set_resources(std::move(resources));
  return engine;
}

// The target of a load. A buffer carries no resources, so this engine is given the same noop.js as
// EngineFromText() gives; without it the redirect and +js rules would answer differently on the
// two sides even after a perfect load.
std::unique_ptr<FilterEngine> EmptyEngineWithResources() {
  std::unique_ptr<FilterEngine> engine = engine_new(ListOptimization::kOn);
  ResourceStorage resources;
  (void)resources.Add(NoopResource());
  engine->set_resources(std::move(resources));
  return engine;
}

// One request to put to both engines. `source` is the host of the page that makes it;
// `third_party` is stated by whoever builds the probe and is not worked out from the two hosts.
struct Probe {
  std::string url;
  std::string host;
  std::string source;
  std::string type;
  bool third_party;
};

// Requests built from the hosts and paths named by the rules, and pages.
std::vector<Probe> Probes(const std::string& text) {
  // These hosts are always asked about, whatever the text holds. Some could not be found by the
  // scan below: a.regex.example is matched by a regex rule and rozido.de by an entity rule, and
  // neither line starts with "||".
  std::vector<std::string> hosts = {"ads.example.com", "track.example.net",
                                    "bad.example.org", "cdn.example.com",
                                    "example.org", "social.example",
                                    "quiet.example", "www.example.com",
                                    "a.regex.example", "rozido.de"};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Exceptions ("@@||") and cosmetic lines are passed over. From
    // "||cdn.example.com/ad.js$script" the scan starts behind the bars, stops at the slash at
    // position 17 and keeps the 15 characters of "cdn.example.com". A name without a dot is
    // dropped. A host that is found twice is merely asked about twice.
    if (!line.starts_with("||")) continue;
    size_t end = line.find_first_of("^/$*", 2);
    std::string host = line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    if (!host.empty() && host.find('.') != std::string::npos) hosts.push_back(host);
  }
  std::vector<Probe> probes;
  const char* paths[] = {"/", "/ad.js", "/banner/x/img.png", "/allowed/x",
                         "/adsTracking.js", "/x_468x80.gif?&rb=&uuid=1"};
  const char* types[] = {"script", "image", "main_frame", "sub_frame", "xhr"};
  size_t n = 0;
  for (const std::string& host : hosts) {
    for (const char* path : paths) {
      // `n` runs on across hosts, and six paths against five types shift the pairing by one per
      // host: "/" is asked as script for the first host, as image for the second. After five hosts
      // each path has been asked with every type.
      const char* type = types[n++ % std::size(types)];
      // Each path is asked twice, over https as a third-party request from news.example and over
      // http as a first-party request from the host itself, so that rules with a party option are
      // seen both applying and not applying.
      probes.push_back({"https://" + host + path, host, "news.example", type, true});
      probes.push_back({"http://" + host + path, host, host, type, false});
    }
  }
  return probes;
}

// Cuts an injected script into its "try {" blocks and sorts them, so that two scripts with the
// same blocks in a different order compare equal.
std::vector<std::string> SortedScripts(const std::string& script) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (from < script.size()) {
    // The search starts one past `from`, or it would find the opening of the current block again
    // and never advance. For the last block `next` is npos, and substr() cuts the oversized length
    // down to what is left.
    size_t next = script.find("try {\n", from + 1);
    parts.push_back(script.substr(from, next - from));
    if (next == std::string::npos) break;
    from = next;
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// Asks both engines for network matches, CSP directives, page cosmetics and class and id
// selectors. The two must have the same enabled tags when this is called. It uses EXPECT
// throughout, so one difference does not hide the next, and the traces name the request or page
// that differed.
void ExpectSameAnswers(FilterEngine& a, FilterEngine& b, const std::string& text) {
  for (const Probe& p : Probes(text)) {
    SCOPED_TRACE(p.url + " " + p.type + " from " + p.source);
    const BridgeRequest request{.url = p.url,
                                .hostname = p.host,
                                .source_hostname = p.source,
                                .request_type = p.type,
                                .party = p.third_party ? Party::kThird : Party::kFirst};
    AdBlockMatchResult ra =
        ffi_engine_matches(&a, request, MatchedRule::kNo, ForceCheckExceptions::kNo);
    AdBlockMatchResult rb =
        ffi_engine_matches(&b, request, MatchedRule::kNo, ForceCheckExceptions::kNo);
    EXPECT_EQ(ra.matched, rb.matched);
    EXPECT_EQ(ra.important, rb.important);
    EXPECT_EQ(ra.has_exception, rb.has_exception);
    EXPECT_EQ(ra.redirect.has_value, rb.redirect.has_value);
    EXPECT_EQ(ra.redirect.value, rb.redirect.value);
    EXPECT_EQ(ra.rewritten_url.value, rb.rewritten_url.value);
    // $csp rules concern documents, so each probe is asked again as a main frame. With its own
    // type, a script or image probe would say nothing about them.
    BridgeRequest document = request;
    document.request_type = "main_frame";
    EXPECT_EQ(ffi_engine_get_csp_directives(&a, document),
              ffi_engine_get_csp_directives(&b, document));
  }
  LastTwoLabels resolver;
  const auto& sa = *dynamic_cast<const CosmeticRuleStore*>(a.cosmetic_rules());
  const auto& sb = *dynamic_cast<const CosmeticRuleStore*>(b.cosmetic_rules());
  // The pages cover different ways for a rule to apply: sub.example.com is excluded from the
  // div.sponsor rule by "~sub.example.com", rozido.de is reached through the entity rozido.*,
  // quiet.example has a generichide exception, and "not a url" must be handled alike by both
  // engines too.
  for (const char* page :
       {"https://example.com/", "https://sub.example.com/a", "https://www.example.com/",
        "https://rozido.de/", "https://quiet.example/", "https://copart.com/",
        "https://washingtonpost.com/", "https://varsity.co.uk/", "https://none.example/",
        "not a url"}) {
    SCOPED_TRACE(page);
    PageCosmeticResources pa = sa.url_cosmetic_resources(a, page, &resolver);
    PageCosmeticResources pb = sb.url_cosmetic_resources(b, page, &resolver);
    // The scripts are compared apart from the rest because the order of their blocks may differ
    // between the engines. They are then cleared on both sides, so that the whole-struct
    // comparison covers the remaining fields only.
    EXPECT_EQ(SortedScripts(pa.injected_script), SortedScripts(pb.injected_script));
    pa.injected_script.clear();
    pb.injected_script.clear();
    EXPECT_EQ(pa, pb);
  }
  // adsbox and top-ad occur in generic rules of kExtraRules, while promo occurs there only in a
  // rule for example.com, so both generic and host-bound names are asked for.
  std::vector<std::string> classes = {"adsbox", "Leaderboard-container", "promo", "x"};
  std::vector<std::string> ids = {"top-ad", "adfooter", "skin-ad", "y"};
  EXPECT_EQ(ffi_engine_hidden_class_id_selectors(&a, classes, ids, {}).value,
            ffi_engine_hidden_class_id_selectors(&b, classes, ids, {}).value);
}

// Writes the MessagePack form by way of test helpers, since ffi_engine_serialize() writes images.
// `form` selects how the writer lays out its records; a reader has to take each of the forms.
Bytes BufferOf(const FilterEngine& engine,
               test::RecordForm form = test::RecordForm::kArray) {
  return test::write_serialized_engine(test::format_from_engine(engine), form);
}

TEST(EngineDeserializeTest, AnswersLikeTheEngineBuiltFromText) {
  const std::string text = ReadExcerpt() + "\n" + kExtraRules;
  // kExtraRules alone is well short of 1000 bytes, so this fails when the excerpt could not be
  // read, and the test does not pass on the few extra rules alone.
  ASSERT_GT(text.size(), 1000u);
  std::unique_ptr<FilterEngine> from_text = EngineFromText(text);
  for (test::RecordForm form : {test::RecordForm::kArray, test::RecordForm::kMapByName,
                                test::RecordForm::kMapByIndex}) {
    // A new engine for each form, so that a form which loaded nothing cannot pass on the contents
    // left by the one before.
    std::unique_ptr<FilterEngine> loaded = EmptyEngineWithResources();
    Bytes buffer = BufferOf(*from_text, form);
    ASSERT_TRUE(ffi_engine_deserialize(loaded.get(), buffer));
    ExpectSameAnswers(*from_text, *loaded, text);
    // The same again with a tag enabled on both.
    engine_enable_tag(from_text.get(), "fb-embeds");
    engine_enable_tag(loaded.get(), "fb-embeds");
    ExpectSameAnswers(*from_text, *loaded, text);
    // `from_text` is shared by all three rounds, while `loaded` is made anew without tags. With
    // the tag left on, the first comparison of the next round would set a tagged engine against an
    // untagged one.
    engine_disable_tag(from_text.get(), "fb-embeds");
  }
}

TEST(EngineDeserializeTest, RefusedBuffersLeaveTheEngineAsItWas) {
  const std::string text = std::string(kExtraRules);
  std::unique_ptr<FilterEngine> reference = EngineFromText(text);
  std::unique_ptr<FilterEngine> engine = EmptyEngineWithResources();
  // The engine gets real contents and an enabled tag before the refused loads. On an empty engine,
  // a load that cleared the lists and then failed would look the same as one that changed nothing.
  ASSERT_TRUE(ffi_engine_deserialize(engine.get(), BufferOf(*reference)));
  engine_enable_tag(engine.get(), "fb-embeds");
  engine_enable_tag(reference.get(), "fb-embeds");

  Bytes valid = BufferOf(*reference);
  Bytes version = valid;
  // The version is the byte behind the four magic bytes. The buffers `deep` and `hostile` below
  // have 0 there and are expected to fail in decoding, not on their version, so 0 is the version
  // that is read.
  version[4] = 1;
  // The header is still whole in the first half, so this gets past the magic and version checks
  // and has to be caught by the decoder running out of bytes.
  Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
  Bytes magic = valid;
  magic[0] = 0;
  Bytes deep = {0xD1, 0xD9, 0x3A, 0xAF, 0x00};
  // In MessagePack 0x91 opens an array of one element, so these bytes nest 2000 arrays with
  // nothing inside. A reader that follows them by recursion needs a limit on depth to end with a
  // decode error and not with an exhausted stack.
  deep.insert(deep.end(), 2000, 0x91);
  // 0xdd opens an array whose element count is in the next four bytes, here 4294967295, and the
  // buffer ends there. The count must not be believed ahead of the elements, for instance to
  // reserve room for them.
  Bytes hostile = {0xD1, 0xD9, 0x3A, 0xAF, 0x00, 0xdd, 0xff, 0xff, 0xff, 0xff};
  const struct {
    const Bytes* buffer;
    DatLoadError::Kind kind;
  } kCases[] = {
      {&version, DatLoadError::Kind::kUnsupportedVersion},
      {&truncated, DatLoadError::Kind::kDecode},
      {&magic, DatLoadError::Kind::kNoHeader},
      {&deep, DatLoadError::Kind::kDecode},
      {&hostile, DatLoadError::Kind::kDecode},
  };
  for (const auto& c : kCases) {
    std::optional<DatLoadError> error = engine_deserialize(engine.get(), *c.buffer);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind);
    // The bridge entry reports the same refusal as a plain false. It runs the failing load a
    // second time, so the checks below cover both entries.
    EXPECT_FALSE(ffi_engine_deserialize(engine.get(), *c.buffer));
    EXPECT_EQ(engine->blocker().enabled_tags(), (TagSet{"fb-embeds"}));
    // Compared after every case and not once at the end, so that a change is reported under the
    // buffer that caused it.
    ExpectSameAnswers(*reference, *engine, text);
  }
}

// The stored form holds the tagged filters that were active in the source as well as all its
// tagged filters. A load must ignore the first set and pick from the second by the tags of the
// receiving engine, or the source's tags would leak into it.
TEST(EngineDeserializeTest, TagsAreRebuiltFromAllTaggedFilters) {
  std::unique_ptr<FilterEngine> source = EngineFromText("||social.example^$tag=fb-embeds\n");
  engine_enable_tag(source.get(), "fb-embeds");
  Bytes buffer = BufferOf(*source);  // its filters_tagged is not empty

  std::unique_ptr<FilterEngine> untagged = engine_new(ListOptimization::kOn);
  ASSERT_TRUE(ffi_engine_deserialize(untagged.get(), buffer));
  // The source had the tag enabled and this engine does not, so its active tagged filters stay
  // empty although the buffer's are not. Enabling the tag below then finds the filter, which shows
  // that it was loaded and merely inactive.
  EXPECT_TRUE(untagged->blocker().filters_tagged().empty());
  auto blocked = [](FilterEngine* e) {
    return ffi_engine_matches(e,
                              {.url = "https://social.example/x",
                               .hostname = "social.example",
                               .source_hostname = "news.example",
                               .request_type = "script",
                               .party = Party::kThird},
                              MatchedRule::kNo, ForceCheckExceptions::kNo)
        .matched;
  };
  EXPECT_FALSE(blocked(untagged.get()));
  engine_enable_tag(untagged.get(), "fb-embeds");
  EXPECT_TRUE(blocked(untagged.get()));

  std::unique_ptr<FilterEngine> tagged = engine_new(ListOptimization::kOn);
  // The other order: the tag is enabled before the load, while the engine has no filter for it.
  // The load itself has to activate the matching filters, with no further call from the caller.
  engine_enable_tag(tagged.get(), "fb-embeds");
  ASSERT_TRUE(ffi_engine_deserialize(tagged.get(), buffer));
  EXPECT_EQ(tagged->blocker().enabled_tags(), (TagSet{"fb-embeds"}));
  EXPECT_TRUE(blocked(tagged.get()));
}

TEST(EngineDeserializeTest, QueryParameterRemovalsDoNotSurviveALoad) {
  std::unique_ptr<FilterEngine> source = EngineFromText("||a.com^$removeparam=utm\n");
  auto rewritten = [](FilterEngine* e) {
    return ffi_engine_matches(e,
                              {.url = "https://a.com/?utm=1&x=2",
                               .hostname = "a.com",
                               .source_hostname = "a.com",
                               .request_type = "main_frame"},
                              MatchedRule::kNo, ForceCheckExceptions::kNo)
        .rewritten_url.has_value;
  };
  // Shows that the rule rewrites the address before the load. Without this, the final check would
  // also pass if the rule had never been parsed.
  ASSERT_TRUE(rewritten(source.get()));
  std::unique_ptr<FilterEngine> loaded = engine_new(ListOptimization::kOn);
  ASSERT_TRUE(ffi_engine_deserialize(loaded.get(), BufferOf(*source)));
  EXPECT_FALSE(rewritten(loaded.get()));
}

// Stored scriptlet rules carry no permission, so after a load they may use only resources that ask
// for none. Both resources share one template, so if the guarded one were served, noop(1) would
// appear in the script beside noop(2).
TEST(EngineDeserializeTest, StoredScriptletsHaveNoPermission) {
  std::unique_ptr<FilterEngine> loaded = engine_new(ListOptimization::kOn);
  DeserializeFormat format;
  // Specific rules are filed under the hash of their host name. Each has a kind, its text and a
  // third string that holds CSS declarations for style rules and is empty for the others.
  format.specific_rules[seahash("a.com")] = {
      {LegacySpecificFilter::Kind::kScriptInject, "guarded, 1", ""},
      {LegacySpecificFilter::Kind::kScriptInject, "open, 2", ""}};
  ASSERT_TRUE(ffi_engine_deserialize(
      loaded.get(), test::write_serialized_engine(format, test::RecordForm::kArray)));
  ResourceStorage resources;
  Resource guarded = NoopResource();
  guarded.name = "guarded.js";
  guarded.permission = 1;
  Resource open = NoopResource();
  open.name = "open.js";
  (void)resources.Add(std::move(guarded));
  (void)resources.Add(std::move(open));
  // Set after the load and still used for the script below: a stored rule only names its resource,
  // and the name is looked up when a page asks.
  loaded->set_resources(std::move(resources));
  LastTwoLabels resolver;
  const auto& store = *dynamic_cast<const CosmeticRuleStore*>(loaded->cosmetic_rules());
  EXPECT_EQ(store.url_cosmetic_resources(*loaded, "https://a.com/", &resolver)
                .injected_script,
            "try {\nnoop(2);\n} catch ( e ) { }\n");
}

// Selectors and declarations are written into style sheets as text, so a brace in one could close
// its rule and open another. What is refused depends on the place: a semicolon is dropped from a
// selector ("a;b") but kept between declarations ("color: red; width: 1px").
TEST(EngineDeserializeTest, StoredRulesThatCouldEndTheirRuleAreDropped) {
  DeserializeFormat format;
  format.misc_generic_selectors = {"div.ok", "div}body{display:none", "a;b"};
  format.simple_class_rules = {"ok", "x}y"};
  format.simple_id_rules = {"a b"};
  format.complex_class_rules = {{"k", {".k > p", ".k{"}}};
  format.specific_rules[5] = {
      {LegacySpecificFilter::Kind::kHide, ".h", ""},
      {LegacySpecificFilter::Kind::kHide, ".h}", ""},
      {LegacySpecificFilter::Kind::kStyle, ".s", "color: red; width: 1px"},
      {LegacySpecificFilter::Kind::kStyle, ".s", "color: red } * { x: y"},
      {LegacySpecificFilter::Kind::kScriptInject, "t, }", ""}};
  size_t dropped = 0;
  std::unique_ptr<CosmeticRuleStore> store =
      cosmetic_rule_store_from_format(format, &dropped);
  // Two generic selectors, one class, one id, one complex selector, one hide rule and one style
  // rule make seven. The scriptlet text "t, }" is not among them.
  EXPECT_EQ(dropped, 7u);
  EXPECT_EQ(store->misc_generic_selectors, (CosmeticRuleStore::StringSet{"div.ok"}));
  EXPECT_EQ(store->simple_class_rules, (CosmeticRuleStore::StringSet{"ok"}));
  EXPECT_TRUE(store->simple_id_rules.empty());
  EXPECT_EQ(store->complex_class_rules.at("k"), std::vector<std::string>{".k > p"});
  EXPECT_EQ(store->specific_rules.hide.at(5), std::vector<std::string>{".h"});
  EXPECT_EQ(store->specific_rules.style.at(5).size(), 1u);
  // Scriptlet texts reach pages as JSON strings, never as CSS: kept.
  EXPECT_EQ(store->specific_rules.inject_script.at(5).size(), 1u);
}

// --- Engine images -----------------------------------------------------------

TEST(EngineDeserializeTest, AnEngineImageAnswersLikeTheEngineItWasWrittenFrom) {
  // The removal rule is of a kind that the MessagePack form loses, and the last rule puts a
  // two-byte UTF-8 character into the image's strings.
  const std::string text = ReadExcerpt() + "\n" + kExtraRules +
                           "||a.com^$removeparam=utm\n"
                           "example.com##.caf\xc3\xa9\n";
  std::unique_ptr<FilterEngine> from_text = EngineFromText(text);
  const Bytes image = write_engine_image(*from_text);
  ASSERT_TRUE(is_engine_image(image));

  std::unique_ptr<FilterEngine> loaded = EmptyEngineWithResources();
  std::optional<DatLoadError> error = engine_deserialize(loaded.get(), image);
  ASSERT_FALSE(error) << error->ToString();
  ExpectSameAnswers(*from_text, *loaded, text);
  engine_enable_tag(from_text.get(), "fb-embeds");
  engine_enable_tag(loaded.get(), "fb-embeds");
  ExpectSameAnswers(*from_text, *loaded, text);

  // Unlike the stored form, the image keeps the query-parameter removals.
  const BridgeRequest with_query{.url = "https://a.com/?utm=1&x=2",
                                 .hostname = "a.com",
                                 .source_hostname = "a.com",
                                 .request_type = "main_frame"};
  EXPECT_EQ(ffi_engine_matches(loaded.get(), with_query, MatchedRule::kNo,
                               ForceCheckExceptions::kNo)
                .rewritten_url.value,
            "https://a.com/?x=2");

  // An image at an odd address loads the same.
  Bytes shifted(image.size() + 1);
  // The vector's memory starts at an aligned address, so one byte further is odd. The tables
  // cannot be read in place there as their record types.
  std::memcpy(shifted.data() + 1, image.data(), image.size());
  std::unique_ptr<FilterEngine> unaligned = EmptyEngineWithResources();
  ASSERT_TRUE(
      ffi_engine_deserialize(unaligned.get(), std::span<const uint8_t>(shifted).subspan(1)));
  // `from_text` has had this tag enabled since the first comparison, so every engine compared with
  // it from here on needs it as well.
  engine_enable_tag(unaligned.get(), "fb-embeds");
  ExpectSameAnswers(*from_text, *unaligned, text);

  // An image written from a loaded engine is the same image: every filter,
  // key table and rule came through unchanged.
  EXPECT_EQ(write_engine_image(*loaded).size(), image.size());
  // Equal sizes do not prove equal contents, so the rewritten image is loaded into a third engine
  // and asked the same questions.
  std::unique_ptr<FilterEngine> again = EmptyEngineWithResources();
  ASSERT_TRUE(ffi_engine_deserialize(again.get(), write_engine_image(*loaded)));
  engine_enable_tag(again.get(), "fb-embeds");
  ExpectSameAnswers(*from_text, *again, text);
}

TEST(EngineDeserializeTest, AnAdoptedImageIsKeptAsLongAsTheEngineStandsOnIt) {
  const std::string text = ReadExcerpt() + "\n" + kExtraRules;
  std::unique_ptr<FilterEngine> from_text = EngineFromText(text);
  const Bytes image = write_engine_image(*from_text);
  // Shift 0 leaves the image where it can be used in place, shift 1 puts it at an odd address.
  // Both must load and answer alike; they differ in who holds the bytes afterwards.
  for (size_t shift : {0u, 1u}) {
    SCOPED_TRACE(shift ? "at an odd address: copied" : "aligned: stood on");
    // The loader's only handle on the bytes is the one it is given.
    std::weak_ptr<const void> seen;
    std::unique_ptr<FilterEngine> loaded = EmptyEngineWithResources();
    {
      auto owner = std::make_shared<Bytes>(image.size() + shift);
      std::memcpy(owner->data() + shift, image.data(), image.size());
      // The weak pointer watches the bytes without keeping them. When the block ends, the test's
      // own handle is gone, and whether `seen` has expired tells whether the engine kept one.
      seen = owner;
      std::optional<DatLoadError> error = engine_deserialize_adopting(
          loaded.get(), owner, std::span<const uint8_t>(*owner).subspan(shift));
      ASSERT_FALSE(error) << error->ToString();
    }
    // With shift 0 the engine must still hold the owner. With shift 1 it works from a copy, so the
    // owner must be gone already and not be held for nothing.
    EXPECT_EQ(seen.expired(), shift != 0);
    // Asked after the test has let go of the bytes, so for shift 0 the answers are read from
    // memory that the engine alone keeps alive.
    ExpectSameAnswers(*from_text, *loaded, text);
    loaded.reset();
    EXPECT_TRUE(seen.expired()) << "the engine let its image go";
  }

  // A refused image is not kept.
  std::weak_ptr<const void> seen;
  std::unique_ptr<FilterEngine> engine = EmptyEngineWithResources();
  {
    auto owner = std::make_shared<Bytes>(image);
    (*owner)[4] = kEngineImageVersion + 1;
    seen = owner;
    // The result holds an error, so it counts as true: the changed version byte is refused. The
    // check below then finds that the failed load left no handle to the owner behind.
    EXPECT_TRUE(engine_deserialize_adopting(engine.get(), owner, *owner));
  }
  EXPECT_TRUE(seen.expired());
}

TEST(EngineDeserializeTest, AnImageLoadsIntoTheTagsOfTheEngine) {
  std::unique_ptr<FilterEngine> source = EngineFromText("||social.example^$tag=fb-embeds\n");
  const Bytes image = write_engine_image(*source);
  const BridgeRequest request{.url = "https://social.example/x",
                              .hostname = "social.example",
                              .source_hostname = "news.example",
                              .request_type = "script",
                              .party = Party::kThird};
  std::unique_ptr<FilterEngine> tagged = engine_new(ListOptimization::kOn);
  // The source never had the tag enabled. The match after the load therefore comes from this
  // engine's own tag, and disabling it must switch the loaded filter off again.
  engine_enable_tag(tagged.get(), "fb-embeds");
  ASSERT_TRUE(ffi_engine_deserialize(tagged.get(), image));
  EXPECT_TRUE(
      ffi_engine_matches(tagged.get(), request, MatchedRule::kNo, ForceCheckExceptions::kNo)
          .matched);
  engine_disable_tag(tagged.get(), "fb-embeds");
  EXPECT_FALSE(
      ffi_engine_matches(tagged.get(), request, MatchedRule::kNo, ForceCheckExceptions::kNo)
          .matched);
}

// Reads and rewrites the directory of an image in place.
class ImageEditor {
 public:
  explicit ImageEditor(Bytes& image) : image_(image) {
    // The directory is a copy. Changes made through directory(), table() or list() reach the image
    // only with Save(), whereas At() points into the image itself, so what is written through it
    // takes effect at once.
    std::memcpy(&directory_, image_.data() + image::kImageHeaderSize, sizeof(directory_));
  }
  image::ImageDirectory& directory() { return directory_; }
  image::TableRecord& table(image::Table which) {
    return directory_.tables[static_cast<size_t>(which)];
  }
  image::ListRecord& list(image::ImageList which) {
    return directory_.lists[static_cast<size_t>(which)];
  }
  void Save() {
    std::memcpy(image_.data() + image::kImageHeaderSize, &directory_, sizeof(directory_));
  }
  // Element `index` of a table, to be read or changed.
  template <typename T>
  T* At(image::Table table, size_t index) {
    // The table is located by the directory copy, so an unsaved change to a table's offset already
    // moves where At() looks. The pointer is good only until the image's vector is resized.
    const image::TableRecord& record = directory_.tables[static_cast<size_t>(table)];
    EXPECT_LT(index * sizeof(T), record.size);
    return reinterpret_cast<T*>(image_.data() + record.offset) + index;
  }
  size_t Count(image::Table table, size_t element_size) const {
    // Table sizes are kept in bytes, so an element size of 1 gives the size of the table in bytes,
    // or the length of the string pool.
    return directory_.tables[static_cast<size_t>(table)].size / element_size;
  }

 private:
  Bytes& image_;
  image::ImageDirectory directory_;
};

TEST(EngineDeserializeTest, ALoadedImageCountsTheTablesItKeeps) {
  std::unique_ptr<FilterEngine> from_text = EngineFromText(ReadExcerpt() + "\n" + kExtraRules);
  Bytes image = write_engine_image(*from_text);
  std::unique_ptr<FilterEngine> loaded = EmptyEngineWithResources();
  ASSERT_TRUE(ffi_engine_deserialize(loaded.get(), image));
  // The engine keeps its own copy of these tables (the filter lists'
  // tables, their key tables and the cosmetic key tables).
  ImageEditor editor(image);
  size_t kept = 0;
  for (image::Table table : {image::Table::kStrings, image::Table::kTexts, image::Table::kWords,
                             image::Table::kFilters, image::Table::kIndices,
                             image::Table::kGroups, image::Table::kSlots}) {
    kept += editor.Count(table, 1);
  }
  ASSERT_GT(kept, 0u);
  // A lower bound only: the engine also holds structures of its own beside these tables. Had the
  // estimate left out a large table of the image, it would fall below the sum.
  EXPECT_GE(loaded->EstimateMemoryUsage(), kept);
}

// The engine image fuzzer's seeds are images after their header, written by
// the writer of their day: once the loader no longer takes them, the fuzzer
// starts from inputs refused at the first check. Rewrite them with
// write_engine_image() when this fails.
TEST(EngineDeserializeTest, TheImageFuzzerSeedsAreImagesTheLoaderTakes) {
  const std::string corpus = base::test::SourceRoot() +
                             "/components/talvex_shields/engine/serialization/"
                             "engine_image_fuzzer_corpus/";
  for (const char* seed : {"empty_engine", "every_kind_of_rule", "tagged_and_regex"}) {
    SCOPED_TRACE(seed);
    std::ifstream file(corpus + seed, std::ios::binary);
    ASSERT_TRUE(file) << corpus + seed;
    const std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The header as the fuzzer makes it: magic, this version, the size.
    Bytes image(image::kImageHeaderSize, 0);
    image.insert(image.end(), body.begin(), body.end());
    // Called once the body is in place, because the header records the size of the whole image and
    // the function has only the buffer to take it from.
    image::write_image_header(image);
    std::unique_ptr<FilterEngine> engine = EmptyEngineWithResources();
    EXPECT_TRUE(ffi_engine_deserialize(engine.get(), image));
  }
}

TEST(EngineDeserializeTest, RefusedImagesLeaveTheEngineAsItWas) {
  const std::string text = std::string(kExtraRules) + "example.com##.caf\xc3\xa9\n";
  // Enough hosts for a key table of more than kMaxProbeLength slots; the
  // answers are compared on the requests `text` names.
  std::string rules = text;
  // The added hosts make the tables large but do not appear in `text`. Probes() builds requests
  // from each "||" line, so naming them would add 4800 probes to every comparison.
  for (int i = 0; i < 400; ++i) rules += "||host" + std::to_string(i) + ".example^\n";
  std::unique_ptr<FilterEngine> reference = EngineFromText(rules);
  std::unique_ptr<FilterEngine> engine = EmptyEngineWithResources();
  const Bytes valid = write_engine_image(*reference);
  // Real contents first, as in the test for the MessagePack form, so that a refusal that had
  // already replaced something would show in the answers.
  ASSERT_TRUE(ffi_engine_deserialize(engine.get(), valid));
  engine_enable_tag(engine.get(), "fb-embeds");
  engine_enable_tag(reference.get(), "fb-embeds");

  using image::Table;
  using Edit = void (*)(Bytes&);
  const struct {
    const char* what;
    Edit edit;
    DatLoadError::Kind kind;
  } kCases[] = {
      // Earlier layouts: cosmetic rules copied out (1), cosmetic key tables
      // checked whole and host tests hashed otherwise (2, 3), no stored
      // presence sets of the filter lists (4).
      {"the first layout's version", [](Bytes& b) { b[4] = 1; },
       DatLoadError::Kind::kUnsupportedVersion},
      {"the second layout's version", [](Bytes& b) { b[4] = 2; },
       DatLoadError::Kind::kUnsupportedVersion},
      {"the third layout's version", [](Bytes& b) { b[4] = 3; },
       DatLoadError::Kind::kUnsupportedVersion},
      {"the previous layout's version", [](Bytes& b) { b[4] = kEngineImageVersion - 1; },
       DatLoadError::Kind::kUnsupportedVersion},
      {"a later version", [](Bytes& b) { b[4] = kEngineImageVersion + 1; },
       DatLoadError::Kind::kUnsupportedVersion},
      {"truncated", [](Bytes& b) { b.resize(b.size() / 2); }, DatLoadError::Kind::kImage},
      {"shorter than the directory",
       [](Bytes& b) {
         // The header's size field, at byte 8, is rewritten to 40. Left alone, it would disagree
         // with the buffer and the image would be refused for that, never reaching the check that
         // the directory fits.
         b.resize(40);
         const uint64_t size = b.size();
         std::memcpy(b.data() + 8, &size, sizeof(size));
       },
       DatLoadError::Kind::kImage},
      {"bytes appended", [](Bytes& b) { b.resize(b.size() + 8); }, DatLoadError::Kind::kImage},
      {"reserved header byte", [](Bytes& b) { b[6] = 1; }, DatLoadError::Kind::kImage},
      {"table past the end",
       [](Bytes& b) {
         ImageEditor e(b);
         e.table(Table::kFilters).size += 72 * 1000;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"misaligned table",
       [](Bytes& b) {
         ImageEditor e(b);
         // Four bytes further on the table would still suit 32-bit fields. The word table needs a
         // stricter alignment, which this breaks.
         e.table(Table::kWords).offset += 4;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"entry naming no filter",
       [](Bytes& b) { ImageEditor(b).At<image::EntryRecord>(Table::kEntries, 0)->filter = 1u << 30; },
       DatLoadError::Kind::kImage},
      {"unknown entry test",
       [](Bytes& b) { ImageEditor(b).At<image::EntryRecord>(Table::kEntries, 0)->prefilter = 9; },
       DatLoadError::Kind::kImage},
      {"byte-pair sets outside the list's pool",
       [](Bytes& b) {
         auto* entry = ImageEditor(b).At<image::EntryRecord>(Table::kEntries, 0);
         entry->prefilter = image::kPrefilterAnyBytePairs;
         // The word is two 32-bit halves, 1 above and 1000 below. Together with the prefilter kind
         // set above, they name byte-pair sets that lie outside the list's pool.
         entry->prefilter_word = (uint64_t{1} << 32) | 1000;
       },
       DatLoadError::Kind::kImage},
      {"key table of no power of two",
       [](Bytes& b) {
         ImageEditor e(b);
         // A lookup wraps round the table by masking with the slot count minus one, which works
         // only for a power of two. A table of 1024 slots would now claim 1023.
         e.list(image::ImageList::kFilters).slots.count -= 1;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"presence set and key table under different seeds",
       [](Bytes& b) {
         ImageEditor e(b);
         // Flips one bit of the presence set's seed and leaves the `seed` of the key table alone,
         // so the two no longer agree.
         e.list(image::ImageList::kFilters).presence_seed ^= 2;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"key table more than three quarters full",
       [](Bytes& b) {
         ImageEditor e(b);
         image::ListRecord& list = e.list(image::ImageList::kFilters);
         // One key above the limit: with 1024 slots the most is 768, and the list now claims 769.
         // Only the stated count changes; the slots keep what they held.
         list.keys = list.slots.count / 4 * 3 + 1;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"presence set of no power of two",
       [](Bytes& b) {
         ImageEditor e(b);
         image::ListRecord& list = e.list(image::ImageList::kFilters);
         ASSERT_GE(list.presence.count, 2u);
         list.presence.count -= 1;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"presence set outside the word pool",
       [](Bytes& b) {
         ImageEditor e(b);
         e.list(image::ImageList::kFilters).presence.begin = 0xFFFFFF00;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"tagged filter naming no record",
       [](Bytes& b) {
         // The tagged rule of kExtraRules provides the list entry that is overwritten. The write
         // goes straight into the index table through At(), so it needs no Save().
         ImageEditor e(b);
         ASSERT_GT(e.directory().tagged_filters_all.count, 0u);
         *e.At<uint32_t>(Table::kIndices, e.directory().tagged_filters_all.begin) = 1u << 30;
       },
       DatLoadError::Kind::kImage},
      {"cosmetic rules outside the groups",
       [](Bytes& b) {
         ImageEditor e(b);
         e.directory().cosmetic.tables[image::kFirstHostRulesTable].slots.count = 1u << 20;
         e.Save();
       },
       DatLoadError::Kind::kImage},
      {"unknown flags",
       [](Bytes& b) {
         ImageEditor e(b);
         e.directory().flags |= 1u << 7;
         e.Save();
       },
       DatLoadError::Kind::kImage},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh copy of the valid image, so exactly one thing is wrong with
    // it. The engine is the same one throughout, and a trace left by any refusal would show.
    Bytes image = valid;
    c.edit(image);
    std::optional<DatLoadError> error = engine_deserialize(engine.get(), image);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind) << error->ToString();
    EXPECT_EQ(engine->blocker().enabled_tags(), (TagSet{"fb-embeds"}));
    ExpectSameAnswers(*reference, *engine, text);
  }
}

// A filter record and its texts are checked when a request first reaches
// it: a damaged one matches nothing, every other filter still answers, and a
// loaded engine's image is written again without it. Tagged filters are made
// at load, so a damaged one still refuses the image.
TEST(EngineDeserializeTest, DamagedFilterRecordsMatchNothingAndTheRestStillAnswer) {
  using image::Table;
  // The tagged rule is for the second half of each case, where a damaged tagged record must refuse
  // the load. The cosmetic rule supplies the multi-byte character that the case of a cut character
  // looks for in the string pool.
  std::string rules = "||tagged.example^$tag=fb-embeds\nexample.com##.caf\xc3\xa9\n";
  for (int i = 0; i < 20; ++i) rules += "||host" + std::to_string(i) + ".example^\n";
  std::unique_ptr<FilterEngine> reference = EngineFromText(rules);
  const Bytes valid = write_engine_image(*reference);
  auto blocked = [](FilterEngine* engine, const std::string& host) {
    const std::string url = "https://" + host + "/ad.js";
    const BridgeRequest request{.url = url,
                                .hostname = host,
                                .source_hostname = "page.example",
                                .request_type = "script",
                                .party = Party::kThird};
    return ffi_engine_matches(engine, request, MatchedRule::kNo, ForceCheckExceptions::kNo)
        .matched;
  };
  // Makes sure that the undamaged filter matches; otherwise the later finding that host7.example
  // is not blocked would prove nothing.
  ASSERT_TRUE(blocked(reference.get(), "host7.example"));
  // The record whose host name is `host`.
  auto record_of = [](ImageEditor& e, std::string_view host) -> image::FilterRecord* {
    const char* strings = e.At<char>(image::Table::kStrings, 0);
    for (size_t i = 0; i < e.Count(image::Table::kFilters, sizeof(image::FilterRecord)); ++i) {
      auto* record = e.At<image::FilterRecord>(image::Table::kFilters, i);
      // `hostname` means something only when its bit is set in `present`. It is an index into the
      // text table, whose entry gives the offset and size of the name in the string pool.
      if (!(record->present & image::present::kHostname)) continue;
      const image::TextRef* text = e.At<image::TextRef>(image::Table::kTexts, record->hostname);
      if (std::string_view(strings + text->offset, text->size) == host) return record;
    }
    ADD_FAILURE() << "no record of " << host;
    return nullptr;
  };

  using Edit = void (*)(ImageEditor&, image::FilterRecord&);
  const struct {
    const char* what;
    Edit edit;
  } kCases[] = {
      {"unknown pattern kind", [](ImageEditor&, image::FilterRecord& f) { f.pattern_kind = 7; }},
      {"reserved bits", [](ImageEditor&, image::FilterRecord& f) { f.reserved = 1; }},
      {"an empty pattern holding texts",
       [](ImageEditor&, image::FilterRecord& f) {
         f.pattern_kind = static_cast<uint8_t>(FilterPattern::Kind::kEmpty);
         // The range itself, one text from index 0, lies inside the table. The record is bad only
         // because an empty pattern has no texts, so a bounds check alone would not catch it.
         f.pattern_texts = {0, 1};
       }},
      {"a simple pattern of two texts",
       [](ImageEditor&, image::FilterRecord& f) {
         f.pattern_kind = static_cast<uint8_t>(FilterPattern::Kind::kSimple);
         f.pattern_texts = {0, 2};
       }},
      {"pattern texts outside the text table",
       [](ImageEditor&, image::FilterRecord& f) {
         f.pattern_kind = static_cast<uint8_t>(FilterPattern::Kind::kAnyOf);
         // 0xFFFFFFF0 plus 0x20 wraps round to 0x10 in 32 bits, which would look like a range
         // inside the table. The bounds check has to add in a wider type or compare without
         // adding.
         f.pattern_texts = {0xFFFFFFF0, 0x20};
       }},
      {"filter text outside the table",
       [](ImageEditor&, image::FilterRecord& f) {
         // The bit is set as well, since the host filters have no tag: without it the bad index
         // would be no part of the record and would not be looked at.
         f.present |= image::present::kTag;
         f.tag = 0xFFFFFFFF;
       }},
      {"host name outside the table", [](ImageEditor&, image::FilterRecord& f) { f.hostname = 0xFFFFFFFF; }},
      {"domains outside the pool",
       [](ImageEditor&, image::FilterRecord& f) {
         f.present |= image::present::kDomains;
         f.domains = {0xFFFFFFF0, 0x20};
       }},
      {"excluded domains outside the pool",
       [](ImageEditor&, image::FilterRecord& f) {
         f.present |= image::present::kNotDomains;
         // The same overflow with the large number in the count: 2 plus 0xFFFFFFFF gives 1 in 32
         // bits.
         f.not_domains = {2, 0xFFFFFFFF};
       }},
      {"host name text outside the pool",
       [](ImageEditor& e, image::FilterRecord& f) {
         // Damages the text entry and not the record, whose index stays valid. The reader has to
         // check this second step too, from the text table into the string pool.
         e.At<image::TextRef>(Table::kTexts, f.hostname)->offset = 0xFFFFFF00;
       }},
      {"host name text not UTF-8",
       [](ImageEditor& e, image::FilterRecord& f) {
         *e.At<char>(Table::kStrings, e.At<image::TextRef>(Table::kTexts, f.hostname)->offset) =
             '\xff';
       }},
      {"host name text cutting a character",
       [](ImageEditor& e, image::FilterRecord& f) {
         const size_t pool = e.Count(Table::kStrings, 1);
         const char* strings = e.At<char>(Table::kStrings, 0);
         // 0xC3 is the first byte of the two-byte character. The host name is then pointed at the
         // single byte after it, which lies inside the pool but is not valid UTF-8 on its own.
         const size_t lead = std::string_view(strings, pool).find('\xc3');
         ASSERT_NE(lead, std::string_view::npos);
         *e.At<image::TextRef>(Table::kTexts, f.hostname) = {static_cast<uint32_t>(lead + 1), 1};
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Bytes image = valid;
    {
      ImageEditor e(image);
      image::FilterRecord* record = record_of(e, "host7.example");
      ASSERT_TRUE(record);
      c.edit(e, *record);
    }
    std::unique_ptr<FilterEngine> engine = EmptyEngineWithResources();
    // The load succeeds because untagged filter records are not checked yet. The request in the
    // next line is the first to reach the damaged record, and it must find no match and not fail.
    ASSERT_TRUE(ffi_engine_deserialize(engine.get(), image));
    EXPECT_FALSE(blocked(engine.get(), "host7.example"));
    // The other nineteen hosts must still be blocked, so the damage stays with the one record and
    // does not spoil its list.
    for (int i = 0; i < 20; ++i) {
      if (i == 7) continue;
      EXPECT_TRUE(blocked(engine.get(), "host" + std::to_string(i) + ".example")) << i;
    }
    // Written again from the loaded engine, the damaged filter is one that
    // matches nothing, and the rest answers as before.
    std::unique_ptr<FilterEngine> again = EmptyEngineWithResources();
    // Writing has to cope with the damaged record as well. The new image must load, with that
    // filter still matching nothing.
    ASSERT_TRUE(ffi_engine_deserialize(again.get(), ffi_engine_serialize(*engine)));
    EXPECT_FALSE(blocked(again.get(), "host7.example"));
    EXPECT_TRUE(blocked(again.get(), "host8.example"));

    // The same damage done to the tagged filter. Its record is turned into a filter during the
    // load, so here the load itself must fail.
    Bytes tagged = valid;
    {
      ImageEditor e(tagged);
      image::FilterRecord* record = record_of(e, "tagged.example");
      ASSERT_TRUE(record);
      c.edit(e, *record);
    }
    std::optional<DatLoadError> error = engine_deserialize(engine.get(), tagged);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, DatLoadError::Kind::kImage);
  }
}

// A list's key table is read where it lies: a slot a lookup cannot trust
// holds nothing, and every other key of the list still finds its bucket.
TEST(EngineDeserializeTest, DamagedKeySlotsHoldNothingAndTheRestStillAnswer) {
  std::string rules;
  for (int i = 0; i < 400; ++i) rules += "||host" + std::to_string(i) + ".example^\n";
  std::unique_ptr<FilterEngine> reference = EngineFromText(rules);
  const Bytes valid = write_engine_image(*reference);
  const NetworkFilterList& written = reference->blocker().filters();
  const std::vector<uint64_t> keys = written.Keys();
  // At least one key for each host. As a key table may be no more than three quarters full, 400
  // keys need 1024 slots: 512 would hold only 384.
  ASSERT_GE(keys.size(), 400u);

  using Edit = uint64_t (*)(Bytes&);  // gives the key that must be gone
  const struct {
    const char* what;
    Edit edit;
  } kCases[] = {
      {"a bucket outside the list's entries",
       [](Bytes& b) -> uint64_t {
         ImageEditor e(b);
         const image::ListRecord& list = e.list(image::ImageList::kFilters);
         for (size_t i = 0; i < list.slots.count; ++i) {
           auto* slot = e.At<image::BucketRecord>(image::Table::kSlots, list.slots.begin + i);
           // Key 0 marks an empty slot, so the first slot with another key holds a real bucket.
           if (slot->key == 0) continue;
           // One entry more than the whole list has, so the bucket runs past the end even if it
           // begins at entry 0.
           slot->entries.count = list.entries.count + 1;
           return slot->key;
         }
         return 0;
       }},
      {"a key further from its slot than the longest probe",
       [](Bytes& b) -> uint64_t {
         ImageEditor e(b);
         const image::ListRecord& list = e.list(image::ImageList::kFilters);
         const size_t slots = list.slots.count;
         // An empty slot gets a key that hashes far before it.
         for (size_t i = 0; i < slots; ++i) {
           auto* slot = e.At<image::BucketRecord>(image::Table::kSlots, list.slots.begin + i);
           if (slot->key != 0) continue;
           for (uint64_t key = 1;; ++key) {
             // Works out the key's home slot with the list's own seed and slot count, as a lookup
             // must to find it. The loop tries keys until one has its home far enough from slot
             // `i`.
             const size_t home = KeyTable<int>::HomeSlot(SeededKeyProduct(key, list.seed),
                                                         KeyTable<int>::SlotShift(slots));
             // The distance from the home slot forward to `i`, counted round the end of the table:
             // with 1024 slots, slot 5 and home 1000 give (5 - 1000) & 1023 = 29. The margin of 40
             // puts the slot clearly beyond the longest probe and not just at its edge.
             if (((i - home) & (slots - 1)) > image::kMaxProbeLength + 40) {
               slot->key = key;
               // A bucket that is in order, one entry from the first on, so the distance is the
               // only reason to refuse the slot.
               slot->entries = {0, 1};
               return key;
             }
           }
         }
         return 0;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Bytes image = valid;
    const uint64_t gone = c.edit(image);
    // The edits return 0 when they find no suitable slot, and 0 is never a real key, so a case
    // that changed nothing fails here.
    ASSERT_NE(gone, 0u);
    // Reads the image without an engine, which gives access to the filter list itself. The damaged
    // slot does not refuse the image, as the slots are judged when they are read.
    auto loaded = read_engine_image(image);
    ASSERT_TRUE(std::holds_alternative<LoadedEngineImage>(loaded));
    const NetworkFilterList& list = std::get<LoadedEngineImage>(loaded).lists.filters;
    EXPECT_TRUE(list.BucketForTesting(gone).empty());
    std::vector<uint64_t> listed = list.Keys();
    // Walking all keys must leave the slot out too, not just the lookup: a key that is listed but
    // has no bucket would contradict itself.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), gone), 0);
    for (uint64_t key : keys) {
      if (key == gone) continue;
      // Bucket sizes are compared with the list the image was written from, so a key that is still
      // found but has lost entries is noticed as well.
      EXPECT_EQ(list.BucketForTesting(key).size(), written.BucketForTesting(key).size()) << key;
    }
  }
}

}  // namespace
}  // namespace adblock
