/*
 * Checks where keyring values land in the two preference layouts: the flat one used while signed
 * out, and the one nested by account email and seed-phrase id used while signed in. The fixture
 * holds in-memory prefs and an optional email, and a test signs in or switches account by
 * assigning that email between calls on one store. Results are read back through the store and
 * from the raw dictionaries, so a write that reaches the wrong layout shows up. The last test runs
 * the static migration over hand-written JSON instead.
 */
#include "components/talvex_wallet/browser/keyring_pref_store.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using zelko_wallet::mojom::KeyringId;

class KeyringPrefStoreTest : public testing::Test {
 protected:
  void SetUp() override { RegisterKeyringServiceProfilePrefs(prefs_.registry()); }

  // The callback holds a pointer to email_ and reads it at the time of the call, so assigning
  // email_ redirects a store that already exists. The returned store points into the fixture and
  // must not outlive it.
  KeyringPrefStore MakeStore() {
    return KeyringPrefStore(&prefs_, base::BindRepeating(
                                         [](const std::optional<std::string>* email) {
                                           return *email;
                                         },
                                         &email_));
  }
  const base::Value::Dict& Legacy() { return prefs_.GetDict(prefs::kZelkoWalletKeyrings); }
  const base::Value::Dict& Accounts() { return prefs_.GetDict(prefs::kTalvexWalletKeyrings); }

  TestingPrefServiceSimple prefs_;
  std::optional<std::string> email_;
};

TEST_F(KeyringPrefStoreTest, SignedOutUsesOnlyTheLegacyLayout) {
  KeyringPrefStore store = MakeStore();
  EXPECT_STREQ(store.ActivePrefName(), "zelko.wallet.keyrings");
  store.SetValue("backup_complete", base::Value(true), KeyringId::kDefault);
  {
    // The update sits in its own block so that it is destroyed, and its changes are finished,
    // before the dictionaries are read below.
    KeyringPrefStore::Update update(store);
    update.Keyring(KeyringId::kSolana).Set("account_metas", base::Value::List());
    // Looking a keyring up does not create it: Solana was made by Keyring() just above, Filecoin
    // was not asked for that way and stays null.
    EXPECT_FALSE(update.FindKeyring(KeyringId::kFilecoin));
  }
  EXPECT_TRUE(Legacy().FindDict("default")->FindBool("backup_complete").value());
  EXPECT_TRUE(Legacy().FindDict("solana")->FindList("account_metas"));
  EXPECT_TRUE(Accounts().empty());
  EXPECT_TRUE(store.GetValue("backup_complete", KeyringId::kDefault)->GetBool());
}

TEST_F(KeyringPrefStoreTest, SignedInScopesByAccountAndSeedPhrase) {
  KeyringPrefStore store = MakeStore();
  // Written while email_ is still empty, so it goes to the legacy layout and gives the lookup
  // after sign-in something it must not find.
  store.SetValue("legacy_zelko_wallet", base::Value(false), KeyringId::kDefault);
  email_ = "a@example.test";
  EXPECT_STREQ(store.ActivePrefName(), "talvex.wallet.keyrings");
  // A value only in the legacy layout is not the account's.
  EXPECT_FALSE(store.GetValue("legacy_zelko_wallet", KeyringId::kDefault));

  // An empty seed-phrase id is a key like any other.
  store.SetBytes("password_encryptor_salt", std::vector<uint8_t>(32, 7), KeyringId::kDefault);
  // The path is email, then seed-phrase id, then keyring name. No id has been set yet, so the
  // middle key is the empty string.
  const base::Value::Dict* scoped =
      Accounts().FindDict("a@example.test")->FindDict("")->FindDict("default");
  ASSERT_TRUE(scoped);
  EXPECT_TRUE(scoped->FindString("password_encryptor_salt"));
  // Single values are mirrored; record lists are not.
  EXPECT_TRUE(Legacy().FindDict("default")->FindString("password_encryptor_salt"));
  {
    KeyringPrefStore::Update update(store);
    update.Keyring(KeyringId::kDefault).Set("imported_accounts", base::Value::List());
  }
  EXPECT_FALSE(Legacy().FindDict("default")->Find("imported_accounts"));
  EXPECT_EQ(store.GetBytes("password_encryptor_salt", KeyringId::kDefault)->size(), 32u);

  store.set_seed_phrase_id("phrase-2");
  // The entry written under the empty id still exists, but reads follow the new id, which has no
  // keyring until the next write creates one.
  EXPECT_FALSE(store.GetKeyring(KeyringId::kDefault));
  store.SetValue("backup_complete", base::Value(true), KeyringId::kDefault);
  EXPECT_TRUE(Accounts().FindDict("a@example.test")->FindDict("phrase-2"));

  // Another account leaves the first one's entry; reads follow the new one.
  email_ = "b@example.test";
  EXPECT_FALSE(store.GetKeyring(KeyringId::kDefault));
  EXPECT_TRUE(Accounts().FindDict("a@example.test"));

  // Empty or undecodable stored texts are no bytes.
  store.SetValue("encrypted_mnemonic", base::Value(""), KeyringId::kDefault);
  EXPECT_FALSE(store.GetBytes("encrypted_mnemonic", KeyringId::kDefault));
  store.SetValue("encrypted_mnemonic", base::Value("not base64!"), KeyringId::kDefault);
  EXPECT_FALSE(store.GetBytes("encrypted_mnemonic", KeyringId::kDefault));

  // The seed phrase's keyrings go; the auth entry stays.
  store.SetAuthInfo("is_synced", base::Value(true), "b@example.test");
  store.ClearSignedInKeyrings();
  EXPECT_FALSE(store.GetKeyring(KeyringId::kDefault));
  EXPECT_TRUE(store.GetAuthInfo("is_synced", "b@example.test")->GetBool());
}

TEST_F(KeyringPrefStoreTest, AuthEntriesAndTheirRemoval) {
  KeyringPrefStore store = MakeStore();
  EXPECT_FALSE(store.GetAuthInfo("is_synced", "a@example.test"));
  store.SetAuthInfoBytes("password_encryptor_nonce", std::vector<uint8_t>(12, 1),
                         "a@example.test");
  EXPECT_EQ(store.GetAuthInfoBytes("password_encryptor_nonce", "a@example.test")->size(), 12u);
  // Nobody signed in: auth entries still address the account layout only.
  EXPECT_TRUE(Legacy().empty());
  EXPECT_TRUE(store.RemoveAccountEntry("a@example.test"));
  // The result tells whether there was an entry to remove, so the second call for the same account
  // returns false.
  EXPECT_FALSE(store.RemoveAccountEntry("a@example.test"));
}

// The text must parse to a JSON object, because the result is dereferenced and read as a
// dictionary straight away.
base::Value::Dict Json(std::string_view text) {
  return base::JSONReader::Read(text)->GetDict().Clone();
}

// Records keyed by derivation path become a list whose items carry an account_index. They move to
// a signed-in keyring only where both layouts hold the same encrypted_mnemonic: "same" and "sol"
// match here, "legacy" and "another" do not.
TEST_F(KeyringPrefStoreTest, PathKeyedAccountRecordsMigrateOnce) {
  prefs_.SetDict(prefs::kZelkoWalletKeyrings, Json(R"({
    "default": {"encrypted_mnemonic": "same", "account_metas": {
      "m/44'/60'/0'/0/1": {"account_name": "Second", "account_address": "0x2"},
      "m/44'/60'/0'/0/0": {"account_name": "First", "account_address": "0x1"}}},
    "solana": {"encrypted_mnemonic": "sol", "account_metas": {
      "m/44'/501'/3'/0'": {"account_name": "Sol", "account_address": "S"},
      "m/44'/501'/3'": {"account_name": "Skipped", "account_address": "X"},
      "m/44'/501'/-1'/0'": {"account_name": "Skipped", "account_address": "X"}}},
    "filecoin": {"encrypted_mnemonic": "legacy", "account_metas": {
      "m/44'/461'/0'/0/0": {"account_name": "F", "account_address": "f1"}}}
  })"));
  prefs_.SetDict(prefs::kTalvexWalletKeyrings, Json(R"({
    "a@example.test": {
      "auth_info": {"is_synced": true},
      "phrase": {
        "default": {"encrypted_mnemonic": "same"},
        "solana": {"encrypted_mnemonic": "sol", "account_metas": "damaged"},
        "filecoin": {"encrypted_mnemonic": "another"}}}
  })"));
  KeyringPrefStore::MigrateLegacyAccountMetas(&prefs_);
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kTalvexWalletAccountMetasMigrated));
  const base::Value::Dict* phrase =
      prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict("a@example.test")->FindDict("phrase");
  const base::Value::List* eth = phrase->FindDict("default")->FindList("account_metas");
  ASSERT_TRUE(eth);
  ASSERT_EQ(eth->size(), 2u);
  // The JSON names the path ending in /1 first, yet index 0 leads the migrated list, so the order
  // comes from the path and not from how the text was written.
  EXPECT_EQ(*(*eth)[0].GetDict().FindString("account_index"), "0");
  EXPECT_EQ(*(*eth)[0].GetDict().FindString("account_name"), "First");
  EXPECT_EQ(*(*eth)[1].GetDict().FindString("account_address"), "0x2");
  const base::Value::List* sol = phrase->FindDict("solana")->FindList("account_metas");
  ASSERT_TRUE(sol);
  // Of three Solana paths one survives. "m/44'/501'/3'/0'" gives index 3, while the path without
  // its last part and the one with -1 are skipped. The "damaged" string stored under account_metas
  // does not block the migration; a list takes its place.
  ASSERT_EQ(sol->size(), 1u);
  EXPECT_EQ(*(*sol)[0].GetDict().FindString("account_index"), "3");
  // A sealed phrase that differs is another wallet: nothing moves.
  EXPECT_FALSE(phrase->FindDict("filecoin")->Find("account_metas"));
  // The legacy layout stays as it was.
  EXPECT_TRUE(prefs_.GetDict(prefs::kZelkoWalletKeyrings).FindDict("default")->FindDict(
      "account_metas"));

  // Once only.
  prefs_.SetDict(prefs::kTalvexWalletKeyrings, Json(R"({"b@example.test": {"p": {
    "default": {"encrypted_mnemonic": "same"}}}})"));
  // The new account's phrase matches the legacy one and would qualify, so the absence of
  // account_metas below can come only from the migrated flag set by the first run.
  KeyringPrefStore::MigrateLegacyAccountMetas(&prefs_);
  EXPECT_FALSE(prefs_.GetDict(prefs::kTalvexWalletKeyrings)
                   .FindDict("b@example.test")
                   ->FindDict("p")
                   ->FindDict("default")
                   ->Find("account_metas"));
}

}  // namespace
}  // namespace talvex_wallet
