#include "components/talvex_wallet/browser/eth_tx_state_manager.h"

#include "components/talvex_wallet/browser/eip1559_transaction.h"
#include "components/talvex_wallet/browser/eth_tx_meta.h"

namespace talvex_wallet {

EthTxStateManager::~EthTxStateManager() = default;

zelko_wallet::mojom::CoinType EthTxStateManager::GetCoinType() const {
  return zelko_wallet::mojom::CoinType::kEth;
}

std::unique_ptr<TxMeta> EthTxStateManager::ValueToTxMeta(const base::Value::Dict& value) {
  return ValueToEthTxMeta(value);
}

std::unique_ptr<EthTxMeta> EthTxStateManager::GetEthTx(const std::string& id) {
  std::unique_ptr<TxMeta> meta = GetTx(id);
  // This manager only ever makes EthTxMeta records.
  return std::unique_ptr<EthTxMeta>(static_cast<EthTxMeta*>(meta.release()));
}

std::unique_ptr<EthTxMeta> EthTxStateManager::ValueToEthTxMeta(const base::Value::Dict& value) {
  auto meta = std::make_unique<EthTxMeta>();
  if (!ReadBaseFields(value, *meta)) return nullptr;
  const base::Value::Dict* receipt_value = value.FindDict("tx_receipt");
  if (!receipt_value) return nullptr;
  std::optional<EthTransactionReceipt> receipt = ValueToEthTransactionReceipt(*receipt_value);
  if (!receipt) return nullptr;
  meta->set_tx_receipt(*receipt);
  const base::Value::Dict* tx = value.FindDict("tx");
  if (!tx) return nullptr;
  if (std::optional<bool> sign_only = value.FindBool("sign_only")) {
    meta->set_sign_only(*sign_only);
  }
  // The type is taken whole: a number that only ends in a known type's
  // byte (258 is 0x102) is no transaction of that type.
  const std::optional<int> type = tx->FindInt("type");
  if (!type) return nullptr;
  switch (*type) {
    case 2: {
      std::optional<Eip1559Transaction> parsed = Eip1559Transaction::FromValue(*tx);
      if (!parsed) return nullptr;
      meta->set_tx(std::make_unique<Eip1559Transaction>(std::move(*parsed)));
      return meta;
    }
    case 1: {
      std::optional<Eip2930Transaction> parsed = Eip2930Transaction::FromValue(*tx);
      if (!parsed) return nullptr;
      meta->set_tx(std::make_unique<Eip2930Transaction>(std::move(*parsed)));
      return meta;
    }
    case 0: {
      std::optional<EthTransaction> parsed = EthTransaction::FromValue(*tx);
      if (!parsed) return nullptr;
      meta->set_tx(std::make_unique<EthTransaction>(std::move(*parsed)));
      return meta;
    }
    default:
      // A record of an unknown type is unreadable rather than kept with an
      // empty transaction that approving would sign and send.
      return nullptr;
  }
}

}  // namespace talvex_wallet
