/*
 * Runs small filter lists through the bridge functions and checks what comes back for blocking,
 * redirects, CSP, tags, compiled expressions and list metadata. Tests on the shared fixture get an
 * engine built from one common list, and most of them send requests through a helper that fills in
 * the request from a URL. Tests that need other rules, or a failing load, build their own engine.
 * Several tests change the engine between checks, so the order of statements inside them is part
 * of what is tested.
 */
#include "components/talvex_shields/engine/bridge.h"

#include <string>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/filter_engine.h"

namespace adblock {
namespace {

// Most rules sit on a host of their own, so a check on that host exercises one rule. The
// $removeparam rule names no host and therefore applies to any URL carrying utm_source.
// RegexDebugInfoAndDiscard expects exactly one expression entry after /ads^$image has matched, so
// a new rule that compiles an expression for that request would break its counts.
constexpr char kList[] = R"(! Title: Bridge test list
! Expires: 2 days
||ads.example^
@@||ads.example/allowed/
||tracker.example^$important
||cdn.example/lib.js$redirect=noop.js
||page.example^$csp=script-src 'none'
$removeparam=utm_source
||tagged.example^$tag=annoyances
/ads^$image
)";

// The name must equal the one in the $redirect rule of kList, and the content must stay in step
// with the data: URL that ResourcesAndRedirects expects.
constexpr char kResources[] = R"([
  {"name": "noop.js", "aliases": ["noopjs"], "kind": {"mime": "application/javascript"},
   "content": "KGZ1bmN0aW9uKCl7fSkoKQ=="}
])";

// GoogleTest constructs the fixture anew for each test, so resources, tags and discard policies
// set by one test do not reach the next.
class BridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    EngineResult result = ffi_engine_from_filter_list(kList);
    // A fatal failure here keeps the test body from running, so no test uses a null engine_.
    ASSERT_EQ(result.result_kind, BridgeStatus::kSuccess);
    EXPECT_TRUE(result.error_message.empty());
    engine_ = std::move(result.engine);
  }

  AdBlockMatchResult Matches(std::string_view url, std::string_view type = "script",
                             MatchedRule previously_matched = MatchedRule::kNo) {
    std::string_view host = url.substr(url.find("://") + 3);
    // Without a slash find() returns npos and the whole rest is kept as the host.
    host = host.substr(0, host.find('/'));
    return ffi_engine_matches(engine_.get(),
                              {.url = url,
                               .hostname = host,
                               .source_hostname = "site.example",
                               .request_type = type,
                               .party = Party::kThird},
                              previously_matched, ForceCheckExceptions::kNo);
  }

  // Owns the engine; the bridge calls borrow it through get(), and it is freed with the fixture.
  std::unique_ptr<FilterEngine> engine_;
};

TEST_F(BridgeTest, MatchResults) {
  AdBlockMatchResult blocked = Matches("https://ads.example/x.js");
  EXPECT_TRUE(blocked.matched);
  EXPECT_FALSE(blocked.important);
  EXPECT_FALSE(blocked.has_exception);

  // The blocking rule for ads.example covers this URL too; the @@ rule turns matched off and is
  // reported through has_exception.
  AdBlockMatchResult excepted = Matches("https://ads.example/allowed/x.js");
  EXPECT_FALSE(excepted.matched);
  EXPECT_TRUE(excepted.has_exception);

  AdBlockMatchResult important = Matches("https://tracker.example/t", "image");
  EXPECT_TRUE(important.matched);
  EXPECT_TRUE(important.important);

  AdBlockMatchResult nothing = Matches("https://clean.example/app.js");
  EXPECT_FALSE(nothing.matched || nothing.important || nothing.has_exception);
  EXPECT_FALSE(nothing.redirect.has_value);
  EXPECT_TRUE(nothing.redirect.value.empty());
  EXPECT_FALSE(nothing.rewritten_url.has_value);

  // Unknown and empty type words are "other": /ads^$image does not apply.
  EXPECT_TRUE(Matches("https://x.example/ads/1.png", "image").matched);
  EXPECT_FALSE(Matches("https://x.example/ads/1.png", "").matched);
  EXPECT_FALSE(Matches("https://x.example/ads/1.png", "imagez").matched);

  // Removing utm_source=a also takes the separator with it, so "?utm_source=a&b=1" becomes "?b=1".
  EXPECT_EQ(Matches("https://x.example/?utm_source=a&b=1", "main_frame").rewritten_url.value,
            "https://x.example/?b=1");
  // The caller follows a rewrite only for safe methods.
  for (const char* method : {"GET", "HEAD", "OPTIONS"}) {
    EXPECT_TRUE(rewrite_applies_to_method(method)) << method;
  }
  // Lower-case "get" is refused: the method comparison is case-sensitive.
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "get", ""}) {
    EXPECT_FALSE(rewrite_applies_to_method(method)) << method;
  }
  // Invalid UTF-8 in an argument: no answer rather than a wrong one.
  EXPECT_FALSE(Matches("https://ads.example/\xFF", "script").matched);
}

// The engine's one request record is recycled from check to check and
// remembers its texts: a text that is not UTF-8 is refused every time it
// comes, also when the record held it already, and valid texts that are
// not ASCII are still checked. The parameter removal applies whatever the
// host, source and type: an answer without it is a refusal.
TEST_F(BridgeTest, TextsThatAreNotUtf8AreRefusedEachTime) {
  struct Case {
    std::string_view host;
    std::string_view source_host;
    std::string_view type;
    bool answered;
  };
  // The order matters, because all rows go through one engine. A bad text comes twice in a row, so
  // the second time the record may already hold it, and later valid rows show that a refusal does
  // not stick. \xC3 opens a two-byte sequence that \x28 cannot continue, while \xC3\xBC is valid.
  // The literal is split before "cher" because c is a hex digit and would be read as part of the
  // escape.
  const Case cases[] = {
      {"ads.example", "site.example", "script", true},
      {"ads.example\xFF", "site.example", "script", false},
      {"ads.example\xFF", "site.example", "script", false},
      {"ads.example", "site.example", "script", true},
      {"ads.example", "site\xC3\x28.example", "script", false},
      {"ads.example", "site\xC3\x28.example", "script", false},
      {"ads.example", "b\xC3\xBC" "cher.example", "script", true},
      {"ads.example", "site.example", "scr\xFFipt", false},
      {"ads.example", "site.example", "scr\xFFipt", false},
      {"ads.example", "site.example", "scr\xC3\xBCpt", true},
      {"ads.example", "b\xC3\xBC" "cher.example", "script", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const AdBlockMatchResult result =
        ffi_engine_matches(engine_.get(),
                           {.url = "https://ads.example/x.js?utm_source=a",
                            .hostname = c.host,
                            .source_hostname = c.source_host,
                            .request_type = c.type,
                            .party = Party::kThird},
                           MatchedRule::kNo, ForceCheckExceptions::kNo);
    // The URL carries utm_source in every row, so a missing rewrite can only mean that the request
    // was refused.
    EXPECT_EQ(result.rewritten_url.has_value, c.answered) << "case " << i;
    EXPECT_EQ(result.matched, c.answered && c.host == "ads.example") << "case " << i;
  }
}

TEST(BridgeMatchCaseTest, UpperCaseExpressionsMatchThroughTheEngine) {
  EngineResult result = ffi_engine_from_filter_list(
      "/BannerAd[0-9]+/$match-case\n/TrackPixel/$match-case,image\n||cdn.example/Ad/*.js$match-case\n");
  ASSERT_EQ(result.result_kind, BridgeStatus::kSuccess);
  // The lambda borrows the engine from result, which has to stay alive and unmoved while it is
  // used.
  auto matches = [&](std::string_view url, std::string_view type) {
    std::string_view host = url.substr(url.find("://") + 3);
    host = host.substr(0, host.find('/'));
    return ffi_engine_matches(result.engine.get(),
                              {.url = url, .hostname = host, .source_hostname = "site.example",
                               .request_type = type, .party = Party::kThird},
                              MatchedRule::kNo, ForceCheckExceptions::kNo)
        .matched;
  };
  EXPECT_TRUE(matches("https://cdn.example/BannerAd42.js", "script"));
  // Differs from the URL above in letter case alone, so only $match-case can explain the miss.
  EXPECT_FALSE(matches("https://cdn.example/bannerad42.js", "script"));
  EXPECT_TRUE(matches("https://cdn.example/a/TrackPixel.gif", "image"));
  EXPECT_FALSE(matches("https://cdn.example/a/trackpixel.gif", "image"));
}

TEST_F(BridgeTest, ResourcesAndRedirects) {
  // The $redirect rule is loaded, but its resource is not, so there is nothing to redirect to yet.
  EXPECT_FALSE(Matches("https://cdn.example/lib.js").redirect.has_value);
  ASSERT_TRUE(ffi_engine_use_resources(engine_.get(), kResources));
  AdBlockMatchResult redirected = Matches("https://cdn.example/lib.js");
  EXPECT_TRUE(redirected.matched);
  EXPECT_EQ(redirected.redirect.value,
            "data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKQ==");
  // Invalid JSON or UTF-8 keeps the resources in force.
  EXPECT_FALSE(ffi_engine_use_resources(engine_.get(), "[{"));
  // Well-formed as JSON apart from the byte \xFF, so this reaches the encoding check rather than a
  // syntax error.
  EXPECT_FALSE(ffi_engine_use_resources(engine_.get(), "[\"\xFF\"]"));
  EXPECT_TRUE(Matches("https://cdn.example/lib.js").redirect.has_value);
  // "[]" empties the storage.
  EXPECT_TRUE(ffi_engine_use_resources(engine_.get(), "[]"));
  EXPECT_FALSE(Matches("https://cdn.example/lib.js").redirect.has_value);
}

TEST_F(BridgeTest, CspDirectives) {
  EXPECT_EQ(ffi_engine_get_csp_directives(engine_.get(), {.url = "https://page.example/",
                                                          .hostname = "page.example",
                                                          .source_hostname = "page.example",
                                                          .request_type = "main_frame"}),
            "script-src 'none'");
  // With no matching $csp rule the result is an empty string.
  EXPECT_EQ(ffi_engine_get_csp_directives(engine_.get(), {.url = "https://other.example/",
                                                          .hostname = "other.example",
                                                          .source_hostname = "other.example",
                                                          .request_type = "main_frame"}),
            "");
}

TEST_F(BridgeTest, Tags) {
  // A rule with $tag stays inactive until its tag is enabled.
  EXPECT_FALSE(Matches("https://tagged.example/x").matched);
  engine_enable_tag(engine_.get(), "annoyances");
  EXPECT_TRUE(Matches("https://tagged.example/x").matched);
  engine_disable_tag(engine_.get(), "annoyances");
  EXPECT_FALSE(Matches("https://tagged.example/x").matched);
  // Replaces the whole set of tags with an empty one. The list still contains a tagged rule, yet
  // filters_tagged() is empty while no tag is in use.
  engine_use_tags(engine_.get(), std::vector<std::string>{});
  EXPECT_TRUE(engine_->blocker().filters_tagged().empty());
}

TEST_F(BridgeTest, RegexDebugInfoAndDiscard) {
  EXPECT_TRUE(Matches("https://x.example/ads/1.png", "image").matched);
  CompiledRegexReport report = ffi_engine_get_regex_debug_info(engine_.get());
  // Fatal on a mismatch, since the lines below index regex_data[0].
  ASSERT_EQ(report.regex_data.size(), 1u);
  EXPECT_EQ(report.compiled_regex_count, 1u);
  EXPECT_TRUE(report.regex_data[0].regex.has_value);
  // Copied out because report is overwritten after the discard.
  const uint64_t id = report.regex_data[0].id;
  const uint64_t uses = report.regex_data[0].usage_count;

  // Discarding drops the compiled expression but keeps its entry and usage count; the next match
  // compiles it again.
  engine_discard_regex(engine_.get(), id);
  report = ffi_engine_get_regex_debug_info(engine_.get());
  EXPECT_FALSE(report.regex_data[0].regex.has_value);
  EXPECT_EQ(report.regex_data[0].usage_count, uses);
  EXPECT_TRUE(Matches("https://x.example/ads/2.png", "image").matched);
  report = ffi_engine_get_regex_debug_info(engine_.get());
  // Counts compilations, not expressions held: one before the discard and one after it make 2,
  // although there is a single entry.
  EXPECT_EQ(report.compiled_regex_count, 2u);
  ffi_regex_debug_info_drop(std::move(report));

  // Zero interval: cleanup never discards.
  engine_set_regex_discard_policy(engine_.get(),
                                  RegexDiscardPolicy{std::chrono::seconds(0),
                                                     std::chrono::seconds(0)});
  EXPECT_TRUE(Matches("https://x.example/ads/3.png", "image").matched);
  EXPECT_TRUE(ffi_engine_get_regex_debug_info(engine_.get()).regex_data[0].regex.has_value);
}

TEST(BridgeEntryTest, FromFilterListEdgeCases) {
  EngineResult empty = ffi_engine_from_filter_list("");
  EXPECT_EQ(empty.result_kind, BridgeStatus::kSuccess);
  ASSERT_TRUE(empty.engine);
  EXPECT_TRUE(empty.engine->blocker().filters().empty());

  // The first line is a valid rule, but one bad sequence rejects the whole list: the engine
  // returned is usable and holds no filters.
  EngineResult invalid = ffi_engine_from_filter_list("||a.example^\n\xC3\x28");
  EXPECT_EQ(invalid.result_kind, BridgeStatus::kUtf8Error);
  // rfind() from position 0 is a prefix test, so the detail after the prefix may vary.
  EXPECT_EQ(invalid.error_message.rfind("utf-8 encoding error: ", 0), 0u);
  ASSERT_TRUE(invalid.engine);
  EXPECT_TRUE(invalid.engine->blocker().filters().empty());
  ffi_engine_drop(std::move(invalid.engine));

  EXPECT_EQ(filter_rejection_text(FilterRejection::kBadfilterUnsupported),
            "$badfilter cannot be added (unsupported)");
  EXPECT_EQ(bridge_json_error("x at line 1, column 2"), "json error: x at line 1, column 2");
}

TEST(BridgeEntryTest, ListMetadata) {
  ListHeader header = ffi_read_list_metadata(kList);
  EXPECT_EQ(header.title.value, "Bridge test list");
  EXPECT_TRUE(header.expires_hours.has_value);
  // Days are converted to hours: 2 * 24 = 48. A value given in hours, as below, is kept as it is.
  EXPECT_EQ(header.expires_hours.value, 48);
  EXPECT_FALSE(header.homepage.has_value);
  EXPECT_EQ(ffi_read_list_metadata("! Expires: 12 hours\n").expires_hours.value, 12);
  EXPECT_FALSE(ffi_read_list_metadata("! Title: x\n").expires_hours.has_value);
  ListHeader invalid = ffi_read_list_metadata("! Title: \xFF\n");
  // Text that is not UTF-8 yields a header with these fields absent, not a partly read title.
  EXPECT_FALSE(invalid.title.has_value || invalid.homepage.has_value ||
               invalid.expires_hours.has_value);
}

}  // namespace
}  // namespace adblock
