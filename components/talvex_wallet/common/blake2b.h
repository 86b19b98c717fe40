// BLAKE2b with its full parameter block: any digest length from 1 to 64
// bytes, an optional key and a 16-byte personalisation. Zcash unified
// addresses hash with personalised digests of 24 to 64 bytes and Filecoin
// addresses with 4- and 20-byte digests, which general-purpose libraries do
// not all offer.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BLAKE2B_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BLAKE2B_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvex_wallet {

class Blake2b {
 public:
  static constexpr size_t kMaxDigestLength = 64;
  static constexpr size_t kPersonalLength = 16;

  // `digest_length` must be 1 to 64 and `key` at most 64 bytes (our own
  // constants; callers never pass outside values).
  explicit Blake2b(size_t digest_length,
                   std::span<const uint8_t> personal = {},
                   std::span<const uint8_t> key = {});
  ~Blake2b();

  void Update(std::span<const uint8_t> data);
  std::vector<uint8_t> Finish();

 private:
  void Compress(bool last);

  std::array<uint64_t, 8> h_{};
  std::array<uint8_t, 128> block_{};
  size_t block_used_ = 0;
  uint64_t counter_low_ = 0;
  uint64_t counter_high_ = 0;
  size_t digest_length_;
};

// One-shot form.
std::vector<uint8_t> Blake2bHash(std::span<const uint8_t> data,
                                 size_t digest_length,
                                 std::span<const uint8_t> personal = {});

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BLAKE2B_H_
