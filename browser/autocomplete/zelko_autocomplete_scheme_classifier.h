// The product's scheme rules in front of the browser's: the product's own
// pages ("talvex") and IPFS addresses ("ipfs", "ipns") are always
// addresses, in any ASCII case, in every kind of window.
//
// Lives on the UI thread; the profile outlives it.
#ifndef BROWSER_AUTOCOMPLETE_ZELKO_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
#define BROWSER_AUTOCOMPLETE_ZELKO_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_

#include <string>

#include "redoze/browser/autocomplete/redoze_autocomplete_scheme_classifier.h"

class ZelkoAutocompleteSchemeClassifier : public RedozeAutocompleteSchemeClassifier {
 public:
  using RedozeAutocompleteSchemeClassifier::RedozeAutocompleteSchemeClassifier;

  // AutocompleteSchemeClassifier:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const override;
};

#endif  // BROWSER_AUTOCOMPLETE_ZELKO_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
