#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"

#include "base/strings/string_util.h"

metrics::OmniboxInputType ZelkoAutocompleteSchemeClassifier::GetInputTypeForScheme(
    const std::string& scheme) const {
  // 1.
  if (scheme.empty()) {
    return metrics::OmniboxInputType::EMPTY;
  }
  // 2.-3. ASCII letters only are folded: a scheme with any other byte is
  // never one of these words.
  if (base::IsStringASCII(scheme)) {
    for (const char* word : {"talvex", "ipfs", "ipns"}) {
      if (base::EqualsCaseInsensitiveASCII(scheme, word)) {
        return metrics::OmniboxInputType::URL;
      }
    }
  }
  // 4.
  return RedozeAutocompleteSchemeClassifier::GetInputTypeForScheme(scheme);
}
