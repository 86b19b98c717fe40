// The page graph end to end: the real browser-process object with its
// shields, a profile, renderers on their own threads with the product's
// renderer client (which gives every frame its recorder), a corpus of pages
// on the loopback server, the DevTools-style commands from the browser side
// and the GraphML read back by networkx against a table of (actor, edge,
// target) triples per page.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/process/process.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/adblock_demo/filter_list_files_provider.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/page_graph/page_graph_blocked_rules.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "components/page_graph/browser/page_graph_devtools_client.h"
#include "components/page_graph/common/features.h"
#include "components/page_graph/renderer/page_graph.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/cookie_manager.h"
#include "net/cookies/canonical_cookie.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

// The only filter in the engine. It covers ads.test and its subdomains, so in the corpus just the
// ad.png of /requests is refused. The expectations look for the same text, without the newline, as
// the "rule" of an "ad filter" node.
constexpr char kGraphFilters[] = "||ads.test^\n";

// One page of the corpus. Serve compares `path` with the whole request target, query included, so
// "/markup?x" would not find "/markup". `html` may hold one "PORT", which is filled in while
// serving because the port is not known before the server has started.
struct GraphPage {
  const char* path;
  const char* html;
};

// The corpus. Each page's own scripts are served under /js/.
constexpr GraphPage kGraphPages[] = {
    {"/markup", R"(<html><body><p id="para" class="intro">hello</p></body></html>)"},
    {"/scripts", R"(<html><body><script src="/js/external.js"></script>
<script>document.body.appendChild(document.createElement('div')).id = 'from-inline';
console.log('inline', 1);</script></body></html>)"},
    {"/inserts", R"(<html><body><script>
const inserted = document.createElement('script');
inserted.src = '/js/inserted.js';
document.body.appendChild(inserted);</script></body></html>)"},
    {"/frames", R"(<html><body><iframe id="third" src="http://third.test:PORT/framed"></iframe>
</body></html>)"},
    {"/requests", R"(<html><body><img id="own" src="/img.png"><img id="ad" src="http://ads.test/ad.png">
<img id="hop" src="/redirected.png">
<script>fetch('/data.json');
const xhr = new XMLHttpRequest(); xhr.open('GET', '/xhr.txt'); xhr.send();</script></body></html>)"},
    {"/storage", R"(<html><body><script>
localStorage.setItem('a', 'b');
localStorage.getItem('a');
sessionStorage.setItem('s', 't');
sessionStorage.removeItem('s');</script></body></html>)"},
    {"/listeners", R"(<html><body><button id="button">go</button>
<script>document.getElementById('button').addEventListener('click', () => {
  document.body.appendChild(document.createElement('p')).id = 'from-listener';
});</script>
<script>document.getElementById('button').dispatchEvent(new Event('click'));</script>
</body></html>)"},
    {"/async", R"(<html><body><script>
setTimeout(() => document.body.setAttribute('data-timer', '1'), 0);
Promise.resolve().then(() => document.body.setAttribute('data-promise', '1'));
</script></body></html>)"},
    {"/jsurl", R"html(<html><body><script>
location.assign("javascript:document.body.setAttribute('data-js', '1')");</script></body></html>)html"},
    {"/handlers", R"html(<html><body>
<button id="clicker" onclick="document.body.setAttribute('data-clicked', event.type)">go</button>
<script>document.getElementById('clicker').dispatchEvent(new Event('click'));</script>
</body></html>)html"},
    {"/webapis", R"(<html><body><canvas id="canvas"></canvas><script>
const agent = navigator.userAgent;
const cores = navigator.hardwareConcurrency;
const width = screen.width;
document.getElementById('canvas').getContext('2d');
const xhr = new XMLHttpRequest();
xhr.open('GET', '/xhr.txt');
const state = xhr.readyState;
xhr.abort();
clearTimeout(setTimeout(() => {}, 1000));
</script></body></html>)"},
    {"/eval", R"html(<html><body><script>
eval("document.body.appendChild(document.createElement('i')).id = 'from-eval';");
const made = new Function("document.body.setAttribute('data-fn', JSON.stringify([1]))");
made();
const parsed = JSON.parse('{"a": 1}');
const when = new Date(0);
document.body.setAttribute('data-when', when.toISOString() + (when instanceof Date) +
                           (Date.prototype.constructor === Date) + typeof Date.now());
try { JSON.parse('{'); } catch (e) { document.body.setAttribute('data-threw', e.name); }
</script></body></html>)html"},
    // The response sets "server" (HttpOnly) and "visible"; the script
    // tries to replace the first and to set one far too long.
    {"/cookies", R"(<html><body><script>
document.cookie = 'k=v; path=/';
document.cookie = 'server=evil';
document.cookie = 'big=' + 'x'.repeat(9000);
document.body.setAttribute('data-cookies', document.cookie);
const other = document.implementation.createHTMLDocument('t');
other.cookie = 'lost=1';
document.body.setAttribute('data-other', other.cookie + '|' + document.cookie.includes('lost'));
</script></body></html>)"},
    {"/modules", R"(<html><body><script type="module">
import {made} from '/js/mod-a.js';
document.body.setAttribute('data-made', made);</script>
<script type="module" src="/js/mod-b.js"></script>
<script nomodule>document.body.appendChild(document.createElement('s')).id = 'legacy';</script>
</body></html>)"},
    {"/module-extras", R"(<html><body>
<script type="importmap">{"imports": {"dyn": "/js/mod-dyn.js"}}</script>
<link rel="modulepreload" href="/js/mod-pre.js">
<script type="module">
import {pre} from '/js/mod-pre.js';
import('dyn').then(m => document.body.setAttribute('data-dyn', m.dyn + pre));</script>
<script type="module" src="/js/mod-away.js"></script>
<script type="module" src="/js/mod-away-ok.js"></script>
</body></html>)"},
    {"/jquery", R"(<html><head><script src="/js/jquery.js"></script></head><body>
<script>$('<div id="jq">made</div>').appendTo('body'); $('#jq').on('click', () => {});</script>
</body></html>)"},
};

// The element id doubles as a search key: the expectations find this script's node by "source
// has": "from-external". Renaming the id means changing the table too.
constexpr char kExternalScript[] =
    "document.body.appendChild(document.createElement('span')).id = 'from-external';";
// "from-inserted" occurs only in this body and "inserted.js" only in the inline script that adds
// it. The expectations for /inserts tell the two scripts apart by these strings, so neither string
// may appear in the other's source.
constexpr char kInsertedScript[] =
    "document.body.appendChild(document.createElement('em')).id = 'from-inserted';";
// The content of the third.test iframe in /frames. The export is asked of the top frame, so
// finding "in-frame" there shows that it also covers the cross-site child.
constexpr char kFramedPage[] = R"(<html><body><script>
document.body.appendChild(document.createElement('b')).id = 'in-frame';</script></body></html>)";

// Blocks a test until its tab stops loading. Create it before starting the navigation, then run
// `loop`, so that the stop cannot be missed. If the stop comes before Run, the earlier Quit makes
// Run return at once.
class GraphLoadWaiter : public content::WebContentsObserver {
 public:
  explicit GraphLoadWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  // A failed load stops as well, so the end of the wait means finished and not succeeded. The
  // checks on the graph have to notice a page that did not arrive.
  void DidStopLoading() override { loop.Quit(); }
  // A RunLoop can run only once, so each load needs a waiter of its own.
  base::RunLoop loop;
};

// The constructor builds the browser side and the destructor takes it down. gtest makes a new
// fixture for each test, so settings, cookies and tabs do not pass from one test to the next. A
// test usually calls Load, takes the graph with GraphML or another reply with Command, and gives
// the graph to Check. The objects installed process-wide, such as the content clients, are members
// here, so two fixtures must not exist at once.
class PageGraphEndToEndTest : public testing::Test {
 protected:
  // The order matters throughout: feature first, then the browser process and its ad-block
  // service, the clients, the service factories, the profile, the filter engine, the renderers and
  // last the server. Failures are recorded with EXPECT, which does not leave the constructor, so
  // after an early failure the later steps still run and may report errors that only follow from
  // it.
  PageGraphEndToEndTest() {
    // The command line belongs to the process and outlives the fixture, so a second test in the
    // same process finds it already set up.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    features_.InitAndEnableFeature(kPageGraph);
    // Follows the override, so that whatever state is read next is read with the feature on. The
    // test that turns the feature off keeps the same order: override, reset, then load.
    page_graph::PageGraph::ResetFeatureStateForTesting();
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    // The process object is given a bare pointer to `startup_data_`, which is declared before it
    // and therefore outlives it.
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    talvex_shields::AdBlockService* service = process_->GetAdBlockService();
    // Set before the list is loaded below, so the engine is built with the filter texts kept.
    // /requests depends on it: two of its triples ask for the node whose rule is "||ads.test^".
    service->set_keep_filter_texts_for_debugging(true);
    // Both clients are installed as bare pointers to members. The destructor sets them back to
    // null while the members still exist, so that no later test finds a pointer to a dead fixture.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // Keyed-service factories have to be registered before a profile is created, so that the new
    // profile is set up with their services.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    const base::FilePath list = user_data_.GetPath().Append("list.txt");
    EXPECT_TRUE(base::WriteFile(list, kGraphFilters));
    // The provider is handed the service's provider manager, which is why the destructor drops
    // `lists_` before `process_`.
    lists_ = std::make_unique<talvex_demo::FilterListFilesProvider>(
        service->filters_provider_manager(), std::vector<base::FilePath>{list},
        talvex_shields::EngineRole::kDefault);
    // Two waits are needed. This one covers the reading of the file, where an empty answer is
    // taken as success. The next one covers the building of the engine from it. Without the
    // second, the first page could load while the engine lacks the filter, and the request to
    // ads.test would go through.
    base::test::TestFuture<std::vector<std::string>> read;
    lists_->Load(read.GetCallback());
    EXPECT_TRUE(read.Get().empty());
    base::test::TestFuture<void> built;
    service->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());
    // Has to come before the first tab, since loading a page needs a renderer. `renderer_client_`
    // is passed by address, and the destructor registers an empty factory before the member goes
    // away.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    // jQuery comes from the system and may be missing. A failed read can leave part of a file in
    // the string, so it is cleared: an empty `jquery_` is the sign by which the table test skips
    // /jquery.
    if (!base::ReadFileToString(base::FilePath("/usr/share/javascript/jquery/jquery.js"),
                                &jquery_)) {
      jquery_.clear();
    }
    // The server wants its handlers registered before Start. Unretained holds because `server_` is
    // a member declared after `jquery_`: it is destroyed earlier, which ends its thread before the
    // string that Serve reads is gone.
    server_.RegisterRequestHandler(
        base::BindRepeating(&PageGraphEndToEndTest::Serve, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
    // Three names lead to the same loopback server. site.test and third.test are thus different
    // sites for cookies and frames while one handler serves both. The rules belong to the storage
    // partition, so the profile has to exist by now.
    for (const char* host : {"site.test", "ads.test", "third.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }

  ~PageGraphEndToEndTest() override {
    // An empty factory replaces the one that refers to `renderer_client_`, so no renderer can be
    // started with that client from here on.
    content::RenderProcessHost::RegisterRendererFactory({});
    lists_.reset();
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    // Runs the tasks that the steps above have posted while the task environment and the temporary
    // directory, both members, still exist.
    task_environment_.RunUntilIdle();
    page_graph::PageGraph::ResetFeatureStateForTesting();
  }

  // Called on the server's own thread, so it reads only what stays fixed once the server runs: the
  // tables, `jquery_` and the port. The host is ignored and the path alone decides. Nothing gets a
  // 404: a path that no branch knows is answered with "x" as plain text, which is all that
  // /xhr.txt and /img.png need, since the expectations ask whether a request completed and not
  // what it carried. A mistyped path in a test therefore shows up as a missing triple, not as a
  // failed load.
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string& path = request.relative_url;
    std::string port = base::NumberToString(server_.port());
    for (const GraphPage& page : kGraphPages) {
      if (path == page.path) {
        std::string html = page.html;
        if (size_t at = html.find("PORT"); at != std::string::npos) {
          html.replace(at, 4, port);
        }
        response->set_content_type("text/html");
        response->set_content(html);
        // Two separate header lines, one per cookie. Both cookies are in the jar before the page's
        // script runs, and cookies with equally long paths are listed oldest first. That is why
        // the expected document.cookie is "visible=2; k=v" and not the other way round.
        if (path == "/cookies") {
          response->AddCustomHeader("Set-Cookie", "server=1; HttpOnly");
          response->AddCustomHeader("Set-Cookie", "visible=2");
        }
        return response;
      }
    }
    // The query in the target keeps the redirected image's resource apart from the plain /img.png
    // that the same page loads. X-Hop is there to be found again: the redirect edge must carry
    // "x-hop one" among its response headers.
    if (path == "/redirected.png") {
      response->set_code(302);
      response->AddCustomHeader("Location", "/img.png?hop");
      response->AddCustomHeader("X-Hop", "one");
      return response;
    }
    // Module scripts that move to another origin: one without that
    // server's consent, one with it.
    if (path == "/js/mod-away.js" || path == "/js/mod-away-ok.js") {
      response->set_code(302);
      // substr(3) cuts off "/js", so "/js/mod-away.js" leads to "/js/third/mod-away.js" on
      // third.test. The names must stay in step with the branch below, or the redirect would end
      // at the plain "x".
      response->AddCustomHeader("Location",
                                server_.GetURL("third.test", "/js/third" + path.substr(3)).spec());
      return response;
    }
    if (path == "/js/third/mod-away.js" || path == "/js/third/mod-away-ok.js") {
      response->set_content_type("text/javascript");
      // Module scripts are fetched with CORS, so a cross-origin one runs only if its response
      // allows it. Just the "-ok" file carries the header. Each body sets an attribute of its own,
      // so the graph shows which of the two ran: "data-away-ok-ran" must be there and
      // "data-away-ran" must not.
      if (path == "/js/third/mod-away-ok.js") {
        response->AddCustomHeader("Access-Control-Allow-Origin", "*");
        response->set_content("document.body.setAttribute('data-away-ok-ran', '1');");
      } else {
        response->set_content("document.body.setAttribute('data-away-ran', '1');");
      }
      return response;
    }
    if (path == "/js/mod-pre.js" || path == "/js/mod-dyn.js") {
      response->set_content_type("text/javascript");
      // mod-pre.js is named by a modulepreload link and then imported, and the importing script
      // must not start a second request for it. mod-dyn.js is reached through the import map's
      // name "dyn". It sets "data-dyn-ran" when it is evaluated, and the importer then writes
      // 'dyn' + 'pre', which gives the expected "dynpre".
      response->set_content(path == "/js/mod-pre.js"
                                ? "export const pre = 'pre';"
                                : "document.body.setAttribute('data-dyn-ran', '1');\n"
                                  "export const dyn = 'dyn';");
      return response;
    }
    if (path == "/js/mod-a.js" || path == "/js/mod-b.js" || path == "/js/mod-c.js") {
      response->set_content_type("text/javascript");
      // mod-a.js is imported by both the inline module and mod-b.js, but a module is evaluated
      // once. The execute edge therefore has to come from the inline module, which is first, and
      // the table lists the one from mod-b.js as absent. './mod-c.js' resolves against mod-a.js to
      // /js/mod-c.js, whose export 'section' is the tag name of the element created.
      response->set_content(
          path == "/js/mod-a.js"
              ? "import {tag} from './mod-c.js';\n"
                "document.body.appendChild(document.createElement(tag)).id = 'from-module';\n"
                "export const made = 'yes';"
          : path == "/js/mod-b.js" ? "import {made} from '/js/mod-a.js'; export const b = made;"
                                   : "export const tag = 'section';");
      return response;
    }
    if (path == "/js/external.js" || path == "/js/inserted.js" || path == "/js/jquery.js") {
      response->set_content_type("text/javascript");
      response->set_content(path == "/js/external.js"   ? kExternalScript
                            : path == "/js/inserted.js" ? kInsertedScript
                                                        : jquery_);
    } else if (path == "/cookie-framed") {
      response->set_content_type("text/html");
      // The frame for the ephemeral cookie test. Its script stores tp=1 from third.test inside a
      // page of site.test, which makes it a third-party cookie.
      response->set_content(
          "<html><body><script>document.cookie = 'tp=1; path=/';"
          "document.body.setAttribute('data-seen', document.cookie);</script></body></html>");
    } else if (path == "/cookie-frames") {
      response->set_content_type("text/html");
      response->set_content("<html><body><iframe src=\"" +
                            server_.GetURL("third.test", "/cookie-framed").spec() +
                            "\"></iframe></body></html>");
    } else if (path == "/framed") {
      response->set_content_type("text/html");
      response->set_content(kFramedPage);
    } else if (path == "/data.json") {
      response->set_content_type("application/json");
      response->set_content(R"({"answer": 42})");
    } else {
      response->set_content_type("text/plain");
      response->set_content("x");
    }
    return response;
  }

  // Loads `path` of site.test in a new tab, which stays open.
  content::WebContents* Load(const std::string& path) {
    // `tabs_` owns the tab, so the returned pointer stays usable for the rest of the test, also
    // after further calls. The node report test works with three tabs in this way.
    tabs_.push_back(content::WebContents::Create(content::WebContents::CreateParams(profile_.get())));
    content::WebContents* tab = tabs_.back().get();
    // As the browser's tabs have it: the filters behind the blocks reach
    // the graphs.
    PageGraphBlockedRules::CreateForWebContents(tab);
    // Made before LoadURL, so that it already observes the tab when the navigation starts.
    GraphLoadWaiter waiter(tab);
    tab->GetController().LoadURL(server_.GetURL("site.test", path));
    waiter.loop.Run();
    // The filters behind blocks come from the ad-block sequence, then over
    // the frame's interface: let them arrive before the graph is asked for.
    for (int i = 0; i < 5; ++i) {
      // Each round first drains the tasks on this thread and then makes a full trip to the frame
      // and back, so messages sent earlier get time to arrive. Only the arrival of the answer is
      // checked, not its content: with the feature off it is nullopt, and Load has to work there
      // too.
      base::RunLoop().RunUntilIdle();
      base::test::TestFuture<std::optional<std::string>> settle;
      page_graph::GenerateFrameGraph(tab->GetPrimaryMainFrame(), settle.GetCallback());
      EXPECT_TRUE(settle.Wait());
    }
    return tab;
  }

  // Sends one command to the tab's main frame and blocks until the reply is there. The reply is
  // returned whole, with either a "result" or an "error" in it, so a test can check both outcomes.
  // `params` is moved from and has to be built anew for each call.
  base::Value::Dict Command(content::WebContents* tab, const std::string& method,
                            base::Value::Dict params = {}) {
    base::test::TestFuture<base::Value::Dict> reply;
    page_graph::SendPageGraphCommand(tab->GetPrimaryMainFrame(), method, std::move(params),
                                     reply.GetCallback());
    return reply.Take();
  }

  std::string GraphML(content::WebContents* tab) {
    base::Value::Dict reply = Command(tab, "Page.generatePageGraph");
    // A reply without "result.data", such as an error, becomes an empty string. A caller that
    // needs a graph should therefore assert that it is not empty, or a refused command looks like
    // a graph with nothing in it.
    const std::string* data = reply.FindStringByDottedPath("result.data");
    return data ? *data : std::string();
  }

  // Runs the networkx checker on `graphml` with `expectations` (JSON): ""
  // when everything matched, else what did not.
  std::string Check(const std::string& graphml, const std::string& expectations) {
    // The two file names are fixed, so each call overwrites the files of the one before. After a
    // failure they hold the last graph checked, until the temporary directory is removed with the
    // fixture.
    const base::FilePath graph = user_data_.GetPath().Append("graph.graphml");
    const base::FilePath table = user_data_.GetPath().Append("expectations.json");
    EXPECT_TRUE(base::WriteFile(graph, graphml));
    EXPECT_TRUE(base::WriteFile(table, expectations));
    std::optional<base::AppOutput> output = base::GetAppOutputWithTimeout(
        {"/usr/bin/python3", CheckerPath().value(), graph.value(), table.value()},
        base::LaunchOptions(), base::Seconds(60), 1 << 20);
    // A checker that could not be run must not look like a match. An empty string means success to
    // the callers, so this case returns a text, which then appears in the failed EXPECT_EQ.
    if (!output) {
      return "the checker did not run";
    }
    // The exit code alone decides. What the script prints is passed on only when the code is not
    // 0, behind a first line such as "exit code 1:".
    return output->exit_code == 0
               ? std::string()
               : "exit code " + base::NumberToString(output->exit_code) + ":\n" + output->output;
  }

  static base::FilePath CheckerPath() {
    // Without the variable the script is looked for relative to the current directory, so the
    // tests then have to be started from the source root.
    const char* source = getenv("TALVEX_SOURCE_DIR");
    base::FilePath root(source ? source : ".");
    return root.Append("components/page_graph/test/check_graphml.py");
  }

  // Members are built from the top down and destroyed from the bottom up, so this order is part of
  // the design. The task environment comes first because the objects below post tasks and wait for
  // them, in the constructor body already.
  base::test::TaskEnvironment task_environment_;
  base::test::ScopedFeatureList features_;
  // Constructed with the members, hence before the constructor body builds the browser process and
  // the profile, which thus find the embedder's preferences in place.
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<talvex_demo::FilterListFilesProvider> lists_;
  // Empty when the system has no jQuery. It is written only before the server starts, so the
  // server's thread can read it without a lock.
  std::string jquery_;
  net::test_server::EmbeddedTestServer server_;
  std::vector<std::unique_ptr<content::WebContents>> tabs_;
};

// The table: per page, the triples its graph must hold (and must not).
struct GraphCase {
  // Ties a page of kGraphPages to the JSON that Check hands to the script. `path` must be spelled
  // as in the corpus: another one would load the plain "x" and fail on each of its triples.
  // /cookies has no entry here, because its expectations contain the page's address and so the
  // port, and are completed at run time.
  const char* path;
  const char* expectations;
};

// Many "absent" triples guard who is held responsible. In /listeners one script adds the listener
// and another dispatches the click, and the new paragraph must belong to the first. The "script
// position" 85 in /scripts counts from the start of the inline source: its first line takes 77
// characters with the newline and "console." another 8, so it points at `log`. Any edit to that
// first line moves the number.
constexpr GraphCase kGraphCases[] = {
    {"/markup", R"({"triples": [
      [{"node type": "parser"}, {"edge type": "create node"}, {"node type": "HTML element", "tag name": "p"}],
      [{"node type": "parser"}, {"edge type": "insert node"}, {"node type": "HTML element", "dom id": "para"}],
      [{"node type": "parser"}, {"edge type": "set attribute", "key": "class", "value": "intro"}, {"dom id": "para"}],
      [{"node type": "parser"}, {"edge type": "create node"}, {"node type": "text node", "text": "hello"}],
      [{"node type": "parser"}, {"edge type": "structure"}, {"node type": "DOM root"}],
      [{"node type": "Zelko Shields"}, {"edge type": "shield"}, {"node type": "trackers shield"}],
      [{"node type": "storage"}, {"edge type": "storage bucket"}, {"node type": "local storage"}]],
     "absent": [[{"node type": "script"}, {}, {}]]})"},
    {"/scripts", R"({"triples": [
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "request start", "resource type": "Script"}, {"node type": "resource", "url has": "/js/external.js"}],
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "script type": "external file", "url has": "/js/external.js"}],
      [{"node type": "script", "source has": "from-external"}, {"edge type": "create node"}, {"dom id": "from-external"}],
      [{"node type": "script", "source has": "from-external"}, {"edge type": "set attribute", "key": "id"}, {"dom id": "from-external"}],
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "script type": "inline", "source has": "from-inline"}],
      [{"node type": "script", "source has": "from-inline"}, {"edge type": "insert node"}, {"dom id": "from-inline"}],
      [{"node type": "script", "source has": "from-inline"}, {"edge type": "js call"}, {"node type": "web API", "method": "ConsoleMessageAdded"}],
      [{"node type": "script", "source has": "from-inline"}, {"edge type": "js call", "args": "[\"inline\",\"1\"]", "script position": "85"}, {"node type": "JS builtin", "method": "ConsoleLog"}]],
     "absent": [[{"node type": "parser"}, {"edge type": "create node"}, {"dom id": "from-inline"}]]})"},
    {"/inserts", R"({"triples": [
      [{"node type": "script", "source has": "inserted.js"}, {"edge type": "create node"}, {"node type": "HTML element", "tag name": "script"}],
      [{"node type": "script", "source has": "inserted.js"}, {"edge type": "insert node"}, {"node type": "HTML element", "tag name": "script"}],
      [{"node type": "script", "source has": "inserted.js"}, {"edge type": "set attribute", "key": "src"}, {"node type": "HTML element", "tag name": "script"}],
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "url": "/js/inserted.js"}],
      [{"node type": "script", "source has": "from-inserted"}, {"edge type": "insert node"}, {"dom id": "from-inserted"}]]})"},
    {"/frames", R"({"triples": [
      [{"node type": "frame owner", "tag name": "iframe"}, {"edge type": "cross DOM"}, {"node type": "parser"}],
      [{"node type": "script", "source has": "in-frame"}, {"edge type": "insert node"}, {"dom id": "in-frame"}]]})"},
    {"/requests", R"({"triples": [
      [{"node type": "HTML element", "dom id": "own"}, {"edge type": "request start", "resource type": "Image"}, {"node type": "resource", "url has": "/img.png"}],
      [{"node type": "resource", "url has": "/img.png"}, {"edge type": "request complete", "status": "complete"}, {"dom id": "own"}],
      [{"node type": "HTML element", "dom id": "ad"}, {"edge type": "request start"}, {"node type": "resource", "url has": "ads.test"}],
      [{"node type": "resource", "url has": "ads.test"}, {"edge type": "request blocked", "status": "blocked"}, {"dom id": "ad"}],
      [{"node type": "shieldsAds shield"}, {"edge type": "resource block"}, {"node type": "resource", "url has": "ads.test"}],
      [{"node type": "ad filter", "rule": "||ads.test^"}, {"edge type": "filter"}, {"node type": "shieldsAds shield"}],
      [{"node type": "ad filter", "rule": "||ads.test^"}, {"edge type": "filter"}, {"node type": "resource", "url has": "ads.test"}],
      [{"node type": "script"}, {"edge type": "request start", "resource type": "Fetch"}, {"node type": "resource", "url has": "/data.json"}],
      [{"node type": "script"}, {"edge type": "js call"}, {"node type": "web API", "method": "Window.fetch"}],
      [{"node type": "script"}, {"edge type": "request start", "resource type": "XMLHttpRequest"}, {"node type": "resource", "url has": "/xhr.txt"}],
      [{"node type": "resource", "url has": "/xhr.txt"}, {"edge type": "request complete"}, {"node type": "script"}],
      [{"node type": "resource", "url has": "/redirected.png"}, {"edge type": "request redirect", "headers has": "cooked-response:x-hop one"}, {"node type": "resource", "url has": "/img.png?hop"}],
      [{"node type": "resource", "url has": "/img.png?hop"}, {"edge type": "request complete"}, {"dom id": "hop"}]],
     "absent": [[{"node type": "resource", "url has": "ads.test"}, {"edge type": "request complete"}, {}]]})"},
    {"/storage", R"({"triples": [
      [{"node type": "script"}, {"edge type": "storage set", "key": "a", "value": "\"b\""}, {"node type": "local storage"}],
      [{"node type": "script"}, {"edge type": "read storage call", "key": "a"}, {"node type": "local storage"}],
      [{"node type": "local storage"}, {"edge type": "storage read result", "key": "a", "value": "\"b\""}, {"node type": "script"}],
      [{"node type": "script"}, {"edge type": "storage set", "key": "s"}, {"node type": "session storage"}],
      [{"node type": "script"}, {"edge type": "delete storage", "key": "s"}, {"node type": "session storage"}]],
     "absent": [[{"node type": "parser"}, {"edge type": "storage set"}, {}]]})"},
    {"/listeners", R"({"triples": [
      [{"node type": "script", "source has": "addEventListener"}, {"edge type": "add event listener", "key": "click"}, {"dom id": "button"}],
      [{"node type": "HTML element", "dom id": "button"}, {"edge type": "event listener", "key": "click"}, {"node type": "script", "source has": "addEventListener"}],
      [{"node type": "script", "source has": "addEventListener"}, {"edge type": "insert node"}, {"dom id": "from-listener"}]],
     "absent": [[{"node type": "script", "source has": "dispatchEvent"}, {"edge type": "insert node"}, {"dom id": "from-listener"}]]})"},
    {"/async", R"({"triples": [
      [{"node type": "script", "source has": "setTimeout"}, {"edge type": "set attribute", "key": "data-timer"}, {"node type": "HTML element", "tag name": "body"}],
      [{"node type": "script", "source has": "setTimeout"}, {"edge type": "set attribute", "key": "data-promise"}, {"node type": "HTML element", "tag name": "body"}]]})"},
    {"/jsurl", R"({"triples": [
      [{"node type": "script", "source has": "location.assign"}, {"edge type": "execute"}, {"node type": "script", "script type": "javascript url"}],
      [{"node type": "script", "script type": "javascript url"}, {"edge type": "set attribute", "key": "data-js"}, {"node type": "HTML element", "tag name": "body"}]]})"},
    {"/handlers", R"({"triples": [
      [{"node type": "HTML element", "dom id": "clicker"}, {"edge type": "execute from attribute", "attr name": "onclick"}, {"node type": "script", "source has": "data-clicked"}],
      [{"node type": "script", "source has": "data-clicked"}, {"edge type": "set attribute", "key": "data-clicked", "value": "click"}, {"node type": "HTML element", "tag name": "body"}]],
     "absent": [[{"node type": "script", "source has": "dispatchEvent"}, {"edge type": "set attribute", "key": "data-clicked"}, {}]]})"},
    {"/webapis", R"({"triples": [
      [{"node type": "script"}, {"edge type": "js call"}, {"node type": "web API", "method": "Navigator.userAgent.get"}],
      [{"node type": "web API", "method": "Navigator.userAgent.get"}, {"edge type": "js result"}, {"node type": "script"}],
      [{"node type": "web API", "method": "Navigator.hardwareConcurrency.get"}, {"edge type": "js result"}, {"node type": "script"}],
      [{"node type": "script"}, {"edge type": "js call"}, {"node type": "web API", "method": "Screen.width.get"}],
      [{"node type": "script"}, {"edge type": "js call", "args": "[\"2d\"]"}, {"node type": "web API", "method": "HTMLCanvasElement.getContext"}],
      [{"node type": "script"}, {"edge type": "js call"}, {"node type": "web API", "method": "XMLHttpRequest.constructor"}],
      [{"node type": "script"}, {"edge type": "js call", "args": "[\"GET\",\"/xhr.txt\"]"}, {"node type": "web API", "method": "XMLHttpRequest.open"}],
      [{"node type": "web API", "method": "XMLHttpRequest.readyState.get"}, {"edge type": "js result", "value": "1"}, {"node type": "script"}],
      [{"node type": "script"}, {"edge type": "js call"}, {"node type": "web API", "method": "XMLHttpRequest.abort"}],
      [{"node type": "script"}, {"edge type": "js call"}, {"node type": "web API", "method": "Window.clearTimeout"}]],
     "absent": [[{}, {}, {"node type": "web API", "method": "Window.setTimeout"}]]})"},
    {"/eval", R"({"triples": [
      [{"node type": "script", "script type": "inline"}, {"edge type": "execute"}, {"node type": "script", "script type": "eval", "source has": "from-eval"}],
      [{"node type": "script", "script type": "eval", "source has": "from-eval"}, {"edge type": "create node"}, {"node type": "HTML element", "tag name": "i"}],
      [{"node type": "script", "script type": "eval", "source has": "from-eval"}, {"edge type": "insert node"}, {"dom id": "from-eval"}],
      [{"node type": "script", "script type": "inline"}, {"edge type": "execute"}, {"node type": "script", "script type": "eval", "source has": "data-fn"}],
      [{"node type": "script", "script type": "eval", "source has": "data-fn"}, {"edge type": "set attribute", "key": "data-fn", "value": "[1]"}, {"node type": "HTML element", "tag name": "body"}],
      [{"node type": "script", "script type": "eval", "source has": "data-fn"}, {"edge type": "js call", "args": "[\"[object Array]\"]"}, {"node type": "JS builtin", "method": "JsonStringify"}],
      [{"node type": "JS builtin", "method": "JsonStringify"}, {"edge type": "js result", "value": "\"[1]\""}, {"node type": "script", "script type": "eval"}],
      [{"node type": "script", "script type": "inline"}, {"edge type": "js call"}, {"node type": "JS builtin", "method": "JsonParse"}],
      [{"node type": "JS builtin", "method": "JsonParse"}, {"edge type": "js result", "value": "\"[object Object]\""}, {"node type": "script", "script type": "inline"}],
      [{"node type": "script", "script type": "inline"}, {"edge type": "js call", "args": "[\"0\"]"}, {"node type": "JS builtin", "method": "DateConstructor"}],
      [{"node type": "script", "script type": "inline"}, {"edge type": "js call"}, {"node type": "JS builtin", "method": "DatePrototypeToISOString"}],
      [{"node type": "script", "script type": "inline"}, {"edge type": "js call"}, {"node type": "JS builtin", "method": "DateNow"}],
      [{"node type": "script"}, {"edge type": "set attribute", "key": "data-when", "value": "1970-01-01T00:00:00.000Ztruetruenumber"}, {"node type": "HTML element", "tag name": "body"}],
      [{"node type": "script"}, {"edge type": "set attribute", "key": "data-threw", "value": "SyntaxError"}, {"node type": "HTML element", "tag name": "body"}]],
     "absent": [[{"node type": "script", "script type": "inline"}, {"edge type": "insert node"}, {"dom id": "from-eval"}]]})"},
    {"/modules", R"({"triples": [
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "source has": "data-made"}],
      [{"node type": "script", "script type": "module", "source has": "data-made"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "source has": "from-module"}],
      [{"node type": "script", "script type": "module", "source has": "from-module"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "source has": "export const tag"}],
      [{"node type": "script", "script type": "module", "source has": "from-module"}, {"edge type": "create node"}, {"node type": "HTML element", "tag name": "section"}],
      [{"node type": "script", "script type": "module", "source has": "from-module"}, {"edge type": "insert node"}, {"dom id": "from-module"}],
      [{"node type": "script", "script type": "module", "source has": "data-made"}, {"edge type": "set attribute", "key": "data-made", "value": "yes"}, {"node type": "HTML element", "tag name": "body"}],
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "request start", "resource type": "Script"}, {"node type": "resource", "url has": "/js/mod-b.js"}],
      [{"node type": "script", "script type": "module", "source has": "data-made"}, {"edge type": "request start", "resource type": "Script"}, {"node type": "resource", "url has": "/js/mod-a.js"}],
      [{"node type": "script", "script type": "module", "source has": "from-module"}, {"edge type": "request start", "resource type": "Script"}, {"node type": "resource", "url has": "/js/mod-c.js"}],
      [{"node type": "resource", "url has": "/js/mod-c.js"}, {"edge type": "request complete"}, {"node type": "script", "script type": "module", "source has": "from-module"}],
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "url has": "/js/mod-b.js"}]],
     "absent": [[{}, {}, {"dom id": "legacy"}],
                [{"node type": "script", "url has": "/js/mod-b.js"}, {"edge type": "execute"}, {"node type": "script", "source has": "from-module"}]]})"},
    {"/module-extras", R"({"triples": [
      [{"node type": "HTML element", "tag name": "link"}, {"edge type": "request start", "resource type": "Script"}, {"node type": "resource", "url has": "/js/mod-pre.js"}],
      [{"node type": "HTML element", "tag name": "link"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "source has": "export const pre"}],
      [{"node type": "script", "source has": "import('dyn'"}, {"edge type": "request start", "resource type": "Script"}, {"node type": "resource", "url has": "/js/mod-dyn.js"}],
      [{"node type": "script", "source has": "import('dyn'"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "source has": "data-dyn-ran"}],
      [{"node type": "script", "source has": "data-dyn-ran"}, {"edge type": "set attribute", "key": "data-dyn-ran"}, {"node type": "HTML element", "tag name": "body"}],
      [{"node type": "script", "source has": "import('dyn'"}, {"edge type": "set attribute", "key": "data-dyn", "value": "dynpre"}, {"node type": "HTML element", "tag name": "body"}],
      [{"node type": "resource", "url has": "/js/mod-away.js"}, {"edge type": "request redirect"}, {"node type": "resource", "url has": "/js/third/mod-away.js"}],
      [{"node type": "resource", "url has": "/js/mod-away-ok.js"}, {"edge type": "request redirect"}, {"node type": "resource", "url has": "/js/third/mod-away-ok.js"}],
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "script type": "module", "source has": "data-away-ok-ran"}],
      [{"node type": "script", "source has": "data-away-ok-ran"}, {"edge type": "set attribute", "key": "data-away-ok-ran"}, {"node type": "HTML element", "tag name": "body"}]],
     "absent": [[{"node type": "script", "source has": "import('dyn'"}, {"edge type": "request start"}, {"node type": "resource", "url has": "/js/mod-pre.js"}],
                [{}, {"edge type": "execute"}, {"node type": "script", "source has": "data-away-ran"}],
                [{}, {"edge type": "set attribute", "key": "data-away-ran"}, {}]]})"},
    {"/jquery", R"({"triples": [
      [{"node type": "HTML element", "tag name": "script"}, {"edge type": "execute"}, {"node type": "script", "url": "/js/jquery.js"}],
      [{"node type": "script", "url": "/js/jquery.js"}, {"edge type": "insert node"}, {"dom id": "jq"}],
      [{"node type": "script", "url": "/js/jquery.js"}, {"edge type": "add event listener", "key": "click"}, {"dom id": "jq"}]]})"},
};

namespace {

// What script saw of its cookies, and the page graph's storage edges of it.
constexpr char kCookieExpectations[] = R"({"triples": [
  [{"node type": "script"}, {"edge type": "storage set", "key": "k", "value": "\"v; path=/\""}, {"node type": "cookie jar"}],
  [{"node type": "script"}, {"edge type": "read storage call", "key": "COOKIE_URL"}, {"node type": "cookie jar"}],
  [{"node type": "cookie jar"}, {"edge type": "storage read result", "value": "\"visible=2; k=v\""}, {"node type": "script"}],
  [{"node type": "script"}, {"edge type": "set attribute", "key": "data-cookies", "value": "visible=2; k=v"}, {"node type": "HTML element", "tag name": "body"}],
  [{"node type": "script"}, {"edge type": "set attribute", "key": "data-other", "value": "|false"}, {"node type": "HTML element", "tag name": "body"}]],
 "absent": [[{}, {"edge type": "storage set", "key": "lost"}, {}]]})";

// Puts the page's address into the template, which cannot be constant because it holds the port.
// 10 is the length of "COOKIE_URL", and the template has it once. The placeholder must stay there:
// if find gave npos, replace would throw.
std::string CookieExpectations(const GURL& page) {
  std::string expectations = kCookieExpectations;
  expectations.replace(expectations.find("COOKIE_URL"), 10, page.spec());
  return expectations;
}

// Reads the jar from the browser's side, so HttpOnly cookies are included, unlike in
// document.cookie. The name alone is the key: two cookies of one name but different domain or path
// would leave only the later one. The names on /cookies are all distinct.
std::map<std::string, std::string> JarOf(TestingProfile* profile) {
  std::map<std::string, std::string> cookies;
  for (const net::CanonicalCookie& cookie :
       profile->GetDefaultStoragePartition()->GetCookieManager()->GetAllCookies()) {
    cookies[cookie.Name()] = cookie.Value();
  }
  return cookies;
}

}  // namespace

// document.cookie reads and writes the partition's jar through the
// browser: script sees no HttpOnly cookie and cannot replace one, an
// oversized line is dropped, a document without a browsing context has no
// cookies, and the page graph records each read and write.
TEST_F(PageGraphEndToEndTest, DocumentCookieUsesTheBrowsersJar) {
  content::WebContents* tab = Load("/cookies");
  EXPECT_EQ(Check(GraphML(tab), CookieExpectations(tab->GetLastCommittedURL())), "");
  const std::map<std::string, std::string> jar = JarOf(profile_.get());
  // `at` throws on a missing key, so `count` is asked first. A lost cookie then shows up as ""
  // against "v", and the other checks still run.
  EXPECT_EQ(jar.count("k") ? jar.at("k") : "", "v");
  // Still the server's "1". The page's script tried to set server=evil, and an HttpOnly cookie
  // cannot be replaced from script.
  EXPECT_EQ(jar.count("server") ? jar.at("server") : "", "1");
  EXPECT_EQ(jar.count("visible") ? jar.at("visible") : "", "2");
  // The script's line was "big=" and 9000 times "x", 9004 characters in all. It has to be dropped
  // whole, not stored in a shortened form.
  EXPECT_EQ(jar.count("big"), 0u);
  EXPECT_EQ(jar.count("lost"), 0u);
}

// With the shields blocking every cookie on the site, script reads nothing
// and stores nothing (what the server's response set is the network's
// business).
TEST_F(PageGraphEndToEndTest, TheShieldsCookieControlRefusesScriptCookies) {
  // Set before the page is loaded, so that the block already applies when the script first touches
  // its cookies.
  zelko_shields::SetCookieControlType(HostContentSettingsMapFactory::GetForProfile(profile_.get()),
                                      profile_->GetPrefs(), zelko_shields::ControlType::BLOCK,
                                      server_.GetURL("site.test", "/"));
  content::WebContents* tab = Load("/cookies");
  // Values of storage results are kept with their quotes, so an empty read is the two characters
  // "" and not an empty attribute. The triple thus also proves that the read itself was recorded
  // although nothing came of it.
  EXPECT_EQ(Check(GraphML(tab), R"({"triples": [
    [{"node type": "cookie jar"}, {"edge type": "storage read result", "value": "\"\""}, {"node type": "script"}]]})"),
            "");
  // Asks only for "k", the cookie that script tried to set. "server" and "visible" come from the
  // response and are left out on purpose.
  EXPECT_EQ(JarOf(profile_.get()).count("k"), 0u);
}

// A cross-site frame's script keeps its cookies in the ephemeral jar of the
// page's site (the shields are up), never in the partition's own jar.
TEST_F(PageGraphEndToEndTest, ACrossSiteFramesScriptCookiesAreEphemeral) {
  content::WebContents* tab = Load("/cookie-frames");
  content::CookieManager* cookies = profile_->GetDefaultStoragePartition()->GetCookieManager();
  const GURL top = tab->GetLastCommittedURL();
  // The jar is looked up by the storage domain of the top page and not by third.test, the site
  // that set the cookie. Null means that there is no such jar, hence the ASSERT before it is used.
  net::CookieStore* ephemeral = cookies->FindJar(
      content::CookieJarKey::EphemeralThirdParty(content::GetEphemeralStorageDomain(top)));
  ASSERT_NE(ephemeral, nullptr);
  bool in_ephemeral = false;
  for (const net::CanonicalCookie& cookie : ephemeral->GetAllCookies()) {
    in_ephemeral |= cookie.Name() == "tp" && cookie.Value() == "1";
  }
  EXPECT_TRUE(in_ephemeral);
  net::CookieStore* own = cookies->FindJar(content::CookieJarKey::Default());
  // Having no default jar also satisfies the test, since then nothing can have been stored there.
  // A null pointer is therefore no failure here, unlike with the ephemeral jar.
  if (own) {
    for (const net::CanonicalCookie& cookie : own->GetAllCookies()) {
      EXPECT_NE(cookie.Name(), "tp");
    }
  }
}

// All pages run in one test and share one profile, so what a page stores for site.test is still
// there for those after it. At present only /storage writes any. A new page that depends on empty
// storage should get a test of its own or use other keys.
TEST_F(PageGraphEndToEndTest, EachPagesGraphHoldsItsActorsEdgesAndTargets) {
  for (const GraphCase& page : kGraphCases) {
    SCOPED_TRACE(page.path);
    if (std::string(page.path) == "/jquery" && jquery_.empty()) {
      continue;  // libjs-jquery missing (tools/setup.sh installs it)
    }
    content::WebContents* tab = Load(page.path);
    const std::string graphml = GraphML(tab);
    // ASSERT ends the whole test, since without a graph the commands themselves are broken. A
    // mismatch is only an EXPECT, so the remaining pages are still checked, and SCOPED_TRACE names
    // the page in each message.
    ASSERT_FALSE(graphml.empty());
    EXPECT_EQ(Check(graphml, page.expectations), "");
  }
}

}  // namespace

namespace {

// The DOM node id the graph gave the element whose "id" attribute was set
// to `id` (0 when none): read from the GraphML's "set attribute" edges.
int DomNodeIdOf(const std::string& graphml, const std::string& id) {
  // <edge ...><data key="d8">set attribute</data>...<data key="d17">id</data>
  // ...<data key="d43">ID</data></edge>, and the target's "node id" (d19).
  const std::string value = "<data key=\"d43\">" + id + "</data>";
  // A plain text search instead of an XML parser. Other attributes can have the same value, a
  // class for instance, so a hit that does not belong to an "id" attribute is passed over and the
  // search goes on one character further.
  for (size_t at = graphml.find(value); at != std::string::npos;
       at = graphml.find(value, at + 1)) {
    // From the value back to the nearest edge before it, then forward to that edge's target. With
    // no edge before the value, `edge` is npos, and a search from npos gives npos too, so the test
    // below catches both.
    const size_t edge = graphml.rfind("<edge ", at);
    const size_t target = graphml.find("target=\"", edge);
    // `target > at` rejects a target that belongs to a later edge. The last condition wants the
    // attribute's name, "id", between the start of the edge and the value.
    if (edge == std::string::npos || target == std::string::npos || target > at ||
        graphml.substr(edge, at - edge).find(">id</data>") == std::string::npos) {
      continue;
    }
    // 8 is the length of the text up to and including the opening quote. For an edge with
    // target="n13" this gives "n13", which is then looked up among the nodes.
    const size_t start = target + 8;
    const std::string node = graphml.substr(start, graphml.find('"', start) - start);
    const size_t node_at = graphml.find("<node id=\"" + node + "\">");
    const size_t dom_id = graphml.find("<data key=\"d19\">", node_at);
    if (node_at == std::string::npos || dom_id == std::string::npos) {
      return 0;
    }
    int number = 0;
    // 16 is the length of the opening data tag with key d19, so the digits start right behind it
    // and end at the next "<". Text that is not a whole number makes StringToInt fail and gives 0,
    // which the callers treat as not found.
    const size_t digits = dom_id + 16;
    return base::StringToInt(graphml.substr(digits, graphml.find('<', digits) - digits), &number)
               ? number
               : 0;
  }
  return 0;
}

// Turns a reply into plain strings. An error reply has no "result.report" and gives an empty
// vector, just as an empty report does, so a test that must tell them apart has to look at the
// reply itself. An entry of another type stays in the list as a marker, which keeps the count
// right.
std::vector<std::string> ReportOf(const base::Value::Dict& reply) {
  std::vector<std::string> entries;
  if (const base::Value::List* report = reply.FindListByDottedPath("result.report")) {
    for (const base::Value& entry : *report) {
      entries.push_back(entry.is_string() ? entry.GetString() : "<not a string>");
    }
  }
  return entries;
}

// Looks for one entry that has both parts: the item at its very start and the actor right behind
// the blank line and "by: ". The callers end both texts with "#", as in "create node #" and
// "script #", so the ids need not be known. Two entries that each match one part do not count.
bool AnyStartsWith(const std::vector<std::string>& entries, const std::string& prefix,
                   const std::string& actor) {
  for (const std::string& entry : entries) {
    if (entry.starts_with(prefix) && entry.find("\r\n\r\nby: " + actor) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(PageGraphEndToEndTest, TheNodeReportListsWhatWasDoneToAnElementAndByWhom) {
  content::WebContents* tab = Load("/scripts");
  const std::string graphml = GraphML(tab);
  const int element = DomNodeIdOf(graphml, "from-inline");
  // 0 is DomNodeIdOf's sign for not found. Sent on as a node id, it would only lead to a confusing
  // report.
  ASSERT_NE(element, 0);
  base::Value::Dict params;
  // The command takes the DOM node id, not the graph's own id such as "n13".
  params.Set("nodeId", element);
  const std::vector<std::string> report =
      ReportOf(Command(tab, "Page.generatePageGraphNodeReport", std::move(params)));
  EXPECT_TRUE(AnyStartsWith(report, "create node #", "script #")) << report.size();
  EXPECT_TRUE(AnyStartsWith(report, "insert node #", "script #"));
  EXPECT_TRUE(AnyStartsWith(report, "set attribute #", "script #"));

  // An image: its own history, then every edge into its resource.
  content::WebContents* requests = Load("/requests");
  // The image is made by the parser, but its request is started by the element itself. The two
  // checks below therefore expect different actors in one report.
  const int image = DomNodeIdOf(GraphML(requests), "own");
  ASSERT_NE(image, 0);
  base::Value::Dict image_params;
  image_params.Set("nodeId", image);
  const std::vector<std::string> image_report =
      ReportOf(Command(requests, "Page.generatePageGraphNodeReport", std::move(image_params)));
  EXPECT_TRUE(AnyStartsWith(image_report, "create node #", "parser #"));
  EXPECT_TRUE(AnyStartsWith(image_report, "request start #", "HTML element #"));

  // A button: the parser made it, a script listens to it.
  content::WebContents* listeners = Load("/listeners");
  // The id attribute stands in the markup, so its edge comes from the parser. DomNodeIdOf looks
  // only at the edge's target, so it works whoever set the attribute.
  const int button = DomNodeIdOf(GraphML(listeners), "button");
  ASSERT_NE(button, 0);
  base::Value::Dict button_params;
  button_params.Set("nodeId", button);
  const std::vector<std::string> button_report =
      ReportOf(Command(listeners, "Page.generatePageGraphNodeReport", std::move(button_params)));
  EXPECT_TRUE(AnyStartsWith(button_report, "create node #", "parser #"));
  EXPECT_TRUE(AnyStartsWith(button_report, "insert node #", "parser #"));
  EXPECT_TRUE(AnyStartsWith(button_report, "set attribute #", "parser #"));
  EXPECT_TRUE(AnyStartsWith(button_report, "add event listener #", "script #"))
      << button_report.size();
}

TEST_F(PageGraphEndToEndTest, TheCommandsAnswerAsTheProtocolSays) {
  content::WebContents* tab = Load("/markup");
  // The graph is never pruned: a second export holds the first's items with
  // their ids (only the edges elements make while writing are new).
  const std::string first = GraphML(tab);
  const std::string second = GraphML(tab);
  // These ids are matched as plain text. They follow from the order in which the items of /markup
  // enter the graph, so a change to that order or to the page moves them.
  for (const char* item : {"<node id=\"n1\">", "<node id=\"n13\">", "<edge id=\"e6\" ",
                           "<edge id=\"e16\" ",
                           "<data key=\"d22\">DOM root</data>"}) {
    EXPECT_NE(first.find(item), std::string::npos) << item;
    EXPECT_NE(second.find(item), std::string::npos) << item;
  }
  EXPECT_NE(first.find("<is_root>true</is_root>"), std::string::npos);
  EXPECT_NE(first.find("<url>https://site.test:"), std::string::npos);

  struct Case {
    const char* method;
    const char* params;
    // Empty when the command must succeed, which here means a report with no entries. An id that
    // no node has, such as 987654321, is thus no error, while a missing one, a string or 1.5 is.
    // -32602 and -32601 are the JSON-RPC codes for invalid parameters and for an unknown method.
    std::optional<int> error;
  } cases[] = {
      {"Page.generatePageGraphNodeReport", R"({"nodeId": 987654321})", std::nullopt},
      {"Page.generatePageGraphNodeReport", R"({})", -32602},
      {"Page.generatePageGraphNodeReport", R"({"nodeId": "1"})", -32602},
      {"Page.generatePageGraphNodeReport", R"({"nodeId": 1.5})", -32602},
      {"Page.noSuchCommand", R"({})", -32601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.params);
    std::optional<base::Value> params = base::JSONReader::Read(c.params);
    ASSERT_TRUE(params && params->is_dict());
    base::Value::Dict reply = Command(tab, c.method, std::move(params->GetDict()));
    if (c.error) {
      // Compares an optional with a number, so a reply that holds no error at all fails the check
      // instead of being read as some code.
      EXPECT_EQ(reply.FindIntByDottedPath("error.code"), *c.error);
    } else {
      // The ASSERT protects the next line, which uses the pointer. It also makes sure that the
      // report is present and empty rather than missing.
      ASSERT_NE(reply.FindListByDottedPath("result.report"), nullptr);
      EXPECT_TRUE(reply.FindListByDottedPath("result.report")->empty());
    }
  }
}

TEST_F(PageGraphEndToEndTest, WithTheFeatureOffThereIsNoGraph) {
  // Nested inside the fixture's own override. As a local it is destroyed before `features_`, and
  // scoped feature lists have to be undone in reverse order.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kPageGraph);
  // Has to stand between the override and Load: the constructor has already reset the state with
  // the feature on, and the tab's frame must be created with the feature off.
  page_graph::PageGraph::ResetFeatureStateForTesting();
  content::WebContents* tab = Load("/markup");
  base::Value::Dict reply = Command(tab, "Page.generatePageGraph");
  // An error reply is expected here and not an empty graph, so a client can tell a missing graph
  // from a page with nothing on it. JSON-RPC leaves the range that starts at -32000 to the
  // server's own errors.
  EXPECT_EQ(reply.FindIntByDottedPath("error.code"), -32000);
  const std::string* message = reply.FindStringByDottedPath("error.message");
  EXPECT_EQ(message ? *message : "", "No Page Graph for main frame");
  base::test::TestFuture<std::optional<std::string>> frame_graph;
  page_graph::GenerateFrameGraph(tab->GetPrimaryMainFrame(), frame_graph.GetCallback());
  // The direct call has no error text and reports the same state as nullopt. It must still answer,
  // because Load waits for this reply in each of its rounds.
  EXPECT_FALSE(frame_graph.Get().has_value());
}
