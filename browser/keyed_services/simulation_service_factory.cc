/*
 * Describes how the scan service is built and hands it to C++ callers and to mojo pipes. The
 * getter registers the factory from the spec, then looks the service up by name, which may run the
 * builder; the binder goes through the getter.
 */
#include "browser/keyed_services/simulation_service_factory.h"

#include <memory>
#include <utility>

#include "browser/keyed_services/json_rpc_service_factory.h"
#include "components/talvex_wallet/browser/simulation_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kSimulationServiceName[] = "SimulationService";

std::unique_ptr<KeyedService> BuildSimulationService(content::BrowserContext* context) {
  // A null return here reaches callers of the getter, so they must check for it.
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(
          Profile::FromBrowserContext(context)->GetPrefs())) {
    return nullptr;
  }
  // The JSON-RPC service gives Solana scans their latest blockhash.
  return std::make_unique<talvex_wallet::SimulationService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
      GetJsonRpcServiceForContext(context));
}

}  // namespace

const ProductServiceSpec& SimulationServiceSpec() {
  // JsonRpcService is listed because the builder asks for it.
  static const ProductServiceSpec spec{
      kSimulationServiceName, false, OffTheRecordRule::kRedirected, nullptr, {"JsonRpcService"},
      {}, &BuildSimulationService};
  return spec;
}

talvex_wallet::SimulationService* GetSimulationServiceForContext(
    content::BrowserContext* context) {
  // The lookup below goes by name, so the factory must be registered first.
  ProductServiceFactory::GetInstance(SimulationServiceSpec());
  // The builder above is the only maker of this factory's services.
  return static_cast<talvex_wallet::SimulationService*>(
      ProductServiceFactory::GetServiceForContext(kSimulationServiceName, context));
}

void BindSimulationServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::SimulationService> receiver) {
  // Without a service, `receiver` dies on return and the caller's remote is disconnected.
  if (talvex_wallet::SimulationService* service = GetSimulationServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
