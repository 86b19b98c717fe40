// The wallet's NFT pin service and automatic pinning service of each
// regular profile (off-the-record profiles reach the ones of the profile
// they belong to), made on first request, and the binding of page-side
// ends of their interfaces. Both exist only where the wallet is allowed,
// IPFS is enabled and "ZelkoWalletNftPinning" is on. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_WALLET_PIN_SERVICE_FACTORIES_H_
#define BROWSER_KEYED_SERVICES_WALLET_PIN_SERVICE_FACTORIES_H_

#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class BrowserContext;
}

namespace talvex_wallet {
class WalletAutoPinService;
class WalletPinService;
}  // namespace talvex_wallet

namespace zelko {

// The descriptions start-up builds the "ZelkoWalletPinService" and
// "ZelkoWalletAutoPinService" factories from (in this order).
const ProductServiceSpec& WalletPinServiceSpec();
const ProductServiceSpec& WalletAutoPinServiceSpec();

// The context's services, made on first request; null where pinning is
// not available.
talvex_wallet::WalletPinService* GetWalletPinServiceForContext(content::BrowserContext* context);
talvex_wallet::WalletAutoPinService* GetWalletAutoPinServiceForContext(
    content::BrowserContext* context);

// Add `receiver` to the context's service; drop it where there is none.
void BindWalletPinServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::WalletPinService> receiver);
void BindWalletAutoPinServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::WalletAutoPinService> receiver);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_WALLET_PIN_SERVICE_FACTORIES_H_
