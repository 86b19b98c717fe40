// The three counts that open a Solana message: how many of its keys sign,
// and how many signing and non-signing keys are read-only.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_MESSAGE_HEADER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_MESSAGE_HEADER_H_

#include <cstdint>
#include <optional>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

struct SolanaMessageHeader {
  uint8_t num_required_signatures = 0;
  uint8_t num_readonly_signed_accounts = 0;
  uint8_t num_readonly_unsigned_accounts = 0;

  // Counts are stored as decimal texts ("1", never 1).
  base::Value::Dict ToValue() const;
  static std::optional<SolanaMessageHeader> FromValue(const base::Value::Dict& value);

  zelko_wallet::mojom::SolanaMessageHeaderPtr ToRecord() const;
  static SolanaMessageHeader FromRecord(const zelko_wallet::mojom::SolanaMessageHeader& record);

  bool operator==(const SolanaMessageHeader&) const = default;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_MESSAGE_HEADER_H_
