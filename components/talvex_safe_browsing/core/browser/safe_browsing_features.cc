/*
 * Defines the feature flags declared in the matching header, pairing each C++ symbol with the name
 * under which base::FeatureList finds overrides and with a default state. Two start enabled, the
 * enhanced-protection bubble and enterprise URL filtering; the other six stay off until
 * overridden.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"

namespace talvex_safe_browsing {

// Renaming a string detaches the flag from overrides set under the old name, though the code still
// compiles.
BASE_FEATURE(kTalvexSafeBrowsingSkipSubResources, "TalvexSafeBrowsingSkipSubResources",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kEsbIphBubbleAndCollapseSettings, "EsbIphBubbleAndCollapseSettings",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexAntiPhishingTelemetry, "TalvexAntiPhishingTelemetry",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexRedInterstitialFacelift, "TalvexRedInterstitialFacelift",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexRedWarningSurvey, "TalvexRedWarningSurvey",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexRealTimeUrlFilteringForEnterprise, "TalvexRealTimeUrlFilteringForEnterprise",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexSafeBrowsingDelayedWarnings, "TalvexSafeBrowsingDelayedWarnings",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexSafeBrowsingHashRealTimeOverOhttp, "TalvexSafeBrowsingHashRealTimeOverOhttp",
             base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace talvex_safe_browsing
