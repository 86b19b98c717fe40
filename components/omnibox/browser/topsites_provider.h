// Well-known sites whose domain holds the typed text, while the user types
// an address (not a query): "https://" and the domain, in the built-in
// table's order, the first ranked highest.
#ifndef COMPONENTS_OMNIBOX_BROWSER_TOPSITES_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_TOPSITES_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class TopSitesProvider : public AutocompleteProvider {
 public:
  static constexpr int kBaseRelevance = 100;
  static constexpr char16_t kKeyword[] = u"zelko";

  explicit TopSitesProvider(AutocompleteProviderClient* client);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~TopSitesProvider() override;

  AutocompleteProviderClient* const client_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_TOPSITES_PROVIDER_H_
