// The wallet hub of each profile where the wallet is allowed (a private
// profile gets a hub of its own, over its regular profile's wallet), made
// over the profile's keyring, JSON-RPC and transaction services with the
// browser glue of WalletServiceDesktopDelegate, and the binding of the
// wallet pages' ends of its interface. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_ZELKO_WALLET_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_ZELKO_WALLET_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class BrowserContext;
class RenderFrameHost;
}

namespace talvex_wallet {
class ZelkoWalletService;
}

namespace zelko {

// The descriptions start-up builds the "ZelkoWalletService" and
// "ZelkoWalletIpfsService" factories from.
const ProductServiceSpec& ZelkoWalletServiceSpec();
const ProductServiceSpec& ZelkoWalletIpfsServiceSpec();

// The context's hub, made on first request; null where the wallet is not
// allowed (policy, a private profile without the private-window setting,
// guest and system profiles).
talvex_wallet::ZelkoWalletService* GetZelkoWalletServiceForContext(
    content::BrowserContext* context);

// Adds `receiver` to the context's hub; dropped where there is none.
void BindZelkoWalletServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> receiver);

// A frame's request for the hub: only the wallet's own pages
// ("redoze://wallet", "redoze://wallet-panel.top-redoze") are served; any
// other document's request is dropped.
void BindZelkoWalletServiceForFrame(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> receiver);
// The usage reports of pages' wallet providers and of the wallet pages:
// any document of a profile with a hub.
void BindZelkoWalletP3AForFrame(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletP3A> receiver);
// The same for the wallet pages' IPFS gateways.
void BindZelkoWalletIpfsServiceForFrame(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> receiver);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_ZELKO_WALLET_SERVICE_FACTORY_H_
