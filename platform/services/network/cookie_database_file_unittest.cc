/*
 * Writes cookies to a temporary directory and compares what is read back, then feeds the reader
 * files it must turn down. `now` is passed in throughout, so expiry is tested by shifting that
 * argument instead of waiting.
 */
#include "services/network/cookie_database_file.h"

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace network {
namespace {

// `line` must be one that Create accepts for `url`, as the result is dereferenced even after a
// failed expectation.
net::CanonicalCookie CookieFrom(const std::string& url, const std::string& line,
                                base::Time now) {
  std::optional<net::CanonicalCookie> cookie =
      net::CanonicalCookie::Create(GURL(url), line, now, std::nullopt);
  EXPECT_TRUE(cookie) << line;
  return *cookie;
}

// What a written cookie reads back as: every attribute the jar matches by,
// and the times, to the second.
TEST(CookieDatabaseFileTest, PersistentCookiesReadBackAsTheyWereSet) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The "Network" directory does not exist yet, so the write has to create it.
  const base::FilePath path = dir.GetPath().Append("Network").Append("Cookies");
  const base::Time now = base::Time::Now();
  // The rows cover a path defaulted from the URL ("/v4"), a domain cookie, a "__Host-" cookie with
  // its required attributes, and a cookie from plain http. The third lives 60 seconds, so it is
  // the one missing when the file is read 120 seconds later and three remain.
  const struct {
    const char* url;
    const char* line;
  } kCookies[] = {
      {"https://sb.test/v4/list", "host=1; Max-Age=3600"},
      {"https://a.sb.test/", "domain=2; Domain=sb.test; Path=/v4; Max-Age=7200; Secure"},
      {"https://sb.test/", "__Host-only=3; Path=/; Secure; HttpOnly; SameSite=Strict; Max-Age=60"},
      {"http://plain.test/", "lax=4; SameSite=Lax; Max-Age=600"},
  };
  std::vector<net::CanonicalCookie> cookies;
  for (const auto& c : kCookies) cookies.push_back(CookieFrom(c.url, c.line, now));
  // Not kept: a session cookie, and one that has already expired.
  cookies.push_back(CookieFrom("https://sb.test/", "session=5", now));
  // Created an hour ago with ten seconds to live, it ran out 59 minutes and 50 seconds before
  // `now`.
  cookies.push_back(CookieFrom("https://sb.test/", "old=6; Max-Age=10", now - base::Hours(1)));
  ASSERT_TRUE(WriteCookieDatabaseFile(path, cookies, now));

  // In the clear: the file names the values.
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(path, &text));
  EXPECT_NE(std::string::npos, text.find("domain=2"));
  EXPECT_EQ(std::string::npos, text.find("session=5"));

  const std::vector<net::CanonicalCookie> read = ReadCookieDatabaseFile(path, now);
  // Comparing by index below relies on two things: the kept cookies come first in `cookies`, and
  // writer and reader both preserve order.
  ASSERT_EQ(std::size(kCookies), read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(kCookies[i].line);
    const net::CanonicalCookie& was = cookies[i];
    const net::CanonicalCookie& is = read[i];
    EXPECT_EQ(was.Name(), is.Name());
    EXPECT_EQ(was.Value(), is.Value());
    EXPECT_EQ(was.Domain(), is.Domain());
    EXPECT_EQ(was.IsHostOnly(), is.IsHostOnly());
    EXPECT_EQ(was.Path(), is.Path());
    EXPECT_EQ(was.IsSecure(), is.IsSecure());
    EXPECT_EQ(was.IsHttpOnly(), is.IsHttpOnly());
    EXPECT_EQ(was.SameSite(), is.SameSite());
    EXPECT_EQ(was.CreationDate(), is.CreationDate());
    // The reader rounds the remaining time up: 3600 seconds become a Max-Age of 3601, one second
    // off and within the two allowed. Creation times are stored to the microsecond and must match
    // exactly.
    EXPECT_LE((is.ExpiryDate() - was.ExpiryDate()).magnitude(), base::Seconds(2));
  }

  // Read later, a cookie whose time has come is gone.
  EXPECT_EQ(3u, ReadCookieDatabaseFile(path, now + base::Seconds(120)).size());
}

TEST(CookieDatabaseFileTest, AMissingBrokenOrOversizedFileReadsAsNoCookies) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::Time now = base::Time::Now();
  EXPECT_TRUE(ReadCookieDatabaseFile(dir.GetPath().Append("none"), now).empty());
  // The files fail at different depths: no JSON at all, a "cookies" key that is not a list, then a
  // list of bad entries. Of those, 7 is not a dictionary, the second lacks its times, and the
  // third has a far-off expiry, so it gets as far as Create, which refuses a Domain foreign to its
  // URL.
  const struct {
    const char* name;
    std::string content;
  } kFiles[] = {
      {"garbage", "not json"},
      {"wrong-shape", R"({"cookies": 5})"},
      {"bad-entries",
       R"({"cookies": [7, {"url": "https://a.test/", "line": "x=1"},
           {"url": "https://a.test/", "line": "y=1; Domain=other.test", "creation": "1",
            "expiry": "99999999999999999"}]})"},
      {"oversized",
       R"({"cookies": [], "pad": ")" + std::string(kMaxCookieDatabaseFileBytes, 'x') + "\"}"},
  };
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    const base::FilePath path = dir.GetPath().Append(file.name);
    ASSERT_TRUE(base::WriteFile(path, file.content));
    EXPECT_TRUE(ReadCookieDatabaseFile(path, now).empty());
  }
}

}  // namespace
}  // namespace network
