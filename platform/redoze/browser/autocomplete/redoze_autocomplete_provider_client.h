// The omnibox providers' view of one profile: the browser's own scheme
// rules, and the profile's default search engine (its results page address
// in "default_search_provider_data", with "{searchTerms}" standing for the
// query).
//
// Lives on the UI thread; the profile outlives it.
#ifndef REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_scheme_classifier.h"

class Profile;

class RedozeAutocompleteProviderClient : public AutocompleteProviderClient {
 public:
  explicit RedozeAutocompleteProviderClient(Profile* profile);
  ~RedozeAutocompleteProviderClient() override;

  // AutocompleteProviderClient:
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override {
    return scheme_classifier_;
  }
  GURL GetSearchURL(const std::u16string& terms) const override;

 private:
  Profile* const profile_;
  RedozeAutocompleteSchemeClassifier scheme_classifier_;
};

#endif  // REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_PROVIDER_CLIENT_H_
