/*
 * Gives seven of the tab preferences their defaults in a profile's registry, which has to happen
 * before those keys are read or watched.
 */
#include "browser/ui/tabs/tab_prefs.h"

#include "components/pref_registry/pref_registry_syncable.h"

namespace tabs {

void RegisterTabProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // The enum is stored as its number, here 1, so the numbers must keep their meaning.
  registry->RegisterIntegerPref(kTabHoverMode, static_cast<int>(TabHoverMode::kCard));
  registry->RegisterBooleanPref(kVerticalTabsCollapsed, false);
  registry->RegisterBooleanPref(kVerticalTabsShowTitleOnWindow, false);
  registry->RegisterBooleanPref(kVerticalTabsFloatingEnabled, true);
  registry->RegisterIntegerPref(kVerticalTabsExpandedWidth, kDefaultExpandedWidth);
  registry->RegisterBooleanPref(kVerticalTabsOnRight, false);
  registry->RegisterBooleanPref(kVerticalTabsShowScrollbar, false);
}

}  // namespace tabs
