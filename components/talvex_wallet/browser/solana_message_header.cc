/*
 * Converts the three counts of a Solana message header to the stored dictionary and the mojom
 * record, and back again. ToValue and FromValue have to agree on the key names, while ToRecord and
 * FromRecord pass the counts by position.
 */
#include "components/talvex_wallet/browser/solana_message_header.h"

#include <string>

#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

base::Value::Dict SolanaMessageHeader::ToValue() const {
  base::Value::Dict value;
  value.Set("num_required_signatures", std::to_string(num_required_signatures));
  value.Set("num_readonly_signed_accounts", std::to_string(num_readonly_signed_accounts));
  value.Set("num_readonly_unsigned_accounts", std::to_string(num_readonly_unsigned_accounts));
  return value;
}

std::optional<SolanaMessageHeader> SolanaMessageHeader::FromValue(
    const base::Value::Dict& value) {
  SolanaMessageHeader header;
  // A count that cannot be read fails the whole header. It is not left at its default of 0,
  // because that would change which keys are taken as signers or as writable.
  std::optional<uint8_t> count = ReadStringEncodedUint8(value, "num_required_signatures");
  if (!count) return std::nullopt;
  header.num_required_signatures = *count;
  count = ReadStringEncodedUint8(value, "num_readonly_signed_accounts");
  if (!count) return std::nullopt;
  header.num_readonly_signed_accounts = *count;
  count = ReadStringEncodedUint8(value, "num_readonly_unsigned_accounts");
  if (!count) return std::nullopt;
  header.num_readonly_unsigned_accounts = *count;
  return header;
}

zelko_wallet::mojom::SolanaMessageHeaderPtr SolanaMessageHeader::ToRecord() const {
  return zelko_wallet::mojom::SolanaMessageHeader::New(
      num_required_signatures, num_readonly_signed_accounts, num_readonly_unsigned_accounts);
}

SolanaMessageHeader SolanaMessageHeader::FromRecord(
    const zelko_wallet::mojom::SolanaMessageHeader& record) {
  // Filled in the order the fields are declared. They share one type, so a swapped pair would
  // still compile.
  return {record.num_required_signatures, record.num_readonly_signed_accounts,
          record.num_readonly_unsigned_accounts};
}

}  // namespace talvex_wallet
