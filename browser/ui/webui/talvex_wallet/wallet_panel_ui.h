// The wallet panel page, "redoze://wallet-panel.top-redoze/", shown in the
// bubble under the toolbar's wallet button: its data source and the
// factory through which the page's script gets its panel handler, its
// wallet handler and a connection to every wallet service in one call.
// The panel handler answers for the tab that was active in the last active
// window when the panel page was made: it shows and closes the bubble
// through the page's embedder, passes the page's close-on-deactivate
// choice to the bubble through the deactivation callback the bubble
// installed, and answers the tab's site-connection prompt.
//
// Owned by its WebUI; UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PANEL_UI_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PANEL_UI_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "redoze/browser/ui/webui/top_redoze/top_redoze_webui_controller.h"
#include "ui/gfx/geometry/rect.h"
#include "mojo/public/cpp/bindings/receiver.h"

class Profile;
class WalletHandler;
class WalletPanelUI;

namespace content {
class WebContents;
}

class WalletPanelHandler : public zelko_wallet::mojom::PanelHandler {
 public:
  using DeactivationCallback = base::RepeatingCallback<void(bool)>;

  WalletPanelHandler(mojo::PendingReceiver<zelko_wallet::mojom::PanelHandler> receiver,
                     WalletPanelUI* panel_controller,
                     base::WeakPtr<content::WebContents> active_web_contents,
                     DeactivationCallback deactivation_callback);
  WalletPanelHandler(const WalletPanelHandler&) = delete;
  WalletPanelHandler& operator=(const WalletPanelHandler&) = delete;
  ~WalletPanelHandler() override;

  // zelko_wallet::mojom::PanelHandler. Without an embedder (the page
  // loaded outside the bubble, or the bubble gone), without a deactivation
  // callback or without the tab the panel is for, the requests do nothing
  // and the questions answer false.
  void ShowPanel() override;
  void ClosePanel() override;
  void GrantSitePermission(const std::vector<std::string>& accounts,
                           zelko_wallet::mojom::PermissionLifetimeOption option) override;
  void CancelSitePermission() override;
  void SetCloseWhenDeactivated(bool close) override;
  void FocusPanel() override;
  void IsSolanaAccountConnected(const std::string& account,
                                IsSolanaAccountConnectedCallback callback) override;
  void RequestSitePermission(zelko_wallet::mojom::AccountIdPtr account_id,
                             RequestSitePermissionCallback callback) override;

 private:
  content::WebContents* ActiveTab() const;

  mojo::Receiver<zelko_wallet::mojom::PanelHandler> receiver_;
  const raw_ptr<WalletPanelUI> panel_controller_;
  const base::WeakPtr<content::WebContents> active_web_contents_;
  const DeactivationCallback deactivation_callback_;
};

class WalletPanelUI : public TopRedozeWebUIController,
                      public zelko_wallet::mojom::PanelHandlerFactory {
 public:
  static constexpr char kHost[] = "wallet-panel.top-redoze";
  static constexpr char kPageUrl[] = "redoze://wallet-panel.top-redoze/";
  // Its bubble's contents wrapper: the name and the size the page asks.
  static constexpr char kWebUIName[] = "WalletPanel";
  static constexpr gfx::Size kBubbleSize{320, 400};

  explicit WalletPanelUI(content::WebUI* web_ui);
  WalletPanelUI(const WalletPanelUI&) = delete;
  WalletPanelUI& operator=(const WalletPanelUI&) = delete;
  ~WalletPanelUI() override;
  // Its bubble recognises the panel by this.
  WEB_UI_CONTROLLER_TYPE_DECL();

  // zelko_wallet::mojom::PanelHandlerFactory: each call replaces both
  // handlers.
  void CreatePanelHandler(
      mojo::PendingRemote<zelko_wallet::mojom::Page> page,
      mojo::PendingReceiver<zelko_wallet::mojom::PanelHandler> panel_handler,
      mojo::PendingReceiver<zelko_wallet::mojom::WalletHandler> wallet_handler,
      mojo::PendingReceiver<zelko_wallet::mojom::JsonRpcService> json_rpc_service,
      mojo::PendingReceiver<zelko_wallet::mojom::BitcoinWalletService> bitcoin_wallet_service,
      mojo::PendingReceiver<zelko_wallet::mojom::ZCashWalletService> zcash_wallet_service,
      mojo::PendingReceiver<zelko_wallet::mojom::SwapService> swap_service,
      mojo::PendingReceiver<zelko_wallet::mojom::SimulationService> simulation_service,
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

  WalletPanelHandler* panel_handler() const { return panel_handler_.get(); }
  // The tab active in the last active window when the page was made; null
  // when there was none or it closed.
  content::WebContents* active_web_contents() const { return active_web_contents_.get(); }
  // Installed by the bubble; moved into the first panel handler made
  // after it.
  void set_deactivation_callback(WalletPanelHandler::DeactivationCallback callback) {
    deactivation_callback_ = std::move(callback);
  }

 private:
  void BindInterface(mojo::PendingReceiver<zelko_wallet::mojom::PanelHandlerFactory> receiver);

  raw_ptr<Profile> profile_;
  mojo::Receiver<zelko_wallet::mojom::PanelHandlerFactory> factory_receiver_{this};
  std::unique_ptr<WalletPanelHandler> panel_handler_;
  std::unique_ptr<WalletHandler> wallet_handler_;
  base::WeakPtr<content::WebContents> active_web_contents_;
  WalletPanelHandler::DeactivationCallback deactivation_callback_;
  base::WeakPtrFactory<WalletPanelUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PANEL_UI_H_
