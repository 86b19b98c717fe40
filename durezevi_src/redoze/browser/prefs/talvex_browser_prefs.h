// The product's additions to the platform's central preference registration
// and migration.
#ifndef DUREZEVI_SRC_REDOZE_BROWSER_PREFS_TALVEX_BROWSER_PREFS_H_
#define DUREZEVI_SRC_REDOZE_BROWSER_PREFS_TALVEX_BROWSER_PREFS_H_

#include "redoze/browser/prefs/browser_prefs.h"

class TalvexBrowserPrefs : public BrowserPrefsEmbedder {
 public:
  // The one instance, made on first use and kept for the process.
  static TalvexBrowserPrefs* GetInstance();
  // Installs the instance with the platform.
  static void Install();

  void RegisterLocalState(PrefRegistrySimple* registry) override;
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;
  void MigrateObsoleteProfilePrefsFirst(PrefService* profile_prefs) override;
  void MigrateObsoleteProfilePrefs(PrefService* profile_prefs) override;
  void MigrateObsoleteLocalStatePrefs(PrefService* local_state) override;
};

#endif  // DUREZEVI_SRC_REDOZE_BROWSER_PREFS_TALVEX_BROWSER_PREFS_H_
