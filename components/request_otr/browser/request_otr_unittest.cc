/*
 * Tests rule parsing directly and the rest through real navigations against a local HTTP server.
 * The fixture's browser client installs the throttle where MaybeCreate gives one; Load starts a
 * navigation and reports whether it ended on an error page, which here means the interstitial, and
 * Command plays the user's answer on it. Assertions then read the tab's storage, the prefs, the
 * histograms and the number of requests that reached the server.
 */
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/request_otr/browser/request_otr_blocking_page.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/request_otr/browser/request_otr_navigation_throttle.h"
#include "components/request_otr/browser/request_otr_rule.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace request_otr {
namespace {

// Feeds the service by calling OnRulesReady itself, as its component is null. Prefs are registered
// before the service is built because its constructor already reads them, and the task environment
// comes first because the constructor starts a timer.
TEST(RequestOTRRuleTest, RulesListTheirURLsByDomainThenPatterns) {
  base::test::TaskEnvironment task_environment;
  EXPECT_EQ("Could not obtain request_otr configuration", RequestOTRRule::ParseList("").error());
  EXPECT_EQ("Failed to parse request_otr configuration", RequestOTRRule::ParseList("[").error());
  TestingPrefServiceSimple prefs;
  RegisterRequestOTRProfilePrefs(prefs.registry());
  RequestOTRService service(&prefs, nullptr);
  service.OnRulesReady(R"([
    {"include": ["ftp://example.org/*"]},
    {"include": ["*://*.example.com/*"], "exclude": ["*://help.example.com/*"]},
    {"include": ["https://*/*"]}
  ])");
  struct Case {
    const char* url;
    bool listed;
  } const kCases[] = {
      {"https://www.example.com/page", true}, {"http://example.com/", true},
      // Excluded by its rule, but listed by the wildcard https rule, which
      // counts for the domains other rules name.
      {"https://help.example.com/", true},    {"http://help.example.com/", false},
      {"https://example.org/", false},        {"https://192.0.2.1/", false},
      {"https://other.test/", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.listed, service.ShouldOfferOTR(GURL(c.url))) << c.url;
  }
  EXPECT_EQ("example.com", RequestOTRRule::RequestOTRDomain("www.example.com."));
  EXPECT_EQ("", RequestOTRRule::RequestOTRDomain("192.0.2.1"));
  // A delivery that does not parse keeps the rules.
  service.OnRulesReady("[");
  EXPECT_TRUE(service.ShouldOfferOTR(GURL("https://www.example.com/page")));
  // Valid JSON with no rules, unlike the text above, replaces the rules and lists nothing.
  service.OnRulesReady("[]");
  EXPECT_FALSE(service.ShouldOfferOTR(GURL("https://www.example.com/page")));
}

// Answers every site at once: it may go ephemeral.
class ImmediateSwitch : public zelko_shields::FirstPartyEphemeralStorageSwitch {
 public:
  // Runs the callback before returning, so a token request needs no waiting; `enabled` keeps one
  // entry per query for the tests to count.
  void CanEnable1PESForUrl(const GURL& url, base::OnceCallback<void(bool)> callback) override {
    enabled.push_back(url.spec());
    std::move(callback).Run(true);
  }
  void Set1PESEnabledForUrl(const GURL& url, bool enable) override {}
  std::vector<std::string> enabled;
};

class TestBrowserContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// Holds plain pointers, so the service, switch and prefs must outlive it; the fixture declares
// them earlier, which destroys them later.
class OTRClient : public content::ContentBrowserClient {
 public:
  OTRClient(RequestOTRService* service, ImmediateSwitch* ephemeral, PrefService* prefs)
      : service_(service), ephemeral_(ephemeral), prefs_(prefs) {}
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* handle) override {
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    if (auto throttle =
            RequestOTRNavigationThrottle::MaybeCreate(handle, service_, ephemeral_, prefs_, "en")) {
      throttles.push_back(std::move(throttle));
    }
    return throttles;
  }

 private:
  RequestOTRService* service_;
  ImmediateSwitch* ephemeral_;
  PrefService* prefs_;
};

// Waits for the tab to stop loading and keeps whether the last finished navigation was an error
// page. It has to exist before the load starts, or the stop could go unseen and `loop` would never
// quit.
class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    error_page = handle->IsErrorPage();
  }
  void DidStopLoading() override { loop.Quit(); }
  bool error_page = false;
  base::RunLoop loop;
};

class RequestOTRNavigationTest : public testing::Test {
 protected:
  RequestOTRNavigationTest() {
    // Only this feature is switched on; first-party ephemeral storage, which MaybeCreate also
    // demands, keeps its default state.
    features_.InitAndEnableFeature(features::kZelkoRequestOTRTab);
    RegisterRequestOTRProfilePrefs(prefs_.registry());
    service_ = std::make_unique<RequestOTRService>(&prefs_, nullptr);
    // No port in the pattern means any port, which the test server needs as its port is picked at
    // start.
    service_->OnRulesReady(R"([{"include": ["*://listed.example.com/*"]}])");
    client_ = std::make_unique<OTRClient>(service_.get(), &switch_, &prefs_);
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(client_.get());
    // The monitor runs on the server's own thread, hence the lock around the count.
    server_.RegisterRequestMonitor(base::BindRepeating(
        [](std::mutex* lock, int* count, const net::test_server::HttpRequest&) {
          std::lock_guard<std::mutex> hold(*lock);
          ++*count;
        },
        &mutex_, &requests_));
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          // Header names are compared without regard to case, so this spelling has to match as
          // "Request-OTR" does.
          if (request.relative_url == "/asks") response->AddCustomHeader("request-otr", "1");
          if (request.relative_url == "/asks-yes") response->AddCustomHeader("Request-OTR", "yes");
          response->set_content("page");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    for (const char* host : {"listed.example.com", "plain.example.org"}) {
      context_.GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  }
  ~RequestOTRNavigationTest() override {
    // The monitor counts into `requests_`, declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    // The tab goes while the browser client is still set, and the global pointers are cleared
    // before the members they point to are destroyed.
    tab_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
  }

  // Whether the load ended on the interstitial.
  bool Load(const std::string& host, const std::string& path) {
    StopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(server_.GetURL(host, path));
    waiter.loop.Run();
    return waiter.error_page;
  }
  // A command from the interstitial's own frame; waits when it navigates.
  bool Command(const std::string& command, bool navigates) {
    auto* helper = security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab_.get());
    if (!helper) return false;
    StopWaiter waiter(tab_.get());
    const bool taken = helper->HandleCommand(tab_->GetPrimaryMainFrame(), command);
    if (navigates) waiter.loop.Run();
    // When nothing navigates, `error_page` is still false and the result is just whether the
    // command was taken. After a reload it also demands that a normal page came up.
    return taken && !waiter.error_page;
  }
  int Requests() {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
  }

  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<RequestOTRService> service_;
  ImmediateSwitch switch_;
  std::unique_ptr<OTRClient> client_;
  content::ContentClient content_client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<content::WebContents> tab_;
  std::mutex mutex_;
  int requests_ = 0;
};

// Command "0" proceeds normally. The page is shown before any request, the reload after the answer
// makes the single request, and `requested_otr` stays false. The last load asks again because the
// reload's response cleared `decided`, and `interstitial_shown` does not hold back the rules.
TEST_F(RequestOTRNavigationTest, AListedSiteGetsTheInterstitialAndProceedingNormallyLoadsIt) {
  base::HistogramTester histograms;
  EXPECT_TRUE(Load("listed.example.com", "/a?b"));
  EXPECT_EQ(0, Requests());  // Stopped before its request.
  auto* page = security_interstitials::SecurityInterstitialTabHelper::
      GetBlockingPageForCurrentlyCommittedNavigationForTesting(tab_.get());
  ASSERT_TRUE(page);
  EXPECT_EQ(RequestOTRBlockingPage::kTypeForTesting, page->GetTypeForTesting());
  EXPECT_NE(std::string::npos, page->GetHTMLContents().find(
                                   "\"domain\":\"" +
                                   url::Origin::Create(server_.GetURL("listed.example.com", "/"))
                                       .Serialize() +
                                   "\""));
  // One page shown gives a sum of 1, which falls in bucket 1.
  histograms.ExpectBucketCount("Zelko.RequestOTR.InterstitialShown", 1, 1);

  EXPECT_TRUE(Command("0", /*navigates=*/true));
  EXPECT_EQ(1, Requests());
  EXPECT_FALSE(RequestOTRTabStorage::FromWebContents(tab_.get())->requested_otr);
  // A later navigation to the site asks again.
  EXPECT_TRUE(Load("listed.example.com", "/again"));
}

// Command "1" proceeds off the record. The switch is asked once, for one token, and the session
// sum of 1 is published once, in bucket 1.
TEST_F(RequestOTRNavigationTest, ProceedingOffTheRecordMarksTheTabAndTakesTheSitesToken) {
  base::HistogramTester histograms;
  EXPECT_TRUE(Load("listed.example.com", "/a"));
  EXPECT_TRUE(Command("1", /*navigates=*/true));
  RequestOTRTabStorage* storage = RequestOTRTabStorage::FromWebContents(tab_.get());
  EXPECT_TRUE(storage->requested_otr);
  EXPECT_EQ(1u, switch_.enabled.size());
  histograms.ExpectBucketCount("Zelko.RequestOTR.SessionCount", 1, 1);
  // From now on the tab is not asked again.
  EXPECT_FALSE(Load("listed.example.com", "/b"));
}

// The site asks by header alone, as no rule lists it. The reload after "0" receives the header
// again and still loads, since `interstitial_shown` is set by then; `decided` has no say in the
// header check.
TEST_F(RequestOTRNavigationTest, TheResponseHeaderAsksOnlyWithTheValueOneAndOnlyOncePerTab) {
  EXPECT_FALSE(Load("plain.example.org", "/asks-yes"));
  EXPECT_TRUE(Load("plain.example.org", "/asks"));
  EXPECT_TRUE(Command("0", /*navigates=*/true));
  // The tab has shown one: the header alone never shows another.
  EXPECT_FALSE(Load("plain.example.org", "/asks"));
}

// Commands "8" and "9" tick and untick; the option is checked after "0". In the first round both
// are sent, so it stays 0, the default, and the next load still asks. In the second only "8" is,
// so it becomes "never".
TEST_F(RequestOTRNavigationTest, NeverAskAgainTakesEffectWithTheButtonAndUntickingUndoesIt) {
  EXPECT_TRUE(Load("listed.example.com", "/a"));
  EXPECT_TRUE(Command("8", false));  // Taken; nothing navigates.
  EXPECT_TRUE(Command("9", false));
  EXPECT_TRUE(Command("0", true));
  EXPECT_EQ(0, prefs_.GetInteger(kRequestOTRActionOption));

  EXPECT_TRUE(Load("listed.example.com", "/b"));
  Command("8", false);
  EXPECT_TRUE(Command("0", true));
  EXPECT_EQ(static_cast<int>(RequestOTRActionOption::kNever),
            prefs_.GetInteger(kRequestOTRActionOption));
  // Never: no throttle at all.
  EXPECT_FALSE(Load("listed.example.com", "/c"));
}

// The total counts published samples, not seconds: RecordInterstitialEnd publishes even when less
// than a second has passed, as long as a page was shown in the period. The service's own report at
// construction adds nothing, having found no page shown.
TEST_F(RequestOTRNavigationTest, AnInterstitialsTimeCountsOnceThoughButtonAndClosingBothEndIt) {
  base::HistogramTester histograms;
  EXPECT_TRUE(Load("listed.example.com", "/a"));
  // The button ends it, then the reload's commit closes it: one end.
  EXPECT_TRUE(Command("0", true));
  histograms.ExpectTotalCount("Zelko.RequestOTR.InterstitialDuration", 1);
  // Closed by another navigation without a button: one end as well.
  EXPECT_TRUE(Load("listed.example.com", "/b"));
  EXPECT_FALSE(Load("plain.example.org", "/c"));
  histograms.ExpectTotalCount("Zelko.RequestOTR.InterstitialDuration", 2);
}

// The option is set after the service exists, which works because the throttle reads it for each
// navigation. One request shows that the load went straight on, without a reload.
TEST_F(RequestOTRNavigationTest, TheAlwaysOptionGoesOffTheRecordWithoutAPage) {
  prefs_.SetInteger(kRequestOTRActionOption, static_cast<int>(RequestOTRActionOption::kAlways));
  EXPECT_FALSE(Load("listed.example.com", "/a"));
  EXPECT_EQ(1, Requests());
  EXPECT_TRUE(RequestOTRTabStorage::FromWebContents(tab_.get())->requested_otr);
}

}  // namespace
}  // namespace request_otr
