// Component and package ids: the first 16 bytes of a SHA-256 digest, each
// byte written as two letters from 'a' to 'p', high half first.
#ifndef COMPONENTS_CRX_FILE_ID_UTIL_H_
#define COMPONENTS_CRX_FILE_ID_UTIL_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace crx_file::id_util {

inline constexpr size_t kIdSize = 16;

// The id of `input` (e.g. a DER public key): hashed, then lettered.
std::string GenerateId(std::string_view input);

// Letters the first 16 bytes of `hash`; empty when `hash` is shorter.
std::string GenerateIdFromHash(std::span<const uint8_t> hash);

// Letters `bytes` whole (two letters per byte).
std::string HexToLetters(std::span<const uint8_t> bytes);

// 32 letters, each from 'a' to 'p'.
bool IdIsValid(std::string_view id);

}  // namespace crx_file::id_util

#endif  // COMPONENTS_CRX_FILE_ID_UTIL_H_
