// The keyring service's own half: the keyrings of one profile's wallet and
// what they do (creation from a new recovery phrase, restore, lock and
// unlock with auto-lock, accounts, selection, signing, backup state and the
// observer events), written against storage hooks that say where a
// keyring's values live. The concrete KeyringService supplies the hooks
// (the legacy layout, or a signed-in product account's) and its account
// layer, and overrides the few operations that account changes.
//
// Each keyring's phrase and imported keys are stored only sealed
// (AES-256-GCM-SIV under a key derived from the wallet password, a fresh
// nonce per sealing); password keys are derived on the thread pool (310,000
// rounds of PBKDF2), never on the UI sequence, and operations that need a
// password run one after another in arrival order. A failed unlock leaves
// nothing unlocked.
//
// Lives on the UI sequence. Not copyable or movable: pipes, observers and
// timers point at it.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_SERVICE_CORE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_SERVICE_CORE_H_

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/browser/keyring_loader.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"

class PrefService;
class PrefRegistrySimple;

namespace talvex_wallet {

class HDKeyring;

// Bounds of "zelko.wallet.auto_lock_minutes" written through the interface.
inline constexpr int kAutoLockMinutesMin = 1;
inline constexpr int kAutoLockMinutesMax = 10080;

// "default", "solana", ...: the key of a keyring's entry; empty for a value
// outside the enumeration.
std::string KeyringIdToString(zelko_wallet::mojom::KeyringId keyring_id);
zelko_wallet::mojom::CoinType CoinForKeyring(zelko_wallet::mojom::KeyringId keyring_id);

// Registers the keyring service's profile and local-state preferences.
void RegisterKeyringServiceProfilePrefs(PrefRegistrySimple* registry);
void RegisterKeyringServiceLocalStatePrefs(PrefRegistrySimple* registry);

// A derived (HD) account as a keyring's "account_metas" keep it.
struct DerivedAccountInfo {
  uint32_t account_index = 0;
  std::string account_name;
  // Empty for Bitcoin and Zcash accounts (their addresses change).
  std::string account_address;
  // Bitcoin and Zcash accounts: the next unused receive and change index.
  std::optional<uint32_t> bitcoin_next_receive_address_index;
  std::optional<uint32_t> bitcoin_next_change_address_index;
};

// An account imported by private key as "imported_accounts" keep it.
struct ImportedAccountInfo {
  std::string account_name;
  std::string account_address;
  // The sealed raw private key, as stored (base64 text).
  std::string encrypted_private_key;
};

// A stored "account_metas" item as a record, and back; none unless
// "account_index" is an unsigned decimal text and the name and address are
// texts (a next index that is present must parse too).
std::optional<DerivedAccountInfo> DerivedAccountInfoFromValue(const base::Value& value);
base::Value::Dict DerivedAccountInfoToValue(const DerivedAccountInfo& info);

class KeyringServiceCore : public KeyedService, public zelko_wallet::mojom::KeyringService {
 public:
  KeyringServiceCore(const KeyringServiceCore&) = delete;
  KeyringServiceCore& operator=(const KeyringServiceCore&) = delete;
  ~KeyringServiceCore() override;

  // Adds a page's (or panel's) end of the interface; any number at once.
  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::KeyringService> receiver);

  // KeyedService:
  void Shutdown() override;

  // zelko_wallet.mojom.KeyringService:
  void IsWalletCreated(IsWalletCreatedCallback callback) override;
  void CreateWallet(const std::string& password, CreateWalletCallback callback) override;
  void GetWalletMnemonic(const std::string& password,
                         GetWalletMnemonicCallback callback) override;
  void RestoreWallet(const std::string& mnemonic,
                     const std::string& password,
                     bool is_legacy_seed,
                     RestoreWalletCallback callback) override;
  void Lock() override;
  void Unlock(const std::string& password, UnlockCallback callback) override;
  void IsLocked(IsLockedCallback callback) override;
  void AddAccount(zelko_wallet::mojom::CoinType coin,
                  zelko_wallet::mojom::KeyringId keyring_id,
                  const std::string& account_name,
                  AddAccountCallback callback) override;
  void EncodePrivateKeyForExport(zelko_wallet::mojom::AccountIdPtr account_id,
                                 const std::string& password,
                                 EncodePrivateKeyForExportCallback callback) override;
  void ImportAccount(const std::string& account_name,
                     const std::string& private_key,
                     zelko_wallet::mojom::CoinType coin,
                     ImportAccountCallback callback) override;
  void ImportFilecoinAccount(const std::string& account_name,
                             const std::string& private_key,
                             const std::string& network,
                             ImportFilecoinAccountCallback callback) override;
  void ImportAccountFromJson(const std::string& account_name,
                             const std::string& password,
                             const std::string& json,
                             ImportAccountFromJsonCallback callback) override;
  void IsWalletBackedUp(IsWalletBackedUpCallback callback) override;
  void NotifyWalletBackupComplete() override;
  void AddObserver(
      mojo::PendingRemote<zelko_wallet::mojom::KeyringServiceObserver> observer) override;
  void SetAccountName(zelko_wallet::mojom::AccountIdPtr account_id,
                      const std::string& name,
                      SetAccountNameCallback callback) override;
  void AddHardwareAccounts(std::vector<zelko_wallet::mojom::HardwareWalletAccountPtr> info,
                           AddHardwareAccountsCallback callback) override;
  void RemoveAccount(zelko_wallet::mojom::AccountIdPtr account_id,
                     const std::string& password,
                     RemoveAccountCallback callback) override;
  void NotifyUserInteraction() override;
  void GetAllAccounts(GetAllAccountsCallback callback) override;
  void SetSelectedAccount(zelko_wallet::mojom::AccountIdPtr account_id,
                          SetSelectedAccountCallback callback) override;
  void GetAutoLockMinutes(GetAutoLockMinutesCallback callback) override;
  void SetAutoLockMinutes(int32_t minutes, SetAutoLockMinutesCallback callback) override;
  void IsStrongPassword(const std::string& password,
                        IsStrongPasswordCallback callback) override;
  void ValidatePassword(const std::string& password,
                        ValidatePasswordCallback callback) override;
  void GetChecksumEthAddress(const std::string& address,
                             GetChecksumEthAddressCallback callback) override;
  void HasPendingUnlockRequest(HasPendingUnlockRequestCallback callback) override;

  // Direct calls of the other wallet services. Locked while any of the
  // default, Solana and Filecoin keyrings is stored but not open.
  virtual bool IsLockedSync() const;
  // Any account exists.
  virtual bool IsWalletCreatedSync() const;
  // Set by the page providers when a page's request found the wallet
  // locked; a successful unlock clears it.
  void MarkUnlockRequested();
  // Every account of every keyring (order 0, 2, 3, 1, 4, 5, 6, 7), from the
  // stored records; the same while locked.
  const std::vector<zelko_wallet::mojom::AccountInfoPtr>& GetAllAccountInfos();
  // Every account with the wallet and dapp selections, as GetAllAccounts
  // answers.
  zelko_wallet::mojom::AllAccountsInfoPtr GetAllAccountsSync();
  std::optional<zelko_wallet::mojom::AccountInfoPtr> GetSelectedWalletAccount();
  std::optional<zelko_wallet::mojom::AccountInfoPtr> GetSelectedDappAccount(
      zelko_wallet::mojom::CoinType coin);
  zelko_wallet::mojom::AccountInfoPtr AddAccountSync(
      zelko_wallet::mojom::KeyringId keyring_id,
      std::string_view account_name);
  // Adds `count` accounts named by their coin and number ("Solana Account
  // 3"), counting on from the stored ones; one AccountsChanged and one
  // AccountsAdded for all of them; the selection is not changed.
  void AddAccountsWithDefaultName(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::KeyringId keyring_id,
                                  size_t count);
  bool SetSelectedAccountSync(const zelko_wallet::mojom::AccountId& account_id);
  // Ethereum personal (or EIP-712 digest) signature by an account of the
  // default keyring, or the text the page is shown: the keyring is not
  // available (locked, another keyring's account), or signing failed for
  // the account.
  base::expected<std::vector<uint8_t>, std::string> SignMessageByDefaultKeyring(
      const zelko_wallet::mojom::AccountId& account_id,
      std::span<const uint8_t> message,
      bool is_eip712);
  // The account's x25519 encryption public key (standard base64) for dapps;
  // none while locked or for an account the keyring does not hold.
  std::optional<std::string> GetEncryptionPublicKeyByDefaultKeyring(
      const zelko_wallet::mojom::AccountId& account_id);
  // Opens an x25519-xsalsa20-poly1305 box sent to the account's encryption
  // key; none while locked, for another keyring's account, or for a box
  // that does not open.
  std::optional<std::vector<uint8_t>> DecryptCipherByDefaultKeyring(
      const zelko_wallet::mojom::AccountId& account_id,
      std::string_view version,
      std::span<const uint8_t> nonce,
      std::span<const uint8_t> ephemeral_public_key,
      std::span<const uint8_t> ciphertext);
  // Signs `tx` in place for `chain_id` with an account of the default
  // keyring; false (tx unchanged) while locked or for another account.
  bool SignTransactionByDefaultKeyring(const zelko_wallet::mojom::AccountId& account_id,
                                       class EthTransaction* tx,
                                       const Uint256& chain_id);
  // The signed message text of a Filecoin account; none while locked.
  std::optional<std::string> SignTransactionByFilecoinKeyring(
      const zelko_wallet::mojom::AccountId& account_id,
      const class FilTransaction* tx);
  // The 64-byte ed25519 signature of a Solana account (HD or imported);
  // empty bytes while locked or for an address keyring 1 does not hold.
  std::vector<uint8_t> SignMessageBySolanaKeyring(
      const zelko_wallet::mojom::AccountId& account_id,
      std::span<const uint8_t> message);
  // The address HD account `index` of a keyring would have; none while
  // locked.
  std::optional<std::string> GetDiscoveryAddress(zelko_wallet::mojom::KeyringId keyring_id,
                                                 uint32_t index);
  // A derived Bitcoin account's next unused receive and change address
  // (index 0 until recorded); none while locked or for another account.
  std::optional<zelko_wallet::mojom::BitcoinAccountInfoPtr> GetBitcoinAccountInfo(
      const zelko_wallet::mojom::AccountId& account_id);
  // Its receive addresses up to the next unused one, then its change ones.
  std::optional<std::vector<zelko_wallet::mojom::BitcoinAddressPtr>> GetBitcoinAddresses(
      const zelko_wallet::mojom::AccountId& account_id);
  // Records the next unused indexes (works while locked); one is enough.
  void UpdateNextUnusedAddressForBitcoinAccount(
      const zelko_wallet::mojom::AccountId& account_id,
      std::optional<uint32_t> next_receive,
      std::optional<uint32_t> next_change);
  // The address of one key id of a derived Bitcoin account; none without a
  // key id, while locked, or for another account.
  std::optional<zelko_wallet::mojom::BitcoinAddressPtr> GetBitcoinAddress(
      const zelko_wallet::mojom::AccountId& account_id,
      const zelko_wallet::mojom::BitcoinKeyIdPtr& key_id);
  // The 33-byte compressed public key of that key id.
  std::optional<std::vector<uint8_t>> GetBitcoinPubkey(
      const zelko_wallet::mojom::AccountId& account_id,
      const zelko_wallet::mojom::BitcoinKeyIdPtr& key_id);
  // The DER signature of a 32-byte digest by that key; none for a digest of
  // another length.
  std::optional<std::vector<uint8_t>> SignMessageByBitcoinKeyring(
      const zelko_wallet::mojom::AccountId& account_id,
      const zelko_wallet::mojom::BitcoinKeyIdPtr& key_id,
      std::span<const uint8_t> digest);

  // A derived Zcash account's next unused transparent receive and change
  // address; none while locked or for another account.
  std::optional<zelko_wallet::mojom::ZCashAccountInfoPtr> GetZCashAccountInfo(
      const zelko_wallet::mojom::AccountId& account_id);
  // Its used transparent addresses: receive and change ones below the next
  // unused indexes (a fresh account has none).
  std::optional<std::vector<zelko_wallet::mojom::ZCashAddressPtr>> GetZCashAddressMap(
      const zelko_wallet::mojom::AccountId& account_id);
  // The transparent address of a key id of the account's own index.
  std::optional<zelko_wallet::mojom::ZCashAddressPtr> GetZCashAddress(
      const zelko_wallet::mojom::AccountId& account_id,
      const zelko_wallet::mojom::ZCashKeyId& key_id);
  // The public key and DER digest signature of a Zcash key id, taken as
  // given (its account is not compared with the account id's).
  std::optional<std::vector<uint8_t>> GetZCashPubKey(
      const zelko_wallet::mojom::AccountId& account_id,
      const zelko_wallet::mojom::ZCashKeyIdPtr& key_id);
  std::optional<std::vector<uint8_t>> SignMessageByZCashKeyring(
      const zelko_wallet::mojom::AccountId& account_id,
      const zelko_wallet::mojom::ZCashKeyIdPtr& key_id,
      std::span<const uint8_t> digest);
  void UpdateNextUnusedAddressForZCashAccount(
      const zelko_wallet::mojom::AccountId& account_id,
      std::optional<uint32_t> next_receive,
      std::optional<uint32_t> next_change);

  // The P2WPKH address at account'/change/index of Bitcoin keyring 4 or 5
  // without a stored account; none while locked or for another keyring.
  std::optional<std::string> GetBitcoinDiscoveryAddress(
      zelko_wallet::mojom::KeyringId keyring_id,
      uint32_t account_index,
      const zelko_wallet::mojom::BitcoinKeyId& key_id);
  // Back to no wallet: keys and keyrings dropped, every keyring preference
  // cleared (sealed secrets included). `notify` sends WalletReset.
  virtual void Reset(bool notify = true);

  // How many unlock attempts failed since the last success.
  int failed_unlock_attempts() const { return failed_unlock_attempts_; }

 protected:
  // `profile_prefs` and `local_state` outlive the service. Without local
  // state (no browser process) the last unlock time is not recorded.
  KeyringServiceCore(PrefService* profile_prefs, PrefService* local_state);

  // Storage accessors of a keyring's entry. The core's own read and write
  // the legacy layout ("zelko.wallet.keyrings") only.
  virtual const base::Value* GetScopedPrefForKeyring(std::string_view key,
                                                     zelko_wallet::mojom::KeyringId id) const;
  bool HasPrefForKeyring(std::string_view key, zelko_wallet::mojom::KeyringId id) const;
  virtual void SetPrefForKeyring(std::string_view key,
                                 base::Value value,
                                 zelko_wallet::mojom::KeyringId id);
  // A non-empty text that decodes as base64; none otherwise.
  virtual std::optional<std::vector<uint8_t>> GetPrefInBytesForKeyring(
      std::string_view key,
      zelko_wallet::mojom::KeyringId id) const;
  virtual void SetPrefInBytesForKeyring(std::string_view key,
                                        std::span<const uint8_t> bytes,
                                        zelko_wallet::mojom::KeyringId id);
  // Takes a single value out of every layout SetPrefForKeyring writes (the
  // one nonce older profiles sealed under, once nothing needs it).
  virtual void RemovePrefForKeyring(std::string_view key, zelko_wallet::mojom::KeyringId id);

  // Storage hooks. The name of the preference keyring entries live in now.
  virtual const char* GetKeyringsPrefName() const = 0;
  // The keyring's value `key` when it is a list (a dictionary).
  virtual const base::Value::List* GetListPrefForKeyring(
      std::string_view key,
      zelko_wallet::mojom::KeyringId id) const = 0;
  virtual const base::Value::Dict* GetDictPrefForKeyring(
      std::string_view key,
      zelko_wallet::mojom::KeyringId id) const = 0;
  // Inside an open update of the preference GetKeyringsPrefName names: the
  // keyring's list (dictionary) `key`, made with every missing level.
  virtual base::Value::List& GetListPrefForKeyringUpdate(ScopedDictPrefUpdate& update,
                                                         std::string_view key,
                                                         zelko_wallet::mojom::KeyringId id) = 0;
  virtual base::Value::Dict& GetDictPrefForKeyringUpdate(ScopedDictPrefUpdate& update,
                                                         std::string_view key,
                                                         zelko_wallet::mojom::KeyringId id) = 0;
  // Account records: appended (no duplicate check), listed in stored order
  // (malformed items skipped), removed by exact address.
  virtual void AddImportedAccountForKeyring(const ImportedAccountInfo& info,
                                            zelko_wallet::mojom::KeyringId id) = 0;
  virtual std::vector<ImportedAccountInfo> GetImportedAccountsForKeyring(
      zelko_wallet::mojom::KeyringId id) const = 0;
  virtual void RemoveImportedAccountForKeyring(std::string_view address,
                                               zelko_wallet::mojom::KeyringId id) = 0;
  virtual std::vector<DerivedAccountInfo> GetDerivedAccountsForKeyring(
      zelko_wallet::mojom::KeyringId id) const = 0;
  virtual size_t GetDerivedAccountsNumberForKeyring(zelko_wallet::mojom::KeyringId id) const = 0;
  virtual zelko_wallet::mojom::AccountIdPtr MakeAccountIdForDerivedAccount(
      const DerivedAccountInfo& info,
      zelko_wallet::mojom::KeyringId id) const = 0;
  virtual zelko_wallet::mojom::AccountInfoPtr MakeAccountInfoForDerivedAccount(
      const DerivedAccountInfo& info,
      zelko_wallet::mojom::KeyringId id) const = 0;
  virtual zelko_wallet::mojom::AccountInfoPtr MakeAccountInfoForImportedAccount(
      const ImportedAccountInfo& info,
      zelko_wallet::mojom::KeyringId id) const = 0;
  virtual void AddDerivedAccountInfoForKeyring(const DerivedAccountInfo& info,
                                               zelko_wallet::mojom::KeyringId id) = 0;

  // The account layer's part in locking: whether it holds a key of its
  // own, and dropping it (both nothing in the core).
  virtual bool HoldsAccountKey() const;
  virtual void DropAccountKey();
  // Runs after every successful unlock, before its reply (nothing in the
  // core).
  virtual void OnUnlockSucceeded();

  // Password operations one after another.
  void EnqueuePasswordOperation(base::OnceClosure operation);
  void OnPasswordOperationDone();
  void RestoreWalletOnQueue(SecureString mnemonic,
                            SecureString password,
                            bool is_legacy,
                            RestoreWalletCallback callback);
  void UnlockOnQueue(SecureString password, UnlockCallback callback);
  void OnUnlockFailed(UnlockCallback callback);
  // Reset of the core's own state and preferences.
  void ResetKeyrings(bool notify);
  void SetSelectedDappAccountInternal(zelko_wallet::mojom::CoinType coin,
                                      const zelko_wallet::mojom::AccountInfo* account);

  // The account records' list is built again on the next read.
  void DropAccountCache() { account_cache_.reset(); }
  PrefService* profile_prefs() const { return profile_prefs_; }

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  using KeyringMap = std::map<zelko_wallet::mojom::KeyringId, std::unique_ptr<HDKeyring>>;
  using EncryptorMap =
      std::map<zelko_wallet::mojom::KeyringId, std::unique_ptr<PasswordEncryptor>>;

  void CreateWalletOnQueue(SecureString password, CreateWalletCallback callback);
  void OnCreateKeyringsLoaded(std::vector<KeyringJob> jobs,
                              CreateWalletCallback callback,
                              std::vector<LoadedKeyring> loaded);
  void OnRestoreKeyringsLoaded(SecureString mnemonic,
                               SecureString password,
                               bool is_legacy,
                               bool has_stored,
                               std::vector<KeyringJob> jobs,
                               RestoreWalletCallback callback,
                               std::vector<LoadedKeyring> loaded);
  void OnUnlockKeyringsLoaded(std::vector<KeyringJob> jobs,
                              UnlockCallback callback,
                              std::vector<LoadedKeyring> loaded);
  // Queues a check of `password` against the stored default keyring (its
  // key derived off the UI sequence) and runs `then` with the answer; the
  // queue moves on after `then`. Dropped with the service.
  void RunWithPasswordChecked(const std::string& password,
                              base::OnceCallback<void(bool)> then);
  void FinishPasswordOperation(base::OnceCallback<void(bool)> then, bool valid);
  void ReplyMnemonicIfValid(GetWalletMnemonicCallback callback, bool valid);
  void RemoveImportedAccountIfValid(zelko_wallet::mojom::AccountIdPtr account_id,
                                    RemoveAccountCallback callback,
                                    bool valid);
  void ExportPrivateKeyIfValid(zelko_wallet::mojom::AccountIdPtr account_id,
                               EncodePrivateKeyForExportCallback callback,
                               bool valid);
  // Checks `password` against the stored default keyring off the UI
  // sequence, then runs `next` with the answer on the queue.
  void ValidatePasswordOnQueue(SecureString password, base::OnceCallback<void(bool)> next);
  void OnValidationKeyDerived(base::OnceCallback<void(bool)> next,
                              std::vector<std::unique_ptr<PasswordEncryptor>> keys);
  void OnV3KeyFileImported(std::string account_name,
                           ImportAccountFromJsonCallback callback,
                           KeyFileResult key);

  // The one nonce older profiles sealed a keyring's values under; empty
  // when none is stored.
  std::vector<uint8_t> SharedNonceOf(zelko_wallet::mojom::KeyringId id) const;
  std::optional<SecureString> OpenStoredMnemonic(zelko_wallet::mojom::KeyringId id,
                                                 const PasswordEncryptor& key) const;
  KeyringJob MakeJobForStoredKeyring(zelko_wallet::mojom::KeyringId id) const;
  KeyringJob MakeJobForNewKeyring(zelko_wallet::mojom::KeyringId id, bool is_legacy) const;
  // Stores what the loads changed (made or re-sealed phrases, new salts)
  // and holds each loaded key and keyring.
  void HoldLoadedKeyrings(const std::vector<KeyringJob>& jobs,
                          std::vector<LoadedKeyring>& loaded);
  void DropKeysAndKeyrings();
  void LockNow();
  void LockOnQueue();
  void IsLockedOnQueue(IsLockedCallback callback);
  bool IsLockedForKeyring(zelko_wallet::mojom::KeyringId id) const;
  HDKeyring* GetHDKeyring(zelko_wallet::mojom::KeyringId id) const;

  // Accounts.
  zelko_wallet::mojom::AccountInfoPtr AddAccountForKeyring(zelko_wallet::mojom::KeyringId id,
                                                           std::string_view name);
  zelko_wallet::mojom::AccountInfoPtr ImportAccountForKeyring(
      zelko_wallet::mojom::KeyringId id,
      std::string_view name,
      std::span<const uint8_t> private_key,
      bool filecoin_bls);
  std::vector<zelko_wallet::mojom::AccountInfoPtr> GetAccountInfosForKeyring(
      zelko_wallet::mojom::KeyringId id) const;
  void AddFirstAccounts();
  // The next unused receive and change indexes of a derived Bitcoin or
  // Zcash account (0 when none is recorded); none when it is not stored.
  std::optional<std::pair<uint32_t, uint32_t>> GetNextIndexes(
      const zelko_wallet::mojom::AccountId& account_id) const;
  void UpdateNextUnusedAddress(const zelko_wallet::mojom::AccountId& account_id,
                               std::optional<uint32_t> next_receive,
                               std::optional<uint32_t> next_change);
  // The unlocked keyring of a derived Bitcoin (or Zcash) account; null
  // otherwise.
  class BitcoinKeyring* BitcoinKeyringFor(const zelko_wallet::mojom::AccountId& account_id) const;
  class ZCashKeyring* ZCashKeyringFor(const zelko_wallet::mojom::AccountId& account_id) const;
  void SetSelectedAccountInternal(const zelko_wallet::mojom::AccountInfo& account);
  // Stores the dapp selection of `coin` (60 or 501); false when it was
  // already `key`.
  bool SetSelectedDappAccountInPrefs(zelko_wallet::mojom::CoinType coin, const std::string& key);
  void MaybeFixSelectedAccounts();
  void NotifyAccountsChanged();
  void NotifyAccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts);

  void UpdateLastUnlockPref();

  // Auto-lock.
  void ResetAutoLockTimer();
  void OnAutoLockPreferenceChanged();

  template <typename Method, typename... Args>
  void NotifyObservers(Method method, const Args&... args);

  const raw_ptr<PrefService> profile_prefs_;
  const raw_ptr<PrefService> local_state_;
  KeyringMap keyrings_;
  EncryptorMap encryptors_;
  std::optional<std::vector<zelko_wallet::mojom::AccountInfoPtr>> account_cache_;
  base::OneShotTimer auto_lock_timer_;
  bool pending_unlock_request_ = false;
  int failed_unlock_attempts_ = 0;
  std::deque<base::OnceClosure> password_operations_;
  bool password_operation_running_ = false;
  PrefChangeRegistrar pref_change_registrar_;
  mojo::ReceiverSet<zelko_wallet::mojom::KeyringService> receivers_;
  mojo::RemoteSet<zelko_wallet::mojom::KeyringServiceObserver> observers_;
  base::WeakPtrFactory<KeyringServiceCore> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_SERVICE_CORE_H_
