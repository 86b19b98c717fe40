// The wallet transaction service of each regular profile (off-the-record
// profiles reach the one of the profile they belong to), made on first
// request where the wallet is allowed, over the profile's keyring and
// JSON-RPC services, and the binding of page-side ends of its interfaces.
// Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_TX_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_TX_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class BrowserContext;
}

namespace talvex_wallet {
class TxService;
}

namespace zelko {

// The descriptions start-up builds the "TxService" and
// "WalletNotificationService" factories from.
const ProductServiceSpec& TxServiceSpec();
const ProductServiceSpec& WalletNotificationServiceSpec();

// The context's transaction service, made on first request; null where the
// wallet is not allowed.
talvex_wallet::TxService* GetTxServiceForContext(content::BrowserContext* context);

// Add `receiver` to the context's service; dropped where the wallet is not
// allowed.
void BindTxServiceForContext(content::BrowserContext* context,
                             mojo::PendingReceiver<zelko_wallet::mojom::TxService> receiver);
void BindEthTxManagerProxyForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::EthTxManagerProxy> receiver);
void BindSolanaTxManagerProxyForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::SolanaTxManagerProxy> receiver);
void BindFilTxManagerProxyForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::FilTxManagerProxy> receiver);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_TX_SERVICE_FACTORY_H_
