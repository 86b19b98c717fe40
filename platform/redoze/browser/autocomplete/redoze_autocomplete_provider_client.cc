/*
 * Answers the omnibox providers' questions about one profile by looking up its services through
 * their factories at each call, without caching the pointers. A null profile is tolerated
 * throughout: service getters then return null and the yes-or-no questions return false.
 */
#include "redoze/browser/autocomplete/redoze_autocomplete_provider_client.h"

#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/autocomplete/shortcuts_backend_factory.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

RedozeAutocompleteProviderClient::RedozeAutocompleteProviderClient(Profile* profile)
    : profile_(profile), scheme_classifier_(profile) {}

RedozeAutocompleteProviderClient::~RedozeAutocompleteProviderClient() = default;

GURL RedozeAutocompleteProviderClient::GetSearchURL(const std::u16string& terms) const {
  TemplateURLService* service = GetTemplateURLService();
  // A missing service also leaves `engine` null, so the next line never dereferences a null
  // `service`. Either gap gives an empty GURL, which callers must be ready for.
  const TemplateURL* engine = service ? service->GetDefaultSearchProvider() : nullptr;
  return engine ? engine->ReplaceSearchTerms(terms, service->search_terms_data()) : GURL();
}

PrefService* RedozeAutocompleteProviderClient::GetPrefs() const {
  return profile_ ? profile_->GetPrefs() : nullptr;
}

TemplateURLService* RedozeAutocompleteProviderClient::GetTemplateURLService() const {
  return profile_ ? TemplateURLServiceFactory::GetForProfile(profile_) : nullptr;
}

history::HistoryService* RedozeAutocompleteProviderClient::GetHistoryService() const {
  return profile_ ? HistoryServiceFactory::GetForBrowserContext(profile_) : nullptr;
}

bookmarks::BookmarkModel* RedozeAutocompleteProviderClient::GetBookmarkModel() const {
  return profile_ ? BookmarkModelFactory::GetForProfile(profile_) : nullptr;
}

ShortcutsBackend* RedozeAutocompleteProviderClient::GetShortcutsBackend() const {
  return profile_ ? ShortcutsBackendFactory::GetForProfile(profile_) : nullptr;
}

content::BrowserContext* RedozeAutocompleteProviderClient::GetBrowserContext() const {
  return profile_;
}

bool RedozeAutocompleteProviderClient::IsOffTheRecord() const {
  return profile_ && profile_->IsOffTheRecord();
}

bool RedozeAutocompleteProviderClient::IsTabOpenWithURL(const GURL& url) const {
  if (!profile_) {
    return false;
  }
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    // Profiles are compared by pointer, so a private window's tabs do not count for the regular
    // profile, nor the other way round.
    if (browser->profile() != profile_) {
      continue;
    }
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->GetWebContentsAt(i)->GetLastCommittedURL() == url) {
        return true;
      }
    }
  }
  return false;
}
