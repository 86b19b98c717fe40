/*
 * Rebuilds Solana transaction records from their stored dictionaries, with ValueToTxMeta filling
 * in and checking a record and GetSolanaTx relying on that to hand a looked-up one out under its
 * concrete type.
 */
#include "components/talvex_wallet/browser/solana_tx_state_manager.h"

#include "components/talvex_wallet/browser/solana_tx_meta.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

SolanaTxStateManager::~SolanaTxStateManager() = default;

mojom::CoinType SolanaTxStateManager::GetCoinType() const { return mojom::CoinType::kSol; }

// The parts are checked in turn, and the first one missing or unreadable drops the whole record,
// so a caller never gets a half-filled one. A record without a sender address is refused too.
std::unique_ptr<TxMeta> SolanaTxStateManager::ValueToTxMeta(const base::Value::Dict& value) {
  auto meta = std::make_unique<SolanaTxMeta>();
  if (!ReadBaseFields(value, *meta) || !meta->from()) return nullptr;
  const base::Value::Dict* tx = value.FindDict("tx");
  if (!tx) return nullptr;
  std::unique_ptr<SolanaTransaction> parsed = SolanaTransaction::FromValue(*tx);
  if (!parsed) return nullptr;
  meta->set_tx(std::move(parsed));
  const base::Value::Dict* status = value.FindDict("signature_status");
  if (!status) return nullptr;
  std::optional<SolanaTxSignatureStatus> signature_status =
      SolanaTxSignatureStatus::FromValue(*status);
  if (!signature_status) return nullptr;
  meta->set_signature_status(*signature_status);
  return meta;
}

// Ownership passes through release() into the new pointer; a null lookup result stays null.
std::unique_ptr<SolanaTxMeta> SolanaTxStateManager::GetSolanaTx(const std::string& id) {
  // This manager only ever makes SolanaTxMeta records.
  return std::unique_ptr<SolanaTxMeta>(static_cast<SolanaTxMeta*>(GetTx(id).release()));
}

}  // namespace talvex_wallet
