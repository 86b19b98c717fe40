// A Solana message, legacy or version 0: the fee payer, the header counts,
// the static account keys, a recent blockhash, the instructions and (v0)
// the address-table lookups. Built from instructions, written to and read
// from the wire form that is signed, and kept in the stored records as a
// dictionary.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_MESSAGE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_MESSAGE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/solana_address_table_lookup.h"
#include "components/talvex_wallet/browser/solana_instruction.h"
#include "components/talvex_wallet/browser/solana_message_header.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

using SolanaMessageVersion = zelko_wallet::mojom::SolanaMessageVersion;

class SolanaMessage {
 public:
  // A message holds at most this many keys, static and looked up.
  static constexpr size_t kMaxAccountKeys = 255;

  SolanaMessage(SolanaMessageVersion version, std::string recent_blockhash,
                uint64_t last_valid_block_height, std::string fee_payer,
                SolanaMessageHeader message_header, std::vector<SolanaKey> static_account_keys,
                std::vector<SolanaInstruction> instructions,
                std::vector<SolanaMessageAddressTableLookup> address_table_lookups);
  SolanaMessage(const SolanaMessage&);
  SolanaMessage(SolanaMessage&&);
  SolanaMessage& operator=(const SolanaMessage&);
  SolanaMessage& operator=(SolanaMessage&&);
  ~SolanaMessage();

  // A legacy message whose keys and header come from the instructions:
  // the fee payer first, then writable signers, read-only signers,
  // writable and read-only non-signers, each group in the order its keys
  // first appear (a key asked for by several instructions gets the
  // strongest of their flags). None for a fee payer or key that is not 32
  // base58 bytes, a looked-up account, or more than 255 keys.
  static std::optional<SolanaMessage> BuildLegacy(std::string recent_blockhash,
                                                  uint64_t last_valid_block_height,
                                                  std::string fee_payer,
                                                  std::vector<SolanaInstruction> instructions);

  // The wire bytes; `signers` (when given) receives the signing keys.
  std::optional<std::vector<uint8_t>> Serialize(std::vector<std::string>* signers) const;
  static std::optional<SolanaMessage> Deserialize(std::span<const uint8_t> bytes);
  // The signing keys of a serialized message, read by position only.
  static std::optional<std::vector<std::string>> ReadSigners(std::span<const uint8_t> bytes);

  // The message's members of the transaction-data record.
  zelko_wallet::mojom::SolanaTxDataPtr ToSolanaTxData() const;
  base::Value::Dict ToValue() const;
  static std::optional<SolanaMessage> FromValue(const base::Value::Dict& value);

  SolanaMessageVersion version() const { return version_; }
  const std::string& recent_blockhash() const { return recent_blockhash_; }
  uint64_t last_valid_block_height() const { return last_valid_block_height_; }
  const std::string& fee_payer() const { return fee_payer_; }
  const SolanaMessageHeader& message_header() const { return message_header_; }
  const std::vector<SolanaKey>& static_account_keys() const { return static_account_keys_; }
  const std::vector<SolanaInstruction>& instructions() const { return instructions_; }
  const std::vector<SolanaMessageAddressTableLookup>& address_table_lookups() const {
    return address_table_lookups_;
  }

  void set_recent_blockhash(const std::string& blockhash) { recent_blockhash_ = blockhash; }
  void set_last_valid_block_height(uint64_t height) { last_valid_block_height_ = height; }

  bool operator==(const SolanaMessage&) const = default;

 private:
  SolanaMessageVersion version_;
  std::string recent_blockhash_;
  uint64_t last_valid_block_height_ = 0;
  std::string fee_payer_;
  SolanaMessageHeader message_header_;
  std::vector<SolanaKey> static_account_keys_;
  std::vector<SolanaInstruction> instructions_;
  std::vector<SolanaMessageAddressTableLookup> address_table_lookups_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_MESSAGE_H_
