// BIP-39 mnemonics over the English word list: entropy to words, words back
// to entropy with the checksum test, and the 64-byte seed. Pure functions;
// any thread. Nothing here logs a word, an entropy byte or a seed byte.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BIP39_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BIP39_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet::bip39 {

inline constexpr size_t kWordCount = 2048;
inline constexpr size_t kSeedSize = 64;
inline constexpr int kPbkdf2Iterations = 2048;

// The English list, in its published (sorted) order.
std::string_view EnglishWord(size_t index);

// Words for 16 to 40 bytes of entropy in steps of 4 (12 to 30 words); none
// for another size.
std::optional<SecureString> EntropyToMnemonic(std::span<const uint8_t> entropy);

// The entropy of a phrase of 12 to 30 list words (steps of 3) separated by
// single spaces whose checksum matches; none otherwise.
std::optional<SecureByteVector> MnemonicToEntropy(std::string_view mnemonic);

// PBKDF2-HMAC-SHA512 of the phrase with the salt "mnemonic" followed by the
// passphrase, 2048 rounds, both in Unicode NFKD form (ASCII, as every English
// phrase is, is unchanged). None for text that is not UTF-8. The phrase is
// not checked here.
std::optional<SecureByteVector> MnemonicToSeed(std::string_view mnemonic,
                                               std::string_view passphrase);

}  // namespace talvex_wallet::bip39

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BIP39_H_
