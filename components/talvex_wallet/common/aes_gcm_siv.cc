#include "components/talvex_wallet/common/aes_gcm_siv.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace talvex_wallet {
namespace {

constexpr size_t kBlockSize = 16;

// A field element of POLYVAL: bit i of the 128-bit little-endian integer is
// the coefficient of x^i.
struct FieldElement {
  uint64_t lo = 0;
  uint64_t hi = 0;
};

FieldElement LoadLittleEndian(const uint8_t* bytes) {
  FieldElement e;
  for (int i = 7; i >= 0; --i) {
    e.lo = (e.lo << 8) | bytes[i];
    e.hi = (e.hi << 8) | bytes[8 + i];
  }
  return e;
}

void StoreLittleEndian(const FieldElement& e, uint8_t* bytes) {
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<uint8_t>(e.lo >> (8 * i));
    bytes[8 + i] = static_cast<uint8_t>(e.hi >> (8 * i));
  }
}

// a * b * x^-128 modulo x^128 + x^127 + x^126 + x^121 + 1, the product of
// RFC 8452 ("dot"). Horner over the bits of `a` from the lowest: add b when
// the bit is set, then divide by x; after 128 steps each term a_i * b has
// been divided by x exactly 128 - i times. Branch-free in the secret bits.
FieldElement Dot(const FieldElement& a, const FieldElement& b) {
  FieldElement r;
  for (int i = 0; i < 128; ++i) {
    const uint64_t bit = i < 64 ? (a.lo >> i) & 1 : (a.hi >> (i - 64)) & 1;
    const uint64_t take = 0 - bit;
    r.lo ^= b.lo & take;
    r.hi ^= b.hi & take;
    // Division by x: when the constant term is set, add the modulus first;
    // its shifted form is x^127 + x^126 + x^125 + x^120.
    const uint64_t carry = 0 - (r.lo & 1);
    r.lo = (r.lo >> 1) | (r.hi << 63);
    r.hi = (r.hi >> 1) ^ (0xE100000000000000ull & carry);
  }
  return r;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// AES in ECB mode without padding: the raw block function.
class AesBlockCipher {
 public:
  static std::optional<AesBlockCipher> Create(std::span<const uint8_t> key) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 32 ? EVP_aes_256_ecb()
                                                  : nullptr;
    if (!cipher) {
      return std::nullopt;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
      return std::nullopt;
    }
    return AesBlockCipher(std::move(ctx));
  }

  // Encrypts whole blocks; `in` and `out` have the same length.
  bool EncryptBlocks(const uint8_t* in, uint8_t* out, size_t length) {
    int written = 0;
    return EVP_EncryptUpdate(ctx_.get(), out, &written, in,
                             static_cast<int>(length)) == 1 &&
           static_cast<size_t>(written) == length;
  }

 private:
  explicit AesBlockCipher(CipherContext ctx) : ctx_(std::move(ctx)) {}
  CipherContext ctx_;
};

// The per-nonce keys of RFC 8452 section 4.
struct DerivedKeys {
  SecureByteVector authentication_key;  // 16 bytes
  SecureByteVector encryption_key;      // as long as the key-generating key
};

std::optional<DerivedKeys> DeriveKeys(std::span<const uint8_t> key,
                                      std::span<const uint8_t> nonce) {
  auto cipher = AesBlockCipher::Create(key);
  if (!cipher || nonce.size() != kAesGcmSivNonceSize) {
    return std::nullopt;
  }
  const size_t blocks = key.size() == 32 ? 6 : 4;
  SecureByteVector input(blocks * kBlockSize);
  SecureByteVector output(blocks * kBlockSize);
  for (size_t i = 0; i < blocks; ++i) {
    input[i * kBlockSize] = static_cast<uint8_t>(i);
    std::memcpy(&input[i * kBlockSize + 4], nonce.data(), nonce.size());
  }
  if (!cipher->EncryptBlocks(input.data(), output.data(), output.size())) {
    return std::nullopt;
  }
  // The first eight bytes of each output block, in order.
  DerivedKeys keys;
  for (size_t i = 0; i < blocks; ++i) {
    SecureByteVector& target = i < 2 ? keys.authentication_key : keys.encryption_key;
    target.insert(target.end(), output.begin() + i * kBlockSize,
                  output.begin() + i * kBlockSize + 8);
  }
  return keys;
}

void AppendPadded(std::span<const uint8_t> data, SecureByteVector& out) {
  out.insert(out.end(), data.begin(), data.end());
  out.resize(out.size() + (kBlockSize - data.size() % kBlockSize) % kBlockSize, 0);
}

// The tag over `aad` and `plaintext` (RFC 8452 section 4, steps up to the
// final encryption).
std::optional<std::array<uint8_t, kAesGcmSivTagSize>> ComputeTag(
    const DerivedKeys& keys,
    std::span<const uint8_t> nonce,
    std::span<const uint8_t> plaintext,
    std::span<const uint8_t> aad) {
  SecureByteVector blocks;
  blocks.reserve(aad.size() + plaintext.size() + 3 * kBlockSize);
  AppendPadded(aad, blocks);
  AppendPadded(plaintext, blocks);
  uint8_t lengths[kBlockSize];
  const uint64_t aad_bits = uint64_t{aad.size()} * 8;
  const uint64_t plaintext_bits = uint64_t{plaintext.size()} * 8;
  for (int i = 0; i < 8; ++i) {
    lengths[i] = static_cast<uint8_t>(aad_bits >> (8 * i));
    lengths[8 + i] = static_cast<uint8_t>(plaintext_bits >> (8 * i));
  }
  blocks.insert(blocks.end(), lengths, lengths + kBlockSize);

  auto s = Polyval(std::span<const uint8_t, 16>(keys.authentication_key.data(), 16),
                   blocks);
  if (!s) {
    return std::nullopt;
  }
  for (size_t i = 0; i < kAesGcmSivNonceSize; ++i) {
    (*s)[i] ^= nonce[i];
  }
  (*s)[15] &= 0x7f;
  auto cipher = AesBlockCipher::Create(keys.encryption_key);
  std::array<uint8_t, kAesGcmSivTagSize> tag{};
  if (!cipher || !cipher->EncryptBlocks(s->data(), tag.data(), kBlockSize)) {
    return std::nullopt;
  }
  SecureZero(s->data(), s->size());
  return tag;
}

// AES-CTR with the 32-bit little-endian counter of RFC 8452: `out` = `in`
// xor the key stream that starts at `tag` with its top bit set.
bool ApplyKeyStream(const DerivedKeys& keys,
                    std::span<const uint8_t, kAesGcmSivTagSize> tag,
                    std::span<const uint8_t> in,
                    uint8_t* out) {
  auto cipher = AesBlockCipher::Create(keys.encryption_key);
  if (!cipher) {
    return false;
  }
  if (in.empty()) {
    return true;
  }
  const size_t blocks = (in.size() + kBlockSize - 1) / kBlockSize;
  SecureByteVector counters(blocks * kBlockSize);
  uint32_t counter = static_cast<uint32_t>(tag[0]) |
                     static_cast<uint32_t>(tag[1]) << 8 |
                     static_cast<uint32_t>(tag[2]) << 16 |
                     static_cast<uint32_t>(tag[3]) << 24;
  for (size_t i = 0; i < blocks; ++i, ++counter) {
    uint8_t* block = &counters[i * kBlockSize];
    std::memcpy(block, tag.data(), kBlockSize);
    block[15] |= 0x80;
    for (int b = 0; b < 4; ++b) {
      block[b] = static_cast<uint8_t>(counter >> (8 * b));
    }
  }
  SecureByteVector stream(counters.size());
  if (!cipher->EncryptBlocks(counters.data(), stream.data(), stream.size())) {
    return false;
  }
  for (size_t i = 0; i < in.size(); ++i) {
    out[i] = in[i] ^ stream[i];
  }
  return true;
}

}  // namespace

std::optional<std::array<uint8_t, 16>> Polyval(std::span<const uint8_t, 16> h,
                                               std::span<const uint8_t> blocks) {
  if (blocks.size() % kBlockSize != 0) {
    return std::nullopt;
  }
  const FieldElement key = LoadLittleEndian(h.data());
  FieldElement s;
  for (size_t offset = 0; offset < blocks.size(); offset += kBlockSize) {
    const FieldElement x = LoadLittleEndian(blocks.data() + offset);
    s.lo ^= x.lo;
    s.hi ^= x.hi;
    s = Dot(s, key);
  }
  std::array<uint8_t, 16> out;
  StoreLittleEndian(s, out.data());
  return out;
}

std::optional<std::vector<uint8_t>> AesGcmSivSeal(std::span<const uint8_t> key,
                                                  std::span<const uint8_t> nonce,
                                                  std::span<const uint8_t> plaintext,
                                                  std::span<const uint8_t> aad) {
  if (plaintext.size() > kAesGcmSivMaxInputSize || aad.size() > kAesGcmSivMaxInputSize) {
    return std::nullopt;
  }
  auto keys = DeriveKeys(key, nonce);
  if (!keys) {
    return std::nullopt;
  }
  auto tag = ComputeTag(*keys, nonce, plaintext, aad);
  if (!tag) {
    return std::nullopt;
  }
  std::vector<uint8_t> sealed(plaintext.size() + kAesGcmSivTagSize);
  if (!ApplyKeyStream(*keys, *tag, plaintext, sealed.data())) {
    return std::nullopt;
  }
  std::memcpy(sealed.data() + plaintext.size(), tag->data(), tag->size());
  return sealed;
}

std::optional<SecureByteVector> AesGcmSivOpen(std::span<const uint8_t> key,
                                              std::span<const uint8_t> nonce,
                                              std::span<const uint8_t> sealed,
                                              std::span<const uint8_t> aad) {
  if (sealed.size() < kAesGcmSivTagSize ||
      sealed.size() - kAesGcmSivTagSize > kAesGcmSivMaxInputSize ||
      aad.size() > kAesGcmSivMaxInputSize) {
    return std::nullopt;
  }
  auto keys = DeriveKeys(key, nonce);
  if (!keys) {
    return std::nullopt;
  }
  const size_t length = sealed.size() - kAesGcmSivTagSize;
  std::span<const uint8_t, kAesGcmSivTagSize> tag(sealed.data() + length,
                                                  kAesGcmSivTagSize);
  SecureByteVector plaintext(length);
  if (!ApplyKeyStream(*keys, tag, sealed.first(length), plaintext.data())) {
    return std::nullopt;
  }
  auto expected = ComputeTag(*keys, nonce, plaintext, aad);
  if (!expected || !ConstantTimeEquals(*expected, tag)) {
    // `plaintext` wipes itself when it goes.
    return std::nullopt;
  }
  return plaintext;
}

}  // namespace talvex_wallet
