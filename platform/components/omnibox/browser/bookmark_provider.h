// Bookmarks whose title or address holds the typed text, case
// insensitively; a title that starts with it ranks high.
#ifndef COMPONENTS_OMNIBOX_BROWSER_BOOKMARK_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_BOOKMARK_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class BookmarkProvider : public AutocompleteProvider {
 public:
  static constexpr int kTitlePrefixRelevance = 1360;
  static constexpr int kOtherRelevance = 950;

  explicit BookmarkProvider(AutocompleteProviderClient* client);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 protected:
  ~BookmarkProvider() override;

 private:
  AutocompleteProviderClient* const client_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_BOOKMARK_PROVIDER_H_
