#include "components/talvex_shields/engine/network_filter_list.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/network_filter_matcher.h"
#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/token_hash.h"
#include "components/talvex_shields/engine/tokenizer.h"

namespace adblock {
namespace {

NetworkFilter FilterWithId(uint64_t id) {
  NetworkFilter filter;
  filter.id = id;
  filter.filter = FilterPattern::Empty();
  return filter;
}

std::vector<uint64_t> IdsOf(std::span<const NetworkFilter> filters) {
  std::vector<uint64_t> ids;
  for (const NetworkFilter& filter : filters) ids.push_back(filter.id);
  return ids;
}

std::vector<uint64_t> IdsOf(const std::vector<const NetworkFilter*>& filters) {
  std::vector<uint64_t> ids;
  for (const NetworkFilter* filter : filters) ids.push_back(filter->id);
  return ids;
}

std::vector<uint64_t> VisitedIds(const NetworkFilterList& list) {
  std::vector<uint64_t> ids;
  list.ForEachFilter(
      [](const NetworkFilter& filter, void* out) {
        static_cast<std::vector<uint64_t>*>(out)->push_back(filter.id);
      },
      &ids);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Buckets that cross the end of a block, and one larger than a block, keep
// their filters in order and every filter written earlier keeps its address.
TEST(StoredBucketsTest, FiltersStayPutAcrossBlocks) {
  StoredBuckets stored;
  uint64_t id = 1;
  stored.StartBucket(100);
  stored.AppendFilter() = FilterWithId(id++);
  const NetworkFilter* first = &stored.filters(0)[0];
  // Single-filter buckets up to just short of a block, then a bucket that
  // has to move to the next block, then one of 3000 filters.
  for (uint64_t key = 101; key < 101 + 1020; ++key) {
    stored.StartBucket(key);
    stored.AppendFilter() = FilterWithId(id++);
  }
  stored.StartBucket(5000);
  for (int i = 0; i < 10; ++i) stored.AppendFilter() = FilterWithId(id++);
  stored.StartBucket(6000);
  for (int i = 0; i < 3000; ++i) stored.AppendFilter() = FilterWithId(id++);

  ASSERT_EQ(stored.size(), 1023u);
  EXPECT_EQ(&stored.filters(0)[0], first);
  EXPECT_EQ(stored.filters(0)[0].id, 1u);
  EXPECT_EQ(stored.filters(1020)[0].id, 1021u);
  std::vector<uint64_t> expected;
  for (uint64_t i = 1022; i < 1032; ++i) expected.push_back(i);
  EXPECT_EQ(IdsOf(stored.filters(1021)), expected);
  ASSERT_EQ(stored.filters(1022).size(), 3000u);
  EXPECT_EQ(stored.filters(1022).front().id, 1032u);
  EXPECT_EQ(stored.filters(1022).back().id, 4031u);

  // The list takes every filter over, each once.
  const NetworkFilterList list = NetworkFilterList::FromStoredBuckets(std::move(stored));
  EXPECT_EQ(list.bucket_count(), 1023u);
  EXPECT_EQ(VisitedIds(list).size(), 4031u);
  EXPECT_EQ(IdsOf(list.BucketForTesting(5000)), expected);
  EXPECT_EQ(list.BucketForTesting(6000).size(), 3000u);
}

TEST(StoredBucketsTest, LaterBucketReplacesARepeatedKey) {
  StoredBuckets stored;
  const NetworkFilter a[] = {FilterWithId(1), FilterWithId(2)};
  const NetworkFilter b[] = {FilterWithId(3)};
  const NetworkFilter c[] = {FilterWithId(4)};
  stored.Add(7, a);
  stored.Add(0, b);  // The fallback bucket.
  stored.Add(7, c);
  stored.DropRepeatedKeys();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.key(0), 0u);
  EXPECT_EQ(stored.key(1), 7u);
  EXPECT_EQ(IdsOf(stored.filters(1)), std::vector<uint64_t>{4});

  const NetworkFilterList list = NetworkFilterList::FromStoredBuckets(std::move(stored));
  // The replaced bucket's filters belong to no bucket and are not visited.
  EXPECT_EQ(VisitedIds(list), (std::vector<uint64_t>{3, 4}));
  EXPECT_EQ(IdsOf(list.BucketForTesting(7)), std::vector<uint64_t>{4});
  EXPECT_EQ(IdsOf(list.BucketForTesting(0)), std::vector<uint64_t>{3});
  // And back to stored buckets, as copies.
  const StoredBuckets again = list.ToStoredBuckets();
  EXPECT_EQ(again.size(), 2u);
}

// A bucket with no filters, first or after a full block, is a valid run.
TEST(StoredBucketsTest, EmptyBuckets) {
  StoredBuckets stored;
  stored.StartBucket(1);
  for (uint64_t key = 2; key < 2 + 1024; ++key) {
    stored.StartBucket(key);
    stored.AppendFilter() = FilterWithId(key);
  }
  stored.StartBucket(9999);  // The block is full here.
  stored.StartBucket(10000);
  stored.AppendFilter() = FilterWithId(10000);
  EXPECT_TRUE(stored.filters(0).empty());
  EXPECT_TRUE(stored.filters(1025).empty());
  EXPECT_EQ(IdsOf(stored.filters(1026)), std::vector<uint64_t>{10000});
  const NetworkFilterList list = NetworkFilterList::FromStoredBuckets(std::move(stored));
  EXPECT_EQ(list.bucket_count(), 1027u);
  EXPECT_TRUE(list.BucketForTesting(1).empty());
  EXPECT_EQ(VisitedIds(list).size(), 1025u);
}

// A filter held by two buckets is one filter of the list.
TEST(NetworkFilterListTest, SharedFilterIsOwnedOnce) {
  auto shared = std::make_shared<NetworkFilter>(FilterWithId(1));
  std::vector<NetworkFilterList::Bucket> buckets;
  buckets.emplace_back(5, std::vector<SharedFilter>{
                              shared, std::make_shared<NetworkFilter>(FilterWithId(2))});
  buckets.emplace_back(6, std::vector<SharedFilter>{shared});
  shared.reset();
  const NetworkFilterList list = NetworkFilterList::FromBuckets(std::move(buckets));
  EXPECT_EQ(VisitedIds(list), (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(IdsOf(list.BucketForTesting(5)), (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(IdsOf(list.BucketForTesting(6)), std::vector<uint64_t>{1});
}

// A list's filters and their pooled texts live as long as anyone holds
// them: the buckets taken from a list outlive it, and make a list again
// that holds the same filters, each once.
TEST(NetworkFilterListTest, BucketsTakenFromAListOutliveIt) {
  const char* const lines[] = {"||a.example^", "||b.example/banner/", "ads$domain=c.example",
                               "/pixel.gif|", "/tracker.js|"};
  std::vector<NetworkFilter> filters;
  for (const char* line : lines) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kKeep);
    ASSERT_TRUE(result.ok()) << line;
    filters.push_back(std::move(result.filter()));
  }
  std::vector<NetworkFilterList::Bucket> buckets;
  std::vector<uint64_t> ids;
  {
    const NetworkFilterList list(std::move(filters), ListOptimization::kOn);
    buckets = list.Buckets();
    ids = VisitedIds(list);
  }
  std::vector<std::string> hosts;
  for (const auto& [key, bucket] : buckets) {
    for (const SharedFilter& filter : bucket) {
      if (filter->hostname) hosts.emplace_back(*filter->hostname);
    }
  }
  std::sort(hosts.begin(), hosts.end());
  EXPECT_EQ(hosts, (std::vector<std::string>{"a.example", "b.example"}));
  const NetworkFilterList again = NetworkFilterList::FromBuckets(std::move(buckets));
  EXPECT_EQ(VisitedIds(again), ids);
}

// The list finds a filter for `url` (of `host`) exactly when one of the
// filters of `lines` matches on its own: the tests made before a filter is
// read never hide one that matches.
struct UrlAndHost {
  std::string url;
  std::string host;
};

void ExpectListFindsExactlyTheMatches(std::span<const char* const> lines,
                                      std::span<const UrlAndHost> requests) {
  std::vector<NetworkFilter> filters;
  for (const char* line : lines) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kKeep);
    ASSERT_TRUE(result.ok()) << line;
    filters.push_back(std::move(result.filter()));
  }
  std::vector<NetworkFilter> copies;
  for (const NetworkFilter& filter : filters) copies.push_back(network_filter_copy(filter));
  const NetworkFilterList list(std::move(copies), ListOptimization::kOn);
  RegexManager regexes;
  const TagSet no_tags;
  std::vector<uint64_t> tokens;
  for (const auto& [url, host] : requests) {
    SCOPED_TRACE(url + " " + host);
    const Request request = request_new(url, host, "site.example", "script", Party::kThird);
    url_tokens(request.url_lower, &tokens);
    bool any = false;
    for (const NetworkFilter& filter : filters) {
      any |= network_filter_matches(filter, request, &regexes);
    }
    EXPECT_EQ(list.Check(request, RequestTokens::FromUrlTokens(tokens), no_tags, &regexes) !=
                  nullptr,
              any);
  }
}

// The same for requests whose host is the URL's.
void ExpectListFindsExactlyTheMatches(std::span<const char* const> lines,
                                      std::span<const std::string> urls) {
  std::vector<UrlAndHost> requests;
  for (const std::string& url : urls) {
    const size_t authority = url.find("://") + 3;
    requests.push_back({url, url.substr(authority, url.find('/', authority) - authority)});
  }
  ExpectListFindsExactlyTheMatches(lines, requests);
}

// Host-anchored filters are tested on their host's whole labels: hosts of
// every shape (open at the end, ending or starting with a dot, one label,
// empty labels) against request hosts that hold them at every place or
// nearly hold them.
TEST(NetworkFilterListTest, HostTestsNeverHideAMatchingFilter) {
  const char* const kLines[] = {
      "||ads.example.com^",   "||tripadvisor.*^",    "||yourlust.com*/x",
      "||.cdn.example^",      "||track.",            "||metrics*",
      "||a..b^",              "||x.y.z/path",        "||one^$third-party",
      "||shop.example.*/ad/", "||.tail.example.org", "||cdn.tracker*/x",
      "||0.0.0.0^",  // no token: in the bucket every request visits
  };
  const char* const kHosts[] = {
      "ads.example.com",    "www.ads.example.com", "ads.example.com.au", "bads.example.com",
      "tripadvisor.fr",     "www.tripadvisor.de",  "tripadvisor",        "mytripadvisor.fr",
      "yourlust.com",       "yourlust.community",  "cdn.example",        "a.cdn.example",
      "xcdn.example",       "track.example",       "backtrack.example",  "metrics.example",
      "metricsx.example",   "a..b",                "x.a..b.y",           "x.y.z",
      "one",                "one.example",         "shop.example.co.uk", "tail.example.org",
      "a.tail.example.org", "",                    "a.b.c.d.e.f.g.h.i.j.k.l.m.ads.example.com",
      "cdn.trackers.example", "cdn.tracker.example", "xcdn.tracker.example", "a.cdn.tracker",
      "0.0.0.0", "10.0.0.0.1",
  };
  std::vector<std::string> urls;
  for (const char* host : kHosts) {
    for (const char* path : {"/", "/x", "/ad/banner", "/path"}) {
      urls.push_back(std::string("https://") + host + path);
    }
  }
  ExpectListFindsExactlyTheMatches(kLines, urls);
  // Hosts the URL does not show (a caller's own host name): the buckets are
  // reached by the host's labels as path segments, but the host names' byte
  // pairs that hold a dot are not in the URL.
  std::vector<UrlAndHost> elsewhere;
  for (const char* host : kHosts) {
    std::string segments(host);
    std::replace(segments.begin(), segments.end(), '.', '/');
    for (const char* path : {"/", "/x", "/ad/banner"}) {
      elsewhere.push_back({"https://192.0.2.1/" + segments + path, host});
    }
  }
  ExpectListFindsExactlyTheMatches(kLines, elsewhere);
}

// Texts anchored at the start, the end or both are tested on their byte
// pairs too, alone and merged with others of the same anchors.
TEST(NetworkFilterListTest, PairTestsOfAnchoredTextsNeverHideAMatchingFilter) {
  const char* const kLines[] = {
      "|https://a.example/x", ".com/b.js|",   "|http://x.com/y|", "/pixel.gif|",
      "/beacon.gif|",         "|https://b.example/track", "|wss://", "q|",
  };
  const std::vector<std::string> urls = {
      "https://a.example/x",        "https://a.example/xyz",  "https://a.example/",
      "https://cdn.com/b.js",       "https://cdn.com/b.jsx",  "https://cdn.org/b.js",
      "http://x.com/y",             "http://x.com/y/",        "https://x.com/y",
      "https://t.example/pixel.gif", "https://t.example/beacon.gif",
      "https://t.example/beacon.gif?x", "https://b.example/track/1", "wss://a.example/",
      "https://q.example/q",        "https://q.example/Q",
  };
  ExpectListFindsExactlyTheMatches(kLines, urls);
}


// A filter that carries the badfilter option matches nothing, whatever
// its bucket and test: plain, anchored, host-anchored, expression and
// token-less ones, beside filters that do match.
TEST(NetworkFilterListTest, BadfilterEntriesAdmitNothing) {
  const char* const kLines[] = {
      "/ad/banner$badfilter", "||ads.example^$badfilter", "/x.js$script,badfilter",
      "/track/*/pixel$badfilter", "|https://$third-party,badfilter", "$script,badfilter",
      "||ads.example/ok^", "/y.js$script",
  };
  const std::vector<std::string> urls = {
      "https://ads.example/ad/banner", "https://ads.example/x.js", "https://t.example/track/1/pixel",
      "https://ads.example/ok/", "https://cdn.example/y.js", "https://cdn.example/z.css",
  };
  ExpectListFindsExactlyTheMatches(kLines, urls);
}

// Plain texts of one key and one mask merge into one filter of many
// alternatives; only those whose pairs pass are searched, so each one,
// early, late, or past the 64 that a word of candidates holds, must still be
// found, alone or beside alternatives that pass their pairs and fail.
TEST(NetworkFilterListTest, MergedAlternativesAreFoundAtEveryPlace) {
  std::vector<std::string> lines;
  for (int i = 0; i < 70; ++i) lines.push_back("/sharedkey/x" + std::to_string(i) + "y");
  std::vector<const char*> line_texts;
  for (const std::string& line : lines) line_texts.push_back(line.c_str());
  std::vector<std::string> urls;
  for (int i : {0, 1, 9, 31, 62, 63, 64, 65, 69, 70, 700}) {
    urls.push_back("https://a.example/sharedkey/x" + std::to_string(i) + "y");
    // The pairs of several alternatives pass ("x1", "y", "6"...), none is there.
    urls.push_back("https://a.example/sharedkey/x" + std::to_string(i) + "z/x6y1");
  }
  urls.push_back("https://a.example/sharedkey/");
  urls.push_back("https://a.example/x63y/sharedkey/x64");
  ExpectListFindsExactlyTheMatches(line_texts, urls);
}


// Plain texts and the literals of expressions are also tested on the tokens
// they bound: wherever they lie in a URL, and in URLs whose tokens are more
// than a list keeps, a text that is there is never turned away.
TEST(NetworkFilterListTest, TokenTestsNeverHideAMatchingFilter) {
  const char* const kLines[] = {
      // Plain texts.
      "/wp-content/ads/x", "-assets/ads.", "/stats.wp.com/x", "/api/v2/track?",
      "|https://cdn.example/lib/ads/", ".com/b.js|", "/x%20y/ads/1", "/ads/x.",
      "/rarekey/aaaa/bbbb/cccc/x", "/wp-content/plugins/pixel/x", "/wp-content/tracking/x",
      "ads-banner/", "/caf\u00e9x/banner/x",
      // Expressions.
      "/wp-content/ads/", "/(ads|track)\\/pixel\\.gif/", "/banner/*/img/ad.", "^promo^banner^",
  };
  std::string long_path;
  // With "https" and "example", 126 tokens: "rarekey" is the last one the
  // list keeps, the three after it are past its end.
  for (int i = 0; i < 124; ++i) long_path += "t" + std::to_string(i) + "/";
  const std::vector<std::string> urls = {
      "https://a.example/wp-content/uploads/ads.js",
      "https://a.example/wp-content/ads/x",
      "https://a.example/WP-Content/Ads/X",
      "https://a.example/wp-content/adsx/",
      "https://a.example/x-assets/ads.js",
      "https://a.example/assets/ads.js",
      "https://s.example/stats.wp.com/x",
      "https://stats.wp.com/x",
      "https://a.example/api/v2/track?x=1",
      "https://a.example/api/v3/track?x=1",
      "https://cdn.example/lib/ads/1.js",
      "https://cdn.example/lib/ad/1.js",
      "https://x.com/b.js",
      "https://a.example/banner/1/img/ad.png",
      "https://a.example/banner/img/ad.png",
      "https://a.example/x%20y/ads/1",
      "https://a.example/x%2y/ads/1",
      "https://a.example/ads/x.png",
      "https://a.example/" + long_path + "rarekey/aaaa/bbbb/cccc/x",
      "https://a.example/" + long_path + "rarekey/aaaa/bbbb/dddd/",
      "https://a.example/wp-content/plugins/pixel/x.gif",
      "https://a.example/wp-content/tracking/x.gif",
      "https://a.example/track/pixel.gif",
      "https://a.example/promo/banner/",
      "https://a.example/promo/banners/",
      // The text's first token is only the end of the URL's.
      "https://a.example/myads-banner/",
      "https://a.example/ads-banner/",
      // A run of ASCII token bytes beside one that is not ASCII is part of a
      // longer token.
      "https://a.example/caf\u00e9x/banner/x",
      "https://a.example/caf/banner/x",
  };
  ExpectListFindsExactlyTheMatches(kLines, urls);
}

// The token set holds every token of the URL it was made from, and passes
// everything when the URL had more tokens than the list keeps.
TEST(NetworkFilterListTest, RequestTokensHoldEveryTokenOfTheUrl) {
  std::vector<uint64_t> tokens;
  const std::string url = "https://cdn.example.com/lib/v2/ads-track_x%20y.js?utm=1";
  url_tokens(url, &tokens);
  const RequestTokens set = RequestTokens::FromUrlTokens(tokens);
  for (const char* token : {"https", "cdn", "example", "com", "lib", "v2", "ads", "track",
                            "x%20y", "js", "utm"}) {
    EXPECT_TRUE(set.MayHold(RequestTokens::PositionOf(token_hash(token)))) << token;
  }
  // Those eleven, and at most the fallback key's position besides.
  int held = 0;
  for (unsigned position = 0; position < 256; ++position) held += set.MayHold(position);
  EXPECT_LE(held, 12);

  std::string long_url = "https://a.example/";
  for (int i = 0; i < 200; ++i) long_url += "t" + std::to_string(i) + "/";
  url_tokens(long_url, &tokens);
  const RequestTokens cut = RequestTokens::FromUrlTokens(tokens);
  for (unsigned position = 0; position < 256; ++position) EXPECT_TRUE(cut.MayHold(position));
}

}  // namespace
}  // namespace adblock
