/*
 * Sets up the data source and the script interface of the full-tab wallet page. ServesContext
 * tells whether a browser context gets the page at all. The constructor registers texts, flags and
 * resources with the profile and publishes a factory interface. When the page's script connects,
 * BindInterface ties the pipe to the controller; CreatePageHandler, called over that pipe, builds
 * the two handlers and hands the service pipes on in one bundle. A later connection replaces the
 * earlier one, and a later creation call replaces both handlers.
 */
#include "browser/ui/webui/talvex_wallet/wallet_page_ui.h"

#include <utility>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/resources/talvex_wallet/wallet_localized_strings.h"
#include "browser/resources/talvex_wallet/wallet_page_resources.h"
#include "browser/ui/webui/talvex_wallet/wallet_handlers.h"
#include "browser/ui/webui/talvex_wallet/wallet_service_binding.h"
#include "browser/ui/webui/talvex_wallet/wallet_common_ui.h"
#include "browser/ui/webui/talvex_wallet/wallet_untrusted_ui.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/url_data_source.h"
#include "redoze/browser/ui/webui/sanitized_image_source.h"
#include "browser/ui/webui/zelko_toolbar_strings.h"
#include "browser/zelko_features.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// The user's default Ethereum wallet value that means the former
// extension's wallet.
constexpr int kLegacyExtensionWallet = 2;

// The page's texts, under the keys its script reads.
constexpr struct {
  // Both members point at string literals, so the table needs no construction at startup and its
  // entries stay valid for the whole run.
  const char* key;
  const char* text;
} kStrings[] = {
    {"zelkoWalletTitle", "Talvex Wallet"},
    {"zelkoWalletCreatePasswordInput", "Password"},
    {"zelkoWalletCreateWallet", "Create a new wallet"},
    {"zelkoWalletUnlockWallet", "Unlock"},
    {"zelkoWalletLockWallet", "Lock"},
    {"zelkoWalletWrongPassword", "The password is wrong"},
    {"zelkoWalletAccounts", "Accounts"},
    {"zelkoWalletBalance", "Balance"},
    {"zelkoWalletSend", "Send"},
    {"zelkoWalletSendTo", "To"},
    {"zelkoWalletSendAmount", "Amount (wei)"},
    {"zelkoWalletToken", "Token contract (empty for ETH)"},
    {"zelkoWalletWatchToken", "Show the token"},
    {"zelkoWalletConfirm", "Confirm"},
    {"zelkoWalletTransactions", "Transactions"},
    {"zelkoWalletRecoveryPhrase", "Recovery phrase"},
};

}  // namespace

// static
bool WalletPageUI::ServesContext(content::BrowserContext* context) {
  // A null context becomes a null profile, and the test below then gives false before anything
  // reads it. The conditions run left to right and stop at the first that fails, so the preference
  // is read only for an allowed profile with the feature on. With both of those met, a stored
  // default of 2 equals kLegacyExtensionWallet and gives false, while 1 gives true.
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  return profile && zelko::IsWalletAllowedForContext(profile) &&
         base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet) &&
         talvex_wallet::GetDefaultEthereumWallet(profile->GetPrefs()) != kLegacyExtensionWallet;
}

// The profile is taken from the page's web contents in the initializer list, because the
// registrations in the body need it.
WalletPageUI::WalletPageUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui),
      profile_(Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext())) {
  // The returned pointer does not own the source, which now belongs to the registration; it is
  // used here only to fill the source in.
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile_, kHost);
  // The wallet's whole table, then this page's own wordings over it.
  talvex_wallet_resources::AddWalletLocalizedStrings(source);
  SetWalletPagePolicy(source, /*with_site_images=*/false);
  // This loop has to stay below the shared table: where both define a key the later string counts,
  // so swapping the two would bring the table's wording back.
  for (const auto& string : kStrings) {
    source->AddString(string.key, std::string(string.text));
  }
  AddZelkoToolbarStrings(source, profile_);
  // The bridge strings each name a host of their own under the untrusted scheme, so what loads
  // there has a different origin from this page.
  source->AddString("zelkoWalletLedgerBridgeUrl", std::string("redoze-untrusted://ledger-bridge/"));
  source->AddBoolean("isIOS", false);
  source->AddString("zelkoWalletTrezorBridgeUrl", std::string("redoze-untrusted://trezor-bridge/"));
  source->AddString("zelkoWalletNftBridgeUrl", std::string("redoze-untrusted://nft-display/"));
  source->AddString("zelkoWalletLineChartBridgeUrl",
                    std::string("redoze-untrusted://line-chart-display/"));
  source->AddString("zelkoWalletMarketUiBridgeUrl",
                    std::string("redoze-untrusted://market-display/"));
  source->AddBoolean("isAndroid", false);
  // True when the switch is present, whatever its value. It is read once, as the controller is
  // built, and stays fixed for this data source.
  source->AddBoolean(
      "zelkoWalletP3ACountTestNetworks",
      base::CommandLine::ForCurrentProcess()->HasSwitch("p3a-count-wallet-test-networks"));
  // The page's script and its licence, the table's content-hashed assets
  // of this host, and the document for every other path.
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_wallet_resources::kWalletPageScriptPath, talvex_wallet_resources::WalletPageScript()},
      {talvex_wallet_resources::kWalletPageScriptLicensePath, talvex_wallet_resources::WalletPageScriptLicense()},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_wallet_resources::WalletPageHtml());
  talvex_wallet::AddWalletAssetNames(source);
  // The callback holds a weak pointer, so a connection request that arrives after the controller
  // is gone is dropped instead of reaching freed memory.
  web_ui->interfaces().AddInterface<zelko_wallet::mojom::PageHandlerFactory>(
      base::BindRepeating(&WalletPageUI::BindInterface, weak_factory_.GetWeakPtr()));
  // Outside images come only through the sanitizing source; token logos
  // and site icons from the profile's own.
  content::URLDataSource::Add(
      profile_, std::make_unique<SanitizedImageSource>(
                    profile_->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess()));
  talvex_wallet::AddWalletImageSources(profile_);
}

// The factory pipe closes first, so no further CreatePageHandler call can come in while the
// handlers go. Left to the members' own destruction, the order would be the reverse of their
// declaration, with the wallet handler going first.
WalletPageUI::~WalletPageUI() {
  factory_receiver_.reset();
  page_handler_.reset();
  wallet_handler_.reset();
}

void WalletPageUI::BindInterface(
    mojo::PendingReceiver<zelko_wallet::mojom::PageHandlerFactory> receiver) {
  // A bound receiver must not be bound again, so the former connection is closed first, as after a
  // reload of the page's script. An invalid receiver therefore leaves the factory unconnected.
  factory_receiver_.reset();
  if (receiver.is_valid()) {
    factory_receiver_.Bind(std::move(receiver));
  }
}

// Runs when the script asks for its handlers, and may run more than once: a second call leaves
// handler_creations_ at 2 and both handlers new. Each pipe is moved onward, since a pending end
// has a single owner.
void WalletPageUI::CreatePageHandler(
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
    mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> ipfs_service) {
  ++handler_creations_;
  // Without this reset, the assignment would build the new page handler while the old one still
  // existed.
  page_handler_.reset();
  page_handler_ =
      std::make_unique<WalletPageHandler>(std::move(page_handler), std::move(page), profile_);
  // The new wallet handler is in place before the old one goes.
  std::unique_ptr<WalletHandler> old_wallet_handler = std::move(wallet_handler_);
  // While this constructor runs, wallet_handler_ is null, because its former value was moved into
  // the local above.
  wallet_handler_ = std::make_unique<WalletHandler>(std::move(wallet_handler), profile_);
  old_wallet_handler.reset();

  // A service pipe that is not moved into this bundle would close when the call returns, and the
  // script would see that service disconnect. A new service parameter thus needs its own line
  // here. The simulation_service field, which the panel fills, stays unset for this page.
  WalletServiceReceivers receivers;
  receivers.json_rpc_service = std::move(json_rpc_service);
  receivers.bitcoin_wallet_service = std::move(bitcoin_wallet_service);
  receivers.zcash_wallet_service = std::move(zcash_wallet_service);
  receivers.swap_service = std::move(swap_service);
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
  BindWalletServices(web_ui()->GetWebContents(), std::move(receivers));
}
