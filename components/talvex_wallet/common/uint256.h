// The wallet's unsigned 256-bit integer: Ethereum amounts, fees, gas figures,
// nonces and chain ids. Arithmetic wraps modulo 2^256, as the chain's does.
// A plain value type; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_UINT256_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_UINT256_H_

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace talvex_wallet {

class Uint256 {
 public:
  constexpr Uint256() = default;
  constexpr Uint256(uint64_t value) : limbs_{value, 0, 0, 0} {}  // NOLINT

  static constexpr Uint256 Max() {
    Uint256 v;
    v.limbs_ = {~0ull, ~0ull, ~0ull, ~0ull};
    return v;
  }

  // Big-endian bytes, at most 32 of them; none for more.
  [[nodiscard]] static std::optional<Uint256> FromBigEndian(
      std::span<const uint8_t> bytes);
  // The 32 big-endian bytes of the value.
  std::array<uint8_t, 32> ToBigEndian() const;

  // Decimal digits without leading zeros ("0" for zero).
  std::string ToDecimalString() const;

  constexpr bool IsZero() const {
    return (limbs_[0] | limbs_[1] | limbs_[2] | limbs_[3]) == 0;
  }
  // The low 64 bits.
  constexpr uint64_t Low64() const { return limbs_[0]; }
  constexpr bool FitsUint64() const {
    return (limbs_[1] | limbs_[2] | limbs_[3]) == 0;
  }
  // Limb `i` counted from the least significant (0 to 3).
  constexpr uint64_t Limb(int i) const { return limbs_[i]; }

  // Index of the highest set bit plus one; 0 for zero.
  int BitLength() const;

  friend Uint256 operator+(const Uint256& a, const Uint256& b);
  friend Uint256 operator-(const Uint256& a, const Uint256& b);
  friend Uint256 operator*(const Uint256& a, const Uint256& b);
  Uint256& operator+=(const Uint256& b) { return *this = *this + b; }
  Uint256& operator-=(const Uint256& b) { return *this = *this - b; }
  Uint256& operator*=(const Uint256& b) { return *this = *this * b; }
  Uint256 operator<<(unsigned shift) const;
  Uint256 operator>>(unsigned shift) const;

  // Divides by a small divisor (non-zero) in place; returns the remainder.
  uint32_t DivideBySmall(uint32_t divisor);

  friend constexpr bool operator==(const Uint256& a, const Uint256& b) {
    return a.limbs_ == b.limbs_;
  }
  friend constexpr std::strong_ordering operator<=>(const Uint256& a,
                                                    const Uint256& b) {
    for (int i = 3; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) {
        return a.limbs_[i] < b.limbs_[i] ? std::strong_ordering::less
                                         : std::strong_ordering::greater;
      }
    }
    return std::strong_ordering::equal;
  }

 private:
  std::array<uint64_t, 4> limbs_{};  // Least significant limb first.
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_UINT256_H_
