// While the user types a search, one more line: the same search on the
// promoted engine, which also offers to become the default engine. The line
// is an ordinary match tagged with its promotion kind; the result keeps it
// last, under a leading search line, and drops it under anything else.
#ifndef COMPONENTS_OMNIBOX_BROWSER_ZELKO_SEARCH_PROMOTION_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_ZELKO_SEARCH_PROMOTION_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class PrefService;
class TemplateURLService;

class ZelkoSearchPromotionProvider : public AutocompleteProvider {
 public:
  static constexpr int kRelevance = 800;

  explicit ZelkoSearchPromotionProvider(AutocompleteProviderClient* client);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~ZelkoSearchPromotionProvider() override;

  PrefService* const prefs_;
  TemplateURLService* const template_url_service_;
};

// Moves the first promotion line to the end when a search-what-you-typed
// line leads the result, else removes it.
void SortZelkoSearchPromotionMatch(AutocompleteResult* result);

#endif  // COMPONENTS_OMNIBOX_BROWSER_ZELKO_SEARCH_PROMOTION_PROVIDER_H_
