// The profile's IPFS service against the test node program, run as a real
// child process through the utility-side service.
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "content/public/browser/service_process_host.h"

#include <signal.h>
#include <stdlib.h>

#include "base/files/file_util.h"
#include "base/functional/callback_helpers.h"
#include "base/process/process.h"
#include "base/run_loop.h"
#include "base/test/required_tool.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/ipfs/import/ipfs_import_worker.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/ipfs_utility_service_for_testing.h"
#include "components/ipfs/test/recording_component_delegate.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/origin.h"
#include "services/network/network_url_loader_factory.h"

namespace ipfs {
namespace {

// Writes the launch, shutdown and peer calls down as short strings, so that a test can compare a
// whole sequence, order and repeats included, with one vector. Key loading and installation events
// keep the base class's empty handlers and leave no entry.
class RecordingObserver : public IpfsServiceObserver {
 public:
  void OnIpfsLaunched(bool launched, int64_t pid) override {
    // The pid differs from run to run, so only the outcome goes into the entry: a good launch
    // gives "launched:true".
    events.push_back(std::string("launched:") + (launched ? "true" : "false"));
  }
  void OnIpfsShutdown() override { events.push_back("shutdown"); }
  void OnGetConnectedPeers(bool success, const std::vector<std::string>& peers) override {
    // Only the number of peers is kept, so two connected peers give "peers:2".
    events.push_back("peers:" + base::NumberToString(peers.size()));
  }
  std::vector<std::string> events;
};

// The browser's DNS setting as a test sets it.
class TestDnsResolver : public IpfsDnsResolver {
 public:
  explicit TestDnsResolver(std::optional<std::string> server) : server_(std::move(server)) {}
  std::optional<std::string> GetFirstDnsOverHttpsServer() override { return server_; }
  // Stores the new value before notifying, so a listener that asks for the server again from
  // inside the notification gets the new one. No value stands for secure DNS being off.
  void Change(std::optional<std::string> server) {
    server_ = std::move(server);
    Notify(server_);
  }

 private:
  std::optional<std::string> server_;
};

// Counts the offers in an int owned by the test, because the delegate itself is moved into the
// profile's environment and is then out of the test's reach.
class CountingDelegate : public IpfsServiceDelegate {
 public:
  explicit CountingDelegate(int* offers) : offers_(offers) {}
  void OfferAlwaysStartInfobar() override { ++*offers_; }

 private:
  // Not owned. The int must outlive the service that holds this delegate, so the test declares it
  // before the profile.
  int* const offers_;
};

// Gives each test a fresh node program and a task environment. Profiles are locals of the test
// bodies, so they are gone before these members are destroyed.
class IpfsServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    ASSERT_TRUE(program_.IsValid());
    // Set before a test makes its profile, so that they are in place for its first launch. The
    // delay keeps the node from answering for a while after its process has started, and the peer
    // count is the 2 that the tests expect back.
    setenv("TEST_NODE_START_DELAY_MS", "600", 1);
    setenv("TEST_NODE_PEERS", "2", 1);
  }
  // The environment belongs to the whole test process, so values left here would carry over to
  // later tests.
  void TearDown() override {
    unsetenv("TEST_NODE_START_DELAY_MS");
    unsetenv("TEST_NODE_PEERS");
  }

  // Profiles of different names share one node program, which lets a test run two nodes side by
  // side.
  std::unique_ptr<test::IpfsServiceTestEnvironment> MakeProfile(const std::string& name) {
    return std::make_unique<test::IpfsServiceTestEnvironment>(program_, name);
  }

  // Spins the run loop until the launch is answered. True means that the node process was started,
  // not that it accepts connections yet; a test that needs an answering node calls Peers() next.
  static bool Launch(IpfsService& service) {
    base::test::TestFuture<bool> launched;
    service.LaunchDaemon(launched.GetCallback());
    return launched.Get();
  }

  // Spins the run loop until the query is answered. As the service retries while the node refuses
  // connections, success also tells that the node is ready for other requests. The results are
  // returned by value because the future ends with this function.
  static std::pair<bool, std::vector<std::string>> Peers(IpfsService& service) {
    base::test::TestFuture<bool, const std::vector<std::string>&> peers;
    service.GetConnectedPeers(peers.GetCallback());
    return {peers.Get<0>(), peers.Get<1>()};
  }

  // Declared first, so it is built before the node program and destroyed after it.
  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
};

// The first part queues three launches before the run loop turns and expects one process and three
// answers; the second does the same with peer queries and expects a single request at the node.
TEST_F(IpfsServiceTest, QueuedLaunchesAreAnsweredOnceEachInOrderAndPeersWaitForTheNode) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  RecordingObserver observer;
  service.AddObserver(&observer);
  std::vector<std::string> answers;
  base::RunLoop all_answered;
  for (int i = 0; i < 3; ++i) {
    // Each callback notes its own index, but only the last one holds the real quit closure, and it
    // runs that only as the third answer. If launch 2 were answered before launch 1, the loop
    // would not be quit and the test would time out.
    service.LaunchDaemon(base::BindOnce(
        [](std::vector<std::string>* answers, int i, base::OnceClosure done, bool launched) {
          answers->push_back(base::NumberToString(i) + (launched ? ":ok" : ":failed"));
          if (answers->size() == 3) {
            std::move(done).Run();
          }
        },
        &answers, i, i == 2 ? all_answered.QuitClosure() : base::DoNothing()));
  }
  all_answered.Run();
  EXPECT_EQ(answers, (std::vector<std::string>{"0:ok", "1:ok", "2:ok"}));
  // Three callers, one attempt: observers hear of the launch, not of each answer.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"launched:true"}));
  ASSERT_TRUE(service.IsDaemonLaunched());
  // Already running: answered at once, no second launch.
  EXPECT_TRUE(Launch(service));
  // Still the one entry from before, so the extra call brought no new launch report.
  EXPECT_EQ(observer.events.size(), 1u);

  // The node still refuses connections; three waiting pages share one
  // query, retried until the node answers.
  std::vector<size_t> counts;
  base::RunLoop peers_answered;
  for (int i = 0; i < 3; ++i) {
    service.GetConnectedPeers(base::BindOnce(
        [](std::vector<size_t>* counts, base::OnceClosure done, bool success,
           const std::vector<std::string>& peers) {
          // 99 marks a failed query, which keeps it apart from a successful one with an empty
          // list, counted as 0.
          counts->push_back(success ? peers.size() : 99);
          if (counts->size() == 3) {
            std::move(done).Run();
          }
        },
        &counts, i == 2 ? peers_answered.QuitClosure() : base::DoNothing()));
  }
  peers_answered.Run();
  EXPECT_EQ(counts, (std::vector<size_t>{2, 2, 2}));
  // Counted from the node's side: the three callers and the retries add up to one request that the
  // node received.
  EXPECT_EQ(test::CountNodeRequests(profile->data_root(), "/api/v0/swarm/peers"), 1u);
  EXPECT_EQ(observer.events.back(), "peers:2");
  // Every call carries the API's own origin.
  EXPECT_NE(test::ReadTextFile(profile->data_root().Append("requests.log"))
                .find("origin=" + url::Origin::Create(service.api_server()).Serialize()),
            std::string::npos);
  // The observer is declared after the profile and so is destroyed first; it has to leave the
  // service's list before that.
  service.RemoveObserver(&observer);
}

// Follows one CID through its life: added without a pin, pinned directly, pinned recursively,
// unpinned, collected. Each step relies on the state the previous one left in the node, so their
// order matters.
TEST_F(IpfsServiceTest, PinsAddListRemoveAndGarbageCollection) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  ASSERT_TRUE(Launch(service));
  ASSERT_TRUE(Peers(service).first);  // The node answers now.

  // Content goes in through the node program's own command.
  const base::FilePath file = program_.root().Append("page.html");
  ASSERT_TRUE(base::WriteFile(file, "<html>pinned</html>"));
  base::test::TestFuture<std::optional<std::string>> added;
  // With --pin=false the content starts unpinned, so the pins listed below can only come from
  // AddPin().
  service.ExecuteNodeCommand({"add", "--pin=false", file.value()}, added.GetCallback());
  ASSERT_TRUE(added.Get().has_value());
  std::vector<std::string> words = base::SplitString(*added.Get(), " ", base::TRIM_WHITESPACE,
                                                     base::SPLIT_WANT_NONEMPTY);
  // The command prints "added", the CID and the file name, so the CID is the second word.
  ASSERT_EQ(words.size(), 3u);
  const std::string cid = words[1];

  // The order counts: the same CID is first pinned directly and then recursively, and the second
  // listing must show "recursive" in place of "direct", not both.
  struct Case {
    bool recursive;
    const char* type;
  } cases[] = {{false, "direct"}, {true, "recursive"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    base::test::TestFuture<std::optional<AddPinResult>> pinned;
    service.AddPin({cid}, c.recursive, pinned.GetCallback());
    ASSERT_TRUE(pinned.Get().has_value());
    EXPECT_EQ(pinned.Get()->recursive, c.recursive);
    EXPECT_EQ(pinned.Get()->pins, std::vector<std::string>{cid});
    base::test::TestFuture<std::optional<GetPinsResult>> pins;
    // No CIDs and the type "all" ask for the whole pin set. Comparing the full map then also shows
    // that nothing else is pinned.
    service.GetPins(std::nullopt, "all", true, pins.GetCallback());
    ASSERT_TRUE(pins.Get().has_value());
    EXPECT_EQ(*pins.Get(), (GetPinsResult{{cid, c.type}}));
  }
  // A CID the node does not have: the node fails, the answer is absent.
  base::test::TestFuture<std::optional<AddPinResult>> missing;
  service.AddPin({"bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"}, true,
                 missing.GetCallback());
  EXPECT_FALSE(missing.Get().has_value());

  // Pinned content survives garbage collection; unpinned content goes.
  base::test::TestFuture<bool, const std::string&> collected;
  // The CID is still pinned recursively at this point, from the last round of the loop.
  service.RunGarbageCollection(collected.GetCallback());
  ASSERT_TRUE(collected.Get<0>());
  base::test::TestFuture<std::optional<RemovePinResult>> removed;
  service.RemovePin({cid}, removed.GetCallback());
  ASSERT_TRUE(removed.Get().has_value());
  EXPECT_EQ(*removed.Get(), RemovePinResult{cid});
  base::test::TestFuture<bool, const std::string&> collected_again;
  // The same call as before, but now no pin holds the content.
  service.RunGarbageCollection(collected_again.GetCallback());
  ASSERT_TRUE(collected_again.Get<0>());
  base::test::TestFuture<std::optional<AddPinResult>> gone;
  // Pinning serves as the probe for the content: as with the unknown CID above, it fails when the
  // node does not have the blocks, so an absent answer shows that the collection removed them.
  service.AddPin({cid}, true, gone.GetCallback());
  EXPECT_FALSE(gone.Get().has_value());
}

// Asks for the same records before and after a launch: without a node the callbacks still run,
// with false, so a page is not left waiting.
TEST_F(IpfsServiceTest, AddressesAndRepositoryStatisticsComeFromTheRunningNode) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  // No node: false and empty records, nothing asked.
  base::test::TestFuture<bool, const AddressesConfig&> no_addresses;
  service.GetAddressesConfig(no_addresses.GetCallback());
  EXPECT_FALSE(no_addresses.Get<0>());
  EXPECT_TRUE(no_addresses.Get<1>().api.empty());
  base::test::TestFuture<bool, const RepoStats&> no_stats;
  service.GetRepoStats(no_stats.GetCallback());
  EXPECT_FALSE(no_stats.Get<0>());

  ASSERT_TRUE(Launch(service));
  // The launch is answered before the node accepts connections; waiting for the peers makes sure
  // that the requests below find it ready.
  ASSERT_TRUE(Peers(service).first);
  base::test::TestFuture<bool, const AddressesConfig&> addresses;
  service.GetAddressesConfig(addresses.GetCallback());
  ASSERT_TRUE(addresses.Get<0>());
  // The node must listen on the very port that the service sends its requests to.
  EXPECT_EQ("/ip4/127.0.0.1/tcp/" + base::NumberToString(service.api_server().EffectiveIntPort()),
            addresses.Get<1>().api);
  EXPECT_EQ(6u, addresses.Get<1>().swarm.size());
  base::test::TestFuture<bool, const RepoStats&> stats;
  service.GetRepoStats(stats.GetCallback());
  ASSERT_TRUE(stats.Get<0>());
  EXPECT_EQ(10000000000u, stats.Get<1>().storage_max);
  EXPECT_EQ("fs-repo@13", stats.Get<1>().version);

  // Every node request carries its URL's origin, which the browser lists
  // among the node's allowed origins.
  EXPECT_EQ((std::map<std::string, std::string>{{"Origin", "http://localhost:45005"}}),
            IpfsService::GetRequestHeaders(GURL("http://localhost:45005/api/v0/id?x=1")));
}

// Covers the pin calls that go through the node program's command line instead of its HTTP API.
TEST_F(IpfsServiceTest, PinsRemovedByCommandOneAtATimeOnlyForRealCids) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  ASSERT_TRUE(Launch(service));
  // A set keeps the CIDs sorted, and the listing is compared with it in order, so the node program
  // has to list its pins sorted too.
  std::set<std::string> cids;
  for (const char* text : {"one", "two"}) {
    const base::FilePath file = program_.root().Append(text);
    ASSERT_TRUE(base::WriteFile(file, text));
    base::test::TestFuture<std::optional<std::string>> added;
    // No --pin=false here: the add command pins what it adds, which is what the listing below
    // relies on.
    service.ExecuteNodeCommand({"add", file.value()}, added.GetCallback());
    ASSERT_TRUE(added.Get());
    cids.insert(base::SplitString(*added.Get(), " ", base::TRIM_WHITESPACE,
                                  base::SPLIT_WANT_NONEMPTY)[1]);
  }
  base::test::TestFuture<std::optional<std::string>> listed;
  service.ListRecursivePinsByCommand(listed.GetCallback());
  ASSERT_TRUE(listed.Get());
  EXPECT_EQ(base::SplitString(*listed.Get(), "\n", base::TRIM_WHITESPACE,
                              base::SPLIT_WANT_NONEMPTY),
            std::vector<std::string>(cids.begin(), cids.end()));

  // Text that is no CID never reaches the command line.
  base::test::TestFuture<bool> refused;
  // On a command line this would be read as an option rather than a pin. The service answers false
  // for it, and both real pins are still there for the next step.
  service.RemovePinsByCommand({"--help"}, refused.GetCallback());
  EXPECT_FALSE(refused.Get());
  base::test::TestFuture<bool> removed;
  service.RemovePinsByCommand(cids, removed.GetCallback());
  EXPECT_TRUE(removed.Get());
  base::test::TestFuture<std::optional<std::string>> after;
  service.ListRecursivePinsByCommand(after.GetCallback());
  ASSERT_TRUE(after.Get());
  // Present but empty: the command succeeded and had nothing to list. A failed command would give
  // no value at all.
  EXPECT_EQ(*after.Get(), "");
}

// Runs two profiles' nodes at once, kills the first from outside, then relaunches it and stops it
// through the service. The second node has to live through both.
TEST_F(IpfsServiceTest, ACrashIsReportedOnceAndShutdownEndsOnlyThatProfilesNode) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> first = MakeProfile("Default");
  std::unique_ptr<test::IpfsServiceTestEnvironment> second = MakeProfile("Profile 1");
  RecordingObserver observer;
  first->service().AddObserver(&observer);
  ASSERT_TRUE(Launch(first->service()));
  ASSERT_TRUE(Launch(second->service()));
  // Kept in locals because the service's own pid no longer names this process once the node has
  // ended.
  const int64_t first_pid = first->service().daemon_pid();
  const int64_t second_pid = second->service().daemon_pid();
  ASSERT_NE(first_pid, second_pid);

  // SIGKILL cannot be caught, so the node gets no chance to clean up or report; the service has to
  // notice the end of the process by itself.
  ASSERT_EQ(kill(static_cast<pid_t>(first_pid), SIGKILL), 0);
  // Polls for up to 500 x 10 ms, about five seconds, and stops as soon as the service has noticed.
  for (int i = 0; i < 500 && first->service().IsDaemonLaunched(); ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  EXPECT_FALSE(first->service().IsDaemonLaunched());
  // Leaves time for a second report of the same crash to arrive, which the exact comparison below
  // would catch.
  test::RunLoopFor(base::Milliseconds(200));
  EXPECT_EQ(observer.events, (std::vector<std::string>{"launched:true", "shutdown"}));
  EXPECT_TRUE(base::IsProcessAlive(static_cast<base::ProcessId>(second_pid)));

  // Relaunch, then an orderly stop of the first profile's node only.
  ASSERT_TRUE(Launch(first->service()));
  const int64_t relaunched_pid = first->service().daemon_pid();
  base::test::TestFuture<bool> stopped;
  first->service().ShutdownDaemon(stopped.GetCallback());
  EXPECT_TRUE(stopped.Get());
  // The stop's answer is not taken as proof that the process is gone; the process itself is
  // watched for up to about five seconds.
  for (int i = 0; i < 500 && base::IsProcessAlive(static_cast<base::ProcessId>(relaunched_pid));
       ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  EXPECT_FALSE(base::IsProcessAlive(static_cast<base::ProcessId>(relaunched_pid)));
  EXPECT_EQ(observer.events.back(), "shutdown");
  // A live process alone would not show that the second node still works, so it is also asked for
  // its peers.
  auto [ok, peers] = Peers(second->service());
  EXPECT_TRUE(ok);
  EXPECT_EQ(peers.size(), 2u);
  first->service().RemoveObserver(&observer);
}

// Reads the node's config file after each launch to see which DNS server it was given, and
// compares pids to tell a restarted node from the old one.
TEST_F(IpfsServiceTest, ADnsSettingChangeRestartsARunningNodeWithTheNewServer) {
  auto owned_resolver = std::make_unique<TestDnsResolver>("https://doh-one.test/dns-query{?dns}");
  // The environment takes ownership of the resolver; this pointer stays usable only while
  // `profile` lives.
  TestDnsResolver* resolver = owned_resolver.get();
  auto profile = std::make_unique<test::IpfsServiceTestEnvironment>(program_, "Default",
                                                                     std::move(owned_resolver));
  IpfsService& service = profile->service();
  // A stopped node stays stopped.
  resolver->Change("https://doh-zero.test/dns-query");
  test::RunLoopFor(base::Milliseconds(200));
  EXPECT_FALSE(service.IsDaemonLaunched());

  ASSERT_TRUE(Launch(service));
  const int64_t first_pid = service.daemon_pid();
  std::string config;
  ASSERT_TRUE(base::ReadFileToString(profile->data_root().Append("config"), &config));
  // The resolver was built with the doh-one server and changed while the node was stopped, so the
  // launch must use the current setting and not the one from construction.
  EXPECT_NE(std::string::npos, config.find("https://doh-zero.test/dns-query")) << config;

  resolver->Change("https://doh-two.test/dns-query");
  // While the restart is under way the service may report the old node or none, so the loop waits
  // until a node is running and its pid is new, for up to about ten seconds.
  for (int i = 0; i < 1000 && (!service.IsDaemonLaunched() || service.daemon_pid() == first_pid);
       ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  ASSERT_TRUE(service.IsDaemonLaunched());
  EXPECT_NE(first_pid, service.daemon_pid());
  ASSERT_TRUE(base::ReadFileToString(profile->data_root().Append("config"), &config));
  EXPECT_NE(std::string::npos, config.find("https://doh-two.test/dns-query")) << config;
  // Secure DNS off: the node resolves with its own default again.
  resolver->Change(std::nullopt);
  const int64_t second_pid = service.daemon_pid();
  for (int i = 0; i < 1000 && (!service.IsDaemonLaunched() || service.daemon_pid() == second_pid);
       ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  ASSERT_TRUE(base::ReadFileToString(profile->data_root().Append("config"), &config));
  // Searches for the host name alone, so the old server is found in whatever form it might have
  // been left.
  EXPECT_EQ(std::string::npos, config.find("doh-two.test")) << config;
}

// An explicit stop must not cut the service off from its preferences, or the mode would have no
// effect until the next browser start.
TEST_F(IpfsServiceTest, AStoppedNodeStillStartsWithTheAlwaysStartMode) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  ASSERT_TRUE(Launch(service));
  base::test::TestFuture<bool> stopped;
  service.ShutdownDaemon(stopped.GetCallback());
  ASSERT_TRUE(stopped.Get());
  // Stopping the node is not the service's end: it still follows the mode.
  profile->prefs().SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kLocal));
  // Set after the resolve method, because the mode starts a node only under the local one.
  profile->prefs().SetBoolean(kIpfsAlwaysStartModePref, true);
  for (int i = 0; i < 1000 && !service.IsDaemonLaunched(); ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  EXPECT_TRUE(service.IsDaemonLaunched());
}

// Counts the offers after each operation: one for the import, one more for the pin, none for a pin
// that is refused.
TEST_F(IpfsServiceTest, SuccessfulPinsAndImportsOfferToStartTheNodeWithTheBrowser) {
  // Declared before the profile, so it outlives the delegate that counts into it.
  int offers = 0;
  auto profile = std::make_unique<test::IpfsServiceTestEnvironment>(
      program_, "Default", nullptr, std::make_unique<CountingDelegate>(&offers));
  IpfsService& service = profile->service();
  base::test::TestFuture<const ImportedData&, ImportState> imported;
  // The test makes no launch call of its own before this; the import has to succeed from a service
  // that was not told to start its node.
  service.ImportTextToIpfs("some text", "site.test", imported.GetCallback());
  ASSERT_EQ(ImportState::kSuccess, imported.Get<1>());
  EXPECT_EQ(1, offers);
  base::test::TestFuture<std::optional<AddPinResult>> pinned;
  // Pins the CID that the import returned, so the node is known to have the content and the pin
  // can succeed.
  service.AddPin({imported.Get<0>().hash}, true, pinned.GetCallback());
  ASSERT_TRUE(pinned.Get());
  EXPECT_EQ(2, offers);
  base::test::TestFuture<std::optional<AddPinResult>> refused;
  service.AddPin({"not-a-cid"}, true, refused.GetCallback());
  EXPECT_FALSE(refused.Get());
  // Unchanged from the successful pin: a failure brings no offer.
  EXPECT_EQ(2, offers);
}

// Tries the mode first without and then with the local-node method, and lastly turns it off under
// a running node.
TEST_F(IpfsServiceTest, AlwaysStartLaunchesTheNodeUnderTheLocalNodeMethod) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  // Only with the local-node method.
  profile->prefs().SetBoolean(kIpfsAlwaysStartModePref, true);
  test::RunLoopFor(base::Milliseconds(200));
  EXPECT_FALSE(service.IsDaemonLaunched());
  // Preference observers are told only of changes, so the mode has to go back to false for the
  // later true to be noticed.
  profile->prefs().SetBoolean(kIpfsAlwaysStartModePref, false);
  profile->prefs().SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kLocal));
  RecordingObserver observer;
  service.AddObserver(&observer);
  profile->prefs().SetBoolean(kIpfsAlwaysStartModePref, true);
  for (int i = 0; i < 1000 && !service.IsDaemonLaunched(); ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  EXPECT_TRUE(service.IsDaemonLaunched());
  // The node started without a LaunchDaemon() call from the test, and the observers are told as
  // for any other launch, just once.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"launched:true"}));
  // Turning the mode off leaves the node running.
  profile->prefs().SetBoolean(kIpfsAlwaysStartModePref, false);
  EXPECT_TRUE(service.IsDaemonLaunched());
  service.RemoveObserver(&observer);
}

// After a launch the node's keys are loaded and the observers told, with
// the keys manager holding what the node listed.
TEST_F(IpfsServiceTest, ObserversHearTheKeysLoadedAfterALaunch) {
  // Records each outcome and ends the test's wait at the first one. Without the wait the test
  // could look at the keys too early, as loading them follows the launch.
  class KeysObserver : public IpfsServiceObserver {
   public:
    explicit KeysObserver(base::OnceClosure loaded) : loaded_(std::move(loaded)) {}
    void OnIpnsKeysLoaded(bool success) override {
      outcomes.push_back(success);
      // Moving a OnceClosure out leaves it null, so a second report is still recorded but does not
      // run the closure again.
      if (loaded_) std::move(loaded_).Run();
    }
    std::vector<bool> outcomes;

   private:
    base::OnceClosure loaded_;
  };
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  IpfsService& service = profile->service();
  EXPECT_TRUE(service.IsIPFSExecutableAvailable());
  base::RunLoop loaded;
  KeysObserver observer(loaded.QuitClosure());
  service.AddObserver(&observer);
  // The node's launcher runs in a utility process of its own.
  const size_t utility_processes = content::ServiceProcessHost::LaunchedCountForTesting();
  // The count is taken before this launch, so the comparison holds whatever number of utility
  // processes earlier tests started.
  ASSERT_TRUE(Launch(service));
  EXPECT_EQ(content::ServiceProcessHost::LaunchedCountForTesting(), utility_processes + 1);
  // Returns at once if the keys were loaded during Launch(), since a quit that comes before Run()
  // is remembered.
  loaded.Run();
  EXPECT_EQ(observer.outcomes, std::vector<bool>{true});
  ASSERT_TRUE(service.GetIpnsKeysManager());
  EXPECT_FALSE(service.GetIpnsKeysManager()->GetKeys().empty());
  service.RemoveObserver(&observer);
}

// Every way to start the program must refuse such a path: the launch, the direct command and the
// availability check.
TEST_F(IpfsServiceTest, TheNodeProgramRunsOnlyFromItsComponentDirectory) {
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile = MakeProfile("Default");
  // In turn: a real program elsewhere, a path that begins with the component directory but climbs
  // out of it with "..", a file inside it that does not exist, and no path. The second shows that
  // comparing the beginning of the path is not enough.
  for (const base::FilePath& path :
       {base::FilePath("/bin/sh"), program_.root().Append("../bin/sh"),
        program_.root().Append("missing"), base::FilePath()}) {
    SCOPED_TRACE(path.value());
    profile->prefs().SetFilePath(kIpfsBinaryPathPref, path);
    EXPECT_TRUE(profile->service().GetNodeProgramPath().empty());
    EXPECT_FALSE(profile->service().IsIPFSExecutableAvailable());
    EXPECT_FALSE(Launch(profile->service()));
    base::test::TestFuture<std::optional<std::string>> output;
    profile->service().ExecuteNodeCommand({"--version"}, output.GetCallback());
    EXPECT_FALSE(output.Get().has_value());
  }
  // None of the launches got as far as writing a node configuration.
  EXPECT_FALSE(base::PathExists(profile->data_root().Append("config")));
}

// A profile's service whose node program comes from the component, none
// installed yet.
struct ServiceWithComponent {
  // Wires the service by hand, without the usual environment, so that the binary path preference
  // starts unset and the test decides when the component is ready. The preferences are registered
  // before the service is built, because it is given them at construction.
  explicit ServiceWithComponent(const test::TestNodeProgram& program)
      : updater(&delegate, program.root()) {
    test::EnsureIpfsUtilityServiceForTesting();
    RegisterIpfsProfilePrefs(prefs.registry());
    RegisterIpfsBinaryPathPref(prefs.registry());
    IpfsService::Options options;
    options.data_root = program.root().Append("Default").Append("zelko_ipfs");
    options.component_dir = updater.GetComponentDirectory();
    // Ports that are free at this moment, so the node does not collide with others on the machine.
    options.api_port = base::NumberToString(test::PickFreeLoopbackPort());
    options.gateway_port = base::NumberToString(test::PickFreeLoopbackPort());
    options.swarm_port = base::NumberToString(test::PickFreeLoopbackPort());
    options.client_updater = &updater;
    service = std::make_unique<IpfsService>(&prefs, network::NetworkURLLoaderFactory::Create(),
                                            options);
  }

  // The order of the members matters: the updater points to the delegate, and the service to the
  // preferences and the updater. As members are destroyed in reverse, the service goes first.
  TestingPrefServiceSimple prefs;
  test::RecordingComponentDelegate delegate;
  ZelkoIpfsClientUpdater updater;
  std::unique_ptr<IpfsService> service;
};

// Without a program the launch waits for the component; the program it
// brings is stored and the waiting launches go ahead.
TEST_F(IpfsServiceTest, WaitingLaunchesGoAheadWithTheProgramTheComponentBrings) {
  ServiceWithComponent profile(program_);
  IpfsService& service = *profile.service;
  test::RecordingComponentDelegate& delegate = profile.delegate;
  ZelkoIpfsClientUpdater& updater = profile.updater;
  RecordingObserver observer;
  service.AddObserver(&observer);

  base::test::TestFuture<bool> first;
  base::test::TestFuture<bool> second;
  service.LaunchDaemon(first.GetCallback());
  // The second launch joins the first: the component is registered once, as the single recorded
  // name shows.
  service.LaunchDaemon(second.GetCallback());
  EXPECT_EQ(std::vector<std::string>{kIpfsClientComponentName}, delegate.names);
  test::RunLoopFor(base::Milliseconds(200));
  // Neither success nor failure yet: a missing program keeps the launch pending.
  EXPECT_FALSE(first.IsReady());

  // The component installs a version holding the node program.
  const base::FilePath version = updater.GetComponentDirectory().Append("0.20.0");
  ASSERT_TRUE(base::CreateDirectory(version));
  // The copy keeps the program's file name, and its full path is what the preference must hold
  // afterwards.
  const base::FilePath installed = version.Append(program_.path().BaseName());
  ASSERT_TRUE(base::CopyFile(program_.path(), installed));
  // Plays the installer's part by running the ready callback with the version's directory, after
  // the program is in place there.
  delegate.ready.Run(version, "{}");
  EXPECT_TRUE(first.Get());
  EXPECT_TRUE(second.Get());
  EXPECT_EQ(installed, profile.prefs.GetFilePath(kIpfsBinaryPathPref));
  EXPECT_TRUE(service.IsDaemonLaunched());
  // Two launches were waiting, but they lead to one process and one report.
  EXPECT_EQ(std::vector<std::string>{"launched:true"}, observer.events);

  // Installation events of the component reach the service's observers.
  ASSERT_FALSE(delegate.observers.empty());
  EXPECT_EQ(1u, delegate.names.size());  // Registered once until an update error.
  delegate.observers[0]->OnEvent(ZelkoIpfsClientUpdater::Events::COMPONENT_UPDATED,
                                 kIpfsClientComponentId);
  service.RemoveObserver(&observer);
  base::test::TestFuture<bool> stopped;
  service.ShutdownDaemon(stopped.GetCallback());
  // Ends the real child process before the service and its directories go.
  EXPECT_TRUE(stopped.Get());
}

// A program that cannot be installed ends the waiting launches with a
// failure instead of leaving them (and the pages behind them) waiting.
TEST_F(IpfsServiceTest, AFailedInstallationAnswersTheWaitingLaunches) {
  ServiceWithComponent profile(program_);
  IpfsService& service = *profile.service;
  test::RecordingComponentDelegate& delegate = profile.delegate;
  base::test::TestFuture<bool> launched;
  service.LaunchDaemon(launched.GetCallback());
  ASSERT_EQ(1u, delegate.observers.size());
  // An update that was found is only progress, so the launch must go on waiting; the error event
  // below is what ends it.
  delegate.observers[0]->OnEvent(ZelkoIpfsClientUpdater::Events::COMPONENT_UPDATE_FOUND,
                                 kIpfsClientComponentId);
  EXPECT_FALSE(launched.IsReady());
  delegate.observers[0]->OnEvent(ZelkoIpfsClientUpdater::Events::COMPONENT_UPDATE_ERROR,
                                 kIpfsClientComponentId);
  EXPECT_FALSE(launched.Get());
  EXPECT_FALSE(service.IsDaemonLaunched());
}

}  // namespace
}  // namespace ipfs
