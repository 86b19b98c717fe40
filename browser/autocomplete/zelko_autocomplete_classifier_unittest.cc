// The product's scheme rules where text is classified: typed into a
// window's location bar, by the profile's classifier service, and for
// selected page text.
#include <string>

#include "base/values.h"
#include "browser/autocomplete/classify_selection_text.h"
#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/autocomplete/autocomplete_classifier_factory.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/ui/location_bar.h"
#include "gtest/gtest.h"

namespace {

constexpr AutocompleteMatchType::Type kAddress = AutocompleteMatchType::URL_WHAT_YOU_TYPED;
constexpr AutocompleteMatchType::Type kSearch = AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED;

struct Case {
  const char16_t* text;
  AutocompleteMatchType::Type type;
  const char* destination;
};

// The same rows for every place text is classified.
constexpr Case kCases[] = {
    {u"ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/",
     kAddress, "ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/"},
    {u"IPNS://name.test/page", kAddress, "ipns://name.test/page"},
    {u"  talvex://settings/shields ", kAddress, "talvex://settings/shields"},
    {u"example.test/page?x=1", kAddress, "http://example.test/page?x=1"},
    {u"localhost:8080/a", kAddress, "http://localhost:8080/a"},
    {u"two words", kSearch, "http://127.0.0.1:9/search?q=two+words"},
    // A scheme nobody handles, and a script, are searched for.
    {u"ipfx://x", kSearch, "http://127.0.0.1:9/search?q=ipfx%3A%2F%2Fx"},
    {u"javascript:alert(1)", kSearch, "http://127.0.0.1:9/search?q=javascript%3Aalert%281%29"},
};

class ZelkoAutocompleteClassifierTest : public ZelkoBrowserTestBase {
 protected:
  void SetSearchEngine(Profile* target) {
    base::Value::Dict engine;
    engine.Set("url", "http://127.0.0.1:9/search?q={searchTerms}");
    target->GetPrefs()->SetDict(prefs::kDefaultSearchProviderData, std::move(engine));
  }
  static void Expect(const Case& c, const AutocompleteMatch& match) {
    EXPECT_EQ(c.type, match.type);
    EXPECT_EQ(GURL(c.destination), match.destination_url);
  }
};

TEST_F(ZelkoAutocompleteClassifierTest, TypedTextIsClassifiedWithTheProductsSchemes) {
  SetSearchEngine(profile());
  ZelkoBrowser* browser = Open(profile());
  LocationBar* location_bar = browser->window()->GetLocationBar();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    location_bar->SetUserText(c.text);
    location_bar->UpdateSuggestions();
    const AutocompleteResult& result = location_bar->GetOmniboxEditModel()->result();
    // The first line is the classification; the other providers may add
    // lines below it (the search for an address, top sites).
    ASSERT_FALSE(result.empty());
    Expect(c, result.match_at(0));
  }
  // Nothing typed, nothing suggested.
  location_bar->SetUserText(u"  ");
  location_bar->UpdateSuggestions();
  EXPECT_TRUE(location_bar->GetOmniboxEditModel()->result().empty());
}

TEST_F(ZelkoAutocompleteClassifierTest, TheProfilesClassifierServiceAndSelectedTextUseTheProductsSchemes) {
  for (Profile* target : {profile(), incognito(), tor()}) {
    SetSearchEngine(target);
    AutocompleteClassifier* service = AutocompleteClassifierFactory::GetForProfile(target);
    ASSERT_TRUE(service);
    EXPECT_TRUE(dynamic_cast<const ZelkoAutocompleteSchemeClassifier*>(
        service->scheme_classifier()));
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::u16string(c.text).size());
      AutocompleteMatch match;
      GURL alternate("http://stale.test/");
      service->Classify(c.text, false, false, metrics::PageClassification::INVALID_SPEC, &match,
                        &alternate);
      Expect(c, match);
      EXPECT_TRUE(alternate.is_empty());
      Expect(c, ClassifySelectionText(target, c.text));
    }
  }
  // Without a search engine a query leads nowhere, but is still a search.
  AutocompleteMatch match = ClassifySelectionText(guest(), u"two words");
  EXPECT_EQ(kSearch, match.type);
  EXPECT_FALSE(match.destination_url.is_valid());
  // Empty selected text: the empty match.
  match = ClassifySelectionText(profile(), u"");
  EXPECT_EQ(AutocompleteMatch().type, match.type);
  EXPECT_TRUE(match.destination_url.is_empty());
  // A shut down service answers nothing.
  AutocompleteClassifier* service = AutocompleteClassifierFactory::GetForProfile(profile());
  service->Shutdown();
  AutocompleteMatch untouched;
  service->Classify(u"ipfs://x", false, false, metrics::PageClassification::INVALID_SPEC,
                    &untouched, nullptr);
  EXPECT_TRUE(untouched.destination_url.is_empty());
}

TEST_F(ZelkoAutocompleteClassifierTest, WithoutTheProductTheServiceKeepsThePlatformsSchemes) {
  // A profile whose service is made while no product embedder is in place.
  std::unique_ptr<TestingProfile> plain = TestingProfile::Builder().Build();
  {
    ScopedBrowserEmbedder none(nullptr);
    AutocompleteClassifier* service = AutocompleteClassifierFactory::GetForProfile(plain.get());
    ASSERT_TRUE(service);
    AutocompleteMatch match;
    service->Classify(u"ipfs://x", false, false, metrics::PageClassification::INVALID_SPEC,
                      &match, nullptr);
    EXPECT_EQ(kSearch, match.type);
  }
  // Selected text is classified with the product's rules all the same.
  EXPECT_EQ(kAddress, ClassifySelectionText(plain.get(), u"ipfs://x").type);
}

}  // namespace
