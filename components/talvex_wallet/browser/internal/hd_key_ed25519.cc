#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sodium.h>

#include <charconv>
#include <cstring>

#include "base/logging.h"
#include "components/talvex_wallet/common/base58.h"

namespace talvex_wallet {

namespace {

constexpr char kMasterKeySalt[] = "ed25519 seed";

// HMAC-SHA512 into wiping storage; empty on failure.
SecureByteVector HmacSha512(std::span<const uint8_t> key,
                            std::span<const uint8_t> data) {
  SecureByteVector out(64, 0);
  unsigned int out_size = 0;
  if (!HMAC(EVP_sha512(), key.data(), static_cast<int>(key.size()),
            data.data(), data.size(), out.data(), &out_size) ||
      out_size != out.size()) {
    return {};
  }
  return out;
}

bool EnsureSodium() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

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

bool IsEd25519CurvePoint(std::span<const uint8_t, 32> bytes) {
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

HDKeyEd25519::HDKeyEd25519() = default;
HDKeyEd25519::~HDKeyEd25519() = default;

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::FromParts(
    std::span<const uint8_t> i, std::string path, uint8_t depth) {
  DCHECK_EQ(i.size(), kSecretSize * 2);
  auto key = std::unique_ptr<HDKeyEd25519>(new HDKeyEd25519());
  key->secret_.assign(i.begin(), i.begin() + kSecretSize);
  key->chain_code_.assign(i.begin() + kSecretSize, i.end());
  key->path_ = std::move(path);
  key->depth_ = depth;
  return key;
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::GenerateFromSeed(
    std::span<const uint8_t> seed) {
  SecureByteVector i = HmacSha512(
      std::span(reinterpret_cast<const uint8_t*>(kMasterKeySalt),
                sizeof(kMasterKeySalt) - 1),
      seed);
  if (i.empty()) {
    VLOG(0) << "GenerateFromSeed: HMAC-SHA512 failed";
    return nullptr;
  }
  return FromParts(i, "m", 0);
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::GenerateFromPrivateKey(
    std::span<const uint8_t> private_key) {
  if (private_key.size() != kSecretSize) {
    VLOG(0) << "GenerateFromPrivateKey: secret must be 32 bytes";
    return nullptr;
  }
  SecureByteVector i(private_key.begin(), private_key.end());
  i.resize(64, 0);
  return FromParts(i, "", 0);
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::DeriveStep(
    uint32_t index, std::string path) const {
  if (index >= kHardenedOffset) {
    VLOG(0) << "DeriveHardenedChild: index must be below 2^31";
    return nullptr;
  }
  if (depth_ == 255) {
    VLOG(0) << "DeriveHardenedChild: key tree too deep";
    return nullptr;
  }
  const uint32_t child = index + kHardenedOffset;
  SecureByteVector data;
  data.reserve(1 + kSecretSize + 4);
  data.push_back(0);
  data.insert(data.end(), secret_.begin(), secret_.end());
  for (int shift = 24; shift >= 0; shift -= 8) {
    data.push_back(static_cast<uint8_t>(child >> shift));
  }
  SecureByteVector i = HmacSha512(chain_code_, data);
  if (i.empty()) {
    VLOG(0) << "DeriveHardenedChild: HMAC-SHA512 failed";
    return nullptr;
  }
  return FromParts(i, std::move(path), static_cast<uint8_t>(depth_ + 1));
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::DeriveHardenedChild(
    uint32_t index) const {
  return DeriveStep(index, path_ + "/" + std::to_string(index) + "'");
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::DeriveChildFromPath(
    std::string_view path) const {
  if (path_ != "m") {
    VLOG(0) << "must derive only from master key";
    return nullptr;
  }
  if (path.substr(0, 1) != "m" || (path.size() > 1 && path[1] != '/')) {
    VLOG(0) << "DeriveChildFromPath: path must start with m";
    return nullptr;
  }
  std::vector<uint32_t> steps;
  std::string_view rest = path.substr(1);
  while (!rest.empty()) {
    rest.remove_prefix(1);  // The "/".
    const size_t end = rest.find('/');
    std::string_view step = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end);
    if (step.size() < 2 || step.back() != '\'') {
      VLOG(0) << "DeriveChildFromPath: every step must be hardened";
      return nullptr;
    }
    step.remove_suffix(1);
    uint32_t number = 0;
    auto [ptr, error] =
        std::from_chars(step.data(), step.data() + step.size(), number);
    if (error != std::errc() || ptr != step.data() + step.size() ||
        number >= kHardenedOffset) {
      VLOG(0) << "DeriveChildFromPath: bad child number";
      return nullptr;
    }
    steps.push_back(number);
  }
  SecureByteVector parts = secret_;
  parts.insert(parts.end(), chain_code_.begin(), chain_code_.end());
  std::unique_ptr<HDKeyEd25519> key = FromParts(parts, "", depth_);
  for (uint32_t step : steps) {
    key = key->DeriveStep(step, "");
    if (!key) {
      return nullptr;
    }
  }
  key->path_ = std::string(path);
  return key;
}

std::vector<uint8_t> HDKeyEd25519::Sign(
    std::span<const uint8_t> message) const {
  if (!EnsureSodium()) {
    VLOG(0) << "Sign: sodium_init failed";
    return {};
  }
  SecureByteVector expanded(crypto_sign_SECRETKEYBYTES, 0);
  std::array<uint8_t, kPublicKeySize> public_key{};
  std::vector<uint8_t> signature(kSignatureSize, 0);
  if (crypto_sign_seed_keypair(public_key.data(), expanded.data(),
                               secret_.data()) != 0 ||
      crypto_sign_detached(signature.data(), nullptr, message.data(),
                           message.size(), expanded.data()) != 0) {
    VLOG(0) << "Sign: signing failed";
    return {};
  }
  return signature;
}

bool HDKeyEd25519::Verify(std::span<const uint8_t> public_key,
                          std::span<const uint8_t> message,
                          std::span<const uint8_t> signature) {
  if (!EnsureSodium() || public_key.size() != kPublicKeySize ||
      signature.size() != kSignatureSize) {
    return false;
  }
  return crypto_sign_verify_detached(signature.data(), message.data(),
                                     message.size(), public_key.data()) == 0;
}

std::vector<uint8_t> HDKeyEd25519::GetPublicKeyBytes() const {
  std::vector<uint8_t> public_key(kPublicKeySize, 0);
  SecureByteVector expanded(crypto_sign_SECRETKEYBYTES, 0);
  if (!EnsureSodium() || crypto_sign_seed_keypair(public_key.data(),
                                                  expanded.data(),
                                                  secret_.data()) != 0) {
    VLOG(0) << "GetPublicKeyBytes: key pair failed";
    return {};
  }
  return public_key;
}

std::string HDKeyEd25519::GetPublicKeyBase58() const {
  return EncodeBase58(GetPublicKeyBytes());
}

SecureString HDKeyEd25519::GetKeypairBase58() const {
  SecureByteVector pair = secret_;
  const std::vector<uint8_t> public_key = GetPublicKeyBytes();
  pair.insert(pair.end(), public_key.begin(), public_key.end());
  std::string text = EncodeBase58(pair);
  SecureString result(text);
  SecureZero(text.data(), text.size());
  return result;
}

}  // namespace talvex_wallet
