// One-time repairs of the wallet preferences older versions left.
#include <algorithm>
#include <string>
#include <utility>

#include "base/strings/string_util.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "url/gurl.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// Three repairs, independent of each other, bring old wallet preferences into the form the rest of
// the wallet reads. Each first checks whether it has anything left to do, then writes its result,
// and only then marks itself done. Two of them mark this with a preference of their own; the asset
// repair does it by clearing the preference it has read.
constexpr char kHiddenNetworks[] = "zelko.wallet.hidden_networks";
constexpr char kSelectedNetworksPerOrigin[] = "zelko.wallet.selected_networks_origin";
constexpr char kFantomChainId[] = "0xfa";
// The built-in Filecoin EVM testnet, hidden from profiles made before it.
constexpr char kFilecoinEvmTestnetChainId[] = "0x4cb2f";

// The fields are given by position, so a change to the order in mojom::NetworkInfo must be
// followed here.
mojom::NetworkInfoPtr MakeFantomNetwork() {
  std::vector<GURL> rpc_endpoints = {GURL("https://rpc.ftm.tools")};
  return mojom::NetworkInfo::New(
      kFantomChainId, "Fantom Opera", std::vector<std::string>{"https://ftmscan.com"},
      std::vector<std::string>{}, 0, std::move(rpc_endpoints), "FTM", "Fantom", 18,
      mojom::CoinType::kEth, GetSupportedKeyringsForNetwork(mojom::CoinType::kEth, kFantomChainId),
      true);
}

// Looks at the choices stored for single sites first, then at the general Ethereum choice. Without
// an "ethereum" dictionary it answers false at once and does not look at the general choice.
bool FantomIsInUse(const PrefService* prefs) {
  const base::Value::Dict& per_origin = prefs->GetDict(kSelectedNetworksPerOrigin);
  const base::Value::Dict* ethereum = per_origin.FindDict("ethereum");
  if (!ethereum) {
    return false;
  }
  for (const auto [origin, chain_id] : *ethereum) {
    // Lowercased first, so that a stored "0xFA" matches "0xfa" as well.
    if (chain_id.is_string() && base::ToLowerASCII(chain_id.GetString()) == kFantomChainId) {
      return true;
    }
  }
  return GetCurrentChainId(prefs, mojom::CoinType::kEth, std::nullopt) == kFantomChainId;
}

}  // namespace

// static
void ZelkoWalletService::MigrateHiddenNetworks(PrefService* prefs) {
  if (prefs->GetInteger(kHiddenNetworksVersion) >= 1) {
    return;
  }
  {
    ScopedDictPrefUpdate update(prefs, kHiddenNetworks);
    base::Value::List* ethereum = update->FindList("ethereum");
    if (!ethereum) {
      ethereum = &update->Set("ethereum", base::Value::List())->GetList();
    }
    const base::Value testnet(kFilecoinEvmTestnetChainId);
    // The user may have hidden this network already; a second entry would be a duplicate.
    if (std::find(ethereum->begin(), ethereum->end(), testnet) == ethereum->end()) {
      ethereum->Append(kFilecoinEvmTestnetChainId);
    }
  }
  // Set after the inner block has closed, so the list update is committed before the version says
  // that it was made.
  prefs->SetInteger(kHiddenNetworksVersion, 1);
}

// static
void ZelkoWalletService::MigrateFantomMainnetAsCustomNetwork(PrefService* prefs) {
  if (prefs->GetBoolean(kFantomMainnetMigrated)) {
    return;
  }
  if (!CustomChainExists(prefs, kFantomChainId, mojom::CoinType::kEth) && FantomIsInUse(prefs)) {
    AddCustomNetwork(prefs, *MakeFantomNetwork());
  }
  prefs->SetBoolean(kFantomMainnetMigrated, true);
}

// static
void ZelkoWalletService::MigrateAssetsPrefToList(PrefService* prefs) {
  const PrefService::Preference* old_assets = prefs->FindPreference(kObsoleteUserAssets);
  if (!old_assets || old_assets->IsDefaultValue()) {
    return;
  }
  // Collected in a local list, so the new preference is written once and the old one is left
  // untouched while the loops read it.
  base::Value::List assets;
  for (const auto [coin_key, networks] : prefs->GetDict(kObsoleteUserAssets)) {
    const std::optional<mojom::CoinType> coin = GetCoinTypeFromPrefKey(coin_key);
    if (!coin || !networks.is_dict()) {
      continue;
    }
    for (const auto [network_id, list] : networks.GetDict()) {
      const std::optional<std::string> chain_id =
          GetChainIdByNetworkId(prefs, *coin, network_id);
      // A network id that no longer resolves to a chain leaves its assets without a chain_id, so
      // the whole group is dropped; the other networks are still carried over.
      if (!chain_id || !list.is_list()) {
        continue;
      }
      for (const base::Value& asset : list.GetList()) {
        if (!asset.is_dict()) {
          continue;
        }
        // The asset's other fields are kept as they are. The two keys that used to enclose it,
        // coin and network, become fields of the copy.
        base::Value::Dict copy = asset.GetDict().Clone();
        copy.Set("chain_id", *chain_id);
        copy.Set("coin", static_cast<int>(*coin));
        assets.Append(std::move(copy));
      }
    }
  }
  // Replaces the new list as a whole and does not merge into it. Clearing the old preference
  // afterwards stops the next load from overwriting the user's later changes.
  prefs->SetList(kUserAssetsList, std::move(assets));
  prefs->ClearPref(kObsoleteUserAssets);
}

}  // namespace talvex_wallet
