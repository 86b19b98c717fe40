/*
 * Provides the JSON-RPC service that a regular profile shares with its private windows, and
 * registers the network and asset preferences that go with it. Both the getter and the bind
 * function reach the service through the factory made from the spec, which runs the builder on
 * first request. When policy forbids the wallet the builder yields null, the getter passes that
 * on, and binding leaves the pipe to close.
 */
#include "browser/keyed_services/json_rpc_service_factory.h"

#include <memory>
#include <utility>

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kJsonRpcServiceName[] = "JsonRpcService";

std::unique_ptr<KeyedService> BuildJsonRpcService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  PrefService* prefs = profile->GetPrefs();
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(prefs)) {
    return nullptr;
  }
  // The redirect has already swapped a private profile for its regular one, so the URL loader
  // factory and the preferences both belong to the regular profile. Local state is null when there
  // is no browser process object.
  return std::make_unique<talvex_wallet::JsonRpcService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(), prefs,
      g_browser_process ? g_browser_process->local_state() : nullptr);
}

// The networks and the user's assets (a network brings its native asset).
void RegisterJsonRpcProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  talvex_wallet::RegisterNetworkPrefs(registry);
  talvex_wallet::RegisterUserAssetPrefs(registry);
}

}  // namespace

const ProductServiceSpec& JsonRpcServiceSpec() {
  // The entries are positional: false defers the service to its first request, and the null
  // feature leaves policy as the builder's only reason to make none. The empty lists mean that no
  // other factory has to be made first.
  static const ProductServiceSpec spec{
      kJsonRpcServiceName, false, OffTheRecordRule::kRedirected, nullptr, {}, {},
      &BuildJsonRpcService, &RegisterJsonRpcProfilePrefs};
  return spec;
}

talvex_wallet::JsonRpcService* GetJsonRpcServiceForContext(content::BrowserContext* context) {
  ProductServiceFactory::GetInstance(JsonRpcServiceSpec());
  // Every service this factory makes is a JsonRpcService (the builder above
  // is its only maker).
  return static_cast<talvex_wallet::JsonRpcService*>(
      ProductServiceFactory::GetServiceForContext(kJsonRpcServiceName, context));
}

void BindJsonRpcServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::JsonRpcService> receiver) {
  if (talvex_wallet::JsonRpcService* service = GetJsonRpcServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
