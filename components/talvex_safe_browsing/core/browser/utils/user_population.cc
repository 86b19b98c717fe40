/*
 * Fills a population message from the preferences and from facts the caller passes in. The short
 * overload forwards to the long one, which picks a single protection level from the preferences
 * and then copies the flags and whichever profile counts are present.
 */
#include "components/talvex_safe_browsing/core/browser/utils/user_population.h"

#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {

RedozeUserPopulation BuildUserPopulation(const PrefService* prefs, bool is_incognito) {
  // The three flags are sent as false, not left unset, while a default ProfileCounts holds no
  // values and so leaves the counts out.
  return BuildUserPopulation(prefs, is_incognito, false, false, false, ProfileCounts());
}

RedozeUserPopulation BuildUserPopulation(const PrefService* prefs, bool is_incognito,
                                         bool is_history_sync_enabled, bool is_signed_in,
                                         bool is_under_advanced_protection,
                                         const ProfileCounts& counts) {
  RedozeUserPopulation population;
  if (prefs) {
    // The strongest setting wins, so the order of the tests matters: with enhanced protection and
    // extended reporting both on, the result is ENHANCED_PROTECTION.
    if (GetSafeBrowsingState(*prefs) == SafeBrowsingState::kEnhancedProtection) {
      population.set_user_population(RedozeUserPopulation::ENHANCED_PROTECTION);
    } else if (IsExtendedReportingEnabled(*prefs)) {
      population.set_user_population(RedozeUserPopulation::EXTENDED_REPORTING);
    } else if (GetBooleanPref(*prefs, prefs::kSafeBrowsingEnabled)) {
      population.set_user_population(RedozeUserPopulation::SAFE_BROWSING);
    } else {
      population.set_user_population(RedozeUserPopulation::UNKNOWN_USER_POPULATION);
    }
    population.set_is_mbb_enabled(
        GetBooleanPref(*prefs, prefs::kUrlKeyedAnonymizedDataCollectionEnabled));
  }
  population.set_is_incognito(is_incognito);
  population.set_is_history_sync_enabled(is_history_sync_enabled);
  population.set_is_under_advanced_protection(is_under_advanced_protection);
  population.set_profile_management_status(RedozeUserPopulation::UNAVAILABLE);
  population.set_user_agent("Redoze/126.0.6478.126/Mac OS X");
  // Presence is tested, not the value: a count of 0 is still set.
  if (counts.number_of_profiles) population.set_number_of_profiles(*counts.number_of_profiles);
  if (counts.number_of_loaded_profiles) {
    population.set_number_of_loaded_profiles(*counts.number_of_loaded_profiles);
  }
  if (counts.number_of_open_profiles) {
    population.set_number_of_open_profiles(*counts.number_of_open_profiles);
  }
  population.set_is_signed_in(is_signed_in);
  return population;
}

}  // namespace talvex_safe_browsing
