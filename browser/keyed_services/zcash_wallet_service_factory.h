// The Zcash wallet service of each regular profile (off-the-record
// profiles reach the one of the profile they belong to), made on first
// request where the wallet is allowed and its Zcash feature is on, over
// the profile's keyring service; and the binding of page-side ends of its
// interface. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_ZCASH_WALLET_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_ZCASH_WALLET_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class BrowserContext;
}

namespace talvex_wallet {
class ZCashWalletService;
}

namespace zelko {

// The description start-up builds the "ZCashWalletService" factory from.
const ProductServiceSpec& ZCashWalletServiceSpec();

// The context's service, made on first request; null where the wallet is
// not allowed or Zcash is off.
talvex_wallet::ZCashWalletService* GetZCashWalletServiceForContext(
    content::BrowserContext* context);

// Adds `receiver` to the context's service; dropped where there is none.
void BindZCashWalletServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::ZCashWalletService> receiver);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_ZCASH_WALLET_SERVICE_FACTORY_H_
