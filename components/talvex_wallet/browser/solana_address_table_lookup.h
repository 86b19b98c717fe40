// One address-table lookup of a version-0 Solana message: the lookup
// table's key and the positions in it of the accounts the message loads as
// writable and as read-only.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_ADDRESS_TABLE_LOOKUP_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_ADDRESS_TABLE_LOOKUP_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

struct SolanaMessageAddressTableLookup {
  SolanaMessageAddressTableLookup(const std::array<uint8_t, 32>& account_key,
                                  const std::vector<uint8_t>& write_indexes,
                                  const std::vector<uint8_t>& read_indexes);
  SolanaMessageAddressTableLookup(const SolanaMessageAddressTableLookup&);
  SolanaMessageAddressTableLookup(SolanaMessageAddressTableLookup&&);
  SolanaMessageAddressTableLookup& operator=(const SolanaMessageAddressTableLookup&);
  SolanaMessageAddressTableLookup& operator=(SolanaMessageAddressTableLookup&&);
  ~SolanaMessageAddressTableLookup();

  // Wire form: key, compact-u16 count and write indexes, the same for the
  // read indexes. Reading advances `position` (also on failure).
  void Serialize(std::vector<uint8_t>* out) const;
  static std::optional<SolanaMessageAddressTableLookup> Deserialize(
      std::span<const uint8_t> bytes, size_t* position);

  base::Value::Dict ToValue() const;
  static std::optional<SolanaMessageAddressTableLookup> FromValue(const base::Value::Dict& value);

  static std::vector<zelko_wallet::mojom::SolanaMessageAddressTableLookupPtr> ListToRecords(
      const std::vector<SolanaMessageAddressTableLookup>& lookups);
  static std::optional<std::vector<SolanaMessageAddressTableLookup>> ListFromRecords(
      const std::vector<zelko_wallet::mojom::SolanaMessageAddressTableLookupPtr>& records);

  bool operator==(const SolanaMessageAddressTableLookup&) const = default;

  std::array<uint8_t, 32> account_key;
  std::vector<uint8_t> write_indexes;
  std::vector<uint8_t> read_indexes;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_ADDRESS_TABLE_LOOKUP_H_
