// Incremental SHA-256 (FIPS 180-4). A value object with no allocation and no
// shared state: one per use, on one thread at a time.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_SHA256_HASHER_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_SHA256_HASHER_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "components/talvex_wallet/common/block_hasher_base.h"

namespace talvex_wallet {

class Sha256Hasher final : public BlockHasherBase {
 public:
  static constexpr size_t kOutputSize = 32;

  Sha256Hasher();

  // Feeds `length` bytes; any length, 0 included.
  Sha256Hasher& Write(const uint8_t* data, size_t length);
  // Writes the 32-byte digest to `out`. The state is consumed: call Reset
  // before hashing again.
  void Finalize(uint8_t out[kOutputSize]);
  Sha256Hasher& Reset();

 private:
  void Compress(const uint8_t* blocks, size_t count) override;

  std::array<uint32_t, 8> state_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_SHA256_HASHER_H_
