// Performance runs (a dedicated "user-data-dir" and the switch
// "enable-zelko-features-for-perf-testing") get the product's privacy
// features in a typical user's state: the ad-block cookie list (which hides
// cookie-consent notices) is switched on.
#ifndef BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_
#define BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_

#include "base/memory/weak_ptr.h"

class Profile;

namespace talvex_shields {
class AdBlockService;
}

namespace zelko {

inline constexpr char kEnableZelkoFeaturesForPerfTesting[] =
    "enable-zelko-features-for-perf-testing";
// How long to wait before looking at the catalogue again.
inline constexpr int kCookieListRetrySeconds = 1;

// True when the command line asks for it (both switches are needed).
bool IsPerfTestingRun();

// Run for every profile while its preferences are initialised.
void MaybeEnableZelkoFeaturesForPerfTesting(Profile* profile);

// Switches the cookie list on once the service's catalogue holds it, looking
// again every second on the UI thread until it does or the service is gone.
void EnableAdblockCookieList(base::WeakPtr<talvex_shields::AdBlockService> service);

}  // namespace zelko

#endif  // BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_
