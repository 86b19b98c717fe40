// Performance runs (a dedicated "user-data-dir" and the switch
// "enable-zelko-features-for-perf-testing") get the product's privacy
// features in a typical user's state: the ad-block cookie list (which hides
// cookie-consent notices) is switched on.
#ifndef BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_
#define BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_

#include "base/memory/weak_ptr.h"

class Profile;

namespace zelko {

class AdBlockCatalogLists;

inline constexpr char kEnableZelkoFeaturesForPerfTesting[] =
    "enable-zelko-features-for-perf-testing";
// The cookie list's uuid in the ad-block catalogue, exactly as the
// catalogue writes it (one character longer than a standard uuid).
inline constexpr char kCookieListUuid[] = "AC023D22-AE88-4060-A978-4FEEEC4221693";
// How long to wait before looking at the catalogue again.
inline constexpr int kCookieListRetrySeconds = 1;

// True when the command line asks for it (both switches are needed).
bool IsPerfTestingRun();

// Run for every profile while its preferences are initialised.
void MaybeEnableZelkoFeaturesForPerfTesting(Profile* profile);

// Switches the cookie list on once the catalogue holds it, looking again
// every second on the UI thread until it does or `lists` is gone.
void EnableAdblockCookieList(base::WeakPtr<AdBlockCatalogLists> lists);

}  // namespace zelko

#endif  // BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_
