// Base64 (RFC 4648, standard alphabet with '=' padding).
#ifndef BASE_BASE64_H_
#define BASE_BASE64_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class Base64DecodePolicy {
  // Padding is required, the length must be a multiple of four and only
  // alphabet characters may appear.
  kStrict,
  // The forgiving form web APIs use: ASCII white space is ignored and the
  // padding may be left out.
  kForgiving,
};

std::string Base64Encode(std::span<const uint8_t> input);
std::string Base64Encode(std::string_view input);
void Base64EncodeAppend(std::span<const uint8_t> input, std::string* output);

// Decodes into |output|. Returns false (and leaves |output| empty) for
// input the policy rejects.
[[nodiscard]] bool Base64Decode(
    std::string_view input, std::string* output,
    Base64DecodePolicy policy = Base64DecodePolicy::kStrict);
// Strict decoding to bytes; nullopt for malformed input.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view input);

}  // namespace base

#endif  // BASE_BASE64_H_
