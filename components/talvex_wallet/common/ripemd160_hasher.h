// Incremental RIPEMD-160, the hash inside Bitcoin's HASH160. A value object
// with no allocation and no shared state: one per use, one thread at a time.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_RIPEMD160_HASHER_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_RIPEMD160_HASHER_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "components/talvex_wallet/common/block_hasher_base.h"

namespace talvex_wallet {

class Ripemd160Hasher final : public BlockHasherBase {
 public:
  static constexpr size_t kOutputSize = 20;

  Ripemd160Hasher();

  // Feeds `length` bytes; any length, 0 included.
  Ripemd160Hasher& Write(const uint8_t* data, size_t length);
  // Writes the 20-byte digest to `out`. The state is consumed: call Reset
  // before hashing again.
  void Finalize(uint8_t out[kOutputSize]);
  Ripemd160Hasher& Reset();

 private:
  void Compress(const uint8_t* blocks, size_t count) override;

  std::array<uint32_t, 5> state_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_RIPEMD160_HASHER_H_
