// Reads, writes, lists and retires one coin's transaction records in the
// shared transactions dictionary (tx_storage_delegate.h). Each coin derives
// it to turn a stored dictionary back into its record class. Observers hear
// of every new record and every rewrite, synchronously.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TX_STATE_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TX_STATE_MANAGER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

class PrefService;

namespace talvex_wallet {

class AccountResolver;
class TxMeta;
class TxStorageDelegate;

class TxStateManager {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) = 0;
    virtual void OnUnapprovedTransactionAdded(
        zelko_wallet::mojom::TransactionInfoPtr tx_info) = 0;
  };

  // Retired records kept per chain and status (Confirmed, Rejected).
  static constexpr size_t kMaxRetiredTransactions = 500;

  TxStateManager(PrefService* prefs, TxStorageDelegate* delegate,
                 AccountResolver* account_resolver);
  TxStateManager(const TxStateManager&) = delete;
  TxStateManager& operator=(const TxStateManager&) = delete;
  virtual ~TxStateManager();

  virtual zelko_wallet::mojom::CoinType GetCoinType() const = 0;
  virtual std::unique_ptr<TxMeta> ValueToTxMeta(const base::Value::Dict& value) = 0;

  // False (nothing written) before the store has loaded.
  bool AddOrUpdateTx(const TxMeta& meta);
  std::unique_ptr<TxMeta> GetTx(const std::string& id);
  bool DeleteTx(const std::string& id);
  // Records of this coin, in id order, matching every filter given.
  std::vector<std::unique_ptr<TxMeta>> GetTransactionsByStatus(
      const std::optional<std::string>& chain_id,
      const std::optional<zelko_wallet::mojom::TransactionStatus>& status,
      const std::optional<zelko_wallet::mojom::AccountIdPtr>& from);
  void PruneByStatus(const std::string& chain_id, zelko_wallet::mojom::TransactionStatus status);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 protected:
  // Fills the base members of `meta` from `value`; false on any missing or
  // malformed member, or a record of another coin.
  bool ReadBaseFields(const base::Value::Dict& value, TxMeta& meta);

 private:
  // Held with the other references every state manager is built with; the
  // base reads nothing from it.
  [[maybe_unused]] raw_ptr<PrefService> prefs_;
  raw_ptr<TxStorageDelegate> delegate_;
  raw_ptr<AccountResolver> account_resolver_;
  base::ObserverList<Observer> observers_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TX_STATE_MANAGER_H_
