/*
 * Reads and writes single wallet settings as plain preference values, and builds the origin record
 * and random id for page requests. Nothing is cached here: getters and setters go straight to the
 * PrefService they are given. RegisterWalletSettingsPrefs has to run on the profile's registry
 * before the profile settings are used; the last unlock time belongs to local state and is not
 * among the preferences it registers.
 */
#include "components/talvex_wallet/browser/wallet_settings.h"

#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/origin.h"

namespace talvex_wallet {
namespace {

// Stored values are found by these strings, so changing one makes existing profiles fall back to
// the default.
constexpr char kDefaultWallet[] = "zelko.wallet.default_wallet2";
constexpr char kDefaultSolanaWallet[] = "zelko.wallet.default_solana_wallet";
constexpr char kDefaultBaseCurrency[] = "zelko.wallet.default_base_currency";
constexpr char kDefaultBaseCryptocurrency[] = "zelko.wallet.default_base_cryptocurrency";
constexpr char kSimulationOptInStatus[] = "zelko.wallet.transaction_simulation_opt_in_status";

}  // namespace

void RegisterWalletSettingsPrefs(PrefRegistrySimple* registry) {
  // A default is returned while nothing is stored, so changing it also changes profiles that never
  // wrote the setting.
  registry->RegisterIntegerPref(kDefaultWallet, 3);
  registry->RegisterIntegerPref(kDefaultSolanaWallet, 3);
  registry->RegisterStringPref(kDefaultBaseCurrency, "USD");
  registry->RegisterStringPref(kDefaultBaseCryptocurrency, "BTC");
  registry->RegisterIntegerPref(kSimulationOptInStatus, 1);
}

int GetDefaultEthereumWallet(const PrefService* prefs) {
  return prefs->GetInteger(kDefaultWallet);
}

void SetDefaultEthereumWallet(PrefService* prefs, int value) {
  prefs->SetInteger(kDefaultWallet, value);
}

void SetDefaultSolanaWallet(PrefService* prefs, int value) {
  prefs->SetInteger(kDefaultSolanaWallet, value);
}

void SetDefaultBaseCurrency(PrefService* prefs, std::string_view currency) {
  prefs->SetString(kDefaultBaseCurrency, std::string(currency));
}

void SetDefaultBaseCryptocurrency(PrefService* prefs, std::string_view cryptocurrency) {
  prefs->SetString(kDefaultBaseCryptocurrency, std::string(cryptocurrency));
}

void SetTransactionSimulationOptInStatus(PrefService* prefs, int status) {
  prefs->SetInteger(kSimulationOptInStatus, status);
}

void UpdateLastUnlockPref(PrefService* local_state) {
  local_state->SetTime(prefs::kZelkoWalletLastUnlockTime, base::Time::Now());
}

bool HasLastUnlockTime(const PrefService* local_state) {
  // Only presence is tested, not age: an unlock from years ago still counts.
  return !local_state->GetTime(prefs::kZelkoWalletLastUnlockTime).is_null();
}

zelko_wallet::mojom::OriginInfoPtr MakeOriginInfo(const url::Origin& origin) {
  // An opaque origin serializes to "null" and has no host, so no domain is looked up. Counting
  // private registries keeps user.github.io whole instead of shrinking it to github.io, which
  // unrelated sites share.
  return zelko_wallet::mojom::OriginInfo::New(
      origin.Serialize(),
      origin.opaque() ? std::string()
                      : net::registry_controlled_domains::GetDomainAndRegistry(
                            origin, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES));
}

std::string GenerateRandomHexString() {
  return base::HexEncode(base::RandBytesAsVector(32));
}

}  // namespace talvex_wallet
