// The protocol-buffer messages of the Zcash light-wallet server (see
// light_wallet.proto) and their gRPC frames: writers of the wallet's
// requests and readers of the server's replies. The readers follow proto3:
// unknown fields (and known numbers with another wire type) are skipped,
// strings must be UTF-8, a malformed encoding gives nothing.
// Pure functions; any sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_LIGHT_WALLET_MESSAGES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_LIGHT_WALLET_MESSAGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"

namespace talvex_wallet::zcash_messages {

// A 5-byte header (flag 0, big-endian length) and the message.
std::string WrapGrpcFrame(std::string_view message);
// The message of a body that is exactly one uncompressed frame.
std::optional<std::string_view> UnwrapGrpcFrame(std::string_view body);

std::string SerializeGetAddressUtxosRequest(const std::string& address);
std::string SerializeChainSpec();
std::string SerializeTxFilter(const std::vector<uint8_t>& hash);
std::string SerializeRawTransaction(const std::vector<uint8_t>& data);
std::string SerializeTransparentAddressBlockFilter(const std::string& address,
                                                   uint64_t start_height, uint64_t end_height);

zelko_wallet::mojom::BlockIDPtr ParseBlockID(std::string_view message);
zelko_wallet::mojom::GetAddressUtxosResponsePtr ParseGetAddressUtxosResponse(
    std::string_view message);
zelko_wallet::mojom::SendResponsePtr ParseSendResponse(std::string_view message);
zelko_wallet::mojom::RawTransactionPtr ParseRawTransaction(std::string_view message);

}  // namespace talvex_wallet::zcash_messages

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_LIGHT_WALLET_MESSAGES_H_
