/*
 * Checks the ad-block services of a profile at three depths. The first test covers sharing of the
 * preference service and its view of the proxy preference. The fixture tests drive the
 * default-profile getter against a real profile manager in a temporary directory, recording each
 * answer in a vector. The last test downloads two subscriptions from a loopback server through the
 * whole chain, from browser process to stored file.
 */
#include "browser/keyed_services/ad_block_service_factories.h"

#include <memory>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "browser/profiles/zelko_profile_util.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "base/files/file_util.h"
#include "base/test/run_until.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/download/public/background_service/background_download_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/download/background_download_service_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"

namespace zelko {
namespace {

using talvex_shields::AdBlockSubscriptionDownloadManager;

TEST(AdBlockServiceFactoriesTest, PrefServiceIsSharedWithOffTheRecordAndTracksTheProxyPref) {
  base::test::TaskEnvironment task_environment;
  // Needed first: until the factory lists are built, the getter below finds no service and returns
  // null.
  EnsureZelkoKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  talvex_shields::AdBlockPrefService* service =
      AdBlockPrefServiceFactory::GetForBrowserContext(profile.get());
  ASSERT_TRUE(service);
  // Two different off-the-record profiles, the primary one and the Tor one, must both lead back to
  // the very same object.
  EXPECT_EQ(service, AdBlockPrefServiceFactory::GetForBrowserContext(
                         profile->GetPrimaryOTRProfile(true)));
  EXPECT_EQ(service, AdBlockPrefServiceFactory::GetForBrowserContext(
                         profile->GetOffTheRecordProfile(GetTorProfileID(), true)));

  // The system's configuration (direct) until the profile sets one.
  net::ProxyConfigWithAnnotation config;
  ASSERT_EQ(service->LatestProxyConfig(&config), net::ProxyConfigService::CONFIG_VALID);
  EXPECT_TRUE(config.value().is_direct());
  base::Value::Dict proxy;
  proxy.Set("mode", "fixed_servers");
  // Only the https scheme is given a proxy, which is why the check below reads proxies_for_https
  // and not a single proxy for everything.
  proxy.Set("server", "https=proxy.test:8080");
  profile->GetPrefs()->SetDict(proxy_config::prefs::kProxy, std::move(proxy));
  // No task is run between setting the preference and this read, so the change has to reach the
  // service synchronously.
  ASSERT_EQ(service->LatestProxyConfig(&config), net::ProxyConfigService::CONFIG_VALID);
  EXPECT_EQ(config.value().proxy_rules().proxies_for_https.ToDebugString(), "proxy.test:8080");
}

class SubscriptionDownloadManagerGetterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(user_data_.CreateUniqueTempDir());
    EnsureZelkoKeyedServiceFactoriesBuilt();
    // Creates the manager only. No profile is loaded yet, so a getter run at the start of a test
    // has to wait.
    profile_manager_ = std::make_unique<ProfileManager>(user_data_.GetPath());
  }

  // A getter run whose answers land in `answers`.
  void RunGetter() {
    // The callback keeps a bare pointer to answers_, which works because an outstanding waiter
    // drops its callback unrun when the profile manager is destroyed with the fixture.
    GetSubscriptionDownloadManagerOfDefaultProfile(
        profile_manager_.get(),
        base::BindOnce(
            [](std::vector<AdBlockSubscriptionDownloadManager*>* answers,
               base::WeakPtr<AdBlockSubscriptionDownloadManager> manager) {
              // A weak pointer that had already expired would be recorded as null and fail the
              // comparisons with the real manager.
              answers->push_back(manager.get());
            },
            &answers_));
  }

  // Members are destroyed in reverse order: the profile manager goes before the directory that
  // holds its profiles, and the task environment goes last.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir user_data_;
  std::unique_ptr<ProfileManager> profile_manager_;
  std::vector<AdBlockSubscriptionDownloadManager*> answers_;
};

TEST_F(SubscriptionDownloadManagerGetterTest, WaitersAnswerWhenTheDefaultProfileArrives) {
  // Two runs leave two independent waiters, so the test can tell one answer each from one answer
  // in total.
  RunGetter();
  RunGetter();
  EXPECT_TRUE(answers_.empty());

  // Another profile first: still waiting.
  ASSERT_TRUE(profile_manager_->GetProfile(user_data_.GetPath().Append("Profile 1")));
  // Adding "Profile 1" did notify both waiters, but their lookup of "Default" still found nothing.
  EXPECT_TRUE(answers_.empty());

  // Adding this profile is what triggers the answers. The test runs no loop of its own before
  // checking them, so they must arrive with the load and not from a later task.
  Profile* default_profile =
      profile_manager_->GetProfile(user_data_.GetPath().Append(ProfileManager::kInitialProfile));
  ASSERT_TRUE(default_profile);
  // Asked for after the waiters have run: it must return the manager they already caused to be
  // made, not a second one.
  AdBlockSubscriptionDownloadManager* manager =
      AdBlockSubscriptionDownloadManagerFactory::GetForBrowserContext(default_profile);
  ASSERT_TRUE(manager);
  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_EQ(answers_[0], manager);
  EXPECT_EQ(answers_[1], manager);

  // Once it is loaded, the answer comes at once; later profiles add nothing.
  RunGetter();
  // Two waited answers plus this immediate one make three.
  ASSERT_EQ(answers_.size(), 3u);
  EXPECT_EQ(answers_[2], manager);
  ASSERT_TRUE(profile_manager_->GetProfile(user_data_.GetPath().Append("Profile 2")));
  // Still three: a waiter that had failed to remove itself would have answered again for "Profile
  // 2".
  EXPECT_EQ(answers_.size(), 3u);
}

TEST_F(SubscriptionDownloadManagerGetterTest, AWaiterGoesUnansweredWithTheProfileManager) {
  RunGetter();
  // Destroying the manager notifies the waiter, which deletes itself together with its callback.
  profile_manager_.reset();
  // Runs whatever was posted, so that an empty vector means the answer was dropped and not merely
  // late.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(answers_.empty());
  // No profile manager at all: nothing to wait on.
  GetSubscriptionDownloadManagerOfDefaultProfile(
      nullptr, base::BindOnce([](base::WeakPtr<AdBlockSubscriptionDownloadManager>) {
        // The callback has no other effect, so the test passes only if it is never run.
        ADD_FAILURE() << "answered without a profile manager";
      }));
}

TEST(SubscriptionDownloadEndToEndTest, TheBrowsersSubscriptionsDownloadThroughTheProfilesService) {
  base::test::TaskEnvironment task_environment;
  ScopedBrowserPrefsEmbedder embedder(TalvexBrowserPrefs::GetInstance());
  EnsureZelkoKeyedServiceFactoriesBuilt();
  net::test_server::EmbeddedTestServer server;
  // Both addresses get the same body, a well-formed list, and differ only in content type. The
  // refusal of the page therefore rests on "text/html" alone.
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type(request.relative_url == "/page.html" ? "text/html"
                                                                        : "text/plain");
        response->set_content("! Title: Loopback list\n||ads.test^\n");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  {
    // The inner scope ends the browser process while the server and the task environment are still
    // alive.
    ScopedZelkoBrowserProcess process;
    Profile* profile = process->profile_manager()->GetProfile(
        process.user_data_dir().Append(ProfileManager::kInitialProfile));
    ASSERT_TRUE(profile);
    // The manager belongs to the process-wide service, while the downloads run in the "Default"
    // profile. This is the route that needs the getter tested above.
    talvex_shields::AdBlockSubscriptionServiceManager* subscriptions =
        process->GetAdBlockService()->subscription_service_manager();
    ASSERT_TRUE(subscriptions);
    download::BackgroundDownloadService* downloads =
        BackgroundDownloadServiceFactory::GetForKey(profile);
    ASSERT_TRUE(downloads);

    const GURL list = server.GetURL("/list.txt");
    const GURL page = server.GetURL("/page.html");
    // No error value means the subscription was accepted; the download itself happens later.
    ASSERT_EQ(subscriptions->CreateSubscription(list), std::nullopt);
    ASSERT_EQ(subscriptions->CreateSubscription(page), std::nullopt);
    // Waits for two different outcomes, a successful update of the list and an error for the page.
    // The order in which they finish does not matter.
    ASSERT_TRUE(base::test::RunUntil([&] {
      return !subscriptions->GetSubscription(list)->last_successful_update_attempt.is_null() &&
             subscriptions->GetSubscription(page)->last_download_error.has_value();
    }));
    // The stored bytes must equal what the server sent, so a truncated or rewritten file would
    // show here.
    std::string stored;
    ASSERT_TRUE(base::ReadFileToString(
        subscriptions->SubscriptionDirectory(list).Append(
            talvex_shields::AdBlockSubscriptionDownloadManager::kListFile),
        &stored));
    EXPECT_EQ("! Title: Loopback list\n||ads.test^\n", stored);
    EXPECT_EQ(std::nullopt, subscriptions->GetSubscription(list)->last_download_error);
    // The page is no list: refused, nothing stored.
    EXPECT_EQ(talvex_shields::SubscriptionDownloadError::kNotPlainText,
              subscriptions->GetSubscription(page)->last_download_error);
    // Checks the disk as well as the error code, since a refused download could still have left
    // its file behind.
    EXPECT_FALSE(base::PathExists(subscriptions->SubscriptionDirectory(page).Append(
        talvex_shields::AdBlockSubscriptionDownloadManager::kListFile)));
    // Both went through the profile's download service; neither file is left
    // there (the list moved, the page deleted).
    EXPECT_EQ(0u, downloads->active_download_count());
    // The directory in which the profile's download service keeps files until they are claimed.
    const base::FilePath files = profile->GetPath().Append("Download Service").Append("Files");
    // Checked first because a missing directory would also count as empty, and the next check
    // would then prove nothing.
    EXPECT_TRUE(base::DirectoryExists(files));
    // Polled rather than read once, as moving and deleting happen on another sequence and may
    // finish after the results are reported.
    EXPECT_TRUE(base::test::RunUntil([&] { return base::IsDirectoryEmpty(files); }));
  }
  // Lets tasks left over from the teardown finish before the environment itself goes.
  task_environment.RunUntilIdle();
}

}  // namespace
}  // namespace zelko
