#include "components/talvex_wallet/browser/password_encryptor.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <atomic>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "components/talvex_wallet/common/aes_gcm_siv.h"

namespace talvex_wallet {
namespace {

constexpr size_t kGcmTagSize = 16;

// Read on the thread pool while a test may be setting them on its own
// sequence.
std::atomic<uint32_t> g_keyring_iterations{kPbkdf2Iterations};
std::atomic<uint32_t> g_keyring_legacy_iterations{kPbkdf2LegacyIterations};

std::vector<std::unique_ptr<PasswordEncryptor>> DeriveAll(
    const SecureString& password,
    const std::vector<KeyDerivationRequest>& requests) {
  std::vector<std::unique_ptr<PasswordEncryptor>> keys;
  keys.reserve(requests.size());
  for (const auto& request : requests) {
    keys.push_back(PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
        password.view(), request.salt, request.iterations, 256));
  }
  return keys;
}

}  // namespace

uint32_t KeyringPbkdf2Iterations() {
  return g_keyring_iterations.load();
}

uint32_t KeyringPbkdf2LegacyIterations() {
  return g_keyring_legacy_iterations.load();
}

ScopedKeyringPbkdf2IterationsForTesting::ScopedKeyringPbkdf2IterationsForTesting(
    uint32_t current,
    uint32_t legacy)
    : previous_current_(g_keyring_iterations.exchange(current)),
      previous_legacy_(g_keyring_legacy_iterations.exchange(legacy)) {}

ScopedKeyringPbkdf2IterationsForTesting::~ScopedKeyringPbkdf2IterationsForTesting() {
  g_keyring_iterations.store(previous_current_);
  g_keyring_legacy_iterations.store(previous_legacy_);
}

PasswordEncryptor::PasswordEncryptor(SecureByteVector key) : key_(std::move(key)) {}
PasswordEncryptor::~PasswordEncryptor() = default;

// static
std::unique_ptr<PasswordEncryptor> PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
    std::string_view password,
    std::span<const uint8_t> salt,
    uint32_t iterations,
    uint32_t key_size_in_bits) {
  if ((key_size_in_bits != 256 && key_size_in_bits != 128) || iterations == 0) {
    return nullptr;
  }
  SecureByteVector key(key_size_in_bits / 8);
  const int ok = PKCS5_PBKDF2_HMAC(
      password.data(), static_cast<int>(password.size()), salt.data(),
      static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
      static_cast<int>(key.size()), key.data());
  ERR_clear_error();
  if (ok != 1) {
    return nullptr;  // `key` wipes itself.
  }
  return std::unique_ptr<PasswordEncryptor>(new PasswordEncryptor(std::move(key)));
}

std::optional<std::vector<uint8_t>> PasswordEncryptor::Encrypt(
    std::span<const uint8_t> plaintext,
    std::span<const uint8_t> nonce) const {
  return AesGcmSivSeal(key_, nonce, plaintext);
}

std::optional<SecureByteVector> PasswordEncryptor::Decrypt(
    std::span<const uint8_t> sealed,
    std::span<const uint8_t> nonce) const {
  return AesGcmSivOpen(key_, nonce, sealed);
}

// static
std::optional<SecureByteVector> PasswordEncryptor::DecryptForImporter(
    std::span<const uint8_t> key,
    std::span<const uint8_t> sealed,
    std::span<const uint8_t> nonce) {
  if (key.size() != 32 || nonce.empty() || sealed.size() < kGcmTagSize) {
    return std::nullopt;
  }
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) {
    return std::nullopt;
  }
  const size_t length = sealed.size() - kGcmTagSize;
  SecureByteVector plaintext(length);
  int written = 0;
  int final_written = 0;
  const bool ok =
      EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN,
                          static_cast<int>(nonce.size()), nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce.data()) == 1 &&
      EVP_DecryptUpdate(ctx, plaintext.data(), &written, sealed.data(),
                        static_cast<int>(length)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kGcmTagSize,
                          const_cast<uint8_t*>(sealed.data() + length)) == 1 &&
      EVP_DecryptFinal_ex(ctx, plaintext.data() + written, &final_written) == 1;
  EVP_CIPHER_CTX_free(ctx);
  ERR_clear_error();
  if (!ok) {
    return std::nullopt;
  }
  return plaintext;
}

void DeriveKeysOnThreadPool(SecureString password,
                            std::vector<KeyDerivationRequest> requests,
                            DerivedKeysCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&DeriveAll, std::move(password), std::move(requests)),
      std::move(callback));
}

}  // namespace talvex_wallet
