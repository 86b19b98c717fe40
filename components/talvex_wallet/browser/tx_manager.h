// The base of the per-coin transaction managers: the coin's state manager
// and block tracker, the link back to the transaction service for events,
// the reaction to the keyring's lock, unlock and reset, and which chains'
// trackers run. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TX_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TX_MANAGER_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/browser/tx_state_manager.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "url/origin.h"

class PrefService;

namespace talvex_wallet {

class BlockTracker;
class KeyringService;
class TxService;

class TxManager : public TxStateManager::Observer,
                  public zelko_wallet::mojom::KeyringServiceObserver {
 public:
  using AddUnapprovedTransactionCallback =
      base::OnceCallback<void(bool success, const std::string& tx_meta_id,
                              const std::string& error_message)>;
  using ApproveTransactionCallback =
      base::OnceCallback<void(bool success, zelko_wallet::mojom::ProviderErrorUnionPtr error,
                              const std::string& error_message)>;
  using RejectTransactionCallback = base::OnceCallback<void(bool success)>;
  using GetTransactionInfoCallback =
      base::OnceCallback<void(zelko_wallet::mojom::TransactionInfoPtr info)>;
  using SpeedUpOrCancelTransactionCallback = AddUnapprovedTransactionCallback;
  using RetryTransactionCallback = AddUnapprovedTransactionCallback;
  using GetTransactionMessageToSignCallback =
      base::OnceCallback<void(zelko_wallet::mojom::MessageToSignUnionPtr message)>;

  // Tracker intervals: Solana blocks come fast, the others slowly.
  static constexpr base::TimeDelta kSolanaBlockTrackerInterval = base::Seconds(2);
  static constexpr base::TimeDelta kBlockTrackerInterval = base::Seconds(20);

  TxManager(std::unique_ptr<TxStateManager> tx_state_manager,
            std::unique_ptr<BlockTracker> block_tracker, TxService* tx_service,
            KeyringService* keyring_service, PrefService* prefs);
  TxManager(const TxManager&) = delete;
  TxManager& operator=(const TxManager&) = delete;
  ~TxManager() override;

  virtual void AddUnapprovedTransaction(const std::string& chain_id,
                                        zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                        const zelko_wallet::mojom::AccountIdPtr& from,
                                        const std::optional<url::Origin>& origin,
                                        AddUnapprovedTransactionCallback callback) = 0;
  virtual void ApproveTransaction(const std::string& tx_meta_id,
                                  ApproveTransactionCallback callback) = 0;
  virtual void RejectTransaction(const std::string& tx_meta_id,
                                 RejectTransactionCallback callback);
  virtual void GetTransactionInfo(const std::string& tx_meta_id,
                                  GetTransactionInfoCallback callback);
  // The coins that cannot speed up, retry or show a message answer once,
  // negatively.
  virtual void SpeedUpOrCancelTransaction(const std::string& tx_meta_id, bool cancel,
                                          SpeedUpOrCancelTransactionCallback callback);
  virtual void RetryTransaction(const std::string& tx_meta_id,
                                RetryTransactionCallback callback);
  virtual void GetTransactionMessageToSign(const std::string& tx_meta_id,
                                           GetTransactionMessageToSignCallback callback);
  virtual void Reset();
  // Refreshes the pending records of `chain_id` (every chain when none).
  virtual void UpdatePendingTransactions(const std::optional<std::string>& chain_id) = 0;
  virtual zelko_wallet::mojom::CoinType GetCoinType() const = 0;

  std::vector<zelko_wallet::mojom::TransactionInfoPtr> GetAllTransactionInfos(
      const std::optional<std::string>& chain_id,
      const std::optional<zelko_wallet::mojom::AccountIdPtr>& from);

  TxStateManager& tx_state_manager() { return *tx_state_manager_; }
  BlockTracker& block_tracker() { return *block_tracker_; }
  const std::set<std::string>& watched_chain_ids() const { return watched_chain_ids_; }

 protected:
  // Runs the trackers of exactly `chain_ids` (none while locked).
  void SetTrackedChains(const std::set<std::string>& chain_ids);
  // After a refresh of the pending records of `refreshed_chain_id` (every
  // chain when none) found `pending_chain_ids`: runs their trackers and,
  // when only one chain was refreshed, keeps those of the other watched
  // chains, whose pending records that refresh did not look at.
  void TrackChainsAfterRefresh(const std::optional<std::string>& refreshed_chain_id,
                               std::set<std::string> pending_chain_ids);

  // Stores a newly built transaction as unapproved on `chain_id` (a new id,
  // created now, from `origin`) and answers the add with its id, or with
  // the internal error when it cannot be stored.
  void StoreNewUnapprovedTransaction(TxMeta& meta, const std::string& chain_id,
                                     const std::optional<url::Origin>& origin,
                                     AddUnapprovedTransactionCallback callback);

  // Why an approval did not start.
  enum class ApprovalRefusal {
    kNotFound,
    // Rejected, already approved, sent or failed: only an unapproved record
    // may be approved, and the refused record is left as it is.
    kNotUnapproved,
    // Another transaction of the same sender waits on the chain (coins that
    // allow one at a time); the refused record is stored as failed.
    kSenderHasPendingTransaction,
    kStoreFailed,
  };
  enum class PendingRule { kAny, kOnePerSender };
  // The first steps of approving a record that the coin's wallet service
  // signs and posts (Bitcoin, Zcash): refuses a missing record (`meta`
  // null) or one that is not unapproved, applies `pending_rule`, then stores
  // the record as approved. None when it may now be signed and posted.
  std::optional<ApprovalRefusal> StartApproval(TxMeta* meta, PendingRule pending_rule);
  // The wallet message a refusal is answered with.
  static std::string ApprovalRefusalMessage(ApprovalRefusal refusal);

  // Stores the outcome of broadcasting `meta`: submitted now as `tx_hash`
  // (the chain's pending transactions are then checked again), or failed
  // with `error`. The text to answer the approval with, none on success:
  // `error`, or the internal error when the record cannot be stored.
  std::optional<std::string> StoreBroadcastResult(TxMeta& meta, const std::string& tx_hash,
                                                  const std::string& error);
  // Hands every submitted transaction (of `chain_id`, or of every chain) to
  // `check` and tracks the chains they are on.
  void CheckSubmittedTransactions(const std::optional<std::string>& chain_id,
                                  base::RepeatingCallback<void(const TxMeta&)> check);

  // TxStateManager::Observer:
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnUnapprovedTransactionAdded(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<TxStateManager> tx_state_manager_;
  std::unique_ptr<BlockTracker> block_tracker_;
  raw_ptr<TxService> tx_service_;
  raw_ptr<KeyringService> keyring_service_;
  raw_ptr<PrefService> prefs_;

 private:
  // zelko_wallet::mojom::KeyringServiceObserver:
  void WalletCreated() override {}
  void WalletRestored() override {}
  void WalletReset() override;
  void Locked() override;
  void Unlocked() override;
  void BackedUp() override {}
  void AccountsChanged() override {}
  void AccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts) override {}
  void AutoLockMinutesChanged() override {}
  void SelectedWalletAccountChanged(zelko_wallet::mojom::AccountInfoPtr account) override {}
  void SelectedDappAccountChanged(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::AccountInfoPtr account) override {}

  std::set<std::string> watched_chain_ids_;
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_receiver_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TX_MANAGER_H_
