// The switches of optional safe-browsing behaviour, with their defaults.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_FEATURES_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_FEATURES_H_

#include "base/feature_list.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"

namespace talvex_safe_browsing {

// kTalvexSafeBrowsingOnUIThread (checkers on the UI thread instead of the
// IO thread) is the local database's.
// Sub-resource loads are not checked (off).
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingSkipSubResources);
// Warning-page interactions are recorded for reports (off).
BASE_DECLARE_FEATURE(kTalvexAntiPhishingTelemetry);
// The warning page's settings link opens the enhanced-protection option
// with its promotion bubble while the parameter "EnableEsbIphBubble" holds.
BASE_DECLARE_FEATURE(kEsbIphBubbleAndCollapseSettings);
BASE_DECLARE_FEATURE(kTalvexRedWarningSurvey);
// The warning page's new layout (its own texts, the new danger icon).
BASE_DECLARE_FEATURE(kTalvexRedInterstitialFacelift);
// Enterprise verdicts of real-time lookups are honoured (on).
BASE_DECLARE_FEATURE(kTalvexRealTimeUrlFilteringForEnterprise);
// A phishing page's warning waits for the user's first interaction with
// it (off); parameter "mouse": a click counts too (false).
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingDelayedWarnings);
// Hash-prefix real-time lookups travel through the OHTTP relay (off).
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingHashRealTimeOverOhttp);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_FEATURES_H_
