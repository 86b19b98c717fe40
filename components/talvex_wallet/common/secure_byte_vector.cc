#include "components/talvex_wallet/common/secure_byte_vector.h"

#include <openssl/crypto.h>

#include <utility>

namespace talvex_wallet {

void SecureZero(void* data, size_t size) {
  if (data && size) {
    OPENSSL_cleanse(data, size);
  }
}

bool ConstantTimeEquals(std::span<const uint8_t> a,
                        std::span<const uint8_t> b) {
  if (a.size() != b.size()) {
    return false;
  }
  if (a.empty()) {
    return true;
  }
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

SecureString::SecureString(std::string_view text)
    : chars_(text.begin(), text.end()) {}

SecureString::SecureString(SecureString&& other) noexcept
    : chars_(std::move(other.chars_)) {
  other.chars_.clear();
}

SecureString& SecureString::operator=(SecureString&& other) noexcept {
  if (this != &other) {
    chars_ = std::move(other.chars_);
    other.chars_.clear();
  }
  return *this;
}

void SecureString::Append(std::string_view text) {
  // Any old buffer goes back through the wiping allocator.
  chars_.insert(chars_.end(), text.begin(), text.end());
}

bool ConstantTimeEquals(const SecureString& a, const SecureString& b) {
  return ConstantTimeEquals(a.AsBytes(), b.AsBytes());
}

}  // namespace talvex_wallet
