// An EIP-2930 transaction (type 1): its own chain id and an access list.
// The base of the fee-market transaction. A plain value object; copies are
// deep.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_EIP2930_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_EIP2930_TRANSACTION_H_

#include <array>
#include <vector>

#include "components/talvex_wallet/browser/eth_transaction.h"

namespace talvex_wallet {

class Eip2930Transaction : public EthTransaction {
 public:
  struct AccessListItem {
    std::array<uint8_t, 20> address{};
    std::vector<std::array<uint8_t, 32>> storage_keys;
    friend bool operator==(const AccessListItem&,
                           const AccessListItem&) = default;
  };
  using AccessList = std::vector<AccessListItem>;

  Eip2930Transaction();
  Eip2930Transaction(std::optional<Uint256> nonce, Uint256 gas_price,
                     Uint256 gas_limit, EthAddress to, Uint256 value,
                     std::vector<uint8_t> data, Uint256 chain_id);
  Eip2930Transaction(const Eip2930Transaction&);
  Eip2930Transaction& operator=(const Eip2930Transaction&);
  ~Eip2930Transaction() override;

  // The legacy reading of the interface record (same parsing rules), bound
  // to `chain_id`, with an empty access list.
  static std::optional<Eip2930Transaction> FromTxData(
      const zelko_wallet::mojom::TxData& tx_data,
      TxDataParsing parsing,
      const Uint256& chain_id);
  static std::optional<Eip2930Transaction> FromValue(
      const base::Value::Dict& value);
  // The "access_list" value: per item [address bytes, [key bytes...]].
  static base::Value::List AccessListToValue(const AccessList& list);
  // The inverse; none for an entry of another shape or width.
  static std::optional<AccessList> AccessListFromValue(
      const base::Value::List& list);

  // The chain id argument is not used: the transaction carries its own.
  std::optional<std::vector<uint8_t>> GetMessageToSign(
      const Uint256& chain_id = Uint256(),
      MessageForm form = MessageForm::kKeccakHashed) const override;
  std::string GetSignedTransaction() const override;
  std::string GetTransactionHash() const override;
  // v becomes the recovery id itself.
  [[nodiscard]] bool ProcessSignature(std::span<const uint8_t> signature,
                                      int recovery_id,
                                      const Uint256& chain_id = Uint256()) override;
  bool IsSigned() const override;
  base::Value::Dict ToValue() const override;
  // Adds 2400 per access-list item and 1900 per storage key.
  Uint256 GetDataFee() const override;

  const Uint256& chain_id() const { return chain_id_; }
  const AccessList& access_list() const { return access_list_; }
  AccessList* mutable_access_list() { return &access_list_; }

 protected:
  static bool ReadAccessListValue(const base::Value::Dict& value,
                                  Eip2930Transaction* tx);
  // The unsigned fields after the type byte, in order.
  virtual base::Value::List MessageFields() const;
  base::Value::List Serialize() const override;
  std::vector<uint8_t> SerializeTyped() const;

  Uint256 chain_id_;
  AccessList access_list_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_EIP2930_TRANSACTION_H_
