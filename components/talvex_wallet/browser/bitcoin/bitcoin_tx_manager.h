// The transaction manager of Bitcoin: the Bitcoin wallet service builds,
// signs and posts the transactions; this manager keeps their stored
// records, moves them through their statuses and, on every new height of a
// watched chain, asks whether the posted ones are confirmed.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TX_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TX_MANAGER_H_

#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_block_tracker.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"
#include "components/talvex_wallet/browser/tx_manager.h"

namespace talvex_wallet {

class AccountResolver;
class BitcoinTxStateManager;
class BitcoinWalletService;
class TxStorageDelegate;

// Adding, approving and status checks start in a public method and end in a private callback. The
// base class holds the state manager and the tracker, which this class casts to their Bitcoin
// types.
class BitcoinTxManager : public TxManager, public BitcoinBlockTracker::Observer {
 public:
  BitcoinTxManager(TxService* tx_service, BitcoinWalletService* bitcoin_wallet_service,
                   KeyringService* keyring_service, PrefService* prefs,
                   TxStorageDelegate* delegate, AccountResolver* account_resolver);
  ~BitcoinTxManager() override;

  // TxManager:
  void AddUnapprovedTransaction(const std::string& chain_id,
                                zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                const zelko_wallet::mojom::AccountIdPtr& from,
                                const std::optional<url::Origin>& origin,
                                AddUnapprovedTransactionCallback callback) override;
  void ApproveTransaction(const std::string& tx_meta_id,
                          ApproveTransactionCallback callback) override;
  // No chain_id means the records of every chain; with one, the records and trackers of other
  // chains are left alone.
  void UpdatePendingTransactions(const std::optional<std::string>& chain_id) override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // BitcoinBlockTracker::Observer:
  void OnHeightChanged(const std::string& chain_id, uint32_t height) override;

 private:
  BitcoinTxStateManager& bitcoin_state_manager();
  // On success the base class's store step is handed the callback; on an error it is run here with
  // an empty id and the error text.
  void FinishAddUnapprovedTransaction(std::string chain_id,
                                      zelko_wallet::mojom::AccountIdPtr from,
                                      std::optional<url::Origin> origin,
                                      AddUnapprovedTransactionCallback callback,
                                      ValueOrErrorText<BitcoinTransaction> result);
  // An empty error means the transaction was posted, and tx is taken over only then; txid and
  // error are passed on in both cases.
  void OnSignAndPostTransaction(std::string tx_meta_id, ApproveTransactionCallback callback,
                                std::string txid, BitcoinTransaction tx, std::string error);
  // Changes nothing unless confirmed holds true; an error does not mark the transaction as failed.
  void OnGetTransactionStatus(std::string tx_meta_id, ValueOrErrorText<bool> confirmed);

  // Not owned; the tracker depends on its RPC object as well.
  raw_ptr<BitcoinWalletService> bitcoin_wallet_service_;
  // Kept last so that it is destroyed first and pending callbacks are cancelled before the other
  // fields go.
  base::WeakPtrFactory<BitcoinTxManager> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TX_MANAGER_H_
