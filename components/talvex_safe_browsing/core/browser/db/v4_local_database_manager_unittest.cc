/*
 * Runs the local database manager end to end against a loopback server, with real store files, and
 * checks what clients hear, what the server is asked and what stays on disk. The fixture points
 * the manager at the server through a command-line switch, then starts it, triggers updates and
 * stops it on demand. Because store and network work finishes at its own pace, tests poll a
 * condition through WaitUntil instead of assuming an order. RecordingClient and the server's
 * request logs supply the evidence: a test notes their sizes, acts, and compares. Switches are
 * process-wide and are therefore removed again after use.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_local_database_manager.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/simple_test_clock.h"
#include "base/test/task_environment.h"
#include "base/time/default_clock.h"
#include "base/threading/platform_thread.h"
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

// Appends each answer to a list by callback type, so a test can wait for a list to grow and then
// read the newest entry. It has to live until its checks have been answered, as the manager holds
// a plain pointer to it.
class RecordingClient : public SafeBrowsingDatabaseManager::Client {
 public:
  void OnCheckApiBlocklistUrlResult(const GURL& url, const ThreatMetadata& metadata) override {
    api_results.push_back(metadata);
  }
  void OnCheckAllowlistUrlResult(bool did_match_allowlist) override {
    allowlist_results.push_back(did_match_allowlist);
  }
  std::vector<ThreatMetadata> api_results;
  std::vector<bool> allowlist_results;
  void OnCheckBrowseUrlResult(const GURL& url,
                              SBThreatType threat_type,
                              const ThreatMetadata& metadata) override {
    results.push_back({url, threat_type, metadata});
  }
  struct Result {
    GURL url;
    SBThreatType threat_type;
    ThreatMetadata metadata;
  };
  std::vector<Result> results;
};

// Flattens a prefix map into one comparable string. A group holds prefixes of one size back to
// back, so 8 bytes under size 4 are cut at offsets 0 and 4 and give two entries of 8 hex digits.
std::string HexPrefixes(const HashPrefixMap& map) {
  // Every prefix of every size, hex, sorted: the order of the expected files.
  std::vector<std::string> all;
  for (const auto& [size, group] : map.GetView()) {
    for (size_t i = 0; i < group.size(); i += size) {
      all.push_back(base::ToLowerASCII(base::HexEncode(group.substr(i, size))));
    }
  }
  // The map is grouped by prefix size, so without this sort a longer prefix could not take its
  // place between two shorter ones.
  std::sort(all.begin(), all.end());
  return base::JoinString(all, ",");
}

// The whole local database against the loopback V4 server: real store
// files under a temporary user-data directory, the thread pool for the
// database, the network stack for requests.
class V4LocalDatabaseManagerTest : public testing::Test {
 protected:
  // The order matters: the server has to be running before its address can go into the switch, and
  // the switch has to be set before StartManager builds the protocol config and starts the
  // manager.
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    base_path_ = dir_.GetPath().Append(V4LocalDatabaseManager::kStoreDirectoryName);
    if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(kSafeBrowsingV4ServerUrlSwitch,
                                                              server_.v4_base_url());
    factory_ = network::NetworkURLLoaderFactory::Create();
  }

  // Stops the manager while the server and the temporary directory still exist, then clears the
  // switch so that it does not leak into the next test in this process.
  void TearDown() override {
    StopManager();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kSafeBrowsingV4ServerUrlSwitch);
  }

  // Returns when the stores are loaded and an update is scheduled but not yet sent. Tests rely on
  // that: they can inspect reloaded or reset stores and know that no update request has gone out.
  void StartManager() {
    const scoped_refptr<base::SequencedTaskRunner> runner =
        base::SequencedTaskRunner::GetCurrentDefault();
    manager_ = base::MakeRefCounted<V4LocalDatabaseManager>(
        base_path_, base::BindRepeating([] { return 0; }), MigrateResultCallback(), runner,
        runner);
    // Registered before Start so that no finished update goes uncounted. The callback writes
    // through a raw pointer to a fixture member, which outlives the manager.
    manager_->RegisterDatabaseUpdatedCallback(
        base::BindRepeating([](int* count) { ++*count; }, &updates_finished_));
    manager_->Start(factory_, GetV4ProtocolConfig("durezevi", false));
    WaitUntil([&] { return manager_->IsDatabaseReady(); });
    // The checksums are verified before the first update is scheduled.
    WaitUntil([&] { return manager_->update_manager_for_tests()->IsUpdateScheduled(); });
  }

  // Simulates a browser exit. Calling it with no manager does nothing, so TearDown may follow a
  // test that has stopped the manager itself.
  void StopManager() {
    if (!manager_) return;
    manager_->Stop(/*shutdown=*/true);
    manager_.reset();
    // Lets tasks left over from the shutdown run out before a test reads or damages the store
    // files.
    task_environment_.RunUntilIdle();
  }

  // A browse check of the hash database, in `slot`'s full-hash cache.
  bool CheckBrowse(const GURL& url, const std::vector<SBThreatType>& threat_types,
                   SafeBrowsingDatabaseManager::Client* client,
                   ExperimentCacheSlot slot = ExperimentCacheSlot::kOrdinarySlot) {
    return manager_->CheckBrowseUrl(url, threat_types, client, slot, ListCheckType::kHashDatabase);
  }

  // Forces the next update and waits for the completion callback. The count is read first, so
  // updates finished earlier do not satisfy the wait.
  void RunUpdate() {
    const int before = updates_finished_;
    manager_->update_manager_for_tests()->ScheduleUpdateNowForTests();
    WaitUntil([&] { return updates_finished_ > before; });
  }

  // Polls for up to 6000 rounds of 5 ms, about 30 seconds, running this thread's tasks in each
  // round and sleeping so that the thread pool and the network can progress. `done` is called
  // repeatedly and must have no side effects. On a timeout the ASSERT leaves just this helper, and
  // the calling test goes on with a recorded failure.
  void WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) {
      base::RunLoop().RunUntilIdle();
      if (!done()) base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    ASSERT_TRUE(done());
  }

  // Finds a store by its file name, because the map is keyed by list identifier. Returns null for
  // an unknown name. The pointer belongs to the database, so fetch it again after a restart.
  V4Store* Store(const std::string& name) {
    for (const auto& [id, store] : manager_->database_for_tests()->store_map()) {
      if (store->store_path().BaseName().value() == name + ".store") return store.get();
    }
    return nullptr;
  }

  // Maps store name to the state sent for it, for example "TalvexUrlUws" to "TalvexUrlUws-1". A
  // requested list that matches no store is left out, so callers that need completeness check the
  // size as well.
  std::map<std::string, std::string> RequestedStates(const FetchThreatListUpdatesRequest& request) {
    std::map<std::string, std::string> states;
    for (const auto& list : request.list_update_requests()) {
      for (const auto& [id, store] : manager_->database_for_tests()->store_map()) {
        // Platform, entry type and threat type together identify a list; the request carries no
        // store name.
        if (id == ListIdentifier(list.platform_type(), list.threat_entry_type(),
                                 list.threat_type())) {
          states[store->store_path().BaseName().RemoveExtension().value()] = list.state();
        }
      }
    }
    return states;
  }

  // Expects the contents reached after one full and one partial update, so a store that was reset
  // needs two more updates before this can pass.
  void ExpectAllListsAtFixtureState() {
    for (const std::string& name : V4TestServer::StoreNames()) {
      const V4TestServer::ExpectedList expected = V4TestServer::ExpectedAfterPartial(name);
      V4Store* store = Store(name);
      // Has to be an ASSERT: the lines below dereference the pointer.
      ASSERT_TRUE(store) << name;
      EXPECT_TRUE(store->has_valid_data()) << name;
      EXPECT_EQ(store->state(), expected.state) << name;
      EXPECT_EQ(HexPrefixes(store->hash_prefix_map()),
                base::JoinString(expected.hex_prefixes, ","))
          << name;
    }
  }

  // Declared here and defined after its two callers, so that plain and memory-mapped stores go
  // through exactly the same steps.
  void UpdateTwiceAndReload();

  // Declared first, so it is built before and destroyed after the members that post tasks or run
  // on its threads.
  base::test::TaskEnvironment task_environment_;
  V4TestServer server_;
  base::ScopedTempDir dir_;
  base::FilePath base_path_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  scoped_refptr<V4LocalDatabaseManager> manager_;
  int updates_finished_ = 0;
};

TEST_F(V4LocalDatabaseManagerTest, EightStoresUpdateFullThenPartialAndReloadFromDisk) {
  UpdateTwiceAndReload();
}

// The same through memory-mapped side files.
TEST_F(V4LocalDatabaseManagerTest, MemoryMappedStoresUpdateAndReloadAlike) {
  // Has to be set before the first StartManager, so that the stores are written with the feature
  // on.
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kTalvexMmapSafeBrowsingDatabase);
  UpdateTwiceAndReload();
  // Proves that the feature took effect. Without this check the test could pass while merely
  // repeating the one above.
  bool side_files = false;
  base::FileEnumerator files(base_path_, false, base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    // Side files carry the store's name plus a suffix, in the form "X.store.4_1".
    side_files |= path.BaseName().value().find(".store.4_") != std::string::npos;
  }
  EXPECT_TRUE(side_files);
}

// Takes the lists through a full update, a partial one and a restart, checking at each stage both
// the stores and the states sent to the server.
void V4LocalDatabaseManagerTest::UpdateTwiceAndReload() {
  StartManager();
  ASSERT_EQ(manager_->database_for_tests()->store_map().size(), 8u);

  RunUpdate();
  ASSERT_EQ(server_.update_requests().size(), 1u);
  // The first request names every list, none with a state yet.
  std::map<std::string, std::string> states = RequestedStates(server_.update_requests()[0]);
  // Guards the loop that follows, which would pass without testing anything if the map were empty.
  ASSERT_EQ(states.size(), 8u);
  for (const auto& [name, state] : states) EXPECT_EQ(state, "") << name;
  for (const std::string& name : V4TestServer::StoreNames()) {
    // The state handed out with the full update is saved under each store; the next request has to
    // send it back.
    EXPECT_EQ(Store(name)->state(), name + "-1");
  }
  // The server's minimum wait is taken.
  EXPECT_EQ(manager_->update_manager_for_tests()->next_update_interval(), base::Seconds(1800));

  RunUpdate();
  ASSERT_EQ(server_.update_requests().size(), 2u);
  states = RequestedStates(server_.update_requests()[1]);
  // Sending back "-1" tells the server which version the client holds, and so lets it reply with a
  // partial update.
  for (const auto& [name, state] : states) EXPECT_EQ(state, name + "-1");
  ExpectAllListsAtFixtureState();
  EXPECT_EQ(manager_->list_client_states().size(), 8u);

  // A restart reads every store back from its file, with no request.
  StopManager();
  StartManager();
  ExpectAllListsAtFixtureState();
  // Still two: the contents checked above can have come from the files alone.
  EXPECT_EQ(server_.update_requests().size(), 2u);
  // What goes on the wire: the method override is a header; the query holds
  // the request, the content type, the key and the product's tag.
  const std::string query = server_.request_queries().back();
  EXPECT_TRUE(base::StartsWith(query, "$req=")) << query;
  EXPECT_NE(query.find("&$ct=application/x-protobuf&key="), std::string::npos) << query;
  EXPECT_TRUE(base::EndsWith(query, "&own=tvx")) << query;
}

// Covers damage that parsing cannot see: the file loads, but its contents no longer fit the
// checksum. Just that store may lose its data and be fetched in full again.
TEST_F(V4LocalDatabaseManagerTest, ChecksumMismatchResetsAndRefetchesThatStoreOnly) {
  StartManager();
  RunUpdate();
  RunUpdate();
  StopManager();

  // One prefix byte of one store changes on disk; the file still parses.
  const base::FilePath malware = base_path_.Append("TalvexUrlMalware.store");
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(malware, &bytes));
  const std::string first_prefix =
      V4TestServer::ExpectedAfterPartial("TalvexUrlMalware").hex_prefixes[1];
  std::string raw;
  ASSERT_TRUE(base::HexStringToString(first_prefix, &raw));
  // Prefixes lie in the file as raw bytes, so the decoded form of the expected hex can be searched
  // for directly.
  const size_t at = bytes.find(raw);
  ASSERT_NE(at, std::string::npos);
  // Flips the lowest bit of one byte, say 0x40 to 0x41. The file keeps its length and structure,
  // so the checksum is what gives the change away.
  bytes[at] ^= 0x01;
  ASSERT_TRUE(base::WriteFile(malware, bytes));
  std::string uws_before;
  ASSERT_TRUE(base::ReadFileToString(base_path_.Append("TalvexUrlUws.store"), &uws_before));

  // Waits until an update is scheduled, which happens after verification, so the reset is already
  // visible on return.
  StartManager();
  EXPECT_EQ(Store("TalvexUrlMalware")->state(), "");
  EXPECT_TRUE(Store("TalvexUrlMalware")->hash_prefix_map().GetView().empty());
  RunUpdate();
  const std::map<std::string, std::string> states = RequestedStates(server_.update_requests().back());
  for (const auto& [name, state] : states) {
    // The seven intact stores send the state they reached before the restart; the empty state asks
    // the server for the whole malware list.
    EXPECT_EQ(state, name == "TalvexUrlMalware" ? "" : name + "-2") << name;
  }
  // One full update brings the store back to "-1" while the others are at "-2"; the next update
  // closes the gap.
  EXPECT_EQ(Store("TalvexUrlMalware")->state(), "TalvexUrlMalware-1");
  RunUpdate();
  ExpectAllListsAtFixtureState();
  std::string uws_after;
  ASSERT_TRUE(base::ReadFileToString(base_path_.Append("TalvexUrlUws.store"), &uws_after));
  // This list was already up to date, so the repair of its neighbour must leave its file the same
  // byte for byte.
  EXPECT_EQ(uws_after, uws_before);
}

// Covers damage found while loading, in contrast to the checksum case: one file is cut in half,
// another replaced by four bytes that do not form a store.
TEST_F(V4LocalDatabaseManagerTest, CorruptedOrTruncatedStoreFilesAreRefusedAndRebuilt) {
  StartManager();
  RunUpdate();
  RunUpdate();
  StopManager();

  std::string bytes;
  const base::FilePath uws = base_path_.Append("TalvexUrlUws.store");
  ASSERT_TRUE(base::ReadFileToString(uws, &bytes));
  ASSERT_TRUE(base::WriteFile(uws, bytes.substr(0, bytes.size() / 2)));
  ASSERT_TRUE(base::WriteFile(base_path_.Append("TalvexUrlSoceng.store"), "\xff\xff\xff\xff"));
  // Contents of the six undamaged files, compared again at the end.
  std::map<std::string, std::string> untouched;
  for (const std::string& name : V4TestServer::StoreNames()) {
    if (name == "TalvexUrlUws" || name == "TalvexUrlSoceng") continue;
    ASSERT_TRUE(base::ReadFileToString(base_path_.Append(name + ".store"), &untouched[name]));
  }

  StartManager();
  for (const std::string& name : V4TestServer::StoreNames()) {
    const bool damaged = name == "TalvexUrlUws" || name == "TalvexUrlSoceng";
    // A refused file leaves its store in the map but without valid data, so the list can still be
    // requested and rebuilt.
    EXPECT_EQ(Store(name)->has_valid_data(), !damaged) << name;
  }
  RunUpdate();
  const std::map<std::string, std::string> states = RequestedStates(server_.update_requests().back());
  // A damaged store sends the empty state, like one that never had data, and gets the full list;
  // the undamaged malware store goes on from "-2".
  EXPECT_EQ(states.at("TalvexUrlUws"), "");
  EXPECT_EQ(states.at("TalvexUrlSoceng"), "");
  EXPECT_EQ(states.at("TalvexUrlMalware"), "TalvexUrlMalware-2");
  RunUpdate();
  ExpectAllListsAtFixtureState();
  for (const auto& [name, before] : untouched) {
    std::string after;
    ASSERT_TRUE(base::ReadFileToString(base_path_.Append(name + ".store"), &after));
    EXPECT_EQ(after, before) << name;
  }
}

// Follows one local hit through confirmation: the local prefix match, the request to the server,
// the reply to the client, and a repeat answered from the full-hash cache.
TEST_F(V4LocalDatabaseManagerTest, PrefixHitsAreConfirmedByTheServerAndCached) {
  StartManager();
  RunUpdate();
  RecordingClient client;

  // No local prefix: safe at once, nothing asked.
  EXPECT_TRUE(CheckBrowse(GURL("http://clean.test/"), {SB_THREAT_TYPE_URL_MALWARE}, &client));
  // A prefix of one of the URL's expressions ("malware.test/") matches.
  const GURL bad("http://www.malware.test/a/b.html?x=1");
  // False because a local hit is not yet a verdict; the result comes through the client once the
  // server has confirmed it.
  EXPECT_FALSE(
      CheckBrowse(bad, {SB_THREAT_TYPE_URL_MALWARE, SB_THREAT_TYPE_URL_PHISHING}, &client));
  WaitUntil([&] { return client.results.size() == 1; });
  EXPECT_EQ(client.results[0].threat_type, SB_THREAT_TYPE_URL_MALWARE);
  EXPECT_EQ(client.results[0].metadata.threat_pattern_type, ThreatPatternType::MALWARE_LANDING);
  ASSERT_EQ(server_.full_hash_requests().size(), 1u);
  const FindFullHashesRequest asked = server_.full_hash_requests()[0];
  ASSERT_EQ(asked.threat_info().threat_entries_size(), 1);
  // Just the first 4 of the 32 hash bytes are sent. The server returns full hashes for that
  // prefix, and the comparison takes place on this side.
  EXPECT_EQ(asked.threat_info().threat_entries(0).hash(), Sha256("malware.test/").substr(0, 4));
  EXPECT_EQ(asked.client().client_id(), "durezevi");
  // One client state for each of the eight stores goes along with the request.
  EXPECT_EQ(asked.client_states_size(), 8);

  // Within the cache duration the same URL is answered without the server.
  EXPECT_FALSE(CheckBrowse(bad, {SB_THREAT_TYPE_URL_MALWARE}, &client));
  WaitUntil([&] { return client.results.size() == 2; });
  EXPECT_EQ(client.results[1].threat_type, SB_THREAT_TYPE_URL_MALWARE);
  EXPECT_EQ(server_.full_hash_requests().size(), 1u);

  // The product's scam list answers too.
  EXPECT_FALSE(CheckBrowse(GURL("https://scam.test/wallet/connect"), {SB_THREAT_TYPE_URL_SCAM_WEB3},
                           &client));
  WaitUntil([&] { return client.results.size() == 3; });
  EXPECT_EQ(client.results[2].threat_type, SB_THREAT_TYPE_URL_SCAM_WEB3);
}

// Through the whole database against the server: once the experiment runs,
// an arm's full-hash answer does not spare another check its round trip,
// and an ordinary check's answer spares every arm.
TEST_F(V4LocalDatabaseManagerTest, TheExperimentsArmsConfirmTheirMatchesApart) {
  using Slot = ExperimentCacheSlot;
  StartManager();
  RunUpdate();
  manager_->EnableLookupMechanismExperiment();
  EXPECT_TRUE(manager_->get_hash_manager_for_tests()->lookup_mechanism_experiment_enabled());
  RecordingClient client;
  // Each step gives a URL, a cache slot and whether a request is expected. For the malware URL the
  // local-list arm asks once and then reads its own cache; the ordinary check cannot use that
  // answer and asks again; the hash-prefix arm then finds the ordinary answer. The steps build on
  // each other's cache, so their order is part of the test.
  struct Step {
    const char* url;
    Slot slot;
    bool asks;
  } kSteps[] = {
      {"http://malware.test/", Slot::kLocalListArmSlot, true},
      {"http://malware.test/", Slot::kLocalListArmSlot, false},
      {"http://malware.test/", Slot::kOrdinarySlot, true},
      {"http://malware.test/", Slot::kHashPrefixArmSlot, false},
      {"http://phish.test/login/", Slot::kHashPrefixArmSlot, true},
      {"http://phish.test/login/", Slot::kFullUrlArmSlot, true},
      {"http://phish.test/login/", Slot::kOrdinarySlot, false},
      {"http://phish.test/login/", Slot::kLocalListArmSlot, true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(std::string(step.url) + " in slot " +
                 base::NumberToString(static_cast<int>(step.slot)));
    // Both counts are taken before the check, so each step is judged by what it adds.
    const size_t asked = server_.full_hash_requests().size();
    const size_t answered = client.results.size();
    EXPECT_FALSE(CheckBrowse(GURL(step.url),
                             {SB_THREAT_TYPE_URL_MALWARE, SB_THREAT_TYPE_URL_PHISHING}, &client,
                             step.slot));
    WaitUntil([&] { return client.results.size() == answered + 1; });
    // Holds for steps without a request too: a cached answer has to carry the threat, not merely
    // save the round trip.
    EXPECT_NE(client.results.back().threat_type, SB_THREAT_TYPE_SAFE);
    EXPECT_EQ(server_.full_hash_requests().size(), asked + (step.asks ? 1 : 0));
  }
}

// A prefix match the server failed to answer is reported as unconfirmed.
// One met while the server may not be asked (its back-off after that error,
// or a minimum wait it set) is not answered safe: the check waits and asks
// the server when the wait ends, and the match is confirmed then.
TEST_F(V4LocalDatabaseManagerTest, AnUnansweredPrefixMatchIsUnconfirmedAndAskedWhenTheWaitEnds) {
  StartManager();
  RunUpdate();
  RecordingClient client;
  // Fails the full-hash request alone; the local prefix was loaded by the update above.
  server_.SetFailureStatus(503);
  const GURL bad("http://malware.test/");
  EXPECT_FALSE(CheckBrowse(bad, {SB_THREAT_TYPE_URL_MALWARE}, &client));
  WaitUntil([&] { return client.results.size() == 1; });
  // The threat type by itself reads as safe; the flag is what tells a caller that a local match
  // went unanswered.
  EXPECT_EQ(client.results[0].threat_type, SB_THREAT_TYPE_SAFE);
  EXPECT_TRUE(client.results[0].metadata.unconfirmed_local_match);
  // The server works again from here on, so what holds back the next check is the client's own
  // back-off.
  server_.SetFailureStatus(std::nullopt);
  // The back-off after that error is at least 15 minutes: a clock that
  // stands just before its end, then moves past it.
  V4GetHashProtocolManager* get_hash = manager_->get_hash_manager_for_tests();
  const base::Time wait_end = get_hash->next_gethash_time_for_tests();
  // Compares with 14 minutes, not 15, because some time has passed since the back-off was set.
  ASSERT_GT(wait_end, base::Time::Now() + base::Minutes(14));
  base::SimpleTestClock clock;
  // 300 ms before the end of the wait; the later advance of one second puts the clock 700 ms past
  // it.
  clock.SetNow(wait_end - base::Milliseconds(300));
  get_hash->SetClockForTests(&clock);
  const size_t asked = server_.full_hash_requests().size();
  EXPECT_FALSE(CheckBrowse(bad, {SB_THREAT_TYPE_URL_MALWARE}, &client));
  // Held, not answered, and nothing asked yet.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(client.results.size(), 1u);
  // Shows that the check is being held by the full-hash manager and has not been dropped.
  EXPECT_EQ(get_hash->held_lookups_for_tests(), 1u);
  EXPECT_EQ(server_.full_hash_requests().size(), asked);
  clock.Advance(base::Seconds(1));
  WaitUntil([&] { return client.results.size() == 2; });
  EXPECT_EQ(client.results[1].threat_type, SB_THREAT_TYPE_URL_MALWARE);
  EXPECT_FALSE(client.results[1].metadata.unconfirmed_local_match);
  // Exactly one more: the held check is sent once, and not before the wait is over.
  EXPECT_EQ(server_.full_hash_requests().size(), asked + 1);
  EXPECT_EQ(get_hash->held_lookups_for_tests(), 0u);
  // The test clock is a local that dies with this function, while the manager lives on until
  // TearDown, so the pointer to it has to be replaced first.
  get_hash->SetClockForTests(base::DefaultClock::GetInstance());
}

// Covers lists that need no confirmation or have no store at all, along with the cleanup of
// retired files and the API check.
TEST_F(V4LocalDatabaseManagerTest, AllowlistsAnswerFromTheirStoresOrTheirFallbacks) {
  // A retired list's files go when a manager is made.
  ASSERT_TRUE(base::CreateDirectory(base_path_));
  ASSERT_TRUE(base::WriteFile(base_path_.Append("IpMalware.store"), "x"));
  ASSERT_TRUE(base::WriteFile(base_path_.Append("IpMalware.store.4_1"), "x"));
  // A control: cleanup goes by known names and must not sweep up other files in the directory.
  ASSERT_TRUE(base::WriteFile(base_path_.Append("Unrelated.store"), "x"));
  StartManager();
  // Deletion may still be under way when StartManager returns, hence the wait.
  WaitUntil([&] { return !base::PathExists(base_path_.Append("IpMalware.store.4_1")); });
  EXPECT_FALSE(base::PathExists(base_path_.Append("IpMalware.store")));
  EXPECT_TRUE(base::PathExists(base_path_.Append("Unrelated.store")));
  RunUpdate();

  // The download allowlist has a store: a prefix hit is enough, no server.
  const size_t asked = server_.full_hash_requests().size();
  std::vector<bool> downloads;
  manager_->MatchDownloadAllowlistUrl(GURL("https://allowed.test/setup.exe"),
                                      base::BindOnce([](std::vector<bool>* out, bool matched) {
                                        out->push_back(matched);
                                      }, &downloads));
  manager_->MatchDownloadAllowlistUrl(GURL("https://other.test/setup.exe"),
                                      base::BindOnce([](std::vector<bool>* out, bool matched) {
                                        out->push_back(matched);
                                      }, &downloads));
  WaitUntil([&] { return downloads.size() == 2; });
  // Also fixes the order: the two answers arrive in the order of the calls.
  EXPECT_EQ(downloads, (std::vector<bool>{true, false}));
  EXPECT_EQ(server_.full_hash_requests().size(), asked);

  // The client-side-detection and high-confidence allowlists have no store:
  // their fallbacks answer, every URL counting as allowlisted.
  RecordingClient client;
  // The answer is in the return value, so the client is not called for it.
  EXPECT_EQ(manager_->CheckCsdAllowlistUrl(GURL("https://any.test/"), &client),
            MatchResult::kMatch);
  std::vector<bool> high;
  manager_->CheckUrlForHighConfidenceAllowlist(
      GURL("https://any.test/"), "HPRT",
      base::BindOnce([](std::vector<bool>* out, bool on) { out->push_back(on); }, &high));
  WaitUntil([&] { return high.size() == 1; });
  EXPECT_TRUE(high[0]);
  // Set while the manager is running, and the next check already obeys it.
  base::CommandLine::ForCurrentProcess()->AppendSwitch(
      "safe-browsing-skip-high-confidence-allowlist");
  manager_->CheckUrlForHighConfidenceAllowlist(
      GURL("https://any.test/"), "RT",
      base::BindOnce([](std::vector<bool>* out, bool on) { out->push_back(on); }, &high));
  WaitUntil([&] { return high.size() == 2; });
  EXPECT_FALSE(high[1]);
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(
      "safe-browsing-skip-high-confidence-allowlist");

  // API checks go to the server for the origin's expressions.
  EXPECT_TRUE(manager_->CheckApiBlocklistUrl(GURL("data:text/html,x"), &client));
  EXPECT_FALSE(manager_->CheckApiBlocklistUrl(GURL("https://api.test/path?q"), &client));
  WaitUntil([&] { return client.api_results.size() == 1; });
  // An empty permission set means that the server blocks nothing for this origin.
  EXPECT_TRUE(client.api_results[0].api_permissions.empty());
}

TEST_F(V4LocalDatabaseManagerTest, TestMarksMakeUrlsMatchWithoutTheServer) {
  // Both switches are set before the manager is made. One switch takes several URLs, separated by
  // commas.
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
      "mark_as_phishing", "https://marked.test/login, http://other-marked.test/");
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
      "mark_as_allowlisted_for_phish_guard", "https://guarded.test/");
  StartManager();
  RecordingClient client;
  // No update has run, so the stores are empty and the hit can come from the mark alone.
  EXPECT_FALSE(
      CheckBrowse(GURL("https://marked.test/login"), {SB_THREAT_TYPE_URL_PHISHING}, &client));
  WaitUntil([&] { return client.results.size() == 1; });
  EXPECT_EQ(client.results[0].threat_type, SB_THREAT_TYPE_URL_PHISHING);
  // A marked URL checked for another list is clean.
  EXPECT_TRUE(
      CheckBrowse(GURL("https://marked.test/login"), {SB_THREAT_TYPE_URL_MALWARE}, &client));
  // The mark takes precedence over the fallback, which would have returned kMatch at once.
  EXPECT_EQ(manager_->CheckCsdAllowlistUrl(GURL("https://guarded.test/"), &client),
            MatchResult::kAsync);
  WaitUntil([&] { return client.allowlist_results.size() == 1; });
  EXPECT_TRUE(client.allowlist_results[0]);
  EXPECT_TRUE(server_.full_hash_requests().empty());
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("mark_as_phishing");
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("mark_as_allowlisted_for_phish_guard");
}

// Walks through the manager's life in order: not started, started but still loading, loaded,
// stopped.
TEST_F(V4LocalDatabaseManagerTest, ChecksBeforeTheStoresAreLoadedWaitForThem) {
  const scoped_refptr<base::SequencedTaskRunner> runner =
      base::SequencedTaskRunner::GetCurrentDefault();
  // Built by hand because StartManager would wait for the stores, and the loading phase is what is
  // tested here.
  manager_ = base::MakeRefCounted<V4LocalDatabaseManager>(
      base_path_, base::BindRepeating([] { return 0; }), MigrateResultCallback(), runner, runner);
  RecordingClient client;
  // Not started: everything is safe.
  EXPECT_TRUE(CheckBrowse(GURL("http://malware.test/"), {SB_THREAT_TYPE_URL_MALWARE}, &client));
  manager_->Start(factory_, GetV4ProtocolConfig("durezevi", false));
  // No task has run on this thread since Start, so the stores cannot have been delivered yet and
  // the check has to queue.
  EXPECT_FALSE(CheckBrowse(GURL("http://malware.test/"), {SB_THREAT_TYPE_URL_MALWARE}, &client));
  EXPECT_TRUE(CheckBrowse(GURL("file:///etc/hosts"), {SB_THREAT_TYPE_URL_MALWARE}, &client));
  // One, not two: the file: URL is answered at once and never enters the queue.
  EXPECT_EQ(manager_->queued_checks_for_tests(), 1u);
  // The stores are still empty when they arrive: the queued check is safe.
  WaitUntil([&] { return client.results.size() == 1; });
  EXPECT_EQ(client.results[0].threat_type, SB_THREAT_TYPE_SAFE);
  manager_->Stop(/*shutdown=*/false);
  // A stopped manager answers as one that was not started: safe at once, with nothing queued.
  EXPECT_TRUE(CheckBrowse(GURL("http://malware.test/"), {SB_THREAT_TYPE_URL_MALWARE}, &client));
}

}  // namespace
}  // namespace talvex_safe_browsing
