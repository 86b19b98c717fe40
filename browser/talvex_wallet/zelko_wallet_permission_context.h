// The wallet's site permissions, one grant per (site, account): the grant
// of an account is stored for the site's origin with the account appended
// to its host, in the content settings of the wallet's two permission
// types (Ethereum accounts, Solana accounts); a denial is stored for the
// site itself. The page providers grant through here; the hub checks and
// resets. Lives on the UI thread.
#ifndef BROWSER_TALVEX_WALLET_ZELKO_WALLET_PERMISSION_CONTEXT_H_
#define BROWSER_TALVEX_WALLET_ZELKO_WALLET_PERMISSION_CONTEXT_H_

#include <string>

#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "url/origin.h"

namespace content {
class BrowserContext;
}

namespace zelko {

class ZelkoWalletPermissionContext {
 public:
  ZelkoWalletPermissionContext() = delete;

  // False when the context keeps no content settings, `coin` has no wallet
  // permission type, or the account cannot be carried by the origin.
  static bool HasPermission(zelko_wallet::mojom::CoinType coin,
                            content::BrowserContext* context,
                            const url::Origin& origin,
                            const std::string& account,
                            bool* has_permission);
  static bool GrantPermission(zelko_wallet::mojom::CoinType coin,
                              content::BrowserContext* context,
                              const url::Origin& origin,
                              const std::string& account);
  static bool ResetPermission(zelko_wallet::mojom::CoinType coin,
                              content::BrowserContext* context,
                              const url::Origin& origin,
                              const std::string& account);
  static bool IsPermissionDenied(zelko_wallet::mojom::CoinType coin,
                                 content::BrowserContext* context,
                                 const url::Origin& origin);
  // Every grant and denial of both types, for every origin.
  static void ResetAllPermissions(content::BrowserContext* context);
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_ZELKO_WALLET_PERMISSION_CONTEXT_H_
