// Keccak-256 as Ethereum uses it: the original Keccak padding (domain byte
// 0x01), not the FIPS-202 SHA3-256 padding (0x06). Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_KECCAK_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_KECCAK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace talvex_wallet {

// An incremental Keccak-256 sponge (rate 136 bytes).
class Keccak256 {
 public:
  static constexpr size_t kOutputSize = 32;
  static constexpr size_t kRate = 136;

  Keccak256() = default;

  Keccak256& Update(std::span<const uint8_t> data);
  // The digest; the sponge is consumed afterwards.
  std::array<uint8_t, kOutputSize> Finalize();

 private:
  void AbsorbBlock(const uint8_t* block);

  std::array<uint64_t, 25> state_{};
  std::array<uint8_t, kRate> buffer_{};
  size_t buffered_ = 0;
};

// The 32-byte Keccak-256 digest of `data`.
std::array<uint8_t, 32> Keccak256Digest(std::span<const uint8_t> data);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_KECCAK_H_
