// Decryption of version-3 key files. Every cost parameter comes from an
// untrusted file, so all of them are bounded before any work starts.
#include "components/talvex_wallet/browser/internal/hd_key_v3_utc.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <optional>

#include "base/functional/bind.h"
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
constexpr size_t kIvSize = 16;

// Non-empty, even-length hex without a prefix.
std::optional<std::vector<uint8_t>> StrictHex(const std::string* text) {
  if (!text || text->empty() || text->size() % 2 != 0) return std::nullopt;
  for (char c : *text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return HexStringToBytes(*text);
}

bool IsPowerOfTwo(uint64_t v) { return v >= 2 && (v & (v - 1)) == 0; }

// The scrypt parameters the import accepts: a power-of-two N, positive r
// and p, and no more work or memory than the bounds allow. Unlike a strict
// reading of scrypt's parameter rules, N may reach 2^(16 r): the key files
// wallets write use N 262144 with r 1.
bool ScryptParametersAllowed(int32_t n, int32_t r, int32_t p) {
  if (n <= 0 || r <= 0 || p <= 0 || !IsPowerOfTwo(static_cast<uint64_t>(n))) {
    return false;
  }
  const uint64_t n64 = static_cast<uint64_t>(n);
  const uint64_t r64 = static_cast<uint64_t>(r);
  const uint64_t p64 = static_cast<uint64_t>(p);
  if (r64 * p64 > kMaxV3ScryptWork) return false;
  if (n64 * r64 * p64 > kMaxV3ScryptWork) return false;
  return 128 * n64 * r64 <= kMaxV3ScryptMemory;
}

}  // namespace

// static
std::unique_ptr<HDKey> HDKey::GenerateFromV3UTC(std::string_view password,
                                                std::string_view json) {
  if (password.empty()) {
    VLOG(0) << kLogPrefix << "empty password";
    return nullptr;
  }
  auto parsed = base::JSONReader::ReadAndReturnValueWithError(json);
  if (!parsed.has_value()) {
    VLOG(0) << kLogPrefix << "UTC v3 json parsed failed because "
            << parsed.error().message;
    return nullptr;
  }
  const base::Value::Dict* root = parsed->GetIfDict();
  if (!root) return nullptr;

  const base::Value* version = root->Find("version");
  if (!version || !version->is_int() || version->GetInt() != 3) {
    VLOG(0) << kLogPrefix << "missing version or version is not 3";
    return nullptr;
  }
  // Some wallets write the section as "Crypto"; the lower-case key wins
  // when both are present.
  const base::Value::Dict* crypto = root->FindDict("crypto");
  if (!crypto) crypto = root->FindDict("Crypto");
  if (!crypto) {
    VLOG(0) << kLogPrefix << "missing crypto";
    return nullptr;
  }
  const std::string* kdf = crypto->FindString("kdf");
  if (!kdf) {
    VLOG(0) << kLogPrefix << "missing kdf";
    return nullptr;
  }
  const base::Value::Dict* params = crypto->FindDict("kdfparams");
  if (!params) {
    VLOG(0) << kLogPrefix << "missing kdfparams";
    return nullptr;
  }
  const std::optional<int> dklen = params->FindInt("dklen");
  if (!dklen) {
    VLOG(0) << kLogPrefix << "missing dklen";
    return nullptr;
  }
  if (*dklen < 32) {
    VLOG(0) << kLogPrefix << "dklen must be >=32";
    return nullptr;
  }
  const std::string* salt_text = params->FindString("salt");
  if (!salt_text) {
    VLOG(0) << kLogPrefix << "missing salt";
    return nullptr;
  }
  const std::optional<std::vector<uint8_t>> salt = StrictHex(salt_text);
  if (!salt) {
    VLOG(1) << kLogPrefix << "invalid salt";
    return nullptr;
  }

  // Only AES key sizes can come out: with dklen at least 32 that is 32.
  const bool key_size_allowed = *dklen == 32;
  SecureByteVector derived_key(key_size_allowed ? 32 : 0, 0);
  if (*kdf == "pbkdf2") {
    const std::optional<int> c = params->FindInt("c");
    if (!c) {
      VLOG(0) << kLogPrefix << "missing c";
      return nullptr;
    }
    const std::string* prf = params->FindString("prf");
    if (!prf) {
      VLOG(0) << kLogPrefix << "missing prf";
      return nullptr;
    }
    if (*prf != "hmac-sha256") {
      VLOG(0) << kLogPrefix << "prf must be hmac-sha256 when using pbkdf2";
      return nullptr;
    }
    if (*c <= 0 || *c > kMaxV3Pbkdf2Iterations) {
      VLOG(0) << kLogPrefix << "pbkdf2 iteration count must be 1 to "
              << kMaxV3Pbkdf2Iterations;
      return nullptr;
    }
    if (!key_size_allowed ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          salt->data(), static_cast<int>(salt->size()), *c,
                          EVP_sha256(), static_cast<int>(derived_key.size()),
                          derived_key.data()) != 1) {
      VLOG(1) << kLogPrefix << "pbkdf2 derivation failed";
      return nullptr;
    }
  } else if (*kdf == "scrypt") {
    const std::optional<int> n = params->FindInt("n");
    if (!n) {
      VLOG(0) << kLogPrefix << "missing n";
      return nullptr;
    }
    const std::optional<int> r = params->FindInt("r");
    if (!r) {
      VLOG(0) << kLogPrefix << "missing r";
      return nullptr;
    }
    const std::optional<int> p = params->FindInt("p");
    if (!p) {
      VLOG(0) << kLogPrefix << "missing p";
      return nullptr;
    }
    if (!ScryptParametersAllowed(*n, *r, *p)) {
      VLOG(0) << kLogPrefix
              << "scrypt parameters must be a power of two N and positive r "
                 "and p with N*r*p at most "
              << kMaxV3ScryptWork << " and 128*N*r bytes at most "
              << kMaxV3ScryptMemory;
      return nullptr;
    }
    if (!key_size_allowed ||
        sodium_init() < 0 ||
        crypto_pwhash_scryptsalsa208sha256_ll(
            reinterpret_cast<const uint8_t*>(password.data()),
            password.size(), salt->data(), salt->size(),
            static_cast<uint64_t>(*n), static_cast<uint32_t>(*r),
            static_cast<uint32_t>(*p), derived_key.data(),
            derived_key.size()) != 0) {
      VLOG(1) << kLogPrefix << "scrypt derivation failed";
      return nullptr;
    }
  } else {
    VLOG(0) << kLogPrefix
            << "kdf is not supported. (Only support pbkdf2 and scrypt)";
    return nullptr;
  }

  const std::string* mac = crypto->FindString("mac");
  if (!mac) {
    VLOG(0) << kLogPrefix << "missing mac";
    return nullptr;
  }
  const std::string* ciphertext_text = crypto->FindString("ciphertext");
  if (!ciphertext_text) {
    VLOG(0) << kLogPrefix << "missing ciphertext";
    return nullptr;
  }
  const std::optional<std::vector<uint8_t>> ciphertext =
      StrictHex(ciphertext_text);
  if (!ciphertext) {
    VLOG(1) << kLogPrefix << "invalid ciphertext";
    return nullptr;
  }
  if (!UTCPasswordVerification(derived_key, *ciphertext, *mac, *dklen)) {
    return nullptr;
  }
  const std::string* cipher = crypto->FindString("cipher");
  if (!cipher) {
    VLOG(0) << kLogPrefix << "missing cipher";
    return nullptr;
  }
  if (*cipher != "aes-128-ctr") {
    VLOG(0) << kLogPrefix
            << "AES-128-CTR is the minimal requirement of version 3";
    return nullptr;
  }
  const std::string* iv_text = crypto->FindStringByDottedPath("cipherparams.iv");
  if (!iv_text) {
    VLOG(0) << kLogPrefix << "missing cipherparams.iv";
    return nullptr;
  }
  const std::optional<std::vector<uint8_t>> iv = StrictHex(iv_text);
  if (!iv) {
    VLOG(1) << kLogPrefix << "invalid iv";
    return nullptr;
  }
  SecureByteVector private_key;
  if (!UTCDecryptPrivateKey(derived_key, *ciphertext, *iv, &private_key,
                            *dklen)) {
    return nullptr;
  }
  if (private_key.size() != kPrivateKeySize) return nullptr;
  return GenerateFromPrivateKey(private_key);
}

// static
bool HDKey::UTCPasswordVerification(std::span<const uint8_t> derived_key,
                                    std::span<const uint8_t> ciphertext,
                                    std::string_view mac, int32_t dklen) {
  const size_t half = static_cast<size_t>(dklen) / 2;
  if (dklen < 0 || derived_key.size() < half * 2) return false;
  std::vector<uint8_t> input(derived_key.begin() + half,
                             derived_key.begin() + half * 2);
  input.insert(input.end(), ciphertext.begin(), ciphertext.end());
  const std::string expected = HexEncodeLower(KeccakHash(input));
  SecureZero(input.data(), half);
  const std::span<const uint8_t> mac_bytes(
      reinterpret_cast<const uint8_t*>(mac.data()), mac.size());
  const std::span<const uint8_t> expected_bytes(
      reinterpret_cast<const uint8_t*>(expected.data()), expected.size());
  if (!ConstantTimeEquals(mac_bytes, expected_bytes)) {
    VLOG(0) << "UTCPasswordVerification: password does not match";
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
  const size_t key_size =
      std::min(static_cast<size_t>(dklen) / 2, derived_key.size());
  const EVP_CIPHER* cipher = key_size == 16   ? EVP_aes_128_ctr()
                             : key_size == 32 ? EVP_aes_256_ctr()
                                              : nullptr;
  if (!cipher) {
    VLOG(1) << "UTCDecryptPrivateKey: raw key has to be 16 or 32 bytes for "
               "AES import";
    return false;
  }
  if (iv.size() != kIvSize) {
    VLOG(0) << "UTCDecryptPrivateKey: encryptor set counter failed";
    return false;
  }
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (!context ||
      EVP_DecryptInit_ex(context, cipher, nullptr, derived_key.data(),
                         iv.data()) != 1) {
    EVP_CIPHER_CTX_free(context);
    VLOG(0) << "UTCDecryptPrivateKey: encryptor init failed";
    return false;
  }
  SecureByteVector plain(ciphertext.size() + 16, 0);
  int written = 0;
  int final_written = 0;
  const bool ok =
      EVP_DecryptUpdate(context, plain.data(), &written, ciphertext.data(),
                        static_cast<int>(ciphertext.size())) == 1 &&
      EVP_DecryptFinal_ex(context, plain.data() + written, &final_written) ==
          1;
  EVP_CIPHER_CTX_free(context);  // Wipes the expanded key.
  if (!ok) {
    VLOG(0) << "UTCDecryptPrivateKey: encryptor decrypt failed";
    return false;
  }
  plain.resize(static_cast<size_t>(written + final_written));
  *private_key = std::move(plain);
  return true;
}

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
