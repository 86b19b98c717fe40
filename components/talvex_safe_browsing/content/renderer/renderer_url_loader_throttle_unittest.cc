/*
 * Drives the throttle through start, redirect and response steps against a scripted browser side
 * and checks what the loader hears. Start connects a throttle to ScriptedSafeBrowsing, whose Reply
 * answers by URL; slow answers wait until CompleteSlowCheck gives them. RecordingDelegate keeps
 * the cancels and resumes. Messages cross real mojo pipes, so a verdict takes effect only after
 * the run loop has run, and answers must be scripted before the URL is asked about. The last test
 * swaps in a recording reporter to check which requests are reported for an extension.
 */
#include "components/talvex_safe_browsing/content/renderer/renderer_url_loader_throttle.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/trace_event/trace_event.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/origin.h"
#include "url/url_util.h"

namespace talvex_safe_browsing {
namespace {

// How the browser's side answers a URL.
enum class Answer {
  kSafe,
  kUnsafeShown,   // refused, a warning was shown
  kUnsafeSilent,  // refused, no warning
  kSlow,          // a notifier now, the verdict when the test gives it
  kSlowDropped,   // a notifier the browser closes unused
};

// The browser's safe-browsing host as a renderer meets it: one connection,
// a checker per request, answers by URL.
class ScriptedSafeBrowsing : public mojom::SafeBrowsing, public mojom::SafeBrowsingUrlChecker {
 public:
  void Answer(const std::string& url, enum Answer answer) { answers_[url] = answer; }

  mojo::PendingRemote<mojom::SafeBrowsing> Connect() {
    mojo::PendingRemote<mojom::SafeBrowsing> remote;
    // Each call makes a new pipe, and this one object serves them all.
    connections_.Add(this, remote.InitWithNewPipeAndPassReceiver());
    return remote;
  }

  // mojom::SafeBrowsing:
  void CreateCheckerAndCheck(tarnel::mojom::LocalFrameTokenPtr frame_token,
                             mojo::PendingReceiver<mojom::SafeBrowsingUrlChecker> receiver,
                             const GURL& url, const std::string& method,
                             const net::HttpRequestHeaders& headers, int32_t load_flags,
                             network::mojom::RequestDestination request_destination,
                             bool has_user_gesture, bool originated_from_service_worker,
                             CreateCheckerAndCheckCallback callback) override {
    asked.push_back(url.spec());
    destinations.push_back(request_destination);
    // The receiver has to be kept: dropping it would close the checker pipe, and the throttle
    // would take its open checks as safe.
    checkers_.Add(this, std::move(receiver));
    Reply(url, std::move(callback));
  }
  void Clone(mojo::PendingReceiver<mojom::SafeBrowsing> receiver) override {
    connections_.Add(this, std::move(receiver));
  }

  // mojom::SafeBrowsingUrlChecker:
  void CheckUrl(const GURL& url, const std::string& method, CheckUrlCallback callback) override {
    asked.push_back(url.spec());
    Reply(url, std::move(callback));
  }

  // Gives the verdict of the oldest slow check still open.
  void CompleteSlowCheck(bool proceed, bool showed_interstitial) {
    // An ASSERT in a helper leaves only the helper, so the calling test runs on after a failure
    // here.
    ASSERT_FALSE(slow_.empty());
    // The notifier is moved out and closes at the end of this function. The pipe delivers the
    // verdict before the closing, so the throttle also sees a notifier go that has already
    // answered.
    mojo::Remote<mojom::UrlCheckNotifier> notifier = std::move(slow_.front());
    slow_.erase(slow_.begin());
    notifier->OnCompleteCheck(proceed, showed_interstitial);
  }
  // The browser drops every checker (its host ended).
  void DropCheckers() { checkers_.Clear(); }

  // Holds the start and the redirects in the order they were asked; `destinations` gets an entry
  // for starts only, as CheckUrl carries none.
  std::vector<std::string> asked;
  std::vector<network::mojom::RequestDestination> destinations;

 private:
  // A template, so that the callbacks of the start call and of the redirect call can share one
  // body.
  template <typename Callback>
  void Reply(const GURL& url, Callback callback) {
    auto it = answers_.find(url.spec());
    // A URL without a script is safe, so a test names only the exceptions.
    const enum Answer answer = it == answers_.end() ? Answer::kSafe : it->second;
    switch (answer) {
      case Answer::kSafe:
      case Answer::kUnsafeShown:
      case Answer::kUnsafeSilent:
        // A null receiver marks the answer as final: the two flags are the verdict.
        std::move(callback).Run(mojo::NullReceiver(), answer == Answer::kSafe,
                                answer == Answer::kUnsafeShown);
        return;
      case Answer::kSlow:
      case Answer::kSlowDropped: {
        mojo::Remote<mojom::UrlCheckNotifier> notifier;
        // The flags sent along with a notifier say "refused, no warning" on purpose. A throttle
        // that read them as a verdict would cancel with kNetErrorAborted.
        std::move(callback).Run(notifier.BindNewPipeAndPassReceiver(), false, false);
        // For kSlowDropped the remote is not kept, so it goes out of scope and closes its pipe
        // without a verdict.
        if (answer == Answer::kSlow) {
          slow_.push_back(std::move(notifier));
        }
        return;
      }
    }
  }

  std::map<std::string, enum Answer> answers_;
  mojo::ReceiverSet<mojom::SafeBrowsing> connections_;
  mojo::ReceiverSet<mojom::SafeBrowsingUrlChecker> checkers_;
  std::vector<mojo::Remote<mojom::UrlCheckNotifier>> slow_;
};

// What the loader heard from the throttle.
class RecordingDelegate : public content::URLLoaderThrottle::Delegate {
 public:
  // Only records, and does not destroy the throttle as a real loader may, so tests can go on to
  // send steps to a blocked one.
  void CancelWithError(int error_code, std::string_view custom_reason) override {
    cancels.push_back(error_code);
    reason = std::string(custom_reason);
  }
  void Resume() override { ++resumes; }
  std::vector<int> cancels;
  std::string reason;
  int resumes = 0;
};

class RendererURLLoaderThrottleTest : public testing::Test {
 protected:
  // A throttle for a load of `url` (a script unless `resource_type` says),
  // past its start step.
  void Start(const std::string& url, int resource_type = 3) {
    // Every call makes a new throttle on the same browser_, so `asked` grows over several starts
    // until the test replaces the browser.
    throttle_ = std::make_unique<RendererURLLoaderThrottle>(browser_->Connect(),
                                                            base::UnguessableToken::Create());
    throttle_->set_delegate(&delegate_);
    network::ResourceRequest request;
    request.url = GURL(url);
    request.resource_type = resource_type;
    bool defer = false;
    throttle_->WillStartRequest(&request, &defer);
    // The request itself is never held.
    EXPECT_FALSE(defer);
    // Delivers both the question and its reply, so an answer that is not slow has taken effect
    // when Start returns.
    base::RunLoop().RunUntilIdle();
  }
  bool Redirect(const std::string& url) {
    net::RedirectInfo info;
    info.new_url = GURL(url);
    info.new_method = "GET";
    info.status_code = 302;
    bool defer = false;
    throttle_->WillRedirectRequest(info, network::mojom::URLResponseHead(), &defer);
    base::RunLoop().RunUntilIdle();
    return defer;
  }
  // Whether the response was held.
  bool Respond(const std::string& url, bool via_cache = false, bool network_accessed = true) {
    // Runs no loop here: the response step sees just the verdicts that earlier steps have
    // delivered.
    network::mojom::URLResponseHead head;
    head.was_fetched_via_cache = via_cache;
    head.network_accessed = network_accessed;
    bool defer = false;
    throttle_->WillProcessResponse(GURL(url), &head, &defer);
    return defer;
  }

  // Declared first and so destroyed last, because the pipes of the members below need it. The
  // throttle is declared last and goes before the delegate it points to.
  base::test::TaskEnvironment task_environment_;
  std::unique_ptr<ScriptedSafeBrowsing> browser_ = std::make_unique<ScriptedSafeBrowsing>();
  RecordingDelegate delegate_;
  std::unique_ptr<RendererURLLoaderThrottle> throttle_;
};

// The request runs while its checks run; only the response waits for them.
// Each row: the answers, the redirects the load takes, what the response
// step sees, the slow verdicts given after it, and what the loader hears.
TEST_F(RendererURLLoaderThrottleTest, TheResponseWaitsForEveryCheckOfTheRequestAndItsRedirects) {
  struct Case {
    const char* name;
    std::map<std::string, Answer> answers;
    std::vector<std::string> redirects;
    // Compared only when nothing was cancelled before the response, so in the rows refused at a
    // redirect it has no effect.
    bool held;
    // Slow verdicts after the response: proceed, showed a warning.
    std::vector<std::pair<bool, bool>> verdicts;
    int resumes;
    std::vector<int> cancels;
  };
  const std::string start = "https://a.test/s.js";
  const std::string hop = "https://b.test/s.js";
  const std::string last = "https://c.test/s.js";
  // In the row with two slow checks, the start and the hop leave the count at two when the
  // response comes. The first pass brings it to one and nothing is heard; the second brings it to
  // zero and gives the single resume.
  const Case cases[] = {
      {"answered before the response", {}, {hop}, false, {}, 0, {}},
      {"a slow start check", {{start, Answer::kSlow}}, {}, true, {{true, false}}, 1, {}},
      {"two slow checks: one passing is not enough",
       {{start, Answer::kSlow}, {hop, Answer::kSlow}},
       {hop},
       true,
       {{true, false}, {true, false}},
       1,
       {}},
      {"a listed redirect with a warning", {{hop, Answer::kUnsafeShown}}, {hop, last}, false, {}, 0,
       {kNetErrorBlockedByClient}},
      {"a listed redirect without a warning", {{last, Answer::kUnsafeSilent}}, {hop, last}, false,
       {}, 0, {kNetErrorAborted}},
      {"a slow refusal after the response",
       {{start, Answer::kSlow}, {hop, Answer::kSlow}},
       {hop},
       true,
       {{true, false}, {false, true}},
       0,
       {kNetErrorBlockedByClient}},
      {"a notifier closed unused counts as safe", {{start, Answer::kSlowDropped}}, {}, false, {}, 0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old throttle goes before its browser, so that the closing pipes do not reach a live
    // throttle as a lost checker.
    throttle_.reset();
    browser_ = std::make_unique<ScriptedSafeBrowsing>();
    delegate_ = {};
    for (const auto& [url, answer] : c.answers) {
      browser_->Answer(url, answer);
    }
    Start(start);
    std::string response_url = start;
    for (const std::string& redirect : c.redirects) {
      EXPECT_FALSE(Redirect(redirect));
      response_url = redirect;
    }
    // A refusal before the response needs no response step.
    if (delegate_.cancels.empty()) {
      EXPECT_EQ(c.held, Respond(response_url));
    }
    // The loop runs after each verdict, so the throttle handles them one by one, in the order in
    // which the checks were opened.
    for (const auto& [proceed, shown] : c.verdicts) {
      browser_->CompleteSlowCheck(proceed, shown);
      base::RunLoop().RunUntilIdle();
    }
    EXPECT_EQ(c.resumes, delegate_.resumes);
    EXPECT_EQ(c.cancels, delegate_.cancels);
    if (!c.cancels.empty()) {
      EXPECT_EQ("SafeBrowsing", delegate_.reason);
    }
    // The start and each redirect, each asked once; nothing after a block.
    std::vector<std::string> expected = {start};
    // Only an outright refusal ends the list, since a slow one comes after the redirects. With the
    // hop refused, the expected list is the start and the hop, and the last URL is not asked
    // about.
    for (const std::string& redirect : c.redirects) {
      expected.push_back(redirect);
      if (c.answers.count(redirect) && (c.answers.at(redirect) == Answer::kUnsafeShown ||
                                        c.answers.at(redirect) == Answer::kUnsafeSilent)) {
        break;
      }
    }
    EXPECT_EQ(expected, browser_->asked);
  }
}

// The response's timings go under its source: the cache only when the
// cache answered without the network. A held response is one trace slice,
// from the hold to the release (or to the throttle's end when refused).
TEST_F(RendererURLLoaderThrottleTest, TimingsNameTheResponsesSourceAndAHoldIsOneTraceSlice) {
  using base::trace_event::TraceLog;
  // The third row is a cached answer that still needed the network, so it counts as coming from
  // the network. The last two rows are held, and only the refused one ends its slice without a
  // resume.
  const struct {
    const char* name;
    bool via_cache;
    bool network_accessed;
    bool slow;
    bool refused;
    const char* suffix;
  } kCases[] = {
      {"from the network, answered before", false, true, false, false, ".FromNetwork"},
      {"from the cache alone, answered before", true, false, false, false, ".FromCache"},
      {"from the cache the server confirmed", true, true, false, false, ".FromNetwork"},
      {"from the cache alone, held", true, false, true, false, ".FromCache"},
      {"from the network, held and refused", false, true, true, true, ".FromNetwork"},
  };
  const std::string url = "https://a.test/s.js";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, since a tester counts only the samples recorded after its creation.
    base::HistogramTester histograms;
    TraceLog::GetInstance()->SetEnabled({"safe_browsing"});
    browser_ = std::make_unique<ScriptedSafeBrowsing>();
    delegate_.cancels.clear();
    delegate_.resumes = 0;
    if (c.slow) {
      browser_->Answer(url, Answer::kSlow);
    }
    Start(url);
    EXPECT_EQ(c.slow, Respond(url, c.via_cache, c.network_accessed));
    // The trace id comes from the throttle's address, which has to be saved because the throttle
    // is gone by the time the events are read.
    const void* throttle = throttle_.get();
    if (c.slow) {
      browser_->CompleteSlowCheck(/*proceed=*/!c.refused, /*showed_interstitial=*/c.refused);
      base::RunLoop().RunUntilIdle();
    }
    // Has to come before the events are taken: a refused hold gets its end event from the
    // destructor.
    throttle_.reset();
    const std::string other = std::string(".FromCache") == c.suffix ? ".FromNetwork" : ".FromCache";
    const std::string prefix = "SafeBrowsing.RendererThrottle.";
    histograms.ExpectTotalCount(prefix + "IntervalBetweenStartAndProcess" + c.suffix, 1);
    histograms.ExpectTotalCount(prefix + "IntervalBetweenStartAndProcess" + other, 0);
    // One sample either way: a zero from the response step when nothing was open, or the measured
    // wait from the verdict that ended the hold.
    histograms.ExpectTotalCount(prefix + "TotalDelay2" + c.suffix, 1);
    histograms.ExpectTotalCount(prefix + "TotalDelay2" + other, 0);

    TraceLog::GetInstance()->SetDisabled();
    const std::vector<base::trace_event::TraceEvent> events =
        TraceLog::GetInstance()->TakeEvents();
    if (!c.slow) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(2u, events.size());
    // 'b' and 'e' are the begin and end phases of a nestable async slice, which are paired by
    // their id.
    EXPECT_EQ('b', events[0].phase);
    EXPECT_EQ("Deferred", events[0].name);
    EXPECT_EQ("safe_browsing", events[0].category);
    EXPECT_EQ(TRACE_ID_LOCAL(throttle), events[0].id);
    ASSERT_EQ(1u, events[0].args.size());
    EXPECT_EQ("original_url", events[0].args[0].first);
    EXPECT_EQ(url, events[0].args[0].second);
    EXPECT_EQ('e', events[1].phase);
    EXPECT_EQ(events[0].id, events[1].id);
    EXPECT_EQ(c.refused ? 0 : 1, delegate_.resumes);
  }
}

TEST_F(RendererURLLoaderThrottleTest, ABlockedLoadIgnoresLaterVerdictsAndRedirects) {
  // The start's check is still open when the redirect is refused, so the block has to discard a
  // pending verdict as well.
  browser_->Answer("https://a.test/s.js", Answer::kSlow);
  browser_->Answer("https://b.test/s.js", Answer::kUnsafeShown);
  Start("https://a.test/s.js");
  Redirect("https://b.test/s.js");
  ASSERT_EQ(std::vector<int>{kNetErrorBlockedByClient}, delegate_.cancels);
  // The start's slow verdict comes over a notifier the block closed.
  Redirect("https://c.test/s.js");
  // The block set the count to zero, so even a response that still arrives is not held.
  EXPECT_FALSE(Respond("https://c.test/s.js"));
  // Only the start and the refused hop: the block unbound the checker, so the third URL is not
  // asked about.
  EXPECT_EQ(2u, browser_->asked.size());
  EXPECT_EQ(1u, delegate_.cancels.size());
  EXPECT_EQ(0, delegate_.resumes);
}

TEST_F(RendererURLLoaderThrottleTest, ALostCheckerLetsAHeldResponseGoAndChecksNoMore) {
  browser_->Answer("https://a.test/s.js", Answer::kSlow);
  Start("https://a.test/s.js");
  ASSERT_TRUE(Respond("https://a.test/s.js"));
  // Only the checker pipe closes. The slow notifier stays open on the browser's side, so the
  // release must come from the checker's disconnect handler.
  browser_->DropCheckers();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, delegate_.resumes);
  EXPECT_TRUE(delegate_.cancels.empty());
  EXPECT_FALSE(Redirect("https://listed.test/"));
  // The redirect after the loss is neither held nor asked about, so the start stays the only
  // question.
  EXPECT_EQ(1u, browser_->asked.size());
}

// What is checked at all: internal pages never; images, styles and fonts
// unless their own switch is on; everything else always, with its
// destination.
TEST_F(RendererURLLoaderThrottleTest, WhatIsCheckedAndUnderWhichDestination) {
  base::HistogramTester histograms;
  {
    Start("redoze://settings/");
    Start("https://a.test/i.png", /*image*/ 4);
    Start("https://a.test/x", /*xhr*/ 13);
    // The internal page is missing from the list, and the order shows that the other two went
    // through on the same browser.
    EXPECT_EQ((std::vector<std::string>{"https://a.test/i.png", "https://a.test/x"}),
              browser_->asked);
    EXPECT_EQ((std::vector<network::mojom::RequestDestination>{
                  network::mojom::RequestDestination::kImage,
                  network::mojom::RequestDestination::kEmpty}),
              browser_->destinations);
  }
  // Turned on only from here, so the image above was checked with the feature in its default
  // state.
  base::test::ScopedFeatureList features(kTalvexSafeBrowsingSkipImageCssFont);
  throttle_.reset();
  browser_ = std::make_unique<ScriptedSafeBrowsing>();
  for (int type : {/*style*/ 2, /*image*/ 4, /*font*/ 5, /*favicon*/ 12}) {
    Start("https://a.test/skipped", type);
  }
  Start("https://a.test/s.js", /*script*/ 3);
  EXPECT_EQ(std::vector<std::string>{"https://a.test/s.js"}, browser_->asked);
  // Eight starts in all: three checked (the first image, the fetch and the script), four skipped,
  // and the internal page, which counts as neither.
  histograms.ExpectTotalCount("SafeBrowsing.RendererThrottle.RequestDestination", 8);
  histograms.ExpectTotalCount("SafeBrowsing.RendererThrottle.RequestDestination.Checked", 3);
  histograms.ExpectTotalCount("SafeBrowsing.RendererThrottle.RequestDestination.Skipped", 4);
  // Frame-like documents get no throttle of this kind at all.
  for (int type : {0, 1, 7}) {
    EXPECT_TRUE(RendererURLLoaderThrottle::IsFrameLike(type)) << type;
  }
  // Types 6 and 13 have no case of their own and fall to the empty destination, which is not
  // frame-like.
  for (int type : {2, 3, 4, 5, 6, 8, 12, 13}) {
    EXPECT_FALSE(RendererURLLoaderThrottle::IsFrameLike(type)) << type;
  }
}

TEST_F(RendererURLLoaderThrottleTest, WithoutTheBrowsersInterfaceNothingIsHeld) {
  // Built by hand because the Start helper connects a browser, and this test needs an unbound
  // interface.
  throttle_ = std::make_unique<RendererURLLoaderThrottle>(
      mojo::PendingRemote<mojom::SafeBrowsing>(), std::nullopt);
  throttle_->set_delegate(&delegate_);
  network::ResourceRequest request;
  request.url = GURL("https://a.test/s.js");
  request.resource_type = 3;
  bool defer = false;
  throttle_->WillStartRequest(&request, &defer);
  EXPECT_FALSE(Redirect("https://b.test/"));
  EXPECT_FALSE(Respond("https://b.test/"));
  // A load that was not held must not be resumed either.
  EXPECT_EQ(0, delegate_.resumes);
  EXPECT_TRUE(delegate_.cancels.empty());
}


// The browser's extension telemetry as a renderer meets it.
class RecordingReporter : public mojom::ExtensionWebRequestReporter {
 public:
  mojo::PendingRemote<mojom::ExtensionWebRequestReporter> Connect() {
    mojo::PendingRemote<mojom::ExtensionWebRequestReporter> remote;
    receivers_.Add(this, remote.InitWithNewPipeAndPassReceiver());
    return remote;
  }
  void SendWebRequestData(const std::string& origin_extension_id, const GURL& telemetry_url,
                          mojom::WebRequestProtocolType protocol_type,
                          mojom::WebRequestContactInitiatorType contact_initiator_type) override {
    // Puts id, URL and kind into one string, so that a single comparison covers the content and
    // the order of the reports.
    reports.push_back(origin_extension_id + " " + telemetry_url.spec() + " " +
                      (contact_initiator_type == mojom::WebRequestContactInitiatorType::kExtension
                           ? "extension"
                           : "content script"));
    EXPECT_EQ(mojom::WebRequestProtocolType::kHttpHttps, protocol_type);
  }
  void Clone(mojo::PendingReceiver<mojom::ExtensionWebRequestReporter> receiver) override {
    receivers_.Add(this, std::move(receiver));
  }
  std::vector<std::string> reports;

 private:
  mojo::ReceiverSet<mojom::ExtensionWebRequestReporter> receivers_;
};

// Requests an extension's documents or scripts make are reported at the
// start and at each redirect to http(s), whether checked, skipped or not
// checked at all; nobody else's are.
TEST(RendererURLLoaderThrottleReportTest, AnExtensionsRequestsAndTheirRedirectsAreReported) {
  // As the browser registers it, so that its origins are tuples.
  ASSERT_TRUE(url::AddStandardScheme("redoze-extension"));
  const std::string id(32, 'b');
  const url::Origin extension = url::Origin::Create(GURL("redoze-extension://" + id + "/"));
  const url::Origin page = url::Origin::Create(GURL("https://page.test/"));
  struct Case {
    const char* name;
    std::optional<url::Origin> initiator;
    std::optional<url::Origin> isolated_world;
    const char* url;
    std::vector<std::string> redirects;
    bool safe_browsing;
    std::vector<std::string> reports;
  };
  const std::string as_extension = " extension";
  // The first row keeps reporting after a hop to an internal page: that hop is left out, but the
  // id found at the start stays for the next http(s) hop. In the last row the start is internal,
  // so no id is set and the https hop is not reported.
  const Case cases[] = {
      {"an extension page's fetch and its redirects",
       extension,
       std::nullopt,
       "https://a.test/x",
       {"http://b.test/y", "redoze://settings/", "https://c.test/z"},
       true,
       {id + " https://a.test/x" + as_extension, id + " http://b.test/y" + as_extension,
        id + " https://c.test/z" + as_extension}},
      {"a content script's fetch", page, extension, "https://a.test/x", {}, true,
       {id + " https://a.test/x content script"}},
      {"reported without safe browsing", extension, std::nullopt, "https://a.test/x", {}, false,
       {id + " https://a.test/x" + as_extension}},
      {"a page's own fetch", page, std::nullopt, "https://a.test/x", {"https://b.test/"}, true, {}},
      {"an opaque initiator", url::Origin(), std::nullopt, "https://a.test/x", {}, true, {}},
      {"not http(s) at the start, so not later either",
       extension,
       std::nullopt,
       "redoze://settings/",
       {"https://b.test/"},
       true,
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Everything is local to the row, so no report carries over. The environment is declared first
    // so that it outlives the pipes.
    base::test::TaskEnvironment task_environment;
    ScriptedSafeBrowsing browser;
    RecordingReporter reporter;
    RecordingDelegate delegate;
    RendererURLLoaderThrottle throttle(
        test.safe_browsing ? browser.Connect() : mojo::PendingRemote<mojom::SafeBrowsing>(),
        std::nullopt, reporter.Connect());
    throttle.set_delegate(&delegate);
    network::ResourceRequest request;
    request.url = GURL(test.url);
    request.resource_type = 3;
    request.request_initiator = test.initiator;
    request.isolated_world_origin = test.isolated_world;
    bool defer = false;
    throttle.WillStartRequest(&request, &defer);
    // No loop runs between the hops; the reports queue on one pipe and arrive in the order they
    // were sent once the loop below runs.
    for (const std::string& hop : test.redirects) {
      net::RedirectInfo info;
      info.new_url = GURL(hop);
      info.new_method = "GET";
      throttle.WillRedirectRequest(info, network::mojom::URLResponseHead(), &defer);
    }
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(test.reports, reporter.reports);
    // The same flag went through the start and every redirect, so this shows that none of those
    // steps held the load.
    EXPECT_FALSE(defer);
  }
}

}  // namespace
}  // namespace talvex_safe_browsing
