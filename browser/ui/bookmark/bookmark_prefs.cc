/*
 * Keeps the bookmark bar's three modes in two booleans, and decides whether a page shows the bar
 * on its own account. The functions work directly on a PrefService and hold no state. A
 * per-profile service listens for changes of the new-tab-page preference and has the affected
 * windows refresh their bars.
 */
#include "browser/ui/bookmark/bookmark_prefs.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "base/functional/bind.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "url/gurl.h"

namespace {

class BookmarkPrefsService : public KeyedService {
 public:
  // Unretained works because registrar_ is a member: the callback is dropped together with the
  // service it points to.
  explicit BookmarkPrefsService(Profile* profile) : profile_(profile) {
    registrar_.Init(profile_->GetPrefs());
    registrar_.Add(kAlwaysShowBookmarkBarOnNTP,
                   base::BindRepeating(&BookmarkPrefsService::OnPreferenceChanged,
                                       base::Unretained(this)));
  }
  ~BookmarkPrefsService() override = default;

 private:
  void OnPreferenceChanged() {
    for (Browser* browser : BrowserList::GetInstance()->browsers()) {
      // Comparing the original profile brings in private windows, whose own profile differs from
      // profile_.
      if (browser->profile()->GetOriginalProfile() == profile_) {
        browser->UpdateBookmarkBarState();
      }
    }
  }

  Profile* const profile_;
  // Unregisters with the service (before the profile's preferences go).
  PrefChangeRegistrar registrar_;
};

}  // namespace

void SetBookmarkBarState(BookmarkBarState state, PrefService* prefs) {
  // Always stores true/false, the new-tab-page mode false/true, never false/false. The preference
  // the service watches is written last, so windows refresh with both values in place.
  prefs->SetBoolean(kShowBookmarkBarOnAllTabs, state == BookmarkBarState::kAlways);
  prefs->SetBoolean(kAlwaysShowBookmarkBarOnNTP, state == BookmarkBarState::kNtp);
}

void ToggleBookmarkBarMode(PrefService* prefs) {
  // 1. The platform's toggle; 2. its answer decides between the two modes
  // that show or hide the bar everywhere.
  prefs->SetBoolean(kShowBookmarkBarOnAllTabs, !prefs->GetBoolean(kShowBookmarkBarOnAllTabs));
  // Read back rather than assumed, since a policy-managed value does not change when written.
  const bool shown = prefs->GetBoolean(kShowBookmarkBarOnAllTabs);
  // 3.
  SetBookmarkBarState(shown ? BookmarkBarState::kAlways : BookmarkBarState::kNever, prefs);
}

BookmarkBarState GetBookmarkBarState(const PrefService* prefs) {
  // This preference wins: with both true the mode is kAlways.
  if (prefs->GetBoolean(kShowBookmarkBarOnAllTabs)) {
    return BookmarkBarState::kAlways;
  }
  return prefs->GetBoolean(kAlwaysShowBookmarkBarOnNTP) ? BookmarkBarState::kNtp
                                                        : BookmarkBarState::kNever;
}

bool ShouldShowBookmarkBarOnPage(const PrefService* prefs, const GURL& url) {
  // The whole text must match, so a new tab address with a query gives false.
  const std::string& spec = url.possibly_invalid_spec();
  if (spec != "redoze://newtab/" && spec != "redoze://new-tab-page/" &&
      spec != "redoze://new-tab-page-third-party/") {
    return false;
  }
  // Only a managed false counts here; the user's own false is simply how kNtp is stored.
  if (prefs->IsManagedPreference(kShowBookmarkBarOnAllTabs) &&
      !prefs->GetBoolean(kShowBookmarkBarOnAllTabs)) {
    return false;
  }
  return prefs->GetBoolean(kAlwaysShowBookmarkBarOnNTP);
}

std::unique_ptr<KeyedService> BuildBookmarkPrefsService(content::BrowserContext* context) {
  return std::make_unique<BookmarkPrefsService>(Profile::FromBrowserContext(context));
}

void RegisterBookmarkPrefsServicePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref(kAlwaysShowBookmarkBarOnNTP, true);
}
