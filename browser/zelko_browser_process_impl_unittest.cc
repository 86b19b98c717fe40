/*
 * Builds real browser processes over a temporary user-data directory and checks which services
 * exist after construction, Init(), StartServices() and StartTearDown(). Most tests share a
 * fixture that owns the directory, the task environment, the preferences embedder and the startup
 * data a process is built from. Much of what they touch is global to the test program: the two
 * browser-process pointers, the safe-browsing factory, the extra request callback, the
 * environment. That is why processes often live in an inner scope and why globals a test sets are
 * put back. Services finish part of their work in posted tasks, so results are read after the
 * queue has been run.
 */
#include "browser/zelko_browser_process_impl.h"

#include <cstdlib>
#include <optional>
#include <thread>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/threading/platform_thread.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/safe_browsing/safe_browsing_service.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "browser/safe_browsing/talvex_safe_browsing_service_factory.h"
#include "browser/zelko_stats/zelko_stats_updater.h"
#include "components/crx_file/id_util.h"
#include "components/ntp_background_images/browser/ntp_background_images_service.h"
#include "components/component_updater/component_updater_service.h"
#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/localhost_permission/localhost_permission_allowlist.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "components/url_sanitizer/browser/url_sanitizer_service.h"
#include "browser/misc_metrics/process_misc_metrics.h"
#include "components/network_time/network_time_tracker.h"
#include "components/p3a/p3a_service.h"
#include "components/p3a/report_dates.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"
#include "components/zelko_referrals/zelko_referrals_service.h"
#include "base/files/file_util.h"
#include "base/test/scoped_feature_list.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/keyed_services/rule_list_service.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "browser/zelko_features.h"
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "redoze/browser/net/extra_request_callback.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/child_process_security_policy.h"
#include "services/network/public/cpp/resource_request.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "base/mac/mac_util.h"
#include "redoze/browser/common/pref_names.h"
#include "gtest/gtest.h"

namespace {

TEST(ZelkoBrowserProcessImplTest, AdBlockServiceIsMadeOnceOnASequenceOfItsOwn) {
  // Outlives the environment: the pool's last write of local state is done
  // before the directory goes.
  base::ScopedTempDir user_data;
  base::test::TaskEnvironment env;
  ScopedBrowserPrefsEmbedder embedder(TalvexBrowserPrefs::GetInstance());
  // The service registers its components with the component updater, which
  // reads the command line.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    ASSERT_TRUE(base::CommandLine::Init(0, nullptr));
  }
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  // Declared outside the inner scope because the process is given a pointer to it and must not
  // outlive it.
  StartupData startup_data = StartupData::CreateForUserDataDir(user_data.GetPath());
  {
    ZelkoBrowserProcessImpl process(&startup_data);
    talvex_shields::AdBlockService* service = process.GetAdBlockService();
    ASSERT_NE(nullptr, service);
    ASSERT_NE(nullptr, service->task_runner());
    // A second call neither rebuilds the service nor makes a second sequence.
    EXPECT_EQ(service, process.GetAdBlockService());
    EXPECT_EQ(service->task_runner(), process.GetAdBlockService()->task_runner());
    // The test thread is not on the service's sequence, so work posted to that runner does not run
    // inline with the code here.
    EXPECT_FALSE(service->task_runner()->RunsTasksInCurrentSequence());
    // Runs what construction and the service's making have queued while the process still exists.
    env.RunUntilIdle();
  }
  // The constructor pointed both globals at the process; its destructor has to clear them, or the
  // next test would start with pointers to a dead object.
  EXPECT_EQ(nullptr, g_zelko_browser_process);
  EXPECT_EQ(nullptr, g_browser_process);
}

// Members are destroyed in reverse order: startup data, embedder, task environment, directory. A
// process made in a test body is a local, so it is gone before any of them. Keep this order when
// adding members.
class ZelkoBrowserProcessServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process's services read switches; a test may run first in its
    // process.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      // The command line is one per program and may already be set up by an earlier test, hence
      // the guard above.
      base::CommandLine::Init(0, nullptr);
    }
    ASSERT_TRUE(user_data_.CreateUniqueTempDir());
    // The startup data needs the directory's path, so it can be made only after the directory
    // exists.
    startup_data_.emplace(StartupData::CreateForUserDataDir(user_data_.GetPath()));
  }

  // The address stays the same when a test calls emplace() again, but the object behind it is a
  // new one. A process built from the old value must be destroyed before that call.
  StartupData* startup_data() { return &*startup_data_; }

  // Outlives the environment: the pool's last write of local state is done
  // before the directory goes.
  base::ScopedTempDir user_data_;
  base::test::TaskEnvironment env_;
  // In force before SetUp() makes the startup data, and removed only after that data is gone.
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  // Optional for two reasons: the path is not known when the fixture is constructed, and tests
  // that loop over cases replace the value for each round.
  std::optional<StartupData> startup_data_;
};

TEST_F(ZelkoBrowserProcessServicesTest, ConstructionMakesTheProcessWideServices) {
  struct Case {
    const char* api_key;  // null: unset
    // What GetReferralsApiKey() returns: the variable's text as it stands, or an empty string when
    // it is unset. The referral service's own api_key() differs in the second case, where it is
    // not empty.
    std::string expected_key_source;
  } cases[] = {{"key-from-environment", "key-from-environment"}, {nullptr, ""}};
  for (const Case& c : cases) {
    // The environment is set before the process is built, since the key is expected to be there as
    // soon as construction ends.
    if (c.api_key) {
      setenv("ZELKO_STATS_API_KEY", c.api_key, 1);
    } else {
      unsetenv("ZELKO_STATS_API_KEY");
    }
    // A new value for the round, over the same directory. The previous round's process has already
    // left its scope, so nothing points at the value being replaced.
    startup_data_.emplace(StartupData::CreateForUserDataDir(user_data_.GetPath()));
    // Written before construction because the P3A service made there takes its install date from
    // this preference: "2026-12-14" here comes back as meta.install_date below.
    startup_data()->local_state->SetString(zelko_stats::kWeekOfInstallation,
                                         "2026-12-14");
    {
      ZelkoBrowserProcessImpl process(startup_data());
      EXPECT_EQ(c.expected_key_source, process.GetReferralsApiKey());
      zelko_referrals::ZelkoReferralsService* referrals = process.GetReferralsService();
      ASSERT_TRUE(referrals);
      if (c.api_key) {
        EXPECT_EQ(c.api_key, referrals->api_key());
      } else {
        // Unset: the service applies its own key.
        EXPECT_FALSE(referrals->api_key().empty());
      }
      EXPECT_EQ("osx-kv", referrals->platform());
      ASSERT_TRUE(referrals->delegate());
      EXPECT_EQ(user_data_.GetPath(), referrals->delegate()->GetUserDataDirectory());
      EXPECT_FALSE(referrals->delegate()->IsAuthenticated());

      p3a::P3AService* p3a_service = process.GetP3AService();
      ASSERT_TRUE(p3a_service);
      // A build without a channel is the release channel.
      const p3a::ReportMeta& meta = p3a_service->message_manager()->message_meta();
      EXPECT_EQ("release", meta.channel);
      EXPECT_EQ(p3a::DateFromYmd("2026-12-14"), meta.install_date);
      // Construction makes the P3A service but does not initialise it.
      EXPECT_FALSE(p3a_service->initialized());

      // The usage ping was built with the profile manager, which exists now.
      zelko_stats::ZelkoStatsUpdater* ping = process.GetStatsUpdater();
      ASSERT_TRUE(ping);
      // Two null pointers would also compare equal, so the next line checks separately that there
      // is a profile manager.
      EXPECT_EQ(process.profile_manager(), ping->profile_manager());
      EXPECT_TRUE(ping->profile_manager());
      EXPECT_EQ("https://usage-ping.talvex.com/", ping->ping_url().spec());
      EXPECT_TRUE(process.GetProcessMiscMetrics());
      EXPECT_EQ(process.GetProcessMiscMetrics(), process.GetProcessMiscMetrics());
      // Construction leaves the tracker unmade; a later test shows StartServices() making it.
      EXPECT_FALSE(process.has_network_time_tracker());
    }
    // Local state is written before the next round reads it.
    env_.RunUntilIdle();
  }
  // The environment outlives the test, so no key may be left for the tests that follow.
  unsetenv("ZELKO_STATS_API_KEY");
}

// Checks that StartTearDown() drops the usage ping at once, while the safe-browsing service is
// stopped but stays allocated as long as somebody holds a reference.
TEST_F(ZelkoBrowserProcessServicesTest, TeardownEndsThePingAndReferralsAndStopsSafeBrowsing) {
  ZelkoBrowserProcessImpl process(startup_data());
  safe_browsing::SafeBrowsingService* safe_browsing = process.GetSafeBrowsingService();
  ASSERT_TRUE(safe_browsing);
  EXPECT_TRUE(safe_browsing->initialized());
  // Made once: later calls return the same service.
  EXPECT_EQ(safe_browsing, process.GetSafeBrowsingService());
  // Asking for the service also registered the product's factory, which then stays registered for
  // the whole program. Tests that depend on the factory set it themselves first.
  EXPECT_EQ(safe_browsing::TalvexSafeBrowsingServiceFactory::GetInstance(),
            safe_browsing::SafeBrowsingService::GetRegisteredFactory());
  // An extra reference, so the service can still be inspected after teardown whatever the process
  // does with its own.
  scoped_refptr<safe_browsing::SafeBrowsingService> kept(safe_browsing);
  process.StartTearDown();
  EXPECT_FALSE(process.GetStatsUpdater());
  EXPECT_TRUE(kept->stopped());
  // Someone besides this test still holds a reference: teardown stops the service without giving
  // up every other hold on it.
  EXPECT_FALSE(kept->HasOneRef());
}

TEST_F(ZelkoBrowserProcessServicesTest, SafeBrowsingLoadsItsLocalDatabaseUnderTheUserDataDir) {
  // Clears a factory an earlier test may have left. With none registered the process uses the
  // product's own, which the cast below depends on.
  safe_browsing::SafeBrowsingService::RegisterFactory(nullptr);
  ZelkoBrowserProcessImpl process(startup_data());
  // The cast gives null if another factory made the service, and the assertion after it then ends
  // the test before the pointer is used.
  auto* service =
      dynamic_cast<safe_browsing::TalvexSafeBrowsingService*>(process.GetSafeBrowsingService());
  ASSERT_TRUE(service);
  ASSERT_TRUE(service->database_manager());
  EXPECT_EQ(service->database_path(), user_data_.GetPath().Append("Safe Browsing"));
  talvex_safe_browsing::V4LocalDatabaseManager* database = service->database_manager();
  // The database runs while a followed profile has safe browsing on (the
  // default): nothing runs before one is followed.
  EXPECT_FALSE(service->enabled_by_prefs());
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  // Following a profile is what turns the database on: the profile's preference is at its default,
  // which is on, so enabled_by_prefs() goes from false to true.
  service->AddProfile(profile.get());
  EXPECT_TRUE(service->enabled_by_prefs());
  // Loading goes on outside this thread, so running the queue once may not be enough. The loop
  // polls up to 4000 times with a 5 ms pause, about 20 seconds of waiting at least, and leaves as
  // soon as the database is ready.
  for (int i = 0; i < 4000 && !database->IsDatabaseReady(); ++i) {
    env_.RunUntilIdle();
    if (!database->IsDatabaseReady()) base::PlatformThread::Sleep(base::Milliseconds(5));
  }
  // Tells a database that became ready from a loop that ran out of rounds; the store map is read
  // only in the first case.
  ASSERT_TRUE(database->IsDatabaseReady());
  EXPECT_EQ(database->database_for_tests()->store_map().size(), 8u);
  EXPECT_TRUE(base::DirectoryExists(service->database_path()));
  // An empty database finds nothing, and says so at once.
  EXPECT_TRUE(database->CheckBrowseUrl(GURL("http://malware.test/"),
                                       {talvex_safe_browsing::SB_THREAT_TYPE_URL_MALWARE}, nullptr,
                                       talvex_safe_browsing::ExperimentCacheSlot::kOrdinarySlot,
                                       talvex_safe_browsing::ListCheckType::kHashDatabase));
  // Switched off, the database stops; switched on again, it starts again.
  profile->GetPrefs()->SetBoolean("safebrowsing.enabled", false);
  // The preference change reaches the service at once, but the database stops in a posted task, so
  // the queue is run before its state is checked.
  EXPECT_FALSE(service->enabled_by_prefs());
  env_.RunUntilIdle();
  EXPECT_FALSE(database->IsDatabaseReady());
  profile->GetPrefs()->SetBoolean("safebrowsing.enabled", true);
  EXPECT_TRUE(service->enabled_by_prefs());
  // The profile is unfollowed while it is still alive and before teardown begins.
  service->RemoveProfile(profile.get());
  process.StartTearDown();
  env_.RunUntilIdle();
  // The service object is still there, but it has let go of its database manager. The raw database
  // pointer taken above must not be used from here on.
  EXPECT_FALSE(service->database_manager());
}

// A factory registered before the browser process asks is the one used.
class CountingFactory : public safe_browsing::SafeBrowsingServiceFactory {
 public:
  class Service : public safe_browsing::SafeBrowsingService {
   public:
    // Keeps a pointer to the factory's flag and writes through it on destruction, so the factory
    // has to outlive each service it makes.
    explicit Service(bool* deleted_on_ui) : deleted_on_ui_(deleted_on_ui) {}

   private:
    // Private because the object is reference-counted: it goes when the last reference is
    // released, not by a direct delete. The thread it runs on is what the test is after.
    ~Service() override {
      *deleted_on_ui_ = content::BrowserThread::CurrentlyOn(content::BrowserThread::UI);
    }
    bool* deleted_on_ui_;
  };

  // Returns a bare new object with no reference taken yet; the caller puts it in a scoped_refptr
  // and so becomes its first owner.
  safe_browsing::SafeBrowsingService* CreateSafeBrowsingService() override {
    ++created;
    return new Service(&deleted_on_ui);
  }

  int created = 0;
  // Stays false both when a service is never deleted and when it is deleted on another thread, so
  // a true value proves the deletion and its thread together.
  bool deleted_on_ui = false;
};

TEST_F(ZelkoBrowserProcessServicesTest, SafeBrowsingComesFromTheRegisteredFactoryAndDiesOnUI) {
  // As in the browser: the UI thread is this test's thread.
  content::BrowserThread::SetTaskRunner(
      content::BrowserThread::UI, base::SingleThreadTaskRunner::GetCurrentDefault());
  // Declared before the reference and the process, so it is destroyed after both.
  CountingFactory factory;
  safe_browsing::SafeBrowsingService::RegisterFactory(&factory);
  scoped_refptr<safe_browsing::SafeBrowsingService> held_elsewhere;
  {
    ZelkoBrowserProcessImpl process(startup_data());
    // Takes a second reference, which keeps the service alive when the process goes at the end of
    // this scope.
    held_elsewhere = process.GetSafeBrowsingService();
    process.GetSafeBrowsingService();
    EXPECT_EQ(1, factory.created);
  }
  // The last reference goes on a pool thread; the deletion comes to the UI
  // thread.
  base::RunLoop run_loop;
  // Moving the reference into the callback leaves the test without one. It is released on the pool
  // thread as the callback finishes, and the reply then ends the run loop.
  base::ThreadPool::PostTaskAndReply(
      FROM_HERE,
      base::BindOnce([](scoped_refptr<safe_browsing::SafeBrowsingService> last) {},
                     std::move(held_elsewhere)),
      run_loop.QuitClosure());
  run_loop.Run();
  // The run loop ends once the reference is released, but the deletion is a task of its own on
  // this thread; it must run before the flag is read.
  env_.RunUntilIdle();
  EXPECT_TRUE(factory.deleted_on_ui);
  // The factory is a local variable, so the global pointer to it has to be cleared before the test
  // returns.
  safe_browsing::SafeBrowsingService::RegisterFactory(nullptr);
  // Takes away the runner set at the start, which belongs to this test's task environment and
  // would be stale for the next test.
  content::BrowserThread::SetTaskRunner(content::BrowserThread::UI, nullptr);
}

TEST_F(ZelkoBrowserProcessServicesTest, InitRegistersIpfsAndRewritesTheBrowsersOwnRequests) {
  network::ResourceRequest download;
  download.url = GURL("https://r1.rozidocdn.net/edgedl/release2/redoze_component/x.crx3");
  {
    ZelkoBrowserProcessImpl process(startup_data());
    // Construction alone does not install the callback; Init() does.
    EXPECT_FALSE(durezevi::HasExtraRequestCallback());
    process.Init();
    EXPECT_TRUE(content::ChildProcessSecurityPolicy::GetInstance()->IsWebSafeScheme("ipns"));
    // The component download goes to the product's redirector, with the key.
    network::ResourceRequest sent = durezevi::ApplyExtraRequestCallback(download);
    // The host changes from r1.rozidocdn.net to the product's redirector in the returned copy. The
    // request passed in keeps its URL, so the same object serves again after the process is gone.
    EXPECT_EQ("redirector.talvex.com", sent.url.host());
    EXPECT_TRUE(sent.headers.HasHeader("ZelkoServiceKey"));
    process.StartTearDown();
    env_.RunUntilIdle();
  }
  // Gone with the browser process.
  EXPECT_FALSE(durezevi::HasExtraRequestCallback());
  // With no callback installed, a request comes back with its URL unchanged.
  EXPECT_EQ(download.url, durezevi::ApplyExtraRequestCallback(download).url);
}

// The node program component is found where the component updater
// installs under the user-data directory: a program an earlier run
// installed (and profiles stored the path of) is ready again at once.
TEST_F(ZelkoBrowserProcessServicesTest, TheIpfsNodeProgramAnEarlierRunInstalledIsFoundAgain) {
  // Records the path it is told about. An empty path means no call has come yet, which is the
  // condition the wait below tests.
  class ReadyObserver : public ipfs::ZelkoIpfsClientUpdater::Observer {
   public:
    void OnExecutableReady(const base::FilePath& path) override { ready = path; }
    void OnInstallationEvent(ipfs::ZelkoIpfsClientUpdater::Events) override {}
    base::FilePath ready;
  };
  // Rebuilds the layout of an installed component: user data directory, "components", component
  // id, version.
  const base::FilePath installed_dir = user_data_.GetPath()
                                           .Append("components")
                                           .Append(ipfs::kIpfsClientComponentId)
                                           .Append("0.18.1");
  ASSERT_TRUE(base::CreateDirectory(installed_dir));
  // The version in the manifest matches the directory's name. All the files are written before the
  // process is made, as if left by an earlier run.
  ASSERT_TRUE(base::WriteFile(installed_dir.Append("manifest.json"), R"({"version": "0.18.1"})"));
  const base::FilePath program = installed_dir.Append("go-ipfs_v0.18.1_linux-amd64");
  ASSERT_TRUE(base::WriteFile(program, "#!/bin/sh\n"));
  {
    ZelkoBrowserProcessImpl process(startup_data());
    // As the main parts do before the browser starts.
    zelko_component_updater::SetGlobalComponentUpdateService(
        &process.component_updater()->GetOnDemandUpdater());
    ipfs::ZelkoIpfsClientUpdater* updater = process.GetIpfsClientUpdater();
    ASSERT_TRUE(updater);
    // The updater names the component's directory, one level above the version: it ends in the
    // component id, not in "0.18.1".
    EXPECT_EQ(installed_dir.DirName(), updater->GetComponentDirectory());
    ReadyObserver observer;
    // Added before Register(), so that the ready call cannot come before anyone is listening.
    updater->AddObserver(&observer);
    updater->Register();
    // The installed program is looked up asynchronously. The wait fails the test if the observer
    // is never called.
    ASSERT_TRUE(base::test::RunUntil([&] { return !observer.ready.empty(); }));
    EXPECT_EQ(program, observer.ready);
    EXPECT_EQ(program, updater->GetExecutablePath());
    // The observer is a local that dies before the process and its updater, so it must be taken
    // off the list first.
    updater->RemoveObserver(&observer);
    process.StartTearDown();
    env_.RunUntilIdle();
  }
}

// Runs Init() under three pretended system versions. The warning's preference survives for 101507
// and is removed for 110000, the first version of the range, and for 140201.
TEST_F(ZelkoBrowserProcessServicesTest, InitClearsTheUnsupportedSystemWarningFromMacOS11) {
  struct Case {
    int version;
    bool cleared;
  } cases[] = {{101507, false}, {110000, true}, {140201, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Holds for one round and is declared before the process, so construction, Init() and teardown
    // all see the same version.
    base::mac::ScopedMacOSVersionForTesting version(c.version);
    startup_data_.emplace(StartupData::CreateForUserDataDir(user_data_.GetPath()));
    // Gives the preference a stored value first; without one, the path would be missing in every
    // case and the cleared cases would prove nothing.
    startup_data()->local_state->SetBoolean(prefs::kSuppressUnsupportedOSWarning, true);
    {
      ZelkoBrowserProcessImpl process(startup_data());
      process.Init();
      // Asks whether a value is stored at all, not whether it is true: clearing removes the entry,
      // it does not set it to false.
      EXPECT_EQ(c.cleared,
                !process.local_state()->HasPrefPath(prefs::kSuppressUnsupportedOSWarning));
      process.StartTearDown();
      env_.RunUntilIdle();
    }
  }
}

TEST_F(ZelkoBrowserProcessServicesTest, StartServicesMakesTheNetworkTimeTracker) {
  // The component updater reads the process's switches.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(0, nullptr);
  }
  ZelkoBrowserProcessImpl process(startup_data());
  // As the main parts do before the browser starts.
  zelko_component_updater::SetGlobalComponentUpdateService(
      &process.component_updater()->GetOnDemandUpdater());
  EXPECT_FALSE(process.has_network_time_tracker());
  process.StartServices();
  EXPECT_TRUE(process.has_network_time_tracker());
  network_time::NetworkTimeTracker* tracker = process.network_time_tracker();
  base::Time now;
  // The new tracker has not tried to fetch the time yet, so it reports that state and gives no
  // network time.
  EXPECT_EQ(network_time::NetworkTimeTracker::NETWORK_TIME_NO_SYNC_ATTEMPT,
            tracker->GetNetworkTime(&now));
  // Lets the tasks StartServices() queued run while the process is still there.
  env_.RunUntilIdle();
}

TEST_F(ZelkoBrowserProcessServicesTest, TheNewTabImagesServiceRegistersItsComponentOnFirstUse) {
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(0, nullptr);
  }
  ZelkoBrowserProcessImpl process(startup_data());
  // A component's id is generated from the decoded bytes of its public key, so the test can look
  // for the component without spelling out the id.
  std::string der;
  ASSERT_TRUE(base::Base64Decode(
      ntp_background_images::kNTPBackgroundImagesComponentPublicKey, &der));
  const std::string id = crx_file::id_util::GenerateId(der);
  // Asks the updater for its list anew on each call, because the registration arrives later
  // through posted tasks.
  auto registered = [&] {
    const std::vector<std::string> ids = process.component_updater()->GetComponentIDs();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  // Nothing has asked for the images service yet, so its component must be absent; this also calls
  // component_updater() before the images service is made.
  EXPECT_FALSE(registered());
  ntp_background_images::TalvexNTPBackgroundImagesService* service =
      process.GetNtpBackgroundImagesService();
  ASSERT_TRUE(service);
  EXPECT_EQ(service, process.GetNtpBackgroundImagesService());
  // Registration may take several passes through the queue. The loop allows 100 and stops at the
  // first one that finds the id.
  for (int i = 0; i < 100 && !registered(); ++i) {
    env_.RunUntilIdle();
  }
  EXPECT_TRUE(registered());
  // Registered does not mean installed: with no component files delivered, the service has no
  // image data.
  EXPECT_FALSE(service->data());
}

// Adds to the base fixture the start-up order these tests share, so that each process gets its
// on-demand updater published before its services start.
class ZelkoBrowserProcessConsumersTest : public ZelkoBrowserProcessServicesTest {
 protected:
  void SetUp() override {
    ZelkoBrowserProcessServicesTest::SetUp();
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
  }

  // Starts the services as the browser does.
  void StartServices(ZelkoBrowserProcessImpl& process) {
    // The global must be set first, because the services register components as they start. It
    // points into this process's own update service, so each new process needs the call again.
    zelko_component_updater::SetGlobalComponentUpdateService(
        &process.component_updater()->GetOnDemandUpdater());
    process.StartServices();
  }
};

// The two cases together try each of the three features both on and off. The URL sanitizer depends
// on none of them and must exist in both.
TEST_F(ZelkoBrowserProcessConsumersTest, StartServicesMakesTheConsumersWhoseFeaturesAreOn) {
  struct Case {
    bool debounce;
    bool request_otr;
    bool localhost;
  } cases[] = {{true, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    // Declared ahead of the process, so the chosen features stay in force until the process has
    // been destroyed.
    base::test::ScopedFeatureList features;
    std::vector<base::FeatureRef> enabled;
    std::vector<base::FeatureRef> disabled;
    (c.debounce ? enabled : disabled).push_back(zelko::features::kZelkoDebounce);
    (c.request_otr ? enabled : disabled).push_back(zelko::features::kZelkoRequestOTRTab);
    (c.localhost ? enabled : disabled)
        .push_back(zelko::features::kZelkoLocalhostAccessPermission);
    features.InitWithFeatures(enabled, disabled);
    startup_data_.emplace(StartupData::CreateForUserDataDir(user_data_.GetPath()));
    {
      ZelkoBrowserProcessImpl process(startup_data());
      StartServices(process);
      https_upgrade_exceptions::LocalDataUpdaterService* updater = process.GetLocalDataUpdater();
      // The double negation turns the pointer into a bool, so that presence can be compared with
      // the feature's state.
      EXPECT_EQ(c.debounce, !!process.GetDebounceComponent());
      EXPECT_EQ(c.request_otr, !!process.GetRequestOTRComponent());
      EXPECT_EQ(c.localhost, !!process.GetLocalhostPermissionComponent());
      ASSERT_TRUE(process.GetURLSanitizerComponent());
      // Made once, each observing the one local-data updater.
      EXPECT_EQ(process.GetURLSanitizerComponent(), process.GetURLSanitizerComponent());
      EXPECT_TRUE(updater->HasObserver(process.GetURLSanitizerComponent()));
      if (c.debounce) {
        EXPECT_TRUE(updater->HasObserver(process.GetDebounceComponent()));
      }
      // A profile debounces with the rule holder; without the feature it
      // has no debounce service at all.
      zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
      // Made after the factories are built and inside the process's scope, so the profile and its
      // services go before the rule holders they use.
      std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
      // The service is found by name, so the type in the cast has to be the one registered under
      // "DebounceService".
      auto* debounce_service = static_cast<debounce::DebounceService*>(
          zelko::ProductServiceFactory::GetServiceForContext("DebounceService", profile.get()));
      EXPECT_EQ(c.debounce, !!debounce_service);
      EXPECT_TRUE(updater->HasObserver(process.GetHttpsUpgradeExceptionsService()));
      // Registrations finish while their update service exists.
      env_.RunUntilIdle();
    }
  }
}

TEST_F(ZelkoBrowserProcessConsumersTest, EveryProfilesURLSanitizerFollowsTheOneRuleList) {
  ZelkoBrowserProcessImpl process(startup_data());
  StartServices(process);
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> first = TestingProfile::Builder().Build();
  auto* first_service = static_cast<url_sanitizer::URLSanitizerService*>(
      zelko::ProductServiceFactory::GetServiceForContext("URLSanitizerService", first.get()));
  ASSERT_TRUE(first_service);

  // A version of the local-data component arrives.
  base::ScopedTempDir install;
  ASSERT_TRUE(install.CreateUniqueTempDir());
  // The rule file goes in a subdirectory "1", while the component is told only of the directory
  // above it and finds the file itself.
  ASSERT_TRUE(base::CreateDirectory(install.GetPath().Append("1")));
  ASSERT_TRUE(base::WriteFile(install.GetPath().Append("1").Append("clean-urls.json"),
                              R"([{"include": ["*://*/*"], "params": ["utm_source"]}])"));
  process.GetURLSanitizerComponent()->OnComponentReady("id", install.GetPath(), "{}");
  // The file is read and its rules handed on in posted tasks; the profile's service has the list
  // only after they have run.
  env_.RunUntilIdle();
  const GURL dirty("https://a.example/?utm_source=x&k=1");
  // The rule matches all addresses and strips utm_source alone, so ?utm_source=x&k=1 becomes ?k=1
  // and the other parameter stays.
  EXPECT_EQ(GURL("https://a.example/?k=1"), first_service->SanitizeURL(dirty));

  // A profile made later holds the same list; its private window shares it.
  std::unique_ptr<TestingProfile> second = TestingProfile::Builder().Build();
  auto* second_service = static_cast<url_sanitizer::URLSanitizerService*>(
      zelko::ProductServiceFactory::GetServiceForContext("URLSanitizerService", second.get()));
  ASSERT_TRUE(second_service);
  // The late profile's service receives the list already loaded through posted tasks too; no
  // second OnComponentReady() call is needed.
  env_.RunUntilIdle();
  EXPECT_EQ(GURL("https://a.example/?k=1"), second_service->SanitizeURL(dirty));
  EXPECT_EQ(second_service, zelko::ProductServiceFactory::GetServiceForContext(
                                "URLSanitizerService", second->GetPrimaryOTRProfile(true)));
  // The profiles go before the process, whose rule holder their services follow, and the queue is
  // then run while that process still exists.
  second.reset();
  first.reset();
  env_.RunUntilIdle();
}

}  // namespace
