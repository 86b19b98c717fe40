// Runs the omnibox's providers over one input and keeps their matches. This
// build has the "what you typed" providers only: an address opens itself, a
// query searches with the default engine. Start() answers at once.
//
// Lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_

#include <memory>

#include "base/sequence_checker.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class AutocompleteController {
 public:
  // Provider kinds, combined as bits.
  enum ProviderType {
    TYPE_URL_WHAT_YOU_TYPED = 1 << 0,
    TYPE_SEARCH = 1 << 1,
  };

  AutocompleteController(std::unique_ptr<AutocompleteProviderClient> client,
                         int provider_types);
  AutocompleteController(const AutocompleteController&) = delete;
  AutocompleteController& operator=(const AutocompleteController&) = delete;
  ~AutocompleteController();

  // Replaces the result with the matches for `input` (none for empty
  // input, or when no provider serves its kind).
  void Start(const AutocompleteInput& input);
  const AutocompleteResult& result() const { return result_; }
  AutocompleteProviderClient* client() const { return client_.get(); }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const std::unique_ptr<AutocompleteProviderClient> client_;
  const int provider_types_;
  AutocompleteResult result_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
