// The wallet's one-value settings (the wallet that answers web pages, the
// currencies values are shown in, the transaction-simulation answer, the
// last unlock time), the origin record of a page's request and random
// request ids. Setters store their value unchanged. Functions over
// preferences run where the PrefService lives; the rest anywhere.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_SETTINGS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_SETTINGS_H_

#include <string>
#include <string_view>

#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

class PrefRegistrySimple;
class PrefService;

namespace url {
class Origin;
}

namespace talvex_wallet {

// Profile: "zelko.wallet.default_wallet2" and
// "zelko.wallet.default_solana_wallet" (3), "zelko.wallet.default_base_currency"
// ("USD"), "zelko.wallet.default_base_cryptocurrency" ("BTC"),
// "zelko.wallet.transaction_simulation_opt_in_status" (1).
void RegisterWalletSettingsPrefs(PrefRegistrySimple* registry);

int GetDefaultEthereumWallet(const PrefService* prefs);
void SetDefaultEthereumWallet(PrefService* prefs, int value);
void SetDefaultSolanaWallet(PrefService* prefs, int value);
void SetDefaultBaseCurrency(PrefService* prefs, std::string_view currency);
void SetDefaultBaseCryptocurrency(PrefService* prefs, std::string_view cryptocurrency);
void SetTransactionSimulationOptInStatus(PrefService* prefs, int status);

// Local state: "zelko.wallet.wallet_last_unlock_time_v2" becomes now.
void UpdateLastUnlockPref(PrefService* local_state);
// False for the null time (the default) or a value that is no time.
bool HasLastUnlockTime(const PrefService* local_state);

// The origin's serialization and its registrable domain (private registries
// included); the empty domain for IP addresses, single labels and opaque
// origins.
zelko_wallet::mojom::OriginInfoPtr MakeOriginInfo(const url::Origin& origin);

// 32 random bytes as 64 upper-case hex digits.
std::string GenerateRandomHexString();

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_SETTINGS_H_
