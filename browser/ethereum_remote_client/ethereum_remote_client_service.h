// The legacy wallet extension's keyed service. It keeps the profile's
// legacy wallet root seed: 32 random bytes, stored only sealed with
// AES-256-GCM-SIV under the 32-byte key the extension hands in with each
// request, and answers seeds derived from it (HKDF-SHA256), never the root
// seed itself.
//
// A stored pair that cannot be read (not strict base64) is not replaced
// silently, which would lose every seed derived before: it is logged and
// kept aside under "...unreadable" preferences (once; a pair kept aside
// earlier is not overwritten), and a new root seed takes its place.
//
// One per regular profile; lives on the UI sequence.
#ifndef BROWSER_ETHEREUM_REMOTE_CLIENT_ETHEREUM_REMOTE_CLIENT_SERVICE_H_
#define BROWSER_ETHEREUM_REMOTE_CLIENT_ETHEREUM_REMOTE_CLIENT_SERVICE_H_

#include <cstdint>
#include <span>

#include "base/sequence_checker.h"
#include "base/functional/callback.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

inline constexpr char kLegacyWalletNoncePref[] = "zelko.wallet.aes_256_gcm_siv_nonce";
inline constexpr char kLegacyWalletEncryptedSeedPref[] = "zelko.wallet.encrypted_seed";
inline constexpr char kLegacyWalletUnreadableNoncePref[] =
    "zelko.wallet.aes_256_gcm_siv_nonce_unreadable";
inline constexpr char kLegacyWalletUnreadableSeedPref[] = "zelko.wallet.encrypted_seed_unreadable";

// RFC 5869 HKDF with SHA-256: `length` bytes from `ikm`, `salt` and
// `info`; empty on failure (a length above 255 * 32 bytes).
talvex_wallet::SecureByteVector HkdfSha256(std::span<const uint8_t> ikm,
                                           std::span<const uint8_t> salt,
                                           std::span<const uint8_t> info, size_t length);

class EthereumRemoteClientService : public KeyedService {
 public:
  static constexpr size_t kSeedSize = 32;
  static constexpr size_t kKeySize = 32;

  // `prefs`: the profile's; `context`: that profile (null where no
  // extension system is reachable); both outlive the service.
  EthereumRemoteClientService(PrefService* prefs, content::BrowserContext* context);
  EthereumRemoteClientService(const EthereumRemoteClientService&) = delete;
  EthereumRemoteClientService& operator=(const EthereumRemoteClientService&) = delete;
  ~EthereumRemoteClientService() override;

  // The preferences kept aside for an unreadable pair (the pair itself is
  // registered with the profile's other preferences).
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // The profile's root seed, made (and stored sealed) when there is none.
  // False when `seed` is null, the key opens no stored seed (both
  // preferences then stay as they are), or sealing fails.
  [[nodiscard]] bool LoadOrCreateLegacyWalletRootSeed(std::span<const uint8_t> key,
                                                      talvex_wallet::SecureByteVector* seed);
  // The 32-byte seed derived from the root seed; empty on any failure.
  talvex_wallet::SecureByteVector GetLegacyWalletSeed(std::span<const uint8_t> key);

  // True once the legacy wallet extension is loaded and enabled in the
  // profile's registry; false while it is missing, disabled or still being
  // fetched, and without a registry.
  bool IsLegacyWalletExtensionReady() const;
  // Forgets everything the legacy wallet extension stored in the profile's
  // extension preferences.
  void ResetLegacyWalletExtensionPrefs();

  // The wallet page waiting for the legacy wallet extension to start: at
  // most one; taking it leaves none.
  bool HasPendingLoadCallback() const { return !pending_load_callback_.is_null(); }
  void SetPendingLoadCallback(base::OnceClosure callback);
  base::OnceClosure TakePendingLoadCallback();

 private:
  PrefService* const prefs_;
  content::BrowserContext* const context_;
  base::OnceClosure pending_load_callback_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Whether the legacy wallet extension is in the registry of `service`'s
// profile (the set IsLegacyWalletExtensionReady reads); false without a
// service.
bool IsLegacyWalletExtensionInstalled(const EthereumRemoteClientService* service);

#endif  // BROWSER_ETHEREUM_REMOTE_CLIENT_ETHEREUM_REMOTE_CLIENT_SERVICE_H_
