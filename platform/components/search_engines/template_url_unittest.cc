/*
 * Checks that search terms survive the trip into an address and back, and that the service derives
 * its default from the preference. Persistence is shown by building further services over the same
 * store.
 */
#include "components/search_engines/template_url.h"

#include "components/prefs/testing_pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "gtest/gtest.h"

namespace {

TEST(TemplateURLTest, TermsStayOneQueryValue) {
  // The parameter after the placeholder shows that the terms are put in place and do not spill
  // into what follows.
  const TemplateURL engine(TemplateURLData{u"E", u"e", "https://e.test/s?q={searchTerms}&x=1", 0});
  struct Case {
    const char16_t* terms;
    const char* url;
  } cases[] = {
      {u"a b", "https://e.test/s?q=a+b&x=1"},
      {u"a&x=2", "https://e.test/s?q=a%26x%3D2&x=1"},
      {u"c#frag", "https://e.test/s?q=c%23frag&x=1"},
      {u"1+1", "https://e.test/s?q=1%2B1&x=1"},
  };
  for (const Case& c : cases) {
    const GURL url = engine.ReplaceSearchTerms(c.terms, SearchTermsData());
    EXPECT_EQ(c.url, url.spec());
    std::u16string terms;
    // Each built address is fed back in, so escaping and unescaping must be exact inverses: "1+1"
    // travels as "1%2B1" and must not return as "1 1".
    ASSERT_TRUE(engine.IsSearchURL(url, &terms));
    EXPECT_EQ(c.terms, terms);
  }
  EXPECT_FALSE(engine.IsSearchURL(GURL("https://e.test/other?q=a"), nullptr));
  EXPECT_FALSE(engine.IsSearchURL(GURL("https://f.test/s?q=a"), nullptr));
  // No placeholder, or no web address: no search page.
  EXPECT_FALSE(TemplateURL(TemplateURLData{u"N", u"n", "https://e.test/", 0})
                   .ReplaceSearchTerms(u"a", SearchTermsData())
                   .is_valid());
  // This pattern does have a placeholder; it is the scheme that gets it refused.
  EXPECT_FALSE(TemplateURL(TemplateURLData{u"J", u"j", "javascript:{searchTerms}", 0})
                   .ReplaceSearchTerms(u"a", SearchTermsData())
                   .is_valid());
}

TEST(TemplateURLServiceTest, DefaultComesFromThePreferenceOrTheFirstEngine) {
  TestingPrefServiceSimple prefs;
  prefs.registry()->RegisterDictionaryPref(TemplateURLService::kDefaultSearchProviderDataPref);
  TemplateURLService service(&prefs);
  service.Load();
  ASSERT_TRUE(service.GetDefaultSearchProvider());
  EXPECT_EQ(TemplateURLService::GetPrepopulatedEngines().front().url,
            service.GetDefaultSearchProvider()->url());

  const TemplateURL* ddg = service.GetTemplateURLForPrepopulateId(12);
  ASSERT_TRUE(ddg);
  service.SetUserSelectedDefaultSearchProvider(ddg);
  // Compares pointers: a choice whose id and pattern match a built-in engine yields that very
  // object, not a copy made from the preference.
  EXPECT_EQ(ddg, service.GetDefaultSearchProvider());
  // A second service over the same preferences reads the choice.
  TemplateURLService again(&prefs);
  again.Load();
  EXPECT_EQ(12, again.GetDefaultSearchProvider()->prepopulate_id());

  // An engine stored by hand, without a query place: no default at all.
  base::Value::Dict broken;
  // With no id stored the engine counts as not built in, and its pattern is then tested for a
  // place to put the query.
  broken.Set("url", "https://x.test/");
  prefs.SetDict(TemplateURLService::kDefaultSearchProviderDataPref, std::move(broken));
  TemplateURLService third(&prefs);
  third.Load();
  EXPECT_EQ(nullptr, third.GetDefaultSearchProvider());
}

}  // namespace
