// The platform's omnibox client of a window: an accepted match opens in the
// window (the active tab, or a new tab as the disposition says) and the
// location bar shows the page's address again.
//
// Lives on the UI thread; owned by the location bar's edit model.
#ifndef REDOZE_BROWSER_UI_OMNIBOX_REDOZE_OMNIBOX_CLIENT_H_
#define REDOZE_BROWSER_UI_OMNIBOX_REDOZE_OMNIBOX_CLIENT_H_

#include "base/sequence_checker.h"
#include "components/omnibox/browser/omnibox_client.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_scheme_classifier.h"

class Browser;
class LocationBar;
class Profile;

class RedozeOmniboxClient : public OmniboxClient {
 public:
  RedozeOmniboxClient(LocationBar* location_bar, Browser* browser, Profile* profile);
  RedozeOmniboxClient(const RedozeOmniboxClient&) = delete;
  RedozeOmniboxClient& operator=(const RedozeOmniboxClient&) = delete;
  ~RedozeOmniboxClient() override;

  // OmniboxClient:
  const AutocompleteSchemeClassifier* GetSchemeClassifier() const override {
    return &scheme_classifier_;
  }
  AutocompleteClassifier* GetAutocompleteClassifier() override;
  TemplateURLService* GetTemplateURLService() override;
  PrefService* GetPrefs() override;
  GURL GetURL() const override;
  std::u16string GetFormattedFullURL() const override;
  // Keeps the opened line as a shortcut for the text typed.
  void OnURLOpenedFromOmnibox(OmniboxLog* log) override;
  void OnAutocompleteAccept(const GURL& destination_url, WindowOpenDisposition disposition,
                            ui::PageTransition transition, AutocompleteMatchType::Type match_type,
                            base::TimeTicks match_selection_timestamp,
                            const AutocompleteMatch& match) override;

 protected:
  Browser* browser() const { return browser_; }
  LocationBar* location_bar() const { return location_bar_; }
  Profile* profile() const { return profile_; }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  LocationBar* const location_bar_;
  Browser* const browser_;
  Profile* const profile_;
  RedozeAutocompleteSchemeClassifier scheme_classifier_;
};

#endif  // REDOZE_BROWSER_UI_OMNIBOX_REDOZE_OMNIBOX_CLIENT_H_
