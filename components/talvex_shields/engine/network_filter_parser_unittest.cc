/*
 * Feeds single filter lines to parse_network_filter and checks the resulting NetworkFilter or
 * refusal kind. Two tables cover masks, patterns, hostnames and errors; the later tests look at
 * option values, copying and moving of the optional fields, lowercasing of expressions, identity
 * hashes and oversized or malformed input. Tests that need a parsed filter mostly go through the
 * Parse helper, while those that expect a refusal or a kept line call the parser directly.
 * Expected hashes are computed with seahash, so the tests pin down which text is hashed rather
 * than literal numbers.
 */
#include "components/talvex_shields/engine/network_filter_parser.h"

#include <string>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/seahash.h"

namespace adblock {
namespace {

using namespace mask;  // NOLINT: the bit names read as the table does

constexpr uint32_t kDefaults = kSchemeHttp | kSchemeHttps | kThirdParty | kFirstParty;
// The request types of a line that names none. kTypeDocument is not among them, which is why the
// rows that expect it add it separately.
constexpr uint32_t kAll = kAllNetworkTypes;

// Reports a refusal as a non-fatal failure and then hands back a default filter, so the calling
// test goes on without reading a filter the result does not hold.
NetworkFilter Parse(std::string_view line) {
  NetworkFilterResult result = parse_network_filter(line, LineRetention::kDrop);
  // error() may be called only on a refusal, since std::get throws on the other alternative; the
  // conditional keeps it from running for a parsed line.
  EXPECT_TRUE(result.ok()) << line << ": "
                           << (result.ok() ? "" : network_line_error_name(result.error()));
  return result.ok() ? result.filter() : NetworkFilter();
}

// One line and what must come out of it. The mask is compared as a whole, so a bit set in excess
// fails a row just as a missing one does.
struct MaskCase {
  const char* line;
  uint32_t mask;
  FilterPattern::Kind kind;
  const char* pattern;   // nullptr: Empty
  const char* hostname;  // nullptr: none
};

TEST(NetworkFilterParserTest, LineToMaskPatternAndHostname) {
  using K = FilterPattern::Kind;
  // How a "||" line is split, by example: in "||example.com^ads" the hostname stops at "^", and
  // the rest, "^ads", becomes a left-anchored pattern whose "^" sets kPatternWildcard. In
  // "||ads.example.com^$script" nothing follows the separator, so it turns into kRightAnchor and
  // the pattern is empty. In "||cdn*.example.com^" the hostname stops at "*", leaving "cdn" and
  // the pattern ".example.com^". Among the options, a negated type is taken out of the full set
  // even when the same line also names it, as "ads$script,~script" shows.
  const MaskCase cases[] = {
      {"ads", kDefaults | kAll, K::kSimple, "ads", nullptr},
      {"|https://ads.", kDefaults | kAll | kLeftAnchor, K::kSimple, "https://ads.", nullptr},
      {"ad.js|", kDefaults | kAll | kRightAnchor, K::kSimple, "ad.js", nullptr},
      {"/banner/*/img^", kDefaults | kAll | kPatternWildcard, K::kSimple, "/banner/*/img^",
       nullptr},
      {"/ads[0-9]/", kDefaults | kAll | kFullRegex, K::kSimple, "/ads[0-9]/", nullptr},
      {"||ads.example.com", kDefaults | kAll | kHostnameAnchor, K::kEmpty, nullptr,
       "ads.example.com"},
      // A bare host rule also blocks the page itself.
      {"||www.Ads.Example.COM^",
       kDefaults | kAll | kTypeDocument | kHostnameAnchor | kRightAnchor, K::kEmpty,
       nullptr, "ads.example.com"},
      {"||ads.example.com^$script", kDefaults | kTypeScript | kHostnameAnchor | kRightAnchor,
       K::kEmpty, nullptr, "ads.example.com"},
      // A trailing bar sets the right anchor but not the document default.
      {"||ads.example.com|", kDefaults | kAll | kHostnameAnchor | kRightAnchor, K::kEmpty,
       nullptr, "ads.example.com"},
      // The "www." test is case-sensitive and runs before lowercasing.
      {"||WWW.example.com^", kDefaults | kAll | kTypeDocument | kHostnameAnchor | kRightAnchor,
       K::kEmpty, nullptr, "www.example.com"},
      {"||example.com/ads/", kDefaults | kAll | kHostnameAnchor | kLeftAnchor, K::kSimple,
       "/ads/", "example.com"},
      {"||example.com^ads", kDefaults | kAll | kHostnameAnchor | kLeftAnchor | kPatternWildcard,
       K::kSimple, "^ads", "example.com"},
      {"||cdn*.example.com^",
       kDefaults | kAll | kHostnameAnchor | kHostnameWildcard | kPatternWildcard, K::kSimple,
       ".example.com^", "cdn"},
      {"||cdn*.example.com/x", kDefaults | kAll | kHostnameAnchor | kHostnameWildcard,
       K::kSimple, ".example.com/x", "cdn"},
      {"*", kDefaults | kAll | kPatternWildcard, K::kEmpty, nullptr, nullptr},
      {"@@", kDefaults | kAll | kException, K::kEmpty, nullptr, nullptr},
      {"|http://", kSchemeHttp | kThirdParty | kFirstParty | kAll, K::kEmpty, nullptr,
       nullptr},
      {"|https://", kSchemeHttps | kThirdParty | kFirstParty | kAll, K::kEmpty, nullptr,
       nullptr},
      {"|ws://", kThirdParty | kFirstParty | kAll, K::kEmpty, nullptr, nullptr},
      {"|ws://$websocket", kThirdParty | kFirstParty | kTypeWebsocket, K::kEmpty, nullptr,
       nullptr},
      {"|http*://", kDefaults | kAll | kPatternWildcard, K::kEmpty, nullptr, nullptr},
      {"|http://x", kDefaults | kAll | kLeftAnchor, K::kSimple, "http://x", nullptr},
      {"/", kDefaults | kAll, K::kSimple, "/", nullptr},
      {"ADS.JS", kDefaults | kAll, K::kSimple, "ads.js", nullptr},
      {"/Ads/$match-case", kDefaults | kAll | kFullRegex | kMatchCase, K::kSimple, "/Ads/",
       nullptr},
      {"ads$~script", kDefaults | (kAll & ~kTypeScript), K::kSimple, "ads", nullptr},
      {"ads$script,~script", kDefaults | (kAll & ~kTypeScript), K::kSimple, "ads", nullptr},
      {"ads$image,third-party", kSchemeHttp | kSchemeHttps | kThirdParty | kTypeImage,
       K::kSimple, "ads", nullptr},
      {"ads$~third-party", kSchemeHttp | kSchemeHttps | kFirstParty | kAll, K::kSimple, "ads",
       nullptr},
      {"ads$1p", kSchemeHttp | kSchemeHttps | kFirstParty | kAll, K::kSimple, "ads", nullptr},
      {"ads$~~3p", kSchemeHttp | kSchemeHttps | kFirstParty | kAll, K::kSimple, "ads",
       nullptr},
      {"ads$document", kDefaults | kTypeDocument, K::kSimple, "ads", nullptr},
      {"ads$important,badfilter", kDefaults | kAll | kImportant | kBadfilter, K::kSimple, "ads",
       nullptr},
      {"ads$redirect=noop.js", kDefaults | kAll | kRedirect | kRedirectBlocks, K::kSimple,
       "ads", nullptr},
      {"ads$redirect-rule=noop.js", kDefaults | kAll | kRedirect, K::kSimple, "ads", nullptr},
      {"ads$csp=script-src 'none'", kDefaults | kAll | kCsp | kTypeDocument, K::kSimple, "ads",
       nullptr},
      {"ads$~csp", kDefaults | kAll | kCsp | kTypeDocument, K::kSimple, "ads", nullptr},
      {"ads$removeparam=utm_source",
       kDefaults | kAll | kTypeDocument | kRemoveParam, K::kSimple, "ads", nullptr},
      {"ads$removeparam=x,script", kDefaults | kTypeScript | kRemoveParam, K::kSimple, "ads",
       nullptr},
      {"@@||example.com^$generichide",
       kDefaults | kAll | kTypeDocument | kException | kHostnameAnchor | kRightAnchor |
           kGenerichide,
       K::kEmpty, nullptr, "example.com"},
      {"||b\xC3\xBC" "cher.de^",
       kDefaults | kAll | kTypeDocument | kHostnameAnchor | kRightAnchor, K::kEmpty, nullptr,
       "xn--bcher-kva.de"},
  };
  for (const MaskCase& c : cases) {
    // Names the line in each failure message, as the checks below are shared by the whole table.
    SCOPED_TRACE(c.line);
    const NetworkFilter filter = Parse(c.line);
    // On a mismatch the XOR prints, in hex, just the bits that differ.
    EXPECT_EQ(filter.mask, c.mask) << std::hex << (filter.mask ^ c.mask);
    EXPECT_EQ(filter.filter.kind, c.kind);
    if (c.pattern) {
      // Fatal, because the next check indexes texts[0].
      ASSERT_EQ(filter.filter.texts.size(), 1u);
      EXPECT_EQ(filter.filter.texts[0], c.pattern);
    } else {
      EXPECT_TRUE(filter.filter.texts.empty());
    }
    if (c.hostname) {
      EXPECT_EQ(filter.hostname, std::string(c.hostname));
    } else {
      EXPECT_FALSE(filter.hostname);
    }
    // The id hashes the line as written, with options, anchors and letter case included, so
    // "ADS.JS" has another id than "ads.js" although both give the pattern "ads.js".
    EXPECT_EQ(filter.id, seahash(c.line));
    // Parse asks for kDrop, so no copy of the line may remain in the filter.
    EXPECT_FALSE(filter.raw_line());
  }
}

// Each row holds one refused line and its kind. Some rows have two faults and so fix the order of
// the checks, which must survive a reordering of the parser.
TEST(NetworkFilterParserTest, RefusalKinds) {
  using E = NetworkLineError;
  // In "/ads$/" the "$" starts the options even between slashes, leaving "/" as an unknown option
  // name. Option names are case-sensitive, so "Script" is refused, and so is the empty option in
  // "script,,image". "@@ads$removeparam=x,generichide" satisfies the generichide rule, being an
  // exception, and is refused for removeparam alone.
  const struct {
    const char* line;
    NetworkLineError error;
  } cases[] = {
      {"ads$", E::kUnsupportedOption},
      {"/ads$/", E::kUnsupportedOption},
      {"ads$Script", E::kUnsupportedOption},
      {"ads$script,,image", E::kUnsupportedOption},
      {"ads$all", E::kUnsupportedOption},
      {"ads$~badfilter", E::kBadfilterNegated},
      {"ads$~important", E::kImportantNegated},
      {"ads$~match-case", E::kMatchCaseNegated},
      {"ads$~tag=x", E::kTagNegated},
      {"ads$~redirect=x", E::kRedirectNegated},
      {"ads$redirect=", E::kRedirectValueEmpty},
      {"ads$redirect-rule", E::kRedirectValueEmpty},
      {"ads$~removeparam=x", E::kRemoveparamNegated},
      {"ads$removeparam", E::kRemoveparamValueEmpty},
      {"ads$removeparam=/x/", E::kRemoveparamValueInvalid},
      {"ads$removeparam=a.b", E::kRemoveparamValueInvalid},
      {"ads$removeparam=a*", E::kRemoveparamValueInvalid},
      {"@@ads$~generichide", E::kGenerichideNegated},
      {"ads$~document", E::kDocumentNegated},
      {"ads$csp=x,script", E::kCspWithResourceType},
      {"ads$csp=x,~script", E::kCspWithResourceType},
      {"ads$redirect=a,csp=b", E::kSeveralModifierOptions},
      {"ads$redirect=a,redirect=b", E::kSeveralModifierOptions},
      {"ads$match-case", E::kMatchCaseWithoutRegex},
      {"||xn--a\xC3\xA9--.com^", E::kHostnameNotConvertible},
      {"ads$generichide", E::kGenerichideWithoutException},
      {"@@ads$removeparam=x", E::kRemoveparamInException},
      {"@@ads$removeparam=x,generichide", E::kRemoveparamInException},
      // The first faulty option decides.
      {"ads$~important,Script", E::kImportantNegated},
      {"ads$Script,~important", E::kUnsupportedOption},
      // Collection checks come before the later ones.
      {"ads$csp=x,script,match-case", E::kCspWithResourceType},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    NetworkFilterResult result = parse_network_filter(c.line, LineRetention::kDrop);
    // Fatal, since error() on a parsed filter would throw.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error) << network_line_error_name(result.error());
  }
}

TEST(NetworkFilterParserTest, OptionValuesAndDomains) {
  // Covers repeated entries, a domain that is both included and excluded, and a repeated tag. The
  // second "a.com" adds nothing, "a.com" stays in both lists, and the last tag wins.
  NetworkFilter filter = Parse("ads$domain=b.com|~c.com|a.com|a.com|~a.com,tag=t1,tag=t2");
  ASSERT_TRUE(filter.opt_domains() && filter.opt_not_domains());
  std::vector<uint64_t> included = {seahash("a.com"), seahash("b.com")};
  // The lists are ordered by hash value, not by name, so the expected hashes are sorted as well.
  std::sort(included.begin(), included.end());
  EXPECT_EQ(*filter.opt_domains(), included);
  std::vector<uint64_t> excluded = {seahash("a.com"), seahash("c.com")};
  std::sort(excluded.begin(), excluded.end());
  EXPECT_EQ(*filter.opt_not_domains(), excluded);
  // The union is the OR of the list's hashes: a hash with a bit outside it cannot be in the list.
  EXPECT_EQ(*filter.opt_domains_union(), included[0] | included[1]);
  EXPECT_EQ(*filter.opt_not_domains_union(), excluded[0] | excluded[1]);
  EXPECT_EQ(filter.tag(), std::string("t2"));

  // An empty domain value is one included entry: the empty text.
  filter = Parse("ads$domain=");
  ASSERT_TRUE(filter.opt_domains());
  EXPECT_EQ(*filter.opt_domains(), std::vector<uint64_t>{seahash("")});
  EXPECT_FALSE(filter.opt_not_domains());

  // Only negated entries: no included list and no union for it.
  filter = Parse("ads$~domain=~x.com");
  // The "~" before the option name does not flip its entries: "~x.com" still ends up excluded.
  EXPECT_FALSE(filter.opt_domains());
  EXPECT_FALSE(filter.opt_domains_union());
  ASSERT_TRUE(filter.opt_not_domains());

  // A later domain option replaces only the lists it brings entries for.
  filter = Parse("ads$domain=a.com|~b.com,from=c.com");
  EXPECT_EQ(*filter.opt_domains(), std::vector<uint64_t>{seahash("c.com")});
  EXPECT_EQ(*filter.opt_not_domains(), std::vector<uint64_t>{seahash("b.com")});

  // An empty tag value is kept as an empty text, whereas csp without a value has no modifier value
  // at all.
  EXPECT_EQ(Parse("ads$tag=").tag(), std::string());
  EXPECT_EQ(Parse("ads$csp").modifier_value(), std::nullopt);
  // The parser keeps the ":5" suffix as part of the value.
  EXPECT_EQ(Parse("ads$redirect=noop.js:5").modifier_value(), std::string("noop.js:5"));
  EXPECT_EQ(Parse("ads$removeparam=utm_source-1").modifier_value(),
            std::string("utm_source-1"));
  // The options after the last "$" only.
  EXPECT_EQ(Parse("a$b$script").filter.texts[0], "a$b");
}

// The rarely set fields live in one box: a filter reads and compares the
// same whether its box was never made, made and left unset, or dropped.
TEST(NetworkFilterParserTest, RarelySetFieldsReadAndCompareAlikeBoxedOrNot) {
  const NetworkFilter plain = Parse("||a.example^");
  NetworkFilter boxed = plain;
  // The call alone makes the box, with nothing set in it; equality must not notice that.
  boxed.options();
  EXPECT_TRUE(boxed == plain);
  EXPECT_FALSE(boxed.tag() || boxed.opt_domains() || boxed.modifier_value());
  boxed.options().tag = "t";
  EXPECT_FALSE(boxed == plain);
  // The tag has to be unset first, because drop_unset_options keeps a box that still holds a
  // value.
  boxed.options().tag.reset();
  boxed.drop_unset_options();
  EXPECT_TRUE(boxed == plain);

  // A copy owns its options; dropping unset ones keeps what is set.
  const NetworkFilter with = Parse("ads$domain=a.com,redirect=noop.js");
  NetworkFilter copy = with;
  // Writing through the copy must leave the source alone, which would fail if both shared one box.
  copy.options().modifier_value = std::string("other");
  EXPECT_EQ(with.modifier_value(), std::string("noop.js"));
  copy.drop_unset_options();
  EXPECT_EQ(copy.modifier_value(), std::string("other"));
  EXPECT_EQ(copy.opt_domains(), with.opt_domains());

  // Whether there are options is kept beside the record's first fields:
  // it follows the box through copies, moves and drops, and a filter moved
  // from reads as one without options.
  EXPECT_FALSE(plain.has_options());
  EXPECT_TRUE(with.has_options());
  // Not const, since std::move on a const filter would copy it and leave nothing to observe in the
  // source.
  NetworkFilter moved_from = with;
  const NetworkFilter moved = std::move(moved_from);
  EXPECT_EQ(moved.modifier_value(), std::string("noop.js"));
  EXPECT_FALSE(moved_from.modifier_value() || moved_from.opt_domains());
  NetworkFilter assigned = plain;
  assigned = moved;
  EXPECT_TRUE(assigned.has_options());
  EXPECT_TRUE(assigned == with);
  // Assigning a filter without options over one that has them must clear both the box and the
  // flag; a stale flag would claim options that are gone.
  assigned = plain;
  EXPECT_FALSE(assigned.has_options());
  EXPECT_FALSE(assigned.modifier_value());
  boxed.options();
  boxed.drop_unset_options();
  EXPECT_FALSE(boxed.has_options());
}

// Lowercasing keeps the meaning of an expression: escape and property
// names stay as written, literals and ranges are lowercased.
TEST(NetworkFilterParserTest, ExpressionsKeepTheirEscapes) {
  // Plain lowercasing would turn "\D", any non-digit, into "\d", a digit, and so invert the
  // expression; the same holds for \W, \S, \B and \P.
  EXPECT_EQ(Parse("/AD\\D+\\W\\S\\B\\P{Lu}[A-Z]X/").filter.texts[0],
            "/ad\\D+\\W\\S\\B\\P{Lu}[a-z]x/");
  // The expression is /A\\D/: the two backslashes form one escape, so the D after them is a
  // literal and is lowercased.
  EXPECT_EQ(Parse("/A\\\\D/").filter.texts[0], "/a\\\\d/");  // an escaped backslash
  // Without the enclosing slashes the backslash has no special role and the whole text is
  // lowercased.
  EXPECT_EQ(Parse("AD\\D").filter.texts[0], "ad\\d");  // not an expression
}

TEST(NetworkFilterParserTest, LineRetentionAndIdentity) {
  NetworkFilterResult kept = parse_network_filter("@@||a.com^$script", LineRetention::kKeep);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept.filter().raw_line(), std::string("@@||a.com^$script"));
  // The debug text is the kept line, or just the type's name when the line was dropped.
  EXPECT_EQ(network_filter_debug_fmt(kept.filter()), "@@||a.com^$script");
  EXPECT_EQ(network_filter_debug_fmt(Parse("@@||a.com^$script")), "NetworkFilter");

  // A badfilter names the same filter once its bit is cleared, whatever the
  // order of the domain entries.
  const NetworkFilter plain = Parse("ads$domain=a.com|b.com");
  const NetworkFilter bad = Parse("ads$domain=b.com|a.com,badfilter");
  // The badfilter bit must be masked out first, as the mask goes into the identity. The domain
  // order does not matter because the lists are sorted hashes.
  EXPECT_EQ(network_filter_identity(plain, plain.mask),
            network_filter_identity(bad, bad.mask & ~kBadfilter));
  // An option that changes the mask makes another filter, so this badfilter line does not name the
  // important one.
  const NetworkFilter important = Parse("ads$domain=a.com|b.com,important");
  EXPECT_NE(network_filter_identity(important, important.mask),
            network_filter_identity(bad, bad.mask & ~kBadfilter));
  // The first mixing step: 5408 * 33 = 178464.
  EXPECT_EQ(filter_identity_hash(std::nullopt, 7, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt),
            178464u ^ 7u);
}

TEST(NetworkFilterParserTest, HostileLinesAreRefusedOrParsedWithoutCrashing) {
  const std::string long_line(100 * 1024, 'a');
  EXPECT_TRUE(parse_network_filter(long_line, LineRetention::kDrop).ok());
  // Each comma delimits an empty option, and the first of them already refuses the line.
  const std::string long_options = "ads$" + std::string(100 * 1024, ',');
  EXPECT_EQ(parse_network_filter(long_options, LineRetention::kDrop).error(),
            NetworkLineError::kUnsupportedOption);
  // A run of UTF-8 lead bytes with no continuation bytes, hence not valid text. The outcome is
  // left open; the call just has to return.
  const std::string long_host = "||" + std::string(70000, '\xC3') + "^";
  (void)parse_network_filter(long_host, LineRetention::kDrop);  // must not crash
  // Unbalanced groups are no parse error: the line is accepted with its expression text as it
  // stands.
  EXPECT_TRUE(parse_network_filter("/((((((((((a/", LineRetention::kDrop).ok());
  EXPECT_TRUE(parse_network_filter("[[[[]]", LineRetention::kDrop).ok());
}

TEST(NetworkFilterTest, HostnameSuffixHashes) {
  const std::string host = "a.b.example.com";
  // The last argument is the offset where the domain starts: 4 skips "a.b.", so the hashes run
  // from "example.com" outwards, one label at a time, to the full host. With offset 0 the domain
  // is the whole host and gives a single hash.
  EXPECT_EQ(hostname_suffix_hashes(host, host.size(), 4),
            (std::vector<uint64_t>{seahash("example.com"), seahash("b.example.com"),
                                   seahash("a.b.example.com")}));
  EXPECT_EQ(hostname_suffix_hashes(host, host.size(), 0),
            std::vector<uint64_t>{seahash(host)});
  EXPECT_EQ(hostname_suffix_hashes("localhost", 9, 0),
            std::vector<uint64_t>{seahash("localhost")});
  // A zero end offset means no host, and so no hashes.
  EXPECT_TRUE(hostname_suffix_hashes("x", 0, 0).empty());
  // No hashes yield no list instead of an empty one. Duplicates survive the sort, so the single
  // "a.com" expected from the domain option above is not this function's doing.
  EXPECT_FALSE(sorted_hash_list({}));
  EXPECT_EQ(*sorted_hash_list({3, 1, 2, 1}), (std::vector<uint64_t>{1, 1, 2, 3}));
}

}  // namespace
}  // namespace adblock
