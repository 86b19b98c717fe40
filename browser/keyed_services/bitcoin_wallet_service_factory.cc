/*
 * Gives a regular profile and its private windows one shared Bitcoin wallet service, made on first
 * request. The getter makes sure the factory for the spec exists and then asks it for the
 * context's service; the factory applies the off-the-record redirect and calls the builder here. A
 * null caused by the feature, the policy or a lacking keyring travels back through the getter, so
 * callers have to check for it.
 */
#include "browser/keyed_services/bitcoin_wallet_service_factory.h"

#include <memory>
#include <utility>

#include "browser/keyed_services/keyring_service_factory.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kBitcoinWalletServiceName[] = "BitcoinWalletService";

std::unique_ptr<KeyedService> BuildBitcoinWalletService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  PrefService* prefs = profile->GetPrefs();
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(prefs)) return nullptr;
  // The service is handed the keyring as a raw pointer, so without a keyring nothing is built. The
  // KeyringService entry in the spec's dependencies makes the keyring shut down after this
  // service.
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(context);
  if (!keyring) return nullptr;
  return std::make_unique<talvex_wallet::BitcoinWalletService>(
      keyring, prefs,
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}

}  // namespace

const ProductServiceSpec& BitcoinWalletServiceSpec() {
  static const ProductServiceSpec spec{kBitcoinWalletServiceName,
                                       false,
                                       OffTheRecordRule::kRedirected,
                                       &talvex_wallet::features::kZelkoWalletBitcoinFeature,
                                       {"KeyringService"},
                                       {},
                                       &BuildBitcoinWalletService};
  return spec;
}

talvex_wallet::BitcoinWalletService* GetBitcoinWalletServiceForContext(
    content::BrowserContext* context) {
  // The first call constructs the factory, and that constructor stops the process with a CHECK
  // unless the KeyringService factory has been made before.
  ProductServiceFactory::GetInstance(BitcoinWalletServiceSpec());
  // Every service this factory makes is a BitcoinWalletService (the builder
  // above is its only maker).
  return static_cast<talvex_wallet::BitcoinWalletService*>(
      ProductServiceFactory::GetServiceForContext(kBitcoinWalletServiceName, context));
}

void BindBitcoinWalletServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::BitcoinWalletService> receiver) {
  // Without a service the receiver is destroyed on return, which closes the pipe, so the caller's
  // remote sees a disconnect instead of waiting for answers.
  if (talvex_wallet::BitcoinWalletService* service = GetBitcoinWalletServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
