/*
 * Hands the platform one process-wide embedder object, whose overrides pass each preference
 * registration and migration call straight on to the zelko functions.
 */
#include "durezevi_src/browser/prefs/talvex_browser_prefs.h"

#include "browser/zelko_local_state_prefs.h"
#include "browser/zelko_prefs_migrations.h"
#include "browser/zelko_profile_prefs.h"

TalvexBrowserPrefs* TalvexBrowserPrefs::GetInstance() {
  // A function-local static is initialised once even if threads race, and the object is never
  // deleted, so it stays usable during process exit.
  static TalvexBrowserPrefs* instance = new TalvexBrowserPrefs();
  return instance;
}

void TalvexBrowserPrefs::Install() {
  SetBrowserPrefsEmbedder(GetInstance());
}

void TalvexBrowserPrefs::RegisterLocalState(PrefRegistrySimple* registry) {
  zelko::RegisterTalvexLocalStatePrefs(registry);
}

void TalvexBrowserPrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // Profiles get two sets of keys, whereas local state gets one.
  zelko::RegisterZelkoProfilePrefs(registry);
  zelko::RegisterTalvexProfilePrefs(registry);
}

void TalvexBrowserPrefs::MigrateObsoleteProfilePrefsFirst(
    PrefService* profile_prefs) {
  zelko::MigrateObsoleteProfilePrefsFirst(profile_prefs);
}

void TalvexBrowserPrefs::MigrateObsoleteProfilePrefs(PrefService* profile_prefs) {
  zelko::MigrateObsoleteProfilePrefs(profile_prefs);
}

void TalvexBrowserPrefs::MigrateObsoleteLocalStatePrefs(PrefService* local_state) {
  zelko::MigrateObsoleteLocalStatePrefs(local_state);
}
