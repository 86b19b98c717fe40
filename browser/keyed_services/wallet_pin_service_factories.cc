/*
 * Makes a profile's NFT pin service and automatic pinning service and binds page pipes to them.
 * One gate, IsPinningAllowed, stands before each lookup and again inside each builder, so a
 * context that fails it gets null on either path. A lookup registers the factory, then fetches the
 * service by name. Building the automatic service draws on the wallet hub and on the pin service,
 * the latter through the same gated lookup.
 */
#include "browser/keyed_services/wallet_pin_service_factories.h"

#include <memory>
#include <utility>

#include "base/feature_list.h"
#include "browser/ipfs/ipfs_local_pin_service_factory.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/ipfs/pin/ipfs_local_pin_service.h"
#include "components/talvex_wallet/browser/nft_media_type_checker.h"
#include "components/talvex_wallet/browser/wallet_auto_pin_service.h"
#include "components/talvex_wallet/browser/wallet_pin_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/features.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kWalletPinServiceName[] = "ZelkoWalletPinService";
constexpr char kWalletAutoPinServiceName[] = "ZelkoWalletAutoPinService";

// A null context ends in false before any later check could use it. The context is judged as
// passed in, before any redirect to a regular profile, so a private window without IPFS is refused
// even if its regular profile may pin.
bool IsPinningAllowed(content::BrowserContext* context) {
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  return profile && IsWalletAllowedForContext(profile) && ipfs::IsIpfsEnabled(context) &&
         base::FeatureList::IsEnabled(talvex_wallet::features::kZelkoWalletNftPinningFeature);
}

std::unique_ptr<KeyedService> BuildWalletPinService(content::BrowserContext* context) {
  if (!IsPinningAllowed(context)) return nullptr;
  PrefService* prefs = Profile::FromBrowserContext(context)->GetPrefs();
  auto url_loader_factory =
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess();
  return std::make_unique<talvex_wallet::WalletPinService>(
      prefs, GetJsonRpcServiceForContext(context),
      ipfs::IpfsLocalPinServiceFactory::GetForContext(context),
      ipfs::IpfsServiceFactory::GetForContext(context),
      std::make_unique<talvex_wallet::NftMediaTypeChecker>(prefs, std::move(url_loader_factory)));
}

std::unique_ptr<KeyedService> BuildWalletAutoPinService(content::BrowserContext* context) {
  if (!IsPinningAllowed(context)) return nullptr;
  // Passing the gate is not enough: without a hub there is no automatic service either. The pin
  // service is fetched through its own lookup below, which makes it if this is the first request.
  talvex_wallet::ZelkoWalletService* hub = GetZelkoWalletServiceForContext(context);
  if (!hub) return nullptr;
  return std::make_unique<talvex_wallet::WalletAutoPinService>(
      Profile::FromBrowserContext(context)->GetPrefs(), hub,
      GetWalletPinServiceForContext(context));
}

}  // namespace

// The listed names are those of the three services the builder fetches. Declaring them keeps them
// alive until this service has shut down, since a dependent shuts down before what it depends on.
const ProductServiceSpec& WalletPinServiceSpec() {
  static const ProductServiceSpec spec{
      kWalletPinServiceName,
      false,
      OffTheRecordRule::kRedirected,
      nullptr,
      {"JsonRpcService", ipfs::kIpfsLocalPinServiceName, ipfs::kIpfsServiceName},
      {},
      &BuildWalletPinService};
  return spec;
}

// The pin service is listed by the same constant that its own spec and lookup use, so a change of
// that name has to go through the constant for all three to agree.
const ProductServiceSpec& WalletAutoPinServiceSpec() {
  static const ProductServiceSpec spec{kWalletAutoPinServiceName,
                                       false,
                                       OffTheRecordRule::kRedirected,
                                       nullptr,
                                       {"ZelkoWalletService", kWalletPinServiceName},
                                       {},
                                       &BuildWalletAutoPinService};
  return spec;
}

talvex_wallet::WalletPinService* GetWalletPinServiceForContext(content::BrowserContext* context) {
  if (!IsPinningAllowed(context)) return nullptr;
  // The returned factory is not needed, but the call is: it makes and registers the factory, so
  // that the lookup by name below can find it.
  ProductServiceFactory::GetInstance(WalletPinServiceSpec());
  // The builder above is the only maker of this factory's services.
  return static_cast<talvex_wallet::WalletPinService*>(
      ProductServiceFactory::GetServiceForContext(kWalletPinServiceName, context));
}

talvex_wallet::WalletAutoPinService* GetWalletAutoPinServiceForContext(
    content::BrowserContext* context) {
  if (!IsPinningAllowed(context)) return nullptr;
  ProductServiceFactory::GetInstance(WalletAutoPinServiceSpec());
  return static_cast<talvex_wallet::WalletAutoPinService*>(
      ProductServiceFactory::GetServiceForContext(kWalletAutoPinServiceName, context));
}

void BindWalletPinServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::WalletPinService> receiver) {
  // Where there is no service the receiver is destroyed on return. That closes the pipe, so the
  // page's end sees a disconnect instead of waiting for an answer.
  if (talvex_wallet::WalletPinService* service = GetWalletPinServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

void BindWalletAutoPinServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::WalletAutoPinService> receiver) {
  if (talvex_wallet::WalletAutoPinService* service = GetWalletAutoPinServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
