/*
 * Routes wallet transaction calls that arrive over mojo to one manager per coin, and passes the
 * managers' events back to the observers. The constructor builds a shared storage delegate and
 * account resolver, then the managers, which get raw pointers to both and to this service. Calls
 * that name a coin look it up in the map and answer negatively or emptily when it has no manager;
 * the Ethereum, Solana and Filecoin calls go straight to managers the constructor always makes.
 * New transactions pass sender, recipient and coin checks here before a manager sees them.
 */
#include "components/talvex_wallet/browser/tx_service.h"

#include <utility>

#include "base/task/thread_pool.h"
#include "components/talvex_wallet/browser/account_resolver.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_tx_manager.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/eth_tx_manager.h"
#include "components/talvex_wallet/browser/fil_tx_manager.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/solana_tx_manager.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zcash/zcash_tx_manager.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/value_store/value_store_frontend.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// Reads the address the data names as its destination, for the recipient check in
// AddUnapprovedTransactionFromOrigin. The switch has no default, so a compiler warning can point
// out a variant added without a case; such data would fall through to an empty recipient.
std::string RecipientOf(const mojom::TxDataUnion& tx_data) {
  switch (tx_data.which()) {
    case mojom::TxDataUnion::Tag::kEthTxData:
      return tx_data.get_eth_tx_data()->to;
    case mojom::TxDataUnion::Tag::kEthTxData1559:
      // A 1559 transaction without base_data has no recipient to read, so it gives an empty string
      // instead of dereferencing null.
      return tx_data.get_eth_tx_data_1559()->base_data
                 ? tx_data.get_eth_tx_data_1559()->base_data->to
                 : std::string();
    case mojom::TxDataUnion::Tag::kSolanaTxData:
      return tx_data.get_solana_tx_data()->to_wallet_address;
    case mojom::TxDataUnion::Tag::kFilTxData:
      return tx_data.get_fil_tx_data()->to;
    case mojom::TxDataUnion::Tag::kBtcTxData:
      return tx_data.get_btc_tx_data()->to;
    case mojom::TxDataUnion::Tag::kZecTxData:
      return tx_data.get_zec_tx_data()->to;
  }
  return std::string();
}

// Both Ethereum variants give kEth and so share one manager. The result is compared with the
// sender's coin and also picks the manager, so a variant mapped to the wrong coin would be refused
// for its rightful sender.
mojom::CoinType CoinOf(const mojom::TxDataUnion& tx_data) {
  switch (tx_data.which()) {
    case mojom::TxDataUnion::Tag::kEthTxData:
    case mojom::TxDataUnion::Tag::kEthTxData1559:
      return mojom::CoinType::kEth;
    case mojom::TxDataUnion::Tag::kSolanaTxData:
      return mojom::CoinType::kSol;
    case mojom::TxDataUnion::Tag::kFilTxData:
      return mojom::CoinType::kFil;
    case mojom::TxDataUnion::Tag::kBtcTxData:
      return mojom::CoinType::kBtc;
    case mojom::TxDataUnion::Tag::kZecTxData:
      return mojom::CoinType::kZec;
  }
  return mojom::CoinType::kEth;
}

std::string NoManagerMessage() { return GetWalletErrorMessage(kWalletMethodNotSupportedMessageId); }

}  // namespace

TxService::TxService(JsonRpcService* json_rpc_service, KeyringService* keyring_service,
                     PrefService* prefs, const base::FilePath& profile_path,
                     scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
                     BitcoinWalletService* bitcoin_wallet_service,
                     ZCashWalletService* zcash_wallet_service)
    : prefs_(prefs), json_rpc_service_(json_rpc_service), keyring_service_(keyring_service) {
  store_factory_ =
      base::MakeRefCounted<value_store::ValueStoreFactory>(profile_path.AppendASCII(kStorageBaseDir));
  // File access may block, so the storage gets a thread-pool sequence marked MayBlock instead of
  // the UI sequence. Tasks on one sequence run one at a time and in posting order, so a later
  // write posted there cannot overtake an earlier one. The delegate and the resolver are made
  // before the managers, which are handed raw pointers to them.
  delegate_ = std::make_unique<ValueStoreTxStorage>(
      prefs, store_factory_, base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  account_resolver_ = std::make_unique<AccountResolver>(keyring_service);
  tx_manager_map_[mojom::CoinType::kEth] =
      std::make_unique<EthTxManager>(this, json_rpc_service, keyring_service, prefs,
                                     delegate_.get(), account_resolver_.get());
  auto solana_tx_manager = std::make_unique<SolanaTxManager>(
      this, json_rpc_service, keyring_service, prefs, delegate_.get(), account_resolver_.get());
  if (json_rpc_service) {
    // Compressed NFTs' transfer proofs come from the NFT data service. The
    // JSON-RPC service outlives this one (it is a dependency of it).
    solana_tx_manager->set_proof_fetcher(base::BindRepeating(
        [](JsonRpcService* json_rpc_service, const std::string& token_address,
           SolanaTxManager::ProofCallback callback) {
          SimpleHashClient* client = json_rpc_service->simple_hash_client();
          // Without a client the answer is no proof, at once. The callback has to be run or passed
          // on along each path, or the transfer waiting for the proof would never be answered.
          if (!client) {
            std::move(callback).Run(std::nullopt);
            return;
          }
          client->FetchCompressedNftProof(
              token_address,
              base::BindOnce(
                  [](SolanaTxManager::ProofCallback callback,
                     std::optional<SolCompressedNftProofData> data) {
                    if (!data) {
                      std::move(callback).Run(std::nullopt);
                      return;
                    }
                    CompressedNftProof proof;
                    proof.root = data->root;
                    proof.data_hash = data->data_hash;
                    proof.creator_hash = data->creator_hash;
                    proof.owner = data->owner;
                    proof.delegate = data->delegate;
                    proof.proof = data->proof;
                    proof.merkle_tree = data->merkle_tree;
                    proof.leaf_index = data->leaf_index;
                    proof.canopy_depth = data->canopy_depth;
                    std::move(callback).Run(std::move(proof));
                  },
                  std::move(callback)));
        },
        base::Unretained(json_rpc_service)));
  }
  tx_manager_map_[mojom::CoinType::kSol] = std::move(solana_tx_manager);
  tx_manager_map_[mojom::CoinType::kFil] =
      std::make_unique<FilTxManager>(this, json_rpc_service, keyring_service, prefs,
                                     delegate_.get(), account_resolver_.get());
  // The Bitcoin and Zcash managers exist only when their wallet service was passed in. Without it
  // the map has no entry, GetTxManager gives null, and a call for that coin gets the not-supported
  // answer or an empty result.
  if (bitcoin_wallet_service) {
    tx_manager_map_[mojom::CoinType::kBtc] =
        std::make_unique<BitcoinTxManager>(this, bitcoin_wallet_service, keyring_service, prefs,
                                           delegate_.get(), account_resolver_.get());
  }
  if (zcash_wallet_service) {
    tx_manager_map_[mojom::CoinType::kZec] =
        std::make_unique<ZCashTxManager>(this, zcash_wallet_service, keyring_service, prefs,
                                         delegate_.get(), account_resolver_.get());
  }
}

// Teardown follows the dependencies. Weak pointers and mojo receivers go first, so no client call
// reaches a service that is half gone. The managers go next, and the resolver and the delegate
// last, since freeing those two earlier would leave the managers with dangling pointers.
TxService::~TxService() {
  weak_factory_.InvalidateWeakPtrs();
  tx_service_receivers_.Clear();
  eth_tx_manager_receivers_.Clear();
  solana_tx_manager_receivers_.Clear();
  fil_tx_manager_receivers_.Clear();
  observers_.Clear();
  // Highest coin first.
  while (!tx_manager_map_.empty()) tx_manager_map_.erase(std::prev(tx_manager_map_.end()));
  account_resolver_.reset();
  delegate_.reset();
}

// Each interface has its own set of receivers, so several clients may be bound at once. The sets
// hold this service as a plain pointer, which is why the destructor clears them before it frees
// the managers.
void TxService::Bind(mojo::PendingReceiver<mojom::TxService> receiver) {
  tx_service_receivers_.Add(this, std::move(receiver));
}
void TxService::Bind(mojo::PendingReceiver<mojom::EthTxManagerProxy> receiver) {
  eth_tx_manager_receivers_.Add(this, std::move(receiver));
}
void TxService::Bind(mojo::PendingReceiver<mojom::SolanaTxManagerProxy> receiver) {
  solana_tx_manager_receivers_.Add(this, std::move(receiver));
}
void TxService::Bind(mojo::PendingReceiver<mojom::FilTxManagerProxy> receiver) {
  fil_tx_manager_receivers_.Add(this, std::move(receiver));
}

// Null when the coin has no manager. Callers that take the coin from a client test for it; the
// getters for a fixed coin rely on the constructor. The map keeps ownership of the result.
TxManager* TxService::GetTxManager(mojom::CoinType coin) {
  auto it = tx_manager_map_.find(coin);
  return it == tx_manager_map_.end() ? nullptr : it->second.get();
}

// The cast has no run-time check, so putting another manager type under kEth would make calls
// through here undefined behavior. The constructor adds the entry unconditionally, which is why
// the callers below use the result without a null test.
EthTxManager* TxService::GetEthTxManager() {
  // The map's Ethereum entry is always an EthTxManager (made above).
  return static_cast<EthTxManager*>(GetTxManager(mojom::CoinType::kEth));
}

bool TxService::IsStorageLoaded() const { return delegate_->IsLoaded(); }

// Additions with and without an origin both pass through here. The checks run in a fixed order,
// and the first failure answers the callback and returns, so no manager hears of a refused
// request. The sender test comes first because it also proves that tx_data and from are non-null,
// and the later steps dereference both.
void TxService::AddUnapprovedTransactionFromOrigin(mojom::TxDataUnionPtr tx_data,
                                                   const std::string& chain_id,
                                                   mojom::AccountIdPtr from,
                                                   const std::optional<url::Origin>& origin,
                                                   AddUnapprovedTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool known = false;
  if (from) {
    // The sender has to equal one of the accounts the keyring lists now, so an id that matches
    // none of them is refused, whatever its coin. A null from skips the loop and leaves known
    // false.
    for (const auto& account : keyring_service_->GetAllAccountInfos()) {
      if (account->account_id->Equals(*from)) known = true;
    }
  }
  if (!known || !tx_data) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxUnknownSenderMessageId));
    return;
  }
  // Runs before the manager is chosen, so a listed recipient is refused in the same way for each
  // coin and no record is created.
  if (BlockchainRegistry::GetInstance()->IsOfacAddress(RecipientOf(*tx_data))) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxSanctionedRecipientMessageId));
    return;
  }
  // The data's variant must belong to the sender's coin.
  const mojom::CoinType coin = CoinOf(*tx_data);
  TxManager* manager = GetTxManager(coin);
  // Solana data from an Ethereum account gives kSol against a from->coin of kEth, and the request
  // ends here although a Solana manager exists. Bitcoin data without a Bitcoin wallet service
  // fails the other half, as manager is null.
  if (!manager || coin != from->coin) {
    std::move(callback).Run(false, "", NoManagerMessage());
    return;
  }
  manager->AddUnapprovedTransaction(chain_id, std::move(tx_data), from, origin,
                                    std::move(callback));
}

// Walks the records of each coin with no chain or sender filter and keeps the unapproved ones. Two
// waiting on Ethereum and one on Solana give 3, and a submitted one adds nothing. Each call builds
// infos for the whole history, so its cost grows with that.
uint32_t TxService::CountUnapprovedTransactions() {
  uint32_t count = 0;
  for (auto& [coin, manager] : tx_manager_map_) {
    for (const auto& info : manager->GetAllTransactionInfos(std::nullopt, std::nullopt)) {
      if (info->tx_status == mojom::TransactionStatus::kUnapproved) ++count;
    }
  }
  return count;
}

// Runs event once for each observer, in the set's order. The callers' lambdas capture by
// reference, which works only because event is called before this returns and is not kept.
template <typename Event>
void TxService::NotifyObservers(Event event) {
  for (auto& observer : observers_) event(observer.get());
}

// TransactionInfoPtr is move-only, so each observer gets a clone; moving tx_info would leave the
// second observer with null.
void TxService::OnUnapprovedTransactionAdded(mojom::TransactionInfoPtr tx_info) {
  NotifyObservers([&](mojom::TxServiceObserver* o) { o->OnNewUnapprovedTx(tx_info.Clone()); });
}

void TxService::OnUnapprovedTransactionUpdated(mojom::TransactionInfoPtr tx_info) {
  NotifyObservers(
      [&](mojom::TxServiceObserver* o) { o->OnUnapprovedTxUpdated(tx_info.Clone()); });
}

void TxService::OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) {
  NotifyObservers(
      [&](mojom::TxServiceObserver* o) { o->OnTransactionStatusChanged(tx_info.Clone()); });
}

// --- zelko_wallet::mojom::TxService

void TxService::AddUnapprovedTransaction(mojom::TxDataUnionPtr tx_data_union,
                                         const std::string& chain_id, mojom::AccountIdPtr from,
                                         AddUnapprovedTransactionCallback callback) {
  AddUnapprovedTransactionFromOrigin(std::move(tx_data_union), chain_id, std::move(from),
                                     std::nullopt, std::move(callback));
}

// The coin picks the manager, and the manager gets tx_meta_id to find the record. The calls below
// repeat this pattern: the callback is either moved to the manager or run here with a refusal. The
// return after the handover matters, since running a moved callback would crash.
void TxService::ApproveTransaction(mojom::CoinType coin, const std::string& chain_id,
                                   const std::string& tx_meta_id,
                                   ApproveTransactionCallback callback) {
  if (TxManager* manager = GetTxManager(coin)) {
    manager->ApproveTransaction(tx_meta_id, std::move(callback));
    return;
  }
  std::move(callback).Run(
      false, mojom::ProviderErrorUnion::NewProviderError(mojom::ProviderError::kMethodNotSupported),
      NoManagerMessage());
}

void TxService::RejectTransaction(mojom::CoinType coin, const std::string& chain_id,
                                  const std::string& tx_meta_id,
                                  RejectTransactionCallback callback) {
  if (TxManager* manager = GetTxManager(coin)) {
    manager->RejectTransaction(tx_meta_id, std::move(callback));
    return;
  }
  std::move(callback).Run(false);
}

void TxService::GetTransactionInfo(mojom::CoinType coin, const std::string& chain_id,
                                   const std::string& tx_meta_id,
                                   GetTransactionInfoCallback callback) {
  if (TxManager* manager = GetTxManager(coin)) {
    manager->GetTransactionInfo(tx_meta_id, std::move(callback));
    return;
  }
  std::move(callback).Run(nullptr);
}

void TxService::GetAllTransactionInfo(mojom::CoinType coin,
                                      const std::optional<std::string>& chain_id,
                                      mojom::AccountIdPtr from,
                                      GetAllTransactionInfoCallback callback) {
  TxManager* manager = GetTxManager(coin);
  if (!manager) {
    std::move(callback).Run({});
    return;
  }
  // A null from means no sender filter, so the optional has to stay empty. Wrapping the null
  // pointer would make a filter that has a value but no account in it.
  std::optional<mojom::AccountIdPtr> filter;
  if (from) filter = std::move(from);
  std::move(callback).Run(manager->GetAllTransactionInfos(chain_id, filter));
}

void TxService::SpeedupOrCancelTransaction(mojom::CoinType coin, const std::string& chain_id,
                                           const std::string& tx_meta_id, bool cancel,
                                           SpeedupOrCancelTransactionCallback callback) {
  if (TxManager* manager = GetTxManager(coin)) {
    manager->SpeedUpOrCancelTransaction(tx_meta_id, cancel, std::move(callback));
    return;
  }
  std::move(callback).Run(false, "", NoManagerMessage());
}

void TxService::RetryTransaction(mojom::CoinType coin, const std::string& chain_id,
                                 const std::string& tx_meta_id,
                                 RetryTransactionCallback callback) {
  if (TxManager* manager = GetTxManager(coin)) {
    manager->RetryTransaction(tx_meta_id, std::move(callback));
    return;
  }
  std::move(callback).Run(false, "", NoManagerMessage());
}

void TxService::GetTransactionMessageToSign(mojom::CoinType coin, const std::string& chain_id,
                                            const std::string& tx_meta_id,
                                            GetTransactionMessageToSignCallback callback) {
  if (TxManager* manager = GetTxManager(coin)) {
    manager->GetTransactionMessageToSign(tx_meta_id, std::move(callback));
    return;
  }
  std::move(callback).Run(nullptr);
}

// A new observer hears only later events; nothing that happened before is replayed. A client that
// needs the present state has to ask for it, for example with GetAllTransactionInfo.
void TxService::AddObserver(mojo::PendingRemote<mojom::TxServiceObserver> observer) {
  observers_.Add(std::move(observer));
}

// Pending here means waiting for approval, not waiting on the chain: submitted transactions are
// left out of the number.
void TxService::GetPendingTransactionsCount(GetPendingTransactionsCountCallback callback) {
  std::move(callback).Run(CountUnapprovedTransactions());
}

// Clears the prefs and the storage before calling each manager's Reset, and notifies last, so an
// observer that reacts by asking again does so after the managers were told. Clients stay bound
// and the managers stay in the map, so the service can be used again afterwards.
void TxService::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ClearTransactionPrefs(prefs_);
  delegate_->Clear();
  for (auto& [coin, manager] : tx_manager_map_) manager->Reset();
  NotifyObservers([](mojom::TxServiceObserver* o) { o->OnTxServiceReset(); });
}

// --- zelko_wallet::mojom::EthTxManagerProxy

void TxService::SetGasPriceAndLimitForUnapprovedTransaction(
    const std::string& chain_id, const std::string& tx_meta_id, const std::string& gas_price,
    const std::string& gas_limit, SetGasPriceAndLimitForUnapprovedTransactionCallback callback) {
  // The setters here do no parsing or range check of their own: prices, limits and nonces reach
  // the manager as the text the client sent, and the manager answers the callback.
  GetEthTxManager()->SetGasPriceAndGasLimit(tx_meta_id, gas_price,
                                                                 gas_limit, std::move(callback));
}

void TxService::SetGasFeeAndLimitForUnapprovedTransaction(
    const std::string& chain_id, const std::string& tx_meta_id,
    const std::string& max_priority_fee_per_gas, const std::string& max_fee_per_gas,
    const std::string& gas_limit, SetGasFeeAndLimitForUnapprovedTransactionCallback callback) {
  GetEthTxManager()->SetMaxFeesAndGasLimit(
      tx_meta_id, max_priority_fee_per_gas, max_fee_per_gas, gas_limit, std::move(callback));
}

void TxService::SetDataForUnapprovedTransaction(const std::string& chain_id,
                                                const std::string& tx_meta_id,
                                                const std::vector<uint8_t>& data,
                                                SetDataForUnapprovedTransactionCallback callback) {
  GetEthTxManager()->SetUnapprovedTxData(tx_meta_id, data, std::move(callback));
}

void TxService::SetNonceForUnapprovedTransaction(
    const std::string& chain_id, const std::string& tx_meta_id, const std::string& nonce,
    SetNonceForUnapprovedTransactionCallback callback) {
  GetEthTxManager()->SetUnapprovedTxNonce(tx_meta_id, nonce, std::move(callback));
}

// Takes no transaction id, so no stored record is named. The client gets call data back and adds a
// transaction that uses it in a separate call.
void TxService::MakeERC20TransferData(const std::string& to_address, const std::string& amount,
                                      MakeERC20TransferDataCallback callback) {
  GetEthTxManager()->MakeERC20TransferData(to_address, amount, std::move(callback));
}

void TxService::MakeERC20ApproveData(const std::string& spender_address,
                                     const std::string& amount,
                                     MakeERC20ApproveDataCallback callback) {
  GetEthTxManager()->MakeERC20ApproveData(spender_address, amount, std::move(callback));
}

void TxService::MakeERC721TransferFromData(const std::string& from, const std::string& to,
                                           const std::string& token_id,
                                           const std::string& contract_address,
                                           MakeERC721TransferFromDataCallback callback) {
  GetEthTxManager()->MakeERC721TransferFromData(from, to, token_id, contract_address,
                                                std::move(callback));
}

void TxService::MakeERC1155TransferFromData(const std::string& from, const std::string& to,
                                            const std::string& token_id,
                                            const std::string& value,
                                            const std::string& contract_address,
                                            MakeERC1155TransferFromDataCallback callback) {
  GetEthTxManager()->MakeERC1155TransferFromData(from, to, token_id, value, std::move(callback));
}

// The address text is parsed here because the manager takes a FilAddress, unlike the other
// recipients on this interface, which pass through as strings.
void TxService::MakeFilForwarderTransferData(const std::string& to_address,
                                             MakeFilForwarderTransferDataCallback callback) {
  GetEthTxManager()->MakeFilForwarderTransferData(FilAddress::FromAddress(to_address),
                                                  std::move(callback));
}

void TxService::GetGasEstimation1559(const std::string& chain_id,
                                     GetGasEstimation1559Callback callback) {
  GetEthTxManager()->GetFeeSuggestions(chain_id, std::move(callback));
}

void TxService::GetNonceForHardwareTransaction(const std::string& chain_id,
                                               const std::string& tx_meta_id,
                                               GetNonceForHardwareTransactionCallback callback) {
  GetEthTxManager()->GetNextNonceForHardware(tx_meta_id, std::move(callback));
}

void TxService::ProcessHardwareSignature(const std::string& chain_id,
                                         const std::string& tx_meta_id, const std::string& v,
                                         const std::string& r, const std::string& s,
                                         ProcessHardwareSignatureCallback callback) {
  // The id and the three signature parts are all strings, so only the argument order tells them
  // apart and the compiler would not notice a swap.
  GetEthTxManager()->ProcessHardwareSignature(tx_meta_id, v, r, s, std::move(callback));
}

// --- zelko_wallet::mojom::SolanaTxManagerProxy

SolanaTxManager* TxService::GetSolanaTxManager() {
  // The map's Solana entry is always a SolanaTxManager (made above).
  return static_cast<SolanaTxManager*>(GetTxManager(mojom::CoinType::kSol));
}

// The amount is a 64-bit integer in lamports, unlike the text amounts on the Ethereum side. With
// 1,000,000,000 lamports to one SOL, a transfer of 1.5 SOL arrives as 1500000000.
void TxService::MakeSystemProgramTransferTxData(
    const std::string& from, const std::string& to, uint64_t lamports,
    MakeSystemProgramTransferTxDataCallback callback) {
  GetSolanaTxManager()->MakeSystemProgramTransferTxData(from, to, lamports,
                                                        std::move(callback));
}

void TxService::ProcessSolanaHardwareSignature(const std::string& chain_id,
                                               const std::string& tx_meta_id,
                                               const std::vector<uint8_t>& hw_signature,
                                               ProcessSolanaHardwareSignatureCallback callback) {
  GetSolanaTxManager()->ProcessSolanaHardwareSignature(tx_meta_id, hw_signature,
                                                       std::move(callback));
}

void TxService::MakeTokenProgramTransferTxData(const std::string& chain_id,
                                               const std::string& spl_token_mint_address,
                                               const std::string& from_wallet_address,
                                               const std::string& to_wallet_address,
                                               uint64_t amount,
                                               MakeTokenProgramTransferTxDataCallback callback) {
  GetSolanaTxManager()->MakeTokenProgramTransferTxData(chain_id, spl_token_mint_address,
                                                       from_wallet_address, to_wallet_address,
                                                       amount, std::move(callback));
}

void TxService::GetSolanaTxFeeEstimation(const std::string& chain_id,
                                         const std::string& tx_meta_id,
                                         GetSolanaTxFeeEstimationCallback callback) {
  GetSolanaTxManager()->EstimateSolanaFee(tx_meta_id, std::move(callback));
}

void TxService::MakeTxDataFromBase64EncodedTransaction(
    const std::string& encoded_transaction, mojom::TransactionType tx_type,
    mojom::SolanaSendTransactionOptionsPtr send_options,
    MakeTxDataFromBase64EncodedTransactionCallback callback) {
  GetSolanaTxManager()->MakeTxDataFromBase64Transaction(
      encoded_transaction, tx_type, std::move(send_options), std::move(callback));
}

// Unlike the plain token transfer, this one carries decimals, which the token program checks
// against the mint. The amount stays in the token's smallest unit: 2.5 tokens with 6 decimals are
// 2500000.
void TxService::MakeTokenProgramTransferCheckedTxData(
    const std::string& chain_id, const std::string& spl_token_mint_address,
    const std::string& from_wallet_address, const std::string& to_wallet_address,
    uint64_t amount, uint8_t decimals, MakeTokenProgramTransferCheckedTxDataCallback callback) {
  GetSolanaTxManager()->MakeTokenProgramTransferCheckedTxData(
      chain_id, spl_token_mint_address, from_wallet_address, to_wallet_address, amount, decimals,
      std::move(callback));
}

// A compressed NFT needs a transfer proof, which the manager can get through the fetcher set in
// the constructor. That fetcher looks the proof up by token address, and it is not set when the
// service was built without a JSON-RPC service.
void TxService::MakeBubbleGumProgramTransferTxData(
    const std::string& chain_id, const std::string& token_address,
    const std::string& from_wallet_address, const std::string& to_wallet_address,
    MakeBubbleGumProgramTransferTxDataCallback callback) {
  GetSolanaTxManager()->MakeCompressedNftTransferTxData(token_address, from_wallet_address,
                                                        to_wallet_address, std::move(callback));
}

// --- zelko_wallet::mojom::FilTxManagerProxy

void TxService::ProcessFilHardwareSignature(const std::string& chain_id,
                                            const std::string& tx_meta_id,
                                            const std::string& signed_message,
                                            ProcessFilHardwareSignatureCallback callback) {
  // The Filecoin entry of the map is always a FilTxManager (made above).
  static_cast<FilTxManager*>(GetTxManager(mojom::CoinType::kFil))
      ->ProcessFilHardwareSignature(tx_meta_id, signed_message, std::move(callback));
}

}  // namespace talvex_wallet
