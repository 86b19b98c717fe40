// The IPFS navigation throttle in real tabs, with the profile's IPFS
// service on the test node program (a real child process), and the
// onboarding page's answers to the node's progress.
#include "components/ipfs/ipfs_navigation_throttle.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/string_split.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/ipfs/ipfs_not_connected_page.h"
#include "components/ipfs/ipfs_onboarding_page.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/prefs/testing_pref_service.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "content/public/test/mock_navigation_handle.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace ipfs {
namespace {

using security_interstitials::SecurityInterstitialTabHelper;

// A regular profile to the browser code, with an empty path in place of a folder.
class TestBrowserContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// Puts the throttle on the navigations of real tabs through the embedder's hook. It keeps plain
// pointers, so the service and the preferences must outlive the navigations it serves.
class IpfsClient : public content::ContentBrowserClient {
 public:
  IpfsClient(IpfsService* service, PrefService* prefs) : service_(service), prefs_(prefs) {}
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* handle) override {
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    // A null throttle must not enter the list, hence the check before adding.
    if (auto throttle =
            IpfsNavigationThrottle::MaybeCreateThrottleFor(handle, service_, prefs_, "en")) {
      throttles.push_back(std::move(throttle));
    }
    return throttles;
  }

 private:
  IpfsService* service_;
  PrefService* prefs_;
};

// Records the finished navigations of a tab. `urls` collects them in order, while `error_page` is
// overwritten each time and tells only about the latest one.
class LastNavigation : public content::WebContentsObserver {
 public:
  explicit LastNavigation(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    urls.push_back(handle->GetURL().spec());
    error_page = handle->IsErrorPage();
  }
  std::vector<std::string> urls;
  bool error_page = false;
};

// Connects a tab, the throttle, the IPFS service with its test node, and a local server that plays
// the public gateway. SetUp and TearDown order these by who points at whom.
class IpfsNavigationThrottleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    ASSERT_TRUE(program_.IsValid());
    // Set before the service is created, so the values are in place whenever the node program
    // starts.
    setenv("TEST_NODE_START_DELAY_MS", "200", 1);
    setenv("TEST_NODE_PEERS", "1", 1);
    profile_ = std::make_unique<test::IpfsServiceTestEnvironment>(program_, "Default");
    // Needs the service and the preferences of `profile_`, so it is made after it.
    client_ = std::make_unique<IpfsClient>(&profile_->service(), &profile_->prefs());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(client_.get());
    // Answers any path and repeats it in the page text.
    gateway_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("from the public gateway " + request.relative_url);
          return response;
        }));
    // The server must run before GetURL is used below, since its port is part of the address.
    ASSERT_TRUE(gateway_.Start());
    // A named public gateway: "localhost" would be the local node's.
    context_.GetDefaultStoragePartition()->AddHostResolverRule("gateway.test", "127.0.0.1");
    ASSERT_TRUE(StorePublicGateway(&profile_->prefs(), gateway_.GetURL("gateway.test", "/")));
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  }
  // The tab goes first, because its navigations may hold throttles that point into the profile.
  // The global client pointers are cleared while the clients still exist. This also runs when
  // SetUp stopped early; resetting an empty pointer does nothing.
  void TearDown() override {
    tab_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    profile_.reset();
    unsetenv("TEST_NODE_START_DELAY_MS");
    unsetenv("TEST_NODE_PEERS");
  }

  // Stored as the enum's integer, the form the throttle compares with.
  void SetMethod(IpfsResolveMethod method) {
    profile_->prefs().SetInteger(kIpfsResolveMethodPref, static_cast<int>(method));
  }
  // Loads `url` and waits until the tab stops loading.
  void Load(const GURL& url) {
    // Created before the load starts, so that a load that ends quickly is not missed.
    content::LoadStopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(url);
    waiter.Wait();
  }
  // Null when the committed page is not an interstitial, which the tests use as the sign of a
  // normal load.
  security_interstitials::SecurityInterstitialPage* Interstitial() {
    return SecurityInterstitialTabHelper::GetBlockingPageForCurrentlyCommittedNavigationForTesting(
        tab_.get());
  }
  // Stores a page in the node's repository; its CID.
  std::string AddPage() {
    // Needs a running node. An empty string stands for failure, so callers check for it.
    const base::FilePath file = program_.root().Append("index.html");
    EXPECT_TRUE(base::WriteFile(file, "<p>from the node</p>"));
    base::test::TestFuture<std::optional<std::string>> added;
    profile_->service().ExecuteNodeCommand({"add", file.value()}, added.GetCallback());
    if (!added.Get()) return "";
    std::vector<std::string> words = base::SplitString(*added.Get(), " ", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY);
    // The reply must have exactly three words with the CID second, as in "added CID index.html".
    return words.size() == 3 ? words[1] : "";
  }

  // Members are destroyed in reverse order, so the task environment, declared first, outlasts
  // everything that may post tasks.
  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile_;
  std::unique_ptr<IpfsClient> client_;
  content::ContentClient content_client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer gateway_;
  std::unique_ptr<content::WebContents> tab_;
};

// No method is set here: the default preference is ask mode. The throttle cancels at the start, so
// neither a node nor a gateway is involved.
TEST_F(IpfsNavigationThrottleTest, BeforeAChoiceIpfsAddressesShowTheOnboardingPage) {
  const GURL address("ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/");
  // Attached before the load, so it sees this navigation finish.
  LastNavigation last(tab_.get());
  Load(address);
  EXPECT_TRUE(last.error_page);
  ASSERT_TRUE(Interstitial());
  EXPECT_EQ(IpfsOnboardingPage::kTypeForTesting, Interstitial()->GetTypeForTesting());

}

// Calls WillStartRequest directly on a mock handle, so no page is loaded and just the first
// decision is tested.
TEST_F(IpfsNavigationThrottleTest, WithAChoiceAddressesPassTheStartUntouched) {
  using Method = IpfsResolveMethod;
  // The first three cases have an IPFS scheme but are not in ask mode. The next two are
  // local-gateway addresses without the local method; ask mode does not stop the first of them, as
  // its scheme is http. The last has the local method but an ordinary web address.
  struct Case {
    Method method;
    const char* url;
  } cases[] = {
      {Method::kGateway, "ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/"},
      {Method::kLocal, "ipns://en.wikipedia-on-ipfs.org/"},
      {Method::kDisabled, "ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/"},
      // Local-gateway addresses wait only under the local-node method.
      {Method::kAsk, "http://localhost:48084/ipfs/bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi"},
      {Method::kGateway, "http://localhost:48084/ipfs/bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi"},
      {Method::kLocal, "https://example.com/"},
  };
  for (const Case& c : cases) {
    SetMethod(c.method);
    content::MockNavigationHandle handle(GURL(c.url), tab_.get());
    IpfsNavigationThrottle throttle(&handle, &profile_->service(), &profile_->prefs(), "en");
    EXPECT_EQ(content::NavigationThrottle::PROCEED, throttle.WillStartRequest().action()) << c.url;
  }
  // A deferral under the local method would have launched the node, so this confirms that none of
  // the cases took that path.
  EXPECT_FALSE(profile_->service().IsDaemonLaunched());
}

// The node runs first only to store a page, and is then stopped so that the navigation itself has
// to start it.
TEST_F(IpfsNavigationThrottleTest, ALocalGatewayAddressWaitsForTheNodeAndItsPeers) {
  ASSERT_TRUE(profile_->LaunchAndWaitUntilItAnswers());
  const std::string cid = AddPage();
  ASSERT_FALSE(cid.empty());
  base::test::TestFuture<bool> down;
  profile_->service().ShutdownDaemon(down.GetCallback());
  // Waiting for the end of the shutdown matters: with the node still marked as launched, the
  // throttle would skip the launch this test is about.
  ASSERT_TRUE(down.Get());

  SetMethod(IpfsResolveMethod::kLocal);
  LastNavigation last(tab_.get());
  // The throttle starts the node and lets the page load once it has a peer.
  Load(profile_->service().gateway().Resolve("/ipfs/" + cid));
  // Nothing else in the test starts the node again, so the throttle did. That no error page and no
  // interstitial shows means the navigation was resumed.
  EXPECT_TRUE(profile_->service().IsDaemonLaunched());
  EXPECT_FALSE(last.error_page);
  EXPECT_EQ(nullptr, Interstitial());
}

TEST_F(IpfsNavigationThrottleTest, ANodeThatCannotStartShowsTheNotConnectedPageWhichFallsBack) {
  // A program the service refuses to run.
  profile_->prefs().SetFilePath(kIpfsBinaryPathPref, base::FilePath("/bin/sh"));
  // Under this method the address below is deferred and a launch is tried. Its failure leads
  // directly to the not-connected page, with no peers request.
  SetMethod(IpfsResolveMethod::kLocal);
  const std::string path = "/ipfs/bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";
  LastNavigation last(tab_.get());
  Load(profile_->service().gateway().Resolve(path));
  EXPECT_TRUE(last.error_page);
  ASSERT_TRUE(Interstitial());
  EXPECT_EQ(IpfsNotConnectedPage::kTypeForTesting, Interstitial()->GetTypeForTesting());

  // Its button turns the fallback on and opens the public gateway's form.
  auto* helper = SecurityInterstitialTabHelper::FromWebContents(tab_.get());
  // Again created before the action that starts the load.
  content::LoadStopWaiter waiter(tab_.get());
  ASSERT_TRUE(helper->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
  waiter.Wait();
  EXPECT_TRUE(profile_->prefs().GetBoolean(kIpfsAutoFallbackToGatewayPref));
  // The same path on the public gateway's host. Being the last entry, it was finished after the
  // failed local navigation.
  EXPECT_EQ(gateway_.GetURL("gateway.test", path).spec(), last.urls.back());
  // Now false, since the gateway navigation overwrote the value left by the interstitial.
  EXPECT_FALSE(last.error_page);
}

// The onboarding page's side of the node's progress, under mock time.
class IpfsOnboardingPageTest : public testing::Test {
 protected:
  // Preferences are registered before the service and the page receive them. The page gets no tab,
  // only a null pointer, so its messages go to the recorder set below instead of to a web page.
  IpfsOnboardingPageTest() {
    RegisterIpfsProfilePrefs(prefs_.registry());
    RegisterIpfsBinaryPathPref(prefs_.registry());
    service_ = std::make_unique<IpfsService>(&prefs_, network::NetworkURLLoaderFactory::Create(),
                                             IpfsService::Options());
    page_ = std::make_unique<IpfsOnboardingPage>(
        service_.get(), nullptr, GURL("ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi"),
        std::make_unique<IpfsInterstitialControllerClient>(nullptr, GURL(), &prefs_, "en"));
    // Each message is kept as "number:value": response 2 with the value 90 becomes "2:90", and one
    // without a value ends in the colon.
    page_->SetPageMessengerForTesting(base::BindRepeating(
        [](std::vector<std::string>* sent, OnboardingResponse response, const std::string& value) {
          sent->push_back(std::to_string(static_cast<int>(response)) + ":" + value);
        },
        &sent_));
  }
  // The page was given a pointer to the service, so it goes first.
  ~IpfsOnboardingPageTest() override {
    page_.reset();
    service_.reset();
  }

  // Tests move the clock by hand, so the two minutes pass without waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<IpfsService> service_;
  std::unique_ptr<IpfsOnboardingPage> page_;
  std::vector<std::string> sent_;
};

// Time counts from the choice of the local node. At 5 seconds nothing is sent; at 5 + 25 = 30
// seconds the message carries the 120 - 30 = 90 seconds left; at 30 + 90 = 120 seconds the window
// is over and "3:" is sent.
TEST_F(IpfsOnboardingPageTest, ThePeerSearchIsReportedWithinItsTwoMinutes) {
  task_environment_.AdvanceClock(base::Hours(1));  // The clock's zero is long past.
  page_->CommandReceived("\"pageLoadComplete\"");
  page_->CommandReceived("0");  // The local node: no program here, the launch fails.
  EXPECT_EQ(static_cast<int>(IpfsResolveMethod::kLocal), prefs_.GetInteger(kIpfsResolveMethodPref));
  EXPECT_EQ(std::vector<std::string>{"0:"}, sent_);
  // Removes the message of the failed launch, so the checks below see only those of the peer
  // search.
  sent_.clear();

  task_environment_.AdvanceClock(base::Seconds(5));
  page_->OnGetConnectedPeers(true, {});
  EXPECT_TRUE(sent_.empty());  // Quiet for the first ten seconds.
  task_environment_.AdvanceClock(base::Seconds(25));
  // A failed answer is reported like an empty peer list while the window is open: with the time
  // left.
  page_->OnGetConnectedPeers(false, {});
  EXPECT_EQ(std::vector<std::string>{"2:90"}, sent_);
  task_environment_.AdvanceClock(base::Seconds(90));
  // An empty list with success ends the search just the same once the two minutes are over.
  page_->OnGetConnectedPeers(true, {});
  EXPECT_EQ((std::vector<std::string>{"2:90", "3:"}), sent_);

  // The list is not cleared, so the two earlier messages stay in front. The five calls that follow
  // add four messages.
  page_->OnIpfsShutdown();
  page_->OnInstallationEvent(static_cast<int>(ZelkoIpfsClientUpdater::Events::COMPONENT_UPDATE_ERROR));
  page_->OnInstallationEvent(static_cast<int>(ZelkoIpfsClientUpdater::Events::COMPONENT_UPDATED));
  page_->OnNativeThemeUpdated(true);
  page_->OnNativeThemeUpdated(false);
  EXPECT_EQ((std::vector<std::string>{"2:90", "3:", "0:", "4:", "5:", "6:"}), sent_);
  // Unknown commands change nothing.
  page_->CommandReceived("9");
  // Text that is not a number is ignored like an unknown number; the stored method stays the local
  // node.
  page_->CommandReceived("x");
  EXPECT_EQ(static_cast<int>(IpfsResolveMethod::kLocal), prefs_.GetInteger(kIpfsResolveMethodPref));
}

// Calls the page's observer methods without a command first, so no start time for the search has
// been set.
TEST_F(IpfsOnboardingPageTest, WithoutAChoiceOfTheLocalNodePeersMoveNothing) {
  // An hour is 3600 seconds, far beyond the window of 120, so the failed answer at the end gives
  // "3:" and not "2:" with a remaining time.
  task_environment_.AdvanceClock(base::Hours(1));
  // Neither a found peer nor a successful launch sends a message, as the user has not chosen the
  // local node.
  page_->OnGetConnectedPeers(true, {"/ip4/1.2.3.4/p2p/peer"});
  page_->OnIpfsLaunched(true, 42);
  EXPECT_TRUE(sent_.empty());
  // Never chosen: the window is measured from the clock's zero, long gone.
  page_->OnGetConnectedPeers(false, {});
  EXPECT_EQ(std::vector<std::string>{"3:"}, sent_);
}

}  // namespace
}  // namespace ipfs
