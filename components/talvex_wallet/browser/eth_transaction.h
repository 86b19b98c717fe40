// An Ethereum transaction of the first, untyped kind (type 0) with EIP-155
// replay protection, and the base of the typed kinds (eip2930_transaction.h,
// eip1559_transaction.h). A plain value object used on the sequence of the
// service that owns it; copies are deep.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TRANSACTION_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/uint256.h"

namespace zelko_wallet::mojom {
class TxData;
}  // namespace zelko_wallet::mojom

namespace talvex_wallet {

enum class MessageForm { kKeccakHashed, kUnhashed };

// How an interface record's numbers are read: kStrict refuses the record for
// any number that does not parse; kLenient reads such a number as zero.
enum class TxDataParsing { kStrict, kLenient };

class EthTransaction {
 public:
  EthTransaction();
  EthTransaction(std::optional<Uint256> nonce, Uint256 gas_price,
                 Uint256 gas_limit, EthAddress to, Uint256 value,
                 std::vector<uint8_t> data);
  EthTransaction(const EthTransaction&);
  EthTransaction& operator=(const EthTransaction&);
  virtual ~EthTransaction();

  // Reads the interface record; its numbers are "0x" hex texts. An empty
  // nonce means none yet. kStrict refuses the record for any number that
  // does not parse (overflow included); kLenient reads such a number as zero
  // (a bad nonce as none). A recipient that is not an address means
  // contract creation in both modes.
  static std::optional<EthTransaction> FromTxData(
      const zelko_wallet::mojom::TxData& tx_data,
      TxDataParsing parsing);
  // Reads the stored value form strictly; none for a missing key, another
  // kind or a text that does not parse.
  static std::optional<EthTransaction> FromValue(const base::Value::Dict& value);

  // The message a signer signs for `chain_id` (0: no EIP-155). None while
  // the nonce is unset.
  virtual std::optional<std::vector<uint8_t>> GetMessageToSign(
      const Uint256& chain_id,
      MessageForm form = MessageForm::kKeccakHashed) const;
  // "0x" hex of the signed serialisation; empty while the nonce is unset.
  virtual std::string GetSignedTransaction() const;
  // "0x" hex of the Keccak-256 digest of the signed serialisation; empty
  // while the nonce is unset.
  virtual std::string GetTransactionHash() const;
  // Stores r, s and v of a 64-byte compact signature with its recovery id.
  // Refuses (logs, changes nothing) a bad length or recovery id.
  [[nodiscard]] virtual bool ProcessSignature(
      std::span<const uint8_t> signature, int recovery_id,
      const Uint256& chain_id);
  // A hardware wallet's v, r and s as "0x" hex texts.
  [[nodiscard]] bool SetSignatureFromHex(std::string_view v,
                                         std::string_view r,
                                         std::string_view s);
  virtual bool IsSigned() const;
  virtual base::Value::Dict ToValue() const;
  // Intrinsic cost of the call data: 4 per zero byte, 16 per other byte.
  virtual Uint256 GetDataFee() const;
  // gas limit x gas price + value (the base fee is not used here).
  virtual Uint256 GetUpfrontCost(const Uint256& block_base_fee = Uint256()) const;

  uint8_t type() const { return type_; }
  const std::optional<Uint256>& nonce() const { return nonce_; }
  const Uint256& gas_price() const { return gas_price_; }
  const Uint256& gas_limit() const { return gas_limit_; }
  const EthAddress& to() const { return to_; }
  const Uint256& value() const { return value_; }
  const std::vector<uint8_t>& data() const { return data_; }
  const Uint256& v() const { return v_; }
  const std::vector<uint8_t>& r() const { return r_; }
  const std::vector<uint8_t>& s() const { return s_; }

  void set_nonce(std::optional<Uint256> nonce) { nonce_ = nonce; }
  void set_gas_price(const Uint256& gas_price) { gas_price_ = gas_price; }
  void set_gas_limit(const Uint256& gas_limit) { gas_limit_ = gas_limit; }
  void set_to(const EthAddress& to) { to_ = to; }
  void set_value(const Uint256& value) { value_ = value; }
  void set_data(std::vector<uint8_t> data) { data_ = std::move(data); }

 protected:
  // Reads the fields of the interface record every kind shares into `tx`.
  static bool ReadTxData(const zelko_wallet::mojom::TxData& tx_data,
                         TxDataParsing parsing, EthTransaction* tx);
  // Reads the keys every kind shares into `tx`.
  static bool ReadBaseValue(const base::Value::Dict& value, EthTransaction* tx);
  // The signed fields as an RLP list.
  virtual base::Value::List Serialize() const;
  // Applies r and s of a checked signature.
  bool CheckAndStoreRS(std::span<const uint8_t> signature, int recovery_id);

  uint8_t type_ = 0;
  std::optional<Uint256> nonce_;
  Uint256 gas_price_;
  Uint256 gas_limit_;
  EthAddress to_;
  Uint256 value_;
  std::vector<uint8_t> data_;
  Uint256 v_;
  std::vector<uint8_t> r_;
  std::vector<uint8_t> s_;
};

// Helpers shared with the typed transactions.
base::Value Uint256ToRlpValue(const Uint256& value);
base::Value BytesToRlpValue(std::span<const uint8_t> bytes);
// A signature's r or s as an RLP integer (leading zero bytes dropped).
base::Value SignatureScalarToRlpValue(std::span<const uint8_t> bytes);
std::optional<Uint256> FindHexUint256(const base::Value::Dict& value,
                                      std::string_view key);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TRANSACTION_H_
