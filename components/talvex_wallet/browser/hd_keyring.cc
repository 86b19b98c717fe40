#include "components/talvex_wallet/browser/hd_keyring.h"

#include "base/logging.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

using zelko_wallet::mojom::KeyringId;

std::string GetRootPath(KeyringId keyring_id) {
  switch (keyring_id) {
    case KeyringId::kDefault:
      return "m/44'/60'/0'/0";
    case KeyringId::kSolana:
      return "m/44'/501'";
    case KeyringId::kFilecoin:
      return "m/44'/461'/0'/0";
    case KeyringId::kFilecoinTestnet:
      return "m/44'/1'/0'/0";
    case KeyringId::kBitcoin84:
      return "m/84'/0'";
    case KeyringId::kBitcoin84Testnet:
      return "m/84'/1'";
    case KeyringId::kZCashMainnet:
      return "m/44'/133'";
    case KeyringId::kZCashTestnet:
      return "m/44'/1'";
  }
  // Only a value that was never a keyring id gets here (our own fault, so
  // reported, but harmless: no path derives no accounts).
  LOG(ERROR) << "Internal error: no root path for keyring "
             << static_cast<int32_t>(keyring_id);
  return std::string();
}

}  // namespace talvex_wallet
