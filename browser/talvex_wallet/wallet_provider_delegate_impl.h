// The page providers' view of their frame and tab: the frame is kept by
// the browser's ids and looked up on each use, so a provider never acts
// for a frame that is gone; its origin is always the browser's record of
// the frame's last commit. Account prompts go through the tab's wallet
// helper (WalletTabHelper::prompt()); grants and denials are the wallet's
// permission store (ZelkoWalletPermissionContext).
//
// Owned by its provider; UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_PROVIDER_DELEGATE_IMPL_H_
#define BROWSER_TALVEX_WALLET_WALLET_PROVIDER_DELEGATE_IMPL_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/wallet_provider_delegate.h"
#include "content/public/browser/permission_controller.h"
#include "content/public/browser/web_contents_observer.h"

namespace content {
class Page;
class RenderFrameHost;
class WebContents;
}

namespace zelko {

class WalletTabHelper;

class WalletProviderDelegateImpl : public talvex_wallet::WalletProviderDelegate,
                                   public content::WebContentsObserver {
 public:
  WalletProviderDelegateImpl(content::WebContents* web_contents, content::RenderFrameHost* frame);
  WalletProviderDelegateImpl(const WalletProviderDelegateImpl&) = delete;
  WalletProviderDelegateImpl& operator=(const WalletProviderDelegateImpl&) = delete;
  ~WalletProviderDelegateImpl() override;

  // talvex_wallet::WalletProviderDelegate:
  bool IsTabVisible() override;
  void ShowPanel() override;
  void ShowWalletOnboarding() override;
  void ShowAccountCreation(zelko_wallet::mojom::CoinType coin) override;
  url::Origin GetOrigin() const override;
  void RequestPermissions(zelko_wallet::mojom::CoinType coin,
                          const std::vector<std::string>& addresses,
                          RequestPermissionsCallback callback) override;
  bool IsAccountAllowed(zelko_wallet::mojom::CoinType coin, const std::string& address) override;
  std::optional<std::vector<std::string>> GetAllowedAccounts(
      zelko_wallet::mojom::CoinType coin,
      const std::vector<std::string>& addresses) override;
  bool IsPermissionDenied(zelko_wallet::mojom::CoinType coin) override;
  void AddSolanaConnectedAccount(const std::string& address) override;
  void RemoveSolanaConnectedAccount(const std::string& address) override;
  bool IsSolanaAccountConnected(const std::string& address) override;

  // content::WebContentsObserver: a frame whose host is replaced, or a tab
  // whose page is, shows another document, which connects anew.
  void RenderFrameHostChanged(content::RenderFrameHost* old_host,
                              content::RenderFrameHost* new_host) override;
  void PrimaryPageChanged(content::Page& page) override;
  void WebContentsDestroyed() override;

 private:
  content::RenderFrameHost* GetFrame() const;
  WalletTabHelper* GetTabHelper() const;
  void OnPermissionsAnswered(std::vector<std::string> addresses,
                             RequestPermissionsCallback callback,
                             const std::vector<content::PermissionStatus>& statuses);

  content::WebContents* web_contents_;
  // The frame's global id: (renderer process id, routing id).
  const std::pair<int, int> frame_id_;
  base::WeakPtrFactory<WalletProviderDelegateImpl> weak_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_PROVIDER_DELEGATE_IMPL_H_
