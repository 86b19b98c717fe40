// Performance runs (a dedicated "user-data-dir" and the switch
// "enable-zelko-features-for-perf-testing") get the product's privacy
// features in a typical user's state.
#ifndef BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_
#define BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_

class Profile;

namespace zelko {

inline constexpr char kEnableZelkoFeaturesForPerfTesting[] =
    "enable-zelko-features-for-perf-testing";

// True when the command line asks for it (both switches are needed).
bool IsPerfTestingRun();

// Run for every profile while its preferences are initialised. The cookie
// list it switches on belongs to the ad-block service, which comes with its
// subsystem; until then a perf run only logs that it was asked.
void MaybeEnableZelkoFeaturesForPerfTesting(Profile* profile);

}  // namespace zelko

#endif  // BROWSER_PERF_ZELKO_PERF_FEATURES_PROCESSOR_H_
