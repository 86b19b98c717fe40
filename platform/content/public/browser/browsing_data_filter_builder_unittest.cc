/*
 * Checks the filter through its public methods: the same entries are built in both modes and run
 * against one table of URLs, then against bare hosts, and last come builders without entries. Many
 * cases are near misses, such as a subdomain or another scheme, since a filter that selects too
 * much would remove data meant to stay.
 */
#include "content/public/browser/browsing_data_filter_builder.h"

#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

using Mode = BrowsingDataFilterBuilder::Mode;

std::unique_ptr<BrowsingDataFilterBuilder> MakeFilter(Mode mode) {
  auto filter = BrowsingDataFilterBuilder::Create(mode);
  filter->AddRegisterableDomain("example.co.uk");
  filter->AddRegisterableDomain("127.0.0.1");
  filter->AddOrigin(url::Origin::Create(GURL("https://only.test/")));
  // Neither widens the filter: a host below a registrable domain and a
  // public suffix only stand for themselves.
  filter->AddRegisterableDomain("www.other.test");
  filter->AddRegisterableDomain("co.uk");
  filter->AddRegisterableDomain("not a host");
  return filter;
}

TEST(BrowsingDataFilterBuilderTest, DeleteModeSelectsTheListedSitesAndPreserveModeTheRest) {
  const struct {
    const char* url;
    bool listed;
  } cases[] = {
      {"https://example.co.uk/", true},
      {"http://www.example.co.uk:8080/a", true},
      {"https://EXAMPLE.co.uk/", true},
      {"https://example.com/", false},
      {"https://other.co.uk/", false},
      {"http://127.0.0.1:9000/", true},
      {"https://only.test/page", true},
      // The origin entry names one origin, not its scheme's or port's
      // neighbours.
      {"http://only.test/", false},
      {"https://sub.only.test/", false},
      {"https://www.other.test/", false},
      {"https://other.test/", false},
      {"data:text/html,x", false},
  };
  auto deleting = MakeFilter(Mode::kDelete);
  auto preserving = MakeFilter(Mode::kPreserve);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.listed, deleting->MatchesURL(GURL(c.url)));
    // The data: URL has an opaque origin and so is not listed, which means preserve mode must
    // select it.
    EXPECT_EQ(!c.listed, preserving->MatchesURL(GURL(c.url)));
  }
  // The copy is the same filter.
  auto copy = deleting->Copy();
  // A hit and a miss together show that the copy kept its mode and its domain entries: a
  // preserve-mode copy would give the reverse, an empty one would miss the first URL.
  EXPECT_TRUE(copy->MatchesURL(GURL("https://example.co.uk/")));
  EXPECT_FALSE(copy->MatchesURL(GURL("https://example.com/")));
}

TEST(BrowsingDataFilterBuilderTest, HostsMatchByDomainOrByAListedOriginsHost) {
  auto filter = MakeFilter(Mode::kDelete);
  EXPECT_TRUE(filter->MatchesHost("example.co.uk"));
  EXPECT_TRUE(filter->MatchesHost("a.b.example.co.uk"));
  EXPECT_TRUE(filter->MatchesHost("only.test"));
  // The entry for only.test is an origin, compared by its full host, so a subdomain is outside it,
  // unlike a.b.example.co.uk under a domain entry.
  EXPECT_FALSE(filter->MatchesHost("sub.only.test"));
  EXPECT_FALSE(filter->MatchesHost(""));
  EXPECT_FALSE(filter->MatchesHost("example.com"));
}

TEST(BrowsingDataFilterBuilderTest, EmptyFiltersMatchEverythingOrNothing) {
  auto everything = BrowsingDataFilterBuilder::Create(Mode::kPreserve);
  auto nothing = BrowsingDataFilterBuilder::Create(Mode::kDelete);
  EXPECT_TRUE(everything->MatchesAllOriginsAndDomains());
  EXPECT_FALSE(everything->MatchesNothing());
  EXPECT_TRUE(nothing->MatchesNothing());
  EXPECT_FALSE(nothing->MatchesAllOriginsAndDomains());
  EXPECT_TRUE(everything->MatchesURL(GURL("https://a.test/")));
  EXPECT_FALSE(nothing->MatchesURL(GURL("https://a.test/")));
  // An opaque origin adds nothing.
  nothing->AddOrigin(url::Origin());
  EXPECT_TRUE(nothing->MatchesNothing());
}

}  // namespace
}  // namespace content
