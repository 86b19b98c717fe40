/*
 * Runs real navigations of a tab against a local HTTP server and checks what was requested, what
 * the tab's observers heard and what was committed. The navigation code is reached through the tab
 * and its controller: an installed browser client supplies the throttles, a log observes the tab,
 * and a server monitor notes the paths that reached the network. Waiting is done with run loops
 * quit by a loading stop or a deferral, so the loop pointer has to be in place before the awaited
 * event. A test that installs its own client puts the fixture's back before it ends, because the
 * tab outlives the test body.
 */
#include "content/browser/renderer_host/navigation_request.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/navigation_ui_data.h"
#include "content/public/common/url_loader_throttle.h"
#include "services/network/public/cpp/resource_request.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/url_response_head.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace content {
namespace {

using Action = NavigationThrottle::ThrottleAction;

// Repeats the steps of NavigationRequest's own Step, which is private there and cannot be named
// from a test.
enum class Step { kStart, kRedirect, kFail, kResponse };

// Answers one step with a chosen result, every other step with PROCEED.
// A DEFER waits for the test's Resume()/Cancel().
struct ThrottleScript {
  Step step = Step::kStart;
  NavigationThrottle::ThrottleCheckResult result = NavigationThrottle::PROCEED;
  // Only the first navigation of the tab is throttled.
  bool once = true;
};

// A throttle is owned by the navigation it was made for, while `deferred` belongs to the client,
// so the list can outlast the throttles it points to.
class ScriptedThrottle : public NavigationThrottle {
 public:
  ScriptedThrottle(NavigationHandle* handle, ThrottleScript script,
                   std::vector<ScriptedThrottle*>* deferred, base::RepeatingClosure on_defer)
      : NavigationThrottle(handle),
        script_(std::move(script)),
        deferred_(deferred),
        on_defer_(std::move(on_defer)) {}

  // Each hook hands its own step to Answer(). With a script for kRedirect, a load of /hop gets
  // PROCEED at the start, the scripted result at the redirect, and PROCEED again at the response
  // if it gets that far.
  ThrottleCheckResult WillStartRequest() override { return Answer(Step::kStart); }
  ThrottleCheckResult WillRedirectRequest() override { return Answer(Step::kRedirect); }
  ThrottleCheckResult WillFailRequest() override { return Answer(Step::kFail); }
  ThrottleCheckResult WillProcessResponse() override { return Answer(Step::kResponse); }
  const char* GetNameForLogging() override { return "ScriptedThrottle"; }

  // To be called from the test while this throttle's DEFER is pending. After the navigation ends
  // the throttle may be gone, so a pointer taken from `deferred` is good for one release or
  // cancel.
  void ResumeNow() { Resume(); }
  void CancelNow(ThrottleCheckResult result) { CancelDeferredNavigation(std::move(result)); }

 private:
  ThrottleCheckResult Answer(Step step) {
    if (step != script_.step) {
      return PROCEED;
    }
    if (script_.result.action() == DEFER) {
      deferred_->push_back(this);
      // Posted rather than run here, so the waiting test wakes up after the hook has returned
      // DEFER. Run directly, the test's wake-up would be signalled while the navigation was still
      // inside the throttle call.
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, on_defer_);
    }
    // Returned as a copy, so the script stays whole and gives the same answer if its step comes
    // again, as at a second redirect.
    return script_.result;
  }

  ThrottleScript script_;
  std::vector<ScriptedThrottle*>* deferred_;
  base::RepeatingClosure on_defer_;
};

class ThrottlingClient : public ContentBrowserClient {
 public:
  std::vector<std::unique_ptr<NavigationThrottle>> CreateThrottlesForNavigation(
      NavigationHandle* handle) override {
    std::vector<std::unique_ptr<NavigationThrottle>> throttles;
    // Subframes return here before `used` is touched, so they cannot use up the single throttled
    // navigation. With no script the condition is false for a main frame, and the empty list is
    // returned at the end instead.
    if (!handle->IsInMainFrame() || (script && script->once && used)) {
      return throttles;
    }
    if (script) {
      used = true;
      // The throttle gets a copy of the script but unowned pointers to this client, so the client
      // must outlive both the navigation and the task a deferral posts.
      throttles.push_back(std::make_unique<ScriptedThrottle>(
          handle, *script, &deferred, base::BindRepeating(&ThrottlingClient::OnDefer,
                                                          base::Unretained(this))));
    }
    return throttles;
  }

  void OnDefer() {
    // Null except inside NavigateUntilDeferred(); a deferral at another time just adds to
    // `deferred`.
    if (defer_loop) {
      defer_loop->Quit();
    }
  }

  std::optional<ThrottleScript> script;
  bool used = false;
  // Unowned, in the order of deferral, and not emptied when a navigation ends. Tests check the
  // size first and use an element only while its navigation is held.
  std::vector<ScriptedThrottle*> deferred;
  base::RunLoop* defer_loop = nullptr;
};

// What the tab's observers heard of its main-frame navigations.
class NavigationLog : public WebContentsObserver {
 public:
  explicit NavigationLog(WebContents* web_contents) : WebContentsObserver(web_contents) {}

  void DidStartNavigation(NavigationHandle* handle) override {
    // GetURL() is the last address of the redirect chain, so for a load of /hop this logs /hop,
    // and the redirect event below logs /target.
    if (handle->IsInMainFrame()) events.push_back("start " + handle->GetURL().path());
  }
  void DidRedirectNavigation(NavigationHandle* handle) override {
    if (handle->IsInMainFrame()) events.push_back("redirect " + handle->GetURL().path());
  }
  void ReadyToCommitNavigation(NavigationHandle* handle) override {
    if (handle->IsInMainFrame()) events.push_back("ready");
  }
  void DidFinishNavigation(NavigationHandle* handle) override {
    if (!handle->IsInMainFrame()) return;
    events.push_back(std::string("finish ") +
                     (handle->HasCommitted() ? (handle->IsErrorPage() ? "error-page" : "committed")
                                             : "not-committed"));
    // Copied out because the handle's getters return references into the navigation itself, while
    // the tests read these after it has finished. Each finished main-frame navigation overwrites
    // the values of the one before; `events`, in contrast, keeps growing until a test clears it.
    net_error = handle->GetNetErrorCode();
    error_page_content = handle->GetErrorPageContent();
    decisions = handle->GetThrottleDecisions();
  }
  void DidStopLoading() override {
    // Adds nothing to `events`, so the last event stays the "finish" line that tests read with
    // back(). A stop heard while no loop is set is not remembered.
    if (loop) loop->Quit();
  }

  std::vector<std::string> events;
  net::Error net_error = net::OK;
  std::optional<std::string> error_page_content;
  std::vector<ThrottleDecision> decisions;
  base::RunLoop* loop = nullptr;
};

class NavigationRequestTest : public testing::Test {
 protected:
  // The clients go in before the tab is created, as its navigations ask them for throttles. The
  // monitor and the handler must be registered before Start(), because from then on the server
  // uses them on its own thread.
  NavigationRequestTest() {
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&client_);
    server_.RegisterRequestMonitor(base::BindRepeating(&NavigationRequestTest::Monitor,
                                                       base::Unretained(this)));
    server_.RegisterRequestHandler(base::BindRepeating(&NavigationRequestTest::Serve));
    EXPECT_TRUE(server_.Start());
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    log_ = std::make_unique<NavigationLog>(tab_.get());
  }
  ~NavigationRequestTest() override {
    // The monitor writes `requested_`, declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    // The log observes the tab and so goes first. The tab goes next, while the clients are still
    // installed, so whatever it ends on its way out can still reach them.
    log_.reset();
    tab_.reset();
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  // Called on the server's thread while the test runs on the main one, hence the lock around
  // `requested_`.
  void Monitor(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.push_back(request.relative_url);
  }
  // Gives a copy taken under the lock. Two calls return two different vectors, so a pair of
  // iterators has to come from one stored copy.
  std::vector<std::string> Requested() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
  }

  // Static and without fixture state, so it needs no lock on the server's thread. /hop answers 302
  // with a relative Location, which resolves to /target on the same host and port; other paths get
  // an HTML page, for example "page /a".
  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/hop") {
      response->set_code(302);
      response->AddCustomHeader("Location", "/target");
      return response;
    }
    response->set_content_type("text/html");
    response->set_content("page " + request.relative_url);
    return response;
  }

  // Loads `url` and waits until the tab stops loading.
  void Navigate(const GURL& url) {
    base::RunLoop loop;
    // Set before LoadURL() so that a stop reported early still quits this loop; Run() on a loop
    // that was already quit returns at once. It is cleared afterwards because the loop lives on
    // this stack frame.
    log_->loop = &loop;
    tab_->GetController().LoadURL(url);
    loop.Run();
    log_->loop = nullptr;
  }
  // Loads `url` and waits until the scripted throttle defers.
  void NavigateUntilDeferred(const GURL& url) {
    base::RunLoop loop;
    client_.defer_loop = &loop;
    tab_->GetController().LoadURL(url);
    loop.Run();
    client_.defer_loop = nullptr;
  }
  // The stop must still be ahead when this is called. One that was reported between a resume and
  // this line would have found no loop to quit, and the wait would not end.
  void WaitForStop() {
    base::RunLoop loop;
    log_->loop = &loop;
    loop.Run();
    log_->loop = nullptr;
  }

  // Declared first, so it is destroyed last: the members below rely on its task runners for their
  // whole lives.
  base::test::TaskEnvironment task_environment_;
  ContentClient content_client_;
  // Declared before the tab, whose throttles keep unowned pointers into it.
  ThrottlingClient client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
  std::unique_ptr<NavigationLog> log_;
  std::mutex mutex_;
  std::vector<std::string> requested_;
};

// The cases share one tab and one server, so all that a case leaves behind is reset before the
// next. Each row gives the paths that may reach the server and how the navigation ends. Cancelling
// /hop at its redirect, for instance, leaves {"/hop"} requested and "finish not-committed" with
// ERR_ABORTED, whereas a CANCEL that brings its own page ends as "finish error-page" with that
// page's code and HTML.
TEST_F(NavigationRequestTest, EachThrottleAnswerAtEachStepEndsTheNavigationItsOwnWay) {
  struct Case {
    const char* name;
    const char* path;
    ThrottleScript script;
    std::vector<std::string> requested;
    std::string finish;
    net::Error net_error;
    std::optional<std::string> error_page;
  };
  const std::string blocked_html = "<p>blocked</p>";
  const Case kCases[] = {
      {"proceed everywhere", "/hop", {Step::kStart, NavigationThrottle::PROCEED},
       {"/hop", "/target"}, "finish committed", net::OK, std::nullopt},
      {"cancel at start: nothing is requested", "/hop",
       {Step::kStart, NavigationThrottle::CANCEL}, {}, "finish not-committed", net::ERR_ABORTED,
       std::nullopt},
      {"cancel and ignore at start", "/hop",
       {Step::kStart, NavigationThrottle::CANCEL_AND_IGNORE}, {}, "finish not-committed",
       net::ERR_ABORTED, std::nullopt},
      {"block at start with a page", "/hop",
       {Step::kStart, {NavigationThrottle::CANCEL, net::ERR_BLOCKED_BY_CLIENT, blocked_html}},
       {}, "finish error-page", net::ERR_BLOCKED_BY_CLIENT, blocked_html},
      {"block request without a page", "/hop", {Step::kStart, NavigationThrottle::BLOCK_REQUEST},
       {}, "finish error-page", net::ERR_BLOCKED_BY_CLIENT, std::string()},
      {"cancel at the redirect: its target is never requested", "/hop",
       {Step::kRedirect, NavigationThrottle::CANCEL}, {"/hop"}, "finish not-committed",
       net::ERR_ABORTED, std::nullopt},
      {"block the response", "/target", {Step::kResponse, NavigationThrottle::BLOCK_RESPONSE},
       {"/target"}, "finish error-page", net::ERR_BLOCKED_BY_CLIENT, std::string()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    client_.script = c.script;
    // The previous case's navigation set this; left true, the client would make no throttle and
    // the load would simply commit.
    client_.used = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requested_.clear();
    }
    log_->events.clear();
    Navigate(server_.GetURL(c.path));
    EXPECT_EQ(c.requested, Requested());
    // back() on an empty vector is undefined, so the test stops here if nothing was heard; the
    // same goes for `decisions` below.
    ASSERT_FALSE(log_->events.empty());
    EXPECT_EQ(c.finish, log_->events.back());
    EXPECT_EQ(c.net_error, log_->net_error);
    EXPECT_EQ(c.error_page, log_->error_page_content);
    ASSERT_FALSE(log_->decisions.empty());
    EXPECT_EQ("ScriptedThrottle", log_->decisions.back().throttle);
    // For a refusal the last decision is the refusal itself, as no further step is asked. In the
    // first case it is a PROCEED, which shows that plain consent is recorded too.
    EXPECT_EQ(c.script.result.action(), log_->decisions.back().action);
  }
}

// No script is set, so the client makes no throttle and the observers hear an undisturbed
// navigation.
TEST_F(NavigationRequestTest, ObserversHearEveryStepOfARedirectedNavigationInOrder) {
  Navigate(server_.GetURL("/hop"));
  EXPECT_EQ((std::vector<std::string>{"start /hop", "redirect /target", "ready",
                                      "finish committed"}),
            log_->events);
  ASSERT_TRUE(tab_->GetController().GetLastCommittedEntry());
  EXPECT_EQ(server_.GetURL("/target"), tab_->GetLastCommittedURL());
  EXPECT_EQ(tab_->GetPrimaryMainFrame()->GetLastCommittedNavigationId() > 0, true);
  EXPECT_FALSE(tab_->GetPrimaryMainFrame()->IsErrorDocument());
}

TEST_F(NavigationRequestTest, DeferredStartSendsNothingUntilResumed) {
  client_.script = ThrottleScript{Step::kStart, NavigationThrottle::DEFER};
  NavigateUntilDeferred(server_.GetURL("/target"));
  ASSERT_EQ(1u, client_.deferred.size());
  // Gives a request sent in spite of the deferral its chance to go out before the check that none
  // did.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(Requested().empty());
  // A held navigation still counts as loading, so the stop that WaitForStop() needs is yet to
  // come.
  EXPECT_TRUE(tab_->IsLoading());
  client_.deferred[0]->ResumeNow();
  WaitForStop();
  EXPECT_EQ((std::vector<std::string>{"/target"}), Requested());
  EXPECT_EQ("finish committed", log_->events.back());
}

TEST_F(NavigationRequestTest, DeferredRedirectIsRequestedOnlyAfterResume) {
  client_.script = ThrottleScript{Step::kRedirect, NavigationThrottle::DEFER};
  NavigateUntilDeferred(server_.GetURL("/hop"));
  ASSERT_EQ(1u, client_.deferred.size());
  base::RunLoop().RunUntilIdle();
  // The first hop is out and its 302 has been received, as the throttle deferred at the redirect;
  // /target must not be in the list until the resume.
  EXPECT_EQ((std::vector<std::string>{"/hop"}), Requested());
  client_.deferred[0]->ResumeNow();
  WaitForStop();
  EXPECT_EQ((std::vector<std::string>{"/hop", "/target"}), Requested());
  EXPECT_EQ(server_.GetURL("/target"), tab_->GetLastCommittedURL());
}

TEST_F(NavigationRequestTest, DeferredResponseCancelledWithAPageCommitsThatPage) {
  client_.script = ThrottleScript{Step::kResponse, NavigationThrottle::DEFER};
  NavigateUntilDeferred(server_.GetURL("/target"));
  ASSERT_EQ(1u, client_.deferred.size());
  // The result given here takes the place of the pending DEFER. It brings a page, so the
  // navigation commits an error document with a history entry of its own, although the server had
  // answered normally.
  client_.deferred[0]->CancelNow(
      {NavigationThrottle::CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::string("<p>no</p>")});
  WaitForStop();
  EXPECT_EQ("finish error-page", log_->events.back());
  EXPECT_EQ(std::optional<std::string>("<p>no</p>"), log_->error_page_content);
  EXPECT_TRUE(tab_->GetPrimaryMainFrame()->IsErrorDocument());
  ASSERT_TRUE(tab_->GetController().GetLastCommittedEntry());
  EXPECT_EQ(PageType::PAGE_TYPE_ERROR,
            tab_->GetController().GetLastCommittedEntry()->GetPageType());
}

TEST_F(NavigationRequestTest, FailedRequestAsksTheThrottlesForAnErrorPage) {
  // The other hooks answer PROCEED, so the page found in the log can have come only through the
  // failure hook.
  client_.script = ThrottleScript{
      Step::kFail, {NavigationThrottle::CANCEL, net::ERR_CONNECTION_REFUSED,
                    std::string("<p>offline</p>")}};
  // Nothing serves this name: the request fails.
  Navigate(GURL("http://nowhere.test:" + std::to_string(server_.port()) + "/"));
  EXPECT_EQ("finish error-page", log_->events.back());
  EXPECT_EQ(std::optional<std::string>("<p>offline</p>"), log_->error_page_content);
}

// Follows the list of entries: /a and /b make two, with the index at 1; going back moves the index
// to 0; reloading changes neither count nor index; /c then replaces /b.
TEST_F(NavigationRequestTest, HistoryGoesBackAndForwardAndReloadKeepsTheEntry) {
  Navigate(server_.GetURL("/a"));
  Navigate(server_.GetURL("/b"));
  NavigationController& controller = tab_->GetController();
  EXPECT_EQ(2, controller.GetEntryCount());
  EXPECT_TRUE(controller.CanGoBack());
  EXPECT_FALSE(controller.CanGoForward());

  // GoBack() and Reload() do not pass through Navigate(), so each sets up its own loop. Both loops
  // last until the end of the test, so the log's pointer stays valid between the steps.
  base::RunLoop back_loop;
  log_->loop = &back_loop;
  controller.GoBack();
  back_loop.Run();
  EXPECT_EQ(server_.GetURL("/a"), tab_->GetLastCommittedURL());
  EXPECT_EQ(0, controller.GetLastCommittedEntryIndex());
  EXPECT_TRUE(controller.CanGoForward());

  base::RunLoop reload_loop;
  log_->loop = &reload_loop;
  controller.Reload(ReloadType::NORMAL, /*check_for_repost=*/false);
  reload_loop.Run();
  EXPECT_EQ(2, controller.GetEntryCount());
  EXPECT_EQ(0, controller.GetLastCommittedEntryIndex());

  // A new navigation from the middle drops the forward entry.
  Navigate(server_.GetURL("/c"));
  // The count is 2 before and after, so it cannot show by itself that /b was replaced; the entry
  // at index 1 does.
  EXPECT_EQ(2, controller.GetEntryCount());
  EXPECT_EQ(server_.GetURL("/c"), controller.GetEntryAtIndex(1)->GetURL());
  // The third and fourth requests are the step back and the reload: both went to the server again.
  EXPECT_EQ((std::vector<std::string>{"/a", "/b", "/a", "/a", "/c"}), Requested());
}

// A throttle that cancels its navigation and re-navigates from a task, as
// redirecting features do.
class RenavigatingThrottle : public NavigationThrottle {
 public:
  RenavigatingThrottle(NavigationHandle* handle, GURL destination)
      : NavigationThrottle(handle), destination_(std::move(destination)) {}
  // The parameters are copied out of the handle first, since the cancelled navigation may be gone
  // when the task runs. Opening the new address from a task keeps a second navigation from
  // starting in this tab in the middle of the first one's throttle call.
  ThrottleCheckResult WillStartRequest() override {
    OpenURLParams params = OpenURLParams::FromNavigationHandle(navigation_handle());
    params.url = destination_;
    // LINK is the core type and CLIENT_REDIRECT a qualifier bit added to it; the test looks for
    // that bit on the committed entry.
    params.transition = ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK |
                                                  ui::PAGE_TRANSITION_CLIENT_REDIRECT);
    // Drops the chain of the cancelled navigation, so the new one does not begin with an address
    // it never went through.
    params.redirect_chain.clear();
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](base::WeakPtr<WebContents> tab, OpenURLParams params) {
              // The tab can be closed before the task runs; the weak pointer is then null and
              // nothing is opened.
              if (tab) tab->OpenURL(params);
            },
            navigation_handle()->GetWebContents()->GetWeakPtr(), std::move(params)));
    return CANCEL;
  }
  const char* GetNameForLogging() override { return "RenavigatingThrottle"; }

 private:
  GURL destination_;
};

class RenavigatingClient : public ContentBrowserClient {
 public:
  std::vector<std::unique_ptr<NavigationThrottle>> CreateThrottlesForNavigation(
      NavigationHandle* handle) override {
    std::vector<std::unique_ptr<NavigationThrottle>> throttles;
    // Limited to /bounce. A throttle on /landing as well would cancel that load and open it again
    // without end.
    if (handle->GetURL().path() == "/bounce") {
      throttles.push_back(std::make_unique<RenavigatingThrottle>(
          handle, handle->GetURL().Resolve("/landing")));
    }
    return throttles;
  }
};

TEST_F(NavigationRequestTest, ReNavigationFromAThrottleTakesOverTheTab) {
  RenavigatingClient client;
  SetBrowserClientForTesting(&client);
  // One wait covers both navigations, so the checks below hold only if the tab's stop comes after
  // /landing has committed. The single history entry shows that the cancelled /bounce left none.
  Navigate(server_.GetURL("/bounce"));
  EXPECT_EQ((std::vector<std::string>{"/landing"}), Requested());
  EXPECT_EQ(server_.GetURL("/landing"), tab_->GetLastCommittedURL());
  EXPECT_EQ(1, tab_->GetController().GetEntryCount());
  EXPECT_TRUE(ui::PageTransitionIsRedirect(
      tab_->GetController().GetLastCommittedEntry()->GetTransitionType()));
  // `client` is destroyed at the end of this body, before the fixture takes down the tab.
  SetBrowserClientForTesting(&client_);
}

// A URL-loader throttle that holds a navigation's redirect: the next hop is
// not requested until it lets go, and a throttle that refuses the hop ends
// the navigation before the hop is requested.
class RedirectHoldingClient : public ContentBrowserClient {
 public:
  class Holder : public URLLoaderThrottle {
   public:
    explicit Holder(RedirectHoldingClient* client) : client_(client) {}
    ~Holder() override {
      // Clears the pointer only if it is still this holder's, so an older holder that goes late
      // does not wipe out a newer one.
      if (client_->held == this) client_->held = nullptr;
    }
    void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                             const network::mojom::URLResponseHead& head, bool* defer) override {
      *defer = true;
      client_->held = this;
    }
    // Let() and Refuse() are the two ways out of the deferral set above; until one is called the
    // redirect stays pending.
    void Let() { delegate()->Resume(); }
    void Refuse() { delegate()->CancelWithError(net::ERR_BLOCKED_BY_CLIENT, "refused"); }

   private:
    // Used in the destructor too, so the client has to outlive its holders.
    RedirectHoldingClient* const client_;
  };
  std::vector<std::unique_ptr<URLLoaderThrottle>> CreateURLLoaderThrottles(
      const network::ResourceRequest& request, BrowserContext* browser_context,
      const base::RepeatingCallback<WebContents*()>& wc_getter,
      NavigationUIData* navigation_ui_data, int frame_tree_node_id,
      std::optional<int64_t> navigation_id) override {
    std::vector<std::unique_ptr<URLLoaderThrottle>> throttles;
    throttles.push_back(std::make_unique<Holder>(this));
    return throttles;
  }
  Holder* held = nullptr;
};

TEST_F(NavigationRequestTest, AURLLoaderThrottleHoldsOrRefusesARedirectsHop) {
  RedirectHoldingClient client;
  SetBrowserClientForTesting(&client);
  for (const bool let : {true, false}) {
    SCOPED_TRACE(let ? "let go" : "refused");
    // Each pass gets a fresh tab, so the address committed by the first pass cannot be mistaken
    // for a result of the second. The log has to let go of the old tab before that is replaced.
    log_.reset();
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    log_ = std::make_unique<NavigationLog>(tab_.get());
    // The server's list is not cleared between passes, so each looks only at what came after this
    // point. The first pass adds /hop and /target; the second then starts at 2 and should find
    // just /hop.
    const size_t requested_before = Requested().size();
    tab_->GetController().LoadURL(server_.GetURL("/hop"));
    // Stops the test if no redirect is ever held, as `held` is dereferenced below.
    ASSERT_TRUE(base::test::RunUntil([&] { return client.held != nullptr; }));
    base::RunLoop().RunUntilIdle();
    const std::vector<std::string> held = Requested();
    EXPECT_EQ((std::vector<std::string>{"/hop"}),
              std::vector<std::string>(held.begin() + requested_before, held.end()));
    if (let) {
      client.held->Let();
    } else {
      client.held->Refuse();
    }
    WaitForStop();
    // Makes the next pass wait for its own holder, even if the last one has not been destroyed
    // yet.
    client.held = nullptr;
    const std::vector<std::string> requested = Requested();
    const std::vector<std::string> expected =
        let ? std::vector<std::string>{"/hop", "/target"} : std::vector<std::string>{"/hop"};
    EXPECT_EQ(expected,
              std::vector<std::string>(requested.begin() + requested_before, requested.end()));
    // For the refused pass this says only that /target was not committed, not what the tab shows
    // instead.
    EXPECT_EQ(let, tab_->GetLastCommittedURL() == server_.GetURL("/target"))
        << tab_->GetLastCommittedURL().spec();
  }
  SetBrowserClientForTesting(&client_);
}

// The embedder's data of a navigation, and what its document loads' throttles
// were created with.
class NavigationDataClient : public ContentBrowserClient {
 public:
  class Data : public NavigationUIData {};

  std::unique_ptr<NavigationUIData> GetNavigationUIData(NavigationHandle* handle) override {
    auto data = std::make_unique<Data>();
    // Ownership goes to the caller, so this pointer serves for comparing addresses only. The next
    // navigation overwrites it, which is why the test reads it right after each load.
    made = data.get();
    return data;
  }
  std::vector<std::unique_ptr<URLLoaderThrottle>> CreateURLLoaderThrottles(
      const network::ResourceRequest& request, BrowserContext* browser_context,
      const base::RepeatingCallback<WebContents*()>& wc_getter,
      NavigationUIData* navigation_ui_data, int frame_tree_node_id,
      std::optional<int64_t> navigation_id) override {
    // Noted once per call, so the length of `seen` also tells how often throttles were made.
    seen.push_back({request.url.path(), navigation_ui_data, navigation_id});
    std::vector<std::unique_ptr<URLLoaderThrottle>> throttles;
    throttles.push_back(std::make_unique<StepRecorder>(&steps));
    return throttles;
  }

  // Writes down each step it is asked at.
  class StepRecorder : public URLLoaderThrottle {
   public:
    explicit StepRecorder(std::vector<std::string>* steps) : steps_(steps) {}
    void WillStartRequest(network::ResourceRequest* request, bool* defer) override {
      steps_->push_back("start " + request->url.path());
    }
    void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                             const network::mojom::URLResponseHead& head, bool* defer) override {
      // Records the address being redirected to, not the one that answered: for /hop the line is
      // "redirect /target".
      steps_->push_back("redirect " + redirect_info.new_url.path());
    }
    void WillProcessResponse(const GURL& response_url, network::mojom::URLResponseHead* head,
                             bool* defer) override {
      steps_->push_back("response " + response_url.path());
    }

   private:
    std::vector<std::string>* const steps_;
  };

  struct Seen {
    std::string path;
    NavigationUIData* data;
    std::optional<int64_t> navigation_id;
  };
  NavigationUIData* made = nullptr;
  std::vector<Seen> seen;
  std::vector<std::string> steps;
};

// Each navigation's document load is throttled with that navigation's own
// data and id, and the next navigation brings its own.
TEST_F(NavigationRequestTest, DocumentLoadThrottlesSeeTheirNavigationsDataAndId) {
  NavigationDataClient client;
  SetBrowserClientForTesting(&client);
  std::vector<int64_t> ids;
  std::vector<NavigationUIData*> handle_data;
  // Listens to all frames without a filter; the served pages contain no subframes, so two loads
  // give exactly two ids.
  class Ids : public WebContentsObserver {
   public:
    Ids(WebContents* tab, std::vector<int64_t>* ids, std::vector<NavigationUIData*>* data)
        : WebContentsObserver(tab), ids_(ids), data_(data) {}
    void DidStartNavigation(NavigationHandle* handle) override {
      ids_->push_back(handle->GetNavigationId());
      data_->push_back(handle->GetNavigationUIData());
    }
    std::vector<int64_t>* ids_;
    std::vector<NavigationUIData*>* data_;
  } observer(tab_.get(), &ids, &handle_data);

  Navigate(server_.GetURL("/first"));
  NavigationUIData* first_data = client.made;
  Navigate(server_.GetURL("/hop"));
  NavigationUIData* second_data = client.made;
  SetBrowserClientForTesting(&client_);

  ASSERT_EQ(2u, ids.size());
  ASSERT_NE(nullptr, first_data);
  // The ids are what tells the two navigations apart. The data addresses are not required to
  // differ, as the allocator may reuse the first one after it is freed.
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(first_data, handle_data[0]);
  EXPECT_EQ(second_data, handle_data[1]);
  std::vector<std::string> paths;
  for (const NavigationDataClient::Seen& seen : client.seen) {
    paths.push_back(seen.path);
    // Any path other than /first belongs to the second navigation, so a load noted for /target
    // would also be held to that one's data and id.
    const bool first = seen.path == "/first";
    EXPECT_EQ(first ? first_data : second_data, seen.data) << seen.path;
    // Compares a number with an optional, so a missing id counts as a mismatch.
    EXPECT_EQ(first ? ids[0] : ids[1], seen.navigation_id) << seen.path;
  }
  // A navigation's throttles are made once: the redirect's hop passes
  // their redirect step, once, and is no load of its own.
  EXPECT_EQ((std::vector<std::string>{"/first", "/hop"}), paths);
  EXPECT_EQ((std::vector<std::string>{"start /first", "response /first", "start /hop",
                                      "redirect /target", "response /target"}),
            client.steps);
}

}  // namespace
}  // namespace content
