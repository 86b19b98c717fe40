// Names of the wallet's preferences.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_PREF_NAMES_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_PREF_NAMES_H_

namespace talvex_wallet::prefs {

// Boolean profile preference; only a value set by enterprise policy counts.
inline constexpr char kZelkoWalletDisabledByPolicy[] =
    "zelko.wallet.disabled_by_policy";

// Profile: keyring id string -> keyring entry (sealed mnemonic, salt,
// account records).
inline constexpr char kZelkoWalletKeyrings[] = "zelko.wallet.keyrings";
// Profile: the same entries filed under a signed-in product account.
inline constexpr char kTalvexWalletKeyrings[] = "talvex.wallet.keyrings";
inline constexpr char kTalvexWalletAccountMetasMigrated[] =
    "talvex.wallet.account_metas_migrated";
// Profile: minutes without interaction after which the wallet locks.
inline constexpr char kZelkoWalletAutoLockMinutes[] = "zelko.wallet.auto_lock_minutes";
inline constexpr char kZelkoWalletUnusedAutoLockMinutes[] =
    "zelko.wallet.unused_auto_lock_minutes";
// Profile: true once the stored keys use the current PBKDF2 round count.
inline constexpr char kZelkoWalletKeyringEncryptionKeysMigrated[] =
    "zelko.wallet.keyring_encryption_keys_migrated";
// Profile: unique keys of the selected accounts.
inline constexpr char kZelkoWalletSelectedWalletAccount[] =
    "zelko.wallet.selected_wallet_account";
inline constexpr char kZelkoWalletSelectedEthDappAccount[] =
    "zelko.wallet.selected_eth_dapp_account";
inline constexpr char kZelkoWalletSelectedSolDappAccount[] =
    "zelko.wallet.selected_sol_dapp_account";
// Local state: when a wallet was last created or unlocked.
inline constexpr char kZelkoWalletLastUnlockTime[] =
    "zelko.wallet.wallet_last_unlock_time_v2";

// Profile: the transactions of profiles made before the value store (coin
// key -> network id -> id -> record), and the one-time migration flags.
inline constexpr char kZelkoWalletTransactions[] = "zelko.wallet.transactions";
inline constexpr char kZelkoWalletTransactionsChainIdMigrated[] =
    "zelko.wallet.transactions.chain_id_migrated";
inline constexpr char kZelkoWalletTransactionsFromPrefsToDBMigrated[] =
    "zelko.wallet.transactions.from_prefs_to_db_migrated";
inline constexpr char kZelkoWalletTransactionsDBFormatMigrated[] =
    "zelko.wallet.transactions_db_format_migrated";

}  // namespace talvex_wallet::prefs

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_PREF_NAMES_H_
