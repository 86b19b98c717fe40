/*
 * Converts type 2 transactions to and from the interface record and the stored dictionary, lays
 * out their fields for signing and works out their upfront cost. Both readers let the inherited
 * code fill the common fields first, then add the fee caps and the estimation, and they return
 * nothing instead of a half-read transaction. One table drives all four estimation conversions,
 * which keeps the struct, the dictionary and the record in step. The estimation travels with the
 * transaction but is not among the message fields.
 */
#include "components/talvex_wallet/browser/eip1559_transaction.h"

#include <algorithm>

#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {
namespace {

using zelko_wallet::mojom::GasEstimation1559;
using Estimation = Eip1559Transaction::GasEstimation;

// Keys of the estimation dictionary, with their fields here and in the
// interface record (matched by name).
struct EstimationField {
  // Name in the stored dictionary. Renaming it makes dictionaries written earlier unreadable,
  // because GasEstimationFromValue needs every key.
  const char* key;
  Uint256 Estimation::*field;
  std::string GasEstimation1559::*record_field;
};
// Each row ties one value to its three places. All members in a column share one type, so a
// mixed-up row still compiles and would silently swap two fees. A new row also becomes mandatory
// at once in both readers.
constexpr EstimationField kEstimationFields[] = {
    {"slow_max_priority_fee_per_gas", &Estimation::slow_max_priority_fee_per_gas,
     &GasEstimation1559::slow_max_priority_fee_per_gas},
    {"avg_max_priority_fee_per_gas", &Estimation::avg_max_priority_fee_per_gas,
     &GasEstimation1559::avg_max_priority_fee_per_gas},
    {"fast_max_priority_fee_per_gas", &Estimation::fast_max_priority_fee_per_gas,
     &GasEstimation1559::fast_max_priority_fee_per_gas},
    {"slow_max_fee_per_gas", &Estimation::slow_max_fee_per_gas,
     &GasEstimation1559::slow_max_fee_per_gas},
    {"avg_max_fee_per_gas", &Estimation::avg_max_fee_per_gas,
     &GasEstimation1559::avg_max_fee_per_gas},
    {"fast_max_fee_per_gas", &Estimation::fast_max_fee_per_gas,
     &GasEstimation1559::fast_max_fee_per_gas},
    {"base_fee_per_gas", &Estimation::base_fee_per_gas,
     &GasEstimation1559::base_fee_per_gas},
};

}  // namespace

Eip1559Transaction::Eip1559Transaction() {
  // type_ is inherited, so it cannot go in an initializer list; the body runs after the base
  // constructor and its value is the one that stays.
  type_ = 2;
}
// gas_price is only handed on to the base class: a type 2 message carries the two fee caps in its
// place.
Eip1559Transaction::Eip1559Transaction(
    std::optional<Uint256> nonce, Uint256 gas_price, Uint256 gas_limit,
    EthAddress to, Uint256 value, std::vector<uint8_t> data, Uint256 chain_id,
    Uint256 max_priority_fee_per_gas, Uint256 max_fee_per_gas,
    GasEstimation gas_estimation)
    : Eip2930Transaction(nonce, gas_price, gas_limit, std::move(to), value,
                         std::move(data), chain_id),
      max_priority_fee_per_gas_(max_priority_fee_per_gas),
      max_fee_per_gas_(max_fee_per_gas),
      gas_estimation_(gas_estimation) {
  type_ = 2;
}
Eip1559Transaction::Eip1559Transaction(const Eip1559Transaction&) = default;
Eip1559Transaction& Eip1559Transaction::operator=(const Eip1559Transaction&) =
    default;
Eip1559Transaction::~Eip1559Transaction() = default;

// static
base::Value::Dict Eip1559Transaction::GasEstimationToValue(
    const GasEstimation& estimation) {
  base::Value::Dict dict;
  for (const auto& f : kEstimationFields) {
    // Zero is written out as "0x0" and not left out, so the result always has the full set of keys
    // that GasEstimationFromValue asks for.
    dict.Set(f.key, Uint256ValueToHex(estimation.*f.field));
  }
  return dict;
}

// static
std::optional<Eip1559Transaction::GasEstimation>
Eip1559Transaction::GasEstimationFromValue(const base::Value::Dict& value) {
  GasEstimation estimation;
  for (const auto& f : kEstimationFields) {
    auto parsed = FindHexUint256(value, f.key);
    // One missing or malformed key refuses the whole estimation, so a caller never sees real fees
    // mixed with zeros.
    if (!parsed) return std::nullopt;
    estimation.*f.field = *parsed;
  }
  return estimation;
}

std::optional<Estimation> GasEstimationFromMojom(
    const zelko_wallet::mojom::GasEstimation1559Ptr& estimation) {
  if (!estimation) return std::nullopt;
  Estimation result;
  for (const auto& f : kEstimationFields) {
    // The dot binds tighter than .*, so f.record_field is read first and then applied to the
    // record.
    std::optional<Uint256> parsed = HexValueToUint256((*estimation).*f.record_field);
    if (!parsed) return std::nullopt;
    result.*f.field = *parsed;
  }
  return result;
}

zelko_wallet::mojom::GasEstimation1559Ptr GasEstimationToMojom(
    const Estimation& estimation) {
  auto record = GasEstimation1559::New();
  for (const auto& f : kEstimationFields) {
    (*record).*f.record_field = Uint256ValueToHex(estimation.*f.field);
  }
  return record;
}

// static
std::optional<Eip1559Transaction> Eip1559Transaction::FromTxData(
    zelko_wallet::mojom::TxData1559& tx_data, TxDataParsing parsing) {
  // Decides only what a malformed number does: strict refuses the transaction, lenient reads it as
  // zero. A fee cap of "64" without its prefix is refused strictly and becomes 0, not 100,
  // leniently.
  const bool strict = parsing == TxDataParsing::kStrict;
  // Taken out first, so that the caller's record never keeps it, whatever
  // the outcome.
  zelko_wallet::mojom::GasEstimation1559Ptr estimation =
      std::move(tx_data.gas_estimation);
  tx_data.gas_estimation.reset();
  if (!tx_data.base_data) return std::nullopt;

  std::optional<Uint256> chain_id = HexValueToUint256(tx_data.chain_id);
  if (!chain_id && strict) return std::nullopt;

  Eip1559Transaction tx;
  if (!ReadTxData(*tx_data.base_data, parsing, &tx)) return std::nullopt;
  // Set after ReadTxData has worked on tx, so the chain id of the outer record is the one that
  // stays.
  tx.chain_id_ = chain_id.value_or(Uint256());

  std::optional<Uint256> max_priority =
      HexValueToUint256(tx_data.max_priority_fee_per_gas);
  std::optional<Uint256> max_fee = HexValueToUint256(tx_data.max_fee_per_gas);
  if ((!max_priority || !max_fee) && strict) return std::nullopt;
  tx.max_priority_fee_per_gas_ = max_priority.value_or(Uint256());
  tx.max_fee_per_gas_ = max_fee.value_or(Uint256());

  // Does not look at the parsing mode: the suggestions are not signed, so a bad estimation costs
  // only itself and not the transaction.
  tx.gas_estimation_ = GasEstimationFromMojom(estimation).value_or(Estimation());
  return tx;
}

// static
std::optional<Eip1559Transaction> Eip1559Transaction::FromValue(
    const base::Value::Dict& value) {
  Eip1559Transaction tx;
  if (!ReadAccessListValue(value, &tx)) return std::nullopt;
  auto max_priority = FindHexUint256(value, "max_priority_fee_per_gas");
  auto max_fee = FindHexUint256(value, "max_fee_per_gas");
  // There is no lenient mode for stored dictionaries: both caps must be present and well formed.
  if (!max_priority || !max_fee) return std::nullopt;
  tx.max_priority_fee_per_gas_ = *max_priority;
  tx.max_fee_per_gas_ = *max_fee;
  // A missing estimation (or one of another kind) reads as zero; a present
  // one must be whole.
  if (const base::Value::Dict* estimation = value.FindDict("gas_estimation")) {
    auto parsed = GasEstimationFromValue(*estimation);
    if (!parsed) return std::nullopt;
    tx.gas_estimation_ = *parsed;
  }
  // ReadAccessListValue has written to the same object, so the type is set last and the result is
  // type 2 whatever was read.
  tx.type_ = 2;
  return tx;
}

// The order is fixed by EIP-1559. Moving, adding or dropping an entry changes the bytes that are
// signed, and the network would no longer accept the signature for this sender.
base::Value::List Eip1559Transaction::MessageFields() const {
  base::Value::List list;
  list.Append(Uint256ToRlpValue(chain_id_));
  // An unset nonce gives the same bytes as nonce 0, so the message cannot tell the two apart.
  list.Append(Uint256ToRlpValue(nonce_.value_or(Uint256())));
  list.Append(Uint256ToRlpValue(max_priority_fee_per_gas_));
  list.Append(Uint256ToRlpValue(max_fee_per_gas_));
  list.Append(Uint256ToRlpValue(gas_limit_));
  list.Append(BytesToRlpValue(to_.bytes()));
  list.Append(Uint256ToRlpValue(value_));
  list.Append(BytesToRlpValue(data_));
  list.Append(AccessListToValue(access_list_));
  return list;
}

// Extends the inherited dictionary, and FromValue reads these same keys back. The two fee caps are
// required there, so both methods have to change together.
base::Value::Dict Eip1559Transaction::ToValue() const {
  base::Value::Dict dict = Eip2930Transaction::ToValue();
  dict.Set("max_priority_fee_per_gas",
           Uint256ValueToHex(max_priority_fee_per_gas_));
  dict.Set("max_fee_per_gas", Uint256ValueToHex(max_fee_per_gas_));
  dict.Set("gas_estimation", GasEstimationToValue(gas_estimation_));
  return dict;
}

Uint256 Eip1559Transaction::GetUpfrontCost(
    const Uint256& block_base_fee) const {
  // With a priority fee of 2, a max fee of 100 and a base fee of 99, the tip is min(2, 1) = 1, and
  // 21000 gas costs 21000 x 100 = 2100000 plus the value. The subtraction is unsigned: at base fee
  // 101 it wraps to a huge number and min picks the 2.
  const Uint256 tip =
      std::min(max_priority_fee_per_gas_, max_fee_per_gas_ - block_base_fee);
  return gas_limit_ * (block_base_fee + tip) + value_;
}

}  // namespace talvex_wallet
