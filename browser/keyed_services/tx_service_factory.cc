#include "browser/keyed_services/tx_service_factory.h"

#include <memory>
#include <utility>

#include "base/task/sequenced_task_runner.h"
#include "browser/keyed_services/bitcoin_wallet_service_factory.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/zcash_wallet_service_factory.h"
#include "browser/talvex_wallet/wallet_notification_service.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/browser_context.h"
#include "redoze/browser/notifications/notification_display_service_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

constexpr char kTxServiceName[] = "TxService";

std::unique_ptr<KeyedService> BuildTxService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  PrefService* prefs = profile->GetPrefs();
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(prefs)) {
    return nullptr;
  }
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(context);
  talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(context);
  if (!keyring || !json_rpc) {
    return nullptr;
  }
  // The preference-held records get their chain ids before the store copies
  // them (a no-op once done).
  talvex_wallet::AddChainIdToStoredTransactions(prefs);
  // Null while Bitcoin or Zcash is off: the coin then has no manager.
  return std::make_unique<talvex_wallet::TxService>(
      json_rpc, keyring, prefs, context->GetPath(),
      base::SequencedTaskRunner::GetCurrentDefault(), GetBitcoinWalletServiceForContext(context),
      GetZCashWalletServiceForContext(context));
}

void RegisterTxProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  talvex_wallet::RegisterTransactionPrefs(registry);
}

std::unique_ptr<KeyedService> BuildWalletNotificationService(content::BrowserContext* context) {
  return std::make_unique<WalletNotificationService>(GetTxServiceForContext(context), context);
}

// The chain services the managers call go after the transaction service.
KeyedServiceBaseFactory* BitcoinWalletFactory() {
  return ProductServiceFactory::GetInstance(BitcoinWalletServiceSpec());
}

KeyedServiceBaseFactory* ZCashWalletFactory() {
  return ProductServiceFactory::GetInstance(ZCashWalletServiceSpec());
}

KeyedServiceBaseFactory* NotificationDisplayFactory() {
  return NotificationDisplayServiceFactory::GetInstance();
}

constexpr char kWalletNotificationServiceName[] = "WalletNotificationService";

// Every wallet page and panel reaches the transaction service through these
// binders, and no transaction is approved without one of them: the first
// binding of a profile makes its notification service, which then hears of
// every transaction that finishes.
template <typename Interface>
void BindForContext(content::BrowserContext* context,
                    mojo::PendingReceiver<Interface> receiver) {
  talvex_wallet::TxService* service = GetTxServiceForContext(context);
  if (!service) return;
  service->Bind(std::move(receiver));
  ProductServiceFactory::GetInstance(WalletNotificationServiceSpec());
  ProductServiceFactory::GetServiceForContext(kWalletNotificationServiceName, context);
}

}  // namespace

const ProductServiceSpec& TxServiceSpec() {
  static const ProductServiceSpec spec{
      kTxServiceName, false, OffTheRecordRule::kRedirected, nullptr,
      {"KeyringService", "JsonRpcService"}, {&BitcoinWalletFactory, &ZCashWalletFactory},
      &BuildTxService,
      &RegisterTxProfilePrefs};
  return spec;
}

const ProductServiceSpec& WalletNotificationServiceSpec() {
  // Made by the first binding of the transaction service (BindForContext);
  // it goes before the transaction service, so its closing pipe reaches a
  // live one.
  static const ProductServiceSpec spec{
      kWalletNotificationServiceName, false, OffTheRecordRule::kNone, nullptr,
      {kTxServiceName}, {&NotificationDisplayFactory}, &BuildWalletNotificationService};
  return spec;
}

talvex_wallet::TxService* GetTxServiceForContext(content::BrowserContext* context) {
  ProductServiceFactory::GetInstance(TxServiceSpec());
  // Every service this factory makes is a TxService (the builder above is
  // its only maker).
  return static_cast<talvex_wallet::TxService*>(
      ProductServiceFactory::GetServiceForContext(kTxServiceName, context));
}

void BindTxServiceForContext(content::BrowserContext* context,
                             mojo::PendingReceiver<zelko_wallet::mojom::TxService> receiver) {
  BindForContext(context, std::move(receiver));
}
void BindEthTxManagerProxyForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::EthTxManagerProxy> receiver) {
  BindForContext(context, std::move(receiver));
}
void BindSolanaTxManagerProxyForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::SolanaTxManagerProxy> receiver) {
  BindForContext(context, std::move(receiver));
}
void BindFilTxManagerProxyForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::FilTxManagerProxy> receiver) {
  BindForContext(context, std::move(receiver));
}

}  // namespace zelko
