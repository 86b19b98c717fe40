/*
 * Answers a classification by running the owned controller on the text and copying the first match
 * of its result. Shutdown() drops the controller, after which Classify() changes no match.
 */
#include "components/omnibox/browser/autocomplete_classifier.h"

#include <utility>

AutocompleteClassifier::AutocompleteClassifier(
    std::unique_ptr<AutocompleteController> controller,
    std::unique_ptr<AutocompleteSchemeClassifier> scheme_classifier)
    : controller_(std::move(controller)), scheme_classifier_(std::move(scheme_classifier)) {}

AutocompleteClassifier::~AutocompleteClassifier() = default;

// static
int AutocompleteClassifier::DefaultOmniboxProviders() {
  // Provider types are bits, joined here into one mask.
  return AutocompleteController::TYPE_URL_WHAT_YOU_TYPED | AutocompleteController::TYPE_SEARCH;
}

void AutocompleteClassifier::Classify(const std::u16string& text, bool prefer_keyword,
                                      bool allow_exact_keyword_match,
                                      metrics::PageClassification page_classification,
                                      AutocompleteMatch* match, GURL* alternate_nav_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before the early return, so the caller gets an empty URL even after Shutdown().
  if (alternate_nav_url) {
    *alternate_nav_url = GURL();
  }
  if (!controller_ || !scheme_classifier_ || !match) {
    return;
  }
  // The result is read straight after Start(), so matches that providers deliver later are not
  // considered.
  controller_->Start(AutocompleteInput(text, page_classification, *scheme_classifier_));
  if (!controller_->result().empty()) {
    *match = controller_->result().match_at(0);
  }
}

void AutocompleteClassifier::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The scheme classifier is kept, so scheme_classifier() still works after this.
  controller_.reset();
}
