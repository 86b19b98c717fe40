/*
 * Offers recorded lines whose text starts with the typed text, rebuilding matches_ on every Start.
 */
#include "components/omnibox/browser/shortcuts_provider.h"

#include <algorithm>

#include "base/strings/string_util.h"
#include "components/omnibox/browser/shortcuts_backend.h"

ShortcutsProvider::ShortcutsProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_SHORTCUTS), client_(client) {}

ShortcutsProvider::~ShortcutsProvider() = default;

void ShortcutsProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  matches_.clear();
  ShortcutsBackend* backend = client_->GetShortcutsBackend();
  if (!backend || input.IsZeroSuggest() || input.type() == metrics::OmniboxInputType::EMPTY) {
    return;
  }
  // The backend stores its keys in ASCII lower case, so the typed text is folded the same way
  // before the prefix test.
  const std::u16string text = base::ToLowerASCII(input.text());
  for (const ShortcutsBackend::Shortcut& shortcut : backend->shortcuts()) {
    // Records come newest first, so the cap keeps the most recent matches, even if an older one
    // has more hits.
    if (matches_.size() >= provider_max_matches_) {
      break;
    }
    if (!shortcut.text.starts_with(text)) {
      continue;
    }
    // Three hits score 1103; the limit of 90 stops a much-used line at 1190.
    AutocompleteMatch match(this, kBaseRelevance + std::min(shortcut.hits, 90), true,
                            shortcut.type);
    match.destination_url = shortcut.destination_url;
    match.fill_into_edit = shortcut.contents;
    match.contents = shortcut.contents;
    match.contents_class = {ACMatchClassification(0, ACMatchClassification::URL)};
    match.description = shortcut.description;
    matches_.push_back(std::move(match));
  }
}
