// TupleEncoder: writes values in the contract ABI's tuple layout (one
// 32-byte head per element, then the tails of the dynamic elements, each
// head of a dynamic element holding the byte offset of its tail counted
// from the first head). The encoding is appended behind whatever the
// output already holds, typically a 4-byte function selector.
//
// Build, add the elements, encode once. Value type; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_ENCODER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_ENCODER_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace talvex_wallet {

class TupleEncoder {
 public:
  TupleEncoder();
  TupleEncoder(const TupleEncoder&) = delete;
  TupleEncoder& operator=(const TupleEncoder&) = delete;
  ~TupleEncoder();

  // A bytesN value (or a 32-byte hash): the first min(size, 32) bytes,
  // left-aligned in the head.
  TupleEncoder& AddFixedBytes(std::span<const uint8_t> bytes);
  // A `bytes` value: its length word, the bytes, zero padding to 32.
  TupleEncoder& AddBytes(std::span<const uint8_t> bytes);
  // A `string[]` value: the count word, then the texts as a nested tuple of
  // `bytes` elements.
  TupleEncoder& AddStringArray(const std::vector<std::string>& texts);

  // Appends the encoding to `output`.
  void EncodeTo(std::vector<uint8_t>& output) const;

 private:
  struct Element {
    std::array<uint8_t, 32> head{};
    std::vector<uint8_t> tail;  // empty for a static element
  };
  std::vector<Element> elements_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_ENCODER_H_
