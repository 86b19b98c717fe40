#include "components/talvex_safe_browsing/core/browser/utils/user_population.h"

#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {

RedozeUserPopulation BuildUserPopulation(const PrefService* prefs, bool is_incognito) {
  RedozeUserPopulation population;
  if (prefs) {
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
  population.set_profile_management_status(RedozeUserPopulation::UNAVAILABLE);
  population.set_user_agent("Redoze/126.0.6478.126/Mac OS X");
  return population;
}

}  // namespace talvex_safe_browsing
