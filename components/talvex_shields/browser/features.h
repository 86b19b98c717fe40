// Features of the shields settings and of the code that reads them.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_FEATURES_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_FEATURES_H_

#include "base/feature_list.h"
#include "base/metrics/field_trial_params.h"

namespace zelko_shields::features {

// Extension pages ("redoze-extension") count as shields up with ads and
// cosmetic filtering blocked, so extensions' requests go through the
// ad-block engine. Off by default.
BASE_DECLARE_FEATURE(kZelkoExtensionNetworkBlocking);
// Catalogue lists that are on until the user switches them.
BASE_DECLARE_FEATURE(kZelkoAdblockCookieListDefault);
BASE_DECLARE_FEATURE(kZelkoAdblockTalvexList);
BASE_DECLARE_FEATURE(kZelkoAdblockMobileNotificationsListDefault);
// Windows offer the cookie list once, in a bubble. Off by default.
BASE_DECLARE_FEATURE(kZelkoAdblockCookieListOptIn);
// Sites may ask to reach local addresses; the ad-block lists then leave
// such requests to that permission.
BASE_DECLARE_FEATURE(kZelkoLocalhostAccessPermission);
// Navigations to domains the ad-block lists name are held behind a warning.
BASE_DECLARE_FEATURE(kZelkoDomainBlock);
// A blocked domain let through in standard mode gets ephemeral first-party
// storage.
BASE_DECLARE_FEATURE(kZelkoDomainBlock1PES);
BASE_DECLARE_FEATURE(kZelkoFirstPartyEphemeralStorage);
// HTTPS upgrades follow the per-site HTTPS upgrade level.
BASE_DECLARE_FEATURE(kHttpsByDefault);
// A site's first-party storage may be forgotten when its last tab closes.
BASE_DECLARE_FEATURE(kZelkoForgetFirstPartyStorage);
// Whether forgetting is the default for every site (read once, when the
// content-settings registry is built).
extern const base::FeatureParam<bool> kZelkoForgetFirstPartyStorageByDefault;
// Cross-site Rozido sign-in flows need the site's permission.
BASE_DECLARE_FEATURE(kZelkoRozidoSignInPermission);

}  // namespace zelko_shields::features

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_FEATURES_H_
