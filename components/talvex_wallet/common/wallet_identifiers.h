// Rules that tie the wallet's coins, networks and keyrings together, and the
// policy switch that can turn the whole wallet off. Called on the wallet
// services' sequence (the browser's main thread).
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_WALLET_IDENTIFIERS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_WALLET_IDENTIFIERS_H_

#include <string_view>

class PrefService;

namespace talvex_wallet {

// True unless enterprise policy sets "zelko.wallet.disabled_by_policy" to
// true; a value set by the user or a default never disables the wallet.
bool IsZelkoWalletAllowedByPolicy(const PrefService* prefs);

// Exact, case-sensitive: "bitcoin_mainnet" or "bitcoin_testnet".
bool IsBitcoinNetwork(std::string_view chain_id);
// Exact, case-sensitive: "zcash_mainnet" or "zcash_testnet".
bool IsZCashNetwork(std::string_view chain_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_WALLET_IDENTIFIERS_H_
