// Features and parameters of the local database.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_FEATURES_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_FEATURES_H_

#include "base/feature_list.h"

namespace talvex_safe_browsing {

BASE_DECLARE_FEATURE(kTalvexMmapSafeBrowsingDatabase);
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingOnUIThread);

// Store lookups run on the database task runner when the memory-mapped
// database and its asynchronous parameter are both on.
bool IsAsyncLookupEnabled();

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_FEATURES_H_
