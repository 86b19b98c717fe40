// What a frame's page providers (Ethereum and Solana) need of the tab and
// the frame they serve: the frame's origin as the browser recorded it, the
// tab's visibility, the wallet panel and pages, the user's decision on
// account access, and the accounts a Solana page connected. The providers
// know nothing of tabs, windows or permission prompts beyond this.
//
// One delegate per provider, owned by it; browser UI thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PROVIDER_DELEGATE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PROVIDER_DELEGATE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "url/origin.h"

namespace talvex_wallet {

class WalletProviderDelegate {
 public:
  enum class RequestPermissionsError {
    kNone = 0,               // the user was asked (or had answered before)
    kRequestInProgress = 1,  // a prompt of the same kind waits in the frame
    kInternal = 2,           // unsupported coin, or no answer at all
  };
  // The addresses the user allowed, in the order asked.
  using RequestPermissionsCallback = base::OnceCallback<void(
      RequestPermissionsError error, const std::optional<std::vector<std::string>>& allowed)>;

  virtual ~WalletProviderDelegate() = default;

  virtual bool IsTabVisible() = 0;
  virtual void ShowPanel() = 0;
  virtual void ShowWalletOnboarding() = 0;
  virtual void ShowAccountCreation(zelko_wallet::mojom::CoinType coin) = 0;
  // The frame's last committed origin; an opaque origin once the frame is
  // gone. Never what the page says about itself.
  virtual url::Origin GetOrigin() const = 0;
  virtual void RequestPermissions(zelko_wallet::mojom::CoinType coin,
                                  const std::vector<std::string>& addresses,
                                  RequestPermissionsCallback callback) = 0;
  // ASCII case-insensitive.
  virtual bool IsAccountAllowed(zelko_wallet::mojom::CoinType coin,
                                const std::string& address) = 0;
  // Those of `addresses` the origin holds, in order; empty when the origin
  // is denied the coin; none when the frame is gone.
  virtual std::optional<std::vector<std::string>> GetAllowedAccounts(
      zelko_wallet::mojom::CoinType coin,
      const std::vector<std::string>& addresses) = 0;
  virtual bool IsPermissionDenied(zelko_wallet::mojom::CoinType coin) = 0;

  // The Solana accounts the frame's current page connected.
  virtual void AddSolanaConnectedAccount(const std::string& address) {}
  virtual void RemoveSolanaConnectedAccount(const std::string& address) {}
  virtual bool IsSolanaAccountConnected(const std::string& address) { return false; }
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PROVIDER_DELEGATE_H_
