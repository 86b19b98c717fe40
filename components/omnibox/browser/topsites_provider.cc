/*
 * Rebuilds the matches from scratch on each Start by scanning the built-in table for domains that
 * contain the typed text. The scan stops at the provider's match limit, so table order decides
 * which sites are offered as well as how they rank. Relevance is set in a last pass, once the
 * number of matches is known.
 */
#include "components/omnibox/browser/topsites_provider.h"

#include <string>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/top_sites_table.h"
#include "components/omnibox/browser/zelko_omnibox_prefs.h"

TopSitesProvider::TopSitesProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_SEARCH), client_(client) {}

TopSitesProvider::~TopSitesProvider() = default;

void TopSitesProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  // Cleared before the checks, so an early return leaves no matches from earlier input.
  matches_.clear();
  if (!omnibox::IsEnabled(client_->GetPrefs(), omnibox::kTopSiteSuggestionsEnabled)) {
    return;
  }
  if (input.IsZeroSuggest() || (input.type() != metrics::OmniboxInputType::URL &&
                                input.type() != metrics::OmniboxInputType::UNKNOWN)) {
    return;
  }
  // The search is case-sensitive and the table is lower case, so the input is lowered first.
  const std::string text = base::ToLowerASCII(base::UTF16ToUTF8(input.text()));
  const size_t n = text.size();
  for (const char* entry : omnibox::kTopSites) {
    if (matches_.size() >= provider_max_matches_) {
      break;
    }
    const std::string_view domain(entry);
    const size_t f = domain.find(text);
    if (f == std::string_view::npos) {
      continue;
    }
    const size_t length = domain.size();
    ACMatchClassifications classes;
    // Each class runs from its offset to the next one's. Typing "amp" against "example.org" gives
    // f = 2 and n = 3, so classes start at 0, 2 and 5. The length checks avoid a class that starts
    // at the end of the text.
    if (f == 0) {
      classes.emplace_back(0, ACMatchClassification::URL | ACMatchClassification::MATCH);
      if (n < length) {
        classes.emplace_back(n, ACMatchClassification::URL);
      }
    } else {
      classes.emplace_back(0, ACMatchClassification::URL);
      classes.emplace_back(f, ACMatchClassification::URL | ACMatchClassification::MATCH);
      if (f + n < length) {
        classes.emplace_back(f + n, ACMatchClassification::NONE);
      }
    }
    AutocompleteMatch match(this, kBaseRelevance, false,
                            AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED);
    const std::u16string domain16 = base::UTF8ToUTF16(domain);
    match.fill_into_edit = domain16;
    match.contents = domain16;
    match.destination_url = GURL("https://" + std::string(domain));
    match.contents_class = std::move(classes);
    match.keyword = kKeyword;
    matches_.push_back(std::move(match));
  }
  const int m = static_cast<int>(matches_.size());
  for (int i = 0; i < m; ++i) {
    // Replaces the base relevance with a falling, distinct score: three matches get 102, 101 and
    // 100, so the last one lands on kBaseRelevance.
    matches_[i].relevance = m + 99 - i;
  }
}
