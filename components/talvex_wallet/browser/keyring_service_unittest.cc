/*
 * Exercises KeyringService through its public calls, with preferences kept in real JSON files
 * under a temporary directory and with mocked time. The fixture owns both preference stores, the
 * service and a mojo observer; helpers that change the wallet wait for the service's callback and
 * then drain the task queue, so observer counters are current when a test reads them. Tests build
 * a wallet by creating or restoring one, then lock it, restart the browser or edit the stored
 * dictionaries, and compare return values, events and stored records. A restart replaces the
 * stores, service and observer, so only what reached the files carries over, and the counters
 * begin again at zero.
 */
#include "components/talvex_wallet/browser/keyring_service.h"

#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "sodium.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

// The default for each fixture helper that takes a password, so a test names a password only where
// it matters. The preference file scan also searches for this text.
constexpr char kPassword[] = "a new strong password";
// BIP-39's all-zero entropy phrase, and a second one.
constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";
// Valid as an ordinary phrase, yet refused when restored with the legacy flag. The restore test
// uses it both ways, which shows that the flag causes the refusal and not the words.
constexpr char kOtherMnemonic[] =
    "legal winner thank year wave sausage worth useful legal winner thank yellow";
// Long enough for the legacy flag to be accepted, so one phrase can be restored with and without
// it and the resulting addresses compared.
constexpr char kMnemonic24[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon abandon abandon abandon art";
// The published first account of kMnemonic at m/44'/60'/0'/0/0.
constexpr char kFirstEthAddress[] = "0x9858EfFD232B4033E47d90003D41EC34EcaEda94";

// Counts the events a page would see.
class RecordingObserver : public mojom::KeyringServiceObserver {
 public:
  // Binds the receiver to a new pipe. A receiver that is already bound cannot be bound again, so
  // this is called once per observer and StartBrowser makes a new observer each time.
  mojo::PendingRemote<mojom::KeyringServiceObserver> Remote() {
    return receiver_.BindNewPipeAndPassRemote();
  }

  // Events arrive over the pipe as tasks, so a counter moves only after the task loop has run. A
  // test that calls the service directly must drain the loop before it reads one.
  void WalletCreated() override { ++created; }
  void WalletRestored() override { ++restored; }
  void WalletReset() override { ++reset; }
  void Locked() override { ++locked; }
  void Unlocked() override { ++unlocked; }
  void BackedUp() override { ++backed_up; }
  void AccountsChanged() override { ++accounts_changed; }
  // Adds up accounts, not calls: one bulk add of two accounts raises this by 2 while
  // accounts_changed rises by 1.
  void AccountsAdded(std::vector<mojom::AccountInfoPtr> accounts) override {
    accounts_added += accounts.size();
  }
  void AutoLockMinutesChanged() override { ++auto_lock_changed; }
  // Keeps only the name from the latest event, so it stays empty until a first selection is
  // announced.
  void SelectedWalletAccountChanged(mojom::AccountInfoPtr account) override {
    selected = account->name;
  }
  void SelectedDappAccountChanged(mojom::CoinType coin, mojom::AccountInfoPtr account) override {
    ++dapp_changes;
  }

  int created = 0, restored = 0, reset = 0, locked = 0, unlocked = 0, backed_up = 0;
  int accounts_changed = 0, auto_lock_changed = 0, dapp_changes = 0;
  size_t accounts_added = 0;
  std::string selected;

 private:
  // Destroying the observer closes this end of the pipe, so events sent afterwards cannot reach a
  // dead object.
  mojo::Receiver<mojom::KeyringServiceObserver> receiver_{this};
};

// A profile whose preferences live in a JSON file, as in the browser, so a
// test can restart the browser and read what was written.
class KeyringServiceTest : public testing::Test {
 protected:
  // The directory must exist first, because both preference paths are built from it. If it cannot
  // be made, the test body is skipped with no service started, a case StopBrowser allows for.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    StartBrowser();
  }
  void TearDown() override { StopBrowser(); }

  base::FilePath ProfileFile() const { return temp_dir_.GetPath().Append("Preferences"); }
  base::FilePath LocalStateFile() const { return temp_dir_.GetPath().Append("Local State"); }

  // Opens one store with the preferences registered for its kind; the flag picks the profile set
  // or the local state set. The file is read before the PrefService is built, so stored values are
  // there from the service's first look. A file not yet written leaves the registered defaults.
  std::unique_ptr<PrefService> OpenPrefs(const base::FilePath& path, bool profile) {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    if (profile) {
      RegisterKeyringServiceProfilePrefs(registry.get());
    } else {
      RegisterKeyringServiceLocalStatePrefs(registry.get());
    }
    auto store = std::make_unique<JsonPrefStore>(path);
    store->ReadPrefs();
    return std::make_unique<PrefService>(std::move(registry), std::move(store));
  }

  // The service is handed raw pointers to both stores, so they are opened before it. The fresh
  // observer is why a test can expect exactly one Unlocked after a restart, whatever happened
  // before it.
  void StartBrowser() {
    profile_prefs_ = OpenPrefs(ProfileFile(), true);
    local_state_ = OpenPrefs(LocalStateFile(), false);
    service_ = std::make_unique<KeyringService>(profile_prefs_.get(), local_state_.get());
    observer_ = std::make_unique<RecordingObserver>();
    service_->AddObserver(observer_->Remote());
    task_environment_.RunUntilIdle();
  }

  // The service goes before the stores because it holds raw pointers to them. The early return
  // covers TearDown after a SetUp that failed before StartBrowser.
  void StopBrowser() {
    if (!service_) {
      return;
    }
    service_->Shutdown();
    service_.reset();
    observer_.reset();
    // Destroying the stores writes their files.
    profile_prefs_.reset();
    local_state_.reset();
    // Lets queued file writes finish, so that a following StartBrowser reads the new contents and
    // not the previous ones.
    task_environment_.RunUntilIdle();
  }

  void RestartBrowser() {
    StopBrowser();
    StartBrowser();
  }

  // Writes both preference files now and gives their text.
  std::string WrittenPrefs() {
    // Writing happens asynchronously, so each store gets its own run loop that ends when its
    // commit reports completion. Reading the files without this wait could return older text.
    for (PrefService* prefs : {profile_prefs_.get(), local_state_.get()}) {
      base::RunLoop loop;
      prefs->CommitPendingWrite(loop.QuitClosure());
      loop.Run();
    }
    std::string profile, local;
    EXPECT_TRUE(base::ReadFileToString(ProfileFile(), &profile));
    // Local state exists once something was written to it.
    if (!base::ReadFileToString(LocalStateFile(), &local)) {
      local.clear();
    }
    // The two texts are simply joined, which is enough for searching for a substring or comparing
    // two snapshots; the result is not itself valid JSON.
    return profile + local;
  }

  // Returns the new recovery phrase, or an empty string when the service refuses. Waiting on the
  // future runs the loop until the answer comes, and the drain after it delivers the observer
  // events the call caused.
  std::string CreateWallet(const std::string& password = kPassword) {
    TestFuture<const std::string&> mnemonic;
    service_->CreateWallet(password, mnemonic.GetCallback());
    std::string result = mnemonic.Get();
    task_environment_.RunUntilIdle();
    return result;
  }
  // True means the wallet is now open with this phrase, whether it was built anew or an equal
  // stored one was resumed. Tests tell the two apart by counting accounts.
  bool Restore(const std::string& mnemonic,
               const std::string& password = kPassword,
               bool legacy = false) {
    TestFuture<bool> done;
    service_->RestoreWallet(mnemonic, password, legacy, done.GetCallback());
    bool result = done.Get();
    task_environment_.RunUntilIdle();
    return result;
  }
  // Returns the service's own answer, which is not the same as the final state: a Lock called
  // while an unlock is pending can leave the wallet locked although the answer was true.
  bool Unlock(const std::string& password = kPassword) {
    TestFuture<bool> done;
    service_->Unlock(password, done.GetCallback());
    bool result = done.Get();
    task_environment_.RunUntilIdle();
    return result;
  }
  // Asks for the phrase with a password, which is checked even while the wallet is unlocked; a
  // wrong one gives an empty string. Since this only reads, there is no drain afterwards.
  std::string Mnemonic(const std::string& password = kPassword) {
    TestFuture<const std::string&> mnemonic;
    service_->GetWalletMnemonic(password, mnemonic.GetCallback());
    return mnemonic.Get();
  }
  // Gives one entry per account, in the service's order, locked or not. Bitcoin accounts
  // contribute an empty string, so the size is an account count while the entries need not be
  // distinct.
  std::vector<std::string> Addresses() {
    std::vector<std::string> addresses;
    for (const auto& account : service_->GetAllAccountInfos()) {
      addresses.push_back(account->address);
    }
    return addresses;
  }
  // Returns null when the import is refused. The result is taken out of the future because mojo
  // struct pointers can be moved but not copied.
  mojom::AccountInfoPtr Import(const std::string& name,
                               const std::string& key,
                               mojom::CoinType coin) {
    TestFuture<mojom::AccountInfoPtr> account;
    service_->ImportAccount(name, key, coin, account.GetCallback());
    auto result = account.Take();
    task_environment_.RunUntilIdle();
    return result;
  }

  // Few rounds per password: these tests are about the keyring, not the
  // cost of its key derivation.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  // Mock time lets the auto-lock test pass minutes without waiting. It is declared ahead of the
  // directory, stores, service and observer, so it is destroyed after them and their tasks have
  // somewhere to run.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared before the stores, and so deleted after them; a store that writes its file on
  // destruction still finds the directory.
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<PrefService> profile_prefs_;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<KeyringService> service_;
  std::unique_ptr<RecordingObserver> observer_;
};

TEST_F(KeyringServiceTest, WalletSurvivesARestartAndUnlocksOnlyWithItsPassword) {
  const std::string mnemonic = CreateWallet();
  ASSERT_EQ(base::SplitStringPiece(mnemonic, " ", base::TRIM_WHITESPACE,
                                   base::SPLIT_WANT_NONEMPTY).size(), 12u);
  EXPECT_EQ(observer_->created, 1);
  EXPECT_FALSE(service_->IsLockedSync());
  const std::vector<std::string> addresses = Addresses();
  ASSERT_EQ(addresses.size(), 2u);  // Account 1 and its Solana twin.
  // Creation makes two accounts, and the selection announced last is the Solana one, not Account
  // 1.
  EXPECT_EQ(observer_->selected, "Solana Account 1");

  RestartBrowser();
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_TRUE(service_->IsWalletCreatedSync());
  EXPECT_EQ(Addresses(), addresses);  // Listed from the stored records.

  // Both refusals count, the empty password as much as the wrong one, which gives the 2 below. A
  // correct unlock sets the count back to 0.
  EXPECT_FALSE(Unlock("wrong password"));
  EXPECT_FALSE(Unlock(""));
  EXPECT_EQ(service_->failed_unlock_attempts(), 2);
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_EQ(observer_->unlocked, 0);

  EXPECT_TRUE(Unlock());
  EXPECT_EQ(service_->failed_unlock_attempts(), 0);
  EXPECT_FALSE(service_->IsLockedSync());
  EXPECT_EQ(observer_->unlocked, 1);
  EXPECT_EQ(Mnemonic(), mnemonic);
  // Being unlocked is not enough to see the phrase; the password is checked again for this call.
  EXPECT_EQ(Mnemonic("wrong password"), "");
  // The time of the last unlock is kept in local state, not in the profile's preferences.
  EXPECT_FALSE(local_state_->GetTime(prefs::kZelkoWalletLastUnlockTime).is_null());
}

TEST_F(KeyringServiceTest, LocksOneMinuteAfterTheLastInteraction) {
  ASSERT_TRUE(Restore(kMnemonic));
  TestFuture<bool> set;
  service_->SetAutoLockMinutes(1, set.GetCallback());
  ASSERT_TRUE(set.Get());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer_->auto_lock_changed, 1);

  // With a one-minute limit, the interaction at 40 s moves the deadline from 60 s to 100 s. The
  // check at 99 s would already find the wallet locked if the interaction had not restarted the
  // timer, and by 101 s it must be locked.
  task_environment_.FastForwardBy(base::Seconds(40));
  service_->NotifyUserInteraction();
  task_environment_.FastForwardBy(base::Seconds(59));
  EXPECT_FALSE(service_->IsLockedSync());
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_EQ(observer_->locked, 1);
  // Five more limits pass on a locked wallet, and the timer must not announce a second lock.
  task_environment_.FastForwardBy(base::Minutes(5));
  EXPECT_EQ(observer_->locked, 1);

  // The accepted range is 1 to 10080 minutes, both ends included; the rows probe each end and the
  // value just outside it, plus a negative number.
  struct Case {
    int minutes;
    bool accepted;
  } cases[] = {{0, false}, {10081, false}, {-3, false}, {10080, true}, {1, true}};
  // The wallet has been locked since the timer fired, so these answers also show that changing the
  // limit does not need it unlocked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    TestFuture<bool> answer;
    service_->SetAutoLockMinutes(c.minutes, answer.GetCallback());
    EXPECT_EQ(answer.Get(), c.accepted);
  }
}

TEST_F(KeyringServiceTest, CreateRefusesAnEmptyPasswordAndAnExistingWallet) {
  // A refusal must happen before anything is stored; a half-written keyring entry would later make
  // the profile look as if it had a wallet.
  EXPECT_EQ(CreateWallet(""), "");
  EXPECT_EQ(observer_->created, 0);
  EXPECT_TRUE(profile_prefs_->GetDict(prefs::kZelkoWalletKeyrings).empty());
  EXPECT_FALSE(service_->IsWalletCreatedSync());

  const std::string mnemonic = CreateWallet();
  ASSERT_FALSE(mnemonic.empty());
  EXPECT_EQ(CreateWallet(), "");  // unlocked
  service_->Lock();
  EXPECT_EQ(CreateWallet("another password"), "");  // locked: never replaced
  EXPECT_EQ(observer_->created, 1);
  // Opening with the first password and reading the first phrase shows that neither refused
  // creation resealed or replaced anything.
  EXPECT_TRUE(Unlock());
  EXPECT_EQ(Mnemonic(), mnemonic);
}

TEST_F(KeyringServiceTest, RestoreKeepsTheWalletUnlessThePhraseIsGoodAndNew) {
  ASSERT_TRUE(Restore(kMnemonic));
  EXPECT_EQ(observer_->restored, 1);
  EXPECT_EQ(service_->GetAllAccountInfos()[0]->address, kFirstEthAddress);
  // A freshly restored wallet has two accounts. This third one marks the wallet, so that a count
  // of 3 below means it was kept and 2 means it was rebuilt.
  TestFuture<mojom::AccountInfoPtr> second;
  service_->AddAccount(mojom::CoinType::kEth, mojom::KeyringId::kDefault, "Second",
                       second.GetCallback());
  ASSERT_TRUE(second.Take());

  // Each row fails for one reason: too few words, a valid length whose last word breaks the
  // checksum (the good phrase ends in "about"), or a sound phrase whose length does not suit the
  // legacy flag.
  struct Case {
    const char* name;
    const char* mnemonic;
    bool legacy;
  } refused[] = {
      {"not a phrase", "abandon abandon abandon", false},
      {"bad checksum", "abandon abandon abandon abandon abandon abandon abandon abandon "
                       "abandon abandon abandon abandon", false},
      {"legacy phrase of 12 words", kOtherMnemonic, true},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Restore(c.mnemonic, kPassword, c.legacy));
    EXPECT_EQ(Addresses().size(), 3u);
    EXPECT_EQ(Mnemonic(), kMnemonic);
  }
  // Refused phrases must be rejected before the old wallet is wiped, so no reset may have been
  // announced.
  EXPECT_EQ(observer_->reset, 0);

  // The same phrase, flag and password resume the wallet, accounts kept.
  service_->Lock();
  // Restoring over a locked wallet also unlocks it. Had the service rebuilt the wallet instead of
  // resuming it, the added account would be gone and the count would be 2.
  EXPECT_TRUE(Restore(kMnemonic));
  EXPECT_EQ(Addresses().size(), 3u);
  EXPECT_FALSE(service_->IsLockedSync());

  // Another phrase replaces the wallet.
  EXPECT_TRUE(Restore(kOtherMnemonic));
  // The replaced wallet starts with just its two first accounts; the added "Second" belonged to
  // the old phrase and does not carry over.
  EXPECT_EQ(Addresses().size(), 2u);
  EXPECT_NE(service_->GetAllAccountInfos()[0]->address, kFirstEthAddress);

  // A 24-word legacy phrase is its own seed: other accounts than without
  // the flag.
  ASSERT_TRUE(Restore(kMnemonic24, kPassword, true));
  const std::string legacy_address = service_->GetAllAccountInfos()[0]->address;
  // Only the flag differs from the restore before, yet the wallet is replaced rather than resumed:
  // the flag is part of what identifies a stored wallet.
  ASSERT_TRUE(Restore(kMnemonic24, kPassword, false));
  EXPECT_NE(service_->GetAllAccountInfos()[0]->address, legacy_address);
}

TEST_F(KeyringServiceTest, LockDropsEveryKeyAndAFailedUnlockKeepsNothing) {
  ASSERT_TRUE(Restore(kMnemonic));
  service_->Lock();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(service_->IsLockedSync());
  // Deriving a discovery address takes the keyring's key in memory, so an empty answer serves as a
  // probe that the key was dropped. The same probe is used after failed and interrupted unlocks.
  EXPECT_FALSE(service_->GetDiscoveryAddress(mojom::KeyringId::kDefault, 0));
  EXPECT_EQ(observer_->locked, 1);
  service_->Lock();  // Nothing held: nothing sent.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer_->locked, 1);

  // Damage the Bitcoin keyring's sealed phrase: every other keyring opens.
  {
    // The braces end the update before Unlock runs, so the service sees the finished edit.
    ScopedDictPrefUpdate update(profile_prefs_.get(), prefs::kZelkoWalletKeyrings);
    // The replacement is still valid base64, so the failure comes from opening the sealed value
    // and not from decoding its text.
    update->FindDict("bitcoin_84")->Set("encrypted_mnemonic",
                                        base::Base64Encode(std::string(60, 'x')));
  }
  // The password is right, yet one keyring that does not open fails the whole unlock. The keyrings
  // that did open must be discarded too, otherwise a wallet reported as locked would still hold
  // keys.
  EXPECT_FALSE(Unlock());
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_FALSE(service_->GetDiscoveryAddress(mojom::KeyringId::kDefault, 0));
  EXPECT_FALSE(service_->GetDiscoveryAddress(mojom::KeyringId::kSolana, 0));
  // Zero covers the restore as well: it opened the wallet without sending Unlocked.
  EXPECT_EQ(observer_->unlocked, 0);
}

// Every successful unlock picks the first Solana account as the Solana
// dapp selection when there is none (a selection the user made stays); a
// failed unlock picks nothing.
TEST_F(KeyringServiceTest, AnUnlockPicksTheSolanaDappAccountWhenNoneIsSelected) {
  ASSERT_TRUE(Restore(kMnemonic));
  // Found by walking the account list in order, so "first" here means the first Solana account the
  // service lists.
  std::string first_solana;
  for (const auto& account : service_->GetAllAccountInfos()) {
    if (account->account_id->keyring_id == mojom::KeyringId::kSolana && first_solana.empty()) {
      first_solana = account->account_id->unique_key;
    }
  }
  ASSERT_FALSE(first_solana.empty());
  // A second Solana account is needed so that a selection made by the user differs from the one an
  // unlock would pick by itself.
  mojom::AccountInfoPtr second = service_->AddAccountSync(mojom::KeyringId::kSolana, "Second");
  ASSERT_TRUE(second);
  // The rows run in order on one wallet: a failed unlock leaves the empty selection empty, a good
  // one fills in the first account, and a good one with the second account selected leaves that
  // choice in place.
  const struct {
    const char* selected_before;
    bool unlocks;
    std::string selected_after;
  } kCases[] = {
      {"", false, ""},
      {"", true, first_solana},
      {second->account_id->unique_key.c_str(), true, second->account_id->unique_key},
  };
  for (const auto& c : kCases) {
    service_->Lock();
    // Written straight to the preference after the lock, so each row starts from its own selection
    // whatever the row before left behind.
    profile_prefs_->SetString(prefs::kZelkoWalletSelectedSolDappAccount, c.selected_before);
    EXPECT_EQ(Unlock(c.unlocks ? kPassword : "wrong password"), c.unlocks);
    EXPECT_EQ(profile_prefs_->GetString(prefs::kZelkoWalletSelectedSolDappAccount),
              c.selected_after)
        << "selected before: '" << c.selected_before << "'";
  }
}

// A lock asked for while an unlock is still deriving its keys on the pool
// wins: the unlock may answer, but the wallet ends locked, with no key held
// and the lock told to observers after the unlock.
TEST_F(KeyringServiceTest, ALockDuringAnUnlockLeavesTheWalletLocked) {
  ASSERT_TRUE(Restore(kMnemonic));
  service_->Lock();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(service_->IsLockedSync());
  // The earlier Lock has already been counted, so the check below compares against this value
  // instead of a fixed number.
  const int locked_before = observer_->locked;

  TestFuture<bool> unlocked;
  // Unlock returns before its work is done, and Lock is called before the task loop runs again.
  // The lock therefore always arrives while the unlock is pending, with no dependence on timing.
  service_->Unlock(kPassword, unlocked.GetCallback());
  service_->Lock();
  // The unlock still reports success because the password was right. A caller that needs the state
  // must ask for it, as the checks below do.
  EXPECT_TRUE(unlocked.Get());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_FALSE(service_->GetDiscoveryAddress(mojom::KeyringId::kDefault, 0));
  EXPECT_FALSE(service_->GetDiscoveryAddress(mojom::KeyringId::kSolana, 0));
  // Exactly one more: the interrupting lock is announced even though the keys were not yet in
  // place when it was called.
  EXPECT_EQ(observer_->locked, locked_before + 1);
  TestFuture<bool> is_locked;
  service_->IsLocked(is_locked.GetCallback());
  EXPECT_TRUE(is_locked.Get());
}

// A profile written before every value had its own nonce: one shared
// nonce per keyring and keys of the former round count.
TEST_F(KeyringServiceTest, OlderProfilesOpenAndAreSealedAgainWithFreshNonces) {
  // Fixed bytes make the old salt recognisable afterwards, when the test checks that it was
  // replaced.
  const std::vector<uint8_t> salt(32, 0x11);
  const std::vector<uint8_t> nonce(12, 0x22);
  auto old_key =
      PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(kPassword, salt,
                                                          KeyringPbkdf2LegacyIterations(), 256);
  const std::string phrase = kMnemonic;
  auto sealed = old_key->Encrypt(
      std::span(reinterpret_cast<const uint8_t*>(phrase.data()), phrase.size()), nonce);
  {
    // Only the "default" entry is written, in the older layout with its nonce stored beside the
    // salt. The missing keyrings are what the unlock has to create.
    ScopedDictPrefUpdate update(profile_prefs_.get(), prefs::kZelkoWalletKeyrings);
    base::Value::Dict entry;
    entry.Set("encrypted_mnemonic", base::Base64Encode(*sealed));
    entry.Set("password_encryptor_salt", base::Base64Encode(salt));
    entry.Set("password_encryptor_nonce", base::Base64Encode(nonce));
    entry.Set("legacy_zelko_wallet", false);
    base::Value::List metas;
    // The stored address lets the account be listed while locked; the discovery check further down
    // compares it with the one derived from the phrase.
    metas.Append(base::Value::Dict()
                     .Set("account_index", "0")
                     .Set("account_name", "Old account")
                     .Set("account_address", kFirstEthAddress));
    entry.Set("account_metas", std::move(metas));
    update->Set("default", std::move(entry));
  }
  // Stopping writes the edited dictionary to the file and starting reads it back, so the service
  // meets the old layout as it would at launch.
  RestartBrowser();
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_FALSE(Unlock("wrong password"));
  // A wrong password must not mark the profile as migrated, or the old entries would no longer be
  // converted by the next good unlock.
  EXPECT_FALSE(profile_prefs_->GetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated));

  ASSERT_TRUE(Unlock());
  EXPECT_TRUE(profile_prefs_->GetBoolean(prefs::kZelkoWalletKeyringEncryptionKeysMigrated));
  EXPECT_EQ(Mnemonic(), kMnemonic);
  EXPECT_EQ(service_->GetDiscoveryAddress(mojom::KeyringId::kDefault, 0), kFirstEthAddress);
  // This refers to the dictionary inside the preference store, so it is read out in full before
  // the restart below destroys that store.
  const base::Value::Dict& keyrings = profile_prefs_->GetDict(prefs::kZelkoWalletKeyrings);
  const base::Value::Dict* entry = keyrings.FindDict("default");
  // The shared nonce is gone and the salt is new, so the phrase was sealed again under a new key
  // and not merely moved to another field.
  EXPECT_FALSE(entry->Find("password_encryptor_nonce"));
  EXPECT_NE(*entry->FindString("password_encryptor_salt"), base::Base64Encode(salt));
  // Keyrings the old profile never stored were made from its phrase, each
  // sealing under its own nonce: no two sealed phrases are alike.
  std::set<std::string> sealings;
  for (const auto [id, keyring] : keyrings) {
    const std::string* sealed_phrase = keyring.GetDict().FindString("encrypted_mnemonic");
    ASSERT_TRUE(sealed_phrase) << id;
    sealings.insert(*sealed_phrase);
  }
  // All keyrings seal the same phrase, so a reused key and nonce would give equal texts, which the
  // set would merge into one. Equal sizes mean none repeated.
  EXPECT_EQ(sealings.size(), keyrings.size());
  EXPECT_GE(keyrings.size(), 4u);

  // The first unlock worked from the old layout; this one proves that the converted entries, read
  // back from disk, open with the same password.
  RestartBrowser();
  EXPECT_TRUE(Unlock());
}

TEST_F(KeyringServiceTest, AccountsAreAddedImportedRenamedAndRemoved) {
  ASSERT_TRUE(Restore(kMnemonic));
  // Ethereum key in hex, blanks around it; the same key again is refused.
  const std::string eth_key =
      "0x" + std::string("8da4ef21b864d2cc526dbdb2a120bd2874c36c9d0a1fb7f8c63d7f7a8b41de8f");
  auto imported = Import("Imported", "  " + eth_key + "\n", mojom::CoinType::kEth);
  ASSERT_TRUE(imported);
  EXPECT_EQ(imported->address, "0x63FaC9201494f0bd17B9892B9fae4d52fe3BD377");
  // Duplicates are recognised by the key itself, so a new name or the missing blanks make no
  // difference.
  EXPECT_FALSE(Import("Again", eth_key, mojom::CoinType::kEth));
  EXPECT_FALSE(Import("Filecoin", eth_key, mojom::CoinType::kFil));
  EXPECT_FALSE(Import("", eth_key, mojom::CoinType::kEth));
  // A successful import becomes the selected account, and the three refusals after it have not
  // moved the selection.
  EXPECT_EQ(observer_->selected, "Imported");

  // A Solana key pair as a list of 64 numbers and as base58 is one key.
  ASSERT_GE(sodium_init(), 0);
  // libsodium's 64-byte signing key is the 32-byte seed followed by the public key, so the list
  // built below starts "[7,7," and ends with the public key's bytes.
  std::vector<uint8_t> seed(32, 7), public_key(32), keypair(64);
  crypto_sign_seed_keypair(public_key.data(), keypair.data(), seed.data());
  std::string listed = "[";
  for (size_t i = 0; i < keypair.size(); ++i) {
    listed += (i ? "," : "") + base::NumberToString(keypair[i]);
  }
  listed += "]";
  auto solana = Import("Listed", listed, mojom::CoinType::kSol);
  ASSERT_TRUE(solana);
  EXPECT_EQ(solana->address, EncodeBase58(public_key));
  // The key is well formed in base58; it is refused because the number list already imported the
  // same one.
  EXPECT_FALSE(Import("Base58", EncodeBase58(keypair), mojom::CoinType::kSol));
  EXPECT_FALSE(Import("Short list", "[1,2,3]", mojom::CoinType::kSol));

  // Hardware accounts need no key and no password.
  std::vector<mojom::HardwareWalletAccountPtr> hardware;
  hardware.push_back(mojom::HardwareWalletAccount::New(
      "0x1111111111111111111111111111111111111111", "m/44'/60'/0'/0/0", "Ledger 1",
      "Ledger", "device.1", mojom::CoinType::kEth, mojom::KeyringId::kDefault));
  TestFuture<std::optional<std::vector<mojom::AccountInfoPtr>>> added;
  service_->AddHardwareAccounts(std::move(hardware), added.GetCallback());
  ASSERT_EQ(added.Take()->size(), 1u);
  // Two accounts from the restore, the Ethereum and Solana imports and one hardware account make
  // 5.
  EXPECT_EQ(Addresses().size(), 5u);

  // Renaming works for every kind.
  for (const auto& account : mojo::Clone(service_->GetAllAccountInfos())) {
    // The loop walks a clone of the list, so renaming an account cannot disturb what is being
    // iterated.
    TestFuture<bool> renamed;
    service_->SetAccountName(account->account_id.Clone(), "Renamed " + account->name,
                             renamed.GetCallback());
    EXPECT_TRUE(renamed.Get()) << account->name;
  }
  TestFuture<bool> empty_name;
  service_->SetAccountName(imported->account_id.Clone(), "", empty_name.GetCallback());
  EXPECT_FALSE(empty_name.Get());

  // Removing an imported key takes the password; the hardware account goes
  // with any, and its device entry with its last address.
  TestFuture<bool> wrong;
  service_->RemoveAccount(imported->account_id.Clone(), "wrong password", wrong.GetCallback());
  EXPECT_FALSE(wrong.Get());
  TestFuture<bool> removed;
  service_->RemoveAccount(imported->account_id.Clone(), kPassword, removed.GetCallback());
  EXPECT_TRUE(removed.Get());
  task_environment_.RunUntilIdle();
  // The callback's list was consumed by the size check, so the hardware account is looked up again
  // by its kind, now under its new name.
  mojom::AccountInfoPtr hardware_account;
  for (const auto& account : service_->GetAllAccountInfos()) {
    if (account->account_id->kind == mojom::AccountKind::kHardware) {
      hardware_account = account.Clone();
    }
  }
  ASSERT_TRUE(hardware_account);
  EXPECT_EQ(hardware_account->name, "Renamed Ledger 1");
  TestFuture<bool> unplugged;
  service_->RemoveAccount(hardware_account->account_id.Clone(), "", unplugged.GetCallback());
  EXPECT_TRUE(unplugged.Get());
  // The "default" and "hardware" dictionaries must outlive the device entry; only the last lookup
  // is expected to find nothing.
  EXPECT_FALSE(profile_prefs_->GetDict(prefs::kZelkoWalletKeyrings)
                   .FindDict("default")
                   ->FindDict("hardware")
                   ->FindDict("device.1"));
  EXPECT_EQ(Addresses().size(), 3u);
  // The selection moved off the removed account.
  auto selected = service_->GetSelectedWalletAccount();
  ASSERT_TRUE(selected);
  EXPECT_NE((*selected)->account_id->kind, mojom::AccountKind::kHardware);

  // Everything but a key needs the wallet unlocked.
  service_->Lock();
  // The imported Ethereum key was removed above, so this refusal cannot be the duplicate check and
  // must come from the lock.
  EXPECT_FALSE(Import("Locked", eth_key, mojom::CoinType::kEth));
  EXPECT_FALSE(service_->AddAccountSync(mojom::KeyringId::kDefault, "Locked"));
}


// Without a product account service nobody is signed in: the account-bound
// operations answer with their failure values and never touch the wallet
// or its stored secrets (a reset for another account wipes nothing).
TEST_F(KeyringServiceTest, AccountBoundOperationsLeaveTheWalletAlone) {
  ASSERT_TRUE(Restore(kMnemonic));
  // A snapshot of both files as text, compared again at the end, so a change to any stored
  // preference shows up and not only one to the keyrings.
  const std::string before = WrittenPrefs();
  TestFuture<bool> reset;
  service_->ResetAccountWallet("someone@example.com", reset.GetCallback());
  EXPECT_FALSE(reset.Get());
  TestFuture<bool> reset_empty;
  service_->ResetAccountWallet("", reset_empty.GetCallback());
  EXPECT_FALSE(reset_empty.Get());
  TestFuture<const std::string&> secret;
  service_->UnlockAuthInfo(kPassword, secret.GetCallback());
  EXPECT_EQ(secret.Get(), "");
  TestFuture<bool> shares;
  service_->SaveAuthShares("device", "email", kPassword, shares.GetCallback());
  EXPECT_FALSE(shares.Get());
  TestFuture<bool> request;
  service_->RequestEmailShare(true, "meta", request.GetCallback());
  EXPECT_FALSE(request.Get());
  // This call reports nothing back, so the unchanged files and the wallet state below are the only
  // evidence that it left things alone.
  service_->UnlinkAccount();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(WrittenPrefs(), before);
  EXPECT_EQ(observer_->reset, 0);
  EXPECT_FALSE(service_->IsLockedSync());
  EXPECT_EQ(Mnemonic(), kMnemonic);
}

TEST_F(KeyringServiceTest, SignsOnlyWithTheAccountsKeyringWhileUnlocked) {
  ASSERT_TRUE(Restore(kMnemonic));
  ASSERT_GE(sodium_init(), 0);
  // A restored wallet holds one Ethereum and one Solana account, so sorting by "default keyring or
  // not" fills both.
  mojom::AccountIdPtr eth, sol;
  for (const auto& account : service_->GetAllAccountInfos()) {
    (account->account_id->keyring_id == mojom::KeyringId::kDefault ? eth : sol) =
        account->account_id.Clone();
  }
  ASSERT_TRUE(eth && sol);
  const std::vector<uint8_t> message = {'h', 'i'};

  // The signature is checked by recovering the signer's address from it, so it must come from this
  // account's key and not from just some key of the keyring.
  auto eth_signature = service_->SignMessageByDefaultKeyring(*eth, message, false);
  ASSERT_TRUE(eth_signature);
  EXPECT_EQ(EthereumKeyring::RecoverAddress(message, *eth_signature), eth->address);
  EXPECT_FALSE(service_->SignMessageByDefaultKeyring(*sol, message, false));

  const std::vector<uint8_t> sol_signature = service_->SignMessageBySolanaKeyring(*sol, message);
  ASSERT_EQ(sol_signature.size(), 64u);
  auto public_key = DecodeBase58(sol->address, 32);
  ASSERT_TRUE(public_key);
  // libsodium returns 0 for a valid signature. A Solana address is the base58 form of the public
  // key, so the address alone is enough to verify.
  EXPECT_EQ(crypto_sign_verify_detached(sol_signature.data(), message.data(), message.size(),
                                        public_key->data()),
            0);
  // Same keyring as the real account but with an address the wallet does not have: the account
  // must be found by its own identity, not merely by its keyring.
  mojom::AccountIdPtr stranger = sol.Clone();
  stranger->address = EncodeBase58(std::vector<uint8_t>(32, 3));
  EXPECT_TRUE(service_->SignMessageBySolanaKeyring(*stranger, message).empty());

  // The loop is not run after this call, so the refusals below show that the lock takes effect at
  // once. The Solana call signals failure with an empty vector, the Ethereum one with an error.
  service_->Lock();
  EXPECT_FALSE(service_->SignMessageByDefaultKeyring(*eth, message, false));
  EXPECT_TRUE(service_->SignMessageBySolanaKeyring(*sol, message).empty());
}

TEST_F(KeyringServiceTest, BitcoinAccountsListAndRecordTheirAddresses) {
  ASSERT_TRUE(Restore(kMnemonic));
  auto account = service_->AddAccountSync(mojom::KeyringId::kBitcoin84, "Bitcoin 1");
  ASSERT_TRUE(account);
  // A Bitcoin account uses many addresses, so the record carries none; its unique key ends in the
  // account's index, here 0.
  EXPECT_EQ(account->address, "");
  EXPECT_TRUE(account->account_id->unique_key.ends_with("_0"));
  // Refers into the account returned above, which has to stay alive for the rest of the test.
  const mojom::AccountId& id = *account->account_id;

  auto info = service_->GetBitcoinAccountInfo(id);
  ASSERT_TRUE(info);
  // BIP-84's published first receive address of the all-zero phrase.
  EXPECT_EQ((*info)->next_receive_address->address_string,
            "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu");
  // A fresh account lists its next address on each chain: receive 0 and change 0.
  EXPECT_EQ(service_->GetBitcoinAddresses(id)->size(), 2u);

  // The two optional values are the next unused receive and change indexes; one left out keeps its
  // stored value.
  service_->UpdateNextUnusedAddressForBitcoinAccount(id, 3, std::nullopt);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer_->accounts_changed, 2);  // the add, then the update
  // Discovery reports the indexes on every run: the same ones again are no
  // change (a page that redraws on each change and discovers on each redraw
  // would otherwise never stop).
  service_->UpdateNextUnusedAddressForBitcoinAccount(id, 3, std::nullopt);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer_->accounts_changed, 2);
  auto addresses = service_->GetBitcoinAddresses(id);
  ASSERT_TRUE(addresses);
  ASSERT_EQ(addresses->size(), 5u);  // receive 0 to 3, change 0
  // Receive addresses come first and change addresses after them, so position 3 is receive 3 and
  // position 4 is the first change address.
  EXPECT_EQ((*addresses)[3]->key_id->index, 3u);
  EXPECT_EQ((*addresses)[4]->key_id->change, 1u);

  // An Ethereum account is no Bitcoin account; nothing while locked, but
  // the indexes are recorded all the same.
  EXPECT_FALSE(service_->GetBitcoinAccountInfo(*service_->GetAllAccountInfos()[0]->account_id));
  service_->Lock();
  EXPECT_FALSE(service_->GetBitcoinAccountInfo(id));
  service_->UpdateNextUnusedAddressForBitcoinAccount(id, std::nullopt, 2);
  ASSERT_TRUE(Unlock());
  // The index recorded while locked counts now: receive 0 to 3 and change 0 to 2 make 4 + 3 = 7.
  EXPECT_EQ(service_->GetBitcoinAddresses(id)->size(), 7u);
}

TEST_F(KeyringServiceTest, AccountsAddedInBulkCountOnFromTheStoredOnes) {
  ASSERT_TRUE(Restore(kMnemonic));
  // Restoring already caused events, so the checks below are relative to these values.
  const std::string selected = observer_->selected;
  const int changes = observer_->accounts_changed;
  const size_t added = observer_->accounts_added;
  service_->AddAccountsWithDefaultName(mojom::CoinType::kSol, mojom::KeyringId::kSolana, 2);
  task_environment_.RunUntilIdle();
  // A bulk add is announced once however many accounts it makes, and unlike an import it leaves
  // the selection alone.
  EXPECT_EQ(observer_->accounts_changed, changes + 1);
  EXPECT_EQ(observer_->accounts_added, added + 2);
  EXPECT_EQ(observer_->selected, selected);
  std::vector<std::string> names;
  for (const auto& account : service_->GetAllAccountInfos()) {
    if (account->account_id->keyring_id == mojom::KeyringId::kSolana) {
      names.push_back(account->name);
    }
  }
  // Default names continue from the account already stored: the two new ones get 2 and 3, not 1
  // and 2.
  EXPECT_EQ(names, (std::vector<std::string>{"Solana Account 1", "Solana Account 2",
                                             "Solana Account 3"}));
  service_->Lock();
  // Adding needs the keys, so on a locked wallet the call adds nothing and sends no event.
  service_->AddAccountsWithDefaultName(mojom::CoinType::kSol, mojom::KeyringId::kSolana, 1);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer_->accounts_changed, changes + 1);
}

TEST_F(KeyringServiceTest, ZCashAccountsListOnlyUsedAddresses) {
  ASSERT_TRUE(Restore(kMnemonic));
  auto account = service_->AddAccountSync(mojom::KeyringId::kZCashMainnet, "Zcash 1");
  ASSERT_TRUE(account);
  const mojom::AccountId& id = *account->account_id;
  auto info = service_->GetZCashAccountInfo(id);
  ASSERT_TRUE(info);
  EXPECT_TRUE((*info)->next_transparent_receive_address->address_string.starts_with("t1"));
  // A fresh account has used nothing, unlike a Bitcoin account's list.
  ASSERT_TRUE(service_->GetZCashAddressMap(id));
  EXPECT_TRUE(service_->GetZCashAddressMap(id)->empty());

  // Next unused receive 2 and change 1 mean that receive 0 and 1 and change 0 were used, which is
  // 3 entries. The Bitcoin list would also include the next unused address of each chain.
  service_->UpdateNextUnusedAddressForZCashAccount(id, 2, 1);
  auto used = service_->GetZCashAddressMap(id);
  ASSERT_TRUE(used);
  ASSERT_EQ(used->size(), 3u);  // receive 0 and 1, change 0
  EXPECT_EQ((*used)[2]->key_id->change, 1u);
  EXPECT_EQ(service_->GetZCashAccountInfo(id).value()->next_transparent_receive_address->key_id->index,
            2u);
  // The address of one key id is the account's own.
  auto first = service_->GetZCashAddress(id, mojom::ZCashKeyId(0, 0, 0));
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)->address_string, (*used)[0]->address_string);
  // The first field of the key id names an account. This id belongs to account 0, so an address
  // for account 1 is refused.
  EXPECT_FALSE(service_->GetZCashAddress(id, mojom::ZCashKeyId(1, 0, 0)));
  // The public key and signature take the key id as given.
  EXPECT_EQ(service_->GetZCashPubKey(id, mojom::ZCashKeyId::New(1, 0, 0))->size(), 33u);
  // Signing takes a digest of exactly 32 bytes; the 31-byte one below is refused rather than
  // padded.
  const std::vector<uint8_t> digest(32, 7);
  EXPECT_TRUE(service_->SignMessageByZCashKeyring(id, mojom::ZCashKeyId::New(0, 0, 1), digest));
  EXPECT_FALSE(service_->SignMessageByZCashKeyring(id, mojom::ZCashKeyId::New(0, 0, 1),
                                                   std::vector<uint8_t>(31, 7)));
  EXPECT_FALSE(service_->GetZCashPubKey(id, nullptr));

  // A Bitcoin id of the same index is no Zcash account, and the Bitcoin
  // writer leaves Zcash records alone.
  mojom::AccountIdPtr bitcoin_like = id.Clone();
  // Only the coin is changed, so the refusal shows that the keyring and index are not enough to
  // match an account.
  bitcoin_like->coin = mojom::CoinType::kBtc;
  EXPECT_FALSE(service_->GetZCashAccountInfo(*bitcoin_like));
  // Had the indexes been written, the list would have grown well past its 3 entries.
  service_->UpdateNextUnusedAddressForBitcoinAccount(id, 9, 9);
  EXPECT_EQ(service_->GetZCashAddressMap(id)->size(), 3u);

  service_->Lock();
  EXPECT_FALSE(service_->GetZCashAddressMap(id));
  EXPECT_FALSE(service_->GetZCashPubKey(id, mojom::ZCashKeyId::New(0, 0, 0)));
}

TEST_F(KeyringServiceTest, KeyUsesRefuseOtherAccountsAndTheLockedWallet) {
  ASSERT_TRUE(Restore(kMnemonic));
  ASSERT_GE(sodium_init(), 0);
  auto bitcoin = service_->AddAccountSync(mojom::KeyringId::kBitcoin84, "Bitcoin 1");
  ASSERT_TRUE(bitcoin);
  mojom::AccountIdPtr eth, sol;
  for (const auto& account : service_->GetAllAccountInfos()) {
    if (account->account_id->keyring_id == mojom::KeyringId::kDefault) {
      eth = account->account_id.Clone();
    } else if (account->account_id->keyring_id == mojom::KeyringId::kSolana) {
      sol = account->account_id.Clone();
    }
  }
  ASSERT_TRUE(eth && sol);
  // A Bitcoin key id holds the change flag and then the index, so this is receive address 1 and
  // the (1, 0) below is the first change address.
  const auto key_id = mojom::BitcoinKeyId::New(0, 1);
  const std::vector<uint8_t> digest(32, 1);

  // 33 bytes is the compressed form of a secp256k1 public key.
  EXPECT_EQ(service_->GetBitcoinPubkey(*bitcoin->account_id, key_id)->size(), 33u);
  auto change_address =
      service_->GetBitcoinAddress(*bitcoin->account_id, mojom::BitcoinKeyId::New(1, 0));
  ASSERT_TRUE(change_address);
  EXPECT_EQ((*change_address)->address_string,
            service_->GetBitcoinAddresses(*bitcoin->account_id).value()[1]->address_string);
  EXPECT_FALSE(service_->GetBitcoinAddress(*bitcoin->account_id, nullptr));
  EXPECT_FALSE(service_->GetBitcoinPubkey(*eth, key_id));
  EXPECT_FALSE(service_->SignMessageByBitcoinKeyring(*eth, key_id, digest));
  // One byte too many is refused as well, the counterpart of the short digest in the Zcash test.
  EXPECT_FALSE(service_->SignMessageByBitcoinKeyring(*bitcoin->account_id, key_id,
                                                     std::vector<uint8_t>(33, 1)));

  // A Solana account cannot reach the Ethereum keyring: the page is told
  // the keyring is unavailable.
  auto refused = service_->SignMessageByDefaultKeyring(*sol, digest, false);
  // Must stop the test here if it fails, because error() may only be read when there is no value.
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("not available"), std::string::npos);

  // A box sealed to the account's encryption key opens only through it.
  auto encryption_key = service_->GetEncryptionPublicKeyByDefaultKeyring(*eth);
  ASSERT_TRUE(encryption_key);
  auto recipient = base::Base64Decode(*encryption_key);
  ASSERT_TRUE(recipient && recipient->size() == crypto_box_PUBLICKEYBYTES);
  // The test plays the dapp: it makes its own key pair and seals to the account's public key, so
  // opening needs the account's secret key and this pair's public half.
  std::vector<uint8_t> ephemeral_public(crypto_box_PUBLICKEYBYTES),
      ephemeral_secret(crypto_box_SECRETKEYBYTES), nonce(crypto_box_NONCEBYTES, 4);
  crypto_box_keypair(ephemeral_public.data(), ephemeral_secret.data());
  const std::string plain = "a secret for the dapp";
  std::vector<uint8_t> sealed(plain.size() + crypto_box_MACBYTES);
  ASSERT_EQ(crypto_box_easy(sealed.data(), reinterpret_cast<const uint8_t*>(plain.data()),
                            plain.size(), nonce.data(), recipient->data(),
                            ephemeral_secret.data()),
            0);
  // Names the primitives that libsodium's crypto_box combines, so the service is asked for the
  // same scheme the box was sealed with.
  const char kVersion[] = "x25519-xsalsa20-poly1305";
  auto opened =
      service_->DecryptCipherByDefaultKeyring(*eth, kVersion, nonce, ephemeral_public, sealed);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(opened->begin(), opened->end()), plain);
  EXPECT_FALSE(
      service_->DecryptCipherByDefaultKeyring(*sol, kVersion, nonce, ephemeral_public, sealed));
  // crypto_box_easy puts its 16-byte tag first, so this flips a bit of the tag, and authentication
  // must fail instead of returning altered text.
  sealed[3] ^= 1;
  EXPECT_FALSE(
      service_->DecryptCipherByDefaultKeyring(*eth, kVersion, nonce, ephemeral_public, sealed));

  service_->Lock();
  EXPECT_FALSE(service_->GetBitcoinPubkey(*bitcoin->account_id, key_id));
  EXPECT_FALSE(service_->GetEncryptionPublicKeyByDefaultKeyring(*eth));
  EXPECT_FALSE(service_->SignMessageByDefaultKeyring(*eth, digest, false).has_value());
}

// Every preference file written along a wallet's life is searched for its
// secrets in every form they could leak in.
TEST_F(KeyringServiceTest, NoSecretReachesThePreferenceFiles) {
  // Written without the "0x" prefix, since it is both imported and turned into bytes for the
  // search list.
  const std::string eth_key =
      "8da4ef21b864d2cc526dbdb2a120bd2874c36c9d0a1fb7f8c63d7f7a8b41de8f";
  ASSERT_GE(sodium_init(), 0);
  std::vector<uint8_t> sol_seed(32, 9), sol_public(32), sol_keypair(64);
  crypto_sign_seed_keypair(sol_public.data(), sol_keypair.data(), sol_seed.data());

  // This list only grows, so each scan also looks for the secrets of earlier steps, including
  // those of a wallet that has since been replaced.
  std::vector<std::string> secrets;
  // Adds one secret as raw bytes, in hex of both cases, in base58 and in base64.
  auto add_secret = [&](std::span<const uint8_t> bytes) {
    const std::string text(bytes.begin(), bytes.end());
    secrets.push_back(text);
    secrets.push_back(HexEncodeLower(bytes));
    secrets.push_back(base::HexEncode(bytes));
    secrets.push_back(EncodeBase58(bytes));
    // Base64 at each of the three alignments a stored text could start at;
    // the last group may carry padding, so it is left out.
    for (size_t skip = 0; skip < 3 && skip < bytes.size(); ++skip) {
      std::string encoded = base::Base64Encode(bytes.subspan(skip));
      // For a 32-byte secret, skipping 0, 1 or 2 bytes encodes to 44, 44 and 40 characters, and
      // dropping the last group leaves 40, 40 and 36. Those also match when more bytes follow the
      // secret in the stored value.
      encoded.resize(encoded.size() >= 4 ? encoded.size() - 4 : 0);
      // Very short pieces could match unrelated text by chance, and an empty one would be found in
      // any text.
      if (encoded.size() >= 8) {
        secrets.push_back(encoded);
      }
    }
  };
  auto add_text = [&](std::string_view text) {
    add_secret(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  auto scan = [&](const char* step) {
    SCOPED_TRACE(step);
    const std::string written = WrittenPrefs();
    // With nothing written the search would pass without testing anything.
    ASSERT_FALSE(written.empty());
    for (const std::string& secret : secrets) {
      EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    }
  };

  const std::string created = CreateWallet();
  // An empty phrase must not enter the list: searching for an empty string always succeeds and
  // would fail each scan.
  ASSERT_FALSE(created.empty());
  add_text(created);
  add_text(kPassword);
  auto seed = MnemonicToSeed(created, "");
  // The seed gives the same keys as the phrase, so finding it in a file would be just as bad and
  // it is searched for separately.
  add_secret(*seed);
  add_secret(*HexStringToBytes(eth_key));
  add_secret(sol_keypair);
  // The first 32 bytes alone are enough to rebuild the pair, and their base58 text is not part of
  // the longer key's, so they are added on their own.
  add_secret(std::span(sol_keypair).first(32));
  scan("create");

  service_->Lock();
  ASSERT_TRUE(Unlock());
  scan("unlock");
  ASSERT_TRUE(service_->AddAccountSync(mojom::KeyringId::kDefault, "Second"));
  scan("add account");
  ASSERT_TRUE(Import("Imported", eth_key, mojom::CoinType::kEth));
  ASSERT_TRUE(Import("Solana key", EncodeBase58(sol_keypair), mojom::CoinType::kSol));
  scan("import");
  // The drain lets whatever the lock triggers finish before the files are searched.
  service_->Lock();
  task_environment_.RunUntilIdle();
  scan("lock");

  // Restoring a known phrase over it replaces everything: the earlier
  // wallet's sealed values are gone too.
  ASSERT_TRUE(Unlock());
  ASSERT_TRUE(Restore(kMnemonic));
  add_text(kMnemonic);
  add_secret(*MnemonicToSeed(kMnemonic, ""));
  scan("restore");

  service_->Reset();
  task_environment_.RunUntilIdle();
  scan("reset");
  // Only the explicit reset is counted; the restore that replaced the earlier wallet announced
  // none.
  EXPECT_EQ(observer_->reset, 1);
  const std::string after_reset = WrittenPrefs();
  // The scan looks for secrets in readable forms. These two checks go further: sealed phrases and
  // keys, and the salts beside them, must be gone as well.
  EXPECT_EQ(after_reset.find("encrypted_"), std::string::npos);
  EXPECT_EQ(after_reset.find("password_encryptor"), std::string::npos);
  EXPECT_TRUE(profile_prefs_->GetDict(prefs::kZelkoWalletKeyrings).empty());
  EXPECT_FALSE(service_->IsWalletCreatedSync());
}

}  // namespace
}  // namespace talvex_wallet
