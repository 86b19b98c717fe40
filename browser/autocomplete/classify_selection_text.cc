/*
 * Answers one question about a piece of text: a temporary AutocompleteClassifier is built over the
 * profile, asked once, shut down and destroyed, and the match it filled in is returned by value.
 */
#include "browser/autocomplete/classify_selection_text.h"

#include <memory>

#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_provider_client.h"

AutocompleteMatch ClassifySelectionText(Profile* profile, const std::u16string& text) {
  AutocompleteMatch match;
  // 2. Built as the profile's classifier service is, with the product's
  // scheme rules.
  auto classifier = std::make_unique<AutocompleteClassifier>(
      std::make_unique<AutocompleteController>(
          std::make_unique<RedozeAutocompleteProviderClient>(profile),
          AutocompleteClassifier::DefaultOmniboxProviders()),
      std::make_unique<ZelkoAutocompleteSchemeClassifier>(profile));
  classifier->Classify(text, /*prefer_keyword=*/false, /*allow_exact_keyword_match=*/false,
                       metrics::PageClassification::INVALID_SPEC, &match,
                       /*alternate_nav_url=*/nullptr);
  // Shutdown has to follow Classify, since a classifier that is shut down no longer answers; the
  // result already sits in match.
  classifier->Shutdown();
  return match;
}
