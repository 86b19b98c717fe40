/*
 * Runs a wallet's keyrings: creates, restores, unlocks and locks them, keeps their accounts in
 * prefs and signs with the keys held in memory. Password work goes through a queue, one operation
 * at a time: a job is built for each keyring, the thread pool derives keys and opens phrases, and
 * the reply stores the result. Each operation must end in one call to OnPasswordOperationDone, or
 * the queue stops. Open keyrings and their encryption keys sit in keyrings_ and encryptors_, which
 * are filled and dropped together; signing looks there and fails when locked. Account lists come
 * from prefs through a cache that is dropped when accounts change.
 */
#include "components/talvex_wallet/browser/keyring_service_core.h"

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
#include "components/talvex_wallet/browser/keyring_pref_keys.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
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

using namespace keyring_pref_keys;

namespace {

// In minutes. Registered as the pref's default, so it holds until SetAutoLockMinutes or another
// writer of the pref stores a different value.
constexpr int kDefaultAutoLockMinutes = 30;
// The name of numbered account `n`: the wallet's localized text.
std::string NumberedAccountName(size_t n) {
  return GetWalletErrorMessage(kWalletNumberedAccountNameId, base::NumberToString(n));
}

// Solana and Filecoin accounts carry the coin's name before the number, so the second Solana
// account is "Solana " followed by the numbered name for 2. The number comes from the caller,
// which must pick it so that names do not repeat.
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

// Main and test networks count alike. Besides choosing the keyring class, this marks the keyrings
// whose failure to open does not fail an unlock; see OnUnlockKeyringsLoaded.
bool IsZCashKeyring(KeyringId id) {
  return id == KeyringId::kZCashMainnet || id == KeyringId::kZCashTestnet;
}

bool IsBitcoinKeyring(KeyringId id) {
  return id == KeyringId::kBitcoin84 || id == KeyringId::kBitcoin84Testnet;
}

// Accounts of these keyrings are known by their index: the address to show depends on the next
// receive and change indexes, so AddAccountForKeyring does not store the address it was given.
bool IsIndexBasedKeyring(KeyringId id) {
  return IsBitcoinKeyring(id) || IsZCashKeyring(id);
}

// Checked by AddAccountSync before it adds an account. Bitcoin and Zcash follow their feature
// flags; for other keyrings the answer is yes.
bool IsKeyringEnabled(KeyringId id) {
  if (IsBitcoinKeyring(id)) {
    return base::FeatureList::IsEnabled(features::kZelkoWalletBitcoinFeature);
  }
  if (IsZCashKeyring(id)) {
    return base::FeatureList::IsEnabled(features::kZelkoWalletZCashFeature);
  }
  return true;
}

// Returns the child dictionary under key and makes it when it is missing. FindDict also gives null
// for a value of another type, so such a value is replaced by an empty dictionary. The key is
// taken whole and not split at dots. The returned reference points into parent and is good only
// while that entry stays in place.
base::Value::Dict& EnsureDict(base::Value::Dict& parent, std::string_view key) {
  base::Value::Dict* dict = parent.FindDict(key);
  if (!dict) {
    dict = &parent.Set(key, base::Value::Dict())->GetDict();
  }
  return *dict;
}

// Leaves the hardware field unset; the two places that build hardware accounts fill it in
// afterwards.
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
  // Text of blanks alone must stop here, since substr cannot start at npos. Otherwise both ends
  // are inclusive, hence the + 1 below: for " 0xab\n" the first kept position is 1 and the last is
  // 4, which gives 4 characters.
  if (begin == std::string_view::npos) {
    return {};
  }
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// "[1,2,...]" with exactly `size` decimal byte values.
std::optional<SecureByteVector> DecodeBracketedBytes(std::string_view text, size_t size) {
  // The length test comes first: front() and back() need a non-empty view, and the subtraction of
  // 2 below must not wrap.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    return std::nullopt;
  }
  SecureByteVector bytes;
  // Spaces around a number are allowed, as in "[1, 2]". Empty pieces are kept rather than skipped,
  // so "[1,,2]" fails at the number parse instead of passing as two values.
  for (std::string_view piece : base::SplitStringPiece(
           text.substr(1, text.size() - 2), ",", base::TRIM_WHITESPACE,
           base::SPLIT_WANT_ALL)) {
    unsigned value = 0;
    // The range test has to come before the cast to a byte, which would turn 256 into 0.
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

// Reads one stored record of a derived account. The index is kept as decimal text, so a record
// that holds it as a JSON number is refused like one with a missing field. SetAccountName and
// UpdateNextUnusedAddress use this on every list item they look at and pass over those that give
// nothing.
std::optional<DerivedAccountInfo> DerivedAccountInfoFromValue(const base::Value& value) {
  if (!value.is_dict()) {
    return std::nullopt;
  }
  const auto& dict = value.GetDict();
  const std::string* index = dict.FindString(kAccountIndex);
  const std::string* name = dict.FindString(kAccountName);
  const std::string* address = dict.FindString(kAccountAddress);
  unsigned parsed = 0;
  if (!index || !name || !address || !base::StringToUint(*index, &parsed)) {
    return std::nullopt;
  }
  DerivedAccountInfo account{parsed, *name, *address};
  // A next index that is present must parse.
  for (auto [path, out] :
       {std::pair{kBitcoinNextReceive, &account.bitcoin_next_receive_address_index},
        std::pair{kBitcoinNextChange, &account.bitcoin_next_change_address_index}}) {
    // These values lie in a nested dictionary reached by a dotted path. A missing one leaves the
    // optional unset, which GetNextIndexes later reads as 0; a present but malformed one rejects
    // the whole record.
    if (const base::Value* next = dict.FindByDottedPath(path)) {
      unsigned next_index = 0;
      if (!next->is_string() || !base::StringToUint(next->GetString(), &next_index)) {
        return std::nullopt;
      }
      *out = next_index;
    }
  }
  return account;
}

// The reverse of DerivedAccountInfoFromValue; the two must agree on keys and on writing numbers as
// text. An unset next index writes no key at all, so unset and 0 stay distinct in the store.
base::Value::Dict DerivedAccountInfoToValue(const DerivedAccountInfo& info) {
  base::Value::Dict dict;
  dict.Set(kAccountIndex, base::NumberToString(info.account_index));
  dict.Set(kAccountName, info.account_name);
  dict.Set(kAccountAddress, info.account_address);
  if (info.bitcoin_next_receive_address_index) {
    dict.SetByDottedPath(kBitcoinNextReceive,
                         base::NumberToString(*info.bitcoin_next_receive_address_index));
  }
  if (info.bitcoin_next_change_address_index) {
    dict.SetByDottedPath(kBitcoinNextChange,
                         base::NumberToString(*info.bitcoin_next_change_address_index));
  }
  return dict;
}

// These strings are the keys under which each keyring's values are stored in prefs. Changing one
// would make the phrase, salt and accounts already stored under the old name impossible to find.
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

// Ethereum is the answer for the default keyring and the fallback after the switch, so a new
// keyring of another coin needs its own case here or its hardware accounts get the wrong coin.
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

// Must run before any of these prefs is read or written, since the pref service works only with
// registered names.
void RegisterKeyringServiceProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(prefs::kZelkoWalletKeyrings);
  registry->RegisterDictionaryPref(prefs::kTalvexWalletKeyrings);
  registry->RegisterBooleanPref(prefs::kTalvexWalletAccountMetasMigrated, false);
  registry->RegisterIntegerPref(prefs::kZelkoWalletAutoLockMinutes, kDefaultAutoLockMinutes);
  registry->RegisterIntegerPref(prefs::kZelkoWalletUnusedAutoLockMinutes, 10);
  // Starts as false, which MakeJobForStoredKeyring takes to mean that a stored salt belongs to the
  // older round count. Creation and restore therefore have to set it when they store keyrings made
  // with the current count.
  registry->RegisterBooleanPref(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, false);
  registry->RegisterStringPref(prefs::kZelkoWalletSelectedWalletAccount, "");
  registry->RegisterStringPref(prefs::kZelkoWalletSelectedEthDappAccount, "");
  registry->RegisterStringPref(prefs::kZelkoWalletSelectedSolDappAccount, "");
}

// The last unlock time lives in local state and not in the profile, so ResetKeyrings, which clears
// the profile prefs, does not hand it over for clearing.
void RegisterKeyringServiceLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterTimePref(prefs::kZelkoWalletLastUnlockTime, base::Time());
}

// Neither store is owned here. The profile prefs are used without a null test and must be given;
// local state may be null, in which case UpdateLastUnlockPref does nothing.
KeyringServiceCore::KeyringServiceCore(PrefService* profile_prefs, PrefService* local_state)
    : profile_prefs_(profile_prefs), local_state_(local_state) {
  // Watching the pref itself means that a change made by any writer restarts the timer, not just
  // one made through SetAutoLockMinutes. The weak pointer keeps a late notification from reaching
  // a destroyed service.
  pref_change_registrar_.Init(profile_prefs_);
  pref_change_registrar_.Add(
      prefs::kZelkoWalletAutoLockMinutes,
      base::BindRepeating(&KeyringServiceCore::OnAutoLockPreferenceChanged,
                          weak_factory_.GetWeakPtr()));
}

KeyringServiceCore::~KeyringServiceCore() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DropKeysAndKeyrings();
}

// The receivers form a set, so several clients can be connected to this one service at once and
// share its state.
void KeyringServiceCore::Bind(mojo::PendingReceiver<mojom::KeyringService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

// Connections and observers go first, so no new call arrives and nobody is notified while the rest
// is taken down. The keys are dropped directly rather than through LockNow, and no Locked event is
// sent.
void KeyringServiceCore::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Clear();
  observers_.Clear();
  auto_lock_timer_.Stop();
  pref_change_registrar_.RemoveAll();
  DropKeysAndKeyrings();
  DropAccountKey();
}

// The core itself has no account key. LockNow adds this answer to its own test of whether anything
// was held, so whatever holds such a key must report it here for the Locked event to be sent.
bool KeyringServiceCore::HoldsAccountKey() const {
  return false;
}

// Does nothing, as there is no account key to drop at this level; Shutdown and LockNow call it
// right after DropKeysAndKeyrings.
void KeyringServiceCore::DropAccountKey() {}

// Called once the keys are held and observers have been told of the unlock, but before the
// caller's reply. Nothing more is needed at this level.
void KeyringServiceCore::OnUnlockSucceeded() {}

// ---------------------------------------------------------------------------
// Storage accessors of the core: the legacy layout alone.

const base::Value* KeyringServiceCore::GetScopedPrefForKeyring(std::string_view key,
                                                               KeyringId id) const {
  // Two levels are searched: the keyring's own dictionary, then the key in it. Either one missing
  // gives null. The pointer returned points into the pref store, so it must not be kept across a
  // write to this pref.
  const base::Value::Dict* entry =
      profile_prefs_->GetDict(prefs::kZelkoWalletKeyrings).FindDict(KeyringIdToString(id));
  return entry ? entry->Find(key) : nullptr;
}

// Presence alone counts, whatever the type of the value. Callers that need a string or a boolean
// test for that themselves.
bool KeyringServiceCore::HasPrefForKeyring(std::string_view key, KeyringId id) const {
  return GetScopedPrefForKeyring(key, id) != nullptr;
}

void KeyringServiceCore::SetPrefForKeyring(std::string_view key,
                                           base::Value value,
                                           KeyringId id) {
  // Changes one value inside the dictionary and leaves the other keyrings and keys as they are.
  // The keyring's entry is made if this is its first value.
  ScopedDictPrefUpdate update(profile_prefs_, prefs::kZelkoWalletKeyrings);
  EnsureDict(*update, KeyringIdToString(id)).Set(key, std::move(value));
}

// Missing, not a string, empty and undecodable all give nullopt, so callers need one test. For a
// salt, MakeJobForStoredKeyring then treats the keyring as never stored; for a shared nonce,
// SharedNonceOf returns an empty vector.
std::optional<std::vector<uint8_t>> KeyringServiceCore::GetPrefInBytesForKeyring(
    std::string_view key,
    KeyringId id) const {
  const base::Value* value = GetScopedPrefForKeyring(key, id);
  if (!value || !value->is_string() || value->GetString().empty()) {
    return std::nullopt;
  }
  return base::Base64Decode(value->GetString());
}

// Prefs are saved as JSON, whose strings cannot hold arbitrary bytes, hence the Base64 text.
void KeyringServiceCore::SetPrefInBytesForKeyring(std::string_view key,
                                                  std::span<const uint8_t> bytes,
                                                  KeyringId id) {
  SetPrefForKeyring(key, base::Value(base::Base64Encode(bytes)), id);
}

// Looks before it opens an update. Otherwise removing an absent value would create an empty entry
// for the keyring and report a pref change where there was none.
void KeyringServiceCore::RemovePrefForKeyring(std::string_view key, KeyringId id) {
  if (!GetScopedPrefForKeyring(key, id)) {
    return;
  }
  ScopedDictPrefUpdate update(profile_prefs_, prefs::kZelkoWalletKeyrings);
  EnsureDict(*update, KeyringIdToString(id)).Remove(key);
}

// Interface pointers in the arguments can be moved but not copied, and each remote consumes what
// it is sent. Every observer therefore gets its own clone, and the caller's originals stay usable.
template <typename Method, typename... Args>
void KeyringServiceCore::NotifyObservers(Method method, const Args&... args) {
  for (auto& observer : observers_) {
    (observer.get()->*method)(mojo::Clone(args)...);
  }
}

// ---------------------------------------------------------------------------
// Password operations run one after another: each reads and writes the
// stored keyrings between posting its key derivation and its reply.

void KeyringServiceCore::EnqueuePasswordOperation(base::OnceClosure operation) {
  // With an idle queue the operation starts before this returns, so a request that is refused at
  // once, such as an unlock with an empty password, can run its callback inside the caller's own
  // call.
  password_operations_.push_back(std::move(operation));
  if (!password_operation_running_) {
    OnPasswordOperationDone();
  }
}

// Serves two purposes: it ends the running operation, and it starts the first one when
// EnqueuePasswordOperation finds the queue idle. A path that skips this call blocks all later
// password work, including queued locks; a second call would start another operation beside one
// still running.
void KeyringServiceCore::OnPasswordOperationDone() {
  password_operation_running_ = false;
  if (password_operations_.empty()) {
    return;
  }
  password_operation_running_ = true;
  // Taken out of the queue before it runs. An operation may finish at once and call back into this
  // method, which must then find the next entry at the front and not the same one again.
  base::OnceClosure next = std::move(password_operations_.front());
  password_operations_.pop_front();
  std::move(next).Run();
}

// ---------------------------------------------------------------------------
// Keyrings in memory.

HDKeyring* KeyringServiceCore::GetHDKeyring(KeyringId id) const {
  // Null is how the rest of the class learns that a keyring is locked or was never loaded. Callers
  // cast the result to the class that belongs to the id, so each id must map to a keyring of its
  // own class. The pointer is owned by the map and dies in DropKeysAndKeyrings.
  auto it = keyrings_.find(id);
  return it == keyrings_.end() ? nullptr : it->second.get();
}

// Locked means that a phrase is stored and no key is held for it. A keyring with nothing stored is
// not locked, so before a wallet exists IsLockedSync answers false.
bool KeyringServiceCore::IsLockedForKeyring(KeyringId id) const {
  return HasPrefForKeyring(kEncryptedMnemonic, id) && !encryptors_.count(id);
}

// Both maps are emptied together, so no keyring is left without the key that seals its imported
// accounts. Any pointer from GetHDKeyring is invalid afterwards.
void KeyringServiceCore::DropKeysAndKeyrings() {
  keyrings_.clear();
  encryptors_.clear();  // Each key wipes itself.
}

// ---------------------------------------------------------------------------
// Stored keyrings.

std::vector<uint8_t> KeyringServiceCore::SharedNonceOf(KeyringId id) const {
  // An older store shares one nonce among all sealed values of a keyring. HoldLoadedKeyrings
  // removes it once they carry their own, after which this gives an empty vector.
  return GetPrefInBytesForKeyring(kPasswordEncryptorNonce, id).value_or(std::vector<uint8_t>());
}

// Also serves as the password test: a key derived from a wrong password does not open the sealed
// phrase, and OnValidationKeyDerived looks only at whether a result came back. An empty phrase
// counts as failure too.
std::optional<SecureString> KeyringServiceCore::OpenStoredMnemonic(
    KeyringId id,
    const PasswordEncryptor& key) const {
  const base::Value* sealed = GetScopedPrefForKeyring(kEncryptedMnemonic, id);
  if (!sealed || !sealed->is_string()) {
    return std::nullopt;
  }
  auto opened = OpenSealed(key, sealed->GetString(), SharedNonceOf(id));
  if (!opened || opened->empty()) {
    return std::nullopt;
  }
  return SecureString(std::string_view(reinterpret_cast<const char*>(opened->data()),
                                       opened->size()));
}

// Describes a stored keyring for the thread pool, which gets copies and has no need to read prefs.
// There are three cases: nothing usable stored gives just an id and a new salt; a migrated store
// gives its own salt; an older store gives the stored salt as former_salt and a new one to seal
// under.
KeyringJob KeyringServiceCore::MakeJobForStoredKeyring(KeyringId id) const {
  KeyringJob job;
  job.id = id;
  const base::Value* sealed = GetScopedPrefForKeyring(kEncryptedMnemonic, id);
  auto salt = GetPrefInBytesForKeyring(kPasswordEncryptorSalt, id);
  if (!sealed || !sealed->is_string() || !salt) {
    // Never stored (a keyring added since the wallet was made): made from
    // the default keyring's phrase and stored on this first unlock.
    job.salt = base::RandBytesAsVector(kSaltSize);
    return job;
  }
  job.sealed_mnemonic = sealed->GetString();
  job.shared_nonce = SharedNonceOf(id);
  const base::Value* legacy = GetScopedPrefForKeyring(kLegacyZelkoWallet, id);
  // Must travel with the job, because HoldLoadedKeyrings writes it back whenever the phrase is
  // sealed again. A missing flag reads as false.
  job.is_legacy = legacy && legacy->is_bool() && legacy->GetBool();
  if (profile_prefs_->GetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated)) {
    job.salt = std::move(*salt);
  } else {
    // Sealed under 100,000 rounds: opened with that key, sealed again
    // under a current one with a new salt.
    job.former_salt = std::move(*salt);
    job.salt = base::RandBytesAsVector(kSaltSize);
  }
  job.derived_accounts = GetDerivedAccountsNumberForKeyring(id);
  std::vector<ImportedAccountInfo> imported = GetImportedAccountsForKeyring(id);
  for (size_t i = 0; i < imported.size(); ++i) {
    // HoldLoadedKeyrings matches the resealed keys to this list by position and then to the stored
    // items by address and sealed key, so the order and both texts must be kept as they were read.
    job.imported.push_back(
        {i, std::move(imported[i].account_address), std::move(imported[i].encrypted_private_key)});
  }
  return job;
}

// Carries no sealed phrase: the one in the request is used instead. Each keyring gets its own
// random salt, so the same password leads to a different encryption key for each of them.
KeyringJob KeyringServiceCore::MakeJobForNewKeyring(KeyringId id, bool is_legacy) const {
  KeyringJob job;
  job.id = id;
  job.salt = base::RandBytesAsVector(kSaltSize);
  job.is_legacy = is_legacy;
  return job;
}

// Moves the results of a load into prefs and memory. Entry i of loaded answers entry i of jobs, so
// a caller that drops one from either list must drop it from both. A result without a keyring or a
// key is passed over, and nothing stored for it changes.
void KeyringServiceCore::HoldLoadedKeyrings(const std::vector<KeyringJob>& jobs,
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
      SetPrefForKeyring(kEncryptedMnemonic, base::Value(std::move(*result.sealed_mnemonic)),
                        job.id);
      // The salt has to be stored with the phrase it belongs to: a phrase sealed under one salt's
      // key cannot be opened with the key from another.
      SetPrefInBytesForKeyring(kPasswordEncryptorSalt, job.salt, job.id);
      SetPrefForKeyring(kLegacyZelkoWallet, base::Value(job.is_legacy), job.id);
      // Lets the pref update be opened only when there is something to write.
      const bool any_key_resealed =
          std::any_of(result.resealed_imports.begin(), result.resealed_imports.end(),
                      [](const auto& resealed) { return resealed.has_value(); });
      if (any_key_resealed && GetListPrefForKeyring(kImportedAccounts, job.id)) {
        // Each stored item whose address and sealed key the load opened
        // gets the key sealed again.
        ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
        base::Value::List& imported =
            GetListPrefForKeyringUpdate(update, kImportedAccounts, job.id);
        for (size_t k = 0; k < job.imported.size() && k < result.resealed_imports.size(); ++k) {
          if (!result.resealed_imports[k]) {
            continue;
          }
          for (base::Value& item : imported) {
            base::Value::Dict* dict = item.GetIfDict();
            const std::string* address = dict ? dict->FindString(kAccountAddress) : nullptr;
            const std::string* key = dict ? dict->FindString(kEncryptedPrivateKey) : nullptr;
            // The address alone is not enough. The load ran while other code could change prefs,
            // and an item whose sealed key is no longer the one that was opened must not be
            // overwritten with the old key.
            if (address && key && *address == job.imported[k].address &&
                *key == job.imported[k].sealed_key) {
              dict->Set(kEncryptedPrivateKey, *result.resealed_imports[k]);
            }
          }
        }
      }
      // Every value written from here on carries its own nonce; the shared
      // one goes once no stored value needs it (an imported key that did not
      // open keeps it).
      const bool every_key_resealed =
          std::all_of(result.resealed_imports.begin(), result.resealed_imports.end(),
                      [](const auto& resealed) { return resealed.has_value(); });
      // With two imported keys of which one did not open, a migrated keyring keeps its shared
      // nonce, since that key is still sealed under it. A keyring without imported keys passes the
      // test as well, because all_of is true for an empty list.
      if (!result.migrated || every_key_resealed) {
        RemovePrefForKeyring(kPasswordEncryptorNonce, job.id);
      }
    }
    // One flag stands for the whole profile. From the next unlock on, MakeJobForStoredKeyring
    // takes stored salts as current ones and no longer asks for a new seal.
    if (result.migrated) {
      profile_prefs_->SetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, true);
    }
    // Both are moved out of the result, so the entries in loaded cannot be used after this call.
    // Assignment replaces a keyring already held under the same id.
    encryptors_[job.id] = std::move(result.key);
    keyrings_[job.id] = std::move(result.keyring);
  }
}

// ---------------------------------------------------------------------------
// Creation.

void KeyringServiceCore::CreateWallet(const std::string& password, CreateWalletCallback callback) {
  // The password is copied into a SecureString because the operation may wait in the queue long
  // after the caller's string is gone.
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnqueuePasswordOperation(base::BindOnce(&KeyringServiceCore::CreateWalletOnQueue,
                                          weak_factory_.GetWeakPtr(), SecureString(password),
                                          std::move(callback)));
}

// Runs at the head of the queue. It either refuses and releases the queue at once, or posts the
// load and leaves the queue held until OnCreateKeyringsLoaded releases it.
void KeyringServiceCore::CreateWalletOnQueue(SecureString password, CreateWalletCallback callback) {
  // A made wallet asks for the wallet's data lists (tokens, chains,
  // sanctions) before its phrase is told; a refusal replies at once. A
  // reply for a service gone meanwhile is dropped.
  callback = base::BindOnce(
      [](base::WeakPtr<KeyringServiceCore> self, CreateWalletCallback callback,
         const std::string& mnemonic) {
        if (!self) {
          return;
        }
        if (mnemonic.empty()) {
          std::move(callback).Run(mnemonic);
          return;
        }
        RegisterWalletDataFilesComponentOnDemand(base::BindOnce(
            [](base::WeakPtr<KeyringServiceCore> self, CreateWalletCallback callback,
               SecureString mnemonic) {
              if (self) {
                std::move(callback).Run(std::string(mnemonic.view()));
              }
            },
            self, std::move(callback), SecureString(mnemonic)));
      },
      weak_factory_.GetWeakPtr(), std::move(callback));
  // 1. An empty password creates nothing. A wallet that exists, locked or
  //    not, is never replaced by a new phrase here.
  if (password.empty() || !keyrings_.empty() || !encryptors_.empty() ||
      HasPrefForKeyring(kEncryptedMnemonic, KeyringId::kDefault)) {
    std::move(callback).Run("");
    OnPasswordOperationDone();
    return;
  }
  KeyringLoadRequest request;
  request.password = std::move(password);
  // One phrase serves all keyrings; they differ in their salts and in how each derives its
  // accounts.
  request.mnemonic = GenerateMnemonic(kMnemonicEntropySize);
  std::vector<KeyringJob> jobs;
  for (KeyringId id : KeyringsInOrder()) {
    jobs.push_back(MakeJobForNewKeyring(id, false));
  }
  // A copy goes with the request and the original goes to the reply, which needs the same list in
  // the same order to pair the results with their salts.
  request.jobs = jobs;
  LoadKeyringsOnThreadPool(
      std::move(request),
      base::BindOnce(&KeyringServiceCore::OnCreateKeyringsLoaded, weak_factory_.GetWeakPtr(),
                     std::move(jobs), std::move(callback)));
}

void KeyringServiceCore::OnCreateKeyringsLoaded(std::vector<KeyringJob> jobs,
                                            CreateWalletCallback callback,
                                            std::vector<LoadedKeyring> loaded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The default keyring comes first in the order of creation, and the wallet cannot exist without
  // it. Another keyring that failed is just skipped by HoldLoadedKeyrings.
  if (!loaded.front().keyring) {
    // Nothing usable was made: nothing is stored and nobody is told.
    std::move(callback).Run("");
    OnPasswordOperationDone();
    return;
  }
  // The new keyrings were made under the current round count. Without this flag the next unlock
  // would take their salts for old ones, derive different keys and fail to open the phrases.
  profile_prefs_->SetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated, true);
  HoldLoadedKeyrings(jobs, loaded);
  UpdateLastUnlockPref();
  ResetAutoLockTimer();
  AddFirstAccounts();
  NotifyObservers(&mojom::KeyringServiceObserver::WalletCreated);
  account_cache_.reset();
  // The phrase is shown once, from the key just held.
  std::string mnemonic;
  // The phrase generated earlier left with the request, so it is read back from the store, which
  // also shows that what was stored can be opened.
  if (auto opened = OpenStoredMnemonic(KeyringId::kDefault, *encryptors_[KeyringId::kDefault])) {
    mnemonic = std::string(opened->view());
  }
  std::move(callback).Run(mnemonic);
  OnPasswordOperationDone();
}

// Needs the keyrings held in memory, so it comes after HoldLoadedKeyrings. Each account is
// selected as it is added: the Solana account, being second, ends up as the wallet's selected
// account, while each of the two coins keeps its own account as the dapp selection. Other keyrings
// start without accounts.
void KeyringServiceCore::AddFirstAccounts() {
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

void KeyringServiceCore::RestoreWallet(const std::string& mnemonic,
                                   const std::string& password,
                                   bool is_legacy_seed,
                                   RestoreWalletCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnqueuePasswordOperation(base::BindOnce(
      &KeyringServiceCore::RestoreWalletOnQueue, weak_factory_.GetWeakPtr(), SecureString(mnemonic),
      SecureString(password), is_legacy_seed, std::move(callback)));
}

// Checks the phrase before anything else, then loads on the thread pool and leaves the decision
// between resuming and replacing to OnRestoreKeyringsLoaded. The queue stays held throughout.
void KeyringServiceCore::RestoreWalletOnQueue(SecureString mnemonic,
                                          SecureString password,
                                          bool is_legacy,
                                          RestoreWalletCallback callback) {
  // As for a made wallet: the data lists are asked for before the reply.
  callback = base::BindOnce(
      [](base::WeakPtr<KeyringServiceCore> self, RestoreWalletCallback callback, bool restored) {
        if (!self) {
          return;
        }
        if (!restored) {
          std::move(callback).Run(false);
          return;
        }
        RegisterWalletDataFilesComponentOnDemand(base::BindOnce(
            [](base::WeakPtr<KeyringServiceCore> self, RestoreWalletCallback callback) {
              if (self) {
                std::move(callback).Run(true);
              }
            },
            self, std::move(callback)));
      },
      weak_factory_.GetWeakPtr(), std::move(callback));
  // The new phrase is known to be good before anything stored changes: a
  // legacy phrase must give 32 bytes of entropy (24 words).
  bool usable = !password.empty() && IsValidMnemonic(mnemonic.view());
  if (usable && is_legacy) {
    auto entropy = MnemonicToEntropy(mnemonic.view());
    // A 12-word phrase gives 16 bytes and is refused here for a legacy wallet, although it may be
    // a valid phrase otherwise.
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
  const bool has_stored = HasPrefForKeyring(kEncryptedMnemonic, KeyringId::kDefault);
  if (has_stored) {
    // Goes in at index 0, which puts the new default keyring at index 1. OnRestoreKeyringsLoaded
    // relies on these two positions when has_stored is true.
    jobs.push_back(MakeJobForStoredKeyring(KeyringId::kDefault));
  }
  for (KeyringId id : KeyringsInOrder()) {
    // The legacy flag applies to the default keyring alone; the others derive from the phrase in
    // the usual way.
    jobs.push_back(MakeJobForNewKeyring(id, id == KeyringId::kDefault && is_legacy));
  }
  KeyringLoadRequest request;
  // Copied and not moved, because the reply needs the password again if it turns out that the
  // stored wallet should just be unlocked.
  request.password = password;
  request.mnemonic = mnemonic;
  request.jobs = jobs;
  LoadKeyringsOnThreadPool(
      std::move(request),
      base::BindOnce(&KeyringServiceCore::OnRestoreKeyringsLoaded, weak_factory_.GetWeakPtr(),
                     std::move(mnemonic), std::move(password), is_legacy, has_stored,
                     std::move(jobs), std::move(callback)));
}

// Has three ways out: the phrase is the stored one and the wallet is unlocked, the load gave no
// default keyring and nothing changes, or the stored wallet is cleared and replaced. The first
// leaves the reply and the release of the queue to the unlock.
void KeyringServiceCore::OnRestoreKeyringsLoaded(SecureString mnemonic,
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
    // A password that does not open the stored keyring leaves stored null, so the wallet then
    // counts as a different one and is replaced, even if the phrase happens to be the same.
    const bool same = stored && restored &&
                      stored->GetDiscoveryAddress(0) == restored->GetDiscoveryAddress(0);
    if (same) {
      // Called directly and not through Unlock. This operation still holds the queue, so a queued
      // unlock would wait for it forever; run this way, the unlock takes over and ends the
      // operation itself.
      UnlockOnQueue(std::move(password), std::move(callback));
      return;
    }
    // The stored keyring was needed only for the comparison. Both lists lose their first entry, so
    // that position i still means the same keyring in each.
    jobs.erase(jobs.begin());
    loaded.erase(loaded.begin());
  }
  // Tested before Reset, so that a failed load leaves the stored wallet as it was.
  if (!loaded.front().keyring) {
    std::move(callback).Run(false);
    OnPasswordOperationDone();
    return;
  }
  // Otherwise the whole wallet is replaced by the restored phrase.
  Reset(false);
  // Comes after Reset, which clears the profile prefs, and before the new keyrings are stored.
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

void KeyringServiceCore::UpdateLastUnlockPref() {
  if (local_state_) {
    // The namespace is needed: inside this method the bare name would find the member itself and
    // not the free function.
    talvex_wallet::UpdateLastUnlockPref(local_state_);
  }
}

// ---------------------------------------------------------------------------
// Unlock and lock.

void KeyringServiceCore::Unlock(const std::string& password, UnlockCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnqueuePasswordOperation(base::BindOnce(&KeyringServiceCore::UnlockOnQueue,
                                          weak_factory_.GetWeakPtr(), SecureString(password),
                                          std::move(callback)));
}

// Reached from the queue and from a restore that found its phrase already stored. Keyrings enabled
// since the wallet was made are in the list too, and get their first stored values from this
// unlock.
void KeyringServiceCore::UnlockOnQueue(SecureString password, UnlockCallback callback) {
  if (password.empty() || !HasPrefForKeyring(kEncryptedMnemonic, KeyringId::kDefault)) {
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
      base::BindOnce(&KeyringServiceCore::OnUnlockKeyringsLoaded, weak_factory_.GetWeakPtr(),
                     std::move(jobs), std::move(callback)));
}

void KeyringServiceCore::OnUnlockKeyringsLoaded(std::vector<KeyringJob> jobs,
                                            UnlockCallback callback,
                                            std::vector<LoadedKeyring> loaded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Any keyring but Zcash's that did not open leaves the whole wallet
  // locked and nothing stored changed: nothing stays unlocked after a false
  // reply.
  for (const auto& result : loaded) {
    // A Zcash keyring that did not open is let through but stays out of keyrings_, since
    // HoldLoadedKeyrings skips it. Its methods then behave as if that one keyring were locked.
    if (!result.keyring && !IsZCashKeyring(result.id)) {
      VLOG(1) << "Unlock: Unable to unlock " << KeyringIdToString(result.id) << " keyring";
      OnUnlockFailed(std::move(callback));
      return;
    }
  }
  // Unlock may also run while the wallet is open. The old keys go first, so that a keyring missing
  // from this load does not stay behind from an earlier one.
  DropKeysAndKeyrings();
  HoldLoadedKeyrings(jobs, loaded);
  failed_unlock_attempts_ = 0;
  base::UmaHistogramBoolean("Zelko.Wallet.UnlockSucceeded", true);
  UpdateLastUnlockPref();
  // Cleared before observers hear of the unlock, so one that asks HasPendingUnlockRequest in
  // response gets false.
  pending_unlock_request_ = false;
  NotifyObservers(&mojom::KeyringServiceObserver::Unlocked);
  ResetAutoLockTimer();
  OnUnlockSucceeded();
  std::move(callback).Run(true);
  OnPasswordOperationDone();
}

// Takes over the end of the operation: it replies and releases the queue, so callers must return
// right after it. An empty password and a missing wallet are counted as failed attempts as well.
void KeyringServiceCore::OnUnlockFailed(UnlockCallback callback) {
  ++failed_unlock_attempts_;
  base::UmaHistogramBoolean("Zelko.Wallet.UnlockSucceeded", false);
  std::move(callback).Run(false);
  OnPasswordOperationDone();
}

void KeyringServiceCore::Lock() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A lock asked for while a password operation runs comes after it, so an
  // unlock or creation in flight cannot leave the wallet open behind it.
  if (password_operation_running_) {
    // The auto-lock timer comes through here too, so a timeout during an unlock is carried out
    // after it and is not lost.
    EnqueuePasswordOperation(
        base::BindOnce(&KeyringServiceCore::LockOnQueue, weak_factory_.GetWeakPtr()));
    return;
  }
  LockNow();
}

// The queued form of a lock. It differs from the direct one in having to release the queue when
// done.
void KeyringServiceCore::LockOnQueue() {
  LockNow();
  OnPasswordOperationDone();
}

void KeyringServiceCore::IsLockedOnQueue(IsLockedCallback callback) {
  std::move(callback).Run(IsLockedSync());
  OnPasswordOperationDone();
}

void KeyringServiceCore::LockNow() {
  // Every key and keyring goes, in every state; nothing held, nothing sent.
  const bool held = !keyrings_.empty() || !encryptors_.empty() || HoldsAccountKey();
  // Whether anything was held is worked out before these calls, because they empty the very maps
  // that the test looks at.
  DropKeysAndKeyrings();
  DropAccountKey();
  auto_lock_timer_.Stop();
  if (held) {
    NotifyObservers(&mojom::KeyringServiceObserver::Locked);
  }
}

void KeyringServiceCore::IsLocked(IsLockedCallback callback) {
  // Asked behind a running password operation: answered after it.
  if (password_operation_running_) {
    EnqueuePasswordOperation(base::BindOnce(&KeyringServiceCore::IsLockedOnQueue,
                                            weak_factory_.GetWeakPtr(), std::move(callback)));
    return;
  }
  std::move(callback).Run(IsLockedSync());
}

// One locked keyring is enough to call the wallet locked. Bitcoin and Zcash keyrings are not
// asked, so one of them that is stored but did not load does not make an open wallet report itself
// as locked.
bool KeyringServiceCore::IsLockedSync() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (KeyringId id : {KeyringId::kDefault, KeyringId::kSolana, KeyringId::kFilecoin,
                       KeyringId::kFilecoinTestnet}) {
    if (IsLockedForKeyring(id)) {
      return true;
    }
  }
  return false;
}

// The flag stays set until an unlock succeeds; a failed attempt or a lock does not clear it.
void KeyringServiceCore::MarkUnlockRequested() {
  pending_unlock_request_ = true;
}

void KeyringServiceCore::HasPendingUnlockRequest(HasPendingUnlockRequestCallback callback) {
  std::move(callback).Run(pending_unlock_request_);
}

// ---------------------------------------------------------------------------
// Passwords.

void KeyringServiceCore::ValidatePasswordOnQueue(SecureString password,
                                             base::OnceCallback<void(bool)> next) {
  // Works on the default keyring alone and changes nothing, stored or held, so a password can be
  // checked while the wallet is locked. The result goes to next, which also has to release the
  // queue, as this method does not.
  auto salt = GetPrefInBytesForKeyring(kPasswordEncryptorSalt, KeyringId::kDefault);
  if (password.empty() || !salt || !HasPrefForKeyring(kEncryptedMnemonic, KeyringId::kDefault)) {
    std::move(next).Run(false);
    return;
  }
  std::vector<KeyDerivationRequest> requests;
  // The round count must match the one the stored salt was used with, which the migration flag
  // tells. With the wrong count even the right password gives a key that opens nothing.
  requests.push_back(
      {*salt, profile_prefs_->GetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated)
                  ? KeyringPbkdf2Iterations()
                  : KeyringPbkdf2LegacyIterations()});
  DeriveKeysOnThreadPool(std::move(password), std::move(requests),
                         base::BindOnce(&KeyringServiceCore::OnValidationKeyDerived,
                                        weak_factory_.GetWeakPtr(), std::move(next)));
}

void KeyringServiceCore::OnValidationKeyDerived(
    base::OnceCallback<void(bool)> next,
    std::vector<std::unique_ptr<PasswordEncryptor>> keys) {
  // There is one key, for the one request made. A null key means that the derivation itself failed
  // and is treated as a wrong password.
  const bool valid = keys[0] && OpenStoredMnemonic(KeyringId::kDefault, *keys[0]).has_value();
  std::move(next).Run(valid);
}

// Runs then inside the queue, after the check and before the next operation starts. What it
// changes, such as removing an imported account, cannot interleave with a queued unlock or
// restore. It is called for a wrong password too, with false, and must not release the queue
// itself.
void KeyringServiceCore::RunWithPasswordChecked(const std::string& password,
                                            base::OnceCallback<void(bool)> then) {
  EnqueuePasswordOperation(base::BindOnce(
      &KeyringServiceCore::ValidatePasswordOnQueue, weak_factory_.GetWeakPtr(),
      SecureString(password),
      base::BindOnce(&KeyringServiceCore::FinishPasswordOperation, weak_factory_.GetWeakPtr(),
                     std::move(then))));
}

// The order matters: the caller's step finishes completely before the next operation is allowed to
// start.
void KeyringServiceCore::FinishPasswordOperation(base::OnceCallback<void(bool)> then, bool valid) {
  std::move(then).Run(valid);
  OnPasswordOperationDone();
}

void KeyringServiceCore::ValidatePassword(const std::string& password,
                                      ValidatePasswordCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RunWithPasswordChecked(password, std::move(callback));
}

void KeyringServiceCore::GetWalletMnemonic(const std::string& password,
                                       GetWalletMnemonicCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RunWithPasswordChecked(password,
                         base::BindOnce(&KeyringServiceCore::ReplyMnemonicIfValid,
                                        weak_factory_.GetWeakPtr(), std::move(callback)));
}

void KeyringServiceCore::ReplyMnemonicIfValid(GetWalletMnemonicCallback callback, bool valid) {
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

// Length is the sole condition, counted in bytes: "abcdefg" with 7 is refused and "abcdefgh" with
// 8 is accepted.
void KeyringServiceCore::IsStrongPassword(const std::string& password,
                                      IsStrongPasswordCallback callback) {
  std::move(callback).Run(password.size() > 7);
}

void KeyringServiceCore::GetChecksumEthAddress(const std::string& address,
                                           GetChecksumEthAddressCallback callback) {
  std::move(callback).Run(EthAddress::FromHex(address).ToChecksumAddress());
}

// ---------------------------------------------------------------------------
// Reset and backup.

void KeyringServiceCore::Reset(bool notify) {
  ResetKeyrings(notify);
}

// The cache goes first, so that nothing can read accounts of a wallet that is being cleared, and
// the timer is stopped because there is nothing left to lock. A restore passes false for notify,
// since it sends WalletRestored of its own when the new wallet is in place.
void KeyringServiceCore::ResetKeyrings(bool notify) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  account_cache_.reset();
  auto_lock_timer_.Stop();
  DropKeysAndKeyrings();
  ClearKeyringServiceProfilePrefs(profile_prefs_);
  if (notify) {
    NotifyObservers(&mojom::KeyringServiceObserver::WalletReset);
  }
}

void KeyringServiceCore::IsWalletBackedUp(IsWalletBackedUpCallback callback) {
  // A flag that was never stored reads as not backed up.
  const base::Value* backed_up = GetScopedPrefForKeyring(kBackupComplete, KeyringId::kDefault);
  std::move(callback).Run(backed_up && backed_up->is_bool() && backed_up->GetBool());
}

void KeyringServiceCore::NotifyWalletBackupComplete() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SetPrefForKeyring(kBackupComplete, base::Value(true), KeyringId::kDefault);
  NotifyObservers(&mojom::KeyringServiceObserver::BackedUp);
}

void KeyringServiceCore::IsWalletCreated(IsWalletCreatedCallback callback) {
  std::move(callback).Run(IsWalletCreatedSync());
}

bool KeyringServiceCore::IsWalletCreatedSync() const {
  // A wallet counts as created once it has at least one account of any kind in the supported
  // keyrings. The cast is needed because the getter fills the account cache on demand.
  return const_cast<KeyringServiceCore*>(this)->GetAllAccountInfos().size() > 0;
}

void KeyringServiceCore::AddObserver(
    mojo::PendingRemote<mojom::KeyringServiceObserver> observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(std::move(observer));
}

// ---------------------------------------------------------------------------
// Auto-lock.

void KeyringServiceCore::ResetAutoLockTimer() {
  // A running timer starts over with the delay it was given before and does not read the pref
  // again. OnAutoLockPreferenceChanged has to stop it first for that reason.
  if (auto_lock_timer_.IsRunning()) {
    auto_lock_timer_.Reset();
    return;
  }
  const int64_t minutes = profile_prefs_->GetInteger(prefs::kZelkoWalletAutoLockMinutes);
  // A negative number of minutes means no automatic lock: the delay becomes the longest one
  // possible.
  const base::TimeDelta delay =
      minutes < 0 ? base::TimeDelta::Max() : base::Minutes(minutes);
  auto_lock_timer_.Start(FROM_HERE, delay,
                         base::BindOnce(&KeyringServiceCore::Lock, weak_factory_.GetWeakPtr()));
}

// Called by the pref registrar. Stopping first makes ResetAutoLockTimer take the path that reads
// the new value.
void KeyringServiceCore::OnAutoLockPreferenceChanged() {
  auto_lock_timer_.Stop();
  ResetAutoLockTimer();
  NotifyObservers(&mojom::KeyringServiceObserver::AutoLockMinutesChanged);
}

// Unlike ResetAutoLockTimer, this does not start a stopped timer, so activity in a locked wallet
// sets nothing going.
void KeyringServiceCore::NotifyUserInteraction() {
  if (auto_lock_timer_.IsRunning()) {
    auto_lock_timer_.Reset();
  }
}

void KeyringServiceCore::GetAutoLockMinutes(GetAutoLockMinutesCallback callback) {
  std::move(callback).Run(profile_prefs_->GetInteger(prefs::kZelkoWalletAutoLockMinutes));
}

void KeyringServiceCore::SetAutoLockMinutes(int32_t minutes, SetAutoLockMinutesCallback callback) {
  // Both limits are allowed values. Anything outside them is refused and the stored value stays.
  if (minutes < kAutoLockMinutesMin || minutes > kAutoLockMinutesMax) {
    std::move(callback).Run(false);
    return;
  }
  if (profile_prefs_->GetInteger(prefs::kZelkoWalletAutoLockMinutes) != minutes) {
    // The write alone is enough: the registrar then calls OnAutoLockPreferenceChanged, which
    // restarts the timer and tells observers. Setting the value already stored replies true
    // without any of that.
    profile_prefs_->SetInteger(prefs::kZelkoWalletAutoLockMinutes, minutes);
  }
  std::move(callback).Run(true);
}

// ---------------------------------------------------------------------------
// Accounts.

std::vector<mojom::AccountInfoPtr> KeyringServiceCore::GetAccountInfosForKeyring(
    KeyringId id) const {
  // The order is derived, imported, then hardware accounts. It matters beyond display, since the
  // first account of the whole list is what GetSelectedWalletAccount falls back to.
  std::vector<mojom::AccountInfoPtr> accounts;
  for (const DerivedAccountInfo& account : GetDerivedAccountsForKeyring(id)) {
    accounts.push_back(MakeAccountInfoForDerivedAccount(account, id));
  }
  for (const ImportedAccountInfo& account : GetImportedAccountsForKeyring(id)) {
    accounts.push_back(MakeAccountInfoForImportedAccount(account, id));
  }
  // Hardware accounts are grouped by device id, and below that by address. Entries of an
  // unexpected shape are passed over, so one damaged record does not hide the others.
  if (const base::Value::Dict* hardware = GetDictPrefForKeyring(kHardware, id)) {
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
        // A missing name, vendor or path does not drop the account; only its address and device
        // id, which are the keys it is stored under, are indispensable.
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

const std::vector<mojom::AccountInfoPtr>& KeyringServiceCore::GetAllAccountInfos() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty list is not trusted as a cached answer, so a wallet without accounts is read from
  // prefs on each call. The returned reference points into the cache and must not be used after
  // something resets it, as NotifyAccountsChanged does.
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

// The cache is dropped before the event goes out, so an observer that asks for the accounts in
// response gets the new list.
void KeyringServiceCore::NotifyAccountsChanged() {
  account_cache_.reset();
  NotifyObservers(&mojom::KeyringServiceObserver::AccountsChanged);
}

void KeyringServiceCore::NotifyAccountsAdded(std::vector<mojom::AccountInfoPtr> accounts) {
  NotifyObservers(&mojom::KeyringServiceObserver::AccountsAdded, accounts);
}

// Derives the next account and stores its record, but sends no event and selects nothing; callers
// do that, once for one account or for a batch. Null means that the keyring is locked or could not
// give an account.
mojom::AccountInfoPtr KeyringServiceCore::AddAccountForKeyring(KeyringId id, std::string_view name) {
  HDKeyring* keyring = GetHDKeyring(id);
  if (!keyring) {
    return nullptr;
  }
  auto added = keyring->AddNewHDAccount();
  if (!added) {
    return nullptr;
  }
  // For index-based keyrings the derived address is left out of the record, since the address in
  // use moves on with the next indexes.
  DerivedAccountInfo account{added->account_index, std::string(name),
                             IsIndexBasedKeyring(id) ? "" : added->address};
  AddDerivedAccountInfoForKeyring(account, id);
  account_cache_.reset();
  return MakeAccountInfoForDerivedAccount(account, id);
}

void KeyringServiceCore::AddAccount(CoinType coin,
                                KeyringId keyring_id,
                                const std::string& account_name,
                                AddAccountCallback callback) {
  std::move(callback).Run(AddAccountSync(keyring_id, account_name));
}

void KeyringServiceCore::AddAccountsWithDefaultName(CoinType coin,
                                                KeyringId keyring_id,
                                                size_t count) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!GetHDKeyring(keyring_id)) {
    LOG(ERROR) << "AddAccountsWithDefaultName: the keyring is not unlocked";
    return;
  }
  // Numbering goes on from the accounts already stored: with 2 stored and a count of 3, the new
  // names carry 3, 4 and 5. An account that cannot be added is left out without stopping the rest.
  const size_t stored = GetDerivedAccountsNumberForKeyring(keyring_id);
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

mojom::AccountInfoPtr KeyringServiceCore::AddAccountSync(KeyringId keyring_id,
                                                     std::string_view account_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The feature test stands in front of the keyring itself, so a keyring whose feature is off gets
  // no new accounts even if it is held in memory.
  if (!IsKeyringEnabled(keyring_id)) {
    return nullptr;
  }
  auto account = AddAccountForKeyring(keyring_id, account_name);
  if (!account) {
    return nullptr;
  }
  // Observers hear of the changed list first, then of the new selection, then of the added
  // account. The addition gets a clone because the original is the return value.
  NotifyAccountsChanged();
  SetSelectedAccountInternal(*account);
  std::vector<mojom::AccountInfoPtr> added;
  added.push_back(account.Clone());
  NotifyAccountsAdded(std::move(added));
  return account;
}

mojom::AccountInfoPtr KeyringServiceCore::ImportAccountForKeyring(
    KeyringId id,
    std::string_view name,
    std::span<const uint8_t> private_key,
    bool filecoin_bls) {
  HDKeyring* keyring = GetHDKeyring(id);
  auto key = encryptors_.find(id);
  // Besides the keyring, its encryption key is needed to seal the imported key, so nothing can be
  // imported while the wallet is locked.
  if (!keyring || key == encryptors_.end() || name.empty()) {
    return nullptr;
  }
  // The cast is valid because ImportFilecoinAccount is the one caller that can pass true here, and
  // it takes its id from the Filecoin network. A new caller must keep to that.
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
    // Undoes the import in memory when the key cannot be sealed. Otherwise the account would exist
    // until the next lock without a stored record, and a second try would be refused as a
    // duplicate.
    keyring->RemoveImportedAccount(address);
    return nullptr;
  }
  const ImportedAccountInfo info{std::string(name), address, std::move(*sealed)};
  AddImportedAccountForKeyring(info, id);
  NotifyAccountsChanged();
  auto account = MakeAccountInfoForImportedAccount(info, id);
  SetSelectedAccountInternal(*account);
  std::vector<mojom::AccountInfoPtr> added;
  added.push_back(account.Clone());
  NotifyAccountsAdded(std::move(added));
  return account;
}

void KeyringServiceCore::ImportAccount(const std::string& account_name,
                                   const std::string& private_key,
                                   CoinType coin,
                                   ImportAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string_view key_text = TrimKeyText(private_key);
  // Other coins do not pass here; Filecoin keys come in a payload of their own and go through
  // ImportFilecoinAccount.
  if (account_name.empty() || key_text.empty() ||
      (coin != CoinType::kEth && coin != CoinType::kSol)) {
    std::move(callback).Run(nullptr);
    return;
  }
  SecureByteVector key_bytes;
  if (coin == CoinType::kEth) {
    // Two readings of the hex text are tried in turn, the second for the prefixed form.
    auto bytes = HexStringToBytes(key_text);
    if (!bytes) {
      bytes = PrefixedHexStringToBytesOpt(key_text);
    }
    if (bytes) {
      key_bytes.assign(bytes->begin(), bytes->end());
      // The decoder returns an ordinary vector, which would leave the key in freed memory, so it
      // is wiped once the bytes are copied to the secure one.
      SecureZero(bytes->data(), bytes->size());
    }
  } else {
    // A Solana key is accepted in two spellings, Base58 text or a bracketed list of byte values,
    // and must be 64 bytes in both. A Base58 result of another length falls through to the list
    // form and is wiped all the same below.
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
  // Each decoding that failed leaves key_bytes empty, so this one test covers both coins. Whether
  // the bytes form a usable key is left to the keyring.
  if (key_bytes.empty()) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(ImportAccountForKeyring(
      coin == CoinType::kEth ? KeyringId::kDefault : KeyringId::kSolana, account_name,
      key_bytes, false));
}

void KeyringServiceCore::ImportFilecoinAccount(const std::string& account_name,
                                           const std::string& private_key,
                                           const std::string& network,
                                           ImportFilecoinAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const KeyringId id = GetFilecoinKeyringId(network);
  SecureByteVector key_bytes;
  int32_t protocol = 0;
  // The payload must be decoded before the protocol is tested, and the order of the conditions
  // ensures that. Protocol 3 takes the BLS import and protocol 1 the ordinary one; any other
  // number is refused.
  if (account_name.empty() || private_key.empty() ||
      !FilecoinKeyring::DecodeImportPayload(private_key, &key_bytes, &protocol) ||
      (protocol != 1 && protocol != 3)) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(ImportAccountForKeyring(id, account_name, key_bytes, protocol == 3));
}

void KeyringServiceCore::ImportAccountFromJson(const std::string& account_name,
                                           const std::string& password,
                                           const std::string& json,
                                           ImportAccountFromJsonCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The wallet must be unlocked. Testing that now saves a slow derivation whose result could not
  // be stored.
  if (account_name.empty() || password.empty() || json.empty() ||
      !encryptors_.count(KeyringId::kDefault)) {
    std::move(callback).Run(nullptr);
    return;
  }
  // The key file's own derivation can take seconds: on the thread pool.
  ImportV3KeyFile(SecureString(password), json,
                  base::BindOnce(&KeyringServiceCore::OnV3KeyFileImported,
                                 weak_factory_.GetWeakPtr(), account_name, std::move(callback)));
}

void KeyringServiceCore::OnV3KeyFileImported(std::string account_name,
                                         ImportAccountFromJsonCallback callback,
                                         KeyFileResult key) {
  // The refusal itself was logged where it was found.
  if (!key.has_value() || !(*key)->has_private_key()) {
    std::move(callback).Run(nullptr);
    return;
  }
  // This import does not go through the password queue, so the wallet may have been locked while
  // the file was being opened. ImportAccountForKeyring looks for the keyring again and then
  // returns null.
  const SecureByteVector private_key = (*key)->GetPrivateKeyBytes();
  std::move(callback).Run(
      ImportAccountForKeyring(KeyringId::kDefault, account_name, private_key, false));
}

// Stores descriptions of accounts whose keys stay on the device, so neither the password nor an
// unlocked keyring is asked for. An address already stored for the same device is overwritten with
// the new details.
void KeyringServiceCore::AddHardwareAccounts(
    std::vector<mojom::HardwareWalletAccountPtr> info,
    AddHardwareAccountsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<mojom::AccountInfoPtr> added;
  // Has to return early: the selection below takes the first added account, which an empty request
  // does not have.
  if (info.empty()) {
    std::move(callback).Run(std::move(added));
    return;
  }
  {
    // The block ends the update, and with it the report of the pref change, before the service's
    // own observers are told.
    ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
    for (const auto& input : info) {
      base::Value::Dict meta;
      meta.Set(kAccountName, input->name);
      meta.Set(kHardwareVendor, input->hardware_vendor);
      meta.Set(kDerivationPath, input->derivation_path);
      meta.Set(kCoinType, static_cast<int>(input->coin));
      // The device's entry is made for its first account and used again for the others, so several
      // accounts of one device share one dictionary.
      base::Value::Dict& device = EnsureDict(
          GetDictPrefForKeyringUpdate(update, kHardware, input->keyring_id), input->device_id);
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
  // Observers get a clone because the reply below takes the list itself.
  NotifyAccountsAdded(mojo::Clone(added));
  std::move(callback).Run(std::move(added));
}

// Each kind is searched in its own place: hardware accounts by address under every device,
// imported ones by address in their list, derived ones by the key of the rebuilt account id.
// Renaming an imported account also needs its keyring to be held. The reply is false, and nobody
// is notified, when no record matches.
void KeyringServiceCore::SetAccountName(mojom::AccountIdPtr account_id,
                                    const std::string& name,
                                    SetAccountNameCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id || name.empty()) {
    std::move(callback).Run(false);
    return;
  }
  const KeyringId id = account_id->keyring_id;
  bool found = false;
  // Updates are opened only where there is a record to rename, so a
  // missing keyring entry is never made here.
  if (account_id->kind == AccountKind::kHardware && GetDictPrefForKeyring(kHardware, id)) {
    ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
    for (auto [device_id, device] : GetDictPrefForKeyringUpdate(update, kHardware, id)) {
      base::Value::Dict* metas =
          device.is_dict() ? device.GetDict().FindDict(kAccountMetas) : nullptr;
      base::Value::Dict* meta = metas ? metas->FindDict(account_id->address) : nullptr;
      if (meta) {
        meta->Set(kAccountName, name);
        found = true;
        break;
      }
    }
  } else if (account_id->kind == AccountKind::kImported && GetHDKeyring(id) &&
             GetListPrefForKeyring(kImportedAccounts, id)) {
    ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
    for (base::Value& item : GetListPrefForKeyringUpdate(update, kImportedAccounts, id)) {
      const std::string* address =
          item.is_dict() ? item.GetDict().FindString(kAccountAddress) : nullptr;
      if (address && *address == account_id->address) {
        item.GetDict().Set(kAccountName, name);
        found = true;
        break;
      }
    }
  } else if (account_id->kind == AccountKind::kDerived &&
             GetListPrefForKeyring(kAccountMetas, id)) {
    ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
    for (base::Value& item : GetListPrefForKeyringUpdate(update, kAccountMetas, id)) {
      auto account = DerivedAccountInfoFromValue(item);
      // The match is on the account id and not on the address, since index-based accounts are
      // stored without one.
      if (account &&
          MakeAccountIdForDerivedAccount(*account, id)->unique_key == account_id->unique_key) {
        item.GetDict().Set(kAccountName, name);
        found = true;
        break;
      }
    }
  }
  if (found) {
    NotifyAccountsChanged();
  }
  std::move(callback).Run(found);
}

void KeyringServiceCore::RemoveAccount(mojom::AccountIdPtr account_id,
                                   const std::string& password,
                                   RemoveAccountCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Accounts derived from the phrase cannot be removed. Hardware accounts go without a password,
  // as no key is stored for them; imported ones need it.
  if (!account_id || account_id->kind == AccountKind::kDerived) {
    std::move(callback).Run(false);
    return;
  }
  if (account_id->kind == AccountKind::kHardware) {
    bool found = false;
    if (GetDictPrefForKeyring(kHardware, account_id->keyring_id)) {
      ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
      base::Value::Dict* hardware =
          &GetDictPrefForKeyringUpdate(update, kHardware, account_id->keyring_id);
      {
        for (auto [device_id, device] : *hardware) {
          base::Value::Dict* metas =
              device.is_dict() ? device.GetDict().FindDict(kAccountMetas) : nullptr;
          if (metas && metas->Remove(account_id->address)) {
            found = true;
            if (metas->empty()) {
              // The id is copied first because device_id refers to the very entry that is being
              // removed. The loop must be left right afterwards, as the removal invalidates its
              // position.
              hardware->Remove(std::string(device_id));
            }
            break;
          }
        }
      }
    }
    if (found) {
      // The order matters: this drops the account cache, and MaybeFixSelectedAccounts must judge
      // the selections by the new list.
      NotifyAccountsChanged();
      MaybeFixSelectedAccounts();
    }
    std::move(callback).Run(found);
    return;
  }
  // An imported key goes only with the wallet password.
  RunWithPasswordChecked(password, base::BindOnce(&KeyringServiceCore::RemoveImportedAccountIfValid,
                                                  weak_factory_.GetWeakPtr(),
                                                  std::move(account_id), std::move(callback)));
}

void KeyringServiceCore::RemoveImportedAccountIfValid(mojom::AccountIdPtr account_id,
                                                  RemoveAccountCallback callback,
                                                  bool valid) {
  HDKeyring* keyring = GetHDKeyring(account_id->keyring_id);
  // The conditions are tested in turn, so a wrong password touches nothing. The stored record goes
  // only after the keyring has let go of the account, and a locked wallet is refused even with the
  // right password.
  const bool removed = valid && keyring && keyring->RemoveImportedAccount(account_id->address);
  if (removed) {
    RemoveImportedAccountForKeyring(account_id->address, account_id->keyring_id);
    NotifyAccountsChanged();
    MaybeFixSelectedAccounts();
  }
  std::move(callback).Run(removed);
}

void KeyringServiceCore::EncodePrivateKeyForExport(mojom::AccountIdPtr account_id,
                                               const std::string& password,
                                               EncodePrivateKeyForExportCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account_id) {
    std::move(callback).Run("");
    return;
  }
  RunWithPasswordChecked(password, base::BindOnce(&KeyringServiceCore::ExportPrivateKeyIfValid,
                                                  weak_factory_.GetWeakPtr(),
                                                  std::move(account_id), std::move(callback)));
}

void KeyringServiceCore::ExportPrivateKeyIfValid(mojom::AccountIdPtr account_id,
                                             EncodePrivateKeyForExportCallback callback,
                                             bool valid) {
  HDKeyring* keyring = GetHDKeyring(account_id->keyring_id);
  std::string exported;
  // The right password is not enough: the key comes from the keyring in memory, so the wallet must
  // be unlocked as well. All failures look the same to the caller.
  if (valid && keyring) {
    exported = std::string(keyring->EncodePrivateKeyForExport(account_id->address).view());
  }
  std::move(callback).Run(exported);
}

mojom::AllAccountsInfoPtr KeyringServiceCore::GetAllAccountsSync() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto all = mojom::AllAccountsInfo::New();
  // The accounts are cloned so that the cache keeps its own. The wallet's selection is missing
  // only when there are no accounts, whereas a dapp selection that matches nothing is passed on as
  // null.
  all->accounts = mojo::Clone(GetAllAccountInfos());
  all->selected_account = GetSelectedWalletAccount().value_or(nullptr);
  all->eth_dapp_selected_account = GetSelectedDappAccount(CoinType::kEth).value_or(nullptr);
  all->sol_dapp_selected_account = GetSelectedDappAccount(CoinType::kSol).value_or(nullptr);
  return all;
}

void KeyringServiceCore::GetAllAccounts(GetAllAccountsCallback callback) {
  std::move(callback).Run(GetAllAccountsSync());
}

// ---------------------------------------------------------------------------
// Selection.

std::optional<mojom::AccountInfoPtr> KeyringServiceCore::GetSelectedWalletAccount() {
  const auto& all = GetAllAccountInfos();
  if (all.empty()) {
    return std::nullopt;
  }
  // A stored key that no longer matches an account gives the first account of the list. The pref
  // is not corrected here; that is done by MaybeFixSelectedAccounts.
  const std::string& key = profile_prefs_->GetString(prefs::kZelkoWalletSelectedWalletAccount);
  for (const auto& account : all) {
    if (account->account_id->unique_key == key) {
      return account.Clone();
    }
  }
  return all.front().Clone();
}

// Has no fallback, unlike the wallet selection: a dapp sees an account only if one is stored as
// selected and still exists. Coins other than Ethereum and Solana have no such selection.
std::optional<mojom::AccountInfoPtr> KeyringServiceCore::GetSelectedDappAccount(CoinType coin) {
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

// Sets the wallet's selection and, for Ethereum and Solana, that coin's dapp selection too.
// Selecting a Filecoin or Bitcoin account leaves both dapp selections alone. The dapp part runs
// even if the wallet selection was already this account, since the two can differ.
void KeyringServiceCore::SetSelectedAccountInternal(const mojom::AccountInfo& account) {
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

// Tells whether the stored value changed, which is what decides if observers are notified. Callers
// must pass Ethereum or Solana, because every coin but Ethereum is written to the Solana pref.
bool KeyringServiceCore::SetSelectedDappAccountInPrefs(CoinType coin, const std::string& key) {
  const char* pref = coin == CoinType::kEth ? prefs::kZelkoWalletSelectedEthDappAccount
                                            : prefs::kZelkoWalletSelectedSolDappAccount;
  if (profile_prefs_->GetString(pref) == key) {
    return false;
  }
  profile_prefs_->SetString(pref, key);
  return true;
}

// A null account clears the selection, and observers then receive a null account. Each observer
// gets a clone of its own.
void KeyringServiceCore::SetSelectedDappAccountInternal(CoinType coin,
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

// Looks the id up among the stored accounts first and compares it in full, so an id that matches
// none changes no selection.
bool KeyringServiceCore::SetSelectedAccountSync(const mojom::AccountId& account_id) {
  for (const auto& account : GetAccountInfosForKeyring(account_id.keyring_id)) {
    if (account->account_id->Equals(account_id)) {
      SetSelectedAccountInternal(*account);
      return true;
    }
  }
  return false;
}

void KeyringServiceCore::SetSelectedAccount(mojom::AccountIdPtr account_id,
                                        SetSelectedAccountCallback callback) {
  std::move(callback).Run(account_id && SetSelectedAccountSync(*account_id));
}

// Run after an account was removed. With no accounts left it does nothing and leaves the stored
// selections as they are.
void KeyringServiceCore::MaybeFixSelectedAccounts() {
  const auto& all = GetAllAccountInfos();
  if (all.empty()) {
    return;
  }
  // The list it searches is the account cache itself, so nothing in this method may drop that
  // cache while the checks go on.
  auto known = [&](const std::string& key) {
    return std::any_of(all.begin(), all.end(), [&](const mojom::AccountInfoPtr& account) {
      return account->account_id->unique_key == key;
    });
  };
  if (!known(profile_prefs_->GetString(prefs::kZelkoWalletSelectedWalletAccount))) {
    // The wallet falls back to the first account. If that is an Ethereum one, this call also makes
    // it the dapp selection, and the Ethereum test below then finds a known account.
    SetSelectedAccountInternal(*all.front().Clone());
  }
  if (!known(profile_prefs_->GetString(prefs::kZelkoWalletSelectedEthDappAccount))) {
    // A dapp selection that is gone is cleared and not moved to another account, so a site is not
    // switched to an account that nobody chose for it.
    SetSelectedDappAccountInternal(CoinType::kEth, nullptr);
  }
  if (!known(profile_prefs_->GetString(prefs::kZelkoWalletSelectedSolDappAccount))) {
    SetSelectedDappAccountInternal(CoinType::kSol, nullptr);
  }
}

// ---------------------------------------------------------------------------
// Signing.

base::expected<std::vector<uint8_t>, std::string> KeyringServiceCore::SignMessageByDefaultKeyring(
    const mojom::AccountId& account_id,
    std::span<const uint8_t> message,
    bool is_eip712) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  // The id is tested as well as the keyring, so an account of another keyring is refused even if
  // its address were found here.
  if (!keyring || account_id.keyring_id != KeyringId::kDefault) {
    return base::unexpected(GetWalletErrorMessage(kWalletKeyringUnavailableMessageId));
  }
  // With is_eip712 the message is passed on as a digest that was already computed; otherwise it is
  // signed as a personal message.
  auto signature = keyring->SignMessage(account_id.address, message, Uint256(),
                                        is_eip712 ? EthMessageKind::kEip712Digest
                                                  : EthMessageKind::kPersonal);
  // An empty signature counts as a failure too, so a caller that gets a value has real bytes. The
  // error text names the address that could not sign.
  if (!signature || signature->empty()) {
    return base::unexpected(
        GetWalletErrorMessage(kWalletSigningFailedMessageId, account_id.address));
  }
  return std::move(*signature);
}

std::optional<std::string> KeyringServiceCore::GetEncryptionPublicKeyByDefaultKeyring(
    const mojom::AccountId& account_id) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  const EthAddress address = EthAddress::FromHex(account_id.address);
  if (!keyring || address.IsEmpty()) {
    return std::nullopt;
  }
  // The address is parsed and written out again in checksum form, so the spelling the caller used
  // does not matter for the lookup.
  return keyring->GetEncryptionPublicKey(address.ToChecksumAddress());
}

std::optional<std::vector<uint8_t>> KeyringServiceCore::DecryptCipherByDefaultKeyring(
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

bool KeyringServiceCore::SignTransactionByDefaultKeyring(const mojom::AccountId& account_id,
                                                     EthTransaction* tx,
                                                     const Uint256& chain_id) {
  auto* keyring = static_cast<EthereumKeyring*>(GetHDKeyring(KeyringId::kDefault));
  // Refuses a null transaction, a locked keyring and an account of another keyring alike, before
  // the keyring sees any of them.
  if (!keyring || !tx || account_id.keyring_id != KeyringId::kDefault) {
    return false;
  }
  return keyring->SignTransaction(account_id.address, tx, chain_id);
}

std::optional<std::string> KeyringServiceCore::SignTransactionByFilecoinKeyring(
    const mojom::AccountId& account_id,
    const FilTransaction* tx) {
  // This test is what makes the cast below valid: only the two Filecoin ids map to a Filecoin
  // keyring. The main and test networks have separate keyrings, so the id also picks the right
  // one.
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

std::vector<uint8_t> KeyringServiceCore::SignMessageBySolanaKeyring(
    const mojom::AccountId& account_id,
    std::span<const uint8_t> message) {
  auto* keyring = static_cast<SolanaKeyring*>(GetHDKeyring(KeyringId::kSolana));
  if (!keyring || account_id.keyring_id != KeyringId::kSolana) {
    return {};
  }
  // The key belongs to the keyring and is only borrowed for this call. An unknown address gives
  // null, which becomes an empty signature.
  HDKeyEd25519* key = keyring->GetHDKeyFromAddress(account_id.address);
  return key ? key->Sign(message) : std::vector<uint8_t>();
}

// Gives the address at an index whether or not an account with that index was added, which is what
// a search for used accounts needs. Locked and underivable both give nullopt.
std::optional<std::string> KeyringServiceCore::GetDiscoveryAddress(KeyringId keyring_id,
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

// Tests that an account id really names a derived Bitcoin account before casting the keyring. The
// Bitcoin methods below go through it, so they share one rule, and null covers a wrong id as well
// as a locked keyring.
BitcoinKeyring* KeyringServiceCore::BitcoinKeyringFor(const mojom::AccountId& account_id) const {
  if (account_id.coin != CoinType::kBtc || !IsBitcoinKeyring(account_id.keyring_id) ||
      account_id.kind != AccountKind::kDerived) {
    return nullptr;
  }
  return static_cast<BitcoinKeyring*>(GetHDKeyring(account_id.keyring_id));
}

// The same gate for Zcash ids; the coin, the keyring and the kind must all agree before the cast.
ZCashKeyring* KeyringServiceCore::ZCashKeyringFor(const mojom::AccountId& account_id) const {
  if (account_id.coin != CoinType::kZec || !IsZCashKeyring(account_id.keyring_id) ||
      account_id.kind != AccountKind::kDerived) {
    return nullptr;
  }
  return static_cast<ZCashKeyring*>(GetHDKeyring(account_id.keyring_id));
}

// Returns the next receive index, then the next change index. Indexes never stored read as 0, the
// first address, while an account that is not stored gives nullopt. Both Bitcoin and Zcash
// accounts keep them in the same fields.
std::optional<std::pair<uint32_t, uint32_t>> KeyringServiceCore::GetNextIndexes(
    const mojom::AccountId& account_id) const {
  for (const DerivedAccountInfo& account : GetDerivedAccountsForKeyring(account_id.keyring_id)) {
    if (account.account_index == account_id.account_index) {
      return std::pair(account.bitcoin_next_receive_address_index.value_or(0),
                       account.bitcoin_next_change_address_index.value_or(0));
    }
  }
  return std::nullopt;
}

std::optional<mojom::BitcoinAccountInfoPtr> KeyringServiceCore::GetBitcoinAccountInfo(
    const mojom::AccountId& account_id) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  auto next = keyring ? GetNextIndexes(account_id) : std::nullopt;
  if (!next) {
    return std::nullopt;
  }
  // The first number of a key id is 0 for the receive chain and 1 for the change chain. With next
  // indexes 3 and 1, the two ids are (0, 3) and (1, 1).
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

std::optional<std::vector<mojom::BitcoinAddressPtr>> KeyringServiceCore::GetBitcoinAddresses(
    const mojom::AccountId& account_id) {
  auto info = GetBitcoinAccountInfo(account_id);
  if (!info) {
    return std::nullopt;
  }
  // Cannot be null here: the account information above was obtained through the same lookup.
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  std::vector<mojom::BitcoinAddressPtr> addresses;
  // Receive addresses up to and including the next one, then change ones.
  for (const auto* next : {&(*info)->next_receive_address, &(*info)->next_change_address}) {
    // The end is included, so a next receive index of 2 and a next change index of 0 give four
    // addresses: receive 0, 1 and 2, then change 0. One address that cannot be derived discards
    // the whole list, so a caller does not take a partial list for a complete one.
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

// The key id is used as given and not compared with the next indexes, so addresses beyond them can
// be asked for too.
std::optional<mojom::BitcoinAddressPtr> KeyringServiceCore::GetBitcoinAddress(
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

std::optional<std::vector<uint8_t>> KeyringServiceCore::GetBitcoinPubkey(
    const mojom::AccountId& account_id,
    const mojom::BitcoinKeyIdPtr& key_id) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  auto key = keyring && key_id ? keyring->DeriveKey(account_id.account_index, *key_id) : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->GetPublicKeyBytes();
}

std::optional<std::vector<uint8_t>> KeyringServiceCore::SignMessageByBitcoinKeyring(
    const mojom::AccountId& account_id,
    const mojom::BitcoinKeyIdPtr& key_id,
    std::span<const uint8_t> digest) {
  BitcoinKeyring* keyring = BitcoinKeyringFor(account_id);
  // The digest must already be 32 bytes long, as nothing is hashed here. The key is derived anew
  // for the call from the account's index and the key id.
  auto key = keyring && key_id && digest.size() == 32
                 ? keyring->DeriveKey(account_id.account_index, *key_id)
                 : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->SignDer(digest);
}

// Other account ids are ignored without a reply, so the shared UpdateNextUnusedAddress sees only
// derived accounts of the right coin.
void KeyringServiceCore::UpdateNextUnusedAddressForBitcoinAccount(
    const mojom::AccountId& account_id,
    std::optional<uint32_t> next_receive,
    std::optional<uint32_t> next_change) {
  if (account_id.coin == CoinType::kBtc && IsBitcoinKeyring(account_id.keyring_id) &&
      account_id.kind == AccountKind::kDerived) {
    UpdateNextUnusedAddress(account_id, next_receive, next_change);
  }
}

std::optional<mojom::ZCashAccountInfoPtr> KeyringServiceCore::GetZCashAccountInfo(
    const mojom::AccountId& account_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto next = keyring ? GetNextIndexes(account_id) : std::nullopt;
  if (!next) {
    return std::nullopt;
  }
  // A Zcash key id names the account itself as its first part, followed by the chain and the
  // index, whereas a Bitcoin key id leaves the account to a separate argument.
  auto receive =
      keyring->GetAddress(mojom::ZCashKeyId(account_id.account_index, 0, next->first));
  auto change =
      keyring->GetAddress(mojom::ZCashKeyId(account_id.account_index, 1, next->second));
  if (!receive || !change) {
    return std::nullopt;
  }
  return mojom::ZCashAccountInfo::New(std::move(receive), std::move(change));
}

std::optional<std::vector<mojom::ZCashAddressPtr>> KeyringServiceCore::GetZCashAddressMap(
    const mojom::AccountId& account_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto next = keyring ? GetNextIndexes(account_id) : std::nullopt;
  if (!next) {
    return std::nullopt;
  }
  // Unlike the Bitcoin list, the next unused addresses are not listed.
  std::vector<mojom::ZCashAddressPtr> addresses;
  // The end is left out: next indexes 2 and 1 give (0, 0), (0, 1) and (1, 0), and an account with
  // both at 0 gives an empty list, which is a valid answer and differs from nullopt.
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

std::optional<mojom::ZCashAddressPtr> KeyringServiceCore::GetZCashAddress(
    const mojom::AccountId& account_id,
    const mojom::ZCashKeyId& key_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  // The account appears in both arguments, and the two must agree; otherwise the address returned
  // would belong to an account other than the one asked about.
  if (!keyring || key_id.account != account_id.account_index) {
    return std::nullopt;
  }
  auto address = keyring->GetAddress(key_id);
  if (!address) {
    return std::nullopt;
  }
  return address;
}

std::optional<std::vector<uint8_t>> KeyringServiceCore::GetZCashPubKey(
    const mojom::AccountId& account_id,
    const mojom::ZCashKeyIdPtr& key_id) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  auto key = keyring && key_id ? keyring->DeriveKey(*key_id) : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->GetPublicKeyBytes();
}

std::optional<std::vector<uint8_t>> KeyringServiceCore::SignMessageByZCashKeyring(
    const mojom::AccountId& account_id,
    const mojom::ZCashKeyIdPtr& key_id,
    std::span<const uint8_t> digest) {
  ZCashKeyring* keyring = ZCashKeyringFor(account_id);
  // As for Bitcoin, exactly 32 bytes of digest are expected, and a null key id or a locked keyring
  // gives no signature.
  auto key = keyring && key_id && digest.size() == 32 ? keyring->DeriveKey(*key_id) : nullptr;
  if (!key) {
    return std::nullopt;
  }
  return key->SignDer(digest);
}

void KeyringServiceCore::UpdateNextUnusedAddressForZCashAccount(
    const mojom::AccountId& account_id,
    std::optional<uint32_t> next_receive,
    std::optional<uint32_t> next_change) {
  if (account_id.coin == CoinType::kZec && IsZCashKeyring(account_id.keyring_id) &&
      account_id.kind == AccountKind::kDerived) {
    UpdateNextUnusedAddress(account_id, next_receive, next_change);
  }
}

// Moves the stored next indexes of one account, for Bitcoin and Zcash alike, under the same two
// paths. Nothing is opened or written if both indexes are unset or the keyring has no account
// list.
void KeyringServiceCore::UpdateNextUnusedAddress(const mojom::AccountId& account_id,
                                             std::optional<uint32_t> next_receive,
                                             std::optional<uint32_t> next_change) {
  if (!next_receive && !next_change) {
    return;
  }
  bool updated = false;
  if (GetListPrefForKeyring(kAccountMetas, account_id.keyring_id)) {
    ScopedDictPrefUpdate update(profile_prefs_, GetKeyringsPrefName());
    for (base::Value& item :
         GetListPrefForKeyringUpdate(update, kAccountMetas, account_id.keyring_id)) {
      // Records that cannot be read are stepped over and left untouched. The comparison is on the
      // full account id, so a record must match in more than its index.
      auto account = DerivedAccountInfoFromValue(item);
      if (!account ||
          !MakeAccountIdForDerivedAccount(*account, account_id.keyring_id)->Equals(account_id)) {
        continue;
      }
      // Only a moved index is a change: observers redraw on every
      // notification, and a wallet page runs discovery on every redraw.
      for (const auto& [path, index] :
           {std::pair{kBitcoinNextReceive, next_receive}, std::pair{kBitcoinNextChange, next_change}}) {
        // An unset index means that the caller has no news for that chain, and its stored value
        // stays.
        if (!index) {
          continue;
        }
        const std::string value = base::NumberToString(*index);
        const std::string* stored = item.GetDict().FindStringByDottedPath(path);
        // Compared as text, in the form it is stored: with "3" stored, 3 changes nothing while 4
        // is written. A lower index is written too, as the test is for a difference and not for
        // progress. A missing value counts as changed.
        if (!stored || *stored != value) {
          item.GetDict().SetByDottedPath(path, value);
          updated = true;
        }
      }
      break;
    }
  }
  // Sent after the pref update has closed, and once even if both indexes moved.
  if (updated) {
    NotifyAccountsChanged();
  }
}

// Takes the account index as a plain number, so addresses of accounts that were not added yet can
// be looked at during discovery. The id is tested before the cast, because any keyring could have
// been asked for.
std::optional<std::string> KeyringServiceCore::GetBitcoinDiscoveryAddress(
    KeyringId keyring_id,
    uint32_t account_index,
    const mojom::BitcoinKeyId& key_id) {
  HDKeyring* keyring = GetHDKeyring(keyring_id);
  if (!keyring || !IsBitcoinKeyring(keyring_id)) {
    return std::nullopt;
  }
  return static_cast<BitcoinKeyring*>(keyring)->GetAddress(account_index, key_id);
}

}  // namespace talvex_wallet
