// The wallet hub's preferences: the keys the hub, its discovery runs, the
// NFT pins and the usage statistics keep that no other wallet service
// registers, the keys older versions wrote (registered so the migrations
// can read and clear them), the migration of those keys run on every
// profile load, and the clearing of the hub's keys on a wallet reset.
// Functions over a PrefService run where it lives (the UI thread).
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PREFS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PREFS_H_

class PrefRegistrySimple;
class PrefService;

namespace talvex_wallet {

inline constexpr char kEthAllowancesCache[] = "zelko.wallet.eth_allowances_cache";
inline constexpr char kLastDiscoveredAssetsAt[] = "zelko.wallet.last_discovered_assets_at";
inline constexpr char kNftDiscoveryEnabled[] = "zelko.wallet.nft_discovery_enabled";
inline constexpr char kP3AActiveWallets[] = "zelko.wallet.wallet_p3a_active_wallets";
inline constexpr char kLastTransactionSentTimeDict[] =
    "zelko.wallet.last_transaction_sent_time_dict";
inline constexpr char kHiddenNetworksVersion[] =
    "zelko.wallet.user.assets.default_hidden_networks_version";
inline constexpr char kFantomMainnetMigrated[] =
    "zelko.wallet.custom_networks.fantom_mainnet_migrated";
inline constexpr char kObsoleteUserAssets[] = "zelko.wallet.wallet_user_assets";

void RegisterZelkoWalletServiceProfilePrefs(PrefRegistrySimple* registry);
void RegisterZelkoWalletServiceProfilePrefsForMigration(PrefRegistrySimple* registry);

// Clears the obsolete flags, then runs the hub's migrations (hidden
// networks, the Fantom network, the old asset dictionary); each step is a
// no-op once done.
void MigrateObsoleteWalletProfilePrefs(PrefService* prefs);

// The other services' parts of a wallet reset, each run by its service:
// the networks (JSON-RPC service), the keyrings and the selected accounts
// (keyring service; the core list, then the auto-lock time), and the
// legacy transaction store (transaction storage). Each key reads as its
// default again; "talvex.wallet.keyrings" is in none of them.
void ClearJsonRpcServiceProfilePrefs(PrefService* prefs);
void ClearCoreKeyringServiceProfilePrefs(PrefService* prefs);
void ClearKeyringServiceProfilePrefs(PrefService* prefs);
void ClearTxServiceProfilePrefs(PrefService* prefs);

// The hub's part of a wallet reset: the asset list, the currencies, the
// allowance cache, the discovery and pin records and the usage records
// go back to their defaults.
void ClearZelkoWalletServicePrefs(PrefService* prefs);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PREFS_H_
