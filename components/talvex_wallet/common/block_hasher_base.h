// The 64-byte block buffering of the Merkle-Damgard hashes the wallet
// carries (SHA-256, RIPEMD-160): partial blocks wait in a buffer, whole
// blocks go to the hash's compression function, and finishing pads with
// 0x80, zeros and the message length in bits. A derived hash supplies the
// compression function and its byte order, used for the length and for the
// digest words. Value object; one
// thread at a time.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BLOCK_HASHER_BASE_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BLOCK_HASHER_BASE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace talvex_wallet {

class BlockHasherBase {
 public:
  static constexpr size_t kBlockSize = 64;

 protected:
  enum class ByteOrder { kBigEndian, kLittleEndian };

  explicit BlockHasherBase(ByteOrder byte_order);
  BlockHasherBase(const BlockHasherBase&) = default;
  BlockHasherBase& operator=(const BlockHasherBase&) = default;
  virtual ~BlockHasherBase() = default;

  // Feeds `length` bytes; any length, 0 included.
  void WriteBytes(const uint8_t* data, size_t length);
  // Appends the padding and the length; the buffer is empty afterwards and
  // the derived state holds the digest.
  void WritePadding();
  // Forgets every byte written.
  void ClearBuffer();
  // Writes `count` state words to `out` in the hash's byte order.
  void StoreWords(const uint32_t* words, size_t count, uint8_t* out) const;

 private:
  // Compresses `count` consecutive whole blocks into the derived state.
  virtual void Compress(const uint8_t* blocks, size_t count) = 0;

  ByteOrder byte_order_;
  std::array<uint8_t, kBlockSize> buffer_{};
  uint64_t bytes_ = 0;  // Bytes written; bytes_ % 64 are in buffer_.
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BLOCK_HASHER_BASE_H_
