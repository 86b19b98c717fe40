/*
 * Runs the wallet panel: its data source, the factory its script connects to, and the handler that
 * carries out the script's requests. WalletPanelUI remembers the active tab as it is built, and
 * CreatePanelHandler passes a weak pointer to that tab to each new WalletPanelHandler. Requests
 * about the bubble go through the controller's embedder, while permission and account requests act
 * on the remembered tab. Both the embedder and the tab can disappear while the panel lives, so the
 * handler looks them up anew for each request and does nothing, or answers false, when they are
 * gone.
 */
#include "browser/ui/webui/talvex_wallet/wallet_panel_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/resources/talvex_wallet/wallet_localized_strings.h"
#include "browser/resources/talvex_wallet/wallet_page_resources.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/ui/webui/talvex_wallet/wallet_handlers.h"
#include "browser/ui/webui/talvex_wallet/wallet_service_binding.h"
#include "browser/ui/webui/talvex_wallet/wallet_common_ui.h"
#include "browser/ui/webui/talvex_wallet/wallet_untrusted_ui.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/url_data_source.h"
#include "redoze/browser/ui/webui/sanitized_image_source.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom-records.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

// These wordings are added after the shared table in the constructor below, so they win where a
// key appears in both.
constexpr struct {
  const char* key;
  const char* text;
} kStrings[] = {
    {"zelkoWalletPanelTitle", "Talvex Wallet"},
    {"zelkoWalletApprove", "Approve"},
    {"zelkoWalletReject", "Reject"},
    {"zelkoWalletConnect", "Connect"},
    {"zelkoWalletNothingToApprove", "Nothing waits for your approval"},
};

}  // namespace

// Binding the receiver to this object first is harmless, because messages are dispatched from
// later tasks, when the remaining members are set. The controller pointer is used without a null
// check: the controller owns this handler and destroys it in its own destructor, so it has to
// outlive it.
WalletPanelHandler::WalletPanelHandler(
    mojo::PendingReceiver<zelko_wallet::mojom::PanelHandler> receiver,
    WalletPanelUI* panel_controller, base::WeakPtr<content::WebContents> active_web_contents,
    DeactivationCallback deactivation_callback)
    : receiver_(this, std::move(receiver)),
      panel_controller_(panel_controller),
      active_web_contents_(std::move(active_web_contents)),
      deactivation_callback_(std::move(deactivation_callback)) {}

WalletPanelHandler::~WalletPanelHandler() = default;

// Null when no tab was found as the panel opened, or once that tab has been destroyed. Callers
// have to test the result each time and must not keep it past the current call.
content::WebContents* WalletPanelHandler::ActiveTab() const {
  return active_web_contents_.get();
}

// The embedder is held weakly and fetched for this one call; with no host the request has no
// effect.
void WalletPanelHandler::ShowPanel() {
  if (base::WeakPtr<TopRedozeWebUIController::Embedder> embedder = panel_controller_->embedder()) {
    embedder->ShowUI();
  }
}

void WalletPanelHandler::ClosePanel() {
  if (base::WeakPtr<TopRedozeWebUIController::Embedder> embedder = panel_controller_->embedder()) {
    embedder->CloseUI();
  }
}

// The prompt being answered belongs to the remembered tab, not to the panel's own contents. The
// lifetime choice travels on as its plain number, so the enum's values have to agree with what
// AcceptOrCancel takes. If the tab has gone, the grant is dropped.
void WalletPanelHandler::GrantSitePermission(
    const std::vector<std::string>& accounts,
    zelko_wallet::mojom::PermissionLifetimeOption option) {
  if (content::WebContents* tab = ActiveTab()) {
    zelko::ZelkoWalletPermissionContext::AcceptOrCancel(accounts, static_cast<size_t>(option),
                                                        tab);
  }
}

void WalletPanelHandler::CancelSitePermission() {
  // No account accepted: every request of the open prompt is cancelled.
  if (content::WebContents* tab = ActiveTab()) {
    // The empty account list is what makes this a cancellation; the 0 only fills the lifetime
    // argument.
    zelko::ZelkoWalletPermissionContext::AcceptOrCancel({}, 0, tab);
  }
}

// The callback can be run repeatedly, so the script may switch the setting back and forth. It is
// null in a handler made after the callback was handed out, and the test then turns the request
// into nothing, where running a null callback would crash.
void WalletPanelHandler::SetCloseWhenDeactivated(bool close) {
  if (deactivation_callback_) {
    deactivation_callback_.Run(close);
  }
}

void WalletPanelHandler::FocusPanel() {
  // The panel's own page, not the tab it acts for.
  if (content::WebUI* web_ui = panel_controller_->web_ui()) {
    if (content::WebContents* panel = web_ui->GetWebContents()) {
      panel->Focus();
    }
  }
}

// The reply is sent on every path, since the caller waits for it. The frame and the helper are
// tested before the helper is used, so a closed tab or a tab without a helper gives false.
void WalletPanelHandler::IsSolanaAccountConnected(const std::string& account,
                                                  IsSolanaAccountConnectedCallback callback) {
  content::WebContents* tab = ActiveTab();
  content::RenderFrameHost* frame = tab ? tab->GetPrimaryMainFrame() : nullptr;
  zelko::WalletTabHelper* helper = tab ? zelko::WalletTabHelper::FromWebContents(tab) : nullptr;
  std::move(callback).Run(
      frame && helper &&
      helper->IsSolanaAccountConnected({frame->GetProcessId(), frame->GetFrameTreeNodeId()},
                                       account));
}

// Asks the user to connect one account to the site in the remembered tab. The callback runs
// exactly once on each path: at once with false for a missing tab, null account, unsupported coin
// or a prompt already open, otherwise when the permission request is answered.
void WalletPanelHandler::RequestSitePermission(zelko_wallet::mojom::AccountIdPtr account_id,
                                               RequestSitePermissionCallback callback) {
  content::WebContents* tab = ActiveTab();
  content::RenderFrameHost* frame = tab ? tab->GetPrimaryMainFrame() : nullptr;
  // The null test comes first, so the coin is read only from an account that exists.
  const bool known_coin = account_id && (account_id->coin == zelko_wallet::mojom::CoinType::kEth ||
                                         account_id->coin == zelko_wallet::mojom::CoinType::kSol);
  if (!frame || !known_coin) {
    std::move(callback).Run(false);
    return;
  }
  // This two-way choice relies on the coin check above: without it, a coin that is neither of the
  // two would be treated as Ethereum. A kSol account gives kZelkoSolana and a kEth account gives
  // kZelkoEthereum.
  const permissions::RequestType type = account_id->coin == zelko_wallet::mojom::CoinType::kSol
                                            ? permissions::RequestType::kZelkoSolana
                                            : permissions::RequestType::kZelkoEthereum;
  // One prompt of a kind at a time.
  if (zelko::ZelkoWalletPermissionContext::HasRequestsInProgress(frame, type)) {
    std::move(callback).Run(false);
    return;
  }
  // The list holds just the one address. The reply callback is passed to the lambda as a bound
  // argument, because BindOnce does not take lambdas with captures. Nothing of the handler is
  // bound, so the answer does not depend on this object still being there.
  zelko::ZelkoWalletPermissionContext::RequestPermissions(
      account_id->coin, frame, {account_id->address},
      base::BindOnce(
          [](RequestSitePermissionCallback callback,
             const std::vector<content::PermissionStatus>& statuses) {
            std::move(callback).Run(statuses.size() == 1);
          },
          std::move(callback)));
}

// Fills the data source before publishing the interface, and picks the tab last. That order works
// because the script's calls arrive only after construction, when active_web_contents_ has its
// value.
WalletPanelUI::WalletPanelUI(content::WebUI* web_ui)
    // Like the wallet page, the message pipes and the plain page messages.
    : TopRedozeWebUIController(web_ui, /*enable_page_messages=*/true),
      profile_(Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext())) {
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile_, kHost);
  // The wallet's whole table, then this page's own wordings over it.
  talvex_wallet_resources::AddWalletLocalizedStrings(source);
  SetWalletPagePolicy(source, /*with_site_images=*/true);
  for (const auto& string : kStrings) {
    source->AddString(string.key, std::string(string.text));
  }
  // The page's script and its licence, the table's content-hashed assets
  // of this host, and the document for every other path.
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_wallet_resources::kWalletPanelScriptPath, talvex_wallet_resources::WalletPanelScript()},
      {talvex_wallet_resources::kWalletPanelScriptLicensePath, talvex_wallet_resources::WalletPageScriptLicense()},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_wallet_resources::WalletPanelHtml());
  talvex_wallet::AddWalletAssetNames(source);
  // The weak pointer turns a connection request that outlives the controller into a no-op.
  web_ui->interfaces().AddInterface<zelko_wallet::mojom::PanelHandlerFactory>(
      base::BindRepeating(&WalletPanelUI::BindInterface, weak_factory_.GetWeakPtr()));
  // Outside images come only through the sanitizing source; token logos
  // and site icons from the profile's own.
  content::URLDataSource::Add(
      profile_, std::make_unique<SanitizedImageSource>(
                    profile_->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess()));
  talvex_wallet::AddWalletImageSources(profile_);
  // The tab the panel acts for: the one the user looked at as it opened.
  if (Browser* browser = BrowserList::GetInstance()->GetLastActive()) {
    // The choice is made once: switching tabs later does not move the panel to another tab.
    // Without a browser window or an active tab the weak pointer stays null, and the handler's tab
    // requests do nothing or answer false.
    if (content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents()) {
      active_web_contents_ = tab->GetWeakPtr();
    }
  }
}

// Closing the factory first stops new creation calls. The panel handler goes while the controller
// it points back to is still whole.
WalletPanelUI::~WalletPanelUI() {
  factory_receiver_.reset();
  panel_handler_.reset();
  wallet_handler_.reset();
}

void WalletPanelUI::BindInterface(
    mojo::PendingReceiver<zelko_wallet::mojom::PanelHandlerFactory> receiver) {
  // Closes an earlier connection, since binding a receiver that is already bound is not allowed.
  // With an invalid new receiver the factory simply stays unconnected.
  factory_receiver_.reset();
  if (receiver.is_valid()) {
    factory_receiver_.Bind(std::move(receiver));
  }
}

// Builds both handlers and forwards the service pipes, replacing what an earlier call made. The
// unused page end is destroyed as the call returns, which closes that pipe.
void WalletPanelUI::CreatePanelHandler(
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
    mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> ipfs_service) {
  // The panel sends no account notifications: `page` is not kept.
  panel_handler_.reset();
  // Only the first handler gets the bubble's deactivation callback.
  panel_handler_ = std::make_unique<WalletPanelHandler>(
      std::move(panel_handler), this, active_web_contents_, std::move(deactivation_callback_));
  // Leaves the member plainly empty after the move, so a second call passes a null callback on.
  // The tab pointer, by contrast, is copied, and each new handler acts for the same tab.
  deactivation_callback_.Reset();
  std::unique_ptr<WalletHandler> old_wallet_handler = std::move(wallet_handler_);
  // The old wallet handler waits in the local above until the new one is stored, then is destroyed
  // explicitly.
  wallet_handler_ = std::make_unique<WalletHandler>(std::move(wallet_handler), profile_);
  old_wallet_handler.reset();

  // Every service pipe has to be moved in here, or it closes on return and the script loses that
  // service. Unlike the full page, the panel also supplies simulation_service.
  WalletServiceReceivers receivers;
  receivers.json_rpc_service = std::move(json_rpc_service);
  receivers.bitcoin_wallet_service = std::move(bitcoin_wallet_service);
  receivers.zcash_wallet_service = std::move(zcash_wallet_service);
  receivers.swap_service = std::move(swap_service);
  receivers.simulation_service = std::move(simulation_service);
  receivers.asset_ratio_service = std::move(asset_ratio_service);
  receivers.keyring_service = std::move(keyring_service);
  receivers.blockchain_registry = std::move(blockchain_registry);
  receivers.tx_service = std::move(tx_service);
  receivers.eth_tx_manager_proxy = std::move(eth_tx_manager_proxy);
  receivers.solana_tx_manager_proxy = std::move(solana_tx_manager_proxy);
  receivers.fil_tx_manager_proxy = std::move(fil_tx_manager_proxy);
  receivers.zelko_wallet_service = std::move(zelko_wallet_service);
  receivers.zelko_wallet_p3a = std::move(zelko_wallet_p3a);
  receivers.wallet_pin_service = std::move(wallet_pin_service);
  receivers.wallet_auto_pin_service = std::move(wallet_auto_pin_service);
  receivers.ipfs_service = std::move(ipfs_service);
  // The contents passed are the panel's own, not the remembered tab. The bundle is moved, so the
  // pipes now belong to the binding code and cannot be used here again.
  BindWalletServices(web_ui()->GetWebContents(), std::move(receivers));
}
