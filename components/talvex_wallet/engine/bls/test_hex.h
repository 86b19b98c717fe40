// Hex helpers shared by the BLS tests.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_TEST_HEX_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_TEST_HEX_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet::bls::test {

// Writes the high half of each byte first, in lower case, so expected strings must be lower case
// too.
inline std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Reads digits in pairs, so "c001" gives 0xc0 and 0x01, and empty text gives no bytes.
inline std::vector<uint8_t> Bytes(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Returns a view, not a copy: the text must outlive the span.
inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace talvex_wallet::bls::test

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_TEST_HEX_H_
