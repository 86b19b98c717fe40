// Signs Filecoin messages: reads the unsigned message JSON, encodes it as
// the chain's CBOR tuple, takes its content identifier (DAG-CBOR,
// BLAKE2b-256) and signs that with the sender's scheme: secp256k1 ECDSA for
// f1/t1 senders, BLS (min-pk) for f3/t3 senders.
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
// message of the network (`is_mainnet` selects f or t addresses), including
// an object that names one of the nine fields twice.
std::optional<std::vector<uint8_t>> EncodeFilecoinMessage(
    bool is_mainnet, std::string_view message_json);

// The 38 content-identifier bytes of an encoded message.
std::vector<uint8_t> FilecoinMessageCid(std::span<const uint8_t> encoded);

// The base64 signature of a message with the first 32 bytes of
// `private_key`, read by the sender's scheme: r, s and recovery id (65
// bytes, 88 characters) for secp256k1, the compressed G2 point (96 bytes,
// 128 characters) for BLS. Empty on any failure, including senders of other
// protocols and keys invalid for the scheme.
std::string SignFilecoinMessage(bool is_mainnet, std::string_view message_json,
                                std::span<const uint8_t> private_key);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_MESSAGE_SIGNER_H_
