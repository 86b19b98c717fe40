// One transparent Zcash transaction of the wallet from building to
// broadcast: the outputs of the user's own t-addresses it spends, the
// outputs it pays and what the user asked to send. Its dictionary form is
// kept in the transaction store under "tx". ZCashSerializer writes the
// version-5 wire form and the ZIP-244 transaction id and signature
// digests. Plain values; no sequence affinity.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TRANSACTION_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"

namespace talvex_wallet {

class ZCashTransaction {
 public:
  struct Outpoint {
    // Serialization order, as the light-wallet server gives it.
    std::array<uint8_t, 32> txid{};
    uint32_t index = 0;
    bool operator==(const Outpoint&) const = default;
  };

  struct TxInput {
    TxInput();
    TxInput(const TxInput&);
    TxInput& operator=(const TxInput&);
    TxInput(TxInput&&) noexcept;
    TxInput& operator=(TxInput&&) noexcept;
    ~TxInput();
    bool operator==(const TxInput&) const = default;

    // None unless the output pays exactly `address` and has a 32-byte txid.
    static std::optional<TxInput> FromRpcUtxo(const std::string& address,
                                              const zelko_wallet::mojom::ZCashUtxo& utxo);

    std::string utxo_address;
    Outpoint utxo_outpoint;
    uint64_t utxo_value = 0;
    uint32_t n_sequence = 0xFFFFFFFF;
    std::vector<uint8_t> script_pub_key;
    std::vector<uint8_t> script_sig;
  };

  struct TxOutput {
    bool operator==(const TxOutput&) const = default;
    std::string address;
    std::vector<uint8_t> script_pubkey;
    uint64_t amount = 0;
  };

  ZCashTransaction();
  ZCashTransaction(const ZCashTransaction&);
  ZCashTransaction& operator=(const ZCashTransaction&);
  ZCashTransaction(ZCashTransaction&&) noexcept;
  ZCashTransaction& operator=(ZCashTransaction&&) noexcept;
  ~ZCashTransaction();
  bool operator==(const ZCashTransaction&) const = default;

  base::Value::Dict ToValue() const;
  // All or nothing.
  static std::optional<ZCashTransaction> FromValue(const base::Value::Dict& value);

  uint64_t TotalInputsAmount() const;

  std::vector<TxInput>& inputs() { return inputs_; }
  const std::vector<TxInput>& inputs() const { return inputs_; }
  std::vector<TxOutput>& outputs() { return outputs_; }
  const std::vector<TxOutput>& outputs() const { return outputs_; }
  uint32_t locktime() const { return locktime_; }
  void set_locktime(uint32_t value) { locktime_ = value; }
  uint32_t expiry_height() const { return expiry_height_; }
  void set_expiry_height(uint32_t value) { expiry_height_ = value; }
  // The network upgrade whose rules the transaction is signed under
  // (chosen from the network and height when it is signed).
  uint32_t consensus_branch_id() const { return consensus_branch_id_; }
  void set_consensus_branch_id(uint32_t value) { consensus_branch_id_ = value; }
  const std::string& to() const { return to_; }
  void set_to(std::string value) { to_ = std::move(value); }
  uint64_t amount() const { return amount_; }
  void set_amount(uint64_t value) { amount_ = value; }
  uint64_t fee() const { return fee_; }
  void set_fee(uint64_t value) { fee_ = value; }

 private:
  std::vector<TxInput> inputs_;
  std::vector<TxOutput> outputs_;
  uint32_t locktime_ = 0;
  uint32_t expiry_height_ = 0;
  uint32_t consensus_branch_id_ = 0;
  std::string to_;
  uint64_t amount_ = 0;
  uint64_t fee_ = 0;
};

// The branch id of the network upgrade in force at `height` of the
// mainnet or testnet.
uint32_t ZCashConsensusBranchId(bool testnet, uint32_t height);

class ZCashSerializer {
 public:
  // The digests of a transaction's Sapling and Orchard parts, which enter
  // its id and every signature digest. The wallet builds transparent
  // transactions, whose shielded parts are empty; a whole version-5
  // transaction read elsewhere brings its own.
  struct ShieldedDigests {
    std::array<uint8_t, 32> sapling;
    std::array<uint8_t, 32> orchard;
    static ShieldedDigests Empty();
  };

  static std::vector<uint8_t> SerializeRawTransaction(const ZCashTransaction& tx);
  // Display order (the reversed digest).
  static std::array<uint8_t, 32> CalculateTxIdDigest(
      const ZCashTransaction& tx, const ShieldedDigests& shielded = ShieldedDigests::Empty());
  // SIGHASH_ALL, digest order.
  static std::array<uint8_t, 32> CalculateSignatureDigest(
      const ZCashTransaction& tx, const ZCashTransaction::TxInput& input,
      const ShieldedDigests& shielded = ShieldedDigests::Empty());
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TRANSACTION_H_
