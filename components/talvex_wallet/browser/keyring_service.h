// The keyring service of a profile: the keyrings of KeyringServiceCore,
// kept where the storage hooks below say, and the product account's layer
// over them. While nobody is signed in to a product account the keyrings
// live in "zelko.wallet.keyrings"; while one is (the account service holds
// an account record with an account id), the wallet belongs to it: its
// keyrings are kept under the account's current seed phrase in
// "talvex.wallet.keyrings", an account key sealed from the password guards
// the account's recovery data, and the account key must be held for the
// wallet to count as unlocked.
//
// A keyed service of each regular profile (off-the-record profiles share
// it). Lives on the UI sequence, where pages reach it through the
// zelko_wallet.mojom.KeyringService interface and in-process wallet
// services call it directly.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_SERVICE_H_

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/keyring_loader.h"
#include "components/talvex_wallet/browser/keyring_pref_store.h"
#include "components/talvex_wallet/browser/keyring_service_core.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

class PrefService;

namespace talvex_wallet {

class KeyringService : public KeyringServiceCore, public TalvexWalletAuthServiceObserver {
 public:
  // Opens the browser's account sign-in flow in a tabbed window of the
  // service's profile (made when it has none); the browser layer supplies
  // it, since the wallet knows no windows.
  using SignInOpener = base::RepeatingClosure;

  // `profile_prefs`, `local_state` and `auth_service` outlive the service.
  // Without local state (no browser process) the last unlock time is not
  // recorded; without an account service nobody is ever signed in; without
  // a sign-in opener ShowSignIn does nothing.
  KeyringService(PrefService* profile_prefs,
                 PrefService* local_state,
                 TalvexWalletAuthService* auth_service = nullptr,
                 SignInOpener sign_in_opener = SignInOpener());
  KeyringService(const KeyringService&) = delete;
  KeyringService& operator=(const KeyringService&) = delete;
  ~KeyringService() override;

  // KeyedService:
  void Shutdown() override;

  // zelko_wallet.mojom.KeyringService: the account's lock cycle. A signed-in
  // account's unlock derives the account key first, which must open its
  // stored secret; its restore derives the account key for the password.
  void RestoreWallet(const std::string& mnemonic,
                     const std::string& password,
                     bool is_legacy_seed,
                     RestoreWalletCallback callback) override;
  void Unlock(const std::string& password, UnlockCallback callback) override;

  // The account-bound wallet of a signed-in product account: while nobody
  // is signed in each answers with its failure value and stores nothing.
  // OpenSignIn runs ShowSignIn.
  void OpenSignIn() override;
  void UnlockAuthInfo(const std::string& password, UnlockAuthInfoCallback callback) override;
  void GetDeviceShare(const std::string& password, GetDeviceShareCallback callback) override;
  void GetEmailShare(const std::string& password, GetEmailShareCallback callback) override;
  void GetAccountAccessToken(GetAccountAccessTokenCallback callback) override;
  void SaveAuthShares(const std::string& device_share,
                      const std::string& email_share,
                      const std::string& password,
                      SaveAuthSharesCallback callback) override;
  void GetLocalSeedPhrases(const std::string& password,
                           GetLocalSeedPhrasesCallback callback) override;
  void SaveSeedPhrases(const std::vector<std::string>& seed_phrases,
                       const std::string& password,
                       SaveSeedPhrasesCallback callback) override;
  void IsAuthInfoSynced(IsAuthInfoSyncedCallback callback) override;
  void GetAuthInfoStatus(GetAuthInfoStatusCallback callback) override;
  void ResetAccountWallet(const std::string& user_key,
                          ResetAccountWalletCallback callback) override;
  void RegisterWalletAddresses(
      std::vector<zelko_wallet::mojom::WalletAddressEntryPtr> addresses,
      RegisterWalletAddressesCallback callback) override;
  void SendEmailShare(const std::string& meta_id,
                      const std::string& share,
                      SendEmailShareCallback callback) override;
  void RequestEmailShare(bool reset,
                         const std::string& meta_id,
                         RequestEmailShareCallback callback) override;
  void UnlinkAccount() override;

  // TalvexWalletAuthServiceObserver:
  void OnAccountChanged(TalvexWalletAuthService* service) override;

  // Opens the sign-in page in the profile's last active tabbed window (a
  // new one when there is none); the sign-in flow takes over from there.
  void ShowSignIn();

  // KeyringServiceCore: a signed-in account's wallet is open only with the
  // account key held as well, and exists once its seed phrases were
  // synchronised.
  bool IsLockedSync() const override;
  bool IsWalletCreatedSync() const override;
  // Also the signed-in account's keyrings of its current phrase (its
  // recovery data and other accounts' entries stay).
  void Reset(bool notify = true) override;

  // The seed-phrase scope the keyrings are read from while signed in.
  const std::string& current_seed_phrase_id() const { return store_.seed_phrase_id(); }
  bool HoldsAccountKeyForTesting() const { return account_encryptor_ != nullptr; }

 protected:
  // KeyringServiceCore storage accessors: reads follow the signed-in
  // account; single values reach the legacy layout and, while signed in,
  // the account's too.
  const base::Value* GetScopedPrefForKeyring(std::string_view key,
                                             zelko_wallet::mojom::KeyringId id) const override;
  void SetPrefForKeyring(std::string_view key,
                         base::Value value,
                         zelko_wallet::mojom::KeyringId id) override;
  std::optional<std::vector<uint8_t>> GetPrefInBytesForKeyring(
      std::string_view key,
      zelko_wallet::mojom::KeyringId id) const override;
  void SetPrefInBytesForKeyring(std::string_view key,
                                std::span<const uint8_t> bytes,
                                zelko_wallet::mojom::KeyringId id) override;
  void RemovePrefForKeyring(std::string_view key, zelko_wallet::mojom::KeyringId id) override;

  // KeyringServiceCore storage hooks.
  const char* GetKeyringsPrefName() const override;
  const base::Value::List* GetListPrefForKeyring(std::string_view key,
                                                 zelko_wallet::mojom::KeyringId id) const override;
  const base::Value::Dict* GetDictPrefForKeyring(std::string_view key,
                                                 zelko_wallet::mojom::KeyringId id) const override;
  base::Value::List& GetListPrefForKeyringUpdate(ScopedDictPrefUpdate& update,
                                                 std::string_view key,
                                                 zelko_wallet::mojom::KeyringId id) override;
  base::Value::Dict& GetDictPrefForKeyringUpdate(ScopedDictPrefUpdate& update,
                                                 std::string_view key,
                                                 zelko_wallet::mojom::KeyringId id) override;
  void AddImportedAccountForKeyring(const ImportedAccountInfo& info,
                                    zelko_wallet::mojom::KeyringId id) override;
  std::vector<ImportedAccountInfo> GetImportedAccountsForKeyring(
      zelko_wallet::mojom::KeyringId id) const override;
  void RemoveImportedAccountForKeyring(std::string_view address,
                                       zelko_wallet::mojom::KeyringId id) override;
  std::vector<DerivedAccountInfo> GetDerivedAccountsForKeyring(
      zelko_wallet::mojom::KeyringId id) const override;
  size_t GetDerivedAccountsNumberForKeyring(zelko_wallet::mojom::KeyringId id) const override;
  zelko_wallet::mojom::AccountIdPtr MakeAccountIdForDerivedAccount(
      const DerivedAccountInfo& info,
      zelko_wallet::mojom::KeyringId id) const override;
  zelko_wallet::mojom::AccountInfoPtr MakeAccountInfoForDerivedAccount(
      const DerivedAccountInfo& info,
      zelko_wallet::mojom::KeyringId id) const override;
  zelko_wallet::mojom::AccountInfoPtr MakeAccountInfoForImportedAccount(
      const ImportedAccountInfo& info,
      zelko_wallet::mojom::KeyringId id) const override;
  void AddDerivedAccountInfoForKeyring(const DerivedAccountInfo& info,
                                       zelko_wallet::mojom::KeyringId id) override;

  // KeyringServiceCore: the account key locks with the keyrings; a
  // signed-in unlock picks the default Solana dapp account.
  bool HoldsAccountKey() const override;
  void DropAccountKey() override;
  void OnUnlockSucceeded() override;

 private:
  // The e-mail of the signed-in account, or none.
  std::optional<std::string> SignedInEmail() const;
  // Signed in, and the account service has not moved to another account
  // since it last told us.
  bool PassesAccountCheck() const;
  void UpdateTrackedAccount(const std::string& email);
  // Derives the account key (salt made on first need) off the UI sequence
  // and holds it; `next` gets false, nothing held, for an empty password.
  void CreateAuthEncryptor(SecureString password,
                           std::string email,
                           base::OnceCallback<void(bool)> next);
  // Checks `password` against the account's stored device share (or auth
  // phrase) with a trial key; the held account key is not touched.
  void ValidateAuthPassword(std::string email,
                            SecureString password,
                            base::OnceCallback<void(bool)> next);
  // The account's stored value `key` opened with the held account key;
  // empty when no key is held, nothing is stored or it does not open.
  std::string DecryptAuthValue(std::string_view sealed, std::string_view email) const;
  std::string OpenAuthPref(std::string_view key, std::string_view email) const;
  // Sealed under the held account key with a fresh nonce; empty without one.
  std::string EncryptAuthValue(std::string_view plaintext) const;
  std::string GetDeviceShareOrCreateAuthMnemonic(const std::string& email);
  // Replies with the account's stored value `key`, opened, when `password`
  // checks out; the empty text otherwise.
  void ReplyAuthPrefIfPasswordValid(const char* key,
                                    const std::string& password,
                                    base::OnceCallback<void(const std::string&)> callback);
  // Picks the current seed phrase from the stored index when none is set.
  void SelectStoredSeedPhrase(const std::string& email);
  void SelectDefaultSolanaDappAccount();
  void SyncSeedPhrases(const std::string& email,
                       const std::vector<std::string>& seed_phrases,
                       SaveSeedPhrasesCallback callback);
  // `callback`, dropped if the service goes before the answer.
  base::OnceCallback<void(bool)> RelayWhileAlive(base::OnceCallback<void(bool)> callback);
  void AccountUnlockOnQueue(SecureString password, UnlockCallback callback);
  void OnAccountKeyForUnlock(SecureString password,
                             std::string email,
                             UnlockCallback callback,
                             bool created);
  // Runs `operation` on the password queue and moves the queue on after it
  // replies.
  void RunAccountOperation(
      base::OnceCallback<void(base::OnceClosure done)> operation);

  const raw_ptr<TalvexWalletAuthService> auth_service_;
  const SignInOpener sign_in_opener_;
  KeyringPrefStore store_;
  // The account key of the signed-in account; null while that side is
  // locked.
  std::unique_ptr<PasswordEncryptor> account_encryptor_;
  // The e-mail of the account the account service last reported.
  std::string tracked_email_;
  base::WeakPtrFactory<KeyringService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_SERVICE_H_
