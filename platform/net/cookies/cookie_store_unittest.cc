/*
 * Tests the cookie store mostly from the outside: lines go in through SetCookieFromLine and the
 * resulting Cookie header is compared as a string. Two tests are driven by JSON files, one holding
 * whole set-and-send exchanges and one holding dates for the expiry parser. The others use lines
 * written here for refusal, sending rules and eviction. Where order or age matters a test clock is
 * moved by hand, so that creation and access times are distinct and no test has to wait.
 */
#include "net/cookies/cookie_store.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/stringprintf.h"
#include "base/test/simple_test_clock.h"
#include "base/test/test_data_util.h"
#include "gtest/gtest.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_util.h"
#include "net/cookies/parsed_cookie.h"

namespace net {
namespace {

base::Value ReadTestData(const std::string& name) {
  std::string text;
  const base::FilePath path = base::FilePath(base::test::SourceRoot())
                                  .Append("platform/net/cookies/testdata")
                                  .Append(name);
  // A helper that returns a value cannot use ASSERT, so failures are only recorded here. An
  // unreadable file or bad JSON comes back as a value that is not a list, and the callers stop at
  // their own ASSERT on that.
  EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
  std::optional<base::Value> value = base::JSONReader::Read(text);
  EXPECT_TRUE(value && value->is_list()) << name;
  return value ? std::move(*value) : base::Value();
}

// The http-state suite was written in 2011: its "future" dates are past
// now. Its cases run at the suite's own time.
base::Time SuiteTime() {
  // The braces zero the fields not set below, which makes the time midnight UTC.
  base::Time::Exploded exploded{};
  exploded.year = 2011;
  exploded.month = 4;
  exploded.day_of_month = 1;
  base::Time time;
  EXPECT_TRUE(base::Time::FromUTCExploded(exploded, &time));
  return time;
}

TEST(CookieStoreTest, HttpStateParserCasesSendWhatTheSuiteExpects) {
  const base::Value cases = ReadTestData("http_state_parser.json");
  ASSERT_TRUE(cases.is_list());
  int run = 0;
  for (const base::Value& test_case : cases.GetList()) {
    const base::Value::Dict& c = test_case.GetDict();
    const std::string name = *c.FindString("test");
    // Cases the suite itself marks as disabled are skipped before `run` is raised, so they do not
    // help to reach the minimum at the end.
    if (name.starts_with("DISABLED_")) continue;
    SCOPED_TRACE(name);
    ++run;
    base::SimpleTestClock clock;
    clock.SetNow(SuiteTime());
    // Each case gets its own clock and store, so no cookie carries over from one case to the next.
    CookieStore store(&clock);
    const GURL set_url("http://home.example.org:8888/cookie-parser?" + name);
    // Whether a line is accepted is not checked here, since some cases contain lines that must be
    // refused. Only the header sent afterwards counts.
    for (const base::Value& line : *c.FindList("received")) {
      (void)store.SetCookieFromLine(set_url, line.GetString(), CookieOptions(), std::nullopt);
      // Gives each line its own creation time, which decides the order among cookies with paths of
      // equal length.
      clock.Advance(base::Milliseconds(1));
    }
    const std::string* sent_to = c.FindString("sent-to");
    // A case may name its own target, resolved against the host root. Otherwise the request goes
    // to the result page, which is on the same host but on a different path from the one that set
    // the cookies.
    const GURL get_url = sent_to ? GURL("http://home.example.org:8888/").Resolve(*sent_to)
                                 : GURL("http://home.example.org:8888/cookie-parser-result?" +
                                        name);
    // Joined the same way as the real header, so an empty "sent" list expects an empty string,
    // meaning that no cookie is sent.
    std::string expected;
    for (const base::Value& sent : *c.FindList("sent")) {
      if (!expected.empty()) expected += "; ";
      expected += *sent.GetDict().FindString("name") + "=" + *sent.GetDict().FindString("value");
    }
    EXPECT_EQ(expected, store.GetCookieHeaderForURL(get_url, CookieOptions(), std::nullopt));
  }
  // A loop over an empty or shortened list would pass without testing anything; this makes such a
  // data file fail.
  EXPECT_GT(run, 150);
}

TEST(CookieStoreTest, HttpStateDateExamplesParseToTheirCanonicalForm) {
  const base::Value cases = ReadTestData("http_state_dates.json");
  ASSERT_TRUE(cases.is_list());
  // Indexed by day_of_week, where 0 is Sunday.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (const base::Value& test_case : cases.GetList()) {
    const base::Value::Dict& c = test_case.GetDict();
    const std::string input = *c.FindString("test");
    SCOPED_TRACE(input);
    std::optional<base::Time> parsed = cookie_util::ParseCookieExpirationTime(input);
    const std::string* expected = c.FindString("expected");
    // A case without "expected" is a date the parser must reject.
    if (!expected) {
      EXPECT_FALSE(parsed.has_value());
      continue;
    }
    // The optional is dereferenced next, so a failed parse has to end the test here.
    ASSERT_TRUE(parsed.has_value());
    base::Time::Exploded e;
    parsed->UTCExplode(&e);
    // The parsed time is written back out as text, for example "Fri, 01 Apr 2011 00:00:00 GMT", so
    // different spellings of one date can share an expected string. Months count from 1, hence the
    // "- 1" for the array.
    EXPECT_EQ(*expected, base::StringPrintf("%s, %02d %s %04d %02d:%02d:%02d GMT",
                                            kDays[e.day_of_week], e.day_of_month,
                                            kMonths[e.month - 1], e.year, e.hour, e.minute,
                                            e.second));
  }
}

TEST(CookieStoreTest, HostileSetCookieLinesAreRefusedWithNothingStored) {
  // The plain URL serves most cases. Those about prefixes and Partitioned use the https one, so
  // that an insecure URL cannot be the reason for the refusal.
  const GURL http("http://www.example.com/a/b");
  const GURL https("https://www.example.com/");
  struct Case {
    const char* name;
    GURL url;
    // A std::string because the size cases are built at run time. One has a name of 4097 bytes;
    // the other splits the same number into 2048 for the name and 2049 for the value, so only
    // their sum is too large.
    std::string line;
  } const kCases[] = {
      {"4 KB+ name", http, std::string(4097, 'n') + "=v"},
      {"name and value over 4 KB together", http, std::string(2048, 'n') + "=" +
                                                     std::string(2049, 'v')},
      {"control character in the name", http, "na\x01me=v"},
      {"control character in the value", http, "n=va\x7Flue"},
      {"escape in the value", http, "n=\x1b[31m"},
      {"no equals sign", http, "justavalue"},
      {"empty name", http, "=value"},
      {"Domain of a public suffix", http, "n=v; Domain=com"},
      {"Domain of a two-label public suffix", GURL("http://shop.example.co.uk/"),
       "n=v; Domain=co.uk"},
      {"Domain of a private registry", GURL("http://me.github.io/"), "n=v; Domain=github.io"},
      {"Domain of another site", http, "n=v; Domain=other.com"},
      {"Domain of a sibling", http, "n=v; Domain=api.example.com"},
      {"Domain on an IP host", GURL("http://192.0.2.1/"), "n=v; Domain=2.1"},
      {"Secure over http", http, "n=v; Secure"},
      {"__Secure- without Secure", https, "__Secure-n=v"},
      {"__Host- with a Domain", https, "__Host-n=v; Secure; Path=/; Domain=example.com"},
      {"__Host- off the root path", https, "__Host-n=v; Secure; Path=/a"},
      {"Partitioned without Secure", https, "n=v; Partitioned"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so a size of 0 shows that this very line stored nothing.
    CookieStore store;
    std::string refusal;
    EXPECT_FALSE(store.SetCookieFromLine(c.url, c.line, CookieOptions(), std::nullopt, &refusal));
    // Callers may show or log the reason, so a refusal has to come with some text. The wording is
    // left open.
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(0u, store.size());
  }
  // A Domain naming the host itself, or its registrable domain, is fine; a
  // Domain equal to a host that is a public suffix stays host-only.
  CookieStore store;
  EXPECT_TRUE(store.SetCookieFromLine(http, "a=1; Domain=.Example.COM; Path=/", {}, std::nullopt));
  EXPECT_TRUE(store.SetCookieFromLine(http, "b=2; Domain=www.example.com; Path=/", {}, std::nullopt));
  EXPECT_EQ("a=1", store.GetCookieHeaderForURL(GURL("http://api.example.com/"), {},
                                               std::nullopt));
}

TEST(CookieStoreTest, SendingFollowsPathSecureSameSiteAndPartitionRules) {
  base::SimpleTestClock clock;
  clock.SetNow(base::Time::Now());
  CookieStore store(&clock);
  const GURL https("https://www.example.com/docs/page");
  // Sets a cookie from the https URL, expects success, and moves the clock one second on. The
  // calls below therefore create cookies of strictly rising age order, which the expected headers
  // depend on.
  auto set = [&](const char* line, const CookieOptions& options = {},
                 std::optional<CookiePartitionKey> key = std::nullopt) {
    EXPECT_TRUE(store.SetCookieFromLine(https, line, options, key)) << line;
    clock.Advance(base::Seconds(1));
  };
  set("root=1; Path=/");
  set("docs=2");  // Default path "/docs".
  set("deep=3; Path=/docs/page");
  set("secure=4; Secure; Path=/");
  set("strict=5; SameSite=Strict; Path=/");
  set("lax=6; SameSite=Lax; Path=/");
  set("chip=7; Secure; Partitioned; Path=/", {}, CookiePartitionKeyForURL(GURL("https://top.test/")));
  // Longer paths first, then older first.
  EXPECT_EQ("deep=3; docs=2; root=1; secure=4; strict=5; lax=6",
            store.GetCookieHeaderForURL(https, {}, std::nullopt));
  // Over http "secure" is held back, and "docs" and "deep" are not on the path "/other". "chip" is
  // missing here as above, because no partition key is given.
  EXPECT_EQ("root=1; strict=5; lax=6",
            store.GetCookieHeaderForURL(GURL("http://www.example.com/other"), {}, std::nullopt));
  // "/docsx" is not under "/docs".
  EXPECT_EQ("root=1; secure=4; strict=5; lax=6",
            store.GetCookieHeaderForURL(GURL("https://www.example.com/docsx"), {},
                                        std::nullopt));
  // A cross-site request loses both the Strict and the Lax cookie; those without SameSite still
  // go.
  CookieOptions cross_site;
  cross_site.same_site = false;
  EXPECT_EQ("root=1; secure=4",
            store.GetCookieHeaderForURL(GURL("https://www.example.com/"), cross_site,
                                        std::nullopt));
  // Still cross-site, but now a top-level navigation with a safe method: Lax comes back and Strict
  // stays out.
  cross_site.top_level_safe_navigation = true;
  EXPECT_EQ("root=1; secure=4; lax=6",
            store.GetCookieHeaderForURL(GURL("https://www.example.com/"), cross_site,
                                        std::nullopt));
  // The partitioned cookie only under its own top-level site.
  EXPECT_EQ("root=1; secure=4; strict=5; lax=6; chip=7",
            store.GetCookieHeaderForURL(GURL("https://www.example.com/"), {},
                                        CookiePartitionKeyForURL(GURL("https://a.top.test/x"))));
  // A cross-site response cannot set SameSite cookies.
  CookieOptions cross;
  cross.same_site = false;
  // The same URL accepted such a cookie earlier in this test, so the cross-site option alone
  // causes this refusal.
  EXPECT_FALSE(store.SetCookieFromLine(https, "x=1; SameSite=Lax", cross, std::nullopt));

  // Replacement, expiry by Max-Age, and deletion by an expired cookie.
  set("root=changed; Path=/");
  set("short=1; Max-Age=10; Path=/");
  // Searches for the new value only, because the rest of the header is covered by the comparisons
  // above.
  EXPECT_NE(std::string::npos,
            store.GetCookieHeaderForURL(https, {}, std::nullopt).find("root=changed"));
  // The helper already moved the clock one second after setting "short", so it is now 12 seconds
  // old, past its Max-Age of 10.
  clock.Advance(base::Seconds(11));
  EXPECT_EQ(std::string::npos,
            store.GetCookieHeaderForURL(https, {}, std::nullopt).find("short="));
  set("root=gone; Path=/; Max-Age=0");
  // Max-Age=0 makes the new cookie expired on arrival: it removes the stored "root" and is not
  // kept itself. The search leaves out the "=" so that no value of that name slips through.
  EXPECT_EQ(std::string::npos, store.GetCookieHeaderForURL(https, {}, std::nullopt).find("root"));
}

TEST(CookieStoreTest, ADomainKeepsAtMostItsLimitTheLeastRecentlyUsedGoFirst) {
  base::SimpleTestClock clock;
  clock.SetNow(base::Time::Now());
  CookieStore store(&clock);
  const GURL url("http://example.com/");
  // Stores 185 cookies against a limit of 180, so the last five insertions each push one out.
  // Nothing is read in between, so the last access time is still the creation time and c0 to c4
  // are the ones to go.
  for (size_t i = 0; i < CookieStore::kMaxCookiesPerDomain + 5; ++i) {
    ASSERT_TRUE(store.SetCookieFromLine(url, "c" + std::to_string(i) + "=1", {}, std::nullopt));
    clock.Advance(base::Seconds(1));
  }
  EXPECT_EQ(CookieStore::kMaxCookiesPerDomain, store.size());
  const std::string header = store.GetCookieHeaderForURL(url, {}, std::nullopt);
  // c4 is the last one evicted and c5 the oldest one kept, so the two checks pin the exact
  // boundary. The "c" in front keeps "c4=1" from matching inside "c14=1".
  EXPECT_EQ(std::string::npos, header.find("c4=1"));
  EXPECT_NE(std::string::npos, header.find("c5=1"));
  // Another site is not touched by this site's limit.
  ASSERT_TRUE(store.SetCookieFromLine(GURL("http://other.org/"), "o=1", {}, std::nullopt));
  // With 180 cookies of the first site the store now holds 181, far below the overall limit, so
  // only the per-domain limit could have interfered.
  EXPECT_EQ("o=1", store.GetCookieHeaderForURL(GURL("http://other.org/"), {}, std::nullopt));
}

}  // namespace
}  // namespace net
