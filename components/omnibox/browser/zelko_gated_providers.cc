/*
 * Checks the user's switches at each Start, before the platform provider runs. Nothing is cached,
 * so a changed switch takes effect with the next input.
 */
#include "components/omnibox/browser/zelko_gated_providers.h"

#include "components/omnibox/browser/zelko_omnibox_prefs.h"

namespace {

bool Allowed(AutocompleteProviderClient* client, const char* pref) {
  return omnibox::IsEnabled(client->GetPrefs(), pref);
}

}  // namespace

void ZelkoBookmarkProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  if (!Allowed(client_, omnibox::kBookmarkSuggestionsEnabled)) {
    // The base Start is skipped here, so matches from an earlier call would stay on offer if they
    // were not cleared.
    matches_.clear();
    return;
  }
  BookmarkProvider::Start(input, minimal_changes);
}

void ZelkoHistoryQuickProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  if (!Allowed(client_, omnibox::kHistorySuggestionsEnabled)) {
    matches_.clear();
    return;
  }
  HistoryQuickProvider::Start(input, minimal_changes);
}

void ZelkoHistoryURLProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  // Set in both directions on each call, so turning the switch back on restores the database
  // search. The base Start runs either way.
  set_search_url_database(Allowed(client_, omnibox::kHistorySuggestionsEnabled));
  HistoryURLProvider::Start(input, minimal_changes);
}

void ZelkoShortcutsProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  if (!Allowed(client_, omnibox::kHistorySuggestionsEnabled)) {
    matches_.clear();
    return;
  }
  ShortcutsProvider::Start(input, minimal_changes);
}

void ZelkoLocalHistoryZeroSuggestProvider::Start(const AutocompleteInput& input,
                                                 bool minimal_changes) {
  // Both switches must be on; either one being off empties the list.
  if (!Allowed(client_, omnibox::kHistorySuggestionsEnabled) ||
      !Allowed(client_, omnibox::kAutocompleteEnabled)) {
    matches_.clear();
    return;
  }
  LocalHistoryZeroSuggestProvider::Start(input, minimal_changes);
}
