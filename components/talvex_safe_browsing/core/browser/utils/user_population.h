// Describes the user's safe-browsing settings and profile for lookups and
// reports.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_USER_POPULATION_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_USER_POPULATION_H_

#include <optional>

#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"

class PrefService;

namespace talvex_safe_browsing {

struct ProfileCounts {
  std::optional<int> number_of_profiles;
  std::optional<int> number_of_loaded_profiles;
  std::optional<int> number_of_open_profiles;
};

// `prefs` may be null: the population then says nothing of the settings.
// Absent counts stay unset.
RedozeUserPopulation BuildUserPopulation(const PrefService* prefs, bool is_incognito,
                                         bool is_history_sync_enabled, bool is_signed_in,
                                         bool is_under_advanced_protection,
                                         const ProfileCounts& counts);
// Only the settings: nothing known of the account or the other profiles.
RedozeUserPopulation BuildUserPopulation(const PrefService* prefs, bool is_incognito);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_USER_POPULATION_H_
