// The product's steps of the migrations of obsolete preferences (run at every
// load of a store; none keeps a record of having run), and the preference
// steps that run at every profile initialisation.
#ifndef BROWSER_ZELKO_PREFS_MIGRATIONS_H_
#define BROWSER_ZELKO_PREFS_MIGRATIONS_H_

class PrefService;
class Profile;

namespace zelko {

// Before the platform's profile migrations.
void MigrateObsoleteProfilePrefsFirst(PrefService* profile_prefs);
// After the platform's profile migrations.
void MigrateObsoleteProfilePrefs(PrefService* profile_prefs);
// After the platform's local-state migrations.
void MigrateObsoleteLocalStatePrefs(PrefService* local_state);

void RecordProfileStartMetrics(Profile* profile);
void ApplyCookieControlsDefault(Profile* profile);
void ReconcileHttpsOnlyMode(Profile* profile);

}  // namespace zelko

#endif  // BROWSER_ZELKO_PREFS_MIGRATIONS_H_
