#include "components/talvex_shields/engine/serialization/stored_token_keys.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/token_hash.h"

namespace adblock {
namespace {

// One rule per kind of key: a pattern token, two included domains, and a
// host token that is also an included domain of another rule.
constexpr const char* kKeyRules[] = {"/banner/*/img^", "$script,domain=a.example|b.example",
                                     "||localhost^", "/x$domain=localhost"};

NetworkFilterList ListOfKeyRules() {
  std::vector<NetworkFilter> filters;
  for (const char* line : kKeyRules) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kKeep);
    EXPECT_TRUE(result.ok()) << line;
    filters.push_back(std::move(result.filter()));
  }
  return NetworkFilterList(std::move(filters), ListOptimization::kOff);
}

// Each key with the sorted raw lines of its bucket.
std::map<uint64_t, std::vector<std::string>> LinesByKey(const StoredBuckets& buckets) {
  std::map<uint64_t, std::vector<std::string>> lines;
  for (size_t b = 0; b < buckets.size(); ++b) {
    std::vector<std::string>& bucket = lines[buckets.key(b)];
    for (const NetworkFilter& filter : buckets.filters(b)) bucket.push_back(*filter.raw_line());
    std::sort(bucket.begin(), bucket.end());
  }
  return lines;
}

using Lines = std::vector<std::string>;

// The stored form keys token buckets by the SeaHash of the token, as every
// writer of the format does; domain keys are SeaHash values already. The
// host token's bucket and the single-label domain's bucket meet under one
// stored key and are written as one bucket holding both rules.
TEST(StoredTokenKeysTest, WrittenTokenKeysAreTheSeaHashOfTheTokenText) {
  StoredBuckets stored = ListOfKeyRules().ToStoredBuckets();
  token_keys_to_stored_form(stored);
  const std::map<uint64_t, Lines> expected = {
      {seahash("banner"), {"/banner/*/img^"}},
      {seahash("a.example"), {"$script,domain=a.example|b.example"}},
      {seahash("b.example"), {"$script,domain=a.example|b.example"}},
      {seahash("localhost"), {"/x$domain=localhost", "||localhost^"}},
  };
  EXPECT_EQ(LinesByKey(stored), expected);
}

// Read back, each token bucket is under its token key, and the bucket that
// is both a token's and a domain's stays under the domain key as well, so
// the rules answer as the list they were written from.
TEST(StoredTokenKeysTest, ReadTokenKeysAreTheListsOwnAndSharedBucketsKeepBothKeys) {
  const NetworkFilterList original = ListOfKeyRules();
  StoredBuckets stored = original.ToStoredBuckets();
  token_keys_to_stored_form(stored);
  token_keys_from_stored_form(stored);
  const std::map<uint64_t, Lines> expected = {
      {token_hash("banner"), {"/banner/*/img^"}},
      {seahash("a.example"), {"$script,domain=a.example|b.example"}},
      {seahash("b.example"), {"$script,domain=a.example|b.example"}},
      {token_hash("localhost"), {"/x$domain=localhost", "||localhost^"}},
      {seahash("localhost"), {"/x$domain=localhost", "||localhost^"}},
  };
  EXPECT_EQ(LinesByKey(stored), expected);

  const NetworkFilterList read = NetworkFilterList::FromStoredBuckets(std::move(stored));
  struct Case {
    const char* url;
    const char* host;
    const char* source;
    const char* type;
    bool blocked;
  };
  const Case cases[] = {
      {"https://cdn.test/banner/a/img/x.png", "cdn.test", "news.test", "image", true},
      {"https://localhost/a.js", "localhost", "news.test", "script", true},
      {"https://cdn.test/x", "cdn.test", "localhost", "image", true},
      {"https://cdn.test/y.js", "cdn.test", "sub.a.example", "script", true},
      {"https://cdn.test/y.js", "cdn.test", "c.example", "script", false},
  };
  RegexManager regexes;
  const TagSet no_tags;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " from " + c.source);
    const Request request = request_new(c.url, c.host, c.source, c.type, Party::kThird);
    EXPECT_EQ(original.Check(request, request.UrlTokens(), no_tags, &regexes) != nullptr,
              c.blocked);
    EXPECT_EQ(read.Check(request, request.UrlTokens(), no_tags, &regexes) != nullptr, c.blocked);
  }
}

}  // namespace
}  // namespace adblock
