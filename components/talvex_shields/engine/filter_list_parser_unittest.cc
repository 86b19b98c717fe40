/*
 * Tests the list parser through ParseList, which runs one text with a recording sink in place of
 * the cosmetic module and returns filters, cosmetic lines, counters and metadata as plain values.
 * Tables cover the sorting of ad-block lines and the rewriting of hosts lines; further tests cover
 * order, line endings, options and an excerpt of real lists with fixed counts. Some tests call
 * parse_filters directly, where they need a collection without a sink or one that outlives a
 * single parse.
 */
#include "components/talvex_shields/engine/filter_list_parser.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/test_data_util.h"

namespace adblock {
namespace {

// Records the cosmetic lines it is given; accepts those that hold "##".
class RecordingSink : public CosmeticFilterSink {
 public:
  // The sink does not own `lines`, so the vector must outlive every AddLine call.
  explicit RecordingSink(std::vector<std::string>* lines) : lines_(lines) {}
  CosmeticLineOutcome AddLine(std::string_view line, bool debug,
                              uint8_t scriptlet_permission) override {
    lines_->emplace_back(line);
    last_permission = scriptlet_permission;
    // Lines such as "a.com#@#.ad" are recorded and still refused, so the recorded lines can
    // outnumber the parser's count of accepted ones.
    return line.find("##") != std::string_view::npos ? CosmeticLineOutcome::kAccepted
                                                     : CosmeticLineOutcome::kRefused;
  }
  size_t size() const override { return lines_->size(); }
  uint8_t last_permission = 0;

 private:
  std::vector<std::string>* lines_;
};

// The result of one parse, detached from the collection, so tests can compare it after the filters
// are gone.
struct Parsed {
  std::vector<std::string> network;  // pattern or hostname of each filter
  std::vector<std::string> cosmetic;
  ParseStats stats;
  ListMetadata metadata;
};

// `parsed` is declared before `collection`, so the vector the sink writes to outlives the sink.
Parsed ParseList(std::string_view text, LineParseOptions options = {}) {
  Parsed parsed;
  FilterCollection collection;
  collection.cosmetic = std::make_unique<RecordingSink>(&parsed.cosmetic);
  parsed.metadata = parse_filters(&collection, text, options, &parsed.stats);
  // A filter with a hostname is shown as "||" and that name, and a pattern it may also have is not
  // shown. Otherwise its first text stands for it, or an empty string if it has none.
  for (const NetworkFilter& filter : collection.network_filters) {
    parsed.network.push_back(filter.hostname ? "||" + std::string(*filter.hostname)
                             : filter.filter.texts.empty() ? std::string()
                                                           : std::string(filter.filter.texts[0]));
  }
  return parsed;
}

// A zero for `network` does not tell a line that was dropped from one that the network parser
// refused. The rows sit close to the rules' borders: "|" is dropped for being one byte long while
// "||" is parsed, and "[adblock" in lower case is no header. In "a.com#abcde#x" the second "#" is
// the sixth byte after the first, too far away for a cosmetic line.
TEST(FilterListParserTest, LineClassification) {
  const struct {
    const char* line;
    int network;   // filters that reached the network parser and parsed
    int cosmetic;  // lines given to the cosmetic hook
  } cases[] = {
      {"a", 0, 0},
      {"|", 0, 0},
      {"||", 1, 0},
      {"! comment", 0, 0},
      {"# comment", 0, 0},
      {"#\tcomment", 0, 0},
      {"#comment", 1, 0},
      {"##.ad", 0, 1},
      {"[Adblock Plus 2.0]", 0, 0},
      {"[adblock plus 2.0]", 1, 0},
      {"||example.com##.ad", 1, 0},
      {"@@|https://x##y", 1, 0},
      {"example.com##.ad", 0, 1},
      {"example.com#@#.ad", 0, 1},
      {"example.com#?#.ad", 0, 1},
      {"example.com#@?#.ad", 0, 1},
      {"example.com#$#x", 0, 1},
      {"example.com#%#x", 0, 1},
      {"a.com#abcde#x", 1, 0},
      {"example.com$$script[tag-content=x]", 0, 0},
      {"example.com$@$script", 1, 0},  // a network line: pattern "example.com$@"
      {"   ads.js   ", 1, 0},
      {"\xE3\x80\x80" "ads.js\xC2\xA0", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed parsed = ParseList(c.line);
    EXPECT_EQ(static_cast<int>(parsed.network.size()), c.network);
    EXPECT_EQ(static_cast<int>(parsed.cosmetic.size()), c.cosmetic);
  }
  // Counts alone would not show where a line is cut. Here only "$script" is taken off as options,
  // and since the two "$" are not adjacent the line is not an HTML filter.
  EXPECT_EQ(ParseList("example.com$@$script").network[0], "example.com$@");
  EXPECT_EQ(ParseList("   ads.js   ").network[0], "ads.js");
}

TEST(FilterListParserTest, OrderLineEndingsAndMetadataAnywhere) {
  std::string text = "! Title: Early\n";
  // Puts 3000 filters between the two metadata blocks. The homepage behind them must still be
  // found, while the second title must not replace the first.
  for (int i = 0; i < 3000; ++i) text += "/ad" + std::to_string(i) + "/\n";
  text += "! Title: Late\n! Homepage: https://h.example/\n";
  Parsed parsed = ParseList(text);
  EXPECT_EQ(parsed.metadata.title, std::string("Early"));
  EXPECT_EQ(parsed.metadata.homepage, std::string("https://h.example/"));
  ASSERT_EQ(parsed.network.size(), 3000u);
  EXPECT_EQ(parsed.network[0], "/ad0/");
  EXPECT_EQ(parsed.network[2999], "/ad2999/");

  Parsed lf = ParseList("a.com##.x\n||b.com^\n/c/\nd.com##.y\n");
  // Besides its CRLF endings this text lacks a final line ending, and the last line must come
  // through all the same.
  Parsed crlf = ParseList("a.com##.x\r\n||b.com^\r\n/c/\r\nd.com##.y");
  EXPECT_EQ(lf.network, crlf.network);
  EXPECT_EQ(lf.cosmetic, crlf.cosmetic);
  EXPECT_EQ(lf.cosmetic, (std::vector<std::string>{"a.com##.x", "d.com##.y"}));

  // Earlier content of the collection stays in front.
  FilterCollection collection;
  // The collection has no sink and is used for three parses in a row; the third gives it a
  // cosmetic line.
  parse_filters(&collection, "/first/", {});
  parse_filters(&collection, "/second/", {});
  ASSERT_EQ(collection.network_filters.size(), 2u);
  EXPECT_EQ(collection.network_filters[1].filter.texts[0], "/second/");
  // Without a cosmetic module, cosmetic lines are dropped and counted.
  ParseStats stats;
  parse_filters(&collection, "a.com##.x", {}, &stats);
  EXPECT_EQ(stats.cosmetic_without_module, 1u);
  // Empty text is valid input and yields no filters.
  EXPECT_TRUE(ParseList("").network.empty());
}

TEST(FilterListParserTest, WantedKindsAndPermission) {
  // The members are, in order, syntax, wanted kinds and scriptlet permission.
  LineParseOptions network_only{0, 1, 0};
  Parsed parsed = ParseList("example.com##.ad\n||a.com^\n", network_only);
  EXPECT_TRUE(parsed.cosmetic.empty());
  EXPECT_EQ(parsed.network.size(), 1u);
  // Values above 2 have no name in WantedKinds but must act like 2, since the option is a plain
  // byte.
  for (uint8_t cosmetic_only : {2, 3, 255}) {
    parsed = ParseList("example.com##.ad\n||a.com^\n", {0, cosmetic_only, 0});
    EXPECT_EQ(parsed.cosmetic.size(), 1u);
    EXPECT_TRUE(parsed.network.empty());
  }
  std::vector<std::string> lines;
  FilterCollection collection;
  auto sink = std::make_unique<RecordingSink>(&lines);
  // The collection takes ownership of the sink, so a plain pointer is kept to read it afterwards;
  // it is valid as long as `collection` lives.
  RecordingSink* raw = sink.get();
  collection.cosmetic = std::move(sink);
  parse_filters(&collection, "a.com##+js(x)", {0, 0, 5});
  // The permission byte must reach the sink unchanged.
  EXPECT_EQ(raw->last_permission, 5);
}

// Most rows differ from an accepted line in one detail. ".com" fails because its only dot is in
// front, while ".example.com" passes with its leading dot kept; "example.com." fails for the dot
// at its end. A port or a path also makes a host unusable.
TEST(FilterListParserTest, HostsSyntax) {
  LineParseOptions hosts{1, 0, 0};
  const struct {
    const char* line;
    const char* filter;  // nullptr: dropped
  } cases[] = {
      {"0.0.0.0 ads.example.com # tracker", "||ads.example.com"},
      {"127.0.0.1 localhost", nullptr},
      {"localhost", nullptr},
      {"0.0.0.0 a.com b.com", nullptr},
      {"ads.example.com", "||ads.example.com"},
      {"com", nullptr},
      {".com", nullptr},
      {"example.com.", nullptr},
      {".example.com", "||.example.com"},
      {"0.0.0.0 WWW.Example.COM", "||example.com"},
      {"0.0.0.0 www.www.a.com", "||a.com"},
      {"0.0.0.0 ex*ample.com", nullptr},
      {"ads.example.com:8080", nullptr},
      {"ads.example.com/x", nullptr},
      {"# comment", nullptr},
      {"! comment", nullptr},
      {"0.0.0.0\tB\xC3\x9C" "CHER.de", "||xn--bcher-kva.de"},
      // "#" starts a comment in a hosts file.
      {"example.com##.ad", "||example.com"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed parsed = ParseList(c.line, hosts);
    // Hosts syntax must not reach the sink, not even for "example.com##.ad", which is cut at its
    // first "#" and leaves "example.com".
    EXPECT_TRUE(parsed.cosmetic.empty());
    if (c.filter) {
      ASSERT_EQ(parsed.network.size(), 1u);
      EXPECT_EQ(parsed.network[0], c.filter);
    } else {
      EXPECT_TRUE(parsed.network.empty());
    }
  }
  // Hosts lines become bare host rules (documents included).
  FilterCollection collection;
  parse_filters(&collection, "0.0.0.0 ads.example.com", hosts);
  ASSERT_EQ(collection.network_filters.size(), 1u);
  EXPECT_TRUE(collection.network_filters[0].mask & mask::kTypeDocument);
  // A hosts file read with cosmetic-only options yields nothing, although the host itself is
  // usable.
  EXPECT_TRUE(ParseList("ads.example.com", {1, 2, 0}).network.empty());
}

// A committed excerpt of EasyList and EasyPrivacy (every 250th line of
// each, as the Debian package named in tools/setup.sh ships them, with
// company names in domains replaced by neutral ones) parses with these
// counts; a change in them is a change in what the parser accepts.
constexpr size_t kExcerptLines = 546;
// The counts belong together: 410 network, 96 cosmetic, 23 comment, 0 HTML and 17 refused lines
// make the 546 lines of the excerpt. A change to one of them has to be matched by another.
constexpr size_t kExcerptNetwork = 410;
constexpr size_t kExcerptCosmetic = 96;
constexpr size_t kExcerptComments = 23;
constexpr size_t kExcerptHtml = 0;
// By NetworkLineError kind; the 17 unsupported options are "popup" lines.
constexpr size_t kExcerptRefused[kNetworkLineErrorCount] = {17};

TEST(FilterListParserTest, RealListExcerptCounts) {
  std::ifstream file(base::test::SourceRoot() +
                     "/components/talvex_shields/engine/test/data/"
                     "easylist_easyprivacy_excerpt.txt");
  // Stops the test here, as an unreadable file would otherwise show up as a row of wrong counts.
  ASSERT_TRUE(file) << "missing excerpt";
  std::stringstream buffer;
  buffer << file.rdbuf();
  Parsed parsed = ParseList(buffer.str());
  const ParseStats& stats = parsed.stats;
  EXPECT_EQ(parsed.metadata.title, std::string("EasyList"));
  EXPECT_EQ(parsed.metadata.homepage, std::string("https://easylist.to/"));
  // 144 hours are six days.
  EXPECT_EQ(parsed.metadata.expires->hours(), 144u);
  EXPECT_EQ(stats.lines, kExcerptLines);
  EXPECT_EQ(stats.network_filters, kExcerptNetwork);
  // Counts the lines handed to the sink, accepted and refused alike, which is why it is not
  // compared with stats.cosmetic_filters.
  EXPECT_EQ(parsed.cosmetic.size(), kExcerptCosmetic);
  EXPECT_EQ(stats.comments, kExcerptComments);
  EXPECT_EQ(stats.html_filters, kExcerptHtml);
  // Only the first kind has an expected count; the other elements of the array are zero, so a
  // refusal of a new kind fails under its own name.
  for (size_t kind = 0; kind < kNetworkLineErrorCount; ++kind) {
    SCOPED_TRACE(network_line_error_name(static_cast<NetworkLineError>(kind)));
    EXPECT_EQ(stats.network_refused[kind], kExcerptRefused[kind]);
  }
  // Each line must land in exactly one counter. The counters for unwanted lines, for a lacking
  // module and for hosts files are left out because this parse uses the default options and has a
  // sink, so they stay zero.
  EXPECT_EQ(stats.lines, stats.network_filters + stats.cosmetic_filters +
                             stats.cosmetic_refused + stats.comments + stats.html_filters +
                             stats.network_refused_total());
}

}  // namespace
}  // namespace adblock
