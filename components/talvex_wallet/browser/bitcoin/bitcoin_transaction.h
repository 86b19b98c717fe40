// One Bitcoin transaction of the wallet from building to posting: the
// unspent outputs it spends (all native segwit key-hash outputs of the
// wallet's own addresses), the outputs it pays and what the user asked to
// send. Its dictionary form is kept in the transaction store under "tx".
// The wire form, the BIP-143 digests and the size estimates are the free
// functions at the end. A plain value; no sequence affinity.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TRANSACTION_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/replies/bitcoin_replies.h"

namespace talvex_wallet {

// Strict decimal texts: digits only, no sign or blanks, no overflow.
std::optional<uint64_t> ParseDecimalUint64(std::string_view text);
std::optional<uint32_t> ParseDecimalUint32(std::string_view text);
// Fields of the stored transaction forms: bytes as hexadecimal text (either
// case; empty text for no bytes) and numbers as decimal text.
std::optional<std::vector<uint8_t>> ReadHexBytesField(const base::Value::Dict& dict,
                                                      std::string_view key);
std::optional<uint64_t> ReadDecimalUint64Field(const base::Value::Dict& dict,
                                               std::string_view key);
// An input's "utxo_outpoint": {"txid": 64 hexadecimal digits, "index"}.
base::Value::Dict OutpointToValue(const std::array<uint8_t, 32>& txid, uint32_t index);
// False (nothing written) when `dict` has no such member or it is broken.
[[nodiscard]] bool ReadOutpointField(const base::Value::Dict& dict,
                                     std::array<uint8_t, 32>* txid,
                                     uint32_t* index);

class BitcoinTransaction {
 public:
  struct Outpoint {
    // Display order: the byte order of the hex text explorers show.
    std::array<uint8_t, 32> txid{};
    uint32_t index = 0;
    bool operator==(const Outpoint&) const = default;
  };

  struct TxInput {
    // None when the reply's txid, vout or value do not read.
    static std::optional<TxInput> FromUnspentOutput(
        const std::string& address,
        const bitcoin_replies::UnspentOutput& utxo);

    std::string utxo_address;
    Outpoint utxo_outpoint;
    uint64_t utxo_value = 0;
    std::vector<uint8_t> script_sig;
    std::vector<uint8_t> witness;
    bool operator==(const TxInput&) const = default;
  };

  enum class TxOutputType { kTarget = 0, kChange = 1 };

  struct TxOutput {
    TxOutputType type = TxOutputType::kTarget;
    std::string address;
    std::vector<uint8_t> script_pubkey;
    uint64_t amount = 0;
    bool operator==(const TxOutput&) const = default;
  };

  // The outputs of one address, spent together.
  struct TxInputGroup {
    void AddInput(TxInput input);
    std::vector<TxInput> inputs;
    uint64_t total = 0;
  };

  BitcoinTransaction();
  BitcoinTransaction(const BitcoinTransaction&);
  BitcoinTransaction& operator=(const BitcoinTransaction&);
  BitcoinTransaction(BitcoinTransaction&&) noexcept;
  BitcoinTransaction& operator=(BitcoinTransaction&&) noexcept;
  ~BitcoinTransaction();
  bool operator==(const BitcoinTransaction&) const = default;

  base::Value::Dict ToValue() const;
  // All or nothing.
  static std::optional<BitcoinTransaction> FromValue(const base::Value::Dict& value);

  uint64_t TotalInputsAmount() const;
  uint64_t TotalOutputsAmount() const;
  bool CoversOutputsAndFee(uint64_t min_fee) const;
  // Inputs minus outputs; 0 when the outputs exceed the inputs.
  uint64_t EffectiveFee() const;

  void AddInputs(std::vector<TxInput> inputs);
  void AddOutput(TxOutput output);
  void SetInputWitness(size_t index, std::vector<uint8_t> witness);
  void RemoveChangeOutputs();
  // Gives the change output what the inputs leave over the target and
  // `min_fee`; 0 (nothing changed) without change output or surplus.
  uint64_t AssignChangeAmount(uint64_t min_fee);
  TxOutput* TargetOutput();
  TxOutput* ChangeOutput();

  void ShuffleInputsAndOutputs();
  void SortInputsAndOutputs();

  const std::vector<TxInput>& inputs() const { return inputs_; }
  const std::vector<TxOutput>& outputs() const { return outputs_; }
  uint32_t locktime() const { return locktime_; }
  void set_locktime(uint32_t locktime) { locktime_ = locktime; }
  const std::string& to() const { return to_; }
  void set_to(std::string to) { to_ = std::move(to); }
  uint64_t amount() const { return amount_; }
  void set_amount(uint64_t amount) { amount_ = amount; }
  bool sending_max_amount() const { return sending_max_amount_; }
  void set_sending_max_amount(bool value) { sending_max_amount_ = value; }

 private:
  std::vector<TxInput> inputs_;
  std::vector<TxOutput> outputs_;
  uint32_t locktime_ = 0;
  std::string to_;
  uint64_t amount_ = 0;
  bool sending_max_amount_ = false;
};

// The output script of an address of the given network; empty when it does
// not decode or belongs to the other network.
std::vector<uint8_t> ScriptPubkeyForAddress(std::string_view address, bool testnet);
// BIP-143 (SIGHASH_ALL) digest of input `index`; none unless it spends a
// P2WPKH output.
std::optional<std::array<uint8_t, 32>> SignatureDigest(const BitcoinTransaction& tx,
                                                      size_t index);
std::vector<uint8_t> SerializeWitness(std::span<const uint8_t> signature,
                                      std::span<const uint8_t> pubkey);
std::vector<uint8_t> SerializeTransaction(const BitcoinTransaction& tx);
uint32_t EstimateInputVBytes(const BitcoinTransaction::TxInput& input);
uint32_t CalcTransactionWeight(const BitcoinTransaction& tx, bool dummy_signatures);
uint32_t CalcTransactionVBytes(const BitcoinTransaction& tx, bool dummy_signatures);
const std::vector<uint8_t>& DummySignature();
const std::vector<uint8_t>& DummyPubkey();
const std::vector<uint8_t>& DummyWitness();

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TRANSACTION_H_
