/*
 * Registers the suggestion switches as boolean preferences that start on, and reads them back.
 */
#include "components/omnibox/browser/zelko_omnibox_prefs.h"

#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace omnibox {

void RegisterZelkoOmniboxProfilePrefs(PrefRegistrySimple* registry) {
  for (const char* name : {kAutocompleteEnabled, kTopSiteSuggestionsEnabled,
                           kHistorySuggestionsEnabled, kBookmarkSuggestionsEnabled,
                           kCommanderSuggestionsEnabled}) {
    registry->RegisterBooleanPref(name, true);
  }
}

// FindPreference comes first because GetBoolean expects a registered name; the short circuit also
// stops a null service from being dereferenced.
bool IsEnabled(const PrefService* prefs, const char* name) {
  return prefs && prefs->FindPreference(name) && prefs->GetBoolean(name);
}

}  // namespace omnibox
