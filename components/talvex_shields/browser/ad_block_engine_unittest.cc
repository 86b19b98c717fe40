#include "components/talvex_shields/browser/ad_block_engine.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/test/bind.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_shields {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

class AdBlockEngineTest : public testing::Test {
 protected:
  void SetUp() override { InstallEngineModuleHooks(); }

  bool Blocks(const char* url,
              content::ResourceType resource_type = content::ResourceType::kScript,
              const char* tab_host = "site.test") {
    const GURL gurl(url);
    return engine_
        .ShouldStartRequest({.url = gurl, .resource_type = resource_type, .tab_host = tab_host})
        .matched;
  }

  AdBlockEngine engine_{EngineRole::kDefault};
};

TEST(AdBlockEngineTypesTest, RequestTypeWords) {
  struct {
    int type;
    std::string_view word;
  } cases[] = {{0, "main_frame"}, {1, "sub_frame"}, {2, "stylesheet"}, {3, "script"},
               {4, "image"},      {5, "font"},      {6, "other"},      {7, "object"},
               {8, "media"},      {9, ""},          {10, ""},          {11, ""},
               {12, "image"},     {13, "xhr"},      {14, "ping"},      {15, ""},
               {16, ""},          {17, ""},         {-1, ""},          {99, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(RequestTypeForResourceType(static_cast<content::ResourceType>(c.type)), c.word)
        << c.type;
  }
}

TEST(AdBlockEngineTypesTest, RegistrableDomainRange) {
  struct {
    std::string_view host;
    uint32_t start, end;
  } cases[] = {
      {"a.b.example.co.uk", 4, 17},
      {"example.com", 0, 11},
      {"127.0.0.1", 9, 9},
      {"co.uk", 5, 5},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    auto [start, end] = ResolveRegistrableDomainRange(c.host);
    EXPECT_EQ(start, c.start) << c.host;
    EXPECT_EQ(end, c.end) << c.host;
  }
}

TEST_F(AdBlockEngineTest, ListRebuildKeepsTagsAndFailedBuildKeepsOldEngine) {
  engine_.EnableTag("demo", true);
  engine_.EnableTag("demo", true);
  engine_.OnListSourceLoaded(Bytes("||ads.test^\n||tagged.test^$tag=demo\n"), "[]");
  EXPECT_TRUE(Blocks("https://ads.test/a.js"));
  EXPECT_TRUE(Blocks("https://tagged.test/a.js"));

  engine_.EnableTag("demo", false);
  EXPECT_FALSE(Blocks("https://tagged.test/a.js"));
  EXPECT_TRUE(engine_.tags().empty());

  // Text that is not UTF-8 is refused; the previous lists keep answering.
  engine_.OnListSourceLoaded(Bytes("||other.test^\n\xff\xfe\n"), "[]");
  EXPECT_TRUE(Blocks("https://ads.test/a.js"));
  EXPECT_FALSE(Blocks("https://other.test/a.js"));

  // Empty serialized buffers and unreadable ones change nothing.
  engine_.OnDATLoaded({}, "[]");
  engine_.OnDATLoaded(Bytes("not an engine"), "[]");
  EXPECT_TRUE(Blocks("https://ads.test/a.js"));
}

// A stored engine image (as ffi_engine_serialize writes it) loads through
// the serialized path: the wrapper answers from it with its tags; a damaged
// image keeps the engine that was there.
TEST_F(AdBlockEngineTest, AStoredEngineImageLoadsThroughTheSerializedPath) {
  adblock::EngineResult built = adblock::ffi_engine_from_filter_list(
      "||ads.test^\n||tagged.test^$tag=demo\n");
  ASSERT_EQ(built.result_kind, adblock::BridgeStatus::kSuccess);
  const std::vector<uint8_t> image = adblock::ffi_engine_serialize(*built.engine);

  engine_.EnableTag("demo", true);
  engine_.LoadFromSource(/*is_serialized=*/true, image, "[]");
  EXPECT_TRUE(Blocks("https://ads.test/a.js"));
  EXPECT_TRUE(Blocks("https://tagged.test/a.js"));
  EXPECT_FALSE(Blocks("https://clean.test/a.js"));
  engine_.EnableTag("demo", false);
  EXPECT_FALSE(Blocks("https://tagged.test/a.js"));

  std::vector<uint8_t> damaged = image;
  damaged.resize(damaged.size() - 8);
  engine_.OnListSourceLoaded(Bytes("||other.test^\n"), "[]");
  engine_.LoadFromSource(/*is_serialized=*/true, damaged, "[]");
  EXPECT_TRUE(Blocks("https://other.test/a.js"));
  EXPECT_FALSE(Blocks("https://ads.test/a.js"));
}

// The image kept for a build's lists is that build's engine, made once:
// while the engine is in use, as an image when asked; otherwise the engine
// itself is handed over when nothing uses it any more (replaced, too late,
// the wrapper gone). Never for a build that failed, whose lists the engine
// in place does not hold. The enabled tags are not part of it.
TEST_F(AdBlockEngineTest, EveryBuiltEngineGetsItsOwnImageOnce) {
  struct Kept {
    bool as_engine = false;
    std::vector<uint8_t> image;
  };
  std::map<int, std::vector<Kept>> kept;  // by build
  auto keep = [&](int build) {
    return base::BindLambdaForTesting([&kept, build](AdBlockEngine::ImageSource source) {
      Kept k;
      if (auto* engine = std::get_if<std::unique_ptr<adblock::FilterEngine>>(&source)) {
        k.as_engine = true;
        k.image = adblock::ffi_engine_serialize(**engine);
      } else {
        k.image = std::get<std::vector<uint8_t>>(source);
      }
      kept[build].push_back(std::move(k));
    });
  };
  // Which of the probe hosts an image's engine blocks.
  auto blocked_hosts = [](const Kept& k) {
    AdBlockEngine loaded(EngineRole::kDefault);
    loaded.LoadFromSource(/*is_serialized=*/true, k.image, "[]");
    std::string hosts;
    for (const char* host : {"one", "tagged", "two", "three", "failed", "late", "last"}) {
      if (loaded
              .ShouldStartRequest({.url = GURL(std::string("https://") + host + ".test/a.js"),
                                   .resource_type = content::ResourceType::kScript,
                                   .tab_host = "site.test"})
              .matched) {
        hosts += std::string(hosts.empty() ? "" : " ") + host;
      }
    }
    return hosts;
  };

  engine_.EnableTag("demo", true);
  engine_.OnEngineBuilt(1, BuildEngineFromListText("||one.test^\n||tagged.test^$tag=demo\n",
                                                   /*keep_filter_texts=*/false),
                        keep(1));
  EXPECT_TRUE(kept.empty()) << "made only when asked";
  engine_.KeepImage();
  engine_.KeepImage();
  ASSERT_EQ(kept[1].size(), 1u);
  EXPECT_FALSE(kept[1][0].as_engine);
  EXPECT_EQ(blocked_hosts(kept[1][0]), "one");

  // Replaced before its image was asked for: handed over as it goes.
  engine_.OnEngineBuilt(2, BuildEngineFromListText("||two.test^\n", false), keep(2));
  engine_.OnEngineBuilt(3, BuildEngineFromListText("||three.test^\n", false), keep(3));
  ASSERT_EQ(kept[2].size(), 1u);
  EXPECT_TRUE(kept[2][0].as_engine);
  EXPECT_EQ(blocked_hosts(kept[2][0]), "two");
  EXPECT_FALSE(kept.contains(3));
  EXPECT_TRUE(Blocks("https://three.test/a.js"));

  // A failed build leaves build 3's engine in place and keeps nothing.
  engine_.OnEngineBuilt(4, BuildEngineFromListText("||failed.test^\n\xff\xfe\n", false),
                        keep(4));
  EXPECT_FALSE(kept.contains(4));
  // A build that ends after a later one is never installed, but kept.
  engine_.OnEngineBuilt(2, BuildEngineFromListText("||late.test^\n", false), keep(5));
  ASSERT_EQ(kept[5].size(), 1u);
  EXPECT_TRUE(kept[5][0].as_engine);
  EXPECT_EQ(blocked_hosts(kept[5][0]), "late");
  EXPECT_TRUE(Blocks("https://three.test/a.js"));
  engine_.KeepImage();
  ASSERT_EQ(kept[3].size(), 1u);
  EXPECT_EQ(blocked_hosts(kept[3][0]), "three");

  // Lists loaded directly owe nothing.
  engine_.OnListSourceLoaded(Bytes("||direct.test^\n"), "[]");
  engine_.KeepImage();
  EXPECT_EQ(kept.size(), 4u);

  // A wrapper destroyed before the image was asked for hands its engine over.
  {
    AdBlockEngine going(EngineRole::kDefault);
    going.OnEngineBuilt(1, BuildEngineFromListText("||last.test^\n", false), keep(6));
  }
  ASSERT_EQ(kept[6].size(), 1u);
  EXPECT_TRUE(kept[6][0].as_engine);
  EXPECT_EQ(blocked_hosts(kept[6][0]), "last");
}

// Plain filters of one kind are merged for matching; the explanation still
// names the one line that decided.
TEST_F(AdBlockEngineTest, DecidingRuleNamesTheMatchingMemberOfAMergedFilter) {
  engine_.OnEngineBuilt(1, BuildEngineFromListText("/pixel.\n/pixel?\n/pixel_\n/pixel-\n"
                                                   "@@/pixel-ok\n@@/pixel_ok\n"
                                                   "||single.test^\n",
                                                   /*keep_filter_texts=*/true));
  struct Case {
    const char* url;
    std::optional<std::string> rule;
  } cases[] = {
      {"https://x.test/pixel?id=1", "/pixel?"},
      {"https://x.test/path/pixel_2.gif", "/pixel_"},
      {"https://x.test/pixel-ok.gif", "@@/pixel-ok"},
      {"https://single.test/a.js", "||single.test^"},
      {"https://x.test/clean.js", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const GURL url(c.url);
    EXPECT_EQ(c.rule,
              engine_.DecidingRuleForDebugging(
                  {.url = url, .resource_type = content::ResourceType::kScript,
                   .tab_host = "site.test"}));
  }
}

TEST_F(AdBlockEngineTest, FaviconIsAnImageAndImportantFlagIsNotPassedOn) {
  engine_.OnListSourceLoaded(Bytes("||img.test^$image\n"), "[]");
  EXPECT_TRUE(Blocks("https://img.test/f.ico", content::ResourceType::kFavicon));
  EXPECT_FALSE(Blocks("https://img.test/w.js", static_cast<content::ResourceType>(9)));
  const GURL favicon("https://img.test/f.ico");
  EXPECT_EQ(engine_
                .ShouldStartRequest({.url = favicon,
                                     .resource_type = content::ResourceType::kFavicon,
                                     .tab_host = "site.test"})
                .matched,
            true);
}

TEST_F(AdBlockEngineTest, CosmeticRulesSurviveTextBuiltEngines) {
  engine_.OnListSourceLoaded(Bytes("site.test##.banner\n"), "[]");
  base::Value::Dict resources = engine_.UrlCosmeticResources("https://site.test/page");
  const base::Value::List* hide = resources.FindList("hide_selectors");
  ASSERT_NE(hide, nullptr);
  ASSERT_EQ(hide->size(), 1u);
  EXPECT_EQ((*hide)[0].GetString(), ".banner");
}

TEST_F(AdBlockEngineTest, CspDirectivesAbsentWhenNone) {
  engine_.OnListSourceLoaded(Bytes("||site.test^$csp=script-src 'none'\n"), "[]");
  const GURL site("https://site.test/");
  const GURL other("https://other.test/");
  EXPECT_EQ(engine_.GetCspDirectives({.url = site,
                                      .resource_type = content::ResourceType::kMainFrame,
                                      .tab_host = "site.test"}),
            "script-src 'none'");
  EXPECT_EQ(engine_.GetCspDirectives({.url = other,
                                      .resource_type = content::ResourceType::kMainFrame,
                                      .tab_host = "other.test"}),
            std::nullopt);
}

TEST_F(AdBlockEngineTest, RegexDebugInfoShape) {
  base::Value::Dict info = engine_.GetRegexDebugInfo();
  EXPECT_EQ(info.FindInt("compiled_regex_count"), 0);
  ASSERT_NE(info.FindList("regex_data"), nullptr);
}

}  // namespace
}  // namespace talvex_shields
