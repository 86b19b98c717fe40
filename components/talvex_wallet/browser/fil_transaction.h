// A Filecoin message that sends FIL: its stored value form, the message a
// sender signs and the signed message the node's message pool takes.
// 64-bit numbers travel as decimal texts through the platform's value type
// and become JSON numbers only in the written texts.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TRANSACTION_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/values.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "mojo/public/cpp/bindings/struct_ptr.h"

namespace zelko_wallet::mojom {
class FilTxData;
using FilTxDataPtr = ::mojo::StructPtr<FilTxData>;
}  // namespace zelko_wallet::mojom

namespace talvex_wallet {

// Which Filecoin network an Ethereum-form recipient is read for.
enum class FilNetwork { kMainnet, kTestnet };

class FilTransaction {
 public:
  // The method number of an EVM actor's contract invocation, which a
  // transfer to a delegated address calls.
  static constexpr char kInvokeEvmMethod[] = "3844450837";

  FilTransaction();
  FilTransaction(std::optional<uint64_t> nonce, std::string gas_premium,
                 std::string gas_fee_cap, int64_t gas_limit,
                 std::string max_fee, FilAddress to, std::string value);
  FilTransaction(const FilTransaction&);
  FilTransaction& operator=(const FilTransaction&);
  virtual ~FilTransaction();

  // Reads the interface record, whose numbers are decimal texts. A nonce
  // that is empty or no number leaves the nonce unset; a recipient that is
  // no Filecoin address is read as a 0x Ethereum address and becomes the
  // delegated address on `network`. None when the recipient is neither, when
  // an amount holds anything but the digits 0-9 (empty passes) or when the
  // gas limit is neither empty (zero) nor a signed 64-bit number.
  static std::optional<FilTransaction> FromTxData(
      FilNetwork network, const zelko_wallet::mojom::FilTxData& tx_data);
  // The interface record: decimal texts, an empty nonce when unset.
  zelko_wallet::mojom::FilTxDataPtr ToFilTxData() const;

  base::Value::Dict ToValue() const;
  static std::optional<FilTransaction> FromValue(const base::Value::Dict& value);

  base::Value::Dict GetMessageToSignValue(const FilAddress& from) const;
  std::optional<std::string> GetMessageToSign(const FilAddress& from) const;
  // The signed message JSON; none when signing fails.
  std::optional<std::string> GetSignedTransaction(
      const FilAddress& from, std::span<const uint8_t> private_key) const;

  // GasLimit (signed), Nonce and Method (unsigned) below `prefix` become
  // JSON numbers; missing ones are left alone.
  static std::optional<std::string> ConvertMessageFieldsToNumbers(
      std::string_view prefix, std::string_view json);
  static std::optional<base::Value> SignedTxToValue(std::string_view json);

  const std::optional<uint64_t>& nonce() const { return nonce_; }
  void set_nonce(std::optional<uint64_t> nonce) { nonce_ = nonce; }
  const std::string& gas_premium() const { return gas_premium_; }
  const std::string& gas_fee_cap() const { return gas_fee_cap_; }
  int64_t gas_limit() const { return gas_limit_; }
  void set_gas_premium(const std::string& gas_premium) { gas_premium_ = gas_premium; }
  void set_gas_fee_cap(const std::string& gas_fee_cap) { gas_fee_cap_ = gas_fee_cap; }
  void set_gas_limit(int64_t gas_limit) { gas_limit_ = gas_limit; }
  const std::string& max_fee() const { return max_fee_; }
  const FilAddress& to() const { return to_; }
  const std::string& value() const { return value_; }

 private:
  std::optional<uint64_t> nonce_;
  std::string gas_premium_;
  std::string gas_fee_cap_;
  int64_t gas_limit_ = 0;
  std::string max_fee_;
  FilAddress to_;
  std::string value_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TRANSACTION_H_
