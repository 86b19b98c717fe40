/*
 * Runs the throttle in real navigations: a tab loads pages from a local server, and the tests
 * compare the requests that reached it with the ones expected. The fixture's client creates the
 * throttles, its monitor logs each request as host plus path, and its handler answers with a
 * redirect, a page with an iframe or a plain page. A navigation test sets the rules, builds
 * tracker URLs with At and Escaped, and calls Load, which returns once the tab stops loading. The
 * log is not cleared between loads.
 */
#include "components/debounce/content/browser/debounce_navigation_throttle.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/strings/escape.h"
#include "base/test/task_environment.h"
#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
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

#include "renderer/frame/render_thread.h"
namespace debounce {
namespace {

class TestBrowserContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// Offers the throttle to subframe navigations as well, so the main-frame check under test is the
// throttle's own. The preference is read anew each time, which lets a test switch it off between
// two loads.
class DebounceClient : public content::ContentBrowserClient {
 public:
  explicit DebounceClient(DebounceService* service) : service_(service) {}
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* handle) override {
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    if (auto throttle = DebounceNavigationThrottle::MaybeCreate(handle, service_)) {
      throttles.push_back(std::move(throttle));
    }
    return throttles;
  }

 private:
  DebounceService* const service_;
};

// Has to exist before the load starts, or the stop could pass unseen and Run would not return.
class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidStopLoading() override { loop.Quit(); }


  base::RunLoop loop;
};

class DebounceNavigationThrottleTest : public testing::Test {
 protected:
  DebounceNavigationThrottleTest() : installer_(nullptr) {
    prefs_.registry()->RegisterBooleanPref(kDebounceEnabledPref, true);
    service_ = std::make_unique<DebounceService>(&installer_, &prefs_);
    client_ = std::make_unique<DebounceClient>(service_.get());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(client_.get());
    // Monitor and handler are registered before Start, as the server's thread uses them from then
    // on.
    server_.RegisterRequestMonitor(base::BindRepeating(
        &DebounceNavigationThrottleTest::Monitor, base::Unretained(this)));
    server_.RegisterRequestHandler(base::BindRepeating(&DebounceNavigationThrottleTest::Serve));
    EXPECT_TRUE(server_.Start());
    for (const char* host : {"bounce.example.com", "dest.example.net", "x.example.net",
                             "y.example.org", "site.example.org"}) {
      // The listed hosts lead to the same local server, so the Host header is what tells which one
      // a request was meant for.
      context_.GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  }
  ~DebounceNavigationThrottleTest() override {
    // The monitor writes `requested_`, declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    tab_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
  }

  // Called on the server's thread, hence the lock. The port differs from run to run and is cut
  // off: a Host of dest.example.net:4000 with the path /landing is logged as
  // dest.example.net/landing.
  void Monitor(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto host = request.headers.find("Host");
    requested_.push_back((host == request.headers.end() ? "?" : host->second.substr(
                                                                   0, host->second.find(':'))) +
                         request.relative_url);
  }
  std::vector<std::string> Requested() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/hop") {
      // To the tracker URL of the bouncer.
      const std::string port = std::to_string(request.base_url.IntPort());
      response->set_code(302);
      response->AddCustomHeader("Location", "http://bounce.example.com:" + port +
                                                "/r?url=http%3A%2F%2Fdest.example.net%3A" +
                                                port + "%2Flanding");
      return response;
    }
    response->set_content_type("text/html");
    if (request.relative_url.starts_with("/framed?src=")) {
      // "/framed?src=" has 12 characters, so substr(12) is the escaped address. Unescaping takes
      // off one layer: %253A in the request becomes %3A in the iframe's URL, which leaves a URL
      // nested in its query intact.
      response->set_content("<iframe src=\"" +
                            base::UnescapeURLComponent(request.relative_url.substr(12),
                                                       base::UnescapeRule::PATH_SEPARATORS |
                                                           base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS) +
                            "\"></iframe>");
    } else {
      response->set_content("page");
    }
    return response;
  }

  // "http://<host>:<port><path>"
  std::string At(const std::string& host, const std::string& path) {
    return server_.GetURL(host, path).spec();
  }
  // Covers just the characters these test URLs need. The percent sign is escaped too, so that
  // nesting works: a colon becomes %3A, then %253A when the result is escaped again, and each
  // unescaping undoes one layer.
  static std::string Escaped(const std::string& url) {
    std::string out;
    for (char c : url) {
      if (c == '%') out += "%25";
      else if (c == ':') out += "%3A";
      else if (c == '/') out += "%2F";
      else if (c == '?') out += "%3F";
      else if (c == '=') out += "%3D";
      else if (c == '&') out += "%26";
      else out += c;
    }
    return out;
  }

  void Load(const GURL& url) {
    StopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(url);
    waiter.loop.Run();
  }

  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  content::ContentClient content_client_;
  TestingPrefServiceSimple prefs_;
  DebounceComponentInstaller installer_;
  // Declared after the installer and preferences it points to, and thus destroyed before them; the
  // same holds for the client and the service.
  std::unique_ptr<DebounceService> service_;
  std::unique_ptr<DebounceClient> client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<content::WebContents> tab_;
  std::mutex mutex_;
  std::vector<std::string> requested_;
};

// Sends any page of the bouncer to the address in its "url" parameter.
constexpr char kBounceRule[] =
    R"([{"include": ["*://bounce.example.com/*"], "action": "redirect", "param": "url"}])";

TEST_F(DebounceNavigationThrottleTest, TrackerURLGoesStraightToItsTargetWithoutTouchingTheBouncer) {
  installer_.SetRulesForTesting(kBounceRule);
  const std::string target = At("dest.example.net", "/landing");
  Load(GURL(At("bounce.example.com", "/r?url=" + Escaped(target))));
  // The bouncer is missing from the list because the throttle cancels in WillStartRequest, before
  // a request is sent.
  EXPECT_EQ((std::vector<std::string>{"dest.example.net/landing"}), Requested());
  EXPECT_EQ(GURL(target), tab_->GetLastCommittedURL());
}

TEST_F(DebounceNavigationThrottleTest, ARedirectToATrackerIsSkippedBeforeItIsRequested) {
  installer_.SetRulesForTesting(kBounceRule);
  Load(GURL(At("site.example.org", "/hop")));
  // The 302 from /hop is caught in WillRedirectRequest, so the bouncer it points to gets no
  // request.
  EXPECT_EQ((std::vector<std::string>{"site.example.org/hop", "dest.example.net/landing"}),
            Requested());
}

TEST_F(DebounceNavigationThrottleTest, LoopGuardLetsEachHostBeReachedOncePerChain) {
  // tracker -> x -> y -> back to x (refused: x is already in the chain).
  installer_.SetRulesForTesting(R"([
    {"include": ["*://bounce.example.com/*"], "action": "redirect", "param": "url"},
    {"include": ["*://x.example.net/*"], "action": "redirect", "param": "next"},
    {"include": ["*://y.example.org/*"], "action": "redirect", "param": "back"}
  ])");
  const std::string x_again = At("x.example.net", "/again");
  const std::string y = At("y.example.org", "/y?back=" + Escaped(x_again));
  const std::string x = At("x.example.net", "/x?next=" + Escaped(y));
  const GURL tracker(At("bounce.example.com", "/r?url=" + Escaped(x)));
  Load(tracker);
  // The tracker's hop records x and the next one records y, both cancelled unsent. At y the rule
  // leads to x, which is listed, so y is the one page loaded.
  EXPECT_EQ((std::vector<std::string>{"y.example.org/y?back=" + Escaped(x_again)}),
            Requested());

  // A navigation started anew begins a new chain: debounced again.
  Load(tracker);
  // Were the list not cleared, x would still be on it and this load would request the bouncer
  // instead.
  EXPECT_EQ(2u, Requested().size());
  EXPECT_EQ(Requested()[0], Requested()[1]);
}

TEST_F(DebounceNavigationThrottleTest, SubframesAndADisabledPreferenceAreNeverDebounced) {
  installer_.SetRulesForTesting(kBounceRule);
  const std::string tracker =
      At("bounce.example.com", "/r?url=" + Escaped(At("dest.example.net", "/landing")));
  Load(GURL(At("site.example.org", "/framed?src=" + Escaped(tracker))));
  // The iframe's navigation carries the same tracker URL but is no main-frame one, so the bouncer
  // is requested with its query unchanged.
  EXPECT_EQ((std::vector<std::string>{"site.example.org/framed?src=" + Escaped(tracker),
                                      "bounce.example.com/r?url=" +
                                          Escaped(At("dest.example.net", "/landing"))}),
            Requested());

  // The existing tab will do: with the preference off, MaybeCreate returns no throttle for the
  // next navigation.
  prefs_.SetBoolean(kDebounceEnabledPref, false);
  Load(GURL(tracker));
  EXPECT_EQ("bounce.example.com/r?url=" + Escaped(At("dest.example.net", "/landing")),
            Requested().back());
  // The rewrite itself still works (the copy-clean-link command uses it).
  EXPECT_EQ(GURL(At("dest.example.net", "/landing")), service_->RewriteURL(GURL(tracker)));
}

// Broken JSON delivered after good rules must not replace them. The service is asked directly, so
// no page is loaded.
TEST_F(DebounceNavigationThrottleTest, AFailedDeliveryKeepsTheRulesInForce) {
  installer_.SetRulesForTesting(kBounceRule);
  installer_.SetRulesForTesting("[");
  installer_.SetRulesForTesting("");
  const GURL tracker(
      At("bounce.example.com", "/r?url=" + Escaped(At("dest.example.net", "/landing"))));
  EXPECT_TRUE(service_->RewriteURL(tracker).has_value());
}

}  // namespace
}  // namespace debounce
