// Rules that tie the wallet's coins, networks and keyrings together, and the
// policy switch that can turn the whole wallet off. Called on the wallet
// services' sequence (the browser's main thread).
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_WALLET_IDENTIFIERS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_WALLET_IDENTIFIERS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mojo/public/cpp/bindings/struct_ptr.h"

class PrefService;

namespace zelko_wallet::mojom {
enum class CoinType : int32_t;
enum class KeyringId : int32_t;
enum class AccountKind : int32_t;
class AccountId;
using AccountIdPtr = ::mojo::StructPtr<AccountId>;
}  // namespace zelko_wallet::mojom

namespace talvex_wallet {

// True unless enterprise policy sets "zelko.wallet.disabled_by_policy" to
// true; a value set by the user or a default never disables the wallet.
bool IsZelkoWalletAllowedByPolicy(const PrefService* prefs);

// Exact, case-sensitive: "bitcoin_mainnet" or "bitcoin_testnet".
bool IsBitcoinNetwork(std::string_view chain_id);
// Exact, case-sensitive: "zcash_mainnet" or "zcash_testnet".
bool IsZCashNetwork(std::string_view chain_id);

// The keyrings that exist: default, Filecoin main and test, Solana, then the
// Bitcoin pair and the Zcash pair when their features are on (read on every
// call).
std::vector<zelko_wallet::mojom::KeyringId> GetSupportedKeyrings();
// The one keyring that serves `chain_id` of `coin`, whatever the features
// say. Empty for a coin type the wallet does not know (a damaged stored
// network can carry one).
std::vector<zelko_wallet::mojom::KeyringId> GetSupportedKeyringsForNetwork(
    zelko_wallet::mojom::CoinType coin,
    std::string_view chain_id);

// "f" gives the Filecoin main keyring, "t" and the local test chain "0x539"
// the test keyring; anything else is reported as an internal error and
// gives the main keyring.
zelko_wallet::mojom::KeyringId GetFilecoinKeyringId(std::string_view chain_id);
// "f" or "t" for the two Filecoin keyrings; any other keyring is reported as
// an internal error and gives the empty text.
std::string GetFilecoinChainId(zelko_wallet::mojom::KeyringId keyring_id);

// "bitcoin_mainnet" or "bitcoin_testnet" for the two Bitcoin keyrings; the
// empty text for any other keyring.
std::string GetNetworkForBitcoinKeyring(
    zelko_wallet::mojom::KeyringId keyring_id);
// The network of a derived Bitcoin account; the empty text for an account
// of another coin, keyring or kind.
std::string GetNetworkForBitcoinAccount(
    const zelko_wallet::mojom::AccountId& account_id);
// "zcash_mainnet" or "zcash_testnet" for the two Zcash keyrings; the empty
// text for any other keyring.
std::string GetNetworkForZCashKeyring(
    zelko_wallet::mojom::KeyringId keyring_id);

// An account named by its address (every coin but Bitcoin and Zcash):
// account index 0, unique key "<coin>_<keyring>_<kind>_<address>" with the
// address exactly as given.
zelko_wallet::mojom::AccountIdPtr MakeAccountId(
    zelko_wallet::mojom::CoinType coin,
    zelko_wallet::mojom::KeyringId keyring_id,
    zelko_wallet::mojom::AccountKind kind,
    std::string_view address);
// An account named by its index (Bitcoin and Zcash, whose accounts have many
// addresses): empty address, unique key "<coin>_<keyring>_<kind>_<index>".
zelko_wallet::mojom::AccountIdPtr MakeIndexBasedAccountId(
    zelko_wallet::mojom::CoinType coin,
    zelko_wallet::mojom::KeyringId keyring_id,
    zelko_wallet::mojom::AccountKind kind,
    uint32_t account_index);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_WALLET_IDENTIFIERS_H_
