// Internal pages in a real tab: served from their host's data source through
// the tab's loader factories, with the controller the installed factory
// makes and the page handlers it offers to the page's main frame.
#include "content/public/browser/web_ui.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/bind.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "net/http/http_status_code.h"
#include "url/origin.h"
#include "content/browser/renderer_host/frame_loader.h"
#include "content/common/frame_storage.mojom.h"
#include "content/public/common/resource_type.h"
#include "content/public/common/web_ui_bridge_names.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "content/public/test/test_browser_context.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/browser/web_ui_data_source.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

#include "renderer/frame/render_thread.h"
namespace content {
namespace {

// Loads internal pages in a tab with in-process renderers and checks what the page gets and what
// it is refused. A navigation makes the registered factory pick a case by host, set up that host's
// data source and return a controller that offers one interface. The load observer, attached to
// the same tab, records the error of each navigation and resource load and ends the wait when
// loading stops. Tests then compare those records with two counters in the factory: controllers
// alive and pipes received. The factory has to be registered, and its page text filled in where a
// test needs it, before the load starts.
constexpr char kHandlerName[] = "test.mojom.PageHandler";

// "test-page" has a controller that serves a page loading its strings and
// offers one handler; "bare" has a controller but serves only "page.html";
// other hosts get none.
class TestController : public WebUIController {
 public:
  // The live counter goes up here and down in the destructor, so it gives the number of
  // controllers that exist now, not how many were ever made.
  TestController(WebUI* web_ui, int* live, int* binds) : WebUIController(web_ui), live_(live) {
    ++*live_;
    // The counter pointer is bound now and the pipe is supplied with each request. The handler
    // takes the pipe by value and lets it close on return, so the count shows that a request
    // reached the controller, not that a connection stays open.
    web_ui->interfaces().AddInterface(
        kHandlerName, base::BindRepeating([](int* binds, mojo::ScopedMessagePipeHandle pipe) {
          if (pipe.is_valid()) ++*binds;
        }, binds));
  }
  ~TestController() override { --*live_; }

 private:
  // Points into the factory, which therefore has to outlive every controller it made.
  int* const live_;
};

// Chooses page content by host and owns the counters its controllers update. Returning null means
// the host has no internal page here, which is how the tests get an address with no controller.
class TestFactory : public WebUIControllerFactory {
 public:
  std::unique_ptr<WebUIController> CreateWebUIControllerForURL(WebUI* web_ui,
                                                               const GURL& url) override {
    // Sources are registered with the browser context rather than the controller, so tests can
    // look one up by context and name.
    BrowserContext* context = web_ui->GetWebContents()->GetBrowserContext();
    if (url.host() == "test-page") {
      WebUIDataSource* source = WebUIDataSource::CreateAndAdd(context, "test-page");
      source->AddString("greeting", std::string("hello"));
      source->AddBoolean("flag", true);
      source->AddInteger("count", 3);
      // Sets the same key a second time on purpose: the later value has to win, so the page's data
      // must hold "hello again".
      source->AddString("greeting", std::string("hello again"));
      // No resource is added for either path. strings.js is produced by the source from the values
      // above, while missing.png is answered with this default content, so both loads are expected
      // to succeed.
      source->SetDefaultContent("<script src=\"strings.js\"></script><img src=\"missing.png\">");
    } else if (url.host() == "policy-page") {
      // The page may load from `allowed` only; what it loads is `page`.
      using Directive = WebUIDataSource::CSPDirectiveName;
      WebUIDataSource* source = WebUIDataSource::CreateAndAdd(context, "policy-page");
      // 'unsafe-inline' is needed because the test page calls fetch from an inline script. The
      // origin is pasted in as text, so `allowed` must already be set when the navigation asks for
      // a controller.
      source->OverrideContentSecurityPolicy(
          Directive::kScriptSrc, "script-src 'self' 'unsafe-inline' " + allowed + ";");
      source->OverrideContentSecurityPolicy(Directive::kImgSrc, "img-src 'self' " + allowed + ";");
      source->OverrideContentSecurityPolicy(Directive::kConnectSrc,
                                            "connect-src 'self' " + allowed + ";");
      source->SetDefaultContent(page);
    } else if (url.host() == "host-page" || url.host() == "other-page") {
      // Each embeds the untrusted page; only "host-page" may hold it.
      WebUIDataSource* source = WebUIDataSource::CreateAndAdd(context, url.host());
      source->SetDefaultContent("<iframe src=\"redoze-untrusted://frame-page/\"></iframe>");
      WebUIDataSource* untrusted =
          WebUIDataSource::CreateAndAdd(context, "redoze-untrusted://frame-page/");
      // The ancestor is host-page whichever of the two hosts is being loaded. Under other-page the
      // frame therefore has a source and content, and the ancestor rule is what refuses it.
      untrusted->AddFrameAncestor(GURL("redoze://host-page/"));
      untrusted->SetDefaultContent("<script src=\"frame.js\"></script>");
      untrusted->AddResourceContent("frame.js", "document.title = 'framed';");
    } else if (url.host() == "bare") {
      // No default content is set, so any path other than page.html, the root included, ends as
      // not found.
      WebUIDataSource::CreateAndAdd(context, "bare")->AddResourceContent("page.html", "<p>");
    } else {
      return nullptr;
    }
    return std::make_unique<TestController>(web_ui, &live, &binds);
  }

  // Number of controllers alive now; back to 0 once the tab has dropped its internal page.
  int live = 0;
  // Running total of valid pipes received by all controllers of this factory. It is not reset
  // between loads, so a later check of the same number means no further pipe arrived.
  int binds = 0;
  // Origin that policy-page may load from, and below it the page's HTML. Both are read while the
  // controller is created, so changing them after a load has no effect on that page.
  std::string allowed;
  std::string page;
};

// Records what the tab reports and turns a navigation into a blocking call. The records build up
// over several loads, so a test that reuses an address has to clear the old entry first.
class LoadObserver : public WebContentsObserver {
 public:
  explicit LoadObserver(WebContents* web_contents) : WebContentsObserver(web_contents) {}
  void ResourceLoadComplete(RenderFrameHost* frame, const ResourceLoadInfo& info) override {
    // Keyed by the address first asked for, not the one a redirect led to. A load of /hop?to=X is
    // found under the /hop address, with the error of the whole chain. A repeated load replaces
    // the earlier entry.
    loads[info.original_url] = info;
  }
  void DidFinishNavigation(NavigationHandle* handle) override {
    // Main-frame results are kept apart from those of embedded frames, so a refused iframe does
    // not overwrite the result of the page that holds it.
    if (handle->IsInPrimaryMainFrame()) {
      navigation_error = handle->GetNetErrorCode();
    } else {
      frame_navigations[handle->GetURL()] = handle->GetNetErrorCode();
    }
  }
  // Uses the loop made by Load, so navigations have to be started through that method.
  void DidStopLoading() override { run_loop->Quit(); }
  void OnVisibilityChanged(Visibility visibility) override { visibilities.push_back(visibility); }

  // Makes a new loop each time because a RunLoop can be run only once. It is made before LoadURL
  // so that a stop reported early still finds it; a Quit before Run makes Run return at once.
  void Load(const GURL& url) {
    run_loop = std::make_unique<base::RunLoop>();
    web_contents()->GetController().LoadURL(url);
    run_loop->Run();
  }

  std::map<GURL, ResourceLoadInfo> loads;
  // Error of the last finished main-frame navigation, net::OK included; empty until the first one
  // finishes.
  std::optional<int> navigation_error;
  std::map<GURL, int> frame_navigations;
  std::vector<Visibility> visibilities;
  std::unique_ptr<base::RunLoop> run_loop;
};

// Sets up one tab with its observer, and a local server for ordinary web pages. Members are
// destroyed in reverse order, so the task environment goes last and the factory outlives the tab.
class WebUITest : public testing::Test {
 protected:
  WebUITest() {
    WebUIControllerFactory::RegisterFactory(&factory_);
    server_.RegisterRequestHandler(
        net::test_server::EmbeddedTestServer::RespondWithHtml("<p>web page</p>"));
    EXPECT_TRUE(server_.Start());
    // Lets tests use a named web origin, distinct from the internal ones, while the request still
    // goes to the local server.
    context_.GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    observer_ = std::make_unique<LoadObserver>(tab_.get());
  }
  ~WebUITest() override {
    // The observer goes before the tab it watches. The tab goes before the factory is
    // unregistered, since destroying its controller still writes to the factory's counter.
    observer_.reset();
    tab_.reset();
    WebUIControllerFactory::RegisterFactory(nullptr);
  }

  // Binds the page handler from the tab's main frame, as its page would.
  void BindHandlerFromPage() {
    mojo::MessagePipe pipe;
    // One end is handed over and the other closes when this method returns. Callers read the bind
    // count straight afterwards without running a loop, so they rely on the request being handled
    // within this call.
    tab_->GetPrimaryMainFrame()->GetInterface(kHandlerName, std::move(pipe.handle0));
  }

  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  TestFactory factory_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
  std::unique_ptr<LoadObserver> observer_;
};

TEST_F(WebUITest, AnInternalPageIsServedFromItsDataSourceWithItsControllerAndHandler) {
  observer_->Load(GURL("redoze://test-page/"));
  EXPECT_EQ(net::OK, observer_->navigation_error);
  ASSERT_TRUE(tab_->GetWebUI());
  EXPECT_EQ(1, factory_.live);

  ASSERT_TRUE(observer_->loads.count(GURL("redoze://test-page/strings.js")));
  EXPECT_EQ(net::OK, observer_->loads[GURL("redoze://test-page/strings.js")].net_error);
  EXPECT_EQ("text/javascript", WebUIDataSource::GetMimeType("strings.js"));
  // The default resource answers every path not in the map.
  ASSERT_TRUE(observer_->loads.count(GURL("redoze://test-page/missing.png")));
  EXPECT_EQ(net::OK, observer_->loads[GURL("redoze://test-page/missing.png")].net_error);

  WebUIDataSource* source = WebUIDataSource::Find(&context_, "test-page");
  ASSERT_TRUE(source);
  const base::Value::Dict data = source->GetLoadTimeData();
  EXPECT_EQ("hello again", *data.FindString("greeting"));
  EXPECT_EQ(true, data.FindBool("flag"));
  EXPECT_EQ(3, data.FindInt("count"));
  // A missing resource becomes an empty string, so the searches below fail as ordinary
  // expectations instead of reading an empty optional.
  const std::string script = source->GetResource("strings.js").value_or("");
  EXPECT_NE(std::string::npos, script.find("var loadTimeData"));
  EXPECT_NE(std::string::npos, script.find("\"flag\":true"));

  BindHandlerFromPage();
  EXPECT_EQ(1, factory_.binds);
}

// The page script's bridge asks with a prefixed name: only what the
// page's controller offers is bound, never the frame's other interfaces,
// and nothing for a document that is not the internal page.
TEST_F(WebUITest, TheScriptBridgeReachesOnlyTheControllersInterfaces) {
  observer_->Load(GURL("redoze://test-page/"));
  ASSERT_TRUE(tab_->GetWebUI());
  const std::string prefix = kWebUIBridgeInterfacePrefix;
  {
    mojo::MessagePipe pipe;
    tab_->GetPrimaryMainFrame()->GetInterface(prefix + kHandlerName, std::move(pipe.handle0));
  }
  EXPECT_EQ(1, factory_.binds);
  // The frame's broker serves this name to a plain request, not to the
  // bridge: the bridge's pipe is closed.
  bool plain_closed = false;
  bool bridge_closed = false;
  // Two requests for the same interface differ only in the prefix. The plain one staying open
  // shows that the frame does serve the interface, so the closing of the other is due to the
  // bridge and not to an unknown name.
  mojo::Remote<mojom::FrameStorage> plain;
  tab_->GetPrimaryMainFrame()->GetInterface(mojom::FrameStorage::Name_,
                                            plain.BindNewPipeAndPassReceiver().PassPipe());
  plain.set_disconnect_handler(base::BindLambdaForTesting([&] { plain_closed = true; }));
  mojo::Remote<mojom::FrameStorage> bridged;
  tab_->GetPrimaryMainFrame()->GetInterface(prefix + mojom::FrameStorage::Name_,
                                            bridged.BindNewPipeAndPassReceiver().PassPipe());
  bridged.set_disconnect_handler(base::BindLambdaForTesting([&] { bridge_closed = true; }));
  // A closed pipe is reported through a posted task, so both flags mean something only after the
  // pending tasks have run.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(plain_closed);
  EXPECT_TRUE(bridge_closed);

  observer_->Load(server_.GetURL("site.test", "/"));
  {
    mojo::MessagePipe pipe;
    tab_->GetPrimaryMainFrame()->GetInterface(prefix + kHandlerName, std::move(pipe.handle0));
  }
  // Still 1 from the first request: the prefixed request made from the web page added nothing.
  EXPECT_EQ(1, factory_.binds);
}

TEST_F(WebUITest, WhatNoSourceHasIsNotFoundAndOtherDocumentsDropTheController) {
  struct Case {
    const char* url;
    int error;
    bool has_web_ui;
  };
  // The cases share one tab and depend on their order. The first three fail with no internal page
  // present, the fourth commits one, and the fifth repeats the third's address to show that the
  // outcome now differs only in what is kept.
  const Case cases[] = {
      {"redoze://no-such-host/", net::ERR_FILE_NOT_FOUND, false},
      {"redoze://bare/", net::ERR_FILE_NOT_FOUND, false},
      {"redoze://bare/other.js", net::ERR_FILE_NOT_FOUND, false},
      {"redoze://bare/page.html", net::OK, true},
      // The page stays, and its controller with it, when a navigation fails.
      {"redoze://bare/other.js", net::ERR_FILE_NOT_FOUND, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    observer_->Load(GURL(c.url));
    EXPECT_EQ(c.error, observer_->navigation_error);
    EXPECT_EQ(c.has_web_ui, tab_->GetWebUI() != nullptr);
    // Checks the exact count and not just presence: 2 would mean that a failed navigation had left
    // a second controller behind.
    EXPECT_EQ(c.has_web_ui ? 1 : 0, factory_.live);
  }
  // Another document drops the controller; a page that is not internal
  // gets no handler.
  observer_->Load(server_.GetURL("site.test", "/"));
  EXPECT_EQ(net::OK, observer_->navigation_error);
  EXPECT_FALSE(tab_->GetWebUI());
  EXPECT_EQ(0, factory_.live);
  BindHandlerFromPage();
  EXPECT_EQ(0, factory_.binds);
}

TEST_F(WebUITest, OnlyTheInternalPageItselfReadsItsResources) {
  observer_->Load(GURL("redoze://test-page/"));
  // Builds the loader factory for the page's own frame and origin. Every case below goes through
  // it, so the initiator named in the request is the one thing that varies.
  scoped_refptr<network::SharedURLLoaderFactory> factory = CreateFrameURLLoaderFactory(
      tab_->GetPrimaryMainFrame(), ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource,
      url::Origin::Create(GURL("redoze://test-page/")), std::nullopt);
  struct Case {
    const char* initiator;
    int error;
  };
  const Case cases[] = {
      {"redoze://test-page/", net::OK},
      {"redoze://other-page/", net::ERR_ACCESS_DENIED},
      {"http://site.test/", net::ERR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initiator);
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = GURL("redoze://test-page/strings.js");
    request->resource_type = static_cast<int>(ResourceType::kScript);
    request->request_initiator = url::Origin::Create(GURL(c.initiator));
    std::unique_ptr<network::SimpleURLLoader> loader =
        network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::RunLoop loop;
    std::optional<std::string> body;
    // The callback writes to locals by reference, which holds because loop.Run() below does not
    // return until the callback has quit it. The body is capped at 1 << 20, or 1,048,576 bytes.
    loader->DownloadToString(factory.get(), base::BindLambdaForTesting([&](std::optional<std::string> b) {
      body = std::move(b);
      loop.Quit();
    }), 1 << 20);
    loop.Run();
    EXPECT_EQ(c.error, loader->NetError());
    // Compares two booleans, so it checks both ways: an allowed request must deliver the strings,
    // and a denied one must not deliver them along with its error.
    EXPECT_EQ(c.error == net::OK, body && body->find("\"greeting\"") != std::string::npos);
  }
}

// Five calls give three notices. The first WasHidden matches the starting state and the second
// WasShown repeats the first, so neither is reported.
TEST_F(WebUITest, VisibilityStartsHiddenAndObserversHearOnlyChanges) {
  EXPECT_EQ(Visibility::kHidden, tab_->GetVisibility());
  tab_->WasHidden();
  tab_->WasShown();
  tab_->WasShown();
  tab_->WasOccluded();
  tab_->WasHidden();
  EXPECT_EQ((std::vector<Visibility>{Visibility::kVisible, Visibility::kOccluded,
                                     Visibility::kHidden}),
            observer_->visibilities);
}

// An internal page's policy holds on every hop: a load from an allowed
// origin that redirects elsewhere is refused before the next hop leaves
// (images, favicons, scripts and connections), while a redirect within
// what the policy allows is followed.
TEST_F(WebUITest, AnInternalPagesPolicyIsCheckedAgainOnEachRedirect) {
  // The server runs its handlers on its own thread while the test reads the count on this one,
  // hence the atomic; the set of served paths below has a mutex for the same reason.
  std::atomic<int> outside_hits{0};
  net::test_server::EmbeddedTestServer outside;
  outside.RegisterRequestHandler(base::BindRepeating(
      [](std::atomic<int>* hits, const net::test_server::HttpRequest&)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        ++*hits;
        return std::make_unique<net::test_server::BasicHttpResponse>();
      },
      &outside_hits));
  ASSERT_TRUE(outside.Start());
  std::mutex lock;
  std::set<std::string> served;
  net::test_server::EmbeddedTestServer allowed;
  allowed.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::set<std::string>* served, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        const std::string& path = request.relative_url;
        if (path.starts_with("/hop?to=")) {
          response->set_code(net::HTTP_FOUND);
          response->AddCustomHeader("Location", path.substr(8));
          return response;
        }
        std::lock_guard<std::mutex> hold(*lock);
        served->insert(path);
        response->set_content_type(path.ends_with(".js") ? "text/javascript" : "image/png");
        return response;
      },
      &lock, &served));
  ASSERT_TRUE(allowed.Start());
  // Has to come before the load, because the factory copies this origin into the page's policy
  // when it creates the controller.
  factory_.allowed = url::Origin::Create(allowed.base_url()).Serialize();
  // Builds an address on the allowed server that redirects to the target. The first hop satisfies
  // the policy in every case, so a refusal can come only from checking the second.
  auto via = [&](const GURL& target) { return allowed.GetURL("/hop?to=" + target.spec()); };
  const GURL away_image = via(outside.GetURL("/image.png"));
  const GURL away_script = via(outside.GetURL("/script.js"));
  const GURL away_fetch = via(outside.GetURL("/fetched"));
  const GURL home_image = via(allowed.GetURL("/kept.png"));
  const GURL home_fetch = via(allowed.GetURL("/kept-fetch.js"));
  // The favicon points straight at the outside server, with no hop, so it tests the check on the
  // first request. The images, script and fetches all start on the allowed server and tell the two
  // redirect outcomes apart.
  factory_.page = "<link rel=\"icon\" href=\"" + outside.GetURL("/favicon.ico").spec() + "\">" +
                  "<img src=\"" + away_image.spec() + "\"><img src=\"" + home_image.spec() +
                  "\"><script src=\"" + away_script.spec() + "\"></script><script>fetch('" +
                  away_fetch.spec() + "'); fetch('" + home_fetch.spec() + "');</script>";
  observer_->Load(GURL("redoze://policy-page/"));
  ASSERT_TRUE(tab_->GetWebUI());
  // The fetches may end after the load stops.
  ASSERT_TRUE(base::test::RunUntil([&] {
    return observer_->loads.count(away_fetch) && observer_->loads.count(home_fetch);
  }));
  // Looked up by the /hop address, since loads are recorded under the address first requested.
  for (const GURL& refused : {away_image, away_script, away_fetch}) {
    ASSERT_TRUE(observer_->loads.count(refused)) << refused;
    EXPECT_EQ(net::ERR_BLOCKED_BY_CSP, observer_->loads[refused].net_error) << refused;
  }
  for (const GURL& kept : {home_image, home_fetch}) {
    EXPECT_EQ(net::OK, observer_->loads[kept].net_error) << kept;
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    // Compares the whole set, so an unexpected path fails the test as surely as a missing one. The
    // lock is needed because the server is still running.
    EXPECT_EQ((std::set<std::string>{"/kept.png", "/kept-fetch.js"}), served);
  }
  // Neither a hop nor the favicon (refused in the page) reached the other
  // server.
  EXPECT_EQ(0, outside_hits.load());
  // Stops both servers while the counter, mutex and set their handlers point to are still in
  // scope.
  allowed.ShutdownAndWaitUntilComplete();
  outside.ShutdownAndWaitUntilComplete();
}

// An untrusted page shows only in a frame of a document its source names:
// there it loads with its own resources; under any other document, and at
// the top of a tab, it is refused.
TEST_F(WebUITest, AnUntrustedPageShowsOnlyInTheFramesOfTheDocumentsItNames) {
  const GURL untrusted("redoze-untrusted://frame-page/");
  observer_->Load(GURL("redoze://host-page/"));
  // Waits on the frame's own record, since the main page's load and the frame's navigation are
  // reported separately.
  ASSERT_TRUE(base::test::RunUntil([&] { return observer_->frame_navigations.count(untrusted); }));
  EXPECT_EQ(net::OK, observer_->frame_navigations[untrusted]);
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return observer_->loads.count(GURL("redoze-untrusted://frame-page/frame.js")); }));
  EXPECT_EQ(net::OK, observer_->loads[GURL("redoze-untrusted://frame-page/frame.js")].net_error);
  // The key of an untrusted page keeps its scheme and host and drops the path, which matches the
  // name its source was registered under. Pages of the other scheme are registered by bare host,
  // such as "test-page".
  EXPECT_EQ("redoze-untrusted://frame-page/",
            WebUIDataSource::KeyFor(GURL("redoze-untrusted://frame-page/frame.js")));

  struct Case {
    const char* name;
    GURL top;
  };
  const Case refused[] = {
      {"another internal page", GURL("redoze://other-page/")},
      {"the untrusted page at the top", untrusted},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // Without this, the net::OK entry left by host-page would satisfy the wait below at once and
    // the old result would be checked.
    observer_->frame_navigations.clear();
    observer_->Load(c.top);
    // At the top of the tab the untrusted page is the main-frame navigation, so its error is in
    // navigation_error and no frame record is to be expected. The error is a blocked response and
    // not a missing file, so the refusal is not for want of a source.
    if (c.top == untrusted) {
      EXPECT_EQ(net::ERR_BLOCKED_BY_RESPONSE, observer_->navigation_error);
    } else {
      ASSERT_TRUE(base::test::RunUntil([&] { return observer_->frame_navigations.count(untrusted); }));
      EXPECT_EQ(net::ERR_BLOCKED_BY_RESPONSE, observer_->frame_navigations[untrusted]);
    }
  }
}

// A source's policy: the directives set, each the last value given for it,
// in one fixed order whatever the order they were set in; none set, none.
TEST(WebUIDataSourcePolicyTest, DirectivesReplaceEarlierValuesInAFixedOrder) {
  using Directive = WebUIDataSource::CSPDirectiveName;
  // Built directly, without a browser context or a tab, because the policy text depends on nothing
  // but the values set on the source.
  WebUIDataSource source("policy");
  EXPECT_EQ("", source.GetContentSecurityPolicy());
  source.OverrideContentSecurityPolicy(Directive::kFrameSrc, "frame-src 'none';");
  source.OverrideContentSecurityPolicy(Directive::kScriptSrc, "script-src 'none';");
  source.OverrideContentSecurityPolicy(Directive::kScriptSrc, "script-src 'self';");
  source.OverrideContentSecurityPolicy(Directive::kImgSrc, "img-src data:;");
  // frame-src was set first yet comes second, after script-src, and the second script-src value
  // has replaced 'none'. The stored values are joined with one space, each bringing its own
  // semicolon.
  EXPECT_EQ("script-src 'self'; frame-src 'none'; img-src data:;",
            source.GetContentSecurityPolicy());
  // An empty value takes the directive out.
  source.OverrideContentSecurityPolicy(Directive::kFrameSrc, "");
  EXPECT_EQ("script-src 'self'; img-src data:;", source.GetContentSecurityPolicy());
}

}  // namespace
}  // namespace content
