// Signs Filecoin messages: reads the unsigned message JSON, encodes it as
// the chain's CBOR tuple, takes its content identifier (DAG-CBOR,
// BLAKE2b-256) and signs that with the sender's scheme. Only secp256k1
// senders are signed here; BLS senders are refused.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_MESSAGE_SIGNER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_MESSAGE_SIGNER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

// The CBOR encoding of a message JSON text; none when the text is not a
// message of the network (`is_mainnet` selects f or t addresses).
std::optional<std::vector<uint8_t>> EncodeFilecoinMessage(
    bool is_mainnet, std::string_view message_json);

// The 38 content-identifier bytes of an encoded message.
std::vector<uint8_t> FilecoinMessageCid(std::span<const uint8_t> encoded);

// The base64 signature (r, s, recovery id) of a message by a secp256k1
// sender with the first 32 bytes of `private_key`; empty on any failure.
std::string SignFilecoinMessage(bool is_mainnet, std::string_view message_json,
                                std::span<const uint8_t> private_key);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_MESSAGE_SIGNER_H_
