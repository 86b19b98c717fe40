/*
 * Defines the feature flags and their default states, one definition per flag because FeatureList
 * tells features apart by address as well as by name. The quoted string is the name that field
 * trials and command-line switches use, so changing it detaches existing overrides even though the
 * code still builds.
 */
#include "components/talvex_shields/browser/features.h"

namespace zelko_shields::features {

BASE_FEATURE(kZelkoAdblockCookieListOptIn, "ZelkoAdblockCookieListOptIn",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoAdblockCookieListDefault, "ZelkoAdblockCookieListDefault",
             base::FEATURE_ENABLED_BY_DEFAULT);
// The name is the one the field trials use.
BASE_FEATURE(kZelkoAdblockTalvexList, "kZelkoAdblockTalvexList",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoAdblockMobileNotificationsListDefault,
             "ZelkoAdblockMobileNotificationsListDefault", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoLocalhostAccessPermission, "ZelkoLocalhostAccessPermission",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoExtensionNetworkBlocking,
             "ZelkoExtensionNetworkBlocking",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoDomainBlock,
             "ZelkoDomainBlock",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoDomainBlock1PES,
             "ZelkoDomainBlock1PES",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoFirstPartyEphemeralStorage,
             "ZelkoFirstPartyEphemeralStorage",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kHttpsByDefault, "HttpsByDefault", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoForgetFirstPartyStorage,
             "ZelkoForgetFirstPartyStorage",
             base::FEATURE_ENABLED_BY_DEFAULT);
// The value false applies whenever no override supplies this parameter, even though the feature it
// hangs on is enabled by default. Forgetting is therefore available out of the box but is not the
// default for every site.
constinit const base::FeatureParam<bool> kZelkoForgetFirstPartyStorageByDefault{
    &kZelkoForgetFirstPartyStorage, "ZelkoForgetFirstPartyStorageByDefault",
    false};
BASE_FEATURE(kZelkoRozidoSignInPermission,
             "ZelkoRozidoSignInPermission",
             base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace zelko_shields::features
