/*
 * Turns random bytes into BIP-39 recovery phrases and phrases back into entropy or a seed. The
 * word coding is left to bip39; the code here narrows the accepted sizes and reports a failure as
 * a fixed log line plus an empty string or nullopt. Generation runs size check, random fill,
 * encoding; seed derivation runs only after the phrase has passed the checksum test.
 */
#include "components/talvex_wallet/browser/mnemonic_utils.h"

#include "base/logging.h"
#include "base/rand_util.h"
#include "components/talvex_wallet/common/bip39.h"

namespace talvex_wallet {

bool IsValidEntropySize(size_t entropy_size) {
  if (entropy_size < 16 || entropy_size > 32 || entropy_size % 4) {
    LOG(ERROR) << "IsValidEntropySize: Entropy should be 16, 20, 24, 28, 32 "
                  "bytes";
    return false;
  }
  return true;
}

SecureString GenerateMnemonicInternal(std::span<const uint8_t> entropy) {
  // Checked again here because callers can pass their own bytes without going through
  // GenerateMnemonic, and the bip39 encoder takes sizes above 32.
  if (entropy.size() < 16 || entropy.size() > 32 || entropy.size() % 4) {
    LOG(ERROR) << "GenerateMnemonicInternal: unsupported entropy size";
    return SecureString();
  }
  auto phrase = bip39::EntropyToMnemonic(entropy);
  if (!phrase) {
    LOG(ERROR) << "GenerateMnemonicInternal: encoding failed";
    return SecureString();
  }
  return std::move(*phrase);
}

SecureString GenerateMnemonic(size_t entropy_size) {
  if (!IsValidEntropySize(entropy_size)) {
    return SecureString();
  }
  SecureByteVector entropy(entropy_size);
  base::RandBytes(std::span<uint8_t>(entropy.data(), entropy.size()));
  return GenerateMnemonicInternal(entropy);
}

bool IsValidMnemonic(std::string_view mnemonic) {
  if (!bip39::MnemonicToEntropy(mnemonic)) {
    LOG(ERROR) << "IsValidMnemonic: invalid mnemonic";
    return false;
  }
  return true;
}

std::optional<SecureByteVector> MnemonicToSeed(std::string_view mnemonic,
                                               std::string_view passphrase) {
  // BIP-39 derivation hashes whatever text it gets, so a mistyped phrase must be stopped here
  // rather than yield the seed of another wallet.
  if (!IsValidMnemonic(mnemonic)) {
    return std::nullopt;
  }
  return bip39::MnemonicToSeed(mnemonic, passphrase);
}

std::optional<SecureByteVector> MnemonicToEntropy(std::string_view mnemonic) {
  auto entropy = bip39::MnemonicToEntropy(mnemonic);
  if (!entropy) {
    LOG(ERROR) << "IsValidMnemonic: invalid mnemonic";
    return std::nullopt;
  }
  // 27- and 30-word phrases are valid but carry more entropy than a wallet
  // phrase can.
  if (entropy->size() > 32) {
    // For example, 27 words hold 27 * 11 = 297 bits: 288 of entropy, which is 36 bytes, and 9 of
    // checksum.
    LOG(ERROR) << "MnemonicToEntropy: bip39_mnemonic_to_bytes failed";
    return std::nullopt;
  }
  return entropy;
}

}  // namespace talvex_wallet
