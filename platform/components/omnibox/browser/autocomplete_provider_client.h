// What the omnibox's providers ask of the browser: the scheme rules and the
// default search engine of the profile they serve.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include <string>

#include "components/omnibox/browser/autocomplete_scheme_classifier.h"
#include "url/gurl.h"

class AutocompleteProviderClient {
 public:
  virtual ~AutocompleteProviderClient() = default;

  virtual const AutocompleteSchemeClassifier& GetSchemeClassifier() const = 0;
  // The default search engine's results page for `terms`; empty when the
  // profile has no search engine.
  virtual GURL GetSearchURL(const std::u16string& terms) const = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
