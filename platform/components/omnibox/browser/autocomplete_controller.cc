#include "components/omnibox/browser/autocomplete_controller.h"

#include <utility>

AutocompleteController::AutocompleteController(std::unique_ptr<AutocompleteProviderClient> client,
                                               int provider_types)
    : client_(std::move(client)), provider_types_(provider_types) {}

AutocompleteController::~AutocompleteController() = default;

void AutocompleteController::Start(const AutocompleteInput& input) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  result_ = AutocompleteResult();
  switch (input.type()) {
    case metrics::OmniboxInputType::EMPTY:
      return;
    case metrics::OmniboxInputType::URL:
      if (provider_types_ & TYPE_URL_WHAT_YOU_TYPED) {
        result_.AppendMatch(AutocompleteMatch(AutocompleteMatchType::URL_WHAT_YOU_TYPED,
                                              input.canonicalized_url(), input.text()));
      }
      return;
    default:
      // Queries, and text whose scheme is nobody's, are searched for.
      if (provider_types_ & TYPE_SEARCH) {
        result_.AppendMatch(AutocompleteMatch(AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED,
                                              client_ ? client_->GetSearchURL(input.text())
                                                      : GURL(),
                                              input.text()));
      }
      return;
  }
}
