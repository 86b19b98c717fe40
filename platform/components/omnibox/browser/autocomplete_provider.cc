/*
 * Holds the state the concrete providers share: the match limit fixed at construction, the done
 * flag, the matches and the listeners, which are called in the order they were added.
 */
#include "components/omnibox/browser/autocomplete_provider.h"

#include <algorithm>

AutocompleteProvider::AutocompleteProvider(int type)
    : provider_max_matches_(GetProviderMaxMatches(type)), type_(type) {}

AutocompleteProvider::~AutocompleteProvider() = default;

// static
size_t AutocompleteProvider::GetProviderMaxMatches(int type) {
  // Every kind has the same limit in this build.
  return kDefaultMaxMatches;
}

void AutocompleteProvider::Stop(bool clear_cached_results, bool due_to_user_inactivity) {
  done_ = true;
  if (clear_cached_results) {
    matches_.clear();
  }
}

void AutocompleteProvider::AddListener(AutocompleteProviderListener* listener) {
  // Null and repeated listeners are dropped, so each one gets a single call per notification.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void AutocompleteProvider::NotifyListeners(bool updated_matches) const {
  for (AutocompleteProviderListener* listener : listeners_) {
    listener->OnProviderUpdate(updated_matches, this);
  }
}
