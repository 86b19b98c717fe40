// The expensive half of unlocking, creating and restoring the wallet: for
// each keyring, the password key (310,000 rounds of PBKDF2), the opened or
// given recovery phrase, its seed, and the keyring object with its derived
// and imported accounts. Runs on the thread pool as one task and hands the
// results to the calling sequence, which only stores what changed and keeps
// the objects, so the UI sequence never waits on key derivation.
//
// Sealed values carry their own 12-byte nonce in front; values that older
// profiles sealed under a keyring's one shared nonce still open.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_LOADER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_LOADER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_wallet/browser/hd_keyring.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace zelko_wallet::mojom {
enum class KeyringId : int32_t;
}  // namespace zelko_wallet::mojom

namespace talvex_wallet {

// `plaintext` sealed under `key` with a fresh nonce: base64 of the nonce,
// the ciphertext and the tag. None when sealing fails.
std::optional<std::string> SealWithFreshNonce(const PasswordEncryptor& key,
                                              std::span<const uint8_t> plaintext);
// Opens what SealWithFreshNonce made or, failing that, a value sealed under
// `shared_nonce` (older profiles). None when neither opens.
std::optional<SecureByteVector> OpenSealed(const PasswordEncryptor& key,
                                           std::string_view sealed_base64,
                                           std::span<const uint8_t> shared_nonce);

// An imported account as stored: its address and sealed key.
struct StoredImportedAccount {
  size_t stored_index = 0;  // its place in the stored list
  std::string address;
  std::string sealed_key;
};

// One keyring to open (a stored phrase) or to make (from the request's
// phrase, or from the default keyring's when that is the first job).
struct KeyringJob {
  zelko_wallet::mojom::KeyringId id{};
  // The salt of the key to hold (and to store, for a made keyring).
  std::vector<uint8_t> salt;
  // Set while the stored values use the former round count: the stored
  // salt, opened with 100,000 rounds and sealed again under the new key.
  std::optional<std::vector<uint8_t>> former_salt;
  std::string sealed_mnemonic;  // empty: make the keyring
  std::vector<uint8_t> shared_nonce;
  bool is_legacy = false;
  size_t derived_accounts = 0;
  std::vector<StoredImportedAccount> imported;
};

struct KeyringLoadRequest {
  SecureString password;
  // The phrase of keyrings to make; empty to make them from the default
  // keyring's stored phrase (the first job).
  SecureString mnemonic;
  std::vector<KeyringJob> jobs;
};

struct LoadedKeyring {
  zelko_wallet::mojom::KeyringId id{};
  std::unique_ptr<PasswordEncryptor> key;   // null on failure
  std::unique_ptr<HDKeyring> keyring;       // null on failure
  // What to store for the keyring: a made or re-sealed phrase, and the
  // imported keys sealed again (same order as the job's), when migrated.
  std::optional<std::string> sealed_mnemonic;
  std::vector<std::optional<std::string>> resealed_imports;
  bool migrated = false;
};

using KeyringsLoadedCallback = base::OnceCallback<void(std::vector<LoadedKeyring>)>;

// Does every job, in order, on the thread pool; `callback` runs on the
// calling sequence with one result per job.
void LoadKeyringsOnThreadPool(KeyringLoadRequest request, KeyringsLoadedCallback callback);

// The same, on the calling thread (the pool task; tests).
std::vector<LoadedKeyring> LoadKeyrings(const KeyringLoadRequest& request);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_LOADER_H_
