/*
 * Feeds rule text to a service without a consumer and compares cleaned URLs as text. The parse
 * really runs in the thread pool, so `Deliver` spins a run loop until the service has taken the
 * outcome, and `Clean` may be called right after it.
 */
#include "components/url_sanitizer/browser/url_sanitizer_service.h"

#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace url_sanitizer {
namespace {

class URLSanitizerServiceTest : public testing::Test {
 protected:
  void Deliver(const std::string& text) {
    base::RunLoop loop;
    // Set before `Initialize` and anew for each delivery, since the service consumes the callback
    // when it runs it.
    service_.SetInitializationCallbackForTesting(loop.QuitClosure());
    service_.Initialize(text);
    loop.Run();
  }
  std::string Clean(const std::string& url) { return service_.SanitizeURL(GURL(url)).spec(); }

  // Declared before the service so that it exists first and is destroyed last: posting the parse
  // and its reply needs it.
  base::test::TaskEnvironment task_environment_;
  URLSanitizerService service_{nullptr};
};

TEST_F(URLSanitizerServiceTest, RemovesTheNamedParametersOfMatchingURLsOnly) {
  Deliver(R"([
    {"include": ["*://*.example.com/*"], "exclude": ["*://help.example.com/*"],
     "params": ["utm_source", "utm_medium"]},
    {"include": ["*://*.other.test/*"]},
    {"include": ["*://*.bad.test/*", "not a pattern"], "params": ["x"]}
  ])");
  // Only the first entry survives: the second has no "params", and the third has an include
  // pattern that does not parse.
  EXPECT_EQ(1u, service_.matcher_count());
  struct Case {
    const char* url;
    const char* expected;
  } const kCases[] = {
      {"https://shop.example.com/a?utm_source=x&id=5&utm_medium=y#top",
       "https://shop.example.com/a?id=5#top"},
      {"https://shop.example.com/a?utm_source=x", "https://shop.example.com/a"},
      // Without a value a parameter stays; so does an empty piece.
      {"https://shop.example.com/a?utm_source", "https://shop.example.com/a?utm_source"},
      {"https://shop.example.com/a?utm_source=", "https://shop.example.com/a?utm_source="},
      {"https://shop.example.com/a?utm_source=x&&id=5", "https://shop.example.com/a?&id=5"},
      // Names are compared as written.
      {"https://shop.example.com/a?utm%5Fsource=x", "https://shop.example.com/a?utm%5Fsource=x"},
      {"https://help.example.com/a?utm_source=x", "https://help.example.com/a?utm_source=x"},
      {"ftp://shop.example.com/a?utm_source=x", "ftp://shop.example.com/a?utm_source=x"},
      {"https://shop.example.com/a?", "https://shop.example.com/a"},
      {"https://shop.other.test/a?utm_source=x", "https://shop.other.test/a?utm_source=x"},
      {"https://shop.bad.test/a?x=1", "https://shop.bad.test/a?x=1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.expected, Clean(c.url));
  }
}

TEST_F(URLSanitizerServiceTest, AFileThatDoesNotParseKeepsTheRulesAnEmptyListDropsThem) {
  Deliver(R"([{"include": ["*://*/*"], "params": ["fbclid"]}])");
  const std::string dirty = "https://a.example/x?fbclid=1&k=2";
  EXPECT_EQ("https://a.example/x?k=2", Clean(dirty));
  // The third text is valid JSON but an object, not an array, and is refused like the broken ones.
  // `Deliver` returns for all four because the callback also runs after a failed parse.
  for (const char* broken : {"[", "", "{\"include\": 1}", "not json"}) {
    SCOPED_TRACE(broken);
    Deliver(broken);
    EXPECT_EQ("https://a.example/x?k=2", Clean(dirty));
  }
  // An empty array does parse, so it replaces the rule with none and the URL keeps its fbclid.
  Deliver("[]");
  EXPECT_EQ(dirty, Clean(dirty));
}

}  // namespace
}  // namespace url_sanitizer
