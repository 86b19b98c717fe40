// The omnibox providers' view of one profile: the browser's own scheme
// rules, the profile's preferences, search engines, history, bookmarks and
// shortcuts, and the tabs of its windows.
//
// Lives on the UI thread; the profile outlives it.
#ifndef REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_scheme_classifier.h"

class Profile;

class RedozeAutocompleteProviderClient : public AutocompleteProviderClient {
 public:
  explicit RedozeAutocompleteProviderClient(Profile* profile);
  ~RedozeAutocompleteProviderClient() override;

  // AutocompleteProviderClient:
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override {
    return scheme_classifier_;
  }
  // The default engine's results page; only http(s) pages.
  GURL GetSearchURL(const std::u16string& terms) const override;
  PrefService* GetPrefs() const override;
  TemplateURLService* GetTemplateURLService() const override;
  history::HistoryService* GetHistoryService() const override;
  bookmarks::BookmarkModel* GetBookmarkModel() const override;
  ShortcutsBackend* GetShortcutsBackend() const override;
  content::BrowserContext* GetBrowserContext() const override;
  bool IsOffTheRecord() const override;
  bool IsTabOpenWithURL(const GURL& url) const override;

 private:
  Profile* const profile_;
  RedozeAutocompleteSchemeClassifier scheme_classifier_;
};

#endif  // REDOZE_BROWSER_AUTOCOMPLETE_REDOZE_AUTOCOMPLETE_PROVIDER_CLIENT_H_
