// Where the keyring service keeps its keyrings. Two layouts:
//   "zelko.wallet.keyrings"   keyring id -> keyring entry, while nobody is
//                             signed in to a product account;
//   "talvex.wallet.keyrings"  e-mail -> {"auth_info": auth entry,
//                             seed-phrase id -> keyring id -> keyring entry},
//                             while one is.
// Every read follows the signed-in account (a signed-in read never falls
// back to the legacy layout); single values written while signed in are
// mirrored into the legacy layout, record lists are not. The account is
// asked anew on every call.
//
// Lives on the sequence of the profile's PrefService (the UI sequence).
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_PREF_STORE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_PREF_STORE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

class PrefService;

namespace talvex_wallet {

class KeyringPrefStore {
 public:
  // The e-mail of the signed-in product account; none while nobody is.
  using SignedInEmailGetter = base::RepeatingCallback<std::optional<std::string>()>;

  KeyringPrefStore(PrefService* prefs, SignedInEmailGetter signed_in_email);
  KeyringPrefStore(const KeyringPrefStore&) = delete;
  KeyringPrefStore& operator=(const KeyringPrefStore&) = delete;
  ~KeyringPrefStore();

  std::optional<std::string> SignedInEmail() const;
  // "talvex.wallet.keyrings" while signed in, else "zelko.wallet.keyrings".
  const char* ActivePrefName() const;

  // The second level of the account layout: the current seed phrase's id.
  const std::string& seed_phrase_id() const { return seed_phrase_id_; }
  void set_seed_phrase_id(std::string id) { seed_phrase_id_ = std::move(id); }

  // A keyring's entry, or one of its values, in the active layout; null
  // where a level is missing or not a dictionary.
  const base::Value::Dict* GetKeyring(zelko_wallet::mojom::KeyringId id) const;
  const base::Value* GetValue(std::string_view key, zelko_wallet::mojom::KeyringId id) const;
  // A non-empty text that decodes as base64; none otherwise.
  std::optional<std::vector<uint8_t>> GetBytes(std::string_view key,
                                               zelko_wallet::mojom::KeyringId id) const;
  // Writes the legacy layout and, while signed in, the account layout.
  void SetValue(std::string_view key, base::Value value, zelko_wallet::mojom::KeyringId id);
  void SetBytes(std::string_view key,
                std::span<const uint8_t> bytes,
                zelko_wallet::mojom::KeyringId id);
  // Removes a single value from the legacy layout and, while signed in,
  // the account layout.
  void RemoveValue(std::string_view key, zelko_wallet::mojom::KeyringId id);
  // Inside `root`, an open update of ActivePrefName(): the keyring's entry
  // within the signed-in scope, made with every missing level.
  base::Value::Dict& KeyringIn(base::Value::Dict& root, zelko_wallet::mojom::KeyringId id) const;
  // While signed in: the keyrings of the current seed phrase go (the
  // account's auth entry and other phrases stay). Nothing otherwise.
  void ClearSignedInKeyrings();

  // One open update of the active preference, stored (and announced) once
  // when it goes; keyring entries are found within the signed-in scope.
  class Update {
   public:
    explicit Update(KeyringPrefStore& store);
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;
    ~Update();

    // The keyring's entry, made (with every missing level) when there is
    // none.
    base::Value::Dict& Keyring(zelko_wallet::mojom::KeyringId id);
    // The entry without making anything; null when there is none.
    base::Value::Dict* FindKeyring(zelko_wallet::mojom::KeyringId id);

   private:
    base::Value::Dict* Scope(bool create);

    const raw_ptr<KeyringPrefStore> store_;
    const std::optional<std::string> email_;
    ScopedDictPrefUpdate update_;
  };

  // The auth entry of an account ("auth_info" under its e-mail); these
  // always address "talvex.wallet.keyrings".
  const base::Value* GetAuthInfo(std::string_view key, std::string_view email) const;
  std::optional<std::vector<uint8_t>> GetAuthInfoBytes(std::string_view key,
                                                       std::string_view email) const;
  void SetAuthInfo(std::string_view key, base::Value value, std::string_view email);
  void SetAuthInfoBytes(std::string_view key,
                        std::span<const uint8_t> bytes,
                        std::string_view email);
  // Erases the account's whole entry; true when there was one.
  bool RemoveAccountEntry(std::string_view email);

  // Once per profile: account-layout keyrings whose sealed phrase equals the
  // legacy keyring's get the legacy path-keyed account records as a list.
  static void MigrateLegacyAccountMetas(PrefService* prefs);

 private:
  const raw_ptr<PrefService> prefs_;
  const SignedInEmailGetter signed_in_email_;
  std::string seed_phrase_id_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_PREF_STORE_H_
