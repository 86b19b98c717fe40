// The curve-point test of the key bridge: field arithmetic modulo
// 2^255 - 19, just enough to tell whether a y has a matching x.
#include <array>
#include <cstdint>
#include <span>

#include "components/talvex_wallet/engine/key_bridge/ed25519_bridge.h"

namespace talvex_wallet::key_bridge {

namespace {

// Field elements modulo p = 2^255 - 19 in five 51-bit limbs.
struct Fe {
  uint64_t v[5];
};

constexpr uint64_t kMask51 = (uint64_t{1} << 51) - 1;

Fe FeFromBytes(std::span<const uint8_t, 32> s) {
  auto load = [&](int offset) {
    uint64_t r = 0;
    for (int i = 7; i >= 0; --i) {
      r = (r << 8) | (offset + i < 32 ? s[offset + i] : 0);
    }
    return r;
  };
  Fe f;
  f.v[0] = load(0) & kMask51;
  f.v[1] = (load(6) >> 3) & kMask51;
  f.v[2] = (load(12) >> 6) & kMask51;
  f.v[3] = (load(19) >> 1) & kMask51;
  f.v[4] = (load(24) >> 12) & kMask51;  // Bit 255 (the x sign) dropped.
  return f;
}

Fe FeCarry(const unsigned __int128 t[5]) {
  Fe r;
  unsigned __int128 c = 0;
  unsigned __int128 x[5];
  for (int i = 0; i < 5; ++i) {
    x[i] = t[i] + c;
    c = x[i] >> 51;
    x[i] &= kMask51;
  }
  x[0] += c * 19;
  c = x[0] >> 51;
  x[0] &= kMask51;
  x[1] += c;
  for (int i = 0; i < 5; ++i) {
    r.v[i] = static_cast<uint64_t>(x[i]);
  }
  return r;
}

Fe FeMul(const Fe& a, const Fe& b) {
  using u128 = unsigned __int128;
  u128 t[5] = {};
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      u128 product = static_cast<u128>(a.v[i]) * b.v[j];
      int k = i + j;
      if (k >= 5) {
        t[k - 5] += product * 19;
      } else {
        t[k] += product;
      }
    }
  }
  return FeCarry(t);
}

Fe FeAdd(const Fe& a, const Fe& b) {
  unsigned __int128 t[5];
  for (int i = 0; i < 5; ++i) {
    t[i] = static_cast<unsigned __int128>(a.v[i]) + b.v[i];
  }
  return FeCarry(t);
}

Fe FeSub(const Fe& a, const Fe& b) {
  // Adds 4p first so no limb goes below zero.
  static constexpr uint64_t k4p[5] = {
      0x1fffffffffffb4ull, 0x1ffffffffffffcull, 0x1ffffffffffffcull,
      0x1ffffffffffffcull, 0x1ffffffffffffcull};
  unsigned __int128 t[5];
  for (int i = 0; i < 5; ++i) {
    t[i] = static_cast<unsigned __int128>(a.v[i]) + k4p[i] - b.v[i];
  }
  return FeCarry(t);
}

// The canonical 32-byte little-endian form.
std::array<uint8_t, 32> FeToBytes(const Fe& a) {
  Fe f = a;
  // Carry until every limb is below 2^51; the value is then below 2^255.
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 0; i < 4; ++i) {
      f.v[i + 1] += f.v[i] >> 51;
      f.v[i] &= kMask51;
    }
    f.v[0] += 19 * (f.v[4] >> 51);
    f.v[4] &= kMask51;
  }
  // Subtract p once if f >= p: compute f + 19 and look at bit 255.
  uint64_t q = (f.v[0] + 19) >> 51;
  for (int i = 1; i < 5; ++i) {
    q = (f.v[i] + q) >> 51;
  }
  f.v[0] += 19 * q;
  for (int i = 0; i < 4; ++i) {
    f.v[i + 1] += f.v[i] >> 51;
    f.v[i] &= kMask51;
  }
  f.v[4] &= kMask51;
  std::array<uint8_t, 32> out{};
  int bit = 0;
  for (int i = 0; i < 5; ++i) {
    for (int b = 0; b < 51; ++b, ++bit) {
      if ((f.v[i] >> b) & 1) {
        out[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
      }
    }
  }
  return out;
}

// a^((p - 1) / 2): 1 for a non-zero square, p - 1 for a non-square, 0 for 0.
Fe FeLegendre(const Fe& a) {
  // (p - 1) / 2 = 2^254 - 10: bits 254..0 are 1...1 0110 (binary of ...f6).
  std::array<uint8_t, 32> exponent;
  exponent.fill(0xff);
  exponent[0] = 0xf6;
  exponent[31] = 0x3f;
  Fe result{{1, 0, 0, 0, 0}};
  for (int bit = 254; bit >= 0; --bit) {
    result = FeMul(result, result);
    if ((exponent[bit / 8] >> (bit % 8)) & 1) {
      result = FeMul(result, a);
    }
  }
  return result;
}

// d = -121665 / 121666, little-endian.
constexpr uint8_t kEdwardsD[32] = {
    0xa3, 0x78, 0x59, 0x13, 0xca, 0x4d, 0xeb, 0x75, 0xab, 0xd8, 0x41,
    0x41, 0x4d, 0x0a, 0x70, 0x00, 0x98, 0xe8, 0x79, 0x77, 0x79, 0x40,
    0xc7, 0x8c, 0x73, 0xfe, 0x6f, 0x2b, 0xee, 0x6c, 0x03, 0x52};

}  // namespace

bool BytesAreOnEd25519Curve(std::span<const uint8_t, 32> bytes) {
  const Fe one{{1, 0, 0, 0, 0}};
  const Fe y = FeFromBytes(bytes);
  const Fe y2 = FeMul(y, y);
  const Fe u = FeSub(y2, one);
  const Fe v = FeAdd(FeMul(FeFromBytes(std::span<const uint8_t, 32>(kEdwardsD)),
                           y2),
                     one);
  // u / v is a square exactly when u * v is (v is never zero on this curve).
  const std::array<uint8_t, 32> chi = FeToBytes(FeLegendre(FeMul(u, v)));
  std::array<uint8_t, 32> zero{};
  std::array<uint8_t, 32> unit{};
  unit[0] = 1;
  return chi == zero || chi == unit;
}

}  // namespace talvex_wallet::key_bridge
