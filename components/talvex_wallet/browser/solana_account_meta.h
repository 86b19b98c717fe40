// One account reference of a Solana instruction: the key (for an account a
// version-0 message loads through a lookup table, the table's key and the
// position inside it) and whether it signs and may be written.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_ACCOUNT_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_ACCOUNT_META_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

struct SolanaAccountMeta {
  SolanaAccountMeta(std::string pubkey, std::optional<uint8_t> address_table_lookup_index,
                    bool is_signer, bool is_writable);
  SolanaAccountMeta(const SolanaAccountMeta&);
  SolanaAccountMeta(SolanaAccountMeta&&);
  SolanaAccountMeta& operator=(const SolanaAccountMeta&);
  SolanaAccountMeta& operator=(SolanaAccountMeta&&);
  ~SolanaAccountMeta();

  base::Value::Dict ToValue() const;
  static std::optional<SolanaAccountMeta> FromValue(const base::Value::Dict& value);

  zelko_wallet::mojom::SolanaAccountMetaPtr ToRecord() const;
  // Clears `out` and appends one meta per record; nothing without `out`.
  static void ListFromRecords(const std::vector<zelko_wallet::mojom::SolanaAccountMetaPtr>& records,
                              std::vector<SolanaAccountMeta>* out);

  bool operator==(const SolanaAccountMeta&) const = default;

  std::string pubkey;  // base58; not checked here
  std::optional<uint8_t> address_table_lookup_index;
  bool is_signer = false;
  bool is_writable = false;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_ACCOUNT_META_H_
