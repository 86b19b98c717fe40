// The transaction manager of Solana: stores requests as unapproved
// transactions, on approval gives them a recent blockhash, signs through
// the keyring (or takes a hardware device's signature) and sends them,
// follows every submitted transaction on each new blockhash until the chain
// finalizes, fails or drops it (rebroadcasting while it waits), retries
// failed ones, and builds the transfers the wallet's pages offer and
// estimates their fees. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_MANAGER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/solana_block_tracker.h"
#include "components/talvex_wallet/browser/solana_instruction_builder.h"
#include "components/talvex_wallet/browser/tx_manager.h"

namespace talvex_wallet {

class AccountResolver;
class SolanaTransaction;
class SolanaTxMeta;
class SolanaTxStateManager;
class TxStorageDelegate;

// Work that needs the network is split into steps joined by callbacks. The steps take a
// transaction's id by value, not a pointer to its record, so the record has to be looked up again
// when a reply arrives; by then it may have changed or gone. The caller's one-shot callback
// travels along the chain and can be run only once.
class SolanaTxManager : public TxManager, public SolanaBlockTracker::Observer {
 public:
  using MakeTxDataCallback =
      base::OnceCallback<void(zelko_wallet::mojom::SolanaTxDataPtr tx_data,
                              zelko_wallet::mojom::SolanaProviderError error,
                              const std::string& error_message)>;
  using EstimateFeeCallback =
      base::OnceCallback<void(uint64_t fee, zelko_wallet::mojom::SolanaProviderError error,
                              const std::string& error_message)>;
  using ProofCallback = base::OnceCallback<void(std::optional<CompressedNftProof>)>;
  // Where compressed NFTs' transfer proofs come from.
  using ProofFetcher = base::RepeatingCallback<void(const std::string& token_address,
                                                    ProofCallback callback)>;

  // Submitted transactions not finalized after this long are dropped.
  static constexpr base::TimeDelta kDropAfter = base::Minutes(30);
  // A signature the chain does not know yet is sent again after this long.
  static constexpr base::TimeDelta kRebroadcastAfter = base::Seconds(2);
  // How many blocks a page's own blockhash stays valid from now.
  static constexpr uint64_t kPageBlockhashValidity = 150;
  // The chain compressed-NFT trees are read on.
  static constexpr char kCompressedNftChainId[] = "0x65";

  // Of the objects passed in, this class's own fields keep only json_rpc_service, which it does
  // not own, so the service must outlive the manager.
  SolanaTxManager(TxService* tx_service, JsonRpcService* json_rpc_service,
                  KeyringService* keyring_service, PrefService* prefs,
                  TxStorageDelegate* delegate, AccountResolver* account_resolver);
  ~SolanaTxManager() override;

  // TxManager:
  void AddUnapprovedTransaction(const std::string& chain_id,
                                zelko_wallet::mojom::TxDataUnionPtr tx_data,
                                const zelko_wallet::mojom::AccountIdPtr& from,
                                const std::optional<url::Origin>& origin,
                                AddUnapprovedTransactionCallback callback) override;
  // Runs through GetBlockhashFor, OnBlockhashForApproval, Send and OnSendSolanaTransaction. The
  // blockhash has to be in place before signing, because a Solana signature covers the whole
  // message, blockhash included.
  void ApproveTransaction(const std::string& tx_meta_id,
                          ApproveTransactionCallback callback) override;
  void RetryTransaction(const std::string& tx_meta_id, RetryTransactionCallback callback) override;
  // First half of the hardware path: OnBlockhashForHardware fixes the blockhash before the message
  // is handed out. The device signs exactly those bytes, so changing the blockhash or any
  // instruction afterwards would make its signature invalid.
  void GetTransactionMessageToSign(const std::string& tx_meta_id,
                                   GetTransactionMessageToSignCallback callback) override;
  // Begins a polling round that continues in OnGetBlockHeight and then OnGetSignatureStatuses, one
  // chain at a time.
  void UpdatePendingTransactions(const std::optional<std::string>& chain_id) override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // Second half of the hardware path, called after GetTransactionMessageToSign for the same id. A
  // Solana signature is 64 bytes long and matches only the message that was given out.
  void ProcessSolanaHardwareSignature(const std::string& tx_meta_id,
                                      const std::vector<uint8_t>& hw_signature,
                                      ApproveTransactionCallback callback);
  // Takes the id of a stored record, so a transaction must be added before its fee can be
  // estimated; the output of the Make methods below has no id yet.
  void EstimateSolanaFee(const std::string& tx_meta_id, EstimateFeeCallback callback);

  // Transfer data for the pages to add; nothing is stored.
  void MakeSystemProgramTransferTxData(const std::string& from, const std::string& to,
                                       uint64_t lamports, MakeTxDataCallback callback);
  void MakeTokenProgramTransferTxData(const std::string& chain_id, const std::string& mint,
                                      const std::string& from, const std::string& to,
                                      uint64_t amount, MakeTxDataCallback callback);
  // The decimals go into the instruction, and the token program rejects the transfer if they
  // differ from the mint's. Amounts on chain are in the smallest unit: with 6 decimals, 1.5 tokens
  // is 1500000.
  void MakeTokenProgramTransferCheckedTxData(const std::string& chain_id,
                                             const std::string& mint, const std::string& from,
                                             const std::string& to, uint64_t amount,
                                             uint8_t decimals, MakeTxDataCallback callback);
  // The type and send options are passed separately because a serialized Solana transaction holds
  // only signatures and a message.
  void MakeTxDataFromBase64Transaction(
      const std::string& encoded_transaction, zelko_wallet::mojom::TransactionType tx_type,
      zelko_wallet::mojom::SolanaSendTransactionOptionsPtr send_options,
      MakeTxDataCallback callback);
  // Goes from the proof fetcher to OnCompressedNftProof and then OnMerkleTreeAccount, so
  // set_proof_fetcher has to be called first.
  void MakeCompressedNftTransferTxData(const std::string& token_address,
                                       const std::string& from, const std::string& to,
                                       MakeTxDataCallback callback);
  // Replaces any earlier fetcher. Running a null callback crashes, so a null fetcher must never
  // reach a proof request.
  void set_proof_fetcher(ProofFetcher fetcher) { proof_fetcher_ = std::move(fetcher); }

  SolanaBlockTracker& solana_block_tracker();

  // SolanaBlockTracker::Observer:
  void OnBlockhashChanged(const std::string& chain_id) override;

 private:
  using BlockhashCallback = base::OnceCallback<void(
      const std::string& blockhash, uint64_t last_valid_block_height,
      zelko_wallet::mojom::SolanaProviderError error, const std::string& message)>;

  SolanaTxStateManager& solana_state_manager();
  // The blockhash a transaction is signed with: the page's own (valid for
  // 150 blocks from now) or the tracker's latest.
  void GetBlockhashFor(const SolanaTxMeta& meta, BlockhashCallback callback);
  // The height comes with the blockhash so that expiry can be judged later: a page's own blockhash
  // taken up at block 1000 gets 1000 + 150 = 1150.
  void OnBlockhashForApproval(std::string tx_meta_id, ApproveTransactionCallback callback,
                              const std::string& blockhash, uint64_t last_valid_block_height,
                              zelko_wallet::mojom::SolanaProviderError error,
                              const std::string& message);
  void OnBlockhashForHardware(std::string tx_meta_id,
                              GetTransactionMessageToSignCallback callback,
                              const std::string& blockhash, uint64_t last_valid_block_height,
                              zelko_wallet::mojom::SolanaProviderError error,
                              const std::string& message);
  void Send(const SolanaTxMeta& meta, ApproveTransactionCallback callback);
  void OnSendSolanaTransaction(std::string tx_meta_id, ApproveTransactionCallback callback,
                               const std::string& signature,
                               zelko_wallet::mojom::SolanaProviderError error,
                               const std::string& message);
  void OnGetBlockHeight(std::string chain_id, uint64_t block_height,
                        zelko_wallet::mojom::SolanaProviderError error,
                        const std::string& message);
  // Statuses answer the ids by position, so both lists must keep the same order and length; an
  // empty entry is a signature the chain does not know. The height is read before the statuses on
  // purpose: if it is already past a blockhash's last valid height, say 1151 against 1150, a
  // signature still unknown afterwards can no longer land. In the opposite order, a transaction
  // landing between the two reads could be taken for expired.
  void OnGetSignatureStatuses(
      std::string chain_id, std::vector<std::string> tx_meta_ids, uint64_t block_height,
      const std::vector<std::optional<JsonRpcService::SolanaSignatureStatus>>& statuses,
      zelko_wallet::mojom::SolanaProviderError error, const std::string& message);
  // Has to send the already signed transaction unchanged. The network processes one signature at
  // most once, whereas signing again over a new blockhash would make a second transaction, and
  // both could land.
  void Rebroadcast(const SolanaTxMeta& meta);
  // The token transfers, once the recipient's account is known.
  void OnRecipientTokenAccount(std::string program_id, std::string from, std::string to, std::string mint,
                               std::string from_ata, std::string to_ata, uint64_t amount,
                               std::optional<uint8_t> decimals, MakeTxDataCallback callback,
                               const std::optional<SolanaAccountInfo>& account,
                               zelko_wallet::mojom::SolanaProviderError error,
                               const std::string& message);
  // The owning token program must be known before the token accounts are, because an associated
  // token address is derived from the wallet, the program and the mint together.
  void OnMintTokenProgram(std::string chain_id, std::string mint, std::string from,
                          std::string to, uint64_t amount, uint8_t decimals,
                          MakeTxDataCallback callback,
                          zelko_wallet::mojom::SPLTokenProgram program,
                          zelko_wallet::mojom::SolanaProviderError error,
                          const std::string& message);
  // An empty proof means there is nothing to build a transfer from.
  void OnCompressedNftProof(std::string from, std::string to, MakeTxDataCallback callback,
                            std::optional<CompressedNftProof> proof);
  // The proof is carried by value because it must survive the wait for the tree account.
  void OnMerkleTreeAccount(std::string from, std::string to, CompressedNftProof proof, MakeTxDataCallback callback,
                           const std::optional<SolanaAccountInfo>& account,
                           zelko_wallet::mojom::SolanaProviderError error,
                           const std::string& message);

  raw_ptr<JsonRpcService> json_rpc_service_;
  ProofFetcher proof_fetcher_;
  // Declared last so that it is destroyed first: weak pointers held by pending replies are
  // invalidated before the other fields go away.
  base::WeakPtrFactory<SolanaTxManager> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_MANAGER_H_
