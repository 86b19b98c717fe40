// What the omnibox's providers ask of the browser: the scheme rules, the
// profile's preferences, search engines, history and bookmarks, and its
// open tabs. Every service may be missing (null): the provider then offers
// nothing from it.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include <string>

#include "components/omnibox/browser/autocomplete_scheme_classifier.h"
#include "url/gurl.h"

class PrefService;
class ShortcutsBackend;
class TemplateURLService;

namespace bookmarks {
class BookmarkModel;
}
namespace content {
class BrowserContext;
}
namespace history {
class HistoryService;
}

class AutocompleteProviderClient {
 public:
  virtual ~AutocompleteProviderClient() = default;

  virtual const AutocompleteSchemeClassifier& GetSchemeClassifier() const = 0;
  // The default search engine's results page for `terms`; empty when the
  // profile has no search engine.
  virtual GURL GetSearchURL(const std::u16string& terms) const = 0;

  virtual PrefService* GetPrefs() const { return nullptr; }
  virtual TemplateURLService* GetTemplateURLService() const { return nullptr; }
  virtual history::HistoryService* GetHistoryService() const { return nullptr; }
  virtual bookmarks::BookmarkModel* GetBookmarkModel() const { return nullptr; }
  virtual ShortcutsBackend* GetShortcutsBackend() const { return nullptr; }
  // The profile the providers serve (for embedders' services).
  virtual content::BrowserContext* GetBrowserContext() const { return nullptr; }
  virtual bool IsOffTheRecord() const { return false; }
  // Whether a tab of the profile's windows shows `url`.
  virtual bool IsTabOpenWithURL(const GURL& url) const { return false; }
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
