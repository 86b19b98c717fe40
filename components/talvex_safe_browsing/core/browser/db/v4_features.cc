/*
 * Defines the two features, both off by default. Asynchronous lookups need the memory-mapping
 * feature and its parameter together: the parameter defaults to false, so turning on the feature
 * alone leaves lookups synchronous.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"

#include "base/metrics/field_trial_params.h"

namespace talvex_safe_browsing {

BASE_FEATURE(kTalvexMmapSafeBrowsingDatabase,
             "TalvexMmapSafeBrowsingDatabase",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexSafeBrowsingOnUIThread,
             "TalvexSafeBrowsingOnUIThread",
             base::FEATURE_DISABLED_BY_DEFAULT);

bool IsAsyncLookupEnabled() {
  return base::FeatureList::IsEnabled(kTalvexMmapSafeBrowsingDatabase) &&
         base::GetFieldTrialParamByFeatureAsBool(kTalvexMmapSafeBrowsingDatabase,
                                                 "TalvexMmapSafeBrowsingDatabaseAsync", false);
}

}  // namespace talvex_safe_browsing
