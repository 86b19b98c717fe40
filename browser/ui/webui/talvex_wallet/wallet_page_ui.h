// The full-tab wallet page, "redoze://wallet/": its data source (the
// page's document and script, its strings and load-time values) and the
// factory through which the page's script, over the internal pages'
// bridge, gets its two handlers and a connection to every wallet service
// of the profile in one call.
//
// Owned by its WebUI; UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PAGE_UI_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PAGE_UI_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/receiver.h"

class Profile;
class WalletHandler;
class WalletPageHandler;

namespace content {
class BrowserContext;
}

class WalletPageUI : public content::WebUIController,
                     public zelko_wallet::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "wallet";
  static constexpr char kPageUrl[] = "redoze://wallet/";

  // Whether "redoze://wallet/" is this page for `context`: the wallet is
  // allowed there, the built-in wallet is on and the user's default is not
  // the former extension's wallet.
  static bool ServesContext(content::BrowserContext* context);

  explicit WalletPageUI(content::WebUI* web_ui);
  WalletPageUI(const WalletPageUI&) = delete;
  WalletPageUI& operator=(const WalletPageUI&) = delete;
  ~WalletPageUI() override;

  // zelko_wallet::mojom::PageHandlerFactory: each call replaces both
  // handlers; every service receiver goes to its service's binding, which
  // closes it where the service is not available.
  void CreatePageHandler(
      mojo::PendingRemote<zelko_wallet::mojom::Page> page,
      mojo::PendingReceiver<zelko_wallet::mojom::PageHandler> page_handler,
      mojo::PendingReceiver<zelko_wallet::mojom::WalletHandler> wallet_handler,
      mojo::PendingReceiver<zelko_wallet::mojom::JsonRpcService> json_rpc_service,
      mojo::PendingReceiver<zelko_wallet::mojom::BitcoinWalletService> bitcoin_wallet_service,
      mojo::PendingReceiver<zelko_wallet::mojom::ZCashWalletService> zcash_wallet_service,
      mojo::PendingReceiver<zelko_wallet::mojom::SwapService> swap_service,
      mojo::PendingReceiver<zelko_wallet::mojom::AssetRatioService> asset_ratio_service,
      mojo::PendingReceiver<zelko_wallet::mojom::KeyringService> keyring_service,
      mojo::PendingReceiver<zelko_wallet::mojom::BlockchainRegistry> blockchain_registry,
      mojo::PendingReceiver<zelko_wallet::mojom::TxService> tx_service,
      mojo::PendingReceiver<zelko_wallet::mojom::EthTxManagerProxy> eth_tx_manager_proxy,
      mojo::PendingReceiver<zelko_wallet::mojom::SolanaTxManagerProxy> solana_tx_manager_proxy,
      mojo::PendingReceiver<zelko_wallet::mojom::FilTxManagerProxy> fil_tx_manager_proxy,
      mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> zelko_wallet_service,
      mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletP3A> zelko_wallet_p3a,
      mojo::PendingReceiver<zelko_wallet::mojom::WalletPinService> wallet_pin_service,
      mojo::PendingReceiver<zelko_wallet::mojom::WalletAutoPinService> wallet_auto_pin_service,
      mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> ipfs_service) override;

  WalletPageHandler* page_handler() const { return page_handler_.get(); }
  WalletHandler* wallet_handler() const { return wallet_handler_.get(); }
  int handler_creations() const { return handler_creations_; }

 private:
  void BindInterface(mojo::PendingReceiver<zelko_wallet::mojom::PageHandlerFactory> receiver);

  raw_ptr<Profile> profile_;
  mojo::Receiver<zelko_wallet::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<WalletPageHandler> page_handler_;
  std::unique_ptr<WalletHandler> wallet_handler_;
  int handler_creations_ = 0;
  base::WeakPtrFactory<WalletPageUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PAGE_UI_H_
