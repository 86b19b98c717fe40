/*
 * Plugs the product's preference keys and migrations into the platform: Install registers a single
 * embedder object, and its overrides forward each call to the zelko functions. Install has to run
 * before the platform registers preferences.
 */
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"

#include "browser/zelko_local_state_prefs.h"
#include "browser/zelko_prefs_migrations.h"
#include "browser/zelko_profile_prefs.h"
#include "components/content_settings/core/browser/zelko_content_settings_embedder.h"

TalvexBrowserPrefs* TalvexBrowserPrefs::GetInstance() {
  // The product's content-settings types and provider must be in place
  // before the content-settings keys are registered.
  content_settings::InstallZelkoContentSettings();
  // Only this object is made once. The content-settings call above is outside the static's
  // initialiser and so runs on every GetInstance call.
  static TalvexBrowserPrefs* instance = new TalvexBrowserPrefs();
  return instance;
}

void TalvexBrowserPrefs::Install() {
  // Going through GetInstance also puts the content settings in place before the platform can call
  // the embedder.
  SetBrowserPrefsEmbedder(GetInstance());
}

void TalvexBrowserPrefs::RegisterLocalState(PrefRegistrySimple* registry) {
  zelko::RegisterTalvexLocalStatePrefs(registry);
}

void TalvexBrowserPrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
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
