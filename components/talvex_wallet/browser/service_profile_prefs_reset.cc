// The wallet services' own parts of a wallet reset: each clears the profile
// keys its service keeps (declared in wallet_prefs.h). They live with the
// services, which call them, rather than with the hub's preferences.
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {

void ClearJsonRpcServiceProfilePrefs(PrefService* prefs) {
  for (const char* key : {"zelko.wallet.custom_networks", "zelko.wallet.hidden_networks",
                          "zelko.wallet.selected_networks", "zelko.wallet.selected_networks_origin",
                          "zelko.wallet.support_eip1559_on_localhost_chain"}) {
    prefs->ClearPref(key);
  }
}

void ClearCoreKeyringServiceProfilePrefs(PrefService* prefs) {
  for (const char* key :
       {prefs::kZelkoWalletKeyrings, prefs::kZelkoWalletUnusedAutoLockMinutes,
        prefs::kZelkoWalletSelectedWalletAccount, prefs::kZelkoWalletSelectedEthDappAccount,
        prefs::kZelkoWalletSelectedSolDappAccount}) {
    prefs->ClearPref(key);
  }
}

void ClearKeyringServiceProfilePrefs(PrefService* prefs) {
  ClearCoreKeyringServiceProfilePrefs(prefs);
  prefs->ClearPref(prefs::kZelkoWalletAutoLockMinutes);
}

void ClearTxServiceProfilePrefs(PrefService* prefs) {
  prefs->ClearPref(prefs::kZelkoWalletTransactions);
}

}  // namespace talvex_wallet
