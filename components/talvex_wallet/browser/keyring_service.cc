#include "components/talvex_wallet/browser/keyring_service.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/bitcoin_keyring.h"
#include "components/talvex_wallet/browser/eth_transaction.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/browser/filecoin_keyring.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/browser/internal/hd_key_v3_utc.h"
#include "components/talvex_wallet/browser/keyring_loader.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/common/aes_gcm_siv.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::AccountKind;
using mojom::CoinType;
using mojom::KeyringId;

namespace {

// Keys of a keyring's entry in "zelko.wallet.keyrings".
constexpr char kEncryptedMnemonic[] = "encrypted_mnemonic";
constexpr char kPasswordEncryptorSalt[] = "password_encryptor_salt";
// The one nonce that older profiles sealed every value of a keyring with;
// read for those values only, never written.
constexpr char kPasswordEncryptorNonce[] = "password_encryptor_nonce";
constexpr char kLegacyZelkoWallet[] = "legacy_zelko_wallet";
constexpr char kBackupComplete[] = "backup_complete";
constexpr char kAccountMetas[] = "account_metas";
constexpr char kImportedAccounts[] = "imported_accounts";
constexpr char kHardware[] = "hardware";
constexpr char kAccountIndex[] = "account_index";
constexpr char kAccountName[] = "account_name";
constexpr char kAccountAddress[] = "account_address";
constexpr char kEncryptedPrivateKey[] = "encrypted_private_key";
constexpr char kHardwareVendor[] = "hardware_vendor";
constexpr char kDerivationPath[] = "derivation_path";
constexpr char kCoinType[] = "coin_type";

// The auth entry of a signed-in account.
constexpr char kDeviceShare[] = "encrypted_device_share";
constexpr char kAuthMnemonic[] = "encrypted_auth_mnemonic";
constexpr char kEmailShare[] = "encrypted_email_share";
constexpr char kLocalSeedPhrases[] = "encrypted_local_seed_phrases";
constexpr char kSeedPhrases[] = "encrypted_seed_phrases";
constexpr char kCurrentSeedPhraseId[] = "current_seed_phrase_id";
constexpr char kIsSynced[] = "is_synced";

constexpr size_t kSaltSize = 32;
constexpr size_t kMnemonicEntropySize = 16;
constexpr int kDefaultAutoLockMinutes = 30;
// What a page shows when the default keyring cannot sign (until the
// wallet's localized texts arrive).
constexpr char kKeyringUnavailableMessage[] = "The wallet's Ethereum keyring is not available.";
constexpr char kSigningFailedMessagePrefix[] = "The wallet could not sign for account ";
// Numbered account names until the wallet's localized names arrive.
constexpr char kAccountNamePrefix[] = "Account ";

std::string NumberedAccountName(size_t n) {
  return kAccountNamePrefix + base::NumberToString(n);
}

std::string DefaultAccountName(CoinType coin, size_t n) {
  const char* prefix = coin == CoinType::kSol   ? "Solana "
                       : coin == CoinType::kFil ? "Filecoin "
                                                : "";
  return prefix + NumberedAccountName(n);
}

// The order in which keyrings are listed, created and unlocked: the
// supported keyrings (default, Filecoin main and test, Solana, then Bitcoin
// and Zcash while their features are on).
std::vector<KeyringId> KeyringsInOrder() {
  return GetSupportedKeyrings();
}

bool IsZCashKeyring(KeyringId id) {
  return id == KeyringId::kZCashMainnet || id == KeyringId::kZCashTestnet;
}

bool IsBitcoinKeyring(KeyringId id) {
  return id == KeyringId::kBitcoin84 || id == KeyringId::kBitcoin84Testnet;
}

bool IsIndexBasedKeyring(KeyringId id) {
  return IsBitcoinKeyring(id) || IsZCashKeyring(id);
}

bool IsKeyringEnabled(KeyringId id) {
  if (IsBitcoinKeyring(id)) {
    return base::FeatureList::IsEnabled(features::kZelkoWalletBitcoinFeature);
  }
  if (IsZCashKeyring(id)) {
    return base::FeatureList::IsEnabled(features::kZelkoWalletZCashFeature);
  }
  return true;
}

base::Value::Dict& EnsureDict(base::Value::Dict& parent, std::string_view key) {
  base::Value::Dict* dict = parent.FindDict(key);
  if (!dict) {
    dict = &parent.Set(key, base::Value::Dict())->GetDict();
  }
  return *dict;
}

base::Value::List& EnsureList(base::Value::Dict& parent, std::string_view key) {
  base::Value::List* list = parent.FindList(key);
  if (!list) {
    list = &parent.Set(key, base::Value::List())->GetList();
  }
  return *list;
}

// A stored derived (HD) account.
struct DerivedAccount {
  uint32_t index = 0;
  std::string name;
  std::string address;
  // Bitcoin and Zcash accounts: the next unused receive and change index.
  std::optional<uint32_t> next_receive;
  std::optional<uint32_t> next_change;
};

constexpr char kBitcoinNextReceive[] = "bitcoin.next_receive";
constexpr char kBitcoinNextChange[] = "bitcoin.next_change";

std::optional<DerivedAccount> ReadDerivedAccount(const base::Value& item) {
  if (!item.is_dict()) {
    return std::nullopt;
  }
  const auto& dict = item.GetDict();
  const std::string* index = dict.FindString(kAccountIndex);
  const std::string* name = dict.FindString(kAccountName);
  const std::string* address = dict.FindString(kAccountAddress);
  unsigned parsed = 0;
  if (!index || !name || !address || !base::StringToUint(*index, &parsed)) {
    return std::nullopt;
  }
  DerivedAccount account{parsed, *name, *address};
  // A next index that is present must parse.
  for (auto [path, out] : {std::pair{kBitcoinNextReceive, &account.next_receive},
                           std::pair{kBitcoinNextChange, &account.next_change}}) {
    if (const base::Value* next = dict.FindByDottedPath(path)) {
      unsigned value = 0;
      if (!next->is_string() || !base::StringToUint(next->GetString(), &value)) {
        return std::nullopt;
      }
      *out = value;
    }
  }
  return account;
}

// A stored imported account; the key stays sealed.
struct ImportedAccount {
  std::string name;
  std::string address;
  std::string sealed_key_base64;
};

std::optional<ImportedAccount> ReadImportedAccount(const base::Value& item) {
  if (!item.is_dict()) {
    return std::nullopt;
  }
  const auto& dict = item.GetDict();
  const std::string* name = dict.FindString(kAccountName);
  const std::string* address = dict.FindString(kAccountAddress);
  const std::string* key = dict.FindString(kEncryptedPrivateKey);
  if (!name || !address || !key || !base::Base64Decode(*key)) {
    return std::nullopt;
  }
  return ImportedAccount{*name, *address, *key};
}

mojom::AccountIdPtr MakeDerivedAccountId(KeyringId id, const DerivedAccount& account) {
  const CoinType coin = CoinForKeyring(id);
  return IsIndexBasedKeyring(id)
             ? MakeIndexBasedAccountId(coin, id, AccountKind::kDerived, account.index)
             : MakeAccountId(coin, id, AccountKind::kDerived, account.address);
}

mojom::AccountInfoPtr MakeAccountInfo(mojom::AccountIdPtr account_id,
                                      std::string address,
                                      std::string name) {
  auto info = mojom::AccountInfo::New();
  info->account_id = std::move(account_id);
  info->address = std::move(address);
  info->name = std::move(name);
  return info;
}

// Trims spaces, line feeds and tabs from both ends.
std::string_view TrimKeyText(std::string_view text) {
  constexpr std::string_view kBlanks = " \n\t";
  const size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) {
    return {};
  }
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// "[1,2,...]" with exactly `size` decimal byte values.
std::optional<SecureByteVector> DecodeBracketedBytes(std::string_view text, size_t size) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    return std::nullopt;
  }
  SecureByteVector bytes;
  for (std::string_view piece : base::SplitStringPiece(
           text.substr(1, text.size() - 2), ",", base::TRIM_WHITESPACE,
           base::SPLIT_WANT_ALL)) {
    unsigned value = 0;
    if (!base::StringToUint(piece, &value) || value > 255) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<uint8_t>(value));
  }
  if (bytes.size() != size) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string KeyringIdToString(KeyringId keyring_id) {
  switch (keyring_id) {
    case KeyringId::kDefault:
      return "default";
    case KeyringId::kSolana:
      return "solana";
    case KeyringId::kFilecoin:
      return "filecoin";
    case KeyringId::kFilecoinTestnet:
      return "filecoin_testnet";
    case KeyringId::kBitcoin84:
      return "bitcoin_84";
    case KeyringId::kBitcoin84Testnet:
      return "bitcoin_84_test";
    case KeyringId::kZCashMainnet:
      return "zcash_mainnet";
    case KeyringId::kZCashTestnet:
      return "zcash_testnet";
  }
  return "";
}

CoinType CoinForKeyring(KeyringId keyring_id) {
  switch (keyring_id) {
    case KeyringId::kFilecoin:
    case KeyringId::kFilecoinTestnet:
      return CoinType::kFil;
    case KeyringId::kSolana:
      return CoinType::kSol;
    case KeyringId::kBitcoin84:
    case KeyringId::kBitcoin84Testnet:
      return CoinType::kBtc;
    case KeyringId::kZCashMainnet:
    case KeyringId::kZCashTestnet:
      return CoinType::kZec;
    case KeyringId::kDefault:
      break;
  }
  return CoinType::kEth;
}

void RegisterKeyringServiceProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(prefs::kZelkoWalletKeyrings);
  registry->RegisterDictionaryPref(prefs::kTalvexWalletKeyrings);
  registry->RegisterBooleanPref(prefs::kTalvexWalletAccountMetasMigrated, false);
  registry->RegisterIntegerPref(prefs::kZelkoWalletAutoLockMinutes, kDefaultAutoLockMinutes);
  registry->RegisterIntegerPref(prefs::kZelkoWalletUnusedAutoLockMinutes, 10);
  registry->RegisterBooleanPref(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, false);
  registry->RegisterStringPref(prefs::kZelkoWalletSelectedWalletAccount, "");
  registry->RegisterStringPref(prefs::kZelkoWalletSelectedEthDappAccount, "");
  registry->RegisterStringPref(prefs::kZelkoWalletSelectedSolDappAccount, "");
}

void RegisterKeyringServiceLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterTimePref(prefs::kZelkoWalletLastUnlockTime, base::Time());
}

KeyringService::KeyringService(PrefService* profile_prefs,
                               PrefService* local_state,
                               TalvexWalletAuthService* auth_service,
                               SignInOpener sign_in_opener)
    : profile_prefs_(profile_prefs),
      local_state_(local_state),
      auth_service_(auth_service),
      sign_in_opener_(std::move(sign_in_opener)),
      // The store is a member: it never outlives the service it asks.
      store_(profile_prefs,
             base::BindRepeating(&KeyringService::SignedInEmail, base::Unretained(this))) {
  pref_change_registrar_.Init(profile_prefs_);
  pref_change_registrar_.Add(
      prefs::kZelkoWalletAutoLockMinutes,
      base::BindRepeating(&KeyringService::OnAutoLockPreferenceChanged,
                          weak_factory_.GetWeakPtr()));
  if (auth_service_) {
    auth_service_->AddObserver(this);
  }
  KeyringPrefStore::MigrateLegacyAccountMetas(profile_prefs_);
}

KeyringService::~KeyringService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DropKeysAndKeyrings();
}

void KeyringService::Bind(mojo::PendingReceiver<mojom::KeyringService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void KeyringService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Clear();
  observers_.Clear();
  auto_lock_timer_.Stop();
  pref_change_registrar_.RemoveAll();
  if (auth_service_) {
    auth_service_->RemoveObserver(this);
  }
  DropKeysAndKeyrings();
  DropAccountKey();
}

template <typename Method, typename... Args>
void KeyringService::NotifyObservers(Method method, const Args&... args) {
  for (auto& observer : observers_) {
    (observer.get()->*method)(mojo::Clone(args)...);
  }
}

// ---------------------------------------------------------------------------
// Password operations run one after another: each reads and writes the
// stored keyrings between posting its key derivation and its reply.

void KeyringService::EnqueuePasswordOperation(base::OnceClosure operation) {
  password_operations_.push_back(std::move(operation));
  if (!password_operation_running_) {
    OnPasswordOperationDone();
  }
}

void KeyringService::OnPasswordOperationDone() {
  password_operation_running_ = false;
  if (password_operations_.empty()) {
    return;
  }
  password_operation_running_ = true;
  base::OnceClosure next = std::move(password_operations_.front());
  password_operations_.pop_front();
  std::move(next).Run();
}

// ---------------------------------------------------------------------------
// Keyrings in memory.

HDKeyring* KeyringService::GetHDKeyring(KeyringId id) const {
  auto it = keyrings_.find(id);
  return it == keyrings_.end() ? nullptr : it->second.get();
}

bool KeyringService::IsLockedForKeyring(KeyringId id) const {
  const base::Value::Dict* entry = StoredKeyring(id);
  return entry && entry->FindString(kEncryptedMnemonic) && !encryptors_.count(id);
}

void KeyringService::DropKeysAndKeyrings() {
  keyrings_.clear();
  encryptors_.clear();  // Each key wipes itself.
}

// ---------------------------------------------------------------------------
// Stored keyrings.

const base::Value::Dict* KeyringService::StoredKeyring(KeyringId id) const {
  return store_.GetKeyring(id);
}

std::vector<uint8_t> KeyringService::SharedNonceOf(KeyringId id) const {
  const base::Value::Dict* entry = StoredKeyring(id);
  const std::string* text = entry ? entry->FindString(kPasswordEncryptorNonce) : nullptr;
  auto nonce = text ? base::Base64Decode(*text) : std::nullopt;
  return nonce.value_or(std::vector<uint8_t>());
}

std::optional<SecureString> KeyringService::OpenStoredMnemonic(
    KeyringId id,
    const PasswordEncryptor& key) const {
  const base::Value::Dict* entry = StoredKeyring(id);
  const std::string* sealed = entry ? entry->FindString(kEncryptedMnemonic) : nullptr;
  if (!sealed) {
    return std::nullopt;
  }
  auto opened = OpenSealed(key, *sealed, SharedNonceOf(id));
  if (!opened || opened->empty()) {
    return std::nullopt;
  }
  return SecureString(std::string_view(reinterpret_cast<const char*>(opened->data()),
                                       opened->size()));
}

KeyringJob KeyringService::MakeJobForStoredKeyring(KeyringId id) const {
  KeyringJob job;
  job.id = id;
  const base::Value::Dict* entry = StoredKeyring(id);
  const std::string* sealed = entry ? entry->FindString(kEncryptedMnemonic) : nullptr;
  const std::string* salt_text = entry ? entry->FindString(kPasswordEncryptorSalt) : nullptr;
  auto salt = salt_text ? base::Base64Decode(*salt_text) : std::nullopt;
  if (!sealed || !salt) {
    // Never stored (a keyring added since the wallet was made): made from
    // the default keyring's phrase and stored on this first unlock.
    job.salt = base::RandBytesAsVector(kSaltSize);
    return job;
  }
  job.sealed_mnemonic = *sealed;
  job.shared_nonce = SharedNonceOf(id);
  job.is_legacy = entry->FindBool(kLegacyZelkoWallet).value_or(false);
  if (profile_prefs_->GetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated)) {
    job.salt = std::move(*salt);
  } else {
    // Sealed under 100,000 rounds: opened with that key, sealed again
    // under a current one with a new salt.
    job.former_salt = std::move(*salt);
    job.salt = base::RandBytesAsVector(kSaltSize);
  }
  if (const base::Value::List* metas = entry->FindList(kAccountMetas)) {
    for (const base::Value& item : *metas) {
      job.derived_accounts += ReadDerivedAccount(item).has_value();
    }
  }
  if (const base::Value::List* imported = entry->FindList(kImportedAccounts)) {
    for (size_t i = 0; i < imported->size(); ++i) {
      if (auto account = ReadImportedAccount((*imported)[i])) {
        job.imported.push_back({i, account->address, account->sealed_key_base64});
      }
    }
  }
  return job;
}

KeyringJob KeyringService::MakeJobForNewKeyring(KeyringId id, bool is_legacy) const {
  KeyringJob job;
  job.id = id;
  job.salt = base::RandBytesAsVector(kSaltSize);
  job.is_legacy = is_legacy;
  return job;
}

void KeyringService::HoldLoadedKeyrings(const std::vector<KeyringJob>& jobs,
                                        std::vector<LoadedKeyring>& loaded) {
  for (size_t i = 0; i < loaded.size(); ++i) {
    LoadedKeyring& result = loaded[i];
    const KeyringJob& job = jobs[i];
    if (!result.keyring || !result.key) {
      continue;
    }
    if (result.sealed_mnemonic) {
      // Single values reach both layouts; the account records only the
      // active one.
      store_.SetValue(kEncryptedMnemonic, base::Value(std::move(*result.sealed_mnemonic)), job.id);
      store_.SetBytes(kPasswordEncryptorSalt, job.salt, job.id);
      store_.SetValue(kLegacyZelkoWallet, base::Value(job.is_legacy), job.id);
      KeyringPrefStore::Update update(store_);
      base::Value::Dict& entry = update.Keyring(job.id);
      if (base::Value::List* imported = entry.FindList(kImportedAccounts)) {
        for (size_t k = 0; k < job.imported.size() && k < result.resealed_imports.size(); ++k) {
          const size_t index = job.imported[k].stored_index;
          if (result.resealed_imports[k] && index < imported->size() &&
              (*imported)[index].is_dict()) {
            (*imported)[index].GetDict().Set(kEncryptedPrivateKey,
                                             std::move(*result.resealed_imports[k]));
          }
        }
      }
      // Every value written from here on carries its own nonce; the shared
      // one goes once no stored value needs it (an imported key that did not
      // open keeps it).
      const bool every_key_resealed =
          std::all_of(result.resealed_imports.begin(), result.resealed_imports.end(),
                      [](const auto& resealed) { return resealed.has_value(); });
      if (!result.migrated || every_key_resealed) {
        entry.Remove(kPasswordEncryptorNonce);
        store_.RemoveLegacyValue(kPasswordEncryptorNonce, job.id);
      }
    }
    if (result.migrated) {
      profile_prefs_->SetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, true);
    }
    encryptors_[job.id] = std::move(result.key);
    keyrings_[job.id] = std::move(result.keyring);
  }
}

// ---------------------------------------------------------------------------
// Creation.

void KeyringService::CreateWallet(const std::string& password, CreateWalletCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnqueuePasswordOperation(base::BindOnce(&KeyringService::CreateWalletOnQueue,
                                          weak_factory_.GetWeakPtr(), SecureString(password),
                                          std::move(callback)));
}

void KeyringService::CreateWalletOnQueue(SecureString password, CreateWalletCallback callback) {
  // 1. An empty password creates nothing. A wallet that exists, locked or
  //    not, is never replaced by a new phrase here.
  if (password.empty() || !keyrings_.empty() || !encryptors_.empty() ||
      StoredKeyring(KeyringId::kDefault)) {
    std::move(callback).Run("");
    OnPasswordOperationDone();
    return;
  }
  KeyringLoadRequest request;
  request.password = std::move(password);
  request.mnemonic = GenerateMnemonic(kMnemonicEntropySize);
  std::vector<KeyringJob> jobs;
  for (KeyringId id : KeyringsInOrder()) {
    jobs.push_back(MakeJobForNewKeyring(id, false));
  }
  request.jobs = jobs;
  LoadKeyringsOnThreadPool(
      std::move(request),
      base::BindOnce(&KeyringService::OnCreateKeyringsLoaded, weak_factory_.GetWeakPtr(),
                     std::move(jobs), std::move(callback)));
}

void KeyringService::OnCreateKeyringsLoaded(std::vector<KeyringJob> jobs,
                                            CreateWalletCallback callback,
                                            std::vector<LoadedKeyring> loaded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded.front().keyring) {
    // Nothing usable was made: nothing is stored and nobody is told.
    std::move(callback).Run("");
    OnPasswordOperationDone();
    return;
  }
  profile_prefs_->SetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, true);
  HoldLoadedKeyrings(jobs, loaded);
  UpdateLastUnlockPref();
  ResetAutoLockTimer();
  AddFirstAccounts();
  NotifyObservers(&mojom::KeyringServiceObserver::WalletCreated);
  account_cache_.reset();
  // The phrase is shown once, from the key just held.
  std::string mnemonic;
  if (auto opened = OpenStoredMnemonic(KeyringId::kDefault, *encryptors_[KeyringId::kDefault])) {
    mnemonic = std::string(opened->view());
  }
  std::move(callback).Run(mnemonic);
  OnPasswordOperationDone();
}

void KeyringService::AddFirstAccounts() {
  if (auto account = AddAccountForKeyring(KeyringId::kDefault, NumberedAccountName(1))) {
    SetSelectedAccountInternal(*account);
    std::vector<mojom::AccountInfoPtr> added;
    added.push_back(std::move(account));
    NotifyAccountsAdded(std::move(added));
  }
  if (auto account = AddAccountForKeyring(KeyringId::kSolana,
                                          DefaultAccountName(CoinType::kSol, 1))) {
    SetSelectedAccountInternal(*account);
    std::vector<mojom::AccountInfoPtr> added;
    added.push_back(std::move(account));
    NotifyAccountsAdded(std::move(added));
  }
}

// ---------------------------------------------------------------------------
// Restore.

void KeyringService::RestoreWallet(const std::string& mnemonic,
                                   const std::string& password,
                                   bool is_legacy_seed,
                                   RestoreWalletCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<std::string> email = SignedInEmail()) {
    // An account's wallet restores under the account key of the password.
    RunAccountOperation(base::BindOnce(
        [](base::WeakPtr<KeyringService> self, SecureString mnemonic, SecureString password,
           bool is_legacy, std::string email, RestoreWalletCallback callback,
           base::OnceClosure done) {
          if (!IsValidMnemonic(mnemonic.view())) {
            std::move(callback).Run(false);
            std::move(done).Run();
            return;
          }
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
    return;
  }
  EnqueuePasswordOperation(base::BindOnce(
      &KeyringService::RestoreWalletOnQueue, weak_factory_.GetWeakPtr(), SecureString(mnemonic),
      SecureString(password), is_legacy_seed, std::move(callback)));
}

void KeyringService::RestoreWalletOnQueue(SecureString mnemonic,
                                          SecureString password,
                                          bool is_legacy,
                                          RestoreWalletCallback callback) {
  // The new phrase is known to be good before anything stored changes: a
  // legacy phrase must give 32 bytes of entropy (24 words).
  bool usable = !password.empty() && IsValidMnemonic(mnemonic.view());
  if (usable && is_legacy) {
    auto entropy = MnemonicToEntropy(mnemonic.view());
    usable = entropy && entropy->size() == 32;
    if (!usable) {
      VLOG(1) << "CreateKeyringInternal: mnemonic for legacy zelko wallet must be 24 "
                 "words which will produce 32 bytes seed";
    }
  }
  if (!usable) {
    std::move(callback).Run(false);
    OnPasswordOperationDone();
    return;
  }
  // Every keyring made from the phrase and, first, the stored default
  // keyring opened under the password, to tell whether it is this phrase.
  std::vector<KeyringJob> jobs;
  const bool has_stored = StoredKeyring(KeyringId::kDefault) != nullptr;
  if (has_stored) {
    jobs.push_back(MakeJobForStoredKeyring(KeyringId::kDefault));
  }
  for (KeyringId id : KeyringsInOrder()) {
    jobs.push_back(MakeJobForNewKeyring(id, id == KeyringId::kDefault && is_legacy));
  }
  KeyringLoadRequest request;
  request.password = password;
  request.mnemonic = mnemonic;
  request.jobs = jobs;
  LoadKeyringsOnThreadPool(
      std::move(request),
      base::BindOnce(&KeyringService::OnRestoreKeyringsLoaded, weak_factory_.GetWeakPtr(),
                     std::move(mnemonic), std::move(password), is_legacy, has_stored,
                     std::move(jobs), std::move(callback)));
}

void KeyringService::OnRestoreKeyringsLoaded(SecureString mnemonic,
                                             SecureString password,
                                             bool is_legacy,
                                             bool has_stored,
                                             std::vector<KeyringJob> jobs,
                                             RestoreWalletCallback callback,
                                             std::vector<LoadedKeyring> loaded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The same phrase with the same legacy flag and password resumes the
  // stored wallet with its accounts.
  if (has_stored) {
    // Both default keyrings exist when the password opened the stored one:
    // the same first account means the same seed (phrase and legacy flag).
    const HDKeyring* stored = loaded[0].keyring.get();
    const HDKeyring* restored = loaded[1].keyring.get();
    const bool same = stored && restored &&
                      stored->GetDiscoveryAddress(0) == restored->GetDiscoveryAddress(0);
    if (same) {
      UnlockOnQueue(std::move(password), std::move(callback));
      return;
    }
    jobs.erase(jobs.begin());
    loaded.erase(loaded.begin());
  }
  if (!loaded.front().keyring) {
    std::move(callback).Run(false);
    OnPasswordOperationDone();
    return;
  }
  // Otherwise the whole wallet is replaced by the restored phrase.
  Reset(false);
  profile_prefs_->SetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, true);
  HoldLoadedKeyrings(jobs, loaded);
  UpdateLastUnlockPref();
  ResetAutoLockTimer();
  AddFirstAccounts();
  account_cache_.reset();
  NotifyObservers(&mojom::KeyringServiceObserver::WalletRestored);
  std::move(callback).Run(true);
  OnPasswordOperationDone();
}

void KeyringService::UpdateLastUnlockPref() {
  if (local_state_) {
    talvex_wallet::UpdateLastUnlockPref(local_state_);
  }
}

// ---------------------------------------------------------------------------
// Unlock and lock.

void KeyringService::Unlock(const std::string& password, UnlockCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnqueuePasswordOperation(base::BindOnce(&KeyringService::AccountUnlockOnQueue,
                                          weak_factory_.GetWeakPtr(), SecureString(password),
                                          std::move(callback)));
}

void KeyringService::UnlockOnQueue(SecureString password, UnlockCallback callback) {
  const base::Value::Dict* stored = StoredKeyring(KeyringId::kDefault);
  if (password.empty() || !stored || !stored->FindString(kEncryptedMnemonic)) {
    OnUnlockFailed(std::move(callback));
    return;
  }
  std::vector<KeyringJob> jobs;
  for (KeyringId id : KeyringsInOrder()) {
    jobs.push_back(MakeJobForStoredKeyring(id));
  }
  KeyringLoadRequest request;
  request.password = std::move(password);
  request.jobs = jobs;
  LoadKeyringsOnThreadPool(
      std::move(request),
      base::BindOnce(&KeyringService::OnUnlockKeyringsLoaded, weak_factory_.GetWeakPtr(),
                     std::move(jobs), std::move(callback)));
}

void KeyringService::OnUnlockKeyringsLoaded(std::vector<KeyringJob> jobs,
                                            UnlockCallback callback,
                                            std::vector<LoadedKeyring> loaded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Any keyring but Zcash's that did not open leaves the whole wallet
  // locked and nothing stored changed: nothing stays unlocked after a false
  // reply.
  for (const auto& result : loaded) {
    if (!result.keyring && !IsZCashKeyring(result.id)) {
      VLOG(1) << "Unlock: Unable to unlock " << KeyringIdToString(result.id) << " keyring";
      OnUnlockFailed(std::move(callback));
      return;
    }
  }
  DropKeysAndKeyrings();
  HoldLoadedKeyrings(jobs, loaded);
  failed_unlock_attempts_ = 0;
  base::UmaHistogramBoolean("Zelko.Wallet.UnlockSucceeded", true);
  UpdateLastUnlockPref();
  pending_unlock_request_ = false;
  NotifyObservers(&mojom::KeyringServiceObserver::Unlocked);
  ResetAutoLockTimer();
  std::move(callback).Run(true);
  OnPasswordOperationDone();
}

void KeyringService::OnUnlockFailed(UnlockCallback callback) {
  ++failed_unlock_attempts_;
  base::UmaHistogramBoolean("Zelko.Wallet.UnlockSucceeded", false);
  std::move(callback).Run(false);
  OnPasswordOperationDone();
}

void KeyringService::Lock() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A lock asked for while a password operation runs comes after it, so an
  // unlock or creation in flight cannot leave the wallet open behind it.
  if (password_operation_running_) {
    EnqueuePasswordOperation(
        base::BindOnce(&KeyringService::LockOnQueue, weak_factory_.GetWeakPtr()));
    return;
  }
  LockNow();
}

void KeyringService::LockOnQueue() {
  LockNow();
  OnPasswordOperationDone();
}

void KeyringService::IsLockedOnQueue(IsLockedCallback callback) {
  std::move(callback).Run(IsLockedSync());
  OnPasswordOperationDone();
}

void KeyringService::LockNow() {
  // Every key and keyring goes, in every state; nothing held, nothing sent.
  const bool held = !keyrings_.empty() || !encryptors_.empty() || account_encryptor_;
  DropKeysAndKeyrings();
  DropAccountKey();
  auto_lock_timer_.Stop();
  if (held) {
    NotifyObservers(&mojom::KeyringServiceObserver::Locked);
  }
}

void KeyringService::IsLocked(IsLockedCallback callback) {
  // Asked behind a running password operation: answered after it.
  if (password_operation_running_) {
    EnqueuePasswordOperation(base::BindOnce(&KeyringService::IsLockedOnQueue,
                                            weak_factory_.GetWeakPtr(), std::move(callback)));
    return;
  }
  std::move(callback).Run(IsLockedSync());
}

bool KeyringService::IsLockedSync() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An account's wallet is open only with the account key held as well.
  if (SignedInEmail() && !account_encryptor_) {
    return true;
  }
  for (KeyringId id : {KeyringId::kDefault, KeyringId::kSolana, KeyringId::kFilecoin,
                       KeyringId::kFilecoinTestnet}) {
    if (IsLockedForKeyring(id)) {
      return true;
    }
  }
  return false;
}

void KeyringService::MarkUnlockRequested() {
  pending_unlock_request_ = true;
}

void KeyringService::HasPendingUnlockRequest(HasPendingUnlockRequestCallback callback) {
  std::move(callback).Run(pending_unlock_request_);
}

// ---------------------------------------------------------------------------
// Passwords.

void KeyringService::ValidatePasswordOnQueue(SecureString password,
                                             base::OnceCallback<void(bool)> next) {
  const base::Value::Dict* stored =
      StoredKeyring(KeyringId::kDefault);
  const std::string* salt_text = stored ? stored->FindString(kPasswordEncryptorSalt) : nullptr;
  auto salt = salt_text ? base::Base64Decode(*salt_text) : std::nullopt;
  if (password.empty() || !salt || !stored->FindString(kEncryptedMnemonic)) {
    std::move(next).Run(false);
    return;
  }
  std::vector<KeyDerivationRequest> requests;
  requests.push_back(
      {*salt, profile_prefs_->GetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated)
                  ? KeyringPbkdf2Iterations()
                  : KeyringPbkdf2LegacyIterations()});
  DeriveKeysOnThreadPool(std::move(password), std::move(requests),
                         base::BindOnce(&KeyringService::OnValidationKeyDerived,
                                        weak_factory_.GetWeakPtr(), std::move(next)));
}

void KeyringService::OnValidationKeyDerived(
    base::OnceCallback<void(bool)> next,
    std::vector<std::unique_ptr<PasswordEncryptor>> keys) {
  const bool valid = keys[0] && OpenStoredMnemonic(KeyringId::kDefault, *keys[0]).has_value();
  std::move(next).Run(valid);
}

void KeyringService::RunWithPasswordChecked(const std::string& password,
                                            base::OnceCallback<void(bool)> then) {
  EnqueuePasswordOperation(base::BindOnce(
      &KeyringService::ValidatePasswordOnQueue, weak_factory_.GetWeakPtr(),
      SecureString(password),
      base::BindOnce(&KeyringService::FinishPasswordOperation, weak_factory_.GetWeakPtr(),
                     std::move(then))));
}

void KeyringService::FinishPasswordOperation(base::OnceCallback<void(bool)> then, bool valid) {
  std::move(then).Run(valid);
  OnPasswordOperationDone();
}

void KeyringService::ValidatePassword(const std::string& password,
                                      ValidatePasswordCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RunWithPasswordChecked(password, std::move(callback));
}

void KeyringService::GetWalletMnemonic(const std::string& password,
                                       GetWalletMnemonicCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RunWithPasswordChecked(password,
                         base::BindOnce(&KeyringService::ReplyMnemonicIfValid,
                                        weak_factory_.GetWeakPtr(), std::move(callback)));
}

void KeyringService::ReplyMnemonicIfValid(GetWalletMnemonicCallback callback, bool valid) {
  // The phrase opens only under the held key: never while locked.
  std::string mnemonic;
  auto it = encryptors_.find(KeyringId::kDefault);
  if (valid && it != encryptors_.end()) {
    if (auto opened = OpenStoredMnemonic(KeyringId::kDefault, *it->second)) {
      mnemonic = std::string(opened->view());
    }
  }
  std::move(callback).Run(mnemonic);
}

void KeyringService::IsStrongPassword(const std::string& password,
                                      IsStrongPasswordCallback callback) {
  std::move(callback).Run(password.size() > 7);
}

void KeyringService::GetChecksumEthAddress(const std::string& address,
                                           GetChecksumEthAddressCallback callback) {
  std::move(callback).Run(EthAddress::FromHex(address).ToChecksumAddress());
}

// ---------------------------------------------------------------------------
// Reset and backup.

void KeyringService::Reset(bool notify) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The signed-in account's keyrings of the current phrase go with the
  // rest; its recovery data and other accounts' entries stay.
  store_.ClearSignedInKeyrings();
  ResetKeepingAccountEntries(notify);
}

void KeyringService::ResetKeepingAccountEntries(bool notify) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  account_cache_.reset();
  auto_lock_timer_.Stop();
  DropKeysAndKeyrings();
  ClearKeyringServiceProfilePrefs(profile_prefs_);
  if (notify) {
    NotifyObservers(&mojom::KeyringServiceObserver::WalletReset);
  }
}

void KeyringService::IsWalletBackedUp(IsWalletBackedUpCallback callback) {
  const base::Value::Dict* entry =
      StoredKeyring(KeyringId::kDefault);
  std::move(callback).Run(entry && entry->FindBool(kBackupComplete).value_or(false));
}

void KeyringService::NotifyWalletBackupComplete() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  {
    KeyringPrefStore::Update update(store_);
    update.Keyring(KeyringId::kDefault).Set(kBackupComplete, true);
  }
  NotifyObservers(&mojom::KeyringServiceObserver::BackedUp);
}

void KeyringService::IsWalletCreated(IsWalletCreatedCallback callback) {
  std::move(callback).Run(IsWalletCreatedSync());
}

bool KeyringService::IsWalletCreatedSync() const {
  // An account's wallet exists once its seed phrases were synchronised.
  if (std::optional<std::string> email = SignedInEmail()) {
    const base::Value* synced = store_.GetAuthInfo(kIsSynced, *email);
    return synced && synced->is_bool() && synced->GetBool();
  }
  return const_cast<KeyringService*>(this)->GetAllAccountInfos().size() > 0;
}

void KeyringService::AddObserver(
    mojo::PendingRemote<mojom::KeyringServiceObserver> observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(std::move(observer));
}

// ---------------------------------------------------------------------------
// Auto-lock.

void KeyringService::ResetAutoLockTimer() {
  if (auto_lock_timer_.IsRunning()) {
    auto_lock_timer_.Reset();
    return;
  }
  const int64_t minutes = profile_prefs_->GetInteger(prefs::kZelkoWalletAutoLockMinutes);
  const base::TimeDelta delay =
      minutes < 0 ? base::TimeDelta::Max() : base::Minutes(minutes);
  auto_lock_timer_.Start(FROM_HERE, delay,
                         base::BindOnce(&KeyringService::Lock, weak_factory_.GetWeakPtr()));
}

void KeyringService::OnAutoLockPreferenceChanged() {
  auto_lock_timer_.Stop();
  ResetAutoLockTimer();
  NotifyObservers(&mojom::KeyringServiceObserver::AutoLockMinutesChanged);
}

void KeyringService::NotifyUserInteraction() {
  if (auto_lock_timer_.IsRunning()) {
    auto_lock_timer_.Reset();
  }
}

void KeyringService::GetAutoLockMinutes(GetAutoLockMinutesCallback callback) {
  std::move(callback).Run(profile_prefs_->GetInteger(prefs::kZelkoWalletAutoLockMinutes));
}

void KeyringService::SetAutoLockMinutes(int32_t minutes, SetAutoLockMinutesCallback callback) {
  if (minutes < kAutoLockMinutesMin || minutes > kAutoLockMinutesMax) {
    std::move(callback).Run(false);
    return;
  }
  if (profile_prefs_->GetInteger(prefs::kZelkoWalletAutoLockMinutes) != minutes) {
    profile_prefs_->SetInteger(prefs::kZelkoWalletAutoLockMinutes, minutes);
  }
  std::move(callback).Run(true);
}

// ---------------------------------------------------------------------------
// Accounts.

std::vector<mojom::AccountInfoPtr> KeyringService::GetAccountInfosForKeyring(
    KeyringId id) const {
  std::vector<mojom::AccountInfoPtr> accounts;
  const base::Value::Dict* entry =
      StoredKeyring(id);
  if (!entry) {
    return accounts;
  }
  if (const base::Value::List* metas = entry->FindList(kAccountMetas)) {
    for (const base::Value& item : *metas) {
      if (auto account = ReadDerivedAccount(item)) {
        accounts.push_back(MakeAccountInfo(MakeDerivedAccountId(id, *account),
                                           IsIndexBasedKeyring(id) ? "" : account->address,
                                           account->name));
      }
    }
  }
  if (const base::Value::List* imported = entry->FindList(kImportedAccounts)) {
    for (const base::Value& item : *imported) {
      if (auto account = ReadImportedAccount(item)) {
        accounts.push_back(MakeAccountInfo(
            MakeAccountId(CoinForKeyring(id), id, AccountKind::kImported, account->address),
            account->address, account->name));
      }
    }
  }
  if (const base::Value::Dict* hardware = entry->FindDict(kHardware)) {
    for (const auto [device_id, device] : *hardware) {
      const base::Value::Dict* metas =
          device.is_dict() ? device.GetDict().FindDict(kAccountMetas) : nullptr;
      if (!metas) {
        continue;
      }
      for (const auto [address, meta] : *metas) {
        if (!meta.is_dict()) {
          continue;
        }
        const std::string* name = meta.GetDict().FindString(kAccountName);
        const std::string* vendor = meta.GetDict().FindString(kHardwareVendor);
        const std::string* path = meta.GetDict().FindString(kDerivationPath);
        auto info = MakeAccountInfo(
            MakeAccountId(CoinForKeyring(id), id, AccountKind::kHardware, address), address,
            name ? *name : "");
        info->hardware = mojom::HardwareInfo::New(path ? *path : "", vendor ? *vendor : "",
                                                  device_id);
        accounts.push_back(std::move(info));
      }
    }
  }
  return accounts;
}

const std::vector<mojom::AccountInfoPtr>& KeyringService::GetAllAccountInfos() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_cache_ || account_cache_->empty()) {
    std::vector<mojom::AccountInfoPtr> all;
    for (KeyringId id : KeyringsInOrder()) {
      for (auto& account : GetAccountInfosForKeyring(id)) {
        all.push_back(std::move(account));
      }
    }
    account_cache_ = std::move(all);
  }
  return *account_cache_;
}

void KeyringService::NotifyAccountsChanged() {
  account_cache_.reset();
  NotifyObservers(&mojom::KeyringServiceObserver::AccountsChanged);
}

void KeyringService::NotifyAccountsAdded(std::vector<mojom::AccountInfoPtr> accounts) {
  NotifyObservers(&mojom::KeyringServiceObserver::AccountsAdded, accounts);
}

mojom::AccountInfoPtr KeyringService::AddAccountForKeyring(KeyringId id, std::string_view name) {
  HDKeyring* keyring = GetHDKeyring(id);
  if (!keyring) {
    return nullptr;
  }
  auto added = keyring->AddNewHDAccount();
  if (!added) {
    return nullptr;
  }
  {
    KeyringPrefStore::Update update(store_);
    base::Value::Dict item;
    item.Set(kAccountIndex, base::NumberToString(added->account_index));
    item.Set(kAccountName, name);
    item.Set(kAccountAddress, IsIndexBasedKeyring(id) ? "" : added->address);
    EnsureList(update.Keyring(id), kAccountMetas)
        .Append(std::move(item));
  }
  account_cache_.reset();
  DerivedAccount account{added->account_index, std::string(name),
                         IsIndexBasedKeyring(id) ? "" : added->address};
  return MakeAccountInfo(MakeDerivedAccountId(id, account), account.address, account.name);
}

void KeyringService::AddAccount(CoinType coin,
                                KeyringId keyring_id,
                                const std::string& account_name,
                                AddAccountCallback callback) {
  std::move(callback).Run(AddAccountSync(keyring_id, account_name));
}

void KeyringService::AddAccountsWithDefaultName(CoinType coin,
                                                KeyringId keyring_id,
                                                size_t count) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!GetHDKeyring(keyring_id)) {
    LOG(ERROR) << "AddAccountsWithDefaultName: the keyring is not unlocked";
    return;
  }
  size_t stored = 0;
  if (const base::Value::Dict* entry = StoredKeyring(keyring_id)) {
    if (const base::Value::List* metas = entry->FindList(kAccountMetas)) {
      stored = std::count_if(metas->begin(), metas->end(), [](const base::Value& item) {
        return ReadDerivedAccount(item).has_value();
      });
    }
  }
  std::vector<mojom::AccountInfoPtr> added;
  for (size_t i = stored + 1; i <= stored + count; ++i) {
    if (auto account = AddAccountForKeyring(keyring_id, DefaultAccountName(coin, i))) {
      added.push_back(std::move(account));
    }
  }
  // One change and one addition event for the lot; the selection stays.
  NotifyAccountsChanged();
  NotifyAccountsAdded(std::move(added));
}

mojom::AccountInfoPtr KeyringService::AddAccountSync(KeyringId keyring_id,
                                                     std::string_view account_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsKeyringEnabled(keyring_id)) {
    return nullptr;
  }
  auto account = AddAccountForKeyring(keyring_id, account_name);
  if (!account) {
    return nullptr;
  }
  NotifyAccountsChanged();
  SetSelectedAccountInternal(*account);
  std::vector<mojom::AccountInfoPtr> added;
  added.push_back(account.Clone());
  NotifyAccountsAdded(std::move(added));
  return account;
}

mojom::AccountInfoPtr KeyringService::ImportAccountForKeyring(
    KeyringId id,
    std::string_view name,
    std::span<const uint8_t> private_key,
    bool filecoin_bls) {
  HDKeyring* keyring = GetHDKeyring(id);
  auto key = encryptors_.find(id);
  if (!keyring || key == encryptors_.end() || name.empty()) {
    return nullptr;
  }
  ImportAccountResult imported =
      filecoin_bls ? static_cast<FilecoinKeyring*>(keyring)->ImportFilecoinBLSAccount(private_key)
                   : keyring->ImportAccount(private_key);
  if (!imported.has_value()) {
    VLOG(1) << "ImportAccountForKeyring: "
            << (imported.error() == ImportAccountError::kDuplicate ? "already imported"
                                                                  : "invalid key");
    return nullptr;
  }
  const std::string address = *imported;
  auto sealed = SealWithFreshNonce(*key->second, private_key);
  if (!sealed) {
    keyring->RemoveImportedAccount(address);
    return nullptr;
  }
  {
    KeyringPrefStore::Update update(store_);
    base::Value::Dict item;
    item.Set(kAccountName, name);
    item.Set(kAccountAddress, address);
    item.Set(kEncryptedPrivateKey, std::move(*sealed));
    EnsureList(update.Keyring(id), kImportedAccounts)
        .Append(std::move(item));
  }
  NotifyAccountsChanged();
  auto account = MakeAccountInfo(
      MakeAccountId(CoinForKeyring(id), id, AccountKind::kImported, address), address,
      std::string(name));
  SetSelectedAccountInternal(*account);
  std::vector<mojom::AccountInfoPtr> added;
  added.push_back(account.Clone());
  NotifyAccountsAdded(std::move(added));
  return account;
}

void KeyringService::ImportAccount(const std::string& account_name,
                                   const std::string& private_key,
                                   CoinType coin,
                                   ImportAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string_view key_text = TrimKeyText(private_key);
  if (account_name.empty() || key_text.empty() ||
      (coin != CoinType::kEth && coin != CoinType::kSol)) {
    std::move(callback).Run(nullptr);
    return;
  }
  SecureByteVector key_bytes;
  if (coin == CoinType::kEth) {
    auto bytes = HexStringToBytes(key_text);
    if (!bytes) {
      bytes = PrefixedHexStringToBytesOpt(key_text);
    }
    if (bytes) {
      key_bytes.assign(bytes->begin(), bytes->end());
      SecureZero(bytes->data(), bytes->size());
    }
  } else {
    std::optional<std::vector<uint8_t>> bytes = DecodeBase58(key_text, 64);
    if (bytes && bytes->size() == 64) {
      key_bytes.assign(bytes->begin(), bytes->end());
    } else if (auto listed = DecodeBracketedBytes(key_text, 64)) {
      key_bytes = std::move(*listed);
    }
    if (bytes) {
      SecureZero(bytes->data(), bytes->size());
    }
  }
  if (key_bytes.empty()) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(ImportAccountForKeyring(
      coin == CoinType::kEth ? KeyringId::kDefault : KeyringId::kSolana, account_name,
      key_bytes, false));
}

void KeyringService::ImportFilecoinAccount(const std::string& account_name,
                                           const std::string& private_key,
                                           const std::string& network,
                                           ImportFilecoinAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const KeyringId id = GetFilecoinKeyringId(network);
  SecureByteVector key_bytes;
  int32_t protocol = 0;
  if (account_name.empty() || private_key.empty() ||
      !FilecoinKeyring::DecodeImportPayload(private_key, &key_bytes, &protocol) ||
      (protocol != 1 && protocol != 3)) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(ImportAccountForKeyring(id, account_name, key_bytes, protocol == 3));
}

void KeyringService::ImportAccountFromJson(const std::string& account_name,
                                           const std::string& password,
                                           const std::string& json,
                                           ImportAccountFromJsonCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (account_name.empty() || password.empty() || json.empty() ||
      !encryptors_.count(KeyringId::kDefault)) {
    std::move(callback).Run(nullptr);
    return;
  }
  // The key file's own derivation can take seconds: on the thread pool.
  ImportV3KeyFile(SecureString(password), json,
                  base::BindOnce(&KeyringService::OnV3KeyFileImported,
                                 weak_factory_.GetWeakPtr(), account_name, std::move(callback)));
}

void KeyringService::OnV3KeyFileImported(std::string account_name,
                                         ImportAccountFromJsonCallback callback,
                                         KeyFileResult key) {
  // The refusal itself was logged where it was found.
  if (!key.has_value() || !(*key)->has_private_key()) {
    std::move(callback).Run(nullptr);
    return;
  }
  const SecureByteVector private_key = (*key)->GetPrivateKeyBytes();
  std::move(callback).Run(
      ImportAccountForKeyring(KeyringId::kDefault, account_name, private_key, false));
}

void KeyringService::AddHardwareAccounts(
    std::vector<mojom::HardwareWalletAccountPtr> info,
    AddHardwareAccountsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<mojom::AccountInfoPtr> added;
  if (info.empty()) {
    std::move(callback).Run(std::move(added));
    return;
  }
  {
    KeyringPrefStore::Update update(store_);
    for (const auto& input : info) {
      base::Value::Dict meta;
      meta.Set(kAccountName, input->name);
      meta.Set(kHardwareVendor, input->hardware_vendor);
      meta.Set(kDerivationPath, input->derivation_path);
      meta.Set(kCoinType, static_cast<int>(input->coin));
      base::Value::Dict& device = EnsureDict(
          EnsureDict(update.Keyring(input->keyring_id), kHardware),
          input->device_id);
      EnsureDict(device, kAccountMetas).Set(input->address, std::move(meta));
      auto account = MakeAccountInfo(MakeAccountId(CoinForKeyring(input->keyring_id),
                                                   input->keyring_id, AccountKind::kHardware,
                                                   input->address),
                                     input->address, input->name);
      account->hardware = mojom::HardwareInfo::New(input->derivation_path,
                                                   input->hardware_vendor, input->device_id);
      added.push_back(std::move(account));
    }
  }
  NotifyAccountsChanged();
  SetSelectedAccountInternal(*added.front());
  NotifyAccountsAdded(mojo::Clone(added));
  std::move(callback).Run(std::move(added));
}

void KeyringService::SetAccountName(mojom::AccountIdPtr account_id,
                                    const std::string& name,
                                    SetAccountNameCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || name.empty()) {
    std::move(callback).Run(false);
    return;
  }
  const KeyringId id = account_id->keyring_id;
  bool found = false;
  {
    KeyringPrefStore::Update update(store_);
    base::Value::Dict* entry = update.FindKeyring(id);
    if (entry && account_id->kind == AccountKind::kHardware) {
      if (base::Value::Dict* hardware = entry->FindDict(kHardware)) {
        for (auto [device_id, device] : *hardware) {
          base::Value::Dict* metas =
              device.is_dict() ? device.GetDict().FindDict(kAccountMetas) : nullptr;
          base::Value::Dict* meta = metas ? metas->FindDict(account_id->address) : nullptr;
          if (meta) {
            meta->Set(kAccountName, name);
            found = true;
            break;
          }
        }
      }
    } else if (entry && account_id->kind == AccountKind::kImported && GetHDKeyring(id)) {
      if (base::Value::List* imported = entry->FindList(kImportedAccounts)) {
        for (base::Value& item : *imported) {
          const std::string* address =
              item.is_dict() ? item.GetDict().FindString(kAccountAddress) : nullptr;
          if (address && *address == account_id->address) {
            item.GetDict().Set(kAccountName, name);
            found = true;
            break;
          }
        }
      }
    } else if (entry && account_id->kind == AccountKind::kDerived) {
      if (base::Value::List* metas = entry->FindList(kAccountMetas)) {
        for (base::Value& item : *metas) {
          auto account = ReadDerivedAccount(item);
          if (account && MakeDerivedAccountId(id, *account)->unique_key ==
                             account_id->unique_key) {
            item.GetDict().Set(kAccountName, name);
            found = true;
            break;
          }
        }
      }
    }
  }
  if (found) {
    NotifyAccountsChanged();
  }
  std::move(callback).Run(found);
}

void KeyringService::RemoveAccount(mojom::AccountIdPtr account_id,
                                   const std::string& password,
                                   RemoveAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || account_id->kind == AccountKind::kDerived) {
    std::move(callback).Run(false);
    return;
  }
  if (account_id->kind == AccountKind::kHardware) {
    bool found = false;
    {
      KeyringPrefStore::Update update(store_);
      base::Value::Dict* entry = update.FindKeyring(account_id->keyring_id);
      base::Value::Dict* hardware = entry ? entry->FindDict(kHardware) : nullptr;
      if (hardware) {
        for (auto [device_id, device] : *hardware) {
          base::Value::Dict* metas =
              device.is_dict() ? device.GetDict().FindDict(kAccountMetas) : nullptr;
          if (metas && metas->Remove(account_id->address)) {
            found = true;
            if (metas->empty()) {
              hardware->Remove(std::string(device_id));
            }
            break;
          }
        }
      }
    }
    if (found) {
      NotifyAccountsChanged();
      MaybeFixSelectedAccounts();
    }
    std::move(callback).Run(found);
    return;
  }
  // An imported key goes only with the wallet password.
  RunWithPasswordChecked(password, base::BindOnce(&KeyringService::RemoveImportedAccountIfValid,
                                                  weak_factory_.GetWeakPtr(),
                                                  std::move(account_id), std::move(callback)));
}

void KeyringService::RemoveImportedAccountIfValid(mojom::AccountIdPtr account_id,
                                                  RemoveAccountCallback callback,
                                                  bool valid) {
  HDKeyring* keyring = GetHDKeyring(account_id->keyring_id);
  const bool removed = valid && keyring && keyring->RemoveImportedAccount(account_id->address);
  if (removed) {
    {
      KeyringPrefStore::Update update(store_);
      base::Value::Dict* entry = update.FindKeyring(account_id->keyring_id);
      if (base::Value::List* imported = entry ? entry->FindList(kImportedAccounts) : nullptr) {
        imported->EraseIf([&](const base::Value& item) {
          const std::string* address =
              item.is_dict() ? item.GetDict().FindString(kAccountAddress) : nullptr;
          return address && *address == account_id->address;
        });
      }
    }
    NotifyAccountsChanged();
    MaybeFixSelectedAccounts();
  }
  std::move(callback).Run(removed);
}

void KeyringService::EncodePrivateKeyForExport(mojom::AccountIdPtr account_id,
                                               const std::string& password,
                                               EncodePrivateKeyForExportCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id) {
    std::move(callback).Run("");
    return;
  }
  RunWithPasswordChecked(password, base::BindOnce(&KeyringService::ExportPrivateKeyIfValid,
                                                  weak_factory_.GetWeakPtr(),
                                                  std::move(account_id), std::move(callback)));
}

void KeyringService::ExportPrivateKeyIfValid(mojom::AccountIdPtr account_id,
                                             EncodePrivateKeyForExportCallback callback,
                                             bool valid) {
  HDKeyring* keyring = GetHDKeyring(account_id->keyring_id);
  std::string exported;
  if (valid && keyring) {
    exported = std::string(keyring->EncodePrivateKeyForExport(account_id->address).view());
  }
  std::move(callback).Run(exported);
}

mojom::AllAccountsInfoPtr KeyringService::GetAllAccountsSync() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto all = mojom::AllAccountsInfo::New();
  all->accounts = mojo::Clone(GetAllAccountInfos());
  all->selected_account = GetSelectedWalletAccount().value_or(nullptr);
  all->eth_dapp_selected_account = GetSelectedDappAccount(CoinType::kEth).value_or(nullptr);
  all->sol_dapp_selected_account = GetSelectedDappAccount(CoinType::kSol).value_or(nullptr);
  return all;
}

void KeyringService::GetAllAccounts(GetAllAccountsCallback callback) {
  std::move(callback).Run(GetAllAccountsSync());
}

// ---------------------------------------------------------------------------
// Selection.

std::optional<mojom::AccountInfoPtr> KeyringService::GetSelectedWalletAccount() {
  const auto& all = GetAllAccountInfos();
  if (all.empty()) {
    return std::nullopt;
  }
  const std::string& key = profile_prefs_->GetString(prefs::kZelkoWalletSelectedWalletAccount);
  for (const auto& account : all) {
    if (account->account_id->unique_key == key) {
      return account.Clone();
    }
  }
  return all.front().Clone();
}

std::optional<mojom::AccountInfoPtr> KeyringService::GetSelectedDappAccount(CoinType coin) {
  if (coin != CoinType::kEth && coin != CoinType::kSol) {
    return std::nullopt;
  }
  const std::string& key = profile_prefs_->GetString(
      coin == CoinType::kEth ? prefs::kZelkoWalletSelectedEthDappAccount
                             : prefs::kZelkoWalletSelectedSolDappAccount);
  for (auto& account : GetAccountInfosForKeyring(
           coin == CoinType::kEth ? KeyringId::kDefault : KeyringId::kSolana)) {
    if (account->account_id->unique_key == key) {
      return std::move(account);
    }
  }
  return std::nullopt;
}

void KeyringService::SetSelectedAccountInternal(const mojom::AccountInfo& account) {
  if (profile_prefs_->GetString(prefs::kZelkoWalletSelectedWalletAccount) !=
      account.account_id->unique_key) {
    profile_prefs_->SetString(prefs::kZelkoWalletSelectedWalletAccount,
                              account.account_id->unique_key);
    NotifyObservers(&mojom::KeyringServiceObserver::SelectedWalletAccountChanged,
                    account.Clone());
  }
  const CoinType coin = account.account_id->coin;
  if (coin == CoinType::kEth || coin == CoinType::kSol) {
    SetSelectedDappAccountInternal(coin, &account);
  }
}

bool KeyringService::SetSelectedDappAccountInPrefs(CoinType coin, const std::string& key) {
  const char* pref = coin == CoinType::kEth ? prefs::kZelkoWalletSelectedEthDappAccount
                                            : prefs::kZelkoWalletSelectedSolDappAccount;
  if (profile_prefs_->GetString(pref) == key) {
    return false;
  }
  profile_prefs_->SetString(pref, key);
  return true;
}

void KeyringService::SetSelectedDappAccountInternal(CoinType coin,
                                                    const mojom::AccountInfo* account) {
  if (!SetSelectedDappAccountInPrefs(coin, account ? account->account_id->unique_key : "")) {
    return;
  }
  std::optional<mojom::AccountInfoPtr> selected;
  if (account) {
    selected = account->Clone();
  }
  for (auto& observer : observers_) {
    observer->SelectedDappAccountChanged(
        coin, selected ? selected->Clone() : mojom::AccountInfoPtr());
  }
}

bool KeyringService::SetSelectedAccountSync(const mojom::AccountId& account_id) {
  for (const auto& account : GetAccountInfosForKeyring(account_id.keyring_id)) {
    if (account->account_id->Equals(account_id)) {
      SetSelectedAccountInternal(*account);
      return true;
    }
  }
  return false;
}

void KeyringService::SetSelectedAccount(mojom::AccountIdPtr account_id,
                                        SetSelectedAccountCallback callback) {
  std::move(callback).Run(account_id && SetSelectedAccountSync(*account_id));
}

void KeyringService::MaybeFixSelectedAccounts() {
  const auto& all = GetAllAccountInfos();
  if (all.empty()) {
    return;
  }
  auto known = [&](const std::string& key) {
    return std::any_of(all.begin(), all.end(), [&](const mojom::AccountInfoPtr& account) {
      return account->account_id->unique_key == key;
    });
  };
  if (!known(profile_prefs_->GetString(prefs::kZelkoWalletSelectedWalletAccount))) {
    SetSelectedAccountInternal(*all.front().Clone());
  }
  if (!known(profile_prefs_->GetString(prefs::kZelkoWalletSelectedEthDappAccount))) {
    SetSelectedDappAccountInternal(CoinType::kEth, nullptr);
  }
  if (!known(profile_prefs_->GetString(prefs::kZelkoWalletSelectedSolDappAccount))) {
    SetSelectedDappAccountInternal(CoinType::kSol, nullptr);
  }
}

// ---------------------------------------------------------------------------
// Signing.

base::expected<std::vector<uint8_t>, std::string> KeyringService::SignMessageByDefaultKeyring(
    const mojom::AccountId& account_id,
    std::span<const uint8_t> message,
    bool is_eip712) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  if (!keyring || account_id.keyring_id != KeyringId::kDefault) {
    return base::unexpected(std::string(kKeyringUnavailableMessage));
  }
  auto signature = keyring->SignMessage(account_id.address, message, Uint256(),
                                        is_eip712 ? EthMessageKind::kEip712Digest
                                                  : EthMessageKind::kPersonal);
  if (!signature || signature->empty()) {
    return base::unexpected(kSigningFailedMessagePrefix + account_id.address);
  }
  return std::move(*signature);
}

std::optional<std::string> KeyringService::GetEncryptionPublicKeyByDefaultKeyring(
    const mojom::AccountId& account_id) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  const EthAddress address = EthAddress::FromHex(account_id.address);
  if (!keyring || address.IsEmpty()) {
    return std::nullopt;
  }
  return keyring->GetEncryptionPublicKey(address.ToChecksumAddress());
}

std::optional<std::vector<uint8_t>> KeyringService::DecryptCipherByDefaultKeyring(
    const mojom::AccountId& account_id,
    std::string_view version,
    std::span<const uint8_t> nonce,
    std::span<const uint8_t> ephemeral_public_key,
    std::span<const uint8_t> ciphertext) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  if (!keyring || account_id.keyring_id != KeyringId::kDefault) {
    return std::nullopt;
  }
  return keyring->DecryptCipher(version, nonce, ephemeral_public_key, ciphertext,
                                account_id.address);
}

bool KeyringService::SignTransactionByDefaultKeyring(const mojom::AccountId& account_id,
                                                     EthTransaction* tx,
                                                     const Uint256& chain_id) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  if (!keyring || !tx || account_id.keyring_id != KeyringId::kDefault) {
    return false;
  }
  return keyring->SignTransaction(account_id.address, tx, chain_id);
}

std::optional<std::string> KeyringService::SignTransactionByFilecoinKeyring(
    const mojom::AccountId& account_id,
    const FilTransaction* tx) {
  if (!tx || (account_id.keyring_id != KeyringId::kFilecoin &&
              account_id.keyring_id != KeyringId::kFilecoinTestnet)) {
    return std::nullopt;
  }
  auto* keyring = static_cast<FilecoinKeyring*>(GetHDKeyring(account_id.keyring_id));
  if (!keyring) {
    return std::nullopt;
  }
  return keyring->SignTransaction(account_id.address, tx);
}

std::vector<uint8_t> KeyringService::SignMessageBySolanaKeyring(
    const mojom::AccountId& account_id,
    std::span<const uint8_t> message) {
  auto* keyring = static_cast<SolanaKeyring*>(GetHDKeyring(KeyringId::kSolana));
  if (!keyring || account_id.keyring_id != KeyringId::kSolana) {
    return {};
  }
  HDKeyEd25519* key = keyring->GetHDKeyFromAddress(account_id.address);
  return key ? key->Sign(message) : std::vector<uint8_t>();
}

std::optional<std::string> KeyringService::GetDiscoveryAddress(KeyringId keyring_id,
                                                               uint32_t index) {
  HDKeyring* keyring = GetHDKeyring(keyring_id);
  if (!keyring) {
    return std::nullopt;
  }
  std::string address = keyring->GetDiscoveryAddress(index);
  if (address.empty()) {
    return std::nullopt;
  }
  return address;
}

BitcoinKeyring* KeyringService::BitcoinKeyringFor(const mojom::AccountId& account_id) const {
  if (account_id.coin != CoinType::kBtc || !IsBitcoinKeyring(account_id.keyring_id) ||
      account_id.kind != AccountKind::kDerived) {
    return nullptr;
  }
  return static_cast<BitcoinKeyring*>(GetHDKeyring(account_id.keyring_id));
}

ZCashKeyring* KeyringService::ZCashKeyringFor(const mojom::AccountId& account_id) const {
  if (account_id.coin != CoinType::kZec || !IsZCashKeyring(account_id.keyring_id) ||
      account_id.kind != AccountKind::kDerived) {
    return nullptr;
  }
  return static_cast<ZCashKeyring*>(GetHDKeyring(account_id.keyring_id));
}

std::optional<std::pair<uint32_t, uint32_t>> KeyringService::GetNextIndexes(
    const mojom::AccountId& account_id) const {
  const base::Value::Dict* entry = StoredKeyring(account_id.keyring_id);
  const base::Value::List* metas = entry ? entry->FindList(kAccountMetas) : nullptr;
  if (!metas) {
    return std::nullopt;
  }
  for (const base::Value& item : *metas) {
    auto account = ReadDerivedAccount(item);
    if (account && account->index == account_id.account_index) {
      return std::pair(account->next_receive.value_or(0), account->next_change.value_or(0));
    }
  }
  return std::nullopt;
}

std::optional<mojom::BitcoinAccountInfoPtr> KeyringService::GetBitcoinAccountInfo(
    const mojom::AccountId& account_id) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  auto next = keyring ? GetNextIndexes(account_id) : std::nullopt;
  if (!next) {
    return std::nullopt;
  }
  auto receive_id = mojom::BitcoinKeyId::New(0, next->first);
  auto change_id = mojom::BitcoinKeyId::New(1, next->second);
  auto receive = keyring->GetAddress(account_id.account_index, *receive_id);
  auto change = keyring->GetAddress(account_id.account_index, *change_id);
  if (!receive || !change) {
    return std::nullopt;
  }
  return mojom::BitcoinAccountInfo::New(
      mojom::BitcoinAddress::New(*receive, std::move(receive_id)),
      mojom::BitcoinAddress::New(*change, std::move(change_id)));
}

std::optional<std::vector<mojom::BitcoinAddressPtr>> KeyringService::GetBitcoinAddresses(
    const mojom::AccountId& account_id) {
  auto info = GetBitcoinAccountInfo(account_id);
  if (!info) {
    return std::nullopt;
  }
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  std::vector<mojom::BitcoinAddressPtr> addresses;
  // Receive addresses up to and including the next one, then change ones.
  for (const auto* next : {&(*info)->next_receive_address, &(*info)->next_change_address}) {
    for (uint32_t index = 0; index <= (*next)->key_id->index; ++index) {
      auto key_id = mojom::BitcoinKeyId::New((*next)->key_id->change, index);
      auto address = keyring->GetAddress(account_id.account_index, *key_id);
      if (!address) {
        return std::nullopt;
      }
      addresses.push_back(mojom::BitcoinAddress::New(*address, std::move(key_id)));
    }
  }
  return addresses;
}

std::optional<mojom::BitcoinAddressPtr> KeyringService::GetBitcoinAddress(
    const mojom::AccountId& account_id,
    const mojom::BitcoinKeyIdPtr& key_id) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  if (!keyring || !key_id) {
    return std::nullopt;
  }
  auto address = keyring->GetAddress(account_id.account_index, *key_id);
  if (!address) {
    return std::nullopt;
  }
  return mojom::BitcoinAddress::New(*address, key_id.Clone());
}

std::optional<std::vector<uint8_t>> KeyringService::GetBitcoinPubkey(
    const mojom::AccountId& account_id,
    const mojom::BitcoinKeyIdPtr& key_id) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  auto key = keyring && key_id ? keyring->DeriveKey(account_id.account_index, *key_id) : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->GetPublicKeyBytes();
}

std::optional<std::vector<uint8_t>> KeyringService::SignMessageByBitcoinKeyring(
    const mojom::AccountId& account_id,
    const mojom::BitcoinKeyIdPtr& key_id,
    std::span<const uint8_t> digest) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  auto key = keyring && key_id && digest.size() == 32
                 ? keyring->DeriveKey(account_id.account_index, *key_id)
                 : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->SignDer(digest);
}

void KeyringService::UpdateNextUnusedAddressForBitcoinAccount(
    const mojom::AccountId& account_id,
    std::optional<uint32_t> next_receive,
    std::optional<uint32_t> next_change) {
  if (account_id.coin == CoinType::kBtc && IsBitcoinKeyring(account_id.keyring_id) &&
      account_id.kind == AccountKind::kDerived) {
    UpdateNextUnusedAddress(account_id, next_receive, next_change);
  }
}

std::optional<mojom::ZCashAccountInfoPtr> KeyringService::GetZCashAccountInfo(
    const mojom::AccountId& account_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto next = keyring ? GetNextIndexes(account_id) : std::nullopt;
  if (!next) {
    return std::nullopt;
  }
  auto receive =
      keyring->GetAddress(mojom::ZCashKeyId(account_id.account_index, 0, next->first));
  auto change =
      keyring->GetAddress(mojom::ZCashKeyId(account_id.account_index, 1, next->second));
  if (!receive || !change) {
    return std::nullopt;
  }
  return mojom::ZCashAccountInfo::New(std::move(receive), std::move(change));
}

std::optional<std::vector<mojom::ZCashAddressPtr>> KeyringService::GetZCashAddressMap(
    const mojom::AccountId& account_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto next = keyring ? GetNextIndexes(account_id) : std::nullopt;
  if (!next) {
    return std::nullopt;
  }
  // Unlike the Bitcoin list, the next unused addresses are not listed.
  std::vector<mojom::ZCashAddressPtr> addresses;
  for (auto [change, end] : {std::pair<uint32_t, uint32_t>(0, next->first),
                             std::pair<uint32_t, uint32_t>(1, next->second)}) {
    for (uint32_t index = 0; index < end; ++index) {
      auto address =
          keyring->GetAddress(mojom::ZCashKeyId(account_id.account_index, change, index));
      if (!address) {
        return std::nullopt;
      }
      addresses.push_back(std::move(address));
    }
  }
  return addresses;
}

std::optional<mojom::ZCashAddressPtr> KeyringService::GetZCashAddress(
    const mojom::AccountId& account_id,
    const mojom::ZCashKeyId& key_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  if (!keyring || key_id.account != account_id.account_index) {
    return std::nullopt;
  }
  auto address = keyring->GetAddress(key_id);
  if (!address) {
    return std::nullopt;
  }
  return address;
}

std::optional<std::vector<uint8_t>> KeyringService::GetZCashPubKey(
    const mojom::AccountId& account_id,
    const mojom::ZCashKeyIdPtr& key_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto key = keyring && key_id ? keyring->DeriveKey(*key_id) : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->GetPublicKeyBytes();
}

std::optional<std::vector<uint8_t>> KeyringService::SignMessageByZCashKeyring(
    const mojom::AccountId& account_id,
    const mojom::ZCashKeyIdPtr& key_id,
    std::span<const uint8_t> digest) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto key = keyring && key_id && digest.size() == 32 ? keyring->DeriveKey(*key_id) : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->SignDer(digest);
}

void KeyringService::UpdateNextUnusedAddressForZCashAccount(
    const mojom::AccountId& account_id,
    std::optional<uint32_t> next_receive,
    std::optional<uint32_t> next_change) {
  if (account_id.coin == CoinType::kZec && IsZCashKeyring(account_id.keyring_id) &&
      account_id.kind == AccountKind::kDerived) {
    UpdateNextUnusedAddress(account_id, next_receive, next_change);
  }
}

void KeyringService::UpdateNextUnusedAddress(const mojom::AccountId& account_id,
                                             std::optional<uint32_t> next_receive,
                                             std::optional<uint32_t> next_change) {
  if (!next_receive && !next_change) {
    return;
  }
  bool updated = false;
  {
    KeyringPrefStore::Update update(store_);
    base::Value::Dict* entry = update.FindKeyring(account_id.keyring_id);
    base::Value::List empty;
    base::Value::List* metas = entry ? entry->FindList(kAccountMetas) : nullptr;
    for (base::Value& item : metas ? *metas : empty) {
      auto account = ReadDerivedAccount(item);
      if (!account ||
          !MakeDerivedAccountId(account_id.keyring_id, *account)->Equals(account_id)) {
        continue;
      }
      if (next_receive) {
        item.GetDict().SetByDottedPath(kBitcoinNextReceive, base::NumberToString(*next_receive));
      }
      if (next_change) {
        item.GetDict().SetByDottedPath(kBitcoinNextChange, base::NumberToString(*next_change));
      }
      updated = true;
      break;
    }
  }
  if (updated) {
    NotifyAccountsChanged();
  }
}

std::optional<std::string> KeyringService::GetBitcoinDiscoveryAddress(
    KeyringId keyring_id,
    uint32_t account_index,
    const mojom::BitcoinKeyId& key_id) {
  HDKeyring* keyring = GetHDKeyring(keyring_id);
  if (!keyring || !IsBitcoinKeyring(keyring_id)) {
    return std::nullopt;
  }
  return static_cast<BitcoinKeyring*>(keyring)->GetAddress(account_index, key_id);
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

bool KeyringService::PassesAccountCheck() const {
  std::optional<std::string> email = SignedInEmail();
  return email && (tracked_email_.empty() || tracked_email_ == *email);
}

void KeyringService::OnAccountChanged(TalvexWalletAuthService* service) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<WalletAccountRecord> account = service->GetSignedInAccount();
  if (!account) {
    return;  // Signed out: the tracked account stays.
  }
  UpdateTrackedAccount(account->email);
}

void KeyringService::UpdateTrackedAccount(const std::string& email) {
  if (!tracked_email_.empty() && tracked_email_ != email) {
    // Another account: nothing of the first stays open or in the mirror;
    // its own entry stays for when it comes back.
    DropAccountKey();
    store_.set_seed_phrase_id("");
    ResetKeepingAccountEntries(false);
  }
  tracked_email_ = email;
}

void KeyringService::DropAccountKey() {
  account_encryptor_.reset();  // The key wipes itself.
}

void KeyringService::CreateAuthEncryptor(SecureString password,
                                         std::string email,
                                         base::OnceCallback<void(bool)> next) {
  if (password.empty()) {
    std::move(next).Run(false);
    return;
  }
  std::optional<std::vector<uint8_t>> salt = store_.GetAuthInfoBytes(kPasswordEncryptorSalt, email);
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
            self->account_encryptor_ = std::move(keys[0]);
            std::move(next).Run(self->account_encryptor_ != nullptr);
          },
          weak_factory_.GetWeakPtr(), std::move(next)));
}

void KeyringService::ValidateAuthPassword(std::string email,
                                          SecureString password,
                                          base::OnceCallback<void(bool)> next) {
  std::optional<std::string> signed_in = SignedInEmail();
  const base::Value* secret = store_.GetAuthInfo(kDeviceShare, email);
  if (!secret || !secret->is_string() || secret->GetString().empty()) {
    secret = store_.GetAuthInfo(kAuthMnemonic, email);
  }
  std::optional<std::vector<uint8_t>> salt = store_.GetAuthInfoBytes(kPasswordEncryptorSalt, email);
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
            std::move(next).Run(opened && !opened->empty());
          },
          secret->GetString(),
          store_.GetAuthInfoBytes(kPasswordEncryptorNonce, email).value_or(std::vector<uint8_t>()),
          std::move(next)));
}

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

std::string KeyringService::OpenAuthPref(std::string_view key, std::string_view email) const {
  const base::Value* sealed = store_.GetAuthInfo(key, email);
  return sealed && sealed->is_string() ? DecryptAuthValue(sealed->GetString(), email) : "";
}

std::string KeyringService::EncryptAuthValue(std::string_view plaintext) const {
  if (!account_encryptor_) {
    return "";
  }
  return SealWithFreshNonce(*account_encryptor_,
                            std::span(reinterpret_cast<const uint8_t*>(plaintext.data()),
                                      plaintext.size()))
      .value_or("");
}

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

void KeyringService::SelectDefaultSolanaDappAccount() {
  const auto& accounts = GetAllAccountInfos();
  if (accounts.empty() ||
      !profile_prefs_->GetString(prefs::kZelkoWalletSelectedSolDappAccount).empty()) {
    return;
  }
  for (const auto& account : accounts) {
    if (account->account_id->keyring_id == KeyringId::kSolana) {
      SetSelectedDappAccountInternal(CoinType::kSol, account.get());
      return;
    }
  }
}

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
      break;
    }
  }
  if (!opened) {
    DropAccountKey();
    OnUnlockFailed(std::move(callback));
    return;
  }
  SelectStoredSeedPhrase(email);
  UnlockOnQueue(std::move(password),
                base::BindOnce(
                    [](base::WeakPtr<KeyringService> self, UnlockCallback callback, bool ok) {
                      if (self) {
                        if (ok) {
                          self->SelectDefaultSolanaDappAccount();
                        } else {
                          self->DropAccountKey();
                        }
                      }
                      std::move(callback).Run(ok);
                    },
                    weak_factory_.GetWeakPtr(), std::move(callback)));
}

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

void KeyringService::ReplyAuthPrefIfPasswordValid(
    const char* key,
    const std::string& password,
    base::OnceCallback<void(const std::string&)> callback) {
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, const char* key, SecureString password,
         base::OnceCallback<void(const std::string&)> callback, base::OnceClosure done) {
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

void KeyringService::GetAccountAccessToken(GetAccountAccessTokenCallback callback) {
  if (!PassesAccountCheck()) {
    std::move(callback).Run("");
    return;
  }
  auth_service_->auth_manager().RequestAccessToken(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, GetAccountAccessTokenCallback callback,
         const std::string& token) {
        if (self) {
          std::move(callback).Run(token);
        }
      },
      weak_factory_.GetWeakPtr(), std::move(callback)));
}

void KeyringService::SaveAuthShares(const std::string& device_share,
                                    const std::string& email_share,
                                    const std::string& password,
                                    SaveAuthSharesCallback callback) {
  RunAccountOperation(base::BindOnce(
      [](base::WeakPtr<KeyringService> self, std::string device_share, std::string email_share,
         SecureString password, SaveAuthSharesCallback callback, base::OnceClosure done) {
        std::string email = self->SignedInEmail().value_or("");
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
                  if (valid && self->account_encryptor_ && stored && stored->is_list()) {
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
  store_.SetAuthInfo(kIsSynced, base::Value(true), email);
  if (SignedInEmail()) {
    store_.set_seed_phrase_id(std::move(id));
    account_cache_.reset();
  }
  std::move(callback).Run(current);
}

void KeyringService::IsAuthInfoSynced(IsAuthInfoSyncedCallback callback) {
  std::move(callback).Run(SignedInEmail() && IsWalletCreatedSync());
}

void KeyringService::GetAuthInfoStatus(GetAuthInfoStatusCallback callback) {
  std::optional<std::string> email = SignedInEmail();
  const bool session_valid = auth_service_ && !auth_service_->auth_manager().HasCredentialsError();
  std::move(callback).Run(mojom::AuthInfoStatus::New(
      email.has_value(), session_valid, email.value_or(""), email && IsWalletCreatedSync()));
}

void KeyringService::ResetAccountWallet(const std::string& user_key,
                                        ResetAccountWalletCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the signed-in account's own wallet: any other key changes nothing.
  std::optional<std::string> email = SignedInEmail();
  if (!email || *email != user_key) {
    std::move(callback).Run(false);
    return;
  }
  DropAccountKey();
  store_.set_seed_phrase_id("");
  ResetKeepingAccountEntries(false);
  std::move(callback).Run(store_.RemoveAccountEntry(*email));
}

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
  const std::string held = email ? OpenAuthPref(kEmailShare, *email) : "";
  if (!PassesAccountCheck() || held.empty() || held != share) {
    std::move(callback).Run(false);
    return;
  }
  auth_service_->SendEmailShare(share, meta_id, RelayWhileAlive(std::move(callback)));
}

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
                     if (ok && self->SignedInEmail() == email) {
                       self->store_.SetAuthInfo(kEmailShare, base::Value(""), email);
                     }
                     std::move(callback).Run(ok);
                   },
                   weak_factory_.GetWeakPtr(), *SignedInEmail(), std::move(callback)));
}

void KeyringService::UnlinkAccount() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::string> email = SignedInEmail();
  if (!PassesAccountCheck()) {
    return;
  }
  DropAccountKey();
  store_.set_seed_phrase_id("");
  store_.RemoveAccountEntry(*email);
}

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
