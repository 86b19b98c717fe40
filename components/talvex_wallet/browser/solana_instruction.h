// One call of an on-chain Solana program: its address, the accounts it
// touches in the program's order, the opaque data, and (for the programs
// the decoder knows) what the data says. Also the compiled, wire-level
// form a message holds, where program and accounts are positions in the
// message's key list.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/solana_account_meta.h"
#include "components/talvex_wallet/browser/solana_address_table_lookup.h"
#include "components/talvex_wallet/browser/solana_instruction_decoder.h"
#include "components/talvex_wallet/browser/solana_message_header.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

using SolanaKey = std::array<uint8_t, 32>;
struct SolanaCompiledInstruction;

class SolanaInstruction {
 public:
  // Decodes the data when the program is one the decoder knows.
  SolanaInstruction(std::string program_id, std::vector<SolanaAccountMeta> accounts,
                    std::vector<uint8_t> data);
  // Keeps the given decoded form as it is.
  SolanaInstruction(std::string program_id, std::vector<SolanaAccountMeta> accounts,
                    std::vector<uint8_t> data,
                    std::optional<DecodedSolanaInstructionData> decoded_data);
  SolanaInstruction(const SolanaInstruction&);
  SolanaInstruction(SolanaInstruction&&);
  SolanaInstruction& operator=(const SolanaInstruction&);
  SolanaInstruction& operator=(SolanaInstruction&&);
  ~SolanaInstruction();

  const std::string& program_id() const { return program_id_; }
  const std::vector<SolanaAccountMeta>& accounts() const { return accounts_; }
  const std::vector<uint8_t>& data() const { return data_; }
  const std::optional<DecodedSolanaInstructionData>& decoded_data() const {
    return decoded_data_;
  }

  // The instruction a compiled one stands for in a message with `header`,
  // its keys and lookups (the totals: the lookups' writable and read-only
  // accounts).
  static std::optional<SolanaInstruction> FromCompiledInstruction(
      const SolanaCompiledInstruction& compiled, const SolanaMessageHeader& header,
      const std::vector<SolanaKey>& static_account_keys,
      const std::vector<SolanaMessageAddressTableLookup>& address_table_lookups,
      uint8_t write_index_total, uint8_t read_index_total);

  base::Value::Dict ToValue() const;
  static std::optional<SolanaInstruction> FromValue(const base::Value::Dict& value);
  zelko_wallet::mojom::SolanaInstructionPtr ToRecord() const;
  // Clears `out` and appends one instruction per record, keeping each
  // record's decoded form.
  static void ListFromRecords(const std::vector<zelko_wallet::mojom::SolanaInstructionPtr>& records,
                              std::vector<SolanaInstruction>* out);

  bool operator==(const SolanaInstruction&) const = default;

 private:
  std::string program_id_;
  std::vector<SolanaAccountMeta> accounts_;
  std::vector<uint8_t> data_;
  std::optional<DecodedSolanaInstructionData> decoded_data_;
};

struct SolanaCompiledInstruction {
  SolanaCompiledInstruction(uint8_t program_id_index, std::vector<uint8_t> account_indexes,
                            std::vector<uint8_t> data);
  SolanaCompiledInstruction(SolanaCompiledInstruction&&);
  SolanaCompiledInstruction& operator=(SolanaCompiledInstruction&&);
  ~SolanaCompiledInstruction();

  // The positions of `instruction`'s program and accounts in the key space
  // of a message: the static keys, then every lookup's writable accounts,
  // then every lookup's read-only ones. `write_index_total` counts the
  // writable lookup accounts of all lookups.
  static std::optional<SolanaCompiledInstruction> FromInstruction(
      const SolanaInstruction& instruction, const std::vector<SolanaKey>& static_account_keys,
      const std::vector<SolanaMessageAddressTableLookup>& address_table_lookups,
      uint8_t write_index_total);
  void Serialize(std::vector<uint8_t>* out) const;
  static std::optional<SolanaCompiledInstruction> Deserialize(std::span<const uint8_t> bytes,
                                                              size_t* position);
  // The position of the key whose base58 text is `key`; none with more
  // than 255 keys.
  static std::optional<uint8_t> GetAccountIndex(const std::vector<SolanaKey>& keys,
                                                const std::string& key);

  uint8_t program_id_index = 0;
  std::vector<uint8_t> account_indexes;
  std::vector<uint8_t> data;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_H_
