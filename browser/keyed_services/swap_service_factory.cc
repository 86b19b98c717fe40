/*
 * Describes, finds and binds the profile's swap service. Control runs from the binder to the
 * getter, which registers the factory and asks it for the context's service; the builder checks
 * wallet policy before it makes one. A refusal comes back as null through the getter, and the
 * binder then binds nothing.
 */
#include "browser/keyed_services/swap_service_factory.h"

#include <memory>
#include <utility>

#include "components/talvex_wallet/browser/swap_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kSwapServiceName[] = "SwapService";

std::unique_ptr<KeyedService> BuildSwapService(content::BrowserContext* context) {
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(
          Profile::FromBrowserContext(context)->GetPrefs())) {
    return nullptr;
  }
  // The service gets the default storage partition's browser-process loader factory for its
  // network requests.
  return std::make_unique<talvex_wallet::SwapService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}

}  // namespace

const ProductServiceSpec& SwapServiceSpec() {
  // A function-local static, so each call returns the same description.
  static const ProductServiceSpec spec{
      kSwapServiceName, false, OffTheRecordRule::kRedirected, nullptr, {}, {},
      &BuildSwapService};
  return spec;
}

talvex_wallet::SwapService* GetSwapServiceForContext(
    content::BrowserContext* context) {
  // Must come before the lookup, which knows the factory by its name alone.
  ProductServiceFactory::GetInstance(SwapServiceSpec());
  // The builder above is the only maker of this factory's services.
  return static_cast<talvex_wallet::SwapService*>(
      ProductServiceFactory::GetServiceForContext(kSwapServiceName, context));
}

void BindSwapServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::SwapService> receiver) {
  if (talvex_wallet::SwapService* service = GetSwapServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
