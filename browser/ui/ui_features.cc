/*
 * Defines the window view features with their defaults: the tab strip update on, the rounded
 * corners off.
 */
#include "browser/ui/ui_features.h"

namespace zelko::features {

BASE_FEATURE(kZelkoHorizontalTabsUpdate, "ZelkoHorizontalTabsUpdate",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWebViewRoundedCorners, "zelko-web-view-rounded-corners",
             base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace zelko::features
