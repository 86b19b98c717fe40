/*
 * Spells bytes as letters by adding each half byte to 'a', so an id holds no digits and passes
 * IdIsValid exactly when it covers kIdSize bytes.
 */
#include "components/crx_file/id_util.h"

#include <openssl/sha.h>

namespace crx_file::id_util {

std::string HexToLetters(std::span<const uint8_t> bytes) {
  std::string id;
  id.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    // Byte 0x3f has halves 3 and 15 and becomes "dp".
    id.push_back(static_cast<char>('a' + (byte >> 4)));
    id.push_back(static_cast<char>('a' + (byte & 0x0f)));
  }
  return id;
}

std::string GenerateIdFromHash(std::span<const uint8_t> hash) {
  // Checked before the cut, since first() needs at least kIdSize bytes to take.
  if (hash.size() < kIdSize) {
    return std::string();
  }
  return HexToLetters(hash.first(kIdSize));
}

std::string GenerateId(std::string_view input) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(input.data()), input.size(), digest);
  return GenerateIdFromHash(digest);
}

bool IdIsValid(std::string_view id) {
  if (id.size() != kIdSize * 2) {
    return false;
  }
  for (char c : id) {
    if (c < 'a' || c > 'p') {
      return false;
    }
  }
  return true;
}

}  // namespace crx_file::id_util
