#include "components/talvex_wallet/common/bip39.h"

#include <openssl/evp.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <array>

#include "components/talvex_wallet/common/hash_utils.h"

namespace talvex_wallet::bip39 {
namespace {

constexpr const char* kEnglishWords[kWordCount] = {
#include "components/talvex_wallet/common/bip39_english_words.inc"
};

constexpr size_t kMinEntropy = 16;
constexpr size_t kMaxEntropy = 40;
constexpr size_t kMaxWordLength = 8;

// Index of `word` in the list, or -1. Every list word is compared in full so
// the time taken does not depend on which word was typed.
int FindWordConstantTime(std::string_view word) {
  if (word.empty() || word.size() > kMaxWordLength) {
    return -1;
  }
  // List words are lower-case ASCII letters. Anything else (a NUL byte in
  // particular, which would match the padding below) is no word.
  for (char c : word) {
    if (c < 'a' || c > 'z') return -1;
  }
  std::array<char, kMaxWordLength> padded{};
  for (size_t i = 0; i < word.size(); ++i) padded[i] = word[i];
  int found = -1;
  for (size_t index = 0; index < kWordCount; ++index) {
    const char* candidate = kEnglishWords[index];
    unsigned diff = 0;
    bool ended = false;
    for (size_t i = 0; i < kMaxWordLength; ++i) {
      const char c = ended ? '\0' : candidate[i];
      ended = ended || c == '\0';
      diff |= static_cast<unsigned char>(c ^ padded[i]);
    }
    // mask is all ones when diff == 0.
    const unsigned mask = ((diff | (0u - diff)) >> 31) - 1u;
    found = static_cast<int>((mask & index) |
                             (~mask & static_cast<unsigned>(found)));
  }
  return found;
}

// NFKD of UTF-8 text, as BIP-39 asks of the phrase and passphrase. Every
// buffer is ours and wiping; none for text that is not UTF-8.
std::optional<SecureString> NormalizeNfkd(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    return SecureString(text);  // ASCII is its own NFKD.
  }
  if (text.size() > 1 << 20) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
  if (U_FAILURE(status)) return std::nullopt;
  // UTF-8 to UTF-16, refusing ill-formed input rather than substituting.
  std::vector<UChar, SecureAllocator<UChar>> utf16(text.size() + 1);
  int32_t utf16_length = 0;
  u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()),
                &utf16_length, text.data(), static_cast<int32_t>(text.size()),
                &status);
  if (U_FAILURE(status)) return std::nullopt;
  // A decomposition grows by a bounded factor (at most 18 for NFKD).
  std::vector<UChar, SecureAllocator<UChar>> normalized(
      static_cast<size_t>(utf16_length) * 18 + 1);
  const int32_t normalized_length =
      unorm2_normalize(nfkd, utf16.data(), utf16_length, normalized.data(),
                       static_cast<int32_t>(normalized.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::vector<char, SecureAllocator<char>> utf8(
      static_cast<size_t>(normalized_length) * 3 + 1);
  int32_t utf8_length = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8_length,
              normalized.data(), normalized_length, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return SecureString(std::string_view(utf8.data(),
                                       static_cast<size_t>(utf8_length)));
}

}  // namespace

std::string_view EnglishWord(size_t index) {
  return index < kWordCount ? kEnglishWords[index] : std::string_view();
}

std::optional<SecureString> EntropyToMnemonic(
    std::span<const uint8_t> entropy) {
  if (entropy.size() < kMinEntropy || entropy.size() > kMaxEntropy ||
      entropy.size() % 4) {
    return std::nullopt;
  }
  // The checksum is the first ENT/32 bits of SHA-256 of the entropy.
  auto checksum = Sha256(entropy);
  SecureByteVector bits_source(entropy.begin(), entropy.end());
  bits_source.push_back(checksum[0]);
  bits_source.push_back(checksum[1]);
  SecureZero(checksum.data(), checksum.size());
  const size_t total_bits = entropy.size() * 8 + entropy.size() / 4;
  const size_t words = total_bits / 11;
  SecureString phrase;
  phrase.Reserve(words * (kMaxWordLength + 1));
  for (size_t w = 0; w < words; ++w) {
    uint32_t index = 0;
    for (size_t b = 0; b < 11; ++b) {
      const size_t bit = w * 11 + b;
      index = (index << 1) | ((bits_source[bit / 8] >> (7 - bit % 8)) & 1);
    }
    if (w) phrase.Append(" ");
    phrase.Append(kEnglishWords[index]);
  }
  return phrase;
}

std::optional<SecureByteVector> MnemonicToEntropy(std::string_view mnemonic) {
  // Words are separated by exactly one space.
  // Reserved up front so no buffer holding word indexes is freed unwiped.
  std::vector<int> indexes;
  indexes.reserve(31);
  size_t start = 0;
  while (true) {
    const size_t space = mnemonic.find(' ', start);
    const std::string_view word = mnemonic.substr(
        start, space == std::string_view::npos ? std::string_view::npos
                                               : space - start);
    const int index = FindWordConstantTime(word);
    if (index < 0) {
      SecureZero(indexes.data(), indexes.size() * sizeof(int));
      return std::nullopt;
    }
    indexes.push_back(index);
    // No phrase has more than 30 words; stop before scanning a long paste.
    if (indexes.size() > 30) {
      SecureZero(indexes.data(), indexes.size() * sizeof(int));
      return std::nullopt;
    }
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  const size_t words = indexes.size();
  if (words < 12 || words > 30 || words % 3) {
    return std::nullopt;
  }
  const size_t total_bits = words * 11;
  const size_t entropy_bytes = total_bits * 32 / 33 / 8;
  const size_t checksum_bits = total_bits - entropy_bytes * 8;
  SecureByteVector bits((total_bits + 7) / 8, 0);
  for (size_t w = 0; w < words; ++w) {
    for (size_t b = 0; b < 11; ++b) {
      if ((indexes[w] >> (10 - b)) & 1) {
        const size_t bit = w * 11 + b;
        bits[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
      }
    }
  }
  SecureZero(indexes.data(), indexes.size() * sizeof(int));
  SecureByteVector entropy(bits.begin(), bits.begin() + entropy_bytes);
  auto digest = Sha256(entropy);
  // Compare the checksum bits without branching on where they differ.
  // Up to ten checksum bits, so two bytes of each side.
  const uint16_t mask =
      static_cast<uint16_t>(0xffffu << (16 - checksum_bits));
  const uint16_t expected =
      static_cast<uint16_t>((digest[0] << 8) | digest[1]) & mask;
  const uint8_t next =
      entropy_bytes + 1 < bits.size() ? bits[entropy_bytes + 1] : 0;
  const uint16_t actual =
      static_cast<uint16_t>((bits[entropy_bytes] << 8) | next) & mask;
  const uint8_t expected_bytes[2] = {static_cast<uint8_t>(expected >> 8),
                                     static_cast<uint8_t>(expected)};
  const uint8_t actual_bytes[2] = {static_cast<uint8_t>(actual >> 8),
                                   static_cast<uint8_t>(actual)};
  const bool checksum_matches = ConstantTimeEquals(expected_bytes, actual_bytes);
  SecureZero(digest.data(), digest.size());
  if (!checksum_matches) {
    return std::nullopt;
  }
  return entropy;
}

std::optional<SecureByteVector> MnemonicToSeed(std::string_view mnemonic,
                                               std::string_view passphrase) {
  auto phrase = NormalizeNfkd(mnemonic);
  auto normalized_passphrase = NormalizeNfkd(passphrase);
  if (!phrase || !normalized_passphrase) {
    return std::nullopt;
  }
  SecureString salt("mnemonic");
  salt.Append(normalized_passphrase->view());
  SecureByteVector seed(kSeedSize);
  if (PKCS5_PBKDF2_HMAC(phrase->view().data(),
                        static_cast<int>(phrase->size()),
                        salt.AsBytes().data(),
                        static_cast<int>(salt.size()), kPbkdf2Iterations,
                        EVP_sha512(), static_cast<int>(seed.size()),
                        seed.data()) != 1) {
    return std::nullopt;
  }
  return seed;
}

}  // namespace talvex_wallet::bip39
