// The transaction manager of Filecoin: stores requests as unapproved
// messages (gas estimated by the node when the request lacks it), on
// approval gives the next nonce, signs through the keyring and pushes to the
// node's message pool, takes hardware-signed messages, and on every new
// chain height searches the submitted messages until their receipts decide.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TX_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TX_MANAGER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/fil_block_tracker.h"
#include "components/talvex_wallet/browser/tx_manager.h"

namespace talvex_wallet {

class AccountResolver;
class FilTransaction;
class FilTxMeta;
class FilTxStateManager;
class JsonRpcService;
class TxStorageDelegate;

// Adds the Filecoin steps to the shared transaction manager and observes its own block tracker.
// Public calls may finish later, so their results come through callbacks rather than return
// values.
class FilTxManager : public TxManager, public FilBlockTracker::Observer {
 public:
  // The services are passed as plain pointers; json_rpc_service is kept for the manager's whole
  // life and must outlive it.
  FilTxManager(TxService* tx_service, JsonRpcService* json_rpc_service,
               KeyringService* keyring_service, PrefService* prefs, TxStorageDelegate* delegate,
               AccountResolver* account_resolver);
  ~FilTxManager() override;

  // TxManager:
  void AddUnapprovedTransaction(const std::string& chain_id,
                                zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                const zelko_wallet::mojom::AccountIdPtr& from,
                                const std::optional<url::Origin>& origin,
                                AddUnapprovedTransactionCallback callback) override;
  // Works only on an unapproved record; the callback reports the result of the push, not the
  // confirmation on chain.
  void ApproveTransaction(const std::string& tx_meta_id,
                          ApproveTransactionCallback callback) override;
  // Changes the record as well as reading it: on success a nonce is fixed and the status becomes
  // approved.
  void GetTransactionMessageToSign(const std::string& tx_meta_id,
                                   GetTransactionMessageToSignCallback callback) override;
  void UpdatePendingTransactions(const std::optional<std::string>& chain_id) override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // Expects the signed form of a message obtained from GetTransactionMessageToSign for the same
  // id.
  void ProcessFilHardwareSignature(const std::string& tx_meta_id,
                                   const std::string& signed_message,
                                   ApproveTransactionCallback callback);

  // FilBlockTracker::Observer:
  void OnHeightChanged(const std::string& chain_id, uint64_t height) override;

 private:
  // Defined in the source file, since only the add path uses it.
  struct PendingAdd;

  // Gives access to GetFilTx, which the base class's state manager pointer does not offer.
  FilTxStateManager& fil_state_manager();
  // Takes ownership of the request and runs its callback exactly once.
  void FinishAddUnapprovedTransaction(std::unique_ptr<PendingAdd> pending,
                                      const std::string& gas_premium,
                                      const std::string& gas_fee_cap, int64_t gas_limit,
                                      zelko_wallet::mojom::FilecoinProviderError error,
                                      const std::string& message);
  // The id is taken by value because the call may run long after the caller's string is gone.
  void OnGetNextNonce(std::string tx_meta_id, ApproveTransactionCallback callback, bool success,
                      Uint256 nonce);
  void OnGetNextNonceForHardware(std::string tx_meta_id,
                                 GetTransactionMessageToSignCallback callback, bool success,
                                 Uint256 nonce);
  // The cid is read only when error is kSuccess.
  void OnSendFilecoinTransaction(std::string tx_meta_id, ApproveTransactionCallback callback,
                                 const std::string& cid,
                                 zelko_wallet::mojom::FilecoinProviderError error,
                                 const std::string& message);
  // The exit code has meaning only when error is kSuccess.
  void OnSearchFilMessage(std::string tx_meta_id, int64_t exit_code,
                          zelko_wallet::mojom::FilecoinProviderError error,
                          const std::string& message);

  // Borrows the base class's state manager, so the destructor releases it before the base class is
  // torn down.
  std::unique_ptr<FilTxNonceTracker> nonce_tracker_;
  raw_ptr<JsonRpcService> json_rpc_service_;
  // Kept as the last member so that it is destroyed first and no weak pointer outlives the other
  // fields.
  base::WeakPtrFactory<FilTxManager> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TX_MANAGER_H_
