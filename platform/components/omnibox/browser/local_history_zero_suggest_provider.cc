/*
 * Offers past searches when the omnibox has no typed input, working entirely within Start. It
 * walks the history rows, lets the default engine recognise its own results pages and extract
 * their terms, and keeps each set of terms once until the limit is reached. Without a history
 * service or a default engine it offers nothing.
 */
#include "components/omnibox/browser/local_history_zero_suggest_provider.h"

#include <set>

#include "components/history/core/browser/history_service.h"
#include "components/search_engines/template_url_service.h"

LocalHistoryZeroSuggestProvider::LocalHistoryZeroSuggestProvider(
    AutocompleteProviderClient* client, AutocompleteProviderListener* listener)
    : AutocompleteProvider(TYPE_ZERO_SUGGEST_LOCAL_HISTORY), client_(client) {
  AddListener(listener);
}

LocalHistoryZeroSuggestProvider::~LocalHistoryZeroSuggestProvider() = default;

void LocalHistoryZeroSuggestProvider::Start(const AutocompleteInput& input,
                                            bool minimal_changes) {
  matches_.clear();
  if (!input.IsZeroSuggest()) {
    return;
  }
  history::HistoryService* history = client_->GetHistoryService();
  TemplateURLService* service = client_->GetTemplateURLService();
  const TemplateURL* engine = service ? service->GetDefaultSearchProvider() : nullptr;
  if (!history || !engine) {
    return;
  }
  std::set<std::u16string> seen;
  for (const history::URLRow& row : history->GetURLRows()) {
    if (matches_.size() >= provider_max_matches_) {
      break;
    }
    std::u16string terms;
    // The insert runs only for search pages, as terms is filled by the first test. When several
    // rows carry the same terms, the first in history order wins and supplies the destination.
    if (!engine->IsSearchURL(row.url, &terms) || !seen.insert(terms).second) {
      continue;
    }
    // Falling relevance (500, 499, 498) preserves the history's order when results are sorted.
    AutocompleteMatch match(this, kBaseRelevance - static_cast<int>(matches_.size()), true,
                            AutocompleteMatchType::SEARCH_HISTORY);
    match.destination_url = row.url;
    match.fill_into_edit = terms;
    match.contents = terms;
    match.contents_class = {ACMatchClassification(0, ACMatchClassification::NONE)};
    matches_.push_back(std::move(match));
  }
}
