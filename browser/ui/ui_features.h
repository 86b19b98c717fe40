// Features of the product's window views.
#ifndef BROWSER_UI_UI_FEATURES_H_
#define BROWSER_UI_UI_FEATURES_H_

#include "base/feature_list.h"

namespace zelko::features {

// The horizontal tab strip's own margins and new-tab button gap.
BASE_DECLARE_FEATURE(kZelkoHorizontalTabsUpdate);
// "zelko-web-view-rounded-corners": the page area as a rounded card.
BASE_DECLARE_FEATURE(kZelkoWebViewRoundedCorners);

}  // namespace zelko::features

#endif  // BROWSER_UI_UI_FEATURES_H_
