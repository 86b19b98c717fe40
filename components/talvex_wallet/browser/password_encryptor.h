// One key derived from the user's wallet password, and the sealing and
// opening of wallet secrets with it (AES-256-GCM-SIV, no additional data).
// The key lives in wiping storage; the encryptor is used on its owner's
// sequence, while the derivation itself is a pure function that runs on the
// thread pool (310,000 rounds of PBKDF2 take a noticeable time).
//
// Not copyable: a copy would be a second wiped secret its owner does not
// track. Owners hold it through std::unique_ptr.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_PASSWORD_ENCRYPTOR_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_PASSWORD_ENCRYPTOR_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

class PasswordEncryptor {
 public:
  PasswordEncryptor(const PasswordEncryptor&) = delete;
  PasswordEncryptor& operator=(const PasswordEncryptor&) = delete;
  ~PasswordEncryptor();

  // PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes and `salt`. None for a
  // key size other than 256 or 128 bits, no iterations, or a library
  // failure (which leaves no partial key behind). Blocking: call it on the
  // thread pool, never on the UI sequence.
  static std::unique_ptr<PasswordEncryptor> DeriveKeyFromPasswordUsingPbkdf2(
      std::string_view password,
      std::span<const uint8_t> salt,
      uint32_t iterations,
      uint32_t key_size_in_bits);

  // AES-GCM-SIV with the held key: the ciphertext followed by its 16-byte
  // tag. None unless `nonce` is 12 bytes.
  [[nodiscard]] std::optional<std::vector<uint8_t>> Encrypt(
      std::span<const uint8_t> plaintext,
      std::span<const uint8_t> nonce) const;
  // None when the tag does not verify (wrong key, nonce or damaged data).
  [[nodiscard]] std::optional<SecureByteVector> Decrypt(
      std::span<const uint8_t> sealed,
      std::span<const uint8_t> nonce) const;

  // AES-256-GCM (not GCM-SIV), for vaults other wallets wrote: `nonce` may
  // have any non-zero length (16-byte IVs are common). None for a key that
  // is not 32 bytes or data that does not authenticate.
  static std::optional<SecureByteVector> DecryptForImporter(
      std::span<const uint8_t> key,
      std::span<const uint8_t> sealed,
      std::span<const uint8_t> nonce);
  // The same with the held key.
  [[nodiscard]] std::optional<SecureByteVector> DecryptForImporter(
      std::span<const uint8_t> sealed,
      std::span<const uint8_t> nonce) const {
    return DecryptForImporter(key_, sealed, nonce);
  }

  size_t key_size() const { return key_.size(); }

 private:
  explicit PasswordEncryptor(SecureByteVector key);

  const SecureByteVector key_;
};

// The current and the former PBKDF2 round counts of the keyring keys (keys
// of the former count are migrated on unlock).
inline constexpr uint32_t kPbkdf2Iterations = 310000;
inline constexpr uint32_t kPbkdf2LegacyIterations = 100000;

// The round counts in use: the constants above, unless a test lowered them.
uint32_t KeyringPbkdf2Iterations();
uint32_t KeyringPbkdf2LegacyIterations();

// Lowers the keyring round counts for its lifetime, so tests of the
// keyring's behaviour do not spend seconds per password (under sanitizers,
// minutes per suite). The browser never makes one; tests that check stored
// files of the real counts do without.
class ScopedKeyringPbkdf2IterationsForTesting {
 public:
  ScopedKeyringPbkdf2IterationsForTesting(uint32_t current, uint32_t legacy);
  ScopedKeyringPbkdf2IterationsForTesting(const ScopedKeyringPbkdf2IterationsForTesting&) =
      delete;
  ScopedKeyringPbkdf2IterationsForTesting& operator=(
      const ScopedKeyringPbkdf2IterationsForTesting&) = delete;
  ~ScopedKeyringPbkdf2IterationsForTesting();

 private:
  const uint32_t previous_current_;
  const uint32_t previous_legacy_;
};

// One key wanted from a password: its salt and round count.
struct KeyDerivationRequest {
  std::vector<uint8_t> salt;
  uint32_t iterations = 0;
};

using DerivedKeysCallback =
    base::OnceCallback<void(std::vector<std::unique_ptr<PasswordEncryptor>>)>;

// Derives one 256-bit key per request, in order, on the thread pool and
// hands them to `callback` on the calling sequence (null where a derivation
// failed). The password is held in wiping storage while it travels.
void DeriveKeysOnThreadPool(SecureString password,
                            std::vector<KeyDerivationRequest> requests,
                            DerivedKeysCallback callback);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_PASSWORD_ENCRYPTOR_H_
