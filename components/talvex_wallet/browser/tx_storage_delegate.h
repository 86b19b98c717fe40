// Where the wallet's transactions live: one dictionary of every coin's
// records keyed by transaction id, kept in memory and persisted whole as
// the "transactions" entry of the profile's value store. ValueStoreTxStorage
// also brings older profiles forward (the preference-held layouts).
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TX_STORAGE_DELEGATE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TX_STORAGE_DELEGATE_H_

#include <memory>
#include <optional>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"

class PrefService;
class PrefRegistrySimple;

namespace value_store {
class ValueStoreFactory;
class ValueStoreFrontend;
}  // namespace value_store

namespace talvex_wallet {

class TxStorageDelegate {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnTransactionsLoaded() = 0;
  };

  virtual ~TxStorageDelegate() = default;
  // False until the stored transactions have been read.
  virtual bool IsLoaded() const = 0;
  virtual const base::Value::Dict& GetTransactions() const = 0;
  virtual base::Value::Dict& GetTransactions() = 0;
  // Persists the whole dictionary (one write per call, in call order).
  virtual void SaveTransactions() = 0;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
};

class ValueStoreTxStorage : public TxStorageDelegate {
 public:
  static constexpr char kStorageKey[] = "transactions";
  static constexpr char kStoreName[] = "Zelko Wallet Storage";
  static constexpr char kClientName[] = "ZelkoWallet";

  // Copies the preference-held transactions into the store once, then
  // reads the store; the reply arrives on the calling sequence.
  ValueStoreTxStorage(PrefService* prefs, scoped_refptr<value_store::ValueStoreFactory> factory,
                      scoped_refptr<base::SequencedTaskRunner> file_task_runner);
  ValueStoreTxStorage(const ValueStoreTxStorage&) = delete;
  ValueStoreTxStorage& operator=(const ValueStoreTxStorage&) = delete;
  ~ValueStoreTxStorage() override;

  bool IsLoaded() const override;
  const base::Value::Dict& GetTransactions() const override;
  base::Value::Dict& GetTransactions() override;
  void SaveTransactions() override;
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;

  // The wallet reset: forgets every record, in memory and on disk.
  void Clear();

 private:
  void CopyTransactionsFromPrefs();
  void OnTransactionsRead(std::optional<base::Value> value);
  void FlattenStoredTransactions();

  SEQUENCE_CHECKER(sequence_checker_);
  base::ObserverList<Observer> observers_;
  bool loaded_ = false;
  base::Value::Dict txs_;
  std::unique_ptr<value_store::ValueStoreFrontend> store_;
  raw_ptr<PrefService> prefs_;
  base::WeakPtrFactory<ValueStoreTxStorage> weak_factory_{this};
};

// The transaction preferences and their migration flags.
void RegisterTransactionPrefs(PrefRegistrySimple* registry);
// Adds "chain_id" to the records of the preference-held layout, once.
void AddChainIdToStoredTransactions(PrefService* prefs);
// The wallet reset of the preference-held layout.
void ClearTransactionPrefs(PrefService* prefs);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TX_STORAGE_DELEGATE_H_
