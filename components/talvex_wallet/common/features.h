// The wallet's feature switches.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_FEATURES_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_FEATURES_H_

#include "base/feature_list.h"

namespace talvex_wallet::features {

// Bitcoin keyrings (main and test network) exist. Enabled by default.
BASE_DECLARE_FEATURE(kZelkoWalletBitcoinFeature);
// Zcash keyrings (main and test network) exist. Enabled by default.
BASE_DECLARE_FEATURE(kZelkoWalletZCashFeature);
// Token balances of many EVM chains in one multichain request. Enabled by
// default.
BASE_DECLARE_FEATURE(kZelkoWalletAnkrBalancesFeature);
// Transaction scans before approval (off by default).
BASE_DECLARE_FEATURE(kZelkoWalletTransactionSimulationsFeature);
// Pinning the user's NFTs on the local IPFS node.
BASE_DECLARE_FEATURE(kZelkoWalletNftPinningFeature);

}  // namespace talvex_wallet::features

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_FEATURES_H_
