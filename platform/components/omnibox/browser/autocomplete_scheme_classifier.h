// What kind of input the scheme in front of typed (or selected) text makes:
// the omnibox asks it while it parses text. The answers are the omnibox's
// input types.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_

#include <string>

namespace metrics {

// The numbers are logged; never change them.
enum class OmniboxInputType {
  EMPTY = 0,
  UNKNOWN = 1,
  DEPRECATED_REQUESTED_URL = 2,
  URL = 3,
  QUERY = 4,
  DEPRECATED_FORCED_QUERY = 5,
};

}  // namespace metrics

class AutocompleteSchemeClassifier {
 public:
  virtual ~AutocompleteSchemeClassifier() = default;
  // `scheme` is the text before the colon, as typed.
  virtual metrics::OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
