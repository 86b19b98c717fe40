/*
 * Extends the keyring core so that a signed-in account gets its own wallet, stored under its email
 * and guarded by a second key derived from the password. Storage calls go through store_, which
 * asks SignedInEmail for the active layout, so the same method reads other data after a sign-in.
 * Operations that take a password run one at a time on the core's queue: a key is derived on the
 * thread pool, the reply returns through a weak pointer, and then auth values are opened or
 * sealed. The account key, the selected seed-phrase id and the tracked email are shared by these
 * steps and have to change together when the account changes. UnlockAuthInfo must have stored a
 * secret before the calls that validate a password can succeed.
 */
#include "components/talvex_wallet/browser/keyring_service.h"

#include <algorithm>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/values.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/keyring_pref_keys.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::AccountKind;
using mojom::CoinType;
using mojom::KeyringId;

using namespace keyring_pref_keys;

namespace {

// The auth entry of a signed-in account.
constexpr char kDeviceShare[] = "encrypted_device_share";
// ValidateAuthPassword and OnAccountKeyForUnlock test a password against the device share first
// and use this value when the share is absent or empty.
constexpr char kAuthMnemonic[] = "encrypted_auth_mnemonic";
constexpr char kEmailShare[] = "encrypted_email_share";
// A list of sealed texts. SyncSeedPhrases takes its last item as the current phrase.
constexpr char kLocalSeedPhrases[] = "encrypted_local_seed_phrases";
constexpr char kSeedPhrases[] = "encrypted_seed_phrases";
// An integer position in the encrypted_seed_phrases list, not the id text that the store uses as a
// key.
constexpr char kCurrentSeedPhraseId[] = "current_seed_phrase_id";
constexpr char kIsSynced[] = "is_synced";

// Accounts of these keyrings are identified by derivation index instead of address. A keyring
// listed here gets an index-based account id and an empty address in its AccountInfo, so both
// builders below have to agree on this answer.
bool IsIndexBasedKeyring(KeyringId id) {
  return id == KeyringId::kBitcoin84 || id == KeyringId::kBitcoin84Testnet ||
         id == KeyringId::kZCashMainnet || id == KeyringId::kZCashTestnet;
}

}  // namespace

// The account service may be null, in which case SignedInEmail reports nobody and the core's own
// wallet is used throughout. The legacy account records are migrated here, before a caller can
// list accounts through this service.
KeyringService::KeyringService(PrefService* profile_prefs,
                               PrefService* local_state,
                               TalvexWalletAuthService* auth_service,
                               SignInOpener sign_in_opener)
    : KeyringServiceCore(profile_prefs, local_state),
      auth_service_(auth_service),
      sign_in_opener_(std::move(sign_in_opener)),
      // The store is a member: it never outlives the service it asks.
      store_(profile_prefs,
             base::BindRepeating(&KeyringService::SignedInEmail, base::Unretained(this))) {
  if (auth_service_) {
    auth_service_->AddObserver(this);
  }
  KeyringPrefStore::MigrateLegacyAccountMetas(profile_prefs);
}

KeyringService::~KeyringService() = default;

// The observer is removed here and not in the destructor, so this must run while the account
// service still exists. The null check mirrors the one in the constructor.
void KeyringService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (auth_service_) {
    auth_service_->RemoveObserver(this);
  }
  KeyringServiceCore::Shutdown();
}

// ---------------------------------------------------------------------------
// Storage: the keyring entries of whichever layout the signed-in account
// makes active.

const base::Value* KeyringService::GetScopedPrefForKeyring(std::string_view key,
                                                           KeyringId id) const {
  return store_.GetValue(key, id);
}

void KeyringService::SetPrefForKeyring(std::string_view key, base::Value value, KeyringId id) {
  store_.SetValue(key, std::move(value), id);
}

std::optional<std::vector<uint8_t>> KeyringService::GetPrefInBytesForKeyring(
    std::string_view key,
    KeyringId id) const {
  return store_.GetBytes(key, id);
}

void KeyringService::SetPrefInBytesForKeyring(std::string_view key,
                                              std::span<const uint8_t> bytes,
                                              KeyringId id) {
  store_.SetBytes(key, bytes, id);
}

void KeyringService::RemovePrefForKeyring(std::string_view key, KeyringId id) {
  store_.RemoveValue(key, id);
}

const char* KeyringService::GetKeyringsPrefName() const {
  return store_.ActivePrefName();
}

// A missing value and a value of another type both give null, so callers need one check. The
// pointer refers into the stored preference and should not be kept across a write to it.
const base::Value::List* KeyringService::GetListPrefForKeyring(std::string_view key,
                                                               KeyringId id) const {
  const base::Value* value = GetScopedPrefForKeyring(key, id);
  return value ? value->GetIfList() : nullptr;
}

const base::Value::Dict* KeyringService::GetDictPrefForKeyring(std::string_view key,
                                                               KeyringId id) const {
  const base::Value* value = GetScopedPrefForKeyring(key, id);
  return value ? value->GetIfDict() : nullptr;
}

// Finds the list inside the caller's open update, or creates an empty one. A stored value of
// another type is replaced by the new list, since FindList returns null for it. The reference
// points into the update's dictionary and is valid only while that update lives.
base::Value::List& KeyringService::GetListPrefForKeyringUpdate(ScopedDictPrefUpdate& update,
                                                               std::string_view key,
                                                               KeyringId id) {
  base::Value::Dict& entry = store_.KeyringIn(*update, id);
  if (base::Value::List* list = entry.FindList(key)) {
    return *list;
  }
  return entry.Set(key, base::Value::List())->GetList();
}

// The dictionary counterpart of GetListPrefForKeyringUpdate, with the same rules for a missing or
// mistyped value and for the lifetime of the reference.
base::Value::Dict& KeyringService::GetDictPrefForKeyringUpdate(ScopedDictPrefUpdate& update,
                                                               std::string_view key,
                                                               KeyringId id) {
  base::Value::Dict& entry = store_.KeyringIn(*update, id);
  if (base::Value::Dict* dict = entry.FindDict(key)) {
    return *dict;
  }
  return entry.Set(key, base::Value::Dict())->GetDict();
}

// The private key arrives already sealed and is stored as given. The record is appended without
// looking for an existing one with the same address, so a caller that wants unique addresses has
// to check first.
void KeyringService::AddImportedAccountForKeyring(const ImportedAccountInfo& info, KeyringId id) {
  base::Value::Dict item;
  item.Set(kAccountName, info.account_name);
  item.Set(kAccountAddress, info.account_address);
  item.Set(kEncryptedPrivateKey, info.encrypted_private_key);
  // The update must be opened on the preference that is active now, because KeyringIn builds its
  // path for the current account. Naming a fixed preference here would put the path into the wrong
  // layout after a sign-in.
  ScopedDictPrefUpdate update(profile_prefs(), GetKeyringsPrefName());
  GetListPrefForKeyringUpdate(update, kImportedAccounts, id).Append(std::move(item));
}

// Damaged records are skipped, not reported, and stay in storage. The result can therefore be
// shorter than the stored list, and a position in it is not a position in the preference.
std::vector<ImportedAccountInfo> KeyringService::GetImportedAccountsForKeyring(
    KeyringId id) const {
  std::vector<ImportedAccountInfo> accounts;
  const base::Value::List* list = GetListPrefForKeyring(kImportedAccounts, id);
  if (!list) {
    return accounts;
  }
  for (const base::Value& item : *list) {
    const base::Value::Dict* dict = item.GetIfDict();
    const std::string* name = dict ? dict->FindString(kAccountName) : nullptr;
    const std::string* address = dict ? dict->FindString(kAccountAddress) : nullptr;
    const std::string* key = dict ? dict->FindString(kEncryptedPrivateKey) : nullptr;
    // The decoding only tests that the key text is valid base64. The caller receives the stored
    // text itself, still sealed.
    if (name && address && key && base::Base64Decode(*key)) {
      accounts.push_back({*name, *address, *key});
    }
  }
  return accounts;
}

// Compares addresses exactly, including letter case, and erases each record that matches, so
// duplicates of one address go together. An address that is not found changes no record.
void KeyringService::RemoveImportedAccountForKeyring(std::string_view address, KeyringId id) {
  ScopedDictPrefUpdate update(profile_prefs(), GetKeyringsPrefName());
  GetListPrefForKeyringUpdate(update, kImportedAccounts, id).EraseIf([&](const base::Value& item) {
    const std::string* stored =
        item.is_dict() ? item.GetDict().FindString(kAccountAddress) : nullptr;
    if (!stored) {
      // Not an account record: kept, and reported.
      LOG(ERROR) << "RemoveImportedAccountForKeyring: malformed imported account of "
                 << KeyringIdToString(id);
      return false;
    }
    return *stored == address;
  });
}

// Keeps the stored order and leaves out records that DerivedAccountInfoFromValue rejects.
std::vector<DerivedAccountInfo> KeyringService::GetDerivedAccountsForKeyring(
    KeyringId id) const {
  std::vector<DerivedAccountInfo> accounts;
  if (const base::Value::List* list = GetListPrefForKeyring(kAccountMetas, id)) {
    for (const base::Value& item : *list) {
      if (auto account = DerivedAccountInfoFromValue(item)) {
        accounts.push_back(std::move(*account));
      }
    }
  }
  return accounts;
}

// Counts the records that can be read, not the raw list items: three stored items of which one is
// malformed give 2.
size_t KeyringService::GetDerivedAccountsNumberForKeyring(KeyringId id) const {
  return GetDerivedAccountsForKeyring(id).size();
}

// An index-based id is built from account_index, the other kind from account_address. Two records
// that differ only in the field not used for their keyring would receive the same id inputs.
mojom::AccountIdPtr KeyringService::MakeAccountIdForDerivedAccount(const DerivedAccountInfo& info,
                                                                  KeyringId id) const {
  const CoinType coin = CoinForKeyring(id);
  return IsIndexBasedKeyring(id)
             ? MakeIndexBasedAccountId(coin, id, AccountKind::kDerived, info.account_index)
             : MakeAccountId(coin, id, AccountKind::kDerived, info.account_address);
}

mojom::AccountInfoPtr KeyringService::MakeAccountInfoForDerivedAccount(
    const DerivedAccountInfo& info,
    KeyringId id) const {
  auto account = mojom::AccountInfo::New();
  account->account_id = MakeAccountIdForDerivedAccount(info, id);
  // The address is left empty to match the index-based id, so code that receives such an account
  // must identify it by account_id.
  account->address = IsIndexBasedKeyring(id) ? "" : info.account_address;
  account->name = info.account_name;
  return account;
}

mojom::AccountInfoPtr KeyringService::MakeAccountInfoForImportedAccount(
    const ImportedAccountInfo& info,
    KeyringId id) const {
  auto account = mojom::AccountInfo::New();
  account->account_id =
      MakeAccountId(CoinForKeyring(id), id, AccountKind::kImported, info.account_address);
  account->address = info.account_address;
  account->name = info.account_name;
  return account;
}

// Like the imported records, this appends without a check for duplicates. The new account becomes
// the last item, and GetDerivedAccountsForKeyring returns it last.
void KeyringService::AddDerivedAccountInfoForKeyring(const DerivedAccountInfo& info,
                                                     KeyringId id) {
  ScopedDictPrefUpdate update(profile_prefs(), GetKeyringsPrefName());
  GetListPrefForKeyringUpdate(update, kAccountMetas, id).Append(DerivedAccountInfoToValue(info));
}

// ---------------------------------------------------------------------------
// The core's lock cycle as the account changes it.

bool KeyringService::IsLockedSync() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An account's wallet is open only with the account key held as well.
  if (SignedInEmail() && !account_encryptor_) {
    return true;
  }
  return KeyringServiceCore::IsLockedSync();
}

bool KeyringService::IsWalletCreatedSync() const {
  // An account's wallet exists once its seed phrases were synchronised.
  if (std::optional<std::string> email = SignedInEmail()) {
    const base::Value* synced = store_.GetAuthInfo(kIsSynced, *email);
    // A missing flag or one that is not a boolean counts as not created. The type is tested first
    // because GetBool must not be called on another type.
    return synced && synced->is_bool() && synced->GetBool();
  }
  return KeyringServiceCore::IsWalletCreatedSync();
}

// The keyring entries are cleared before the core is reset, and whether the account key goes
// depends on the sign-in state at this moment. The notify flag is handed on to ResetKeyrings
// unchanged.
void KeyringService::Reset(bool notify) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The signed-in account's keyrings of the current phrase go with the
  // rest; its recovery data and other accounts' entries stay.
  store_.ClearSignedInKeyrings();
  // A reset while signed out (the hub resets on sign-out) takes the keys of
  // the account last signed in: its key goes too, or the account would
  // read as unlocked, without its keys, when it signs in again. (Signed
  // in, the restore and reset flows that call this manage the key.)
  if (!SignedInEmail()) {
    DropAccountKey();
  }
  ResetKeyrings(notify);
}

bool KeyringService::HoldsAccountKey() const {
  return account_encryptor_ != nullptr;
}

// Runs as the core's post-unlock step, so it covers wallets with and without an account. The
// unlock wrapper in OnAccountKeyForUnlock therefore does not repeat it.
void KeyringService::OnUnlockSucceeded() {
  SelectDefaultSolanaDappAccount();
}

// The sign-in state is read when the queued operation starts, not here, so an account change that
// happens while earlier operations run is taken into account. The password waits in the queue as a
// SecureString.
void KeyringService::Unlock(const std::string& password, UnlockCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnqueuePasswordOperation(base::BindOnce(&KeyringService::AccountUnlockOnQueue,
                                          weak_factory_.GetWeakPtr(), SecureString(password),
                                          std::move(callback)));
}

// With nobody signed in the core does the whole restore. Otherwise the email is taken now and
// carried through the queue, the account key is derived from the new password, and only then are
// the keyrings restored.
void KeyringService::RestoreWallet(const std::string& mnemonic,
                                   const std::string& password,
                                   bool is_legacy_seed,
                                   RestoreWalletCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::string> email = SignedInEmail();
  if (!email) {
    KeyringServiceCore::RestoreWallet(mnemonic, password, is_legacy_seed, std::move(callback));
    return;
  }
  // An account's wallet restores under the account key of the password.
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, SecureString mnemonic, SecureString password,
         bool is_legacy, std::string email, RestoreWalletCallback callback,
         base::OnceClosure done) {
        // The phrase is checked before the key is touched, so a mistyped phrase leaves the account
        // key that is held now in place. This first step uses self without a test because
        // RunAccountOperation starts it only while the service lives.
        if (!IsValidMnemonic(mnemonic.view())) {
          std::move(callback).Run(false);
          std::move(done).Run();
          return;
        }
        // Two owners need the password, the key derivation and the later restore, and each
        // consumes its copy. Both are made before either is moved.
        SecureString for_key = password;
        self->CreateAuthEncryptor(
            std::move(for_key), std::move(email),
            base::BindOnce(
                [](base::WeakPtr<KeyringService> self, SecureString mnemonic,
                   SecureString password, bool is_legacy, RestoreWalletCallback callback,
                   base::OnceClosure done, bool created) {
                  if (!self || !created) {
                    std::move(callback).Run(false);
                    std::move(done).Run();
                    return;
                  }
                  // The restore moves the queue on itself.
                  self->RestoreWalletOnQueue(std::move(mnemonic), std::move(password),
                                             is_legacy, std::move(callback));
                },
                self, std::move(mnemonic), std::move(password), is_legacy,
                std::move(callback), std::move(done)));
      },
      weak_factory_.GetWeakPtr(), SecureString(mnemonic), SecureString(password),
      is_legacy_seed, *email, std::move(callback)));
}

// ---------------------------------------------------------------------------
// The account-bound wallet of a signed-in product account.

std::optional<std::string> KeyringService::SignedInEmail() const {
  if (!auth_service_) {
    return std::nullopt;
  }
  std::optional<WalletAccountRecord> account = auth_service_->GetSignedInAccount();
  if (!account) {
    return std::nullopt;
  }
  return account->email;
}

// True when somebody is signed in and is the account this service has been tracking. With no
// tracked account yet, whoever is signed in passes. With "a" tracked and "b" signed in it fails
// until UpdateTrackedAccount has run.
bool KeyringService::PassesAccountCheck() const {
  std::optional<std::string> email = SignedInEmail();
  return email && (tracked_email_.empty() || tracked_email_ == *email);
}

// Keeping the tracked account on sign-out lets the next sign-in be compared with it. Signing out
// of "a" and back into "a" changes nothing here, while signing into "b" makes UpdateTrackedAccount
// clear what belonged to "a".
void KeyringService::OnAccountChanged(TalvexWalletAuthService* service) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<WalletAccountRecord> account = service->GetSignedInAccount();
  if (!account) {
    return;  // Signed out: the tracked account stays.
  }
  UpdateTrackedAccount(account->email);
}

// The first account seen is merely recorded, and the same account again is a no-op. Only a change
// from one email to another clears the key, the phrase id and the keyrings.
void KeyringService::UpdateTrackedAccount(const std::string& email) {
  if (!tracked_email_.empty() && tracked_email_ != email) {
    // Another account: nothing of the first stays open or in the mirror;
    // its own entry stays for when it comes back.
    DropAccountKey();
    // A phrase id belongs to one account's entry. Left in place it would also stop
    // SelectStoredSeedPhrase from choosing, since that method keeps an id that is already set.
    store_.set_seed_phrase_id("");
    ResetKeyrings(false);
  }
  // Recorded last, after the old account's state is gone.
  tracked_email_ = email;
}

void KeyringService::DropAccountKey() {
  account_encryptor_.reset();  // The key wipes itself.
}

// Derives the account key from the password and the account's stored salt and installs it in
// account_encryptor_, replacing any key held before. It does not test the password: a wrong one
// also gives a key, so callers validate before it or try a stored secret after it. The next step
// receives false for an empty password or a failed derivation, and is dropped unrun if the service
// is gone by then.
void KeyringService::CreateAuthEncryptor(SecureString password,
                                         std::string email,
                                         base::OnceCallback<void(bool)> next) {
  if (password.empty()) {
    std::move(next).Run(false);
    return;
  }
  std::optional<std::vector<uint8_t>> salt = store_.GetAuthInfoBytes(kPasswordEncryptorSalt, email);
  // The stored salt is reused because the same password with another salt derives another key,
  // which would not open values sealed earlier. A new one is made when it is missing or not
  // kSaltSize bytes long, and is saved before the derivation starts.
  if (!salt || salt->size() != kSaltSize) {
    salt = base::RandBytesAsVector(kSaltSize);
    store_.SetAuthInfoBytes(kPasswordEncryptorSalt, *salt, email);
  }
  std::vector<KeyDerivationRequest> requests;
  requests.push_back({std::move(*salt), KeyringPbkdf2Iterations()});
  DeriveKeysOnThreadPool(
      std::move(password), std::move(requests),
      base::BindOnce(
          [](base::WeakPtr<KeyringService> self, base::OnceCallback<void(bool)> next,
             std::vector<std::unique_ptr<PasswordEncryptor>> keys) {
            if (!self) {
              return;
            }
            // One request was pushed, so the key is at index 0. It is null when the derivation
            // failed, which also clears the key held before.
            self->account_encryptor_ = std::move(keys[0]);
            std::move(next).Run(self->account_encryptor_ != nullptr);
          },
          weak_factory_.GetWeakPtr(), std::move(next)));
}

// Tests a password by opening a stored secret with a trial key, and leaves account_encryptor_ as
// it was. A success therefore does not mean that a key is held. An account with no salt or no
// secret fails, because there is nothing to test against.
void KeyringService::ValidateAuthPassword(std::string email,
                                          SecureString password,
                                          base::OnceCallback<void(bool)> next) {
  std::optional<std::string> signed_in = SignedInEmail();
  const base::Value* secret = store_.GetAuthInfo(kDeviceShare, email);
  if (!secret || !secret->is_string() || secret->GetString().empty()) {
    secret = store_.GetAuthInfo(kAuthMnemonic, email);
  }
  std::optional<std::vector<uint8_t>> salt = store_.GetAuthInfoBytes(kPasswordEncryptorSalt, email);
  // These checks come before the derivation, so requests that cannot succeed cost no key
  // stretching. Callers pass an empty email when nobody is signed in, and the signed_in test turns
  // that into a plain failure.
  if (!signed_in || (!tracked_email_.empty() && tracked_email_ != email) || password.empty() ||
      !salt || !secret || !secret->is_string() || secret->GetString().empty()) {
    std::move(next).Run(false);
    return;
  }
  std::vector<KeyDerivationRequest> requests;
  requests.push_back({std::move(*salt), KeyringPbkdf2Iterations()});
  DeriveKeysOnThreadPool(
      std::move(password), std::move(requests),
      base::BindOnce(
          [](std::string sealed, std::vector<uint8_t> shared_nonce,
             base::OnceCallback<void(bool)> next,
             std::vector<std::unique_ptr<PasswordEncryptor>> keys) {
            // The trial key wipes itself when it goes.
            auto opened = keys[0] ? OpenSealed(*keys[0], sealed, shared_nonce) : std::nullopt;
            // A secret that opens to empty bytes counts as a failure too.
            std::move(next).Run(opened && !opened->empty());
          },
          secret->GetString(),
          store_.GetAuthInfoBytes(kPasswordEncryptorNonce, email).value_or(std::vector<uint8_t>()),
          std::move(next)));
}

// Gives an empty string for no key, empty input and a failed opening alike. Callers cannot tell
// these apart and treat an empty result as no value. A missing shared nonce is passed on as an
// empty vector.
std::string KeyringService::DecryptAuthValue(std::string_view sealed,
                                             std::string_view email) const {
  if (!account_encryptor_ || sealed.empty()) {
    return "";
  }
  // Values older profiles sealed under the entry's one nonce still open.
  auto opened = OpenSealed(
      *account_encryptor_, sealed,
      store_.GetAuthInfoBytes(kPasswordEncryptorNonce, email).value_or(std::vector<uint8_t>()));
  if (!opened) {
    return "";
  }
  return std::string(opened->begin(), opened->end());
}

// A value that is absent or not a string opens to the same empty string as one the key does not
// fit.
std::string KeyringService::OpenAuthPref(std::string_view key, std::string_view email) const {
  const base::Value* sealed = store_.GetAuthInfo(key, email);
  return sealed && sealed->is_string() ? DecryptAuthValue(sealed->GetString(), email) : "";
}

// Each call takes a fresh nonce, so sealing one text twice gives two different results. Comparing
// sealed texts does not show whether the contents are equal; SaveAuthShares opens the stored value
// for that. An empty result means that no key is held or that sealing failed.
std::string KeyringService::EncryptAuthValue(std::string_view plaintext) const {
  if (!account_encryptor_) {
    return "";
  }
  return SealWithFreshNonce(*account_encryptor_,
                            std::span(reinterpret_cast<const uint8_t*>(plaintext.data()),
                                      plaintext.size()))
      .value_or("");
}

// Expects the account key to be installed already by CreateAuthEncryptor. A stored device share
// wins, and no phrase is created even when that share does not open. The new phrase is returned in
// plain text only after its sealed form has been stored; if generating or sealing fails, nothing
// is written.
std::string KeyringService::GetDeviceShareOrCreateAuthMnemonic(const std::string& email) {
  const base::Value* device_share = store_.GetAuthInfo(kDeviceShare, email);
  if (device_share && device_share->is_string() && !device_share->GetString().empty()) {
    return DecryptAuthValue(device_share->GetString(), email);
  }
  const SecureString mnemonic = GenerateMnemonic(kMnemonicEntropySize);
  const std::string sealed = mnemonic.empty() ? "" : EncryptAuthValue(mnemonic.view());
  if (sealed.empty()) {
    return "";
  }
  store_.SetAuthInfo(kAuthMnemonic, base::Value(sealed), email);
  return std::string(mnemonic.view());
}

// Chooses the stored phrase whose keyrings the store should address, and keeps an id that an
// earlier step has set. The id is the sealed text of the list item itself. With no usable list, a
// position past its end or an item that is not a string, the id stays empty.
void KeyringService::SelectStoredSeedPhrase(const std::string& email) {
  if (!store_.seed_phrase_id().empty()) {
    return;
  }
  const base::Value* index_value = store_.GetAuthInfo(kCurrentSeedPhraseId, email);
  const int index = index_value && index_value->is_int() ? index_value->GetInt() : 0;
  // The stored index is one byte wide.
  const size_t position = static_cast<uint8_t>(index);
  const base::Value* phrases = store_.GetAuthInfo(kSeedPhrases, email);
  if (phrases && phrases->is_list() && phrases->GetList().size() > position &&
      phrases->GetList()[position].is_string()) {
    store_.set_seed_phrase_id(phrases->GetList()[position].GetString());
  }
}

// Picks the first Solana account in the core's order, and only when no selection is stored, so a
// choice made earlier survives later unlocks.
void KeyringService::SelectDefaultSolanaDappAccount() {
  const auto& accounts = GetAllAccountInfos();
  if (accounts.empty() ||
      !profile_prefs()->GetString(prefs::kZelkoWalletSelectedSolDappAccount).empty()) {
    return;
  }
  for (const auto& account : accounts) {
    if (account->account_id->keyring_id == KeyringId::kSolana) {
      SetSelectedDappAccountInternal(CoinType::kSol, account.get());
      return;
    }
  }
}

// The first of two steps. This one derives the account key, and OnAccountKeyForUnlock checks it
// and opens the keyrings with the same password. With nobody signed in the core's unlock does
// everything.
void KeyringService::AccountUnlockOnQueue(SecureString password, UnlockCallback callback) {
  std::optional<std::string> email = SignedInEmail();
  if (!email) {
    UnlockOnQueue(std::move(password), std::move(callback));
    return;
  }
  SecureString for_key = password;
  CreateAuthEncryptor(std::move(for_key), *email,
                      base::BindOnce(&KeyringService::OnAccountKeyForUnlock,
                                     weak_factory_.GetWeakPtr(), std::move(password), *email,
                                     std::move(callback)));
}

// The new key is already installed when this runs, since CreateAuthEncryptor replaces the old one
// before it reports.
void KeyringService::OnAccountKeyForUnlock(SecureString password,
                                           std::string email,
                                           UnlockCallback callback,
                                           bool created) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The new key must open the account's stored secret; an account without
  // one yet is checked by the keyrings alone, and its key kept only if
  // they open.
  bool opened = created;
  for (const char* key : {kDeviceShare, kAuthMnemonic}) {
    const base::Value* sealed = store_.GetAuthInfo(key, email);
    if (opened && sealed && sealed->is_string() && !sealed->GetString().empty()) {
      opened = !DecryptAuthValue(sealed->GetString(), email).empty();
      // The first secret that is present decides. If the device share is stored and does not open,
      // the auth phrase is not tried as a second chance. With neither stored, the result stays at
      // whether the key was created.
      break;
    }
  }
  if (!opened) {
    // The key that failed must go, otherwise IsLockedSync would take its presence as half of an
    // unlocked wallet. The key held before was already replaced, so a failed attempt leaves the
    // account locked.
    DropAccountKey();
    OnUnlockFailed(std::move(callback));
    return;
  }
  // Must come before UnlockOnQueue, because the core reads its keyrings through the store and the
  // store needs the phrase id to find them.
  SelectStoredSeedPhrase(email);
  UnlockOnQueue(std::move(password),
                base::BindOnce(
                    [](base::WeakPtr<KeyringService> self, UnlockCallback callback, bool ok) {
                      // The core's unlock ran the post-unlock step.
                      if (self && !ok) {
                        self->DropAccountKey();
                      }
                      std::move(callback).Run(ok);
                    },
                    weak_factory_.GetWeakPtr(), std::move(callback)));
}

// Queues an operation and hands it a closure that moves the queue on. The operation must run that
// closure once on each of its paths, after replying, or the password operations behind it keep
// waiting. It is started only while the service is alive, so its synchronous part may use self
// directly; replies that arrive later have to test it again.
void KeyringService::RunAccountOperation(
    base::OnceCallback<void(base::OnceClosure done)> operation) {
  EnqueuePasswordOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self,
         base::OnceCallback<void(base::OnceClosure done)> operation) {
        if (self) {
          std::move(operation).Run(
              base::BindOnce(&KeyringService::OnPasswordOperationDone, self));
        }
      },
      weak_factory_.GetWeakPtr(), std::move(operation)));
}

void KeyringService::OpenSignIn() {
  ShowSignIn();
}

void KeyringService::ShowSignIn() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The account record arrives through the account service once the flow
  // has signed the user in.
  if (sign_in_opener_) {
    sign_in_opener_.Run();
  }
}

// The account's recovery secret: its device share, or a fresh auth phrase
// sealed under the password. A secret stored under another password is
// never replaced.
void KeyringService::UnlockAuthInfo(const std::string& password,
                                    UnlockAuthInfoCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Checked at once, to refuse without queueing. The email is read again inside the operation, as
  // the user may have signed out while it waited.
  if (!PassesAccountCheck()) {
    std::move(callback).Run("");
    return;
  }
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, SecureString password,
         UnlockAuthInfoCallback callback, base::OnceClosure done) {
        std::optional<std::string> email = self->SignedInEmail();
        if (!email || password.empty()) {
          std::move(callback).Run("");
          std::move(done).Run();
          return;
        }
        // The same continuation serves both cases below: after a successful validation when a
        // secret exists, and directly when there is none. It takes copies of the password and
        // email, because the validation consumes the password separately.
        auto create = base::BindOnce(
            [](base::WeakPtr<KeyringService> self, SecureString password, std::string email,
               UnlockAuthInfoCallback callback, base::OnceClosure done, bool allowed) {
              if (!self || !allowed) {
                std::move(callback).Run("");
                std::move(done).Run();
                return;
              }
              self->CreateAuthEncryptor(
                  std::move(password), email,
                  base::BindOnce(
                      [](base::WeakPtr<KeyringService> self, std::string email,
                         UnlockAuthInfoCallback callback, base::OnceClosure done,
                         bool created) {
                        std::move(callback).Run(
                            self && created ? self->GetDeviceShareOrCreateAuthMnemonic(email)
                                            : "");
                        std::move(done).Run();
                      },
                      self, email, std::move(callback), std::move(done)));
            },
            self, password, *email, std::move(callback), std::move(done));
        // Presence of either secret forces the validation, even if the value is empty. In that
        // case ValidateAuthPassword finds nothing to test and the request is refused instead of
        // creating a new phrase.
        const bool has_secret = self->store_.GetAuthInfo(kDeviceShare, *email) ||
                                self->store_.GetAuthInfo(kAuthMnemonic, *email);
        if (has_secret) {
          self->ValidateAuthPassword(*email, std::move(password), std::move(create));
        } else {
          std::move(create).Run(true);
        }
      },
      weak_factory_.GetWeakPtr(), SecureString(password), std::move(callback)));
}

void KeyringService::GetDeviceShare(const std::string& password,
                                    GetDeviceShareCallback callback) {
  ReplyAuthPrefIfPasswordValid(kDeviceShare, password, std::move(callback));
}

void KeyringService::GetEmailShare(const std::string& password, GetEmailShareCallback callback) {
  ReplyAuthPrefIfPasswordValid(kEmailShare, password, std::move(callback));
}

// The value is opened with the account key already held, not with the trial key of the validation.
// A correct password while no key is held therefore still yields an empty string.
void KeyringService::ReplyAuthPrefIfPasswordValid(
    const char* key,
    const std::string& password,
    base::OnceCallback<void(const std::string&)> callback) {
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, const char* key, SecureString password,
         base::OnceCallback<void(const std::string&)> callback, base::OnceClosure done) {
        // Signed out, the email becomes an empty string and ValidateAuthPassword reports false, so
        // the normal reply path also handles this case and releases the queue.
        std::string email = self->SignedInEmail().value_or("");
        self->ValidateAuthPassword(
            email, std::move(password),
            base::BindOnce(
                [](base::WeakPtr<KeyringService> self, const char* key, std::string email,
                   base::OnceCallback<void(const std::string&)> callback,
                   base::OnceClosure done, bool valid) {
                  std::move(callback).Run(self && valid ? self->OpenAuthPref(key, email) : "");
                  std::move(done).Run();
                },
                self, key, email, std::move(callback), std::move(done)));
      },
      weak_factory_.GetWeakPtr(), key, SecureString(password), std::move(callback)));
}

// Passing the account check implies that auth_service_ is not null. Once the service is gone, an
// arriving token is discarded and the callback is not run.
void KeyringService::GetAccountAccessToken(GetAccountAccessTokenCallback callback) {
  if (!PassesAccountCheck()) {
    std::move(callback).Run("");
    return;
  }
  auth_service_->auth_manager()->RequestAccessToken(
      base::BindOnce(
          [](base::WeakPtr<KeyringService> self, GetAccountAccessTokenCallback callback,
             std::string token) {
            if (self) {
              std::move(callback).Run(token);
            }
          },
          weak_factory_.GetWeakPtr(), std::move(callback)),
      /*force=*/false);
}

// Needs a stored secret that the password opens, so an account without one is refused until
// UnlockAuthInfo has created an auth phrase. After the validation the key is derived a second
// time, because the trial key is not kept and the shares must be sealed under an installed key.
void KeyringService::SaveAuthShares(const std::string& device_share,
                                    const std::string& email_share,
                                    const std::string& password,
                                    SaveAuthSharesCallback callback) {
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, std::string device_share, std::string email_share,
         SecureString password, SaveAuthSharesCallback callback, base::OnceClosure done) {
        std::string email = self->SignedInEmail().value_or("");
        // The validation consumes one copy of the password and the key derivation after it needs
        // the other.
        SecureString for_key = password;
        self->ValidateAuthPassword(
            email, std::move(password),
            base::BindOnce(
                [](base::WeakPtr<KeyringService> self, std::string email,
                   std::string device_share, std::string email_share, SecureString password,
                   SaveAuthSharesCallback callback, base::OnceClosure done, bool valid) {
                  if (!self || !valid) {
                    std::move(callback).Run(false);
                    std::move(done).Run();
                    return;
                  }
                  self->CreateAuthEncryptor(
                      std::move(password), email,
                      base::BindOnce(
                          [](base::WeakPtr<KeyringService> self, std::string email,
                             std::string device_share, std::string email_share,
                             SaveAuthSharesCallback callback, base::OnceClosure done,
                             bool created) {
                            if (!self || !created) {
                              std::move(callback).Run(false);
                              std::move(done).Run();
                              return;
                            }
                            for (auto [key, share] : {std::pair{kDeviceShare, &device_share},
                                                      std::pair{kEmailShare, &email_share}}) {
                              const std::string stored = self->OpenAuthPref(key, email);
                              // A share is sealed again only if its content changed or the stored
                              // one does not open. If the stored value opens to "x" and "x" is
                              // given, the stored text stays, though a new sealing would have
                              // produced a different one.
                              if (stored.empty() || stored != *share) {
                                self->store_.SetAuthInfo(
                                    key, base::Value(self->EncryptAuthValue(*share)), email);
                              }
                            }
                            std::move(callback).Run(true);
                            std::move(done).Run();
                          },
                          self, email, std::move(device_share), std::move(email_share),
                          std::move(callback), std::move(done)));
                },
                self, email, std::move(device_share), std::move(email_share),
                std::move(for_key), std::move(callback), std::move(done)));
      },
      weak_factory_.GetWeakPtr(), device_share, email_share, SecureString(password),
      std::move(callback)));
}

// Items that are not strings, are empty or do not open are left out, so the result can be shorter
// than the stored list. An invalid password and an account without local phrases both reply with
// an empty list.
void KeyringService::GetLocalSeedPhrases(const std::string& password,
                                         GetLocalSeedPhrasesCallback callback) {
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, SecureString password,
         GetLocalSeedPhrasesCallback callback, base::OnceClosure done) {
        std::string email = self->SignedInEmail().value_or("");
        self->ValidateAuthPassword(
            email, std::move(password),
            base::BindOnce(
                [](base::WeakPtr<KeyringService> self, std::string email,
                   GetLocalSeedPhrasesCallback callback, base::OnceClosure done, bool valid) {
                  std::vector<std::string> phrases;
                  const base::Value* stored =
                      self ? self->store_.GetAuthInfo(kLocalSeedPhrases, email) : nullptr;
                  // A service gone during the check opens nothing.
                  if (self && valid && self->account_encryptor_ && stored && stored->is_list()) {
                    for (const base::Value& item : stored->GetList()) {
                      if (!item.is_string() || item.GetString().empty()) {
                        continue;
                      }
                      std::string phrase = self->DecryptAuthValue(item.GetString(), email);
                      if (!phrase.empty()) {
                        phrases.push_back(std::move(phrase));
                      }
                    }
                  }
                  std::move(callback).Run(std::move(phrases));
                  std::move(done).Run();
                },
                self, email, std::move(callback), std::move(done)));
      },
      weak_factory_.GetWeakPtr(), SecureString(password), std::move(callback)));
}

// The password is checked before anything is replaced, and a refusal replies with an empty string.
// The installed account key is required as well, because SyncSeedPhrases seals with it and derives
// none of its own.
void KeyringService::SaveSeedPhrases(const std::vector<std::string>& seed_phrases,
                                     const std::string& password,
                                     SaveSeedPhrasesCallback callback) {
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, std::vector<std::string> seed_phrases,
         SecureString password, SaveSeedPhrasesCallback callback, base::OnceClosure done) {
        std::string email = self->SignedInEmail().value_or("");
        self->ValidateAuthPassword(
            email, std::move(password),
            base::BindOnce(
                [](base::WeakPtr<KeyringService> self, std::string email,
                   std::vector<std::string> seed_phrases, SaveSeedPhrasesCallback callback,
                   base::OnceClosure done, bool valid) {
                  if (!self || !valid || !self->account_encryptor_) {
                    std::move(callback).Run("");
                    std::move(done).Run();
                    return;
                  }
                  // SyncSeedPhrases does its work and replies before it returns, so the queue can
                  // move on directly afterwards.
                  self->SyncSeedPhrases(email, seed_phrases, std::move(callback));
                  std::move(done).Run();
                },
                self, email, std::move(seed_phrases), std::move(callback), std::move(done)));
      },
      weak_factory_.GetWeakPtr(), seed_phrases, SecureString(password), std::move(callback)));
}

void KeyringService::SyncSeedPhrases(const std::string& email,
                                     const std::vector<std::string>& seed_phrases,
                                     SaveSeedPhrasesCallback callback) {
  // The current phrase: the last one kept on this device, else the first
  // given.
  std::string current = seed_phrases.empty() ? "" : seed_phrases.front();
  bool current_is_first = true;
  const base::Value* local = store_.GetAuthInfo(kLocalSeedPhrases, email);
  if (local && local->is_list() && !local->GetList().empty() &&
      local->GetList().back().is_string()) {
    current = DecryptAuthValue(local->GetList().back().GetString(), email);
    current_is_first = !seed_phrases.empty() && current == seed_phrases.front();
  }
  base::Value::List sealed;
  for (const std::string& phrase : seed_phrases) {
    std::string one = EncryptAuthValue(phrase);
    if (!one.empty()) {
      sealed.Append(std::move(one));
    }
  }
  // Each sealing takes a fresh nonce, so the current phrase's id is its
  // stored item: a restart, which selects by the stored index, finds the
  // same keyrings.
  std::string id =
      current_is_first && !sealed.empty() ? sealed.front().GetString() : EncryptAuthValue(current);
  store_.SetAuthInfo(kSeedPhrases, base::Value(std::move(sealed)), email);
  store_.SetAuthInfo(kCurrentSeedPhraseId, base::Value(0), email);
  // This flag is what IsWalletCreatedSync reads, so from here on the account counts as having a
  // wallet. It is set after the phrase list and the index have been stored.
  store_.SetAuthInfo(kIsSynced, base::Value(true), email);
  if (SignedInEmail()) {
    store_.set_seed_phrase_id(std::move(id));
    // The id has just switched the store to another set of keyrings, so account data cached before
    // the switch must not be served any longer.
    DropAccountCache();
  }
  std::move(callback).Run(current);
}

void KeyringService::IsAuthInfoSynced(IsAuthInfoSyncedCallback callback) {
  // The email is tested first because IsWalletCreatedSync answers for the core's own wallet when
  // nobody is signed in, and that answer must not pass for a synchronised account.
  std::move(callback).Run(SignedInEmail() && IsWalletCreatedSync());
}

void KeyringService::GetAuthInfoStatus(GetAuthInfoStatusCallback callback) {
  std::optional<std::string> email = SignedInEmail();
  // Without an account service or its manager the session counts as invalid. It is reported apart
  // from the sign-in state, so an account can be signed in while its credentials are in error.
  const bool session_valid = auth_service_ && auth_service_->auth_manager() &&
                             !auth_service_->auth_manager()->HasCredentialsError();
  std::move(callback).Run(mojom::AuthInfoStatus::New(
      email.has_value(), session_valid, email.value_or(""), email && IsWalletCreatedSync()));
}

// Locks and clears the open wallet before the stored entry is deleted. The reply tells whether
// there was an entry to remove, so a second reset of the same account locks again but reports
// false.
void KeyringService::ResetAccountWallet(const std::string& user_key,
                                        ResetAccountWalletCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the signed-in account's own wallet: any other key changes nothing.
  std::optional<std::string> email = SignedInEmail();
  // The key has to equal the signed-in email exactly. It is compared before the first change, so a
  // refusal leaves the key, the id and the entry as they were.
  if (!email || *email != user_key) {
    std::move(callback).Run(false);
    return;
  }
  DropAccountKey();
  store_.set_seed_phrase_id("");
  ResetKeyrings(false);
  std::move(callback).Run(store_.RemoveAccountEntry(*email));
}

// Refuses at once when the account check fails, and that check also guarantees that auth_service_
// can be dereferenced below.
void KeyringService::RegisterWalletAddresses(
    std::vector<mojom::WalletAddressEntryPtr> addresses,
    RegisterWalletAddressesCallback callback) {
  if (!PassesAccountCheck()) {
    std::move(callback).Run(false);
    return;
  }
  auth_service_->UploadWallets(addresses, RelayWhileAlive(std::move(callback)));
}

void KeyringService::SendEmailShare(const std::string& meta_id,
                                    const std::string& share,
                                    SendEmailShareCallback callback) {
  // Only the share this wallet holds itself is ever sent.
  std::optional<std::string> email = SignedInEmail();
  // Opening the stored share needs the account key, so a locked wallet holds an empty string here
  // and the request is refused. The separate test for an empty value keeps an empty argument from
  // matching it.
  const std::string held = email ? OpenAuthPref(kEmailShare, *email) : "";
  if (!PassesAccountCheck() || held.empty() || held != share) {
    std::move(callback).Run(false);
    return;
  }
  auth_service_->SendEmailShare(share, meta_id, RelayWhileAlive(std::move(callback)));
}

// Without reset this only asks for the share's status and changes nothing locally. With reset it
// asks the server to receive the share and blanks the stored copy after a positive answer.
void KeyringService::RequestEmailShare(bool reset,
                                       const std::string& meta_id,
                                       RequestEmailShareCallback callback) {
  if (!PassesAccountCheck()) {
    std::move(callback).Run(false);
    return;
  }
  if (!reset) {
    auth_service_->GetEmailShareStatus(meta_id, RelayWhileAlive(std::move(callback)));
    return;
  }
  // The stored share goes only once the server has taken it over.
  auth_service_->ReceiveEmailShare(
      meta_id, base::BindOnce(
                   [](base::WeakPtr<KeyringService> self, std::string email,
                      RequestEmailShareCallback callback, bool ok) {
                     if (!self) {
                       return;
                     }
                     // The account may have changed while the request was under way. The email
                     // captured at the start is compared, so another account signed in by now
                     // triggers no write; the caller still receives the server's result.
                     if (ok && self->SignedInEmail() == email) {
                       // The value is blanked, not removed. OpenAuthPref gives an empty string for
                       // it just as for a missing one, so SendEmailShare refuses afterwards.
                       self->store_.SetAuthInfo(kEmailShare, base::Value(""), email);
                     }
                     std::move(callback).Run(ok);
                   },
                   weak_factory_.GetWeakPtr(), *SignedInEmail(), std::move(callback)));
}

// Does nothing unless the signed-in account is the tracked one. The key and the phrase id go
// first, as both refer to the entry that is then removed, including its auth values.
void KeyringService::UnlinkAccount() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::string> email = SignedInEmail();
  if (!PassesAccountCheck()) {
    return;
  }
  DropAccountKey();
  store_.set_seed_phrase_id("");
  // The email was copied before the check, and the check passes only with somebody signed in, so
  // it is set here.
  store_.RemoveAccountEntry(*email);
}

// Wraps a reply so that it is dropped, not run with false, once the service is gone. Callers that
// need an answer in that case have to arrange for it themselves.
base::OnceCallback<void(bool)> KeyringService::RelayWhileAlive(
    base::OnceCallback<void(bool)> callback) {
  return base::BindOnce(
      [](base::WeakPtr<KeyringService> self, base::OnceCallback<void(bool)> callback, bool ok) {
        if (self) {
          std::move(callback).Run(ok);
        }
      },
      weak_factory_.GetWeakPtr(), std::move(callback));
}

}  // namespace talvex_wallet
