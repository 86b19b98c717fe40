/*
 * Drives tabs against servers on the loopback interface and compares what observers, the browser
 * client and the servers noted. Most tests create a tab, attach an observer, load a URL, let tasks
 * run until the observer hears the end of loading or a condition holds, and then check the
 * records. The fixtures install the content client and the browser client globally before a tab
 * exists and clear them at the end, so a test that installs its own client puts the fixture's back
 * when it is done. The user-activation tests run without a renderer: they call the frame host's
 * message handlers themselves and move a mock clock. The outline test needs neither tab nor
 * server, since it only parses strings.
 */
#include "content/public/browser/web_contents.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/test/run_until.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/browser/renderer_host/net_error_page.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/context_menu_params.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/test/loopback_websocket_server.h"

#include "renderer/frame/render_thread.h"
namespace content {
namespace {

// Passes every load on, noting its URL under the factory's description.
class RecordingFactory : public network::SharedURLLoaderFactory {
 public:
  // `seen` is borrowed and written to at each load, so it has to outlive the last reference to
  // this factory; InterposingClient points it into a record it owns.
  RecordingFactory(std::vector<GURL>* seen, scoped_refptr<SharedURLLoaderFactory> next)
      : seen_(seen), next_(std::move(next)) {}
  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& annotation,
      network::URLLoaderClient* client) override {
    // Noted before the load is passed on, so the list is in the order loads were asked for,
    // whatever order they end in. Just the URL asked for is noted: the test page's /moved.png
    // appears in the list, the /photo.png it redirects to does not.
    seen_->push_back(request.url);
    return next_->CreateLoaderAndStart(request, annotation, client);
  }

 private:
  // Private, so that a factory ends with its last reference and cannot be put on the stack or
  // deleted by hand.
  ~RecordingFactory() override = default;
  std::vector<GURL>* seen_;
  scoped_refptr<SharedURLLoaderFactory> next_;
};

// Interposes on every factory and remembers what it was told about it.
class InterposingClient : public ContentBrowserClient {
 public:
  // One record for each factory the browser made: what the client was told about it, and in `seen`
  // the URLs then loaded through it. The tests tell the factories apart by their place in
  // `factories`, which is the order they were made in.
  struct Factory {
    URLLoaderFactoryType type;
    int render_process_id;
    int frame_tree_node_id;
    url::Origin initiator;
    std::vector<GURL> seen;
  };

  void WillCreateURLLoaderFactory(
      BrowserContext* browser_context, RenderFrameHost* frame, int render_process_id,
      URLLoaderFactoryType type, const url::Origin& request_initiator,
      std::optional<int64_t> navigation_id, network::URLLoaderFactoryBuilder& factory_builder,
      scoped_refptr<base::SequencedTaskRunner>) override {
    // A navigation id has to come with a navigation's factory and with no other type. This runs
    // for each factory of each test that uses this client, so a mismatch fails tests that never
    // look at factories.
    EXPECT_EQ(type == URLLoaderFactoryType::kNavigation, navigation_id.has_value());
    // `frame` may be null, which is recorded as frame id 0 and not followed.
    factories.push_back(std::make_unique<Factory>(
        Factory{type, render_process_id, frame ? frame->GetFrameTreeNodeId() : 0,
                request_initiator, {}}));
    // The recorder is appended as a step that wraps whatever factory comes next in the chain, so
    // loads still reach the network. The bound pointer leads into the record just added, which
    // stays where it is when more records follow.
    factory_builder.Append(base::BindOnce(
        [](std::vector<GURL>* seen, scoped_refptr<network::SharedURLLoaderFactory> next)
            -> scoped_refptr<network::SharedURLLoaderFactory> {
          return base::MakeRefCounted<RecordingFactory>(seen, std::move(next));
        },
        &factories.back()->seen));
  }

  // Held by pointer because the recording factories keep the address of a record's `seen`: growing
  // this vector moves the pointers but leaves the records in place.
  std::vector<std::unique_ptr<Factory>> factories;
};

// Keeps the outcome of each load and ends `run_loop` at the end of loading. A RunLoop runs once,
// so a test that waits for a second load makes a second observer.
class LoadObserver : public WebContentsObserver {
 public:
  explicit LoadObserver(WebContents* web_contents) : WebContentsObserver(web_contents) {}

  void ResourceLoadComplete(RenderFrameHost* frame, const ResourceLoadInfo& info) override {
    // Keyed by the URL first asked for, so a redirected load is found under its old address, and a
    // second load of the same URL replaces the first. Counting `loads` therefore counts distinct
    // URLs.
    loads[info.original_url] = info;
    frames[info.original_url] = frame->GetFrameTreeNodeId();
  }
  // Sub-frames end navigations too and would overwrite the result, so only the main frame's is
  // kept. It stays unset until that navigation has ended, which lets a test tell "not ended" from
  // net::OK.
  void DidFinishNavigation(NavigationHandle* handle) override {
    if (handle->IsInPrimaryMainFrame()) {
      navigation_error = handle->GetNetErrorCode();
    }
  }
  void DidStopLoading() override {
    ++stops;
    // Quitting before Run() has begun is fine: the later Run() then returns at once, so a load
    // that ends early does not hang the test.
    run_loop.Quit();
  }

  std::map<GURL, ResourceLoadInfo> loads;
  // Frame ids and not pointers, so that the records mean something after the frames are gone.
  std::map<GURL, int> frames;
  std::optional<int> navigation_error;
  int stops = 0;
  base::RunLoop run_loop;
};

// A tab's surroundings with renderers running: clients, a browser context and a server whose pages
// Serve() makes up. Tabs are made by the tests, as locals, and so are gone before the context they
// use.
class WebContentsTest : public testing::Test {
 protected:
  WebContentsTest() {
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&client_);
    server_.RegisterRequestHandler(base::BindRepeating(&WebContentsTest::Serve));
    EXPECT_TRUE(server_.Start());
    // Just these two names lead to the server. Tests use other names, such as nowhere.test and
    // unmapped.test, for loads that have to fail at name resolution.
    for (const char* host : {"site.test", "cdn.test"}) {
      context_.GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }
  ~WebContentsTest() override {
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  // Static and without state, since the test server calls its handlers on a thread of its own
  // while the test runs on the main one.
  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string port = std::to_string(request.base_url.IntPort());
    // One page that exercises each way of loading: a style sheet, a script from another host, a
    // redirected image, a sub-frame, an image whose host does not resolve and a script's fetch().
    // The tests' expected URL lists follow the order of this markup, so a change here has to be
    // made there too.
    if (request.relative_url == "/") {
      response->set_content_type("text/html");
      response->set_content(
          "<link rel=stylesheet href=/s.css><script src=\"http://cdn.test:" + port +
          "/lib.js\"></script><img src=/moved.png><iframe src=/frame.html></iframe>"
          "<img src=\"http://nowhere.test:" + port + "/x.png\">"
          "<script>fetch('/api');</script>");
    } else if (request.relative_url.starts_with("/self.html")) {
      // The prefix match gives /self.html?x and /self.html?y the same document as /self.html, so
      // each copy tries to frame all three again. The third frame differs from the page by its
      // fragment alone.
      response->set_content_type("text/html");
      response->set_content(
          "<iframe src=/self.html?x></iframe><iframe src=/self.html?y></iframe>"
          "<iframe src=/self.html#again></iframe>");
    } else if (request.relative_url == "/visibility.html") {
      response->set_content_type("text/html");
      // The visibility test parses this same text to work out what the page should show, so the
      // two have to stay equal.
      response->AddCustomHeader("Last-Modified", "Wed, 21 Oct 2015 07:28:09 GMT");
      // The page keeps a log in its title, which the browser side can read: first the state it
      // started in with its lastModified, then one entry for each visibilitychange, joined by
      // commas. A missing or doubled event changes the title.
      response->set_content(
          "<title>-</title><script>"
          "const seen = [document.visibilityState + ' ' + document.hidden + ' ' + "
          "document.lastModified];"
          "document.addEventListener('visibilitychange', () => {"
          "  seen.push(document.visibilityState + ' ' + document.hidden);"
          "  document.title = seen.join(',');"
          "});"
          "document.title = seen.join(',');</script>");
    } else if (request.relative_url == "/pushes.html") {
      response->set_content_type("text/html");
      response->set_content("<script>history.pushState(null, '', '/pushed');</script>");
    } else if (request.relative_url == "/frame.html") {
      response->set_content_type("text/html");
      response->set_content("<img src=/inner.png>");
    } else if (request.relative_url == "/moved.png") {
      response->set_code(302);
      response->AddCustomHeader("Location", "/photo.png");
    } else {
      // Whatever has no page of its own is answered with status 200 and plain text naming the
      // path, so style sheets, scripts and images all load without an entry here.
      response->set_content_type("text/plain");
      response->set_content("body of " + request.relative_url);
    }
    return response;
  }

  // Declared first so that it is destroyed last: the renderers, the context and the server below
  // need its task runners while they shut down.
  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  ContentClient content_client_;
  InterposingClient client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
};

// A page that frames itself, in every branch: a frame that would load an
// ancestor's own page (fragments aside) is not made, and the page ends
// loading with the frames that are new in their line.
TEST_F(WebContentsTest, AFrameOfAnAncestorsOwnPageIsNotMade) {
  // Notes each navigation that ends, in any frame and whether or not it committed, so a frame made
  // by mistake would show up even if its load failed.
  class NavigationCounter : public WebContentsObserver {
   public:
    explicit NavigationCounter(WebContents* web_contents) : WebContentsObserver(web_contents) {}
    void DidFinishNavigation(NavigationHandle* handle) override {
      // PathForRequest() keeps the query and drops the fragment. Had the "#again" frame been made,
      // it would be listed as another "/self.html".
      urls.push_back(handle->GetURL().PathForRequest());
    }
    void DidStopLoading() override { stopped = true; }
    std::vector<std::string> urls;
    bool stopped = false;
  };
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  NavigationCounter counter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/self.html"));
  ASSERT_TRUE(base::test::RunUntil([&] { return counter.stopped; }, base::Seconds(60)));
  // Sibling frames load side by side and may end in any order, so the list is sorted before it is
  // compared. The count works out as follows: the page makes ?x and ?y (its third frame is
  // itself), ?x makes only ?y, ?y makes only ?x, and the innermost two find all three among their
  // ancestors or themselves. That is 1 + 2 + 2 = 5.
  std::sort(counter.urls.begin(), counter.urls.end());
  // The page, its two frames, and in each the other one.
  EXPECT_EQ(counter.urls, (std::vector<std::string>{"/self.html", "/self.html?x", "/self.html?x",
                                                    "/self.html?y", "/self.html?y"}));
}

// Each new document of the main frame is a new primary page, told before
// its navigation ends; a sub-frame's document and a page's own change of
// its address (history.pushState) keep the page.
TEST_F(WebContentsTest, EachNewMainDocumentIsANewPrimaryPageToldBeforeItsNavigationEnds) {
  // Writes page changes and ended navigations into one list, because the test is about their order
  // relative to each other.
  class PageRecorder : public WebContentsObserver {
   public:
    explicit PageRecorder(WebContents* web_contents) : WebContentsObserver(web_contents) {}
    void PrimaryPageChanged(Page& page) override {
      events.push_back("page");
      // The tab has already switched when it tells its observers: the page handed over is the one
      // GetPrimaryPage() gives, and it belongs to the main frame.
      EXPECT_EQ(&page, &web_contents()->GetPrimaryPage());
      EXPECT_EQ(&page.GetMainDocument(), web_contents()->GetPrimaryMainFrame());
    }
    void DidFinishNavigation(NavigationHandle* handle) override {
      // path() leaves the query out, so the frames /self.html?x and ?y are both noted as "sub
      // /self.html"; the prefix is what separates them from the page.
      events.push_back(handle->IsInPrimaryMainFrame() ? "main " + handle->GetURL().path()
                                                      : "sub " + handle->GetURL().path());
    }
    void DidStopLoading() override { ++stops; }
    std::vector<std::string> events;
    int stops = 0;
  };
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  PageRecorder recorder(tab.get());
  // The first commit puts a new page in its place, so after that load this pointer is compared but
  // no longer followed.
  const Page* initial = &tab->GetPrimaryPage();
  EXPECT_EQ(&initial->GetMainDocument(), tab->GetPrimaryMainFrame());

  tab->GetController().LoadURL(server_.GetURL("site.test", "/frame.html"));
  // The stops are counted and each wait names the count it needs, since one recorder serves three
  // loads in turn.
  ASSERT_TRUE(base::test::RunUntil([&] { return recorder.stops == 1; }, base::Seconds(30)));
  EXPECT_NE(&tab->GetPrimaryPage(), initial);
  // A page that frames another: the sub-frame's commit keeps the page.
  tab->GetController().LoadURL(server_.GetURL("site.test", "/self.html"));
  ASSERT_TRUE(base::test::RunUntil([&] { return recorder.stops == 2; }, base::Seconds(30)));
  const Page* framing = &tab->GetPrimaryPage();
  tab->GetController().LoadURL(server_.GetURL("site.test", "/pushes.html"));
  // Two conditions, because the end of loading says nothing about the script's pushState() having
  // reached the browser: the tab's URL becomes /pushed only once it has.
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return recorder.stops == 3 && tab->GetLastCommittedURL().path() == "/pushed"; },
      base::Seconds(30)));
  EXPECT_NE(&tab->GetPrimaryPage(), framing);

  // The sub-frames' events are taken out before comparing, since their number and order are not
  // what is tested. What remains has to alternate strictly between a new page and the end of the
  // navigation that brought it.
  std::vector<std::string> main_and_pages;
  int sub_frames = 0;
  for (const std::string& event : recorder.events) {
    if (event.starts_with("sub ")) {
      ++sub_frames;
    } else {
      main_and_pages.push_back(event);
    }
  }
  // Guards the check below from passing for nothing: a sub-frame's navigation must have ended for
  // "keeps the page" to mean something.
  EXPECT_GT(sub_frames, 0);
  // Three pairs for three loads. A page made for a sub-frame's document or for pushState() would
  // show up as an extra "page".
  EXPECT_EQ(main_and_pages,
            (std::vector<std::string>{"page", "main /frame.html", "page", "main /self.html",
                                      "page", "main /pushes.html"}));
}

TEST_F(WebContentsTest, PageLoadsThroughTheClientsFactoriesAndReportsEveryLoad) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  LoadObserver observer(tab.get());
  const GURL page = server_.GetURL("site.test", "/");
  tab->GetController().LoadURL(page);
  // Loading counts from the call itself, before any task has run.
  EXPECT_TRUE(tab->IsLoading());
  observer.run_loop.Run();
  EXPECT_FALSE(tab->IsLoading());
  EXPECT_EQ(1, observer.stops);
  EXPECT_EQ(net::OK, observer.navigation_error);

  RenderFrameHost* main_frame = tab->GetPrimaryMainFrame();
  const int main_id = main_frame->GetFrameTreeNodeId();
  ASSERT_TRUE(tab->GetController().GetLastCommittedEntry());
  EXPECT_EQ(page, tab->GetController().GetLastCommittedEntry()->GetVirtualURL());
  EXPECT_EQ(page, tab->GetLastCommittedURL());
  EXPECT_EQ(tab.get(), WebContents::FromFrameTreeNodeId(main_id));

  // Main-frame navigation, the main frame's sub-resources, the sub-frame's
  // navigation and the sub-frame's sub-resources: four factories.
  ASSERT_EQ(4u, client_.factories.size());
  const auto& nav = *client_.factories[0];
  const auto& subresources = *client_.factories[1];
  const auto& frame_nav = *client_.factories[2];
  const auto& frame_subresources = *client_.factories[3];
  using Type = ContentBrowserClient::URLLoaderFactoryType;
  EXPECT_EQ(Type::kNavigation, nav.type);
  // A navigation's factory carries -1 where the factory for the page's sub-resources carries the
  // main frame's process id.
  EXPECT_EQ(-1, nav.render_process_id);
  EXPECT_EQ(main_id, nav.frame_tree_node_id);
  EXPECT_EQ((std::vector<GURL>{page}), nav.seen);

  EXPECT_EQ(Type::kDocumentSubResource, subresources.type);
  EXPECT_EQ(main_frame->GetProcessId(), subresources.render_process_id);
  // The initiator is the origin of the document that asks, even for what it loads from cdn.test.
  EXPECT_EQ(url::Origin::Create(page), subresources.initiator);
  const std::string port = std::to_string(server_.port());
  // Redirect targets go through the factory too (it follows them itself).
  EXPECT_EQ((std::vector<GURL>{server_.GetURL("site.test", "/s.css"),
                               GURL("http://cdn.test:" + port + "/lib.js"),
                               server_.GetURL("site.test", "/moved.png"),
                               GURL("http://nowhere.test:" + port + "/x.png"),
                               server_.GetURL("site.test", "/api")}),
            subresources.seen);

  EXPECT_EQ(Type::kNavigation, frame_nav.type);
  EXPECT_EQ(-1, frame_nav.render_process_id);
  // The frame's id is the one thing that ties a navigation's factory to its frame here, so the
  // child's has to differ from the main frame's and still lead back to this tab.
  EXPECT_NE(main_id, frame_nav.frame_tree_node_id);
  EXPECT_EQ(tab.get(), WebContents::FromFrameTreeNodeId(frame_nav.frame_tree_node_id));
  // The page started the sub-frame's navigation, so the initiator is the page's origin.
  EXPECT_EQ(url::Origin::Create(page), frame_nav.initiator);
  // The child's navigation and its sub-resources use separate factories that name the same frame.
  EXPECT_EQ(frame_nav.frame_tree_node_id, frame_subresources.frame_tree_node_id);

  // What the observer heard, load by load.
  const ResourceLoadInfo& document = observer.loads[page];
  // Looking up a URL nobody reported adds a default record, with status 0 and the type
  // kSubResource, so checking the type and the status also proves that the load was reported.
  EXPECT_EQ(ResourceType::kMainFrame, document.resource_type);
  EXPECT_EQ(200, document.http_status_code);
  EXPECT_EQ("text/html", document.mime_type);
  const ResourceLoadInfo& moved = observer.loads[server_.GetURL("site.test", "/moved.png")];
  EXPECT_EQ(ResourceType::kImage, moved.resource_type);
  EXPECT_EQ(net::OK, moved.net_error);
  // A default record has net_error 0 as well, which the check above would accept; the one redirect
  // shows that this load took place.
  ASSERT_EQ(1u, moved.redirects.size());
  EXPECT_EQ(302, moved.redirects[0].status_code);
  // The server itself sent the 302, so the redirect does not count as made by a proxy in front of
  // the network.
  EXPECT_FALSE(moved.redirects[0].by_embedder);
  EXPECT_EQ(server_.GetURL("site.test", "/photo.png"), moved.final_url);
  EXPECT_EQ(ResourceType::kXhr, observer.loads[server_.GetURL("site.test", "/api")].resource_type);
  EXPECT_EQ(ResourceType::kSubFrame,
            observer.loads[server_.GetURL("site.test", "/frame.html")].resource_type);
  // The image inside the frame is credited to the child frame and not to the page that holds it.
  EXPECT_EQ(frame_nav.frame_tree_node_id,
            observer.frames[server_.GetURL("site.test", "/inner.png")]);
  // A host nobody maps does not resolve: that load fails, the page goes on.
  EXPECT_NE(net::OK, observer.loads[GURL("http://nowhere.test:" + port + "/x.png")].net_error);
  // The page, its style sheet, the script, the redirected image, the unresolvable image, the
  // fetch, the sub-frame's document and the image in it. A redirect's target is part of its load
  // and adds none.
  EXPECT_EQ(8u, observer.loads.size());

  // Both ids are at hand before the tab goes, to show that neither the main frame nor the child
  // can be looked up afterwards.
  const int child_id = frame_nav.frame_tree_node_id;
  tab.reset();
  EXPECT_EQ(nullptr, WebContents::FromFrameTreeNodeId(main_id));
  EXPECT_EQ(nullptr, WebContents::FromFrameTreeNodeId(child_id));
}

// A name that does not resolve leaves the tab without a committed entry, while observers still
// hear the failed load, the ended navigation and one end of loading. Compare the refusals by a
// throttle below, which do commit an error page.
TEST_F(WebContentsTest, FailedNavigationCommitsNothingAndStopsLoading) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  LoadObserver observer(tab.get());
  tab->GetController().LoadURL(server_.GetURL("unmapped.test", "/"));
  observer.run_loop.Run();
  ASSERT_TRUE(observer.navigation_error);
  EXPECT_NE(net::OK, *observer.navigation_error);
  EXPECT_EQ(nullptr, tab->GetController().GetLastCommittedEntry());
  // An empty URL is what a tab reports before its first commit, and the failure has not changed
  // that.
  EXPECT_TRUE(tab->GetLastCommittedURL().is_empty());
  EXPECT_EQ(1u, observer.loads.size());
  // Only the navigation factory was asked for.
  EXPECT_EQ(1u, client_.factories.size());
}

TEST_F(WebContentsTest, ANewNavigationReplacesTheLoadsOfTheLastOne) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  LoadObserver observer(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/"));
  // No task runs between the two calls, so the first navigation is still under way when the second
  // replaces it. One end of loading is heard for both, and nothing the first page references is
  // loaded.
  tab->GetController().LoadURL(server_.GetURL("site.test", "/frame.html"));
  observer.run_loop.Run();
  EXPECT_EQ(1, observer.stops);
  EXPECT_EQ(server_.GetURL("site.test", "/frame.html"), tab->GetLastCommittedURL());
  // count() and not operator[], which would add the very record whose absence is checked.
  EXPECT_FALSE(observer.loads.count(server_.GetURL("site.test", "/s.css")));
  EXPECT_TRUE(observer.loads.count(server_.GetURL("site.test", "/inner.png")));
}

// Records the main frame's navigations as they end.
class MainFrameNavigations : public WebContentsObserver {
 public:
  explicit MainFrameNavigations(WebContents* web_contents) : WebContentsObserver(web_contents) {}
  void DidFinishNavigation(NavigationHandle* handle) override {
    if (handle->IsInPrimaryMainFrame()) {
      // Copies what the tests need out of the handle, since the records are read after the
      // callback has returned.
      ended.push_back({handle->GetURL(), handle->HasCommitted(), handle->IsErrorPage(),
                       handle->GetNetErrorCode(), handle->GetErrorPageContent()});
    }
  }
  struct Ended {
    GURL url;
    bool committed;
    bool error_page;
    net::Error net_error;
    // Unset when the navigation brought no error page content of its own.
    std::optional<std::string> content;
  };
  std::vector<Ended> ended;
};

TEST_F(WebContentsTest, APostCommitErrorPageReplacesTheCommittedDocumentWithoutARequest) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  const GURL page = server_.GetURL("site.test", "/");
  {
    // In a scope of its own so that this observer is gone before the second load: its run loop is
    // used up, and the new observer's empty `loads` can then show that nothing was requested.
    LoadObserver observer(tab.get());
    tab->GetController().LoadURL(page);
    observer.run_loop.Run();
  }
  // Taken after the first load, so the comparison at the end sees only what the error page added.
  const size_t factories = client_.factories.size();
  RenderFrameHost* child = nullptr;
  tab->ForEachRenderFrameHost([&child](RenderFrameHost* frame) {
    // The page has one sub-frame, and having a parent is what tells it from the main frame.
    if (frame->GetParent()) child = frame;
  });
  ASSERT_TRUE(child);
  // Only the main frame shows such pages.
  EXPECT_FALSE(tab->GetController().LoadPostCommitErrorPage(child, page, "<p>no</p>"));

  MainFrameNavigations navigations(tab.get());
  LoadObserver observer(tab.get());
  // The handle comes back weak, and the commit happens in a later task. That gap is where a caller
  // can still work with the navigation.
  base::WeakPtr<NavigationHandle> handle = tab->GetController().LoadPostCommitErrorPage(
      tab->GetPrimaryMainFrame(), page, "<p>warning</p>");
  ASSERT_TRUE(handle);
  // Not committed yet: the caller can still attach data to it.
  EXPECT_FALSE(handle->HasCommitted());
  observer.run_loop.Run();
  ASSERT_EQ(1u, navigations.ended.size());
  EXPECT_EQ(page, navigations.ended[0].url);
  EXPECT_TRUE(navigations.ended[0].committed);
  EXPECT_TRUE(navigations.ended[0].error_page);
  // The caller gave no error code; the navigation reports this one for an error page shown after a
  // commit.
  EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, navigations.ended[0].net_error);
  EXPECT_EQ("<p>warning</p>", navigations.ended[0].content);
  EXPECT_TRUE(tab->GetPrimaryMainFrame()->IsErrorDocument());
  // In place of the page's history entry, and nothing was requested.
  EXPECT_EQ(1, tab->GetController().GetEntryCount());
  EXPECT_EQ(PageType::PAGE_TYPE_ERROR, tab->GetController().GetLastCommittedEntry()->GetPageType());
  EXPECT_EQ(page, tab->GetLastCommittedURL());
  // Not one factory was made for the error page, so no request could have gone out; the empty list
  // of loads says the same from the observer's side.
  EXPECT_EQ(factories, client_.factories.size());
  EXPECT_TRUE(observer.loads.empty());
}

// Refuses "/blocked" without a page of its own and "/warned" with one.
class RefusingThrottle : public NavigationThrottle {
 public:
  using NavigationThrottle::NavigationThrottle;
  // Decides before any request is made, which is why the tests can expect no load at all for a
  // refused URL.
  ThrottleCheckResult WillStartRequest() override {
    const std::string path = navigation_handle()->GetURL().path();
    if (path == "/blocked") {
      // Carries no content, so the browser's own page for the error is committed.
      return BLOCK_REQUEST;
    }
    if (path == "/warned") {
      // Carries an error code and the page to show with it. The script inside has no effect beyond
      // being counted, which proves that the renderer ran this very document.
      return ThrottleCheckResult(CANCEL, net::ERR_BLOCKED_BY_CLIENT,
                                 "<p id=warning>warned</p><script>'runs'</script>");
    }
    return PROCEED;
  }
  const char* GetNameForLogging() override { return "RefusingThrottle"; }
};

class RefusingClient : public InterposingClient {
 public:
  // Asked for each navigation, so each gets a throttle of its own bound to its handle.
  std::vector<std::unique_ptr<NavigationThrottle>> CreateThrottlesForNavigation(
      NavigationHandle* handle) override {
    std::vector<std::unique_ptr<NavigationThrottle>> throttles;
    throttles.push_back(std::make_unique<RefusingThrottle>(handle));
    return throttles;
  }
};

class DocumentReports : public WebContentsObserver {
 public:
  explicit DocumentReports(WebContents* web_contents) : WebContentsObserver(web_contents) {}
  void DocumentLoadedInFrame(RenderFrameHost* frame, const DocumentLoadReport& report) override {
    reports.push_back(report);
  }
  std::vector<DocumentLoadReport> reports;
};

// An error page a navigation commits is the document the frame's renderer
// runs in the page's place: the page its throttle gave, or the network
// error's own where it gave none. Nothing of the refused page is requested.
TEST_F(WebContentsTest, AnErrorPageACheckCommitsRunsInTheRenderer) {
  // Takes the place of the fixture's client for this test. The tabs are made and destroyed within
  // the loop, so none is left when the fixture's client is put back at the end.
  RefusingClient client;
  SetBrowserClientForTesting(&client);
  for (const char* path : {"/warned", "/blocked"}) {
    SCOPED_TRACE(path);
    std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
    DocumentReports documents(tab.get());
    LoadObserver observer(tab.get());
    const GURL url = server_.GetURL("site.test", path);
    tab->GetController().LoadURL(url);
    observer.run_loop.Run();
    EXPECT_TRUE(tab->GetPrimaryMainFrame()->IsErrorDocument());
    // The tab keeps the URL that was refused, but the error page gets an opaque origin: its script
    // does not run as the site whose address is shown.
    EXPECT_TRUE(tab->GetPrimaryMainFrame()->GetLastCommittedOrigin().opaque());
    ASSERT_EQ(1u, documents.reports.size());
    EXPECT_EQ(url, documents.reports[0].url);
    // The throttle's page runs its script; the network error's page has none.
    EXPECT_EQ(std::string(path) == "/warned" ? 1 : 0, documents.reports[0].scripts_run);
    EXPECT_TRUE(observer.loads.empty());
  }
  SetBrowserClientForTesting(&client_);
}

TEST(NetErrorPageTest, TheHostAndTheErrorAreShownEscaped) {
  // The URL carries a "<script>" in its query, so a copy of it that reached the page unescaped
  // would be a second match in the search below.
  const std::string refused =
      NetErrorPageHtml(GURL("https://a.test/x?<script>"), net::ERR_CONNECTION_REFUSED);
  EXPECT_NE(std::string::npos, refused.find("<title>a.test</title>"));
  EXPECT_NE(std::string::npos, refused.find("ERR_CONNECTION_REFUSED"));
  // The page's own script (its reload button's) is its only one: nothing of
  // the URL's becomes markup.
  const size_t script = refused.find("<script>");
  // Needed before the next search, which starts just behind this position.
  ASSERT_NE(std::string::npos, script);
  EXPECT_EQ(std::string::npos, refused.find("<script>", script + 1));
  EXPECT_NE(std::string::npos, refused.find("errorPageController.reloadButtonClick()"));
  const std::string blocked = NetErrorPageHtml(GURL("https://b.test/"), net::ERR_BLOCKED_BY_CLIENT);
  EXPECT_NE(std::string::npos, blocked.find("blocked"));
  // A refusal would refuse again: no reload.
  EXPECT_EQ(std::string::npos, blocked.find("reload-button"));
  // A URL without a host shows itself, escaped.
  const std::string data = NetErrorPageHtml(GURL("data:text/html,<b>x</b>"), net::ERR_FAILED);
  // The markup in the address must not appear as a tag; the next line checks that it does appear
  // in escaped form and was not just left out.
  EXPECT_EQ(std::string::npos, data.find("<b>"));
  EXPECT_NE(std::string::npos, data.find("&lt;b&gt;"));
}

// Sees every WebSocket of a frame and opens it itself.
class WebSocketClient : public InterposingClient {
 public:
  // Read anew for each socket, so the test can switch it between two sockets of the same frame.
  bool WillInterceptWebSocket(RenderFrameHost* frame) override { return intercept; }
  // The client gets a one-use factory in place of an opened socket: nothing connects until it is
  // run. Running it with the frame's own handshake client lets the result go straight to whoever
  // asked.
  void CreateWebSocket(RenderFrameHost* frame, network::WebSocketFactory factory, const GURL& url,
                       const GURL& site_for_cookies, const std::optional<std::string>& user_agent,
                       network::mojom::WebSocketHandshakeClient* handshake_client) override {
    // Puts path, site and user agent in one string, so that a single comparison covers all three;
    // a missing user agent leaves the end empty.
    seen.push_back(url.path() + " from " + site_for_cookies.host() + " as " +
                   user_agent.value_or(""));
    // The handshake returned is owned here from now on and lasts as long as this client.
    handshakes.push_back(
        std::move(factory).Run(url, {}, handshake_client, nullptr, nullptr));
  }
  bool intercept = false;
  std::vector<std::string> seen;
  std::vector<std::unique_ptr<network::WebSocketHandshake>> handshakes;
};

// Waits for one socket: either `error` or `connection` is set, then the loop ends. It owns the
// connection, which closes with it.
class Requester : public network::mojom::WebSocketHandshakeClient {
 public:
  void OnOpeningHandshakeStarted(const network::mojom::WebSocketHandshakeRequest&) override {}
  void OnFailure(const std::string&, int net_error, int) override {
    error = net_error;
    run_loop.Quit();
  }
  void OnConnectionEstablished(std::unique_ptr<network::WebSocketConnection> socket,
                               const network::mojom::WebSocketHandshakeResponse&) override {
    connection = std::move(socket);
    run_loop.Quit();
  }
  std::optional<int> error;
  std::unique_ptr<network::WebSocketConnection> connection;
  base::RunLoop run_loop;
};

TEST_F(WebContentsTest, FrameWebSocketsGoThroughTheClientOnlyWhenItIntercepts) {
  WebSocketClient websocket_client;
  SetBrowserClientForTesting(&websocket_client);
  network::test::LoopbackWebSocketServer websockets;
  ASSERT_TRUE(websockets.Start());
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  LoadObserver observer(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/frame.html"));
  observer.run_loop.Run();

  // The order matters: `seen` has to be empty after the pass without interception and hold one
  // entry after the pass with it. The other way round, the second pass would still find the first
  // one's entry.
  for (bool intercept : {false, true}) {
    websocket_client.intercept = intercept;
    // New for each pass, since its run loop can run only once.
    Requester requester;
    tab->GetPrimaryMainFrame()->CreateWebSocket(websockets.GetURL("/chat"), "Tester/3",
                                                &requester);
    requester.run_loop.Run();
    EXPECT_TRUE(requester.connection) << intercept;
    EXPECT_EQ(intercept ? 1u : 0u, websocket_client.seen.size());
  }
  EXPECT_EQ("/chat from site.test as Tester/3", websocket_client.seen[0]);
  // Without the client the frame sent the user agent itself.
  EXPECT_EQ("Tester/3", websockets.handshakes().at(0).at("user-agent"));
  // The tab goes first, while the client it was made with is still installed.
  tab.reset();
  SetBrowserClientForTesting(&client_);
}

// A site whose pages (served as text/html from `pages`) make their
// frames load, and which notes each request it saw: its method, path and
// body.
class FramingSite {
 public:
  explicit FramingSite(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
    // The handler has to be registered before the server starts. It runs on the server's thread,
    // which is why the list of requests has a lock; `pages_` is const and is read without it.
    server_.RegisterRequestHandler(base::BindRepeating(&FramingSite::Serve, base::Unretained(this)));
  }
  bool Start() { return server_.Start(); }
  GURL GetURL(const std::string& path) const { return server_.GetURL("site.test", path); }
  // Returns a copy made under the lock, so the caller can look through it while the server goes on
  // adding.
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }
  // Compares the whole entry, for example "POST /submitted q=a+b": method, path with query, and
  // the body when there is one.
  bool Saw(const std::string& entry) {
    const std::vector<std::string> seen = Seen();
    return std::find(seen.begin(), seen.end(), entry) != seen.end();
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    {
      // Held for the note alone. The request is noted before its answer is made, so once a
      // document has committed in the tab its request is sure to be in the list.
      std::lock_guard<std::mutex> hold(lock_);
      seen_.push_back(request.method_string + " " + request.relative_url +
                      (request.content.empty() ? "" : " " + request.content));
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    auto page = pages_.find(request.relative_url);
    // A path without a page is answered with a document that names it, so targets such as
    // /submitted commit without being listed.
    response->set_content(page == pages_.end() ? "<p>" + request.relative_url : page->second);
    return response;
  }

  const std::map<std::string, std::string> pages_;
  net::test_server::EmbeddedTestServer server_;
  std::mutex lock_;
  std::vector<std::string> seen_;
};

// Notes the documents each frame of the tab commits, by path.
class CommitRecorder : public WebContentsObserver {
 public:
  explicit CommitRecorder(WebContents* web_contents) : WebContentsObserver(web_contents) {}
  void DidFinishNavigation(NavigationHandle* handle) override {
    // Navigations that fail or are cancelled are left out. The path keeps its query, so a GET
    // form's commit reads "sub /searched?q=x".
    if (handle->HasCommitted()) {
      commits.push_back((handle->IsInPrimaryMainFrame() ? "main " : "sub ") +
                        handle->GetURL().PathForRequest());
    }
  }
  bool Committed(const std::string& commit) const {
    return std::find(commits.begin(), commits.end(), commit) != commits.end();
  }
  std::vector<std::string> commits;
};

// A sub-frame's document loads another in its own frame, and the page that
// holds it stays: a form whose target names an iframe posts into that frame
// (once the frame is there), a GET form into its named frame too, and a
// srcdoc frame's refresh (a URL relative to its parent's) replaces the
// srcdoc.
TEST_F(WebContentsTest, ASubFrameLoadsWhatItsFormsTargetsAndRefreshAsk) {
  // The scripts look at `frames.length` every 10 ms and submit only once the iframe exists;
  // submitted earlier, the form's target would name no frame yet. The srcdoc page needs no script,
  // since the refresh in the frame's own document starts the load.
  FramingSite site({
      {"/post.html",
       "<iframe name=result src=/empty.html></iframe>"
       "<form target=result method=post action=/submitted><input name=q value='a b'></form>"
       "<script>const go = () => frames.length ? document.querySelector('form').submit()"
       " : setTimeout(go, 10); go();</script>"},
      {"/get.html",
       "<div><iframe name=Results src=/empty.html></iframe></div>"
       "<form target=Results action=/searched><input name=q value=x></form>"
       "<script>const go = () => frames.length ? document.querySelector('form').submit()"
       " : setTimeout(go, 10); go();</script>"},
      {"/srcdoc.html",
       "<iframe srcdoc=\"<meta http-equiv=refresh content='0; url=/refreshed'>\"></iframe>"},
  });
  ASSERT_TRUE(site.Start());
  // What the server saw and what the tab committed are checked apart: the first shows that the
  // form was encoded as it should be ("a b" becomes "a+b" in the body), the second that the answer
  // landed in the sub-frame.
  const struct {
    const char* page;
    const char* request;  // what the frame asked of the site
    const char* commit;   // what the sub-frame committed
  } kCases[] = {
      {"/post.html", "POST /submitted q=a+b", "sub /submitted"},
      {"/get.html", "GET /searched?q=x", "sub /searched?q=x"},
      {"/srcdoc.html", "GET /refreshed", "sub /refreshed"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.page);
    std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
    CommitRecorder recorder(tab.get());
    tab->GetController().LoadURL(site.GetURL(test.page));
    // Waits for the commit itself and not for the end of loading, since the tab may stop loading
    // once before the form is submitted or the refresh fires.
    EXPECT_TRUE(base::test::RunUntil([&] { return recorder.Committed(test.commit); },
                                     base::Seconds(30)))
        << ::testing::PrintToString(recorder.commits);
    EXPECT_TRUE(site.Saw(test.request)) << ::testing::PrintToString(site.Seen());
    // The page stays where it was: one document of the main frame, one
    // entry of the tab's history.
    EXPECT_EQ(tab->GetLastCommittedURL().PathForRequest(), test.page);
    // The page's own load is the one main-frame commit allowed; a form that replaced the page
    // would make it two.
    EXPECT_EQ(std::count_if(recorder.commits.begin(), recorder.commits.end(),
                            [](const std::string& commit) { return commit.starts_with("main "); }),
              1);
    // A sub-frame's load in place adds nothing to the tab's history.
    EXPECT_EQ(tab->GetController().GetEntryCount(), 1);
  }
}

// A page's WebSocket to a name the host-resolver rules map to the loopback
// interface reaches the server there, its Host header the name.
TEST_F(WebContentsTest, APagesWebSocketReachesANameTheResolverRulesMap) {
  network::test::LoopbackWebSocketServer websockets;
  ASSERT_TRUE(websockets.Start());
  // Set on the partition before the tab loads anything, so the rule is there when the page opens
  // its socket.
  context_.GetDefaultStoragePartition()->AddHostResolverRule("chat.test", "127.0.0.1");
  const std::string port = std::to_string(websockets.GetURL("/chat").EffectiveIntPort());
  // The page reports through its title. "open" takes both events in turn: onopen sets the flag and
  // closes the socket, and onclose then writes the title. A close without an open gives "refused".
  FramingSite site({{"/socket.html",
                     "<script>const socket = new WebSocket('ws://chat.test:" + port +
                         "/chat');let opened = false;"
                         "socket.onopen = () => { opened = true; socket.close(); };"
                         "socket.onclose = () => { document.title = opened ? 'open' : 'refused'; };"
                         "socket.onerror = () => { document.title = 'error'; };</script>"}});
  ASSERT_TRUE(site.Start());
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->GetController().LoadURL(site.GetURL("/socket.html"));
  ASSERT_TRUE(base::test::RunUntil(
      [&] {
        // Waits for one of the three words and not for just any title, because GetTitle() answers
        // with the visible URL while the page has none. The failures are included so that they end
        // the wait early.
        return tab->GetTitle() == u"open" || tab->GetTitle() == u"refused" ||
               tab->GetTitle() == u"error";
      },
      base::Seconds(30)));
  // The page closes its socket once open and the close ends the browser's
  // side of it, so the test leaves no connection behind.
  EXPECT_EQ(tab->GetTitle(), u"open");
  ASSERT_EQ(websockets.handshakes().size(), 1u);
  // The server has to see the name and port the page used, not the address the rule mapped the
  // name to.
  EXPECT_EQ(websockets.handshakes()[0].at("host"), "chat.test:" + port);
}

// Records the page menus the tab's window is asked to show.
class MenuRecordingDelegate : public WebContentsDelegate {
 public:
  bool HandleContextMenu(RenderFrameHost& render_frame_host,
                         const ContextMenuParams& params) override {
    // Copied, since the test compares the parameters after the frame's call has returned.
    // Answering true claims that a menu was shown.
    menus.push_back(params);
    return true;
  }
  std::vector<ContextMenuParams> menus;
};

TEST_F(WebContentsTest, ARenderersRightClickIsCheckedBeforeTheWindowHearsOfIt) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  MenuRecordingDelegate delegate;
  tab->SetDelegate(&delegate);
  RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  // Makes the smallest message a renderer would send for a click on plain text; each case then
  // changes the fields it is about.
  auto params = [](const std::string& selection) {
    auto p = mojom::UntrustworthyContextMenuParams::New();
    p->media_type = mojom::ContextMenuMediaType::kNone;
    p->selection_text = selection;
    return p;
  };
  // No document, nothing to click on.
  frame->ShowContextMenu(params("early"));
  EXPECT_TRUE(delegate.menus.empty());
  // Tells the frame directly that a document committed, so no page is loaded and the clicks below
  // come from the test alone.
  frame->DidCommitNavigation(GURL("https://site.test/page"));

  auto good = params("words");
  good->link_url = "https://site.test/a";
  good->link_text = "a";
  // The renderer's word on images it did not report, and on flags that do
  // not exist, is not taken.
  good->has_image_contents = true;
  // Sets 31 flag bits, of which the eight named in the check below are known. Just those eight may
  // remain.
  good->edit_flags = 0x7FFFFFFF;
  frame->ShowContextMenu(std::move(good));
  ASSERT_EQ(1u, delegate.menus.size());
  EXPECT_EQ(u"words", delegate.menus[0].selection_text);
  EXPECT_EQ(GURL("https://site.test/a"), delegate.menus[0].link_url);
  EXPECT_EQ(u"a", delegate.menus[0].link_text);
  EXPECT_FALSE(delegate.menus[0].has_image_contents);
  // Lists each known flag: a new one has to be added here, since the message claims that bit as
  // well.
  EXPECT_EQ(kCanUndo | kCanRedo | kCanCut | kCanCopy | kCanPaste | kCanDelete | kCanSelectAll |
                kCanEditRichly,
            delegate.menus[0].edit_flags);
  // The page's address is the browser's own.
  EXPECT_EQ(GURL("https://site.test/page"), delegate.menus[0].page_url);
  EXPECT_EQ(GURL("https://site.test/page"), delegate.menus[0].frame_url);

  // A link that does not parse is no link (nor is its text kept).
  auto bad_link = params("");
  // The menu is still shown, but with the link, its text and the source emptied: a bad URL costs
  // the field and not the whole message.
  bad_link->link_url = "http://[broken";
  bad_link->link_text = "t";
  bad_link->src_url = "::";
  frame->ShowContextMenu(std::move(bad_link));
  ASSERT_EQ(2u, delegate.menus.size());
  EXPECT_TRUE(delegate.menus[1].link_url.is_empty());
  EXPECT_TRUE(delegate.menus[1].link_text.empty());
  EXPECT_TRUE(delegate.menus[1].src_url.is_empty());

  // A page's click never hands on what the page could not ask for itself:
  // a local file to import, a script URL or the browser's own pages.
  for (const char* url : {"file:///home/user/.ssh/id_rsa", "javascript:alert(1)",
                          "redoze://settings/"}) {
    SCOPED_TRACE(url);
    auto unsafe = params("");
    unsafe->link_url = url;
    unsafe->link_text = "t";
    // Given as an image too, so that the same URL is tried both as a link and as a source.
    unsafe->media_type = mojom::ContextMenuMediaType::kImage;
    unsafe->src_url = url;
    const size_t before = delegate.menus.size();
    frame->ShowContextMenu(std::move(unsafe));
    ASSERT_EQ(before + 1, delegate.menus.size());
    EXPECT_TRUE(delegate.menus.back().link_url.is_empty());
    EXPECT_TRUE(delegate.menus.back().link_text.empty());
    EXPECT_TRUE(delegate.menus.back().src_url.is_empty());
    // Takes the menu off again, so that the checks after the loop can go on counting from two.
    delegate.menus.pop_back();
  }

  // Text that is not UTF-8 is refused whole.
  frame->ShowContextMenu(params("bad \xFF text"));
  // "\xC3" starts a two-byte character that never ends. Unlike a bad URL, bad text in either field
  // drops the message, so the count stays at two.
  auto bad_link_text = params("");
  bad_link_text->link_text = "\xC3";
  frame->ShowContextMenu(std::move(bad_link_text));
  EXPECT_EQ(2u, delegate.menus.size());

  // A long selection is cut, never between the halves of a character.
  const size_t max = ContextMenuParams::kMaxSelectionTextLength;
  // Lengths count UTF-16 units, of which the four-byte character takes two. With max + 100
  // letters, max remain. With max - 1 letters the character would end at max + 1, so it is dropped
  // whole and max - 1 remain. With max - 2 letters it ends exactly at max and is kept.
  frame->ShowContextMenu(params(std::string(max + 100, 'a')));
  frame->ShowContextMenu(params(std::string(max - 1, 'a') + "\xF0\x9F\x98\x80"));
  frame->ShowContextMenu(params(std::string(max - 2, 'a') + "\xF0\x9F\x98\x80"));
  ASSERT_EQ(5u, delegate.menus.size());
  EXPECT_EQ(std::u16string(max, u'a'), delegate.menus[2].selection_text);
  EXPECT_EQ(std::u16string(max - 1, u'a'), delegate.menus[3].selection_text);
  EXPECT_EQ(max, delegate.menus[4].selection_text.size());

  // Without a window no one shows a menu.
  tab->SetDelegate(nullptr);
  // Asks the tab directly, with parameters already accepted once, so the missing delegate is the
  // only reason left for the refusal.
  EXPECT_FALSE(tab->ShowContextMenu(*frame, delegate.menus[0]));
}

// Keeps each navigation from the network: only its start is looked at.
class StopAtStartThrottle : public NavigationThrottle {
 public:
  using NavigationThrottle::NavigationThrottle;
  // Ends the navigation before any request and without an error page, so the frame keeps its
  // document for the next claim.
  ThrottleCheckResult WillStartRequest() override { return CANCEL_AND_IGNORE; }
  const char* GetNameForLogging() override { return "StopAtStartThrottle"; }
};

// Notes what the browser believed of the user's act at each gate.
class GestureRecordingClient : public ContentBrowserClient {
 public:
  // Notes the claim and refuses the window, so no new tab is made that the test would have to look
  // after.
  bool CanCreateWindow(RenderFrameHost* opener, const NewWindowRequest& request,
                       bool* no_javascript_access) override {
    window_gestures.push_back(request.user_gesture);
    return false;
  }
  std::vector<std::unique_ptr<NavigationThrottle>> CreateThrottlesForNavigation(
      NavigationHandle* handle) override {
    // Read when the throttles are made, which is the start of the navigation, so cancelling it
    // right afterwards loses nothing the test needs.
    navigation_gestures.push_back(handle->HasUserGesture());
    std::vector<std::unique_ptr<NavigationThrottle>> throttles;
    throttles.push_back(std::make_unique<StopAtStartThrottle>(handle));
    return throttles;
  }

  std::vector<bool> window_gestures;
  std::vector<bool> navigation_gestures;
};

// A tab without a renderer: the test speaks for its renderer, as a
// compromised one could, by sending the frame's messages itself.
class UserActivationTest : public testing::Test {
 protected:
  UserActivationTest() {
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&client_);
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    // Gives the frame a document without loading one: input that arrives before a commit does not
    // count, and the messages need a document to come from.
    frame()->DidCommitNavigation(GURL("http://127.0.0.1/page"));
  }
  ~UserActivationTest() override {
    // The tab is a member and would otherwise outlive this body, in which the clients are taken
    // away; it has to go while they are still installed.
    tab_.reset();
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  // Looked up at each call, because the tests replace `tab_` and a kept pointer would belong to
  // the old one.
  RenderFrameHost* frame() { return tab_->GetPrimaryMainFrame(); }

  // The renderer asks for a window, claiming the user's act or not; what
  // the browser's gate believed.
  bool WindowGesture(bool claimed) {
    auto params = mojom::CreateNewWindowParams::New();
    params->target_url = "http://127.0.0.1/opened";
    params->user_gesture = claimed;
    const size_t before = client_.window_gestures.size();
    // The client is asked before this call returns, so the count can be compared at once. The
    // reply is of no interest and goes nowhere.
    frame()->CreateNewWindow(std::move(params), base::DoNothing());
    EXPECT_EQ(client_.window_gestures.size(), before + 1);
    // Answers false when the client was not asked, so that back() is neither called on an empty
    // list nor mistaken for a new answer.
    return client_.window_gestures.size() > before && client_.window_gestures.back();
  }
  // The same for the renderer's navigation of its frame.
  bool NavigationGesture(bool claimed) {
    const size_t before = client_.navigation_gestures.size();
    frame()->BeginNavigation("http://127.0.0.1/next", false, claimed);
    // The navigation reaches the client in a later task. Running what is ready does not move the
    // mock clock, so the user's act does not age here.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(client_.navigation_gestures.size(), before + 1);
    return client_.navigation_gestures.size() > before && client_.navigation_gestures.back();
  }

  // The mock clock stands still until a test moves it, which makes the seconds around the act's
  // end exact and costs no waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ContentClient content_client_;
  GestureRecordingClient client_;
  TestBrowserContext context_;
  std::unique_ptr<WebContents> tab_;
};

TEST_F(UserActivationTest, ARenderersClaimOfTheUsersActCountsOnlyAfterInputTheBrowserDelivered) {
  using MouseType = WebMouseEvent::Type;
  using KeyType = NativeWebKeyboardEvent::Type;
  constexpr int kLetterA = 65;
  constexpr int kEscape = 27;
  // A left button each time, so only the type of event differs between the cases.
  auto mouse = [](MouseType type) {
    WebMouseEvent event;
    event.type = type;
    event.button = WebMouseEvent::Button::kLeft;
    return event;
  };
  auto key = [](KeyType type, int code, bool is_browser_shortcut) {
    NativeWebKeyboardEvent event;
    event.type = type;
    event.windows_key_code = code;
    event.is_browser_shortcut = is_browser_shortcut;
    return event;
  };
  // The two requests for which a renderer may claim the user's act. Each case runs against both,
  // as both have to judge it alike.
  enum class Consumer { kNewWindow, kNavigation };
  // The defaults describe a claim that is refused: no input, no wait, the same document, claimed
  // but not believed. Each row names only what departs from that.
  struct Case {
    const char* name;
    // What the browser delivers first (nothing when neither is set).
    std::optional<WebMouseEvent> mouse;
    std::optional<NativeWebKeyboardEvent> key;
    // A callback of the browser's keeps the event from the page.
    bool swallowed = false;
    base::TimeDelta wait;
    bool recommit = false;
    bool claimed = true;
    bool believed = false;
  };
  // Exactly three rows are believed, and the others each spoil one condition: no claim, no
  // suitable input, an event the page never got, a new document or too much time. The clock rows
  // close in on the limit: at 4.9 seconds the act still counts, at 5 seconds it no longer does.
  const Case kCases[] = {
      {.name = "a claim with no input"},
      {.name = "a click", .mouse = mouse(MouseType::kMouseDown), .believed = true},
      {.name = "a click, no claim (the page's own timer)",
       .mouse = mouse(MouseType::kMouseDown),
       .claimed = false},
      {.name = "a click just before the act runs out",
       .mouse = mouse(MouseType::kMouseDown),
       .wait = base::Milliseconds(4900),
       .believed = true},
      {.name = "a click that ran out",
       .mouse = mouse(MouseType::kMouseDown),
       .wait = base::Seconds(5)},
      {.name = "a click on the document that went",
       .mouse = mouse(MouseType::kMouseDown),
       .recommit = true},
      {.name = "a move of the mouse", .mouse = mouse(MouseType::kMouseMove)},
      {.name = "a release of the button", .mouse = mouse(MouseType::kMouseUp)},
      {.name = "a click the browser kept from the page",
       .mouse = mouse(MouseType::kMouseDown),
       .swallowed = true},
      {.name = "a key pressed", .key = key(KeyType::kRawKeyDown, kLetterA, false), .believed = true},
      {.name = "Escape", .key = key(KeyType::kRawKeyDown, kEscape, false)},
      {.name = "a key released", .key = key(KeyType::kKeyUp, kLetterA, false)},
      {.name = "a browser shortcut", .key = key(KeyType::kRawKeyDown, kLetterA, true)},
      {.name = "a key the browser kept from the page",
       .key = key(KeyType::kRawKeyDown, kLetterA, false),
       .swallowed = true},
  };
  for (const Consumer consumer : {Consumer::kNewWindow, Consumer::kNavigation}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(consumer == Consumer::kNewWindow ? "window: " : "navigation: ") +
                   c.name);
      // Each case on a tab of its own.
      tab_ = WebContents::Create(WebContents::CreateParams(&context_));
      frame()->DidCommitNavigation(GURL("http://127.0.0.1/page"));
      RenderWidgetHost* widget = frame()->GetRenderWidgetHost();
      if (c.swallowed) {
        // A callback that answers true keeps the event from the page. Both kinds are added for
        // either kind of row, and they go with the tab that the next case replaces.
        widget->AddMouseEventCallback(base::BindRepeating([](const WebMouseEvent&) { return true; }));
        widget->AddKeyPressEventCallback(
            base::BindRepeating([](const NativeWebKeyboardEvent&) { return true; }));
      }
      if (c.mouse) {
        // The forwarding call says whether the event went on to the page, which proves that the
        // case set up what its name says.
        EXPECT_EQ(widget->ForwardMouseEvent(*c.mouse), !c.swallowed);
      }
      if (c.key) {
        EXPECT_EQ(widget->ForwardKeyboardEvent(*c.key), !c.swallowed);
      }
      // Zero for most rows. The time passes after the input and before the claim, which is the
      // span the limit applies to.
      task_environment_.FastForwardBy(c.wait);
      // The commit comes after the input, so the act belonged to a document that is no longer
      // there.
      if (c.recommit) {
        frame()->DidCommitNavigation(GURL("http://127.0.0.1/other"));
      }
      // Asked once for each tab, since a window that is believed uses the act up and a second
      // question would get another answer.
      EXPECT_EQ(consumer == Consumer::kNewWindow ? WindowGesture(c.claimed)
                                                 : NavigationGesture(c.claimed),
                c.believed);
    }
  }
}

TEST_F(UserActivationTest, OneClickOpensOneWindowAndNavigationsOnlyReadIt) {
  WebMouseEvent click;
  click.type = WebMouseEvent::Type::kMouseDown;
  click.button = WebMouseEvent::Button::kLeft;

  // A window uses the act up: the next claim is the renderer's word alone.
  frame()->GetRenderWidgetHost()->ForwardMouseEvent(click);
  EXPECT_TRUE(frame()->HasTransientUserActivation());
  EXPECT_TRUE(WindowGesture(true));
  // The client refused the window and the act is gone all the same: it is the believed claim that
  // uses it up, not a window that opens.
  EXPECT_FALSE(frame()->HasTransientUserActivation());
  EXPECT_FALSE(WindowGesture(true));
  EXPECT_FALSE(NavigationGesture(true));

  // A navigation leaves it for what follows, until it runs out.
  frame()->GetRenderWidgetHost()->ForwardMouseEvent(click);
  EXPECT_TRUE(NavigationGesture(true));
  // Asked twice on purpose, because one believed navigation could not show that the act was left
  // in place.
  EXPECT_TRUE(NavigationGesture(true));
  // Waits exactly as long as an act lasts, to show that the end itself is already too late.
  task_environment_.FastForwardBy(RenderFrameHost::kTransientActivationDuration);
  EXPECT_FALSE(NavigationGesture(true));
  EXPECT_FALSE(WindowGesture(true));

  // A claim refused leaves a later act of the user whole.
  frame()->GetRenderWidgetHost()->ForwardMouseEvent(click);
  // A request without a claim is not credited with the act and does not use it up, so the claim on
  // the next line still finds it.
  EXPECT_FALSE(WindowGesture(false));
  EXPECT_TRUE(WindowGesture(true));

  // Input before any document acts on nothing.
  tab_ = WebContents::Create(WebContents::CreateParams(&context_));
  // The click comes before the commit here. The document that follows must not inherit it.
  frame()->GetRenderWidgetHost()->ForwardMouseEvent(click);
  frame()->DidCommitNavigation(GURL("http://127.0.0.1/page"));
  EXPECT_FALSE(WindowGesture(true));
}

// A renderer's outline message is outside input: only well-formed lines of
// known kinds, within the bounds, become the blocks the web view draws.
TEST(WebContentsPageOutlineTest, OnlyAWellFormedBoundedOutlineIsTaken) {
  using Block = WebContents::PageOutlineBlock;
  const std::string many_lines = [] {
    std::string lines;
    // Runs up to and including the limit, which makes 65 lines where 64 are allowed. At four bytes
    // a line that is 260 bytes, far below the limit on size, so it is the number of blocks that
    // gets the message refused.
    for (size_t i = 0; i <= WebContents::kMaxPageOutlineBlocks; ++i) lines += "p x\n";
    return lines;
  }();
  // Unset `blocks` means the message is refused, while an empty list is a valid outline with
  // nothing in it. "check " and "checked " keep the space after their kind although no text
  // follows. The row that is too long has 2 + 32768 + 1 = 32771 bytes against 32768 allowed, in a
  // single well-formed line.
  const struct {
    const char* name;
    std::string message;
    std::optional<std::vector<Block>> blocks;
  } kCases[] = {
      {"empty", "", std::vector<Block>{}},
      {"each kind",
       "h2 Title\np Some text\nli An item\nbutton Send\ncheck \nchecked \nfield 1.5\n",
       std::vector<Block>{{Block::Kind::kHeading, 2, u"Title"},
                          {Block::Kind::kText, 0, u"Some text"},
                          {Block::Kind::kListItem, 0, u"An item"},
                          {Block::Kind::kButton, 0, u"Send"},
                          {Block::Kind::kCheck, 0, u""},
                          {Block::Kind::kChecked, 0, u""},
                          {Block::Kind::kField, 0, u"1.5"}}},
      {"text in UTF-8", "p caf\xC3\xA9\n", std::vector<Block>{{Block::Kind::kText, 0, u"caf\u00e9"}}},
      {"an unknown kind", "h7 x\n", std::nullopt},
      {"a line without its kind's space", "p\n", std::nullopt},
      {"a last line without its end", "p x", std::nullopt},
      {"not UTF-8", "p \xFF\n", std::nullopt},
      {"one block too many", many_lines, std::nullopt},
      {"too long", "p " + std::string(WebContents::kMaxPageOutlineBytes, 'a') + "\n", std::nullopt},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Compares the optionals whole, so a refusal and an empty outline are not taken for each
    // other, and one bad line has to cost the entire message.
    EXPECT_EQ(test.blocks, WebContents::PageOutlineFrom(test.message));
  }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// The tab's visibility reaches its document: a tab made in the background
// starts hidden, and each change between shown and not (occluded counts as
// not) fires visibilitychange at the document, once. The
// document's lastModified is the response's Last-Modified in local time.
TEST_F(WebContentsTest, ADocumentFollowsItsTabsVisibilityAndKnowsItsLastModified) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->GetController().LoadURL(server_.GetURL("site.test", "/visibility.html"));
  base::Time modified;
  // The same text the server sends for this page. The expected string is worked out from it and
  // not written down, because the page shows local time and the result depends on the machine's
  // time zone.
  ASSERT_TRUE(base::Time::FromString("Wed, 21 Oct 2015 07:28:09 GMT", &modified));
  base::Time::Exploded local;
  modified.LocalExplode(&local);
  const std::string start = base::StringPrintf("hidden true %02d/%02d/%04d %02d:%02d:%02d",
                                               local.month, local.day_of_month, local.year,
                                               local.hour, local.minute, local.second);
  const auto title = [&] { return base::UTF16ToUTF8(tab->GetTitle()); };
  // Waits for the first entry before the tab is shown. Shown earlier, the document might start as
  // visible and the log would begin differently.
  ASSERT_TRUE(base::test::RunUntil([&] { return title() == start; }, base::Seconds(30)))
      << title();
  tab->WasShown();
  // Repeats the call without a change: a second event would put another "visible false" in the
  // title.
  tab->WasShown();
  ASSERT_TRUE(base::test::RunUntil([&] { return title() == start + ",visible false"; },
                                   base::Seconds(30)))
      << title();
  // Two changes for the tab but one for the document, to which occluded is hidden already, so a
  // single "hidden true" may follow.
  tab->WasOccluded();
  tab->WasHidden();
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return title() == start + ",visible false,hidden true"; }, base::Seconds(30)))
      << title();
  // Also settles the step before: a late second "hidden true" would stand in front of this entry
  // and the title would not match.
  tab->WasShown();
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return title() == start + ",visible false,hidden true,visible false"; },
      base::Seconds(30)))
      << title();
}

}  // namespace
}  // namespace content
