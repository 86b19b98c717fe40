// The wallet's networks: the built-in networks of every coin, the networks
// the user added, the hidden and selected ones (globally and per web site),
// and the endpoint in use for a chain.
//
// Chain ids are compared as whole texts with ASCII letters folded to lower
// case. Built-in tables are made once on first use (thread-safe) and never
// changed; every record handed out is an owned copy. Functions that take
// a PrefService run where it lives (the UI sequence); the rest on any
// thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_NETWORK_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_NETWORK_UTILS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;


namespace url {
class Origin;
}

namespace talvex_wallet {

// Switches that replace the Zcash lightwalletd endpoints (read once, when
// the Zcash networks are first built).
inline constexpr char kZCashMainnetRpcUrlSwitch[] = "zcash-mainnet-rpc-url";
inline constexpr char kZCashTestnetRpcUrlSwitch[] = "zcash-testnet-rpc-url";
// Per-site selections kept per coin; a new site beyond this replaces the
// site whose origin sorts first, so pages cannot grow the preference
// without bound.
inline constexpr size_t kMaxSelectedNetworkOrigins = 256;

// Registers "zelko.wallet.custom_networks", "zelko.wallet.hidden_networks",
// "zelko.wallet.selected_networks", "zelko.wallet.selected_networks_origin"
// and "zelko.wallet.support_eip1559_on_localhost_chain" with their defaults.
void RegisterNetworkPrefs(PrefRegistrySimple* registry);

// Built-in networks, in table order; shared and read-only.
const std::vector<zelko_wallet::mojom::NetworkInfoPtr>& GetKnownEthNetworks();
const std::vector<zelko_wallet::mojom::NetworkInfoPtr>& GetKnownSolNetworks();
const std::vector<zelko_wallet::mojom::NetworkInfoPtr>& GetKnownFilNetworks();
const std::vector<zelko_wallet::mojom::NetworkInfoPtr>& GetKnownBitcoinNetworks();
const std::vector<zelko_wallet::mojom::NetworkInfoPtr>& GetKnownZCashNetworks();

// The wallet proxy endpoint of a chain; none for a chain without a label.
std::optional<GURL> GetWalletProxyUrl(std::string_view chain_id);
// "https://<label>.<wallet proxy domain>", the base of one service behind
// the wallet proxy (price ratios, swaps, scans, balances, NFTs).
std::string GetWalletProxyServiceBaseUrl(std::string_view label);
// True for an https URL on the wallet proxy domain or a subdomain of it
// (whole labels): the only requests that may carry the services key, so a
// plain-http or look-alike endpoint never learns it.
bool IsWalletProxyUrl(const GURL& url);
GURL GetEnsRpcUrl();
// The multichain balance endpoint of the wallet proxy (path "/").
GURL GetAnkrBalancesUrl();
// The NFT indexing proxy (no trailing path) and the host its images are
// served from.
GURL GetSimpleHashBaseUrl();
std::string GetNftImageCdnHost();
// "0x1" or "0x89" only; any other chain is reported and gives an empty URL.
GURL GetUnstoppableDomainsRpcUrl(std::string_view chain_id);
GURL GetZCashMainnetRpcUrl();
GURL GetZCashTestnetRpcUrl();

// "bitcoin", "ethereum", "zcash", "filecoin", "solana"; empty (reported)
// for another coin. The inverse is exact and case-sensitive.
std::string GetPrefKeyForCoinType(zelko_wallet::mojom::CoinType coin);
std::optional<zelko_wallet::mojom::CoinType> GetCoinTypeFromPrefKey(std::string_view key);

// The coin's list inside "zelko.wallet.custom_networks"; null when missing
// or not a list.
const base::Value::List* GetCustomNetworksList(const PrefService* prefs,
                                               zelko_wallet::mojom::CoinType coin);
// True for a dictionary entry whose "chainId" text names `chain_id`.
bool CustomNetworkMatchesChainId(std::string_view chain_id, const base::Value& entry);
// The wallet's own selection for the coin, lower-cased; empty when none is
// stored.
std::string GetGlobalSelectedChainId(const PrefService* prefs,
                                     zelko_wallet::mojom::CoinType coin);

// Lookups over the built-in networks and "zelko.wallet.custom_networks".
// `prefs` may be null for the built-in ones (the local chain then keeps
// its built-in EIP-1559 flag).
zelko_wallet::mojom::NetworkInfoPtr GetKnownChain(const PrefService* prefs,
                                                  std::string_view chain_id,
                                                  zelko_wallet::mojom::CoinType coin);
bool KnownChainExists(std::string_view chain_id, zelko_wallet::mojom::CoinType coin);
std::vector<zelko_wallet::mojom::NetworkInfoPtr> GetAllKnownChains(
    const PrefService* prefs,
    zelko_wallet::mojom::CoinType coin);
// The first custom entry of the chain decides: none when it does not read.
zelko_wallet::mojom::NetworkInfoPtr GetCustomChain(const PrefService* prefs,
                                                   std::string_view chain_id,
                                                   zelko_wallet::mojom::CoinType coin);
bool CustomChainExists(const PrefService* prefs,
                       std::string_view chain_id,
                       zelko_wallet::mojom::CoinType coin);
// Those of `chain_ids` that name a custom network, spelled as asked, in the
// order of the custom list (one per custom entry).
std::vector<std::string> CustomChainsExist(const PrefService* prefs,
                                           const std::vector<std::string>& chain_ids,
                                           zelko_wallet::mojom::CoinType coin);
std::vector<zelko_wallet::mojom::NetworkInfoPtr> GetAllCustomChains(
    const PrefService* prefs,
    zelko_wallet::mojom::CoinType coin);
// Built-in networks (each replaced by a custom one of its chain id), then
// the other custom networks.
std::vector<zelko_wallet::mojom::NetworkInfoPtr> GetAllChains(
    const PrefService* prefs,
    zelko_wallet::mojom::CoinType coin);
// The endpoint at the network's active index; an empty URL for an unknown
// chain or an index out of range (a custom network is never completed
// from the built-in one).
GURL GetNetworkURL(const PrefService* prefs,
                   std::string_view chain_id,
                   zelko_wallet::mojom::CoinType coin);

// The name older stored data gave a chain ("mainnet", "sepolia", the lower-
// cased chain id of other Ethereum-compatible networks, the local node's
// endpoint for the local chains); empty when the chain had none.
std::string GetNetworkId(const PrefService* prefs,
                         zelko_wallet::mojom::CoinType coin,
                         std::string_view chain_id);
// The chain of GetAllChains() whose network id is exactly `network_id`.
std::optional<std::string> GetChainIdByNetworkId(const PrefService* prefs,
                                                 zelko_wallet::mojom::CoinType coin,
                                                 std::string_view network_id);

// Writers and readers of the user's networks.
void AddCustomNetwork(PrefService* prefs, const zelko_wallet::mojom::NetworkInfo& network);
void RemoveCustomNetwork(PrefService* prefs,
                         std::string_view chain_id,
                         zelko_wallet::mojom::CoinType coin);
std::vector<std::string> GetHiddenNetworks(const PrefService* prefs,
                                           zelko_wallet::mojom::CoinType coin);
void AddHiddenNetwork(PrefService* prefs,
                      zelko_wallet::mojom::CoinType coin,
                      std::string_view chain_id);
void RemoveHiddenNetwork(PrefService* prefs,
                         zelko_wallet::mojom::CoinType coin,
                         std::string_view chain_id);
// The selection for `origin` (web sites only) or the wallet's own;
// lower-cased; empty when nothing is selected.
std::string GetCurrentChainId(const PrefService* prefs,
                              zelko_wallet::mojom::CoinType coin,
                              const std::optional<url::Origin>& origin);
// False, storing nothing, for a chain that is neither built in nor custom,
// or an opaque origin. Origins other than http and https select for the
// whole wallet.
bool SetCurrentChainId(PrefService* prefs,
                       zelko_wallet::mojom::CoinType coin,
                       const std::optional<url::Origin>& origin,
                       std::string_view chain_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_NETWORK_UTILS_H_
