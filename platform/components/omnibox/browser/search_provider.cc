/*
 * Turns typed text into a single search line. Start discards the previous matches, returns without
 * any for on-focus or empty input, and otherwise adds exactly one line, even when there is no
 * default engine.
 */
#include "components/omnibox/browser/search_provider.h"

#include "base/strings/utf_string_conversions.h"
#include "components/search_engines/template_url_service.h"

SearchProvider::SearchProvider(AutocompleteProviderClient* client,
                               AutocompleteProviderListener* listener)
    : AutocompleteProvider(TYPE_SEARCH), client_(client) {
  AddListener(listener);
}

SearchProvider::~SearchProvider() = default;

void SearchProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  matches_.clear();
  if (input.IsZeroSuggest() || input.type() == metrics::OmniboxInputType::EMPTY) {
    return;
  }
  // Without a default engine the line still says it is a search; it leads
  // nowhere.
  const GURL url = client_->GetSearchURL(input.text());
  const bool is_url = input.type() == metrics::OmniboxInputType::URL;
  // An address scores 1150 and a query 1300. A shortcut scores 1100 plus its hits, up to 1190, so
  // one with more than 50 hits outranks this line for an address but never for a query.
  AutocompleteMatch match(this, is_url ? kUrlInputRelevance : kQueryRelevance, false,
                          AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED);
  match.destination_url = url;
  match.fill_into_edit = input.text();
  match.contents = input.text();
  match.contents_class = {ACMatchClassification(0, ACMatchClassification::NONE)};
  const TemplateURLService* service = client_->GetTemplateURLService();
  // A missing service and a missing engine are handled alike: the keyword and description are not
  // filled in.
  const TemplateURL* engine = service ? service->GetDefaultSearchProvider() : nullptr;
  if (engine) {
    match.keyword = engine->keyword();
    match.description = u"Search with " + engine->short_name();
    match.description_class = {ACMatchClassification(0, ACMatchClassification::DIM)};
  }
  match.allowed_to_be_default_match = true;
  matches_.push_back(std::move(match));
}
