#include "redoze/browser/autocomplete/redoze_autocomplete_scheme_classifier.h"

#include "base/strings/string_util.h"

RedozeAutocompleteSchemeClassifier::RedozeAutocompleteSchemeClassifier(Profile* profile)
    : profile_(profile) {}

RedozeAutocompleteSchemeClassifier::~RedozeAutocompleteSchemeClassifier() = default;

metrics::OmniboxInputType RedozeAutocompleteSchemeClassifier::GetInputTypeForScheme(
    const std::string& scheme) const {
  if (scheme.empty()) {
    return metrics::OmniboxInputType::EMPTY;
  }
  // What the browser loads itself.
  static constexpr const char* kBrowserSchemes[] = {
      "http", "https", "file", "about", "data", "blob", "ws", "wss", "redoze", "redoze-extension",
      "view-source"};
  for (const char* known : kBrowserSchemes) {
    if (base::EqualsCaseInsensitiveASCII(scheme, known)) {
      return metrics::OmniboxInputType::URL;
    }
  }
  // Handed to another program: only the common mail and telephone ones.
  for (const char* external : {"mailto", "tel"}) {
    if (base::EqualsCaseInsensitiveASCII(scheme, external)) {
      return metrics::OmniboxInputType::URL;
    }
  }
  // Scripts typed into the omnibox are a query, never run.
  if (base::EqualsCaseInsensitiveASCII(scheme, "javascript")) {
    return metrics::OmniboxInputType::QUERY;
  }
  return metrics::OmniboxInputType::UNKNOWN;
}
