/*
 * Drives tabs against a local test server and checks what page-load observers hear, in order. A
 * tab made by MakeTab gets a TestEmbedder, which adds a RecordingObserver to every tracker it is
 * handed; the observers append to the test's Journal, and the test compares it once the load has
 * stopped. The last test adds a separate recorder for the tab's resource loads. The journal must
 * outlive the tab, because an observer writes to it from its destructor.
 */
#include "components/page_load_metrics/browser/metrics_web_contents_observer.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

#include "renderer/frame/render_thread.h"
namespace page_load_metrics {
namespace {

// What the observers of one tab heard, in order.
struct Journal {
  std::vector<std::string> events;
  // One entry per load event, each a copy of the timing as it stood then.
  std::vector<mojom::PageLoadTiming> load_timings;
};

class RecordingObserver : public PageLoadMetricsObserver {
 public:
  RecordingObserver(Journal* journal, ObservePolicy at_commit)
      : journal_(journal), at_commit_(at_commit) {}
  // Makes the moment the tracker drops its observer visible in the event order. Tests declare the
  // journal before the tab, so the tab is destroyed first and this write still has a target.
  ~RecordingObserver() override { journal_->events.push_back("gone"); }

  ObservePolicy OnStart(content::NavigationHandle* handle, const GURL& committed,
                        bool) override {
    // An empty committed URL reads as "nothing", as on a new tab's first load. Only paths are
    // written, so the journal does not depend on the server's host or port.
    journal_->events.push_back("start " + handle->GetURL().path() + " from " +
                               (committed.is_empty() ? "nothing" : committed.path()));
    return CONTINUE_OBSERVING;
  }
  ObservePolicy OnCommit(content::NavigationHandle* handle) override {
    journal_->events.push_back("commit " + handle->GetURL().path());
    EXPECT_EQ(handle->GetWebContents(), GetDelegate().GetWebContents());
    // The test picks this answer: STOP_OBSERVING makes the tracker drop the observer right after
    // the commit.
    return at_commit_;
  }
  void OnFirstContentfulPaintInPage(const mojom::PageLoadTiming&) override {
    journal_->events.push_back("paint");
  }
  void OnDomContentLoadedEventStart(const mojom::PageLoadTiming&) override {
    journal_->events.push_back("dom content loaded");
  }
  void OnLoadEventStart(const mojom::PageLoadTiming& timing) override {
    journal_->events.push_back("load");
    journal_->load_timings.push_back(timing);
  }

 private:
  Journal* journal_;
  ObservePolicy at_commit_;
};

class TestEmbedder : public PageLoadMetricsEmbedderBase {
 public:
  TestEmbedder(content::WebContents* web_contents, Journal* journal,
               PageLoadMetricsObserver::ObservePolicy at_commit)
      : PageLoadMetricsEmbedderBase(web_contents), journal_(journal), at_commit_(at_commit) {}
  void RegisterObservers(PageLoadTracker* tracker, content::NavigationHandle* handle) override {
    // The base registration runs too, so the recorder is added beside whatever the base embedder
    // registers.
    PageLoadMetricsEmbedderBase::RegisterObservers(tracker, handle);
    tracker->AddObserver(std::make_unique<RecordingObserver>(journal_, at_commit_));
  }

 private:
  Journal* journal_;
  PageLoadMetricsObserver::ObservePolicy at_commit_;
};

class MetricsWebContentsObserverTest : public testing::Test {
 protected:
  MetricsWebContentsObserverTest() {
    // The clients are set globally as pointers to this fixture's members; the destructor clears
    // them before those members go.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&browser_client_);
    server_.RegisterRequestHandler(base::BindRepeating(&Serve));
    EXPECT_TRUE(server_.Start());
    // Only site.test is mapped to the loopback address; the test of a failed navigation relies on
    // a host without a rule.
    context_.GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
  }
  ~MetricsWebContentsObserverTest() override {
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/missing") {
      return nullptr;
    }
    response->set_content_type("text/html");
    // The image path gets this same HTML, so a page load makes two requests with equal bodies of
    // 20 bytes.
    response->set_content("<img src=/photo.png>");
    return response;
  }

  std::unique_ptr<content::WebContents> MakeTab(
      Journal* journal,
      PageLoadMetricsObserver::ObservePolicy at_commit = PageLoadMetricsObserver::CONTINUE_OBSERVING) {
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(&context_));
    // Attached before any load, since a navigation that started earlier would have no tracker.
    MetricsWebContentsObserver::CreateForWebContents(
        tab.get(), std::make_unique<TestEmbedder>(tab.get(), journal, at_commit));
    return tab;
  }

  // Declared first, so it is created before the other members and destroyed after them.
  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  content::ContentClient content_client_;
  content::ContentBrowserClient browser_client_;
  content::TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(MetricsWebContentsObserverTest, EachPageLoadIsStartedCommittedAndTimedOnce) {
  Journal journal;
  std::unique_ptr<content::WebContents> tab = MakeTab(&journal);
  content::LoadStopWaiter waiter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/a"));
  waiter.Wait();
  tab->GetController().LoadURL(server_.GetURL("site.test", "/b"));
  waiter.Wait();
  // The first page's observers go when the second page commits, before it
  // is told; the tab draws nothing, so no paint is ever reported.
  EXPECT_EQ((std::vector<std::string>{"start /a from nothing", "commit /a", "dom content loaded",
                                      "load", "start /b from /a", "gone", "commit /b",
                                      "dom content loaded", "load"}),
            journal.events);
  // One load event per page; the journal keeps the timings of both, though the first page's
  // observer is already gone.
  ASSERT_EQ(2u, journal.load_timings.size());
  for (const mojom::PageLoadTiming& timing : journal.load_timings) {
    // The load event's timing also carries the DOMContentLoaded time, which came in an earlier
    // update, so this checks that the tracker merges its updates.
    ASSERT_TRUE(timing.document_timing.dom_content_loaded_event_start);
    ASSERT_TRUE(timing.document_timing.load_event_start);
    // Equality is allowed, as both times may fall on the same clock tick.
    EXPECT_LE(*timing.document_timing.dom_content_loaded_event_start,
              *timing.document_timing.load_event_start);
    EXPECT_FALSE(timing.paint_timing.first_contentful_paint);
    EXPECT_FALSE(timing.paint_timing.first_meaningful_paint);
  }
}

TEST_F(MetricsWebContentsObserverTest, ANavigationThatDoesNotCommitTracksNothing) {
  Journal journal;
  std::unique_ptr<content::WebContents> tab = MakeTab(&journal);
  content::LoadStopWaiter waiter(tab.get());
  // The host has no resolver rule, so the navigation fails without committing; the tracker heard
  // its start and is destroyed at finish, which writes "gone".
  tab->GetController().LoadURL(server_.GetURL("unmapped.test", "/"));
  waiter.Wait();
  EXPECT_EQ((std::vector<std::string>{"start / from nothing", "gone"}), journal.events);
  EXPECT_FALSE(MetricsWebContentsObserver::FromWebContents(tab.get())->committed_load());
}

TEST_F(MetricsWebContentsObserverTest, AnObserverThatStopsAtCommitHearsNoTimings) {
  Journal journal;
  std::unique_ptr<content::WebContents> tab =
      MakeTab(&journal, PageLoadMetricsObserver::STOP_OBSERVING);
  content::LoadStopWaiter waiter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/a"));
  waiter.Wait();
  // "gone" comes straight after the commit, while the tab is still open, so the tracker dropped
  // the observer itself and the later timings reached nobody.
  EXPECT_EQ((std::vector<std::string>{"start /a from nothing", "commit /a", "gone"}),
            journal.events);
}

// What the tab reports of each load: its Fetch destination, and the bytes
// received beside the body's.
class LoadRecorder : public content::WebContentsObserver {
 public:
  explicit LoadRecorder(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void ResourceLoadComplete(content::RenderFrameHost*,
                            const content::ResourceLoadInfo& info) override {
    loads.push_back(info);
  }
  std::vector<content::ResourceLoadInfo> loads;
};

TEST_F(MetricsWebContentsObserverTest, LoadsReportTheirDestinationAndReceivedBytes) {
  Journal journal;
  std::unique_ptr<content::WebContents> tab = MakeTab(&journal);
  LoadRecorder recorder(tab.get());
  content::LoadStopWaiter waiter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/a"));
  waiter.Wait();
  // The document and the image it references, in the order they were reported.
  ASSERT_EQ(2u, recorder.loads.size());
  using network::mojom::RequestDestination;
  EXPECT_EQ(RequestDestination::kDocument, recorder.loads[0].request_destination);
  EXPECT_EQ(RequestDestination::kImage, recorder.loads[1].request_destination);
  for (const content::ResourceLoadInfo& info : recorder.loads) {
    EXPECT_EQ(static_cast<int64_t>(std::string("<img src=/photo.png>").size()),
              info.raw_body_bytes);
    // The response head came too.
    EXPECT_GT(info.total_received_bytes, info.raw_body_bytes + 20);
  }
}

}  // namespace
}  // namespace page_load_metrics
