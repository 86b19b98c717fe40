// The shields' HTTPS upgrade of plain-HTTP pages, end to end: the product's
// browser process and content client, a profile, tabs loading from a
// loopback http server and a loopback https server (or a port where nothing
// listens), and which server each load reached.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/required_tool.h"
#include "base/test/run_command.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"
#include "components/prefs/pref_service.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

// Hosts each server was asked for.
class UpgradeHostLog {
 public:
  // Called from the server's request handler, while the test reads the log from its own thread, so
  // every method takes the lock.
  void Add(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto host = request.headers.find("Host");
    const std::string name = host == request.headers.end() ? "" : host->second;
    // The Host header carries the port: "site.test:8080" has its colon at 9, so "site.test" is
    // kept. Without a colon find gives npos and substr keeps the whole name. A request with no
    // Host header is entered as an empty name.
    hosts_.insert(name.substr(0, name.find(':')));
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    hosts_.clear();
  }
  // Matches the exact host name without a port. It tells whether a request came since the last
  // Clear, not how many or for which path.
  bool Saw(const std::string& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hosts_.count(host) > 0;
  }

 private:
  std::mutex mutex_;
  std::set<std::string> hosts_;
};

// How a tab's one navigation ended.
struct UpgradeOutcome {
  GURL url;
  bool committed = false;
  bool error_page = false;
  // Length of the redirect chain, which includes the address that loaded. A load that goes
  // straight to its page has 1, and one that tries https and goes back to http has 2.
  size_t hops = 0;
  int net_error = 0;
};

// Must be created before the load starts, so that no event is missed. It copies what it needs out
// of the navigation handle, which does not outlive the callback, and lets the end of loading quit
// the loop. If more than one navigation finishes before that, the last one's values are kept.
class UpgradeOutcomeWaiter : public content::WebContentsObserver {
 public:
  explicit UpgradeOutcomeWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    outcome_.url = handle->GetURL();
    outcome_.committed = handle->HasCommitted();
    outcome_.error_page = handle->IsErrorPage();
    outcome_.hops = handle->GetRedirectChain().size();
    outcome_.net_error = handle->GetNetErrorCode();
  }
  void DidStopLoading() override { loop_.Quit(); }
  UpgradeOutcome Wait() {
    // A quit that comes before Run is not lost: Run then returns at once.
    loop_.Run();
    return outcome_;
  }

 private:
  base::RunLoop loop_;
  UpgradeOutcome outcome_;
};

// The fixture holds what outlives a single load: the browser process, both servers with their
// logs, and the last tab. Profiles are not members. Each test makes its own, because what a
// profile remembers of a host would leak from one case into the next.
class ShieldsHttpsUpgradeTest : public testing::Test {
 protected:
  ShieldsHttpsUpgradeTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }

  ~ShieldsHttpsUpgradeTest() override {
    // The upgrade port and time-out are set through free functions and belong to no fixture or
    // profile, so they are put back here or the next test would inherit them.
    content::SetHttpsUpgradePortForTesting(0);
    content::SetHttpsUpgradeTimeoutForTesting(base::TimeDelta());
    // The constructor handed out the address of renderer_client_, which dies with this fixture. An
    // empty factory takes its place first, and the tasks still queued then run while the members
    // are alive.
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
  }

  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    const base::FilePath cert = dir_.GetPath().Append("cert.pem");
    const base::FilePath key = dir_.GetPath().Append("key.pem");
    // Makes a self-signed certificate with an unencrypted key, valid for two days. Both hosts have
    // to be in subjectAltName, since the names are matched against that and not against CN;
    // exempt.test needs its entry because the strict level upgrades it too.
    if (!base::test::RunShellCommand(
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2"
            " -subj /CN=site.test -addext subjectAltName=DNS:site.test,DNS:exempt.test"
            " -keyout " + base::test::ShellQuote(key.value()) +
            " -out " + base::test::ShellQuote(cert.value()) + " 2>/dev/null")) {
      SKIP_OR_FAIL_WITHOUT_TOOL("openssl is missing");
    }
    // Kept as text for MakeProfile. The certificate is self-signed, so it serves as its own root
    // and each profile can be told to accept it.
    ASSERT_TRUE(base::ReadFileToString(cert, &root_pem_));
    https_.SetCertificateFiles(cert.value(), key.value());
    // Serve is static, with the log and the body bound in front, so one function answers for both
    // servers and only the log tells them apart.
    https_.RegisterRequestHandler(base::BindRepeating(&ShieldsHttpsUpgradeTest::Serve,
                                                      base::Unretained(&https_log_), "secure"));
    http_.RegisterRequestHandler(base::BindRepeating(&ShieldsHttpsUpgradeTest::Serve,
                                                     base::Unretained(&http_log_), "plain"));
    ASSERT_TRUE(https_.Start());
    ASSERT_TRUE(http_.Start());
    // A port where nothing listens: a server that is gone.
    net::test_server::EmbeddedTestServer gone;
    ASSERT_TRUE(gone.Start());
    // Read while the server still runs. Once it has shut down, a connection to this port finds no
    // listener, which stands for a site without https.
    closed_port_ = gone.port();
    ASSERT_TRUE(gone.ShutdownAndWaitUntilComplete());

    // The standard mode leaves the listed hosts alone; it upgrades nothing
    // until a list is there.
    const base::FilePath list_dir = dir_.GetPath().Append("data").Append("1");
    ASSERT_TRUE(base::CreateDirectory(list_dir));
    ASSERT_TRUE(base::WriteFile(list_dir.Append("https-upgrade-exceptions-list.txt"),
                                "exempt.test\n"));
    auto* exceptions = process_->GetHttpsUpgradeExceptionsService();
    ASSERT_TRUE(exceptions);
    // The service is given the parent folder, not the folder "1" that the list was written to.
    exceptions->OnComponentReady("local-data", dir_.GetPath().Append("data"), "{}");
    // The list is taken in asynchronously. Asking about site.test shows when it is there, because
    // the answer turns from no to yes; exempt.test would be refused before and after, and tell
    // nothing.
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return exceptions->CanUpgradeToHTTPS(GURL("http://site.test/")); }));
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      UpgradeHostLog* log, const char* body, const net::test_server::HttpRequest& request) {
    log->Add(request);
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    response->set_content(std::string("<html><body>") + body + "</body></html>");
    return response;
  }

  std::unique_ptr<TestingProfile> MakeProfile() {
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    content::StoragePartition* partition = profile->GetDefaultStoragePartition();
    // Certificates and host rules belong to the partition, so each new profile needs them before
    // its first load. Without the root certificate the https server would look like one that
    // fails, and upgrades would fall back or be refused.
    partition->SetRootCertificatesForTesting(root_pem_);
    for (const char* host : {"site.test", "exempt.test"}) {
      partition->AddHostResolverRule(host, "127.0.0.1");
    }
    return profile;
  }

  // The tab stays until the next load, for what it recorded.
  UpgradeOutcome Load(TestingProfile* profile, const std::string& host) {
    // The old tab is destroyed before the new one is created; the assignment alone would have both
    // alive for a moment.
    last_tab_.reset();
    last_tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile));
    // As a window's tab: with the browser's helpers.
    TabHelpers::AttachTabHelpers(last_tab_.get());
    UpgradeOutcomeWaiter waiter(last_tab_.get());
    // The address names the http server's port. Where an upgrade goes is decided separately, by
    // the port set for testing.
    last_tab_->GetController().LoadURL(http_.GetURL(host, "/page"));
    return waiter.Wait();
  }

  // Real time: the loads wait on TLS handshakes, which mock time would
  // skip past into their time-outs.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ZelkoContentRendererClient renderer_client_;
  base::ScopedTempDir dir_;
  std::string root_pem_;
  // The logs are declared before the servers, so they are destroyed after them: the handlers hold
  // plain pointers to the logs.
  UpgradeHostLog http_log_;
  UpgradeHostLog https_log_;
  net::test_server::EmbeddedTestServer http_;
  net::test_server::EmbeddedTestServer https_{net::test_server::EmbeddedTestServer::TYPE_HTTPS};
  int closed_port_ = 0;
  // Declared last, so destroyed first among the members. The profile is a local of the test,
  // though, so a test has to reset the tab before its profile goes.
  std::unique_ptr<content::WebContents> last_tab_;
};

// Each case sets the site's level, points upgrades at the https server or
// at nothing, and loads the site's plain-HTTP page in a fresh profile.
TEST_F(ShieldsHttpsUpgradeTest, EachLevelUpgradesFallsBackOrRefusesAsItSays) {
  using zelko_shields::ControlType;
  // Where the load ends: on the https server, on the http server, or on neither. kPlain covers
  // both a load that was never upgraded and one that fell back; https_answers tells which.
  enum class Result { kSecure, kPlain, kRefused };
  struct Case {
    const char* name;
    const char* host;
    ControlType level;
    bool shields_up;
    bool https_answers;
    Result result;
  };
  const Case cases[] = {
      {"off never upgrades", "site.test", ControlType::ALLOW, true, true, Result::kPlain},
      {"standard upgrades", "site.test", ControlType::BLOCK_THIRD_PARTY, true, true,
       Result::kSecure},
      {"strict upgrades", "site.test", ControlType::BLOCK, true, true, Result::kSecure},
      {"standard falls back", "site.test", ControlType::BLOCK_THIRD_PARTY, true, false,
       Result::kPlain},
      {"strict refuses", "site.test", ControlType::BLOCK, true, false, Result::kRefused},
      {"standard leaves a listed host alone", "exempt.test", ControlType::BLOCK_THIRD_PARTY, true,
       true, Result::kPlain},
      {"strict upgrades a listed host", "exempt.test", ControlType::BLOCK, true, true,
       Result::kSecure},
      {"shields down never upgrade", "site.test", ControlType::BLOCK, false, true,
       Result::kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed upgrade is remembered in the profile, so with a shared one the result of a case
    // would depend on those before it.
    std::unique_ptr<TestingProfile> profile = MakeProfile();
    HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile.get());
    const GURL site("http://" + std::string(c.host) + "/");
    zelko_shields::SetHttpsUpgradeControlType(map, c.level, site);
    if (!c.shields_up) {
      // The level set above stays in place, so this case shows that lowered shields win even over
      // the strict level.
      zelko_shields::SetZelkoShieldsEnabled(map, false, site);
    }
    content::SetHttpsUpgradePortForTesting(c.https_answers ? https_.port() : closed_port_);
    http_log_.Clear();
    https_log_.Clear();
    // Counts only what is recorded after it is created, so each case starts from zero.
    base::HistogramTester histograms;
    const UpgradeOutcome outcome = Load(profile.get(), c.host);
    SCOPED_TRACE(testing::Message() << "net error " << outcome.net_error);
    // An upgrade that committed is counted in the profile's statistics and
    // listed for the page (under the address it was upgraded from); the
    // platform records what became of every upgrade tried.
    using Event = content::NavigationRequest::HttpsUpgradeEvent;
    const char* events = content::NavigationRequest::kHttpsUpgradeEventHistogram;
    // A plain result with a dead https port means a fallback, so an upgrade was tried: "standard
    // falls back" expects one attempt, no success and one failure. With an answering port, plain
    // means that nothing was tried. A new case that never upgrades therefore has to set
    // https_answers to true, or an attempt would be expected of it.
    const bool tried = c.result != Result::kPlain || !c.https_answers;
    const bool upgraded = c.result == Result::kSecure;
    EXPECT_EQ(tried ? 1 : 0, histograms.GetBucketCount(events, static_cast<int>(Event::kAttempted)));
    EXPECT_EQ(upgraded ? 1 : 0,
              histograms.GetBucketCount(events, static_cast<int>(Event::kSucceeded)));
    EXPECT_EQ(tried && !upgraded ? 1 : 0,
              histograms.GetBucketCount(events, static_cast<int>(Event::kFailed)));
    EXPECT_EQ(upgraded ? 1u : 0u, profile->GetPrefs()->GetUint64(kHttpsUpgradesStatPref));
    ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(last_tab_.get());
    ASSERT_TRUE(helper) << "the tab has the browser's helpers";
    // GetURL is asked of the http server here, as the helper lists the address before the upgrade.
    EXPECT_EQ(upgraded ? std::set<GURL>{http_.GetURL(c.host, "/page")} : std::set<GURL>{},
              helper->HttpUpgrades());
    if (c.result == Result::kRefused) {
      // Accepts both a navigation that did not commit and one that committed an error page. The
      // https scheme then shows that it did not go back to http.
      EXPECT_FALSE(outcome.committed && !outcome.error_page);
      EXPECT_EQ(outcome.url.scheme(), "https");
    } else {
      const bool secure = c.result == Result::kSecure;
      EXPECT_TRUE(outcome.committed);
      EXPECT_FALSE(outcome.error_page);
      EXPECT_EQ(outcome.url, (secure ? https_ : http_).GetURL(c.host, "/page"));
      EXPECT_TRUE((secure ? https_log_ : http_log_).Saw(c.host));
    }
    // An upgraded page never touches the plain server first; a refused one
    // never at all.
    if (c.result != Result::kPlain) {
      EXPECT_FALSE(http_log_.Saw(c.host));
    } else if (c.https_answers) {
      EXPECT_FALSE(https_log_.Saw(c.host));
    }
    // The tab goes before its profile.
    last_tab_.reset();
  }
}

// A host whose upgrade failed loads over HTTP at once next time, until its
// level is set again, which forgets that.
TEST_F(ShieldsHttpsUpgradeTest, AFallBackIsRememberedUntilTheLevelChanges) {
  std::unique_ptr<TestingProfile> profile = MakeProfile();
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile.get());
  const GURL site("http://site.test/");
  zelko_shields::SetHttpsUpgradeControlType(map, zelko_shields::ControlType::BLOCK_THIRD_PARTY,
                                            site);
  content::SetHttpsUpgradePortForTesting(closed_port_);
  UpgradeOutcome first = Load(profile.get(), "site.test");
  EXPECT_EQ(first.url, http_.GetURL("site.test", "/page"));
  EXPECT_EQ(first.hops, 2u) << "tried https, then went back";

  // The https server answers now, but the host is remembered.
  content::SetHttpsUpgradePortForTesting(https_.port());
  // Same profile as before, since that is where the failure is remembered. One hop shows that
  // https was not even tried.
  UpgradeOutcome second = Load(profile.get(), "site.test");
  EXPECT_EQ(second.url, http_.GetURL("site.test", "/page"));
  EXPECT_EQ(second.hops, 1u);

  // Writes the level the site already has: it is the act of setting that clears the memory, not a
  // different value.
  zelko_shields::SetHttpsUpgradeControlType(map, zelko_shields::ControlType::BLOCK_THIRD_PARTY,
                                            site);
  UpgradeOutcome third = Load(profile.get(), "site.test");
  EXPECT_EQ(third.url, https_.GetURL("site.test", "/page"));
  EXPECT_TRUE(third.committed);
  last_tab_.reset();
}

// A server that takes the connection and never answers: the upgraded load
// gives up after its own wait, well before the loader's time-out, and then
// falls back (standard) or fails as timed out (strict).
TEST_F(ShieldsHttpsUpgradeTest, AnUpgradeNobodyAnswersEndsAfterItsOwnWait) {
  // Nothing ever calls accept. The kernel completes the TCP connection from the listen backlog, so
  // the client connects and then waits for a TLS answer that does not come. A closed port would
  // refuse at once and never reach the time-out.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
  ASSERT_EQ(0, listen(listener, 8));
  // The address was bound with port 0, so the system chose one; this reads it back, in network
  // byte order.
  ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
  content::SetHttpsUpgradePortForTesting(ntohs(address.sin_port));
  content::SetHttpsUpgradeTimeoutForTesting(base::Milliseconds(300));

  using Event = content::NavigationRequest::HttpsUpgradeEvent;
  const char* events = content::NavigationRequest::kHttpsUpgradeEventHistogram;
  for (const auto level :
       {zelko_shields::ControlType::BLOCK_THIRD_PARTY, zelko_shields::ControlType::BLOCK}) {
    const bool strict = level == zelko_shields::ControlType::BLOCK;
    SCOPED_TRACE(strict ? "strict" : "standard");
    std::unique_ptr<TestingProfile> profile = MakeProfile();
    zelko_shields::SetHttpsUpgradeControlType(
        HostContentSettingsMapFactory::GetForProfile(profile.get()), level,
        GURL("http://site.test/"));
    base::HistogramTester histograms;
    http_log_.Clear();
    const base::TimeTicks start = base::TimeTicks::Now();
    const UpgradeOutcome outcome = Load(profile.get(), "site.test");
    // A loose bound: the wait is set to 300 milliseconds, and the rest is room for a slow machine.
    EXPECT_LT(base::TimeTicks::Now() - start, base::Seconds(20)) << "waited for the loader";
    EXPECT_EQ(1, histograms.GetBucketCount(events, static_cast<int>(Event::kFailed)));
    EXPECT_EQ(0u, profile->GetPrefs()->GetUint64(kHttpsUpgradesStatPref));
    if (strict) {
      EXPECT_FALSE(outcome.committed && !outcome.error_page);
      // The refusal has to carry the time-out itself, which tells it apart from a refused
      // connection or a certificate error.
      EXPECT_EQ(net::ERR_TIMED_OUT, outcome.net_error);
      EXPECT_FALSE(http_log_.Saw("site.test"));
    } else {
      EXPECT_TRUE(outcome.committed);
      EXPECT_EQ(outcome.url, http_.GetURL("site.test", "/page"));
      EXPECT_EQ(outcome.hops, 2u);
    }
    last_tab_.reset();
  }
  // Open until both levels have run, because closing it earlier would turn the silence into a
  // refused connection.
  close(listener);
}

}  // namespace
}  // namespace zelko
