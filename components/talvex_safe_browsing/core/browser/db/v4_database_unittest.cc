/*
 * Runs a local database against real store files in a temporary directory, with store work on a
 * thread pool sequence and replies on the test's own. Every case gets its database from the
 * fixture's Create, and hand-built full updates then fill the stores. Create and Update block
 * until their reply arrives, so a case can check states, lookups and checksums straight after
 * them.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

// The fixture's table fetches the malware and scam lists but not the incident list, which
// therefore serves as the list without a store.
const ListIdentifier kMalware(OSX, URL, MALWARE);
const ListIdentifier kScam(ALL_PLATFORMS, URL, SCAM_WEB3);
const ListIdentifier kIncident(REDOZE, URL, CLIENT_INCIDENT);

// Packs a number into a four-byte prefix, most significant byte first: P4(7) is the bytes 00 00 00
// 07. The braces build the string from single characters, which keeps the zero bytes that a C
// string would end at.
std::string P4(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The prefixes are passed as one plain concatenation of four-byte pieces, so the length must be a
// multiple of four. No checksum is set; a case that needs one adds it afterwards.
std::unique_ptr<ListUpdateResponse> Full(const ListIdentifier& id,
                                         const std::string& prefixes,
                                         const std::string& state) {
  auto response = std::make_unique<ListUpdateResponse>();
  response->set_platform_type(id.platform_type());
  response->set_threat_entry_type(id.threat_entry_type());
  response->set_threat_type(id.threat_type());
  response->set_response_type(FULL_UPDATE);
  auto* addition = response->add_additions();
  addition->set_compression_type(RAW);
  addition->mutable_raw_hashes()->set_prefix_size(4);
  addition->mutable_raw_hashes()->set_raw_hashes(prefixes);
  response->set_new_client_state(state);
  return response;
}

class V4DatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    // The directory is only named here, not made, so a case can put something else at that path
    // before the database tries to create it.
    base_path_ = dir_.GetPath().Append("Safe Browsing");
    db_runner_ = base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()});
  }

  V4DatabasePtr Create() {
    const ListInfos infos = {
        ListInfo(true, "TalvexUrlMalware.store", kMalware, SB_THREAT_TYPE_URL_MALWARE),
        ListInfo(false, "TalvexRedozeUrlClientIncident.store", kIncident,
                 SB_THREAT_TYPE_CLIENT_INCIDENT),
        ListInfo(true, "TalvexUrlScamWeb3.store", kScam, SB_THREAT_TYPE_URL_SCAM_WEB3),
    };
    // The creation callback never runs when the store directory cannot be made, so such a failure
    // shows up as a wait that times out, not as a null database.
    base::test::TestFuture<V4DatabasePtr> future;
    V4Database::Create(db_runner_, base_path_, infos, future.GetCallback());
    return future.Take();
  }

  // The quit closure may run before the loop is entered: a RunLoop already told to quit returns at
  // once.
  void Update(V4Database& database, ListUpdateResponses responses) {
    base::RunLoop loop;
    database.ApplyUpdate(std::move(responses), loop.QuitClosure());
    loop.Run();
  }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  base::FilePath base_path_;
  scoped_refptr<base::SequencedTaskRunner> db_runner_;
};

// The first attempt at the directory fails on the file in its way and the second succeeds once
// that file is gone. Each attempt has its own histogram, hence one sample in both.
TEST_F(V4DatabaseTest, APlainFileWhereTheDirectoryBelongsIsReplaced) {
  ASSERT_TRUE(base::WriteFile(base_path_, "not a directory"));
  base::HistogramTester histograms;
  V4DatabasePtr database = Create();
  ASSERT_TRUE(database);
  EXPECT_TRUE(base::DirectoryExists(base_path_));
  histograms.ExpectUniqueSample("SafeBrowsing.V4Database.DirectoryCreationResult", 9, 1);
  histograms.ExpectUniqueSample("SafeBrowsing.V4Database.DirectoryCreationResultAfterRetry", 0,
                                1);
  // Only the fetched lists get stores.
  EXPECT_EQ(database->store_map().size(), 2u);
  EXPECT_FALSE(database->IsStoreAvailable(kIncident));
}

TEST_F(V4DatabaseTest, UpdatesSwapStoresInAndLookupsFindTheirPrefixes) {
  V4DatabasePtr database = Create();
  ASSERT_TRUE(database);
  EXPECT_FALSE(database->AreAnyStoresAvailable({kMalware, kScam}));

  const std::string shared = P4(7);
  ListUpdateResponses both;
  both.push_back(Full(kMalware, P4(1) + shared, "m1"));
  both.push_back(Full(kScam, shared + P4(9), "s1"));
  Update(*database, std::move(both));
  EXPECT_TRUE(database->AreAllStoresAvailable({kMalware, kScam}));
  std::unique_ptr<StoreStateMap> states = database->GetStoreStateMap();
  EXPECT_EQ(states->at(kMalware), "m1");
  EXPECT_EQ(states->at(kScam), "s1");
  EXPECT_GT(database->GetStoreSizeInBytes(kMalware), 0);
  EXPECT_EQ(database->GetStoreSizeInBytes(kIncident), 0);

  // A full hash matching prefixes in two stores lists both.
  std::string full_hash = shared;
  // Padding the 4 prefix bytes with 28 more gives a 32-byte hash that still starts with the shared
  // prefix. The other hash, all 0xee, starts with no stored prefix and so must not become a key of
  // the result.
  full_hash.resize(32, 'x');
  base::test::TestFuture<FullHashMatchMap> matches;
  database->GetStoresMatchingFullHash({full_hash, std::string(32, '\xee')}, {kMalware, kScam},
                                      matches.GetCallback());
  ASSERT_TRUE(matches.IsReady());  // synchronous by default
  const FullHashMatchMap result = matches.Take();
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result.at(full_hash).size(), 2u);
  base::test::TestFuture<FullHashMatchMap> none;
  // The store set limits the lookup: with none named, the hash that just matched twice matches
  // nothing.
  database->GetStoresMatchingFullHash({full_hash}, {}, none.GetCallback());
  EXPECT_TRUE(none.Take().empty());

  // An answer whose lists already hold its states changes nothing and still
  // calls back; an answer for a list without a store is skipped.
  ListUpdateResponses same;
  same.push_back(Full(kMalware, P4(5), "m1"));
  same.push_back(Full(kIncident, P4(5), "i1"));
  Update(*database, std::move(same));
  EXPECT_EQ(database->GetStoreStateMap()->at(kMalware), "m1");

  // Resetting empties the named store only.
  database->ResetStores({kScam});
  EXPECT_EQ(database->GetStoreStateMap()->at(kScam), "");
  EXPECT_EQ(database->GetStoreStateMap()->at(kMalware), "m1");
}

TEST_F(V4DatabaseTest, ChecksumsAreVerifiedOnTheDatabaseSequence) {
  {
    // This block ends the first database's life before the file is rewritten, so the second
    // database has to load the altered record from disk.
    V4DatabasePtr database = Create();
    ListUpdateResponses responses;
    auto good = Full(kMalware, P4(1) + P4(2), "m1");
    good->mutable_checksum()->set_sha256(Sha256(P4(1) + P4(2)));
    responses.push_back(std::move(good));
    responses.push_back(Full(kScam, P4(3), "s1"));
    Update(*database, std::move(responses));
  }
  // The scam store's file now claims a checksum its prefixes do not have.
  V4StoreFileFormat record;
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(base_path_.Append("TalvexUrlScamWeb3.store"), &bytes));
  ASSERT_TRUE(record.ParseFromString(bytes));
  record.mutable_list_update_response()->mutable_checksum()->set_sha256(std::string(32, 'x'));
  ASSERT_TRUE(base::WriteFile(base_path_.Append("TalvexUrlScamWeb3.store"),
                              record.SerializeAsString()));
  V4DatabasePtr database = Create();
  base::test::TestFuture<const std::vector<ListIdentifier>&> failed;
  database->VerifyChecksum(failed.GetCallback());
  EXPECT_EQ(failed.Get(), std::vector<ListIdentifier>{kScam});
}

// Resetting the pointer runs the deleter, which invalidates the weak pointers on this sequence
// first, so replies of updates still under way are dropped. Running until idle gives a late reply
// its chance to set the flag.
TEST_F(V4DatabaseTest, ADatabaseGoneWhileUpdatesArePendingNeverCallsBack) {
  V4DatabasePtr database = Create();
  bool called = false;
  ListUpdateResponses responses;
  responses.push_back(Full(kMalware, P4(1), "m1"));
  database->ApplyUpdate(std::move(responses), base::BindOnce([](bool* c) { *c = true; }, &called));
  database.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace talvex_safe_browsing
