// The browser-side ends of the wallet page's own small interfaces: the
// page's requests to the browser window (zelko_wallet.mojom.PageHandler),
// with the account notifications the page gets back (mojom.Page), and the
// wallet's state as the pages show it (mojom.WalletHandler).
//
// Owned by the page's controller; UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_HANDLERS_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_HANDLERS_H_

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class Profile;

namespace talvex_wallet {
class KeyringService;
}

class WalletPageHandler : public zelko_wallet::mojom::PageHandler,
                          public talvex_wallet::TalvexWalletAuthServiceObserver {
 public:
  WalletPageHandler(mojo::PendingReceiver<zelko_wallet::mojom::PageHandler> receiver,
                    mojo::PendingRemote<zelko_wallet::mojom::Page> page, Profile* profile);
  WalletPageHandler(const WalletPageHandler&) = delete;
  WalletPageHandler& operator=(const WalletPageHandler&) = delete;
  ~WalletPageHandler() override;

  // zelko_wallet::mojom::PageHandler: the approval panel opens for the
  // active tab of the last active window of the page's profile.
  void ShowApprovalPanel() override;
  void UnhandledPageRequest() override;

  // talvex_wallet::TalvexWalletAuthServiceObserver:
  void OnAccountChanged(talvex_wallet::TalvexWalletAuthService* service) override;

 private:
  raw_ptr<Profile> profile_;
  mojo::Receiver<zelko_wallet::mojom::PageHandler> receiver_;
  mojo::Remote<zelko_wallet::mojom::Page> page_;
  raw_ptr<talvex_wallet::TalvexWalletAuthService> auth_service_ = nullptr;
};

class WalletHandler : public zelko_wallet::mojom::WalletHandler {
 public:
  WalletHandler(mojo::PendingReceiver<zelko_wallet::mojom::WalletHandler> receiver,
                Profile* profile);
  WalletHandler(const WalletHandler&) = delete;
  WalletHandler& operator=(const WalletHandler&) = delete;
  ~WalletHandler() override;

  // zelko_wallet::mojom::WalletHandler. Without a keyring (the wallet is
  // not allowed for the profile) both answer an empty record.
  void GetWalletStatus(GetWalletStatusCallback callback) override;
  void GetLoginState(GetLoginStateCallback callback) override;

 private:
  mojo::Receiver<zelko_wallet::mojom::WalletHandler> receiver_;
  raw_ptr<talvex_wallet::KeyringService> keyring_service_ = nullptr;
  base::WeakPtrFactory<WalletHandler> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_HANDLERS_H_
