// The omnibox's features: commands among the ordinary suggestions, and a
// line whose page is open in a tab switching to that tab by default.
#ifndef BROWSER_AUTOCOMPLETE_ZELKO_OMNIBOX_FEATURES_H_
#define BROWSER_AUTOCOMPLETE_ZELKO_OMNIBOX_FEATURES_H_

#include "base/feature_list.h"

namespace commander::features {
BASE_DECLARE_FEATURE(kZelkoCommandsInOmnibox);
}  // namespace commander::features

namespace omnibox {
BASE_DECLARE_FEATURE(kOmniboxTabSwitchByDefault);
}  // namespace omnibox

#endif  // BROWSER_AUTOCOMPLETE_ZELKO_OMNIBOX_FEATURES_H_
