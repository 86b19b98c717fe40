#include "browser/zelko_domain.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko {
namespace {

TEST(ZelkoDomainTest, OnlySecureURLsOfTheTwoDomainsAndTheirSubdomainsMatch) {
  struct Case {
    const char* url;
    bool matches;
  } cases[] = {
      {"https://talvex.com/", true},
      {"https://talvex.com/path?q=1", true},
      {"https://updates.talvex.com/x", true},
      {"https://a.b.talvexsoftware.com/", true},
      {"https://talvexsoftware.com", true},
      {"http://talvex.com/", false},
      {"http://updates.talvex.com/", false},
      {"https://nottalvex.com/", false},
      {"https://talvex.com.evil.test/", false},
      {"wss://talvex.com/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.matches, IsZelkoDomain(GURL(c.url)));
  }
}

}  // namespace
}  // namespace zelko
