// Classifies text the way the omnibox would: the best match for it, with
// the scheme rules the classifier was made with. A keyed service of each
// profile ("AutocompleteClassifier"); callers that need a one-off answer
// may build one and shut it down.
//
// Lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CLASSIFIER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CLASSIFIER_H_

#include <memory>
#include <string>

#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/autocomplete_scheme_classifier.h"

class AutocompleteClassifier : public KeyedService {
 public:
  AutocompleteClassifier(std::unique_ptr<AutocompleteController> controller,
                         std::unique_ptr<AutocompleteSchemeClassifier> scheme_classifier);
  AutocompleteClassifier(const AutocompleteClassifier&) = delete;
  AutocompleteClassifier& operator=(const AutocompleteClassifier&) = delete;
  ~AutocompleteClassifier() override;

  // The providers the omnibox runs by default.
  static int DefaultOmniboxProviders();

  // Fills `match` with the best match for `text` (left as it was when there
  // is none, or after Shutdown). `alternate_nav_url`, when given, is
  // cleared: this build offers no alternative address for a query.
  void Classify(const std::u16string& text, bool prefer_keyword, bool allow_exact_keyword_match,
                metrics::PageClassification page_classification, AutocompleteMatch* match,
                GURL* alternate_nav_url);

  const AutocompleteSchemeClassifier* scheme_classifier() const {
    return scheme_classifier_.get();
  }

  // KeyedService: drops the controller (and its provider client).
  void Shutdown() override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<AutocompleteController> controller_;
  std::unique_ptr<AutocompleteSchemeClassifier> scheme_classifier_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CLASSIFIER_H_
