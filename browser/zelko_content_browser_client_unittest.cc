/*
 * Loads pages through the content browser client against a loopback server and checks what the
 * shields, the navigation throttles and the request headers make of them. The fixture builds a
 * browser process with a short filter list, a profile whose host names lead to the server, and a
 * record of the requests that arrived there. A case changes settings or preferences first, loads a
 * page, waits for the load to stop, and then compares the network error the tab saw with the
 * server's record. The engines are built before the first load and each tab goes before its
 * profile does, so a new case has to keep that order.
 */
#include "browser/talvex_content_browser_client.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "browser/net/zelko_proxy_registry.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/net/zelko_request_handler.h"
#include "browser/net/zelko_request_info.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_resource_provider.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/test/loopback_websocket_server.h"
#include "url/origin.h"

#include "renderer/frame/render_thread.h"
namespace {

// The lines cover the outcomes the tests tell apart: a host that is blocked, a host whose requests
// are answered by a local resource, and a path that is blocked for WebSockets alone. An ordinary
// page load of a path containing /ad-socket would not match the third line.
constexpr char kLists[] =
    "||ads.test^\n"
    "||stub.test^$redirect=noop.js\n"
    "/ad-socket$websocket\n";
// The adjacent literals join into one JSON array. The resource's name has to equal the word after
// `$redirect=` in kLists, or the stub rule would have nothing to answer with.
constexpr char kResources[] =
    R"([{"name":"noop.js","aliases":[],"kind":{"mime":"application/javascript"},)"
    R"("content":"KGZ1bmN0aW9uKCl7fSkoKTs="}])";

// Serves one load. A RunLoop can be run once, so a second load needs a new waiter, and it has to
// be created before LoadURL() to hear of all the resources.
class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* web_contents)
      : content::WebContentsObserver(web_contents) {}
  void ResourceLoadComplete(content::RenderFrameHost*,
                            const content::ResourceLoadInfo& info) override {
    // Keyed by path without host or port, so two resources with the same path on different hosts
    // would overwrite each other. That is why the served pages give each resource a path of its
    // own.
    errors[info.original_url.path()] = info.net_error;
  }
  // A stop that arrives before Run() is not lost: a RunLoop told to quit early returns at once
  // when it is run.
  void DidStopLoading() override { run_loop.Quit(); }
  std::map<std::string, int> errors;
  base::RunLoop run_loop;
};

// A page of site.test with third-party ads, a stubbed script and a
// sub-frame of another site that loads an ad itself, loaded through the
// real client against a loopback server (every host mapped to it).
class ZelkoContentBrowserClientTest : public testing::Test {
 protected:
  ZelkoContentBrowserClientTest() {
    // Each test constructs the fixture anew, but the command line belongs to the whole process, so
    // it is set up only when nothing has done so yet.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    // The lists arrive as the user's custom filters, the stub's resource as
    // the resources component: the service's own list sources.
    talvex_shields::AdBlockService* service = process_->GetAdBlockService();
    // The directory and its resources.json have to be on disk before OnComponentReady() is given
    // the path, since that call announces them as ready to read.
    const base::FilePath resources_dir = user_data_.GetPath().Append("resources_component");
    EXPECT_TRUE(base::CreateDirectory(resources_dir));
    EXPECT_TRUE(base::WriteFile(resources_dir.Append("resources.json"), kResources));
    service->resource_provider()->OnComponentReady(resources_dir);
    EXPECT_TRUE(service->custom_filters_provider()->UpdateCustomFilters(kLists));
    // Waits for engines that hold the rules above. Without the wait, a page could be loaded while
    // the lists were not yet in force, and the blocked cases would depend on timing.
    base::test::TestFuture<void> built;
    service->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());

    // Both calls hand over the address of a fixture member, so the destructor has to set the two
    // pointers back to null before the members go.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // As at start-up: the frames' interface binders reach the profile's
    // services (the renderers ask for them).
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();

    // The server runs this on its own thread while the test reads the same set, hence the mutex.
    // The lambda captures nothing; the lock and the set are bound as plain pointers, so they must
    // outlive the running server.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](std::mutex* lock, std::set<std::string>* seen,
           const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          {
            std::lock_guard<std::mutex> hold(*lock);
            // The server listens for every host: the Host header names it.
            auto host = request.headers.find("Host");
            std::string name = host == request.headers.end() ? "" : host->second;
            // Cuts the port off, so a request to ads.test:4000 for /ad.js is kept as
            // "ads.test/ad.js". With no colon in the name, find() gives npos and the whole name is
            // kept. Reached() looks for exactly this form.
            seen->insert(name.substr(0, name.find(':')) + request.relative_url);
            if (auto language = request.headers.find("Accept-Language");
                language != request.headers.end()) {
              // Goes into the same set as a second entry, such as "Accept-Language
              // site.test/own.png en-US,en;q=0.9". AcceptLanguageOf() takes it apart again, so the
              // spaces and the order of the pieces must match there.
              seen->insert("Accept-Language " + name.substr(0, name.find(':')) +
                           request.relative_url + " " + language->second);
            }
          }
          // The links in the pages need the port the server really listens on, which is known only
          // at run time.
          const std::string port = std::to_string(request.base_url.IntPort());
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          if (request.relative_url == "/") {
            response->set_content(
                "<script src=\"http://ads.test:" + port + "/ad.js\"></script>"
                "<script src=\"http://stub.test:" + port + "/tracker.js\"></script>"
                "<img src=/own.png>"
                "<iframe src=\"http://other.test:" + port + "/frame.html\"></iframe>");
          } else if (request.relative_url == "/frame.html") {
            response->set_content("<img src=\"http://ads.test:" + port + "/in-frame.gif\">");
          } else if (request.relative_url == "/cloaked.html") {
            // A script of a partner whose name is an alias of a listed host.
            response->set_content("<script src=\"http://partner.test:" + port +
                                  "/partner.js\"></script>");
          } else if (request.relative_url == "/third-party.html") {
            // One request to another site that no list blocks.
            response->set_content("<img src=\"http://other.test:" + port + "/pixel.png\">");
          } else {
            // Any other path is a success with a short body, the ad and script paths included. A
            // failed load of one of them therefore comes from the browser's side and not from a
            // missing file.
            response->set_content_type("text/plain");
            response->set_content("served");
          }
          return response;
        },
        &seen_lock_, &seen_));
    EXPECT_TRUE(server_.Start());
    // The alias partner.test has no rule here. The tests that need it give it a canonical name
    // themselves.
    for (const char* host : {"site.test", "ads.test", "stub.test", "other.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }

  ~ZelkoContentBrowserClientTest() override {
    // The handler writes `seen_`, declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    // The profile goes while the client and the browser process are still in place. The client
    // pointers are cleared next, then the process goes, and the last step runs what was posted
    // meanwhile, while the remaining members still exist.
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
  }

  HostContentSettingsMap* map() { return HostContentSettingsMapFactory::GetForProfile(profile_.get()); }

  // A new profile with the page's hosts mapped to the server, and a server
  // that has seen nothing yet.
  void StartWithAFreshProfile() {
    // The assignment destroys the previous profile, so tabs made from it must be gone by now; the
    // loops reset their tab at the end of each round. The resolver rules belonged to the old
    // profile's storage partition and have to be added again.
    profile_ = TestingProfile::Builder().Build();
    for (const char* host : {"site.test", "ads.test", "stub.test", "other.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    std::lock_guard<std::mutex> hold(seen_lock_);
    seen_.clear();
  }

  // The "Accept-Language" the server got with a request; nothing when the
  // request carried none.
  std::optional<std::string> AcceptLanguageOf(const std::string& host_and_path) {
    std::lock_guard<std::mutex> hold(seen_lock_);
    // The trailing space ends the path, so asking for "site.test/own" does not find an entry for
    // "site.test/own.png". What follows the prefix is the header's value, taken over unchanged.
    const std::string prefix = "Accept-Language " + host_and_path + " ";
    for (const std::string& entry : seen_) {
      if (entry.starts_with(prefix)) {
        return entry.substr(prefix.size());
      }
    }
    return std::nullopt;
  }

  // A new tab of `profile` with the browser's tab helpers, loaded with
  // `url`; `errors` gets each resource's network error by path.
  std::unique_ptr<content::WebContents> LoadInNewTab(Profile* profile, const GURL& url,
                                                     std::map<std::string, int>* errors) {
    // The caller owns the tab and must drop it before the profile. The waiter lives only in here,
    // which is why its error map is copied out before returning.
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile));
    TabHelpers::AttachTabHelpers(tab.get());
    StopWaiter waiter(tab.get());
    tab->GetController().LoadURL(url);
    waiter.run_loop.Run();
    *errors = waiter.errors;
    return tab;
  }

  // Takes host and path without a port, for example "ads.test/in-frame.gif". This is the server's
  // own view, independent of the error the tab reports.
  bool Reached(const std::string& host_and_path) {
    std::lock_guard<std::mutex> hold(seen_lock_);
    return seen_.count(host_and_path) > 0;
  }

  // Members are destroyed from the bottom up. The task environment comes first so that it outlives
  // what posts tasks to it, and startup_data_ stands before process_ because the process is given
  // a raw pointer to it.
  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  std::mutex seen_lock_;
  std::set<std::string> seen_;
};

// The same page is loaded once per row with one setting changed, and three requests are judged: a
// blocked host, a stubbed host, and an ad asked for by the sub-frame of another site. The last
// shows whose settings count: with shields off for other.test alone, /in-frame.gif is still
// blocked, because the tab is on site.test.
TEST_F(ZelkoContentBrowserClientTest, EveryPageLoadGoesThroughTheShieldsOfTheTabsSite) {
  const GURL page = server_.GetURL("site.test", "/");
  enum Verdict { kAllowed, kBlocked, kStubbed };
  struct Case {
    // A plain function pointer, so the lambdas in the table cannot capture anything; the settings
    // map and the page's URL come in as arguments.
    const char* name;
    // Applied to a fresh profile before the page loads.
    void (*settings)(HostContentSettingsMap* map, const GURL& page);
    Verdict ad, stub, in_frame;
  } cases[] = {
      {"shields up", [](HostContentSettingsMap*, const GURL&) {}, kBlocked, kStubbed, kBlocked},
      {"shields down for the page's site",
       [](HostContentSettingsMap* map, const GURL& page) {
         zelko_shields::SetZelkoShieldsEnabled(map, false, page);
       },
       kAllowed, kAllowed, kAllowed},
      {"shields down only for the sub-frame's site: the tab's site decides",
       [](HostContentSettingsMap* map, const GURL& page) {
         zelko_shields::SetZelkoShieldsEnabled(
             map, false, GURL("http://other.test:" + page.port() + "/"));
       },
       kBlocked, kStubbed, kBlocked},
      {"ads allowed on the page's site",
       [](HostContentSettingsMap* map, const GURL& page) {
         // Leaves the shields up and lifts just the control for ads. The stub is expected to be
         // off as well, so /tracker.js has to reach the server like the ad.
         zelko_shields::SetAdControlType(map, zelko_shields::ALLOW, page);
       },
       kAllowed, kAllowed, kAllowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous row left behind: its settings, which live in the profile, and the
    // server's record, where an old hit on /ad.js would make a blocked row fail.
    StartWithAFreshProfile();
    c.settings(map(), page);

    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab.get());
    StopWaiter waiter(tab.get());
    tab->GetController().LoadURL(page);
    waiter.run_loop.Run();

    EXPECT_EQ(net::OK, waiter.errors["/"]);
    EXPECT_EQ(net::OK, waiter.errors["/own.png"]);
    EXPECT_TRUE(Reached("site.test/own.png"));
    EXPECT_EQ(net::OK, waiter.errors["/frame.html"]);
    const ZelkoShieldsTabHelper* data = ZelkoShieldsTabHelper::FromWebContents(tab.get());
    // Checks one request from three sides: the tab's error, the server's record, and the tab
    // helper's list, which is keyed by the full URL with its port. An ASSERT in here leaves just
    // this lambda, so the remaining requests of the row are still checked.
    auto expect = [&](Verdict verdict, const std::string& host, const std::string& path) {
      const GURL url("http://" + host + ":" + page.port() + path);
      SCOPED_TRACE(url.spec());
      switch (verdict) {
        case kAllowed:
          // The error map yields 0, which is net::OK, for a path it has no entry for. The server's
          // record is what shows that the request really went out.
          EXPECT_EQ(net::OK, waiter.errors[path]);
          EXPECT_TRUE(Reached(host + path));
          // A tab without a helper has recorded nothing, which counts as not blocked. The two
          // other verdicts need the record, so they require the helper to exist.
          EXPECT_FALSE(data && data->BlockedAds().count(url));
          break;
        case kBlocked:
          // The error alone would not tell whether the request was stopped before or after it
          // left, so the server must not have seen it either.
          EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, waiter.errors[path]);
          EXPECT_FALSE(Reached(host + path));
          ASSERT_TRUE(data);
          EXPECT_TRUE(data->BlockedAds().count(url));
          break;
        case kStubbed:
          // Answered by the built-in resource: a success the server never saw.
          EXPECT_EQ(net::OK, waiter.errors[path]);
          EXPECT_FALSE(Reached(host + path));
          ASSERT_TRUE(data);
          EXPECT_TRUE(data->BlockedAds().count(url));
          break;
      }
    };
    expect(c.ad, "ads.test", "/ad.js");
    expect(c.stub, "stub.test", "/tracker.js");
    expect(c.in_frame, "ads.test", "/in-frame.gif");
    tab.reset();
  }
}

TEST_F(ZelkoContentBrowserClientTest, FactoriesWithoutAFrameAreProxiedUnderFrameZero) {
  // A factory the platform makes for no frame (a worker's, say).
  network::URLLoaderFactoryBuilder builder;
  client_.WillCreateURLLoaderFactory(
      profile_.get(), nullptr, 7,
      content::ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource,
      url::Origin::Create(GURL("http://site.test/")), std::nullopt, builder, nullptr);
  // A builder that is no longer empty shows that the client put itself into the chain. Finish()
  // then consumes the builder and places that chain in front of the partition's ordinary factory.
  EXPECT_FALSE(builder.empty());
  scoped_refptr<network::SharedURLLoaderFactory> factory = std::move(builder).Finish(
      profile_->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());

  std::vector<std::pair<int, GURL>> seen;
  // The hook is added after the factory was made but before the first request, and it still sees
  // both requests. Returning net::OK raises no objection of its own, so the lists go on to decide.
  // It writes to a vector local to this test, and the requests that use it are finished inside the
  // loop.
  zelko::ZelkoProxyRegistry::Get(profile_.get())
      ->GetRequestHandler()
      ->AppendBeforeURLRequestHook(base::BindRepeating(
          [](std::vector<std::pair<int, GURL>>* seen, const zelko::HookContinuation&,
             std::shared_ptr<zelko::ZelkoRequestInfo> ctx) {
            seen->emplace_back(ctx->frame_tree_node_id, ctx->tab_origin);
            return static_cast<int>(net::OK);
          },
          &seen));
  for (const char* path : {"/ad.js", "/own.png"}) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL(std::string(path) == "/ad.js" ? "ads.test" : "site.test", path);
    request->resource_type = 3;
    // Gives the request a page to belong to although there is no frame: seen from site.test, the
    // ad is a third-party load and /own.png is not.
    request->request_initiator = url::Origin::Create(server_.GetURL("site.test", "/"));
    auto loader =
        network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::test::TestFuture<std::optional<std::string>> body;
    loader->DownloadToString(factory.get(), body.GetCallback(), 1024);
    // Returns for a blocked request too, with an empty optional as the body. The verdict is then
    // read from the loader's error and not from the body.
    ASSERT_TRUE(body.Wait());
    // No tab: the lists still apply (shields up by default for an unknown
    // site), and the record names frame 0 and no tab.
    EXPECT_EQ(std::string(path) == "/ad.js" ? net::ERR_BLOCKED_BY_CLIENT : net::OK,
              loader->NetError())
        << path;
  }
  // Two entries for two requests: the blocked one passes the hook as well, so its frame and tab
  // can be checked like those of the one that succeeded.
  ASSERT_EQ(2u, seen.size());
  for (const auto& [frame, tab_origin] : seen) {
    EXPECT_EQ(0, frame);
    EXPECT_TRUE(tab_origin.is_empty());
  }
}

// Hears how a frame's WebSocket handshake ended.
class Requester : public network::mojom::WebSocketHandshakeClient {
 public:
  void OnOpeningHandshakeStarted(const network::mojom::WebSocketHandshakeRequest&) override {}
  void OnFailure(const std::string&, int net_error, int) override {
    // Both endings quit the loop, so a test waits once and then looks at which of `error` and
    // `connection` is set.
    error = net_error;
    run_loop.Quit();
  }
  void OnConnectionEstablished(std::unique_ptr<network::WebSocketConnection> socket,
                               const network::mojom::WebSocketHandshakeResponse&) override {
    // Keeps hold of the socket, since letting the pointer go here would end the connection before
    // the test has looked at it.
    connection = std::move(socket);
    run_loop.Quit();
  }
  std::optional<int> error;
  std::unique_ptr<network::WebSocketConnection> connection;
  base::RunLoop run_loop;
};

TEST_F(ZelkoContentBrowserClientTest, FrameWebSocketsGoThroughTheShieldsOfTheTabsSite) {
  network::test::LoopbackWebSocketServer websockets;
  ASSERT_TRUE(websockets.Start());
  const GURL page = server_.GetURL("site.test", "/");
  struct Case {
    const char* name;
    bool shields_up;
    const char* path;
    bool opens;
  } cases[] = {
      {"a listed socket is refused", true, "/ad-socket", false},
      {"another socket opens", true, "/chat", true},
      {"with shields down for the site the listed socket opens", false, "/ad-socket", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one profile, so the setting is written in each of them, also where shields
    // are up. No row relies on what the one before it left.
    zelko_shields::SetZelkoShieldsEnabled(map(), c.shields_up, page);
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab.get());
    StopWaiter waiter(tab.get());
    tab->GetController().LoadURL(page);
    waiter.run_loop.Run();

    // The server's list grows over all rows, so each row compares with the count before its own
    // attempt: 0 stays 0 for the refused socket, 0 becomes 1 for /chat, and 1 becomes 2 for the
    // last row.
    const size_t handshakes_before = websockets.handshakes().size();
    Requester requester;
    // Opened from the main frame once the page has loaded, so the socket belongs to a frame whose
    // tab is on site.test, the site whose shields were set above.
    tab->GetPrimaryMainFrame()->CreateWebSocket(websockets.GetURL(c.path), "Tester/1",
                                                &requester);
    requester.run_loop.Run();
    if (c.opens) {
      // Tests that the optional is empty, not that the error is zero: OnFailure() must not have
      // been called at all.
      EXPECT_FALSE(requester.error);
      EXPECT_TRUE(requester.connection);
      ASSERT_EQ(handshakes_before + 1, websockets.handshakes().size());
      // The agent string given to CreateWebSocket() must arrive in the handshake, which shows that
      // the proxied path passes it on.
      EXPECT_EQ("Tester/1", websockets.handshakes().back().at("user-agent"));
    } else {
      EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, requester.error);
      EXPECT_EQ(handshakes_before, websockets.handshakes().size());
    }
    requester.connection.reset();
    tab.reset();
  }
}

TEST_F(ZelkoContentBrowserClientTest, BlockedResourcesStartEmptyWithEachCommittedPage) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  // Loads in the one shared tab, with a new waiter each time, and returns the error of the
  // document itself, found by the URL's own path.
  auto load = [&tab](const GURL& url) {
    StopWaiter waiter(tab.get());
    tab->GetController().LoadURL(url);
    waiter.run_loop.Run();
    return waiter.errors[url.path()];
  };
  // No helper counts as nothing blocked, so the lambda can be called at any stage of the tab's
  // life.
  auto blocked = [&tab] {
    const ZelkoShieldsTabHelper* data = ZelkoShieldsTabHelper::FromWebContents(tab.get());
    return data ? data->BlockedAds().size() : 0u;
  };
  const GURL page = server_.GetURL("site.test", "/");
  ASSERT_EQ(net::OK, load(page));
  // The ad, the stubbed script and the sub-frame's ad.
  EXPECT_EQ(3u, blocked());

  // A navigation that commits nothing leaves the page, and its record, alone.
  EXPECT_NE(net::OK, load(GURL("http://unmapped.invalid/")));
  EXPECT_EQ(3u, blocked());

  // A new page without ads: nothing blocked in it.
  ASSERT_EQ(net::OK, load(server_.GetURL("site.test", "/plain.txt")));
  // This 0 is what shows that the record is cleared. The 3 that follows could not show it alone,
  // as it might be the first load's record left standing.
  EXPECT_EQ(0u, blocked());

  // Loading the first page again records only what it blocks this time.
  ASSERT_EQ(net::OK, load(page));
  EXPECT_EQ(3u, blocked());
  tab.reset();
}

// The throttles the client gives each navigation of a tab, by name, in
// the order the navigation runs them.
class ThrottleNameRecorder : public content::WebContentsObserver {
 public:
  ThrottleNameRecorder(content::WebContents* tab, content::ContentBrowserClient* client)
      : content::WebContentsObserver(tab), client_(client) {}
  // Asks the client for a further set of throttles just to read their names, and drops that set
  // when the loop ends. The set the navigation itself runs is not touched.
  void DidStartNavigation(content::NavigationHandle* handle) override {
    std::vector<std::string>& names = handle->IsInMainFrame() ? main_frame : sub_frame;
    // Leaves only the names of the latest navigation of that kind. The test page has a single
    // sub-frame, so `sub_frame` ends up with the list for /frame.html.
    names.clear();
    for (const auto& throttle : client_->CreateThrottlesForNavigation(handle)) {
      names.push_back(throttle->GetNameForLogging());
    }
  }
  std::vector<std::string> main_frame;
  std::vector<std::string> sub_frame;

 private:
  content::ContentBrowserClient* const client_;
};

TEST_F(ZelkoContentBrowserClientTest, NavigationThrottlesRunInTheirOrder) {
  // Each product throttle's place; the platform's own come right after the
  // first, and safe browsing, the product layer's, comes last.
  const std::vector<std::string> order = {
      "IpfsSubframeNavigationThrottle", "NewTabShowsNavigationThrottle",
      "IpfsNavigationThrottle",         "DecentralizedDnsNavigationThrottle",
      "DebounceNavigationThrottle",     "DomainBlockNavigationThrottle",
      "RequestOTRNavigationThrottle",   "SafeBrowsingNavigationThrottle"};
  // Keeps the names found in `order` and drops the others, such as throttles of the platform,
  // whose place this table does not describe.
  auto product_throttles = [&order](const std::vector<std::string>& names) {
    std::vector<std::string> known;
    for (const std::string& name : names) {
      if (std::find(order.begin(), order.end(), name) != order.end()) known.push_back(name);
    }
    return known;
  };
  // Compares positions in `order`, which must not fall. Positions 2, 3, 4 pass, while 4 followed
  // by 2 fails. A repeated name passes here, and is caught by the comparison of whole lists. A
  // name not in the table would get position 8 and make the next known one fail, so callers filter
  // with product_throttles() first.
  auto in_order = [&order](const std::vector<std::string>& names) {
    size_t last = 0;
    for (const std::string& name : names) {
      const size_t at = std::find(order.begin(), order.end(), name) - order.begin();
      if (at < last) return false;
      last = at;
    }
    return true;
  };
  auto contains = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };

  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ThrottleNameRecorder recorder(tab.get(), &client_);
  StopWaiter waiter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/"));
  waiter.run_loop.Run();

  // The whole list, each throttle once: one dropped, doubled or moved
  // is a failure.
  EXPECT_EQ(std::vector<std::string>({"IpfsSubframeNavigationThrottle", "IpfsNavigationThrottle",
                                      "DecentralizedDnsNavigationThrottle",
                                      "DebounceNavigationThrottle", "DomainBlockNavigationThrottle",
                                      "SafeBrowsingNavigationThrottle"}),
            recorder.main_frame);
  // Positions 0, 2, 3 and 4: the sub-frame gets neither the domain block nor safe browsing.
  EXPECT_EQ(std::vector<std::string>({"IpfsSubframeNavigationThrottle", "IpfsNavigationThrottle",
                                      "DecentralizedDnsNavigationThrottle",
                                      "DebounceNavigationThrottle"}),
            recorder.sub_frame);
  const std::vector<std::string> main_frame = product_throttles(recorder.main_frame);
  ASSERT_FALSE(recorder.main_frame.empty());
  EXPECT_EQ(recorder.main_frame.front(), "IpfsSubframeNavigationThrottle");
  EXPECT_TRUE(in_order(main_frame)) << base::JoinString(recorder.main_frame, ", ");
  EXPECT_TRUE(contains(main_frame, "DecentralizedDnsNavigationThrottle"));
  EXPECT_TRUE(contains(main_frame, "DomainBlockNavigationThrottle"));
  // The page's sub-frame: no domain block, the same order otherwise.
  const std::vector<std::string> sub_frame = product_throttles(recorder.sub_frame);
  ASSERT_FALSE(recorder.sub_frame.empty());
  EXPECT_EQ(recorder.sub_frame.front(), "IpfsSubframeNavigationThrottle");
  EXPECT_TRUE(in_order(sub_frame)) << base::JoinString(recorder.sub_frame, ", ");
  EXPECT_FALSE(contains(sub_frame, "DomainBlockNavigationThrottle"));
  tab.reset();

  // Off the record: no decentralised names, the sub-frame throttle still
  // first.
  std::unique_ptr<content::WebContents> private_tab = content::WebContents::Create(
      content::WebContents::CreateParams(profile_->GetPrimaryOTRProfile(true)));
  ThrottleNameRecorder private_recorder(private_tab.get(), &client_);
  private_tab->GetController().LoadURL(GURL("http://unmapped.invalid/"));
  // No waiter is needed, since the names are taken when the navigation starts. It is enough to run
  // the pending tasks, whatever becomes of a host that does not resolve.
  task_environment_.RunUntilIdle();
  // Positions 0, 4, 5 and 7. Compared with the regular tab, IpfsNavigationThrottle is gone as well
  // as the one for decentralised names.
  EXPECT_EQ(std::vector<std::string>({"IpfsSubframeNavigationThrottle", "DebounceNavigationThrottle",
                                      "DomainBlockNavigationThrottle",
                                      "SafeBrowsingNavigationThrottle"}),
            private_recorder.main_frame);
  ASSERT_FALSE(private_recorder.main_frame.empty());
  EXPECT_EQ(private_recorder.main_frame.front(), "IpfsSubframeNavigationThrottle");
  EXPECT_TRUE(in_order(product_throttles(private_recorder.main_frame)))
      << base::JoinString(private_recorder.main_frame, ", ");
  EXPECT_FALSE(contains(private_recorder.main_frame, "DecentralizedDnsNavigationThrottle"));
  private_tab.reset();
}

// An isolated web app's page is loaded only where the client has such
// apps on; the product has them off, so the page ends as blocked.
TEST_F(ZelkoContentBrowserClientTest, AnIsolatedAppsPageIsRefusedByTheClient) {
  // Listens for the end of the navigation and not of the load, because the error and the committed
  // state are on the handle, which must not be kept beyond the callback.
  class ErrorRecorder : public content::WebContentsObserver {
   public:
    explicit ErrorRecorder(content::WebContents* tab) : content::WebContentsObserver(tab) {}
    void DidFinishNavigation(content::NavigationHandle* handle) override {
      error = handle->GetNetErrorCode();
      committed = handle->HasCommitted();
      run_loop.Quit();
    }
    net::Error error = net::OK;
    bool committed = false;
    base::RunLoop run_loop;
  };
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ErrorRecorder recorder(tab.get());
  const GURL app("isolated-app://aerugqztij5biqquuk3mfwpsaibuegaqcitgfchwuosuofdjabzqaaic/");
  tab->GetController().LoadURL(app);
  recorder.run_loop.Run();
  EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, recorder.error);
  // Blocked and committed do not exclude each other: what commits is the error page that stands in
  // for the app, and the next check confirms that.
  EXPECT_TRUE(recorder.committed);
  EXPECT_TRUE(tab->GetPrimaryMainFrame()->IsErrorDocument());
  tab.reset();
}

TEST_F(ZelkoContentBrowserClientTest, CanonicalNamesAreSoughtOnlyWithoutAProxyForHttps) {
  // The profile's proxy preference is registered with the factories.
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  profile_ = TestingProfile::Builder().Build();
  for (const char* host : {"site.test", "other.test"}) {
    profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
  }
  // The page makes one request to another site, so a row expects one lookup or none. What decides
  // is whether requests for https would go through a proxy: a server without a scheme covers them,
  // `http=` alone does not, and an added `socks=` does, since it serves the schemes that have no
  // entry of their own.
  struct Case {
    const char* servers;  // null: no proxy preference
    int lookups;
  } cases[] = {
      {nullptr, 1},
      {"proxy.test:3128", 0},
      {"https=proxy.test:3128", 0},
      {"http=proxy.test:3128", 1},
      {"http=proxy.test:3128;socks=socks.test:1080", 0},
  };
  const GURL page = server_.GetURL("site.test", "/third-party.html");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.servers ? c.servers : "no proxy");
    if (c.servers) {
      base::Value::Dict proxy;
      proxy.Set("mode", "fixed_servers");
      proxy.Set("server", c.servers);
      profile_->GetPrefs()->SetDict("proxy", std::move(proxy));
    } else {
      // Removes the preference outright, so that this row means "never set" wherever it stands in
      // the table.
      profile_->GetPrefs()->ClearPref("proxy");
    }
    // Counts only the samples recorded after it was created. One per row, made before the load,
    // keeps the lookups of earlier rows out of the total.
    base::HistogramTester histograms;
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab.get());
    StopWaiter waiter(tab.get());
    tab->GetController().LoadURL(page);
    waiter.run_loop.Run();
    EXPECT_EQ(net::OK, waiter.errors["/pixel.png"]);
    histograms.ExpectTotalCount("Zelko.ShieldsCNAMEBlocking.TotalResolutionTime", c.lookups);
    tab.reset();
  }
}

TEST_F(ZelkoContentBrowserClientTest, AnAliasOfAListedHostIsBlockedByItsCanonicalName) {
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  profile_ = TestingProfile::Builder().Build();
  // The kinds differ in which profile opens the tab and in whether a proxy is set; the page and
  // the alias stay the same.
  enum class Kind { kRegular, kPrivate, kTor, kRegularBehindAProxy };
  struct Case {
    const char* name;
    Kind kind;
    bool blocked;
  } cases[] = {
      {"a regular window", Kind::kRegular, true},
      {"a private window", Kind::kPrivate, true},
      {"a Tor window looks up no canonical names", Kind::kTor, false},
      {"nor does a profile whose proxy carries every request", Kind::kRegularBehindAProxy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile* profile = profile_.get();
    if (c.kind == Kind::kPrivate) {
      // Each call makes a private profile with an id of its own, derived from the regular profile.
      // Tor windows are told apart by their fixed id instead.
      profile = profile_->GetOffTheRecordProfile(Profile::OTRProfileID::CreateUniqueForTesting(),
                                                 true);
    } else if (c.kind == Kind::kTor) {
      profile = profile_->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
    }
    // The preference is set on the shared regular profile and not cleared again, so this row has
    // to stay last; a row after it would run behind the proxy too.
    if (c.kind == Kind::kRegularBehindAProxy) {
      base::Value::Dict proxy;
      proxy.Set("mode", "fixed_servers");
      proxy.Set("server", "proxy.test:3128");
      profile_->GetPrefs()->SetDict("proxy", std::move(proxy));
    }
    // Taken from the row's own profile, because the private and Tor profiles do not use the
    // regular profile's partition and would not find its rules.
    content::StoragePartition* partition = profile->GetDefaultStoragePartition();
    for (const char* host : {"site.test", "ads.test"}) {
      partition->AddHostResolverRule(host, "127.0.0.1");
    }
    // The URL on partner.test matches none of the lists. Only when its host is replaced by the
    // canonical name, ads.test, does the first rule in kLists apply.
    partition->AddHostCanonicalNameRule("partner.test", "ads.test");
    {
      // The inner scope releases the lock before the load. Held any longer, it would stop the
      // server's handler while the test waits for its answers.
      std::lock_guard<std::mutex> hold(seen_lock_);
      seen_.clear();
    }
    std::map<std::string, int> errors;
    std::unique_ptr<content::WebContents> tab =
        LoadInNewTab(profile, server_.GetURL("site.test", "/cloaked.html"), &errors);

    const GURL script = server_.GetURL("partner.test", "/partner.js");
    const ZelkoShieldsTabHelper* data = ZelkoShieldsTabHelper::FromWebContents(tab.get());
    if (c.blocked) {
      EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, errors["/partner.js"]);
      EXPECT_FALSE(Reached("partner.test/partner.js"));
      // The report names the request's own URL, not the canonical one.
      ASSERT_TRUE(data);
      EXPECT_TRUE(data->BlockedAds().count(script));
    } else {
      // The alias still resolves, and connects where its canonical name does.
      EXPECT_EQ(net::OK, errors["/partner.js"]);
      EXPECT_TRUE(Reached("partner.test/partner.js"));
      EXPECT_FALSE(data && data->BlockedAds().count(script));
    }
    tab.reset();
  }
}

// The canonical name of a third-party host is asked for as the page's own
// requests are: under the page's top-level site, so that one site's lookups
// never answer another's, and only through DNS when secure DNS is required.
TEST_F(ZelkoContentBrowserClientTest, CanonicalNamesAreAskedForUnderThePagesSite) {
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  profile_ = TestingProfile::Builder().Build();
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  for (const char* host : {"site.test", "ads.test"}) {
    partition->AddHostResolverRule(host, "127.0.0.1");
  }
  partition->AddHostCanonicalNameRule("partner.test", "ads.test");
  // Copies of what one call to the resolver was given, so that they can be checked after the load
  // is over.
  struct Asked {
    std::string host;
    net::NetworkAnonymizationKey key;
    network::ResolveHostParameters parameters;
  };
  std::vector<Asked> asked;
  partition->SetResolveHostObserverForTesting(base::BindRepeating(
      [](std::vector<Asked>* asked, const std::string& host,
         const net::NetworkAnonymizationKey& key,
         const network::ResolveHostParameters& parameters) {
        asked->push_back({host, key, parameters});
      },
      &asked));
  const GURL page = server_.GetURL("site.test", "/cloaked.html");
  const net::NetworkAnonymizationKey page_key =
      net::NetworkAnonymizationKey::CreateFromTopFrameOrigin(url::Origin::Create(page));
  // An empty key would equal any other empty one, and the comparison below would then pass even if
  // lookups were not tied to a site at all.
  ASSERT_FALSE(page_key.IsEmpty());
  // `kAny` leaves the resolver free to use sources such as the system's own resolver, while `kDns`
  // confines it to the DNS client. Only the "secure" mode must give up that freedom.
  struct Case {
    const char* mode;
    network::ResolveHostSource source;
  } cases[] = {
      {"off", network::ResolveHostSource::kAny},
      {"automatic", network::ResolveHostSource::kAny},
      {"secure", network::ResolveHostSource::kDns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode is kept in the browser-wide local state and not in the profile, so it is set
    // through the browser process before each load.
    g_browser_process->local_state()->SetString("dns_over_https.mode", c.mode);
    asked.clear();
    std::map<std::string, int> errors;
    std::unique_ptr<content::WebContents> tab = LoadInNewTab(profile_.get(), page, &errors);
    EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, errors["/partner.js"]);
    // Exactly one lookup per load: partner.test is asked for, and the page's own host is not. It
    // is an ASSERT because the next lines read the first element.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].host, "partner.test");
    EXPECT_EQ(asked[0].key, page_key);
    // One address query is enough, as the canonical name comes along with its answer when it is
    // asked for.
    EXPECT_EQ(asked[0].parameters.dns_query_type, network::DnsQueryType::kA);
    EXPECT_TRUE(asked[0].parameters.include_canonical_name);
    EXPECT_EQ(asked[0].parameters.source, c.source);
    tab.reset();
  }
  // The observer holds a pointer to the local `asked`, while the profile lives until the fixture
  // is torn down, so it has to be removed here.
  partition->SetResolveHostObserverForTesting({});
}

TEST_F(ZelkoContentBrowserClientTest, SubresourcesCarryAReducedAcceptLanguageByTheSitesProtection) {
  const GURL page = server_.GetURL("site.test", "/");
  // The standard row's prefix stops at "q=0." because the digits after it are not fixed. The
  // strict row's value does not depend on the user's languages, so it can be given in full.
  struct Case {
    const char* name;
    bool reduce_language;
    zelko_shields::ControlType fingerprinting;
    // What the header starts with; null for no header at all.
    const char* expected_prefix;
  } cases[] = {
      {"standard protection sends the first language and its base", true,
       zelko_shields::DEFAULT, "de-DE,de;q=0."},
      {"strict protection sends the fixed value", true, zelko_shields::BLOCK, "en-US,en;q=0.9"},
      {"protection off for the site leaves the header out", true, zelko_shields::ALLOW, nullptr},
      {"the preference off leaves the header out", false, zelko_shields::DEFAULT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithAFreshProfile();
    // Three languages make the reduction visible: of "de-DE,en-US,fr" the standard row may send
    // just de-DE and its base de, and the strict row none of the user's list as such.
    profile_->GetPrefs()->SetString("intl.accept_languages", "de-DE,en-US,fr");
    profile_->GetPrefs()->SetBoolean("zelko.reduce_language", c.reduce_language);
    // Set for the page's site alone. The sub-frame's site never gets a setting, so a matching
    // header on /frame.html can only follow from the tab's site.
    zelko_shields::SetFingerprintingControlType(map(), c.fingerprinting, page);

    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab.get());
    StopWaiter waiter(tab.get());
    tab->GetController().LoadURL(page);
    waiter.run_loop.Run();
    // Makes sure the request arrived, since AcceptLanguageOf() returns nothing both for a request
    // without the header and for one that was never made.
    ASSERT_TRUE(Reached("site.test/own.png"));
    // The tab's site decides for the sub-frame's loads too.
    for (const char* load : {"site.test/own.png", "other.test/frame.html"}) {
      SCOPED_TRACE(load);
      std::optional<std::string> sent = AcceptLanguageOf(load);
      if (!c.expected_prefix) {
        EXPECT_FALSE(sent) << *sent;
      } else {
        ASSERT_TRUE(sent);
        EXPECT_TRUE(sent->starts_with(c.expected_prefix)) << *sent;
        // Never the full list.
        EXPECT_EQ(std::string::npos, sent->find("fr"));
      }
    }
    // The quality suffix is the same for every load of the site in a run.
    if (c.expected_prefix) {
      EXPECT_EQ(AcceptLanguageOf("site.test/own.png"), AcceptLanguageOf("other.test/frame.html"));
    }
    tab.reset();
  }
}

}  // namespace
