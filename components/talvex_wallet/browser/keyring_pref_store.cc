/*
 * Reads and writes keyring entries in two preference layouts and picks one on each call by asking
 * for the signed-in e-mail. Signed out, an entry sits directly under its keyring id; signed in,
 * the path is e-mail, then seed phrase id, then keyring id, so the phrase id has to be set before
 * signed-in access. Single values go through SetValue() and RemoveValue(), which act on both
 * layouts while signed in; Update and KeyringIn() touch the active one alone. Lookups return
 * pointers into the stored dictionaries, so don't hold them across a write. A one-time migration
 * copies old account records into the signed-in layout.
 */
#include "components/talvex_wallet/browser/keyring_pref_store.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/base64.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/hd_keyring.h"
#include "components/talvex_wallet/browser/keyring_pref_keys.h"
#include "components/talvex_wallet/browser/keyring_service_core.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {

using zelko_wallet::mojom::KeyringId;

using namespace keyring_pref_keys;

namespace {

// The keyrings MigrateLegacyAccountMetas() visits, on both the legacy and the account side; an id
// missing here is not migrated.
constexpr KeyringId kAllKeyrings[] = {
    KeyringId::kDefault,          KeyringId::kSolana,       KeyringId::kFilecoin,
    KeyringId::kFilecoinTestnet,  KeyringId::kBitcoin84,    KeyringId::kBitcoin84Testnet,
    KeyringId::kZCashMainnet,     KeyringId::kZCashTestnet};

// With `create` set the result is never null, which callers rely on when they dereference it
// directly. FindDict() also gives null for a value of another type, so such a value is replaced by
// an empty dictionary. Without `create` nothing changes and null means missing or not a
// dictionary.
base::Value::Dict* FindOrMakeDict(base::Value::Dict& parent, std::string_view key, bool create) {
  base::Value::Dict* dict = parent.FindDict(key);
  if (!dict && create) {
    dict = &parent.Set(key, base::Value::Dict())->GetDict();
  }
  return dict;
}

// An empty text counts as absent rather than as zero bytes, so a caller holding a result knows
// something was stored.
std::optional<std::vector<uint8_t>> DecodeStoredBytes(const base::Value* value) {
  if (!value || !value->is_string() || value->GetString().empty()) {
    return std::nullopt;
  }
  return base::Base64Decode(value->GetString());
}

// An unsigned 32-bit decimal: digits with one optional leading '+'.
std::optional<uint32_t> ParseAccountIndex(std::string_view text) {
  // Just one sign is dropped: "+7" gives 7, while "++7" still has a '+' left and fails the digit
  // check, as does "-7".
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return base::IsAsciiDigit(c); })) {
    return std::nullopt;
  }
  unsigned value = 0;
  // All digits can still be too large: "4294967295" parses, "4294967296" overflows and is refused.
  if (!base::StringToUint(text, &value)) {
    return std::nullopt;
  }
  return value;
}

// The path-keyed account records of older profiles as the list form.
base::Value::List ConvertPathKeyedMetas(const base::Value::Dict& metas, KeyringId id) {
  // The trailing slash keeps a longer path component that merely begins like the root from
  // matching.
  const std::string root = GetRootPath(id) + "/";
  // Ordered by number, not by path text, in which "10" would come before "2"; the list built below
  // inherits this order.
  std::map<uint32_t, base::Value::Dict> by_index;
  for (const auto [path, meta] : metas) {
    std::optional<uint32_t> index;
    if (std::string_view rest(path); rest.starts_with(root)) {
      rest.remove_prefix(root.size());
      // Solana paths end in a hardened account and change: "<n>'/0'".
      if (id == KeyringId::kSolana) {
        // The suffix is four characters, so "3'/0'" leaves "3". Any other ending becomes an empty
        // view, which ParseAccountIndex() refuses, and the record is skipped below.
        rest = rest.ends_with("'/0'") ? rest.substr(0, rest.size() - 4) : std::string_view();
      }
      index = ParseAccountIndex(rest);
    }
    // One unusable record is dropped and the rest still convert. The log names the keyring but not
    // the path.
    if (!index || !meta.is_dict()) {
      LOG(ERROR) << "MigrateLegacyAccountMetas: unexpected account record under "
                 << KeyringIdToString(id);
      continue;
    }
    base::Value::Dict copy = meta.GetDict().Clone();
    // The path was the record's key and is lost in a list, so the index moves into the record
    // itself, as decimal text.
    copy.Set(kAccountIndex, base::NumberToString(*index));
    // Paths ending in "1" and "+1" yield the same index; the one visited later replaces the
    // earlier.
    by_index[*index] = std::move(copy);
  }
  base::Value::List list;
  for (auto& [index, meta] : by_index) {
    list.Append(std::move(meta));
  }
  return list;
}

}  // namespace

KeyringPrefStore::KeyringPrefStore(PrefService* prefs, SignedInEmailGetter signed_in_email)
    : prefs_(prefs), signed_in_email_(std::move(signed_in_email)) {}

KeyringPrefStore::~KeyringPrefStore() = default;

// A null getter means nobody is ever signed in, which keeps the store on the legacy layout.
std::optional<std::string> KeyringPrefStore::SignedInEmail() const {
  return signed_in_email_ ? signed_in_email_.Run() : std::nullopt;
}

const char* KeyringPrefStore::ActivePrefName() const {
  return SignedInEmail() ? prefs::kTalvexWalletKeyrings : prefs::kZelkoWalletKeyrings;
}

const base::Value::Dict* KeyringPrefStore::GetKeyring(KeyringId id) const {
  const std::string key = KeyringIdToString(id);
  if (std::optional<std::string> email = SignedInEmail()) {
    const base::Value::Dict* account = prefs_->GetDict(prefs::kTalvexWalletKeyrings).FindDict(*email);
    const base::Value::Dict* phrase = account ? account->FindDict(seed_phrase_id_) : nullptr;
    return phrase ? phrase->FindDict(key) : nullptr;
  }
  return prefs_->GetDict(prefs::kZelkoWalletKeyrings).FindDict(key);
}

const base::Value* KeyringPrefStore::GetValue(std::string_view key, KeyringId id) const {
  const base::Value::Dict* entry = GetKeyring(id);
  return entry ? entry->Find(key) : nullptr;
}

std::optional<std::vector<uint8_t>> KeyringPrefStore::GetBytes(std::string_view key,
                                                               KeyringId id) const {
  return DecodeStoredBytes(GetValue(key, id));
}

void KeyringPrefStore::SetValue(std::string_view key, base::Value value, KeyringId id) {
  const std::string keyring = KeyringIdToString(id);
  ScopedDictPrefUpdate legacy(prefs_, prefs::kZelkoWalletKeyrings);
  // Cloned because `value` may still be needed, and is moved, for the account layout below.
  FindOrMakeDict(*legacy, keyring, true)->Set(key, value.Clone());
  if (std::optional<std::string> email = SignedInEmail()) {
    ScopedDictPrefUpdate accounts(prefs_, prefs::kTalvexWalletKeyrings);
    base::Value::Dict* account = FindOrMakeDict(*accounts, *email, true);
    base::Value::Dict* phrase = FindOrMakeDict(*account, seed_phrase_id_, true);
    FindOrMakeDict(*phrase, keyring, true)->Set(key, std::move(value));
  }
  // The legacy update is stored last, after the account layout's.
}

void KeyringPrefStore::SetBytes(std::string_view key,
                                std::span<const uint8_t> bytes,
                                KeyringId id) {
  SetValue(key, base::Value(base::Base64Encode(bytes)), id);
}

void KeyringPrefStore::RemoveValue(std::string_view key, KeyringId id) {
  const std::string keyring = KeyringIdToString(id);
  const base::Value::Dict* entry = prefs_->GetDict(prefs::kZelkoWalletKeyrings).FindDict(keyring);
  // Looked up before an update is opened, because touching an update announces a change to
  // observers even when nothing was removed.
  if (entry && entry->Find(key)) {
    ScopedDictPrefUpdate legacy(prefs_, prefs::kZelkoWalletKeyrings);
    legacy->FindDict(keyring)->Remove(key);
  }
  // While signed in GetValue() reads the account layout, so a hit proves every level exists and
  // KeyringIn() makes nothing new.
  if (SignedInEmail() && GetValue(key, id)) {
    ScopedDictPrefUpdate accounts(prefs_, prefs::kTalvexWalletKeyrings);
    KeyringIn(*accounts, id).Remove(key);
  }
}

// `root` has to belong to the preference that matches the sign-in state at this moment, as the
// e-mail is asked for again here. An Update avoids that dependency by keeping the e-mail it
// started with.
base::Value::Dict& KeyringPrefStore::KeyringIn(base::Value::Dict& root, KeyringId id) const {
  base::Value::Dict* scope = &root;
  if (std::optional<std::string> email = SignedInEmail()) {
    scope = FindOrMakeDict(*FindOrMakeDict(root, *email, true), seed_phrase_id_, true);
  }
  return *FindOrMakeDict(*scope, KeyringIdToString(id), true);
}

void KeyringPrefStore::ClearSignedInKeyrings() {
  std::optional<std::string> email = SignedInEmail();
  if (!email) {
    return;
  }
  const base::Value::Dict* account =
      prefs_->GetDict(prefs::kTalvexWalletKeyrings).FindDict(*email);
  if (!account || !account->Find(seed_phrase_id_)) {
    return;
  }
  // Only the account layout is changed; values SetValue() mirrored into the legacy layout remain
  // there.
  ScopedDictPrefUpdate accounts(prefs_, prefs::kTalvexWalletKeyrings);
  accounts->FindDict(*email)->Remove(seed_phrase_id_);
}

// The e-mail is read once and fixed, so the preference opened and the scope searched agree even if
// the account changes while the update is open. `email_` must stay declared before `update_`,
// whose initializer reads it.
KeyringPrefStore::Update::Update(KeyringPrefStore& store)
    : store_(&store), email_(store.SignedInEmail()),
      update_(store.prefs_, email_ ? prefs::kTalvexWalletKeyrings : prefs::kZelkoWalletKeyrings) {}

KeyringPrefStore::Update::~Update() = default;

// Null is possible only without `create`, which is why Keyring() dereferences the result and
// FindKeyring() checks it.
base::Value::Dict* KeyringPrefStore::Update::Scope(bool create) {
  if (!email_) {
    return &*update_;
  }
  base::Value::Dict* account = FindOrMakeDict(*update_, *email_, create);
  return account ? FindOrMakeDict(*account, store_->seed_phrase_id_, create) : nullptr;
}

base::Value::Dict& KeyringPrefStore::Update::Keyring(KeyringId id) {
  return *FindOrMakeDict(*Scope(true), KeyringIdToString(id), true);
}

base::Value::Dict* KeyringPrefStore::Update::FindKeyring(KeyringId id) {
  base::Value::Dict* scope = Scope(false);
  return scope ? scope->FindDict(KeyringIdToString(id)) : nullptr;
}

// The e-mail comes from the caller, not from the sign-in state, so an account's auth entry is
// reachable while nobody is signed in.
const base::Value* KeyringPrefStore::GetAuthInfo(std::string_view key,
                                                 std::string_view email) const {
  const base::Value::Dict* account = prefs_->GetDict(prefs::kTalvexWalletKeyrings).FindDict(email);
  const base::Value::Dict* auth = account ? account->FindDict(kAuthInfo) : nullptr;
  return auth ? auth->Find(key) : nullptr;
}

std::optional<std::vector<uint8_t>> KeyringPrefStore::GetAuthInfoBytes(
    std::string_view key,
    std::string_view email) const {
  return DecodeStoredBytes(GetAuthInfo(key, email));
}

void KeyringPrefStore::SetAuthInfo(std::string_view key,
                                   base::Value value,
                                   std::string_view email) {
  ScopedDictPrefUpdate accounts(prefs_, prefs::kTalvexWalletKeyrings);
  base::Value::Dict* account = FindOrMakeDict(*accounts, email, true);
  FindOrMakeDict(*account, kAuthInfo, true)->Set(key, std::move(value));
}

void KeyringPrefStore::SetAuthInfoBytes(std::string_view key,
                                        std::span<const uint8_t> bytes,
                                        std::string_view email) {
  SetAuthInfo(key, base::Value(base::Base64Encode(bytes)), email);
}

bool KeyringPrefStore::RemoveAccountEntry(std::string_view email) {
  if (!prefs_->GetDict(prefs::kTalvexWalletKeyrings).Find(email)) {
    return false;
  }
  ScopedDictPrefUpdate accounts(prefs_, prefs::kTalvexWalletKeyrings);
  // Takes the auth entry and the keyrings of every seed phrase under this e-mail with it.
  return accounts->Remove(email);
}

// static
void KeyringPrefStore::MigrateLegacyAccountMetas(PrefService* prefs) {
  if (prefs->GetBoolean(prefs::kTalvexWalletAccountMetasMigrated)) {
    return;
  }
  struct Legacy {
    std::string sealed_mnemonic;
    std::optional<base::Value::Dict> path_keyed_metas;
  };
  std::map<KeyringId, Legacy> legacy;
  const base::Value::Dict& legacy_keyrings = prefs->GetDict(prefs::kZelkoWalletKeyrings);
  for (KeyringId id : kAllKeyrings) {
    const base::Value::Dict* entry = legacy_keyrings.FindDict(KeyringIdToString(id));
    const std::string* sealed = entry ? entry->FindString(kEncryptedMnemonic) : nullptr;
    if (!sealed) {
      continue;
    }
    Legacy& record = legacy[id];
    // Phrases are matched later by this sealed text, without the password. SetValue() writes
    // identical text to both layouts, so mirrored keyrings match; the same phrase sealed
    // separately under a fresh nonce does not.
    record.sealed_mnemonic = *sealed;
    if (const base::Value::Dict* metas = entry->FindDict(kAccountMetas)) {
      record.path_keyed_metas = metas->Clone();
    }
  }
  {
    // The block ends the update before the flag below is set, so the converted records are written
    // to the preference first.
    ScopedDictPrefUpdate accounts(prefs, prefs::kTalvexWalletKeyrings);
    for (auto [email, account] : *accounts) {
      if (!account.is_dict()) {
        continue;
      }
      // The auth entry sits at this level too; lacking keyring entries with a sealed phrase, it
      // falls out at the check below.
      for (auto [phrase_id, phrase] : account.GetDict()) {
        if (!phrase.is_dict()) {
          continue;
        }
        for (KeyringId id : kAllKeyrings) {
          base::Value::Dict* entry = phrase.GetDict().FindDict(KeyringIdToString(id));
          auto found = legacy.find(id);
          const std::string* sealed = entry ? entry->FindString(kEncryptedMnemonic) : nullptr;
          if (!sealed || found == legacy.end() || *sealed != found->second.sealed_mnemonic ||
              entry->FindDict(kAccountMetas) || !found->second.path_keyed_metas) {
            continue;
          }
          entry->Set(kAccountMetas, ConvertPathKeyedMetas(*found->second.path_keyed_metas, id));
        }
      }
    }
  }
  // Set even when nothing matched or some records were skipped, so later calls return at the top.
  prefs->SetBoolean(prefs::kTalvexWalletAccountMetasMigrated, true);
}

}  // namespace talvex_wallet
