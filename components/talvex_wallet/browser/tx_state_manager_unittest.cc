// The transaction store, its migrations from the preference-held layouts,
// and the state manager's reading, listing and retirement rules, over a
// real value store on disk.
#include "components/talvex_wallet/browser/tx_state_manager.h"

#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/values_util.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/account_resolver.h"
#include "components/talvex_wallet/browser/eth_tx_meta.h"
#include "components/talvex_wallet/browser/eth_tx_state_manager.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/value_store/value_store_frontend.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::TransactionStatus;

constexpr char kAddress[] = "0x2f015c60e0be116b1f0cd534704db9c92118fb6a";

// The unique key "60_0_0_0" is what records made by MakeTx are resolved by when they are read
// back.
mojom::AccountIdPtr EthAccount() {
  return mojom::AccountId::New(mojom::CoinType::kEth, mojom::KeyringId::kDefault,
                               mojom::AccountKind::kDerived, kAddress, 0, "60_0_0_0");
}
// Gives the sender filter an account that exists but owns none of the test records.
mojom::AccountIdPtr SolAccount() {
  return mojom::AccountId::New(mojom::CoinType::kSol, mojom::KeyringId::kSolana,
                               mojom::AccountKind::kDerived,
                               "C5ukMV73nk32h52MjxtnZXTrrr7rupD9CTDDRnYYDRYQ", 0, "501_1_0_0");
}

// The keyring's accounts without a keyring: one Ethereum and one Solana
// account.
class FakeAccountResolver : public AccountResolver {
 public:
  // The base class gets a null argument; the two overrides below answer without it.
  FakeAccountResolver() : AccountResolver(nullptr) {}
  // The key takes precedence: when one is given, the address is not looked at, even if the key
  // matches nothing. So "60_9_9_9" together with kAddress gives null, while kAddress without a key
  // finds the Ethereum account.
  mojom::AccountIdPtr FindAccount(const std::optional<std::string>& unique_key,
                                  const std::optional<std::string>& address) override {
    // Built anew on each call, so the match can be moved out without affecting later lookups.
    mojom::AccountIdPtr accounts[] = {EthAccount(), SolAccount()};
    for (auto& account : accounts) {
      if (unique_key ? account->unique_key == *unique_key
                     : address && base::EqualsCaseInsensitiveASCII(account->address, *address)) {
        return std::move(account);
      }
    }
    return nullptr;
  }
  bool HasAccount(const mojom::AccountId& account_id) override { return true; }
};

// Counts the two events separately, so a test can tell an insert from a rewrite.
class RecordingObserver : public TxStateManager::Observer {
 public:
  void OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) override { ++changed; }
  void OnUnapprovedTransactionAdded(mojom::TransactionInfoPtr tx_info) override { ++added; }
  int changed = 0;
  int added = 0;
};

// The directory, preferences and store factory live as long as the test, while the storage and
// state manager can be torn down and rebuilt over them. That is how a test plays a browser
// restart.
class TxStateManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    RegisterTransactionPrefs(prefs_.registry());
    RegisterNetworkPrefs(prefs_.registry());
    factory_ = base::MakeRefCounted<value_store::ValueStoreFactory>(dir_.GetPath());
  }
  void TearDown() override { Close(); }

  // Returns before the stored records have been read, so a test can check the behaviour ahead of
  // loading. The storage is created first because the state manager is handed a pointer to it.
  void Open() {
    storage_ = std::make_unique<ValueStoreTxStorage>(
        &prefs_, factory_, base::ThreadPool::CreateSequencedTaskRunner({}));
    state_ = std::make_unique<EthTxStateManager>(&prefs_, storage_.get(), &resolver_);
    state_->AddObserver(&observer_);
  }
  void OpenAndLoad() {
    Open();
    while (!storage_->IsLoaded()) base::RunLoop().RunUntilIdle();
  }
  // The state manager goes before the storage it points to. Running until idle lets work already
  // posted to the store's task runner finish, so a later open finds it on disk. Calling this twice
  // is fine, which matters because TearDown calls it after tests that have already closed.
  void Close() {
    if (state_) state_->RemoveObserver(&observer_);
    state_.reset();
    storage_.reset();
    task_environment_.RunUntilIdle();
  }
  // What the store holds on disk now.
  base::Value::Dict StoredOnDisk() {
    // Finishes the fixture's own writes and releases its store before a second frontend opens the
    // same one. Afterwards state_ and storage_ are null, so a test must open again before using
    // them.
    Close();
    value_store::ValueStoreFrontend store(factory_, ValueStoreTxStorage::kStoreName, "Test",
                                          base::ThreadPool::CreateSequencedTaskRunner({}));
    std::optional<base::Value> value;
    base::RunLoop loop;
    // The reply arrives asynchronously and writes through a pointer to the local value; the loop
    // below keeps this frame alive until that has happened.
    store.Get(ValueStoreTxStorage::kStorageKey,
              base::BindOnce([](std::optional<base::Value>* out, base::OnceClosure done,
                                std::optional<base::Value> value) {
                *out = std::move(value);
                std::move(done).Run();
              }, &value, loop.QuitClosure()));
    loop.Run();
    // No stored value and a value of another type both read as an empty dictionary.
    return value && value->is_dict() ? std::move(*value).TakeDict() : base::Value::Dict();
  }

  // Sets just enough for a record that can be stored and read back. Tests on retirement must set
  // the confirmed time themselves, since that is what orders Confirmed records.
  std::unique_ptr<EthTxMeta> MakeTx(const std::string& id, const std::string& chain_id,
                                    TransactionStatus status) {
    auto meta = std::make_unique<EthTxMeta>(EthAccount(), std::make_unique<EthTransaction>());
    meta->set_id(id);
    meta->set_chain_id(chain_id);
    meta->set_status(status);
    meta->set_created_time(base::Time::Now());
    return meta;
  }

  // Declared first so that it is destroyed last, after the members that post tasks.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  TestingPrefServiceSimple prefs_;
  scoped_refptr<value_store::ValueStoreFactory> factory_;
  FakeAccountResolver resolver_;
  RecordingObserver observer_;
  // Declared ahead of state_, so default destruction also drops the manager before its storage.
  std::unique_ptr<ValueStoreTxStorage> storage_;
  std::unique_ptr<EthTxStateManager> state_;
};

TEST_F(TxStateManagerTest, RecordsRoundTripThroughTheStoreAcrossARestart) {
  Open();
  // Before the read reply nothing is written or listed.
  EXPECT_FALSE(state_->AddOrUpdateTx(*MakeTx("a", "0x1", TransactionStatus::kUnapproved)));
  EXPECT_TRUE(state_->GetTransactionsByStatus(std::nullopt, std::nullopt, std::nullopt).empty());
  while (!storage_->IsLoaded()) base::RunLoop().RunUntilIdle();

  auto meta = MakeTx("a", "0x1", TransactionStatus::kUnapproved);
  meta->set_origin(url::Origin::Create(GURL("https://dapp.test:8443/page")));
  // The nonce belongs to the Ethereum part of the record, so reading it back covers the derived
  // class's fields as well as the base ones.
  meta->tx()->set_nonce(Uint256(9));
  ASSERT_TRUE(state_->AddOrUpdateTx(*meta));
  EXPECT_EQ(observer_.added, 1);
  EXPECT_EQ(observer_.changed, 0);
  ASSERT_TRUE(state_->AddOrUpdateTx(*meta));  // Same status: still a change event.
  EXPECT_EQ(observer_.changed, 1);
  // Differs from "a" in both chain and status, so each filter further down has one record to find
  // and one to leave out.
  ASSERT_TRUE(state_->AddOrUpdateTx(*MakeTx("b", "0x5", TransactionStatus::kSubmitted)));

  // Also closes the storage, which makes the OpenAndLoad below a real restart: what it finds can
  // only have come from disk.
  const base::Value::Dict on_disk = StoredOnDisk();
  EXPECT_EQ(on_disk.size(), 2u);
  // Only scheme, host and port survive: the /page given above is gone, and port 8443 is kept.
  EXPECT_EQ(*on_disk.FindDict("a")->FindString("origin"), "https://dapp.test:8443/");
  EXPECT_EQ(on_disk.FindDict("a")->FindInt("coin"), 60);

  OpenAndLoad();
  std::unique_ptr<EthTxMeta> read = state_->GetEthTx("a");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->tx()->nonce(), Uint256(9));
  EXPECT_EQ(read->from()->unique_key, "60_0_0_0");
  EXPECT_EQ(state_->GetTransactionsByStatus(std::nullopt, TransactionStatus::kUnapproved,
                                            std::nullopt).size(), 1u);
  // Filters combine: chain 0x5 leaves only "b", which the Ethereum account sent, so swapping in
  // the Solana account leaves nothing.
  EXPECT_EQ(state_->GetTransactionsByStatus("0x5", std::nullopt, EthAccount()).size(), 1u);
  EXPECT_TRUE(state_->GetTransactionsByStatus("0x5", std::nullopt, SolAccount()).empty());
}

// Stored values the reader must refuse (each one is skipped, not guessed).
TEST_F(TxStateManagerTest, MalformedOrForeignRecordsAreSkipped) {
  OpenAndLoad();
  // The cases are altered copies of this readable record, so a refusal comes from the alteration
  // and not from some other gap.
  const base::Value::Dict good = MakeTx("x", "0x1", TransactionStatus::kUnapproved)->ToValue();
  struct Case {
    const char* name;
    base::Value::Dict value;
    bool readable;
  };
  auto with = [&](const char* key, base::Value value) {
    base::Value::Dict copy = good.Clone();
    copy.Set(key, std::move(value));
    return copy;
  };
  auto without = [&](const char* key) {
    base::Value::Dict copy = good.Clone();
    copy.Remove(key);
    return copy;
  };
  // Changes the nested "tx" dictionary in place; FindDict returns a pointer into the copy, so the
  // good record stays as it was.
  auto tx_type = [&](int type) {
    base::Value::Dict copy = good.Clone();
    copy.FindDict("tx")->Set("type", type);
    return copy;
  };
  // With no account key the reader falls back to the address. Upper-casing turns even the 0x
  // prefix into 0X, and the lookup must still match.
  base::Value::Dict by_address = without("from_account_id");
  by_address.Set("from", base::ToUpperASCII(kAddress));
  base::Value::Dict unknown_key_with_address = with("from_account_id", base::Value("60_9_9_9"));
  unknown_key_with_address.Set("from", kAddress);
  // A plain array, because the dictionaries are move-only and could not be moved out of an
  // initializer list. The two coin cases fail for different reasons: 501 is known but not this
  // record's coin, 7 is not known at all. Type 258 would turn into 2 if it were cut to one byte,
  // so it shows that the number is checked at full width.
  Case cases[] = {
      {"good", good.Clone(), true},
      {"from address in any case", std::move(by_address), true},
      {"unknown account key wins over a matching address", std::move(unknown_key_with_address),
       false},
      {"solana coin", with("coin", base::Value(501)), false},
      {"unknown coin", with("coin", base::Value(7)), false},
      {"status out of range", with("status", base::Value(42)), false},
      {"no created time", without("created_time"), false},
      {"receipt not a dictionary", with("tx_receipt", base::Value(1)), false},
      {"no tx", without("tx"), false},
      {"type 258 is not a type", tx_type(258), false},
      {"type 1 without its fields", tx_type(1), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(state_->ValueToTxMeta(c.value) != nullptr, c.readable);
  }
}

// Adding a record retires the oldest Confirmed record of its chain once the
// chain holds more than 500 of them; other chains are untouched.
TEST_F(TxStateManagerTest, RetiredRecordsAreBoundedPerChain) {
  OpenAndLoad();
  // Filled directly, since AddOrUpdateTx would already retire a record at the 501st insert and the
  // chain could never start above the limit.
  base::Value::Dict& txs = storage_->GetTransactions();
  for (int i = 0; i < 501; ++i) {
    auto meta = MakeTx("c" + std::to_string(1000 + i), "0x1", TransactionStatus::kConfirmed);
    // Times run against the ids: c1000 is confirmed at 1000 seconds and c1500 at 500. The oldest
    // record is therefore last in id order, and a prune that simply took the first entry would
    // fail the test.
    meta->set_confirmed_time(base::Time::UnixEpoch() + base::Seconds(1000 - i));
    txs.Set(meta->id(), meta->ToValue());
  }
  auto other_chain = MakeTx("other", "0x5", TransactionStatus::kConfirmed);
  // Older than everything on 0x1, so a prune that ignored the chain would pick this record
  // instead.
  other_chain->set_confirmed_time(base::Time::UnixEpoch());
  txs.Set(other_chain->id(), other_chain->ToValue());

  // The new record is Unapproved and adds nothing to the Confirmed count, but its insertion still
  // starts the prune, taking 501 down to 500.
  ASSERT_TRUE(state_->AddOrUpdateTx(*MakeTx("new", "0x1", TransactionStatus::kUnapproved)));
  // The oldest confirmation on 0x1 is the last one made.
  EXPECT_FALSE(state_->GetTx("c1500"));
  EXPECT_TRUE(state_->GetTx("c1499"));
  EXPECT_TRUE(state_->GetTx("other"));
  EXPECT_EQ(state_->GetTransactionsByStatus("0x1", TransactionStatus::kConfirmed, std::nullopt)
                .size(),
            500u);
  // At 500 nothing more goes.
  ASSERT_TRUE(state_->AddOrUpdateTx(*MakeTx("new2", "0x1", TransactionStatus::kUnapproved)));
  // Exactly 500 is within the limit, so the second insert removes nothing.
  EXPECT_EQ(state_->GetTransactionsByStatus("0x1", TransactionStatus::kConfirmed, std::nullopt)
                .size(),
            500u);
}

// A profile from before the value store: the nested preference layout gets
// its chain ids, is copied into the store, and is flattened on the first
// read; the flags stay set and the preference is left for the reset.
TEST_F(TxStateManagerTest, TheOldestLayoutIsMigratedIntoTheStore) {
  const std::string record =
      MakeTx("id1", "", TransactionStatus::kSubmitted)->ToValue().DebugString();
  base::Value::Dict eth_record = MakeTx("id1", "", TransactionStatus::kSubmitted)->ToValue();
  // The oldest layout carries neither member; both have to be recovered from where the record sits
  // in the nested dictionary.
  eth_record.Remove("chain_id");
  eth_record.Remove("coin");
  base::Value::Dict second = eth_record.Clone();
  second.Set("id", "id2");
  base::Value::Dict legacy;
  // Paths run coin, network, transaction id, and each dot makes one level of nesting.
  legacy.SetByDottedPath("ethereum.mainnet.id1", eth_record.Clone());
  legacy.SetByDottedPath("ethereum.goerli", base::Value::Dict());  // Empty: skipped.
  legacy.SetByDottedPath("ethereum.sepolia.id2", second.Clone());
  // No coin goes by this name, so its record must not reach the store even though the body is well
  // formed.
  legacy.SetByDottedPath("unknowncoin.mainnet.id3", eth_record.Clone());
  // A number where a record belongs: it has to be passed over without stopping the migration of
  // its neighbours.
  legacy.SetByDottedPath("ethereum.mainnet.junk", 5);
  prefs_.SetDict(prefs::kZelkoWalletTransactions, legacy.Clone());

  // Has to come before the store is opened, because loading copies the preference as it then
  // stands and the records need their chain ids by that time.
  AddChainIdToStoredTransactions(&prefs_);
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kZelkoWalletTransactionsChainIdMigrated));
  OpenAndLoad();
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kZelkoWalletTransactionsFromPrefsToDBMigrated));
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kZelkoWalletTransactionsDBFormatMigrated));

  std::unique_ptr<EthTxMeta> first = state_->GetEthTx("id1");
  // A successful read also shows that the coin was filled in, as the reader refuses a record
  // without one.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->chain_id(), "0x1");
  std::unique_ptr<EthTxMeta> sepolia = state_->GetEthTx("id2");
  ASSERT_TRUE(sepolia);
  // The chain id is derived from the network name in the path: mainnet gave 0x1 above, and sepolia
  // gives 0xaa36a7.
  EXPECT_EQ(sepolia->chain_id(), "0xaa36a7");
  const base::Value::Dict on_disk = StoredOnDisk();
  // Of the five legacy entries only id1 and id2 are left; the empty network, the unknown coin and
  // the number are gone.
  EXPECT_EQ(on_disk.size(), 2u) << on_disk.DebugString();
  EXPECT_FALSE(on_disk.contains("id3"));
  // The preference keeps its (now chain-id carrying) records.
  EXPECT_TRUE(prefs_.HasPrefPath(prefs::kZelkoWalletTransactions));

  // A later start copies and flattens nothing again.
  {
    // Puts the old entries back so that a repeated migration would have something to copy. The
    // block ends the update before the store is reopened.
    ScopedDictPrefUpdate update(&prefs_, prefs::kZelkoWalletTransactions);
    update->Merge(legacy.Clone());
  }
  OpenAndLoad();
  EXPECT_EQ(storage_->GetTransactions().size(), 2u);
  // The wallet reset clears the records of the preference but not the
  // flags that live below it: the store is not flattened a second time.
  ClearTransactionPrefs(&prefs_);
  // Checks both halves of the reset: the coin's records are gone from the preference, while the
  // migration flags beneath the same path remain.
  EXPECT_TRUE(prefs_.GetDict(prefs::kZelkoWalletTransactions).FindDict("ethereum") == nullptr);
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kZelkoWalletTransactionsChainIdMigrated));
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kZelkoWalletTransactionsFromPrefsToDBMigrated));
  OpenAndLoad();
  EXPECT_EQ(storage_->GetTransactions().size(), 2u);
}

TEST_F(TxStateManagerTest, AnEmptyStoreLoadsEmptyAndWritesNothing) {
  OpenAndLoad();
  EXPECT_TRUE(storage_->GetTransactions().empty());
  // The flag is set even with nothing to convert, so records written later in the current format
  // are not taken for old ones at the next start.
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kZelkoWalletTransactionsDBFormatMigrated));
  EXPECT_TRUE(StoredOnDisk().empty());
}

TEST(TxMetaTest, TransactionIdsAreVersion4Uuids) {
  // Ids are random, so a wrong one could pass by luck: a random hex digit fits the variant check
  // one time in four. Fifty rounds make that negligible.
  for (int i = 0; i < 50; ++i) {
    const std::string id = TxMeta::MakeTransactionId();
    // An ASSERT, because the indexing below needs the full length: 32 hex digits and 4 hyphens.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    // The version digit opens the third group, at index 14.
    EXPECT_EQ(id[14], '4');
    // The variant fixes the top two bits of this digit to 10, which leaves 8, 9, a and b.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    EXPECT_EQ(id, base::ToLowerASCII(id));
  }
}

}  // namespace
}  // namespace talvex_wallet
