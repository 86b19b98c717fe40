// An EIP-1559 fee-market transaction (type 2) with the fee suggestions it
// was built with. A plain value object; copies are deep.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_EIP1559_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_EIP1559_TRANSACTION_H_

#include "components/talvex_wallet/browser/eip2930_transaction.h"
#include "mojo/public/cpp/bindings/struct_ptr.h"

namespace zelko_wallet::mojom {
class GasEstimation1559;
using GasEstimation1559Ptr = ::mojo::StructPtr<GasEstimation1559>;
class TxData1559;
}  // namespace zelko_wallet::mojom

namespace talvex_wallet {

class Eip1559Transaction : public Eip2930Transaction {
 public:
  // Fee suggestions; all zero when none is known.
  struct GasEstimation {
    Uint256 slow_max_priority_fee_per_gas;
    Uint256 avg_max_priority_fee_per_gas;
    Uint256 fast_max_priority_fee_per_gas;
    Uint256 slow_max_fee_per_gas;
    Uint256 avg_max_fee_per_gas;
    Uint256 fast_max_fee_per_gas;
    Uint256 base_fee_per_gas;
    friend bool operator==(const GasEstimation&, const GasEstimation&) = default;
  };

  Eip1559Transaction();
  Eip1559Transaction(std::optional<Uint256> nonce, Uint256 gas_price,
                     Uint256 gas_limit, EthAddress to, Uint256 value,
                     std::vector<uint8_t> data, Uint256 chain_id,
                     Uint256 max_priority_fee_per_gas, Uint256 max_fee_per_gas,
                     GasEstimation gas_estimation);
  Eip1559Transaction(const Eip1559Transaction&);
  Eip1559Transaction& operator=(const Eip1559Transaction&);
  ~Eip1559Transaction() override;

  // Reads the interface record: the chain id, the base record (legacy rules,
  // same parsing), the two fee caps. The record's estimation is
  // taken out of it (it has none afterwards); a missing or malformed one
  // reads as all zero in both modes. None when the base record is missing.
  static std::optional<Eip1559Transaction> FromTxData(
      zelko_wallet::mojom::TxData1559& tx_data,
      TxDataParsing parsing);
  static std::optional<Eip1559Transaction> FromValue(
      const base::Value::Dict& value);
  static base::Value::Dict GasEstimationToValue(const GasEstimation& estimation);
  // None unless all seven keys are "0x" hex texts.
  static std::optional<GasEstimation> GasEstimationFromValue(
      const base::Value::Dict& value);

  base::Value::Dict ToValue() const override;
  // gas limit x (base fee + tip) + value, the tip being the smaller of the
  // priority fee and max fee - base fee.
  Uint256 GetUpfrontCost(const Uint256& block_base_fee) const override;

  const Uint256& max_priority_fee_per_gas() const {
    return max_priority_fee_per_gas_;
  }
  const Uint256& max_fee_per_gas() const { return max_fee_per_gas_; }
  const GasEstimation& gas_estimation() const { return gas_estimation_; }

  void set_max_priority_fee_per_gas(const Uint256& fee) { max_priority_fee_per_gas_ = fee; }
  void set_max_fee_per_gas(const Uint256& fee) { max_fee_per_gas_ = fee; }
  void set_gas_estimation(const GasEstimation& estimation) { gas_estimation_ = estimation; }

 protected:
  base::Value::List MessageFields() const override;

 private:
  Uint256 max_priority_fee_per_gas_;
  Uint256 max_fee_per_gas_;
  GasEstimation gas_estimation_;
};

// The fee suggestions of an interface record; none without a record or when
// one of its seven texts is not a "0x" hex number below 2^256.
std::optional<Eip1559Transaction::GasEstimation> GasEstimationFromMojom(
    const zelko_wallet::mojom::GasEstimation1559Ptr& estimation);
// The interface record of fee suggestions, as "0x" hex texts.
zelko_wallet::mojom::GasEstimation1559Ptr GasEstimationToMojom(
    const Eip1559Transaction::GasEstimation& estimation);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_EIP1559_TRANSACTION_H_
