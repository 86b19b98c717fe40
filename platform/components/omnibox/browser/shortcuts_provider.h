// Lines the user opened before for text that starts like the typed text
// (the shortcuts backend's records), ranked by how often.
#ifndef COMPONENTS_OMNIBOX_BROWSER_SHORTCUTS_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_SHORTCUTS_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class ShortcutsProvider : public AutocompleteProvider {
 public:
  static constexpr int kBaseRelevance = 1100;

  explicit ShortcutsProvider(AutocompleteProviderClient* client);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 protected:
  ~ShortcutsProvider() override;

 private:
  AutocompleteProviderClient* const client_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_SHORTCUTS_PROVIDER_H_
