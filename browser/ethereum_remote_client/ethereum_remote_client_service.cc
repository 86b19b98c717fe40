/*
 * Loads or creates the sealed root seed in the profile's preferences and derives the answered seed
 * from it: GetLegacyWalletSeed calls LoadOrCreateLegacyWalletRootSeed, then HkdfSha256. No member
 * holds the root seed between calls, so the caller's key is needed each time. The other methods
 * ask the context's extension registry and extension preferences about the legacy wallet
 * extension, and hold one callback until it is taken.
 */
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "components/talvex_wallet/common/aes_gcm_siv.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"

namespace {

// HKDF's salt and info of the derived seed.
constexpr char kDerivationSalt[] = "zelko-legacy-wallet1";
// Changing this text or the salt changes the seed derived from every root seed already stored.
constexpr char kDerivationInfo[] = "ethwallet";

// Borrows the text's memory without copying. A string_view made from a char array stops before the
// terminating null, so "ethwallet" gives 9 bytes, not 10.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Failure is nullopt rather than an empty vector, so damaged text is not mistaken for a value of
// no bytes.
std::optional<std::vector<uint8_t>> StrictBase64(const std::string& text) {
  std::string decoded;
  if (!base::Base64Decode(text, &decoded, base::Base64DecodePolicy::kStrict)) {
    return std::nullopt;
  }
  return std::vector<uint8_t>(decoded.begin(), decoded.end());
}

}  // namespace

// The steps form one && chain, so the first failure skips the rest and both outcomes reach the
// single free below.
talvex_wallet::SecureByteVector HkdfSha256(std::span<const uint8_t> ikm,
                                           std::span<const uint8_t> salt,
                                           std::span<const uint8_t> info, size_t length) {
  talvex_wallet::SecureByteVector out(length);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
  // Passed in as the room in `out` and set by the derivation to the bytes written; any other count
  // than `length` is a failure.
  size_t out_length = length;
  const bool ok =
      length > 0 && ctx && EVP_PKEY_derive_init(ctx) > 0 &&
      EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256()) > 0 &&
      // An empty salt is HMAC's all-zero key either way; empty parts are
      // left unset, as the library refuses zero-length ones.
      (salt.empty() ||
       EVP_PKEY_CTX_set1_hkdf_salt(ctx, salt.data(), static_cast<int>(salt.size())) > 0) &&
      EVP_PKEY_CTX_set1_hkdf_key(ctx, ikm.data(), static_cast<int>(ikm.size())) > 0 &&
      (info.empty() ||
       EVP_PKEY_CTX_add1_hkdf_info(ctx, info.data(), static_cast<int>(info.size())) > 0) &&
      EVP_PKEY_derive(ctx, out.data(), &out_length) > 0 && out_length == length;
  // Freeing a null context is allowed, so a failed allocation needs no branch of its own.
  EVP_PKEY_CTX_free(ctx);
  if (!ok) {
    return {};
  }
  return out;
}

EthereumRemoteClientService::EthereumRemoteClientService(PrefService* prefs,
                                                         content::BrowserContext* context)
    : prefs_(prefs), context_(context) {}

EthereumRemoteClientService::~EthereumRemoteClientService() = default;

// static
void EthereumRemoteClientService::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // The empty default is what the loader takes as "nothing kept aside yet".
  registry->RegisterStringPref(kLegacyWalletUnreadableNoncePref, "");
  registry->RegisterStringPref(kLegacyWalletUnreadableSeedPref, "");
}

// `seed` is written only just before a true return, so a caller's vector is untouched on failure.
bool EthereumRemoteClientService::LoadOrCreateLegacyWalletRootSeed(
    std::span<const uint8_t> key, talvex_wallet::SecureByteVector* seed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-2.
  if (!seed || !prefs_) {
    return false;
  }
  // 3.
  const bool registered = prefs_->FindPreference(kLegacyWalletNoncePref) &&
                          prefs_->FindPreference(kLegacyWalletEncryptedSeedPref);
  // PrefService expects a preference to be registered before it is read, so this check has to come
  // before the GetString calls.
  if (!registered) {
    return false;
  }
  const std::string nonce_text = prefs_->GetString(kLegacyWalletNoncePref);
  const std::string sealed_text = prefs_->GetString(kLegacyWalletEncryptedSeedPref);
  // If either half is empty there is no pair to open or keep: the code goes straight to step 5,
  // which overwrites both halves.
  if (!nonce_text.empty() && !sealed_text.empty()) {
    std::optional<std::vector<uint8_t>> nonce = StrictBase64(nonce_text);
    std::optional<std::vector<uint8_t>> sealed = StrictBase64(sealed_text);
    // One undecodable half is enough to make the pair unreadable, and then both halves are kept
    // aside together.
    if (nonce && sealed) {
      // 4. A wrong key fails here; nothing stored changes.
      std::optional<talvex_wallet::SecureByteVector> opened =
          talvex_wallet::AesGcmSivOpen(key, *nonce, *sealed);
      // Returning here matters: falling through to step 5 would overwrite a seed that the right
      // key can still open.
      if (!opened) {
        return false;
      }
      *seed = std::move(*opened);
      return true;
    }
    // Unreadable: kept aside before a new pair takes its place.
    LOG(ERROR) << "Legacy wallet seed preferences are unreadable; kept aside";
    // The seed preference alone marks the place as taken. `sealed_text` is not empty in this
    // branch, so the first copy closes it to later ones.
    if (prefs_->FindPreference(kLegacyWalletUnreadableSeedPref) &&
        prefs_->GetString(kLegacyWalletUnreadableSeedPref).empty()) {
      prefs_->SetString(kLegacyWalletUnreadableNoncePref, nonce_text);
      prefs_->SetString(kLegacyWalletUnreadableSeedPref, sealed_text);
    }
  }
  // 5.
  std::vector<uint8_t> nonce(talvex_wallet::kAesGcmSivNonceSize);
  // Each new root seed gets its own random nonce, and the nonce is stored beside it because
  // opening needs the same one.
  base::RandBytes(nonce);
  talvex_wallet::SecureByteVector fresh(kSeedSize);
  base::RandBytes(fresh.data(), fresh.size());
  std::optional<std::vector<uint8_t>> sealed = talvex_wallet::AesGcmSivSeal(key, nonce, fresh);
  // Sealing comes before the writes below, so a failure leaves the stored pair as it was.
  if (!sealed) {
    return false;
  }
  prefs_->SetString(kLegacyWalletNoncePref, base::Base64Encode(nonce));
  prefs_->SetString(kLegacyWalletEncryptedSeedPref, base::Base64Encode(*sealed));
  *seed = std::move(fresh);
  return true;
}

// The first call for a profile also creates and stores the root seed. An empty result covers a
// failed load and a failed derivation alike.
talvex_wallet::SecureByteVector EthereumRemoteClientService::GetLegacyWalletSeed(
    std::span<const uint8_t> key) {
  // 1.-2.
  talvex_wallet::SecureByteVector root;
  if (!LoadOrCreateLegacyWalletRootSeed(key, &root)) {
    return {};
  }
  // 3.
  return HkdfSha256(root, Bytes(kDerivationSalt), Bytes(kDerivationInfo), kSeedSize);
}

bool EthereumRemoteClientService::IsLegacyWalletExtensionReady() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context_) {
    return false;
  }
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context_);
  return registry && registry->IsEnabled(zelko_extensions::kLegacyWalletExtensionId);
}

bool IsLegacyWalletExtensionInstalled(const EthereumRemoteClientService* service) {
  return service && service->IsLegacyWalletExtensionReady();
}

void EthereumRemoteClientService::ResetLegacyWalletExtensionPrefs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context_) {
    return;
  }
  if (extensions::ExtensionPrefs* extension_prefs =
          extensions::ExtensionPrefsFactory::GetForBrowserContext(context_)) {
    // Only the extension's own entries go; this method does not clear the seed preferences, so the
    // same key still gives the same seed afterwards.
    extension_prefs->DeleteExtensionPrefs(zelko_extensions::kLegacyWalletExtensionId);
  }
}

// A callback already waiting is dropped without being run.
void EthereumRemoteClientService::SetPendingLoadCallback(base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pending_load_callback_ = std::move(callback);
}

// Moving a OnceClosure out leaves the member null, so HasPendingLoadCallback turns false and a
// second take returns a null closure.
base::OnceClosure EthereumRemoteClientService::TakePendingLoadCallback() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return std::move(pending_load_callback_);
}
