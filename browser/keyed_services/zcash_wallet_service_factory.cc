/*
 * Makes a profile's Zcash wallet service on top of its keyring and binds page pipes to it. A bind
 * goes through the lookup, which registers the factory and then fetches the service by name. The
 * builder returns null where policy forbids the wallet or there is no keyring, and a bind that
 * finds no service drops its receiver.
 */
#include "browser/keyed_services/zcash_wallet_service_factory.h"

#include <memory>
#include <utility>

#include "browser/keyed_services/keyring_service_factory.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kZCashWalletServiceName[] = "ZCashWalletService";

std::unique_ptr<KeyedService> BuildZCashWalletService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  PrefService* prefs = profile->GetPrefs();
  // The policy check comes first, so a forbidden wallet does not cause a keyring service to be
  // made on its account.
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(prefs)) return nullptr;
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(context);
  if (!keyring) return nullptr;
  return std::make_unique<talvex_wallet::ZCashWalletService>(
      keyring, prefs,
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}

}  // namespace

// The Zcash feature is handed to the spec, and the builder does not test it itself. The service is
// given a bare pointer to the keyring, so KeyringService is listed as a dependency to make it shut
// down later than this service.
const ProductServiceSpec& ZCashWalletServiceSpec() {
  static const ProductServiceSpec spec{kZCashWalletServiceName,
                                       false,
                                       OffTheRecordRule::kRedirected,
                                       &talvex_wallet::features::kZelkoWalletZCashFeature,
                                       {"KeyringService"},
                                       {},
                                       &BuildZCashWalletService};
  return spec;
}

talvex_wallet::ZCashWalletService* GetZCashWalletServiceForContext(
    content::BrowserContext* context) {
  // Called for its effect: the lookup by name below needs the factory to be registered.
  ProductServiceFactory::GetInstance(ZCashWalletServiceSpec());
  // Every service this factory makes is a ZCashWalletService (the builder
  // above is its only maker).
  return static_cast<talvex_wallet::ZCashWalletService*>(
      ProductServiceFactory::GetServiceForContext(kZCashWalletServiceName, context));
}

void BindZCashWalletServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::ZCashWalletService> receiver) {
  if (talvex_wallet::ZCashWalletService* service = GetZCashWalletServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
