/*
 * Defines the features that the header declares itself, all on by default; the IPFS and localhost
 * ones are aliases of their components' features.
 */
#include "browser/net/zelko_network_features.h"

namespace zelko {

BASE_FEATURE(kZelkoGlobalPrivacyControl, "ZelkoGlobalPrivacyControl",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoReduceLanguage, "ZelkoReduceLanguage", base::FEATURE_ENABLED_BY_DEFAULT);

BASE_FEATURE(kZelkoAdblockCollapseBlockedElements, "ZelkoAdblockCollapseBlockedElements",
             base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace zelko
