/*
 * Turns a message and a domain tag into a G2 point. The message is expanded to 256 pseudorandom
 * bytes, these are reduced to two Fp2 elements, each is mapped to the curve on its own, and the
 * sum of both points has its cofactor cleared once. Tag and length limits are checked in
 * ExpandMessageXmd alone, and its empty result passes up through HashToFieldFp2 to HashToG2.
 * Mapping and cofactor clearing return a point for every input, with the identity as fallback in
 * the map.
 */
#include "components/talvex_wallet/engine/bls/hash_to_curve.h"

#include <openssl/evp.h>

#include <memory>

namespace talvex_wallet::bls {

namespace {

constexpr size_t kHashSize = 32;   // SHA-256 output.
constexpr size_t kBlockSize = 64;  // SHA-256 input block.
constexpr size_t kFieldBytes = 64; // L = ceil((381 + 128) / 8).

struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// SHA-256 over the concatenation of the parts.
std::array<uint8_t, kHashSize> Sha256(
    std::initializer_list<std::span<const uint8_t>> parts) {
  std::array<uint8_t, kHashSize> out{};
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  for (const auto& part : parts) {
    EVP_DigestUpdate(ctx.get(), part.data(), part.size());
  }
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx.get(), out.data(), &size);
  return out;
}

Fp2 Fp2FromHex(std::string_view c0, std::string_view c1) {
  return Fp2(Fp::FromHex(c0), Fp::FromHex(c1));
}

// The 3-isogeny from E2': y^2 = x^3 + 240u·x + 1012(1 + u) to E'. Its map
// is x = x_num/x_den, y = y·y_num/y_den, polynomials in x given from the
// constant term up.
struct Isogeny {
  std::array<Fp2, 4> x_num;
  std::array<Fp2, 3> x_den;  // Monic: x^2 + k1·x + k0.
  std::array<Fp2, 4> y_num;
  std::array<Fp2, 4> y_den;  // Monic: x^3 + k2·x^2 + k1·x + k0.
};

const Isogeny& IsogenyConstants() {
  // Built on the first call, because the hex parsing runs at run time, and then shared. The
  // language makes this initialization thread-safe, and the returned reference stays valid until
  // static destruction.
  static const Isogeny isogeny = {
      {Fp2FromHex("5c759507e8e333ebb5b7a9a47d7ed8532c52d39fd3a042a88b58423c50ae15d5c2638e343d9c71c6238aaaaaaaa97d6",
                  "5c759507e8e333ebb5b7a9a47d7ed8532c52d39fd3a042a88b58423c50ae15d5c2638e343d9c71c6238aaaaaaaa97d6"),
       Fp2FromHex("0",
                  "11560bf17baa99bc32126fced787c88f984f87adf7ae0c7f9a208c6b4f20a4181472aaa9cb8d555526a9ffffffffc71a"),
       Fp2FromHex("11560bf17baa99bc32126fced787c88f984f87adf7ae0c7f9a208c6b4f20a4181472aaa9cb8d555526a9ffffffffc71e",
                  "8ab05f8bdd54cde190937e76bc3e447cc27c3d6fbd7063fcd104635a790520c0a395554e5c6aaaa9354ffffffffe38d"),
       Fp2FromHex("171d6541fa38ccfaed6dea691f5fb614cb14b4e7f4e810aa22d6108f142b85757098e38d0f671c7188e2aaaaaaaa5ed1",
                  "0")},
      {Fp2FromHex("0",
                  "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffeb153ffffb9feffffffffaa63"),
       Fp2FromHex("c",
                  "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffeb153ffffb9feffffffffaa9f"),
       Fp2::One()},
      {Fp2FromHex("1530477c7ab4113b59a4c18b076d11930f7da5d4a07f649bf54439d87d27e500fc8c25ebf8c92f6812cfc71c71c6d706",
                  "1530477c7ab4113b59a4c18b076d11930f7da5d4a07f649bf54439d87d27e500fc8c25ebf8c92f6812cfc71c71c6d706"),
       Fp2FromHex("0",
                  "5c759507e8e333ebb5b7a9a47d7ed8532c52d39fd3a042a88b58423c50ae15d5c2638e343d9c71c6238aaaaaaaa97be"),
       Fp2FromHex("11560bf17baa99bc32126fced787c88f984f87adf7ae0c7f9a208c6b4f20a4181472aaa9cb8d555526a9ffffffffc71c",
                  "8ab05f8bdd54cde190937e76bc3e447cc27c3d6fbd7063fcd104635a790520c0a395554e5c6aaaa9354ffffffffe38f"),
       Fp2FromHex("124c9ad43b6cf79bfbf7043de3811ad0761b0f37a1e26286b0e977c69aa274524e79097a56dc4bd9e1b371c71c718b10",
                  "0")},
      {Fp2FromHex("1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffeb153ffffb9feffffffffa8fb",
                  "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffeb153ffffb9feffffffffa8fb"),
       Fp2FromHex("0",
                  "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffeb153ffffb9feffffffffa9d3"),
       Fp2FromHex("12",
                  "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffeb153ffffb9feffffffffaa99"),
       Fp2::One()},
  };
  return isogeny;
}

template <size_t N>
Fp2 Evaluate(const std::array<Fp2, N>& coefficients, const Fp2& x) {
  // Horner's rule from the top coefficient down.
  Fp2 acc = coefficients[N - 1];
  // The decrement inside the test makes the loop start at N - 2 and still visit 0 with an unsigned
  // index. For N = 3 the result is (k2·x + k1)·x + k0.
  for (size_t i = N - 1; i-- > 0;) acc = acc * x + coefficients[i];
  return acc;
}

// |z| for the curve parameter z = -0xd201000000010000, big-endian.
constexpr uint8_t kCurveParameter[] = {0xd2, 0x01, 0x00, 0x00,
                                       0x00, 0x01, 0x00, 0x00};

G2Point TimesCurveParameter(const G2Point& point) {
  // The byte array holds only the magnitude, so the negation supplies the minus sign of z.
  return -point.MultiplyPublic(kCurveParameter);
}

}  // namespace

std::optional<std::vector<uint8_t>> ExpandMessageXmd(
    std::span<const uint8_t> message, std::string_view dst, size_t length) {
  // Rounds up: 33 bytes need (33 + 31) / 32 = 2 blocks.
  const size_t blocks = (length + kHashSize - 1) / kHashSize;
  // The tag size and the block index are each hashed as one byte, the length as two. The separate
  // length test also catches values so large that the rounding above wrapped.
  if (dst.size() > 255 || blocks > 255 || length > 0xffff || length == 0) {
    return std::nullopt;
  }
  std::vector<uint8_t> dst_prime(dst.begin(), dst.end());
  // The size byte goes after the tag, so tags of different lengths cannot run into the
  // neighbouring input.
  dst_prime.push_back(static_cast<uint8_t>(dst.size()));
  const std::array<uint8_t, kBlockSize> z_pad{};
  const uint8_t length_bytes[2] = {static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(length)};
  const uint8_t zero = 0;
  // b_0 covers the message, the requested length and the tag behind one full block of zeros. The
  // later blocks hash only b_0, the previous block, an index and the tag, so the message is read
  // once.
  const auto b0 =
      Sha256({z_pad, message, length_bytes, std::span(&zero, 1), dst_prime});
  std::vector<uint8_t> out;
  out.reserve(blocks * kHashSize);
  std::array<uint8_t, kHashSize> previous{};
  for (size_t i = 1; i <= blocks; ++i) {
    std::array<uint8_t, kHashSize> mixed;
    // Mixing in the previous block chains the outputs, while b_0 ties each of them to the message.
    for (size_t j = 0; j < kHashSize; ++j) mixed[j] = b0[j] ^ previous[j];
    const uint8_t index = static_cast<uint8_t>(i);
    // b_1 = H(b_0 || 1 || DST'); previous is zero then, so mixed is b_0.
    previous = Sha256({mixed, std::span(&index, 1), dst_prime});
    out.insert(out.end(), previous.begin(), previous.end());
  }
  // Drops the unused tail of the last block when length is not a multiple of 32.
  out.resize(length);
  return out;
}

std::optional<std::array<Fp2, 2>> HashToFieldFp2(
    std::span<const uint8_t> message, std::string_view dst) {
  // Two elements of two coordinates at 64 bytes each make 256 bytes, or eight hash blocks.
  // Reducing 512 bits modulo a 381-bit prime keeps the bias negligible.
  const auto bytes = ExpandMessageXmd(message, dst, 4 * kFieldBytes);
  if (!bytes) return std::nullopt;
  auto element = [&](size_t i) {
    return Fp::FromWideBytes(
        std::span(*bytes).subspan(i * kFieldBytes).first<kFieldBytes>());
  };
  return std::array<Fp2, 2>{Fp2(element(0), element(1)),
                            Fp2(element(2), element(3))};
}

G2Point MapToCurveG2(const Fp2& u) {
  // Simplified SWU on E2' with Z = -(2 + u).
  const Fp2 a(Fp::Zero(), Fp::FromUint(240));
  const Fp2 b(Fp::FromUint(1012), Fp::FromUint(1012));
  const Fp2 z(-Fp::FromUint(2), -Fp::One());
  // The right-hand side of E2', x^3 + a·x + b. A candidate x is on that curve exactly when this
  // has a square root.
  const auto g = [&](const Fp2& x) { return x.Square() * x + a * x + b; };

  const Fp2 z_u2 = z * u.Square();
  const Fp2 denominator = z_u2.Square() + z_u2;
  Fp2 x1;
  // Zero has no inverse to use, so this case, reached by u = 0, takes x1 = b / (z·a) instead.
  if (denominator.IsZero()) {
    x1 = b * (z * a).Inverse();
  } else {
    x1 = -b * a.Inverse() * (Fp2::One() + denominator.Inverse());
  }
  Fp2 x = x1;
  std::optional<Fp2> y = g(x1).Sqrt();
  if (!y) {
    // The second candidate x2 = Z·u^2·x1 is tried only when g(x1) is not a square.
    x = z_u2 * x1;
    y = g(x).Sqrt();
  }
  // One of g(x1) and g(x2) = Z^3·u^6·g(x1) is always a square.
  if (!y) return G2Point::Identity();
  // Both y and -y solve the equation. Matching the sign of u makes the choice independent of which
  // root Sqrt returns.
  if (u.Sign() != y->Sign()) *y = -*y;

  const Isogeny& iso = IsogenyConstants();
  const Fp2 x_den = Evaluate(iso.x_den, x);
  const Fp2 y_den = Evaluate(iso.y_den, x);
  // A zero denominator is a pole of the isogeny, whose image is the point at infinity. Without
  // this test Inverse would turn zero into zero and give wrong coordinates.
  if (x_den.IsZero() || y_den.IsZero()) return G2Point::Identity();
  const Fp2 mapped_x = Evaluate(iso.x_num, x) * x_den.Inverse();
  const Fp2 mapped_y = *y * Evaluate(iso.y_num, x) * y_den.Inverse();
  return G2Point::FromAffine(mapped_x, mapped_y).value_or(G2Point::Identity());
}

G2Point ClearCofactorG2(const G2Point& point) {
  // h_eff·P = [z^2 - z - 1]P + [z - 1]psi(P) + psi^2(2P), evaluated with two
  // multiplications by the 64-bit z instead of one by the 636-bit h_eff.
  const G2Point t1 = TimesCurveParameter(point);
  G2Point t2 = point.Psi();
  G2Point t3 = point.Double().Psi().Psi();
  // psi(P) has to be subtracted before t2 is reused below. At this point t3 is psi^2(2P) - psi(P).
  t3 = t3 + -t2;
  // z·(z·P + psi(P)) supplies both z^2·P and z·psi(P) with one multiplication. Subtracting t1 and
  // the point afterwards completes the -z and -1 terms.
  t2 = TimesCurveParameter(t1 + t2);
  t3 = t3 + t2;
  t3 = t3 + -t1;
  return t3 + -point;
}

std::optional<G2Point> HashToG2(std::span<const uint8_t> message,
                                std::string_view dst) {
  const auto u = HashToFieldFp2(message, dst);
  if (!u) return std::nullopt;
  // Clearing is linear, so adding the two mapped points first gives the same result as clearing
  // each, at half the cost.
  return ClearCofactorG2(MapToCurveG2((*u)[0]) + MapToCurveG2((*u)[1]));
}

}  // namespace talvex_wallet::bls
