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

// The list finds a filter for `url` (of `host`) exactly when one of the
// filters of `lines` matches on its own: the tests made before a filter is
// read never hide one that matches.
void ExpectListFindsExactlyTheMatches(std::span<const char* const> lines,
                                      std::span<const std::string> urls) {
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
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const size_t authority = url.find("://") + 3;
    const std::string host = url.substr(authority, url.find('/', authority) - authority);
    const Request request = request_new(url, host, "site.example", "script", Party::kThird);
    url_tokens(request.url_lower, &tokens);
    bool any = false;
    for (const NetworkFilter& filter : filters) {
      any |= network_filter_matches(filter, request, &regexes);
    }
    EXPECT_EQ(list.Check(request, tokens, no_tags, &regexes) != nullptr, any);
  }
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
      "||shop.example.*/ad/", "||.tail.example.org",
  };
  const char* const kHosts[] = {
      "ads.example.com",    "www.ads.example.com", "ads.example.com.au", "bads.example.com",
      "tripadvisor.fr",     "www.tripadvisor.de",  "tripadvisor",        "mytripadvisor.fr",
      "yourlust.com",       "yourlust.community",  "cdn.example",        "a.cdn.example",
      "xcdn.example",       "track.example",       "backtrack.example",  "metrics.example",
      "metricsx.example",   "a..b",                "x.a..b.y",           "x.y.z",
      "one",                "one.example",         "shop.example.co.uk", "tail.example.org",
      "a.tail.example.org", "",                    "a.b.c.d.e.f.g.h.i.j.k.l.m.ads.example.com",
  };
  std::vector<std::string> urls;
  for (const char* host : kHosts) {
    for (const char* path : {"/", "/x", "/ad/banner", "/path"}) {
      urls.push_back(std::string("https://") + host + path);
    }
  }
  ExpectListFindsExactlyTheMatches(kLines, urls);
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

}  // namespace
}  // namespace adblock
