// Names of the wallet's preferences.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_PREF_NAMES_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_PREF_NAMES_H_

namespace talvex_wallet::prefs {

// Boolean profile preference; only a value set by enterprise policy counts.
inline constexpr char kZelkoWalletDisabledByPolicy[] =
    "zelko.wallet.disabled_by_policy";

}  // namespace talvex_wallet::prefs

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_PREF_NAMES_H_
