/*
 * Describes, builds and hands out the wallet's market-data service through the product factory.
 * The builder applies the policy check, the getter makes sure the factory exists and looks the
 * service up by name, and the binder attaches a page's pipe to whatever the getter returns. A null
 * service is thus an ordinary result that callers must handle.
 */
#include "browser/keyed_services/asset_ratio_service_factory.h"

#include <memory>
#include <utility>

#include "components/talvex_wallet/browser/asset_ratio_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

// Used both to register and to look up; if the two names differed, the lookup would miss the
// service.
constexpr char kAssetRatioServiceName[] = "AssetRatioService";

std::unique_ptr<KeyedService> BuildAssetRatioService(content::BrowserContext* context) {
  // Policy is tested when the service is built, not on each later request for it.
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(
          Profile::FromBrowserContext(context)->GetPrefs())) {
    return nullptr;
  }
  return std::make_unique<talvex_wallet::AssetRatioService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}

}  // namespace

const ProductServiceSpec& AssetRatioServiceSpec() {
  static const ProductServiceSpec spec{
      kAssetRatioServiceName, false, OffTheRecordRule::kRedirected, nullptr, {}, {},
      &BuildAssetRatioService};
  return spec;
}

talvex_wallet::AssetRatioService* GetAssetRatioServiceForContext(
    content::BrowserContext* context) {
  // Called for its effect: it creates the factory if start-up has not, so that the lookup by name
  // below can find it.
  ProductServiceFactory::GetInstance(AssetRatioServiceSpec());
  // The builder above is the only maker of this factory's services.
  return static_cast<talvex_wallet::AssetRatioService*>(
      ProductServiceFactory::GetServiceForContext(kAssetRatioServiceName, context));
}

void BindAssetRatioServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::AssetRatioService> receiver) {
  // With no service the receiver is destroyed on return, which closes the pipe, and the page's end
  // sees a disconnect instead of waiting for replies.
  if (talvex_wallet::AssetRatioService* service = GetAssetRatioServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
