/*
 * Matches typed text against the history index synchronously: Start strips the text the way the
 * index stripped the addresses, walks the entries in index order and stops at the provider limit.
 * The matches are therefore the first ones found, and relevance only ranks those against each
 * other and against other providers' matches.
 */
#include "components/omnibox/browser/history_quick_provider.h"

#include <algorithm>

#include "base/strings/string_util.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/history_url_provider.h"

HistoryQuickProvider::HistoryQuickProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_HISTORY_QUICK), client_(client) {}

HistoryQuickProvider::~HistoryQuickProvider() = default;

void HistoryQuickProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  matches_.clear();
  history::HistoryService* history = client_->GetHistoryService();
  if (!history || input.IsZeroSuggest() || input.type() == metrics::OmniboxInputType::EMPTY) {
    return;
  }
  const std::u16string text = StripTextForMatching(input.text());
  if (text.empty()) {
    return;
  }
  for (const HistoryTextIndex::Entry& entry : index_.Get(history)) {
    if (matches_.size() >= provider_max_matches_) {
      break;
    }
    const history::URLRow& row = *entry.row;
    const std::u16string& stripped = entry.stripped_url;
    const size_t in_url = stripped.find(text);
    const size_t in_title = entry.lower_title.find(text);
    if (in_url == std::u16string::npos && in_title == std::u16string::npos) {
      continue;
    }
    const bool host_prefix = in_url == 0;
    // Host prefixes lose a point per match already held, so a third match gets 1398. Others gain
    // their visits, capped at 99: 5 visits give 905 and 250 give 999, which stays below the host
    // prefixes.
    const int relevance = host_prefix ? kHostPrefixRelevance - static_cast<int>(matches_.size())
                                      : kOtherRelevance + std::min(row.visit_count, 99);
    // A hit in the address decides the type even when the title holds the text too.
    AutocompleteMatch match(this, relevance, true,
                            in_url != std::u16string::npos ? AutocompleteMatchType::HISTORY_URL
                                                           : AutocompleteMatchType::HISTORY_TITLE);
    match.destination_url = row.url;
    match.fill_into_edit = stripped;
    match.contents = stripped;
    match.contents_class = AutocompleteMatch::ClassifyLocationInString(
        in_url, text.size(), stripped.size(), ACMatchClassification::URL);
    match.description = row.title;
    match.description_class = AutocompleteMatch::ClassifyLocationInString(
        in_title, text.size(), row.title.size(), ACMatchClassification::NONE);
    match.allowed_to_be_default_match = host_prefix;
    matches_.push_back(std::move(match));
  }
}
