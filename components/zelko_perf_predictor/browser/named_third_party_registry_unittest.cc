/*
 * Checks how the entities list becomes mappings and how URLs are looked up in them. Two tests call
 * BuildEntityMappings directly and need no task environment, as it runs on the calling thread. The
 * other two go through InitializeWithText, whose work and reply run when the task environment is
 * pumped.
 */
#include "components/zelko_perf_predictor/browser/named_third_party_registry.h"

#include <string>

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace zelko_perf_predictor {
namespace {

// Mixes good entries with ones the builder has to pass over: a number among the domains, an entity
// the model does not name, an object without a name, one without domains, and an element that is
// no object. The shared.example hosts are spread over three entities to exercise the conflict over
// a root domain, and their order in the list matters to the result.
constexpr char kList[] = R"([
  {"name": "Facebook", "domains": ["facebook.net", "www.facebook.com", 7, "fbcdn.net"]},
  {"name": "Not A Model Entity", "domains": ["ignored.example"]},
  {"name": "Twitter", "domains": ["twitter.com", "facebook.net"], "company": "x"},
  {"name": "Sentry", "domains": ["sentry.io", "cdn.shared.example"]},
  {"name": "Teads", "domains": ["ads.shared.example", "127.0.0.1", "co.uk"]},
  {"name": "Hotjar", "domains": ["static.shared.example"]},
  {"domains": ["nameless.example"]},
  {"name": "Yahoo!"},
  "not an object"
])";

TEST(NamedThirdPartyRegistryTest, MappingsKeepTheModelsEntitiesAndDropSharedRoots) {
  base::HistogramTester histograms;
  EntityMappings mappings = BuildEntityMappings(kList);
  histograms.ExpectTotalCount("Zelko.Savings.NamedThirdPartyRegistry.LoadTimeMS", 1);
  const std::map<std::string, std::string, std::less<>> by_domain = {
      {"facebook.net", "Facebook"},   {"www.facebook.com", "Facebook"},
      {"fbcdn.net", "Facebook"},      {"twitter.com", "Twitter"},
      {"sentry.io", "Sentry"},        {"cdn.shared.example", "Sentry"},
      {"ads.shared.example", "Teads"}, {"127.0.0.1", "Teads"},
      {"co.uk", "Teads"},             {"static.shared.example", "Hotjar"},
  };
  EXPECT_EQ(by_domain, mappings.by_domain);
  // "shared.example" went to Sentry, was dropped when Teads listed it too,
  // then Hotjar found it free. The first entity keeps a duplicate domain,
  // and Twitter listing facebook.net took its root from Facebook. An IP
  // address or a registry has no root.
  const std::map<std::string, std::string, std::less<>> by_root = {
      {"facebook.com", "Facebook"}, {"fbcdn.net", "Facebook"},
      {"twitter.com", "Twitter"},   {"sentry.io", "Sentry"},
      {"shared.example", "Hotjar"},
  };
  EXPECT_EQ(by_root, mappings.by_root_domain);
}

TEST(NamedThirdPartyRegistryTest, ListsThatDoNotParseGiveEmptyMappings) {
  // The object and the null are valid JSON but no list, while the bracketed text is malformed;
  // both kinds must end in empty maps with the load time still recorded.
  for (const char* text : {"", "{\"name\": \"Facebook\"}", "[{\"name\": \"Facebook\",]", "null"}) {
    SCOPED_TRACE(text);
    base::HistogramTester histograms;
    EntityMappings mappings = BuildEntityMappings(text);
    EXPECT_TRUE(mappings.by_domain.empty());
    EXPECT_TRUE(mappings.by_root_domain.empty());
    histograms.ExpectTotalCount("Zelko.Savings.NamedThirdPartyRegistry.LoadTimeMS", 1);
  }
}

TEST(NamedThirdPartyRegistryTest, LookupsByHostThenRootDomainOnceLoaded) {
  base::test::TaskEnvironment task_environment;
  NamedThirdPartyRegistry registry;
  registry.InitializeWithText(kList);
  // The reply cannot have run yet, as this thread has not been pumped since the post, so even a
  // listed host has no entity.
  EXPECT_FALSE(registry.FindEntityForUrl("https://facebook.net/"));
  task_environment.RunUntilIdle();
  ASSERT_TRUE(registry.initialized());
  struct Case {
    const char* url;
    const char* entity;  // Null: none.
  } cases[] = {
      {"https://facebook.net/sdk.js", "Facebook"},
      {"https://twitter.com/", "Twitter"},
      // The root both Facebook and Twitter listed belongs to neither.
      {"http://CONNECT.FACEBOOK.NET:8080/x", nullptr},
      {"wss://m.facebook.com/", "Facebook"},
      {"https://shared.example/", "Hotjar"},
      {"https://cdn.shared.example/", "Sentry"},  // The exact host wins.
      {"https://127.0.0.1/", "Teads"},
      {"https://127.0.0.2/", nullptr},  // IP addresses have no root.
      {"https://[::1]/", nullptr},
      {"https://ignored.example/", nullptr},
      {"data:text/html,x", nullptr},
      {"not a url", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<std::string> entity = registry.FindEntityForUrl(c.url);
    if (c.entity) {
      // An optional compares equal to a plain value only when it holds one, so a missing entity
      // fails here too.
      EXPECT_EQ(c.entity, entity);
    } else {
      EXPECT_FALSE(entity);
    }
  }
}

TEST(NamedThirdPartyRegistryTest, ARegistryGoneBeforeItsListIsReadIsLeftAlone) {
  base::test::TaskEnvironment task_environment;
  auto registry = std::make_unique<NamedThirdPartyRegistry>();
  registry->InitializeWithText(kList);
  // Destroying the registry invalidates the weak pointer held by the pending reply. Pumping the
  // tasks afterwards must drop that reply rather than call into freed memory, so the test passes
  // by finishing without a crash.
  registry.reset();
  task_environment.RunUntilIdle();
}

}  // namespace
}  // namespace zelko_perf_predictor
