/*
 * Moves the pipe ends a wallet page sent to the services of that page's browser context, and sets
 * the content policy the wallet pages share. BindWalletServices takes its bundle by value and
 * empties it member by member, so an end that is not handed on closes when the call returns.
 * SetWalletPagePolicy is independent of it and works on the page's data source alone.
 */
#include "browser/ui/webui/talvex_wallet/wallet_service_binding.h"

#include <utility>

#include "browser/keyed_services/asset_ratio_service_factory.h"
#include "browser/keyed_services/bitcoin_wallet_service_factory.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/simulation_service_factory.h"
#include "browser/keyed_services/swap_service_factory.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/wallet_pin_service_factories.h"
#include "browser/keyed_services/zcash_wallet_service_factory.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"

WalletServiceReceivers::WalletServiceReceivers() = default;
// Pending receivers can only be moved, so the bundle has no copy; a caller gives it up with
// std::move when it calls BindWalletServices.
WalletServiceReceivers::WalletServiceReceivers(WalletServiceReceivers&&) = default;
WalletServiceReceivers::~WalletServiceReceivers() = default;

void BindWalletServices(content::WebContents* page, WalletServiceReceivers r) {
  content::BrowserContext* context = page->GetBrowserContext();
  zelko::BindJsonRpcServiceForContext(context, std::move(r.json_rpc_service));
  zelko::BindBitcoinWalletServiceForContext(context, std::move(r.bitcoin_wallet_service));
  zelko::BindZCashWalletServiceForContext(context, std::move(r.zcash_wallet_service));
  zelko::BindSwapServiceForContext(context, std::move(r.swap_service));
  // The one end a caller may leave empty: an invalid receiver is skipped here instead of being
  // passed to the binding.
  if (r.simulation_service.is_valid()) {
    zelko::BindSimulationServiceForContext(context, std::move(r.simulation_service));
  }
  zelko::BindAssetRatioServiceForContext(context, std::move(r.asset_ratio_service));
  zelko::BindKeyringServiceForContext(context, std::move(r.keyring_service));
  // The registry is a single object for the whole process, so it takes no context.
  talvex_wallet::BlockchainRegistry::GetInstance()->Bind(std::move(r.blockchain_registry));
  zelko::BindTxServiceForContext(context, std::move(r.tx_service));
  zelko::BindEthTxManagerProxyForContext(context, std::move(r.eth_tx_manager_proxy));
  zelko::BindSolanaTxManagerProxyForContext(context, std::move(r.solana_tx_manager_proxy));
  zelko::BindFilTxManagerProxyForContext(context, std::move(r.fil_tx_manager_proxy));
  // The hub and its usage reports only where the wallet is allowed.
  Profile* profile = Profile::FromBrowserContext(context);
  // The hub is looked up only once the wallet is known to be allowed. With a null hub both ends
  // below stay in `r` and close on return.
  if (talvex_wallet::ZelkoWalletService* hub =
          zelko::IsWalletAllowedForContext(profile) ? zelko::GetZelkoWalletServiceForContext(context)
                                                    : nullptr) {
    hub->Bind(std::move(r.zelko_wallet_service));
    // The reports object is reached through the hub and may be null; then only its own end is
    // dropped.
    if (hub->p3a()) {
      hub->p3a()->Bind(std::move(r.zelko_wallet_p3a));
    }
  }
  zelko::BindWalletPinServiceForContext(context, std::move(r.wallet_pin_service));
  zelko::BindWalletAutoPinServiceForContext(context, std::move(r.wallet_auto_pin_service));
  // Bound for a frame, not a context, so `page` must still have its main frame at this call.
  zelko::BindZelkoWalletIpfsServiceForFrame(page->GetPrimaryMainFrame(), std::move(r.ipfs_service));
}

// Each override replaces the source's whole rule for that directive, so the text must name every
// origin still wanted.
void SetWalletPagePolicy(content::WebUIDataSource* source, bool with_site_images) {
  using Directive = content::WebUIDataSource::CSPDirectiveName;
  source->OverrideContentSecurityPolicy(
      Directive::kScriptSrc, "script-src redoze://resources redoze://webui-test 'self';");
  source->OverrideContentSecurityPolicy(
      Directive::kImgSrc, talvex_wallet::MakeWalletImgSrcCsp(
                              with_site_images
                                  ? talvex_wallet::ImageSources::kWithFaviconsAndAssetImages
                                  : talvex_wallet::ImageSources::kWalletOnly));
  source->OverrideContentSecurityPolicy(Directive::kFrameSrc,
                                        talvex_wallet::MakeWalletFrameSrcCsp());
  source->OverrideContentSecurityPolicy(Directive::kConnectSrc,
                                        talvex_wallet::MakeWalletConnectSrcCsp());
}
