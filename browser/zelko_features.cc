#include "browser/zelko_features.h"

namespace zelko::features {

BASE_FEATURE(kUseDevUpdaterUrl, "UseDevUpdaterUrl",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoDebounce, "ZelkoDebounce", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoDarkModeBlock, "ZelkoDarkModeBlock", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoCommands, "ZelkoCommands", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoCommander, "ZelkoCommander",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoPlayer, "ZelkoPlayer", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoSharedPinnedTabs, "ZelkoSharedPinnedTabs",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoSplitView, "ZelkoSplitView", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kPermissionLifetime, "PermissionLifetime",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoVerticalTabScrollBar, "ZelkoVerticalTabScrollBar",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWebBluetoothAPI, "ZelkoWebBluetoothAPI",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kNativeZelkoWallet, "NativeZelkoWallet", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kQuorvantForNewInstallsFeature, "QuorvantForNewInstallsFeature",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoSync, "ZelkoSync", base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace zelko::features
