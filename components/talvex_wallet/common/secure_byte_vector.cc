/*
 * Implements construction, moves and appending for SecureString, and equality through its byte
 * views.
 */
#include "components/talvex_wallet/common/secure_byte_vector.h"

#include <utility>

namespace talvex_wallet {

SecureString::SecureString(std::string_view text)
    : chars_(text.begin(), text.end()) {}

SecureString::SecureString(SecureString&& other) noexcept
    : chars_(std::move(other.chars_)) {
  // A move alone need not leave the source empty, so it is cleared explicitly.
  other.chars_.clear();
}

SecureString& SecureString::operator=(SecureString&& other) noexcept {
  // Without this test, a self-move would end by clearing the string's own text.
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
