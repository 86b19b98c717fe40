/*
 * Takes Ethereum transactions from request to network: a request is checked, priced, given a gas
 * limit and stored as an unapproved record, and approval then sets its nonce, signs it and sends
 * it. Methods pass record ids rather than records between asynchronous steps, and each step
 * reloads the record from the state manager, because it may have changed while a reply was
 * awaited. Speed-up, cancel and retry build a new unapproved record through the same last step as
 * a fresh request. A hardware wallet replaces local signing with three calls: nonce, message,
 * signature. New blocks refresh submitted and signed records.
 */
#include "components/talvex_wallet/browser/eth_tx_manager.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/eip1559_transaction.h"
#include "components/talvex_wallet/browser/eth_call_data_builder.h"
#include "components/talvex_wallet/browser/eth_data_parser.h"
#include "components/talvex_wallet/browser/eth_gas_utils.h"
#include "components/talvex_wallet/browser/eth_nonce_tracker.h"
#include "components/talvex_wallet/browser/eth_pending_tx_tracker.h"
#include "components/talvex_wallet/browser/eth_tx_meta.h"
#include "components/talvex_wallet/browser/eth_tx_state_manager.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::ProviderError;
using mojom::TransactionStatus;

namespace {

// The address whose key made the signature `tx` carries for `chain_id`;
// none when the signature does not recover a key.
std::optional<std::string> RecoverSenderAddress(const EthTransaction& tx,
                                                const Uint256& chain_id) {
  // The digest has to be built from the same fields and chain id that were signed. Any difference
  // does not fail here but recovers some other key, which is why the caller compares the resulting
  // address.
  const std::optional<std::vector<uint8_t>> digest =
      tx.GetMessageToSign(chain_id, MessageForm::kKeccakHashed);
  // The size check protects the copies below: r and s are each placed in a 32-byte half, and a
  // longer value would make the offset arithmetic go out of range.
  if (!digest || tx.r().size() > 32 || tx.s().size() > 32) return std::nullopt;
  std::vector<uint8_t> signature(64, 0);
  // r and s are big-endian numbers whose leading zero bytes may be missing, so each is
  // right-aligned in its half. A 31-byte r starts at offset 1 and a 31-byte s at offset 33, and
  // the zero fill supplies the missing byte.
  std::copy(tx.r().begin(), tx.r().end(), signature.begin() + (32 - tx.r().size()));
  std::copy(tx.s().begin(), tx.s().end(), signature.end() - tx.s().size());
  // Typed transactions carry the y parity as v; untyped ones 27 + id, or
  // the EIP-155 form chain id x 2 + 35 + id.
  std::optional<int> recovery_id;
  // Tries each id until one explains v. For an untyped transaction on chain 1, v = 28 gives id 1
  // through 27 + 1, and v = 37 gives id 0 through 1 x 2 + 35 + 0. A v made for another chain id
  // matches nothing and yields no signer.
  for (int id = 0; id < 4 && !recovery_id; ++id) {
    const Uint256 each(static_cast<uint64_t>(id));
    const bool matches =
        tx.type() != 0 ? tx.v() == each
                       : tx.v() == Uint256(27) + each ||
                             tx.v() == chain_id * Uint256(2) + Uint256(35) + each;
    if (matches) recovery_id = id;
  }
  if (!recovery_id) return std::nullopt;
  const std::optional<std::vector<uint8_t>> key =
      HDKey::RecoverCompact(PublicKeyForm::kUncompressed, *digest, signature, *recovery_id);
  // An uncompressed key is one format byte followed by 64 bytes of coordinates. An address is
  // derived from the coordinates alone, so the first byte is dropped below, and the size check
  // makes that slice valid.
  if (!key || key->size() != 65) return std::nullopt;
  return EthAddress::FromPublicKey(std::span(*key).subspan(1)).ToChecksumAddress();
}

// An empty field means the request left the value open, to be filled in later, so it passes; text
// that is present has to parse.
bool IsEmptyOrHex(const std::string& text) {
  return text.empty() || HexValueToUint256(text).has_value();
}

// Returns the message id of the first problem found, or nothing when the fields are acceptable.
// The EIP-1559 path runs it on the base data and then checks its own fee fields separately.
std::optional<int> ValidateTxData(const mojom::TxData& tx_data) {
  // A missing recipient alone is allowed, since a transaction that creates a contract has data but
  // no recipient. Only the lack of both is refused.
  if (tx_data.to.empty() && tx_data.data.empty()) return kTxNoRecipientOrDataMessageId;
  if (!IsEmptyOrHex(tx_data.nonce)) return kTxInvalidNonceMessageId;
  if (!IsEmptyOrHex(tx_data.gas_price)) return kTxInvalidGasPriceMessageId;
  if (!IsEmptyOrHex(tx_data.gas_limit)) return kTxInvalidGasLimitMessageId;
  if (!IsEmptyOrHex(tx_data.value)) return kTxInvalidValueMessageId;
  if (!tx_data.to.empty() && !EthAddress::IsValidAddress(tx_data.to)) {
    return kTxInvalidRecipientMessageId;
  }
  return std::nullopt;
}

// Copies through the concrete class that type() names. Copying a typed transaction as a plain
// EthTransaction would slice off its extra fields, such as the EIP-1559 fees, so a new transaction
// type with its own class needs a case here.
std::unique_ptr<EthTransaction> CloneTx(const EthTransaction& tx) {
  switch (tx.type()) {
    case 2:
      return std::make_unique<Eip1559Transaction>(static_cast<const Eip1559Transaction&>(tx));
    case 1:
      return std::make_unique<Eip2930Transaction>(static_cast<const Eip2930Transaction&>(tx));
    default:
      return std::make_unique<EthTransaction>(tx);
  }
}

// The fallback gas limit of a transaction whose estimate failed.
Uint256 DefaultGasLimit(const std::vector<uint8_t>& data) {
  const std::optional<CallDataClassification> classified = ClassifyCallData(data);
  // Zero stands for no known default, here and in the last case. The record is still stored with
  // that limit, and it can be changed while the record is unapproved.
  if (!classified) return 0;
  switch (classified->type) {
    case mojom::TransactionType::kEthSend:
    case mojom::TransactionType::kEthForwarderTransfer:
      return 21000;
    case mojom::TransactionType::kErc20Transfer:
    case mojom::TransactionType::kErc20Approve:
      return 300000;
    case mojom::TransactionType::kErc721TransferFrom:
    case mojom::TransactionType::kErc721SafeTransferFrom:
      return 800000;
    default:
      return 0;
  }
}

// max(old x 1.1, floor); none when old does not fit 64 bits.
std::optional<Uint256> BumpFee(const Uint256& old_fee, const Uint256& floor) {
  // Used to price a replacement: the result is at least a tenth above the old fee and never below
  // the current network figure. An old fee of 100 becomes 110 with a floor of 105, and 130 with a
  // floor of 130.
  if (!old_fee.FitsUint64()) return std::nullopt;
  // Below 2^64 the product with 11 fits easily in 256 bits.
  Uint256 bumped = old_fee * Uint256(11);
  bumped.DivideBySmall(10);
  return bumped >= floor ? bumped : floor;
}

mojom::ProviderErrorUnionPtr ProviderErrorOf(ProviderError error) {
  return mojom::ProviderErrorUnion::NewProviderError(error);
}

// The flag separates a failure from a valid result with no bytes, since both return an empty
// vector. It is cleared first, so both early returns report failure without touching it again.
std::vector<uint8_t> HexToBytesOrEmpty(const std::optional<std::string>& hex, bool* ok) {
  *ok = false;
  if (!hex) return {};
  std::optional<std::vector<uint8_t>> bytes = PrefixedHexStringToBytesOpt(*hex);
  if (!bytes) return {};
  *ok = true;
  return std::move(*bytes);
}

}  // namespace

// Everything an add, speed-up, cancel or retry must keep while network replies are awaited. A
// unique_ptr to it moves from step to step, so one step owns it at a time. When it is bound to a
// weak pointer whose manager is gone, it is destroyed without its callback being run.
struct EthTxManager::PendingAdd {
  std::string chain_id;
  mojom::AccountIdPtr from;
  std::optional<url::Origin> origin;
  // Holds the concrete class behind the base pointer; the EIP-1559 steps cast it back. It is null
  // once FinishAddUnapprovedTransaction has moved it into the record.
  std::unique_ptr<EthTransaction> tx;
  bool sign_only = false;
  // The request's gas limit text (EIP-1559) or the built one (legacy).
  std::string gas_limit;
  // A once-only callback: a step that ends the work runs it, with either the new record's id or an
  // error message, and then does not pass the object on.
  AddUnapprovedTransactionCallback callback;
};

// The base class takes ownership of the state manager and the block tracker, so both exist before
// the body runs. The nonce and pending trackers keep pointers into them and therefore have to be
// created here, after the base.
EthTxManager::EthTxManager(TxService* tx_service, JsonRpcService* json_rpc_service,
                           KeyringService* keyring_service, PrefService* prefs,
                           TxStorageDelegate* delegate, AccountResolver* account_resolver)
    : TxManager(std::make_unique<EthTxStateManager>(prefs, delegate, account_resolver),
                std::make_unique<EthBlockTracker>(json_rpc_service), tx_service, keyring_service,
                prefs),
      json_rpc_service_(json_rpc_service) {
  nonce_tracker_ = std::make_unique<EthTxNonceTracker>(tx_state_manager_.get(), json_rpc_service);
  pending_tx_tracker_ =
      std::make_unique<EthTxPendingTracker>(&eth_state_manager(), json_rpc_service);
  static_cast<EthBlockTracker&>(block_tracker()).AddObserver(this);
}

// Teardown runs from the outside in. Leaving the block tracker first stops new block notices,
// invalidating the weak pointers stops replies still under way, and the two trackers go before the
// base class destroys the state manager they were given.
EthTxManager::~EthTxManager() {
  static_cast<EthBlockTracker&>(block_tracker()).RemoveObserver(this);
  weak_factory_.InvalidateWeakPtrs();
  pending_tx_tracker_.reset();
  nonce_tracker_.reset();
}

EthTxStateManager& EthTxManager::eth_state_manager() {
  // The constructor above makes the state manager an EthTxStateManager.
  return static_cast<EthTxStateManager&>(*tx_state_manager_);
}

mojom::CoinType EthTxManager::GetCoinType() const { return mojom::CoinType::kEth; }

// Checks the request and then fills in whatever it left open. A legacy request may need a gas
// price and a gas limit, an EIP-1559 one a pair of fees and a gas limit. When nothing is missing,
// the record is stored and the callback run before this method returns.
void EthTxManager::AddUnapprovedTransaction(const std::string& chain_id,
                                            mojom::TxDataUnionPtr tx_data,
                                            const mojom::AccountIdPtr& from,
                                            const std::optional<url::Origin>& origin,
                                            AddUnapprovedTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Captures the callback by reference and consumes it, so it may only be used until the callback
  // is moved into the pending object. Both branches below finish their checks before that move.
  auto fail = [&](int message_id) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(message_id));
  };
  auto pending = std::make_unique<PendingAdd>();
  pending->chain_id = chain_id;
  // Mojo struct pointers can only be moved, and the caller keeps its own, so the account is cloned
  // to outlive the asynchronous steps.
  pending->from = from.Clone();
  // The wallet's own pages give no origin; their records have none.
  pending->origin = origin;

  if (tx_data->is_eth_tx_data()) {
    const mojom::TxData& data = *tx_data->get_eth_tx_data();
    if (std::optional<int> message = ValidateTxData(data)) return fail(*message);
    std::optional<EthTransaction> tx = EthTransaction::FromTxData(data, TxDataParsing::kLenient);
    if (!tx) return fail(kTxCreateFailedMessageId);
    pending->sign_only = data.sign_only;
    pending->gas_limit = Uint256ValueToHex(tx->gas_limit());
    pending->tx = std::make_unique<EthTransaction>(std::move(*tx));
    pending->callback = std::move(callback);
    // Zero counts as not given: the price is fetched first, and ContinueAddWithGasPrice then makes
    // the same gas limit decision as the code below.
    if (pending->tx->gas_price().IsZero()) {
      // Copied out first because the order in which call arguments are evaluated is not fixed: the
      // pending object may already have been moved away when another argument would read from it.
      // The same copy is made before the other calls that hand the object over.
      const std::string chain = pending->chain_id;
      json_rpc_service_->GetGasPrice(
          chain, base::BindOnce(&EthTxManager::ContinueAddWithGasPrice,
                                weak_factory_.GetWeakPtr(), std::move(pending)));
      return;
    }
    if (!pending->tx->gas_limit().IsZero()) {
      const std::string gas_limit = pending->gas_limit;
      FinishAddUnapprovedTransaction(std::move(pending), gas_limit, ProviderError::kSuccess, "");
    } else {
      EstimateGasAndFinish(std::move(pending));
    }
    return;
  }

  // The union can hold data of other coins, which this manager does not handle.
  if (!tx_data->is_eth_tx_data_1559()) return fail(kWalletInternalErrorMessageId);
  mojom::TxData1559& data = *tx_data->get_eth_tx_data_1559();
  // The nested base data is a nullable pointer, and the checks that follow read through it.
  if (!data.base_data) return fail(kTxCreateFailedMessageId);
  if (std::optional<int> message = ValidateTxData(*data.base_data)) return fail(*message);
  // A gas price and a maximum fee are two different pricing schemes, so a request naming both is
  // refused rather than one being chosen silently.
  if (!data.base_data->gas_price.empty() && !data.max_fee_per_gas.empty()) {
    return fail(kTxGasPriceWithMaxFeeMessageId);
  }
  if (!IsEmptyOrHex(data.chain_id)) return fail(kTxInvalidChainIdMessageId);
  if (!IsEmptyOrHex(data.max_priority_fee_per_gas)) return fail(kTxInvalidMaxPriorityFeeMessageId);
  if (!IsEmptyOrHex(data.max_fee_per_gas)) return fail(kTxInvalidMaxFeeMessageId);
  pending->sign_only = data.base_data->sign_only;
  // Kept as the request's own text, so that an empty string still shows that no limit was given
  // and leads to an estimate.
  pending->gas_limit = data.base_data->gas_limit;
  std::optional<Eip1559Transaction> tx =
      Eip1559Transaction::FromTxData(data, TxDataParsing::kLenient);
  if (!tx) return fail(kTxCreateFailedMessageId);
  // The fees are taken as a pair. If either is zero, both are replaced by the average suggestion:
  // a request with a maximum fee of 50 and no priority fee does not keep its 50.
  const bool has_fees = !tx->max_priority_fee_per_gas().IsZero() && !tx->max_fee_per_gas().IsZero();
  pending->tx = std::make_unique<Eip1559Transaction>(std::move(*tx));
  pending->callback = std::move(callback);
  if (has_fees) {
    // The null estimation says that no lookup was made. With both fees non-zero, the next step
    // then leaves them alone and goes on to the gas limit.
    ContinueAddWithFees(std::move(pending), nullptr);
    return;
  }
  const std::string chain = pending->chain_id;
  GetFeeSuggestions(chain, base::BindOnce(&EthTxManager::ContinueAddWithFees,
                                             weak_factory_.GetWeakPtr(), std::move(pending)));
}

// Second step of a legacy add whose price was open. A reply that does not parse counts as a
// failure just like an error code, and in both cases the add ends with nothing stored.
void EthTxManager::ContinueAddWithGasPrice(std::unique_ptr<PendingAdd> pending,
                                           const std::string& gas_price, ProviderError error,
                                           const std::string& message) {
  std::optional<Uint256> price = HexValueToUint256(gas_price);
  if (error != ProviderError::kSuccess || !price) {
    std::move(pending->callback).Run(false, "", GetWalletErrorMessage(kTxGasPriceFailedMessageId));
    return;
  }
  pending->tx->set_gas_price(*price);
  if (!pending->tx->gas_limit().IsZero()) {
    const std::string gas_limit = pending->gas_limit;
    FinishAddUnapprovedTransaction(std::move(pending), gas_limit, ProviderError::kSuccess, "");
  } else {
    EstimateGasAndFinish(std::move(pending));
  }
}

// Reached either directly with complete fees and a null estimation, or as the reply to
// GetFeeSuggestions. A failed lookup also delivers null, but then at least one fee is still zero,
// which is what leads into the conversion and its error exit.
void EthTxManager::ContinueAddWithFees(std::unique_ptr<PendingAdd> pending,
                                       mojom::GasEstimation1559Ptr estimation) {
  // Valid because the callers store an Eip1559Transaction in the pending object before coming
  // here.
  auto* tx = static_cast<Eip1559Transaction*>(pending->tx.get());
  if (estimation || tx->max_priority_fee_per_gas().IsZero() || tx->max_fee_per_gas().IsZero()) {
    std::optional<Eip1559Transaction::GasEstimation> converted =
        GasEstimationFromMojom(estimation);
    if (!converted) {
      std::move(pending->callback)
          .Run(false, "", GetWalletErrorMessage(kTxFeeEstimationFailedMessageId));
      return;
    }
    tx->set_gas_estimation(*converted);
    tx->set_max_priority_fee_per_gas(converted->avg_max_priority_fee_per_gas);
    tx->set_max_fee_per_gas(converted->avg_max_fee_per_gas);
  }
  if (!pending->gas_limit.empty()) {
    const std::string gas_limit = pending->gas_limit;
    FinishAddUnapprovedTransaction(std::move(pending), gas_limit, ProviderError::kSuccess, "");
  } else {
    EstimateGasAndFinish(std::move(pending));
  }
}

// Asks the node for a gas limit and names FinishAddUnapprovedTransaction as the reply handler.
// That method therefore has the signature of this reply, and callers that already know the limit
// pass it as a successful one.
void EthTxManager::EstimateGasAndFinish(std::unique_ptr<PendingAdd> pending) {
  const std::string chain_id = pending->chain_id;
  const std::string from = pending->from->address;
  // An absent recipient is passed as an empty string, which is how the creation of a contract is
  // told apart from a call to an address.
  const std::string to = pending->tx->to().IsEmpty() ? "" : pending->tx->to().ToHex();
  const std::string value = Uint256ValueToHex(pending->tx->value());
  const std::string data = "0x" + HexEncodeLower(pending->tx->data());
  json_rpc_service_->GetEstimateGas(
      chain_id, from, to, "", "", value, data,
      base::BindOnce(&EthTxManager::FinishAddUnapprovedTransaction, weak_factory_.GetWeakPtr(),
                     std::move(pending)));
}

// Common last step of adds, speed-ups, cancels and retries; it turns the pending object into a
// stored, unapproved record. Nothing is signed or sent here.
void EthTxManager::FinishAddUnapprovedTransaction(std::unique_ptr<PendingAdd> pending,
                                                  const std::string& gas_limit,
                                                  ProviderError error,
                                                  const std::string& message) {
  std::optional<Uint256> limit;
  if (error == ProviderError::kSuccess) limit = HexValueToUint256(gas_limit);
  // A failed or unreadable estimate does not end the add; a default chosen from the call data
  // takes its place. This has to come before the record is built, because the transaction is moved
  // out of the pending object there.
  pending->tx->set_gas_limit(limit ? *limit : DefaultGasLimit(pending->tx->data()));
  EthTxMeta meta(pending->from, std::move(pending->tx));
  // A new id each time, so a speed-up, cancel or retry stands beside the record it came from and
  // does not overwrite it.
  meta.set_id(TxMeta::MakeTransactionId());
  meta.set_origin(pending->origin);
  meta.set_created_time(base::Time::Now());
  meta.set_status(TransactionStatus::kUnapproved);
  meta.set_sign_only(pending->sign_only);
  meta.set_chain_id(pending->chain_id);
  // The caller learns the id only after the record is stored, so an id it receives can be looked
  // up at once.
  if (!tx_state_manager_->AddOrUpdateTx(meta)) {
    std::move(pending->callback)
        .Run(false, "", GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  std::move(pending->callback).Run(true, meta.id(), "");
}

// Starts the approval of an unapproved record. It only settles which nonce to use; signing,
// storing and sending follow in OnGetNextNonce, which repeats the lookup and the status check
// because time may pass in between.
void EthTxManager::ApproveTransaction(const std::string& tx_meta_id,
                                      ApproveTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    LOG(ERROR) << "No transaction found";
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kResourceNotFound),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // A rejected, sent or already approved record is never signed again.
  if (meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInvalidParams),
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  // A nonce already on the record wins over the tracker. It may have been set by the user or
  // copied with a transaction that is being replaced, and asking for a new one would turn a
  // replacement into an additional transaction.
  if (meta->tx()->nonce()) {
    OnGetNextNonce(tx_meta_id, std::move(callback), true, *meta->tx()->nonce());
    return;
  }
  // The id is bound, not the loaded record, so that the reply works on the record as it is then.
  nonce_tracker_->GetNextNonce(meta->chain_id(), meta->from(),
                               base::BindOnce(&EthTxManager::OnGetNextNonce,
                                              weak_factory_.GetWeakPtr(), tx_meta_id,
                                              std::move(callback)));
}

void EthTxManager::OnGetNextNonce(std::string tx_meta_id, ApproveTransactionCallback callback,
                                  bool success, Uint256 nonce) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kResourceNotFound),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // A second approval that waited for its nonce while the first went on (or
  // a rejection meanwhile): never signed and sent twice.
  if (meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInvalidParams),
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  if (!success) {
    // The error state is final for this record as far as approval goes, since approving requires
    // the unapproved status. Contrast the chain id and signing failures below, which return
    // without storing anything.
    meta->set_status(TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
    LOG(ERROR) << "GetNextNonce failed";
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNonceFailedMessageId));
    return;
  }
  const std::optional<Uint256> chain_id = HexValueToUint256(meta->chain_id());
  if (!chain_id) {
    LOG(ERROR) << "Could not convert chain ID";
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInternalError),
                            GetWalletErrorMessage(kTxChainIdConversionFailedMessageId));
    return;
  }
  // The nonce is part of what is signed, so it has to be set before the keyring is called. It
  // changes only the loaded record for now and reaches storage together with the approved status.
  meta->tx()->set_nonce(nonce);
  keyring_service_->SignTransactionByDefaultKeyring(*meta->from(), meta->tx(), *chain_id);
  // Unsigned (the wallet locked, the account gone): the stored record stays
  // unapproved, so the user can approve it again once signing can work.
  if (!meta->tx()->IsSigned()) {
    LOG(ERROR) << "Transaction must be signed first";
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotSignedMessageId));
    return;
  }
  // Stored before anything goes to the network. A second approval that arrives while the send is
  // under way then finds a status other than unapproved and is turned away.
  meta->set_status(TransactionStatus::kApproved);
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInternalError),
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // A sign-only transaction ends here without being sent. As no node returns a hash for it, the
  // hash is computed from the signed transaction. The signed status also keeps its chain among
  // those that a full refresh visits.
  if (meta->sign_only()) {
    meta->set_status(TransactionStatus::kSigned);
    meta->set_tx_hash(meta->tx()->GetTransactionHash());
    if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
      std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInternalError),
                              GetWalletErrorMessage(kWalletInternalErrorMessageId));
      return;
    }
    const std::string chain = meta->chain_id();
    std::move(callback).Run(true, ProviderErrorOf(ProviderError::kSuccess), "");
    UpdatePendingTransactions(chain);
    return;
  }
  SendSigned(std::move(meta), std::move(callback));
}

// Shared by local and hardware signing. It expects a record that is signed and already stored as
// approved, and it lets go of that record on return: the reply gets only the chain and record ids.
void EthTxManager::SendSigned(std::unique_ptr<EthTxMeta> meta,
                              ApproveTransactionCallback callback) {
  json_rpc_service_->SendRawTransaction(
      meta->chain_id(), meta->tx()->GetSignedTransaction(),
      base::BindOnce(&EthTxManager::OnSendRawTransaction, weak_factory_.GetWeakPtr(),
                     meta->chain_id(), meta->id(), std::move(callback)));
}

// Records the outcome of the send. Success stores the node's hash and the submission time and
// moves the record to submitted; an error code moves it to the error status, and the node's
// message goes to the caller.
void EthTxManager::OnSendRawTransaction(std::string chain_id, std::string tx_meta_id,
                                        ApproveTransactionCallback callback,
                                        const std::string& tx_hash, ProviderError error,
                                        const std::string& message) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kResourceNotFound),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Only the success code is success: an error without a message is still
  // an error.
  const bool sent = error == ProviderError::kSuccess;
  if (sent) {
    meta->set_status(TransactionStatus::kSubmitted);
    meta->set_submitted_time(base::Time::Now());
    meta->set_tx_hash(tx_hash);
  } else {
    meta->set_status(TransactionStatus::kError);
  }
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, ProviderErrorOf(ProviderError::kInternalError),
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // Runs after the record is stored, because the refresh works from stored records and would
  // otherwise miss this one.
  if (sent) UpdatePendingTransactions(chain_id);
  std::move(callback).Run(sent, ProviderErrorOf(error), sent ? "" : message);
}

// Refreshes one chain, or without a chain id each chain that has a submitted or signed record. The
// tracker adds to one shared set of chain ids, which is then handed over together with the
// original argument, so that a refresh of one chain can be told from a full one.
void EthTxManager::UpdatePendingTransactions(const std::optional<std::string>& chain_id) {
  std::set<std::string> pending_chain_ids;
  if (chain_id) {
    pending_tx_tracker_->UpdatePendingTransactions(*chain_id, &pending_chain_ids);
  } else {
    // A set, so that a chain is refreshed once however many records it has: two submitted and one
    // signed record on the same chain lead to a single update.
    std::set<std::string> chains;
    for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
             std::nullopt, TransactionStatus::kSubmitted, std::nullopt)) {
      chains.insert(record->chain_id());
    }
    for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
             std::nullopt, TransactionStatus::kSigned, std::nullopt)) {
      chains.insert(record->chain_id());
    }
    for (const std::string& chain : chains) {
      pending_tx_tracker_->UpdatePendingTransactions(chain, &pending_chain_ids);
    }
  }
  TrackChainsAfterRefresh(chain_id, std::move(pending_chain_ids));
}

// A new block is the moment when a waiting transaction may have been included, so it triggers a
// refresh of that chain alone. The block number itself is not needed.
void EthTxManager::OnBlockNumberChanged(const std::string& chain_id, const Uint256& block) {
  UpdatePendingTransactions(chain_id);
}

void EthTxManager::Reset() {
  TxManager::Reset();
  pending_tx_tracker_->Reset();
}

// Obtains slow, average and fast fees for a chain. The callback receives null when no suggestion
// can be made, and both adding and speeding up rely on that to detect failure.
void EthTxManager::GetFeeSuggestions(const std::string& chain_id,
                                        FeeSuggestionsCallback callback) {
  json_rpc_service_->GetFeeHistory(
      chain_id, base::BindOnce(&EthTxManager::OnFeeHistory, weak_factory_.GetWeakPtr(),
                               chain_id, std::move(callback)));
}

void EthTxManager::OnFeeHistory(std::string chain_id, FeeSuggestionsCallback callback,
                                const std::vector<std::string>& base_fee_per_gas,
                                const std::vector<double>& gas_used_ratio,
                                const std::string& oldest_block,
                                const std::vector<std::vector<std::string>>& reward,
                                ProviderError error, const std::string& message) {
  // A node without the fee history method still may report a base fee, so this one error leads to
  // a simpler estimate. Other errors end in a null suggestion.
  if (error == ProviderError::kMethodNotFound) {
    json_rpc_service_->GetBaseFeePerGas(
        chain_id, base::BindOnce(&EthTxManager::OnBaseFeeForEstimation,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
    return;
  }
  std::optional<Eip1559FeeSuggestion> suggestion;
  if (error == ProviderError::kSuccess) suggestion = SuggestEip1559Fees(base_fee_per_gas, reward);
  if (!suggestion) {
    std::move(callback).Run(nullptr);
    return;
  }
  Eip1559Transaction::GasEstimation estimation;
  estimation.slow_max_priority_fee_per_gas = suggestion->low;
  estimation.avg_max_priority_fee_per_gas = suggestion->avg;
  estimation.fast_max_priority_fee_per_gas = suggestion->high;
  // A maximum fee has to cover the base fee and the tip together. With a base fee of 100 and an
  // average tip of 2, the average maximum is 102.
  estimation.slow_max_fee_per_gas = suggestion->low + suggestion->base_fee;
  estimation.avg_max_fee_per_gas = suggestion->avg + suggestion->base_fee;
  estimation.fast_max_fee_per_gas = suggestion->high + suggestion->base_fee;
  estimation.base_fee_per_gas = suggestion->base_fee;
  std::move(callback).Run(GasEstimationToMojom(estimation));
}

// Fallback for nodes without fee history. There are no past tips to choose from, so the three
// speeds share one maximum fee, the padded base fee, and the priority fees are not set.
void EthTxManager::OnBaseFeeForEstimation(FeeSuggestionsCallback callback,
                                          const std::string& base_fee, ProviderError error,
                                          const std::string& message) {
  std::optional<Uint256> value;
  if (error == ProviderError::kSuccess) value = HexValueToUint256(base_fee);
  std::optional<Uint256> padded;
  // Padding can fail as well, which leaves the value empty and is reported as null just like a
  // failed request.
  if (value) padded = PadBaseFee(*value);
  if (!padded) {
    std::move(callback).Run(nullptr);
    return;
  }
  Eip1559Transaction::GasEstimation estimation;
  estimation.slow_max_fee_per_gas = *padded;
  estimation.avg_max_fee_per_gas = *padded;
  estimation.fast_max_fee_per_gas = *padded;
  estimation.base_fee_per_gas = *padded;
  std::move(callback).Run(GasEstimationToMojom(estimation));
}

// Builds a competing transaction for one that was submitted but has not left that status. The new
// record waits for its own approval, and the original is not changed here.
void EthTxManager::SpeedUpOrCancelTransaction(const std::string& tx_meta_id, bool cancel,
                                              SpeedUpOrCancelTransactionCallback callback) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta || meta->status() != TransactionStatus::kSubmitted) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  auto pending = std::make_unique<PendingAdd>();
  pending->chain_id = meta->chain_id();
  pending->from = meta->from().Clone();
  pending->origin = meta->origin();
  // The copy brings the nonce along, and this is what makes it a replacement: an account can have
  // only one transaction with a given nonce included, so the higher-paying copy competes with the
  // original.
  pending->tx = CloneTx(*meta->tx());
  pending->callback = std::move(callback);
  // A cancel uses up the nonce without effect: nothing is transferred, the account is its own
  // recipient, and no call data is left.
  if (cancel) {
    pending->tx->set_to(EthAddress::FromHex(meta->from()->address));
    pending->tx->set_value(Uint256());
    pending->tx->set_data({});
  }
  pending->gas_limit = Uint256ValueToHex(pending->tx->gas_limit());
  const std::string chain_id = pending->chain_id;
  // Typed fee transactions raise two fees, the others a single gas price, so each needs a
  // different figure from the network.
  if (pending->tx->type() == 2) {
    GetFeeSuggestions(chain_id, base::BindOnce(&EthTxManager::OnGetFeeSuggestionsForSpeedUp,
                                                  weak_factory_.GetWeakPtr(), std::move(pending)));
    return;
  }
  // A gas-price transaction whose call data cannot be classified is not sped up. A cancel has
  // emptied its data by now, so this looks at the empty data and not at the original call.
  if (!ClassifyCallData(pending->tx->data())) {
    std::move(pending->callback)
        .Run(false, "", GetWalletErrorMessage(kTxUnknownCallDataMessageId));
    return;
  }
  json_rpc_service_->GetGasPrice(
      chain_id, base::BindOnce(&EthTxManager::OnGetGasPriceForSpeedUp, weak_factory_.GetWeakPtr(),
                               std::move(pending)));
}

// Raises both fees independently, each against its own average suggestion. Old fees of 100 and 10
// with suggestions of 90 and 12 give 110 and 12. If the suggestion is missing or either fee cannot
// be raised, no record is created.
void EthTxManager::OnGetFeeSuggestionsForSpeedUp(std::unique_ptr<PendingAdd> pending,
                                             mojom::GasEstimation1559Ptr estimation) {
  // Valid because this reply is requested only for transactions of type 2.
  auto* tx = static_cast<Eip1559Transaction*>(pending->tx.get());
  const std::optional<Eip1559Transaction::GasEstimation> converted =
      GasEstimationFromMojom(estimation);
  std::optional<Uint256> max_fee;
  std::optional<Uint256> priority_fee;
  if (converted) {
    max_fee = BumpFee(tx->max_fee_per_gas(), converted->avg_max_fee_per_gas);
    priority_fee =
        BumpFee(tx->max_priority_fee_per_gas(), converted->avg_max_priority_fee_per_gas);
  }
  if (!max_fee || !priority_fee) {
    std::move(pending->callback)
        .Run(false, "", GetWalletErrorMessage(kTxFeeEstimationFailedMessageId));
    return;
  }
  tx->set_max_fee_per_gas(*max_fee);
  tx->set_max_priority_fee_per_gas(*priority_fee);
  const std::string gas_limit = pending->gas_limit;
  FinishAddUnapprovedTransaction(std::move(pending), gas_limit, ProviderError::kSuccess, "");
}

// The gas-price counterpart of the step above: one fee is raised against the node's current price.
// The two empty optionals let a failed request, an unreadable price and an old price too large to
// raise share one error exit.
void EthTxManager::OnGetGasPriceForSpeedUp(std::unique_ptr<PendingAdd> pending,
                                        const std::string& gas_price, ProviderError error,
                                        const std::string& message) {
  std::optional<Uint256> network_price;
  if (error == ProviderError::kSuccess) network_price = HexValueToUint256(gas_price);
  std::optional<Uint256> price;
  if (network_price) price = BumpFee(pending->tx->gas_price(), *network_price);
  if (!price) {
    std::move(pending->callback).Run(false, "", GetWalletErrorMessage(kTxGasPriceFailedMessageId));
    return;
  }
  pending->tx->set_gas_price(*price);
  const std::string gas_limit = pending->gas_limit;
  FinishAddUnapprovedTransaction(std::move(pending), gas_limit, ProviderError::kSuccess, "");
}

// Stores a copy of an earlier transaction as a new unapproved record. Unlike a speed-up it asks
// the network for nothing: fees and gas limit are taken over as they were. Whether the status
// allows this is decided by the record itself.
void EthTxManager::RetryTransaction(const std::string& tx_meta_id,
                                    RetryTransactionCallback callback) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta || !meta->tx()) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  if (!meta->IsRetriable()) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxRetryRefusedMessageId));
    return;
  }
  auto pending = std::make_unique<PendingAdd>();
  pending->chain_id = meta->chain_id();
  pending->from = meta->from().Clone();
  pending->origin = meta->origin();
  pending->tx = CloneTx(*meta->tx());
  pending->gas_limit = Uint256ValueToHex(pending->tx->gas_limit());
  pending->callback = std::move(callback);
  const std::string gas_limit = pending->gas_limit;
  FinishAddUnapprovedTransaction(std::move(pending), gas_limit, ProviderError::kSuccess, "");
}

// Second hardware step: returns the bytes the device has to sign, unhashed. The nonce has to be on
// the stored record by now, because ProcessHardwareSignature later rebuilds the message from that
// record. An edit made between the two steps changes the message, so the signature no longer leads
// back to the account.
void EthTxManager::GetTransactionMessageToSign(const std::string& tx_meta_id,
                                               GetTransactionMessageToSignCallback callback) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    VLOG(1) << "GetTransactionMessageToSign" << "No transaction found with id:" << tx_meta_id;
    std::move(callback).Run(nullptr);
    return;
  }
  const std::optional<Uint256> chain_id = HexValueToUint256(meta->chain_id());
  std::optional<std::vector<uint8_t>> message;
  if (chain_id) message = meta->tx()->GetMessageToSign(*chain_id, MessageForm::kUnhashed);
  if (!message) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(mojom::MessageToSignUnion::NewMessageStr(ToHex(*message)));
}

// First hardware step, run before the message is requested. It picks the nonce as
// ApproveTransaction does, keeping one that is already set, but does not sign and returns the
// value as hex.
void EthTxManager::GetNextNonceForHardware(const std::string& tx_meta_id,
                                                  GetNonceForHardwareCallback callback) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    LOG(ERROR) << "No transaction found";
    std::move(callback).Run(std::nullopt);
    return;
  }
  if (meta->tx()->nonce()) {
    OnGetNextNonceForHardware(tx_meta_id, std::move(callback), true, *meta->tx()->nonce());
    return;
  }
  nonce_tracker_->GetNextNonce(
      meta->chain_id(), meta->from(),
      base::BindOnce(&EthTxManager::OnGetNextNonceForHardware, weak_factory_.GetWeakPtr(),
                     tx_meta_id, std::move(callback)));
}

void EthTxManager::OnGetNextNonceForHardware(std::string tx_meta_id,
                                             GetNonceForHardwareCallback callback, bool success,
                                             Uint256 nonce) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  if (!success) {
    meta->set_status(TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
    VLOG(1) << "OnGetNextNonceForHardware" << "GetNextNonce failed for tx with meta:"
            << tx_meta_id;
    std::move(callback).Run(std::nullopt);
    return;
  }
  // Stored at once, unlike in OnGetNextNonce, since the message and signature steps each load the
  // record anew and have to see this nonce. The value is handed out only if the store succeeds.
  meta->tx()->set_nonce(nonce);
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::move(callback).Run(Uint256ValueToHex(nonce));
}

// Last hardware step: attaches the device's signature, checks that it belongs to the record's
// account, stores the record as approved and sends it. The status check keeps a record from being
// sent again by a repeated call.
void EthTxManager::ProcessHardwareSignature(const std::string& tx_meta_id, const std::string& v,
                                            const std::string& r, const std::string& s,
                                            ProcessHardwareSignatureCallback callback) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  if (!meta) {
    VLOG(1) << "ProcessHardwareSignature" << "No transaction found with id" << tx_meta_id;
    std::move(callback).Run(false, ProviderError::kResourceNotFound,
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  if (meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, ProviderError::kInvalidParams,
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  // A signature that does not come from the record's account (the device
  // signed with another of its keys, or a page handed back something else)
  // would send from another account, or be refused by the node only after
  // the record showed as approved.
  const std::optional<Uint256> chain_id = HexValueToUint256(meta->chain_id());
  std::optional<std::string> signer;
  // Recovery reads the signature from the transaction, so it has to be set first. An unreadable
  // chain id or signature part leaves the signer empty and falls into the same refusal as a wrong
  // account.
  if (chain_id && meta->tx()->SetSignatureFromHex(v, r, s)) {
    signer = RecoverSenderAddress(*meta->tx(), *chain_id);
  }
  // The recovered address has mixed-case checksum letters, while the record may hold the same
  // address in another case, so letter case is ignored.
  if (!signer || !base::EqualsCaseInsensitiveASCII(*signer, meta->from()->address)) {
    VLOG(1) << "ProcessHardwareSignature"
            << "Could not initialize a transaction with v,r,s for id:" << tx_meta_id;
    // A refused signature puts the record into the error status, so another attempt needs a new
    // record.
    meta->set_status(TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
    std::move(callback).Run(false, ProviderError::kInternalError,
                            GetWalletErrorMessage(kTxHardwareSignatureFailedMessageId));
    return;
  }
  meta->set_status(TransactionStatus::kApproved);
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, ProviderError::kInternalError,
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  SendSigned(std::move(meta),
             base::BindOnce(
                 [](ProcessHardwareSignatureCallback callback, bool success,
                    mojom::ProviderErrorUnionPtr error, const std::string& message) {
                   // Adapts the shared send path to this callback, which takes a plain provider
                   // error. The send path wraps its codes with ProviderErrorOf, so the union holds
                   // that alternative whenever it is opened here.
                   std::move(callback).Run(success, error->get_provider_error(), message);
                 },
                 std::move(callback)));
}

void EthTxManager::NotifyUnapprovedTransactionUpdated(const EthTxMeta& meta) {
  tx_service_->OnUnapprovedTransactionUpdated(meta.ToTransactionInfo());
}

// Common frame of the setters below: load, check, edit, store, then notify.
void EthTxManager::EditUnapproved(const std::string& tx_meta_id,
                                  base::OnceCallback<bool(EthTransaction&)> edit,
                                  SuccessCallback callback) {
  std::unique_ptr<EthTxMeta> meta = eth_state_manager().GetEthTx(tx_meta_id);
  // The order of the conditions matters, as evaluation stops at the first failure. The edit runs
  // only on an unapproved record, and its changes are stored only when it returns true, so a
  // refused edit leaves the stored record as it was.
  if (!meta || meta->status() != TransactionStatus::kUnapproved ||
      !std::move(edit).Run(*meta->tx()) || !tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false);
    return;
  }
  NotifyUnapprovedTransactionUpdated(*meta);
  std::move(callback).Run(true);
}

void EthTxManager::SetGasPriceAndGasLimit(const std::string& tx_meta_id,
                                                               const std::string& gas_price,
                                                               const std::string& gas_limit,
                                                               SuccessCallback callback) {
  // Both values are required; an empty one does not mean that the old value is kept.
  if (gas_price.empty() || gas_limit.empty()) {
    std::move(callback).Run(false);
    return;
  }
  // base::BindOnce accepts only lambdas without captures, so the texts travel as bound arguments.
  // They are both parsed before either is set.
  EditUnapproved(tx_meta_id, base::BindOnce([](std::string gas_price, std::string gas_limit,
                                               EthTransaction& tx) {
                   const std::optional<Uint256> price = HexValueToUint256(gas_price);
                   const std::optional<Uint256> limit = HexValueToUint256(gas_limit);
                   if (!price || !limit) return false;
                   tx.set_gas_price(*price);
                   tx.set_gas_limit(*limit);
                   return true;
                 }, gas_price, gas_limit),
                 std::move(callback));
}

void EthTxManager::SetMaxFeesAndGasLimit(
    const std::string& tx_meta_id, const std::string& max_priority_fee_per_gas,
    const std::string& max_fee_per_gas, const std::string& gas_limit, SuccessCallback callback) {
  if (max_priority_fee_per_gas.empty() || max_fee_per_gas.empty() || gas_limit.empty()) {
    std::move(callback).Run(false);
    return;
  }
  EditUnapproved(
      tx_meta_id,
      base::BindOnce(
          [](std::string priority_fee, std::string max_fee, std::string gas_limit,
             EthTransaction& tx) {
            // Has to come before the cast below, which is valid only for an EIP-1559 transaction.
            // For other types the edit is refused and the callback gets false.
            if (tx.type() != 2) return false;
            const std::optional<Uint256> priority = HexValueToUint256(priority_fee);
            const std::optional<Uint256> max = HexValueToUint256(max_fee);
            const std::optional<Uint256> limit = HexValueToUint256(gas_limit);
            if (!priority || !max || !limit) return false;
            auto& tx1559 = static_cast<Eip1559Transaction&>(tx);
            tx1559.set_max_priority_fee_per_gas(*priority);
            tx1559.set_max_fee_per_gas(*max);
            tx1559.set_gas_limit(*limit);
            return true;
          },
          max_priority_fee_per_gas, max_fee_per_gas, gas_limit),
      std::move(callback));
}

// Replaces the call data alone. The gas limit is not estimated again, so a caller whose new data
// needs more gas has to set the limit too.
void EthTxManager::SetUnapprovedTxData(const std::string& tx_meta_id,
                                                   const std::vector<uint8_t>& data,
                                                   SuccessCallback callback) {
  EditUnapproved(tx_meta_id, base::BindOnce([](std::vector<uint8_t> data, EthTransaction& tx) {
                   tx.set_data(std::move(data));
                   return true;
                 }, data),
                 std::move(callback));
}

void EthTxManager::SetUnapprovedTxNonce(const std::string& tx_meta_id,
                                                    const std::string& nonce,
                                                    SuccessCallback callback) {
  EditUnapproved(tx_meta_id, base::BindOnce([](std::string nonce, EthTransaction& tx) {
                   // Empty text clears the nonce, so approval asks the nonce tracker for one. A
                   // text of 0x5 instead fixes the nonce at 5, and approval uses it without
                   // asking.
                   if (nonce.empty()) {
                     tx.set_nonce(std::nullopt);
                     return true;
                   }
                   const std::optional<Uint256> value = HexValueToUint256(nonce);
                   if (!value) return false;
                   tx.set_nonce(*value);
                   return true;
                 }, nonce),
                 std::move(callback));
}

namespace {

// The ERC-20 call of `build` to `address` (refused when sanctioned) for
// `amount`.
void MakeErc20Data(const std::string& address, const std::string& amount,
                   std::optional<std::string> (*build)(std::string_view, const Uint256&),
                   EthTxManager::MakeDataCallback callback) {
  // Checked before any data is built, and for approvals as well as transfers: the address is the
  // recipient in one case and the spender in the other.
  if (BlockchainRegistry::GetInstance()->IsOfacAddress(address)) {
    std::move(callback).Run(false, {});
    return;
  }
  const std::optional<Uint256> value = HexValueToUint256(amount);
  if (!value) {
    LOG(ERROR) << "Could not convert amount";
    std::move(callback).Run(false, {});
    return;
  }
  bool ok = false;
  // The builder may return nothing, which the helper turns into a cleared flag and empty data. The
  // callback therefore runs once with a matching pair whether or not the build worked.
  std::vector<uint8_t> data = HexToBytesOrEmpty(build(address, *value), &ok);
  if (!ok) LOG(ERROR) << "Could not make transfer data";
  std::move(callback).Run(ok, data);
}

}  // namespace

void EthTxManager::MakeERC20TransferData(const std::string& to_address,
                                         const std::string& amount, MakeDataCallback callback) {
  MakeErc20Data(to_address, amount, &BuildErc20TransferCallData, std::move(callback));
}

void EthTxManager::MakeERC20ApproveData(const std::string& spender_address,
                                        const std::string& amount, MakeDataCallback callback) {
  MakeErc20Data(spender_address, amount, &BuildErc20ApproveCallData, std::move(callback));
}

// Checks the recipient and the token id, then asks the contract which interface it supports. The
// answer decides the kind of transfer, so the data is built only in the reply.
void EthTxManager::MakeERC721TransferFromData(const std::string& from, const std::string& to,
                                              const std::string& token_id,
                                              const std::string& contract_address,
                                              MakeDataCallback callback) {
  if (BlockchainRegistry::GetInstance()->IsOfacAddress(to)) {
    std::move(callback).Run(false, {});
    return;
  }
  // Parsed before the network request, so a bad id is reported at once and the reply receives a
  // ready number.
  const std::optional<Uint256> id = HexValueToUint256(token_id);
  if (!id) {
    VLOG(1) << "MakeERC721TransferFromData: Could not convert token_id";
    std::move(callback).Run(false, {});
    return;
  }
  // The contract is looked up on the wallet's currently selected Ethereum chain, as the caller
  // passes no chain id.
  json_rpc_service_->GetSupportsInterface(
      contract_address, kERC721InterfaceId,
      GetCurrentChainId(prefs_, mojom::CoinType::kEth, std::nullopt),
      base::BindOnce(&EthTxManager::ContinueMakeERC721TransferFromData,
                     weak_factory_.GetWeakPtr(), from, to, *id, std::move(callback)));
}

// Builds safeTransferFrom when the contract reports the interface and transferFrom otherwise. The
// safe form makes a receiving contract confirm that it accepts the token, and the transfer fails
// if it does not.
void EthTxManager::ContinueMakeERC721TransferFromData(std::string from, std::string to,
                                                      Uint256 token_id,
                                                      MakeDataCallback callback, bool supported,
                                                      ProviderError error,
                                                      const std::string& message) {
  bool ok = false;
  std::vector<uint8_t> data = HexToBytesOrEmpty(
      BuildErc721TransferFromCallData(from, to, token_id,
                                      supported ? Erc721Transfer::kSafe : Erc721Transfer::kUnsafe),
      &ok);
  if (!ok) {
    VLOG(1) << "ContinueMakeERC721TransferFromData: Could not make transferFrom/safeTransferFrom "
               "data";
  }
  std::move(callback).Run(ok, data);
}

// Needs no question to the contract, as only one form of transfer is built, so the callback runs
// before this method returns.
void EthTxManager::MakeERC1155TransferFromData(const std::string& from, const std::string& to,
                                               const std::string& token_id,
                                               const std::string& value,
                                               MakeDataCallback callback) {
  if (BlockchainRegistry::GetInstance()->IsOfacAddress(to)) {
    std::move(callback).Run(false, {});
    return;
  }
  const std::optional<Uint256> id = HexValueToUint256(token_id);
  if (!id) {
    VLOG(1) << "MakeERC1155TransferFromData: Could not convert token_id";
    std::move(callback).Run(false, {});
    return;
  }
  const std::optional<Uint256> amount = HexValueToUint256(value);
  // An amount of zero is refused like an unreadable one, since such a transfer would move nothing.
  if (!amount || amount->IsZero()) {
    VLOG(1) << "MakeERC1155TransferFromData: Could not convert value";
    std::move(callback).Run(false, {});
    return;
  }
  bool ok = false;
  std::vector<uint8_t> data =
      HexToBytesOrEmpty(BuildErc1155SafeTransferFromCallData(from, to, *id, *amount), &ok);
  if (!ok) VLOG(1) << "MakeERC1155TransferFromData: Could not make safeTransferFrom data";
  std::move(callback).Run(ok, data);
}

// The call data names only the receiving address. An amount is not part of it and has to be given
// with the transaction itself.
void EthTxManager::MakeFilForwarderTransferData(const FilAddress& to_address,
                                                MakeDataCallback callback) {
  std::optional<std::vector<uint8_t>> data;
  // An empty address is kept from the builder and ends in the same failure as a build that returns
  // nothing.
  if (!to_address.IsEmpty()) data = BuildForwardCallData(to_address);
  if (!data) {
    LOG(ERROR) << "Could not make transfer data";
    std::move(callback).Run(false, {});
    return;
  }
  std::move(callback).Run(true, *data);
}

}  // namespace talvex_wallet
