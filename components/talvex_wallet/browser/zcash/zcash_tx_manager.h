// The transaction manager of Zcash: the Zcash wallet service builds, signs
// and broadcasts the transparent transactions; this manager keeps their
// stored records, allows one unconfirmed broadcast per account and chain,
// and on every new tip of a watched chain asks whether the broadcast ones
// are mined. One that can no longer be mined (past its expiry height) is
// marked failed, so it does not block its account for good.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TX_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TX_MANAGER_H_

#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/tx_manager.h"
#include "components/talvex_wallet/browser/zcash/zcash_block_tracker.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"

namespace talvex_wallet {

class AccountResolver;
class TxStorageDelegate;
class ZCashTxStateManager;

class ZCashTxManager : public TxManager, public ZCashBlockTracker::Observer {
 public:
  ZCashTxManager(TxService* tx_service, ZCashWalletService* zcash_wallet_service,
                 KeyringService* keyring_service, PrefService* prefs,
                 TxStorageDelegate* delegate, AccountResolver* account_resolver);
  ~ZCashTxManager() override;

  // TxManager:
  void AddUnapprovedTransaction(const std::string& chain_id,
                                zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                const zelko_wallet::mojom::AccountIdPtr& from,
                                const std::optional<url::Origin>& origin,
                                AddUnapprovedTransactionCallback callback) override;
  void ApproveTransaction(const std::string& tx_meta_id,
                          ApproveTransactionCallback callback) override;
  void UpdatePendingTransactions(const std::optional<std::string>& chain_id) override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // ZCashBlockTracker::Observer:
  void OnLatestHeightUpdated(const std::string& chain_id, uint32_t height) override;

 private:
  ZCashTxStateManager& zcash_state_manager();
  void ContinueAddUnapprovedTransaction(std::string chain_id,
                                        zelko_wallet::mojom::AccountIdPtr from,
                                        std::optional<url::Origin> origin,
                                        AddUnapprovedTransactionCallback callback,
                                        ValueOrErrorText<ZCashTransaction> result);
  void OnSignAndPostTransaction(std::string tx_meta_id, ApproveTransactionCallback callback,
                                std::string txid, ZCashTransaction tx, std::string error);
  void OnGetTransactionStatus(std::string tx_meta_id,
                              ValueOrErrorText<ZCashWalletService::TransactionStatus> status);

  raw_ptr<ZCashWalletService> zcash_wallet_service_;
  base::WeakPtrFactory<ZCashTxManager> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TX_MANAGER_H_
