// The browser's own scheme rules for a profile: the schemes the browser
// loads itself make an address; a scheme of a program outside the browser
// makes one only where the platform may hand it on; anything else is not
// an address.
//
// Lives on the UI thread; the profile outlives it.
#ifndef REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
#define REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_

#include <string>

#include "components/omnibox/browser/autocomplete_scheme_classifier.h"

class Profile;

class RedozeAutocompleteSchemeClassifier : public AutocompleteSchemeClassifier {
 public:
  explicit RedozeAutocompleteSchemeClassifier(Profile* profile);
  RedozeAutocompleteSchemeClassifier(const RedozeAutocompleteSchemeClassifier&) = delete;
  RedozeAutocompleteSchemeClassifier& operator=(const RedozeAutocompleteSchemeClassifier&) =
      delete;
  ~RedozeAutocompleteSchemeClassifier() override;

  // AutocompleteSchemeClassifier:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const override;

 protected:
  Profile* profile() const { return profile_; }

 private:
  Profile* const profile_;
};

#endif  // REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
