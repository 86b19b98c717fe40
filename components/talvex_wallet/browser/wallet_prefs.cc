/*
 * Registers the hub's profile keys, moves along what older versions stored, and puts the hub's
 * share back to defaults on a reset. Both registration functions have to run on the profile's
 * registry before the migration or the reset sees its PrefService, because ClearPref expects a
 * registered key and most calls here don't check first. One array of old flag names serves
 * registration, migration and reset alike. The migration hands the same PrefService on to
 * ZelkoWalletService, and two of the keys registered here record how far those steps got.
 */
#include "components/talvex_wallet/browser/wallet_prefs.h"

#include "base/time/time.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/wallet_pin_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {
namespace {

constexpr char kShowWalletIconOnToolbar[] = "zelko.wallet.show_wallet_icon_on_toolbar";
constexpr char kShouldShowWalletSuggestionBadge[] =
    "zelko.wallet.should_show_wallet_suggestion_badge";

// Flags of migrations older versions ran; only cleared now.
constexpr const char* kObsoleteFlags[] = {
    "zelko.wallet.user.asset.eth_contract_address_migrated",
    "zelko.wallet.user.assets.add_preloading_networks_migrated_3",
    "zelko.wallet.user.assets.add_is_nft_migrated",
    "zelko.wallet.ethereum_transactions.coin_type_migrated",
    "zelko.wallet.deprecated_ethereum_test_networks_migrated",
    "zelko.wallet.user.assets.add_is_spam_migrated",
    "zelko.wallet.user.assets.add_is_erc1155_migrated",
};

}  // namespace

void RegisterZelkoWalletServiceProfilePrefs(PrefRegistrySimple* registry) {
  // Set by an administrator's policy; unregistered, no policy could take the
  // wallet away.
  registry->RegisterBooleanPref(prefs::kZelkoWalletDisabledByPolicy, false);
  registry->RegisterBooleanPref(kShowWalletIconOnToolbar, true);
  registry->RegisterDictionaryPref(kP3AActiveWallets);
  registry->RegisterDictionaryPref(kEthAllowancesCache);
  registry->RegisterDictionaryPref(kLastTransactionSentTimeDict);
  // The default is the null time, which is_null() tells apart from the time of a real run.
  registry->RegisterTimePref(kLastDiscoveredAssetsAt, base::Time());
  registry->RegisterDictionaryPref(kPinnedNftsPref);
  registry->RegisterBooleanPref(kAutoPinEnabledPref, false);
  registry->RegisterBooleanPref(kShouldShowWalletSuggestionBadge, true);
  registry->RegisterBooleanPref(kNftDiscoveryEnabled, false);
}

void RegisterZelkoWalletServiceProfilePrefsForMigration(PrefRegistrySimple* registry) {
  // A flag has to be registered before it can be cleared; looping over the shared array keeps the
  // two in step, so a newly retired flag needs only one new entry there.
  for (const char* flag : kObsoleteFlags) {
    registry->RegisterBooleanPref(flag, false);
  }
  // Starts at 0, the value at which the hidden networks still have to be migrated; a profile that
  // reads 1 is left as it is.
  registry->RegisterIntegerPref(kHiddenNetworksVersion, 0);
  registry->RegisterBooleanPref("zelko.wallet.solana_transactions.v0_support_migrated", false);
  registry->RegisterIntegerPref("zelko.wallet.selected_coin", 60);
  registry->RegisterBooleanPref(kFantomMainnetMigrated, false);
  registry->RegisterDictionaryPref(kObsoleteUserAssets);
  RegisterZelkoWalletP3AProfilePrefsForMigration(registry);
}

void MigrateObsoleteWalletProfilePrefs(PrefService* prefs) {
  // Runs ahead of the early return below, so a profile without the network or asset keys sheds its
  // old flags too.
  for (const char* flag : kObsoleteFlags) {
    prefs->ClearPref(flag);
  }
  // The network and asset keys come with the JSON-RPC service's
  // registration; a profile without them has nothing to migrate.
  if (!prefs->FindPreference(kUserAssetsList) ||
      !prefs->FindPreference("zelko.wallet.hidden_networks")) {
    // FindPreference gives null for a key that was not registered, not for one without a stored
    // value, so a fresh profile with both keys registered still goes through the three steps.
    return;
  }
  ZelkoWalletService::MigrateHiddenNetworks(prefs);
  ZelkoWalletService::MigrateFantomMainnetAsCustomNetwork(prefs);
  ZelkoWalletService::MigrateAssetsPrefToList(prefs);
}

// Removes stored values only: the keys stay registered and read as their defaults afterwards. The
// toolbar icon choice and the policy switch are not in the list, so both outlast a reset.
void ClearZelkoWalletServicePrefs(PrefService* prefs) {
  for (const char* key :
       {kUserAssetsList, "zelko.wallet.default_base_currency",
        "zelko.wallet.default_base_cryptocurrency", kEthAllowancesCache, kLastDiscoveredAssetsAt,
        kPinnedNftsPref, kAutoPinEnabledPref, kNftDiscoveryEnabled, kP3AActiveWallets,
        kLastTransactionSentTimeDict, "zelko.wallet.transaction_simulation_opt_in_status",
        kShouldShowWalletSuggestionBadge, kObsoleteUserAssets,
        "zelko.wallet.solana_transactions.v0_support_migrated", "zelko.wallet.selected_coin",
        // Old profile copies of the usage statistics' local-state keys.
        "zelko.wallet.p3a_first_unlock_time", "zelko.wallet.p3a_last_unlock_time",
        "zelko.wallet.p3a_used_second_day", "zelko.wallet.wallet_last_unlock_time_v2",
        "zelko.wallet.wallet_p3a_last_report_time", "zelko.wallet.wallet_p3a_first_report_time",
        "zelko.wallet.wallet_p3a_weekly_storage"}) {
    // There is no registration check in this loop, so a key added to the list above must be
    // registered on each profile that can be reset.
    prefs->ClearPref(key);
  }
  for (const char* flag : kObsoleteFlags) {
    prefs->ClearPref(flag);
  }
  // The legacy wallet's sealed seed and the start-up's opt-in are wallet
  // data too; they are registered by the start-up, so only where it ran.
  for (const char* key :
       {"zelko.wallet.aes_256_gcm_siv_nonce", "zelko.wallet.aes_256_gcm_siv_nonce_unreadable",
        "zelko.wallet.encrypted_seed", "zelko.wallet.encrypted_seed_unreadable",
        "zelko.wallet.opted_in"}) {
    if (prefs->FindPreference(key)) {
      prefs->ClearPref(key);
    }
  }
}

}  // namespace talvex_wallet
