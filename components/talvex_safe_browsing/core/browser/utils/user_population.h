// Describes the user's safe-browsing settings and profile for lookups and
// reports.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_USER_POPULATION_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_USER_POPULATION_H_

#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"

class PrefService;

namespace talvex_safe_browsing {

// `prefs` may be null: the population then says nothing of the settings.
RedozeUserPopulation BuildUserPopulation(const PrefService* prefs, bool is_incognito);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_USER_POPULATION_H_
