// TxService: a profile's wallet transactions. It owns the transaction store
// and one manager per coin, routes every request to the manager of its
// coin, and tells its observers (wallet pages, page providers, toolbar) of
// every new or changed transaction. The pages reach it over
// zelko_wallet.mojom.TxService and the per-coin proxies.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TX_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TX_SERVICE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/browser/tx_manager.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "url/origin.h"

class PrefService;

namespace value_store {
class ValueStoreFactory;
}

namespace talvex_wallet {

class AccountResolver;
class BitcoinWalletService;
class EthTxManager;
class SolanaTxManager;
class JsonRpcService;
class KeyringService;
class ValueStoreTxStorage;
class ZCashWalletService;

// A record starts as kUnapproved and leaves that state through approval, rejection or a hardware
// signature. An accepted send becomes kSubmitted and turns kConfirmed once the coin's block
// tracker finds it on the chain, while a refused send becomes kError. Edits and signatures are
// accepted only while the record is still unapproved, which is what keeps one record from being
// sent twice.
class TxService : public KeyedService,
                  public zelko_wallet::mojom::TxService,
                  public zelko_wallet::mojom::EthTxManagerProxy,
                  public zelko_wallet::mojom::SolanaTxManagerProxy,
                  public zelko_wallet::mojom::FilTxManagerProxy {
 public:
  // The store's base directory inside the profile directory.
  static constexpr char kStorageBaseDir[] = "TalvexWallet";

  // The service pointers and prefs are borrowed, so the caller destroys this object before them.
  // The constructor returns before the stored records are read, so wait for IsStorageLoaded()
  // before relying on them. After a restart a submitted Ethereum record is still kSubmitted, but
  // its block tracker does not run until the keyring is unlocked. The Bitcoin and Zcash services
  // may be left out.
  TxService(JsonRpcService* json_rpc_service, KeyringService* keyring_service, PrefService* prefs,
            const base::FilePath& profile_path,
            scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
            BitcoinWalletService* bitcoin_wallet_service = nullptr,
            ZCashWalletService* zcash_wallet_service = nullptr);
  TxService(const TxService&) = delete;
  TxService& operator=(const TxService&) = delete;
  ~TxService() override;

  // The overload is picked by the interface type of the receiver. Each interface has its own
  // receiver set, so several pages can be connected at once and one disconnecting leaves the
  // others bound.
  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::TxService> receiver);
  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::EthTxManagerProxy> receiver);
  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::SolanaTxManagerProxy> receiver);
  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::FilTxManagerProxy> receiver);

  // A transaction a page's provider asks for; the page's origin is kept
  // with it.
  void AddUnapprovedTransactionFromOrigin(zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                          const std::string& chain_id,
                                          zelko_wallet::mojom::AccountIdPtr from,
                                          const std::optional<url::Origin>& origin,
                                          AddUnapprovedTransactionCallback callback);
  uint32_t CountUnapprovedTransactions();
  // Null for a coin without a manager.
  TxManager* GetTxManager(zelko_wallet::mojom::CoinType coin);
  SolanaTxManager* GetSolanaTxManager();
  // The manager stays owned by this service, so the pointer must not be kept beyond the service's
  // lifetime. It gives direct access to the block tracker and to UpdatePendingTransactions().
  EthTxManager* GetEthTxManager();
  // True once the stored transactions have been read.
  bool IsStorageLoaded() const;

  // Events of the managers.
  void OnUnapprovedTransactionAdded(zelko_wallet::mojom::TransactionInfoPtr tx_info);
  // An accepted edit of an unapproved record is reported to observers this way; a refused edit
  // changes nothing and is not reported.
  void OnUnapprovedTransactionUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info);
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info);

  // zelko_wallet::mojom::TxService:
  void AddUnapprovedTransaction(zelko_wallet::mojom::TxDataUnionPtr tx_data_union,
                                const std::string& chain_id,
                                zelko_wallet::mojom::AccountIdPtr from,
                                AddUnapprovedTransactionCallback callback) override;
  // The state is checked again after waiting for a nonce, so of two approvals made back to back
  // exactly one sends and the other gets kInvalidParams. If the keyring is locked, the call fails
  // but the record stays kUnapproved and can be approved later. If the node refuses the raw
  // transaction, the record becomes kError with an empty hash and the node's error is passed on.
  void ApproveTransaction(zelko_wallet::mojom::CoinType coin, const std::string& chain_id,
                          const std::string& tx_meta_id,
                          ApproveTransactionCallback callback) override;
  // The record is kept as kRejected rather than deleted, and a later approval of it fails.
  void RejectTransaction(zelko_wallet::mojom::CoinType coin, const std::string& chain_id,
                         const std::string& tx_meta_id,
                         RejectTransactionCallback callback) override;
  // The callback gets a null info when no such record exists, for instance after Reset() or after
  // a replaced transaction was dropped.
  void GetTransactionInfo(zelko_wallet::mojom::CoinType coin, const std::string& chain_id,
                          const std::string& tx_meta_id,
                          GetTransactionInfoCallback callback) override;
  void GetAllTransactionInfo(zelko_wallet::mojom::CoinType coin,
                             const std::optional<std::string>& chain_id,
                             zelko_wallet::mojom::AccountIdPtr from,
                             GetAllTransactionInfoCallback callback) override;
  // Creates a new unapproved record that must itself be approved; nothing is sent here. It reuses
  // the original's nonce, so the chain can take only one of the two, and raises the gas price, or
  // both fee caps for EIP-1559, because a node refuses a replacement that does not pay more. A
  // cancel of a 0x64 send becomes a 0x0 send to the account's own address without call data. The
  // original stays stored until a pending refresh after the replacement is mined removes it.
  void SpeedupOrCancelTransaction(zelko_wallet::mojom::CoinType coin,
                                  const std::string& chain_id, const std::string& tx_meta_id,
                                  bool cancel,
                                  SpeedupOrCancelTransactionCallback callback) override;
  // Copies a failed record into a new unapproved one and leaves the old one as it was; a confirmed
  // record is refused. If the failure came from a used nonce, clear the copy's nonce with
  // SetNonceForUnapprovedTransaction("") before approving it.
  void RetryTransaction(zelko_wallet::mojom::CoinType coin, const std::string& chain_id,
                        const std::string& tx_meta_id,
                        RetryTransactionCallback callback) override;
  // For Ethereum the message comes back as a string for an external signer. Ask for the nonce with
  // GetNonceForHardwareTransaction() first, then sign this message and return the result through
  // ProcessHardwareSignature().
  void GetTransactionMessageToSign(zelko_wallet::mojom::CoinType coin,
                                   const std::string& chain_id, const std::string& tx_meta_id,
                                   GetTransactionMessageToSignCallback callback) override;
  void AddObserver(
      mojo::PendingRemote<zelko_wallet::mojom::TxServiceObserver> observer) override;
  void GetPendingTransactionsCount(GetPendingTransactionsCountCallback callback) override;
  // Forgets every record, so the pending count falls to 0 and old ids no longer resolve, then
  // notifies the observers.
  void Reset() override;

  // zelko_wallet::mojom::EthTxManagerProxy:
  void SetGasPriceAndLimitForUnapprovedTransaction(
      const std::string& chain_id, const std::string& tx_meta_id, const std::string& gas_price,
      const std::string& gas_limit,
      SetGasPriceAndLimitForUnapprovedTransactionCallback callback) override;
  // Works on EIP-1559 records only; a legacy record is refused. Text that is not a number, such as
  // "0xzz", fails the whole call and the earlier fees and limit stay in place.
  void SetGasFeeAndLimitForUnapprovedTransaction(
      const std::string& chain_id, const std::string& tx_meta_id,
      const std::string& max_priority_fee_per_gas, const std::string& max_fee_per_gas,
      const std::string& gas_limit,
      SetGasFeeAndLimitForUnapprovedTransactionCallback callback) override;
  void SetDataForUnapprovedTransaction(const std::string& chain_id,
                                       const std::string& tx_meta_id,
                                       const std::vector<uint8_t>& data,
                                       SetDataForUnapprovedTransactionCallback callback) override;
  // Takes a hex number, or an empty string to let the wallet choose the nonce at approval. Text
  // such as "seven" is refused, but a nonce already used is accepted here and fails only when the
  // node rejects the send.
  void SetNonceForUnapprovedTransaction(
      const std::string& chain_id, const std::string& tx_meta_id, const std::string& nonce,
      SetNonceForUnapprovedTransactionCallback callback) override;
  // Builds call data only. The caller then adds a transaction addressed to the token contract,
  // with value 0x0 and this data; the recipient and amount live inside the data.
  void MakeERC20TransferData(const std::string& to_address, const std::string& amount,
                             MakeERC20TransferDataCallback callback) override;
  void MakeERC20ApproveData(const std::string& spender_address, const std::string& amount,
                            MakeERC20ApproveDataCallback callback) override;
  // The contract is asked over ERC-165 whether it is an ERC-721 token; if it says so, the data
  // calls the safe transfer.
  void MakeERC721TransferFromData(const std::string& from, const std::string& to,
                                  const std::string& token_id,
                                  const std::string& contract_address,
                                  MakeERC721TransferFromDataCallback callback) override;
  // The data is 196 bytes: a 4-byte selector, five 32-byte words for from, to, id, value and the
  // offset of the bytes argument, and one more word for its zero length.
  void MakeERC1155TransferFromData(const std::string& from, const std::string& to,
                                   const std::string& token_id, const std::string& value,
                                   const std::string& contract_address,
                                   MakeERC1155TransferFromDataCallback callback) override;
  void MakeFilForwarderTransferData(const std::string& to_address,
                                    MakeFilForwarderTransferDataCallback callback) override;
  // The next block's base fee is multiplied by 1.33, and each speed's maximum fee is that plus its
  // priority fee. A base fee of 1000000000 wei becomes 1330000000, so a priority fee of 100000000
  // gives a maximum of 1430000000.
  void GetGasEstimation1559(const std::string& chain_id,
                            GetGasEstimation1559Callback callback) override;
  void GetNonceForHardwareTransaction(const std::string& chain_id,
                                      const std::string& tx_meta_id,
                                      GetNonceForHardwareTransactionCallback callback) override;
  // A signature made by a key other than the account's is refused with kInternalError before
  // anything is sent, and the record becomes kError. A record that is no longer unapproved gives
  // kInvalidParams and keeps its state.
  void ProcessHardwareSignature(const std::string& chain_id, const std::string& tx_meta_id,
                                const std::string& v, const std::string& r,
                                const std::string& s,
                                ProcessHardwareSignatureCallback callback) override;

  // zelko_wallet::mojom::SolanaTxManagerProxy:
  void MakeSystemProgramTransferTxData(
      const std::string& from, const std::string& to, uint64_t lamports,
      MakeSystemProgramTransferTxDataCallback callback) override;
  void ProcessSolanaHardwareSignature(const std::string& chain_id,
                                      const std::string& tx_meta_id,
                                      const std::vector<uint8_t>& hw_signature,
                                      ProcessSolanaHardwareSignatureCallback callback) override;
  void MakeTokenProgramTransferTxData(const std::string& chain_id,
                                      const std::string& spl_token_mint_address,
                                      const std::string& from_wallet_address,
                                      const std::string& to_wallet_address, uint64_t amount,
                                      MakeTokenProgramTransferTxDataCallback callback) override;
  void GetSolanaTxFeeEstimation(const std::string& chain_id, const std::string& tx_meta_id,
                                GetSolanaTxFeeEstimationCallback callback) override;
  void MakeTxDataFromBase64EncodedTransaction(
      const std::string& encoded_transaction, zelko_wallet::mojom::TransactionType tx_type,
      zelko_wallet::mojom::SolanaSendTransactionOptionsPtr send_options,
      MakeTxDataFromBase64EncodedTransactionCallback callback) override;
  void MakeTokenProgramTransferCheckedTxData(
      const std::string& chain_id, const std::string& spl_token_mint_address,
      const std::string& from_wallet_address, const std::string& to_wallet_address,
      uint64_t amount, uint8_t decimals,
      MakeTokenProgramTransferCheckedTxDataCallback callback) override;
  void MakeBubbleGumProgramTransferTxData(
      const std::string& chain_id, const std::string& token_address,
      const std::string& from_wallet_address, const std::string& to_wallet_address,
      MakeBubbleGumProgramTransferTxDataCallback callback) override;

  // zelko_wallet::mojom::FilTxManagerProxy:
  void ProcessFilHardwareSignature(const std::string& chain_id, const std::string& tx_meta_id,
                                   const std::string& signed_message,
                                   ProcessFilHardwareSignatureCallback callback) override;

 private:
  template <typename Event>
  void NotifyObservers(Event event);

  SEQUENCE_CHECKER(sequence_checker_);
  // Not owned, like the two services below; all three must outlive this object.
  raw_ptr<PrefService> prefs_;
  raw_ptr<JsonRpcService> json_rpc_service_;
  raw_ptr<KeyringService> keyring_service_;
  scoped_refptr<value_store::ValueStoreFactory> store_factory_;
  std::unique_ptr<ValueStoreTxStorage> delegate_;
  std::unique_ptr<AccountResolver> account_resolver_;
  // Owns the managers. It is declared after the storage and the account resolver, so the managers
  // are destroyed before them.
  std::map<zelko_wallet::mojom::CoinType, std::unique_ptr<TxManager>> tx_manager_map_;
  mojo::RemoteSet<zelko_wallet::mojom::TxServiceObserver> observers_;
  mojo::ReceiverSet<zelko_wallet::mojom::TxService> tx_service_receivers_;
  mojo::ReceiverSet<zelko_wallet::mojom::EthTxManagerProxy> eth_tx_manager_receivers_;
  mojo::ReceiverSet<zelko_wallet::mojom::SolanaTxManagerProxy> solana_tx_manager_receivers_;
  mojo::ReceiverSet<zelko_wallet::mojom::FilTxManagerProxy> fil_tx_manager_receivers_;
  // Must stay the last member: it is then destroyed first, which invalidates weak pointers before
  // the other members go away.
  base::WeakPtrFactory<TxService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TX_SERVICE_H_
