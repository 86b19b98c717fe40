// Decryption of version-3 key files. Every cost parameter comes from an
// untrusted file, so all of them are bounded before any work starts.
#include "components/talvex_wallet/browser/internal/hd_key_v3_utc.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <optional>

#include "base/functional/bind.h"
#include "base/types/expected.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace {

constexpr char kLogPrefix[] = "GenerateFromV3UTC: ";
// CTR mode starts from a counter of one full AES block, which is 16 bytes; UTCDecryptPrivateKey
// refuses any other length.
constexpr size_t kIvSize = 16;

// Non-empty, even-length hex without a prefix.
std::optional<std::vector<uint8_t>> StrictHex(const std::string* text) {
  // "abc" stops here on its odd length, while "0xab" has an even length and stops at the 'x' in
  // the loop. A null pointer is treated as invalid too, though the callers test for null first so
  // that a missing field gets its own message.
  if (!text || text->empty() || text->size() % 2 != 0) return std::nullopt;
  for (char c : *text) {
    // isxdigit is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127, hence the cast.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return HexStringToBytes(*text);
}

// v & (v - 1) clears the lowest set bit, so it is zero for 8 & 7 but 4 for 6 & 5. Starting at 2
// shuts out 0 and also 1, which scrypt does not take as N.
bool IsPowerOfTwo(uint64_t v) { return v >= 2 && (v & (v - 1)) == 0; }

// The scrypt parameters the import accepts: a power-of-two N, positive r
// and p, and no more work or memory than the bounds allow. Unlike a strict
// reading of scrypt's parameter rules, N may reach 2^(16 r): the key files
// wallets write use N 262144 with r 1.
bool ScryptParametersAllowed(int32_t n, int32_t r, int32_t p) {
  // The signs are tested before the casts below, because a negative int would turn into a huge
  // unsigned value.
  if (n <= 0 || r <= 0 || p <= 0 || !IsPowerOfTwo(static_cast<uint64_t>(n))) {
    return false;
  }
  const uint64_t n64 = static_cast<uint64_t>(n);
  const uint64_t r64 = static_cast<uint64_t>(r);
  const uint64_t p64 = static_cast<uint64_t>(p);
  // The bound is applied in two steps so that nothing wraps. Two positive ints multiply to less
  // than 2^62, and once r * p is at most 2^21, an N of at most 2^30 keeps the next product within
  // 2^51. Multiplying all three at once could pass 64 bits and wrap to a small number.
  if (r64 * p64 > kMaxV3ScryptWork) return false;
  if (n64 * r64 * p64 > kMaxV3ScryptWork) return false;
  // N 262144 with r 8 and p 1 sits exactly on both limits, which are inclusive: 2^18 * 8 = 2^21 of
  // work and 128 * 2^21 = 2^28 bytes of memory.
  return 128 * n64 * r64 <= kMaxV3ScryptMemory;
}

}  // namespace

// static
KeyFileResult HDKey::GenerateFromV3UTC(std::string_view password, std::string_view json) {
  // The first check that fails decides the KeyFileError, so their order is part of the behaviour:
  // structure and KDF parameters, derivation, MAC, cipher fields, decryption, then the key itself.
  // Derivation is the slow step, and everything it reads is validated ahead of it.
  if (password.empty()) {
    LOG(ERROR) << kLogPrefix << "empty password";
    return base::unexpected(KeyFileError::kEmptyPassword);
  }
  auto parsed = base::JSONReader::ReadAndReturnValueWithError(json);
  if (!parsed.has_value()) {
    LOG(ERROR) << kLogPrefix << "UTC v3 json parsed failed because "
               << parsed.error().message;
    return base::unexpected(KeyFileError::kMalformed);
  }
  // The Dict and string pointers taken from here on point into `parsed`, which owns the whole
  // tree, so it must stay alive and unmodified until the method returns.
  const base::Value::Dict* root = parsed->GetIfDict();
  if (!root) {
    LOG(ERROR) << kLogPrefix << "not a JSON object";
    return base::unexpected(KeyFileError::kMalformed);
  }

  const base::Value* version = root->Find("version");
  // GetInt needs an int value, so the type is tested first; a version written as "3" or 3.5 is
  // refused, not converted.
  if (!version || !version->is_int() || version->GetInt() != 3) {
    LOG(ERROR) << kLogPrefix << "missing version or version is not 3";
    return base::unexpected(KeyFileError::kMalformed);
  }
  // Some wallets write the section as "Crypto"; the lower-case key wins
  // when both are present.
  const base::Value::Dict* crypto = root->FindDict("crypto");
  if (!crypto) crypto = root->FindDict("Crypto");
  if (!crypto) {
    LOG(ERROR) << kLogPrefix << "missing crypto";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::string* kdf = crypto->FindString("kdf");
  if (!kdf) {
    LOG(ERROR) << kLogPrefix << "missing kdf";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const base::Value::Dict* params = crypto->FindDict("kdfparams");
  if (!params) {
    LOG(ERROR) << kLogPrefix << "missing kdfparams";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::optional<int> dklen = params->FindInt("dklen");
  if (!dklen) {
    LOG(ERROR) << kLogPrefix << "missing dklen";
    return base::unexpected(KeyFileError::kMalformed);
  }
  // One half of the derived key feeds the cipher and the other the MAC, so 32 gives each of them
  // 16 bytes. Larger values pass this test and are turned away by key_size_allowed.
  if (*dklen < 32) {
    LOG(ERROR) << kLogPrefix << "dklen must be >=32";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::string* salt_text = params->FindString("salt");
  if (!salt_text) {
    LOG(ERROR) << kLogPrefix << "missing salt";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::optional<std::vector<uint8_t>> salt = StrictHex(salt_text);
  if (!salt) {
    LOG(ERROR) << kLogPrefix << "invalid salt";
    return base::unexpected(KeyFileError::kMalformed);
  }

  // Only AES key sizes can come out: with dklen at least 32 that is 32.
  const bool key_size_allowed = *dklen == 32;
  // For any other dklen the buffer stays empty and both branches below stop before deriving, so
  // dklen 64 ends as "derivation failed" without the cost of a derivation.
  SecureByteVector derived_key(key_size_allowed ? 32 : 0, 0);
  if (*kdf == "pbkdf2") {
    const std::optional<int> c = params->FindInt("c");
    if (!c) {
      LOG(ERROR) << kLogPrefix << "missing c";
      return base::unexpected(KeyFileError::kMalformed);
    }
    const std::string* prf = params->FindString("prf");
    if (!prf) {
      LOG(ERROR) << kLogPrefix << "missing prf";
      return base::unexpected(KeyFileError::kMalformed);
    }
    // Such a file is well formed but asks for a function this import does not offer, hence
    // kUnsupportedKdf and not kMalformed.
    if (*prf != "hmac-sha256") {
      LOG(ERROR) << kLogPrefix << "prf must be hmac-sha256 when using pbkdf2";
      return base::unexpected(KeyFileError::kUnsupportedKdf);
    }
    // The limit is inclusive: 262144 rounds run, 262145 do not. Zero and negative counts share the
    // kCostTooHigh error.
    if (*c <= 0 || *c > kMaxV3Pbkdf2Iterations) {
      LOG(ERROR) << kLogPrefix << "pbkdf2 iteration count must be 1 to "
                 << kMaxV3Pbkdf2Iterations;
      return base::unexpected(KeyFileError::kCostTooHigh);
    }
    if (!key_size_allowed ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          salt->data(), static_cast<int>(salt->size()), *c,
                          EVP_sha256(), static_cast<int>(derived_key.size()),
                          derived_key.data()) != 1) {
      LOG(ERROR) << kLogPrefix << "pbkdf2 derivation failed";
      return base::unexpected(KeyFileError::kMalformed);
    }
  } else if (*kdf == "scrypt") {
    const std::optional<int> n = params->FindInt("n");
    if (!n) {
      LOG(ERROR) << kLogPrefix << "missing n";
      return base::unexpected(KeyFileError::kMalformed);
    }
    const std::optional<int> r = params->FindInt("r");
    if (!r) {
      LOG(ERROR) << kLogPrefix << "missing r";
      return base::unexpected(KeyFileError::kMalformed);
    }
    const std::optional<int> p = params->FindInt("p");
    if (!p) {
      LOG(ERROR) << kLogPrefix << "missing p";
      return base::unexpected(KeyFileError::kMalformed);
    }
    // Parameters that are invalid without being expensive, such as N 3 or r 0, also end as
    // kCostTooHigh.
    if (!ScryptParametersAllowed(*n, *r, *p)) {
      LOG(ERROR) << kLogPrefix
                 << "scrypt parameters must be a power of two N and positive r "
                    "and p with N*r*p at most "
                 << kMaxV3ScryptWork << " and 128*N*r bytes at most "
                 << kMaxV3ScryptMemory;
      return base::unexpected(KeyFileError::kCostTooHigh);
    }
    // sodium_init returns 1 when the library is already set up, so only a negative value is a
    // failure. The scrypt call reports success as 0, whereas the OpenSSL call above reports it as
    // 1.
    if (!key_size_allowed ||
        sodium_init() < 0 ||
        crypto_pwhash_scryptsalsa208sha256_ll(
            reinterpret_cast<const uint8_t*>(password.data()),
            password.size(), salt->data(), salt->size(),
            static_cast<uint64_t>(*n), static_cast<uint32_t>(*r),
            static_cast<uint32_t>(*p), derived_key.data(),
            derived_key.size()) != 0) {
      LOG(ERROR) << kLogPrefix << "scrypt derivation failed";
      return base::unexpected(KeyFileError::kMalformed);
    }
  } else {
    LOG(ERROR) << kLogPrefix
               << "kdf is not supported. (Only support pbkdf2 and scrypt)";
    return base::unexpected(KeyFileError::kUnsupportedKdf);
  }

  const std::string* mac = crypto->FindString("mac");
  if (!mac) {
    LOG(ERROR) << kLogPrefix << "missing mac";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::string* ciphertext_text = crypto->FindString("ciphertext");
  if (!ciphertext_text) {
    LOG(ERROR) << kLogPrefix << "missing ciphertext";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::optional<std::vector<uint8_t>> ciphertext =
      StrictHex(ciphertext_text);
  if (!ciphertext) {
    LOG(ERROR) << kLogPrefix << "invalid ciphertext";
    return base::unexpected(KeyFileError::kMalformed);
  }
  // No log line is needed here, since the mismatch is logged inside. The MAC also covers the
  // ciphertext, so a damaged ciphertext or mac is reported as kWrongPassword too. The cipher name
  // and iv are outside the MAC and are looked at only afterwards.
  if (!UTCPasswordVerification(derived_key, *ciphertext, *mac, *dklen)) {
    return base::unexpected(KeyFileError::kWrongPassword);
  }
  const std::string* cipher = crypto->FindString("cipher");
  if (!cipher) {
    LOG(ERROR) << kLogPrefix << "missing cipher";
    return base::unexpected(KeyFileError::kMalformed);
  }
  if (*cipher != "aes-128-ctr") {
    LOG(ERROR) << kLogPrefix
               << "AES-128-CTR is the minimal requirement of version 3";
    return base::unexpected(KeyFileError::kUnsupportedCipher);
  }
  const std::string* iv_text = crypto->FindStringByDottedPath("cipherparams.iv");
  if (!iv_text) {
    LOG(ERROR) << kLogPrefix << "missing cipherparams.iv";
    return base::unexpected(KeyFileError::kMalformed);
  }
  const std::optional<std::vector<uint8_t>> iv = StrictHex(iv_text);
  if (!iv) {
    LOG(ERROR) << kLogPrefix << "invalid iv";
    return base::unexpected(KeyFileError::kMalformed);
  }
  SecureByteVector private_key;
  if (!UTCDecryptPrivateKey(derived_key, *ciphertext, *iv, &private_key,
                            *dklen)) {
    LOG(ERROR) << kLogPrefix << "the private key does not decrypt";
    return base::unexpected(KeyFileError::kMalformed);
  }
  // CTR mode decrypts input of any length, so the length of the key is tested here. A wrong length
  // and a null from GenerateFromPrivateKey both become kInvalidKey.
  std::unique_ptr<HDKey> key = private_key.size() == kPrivateKeySize
                                   ? GenerateFromPrivateKey(private_key)
                                   : nullptr;
  if (!key) {
    LOG(ERROR) << kLogPrefix << "the file holds no valid 32-byte secp256k1 key";
    return base::unexpected(KeyFileError::kInvalidKey);
  }
  return key;
}

// static
bool HDKey::UTCPasswordVerification(std::span<const uint8_t> derived_key,
                                    std::span<const uint8_t> ciphertext,
                                    std::string_view mac, int32_t dklen) {
  // For dklen 32, half is 16 and the MAC input is bytes 16 to 31 of the key followed by the
  // ciphertext. An odd dklen rounds down, so 33 selects the same bytes. A negative dklen is
  // rejected on the next line before the value is used to read anything.
  const size_t half = static_cast<size_t>(dklen) / 2;
  if (dklen < 0 || derived_key.size() < half * 2) return false;
  // The MAC input starts with the key's second half: wiping storage sized
  // once, so neither a growing copy nor the final buffer keeps it.
  SecureByteVector input;
  input.reserve(half + ciphertext.size());
  input.insert(input.end(), derived_key.begin() + half, derived_key.begin() + half * 2);
  input.insert(input.end(), ciphertext.begin(), ciphertext.end());
  // The digest becomes lower-case hex and is compared with the text of `mac` as it stands, so a
  // MAC written in upper case does not match even if its bytes are right.
  const std::string expected = HexEncodeLower(KeccakHash(input));
  const std::span<const uint8_t> mac_bytes(
      reinterpret_cast<const uint8_t*>(mac.data()), mac.size());
  const std::span<const uint8_t> expected_bytes(
      reinterpret_cast<const uint8_t*>(expected.data()), expected.size());
  if (!ConstantTimeEquals(mac_bytes, expected_bytes)) {
    LOG(ERROR) << "UTCPasswordVerification: password does not match";
    return false;
  }
  return true;
}

// static
bool HDKey::UTCDecryptPrivateKey(std::span<const uint8_t> derived_key,
                                 std::span<const uint8_t> ciphertext,
                                 std::span<const uint8_t> iv,
                                 SecureByteVector* private_key,
                                 int32_t dklen) {
  if (!private_key || dklen < 0) return false;
  // Capping by derived_key.size() keeps the cipher from reading past the key. With 32 bytes at
  // hand, dklen 32 gives 16 and AES-128, 48 gives 24 and no cipher, and 64 gives 32 and AES-256.
  // GenerateFromV3UTC gets this far only with 32.
  const size_t key_size =
      std::min(static_cast<size_t>(dklen) / 2, derived_key.size());
  const EVP_CIPHER* cipher = key_size == 16   ? EVP_aes_128_ctr()
                             : key_size == 32 ? EVP_aes_256_ctr()
                                              : nullptr;
  if (!cipher) {
    LOG(ERROR) << "UTCDecryptPrivateKey: raw key has to be 16 or 32 bytes for "
                  "AES import";
    return false;
  }
  // EVP_DecryptInit_ex receives a bare pointer and reads 16 bytes from it, so a shorter iv has to
  // be stopped here.
  if (iv.size() != kIvSize) {
    LOG(ERROR) << "UTCDecryptPrivateKey: encryptor set counter failed";
    return false;
  }
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // The key is read from the front of derived_key, which for dklen 32 is the half the MAC leaves
  // out. EVP_CIPHER_CTX_free accepts null, so one branch serves both a failed allocation and a
  // failed init.
  if (!context ||
      EVP_DecryptInit_ex(context, cipher, nullptr, derived_key.data(),
                         iv.data()) != 1) {
    EVP_CIPHER_CTX_free(context);
    LOG(ERROR) << "UTCDecryptPrivateKey: encryptor init failed";
    return false;
  }
  // CTR output is as long as its input; the extra 16 bytes are room for one more block, and the
  // resize below drops them.
  SecureByteVector plain(ciphertext.size() + 16, 0);
  int written = 0;
  int final_written = 0;
  // The outcome is kept in `ok` so that the context is freed at one place, whether decryption
  // worked or not.
  const bool ok =
      EVP_DecryptUpdate(context, plain.data(), &written, ciphertext.data(),
                        static_cast<int>(ciphertext.size())) == 1 &&
      EVP_DecryptFinal_ex(context, plain.data() + written, &final_written) ==
          1;
  EVP_CIPHER_CTX_free(context);  // Wipes the expanded key.
  if (!ok) {
    LOG(ERROR) << "UTCDecryptPrivateKey: encryptor decrypt failed";
    return false;
  }
  plain.resize(static_cast<size_t>(written + final_written));
  *private_key = std::move(plain);
  return true;
}

// Both arguments are moved into the task, which owns them on the pool thread, so the views handed
// to GenerateFromV3UTC stay valid for the whole call. The value the lambda returns is what
// `callback` receives.
void ImportV3KeyFile(SecureString password, std::string json,
                     V3KeyFileCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](SecureString password, std::string json) {
            return HDKey::GenerateFromV3UTC(password.view(), json);
          },
          std::move(password), std::move(json)),
      std::move(callback));
}

}  // namespace talvex_wallet
