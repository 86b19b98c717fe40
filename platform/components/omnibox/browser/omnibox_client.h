// How a window's omnibox talks to the browser: an opened match is first
// logged (OnURLOpenedFromOmnibox), then accepted (OnAutocompleteAccept),
// which opens its destination.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CLIENT_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CLIENT_H_

#include "base/time/time.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/autocomplete_scheme_classifier.h"
#include "components/omnibox/browser/omnibox_log.h"
#include "ui/base/page_transition_types.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"

class OmniboxClient {
 public:
  virtual ~OmniboxClient() = default;

  virtual void OnURLOpenedFromOmnibox(OmniboxLog* log) {}
  // How typed text's scheme is classified; null: no classifier.
  virtual const AutocompleteSchemeClassifier* GetSchemeClassifier() const { return nullptr; }
  virtual void OnAutocompleteAccept(const GURL& destination_url, WindowOpenDisposition disposition,
                                    ui::PageTransition transition,
                                    AutocompleteMatchType::Type match_type,
                                    base::TimeTicks match_selection_timestamp,
                                    const AutocompleteMatch& match) = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CLIENT_H_
