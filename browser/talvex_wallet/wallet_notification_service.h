// Shows a system notification when one of the profile's wallet
// transactions is confirmed, fails or is dropped. It hears the transaction
// service through an observer pipe, its only link to it.
// Lives on the UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_NOTIFICATION_SERVICE_H_
#define BROWSER_TALVEX_WALLET_WALLET_NOTIFICATION_SERVICE_H_

#include "base/memory/raw_ptr.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace content {
class BrowserContext;
}

namespace talvex_wallet {
class TxService;
}

namespace zelko {

class WalletNotificationService : public KeyedService,
                                  public zelko_wallet::mojom::TxServiceObserver {
 public:
  // `tx_service` may be null (the wallet is not allowed): nothing is heard.
  WalletNotificationService(talvex_wallet::TxService* tx_service,
                            content::BrowserContext* context);
  WalletNotificationService(const WalletNotificationService&) = delete;
  WalletNotificationService& operator=(const WalletNotificationService&) = delete;
  ~WalletNotificationService() override;

  // KeyedService:
  void Shutdown() override {}

  // zelko_wallet::mojom::TxServiceObserver:
  void OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTxServiceReset() override {}

 private:
  raw_ptr<content::BrowserContext> context_;
  mojo::Receiver<zelko_wallet::mojom::TxServiceObserver> tx_service_observer_receiver_{this};
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_NOTIFICATION_SERVICE_H_
