// History pages whose address or title holds the typed text, case
// insensitively: a page whose host starts with the text scores high enough
// to lead the popup; other matches rank by their visits.
#ifndef COMPONENTS_OMNIBOX_BROWSER_HISTORY_QUICK_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_HISTORY_QUICK_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/history_text_index.h"

class HistoryQuickProvider : public AutocompleteProvider {
 public:
  static constexpr int kHostPrefixRelevance = 1400;
  static constexpr int kOtherRelevance = 900;

  explicit HistoryQuickProvider(AutocompleteProviderClient* client);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 protected:
  ~HistoryQuickProvider() override;

 private:
  AutocompleteProviderClient* const client_;
  HistoryTextIndex index_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_HISTORY_QUICK_PROVIDER_H_
