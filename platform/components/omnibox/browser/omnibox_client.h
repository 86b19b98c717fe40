// How a window's omnibox talks to the browser: an opened match is first
// logged (OnURLOpenedFromOmnibox), then accepted (OnAutocompleteAccept),
// which opens its destination. The client also gives the omnibox the
// profile's services and the current page.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CLIENT_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CLIENT_H_

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/autocomplete_scheme_classifier.h"
#include "components/omnibox/browser/omnibox_log.h"
#include "ui/base/page_transition_types.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"

class AutocompleteClassifier;
class PrefService;
class TemplateURLService;

class OmniboxClient {
 public:
  virtual ~OmniboxClient() = default;

  virtual void OnURLOpenedFromOmnibox(OmniboxLog* log) {}
  // How typed text's scheme is classified; null: no classifier.
  virtual const AutocompleteSchemeClassifier* GetSchemeClassifier() const { return nullptr; }
  virtual AutocompleteClassifier* GetAutocompleteClassifier() { return nullptr; }
  virtual TemplateURLService* GetTemplateURLService() { return nullptr; }
  virtual PrefService* GetPrefs() { return nullptr; }
  // The address of the page the omnibox stands for; empty when none.
  virtual GURL GetURL() const { return GURL(); }
  // How the omnibox shows that address while the user is not editing.
  virtual std::u16string GetFormattedFullURL() const {
    return base::UTF8ToUTF16(GetURL().possibly_invalid_spec());
  }
  virtual void OnAutocompleteAccept(const GURL& destination_url, WindowOpenDisposition disposition,
                                    ui::PageTransition transition,
                                    AutocompleteMatchType::Type match_type,
                                    base::TimeTicks match_selection_timestamp,
                                    const AutocompleteMatch& match) = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CLIENT_H_
