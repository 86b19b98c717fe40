// Storage for secrets: private keys, chain codes, seeds and mnemonics.
//
// Memory handed back by `SecureAllocator` is overwritten with zeros first,
// both when a container grows into a larger buffer and when it is destroyed,
// so a secret never lingers in freed heap memory. The containers have no
// stream operator on purpose: a secret cannot be written to a log by
// accident. Compare secrets with `ConstantTimeEquals`, never with ==, so
// the time taken does not tell where two secrets differ.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_SECURE_BYTE_VECTOR_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_SECURE_BYTE_VECTOR_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "base/memory/wiping_allocator.h"

namespace talvex_wallet {

// Overwrites `size` bytes at `data` with zeros in a way the compiler may not
// drop as a dead store.
inline void SecureZero(void* data, size_t size) {
  base::WipeMemory(data, size);
}

// True when both spans have the same length and the same bytes. The time
// taken depends on the lengths only, never on the contents.
using base::ConstantTimeEquals;

template <typename T>
using SecureAllocator = base::WipingAllocator<T>;

// A growable byte vector that wipes every buffer it gives back.
using SecureByteVector = std::vector<uint8_t, SecureAllocator<uint8_t>>;

// A text secret (mnemonic, passphrase). Backed by a vector rather than a
// string because short strings live inline in the string object, where no
// allocator sees them and nothing would wipe them.
class SecureString {
 public:
  SecureString() = default;
  explicit SecureString(std::string_view text);
  SecureString(const SecureString& other) = default;
  SecureString& operator=(const SecureString& other) = default;
  SecureString(SecureString&& other) noexcept;
  SecureString& operator=(SecureString&& other) noexcept;
  ~SecureString() = default;

  std::string_view view() const { return {chars_.data(), chars_.size()}; }
  bool empty() const { return chars_.empty(); }
  size_t size() const { return chars_.size(); }

  void Append(std::string_view text);
  void Reserve(size_t capacity) { chars_.reserve(capacity); }
  void Clear() { chars_.clear(); }

  std::span<const uint8_t> AsBytes() const {
    return {reinterpret_cast<const uint8_t*>(chars_.data()), chars_.size()};
  }

 private:
  std::vector<char, SecureAllocator<char>> chars_;
};

// Constant-time comparison of two text secrets.
[[nodiscard]] bool ConstantTimeEquals(const SecureString& a,
                                      const SecureString& b);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_SECURE_BYTE_VECTOR_H_
