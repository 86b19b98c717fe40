// Features of the core and product layers that start-up, the factory lists
// and the browser-process object test.
#ifndef BROWSER_ZELKO_FEATURES_H_
#define BROWSER_ZELKO_FEATURES_H_

#include "base/feature_list.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/talvex_shields/browser/features.h"

namespace zelko::features {

BASE_DECLARE_FEATURE(kUseDevUpdaterUrl);
BASE_DECLARE_FEATURE(kZelkoDebounce);
// Declared with the ad-block lists, which read it too.
using zelko_shields::features::kZelkoLocalhostAccessPermission;
// Declared with request-off-the-record, which reads it too.
using request_otr::features::kZelkoRequestOTRTab;
BASE_DECLARE_FEATURE(kZelkoCommands);
BASE_DECLARE_FEATURE(kZelkoCommander);
// The video player's page-action icon in normal windows.
BASE_DECLARE_FEATURE(kZelkoPlayer);
BASE_DECLARE_FEATURE(kZelkoSharedPinnedTabs);
BASE_DECLARE_FEATURE(kZelkoSplitView);
BASE_DECLARE_FEATURE(kPermissionLifetime);
BASE_DECLARE_FEATURE(kZelkoVerticalTabScrollBar);
// Pages may use Web Bluetooth only while this is on.
BASE_DECLARE_FEATURE(kZelkoWebBluetoothAPI);
// Sites with strict fingerprinting protection see the light colour scheme.
BASE_DECLARE_FEATURE(kZelkoDarkModeBlock);
// The built-in wallet; off, the product pages may still open the legacy
// extension wallet.
BASE_DECLARE_FEATURE(kNativeZelkoWallet);
// New installs are offered the legacy extension wallet among the wallets
// that answer web pages.
BASE_DECLARE_FEATURE(kQuorvantForNewInstallsFeature);
// Sync may run; off, the browser starts with "disable-sync".
BASE_DECLARE_FEATURE(kZelkoSync);

}  // namespace zelko::features

#endif  // BROWSER_ZELKO_FEATURES_H_
