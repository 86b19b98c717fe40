/*
 * Defines the switches that the header declares, pairing each with the name string
 * base::FeatureList uses for overrides and the state that applies without one; changing a string
 * detaches existing overrides from its switch.
 */
#include "components/talvex_wallet/common/features.h"

namespace talvex_wallet::features {

BASE_FEATURE(kZelkoWalletBitcoinFeature,
             "ZelkoWalletBitcoin",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWalletZCashFeature,
             "ZelkoWalletZCash",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWalletAnkrBalancesFeature,
             "ZelkoWalletAnkrBalances",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWalletTransactionSimulationsFeature,
             "ZelkoWalletTransactionSimulations",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWalletNftPinningFeature,
             "ZelkoWalletNftPinning",
             base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace talvex_wallet::features
