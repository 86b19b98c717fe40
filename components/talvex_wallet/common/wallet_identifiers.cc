#include "components/talvex_wallet/common/wallet_identifiers.h"

#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {

bool IsZelkoWalletAllowedByPolicy(const PrefService* prefs) {
  const PrefService::Preference* preference =
      prefs ? prefs->FindPreference(prefs::kZelkoWalletDisabledByPolicy)
            : nullptr;
  if (!preference || !preference->IsManaged()) {
    return true;
  }
  const base::Value* value = preference->GetValue();
  return !(value && value->is_bool() && value->GetBool());
}

bool IsBitcoinNetwork(std::string_view chain_id) {
  return chain_id == "bitcoin_mainnet" || chain_id == "bitcoin_testnet";
}

bool IsZCashNetwork(std::string_view chain_id) {
  return chain_id == "zcash_mainnet" || chain_id == "zcash_testnet";
}

}  // namespace talvex_wallet
