#include "browser/ui/bookmark/bookmark_prefs.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

void SetBookmarkBarState(BookmarkBarState state, PrefService* prefs) {
  prefs->SetBoolean(kShowBookmarkBarOnAllTabs, state == BookmarkBarState::kAlways);
  prefs->SetBoolean(kAlwaysShowBookmarkBarOnNTP, state == BookmarkBarState::kNtp);
}

BookmarkBarState GetBookmarkBarState(const PrefService* prefs) {
  if (prefs->GetBoolean(kShowBookmarkBarOnAllTabs)) {
    return BookmarkBarState::kAlways;
  }
  return prefs->GetBoolean(kAlwaysShowBookmarkBarOnNTP) ? BookmarkBarState::kNtp
                                                        : BookmarkBarState::kNever;
}

void RegisterBookmarkPrefsServicePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref(kAlwaysShowBookmarkBarOnNTP, true);
}
