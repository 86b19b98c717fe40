/*
 * Turns the final states of a wallet transaction into system notifications. The constructor
 * subscribes to the transaction service through a mojo pipe; each status change then arrives as a
 * call that picks a title, looks up the display service of the browser context and hands it a
 * filled notification. Nothing is kept between calls but the context and the pipe.
 */
#include "browser/talvex_wallet/wallet_notification_service.h"

#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "redoze/browser/notifications/notification_display_service.h"
#include "redoze/browser/notifications/notification_display_service_factory.h"

namespace zelko {

namespace mojom = zelko_wallet::mojom;

WalletNotificationService::WalletNotificationService(talvex_wallet::TxService* tx_service,
                                                     content::BrowserContext* context)
    : context_(context) {
  if (tx_service) {
    tx_service->AddObserver(tx_service_observer_receiver_.BindNewPipeAndPassRemote());
  }
}

WalletNotificationService::~WalletNotificationService() {
  // Closing the pipe first means no status change can arrive once the context is cleared.
  tx_service_observer_receiver_.reset();
  context_ = nullptr;
}

void WalletNotificationService::OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) {
  int title_id = 0;
  switch (tx_info->tx_status) {
    case mojom::TransactionStatus::kConfirmed:
      title_id = talvex_wallet::kTxConfirmedNotificationTitleId;
      break;
    case mojom::TransactionStatus::kError:
      title_id = talvex_wallet::kTxErrorNotificationTitleId;
      break;
    case mojom::TransactionStatus::kDropped:
      title_id = talvex_wallet::kTxDroppedNotificationTitleId;
      break;
    default:
      // Other states are steps on the way and show nothing.
      return;
  }
  NotificationDisplayService* display =
      NotificationDisplayServiceFactory::GetForBrowserContext(context_);
  if (!display) return;
  const std::string address = tx_info->from_address.value_or(std::string());
  SystemNotification notification;
  notification.id = tx_info->id;
  notification.notifier_id = "service.wallet";
  notification.title = talvex_wallet::GetWalletErrorMessage(title_id);
  // A record without a sender keeps the message, its placeholder empty.
  notification.message =
      talvex_wallet::GetWalletErrorMessage(talvex_wallet::kTxNotificationBodyId, address);
  // Sender "0xabc" and transaction "7" give accounts/0xabc#7; without a sender the path ends at
  // accounts/ and the fragment remains.
  notification.link = GURL("talvex://wallet/crypto/accounts/" + address + "#" + tx_info->id);
  display->Display(notification);
}

}  // namespace zelko
