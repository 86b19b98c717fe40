// The default search engine's line for typed text: searching for it. A
// query leads the popup with it; for an address it comes below the
// address's own line. Without a default engine the line has no
// destination. No line for empty text and for on-focus requests.
#ifndef COMPONENTS_OMNIBOX_BROWSER_SEARCH_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_SEARCH_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class SearchProvider : public AutocompleteProvider {
 public:
  static constexpr int kQueryRelevance = 1300;
  static constexpr int kUrlInputRelevance = 1150;

  SearchProvider(AutocompleteProviderClient* client, AutocompleteProviderListener* listener);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~SearchProvider() override;

  AutocompleteProviderClient* const client_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_SEARCH_PROVIDER_H_
