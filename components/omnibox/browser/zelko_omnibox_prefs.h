// The user's switches for families of omnibox suggestions. Every provider
// reads its switch at each start, so a change applies at the next
// keystroke.
#ifndef COMPONENTS_OMNIBOX_BROWSER_ZELKO_OMNIBOX_PREFS_H_
#define COMPONENTS_OMNIBOX_BROWSER_ZELKO_OMNIBOX_PREFS_H_

class PrefRegistrySimple;
class PrefService;

namespace omnibox {

inline constexpr char kAutocompleteEnabled[] = "zelko.autocomplete_enabled";
inline constexpr char kTopSiteSuggestionsEnabled[] = "zelko.top_site_suggestions_enabled";
inline constexpr char kHistorySuggestionsEnabled[] = "zelko.omnibox.history_suggestions_enabled";
inline constexpr char kBookmarkSuggestionsEnabled[] =
    "zelko.omnibox.bookmark_suggestions_enabled";
inline constexpr char kCommanderSuggestionsEnabled[] =
    "zelko.omnibox.commander_suggestions_enabled";

void RegisterZelkoOmniboxProfilePrefs(PrefRegistrySimple* registry);

// The boolean `name` of `prefs`; false without preferences or when the
// preference is not registered.
bool IsEnabled(const PrefService* prefs, const char* name);

}  // namespace omnibox

#endif  // COMPONENTS_OMNIBOX_BROWSER_ZELKO_OMNIBOX_PREFS_H_
