// Hands each wallet service its end of the pipes a wallet page (the page
// or the panel) asked for in its handler factory call. Each binding checks
// that the wallet and the service are available for the page's profile;
// an end that is not bound is dropped, which closes the page's remote.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_SERVICE_BINDING_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_SERVICE_BINDING_H_

#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class WebUIDataSource;
class WebContents;
}

struct WalletServiceReceivers {
  WalletServiceReceivers();
  WalletServiceReceivers(WalletServiceReceivers&&);
  ~WalletServiceReceivers();

  mojo::PendingReceiver<zelko_wallet::mojom::JsonRpcService> json_rpc_service;
  mojo::PendingReceiver<zelko_wallet::mojom::BitcoinWalletService> bitcoin_wallet_service;
  mojo::PendingReceiver<zelko_wallet::mojom::ZCashWalletService> zcash_wallet_service;
  mojo::PendingReceiver<zelko_wallet::mojom::SwapService> swap_service;
  // The panel's only; none for the page.
  mojo::PendingReceiver<zelko_wallet::mojom::SimulationService> simulation_service;
  mojo::PendingReceiver<zelko_wallet::mojom::AssetRatioService> asset_ratio_service;
  mojo::PendingReceiver<zelko_wallet::mojom::KeyringService> keyring_service;
  mojo::PendingReceiver<zelko_wallet::mojom::BlockchainRegistry> blockchain_registry;
  mojo::PendingReceiver<zelko_wallet::mojom::TxService> tx_service;
  mojo::PendingReceiver<zelko_wallet::mojom::EthTxManagerProxy> eth_tx_manager_proxy;
  mojo::PendingReceiver<zelko_wallet::mojom::SolanaTxManagerProxy> solana_tx_manager_proxy;
  mojo::PendingReceiver<zelko_wallet::mojom::FilTxManagerProxy> fil_tx_manager_proxy;
  mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> zelko_wallet_service;
  mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletP3A> zelko_wallet_p3a;
  mojo::PendingReceiver<zelko_wallet::mojom::WalletPinService> wallet_pin_service;
  mojo::PendingReceiver<zelko_wallet::mojom::WalletAutoPinService> wallet_auto_pin_service;
  mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> ipfs_service;
};

// `page` is the wallet page's own web contents.
void BindWalletServices(content::WebContents* page, WalletServiceReceivers receivers);

// The wallet pages' policy: scripts only from the page itself and the
// shared resources, frames only the wallet's own untrusted frames and its
// buy and payment widgets, images and connections from the wallet's lists
// (`with_site_images`: the panel's, with site favicons and asset images).
void SetWalletPagePolicy(content::WebUIDataSource* source, bool with_site_images);

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_SERVICE_BINDING_H_
