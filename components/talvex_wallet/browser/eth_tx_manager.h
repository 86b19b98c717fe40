// The transaction manager of Ethereum and the EVM chains: turns requests
// into stored unapproved transactions (validation, gas price or EIP-1559
// fee suggestion, gas limit estimate), and on approval takes the next
// nonce, signs through the keyring and sends; follows submitted ones on
// every new block; speeds up, cancels and retries by replacement; applies
// hardware signatures and the approval page's edits; builds token-transfer
// call data. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_MANAGER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/eth_block_tracker.h"
#include "components/talvex_wallet/browser/tx_manager.h"
#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

// These stay incomplete types here, so the class can hold them only behind pointers or references,
// and code that calls into one of them needs that class's own header.
class AccountResolver;
class EthTransaction;
class EthTxMeta;
class EthTxNonceTracker;
class EthTxPendingTracker;
class EthTxStateManager;
class FilAddress;
class JsonRpcService;
class TxStorageDelegate;

// Requests run as chains of asynchronous steps: a public method starts the work and a private
// Continue or On method resumes it when an answer arrives. Each step receives the id, record and
// callback as arguments, and the fields below hold nothing about a single request, so several can
// be in flight without overwriting one another.
class EthTxManager : public TxManager, public EthBlockTracker::Observer {
 public:
  using FeeSuggestionsCallback =
      base::OnceCallback<void(zelko_wallet::mojom::GasEstimation1559Ptr estimation)>;
  using SuccessCallback = base::OnceCallback<void(bool success)>;
  using MakeDataCallback =
      base::OnceCallback<void(bool success, const std::vector<uint8_t>& data)>;
  using GetNonceForHardwareCallback =
      base::OnceCallback<void(const std::optional<std::string>& nonce)>;
  using ProcessHardwareSignatureCallback =
      base::OnceCallback<void(bool success, zelko_wallet::mojom::ProviderError error,
                              const std::string& error_message)>;

  EthTxManager(TxService* tx_service, JsonRpcService* json_rpc_service,
               KeyringService* keyring_service, PrefService* prefs, TxStorageDelegate* delegate,
               AccountResolver* account_resolver);
  // Defined out of line because the trackers are unique_ptrs to types that are incomplete in this
  // header; an inline destructor would not compile in files that lack their definitions.
  ~EthTxManager() override;

  // TxManager:
  void AddUnapprovedTransaction(const std::string& chain_id,
                                zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                const zelko_wallet::mojom::AccountIdPtr& from,
                                const std::optional<url::Origin>& origin,
                                AddUnapprovedTransactionCallback callback) override;
  // The callback travels through OnGetNextNonce, SendSigned and OnSendRawTransaction, so a normal
  // approval is answered after the node has replied to the signed transaction, not when signing is
  // done.
  void ApproveTransaction(const std::string& tx_meta_id,
                          ApproveTransactionCallback callback) override;
  // On the chain a replacement competes with the first transaction by carrying the same nonce, so
  // at most one of the two can be mined. The new price comes back through
  // OnGetFeeSuggestionsForSpeedUp or OnGetGasPriceForSpeedUp, depending on how the transaction is
  // priced.
  void SpeedUpOrCancelTransaction(const std::string& tx_meta_id, bool cancel,
                                  SpeedUpOrCancelTransactionCallback callback) override;
  void RetryTransaction(const std::string& tx_meta_id,
                        RetryTransactionCallback callback) override;
  void GetTransactionMessageToSign(const std::string& tx_meta_id,
                                   GetTransactionMessageToSignCallback callback) override;
  void Reset() override;
  void UpdatePendingTransactions(const std::optional<std::string>& chain_id) override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // The Ethereum-only operations of the transaction service's proxy.
  void GetFeeSuggestions(const std::string& chain_id, FeeSuggestionsCallback callback);
  // An Ethereum signature covers the nonce, so the nonce has to be settled before the device
  // signs. The order for a hardware account is this call, then GetTransactionMessageToSign, then
  // ProcessHardwareSignature; a nonce changed after signing makes the signature useless.
  void GetNextNonceForHardware(const std::string& tx_meta_id,
                                      GetNonceForHardwareCallback callback);
  // The v, r and s parts belong to the exact message the device was shown. Any edit of fees, data
  // or nonce in between changes that message, and the signature would then recover to a different
  // address.
  void ProcessHardwareSignature(const std::string& tx_meta_id, const std::string& v,
                                const std::string& r, const std::string& s,
                                ProcessHardwareSignatureCallback callback);
  // For transactions priced with a single gas price; EIP-1559 ones go through
  // SetMaxFeesAndGasLimit, since the two kinds carry different fee fields.
  void SetGasPriceAndGasLimit(const std::string& tx_meta_id,
                                                   const std::string& gas_price,
                                                   const std::string& gas_limit,
                                                   SuccessCallback callback);
  // Under EIP-1559 the price paid per gas is the smaller of the maximum fee and the base fee plus
  // the priority fee. With a base fee of 7, a priority fee of 2 and a maximum of 8, the sender
  // pays 8 and the tip shrinks to 1.
  void SetMaxFeesAndGasLimit(const std::string& tx_meta_id,
                                                 const std::string& max_priority_fee_per_gas,
                                                 const std::string& max_fee_per_gas,
                                                 const std::string& gas_limit,
                                                 SuccessCallback callback);
  void SetUnapprovedTxData(const std::string& tx_meta_id,
                                       const std::vector<uint8_t>& data,
                                       SuccessCallback callback);
  void SetUnapprovedTxNonce(const std::string& tx_meta_id, const std::string& nonce,
                                        SuccessCallback callback);
  // The recipient goes inside the call data, so the transaction itself must be addressed to the
  // token contract. The amount is in the token's smallest unit: 1.5 tokens with 6 decimals is
  // 1500000.
  void MakeERC20TransferData(const std::string& to_address, const std::string& amount,
                             MakeDataCallback callback);
  // An ERC-20 approval sets the allowance and does not add to it: approving 5 after 10 leaves 5.
  void MakeERC20ApproveData(const std::string& spender_address, const std::string& amount,
                            MakeDataCallback callback);
  // Unlike the other token builders this one takes the contract address, because the data depends
  // on a support query whose answer reaches ContinueMakeERC721TransferFromData. It can therefore
  // fail for network reasons as well as for bad input.
  void MakeERC721TransferFromData(const std::string& from, const std::string& to,
                                  const std::string& token_id,
                                  const std::string& contract_address,
                                  MakeDataCallback callback);
  // Both an id and a value are needed because one ERC-1155 id can stand for many interchangeable
  // units.
  void MakeERC1155TransferFromData(const std::string& from, const std::string& to,
                                   const std::string& token_id, const std::string& value,
                                   MakeDataCallback callback);
  void MakeFilForwarderTransferData(const FilAddress& to_address, MakeDataCallback callback);

  // EthBlockTracker::Observer:
  void OnBlockNumberChanged(const std::string& chain_id, const Uint256& block) override;

 private:
  using FeeSuggestionCallback =
      base::OnceCallback<void(zelko_wallet::mojom::GasEstimation1559Ptr estimation)>;
  // What a new record is made of, carried through the pricing steps.
  struct PendingAdd;

  EthTxStateManager& eth_state_manager();
  void ContinueAddWithGasPrice(std::unique_ptr<PendingAdd> pending, const std::string& gas_price,
                               zelko_wallet::mojom::ProviderError error,
                               const std::string& message);
  // There is no error argument here, unlike in the gas price step. The estimation is a mojo
  // pointer, which can be null, so it has to be checked before its fields are read.
  void ContinueAddWithFees(std::unique_ptr<PendingAdd> pending,
                           zelko_wallet::mojom::GasEstimation1559Ptr estimation);
  void EstimateGasAndFinish(std::unique_ptr<PendingAdd> pending);
  void FinishAddUnapprovedTransaction(std::unique_ptr<PendingAdd> pending,
                                      const std::string& gas_limit,
                                      zelko_wallet::mojom::ProviderError error,
                                      const std::string& message);
  // Carries the id by value and not the record, since the record can change while the nonce is
  // being fetched and has to be looked up again. The nonce means something only when success is
  // true.
  void OnGetNextNonce(std::string tx_meta_id, ApproveTransactionCallback callback, bool success,
                      Uint256 nonce);
  void SendSigned(std::unique_ptr<EthTxMeta> meta, ApproveTransactionCallback callback);
  // An empty message does not mean success: a node may refuse without giving a reason, so the
  // outcome has to be judged by the error and the hash.
  void OnSendRawTransaction(std::string chain_id, std::string tx_meta_id,
                            ApproveTransactionCallback callback, const std::string& tx_hash,
                            zelko_wallet::mojom::ProviderError error,
                            const std::string& message);
  // In a fee history the base fee list is one entry longer than the gas ratio list, because its
  // last entry belongs to the block after the range. Indexing both lists by the same length would
  // miss that newest value.
  void OnFeeHistory(std::string chain_id, FeeSuggestionsCallback callback,
                    const std::vector<std::string>& base_fee_per_gas,
                    const std::vector<double>& gas_used_ratio, const std::string& oldest_block,
                    const std::vector<std::vector<std::string>>& reward,
                    zelko_wallet::mojom::ProviderError error, const std::string& message);
  void OnBaseFeeForEstimation(FeeSuggestionsCallback callback, const std::string& base_fee,
                              zelko_wallet::mojom::ProviderError error,
                              const std::string& message);
  void OnGetFeeSuggestionsForSpeedUp(std::unique_ptr<PendingAdd> pending,
                                 zelko_wallet::mojom::GasEstimation1559Ptr estimation);
  void OnGetGasPriceForSpeedUp(std::unique_ptr<PendingAdd> pending, const std::string& gas_price,
                            zelko_wallet::mojom::ProviderError error,
                            const std::string& message);
  // The optional answer keeps a failed lookup distinct from nonce 0, which is valid for an
  // account's first transaction.
  void OnGetNextNonceForHardware(std::string tx_meta_id, GetNonceForHardwareCallback callback,
                                 bool success, Uint256 nonce);
  void ContinueMakeERC721TransferFromData(std::string from, std::string to, Uint256 token_id,
                                          MakeDataCallback callback, bool supported,
                                          zelko_wallet::mojom::ProviderError error,
                                          const std::string& message);
  // Tells the service's observers that an unapproved record was edited.
  void NotifyUnapprovedTransactionUpdated(const EthTxMeta& meta);
  // Edits: the record must be Unapproved; `edit` changes the copy and
  // says whether it could.
  void EditUnapproved(const std::string& tx_meta_id,
                      base::OnceCallback<bool(EthTransaction&)> edit, SuccessCallback callback);

  // Not owned, so the service must be destroyed after this manager.
  raw_ptr<JsonRpcService> json_rpc_service_;
  std::unique_ptr<EthTxNonceTracker> nonce_tracker_;
  std::unique_ptr<EthTxPendingTracker> pending_tx_tracker_;
  // Declared last so that it is destroyed first: weak pointers are invalidated before the other
  // fields go away, and late replies bound to them are dropped instead of reaching a
  // half-destroyed object.
  base::WeakPtrFactory<EthTxManager> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_MANAGER_H_
