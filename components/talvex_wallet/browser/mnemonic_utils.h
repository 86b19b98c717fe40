// The wallet's recovery phrases: BIP-39 over the English list. Stateless;
// any thread. No log line carries a phrase, passphrase, entropy or seed.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_MNEMONIC_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_MNEMONIC_UTILS_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

// 16, 20, 24, 28 or 32.
bool IsValidEntropySize(size_t entropy_size);

// A new phrase over `entropy_size` random bytes (12 to 24 words); empty for
// another size.
SecureString GenerateMnemonic(size_t entropy_size);
// The phrase for given entropy bytes; empty for a size outside 16 to 32 in
// steps of 4.
SecureString GenerateMnemonicInternal(std::span<const uint8_t> entropy);

// True for list words separated by single spaces, 12 to 30 of them in steps
// of 3, whose checksum matches.
bool IsValidMnemonic(std::string_view mnemonic);

// The 64-byte BIP-39 seed of a valid phrase.
std::optional<SecureByteVector> MnemonicToSeed(std::string_view mnemonic,
                                               std::string_view passphrase);

// The entropy of a valid phrase of 12 to 24 words.
std::optional<SecureByteVector> MnemonicToEntropy(std::string_view mnemonic);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_MNEMONIC_UTILS_H_
