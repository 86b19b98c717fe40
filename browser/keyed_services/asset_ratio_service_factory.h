// The wallet's market-data service of each regular profile (off-the-record
// profiles reach the one of the profile they belong to), made on first
// request where the wallet is allowed, and the binding of page-side ends of
// its interface. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_ASSET_RATIO_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_ASSET_RATIO_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class BrowserContext;
}

namespace talvex_wallet {
class AssetRatioService;
}

namespace zelko {

// The description start-up builds the "AssetRatioService" factory from.
const ProductServiceSpec& AssetRatioServiceSpec();

// The context's service, made on first request; null where the wallet is
// not allowed (policy) or for contexts that get none.
talvex_wallet::AssetRatioService* GetAssetRatioServiceForContext(content::BrowserContext* context);

// Adds `receiver` to the context's service; drops it where the wallet is
// not allowed.
void BindAssetRatioServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::AssetRatioService> receiver);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_ASSET_RATIO_SERVICE_FACTORY_H_
