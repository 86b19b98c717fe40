// Feeds arbitrary bytes, read as the value store's JSON, to the stored
// Ethereum and Solana record readers: as one record and as a whole store. Nothing may
// crash; a record the reader accepts must give its cross-process form and
// write back a value that reads again to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/talvex_wallet/browser/account_resolver.h"
#include "components/talvex_wallet/browser/eth_tx_meta.h"
#include "components/talvex_wallet/browser/eth_tx_state_manager.h"
#include "components/talvex_wallet/browser/solana_tx_meta.h"
#include "components/talvex_wallet/browser/solana_tx_state_manager.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Every stored account reference names this one account.
class AnyAccountResolver : public AccountResolver {
 public:
  AnyAccountResolver() : AccountResolver(nullptr) {}
  mojom::AccountIdPtr FindAccount(const std::optional<std::string>& unique_key,
                                  const std::optional<std::string>& address) override {
    if (!unique_key && (!address || address->empty())) return nullptr;
    return mojom::AccountId::New(mojom::CoinType::kEth, mojom::KeyringId::kDefault,
                                 mojom::AccountKind::kDerived,
                                 "0x2f015c60e0be116b1f0cd534704db9c92118fb6a", 0, "60_0_0_0");
  }
  bool HasAccount(const mojom::AccountId&) override { return true; }
};

void ReadRecord(EthTxStateManager& state, const base::Value::Dict& value) {
  std::unique_ptr<EthTxMeta> meta = state.ValueToEthTxMeta(value);
  if (!meta) return;
  (void)meta->ToTransactionInfo();
  std::unique_ptr<EthTxMeta> again = state.ValueToEthTxMeta(meta->ToValue());
  CHECK(again) << "a record read back did not read again";
  CHECK(again->ToValue() == meta->ToValue());
}

void ReadSolanaRecord(SolanaTxStateManager& state, const base::Value::Dict& value) {
  std::unique_ptr<TxMeta> meta = state.ValueToTxMeta(value);
  if (!meta) return;
  (void)meta->ToTransactionInfo();
  std::unique_ptr<TxMeta> again = state.ValueToTxMeta(meta->ToValue());
  CHECK(again) << "a Solana record read back did not read again";
  CHECK(again->ToValue() == meta->ToValue());
}

}  // namespace
}  // namespace talvex_wallet

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  static talvex_wallet::AnyAccountResolver resolver;
  static talvex_wallet::EthTxStateManager state(nullptr, nullptr, &resolver);
  std::optional<base::Value> value = base::JSONReader::Read(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value || !value->is_dict()) return 0;
  static talvex_wallet::SolanaTxStateManager solana_state(nullptr, nullptr, &resolver);
  talvex_wallet::ReadRecord(state, value->GetDict());
  talvex_wallet::ReadSolanaRecord(solana_state, value->GetDict());
  // A whole store: every member as a record.
  for (const auto [id, record] : value->GetDict()) {
    if (!record.is_dict()) continue;
    talvex_wallet::ReadRecord(state, record.GetDict());
    talvex_wallet::ReadSolanaRecord(solana_state, record.GetDict());
  }
  return 0;
}
