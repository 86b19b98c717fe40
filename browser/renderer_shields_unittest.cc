// The renderer-side shields end to end: the real browser-process object
// with its ad-block service, the content browser client, a profile with its
// shield settings, renderers on their own threads with the product's
// renderer client, and a page on the loopback server.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "absl/random/internal/randen_engine.h"
#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/trace_event/trace_event.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/files/file_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/adblock_demo/filter_list_files_provider.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "components/talvex_shields/renderer/connection_pool.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "services/network/test/loopback_websocket_server.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/zelko_features.h"
#include "base/test/scoped_feature_list.h"
#include "browser/talvex_content_browser_client.h"
#include "browser/test/run_script_in_page.h"
#include "browser/zelko_renderer_updater.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/adblock_demo/fingerprint_page.h"
#include "components/talvex_shields/renderer/zelko_session_cache.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/widevine/talvex_drm_tab_helper.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "browser/farbling_session_tokens.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/system/sys_info.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "renderer/frame/page_poisonings_for_testing.h"
#include "renderer/frame/render_thread.h"
#include "renderer/public/mojom/worker_content_settings_proxy.mojom.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

constexpr char kFilters[] =
    "||ads.test^\n"
    "site.test##.banner\n"
    "##.ad-box\n"
    "##.late-ad\n"
    "site.test##+js(set-constant, adsEnabled, false)\n"
    "site.test#?#div.card:-abp-has(> a.sponsored)\n";

// A scriptlet that gives a global a constant value.
// It also shows the renderer configuration's AMP-bypass setting, which the
// scriptlet wrapper gives every scriptlet.
constexpr char kSetConstant[] =
    "(function() { window['{{1}}'] = '{{2}}' === 'false' ? false : '{{2}}';"
    " window.deAmpSeen = deAmpEnabled; })();";

// The page's only own script reports what it saw, as a console error line
// (the load report carries those).
constexpr char kPage[] = R"(<html><head>
<script src="http://ads.test/ad.js"></script>
</head><body>
<div class="banner" id="banner">banner</div>
<div class="ad-box" id="box">ad</div>
<div class="card" id="sponsored"><a class="sponsored" href="http://ads.test/x">x</a></div>
<div class="card" id="story"><a href="/story">story</a></div>
<script>
  const display = id => getComputedStyle(document.getElementById(id)).display;
  const seen = {
    banner: display('banner'), story: display('story'),
    adsEnabled: String(window.adsEnabled), adScript: typeof window.adScriptRan,
    deAmp: String(window.deAmpSeen),
    gpc: navigator.globalPrivacyControl, sameTalvex: navigator.talvex === navigator.talvex,
  };
  navigator.globalPrivacyControl = false;
  seen.gpcAfterWrite = navigator.globalPrivacyControl;
  navigator.talvex.isTalvex().then(answer => {
    seen.isTalvex = answer;
    try { navigator.talvex.isTalvex.call(navigator); } catch (e) {
      seen.illegal = e instanceof TypeError && e.message.includes('Illegal invocation');
    }
    console.error('seen ' + JSON.stringify(seen));
  });
</script>
</body></html>)";

// A page with a script of its own site and an inline one.
constexpr char kScriptsPage[] = R"(<html><body>
<script src="/own.js"></script>
<script>console.error('seen ' + JSON.stringify({own: String(window.ownRan)}));</script>
</body></html>)";

// Precise location (two watches with high accuracy, one request without)
// and encrypted media: Widevine, its name in capitals, an empty request.
constexpr char kDevicePage[] = R"(<html><body><script>
const seen = {ua: navigator.userAgent};
navigator.geolocation.watchPosition(() => {}, () => {}, {enableHighAccuracy: true});
navigator.geolocation.watchPosition(() => {}, () => {}, {enableHighAccuracy: true});
navigator.geolocation.getCurrentPosition(() => {});
// A granted access is a MediaKeySystemAccess of the configuration asked
// with, which makes no media keys (no decryption module runs here).
const ask = (system, configurations) =>
    navigator.requestMediaKeySystemAccess(system, configurations)
        .then(access => {
          if (!(access instanceof MediaKeySystemAccess)) { return 'not an access'; }
          seen.access = access.getConfiguration().initDataTypes[0] + ' ' +
                        Object.keys(access).length;
          return access.createMediaKeys().then(() => 'keys', error => {
            seen.keys = error.name;
            return access.keySystem;
          });
        }, error => error.name);
ask('com.widevine.alpha', [{initDataTypes: ['cenc']}])
    .then(answer => { seen.widevine = answer; return ask('COM.WIDEVINE.ALPHA', [{}]); })
    .then(answer => { seen.capitals = answer; return ask('com.widevine.alpha', []); })
    .then(answer => { seen.empty = answer;
                      console.error('seen ' + JSON.stringify(seen)); });
</script></body></html>)";

class DocumentRecorder : public content::WebContentsObserver {
 public:
  explicit DocumentRecorder(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override {
    if (frame->IsInPrimaryMainFrame()) {
      main_frame = report;
    }
  }
  void DidStopLoading() override {
    if (loop) {
      loop->Quit();
    }
  }
  content::DocumentLoadReport main_frame;
  base::RunLoop* loop = nullptr;
};

// The product's browser client, refusing cross-site frames' DOM storage
// when asked to (as a browser that blocks third-party storage does).
class TestBrowserClient : public TalvexContentBrowserClient {
 public:
  bool AllowStorageAccess(content::RenderFrameHost* frame, int32_t type) override {
    return !refuse_cross_site_storage || frame->IsInPrimaryMainFrame();
  }
  // Counts the workers' questions; may refuse fingerprinting to workers
  // whatever level their site has.
  bool IsWorkerFingerprintingAllowed(const GURL& url,
                                     content::BrowserContext* browser_context) override {
    ++worker_fingerprinting_asked;
    return !refuse_worker_fingerprinting &&
           TalvexContentBrowserClient::IsWorkerFingerprintingAllowed(url, browser_context);
  }
  uint8_t GetWorkerFarblingLevel(const GURL& url,
                                 content::BrowserContext* browser_context) override {
    ++worker_level_asked;
    return TalvexContentBrowserClient::GetWorkerFarblingLevel(url, browser_context);
  }
  bool refuse_cross_site_storage = false;
  bool refuse_worker_fingerprinting = false;
  int worker_fingerprinting_asked = 0;
  int worker_level_asked = 0;
};

class RendererShieldsTest : public testing::Test {
 protected:
  RendererShieldsTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    talvex_shields::AdBlockService* service = process_->GetAdBlockService();
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // The list reaches the default engine as the main job's lists do.
    const base::FilePath list = user_data_.GetPath().Append("list.txt");
    EXPECT_TRUE(base::WriteFile(list, kFilters));
    lists_ = std::make_unique<talvex_demo::FilterListFilesProvider>(
        service->filters_provider_manager(), std::vector<base::FilePath>{list},
        talvex_shields::EngineRole::kDefault);
    base::test::TestFuture<std::vector<std::string>> read;
    lists_->Load(read.GetCallback());
    EXPECT_TRUE(read.Get().empty());
    base::test::TestFuture<void> built;
    service->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());
    // The scriptlet templates, for the engines now installed.
    service->SetResourcesJson(
        R"([{"name": "set-constant.js", "aliases": ["set-constant"], "kind": {"template": null},
             "content": ")" + base::Base64Encode(kSetConstant) + R"("}])");
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());

    server_.RegisterRequestHandler(base::BindRepeating(&RendererShieldsTest::Serve));
    EXPECT_TRUE(server_.Start());
    // "site.localhost" is a secure site of its own (loopback) for service
    // workers.
    for (const char* host : {"site.test", "ads.test", "other.test", "site.localhost"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }

  ~RendererShieldsTest() override {
    content::RenderProcessHost::RegisterRendererFactory({});
    lists_.reset();
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/ad.js") {
      response->set_content_type("text/javascript");
      response->set_content("window.adScriptRan = true;");
    } else if (request.relative_url == "/own.js") {
      response->set_content_type("text/javascript");
      response->set_content("window.ownRan = true;");
    } else if (request.relative_url == "/device") {
      response->set_content_type("text/html");
      response->set_content(kDevicePage);
    } else if (request.relative_url == talvex_demo::kFingerprintPagePath) {
      response->set_content_type("text/html");
      response->set_content(talvex_demo::kFingerprintPage);
    } else if (request.relative_url == "/blank") {
      response->set_content_type("text/html");
      response->set_content("<html><body></body></html>");
    } else if (request.relative_url == "/fonts-at-first-script") {
      // What the document's first script, run as the parser reaches it,
      // sees of an installed family that is not a common one.
      response->set_content_type("text/html");
      response->set_content(
          "<html><head><script>console.error('seen ' + JSON.stringify("
          "{dejavu: document.fonts.check('12px \"DejaVu Sans\"')}));</script></head></html>");
    } else if (request.relative_url == "/worker.js") {
      response->set_content_type("text/javascript");
      response->set_content(
          "navigator.talvex.isTalvex().then(isTalvex => postMessage({"
          "    ua: navigator.userAgent, languages: navigator.languages.join(','),"
          "    cores: navigator.hardwareConcurrency, memory: navigator.deviceMemory,"
          "    self: self === this, gpc: navigator.globalPrivacyControl, isTalvex,"
          "    sameTalvex: navigator.talvex === navigator.talvex,"
          "    base64: btoa('worker') + ' ' + atob('d29ya2Vy'),"
          "    clone: structuredClone(new Map([[1, {x: 'copied'}]])).get(1).x}));"
          "addEventListener('message', event => postMessage({echo: event.data}));");
    } else if (request.relative_url == "/shared-worker.js") {
      response->set_content_type("text/javascript");
      response->set_content(
          "onconnect = event => { const port = event.ports[0];"
          "  port.onmessage = () => port.postMessage({"
          "    ua: navigator.userAgent, languages: navigator.languages.join(','),"
          "    cores: navigator.hardwareConcurrency, memory: navigator.deviceMemory,"
          "    name: self.name}); };");
    } else if (request.relative_url == "/service-worker.js") {
      response->set_content_type("text/javascript");
      response->set_content(
          "onmessage = event => postMessage({"
          "  ua: navigator.userAgent, languages: navigator.languages.join(','),"
          "  cores: navigator.hardwareConcurrency, memory: navigator.deviceMemory,"
          "  scope: registration.scope, got: event.data, source: String(event.source)});");
    } else if (request.relative_url == "/missing-service-worker.js") {
      response->set_code(net::HTTP_NOT_FOUND);
      response->set_content_type("text/javascript");
      response->set_content("postMessage('never');");
    } else if (request.relative_url == "/throwing-worker.js") {
      response->set_content_type("text/javascript");
      response->set_content("throw new Error('worker failed');");
    } else if (request.relative_url == "/fontfaces") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><head><style>"
          "@font-face { font-family: \"probe1\"; src: local('DejaVu Sans Mono'); }"
          "@font-face { font-family: probe2; src: local(No Such Face); }"
          "</style></head><body></body></html>");
    } else if (request.relative_url == "/embed") {
      // A cross-site frame (its port is the server's).
      response->set_content_type("text/html");
      response->set_content("<html><body><iframe src=\"http://other.test:" +
                            request.headers.at("Host").substr(
                                request.headers.at("Host").find(':') + 1) +
                            "/blank\"></iframe></body></html>");
    } else if (request.relative_url == "/events") {
      // Two events, a comment and a retry time, in pieces that split a
      // line and a character; then the stream ends.
      auto events = std::make_unique<net::test_server::ChunkedHttpResponse>();
      events->set_content_type("text/event-stream");
      events->AddChunk(": hello\ndata: one\n\nevent: tick\nda");
      events->AddChunk("ta: two\ndata: thr\xC3");
      events->AddChunk("\xA9" "e\nid: 7\nretry: 60000\n\n");
      return events;
    } else if (request.relative_url == "/not-events") {
      response->set_content_type("text/plain");
      response->set_content("data: never\n\n");
    } else if (request.relative_url == "/hang") {
      return std::make_unique<net::test_server::HungResponse>();
    } else if (request.relative_url == "/data.json") {
      response->set_content_type("application/json");
      response->set_content(R"({"answer": 42})");
    } else if (request.relative_url == "/framed") {
      // A frame that loads slowly and one the browser refuses (the page
      // itself): the page's load waits for both, after each frame's own
      // load event.
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><iframe id=\"slow\" src=\"/slow-frame\"></iframe>"
          "<iframe id=\"refused\" src=\"/framed\"></iframe><script>"
          "const log = [];"
          "for (const id of ['slow', 'refused']) {"
          "  document.getElementById(id).addEventListener('load', () => log.push(id));"
          "}"
          "addEventListener('load', () => { log.push('window');"
          "  console.error('seen ' + JSON.stringify({order: log.join()})); });"
          "</script></body></html>");
    } else if (request.relative_url == "/fetching-framed") {
      // A frame whose document fetches something slow once it has run:
      // the frame's element loads with its document, not with the fetch.
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><iframe id=\"fetching\" src=\"/fetching-frame\"></iframe><script>"
          "const log = [];"
          "addEventListener('message', e => log.push(e.data));"
          "document.getElementById('fetching').addEventListener('load', () => log.push('frame'));"
          "addEventListener('load', () => { log.push('window');"
          "  console.error('seen ' + JSON.stringify({order: log.join()})); });"
          "</script></body></html>");
    } else if (request.relative_url == "/unloadable-framed") {
      // Frames whose URLs cannot load: a closed port (the network's error),
      // a scheme no frame loads and a URL that does not parse.
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><iframe id=\"closed\" src=\"http://127.0.0.1:1/\"></iframe>"
          "<iframe id=\"ftp\" src=\"ftp://files.test/a\"></iframe>"
          "<iframe id=\"unparsed\" src=\"http://[broken\"></iframe><script>"
          "const log = [];"
          "for (const frame of document.querySelectorAll('iframe')) {"
          "  frame.addEventListener('load', () => log.push(frame.id));"
          "  frame.addEventListener('error', () => log.push(frame.id + ' error'));"
          "}"
          "addEventListener('load', () => {"
          "  console.error('seen ' + JSON.stringify({order: log.sort().join() + ',window'})); });"
          "</script></body></html>");
    } else if (request.relative_url == "/fetching-frame") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><body>fetching<script>"
          "fetch('/slow-data').then(r => r.text()).then(() => parent.postMessage('fetched', '*'));"
          "</script></body></html>");
    } else if (request.relative_url == "/slow-data") {
      auto slow = std::make_unique<net::test_server::DelayedHttpResponse>(base::Milliseconds(500));
      slow->set_content_type("text/plain");
      slow->set_content("late");
      return slow;
    } else if (request.relative_url == "/owners") {
      // A frame the browser refuses (the page itself), then one that loads
      // slowly and one the page makes itself, which is there first.
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><iframe id=\"refused\" src=\"/owners\"></iframe>"
          "<iframe id=\"slow\" src=\"/slow-owned\"></iframe>"
          "<iframe id=\"made\" srcdoc=\"<body>made<script>addEventListener('message',"
          " e => parent.postMessage('made', '*'))</script></body>\"></iframe>"
          "</body></html>");
    } else if (request.relative_url == "/slow-owned") {
      auto frame = std::make_unique<net::test_server::DelayedHttpResponse>(base::Milliseconds(300));
      frame->set_content_type("text/html");
      frame->set_content(
          "<html><body>slow<script>addEventListener('message',"
          " e => e.source.postMessage('slow', '*'))</script></body></html>");
      return frame;
    } else if (request.relative_url == "/slow-frame") {
      auto slow = std::make_unique<net::test_server::DelayedHttpResponse>(base::Milliseconds(300));
      slow->set_content_type("text/html");
      slow->set_content("<html><body><img src=\"/slow-image\">slow</body></html>");
      return slow;
    } else if (request.relative_url == "/slow-image") {
      auto slow = std::make_unique<net::test_server::DelayedHttpResponse>(base::Milliseconds(300));
      slow->set_content_type("image/png");
      return slow;
    } else if (request.relative_url.starts_with("/poisoned?")) {
      // The site's and the generic hide rules' elements after one of the
      // hostile poisonings (none for an index outside the table).
      size_t index = 0;
      std::string poisoning;
      if (base::StringToSizeT(request.relative_url.substr(10), &index) &&
          index < std::size(content::test::kPoisonings)) {
        poisoning = content::test::kPoisonings[index].script;
      }
      response->set_content_type("text/html");
      response->set_content(std::string("<html><body>") + content::test::kPoisonHelpers +
                            "<script>" + poisoning +
                            "\ndocument.body.setAttribute('data-poisoning', 'installed');"
                            "</script><div class=\"banner\" id=\"banner\">banner</div>"
                            "<div class=\"ad-box\" id=\"box\">ad</div>"
                            "<div class=\"story\" id=\"story\">story</div></body></html>");
    } else if (request.relative_url == "/scripts") {
      response->set_content_type("text/html");
      response->set_content(kScriptsPage);
    } else {
      response->set_content_type("text/html");
      response->set_content(kPage);
    }
    return response;
  }

  GURL PageUrl() const { return server_.GetURL(site_, "/page"); }

  // The site's session values, from this run's random token.
  std::unique_ptr<talvex_shields::ZelkoSessionCache> SiteSession(const std::string& site) {
    return talvex_shields::ZelkoSessionCache::CreateForSite(
        site, process_->GetFarblingSessionTokens().second(),
        talvex_shields::FarblingLevel::kBalanced);
  }

  // Pages load from the first of "site.test", "site2.test", ... whose session
  // values `fits` accepts. A check that says something only for some draws of
  // the random token (twelve draws not all alike, a factor far enough from one)
  // then always says it, where "site.test" alone would let it fail by chance.
  template <typename Fits>
  void PickSite(Fits fits) {
    for (int i = 1; i <= 64; ++i) {
      const std::string site = i == 1 ? "site.test" : base::StringPrintf("site%d.test", i);
      if (fits(*SiteSession(site))) {
        site_ = site;
        profile_->GetDefaultStoragePartition()->AddHostResolverRule(site, "127.0.0.1");
        return;
      }
    }
    ADD_FAILURE() << "no site's session values fit";
  }
  HostContentSettingsMap* map() { return HostContentSettingsMapFactory::GetForProfile(profile_.get()); }

  // Loads the page in a new tab: its report, and what its script saw.
  struct Outcome {
    content::DocumentLoadReport report;
    base::Value::Dict seen;
  };
  // In `tab` when given (it keeps its renderer), else in a new one.
  Outcome Load(content::WebContents* tab = nullptr, const std::string& path = "/page") {
    std::unique_ptr<content::WebContents> new_tab;
    if (!tab) {
      new_tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
      tab = new_tab.get();
    }
    const GURL url = server_.GetURL(site_, path);
    return Run(tab, base::BindOnce(
                        [](content::WebContents* tab, const GURL& url) {
                          tab->GetController().LoadURL(url);
                        },
                        tab, url));
  }

  // Starts a load of `tab` with `start` and waits for it.
  Outcome Run(content::WebContents* tab, base::OnceClosure start) {
    DocumentRecorder recorder(tab);
    base::RunLoop loop;
    recorder.loop = &loop;
    std::move(start).Run();
    loop.Run();
    Outcome outcome;
    outcome.report = recorder.main_frame;
    for (const std::string& line : outcome.report.console_errors) {
      // The fingerprinting page writes "fingerprint <id> <readings>".
      const size_t prefix = line.starts_with("seen ")          ? 5
                            : line.starts_with("fingerprint ") ? line.find(' ', 12) + 1
                                                               : 0;
      if (prefix) {
        // The console adds " (source:line)" after the text.
        std::string json = line.substr(prefix, line.rfind('}') + 1 - prefix);
        if (std::optional<base::Value> value = base::JSONReader::Read(json);
            value && value->is_dict()) {
          outcome.seen = std::move(value->GetDict());
        }
      }
    }
    return outcome;
  }

  // Runs `script` in the page's world of `tab`'s main frame and waits for
  // its value (a promise's, when it gives one).
  base::Value RunInPage(content::WebContents* tab, const std::string& script) {
    return RunScriptInPage(tab, script);
  }

  // Loads the blank page in `tab` and runs `script`, whose value is a
  // dictionary: that dictionary (empty, and a failure, when it is not).
  base::Value::Dict RunOnBlankPage(content::WebContents* tab, const char* script) {
    Load(tab, "/blank");
    base::Value value = RunInPage(tab, script);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    return value.is_dict() ? std::move(value.GetDict()) : base::Value::Dict();
  }

  // Loads the blank page in `tab` and runs `script`, a canvas read-back
  // whose value has a PNG's base64 under "dataUrl": its value, with that
  // PNG in hex (as blobs are read back).
  base::Value::Dict ReadBackCanvas(content::WebContents* tab, const char* script) {
    Load(tab, "/blank");
    base::Value value = RunInPage(tab, script);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    if (!value.is_dict()) {
      return base::Value::Dict();
    }
    std::string png;
    const std::string* data_url = value.GetDict().FindString("dataUrl");
    EXPECT_TRUE(data_url && base::Base64Decode(*data_url, &png));
    value.GetDict().Set("dataUrl", base::ToLowerASCII(base::HexEncode(png.data(), png.size())));
    return std::move(value.GetDict());
  }

  base::test::TaskEnvironment task_environment_;
  // The site `Load` and `PageUrl` use.
  std::string site_ = "site.test";
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TestBrowserClient client_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<talvex_demo::FilterListFilesProvider> lists_;
  net::test_server::EmbeddedTestServer server_;
};

std::string Text(const base::Value::Dict& seen, const char* key) {
  const base::Value* value = seen.Find(key);
  if (!value) {
    return "<missing>";
  }
  if (value->is_bool()) {
    return value->GetBool() ? "true" : "false";
  }
  return value->is_string() ? value->GetString() : "<other>";
}

TEST_F(RendererShieldsTest, HideRulesScriptletsAndPageObjectsActBeforeThePagesScript) {
  Outcome outcome = Load();
  SCOPED_TRACE(testing::Message() << outcome.report.console_errors.size() << " console lines");
  ASSERT_FALSE(outcome.seen.empty());
  // The site's hide rule is in force before the page's first script.
  EXPECT_EQ(Text(outcome.seen, "banner"), "none");
  EXPECT_EQ(Text(outcome.seen, "story"), "block");
  // The scriptlet's constant is what the page's script sees.
  EXPECT_EQ(Text(outcome.seen, "adsEnabled"), "false");
  // The ad script was blocked by the network rule and never ran.
  EXPECT_EQ(Text(outcome.seen, "adScript"), "undefined");
  EXPECT_EQ(outcome.report.scripts_blocked, 1);
  EXPECT_EQ(outcome.report.scripts_run, 1);
  // The page-visible objects.
  EXPECT_EQ(Text(outcome.seen, "gpc"), "true");
  EXPECT_EQ(Text(outcome.seen, "gpcAfterWrite"), "true");
  EXPECT_EQ(Text(outcome.seen, "sameTalvex"), "true");
  EXPECT_EQ(Text(outcome.seen, "isTalvex"), "true");
  EXPECT_EQ(Text(outcome.seen, "illegal"), "true");
  // The site's rule and the generic class rule (answered for the class the
  // bundle reported); the procedural filter is not applied in standard mode.
  EXPECT_EQ(outcome.report.elements_hidden, 2);
  EXPECT_EQ(outcome.report.counters["scriptlets_injected"], 1);
  EXPECT_EQ(Text(outcome.seen, "deAmp"), "true");
}

// A page's load event waits for its frames: each frame's element fires
// load once the frame's document (and what it loads) has loaded, or at
// once for a frame the browser does not make, and the window's load comes
// after them.
TEST_F(RendererShieldsTest, APagesLoadWaitsForItsFramesDocuments) {
  Outcome outcome = Load(nullptr, "/framed");
  EXPECT_EQ(Text(outcome.seen, "order"), "refused,slow,window");
}

// A frame whose URL cannot load still fires load on its element (never
// error), before the window's.
TEST_F(RendererShieldsTest, AFrameWhoseURLCannotLoadStillFiresLoad) {
  Outcome outcome = Load(nullptr, "/unloadable-framed");
  EXPECT_EQ(Text(outcome.seen, "order"), "closed,ftp,unparsed,window");
}

// A fetch is no part of a document's load: a frame whose script fetches
// something slow loads its element, and the window, before the answer
// comes.
TEST_F(RendererShieldsTest, AFramesElementLoadsWithoutWaitingForTheFramesFetches) {
  Outcome outcome = Load(nullptr, "/fetching-framed");
  EXPECT_EQ(Text(outcome.seen, "order"), "frame,window");
}

// A frame's element is named with the request for it: one the browser
// refuses, and frames whose documents come in another order than they were
// asked for, never give an element another element's frame.
TEST_F(RendererShieldsTest, EachFramesElementHasItsOwnFramesWindowAndDocument) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/owners");
  // Each element's window is asked who it is, one at a time; its document
  // is reached only for the frame the page made.
  const base::Value seen = RunInPage(tab.get(), R"((async () => {
    const seen = {};
    for (const id of ['refused', 'slow', 'made']) {
      const frame = document.getElementById(id);
      const doc = frame.contentDocument;
      const window = frame.contentWindow;
      const answer = !window ? 'none' : await new Promise(resolve => {
        const timer = setTimeout(() => resolve('silent'), 3000);
        addEventListener('message', e => { clearTimeout(timer); resolve(e.data); }, {once: true});
        window.postMessage('who', '*');
      });
      seen[id] = answer + ' ' +
          (!doc ? 'none' : doc.body && doc.body.firstChild ? doc.body.firstChild.data : 'empty');
    }
    return seen;
  })())");
  ASSERT_TRUE(seen.is_dict()) << seen.DebugString();
  // The refused frame keeps its initial empty document, which hears nothing.
  EXPECT_EQ(Text(seen.GetDict(), "refused"), "silent empty");
  EXPECT_EQ(Text(seen.GetDict(), "slow"), "slow none");
  EXPECT_EQ(Text(seen.GetDict(), "made"), "made made");
}

// Whatever builtins a page replaced before the cosmetic filters' bundle
// runs (every poisoning of the platform scripts' table), the bundle reports
// the page's classes and hides the generic rules' elements, those of the
// parser's and one the page adds later, as on a page that replaced nothing,
// and none of the page's replacements is called.
TEST_F(RendererShieldsTest, TheBundleHidesAlikeWhateverBuiltinsThePageReplaced) {
  const size_t kPoisoningCount = std::size(content::test::kPoisonings);
  const auto results = [&](size_t i) -> std::string {
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    Outcome outcome = Load(tab.get(), "/poisoned?" + base::NumberToString(i));
    if (RunInPage(tab.get(), "document.body.getAttribute('data-poisoning')") !=
        base::Value("installed")) {
      return "<the page did not start>";
    }
    RunInPage(tab.get(),
              "(() => { const late = document.createElement('div'); late.id = 'late';"
              " late.setAttribute('class', 'late-ad'); document.body.appendChild(late);"
              " return 1; })()");
    const char* kReader =
        "(() => { const display = id => getComputedStyle(document.getElementById(id)).display;"
        " return 'banner=' + display('banner') + ' box=' + display('box') + ' story=' +"
        " display('story') + ' late=' + display('late') + ' poisoned=' + poisoned; })()";
    base::Value seen;
    // The late element is hidden once the bundle reported its class and
    // the answer came back.
    const bool hidden = base::test::RunUntil(
        [&] {
          seen = RunInPage(tab.get(), kReader);
          return seen.is_string() && seen.GetString().find("late=none") != std::string::npos;
        },
        base::Seconds(20));
    return (seen.is_string() ? seen.GetString() : "<no answer>") +
           (hidden ? "" : " (the late element stayed shown)") + " hidden at load " +
           base::NumberToString(outcome.report.elements_hidden);
  };
  const std::string baseline = results(kPoisoningCount);
  EXPECT_EQ(baseline, "banner=none box=none story=block late=none poisoned= hidden at load 2");
  for (size_t i = 0; i < kPoisoningCount; ++i) {
    SCOPED_TRACE(content::test::kPoisonings[i].name);
    EXPECT_EQ(results(i), baseline);
  }
}

// With the extra performance metrics on, the bundle marks its own phases
// through cf_worker's begin and end functions (each end with its begin's
// id), and the handler traces its spans with the document's URL; without
// them the bundle has no marks to make.
TEST_F(RendererShieldsTest, TheBundlesPhasesAreTracedWhileTheExtraMetricsAreOn) {
  using base::trace_event::TraceEvent;
  using base::trace_event::TraceLog;
  for (const bool metrics : {true, false}) {
    SCOPED_TRACE(metrics);
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(cosmetic_filters::features::kCosmeticFilteringExtraPerfMetrics, metrics);
    TraceLog::GetInstance()->SetEnabled({"zelko.adblock"});
    Outcome outcome = Load();
    ASSERT_FALSE(outcome.seen.empty());
    // The queue's pump (the bundle's selector queries) runs in a task after
    // the answer that started it, maybe after the load.
    std::vector<TraceEvent> events;
    const auto has = [&](char phase, const char* name) {
      return std::any_of(events.begin(), events.end(), [&](const TraceEvent& event) {
        return event.phase == phase && event.name == name;
      });
    };
    EXPECT_TRUE(base::test::RunUntil([&] {
      for (TraceEvent& event : TraceLog::GetInstance()->TakeEvents()) {
        events.push_back(std::move(event));
      }
      return has('e', "OnHiddenClassIdSelectors") &&
             (!metrics || has('e', "QuerySelectors"));
    }));
    TraceLog::GetInstance()->SetDisabled();
    // The handler's own steps are traced whatever the metrics say: the
    // document's resources asked for (at its commit, without waiting) and
    // the rules applied from them.
    const char* fetch =
        base::FeatureList::IsEnabled(cosmetic_filters::features::kCosmeticFilterSyncLoad)
            ? "UrlCosmeticResourcesSync"
            : "UrlCosmeticResources";
    for (const char* span : {"ExecuteObservingBundleEntryPoint", "OnHiddenClassIdSelectors", fetch,
                             "ApplyRules", "CSSRulesRoutine"}) {
      auto begin = std::find_if(events.begin(), events.end(), [&](const TraceEvent& event) {
        return event.phase == 'b' && event.name == span;
      });
      ASSERT_NE(begin, events.end()) << span;
      ASSERT_EQ(begin->args.size(), 1u) << span;
      EXPECT_EQ(begin->args[0].first, "url");
      EXPECT_EQ(begin->args[0].second, server_.GetURL("site.test", "/page").spec());
      EXPECT_TRUE(has('e', span)) << span;
    }
    std::vector<uint64_t> begun, ended;
    for (const TraceEvent& event : events) {
      if (event.name == "QuerySelectors" || event.name == "HandleMutations") {
        (event.phase == 'b' ? begun : ended).push_back(event.id);
      }
    }
    if (metrics) {
      EXPECT_FALSE(begun.empty());
      std::sort(begun.begin(), begun.end());
      std::sort(ended.begin(), ended.end());
      EXPECT_EQ(begun, ended);
      // Ids count up from 1.
      EXPECT_EQ(std::count(begun.begin(), begun.end(), 0u), 0);
    } else {
      EXPECT_TRUE(begun.empty() && ended.empty());
    }
  }
}

// A page's Web Bluetooth request is decided in the browser, by the
// product's client: off unless its feature is on, and then there is no
// adapter to find a device with. Bad options are refused in the page.
TEST_F(RendererShieldsTest, APagesBluetoothRequestIsDecidedByTheBrowser) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  const std::string request =
      "navigator.bluetooth.requestDevice(%s).then(() => 'device', e => e.name + ': ' + e.message)";
  const auto ask = [&](const std::string& options) {
    std::string script = request;
    script.replace(script.find("%s"), 2, options);
    base::Value value = RunInPage(tab.get(), script);
    return value.is_string() ? value.GetString() : "<not a string>";
  };
  EXPECT_EQ("NotFoundError: Web Bluetooth API globally disabled.", ask("{acceptAllDevices: true}"));
  {
    base::test::ScopedFeatureList bluetooth(zelko::features::kZelkoWebBluetoothAPI);
    EXPECT_EQ("NotFoundError: Bluetooth adapter not available.",
              ask("{filters: [{services: ['heart_rate']}]}"));
  }
  for (const char* options : {"", "{}", "{filters: [], acceptAllDevices: true}", "7"}) {
    SCOPED_TRACE(options);
    EXPECT_TRUE(ask(options).starts_with("TypeError: ")) << ask(options);
  }
  EXPECT_EQ("false", RunInPage(tab.get(), "navigator.bluetooth.getAvailability().then(String)")
                         .GetString());
}

TEST_F(RendererShieldsTest, TheRendererConfigurationReachesTheScriptlets) {
  // The browser's record says AMP bypass is off: the page's scriptlets see
  // it so.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kZelkoDeAMP);
  Outcome outcome = Load();
  ASSERT_FALSE(outcome.seen.empty());
  EXPECT_EQ(Text(outcome.seen, "deAmp"), "false");
  EXPECT_EQ(Text(outcome.seen, "adsEnabled"), "false");
}

TEST(ZelkoRendererUpdaterTest, RecordFieldsFollowThePreferences) {
  TestingPrefServiceSimple profile_prefs;
  TestingPrefServiceSimple local_state;
  profile_prefs.registry()->RegisterIntegerPref("zelko.wallet.default_wallet2", 4);
  profile_prefs.registry()->RegisterIntegerPref("zelko.wallet.default_solana_wallet", 4);
  profile_prefs.registry()->RegisterBooleanPref("zelko.de_amp.enabled", true);
  local_state.registry()->RegisterBooleanPref("talvex.widevine_opted_in", false);
  struct Case {
    int ethereum, solana;
    bool allowed, extension, synced;
    // Fields 0 to 4.
    bool ethereum_provider, window_ethereum, ethereum_overwrite, solana_provider,
        solana_overwrite;
  } cases[] = {
      // No wallet: nothing of the Ethereum side, whatever else holds.
      {1, 4, true, false, true, false, false, false, true, false},
      // Yield to an installed extension.
      {3, 3, true, true, true, true, false, true, true, true},
      // The extension is absent but the synced marker is off.
      {3, 3, true, false, false, true, false, true, true, true},
      {3, 3, true, false, true, true, true, true, true, true},
      // Any other value only counts as "not 1".
      {2, 2, true, false, true, true, false, false, false, false},
      {4, 4, true, false, false, true, true, false, true, false},
      // Not allowed: no providers, but the overwrite fields still follow.
      {3, 3, false, false, true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    profile_prefs.SetInteger("zelko.wallet.default_wallet2", c.ethereum);
    profile_prefs.SetInteger("zelko.wallet.default_solana_wallet", c.solana);
    ZelkoRendererUpdater::Inputs inputs;
    inputs.wallet_allowed = c.allowed;
    inputs.ethereum_extension_enabled = c.extension;
    inputs.auth_info_synced = c.synced;
    zelko::mojom::RendererConfigurationFlagsPtr flags =
        ZelkoRendererUpdater::ComputeFlags(&profile_prefs, &local_state, inputs);
    SCOPED_TRACE(testing::Message() << c.ethereum << "/" << c.solana << " allowed " << c.allowed);
    EXPECT_EQ(flags->install_wallet_ethereum_provider, c.ethereum_provider);
    EXPECT_EQ(flags->install_window_ethereum, c.window_ethereum);
    EXPECT_EQ(flags->allow_ethereum_overwrite, c.ethereum_overwrite);
    EXPECT_EQ(flags->install_wallet_solana_provider, c.solana_provider);
    EXPECT_EQ(flags->allow_solana_overwrite, c.solana_overwrite);
    EXPECT_TRUE(flags->always_set_flag);
  }
  for (bool on : {false, true}) {
    profile_prefs.SetBoolean("zelko.de_amp.enabled", on);
    local_state.SetBoolean("talvex.widevine_opted_in", on);
    zelko::mojom::RendererConfigurationFlagsPtr flags =
        ZelkoRendererUpdater::ComputeFlags(&profile_prefs, &local_state, {});
    EXPECT_EQ(flags->de_amp_enabled, on);
    EXPECT_EQ(flags->widevine_opted_in, on);
  }
  // Unregistered preferences count as unset: the record's defaults.
  zelko::mojom::RendererConfigurationFlagsPtr flags =
      ZelkoRendererUpdater::ComputeFlags(nullptr, nullptr, {});
  EXPECT_TRUE(flags->de_amp_enabled);
  EXPECT_FALSE(flags->widevine_opted_in);
}

TEST_F(RendererShieldsTest, ChangedSettingsReachARunningRenderer) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Outcome first = Load(tab.get());
  ASSERT_FALSE(first.seen.empty());
  EXPECT_EQ(Text(first.seen, "banner"), "none");
  EXPECT_EQ(Text(first.seen, "deAmp"), "true");

  // A preference behind the renderer configuration, and the site's shields,
  // change while the tab's renderer runs: its next document follows both.
  profile_->GetPrefs()->SetBoolean("zelko.de_amp.enabled", false);
  Outcome second = Load(tab.get());
  ASSERT_FALSE(second.seen.empty());
  EXPECT_EQ(Text(second.seen, "deAmp"), "false");
  EXPECT_EQ(Text(second.seen, "banner"), "none");

  zelko_shields::SetZelkoShieldsEnabled(map(), false, PageUrl());
  Outcome third = Load(tab.get());
  ASSERT_FALSE(third.seen.empty());
  EXPECT_EQ(Text(third.seen, "banner"), "block");
  EXPECT_EQ(third.report.elements_hidden, 0);
}

TEST_F(RendererShieldsTest, AggressiveCosmeticFilteringAppliesProceduralFilters) {
  zelko_shields::SetCosmeticFilteringControlType(map(), zelko_shields::ControlType::BLOCK,
                                                  PageUrl());
  Outcome outcome = Load();
  ASSERT_FALSE(outcome.seen.empty());
  EXPECT_EQ(Text(outcome.seen, "banner"), "none");
  EXPECT_EQ(Text(outcome.seen, "story"), "block");
  // banner, box and the sponsored card (div.card:has(> a.sponsored)).
  EXPECT_EQ(outcome.report.elements_hidden, 3);
}

TEST_F(RendererShieldsTest, ShieldsDownHideNothingAndInjectNothing) {
  zelko_shields::SetZelkoShieldsEnabled(map(), false, PageUrl());
  Outcome outcome = Load();
  ASSERT_FALSE(outcome.seen.empty());
  EXPECT_EQ(Text(outcome.seen, "banner"), "block");
  EXPECT_EQ(Text(outcome.seen, "adsEnabled"), "undefined");
  EXPECT_EQ(outcome.report.elements_hidden, 0);
  EXPECT_EQ(outcome.report.counters["scriptlets_injected"], 0);
  // GPC is the browser's signal, not a shield.
  EXPECT_EQ(Text(outcome.seen, "gpc"), "true");
}

}  // namespace

namespace {

// The session token the browser gives the renderer of `tab`.
std::string SessionTokenOf(content::ContentBrowserClient& client, content::WebContents* tab) {
  for (content::RenderProcessHost* host : content::RenderProcessHost::AllHosts()) {
    if (host->GetBrowserContext() == tab->GetBrowserContext()) {
      base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
      command_line.AppendSwitchASCII("type", "renderer");
      client.AppendExtraCommandLineSwitches(&command_line, host->GetID());
      return command_line.GetSwitchValueASCII("zelko_session_token");
    }
  }
  return "<no renderer>";
}

TEST_F(RendererShieldsTest, RenderersGetTheSessionTokenOfTheirKindOfProfile) {
  std::unique_ptr<content::WebContents> regular =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(regular.get());
  const std::string regular_token = SessionTokenOf(client_, regular.get());
  zelko::FarblingSessionTokens& tokens = process_->GetFarblingSessionTokens();
  EXPECT_EQ(regular_token, base::NumberToString(tokens.second()));

  std::unique_ptr<content::WebContents> incognito = content::WebContents::Create(
      content::WebContents::CreateParams(profile_->GetPrimaryOTRProfile(true)));
  Load(incognito.get());
  EXPECT_EQ(SessionTokenOf(client_, incognito.get()), base::NumberToString(tokens.first()));

  // Other child processes get nothing; test runs get the fixed token.
  base::CommandLine utility(base::CommandLine::NO_PROGRAM);
  utility.AppendSwitchASCII("type", "utility");
  client_.AppendExtraCommandLineSwitches(&utility, 1);
  EXPECT_FALSE(utility.HasSwitch("zelko_session_token"));
  base::CommandLine::ForCurrentProcess()->AppendSwitch("test-type");
  EXPECT_EQ(SessionTokenOf(client_, regular.get()), "12345");
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("test-type");
}

TEST_F(RendererShieldsTest, BlockedScriptsAreReportedAndScriptsAllowedOnceRun) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // Both per-tab objects, as the browser attaches them.
  ZelkoShieldsTabHelper::CreateForWebContents(tab.get());
  ShieldsTabObserver::CreateForWebContents(tab.get());
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
  const GURL page = server_.GetURL("site.test", "/scripts");
  const GURL own_script = server_.GetURL("site.test", "/own.js");
  const GURL origin_url = url::Origin::Create(page).GetURL();
  zelko_shields::SetNoScriptControlType(map(), zelko_shields::ControlType::BLOCK, page);

  // Neither the site's script file nor its inline script runs; the panel
  // lists the file by its URL and the inline script by the frame's origin.
  Outcome blocked = Load(tab.get(), "/scripts");
  EXPECT_TRUE(blocked.seen.empty());
  EXPECT_EQ(blocked.report.scripts_run, 0);
  // The site's scriptlet is a page script too: with the page's scripts it
  // does not run.
  EXPECT_EQ(blocked.report.scripts_blocked, 3);
  EXPECT_EQ(helper->BlockedScripts(), (std::set<GURL>{own_script, origin_url}));

  // Allowed once: both run, and both are listed as allowed once.
  // As the panel does: the tab's one allowed-once list, then a normal
  // reload, which keeps the list.
  Outcome once = Run(tab.get(), base::BindOnce(
                                    [](content::WebContents* tab, const GURL& page) {
                                      ShieldsTabObserver::FromWebContents(tab)->AllowScriptsOnce(
                                          {url::Origin::Create(page).Serialize()});
                                      tab->GetController().Reload(content::ReloadType::NORMAL,
                                                                  true);
                                    },
                                    tab.get(), page));
  ASSERT_FALSE(once.seen.empty());
  EXPECT_EQ(Text(once.seen, "own"), "true");
  EXPECT_TRUE(helper->BlockedScripts().empty());
  EXPECT_EQ(helper->AllowedOnceScripts(), (std::set<GURL>{own_script, origin_url}));
  // A new navigation to the page forgets the permission: blocked again.
  Outcome again = Load(tab.get(), "/scripts");
  EXPECT_TRUE(again.seen.empty());
  EXPECT_EQ(helper->BlockedScripts(), (std::set<GURL>{own_script, origin_url}));
  EXPECT_TRUE(helper->AllowedOnceScripts().empty());

  // With shields down scripts run whatever the script setting says, and
  // nothing counts as allowed once.
  std::unique_ptr<content::WebContents> other =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ZelkoShieldsTabHelper::CreateForWebContents(other.get());
  zelko_shields::SetZelkoShieldsEnabled(map(), false, page);
  Outcome down = Load(other.get(), "/scripts");
  ASSERT_FALSE(down.seen.empty());
  EXPECT_EQ(Text(down.seen, "own"), "true");
  EXPECT_TRUE(ZelkoShieldsTabHelper::FromWebContents(other.get())->AllowedOnceScripts().empty());
}

// The frames' script reports reach the tab's shields data only through the
// tab's observer, the frames' host: a tab without one drops its frames'
// requests for a host, and its data lists nothing.
TEST_F(RendererShieldsTest, ScriptReportsReachTheTabsDataOnlyThroughItsObserver) {
  const GURL page = server_.GetURL("site.test", "/scripts");
  zelko_shields::SetNoScriptControlType(map(), zelko_shields::ControlType::BLOCK, page);
  struct Case {
    const char* name;
    bool with_observer;
    size_t blocked;
  } cases[] = {{"both, as the browser attaches them", true, 2}, {"the data alone", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    ZelkoShieldsTabHelper::CreateForWebContents(tab.get());
    if (c.with_observer) {
      ShieldsTabObserver::CreateForWebContents(tab.get());
    }
    Outcome blocked = Load(tab.get(), "/scripts");
    EXPECT_EQ(blocked.report.scripts_run, 0);
    EXPECT_EQ(c.blocked, ZelkoShieldsTabHelper::FromWebContents(tab.get())->BlockedScripts().size());
    if (c.with_observer) {
      // One receiver, the main frame's, while its renderer frame lives.
      EXPECT_EQ(1u, ShieldsTabObserver::FromWebContents(tab.get())
                        ->shields_host_receiver_count_for_testing());
    }
  }
}

TEST_F(RendererShieldsTest, PagesAskingForPreciseLocationOrWidevineAreReported) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  permissions::PermissionRequestManager::CreateForWebContents(tab.get());
  TalvexDrmTabHelper::CreateForWebContents(tab.get());
  GeolocationAccuracyTabHelper::CreateForWebContents(tab.get());
  Outcome before = Load(tab.get(), "/device");
  task_environment_.RunUntilIdle();
  ASSERT_FALSE(before.seen.empty()) << base::JoinString(before.report.console_errors, "\n");
  EXPECT_TRUE(Text(before.seen, "ua").starts_with("Mozilla/5.0 "));
  // Not opted in: the renderer offers no Widevine, yet the browser hears of
  // the request (for its opt-in); other spellings and refused requests are
  // not reported.
  EXPECT_EQ(Text(before.seen, "widevine"), "NotSupportedError");
  EXPECT_EQ(Text(before.seen, "capitals"), "NotSupportedError");
  EXPECT_EQ(Text(before.seen, "empty"), "TypeError");
  ASSERT_TRUE(TalvexDrmTabHelper::FromWebContents(tab.get()));
  EXPECT_EQ(TalvexDrmTabHelper::FromWebContents(tab.get())->widevine_requests(), 1);
  // The page is offered the install, once.
  ASSERT_TRUE(permissions::PermissionRequestManager::FromWebContents(tab.get()));
  EXPECT_TRUE(
      permissions::PermissionRequestManager::FromWebContents(tab.get())->IsRequestInProgress());
  // The page asked for a precise position.
  ASSERT_TRUE(GeolocationAccuracyTabHelper::FromWebContents(tab.get()));
  EXPECT_TRUE(GeolocationAccuracyTabHelper::FromWebContents(tab.get())->high_accuracy_requested());

  // The opt-in reaches the running renderer: the next document gets
  // Widevine.
  g_browser_process->local_state()->SetBoolean("talvex.widevine_opted_in", true);
  Outcome after = Load(tab.get(), "/device");
  task_environment_.RunUntilIdle();
  ASSERT_FALSE(after.seen.empty());
  EXPECT_EQ(Text(after.seen, "widevine"), "com.widevine.alpha");
  EXPECT_EQ(Text(after.seen, "access"), "cenc 0");
  EXPECT_EQ(Text(after.seen, "keys"), "NotSupportedError");
  EXPECT_EQ(Text(after.seen, "capitals"), "NotSupportedError");
  EXPECT_EQ(TalvexDrmTabHelper::FromWebContents(tab.get())->widevine_requests(), 2);
  // The new page asked again (a new page starts without the request).
  EXPECT_TRUE(GeolocationAccuracyTabHelper::FromWebContents(tab.get())->high_accuracy_requested());
}

TEST_F(RendererShieldsTest, FingerprintedValuesFollowTheSitesLevel) {
  const GURL page = server_.GetURL("site.test", "/fingerprint");
  const std::string real_cores = base::NumberToString(base::SysInfo::NumberOfProcessors());
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));

  // Standard protection (the default): one language, no keyboard, a
  // processor count no higher than the machine's; the same on a reload.
  Outcome standard = Load(tab.get(), "/fingerprint");
  ASSERT_FALSE(standard.seen.empty()) << base::JoinString(standard.report.console_errors, "\n");
  EXPECT_TRUE(Text(standard.seen, "userAgent").ends_with(") Redoze/126.0.0.0 Durezevi/537.36 "
                                                         "Talvex/126.0.6478.126"));
  EXPECT_EQ(Text(standard.seen, "languages"), "en-US");
  EXPECT_EQ(Text(standard.seen, "keyboard"), "null");
  std::optional<int> cores = standard.seen.FindInt("cores");
  ASSERT_TRUE(cores);
  EXPECT_LE(*cores, base::SysInfo::NumberOfProcessors());
  EXPECT_EQ(Load(tab.get(), "/fingerprint").seen, standard.seen);
  // Canvas and audio read back real renderings.
  EXPECT_NE(Text(standard.seen, "textWidth"), "0.000");
  EXPECT_EQ(standard.seen.FindBool("inPath"), std::optional<bool>(true));
  double audio = 0;
  ASSERT_TRUE(base::StringToDouble(Text(standard.seen, "audio"), &audio))
      << Text(standard.seen, "audio");
  EXPECT_GT(audio, 0);
  // WebGL: the software profile, limits at most one lower.
  const std::vector<std::string> webgl = base::SplitString(
      Text(standard.seen, "webgl"), "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(webgl.size(), 6u) << Text(standard.seen, "webgl");
  EXPECT_EQ(webgl[0], "WebGL 1.0 (OpenGL ES 2.0 Redoze)");
  EXPECT_EQ(webgl[2], "Talvex software rasterizer");
  EXPECT_EQ(webgl[4], "3");
  EXPECT_EQ(webgl[5], "51:102:153:255");
  const std::vector<std::string> webgl2 = base::SplitString(
      Text(standard.seen, "webgl2"), "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(webgl2.size(), 3u);
  EXPECT_TRUE(webgl2[1] == "4096" || webgl2[1] == "4095") << webgl2[1];
  EXPECT_TRUE(webgl2[2] == "53248" || webgl2[2] == "53247") << webgl2[2];
  // Another site in the same session reads other pixels and samples.
  Outcome other_site = Run(tab.get(), base::BindOnce(
                                          [](content::WebContents* tab, GURL url) {
                                            tab->GetController().LoadURL(url);
                                          },
                                          tab.get(), server_.GetURL("other.test", "/fingerprint")));
  ASSERT_FALSE(other_site.seen.empty());
  for (const char* key : {"canvas", "imageData", "audio"}) {
    EXPECT_NE(Text(other_site.seen, key), Text(standard.seen, key)) << key;
  }

  // Strict: the fixed languages, at most 8 processors, no text metrics or
  // hit tests, noise for samples.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, page);
  Outcome strict = Load(tab.get(), "/fingerprint");
  EXPECT_EQ(Text(strict.seen, "languages"), "en-US,en");
  cores = strict.seen.FindInt("cores");
  ASSERT_TRUE(cores);
  EXPECT_LE(*cores, 8);
  EXPECT_EQ(Text(strict.seen, "textWidth"), "0.000");
  EXPECT_EQ(strict.seen.FindBool("inPath"), std::optional<bool>(false));
  double noise = 0;
  ASSERT_TRUE(base::StringToDouble(Text(strict.seen, "audio"), &noise));
  // 500 noise samples of [0, 0.1].
  EXPECT_LE(noise, 50);
  // WebGL: random unmasked names, one extension, no read-back, no WebGL 2
  // version or limits.
  const std::vector<std::string> strict_webgl = base::SplitString(
      Text(strict.seen, "webgl"), "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(strict_webgl.size(), 6u);
  EXPECT_EQ(strict_webgl[0], "WebGL 1.0 (OpenGL ES 2.0 Redoze)");
  EXPECT_EQ(strict_webgl[1].size(), 8u);
  EXPECT_NE(strict_webgl[1], strict_webgl[2]);
  EXPECT_EQ(strict_webgl[4], "1");
  EXPECT_EQ(strict_webgl[5], "0:0:0:0");
  EXPECT_EQ(Text(strict.seen, "webgl2"), "||");

  // Off: the platform's values (the suffix stays).
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW, page);
  Outcome off = Load(tab.get(), "/fingerprint");
  EXPECT_EQ(Text(off.seen, "languages"), "en-US,en");
  EXPECT_EQ(Text(off.seen, "keyboard"), "object");
  EXPECT_EQ(off.seen.FindInt("cores"), std::optional<int>(base::SysInfo::NumberOfProcessors()));
  EXPECT_TRUE(Text(off.seen, "userAgent").ends_with("Durezevi/537.36 Talvex/126.0.6478.126"));
  EXPECT_EQ(Text(off.seen, "webgl2"), "WebGL 2.0 (OpenGL ES 3.0 Redoze)|4096|53248");
  // Unfarbled pixels and samples differ from the farbled ones.
  for (const char* key : {"canvas", "audio"}) {
    EXPECT_NE(Text(off.seen, key), Text(standard.seen, key)) << key;
  }
}

TEST_F(RendererShieldsTest, PluginsAndScreenAreTheSitesOwn) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // Standard: the real plugins under invented names, and two invented
  // plugins, in a per-site order. The new names are drawn from word lists
  // that hold the product's own words too, so one of them may by chance read
  // like a real name again (1 in 504 for each); both at once is the sign
  // that nothing was renamed.
  Outcome standard = Load(tab.get(), "/fingerprint");
  ASSERT_FALSE(standard.seen.empty());
  const std::vector<std::string> plugins = base::SplitString(
      Text(standard.seen, "plugins"), "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  EXPECT_EQ(plugins.size(), 4u) << Text(standard.seen, "plugins");
  const auto shown = [&](const char* name) {
    return std::find(plugins.begin(), plugins.end(), name) != plugins.end();
  };
  const bool real_names_kept = shown("Redoze PDF Plugin") && shown("Redoze PDF Viewer");
  EXPECT_FALSE(real_names_kept) << Text(standard.seen, "plugins");
  EXPECT_EQ(Load(tab.get(), "/fingerprint").seen.Find("plugins")->GetString(),
            Text(standard.seen, "plugins"));
  // Screen protection is off unless its feature is on: the headless screen.
  EXPECT_EQ(Text(standard.seen, "screen"), "1920,1080,1920,1040,24,1200,885,0,0");

  // Strict: only the two invented plugins, of 8 and 7 letters and digits.
  const GURL page = server_.GetURL("site.test", "/fingerprint");
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, page);
  Outcome strict = Load(tab.get(), "/fingerprint");
  std::vector<std::string> strict_plugins = base::SplitString(
      Text(strict.seen, "plugins"), "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(strict_plugins.size(), 2u);
  std::sort(strict_plugins.begin(), strict_plugins.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  EXPECT_EQ(strict_plugins[0].size(), 7u) << Text(strict.seen, "plugins");
  EXPECT_EQ(strict_plugins[1].size(), 8u) << Text(strict.seen, "plugins");
  // The invented MIME types have no type.
  EXPECT_EQ(Text(strict.seen, "mimeTypes"), "|");
}

TEST_F(RendererShieldsTest, ScreenProtectionShowsOnlyTheViewportAndSiteOffsets) {
  base::test::ScopedFeatureList features(talvex_shields::kZelkoBlockScreenFingerprinting);
  Outcome outcome = Load(nullptr, "/fingerprint");
  ASSERT_FALSE(outcome.seen.empty());
  std::vector<int> values;
  for (const std::string& part : base::SplitString(Text(outcome.seen, "screen"), ",",
                                                   base::TRIM_WHITESPACE,
                                                   base::SPLIT_WANT_ALL)) {
    int value = 0;
    ASSERT_TRUE(base::StringToInt(part, &value)) << part;
    values.push_back(value);
  }
  ASSERT_EQ(values.size(), 9u);
  // width, height, availWidth, availHeight, colorDepth, outerWidth,
  // outerHeight, screenX, screenY.
  const int a = values[5] - 1200, b = values[6] - 800;
  EXPECT_TRUE(a >= 0 && a <= 8 && b >= 0 && b <= 8) << a << " " << b;
  EXPECT_EQ(values[0], 1200 + a);
  EXPECT_EQ(values[1], 800 + b);
  EXPECT_EQ(values[2], values[0]);
  EXPECT_EQ(values[3], values[1]);
  EXPECT_TRUE(values[7] >= 0 && values[7] <= 8);
  EXPECT_TRUE(values[8] >= 0 && values[8] <= 8);
}

TEST_F(RendererShieldsTest, FontFamiliesOffTheCommonListAreHiddenWhenLanguageIsReduced) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // The helper tells the frame the user's language-fingerprinting setting.
  ZelkoShieldsTabHelper::CreateForWebContents(tab.get());
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", true);
  // The setting travels on a pipe of its own, sent as the navigation
  // starts: it is in force for the tab's first document already.
  Outcome standard = Load(tab.get(), "/fingerprint");
  ASSERT_FALSE(standard.seen.empty());
  // DejaVu Sans is installed, but it is neither a common family nor one
  // that fingerprinting scripts probe: hidden.
  EXPECT_EQ(Text(standard.seen, "fonts").find("DejaVu Sans"), std::string::npos)
      << Text(standard.seen, "fonts");

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              server_.GetURL("site.test", "/"));
  Outcome off = Load(tab.get(), "/fingerprint");
  EXPECT_NE(Text(off.seen, "fonts").find("DejaVu Sans"), std::string::npos)
      << Text(off.seen, "fonts");

  // Without the language setting every installed family shows.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::DEFAULT,
                                              server_.GetURL("site.test", "/"));
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", false);
  Load(tab.get(), "/fingerprint");
  Outcome not_reduced = Load(tab.get(), "/fingerprint");
  EXPECT_NE(Text(not_reduced.seen, "fonts").find("DejaVu Sans"), std::string::npos);
}

// The flag the browser sends as a navigation starts holds for the document
// that navigation commits, also when the renderer reads both at once: here
// its thread is busy with the previous page's script while the browser
// sends the flag (on a pipe of its own) and then the commit.
TEST_F(RendererShieldsTest, TheLanguageFlagHoldsForTheDocumentOfItsNavigationWhenBothArriveAtOnce) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ZelkoShieldsTabHelper::CreateForWebContents(tab.get());
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", false);
  Outcome shown = Load(tab.get(), "/fingerprint");
  ASSERT_NE(Text(shown.seen, "fonts").find("DejaVu Sans"), std::string::npos);
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", true);
  // Busy from the next task on, for long enough that the browser's flag
  // and commit are both waiting when it is done.
  ASSERT_EQ(RunInPage(tab.get(),
                      "setTimeout(() => { const end = Date.now() + 1500; "
                      "while (Date.now() < end) {} }, 0); 'queued'"),
            base::Value("queued"));
  Outcome hidden = Load(tab.get(), "/fingerprint");
  ASSERT_FALSE(hidden.seen.empty());
  EXPECT_EQ(Text(hidden.seen, "fonts").find("DejaVu Sans"), std::string::npos)
      << Text(hidden.seen, "fonts");
}

TEST_F(RendererShieldsTest, MediaDevicesComeInTheSitesOrder) {
  base::CommandLine::ForCurrentProcess()->AppendSwitch("use-fake-device-for-media-stream");
  const std::string platform_order =
      "audioinput:default|audioinput:fake-microphone-2|videoinput:fake-camera-1|"
      "videoinput:fake-camera-2|audiooutput:default";
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Outcome standard = Load(tab.get(), "/fingerprint");
  ASSERT_FALSE(standard.seen.empty());
  const std::string order = Text(standard.seen, "devices");
  // The first device keeps its place; the same order on a reload.
  EXPECT_TRUE(order.starts_with("audioinput:default|")) << order;
  std::vector<std::string> sorted = base::SplitString(order, "|", base::KEEP_WHITESPACE,
                                                      base::SPLIT_WANT_ALL);
  std::vector<std::string> expected = base::SplitString(platform_order, "|",
                                                        base::KEEP_WHITESPACE,
                                                        base::SPLIT_WANT_ALL);
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(Text(Load(tab.get(), "/fingerprint").seen, "devices"), order);

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              server_.GetURL("site.test", "/"));
  EXPECT_EQ(Text(Load(tab.get(), "/fingerprint").seen, "devices"), platform_order);
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("use-fake-device-for-media-stream");
}

}  // namespace

// 31 WebSockets at once: the 31st fails on a protected site, and a closed
// one makes room; the echo server answers the open ones.
constexpr char kOpenWebSockets[] = R"(
new Promise(resolve => {
  const url = '%s';
  const sockets = [];
  let opened = 0, failed = -1;
  const done = () => {
    if (opened + (failed >= 0 ? 1 : 0) < 31) { return; }
    const first = sockets[0];
    first.onmessage = event => {
      first.onclose = closed => {
        const again = new WebSocket(url);
        again.onopen = () => resolve({opened, failed, echo: event.data, code: closed.code,
                                      clean: closed.wasClean, reopened: true,
                                      state: first.readyState});
        again.onerror = () => resolve({opened, failed, echo: event.data, reopened: false});
      };
      first.close(1000, 'bye');
    };
    first.send('hello');
  };
  for (let i = 0; i < 31; ++i) {
    const socket = new WebSocket(url);
    sockets.push(socket);
    socket.onopen = () => { ++opened; done(); };
    socket.addEventListener('error', () => { failed = i; done(); });
  }
}))";

TEST_F(RendererShieldsTest, WebSocketsOfAProtectedSiteAreLimitedAndEchoed) {
  network::test::LoopbackWebSocketServer websockets;
  ASSERT_TRUE(websockets.Start());
  const std::string script = base::StringPrintf(
      kOpenWebSockets, websockets.GetURL("/chat").spec().c_str());
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  base::Value protected_site = RunInPage(tab.get(), script);
  ASSERT_TRUE(protected_site.is_dict()) << protected_site.DebugString();
  const base::Value::Dict& seen = protected_site.GetDict();
  EXPECT_EQ(seen.FindInt("opened"), 30);
  EXPECT_EQ(seen.FindInt("failed"), 30);
  EXPECT_EQ(Text(seen, "echo"), "hello");
  EXPECT_EQ(seen.FindInt("code"), 1000);
  EXPECT_EQ(seen.FindBool("clean"), true);
  EXPECT_EQ(seen.FindInt("state"), 3);
  EXPECT_EQ(seen.FindBool("reopened"), true);
  // The connections went through the browser: the server saw them.
  EXPECT_GE(websockets.handshakes().size(), 31u);

  // A new document of the same site in the same renderer starts from
  // nothing: the old document's connections went with it.
  Load(tab.get(), "/blank");
  EXPECT_EQ(talvex_shields::ConnectionPool::Get().CountFor("0site.test"), 0);

  // Protection off: no limit.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              PageUrl());
  Load(tab.get(), "/blank");
  base::Value unprotected = RunInPage(tab.get(), script);
  ASSERT_TRUE(unprotected.is_dict()) << unprotected.DebugString();
  EXPECT_EQ(unprotected.GetDict().FindInt("opened"), 31);
  EXPECT_EQ(unprotected.GetDict().FindInt("failed"), -1);
}

TEST_F(RendererShieldsTest, EventStreamsAreParsedAndLimitedPerSite) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  // A stream of events in pieces; when it ends the source reconnects
  // (after the stream's retry time, so it is closed before).
  base::Value stream = RunInPage(tab.get(), R"(
new Promise(resolve => {
  const source = new EventSource('/events');
  const seen = {states: [source.readyState], events: []};
  source.onopen = () => seen.states.push(source.readyState);
  source.onmessage = event => seen.events.push('message:' + event.data);
  source.addEventListener('tick', event =>
      seen.events.push('tick:' + event.data + ':' + event.lastEventId));
  source.onerror = () => {
    seen.states.push(source.readyState);
    source.close();
    seen.states.push(source.readyState);
    const wrong = new EventSource('/not-events');
    wrong.onerror = () => { seen.wrongType = wrong.readyState; resolve(seen); };
  };
}))");
  ASSERT_TRUE(stream.is_dict()) << stream.DebugString();
  const base::Value::List* states = stream.GetDict().FindList("states");
  ASSERT_TRUE(states);
  EXPECT_EQ(*states, base::Value::List().Append(0).Append(1).Append(0).Append(2));
  const base::Value::List* events = stream.GetDict().FindList("events");
  ASSERT_TRUE(events);
  EXPECT_EQ(*events, base::Value::List().Append("message:one").Append(
                         "tick:two\nthr\xC3\xA9" "e:7"));
  EXPECT_EQ(stream.GetDict().FindInt("wrongType"), 2);

  // 251 streams that never answer: the 251st is closed at once with an
  // error and makes no request.
  base::Value limited = RunInPage(tab.get(), R"(
new Promise(resolve => {
  const sources = [];
  for (let i = 0; i < 251; ++i) { sources.push(new EventSource('/hang')); }
  const last = sources[250];
  const states = [sources[0].readyState, sources[249].readyState, last.readyState];
  last.onerror = () => {
    for (const source of sources) { source.close(); }
    const after = new EventSource('/hang');
    states.push(after.readyState);
    after.close();
    resolve(states);
  };
}))");
  ASSERT_TRUE(limited.is_list()) << limited.DebugString();
  EXPECT_EQ(limited.GetList(),
            base::Value::List().Append(0).Append(0).Append(2).Append(0));
  EXPECT_EQ(talvex_shields::ConnectionPool::Get().CountFor("1site.test"), 0);
}

TEST_F(RendererShieldsTest, UsbSerialNumbersAndVoicesFollowTheSitesLevel) {
  base::CommandLine::ForCurrentProcess()->AppendSwitch("use-fake-usb-devices");
  constexpr char kRead[] = R"(
new Promise(resolve => {
  navigator.usb.getDevices().then(devices => {
    const serials = devices.map(device => device.serialNumber);
    speechSynthesis.onvoiceschanged = () => resolve({
      serials,
      voices: speechSynthesis.getVoices().map(
          voice => voice.name + ':' + voice.lang + ':' + voice.default)});
  });
}))";
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const GURL page = server_.GetURL("site.test", "/blank");
  auto read = [&] {
    Load(tab.get(), "/blank");
    base::Value value = RunInPage(tab.get(), kRead);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    return value.is_dict() ? std::move(value.GetDict()) : base::Value::Dict();
  };
  // The strings of a list the page gave.
  const auto strings = [](const base::Value::Dict& seen, const char* key) {
    std::vector<std::string> out;
    if (const base::Value::List* list = seen.FindList(key)) {
      for (const base::Value& item : *list) {
        out.push_back(item.is_string() ? item.GetString() : "<not a string>");
      }
    }
    return out;
  };
  const auto serials = [&](const base::Value::Dict& seen) { return strings(seen, "serials"); };
  const auto voices = [&](const base::Value::Dict& seen) { return strings(seen, "voices"); };

  // Off: the platform's values.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW, page);
  base::Value::Dict off = read();
  EXPECT_EQ(serials(off), (std::vector<std::string>{"RZ0001A7C3", ""}));
  const std::vector<std::string> platform_voices = {"Redoze Speech en-US:en-US:true",
                                                    "Redoze Speech de-DE:de-DE:false",
                                                    "Redoze Speech fr-FR:fr-FR:false"};
  EXPECT_EQ(voices(off), platform_voices);

  // Standard: sixteen letters and digits for a non-empty serial number,
  // the same on a reload; the voices and a non-default twin of the
  // default one under an invented name.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::DEFAULT, page);
  base::Value::Dict standard = read();
  ASSERT_EQ(serials(standard).size(), 2u);
  const std::string serial = serials(standard)[0];
  EXPECT_EQ(serial.size(), 16u);
  EXPECT_TRUE(std::all_of(serial.begin(), serial.end(), [](char c) { return isalnum(c); }))
      << serial;
  EXPECT_NE(serial, "RZ0001A7C3");
  EXPECT_EQ(serials(standard)[1], "");
  const std::vector<std::string> standard_voices = voices(standard);
  ASSERT_EQ(standard_voices.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(standard_voices.begin(), standard_voices.begin() + 3),
            platform_voices);
  const std::string twin = standard_voices[3];
  ASSERT_TRUE(twin.ends_with(":en-US:false")) << twin;
  const std::string twin_name = twin.substr(0, twin.find(':'));
  EXPECT_TRUE(std::find(std::begin(ZelkoWebApiHooks::kFakeVoiceNames),
                        std::end(ZelkoWebApiHooks::kFakeVoiceNames),
                        twin_name) != std::end(ZelkoWebApiHooks::kFakeVoiceNames))
      << twin_name;
  EXPECT_EQ(read(), standard);

  // Strict: no voices at all.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, page);
  EXPECT_TRUE(voices(read()).empty());
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("use-fake-usb-devices");
}

TEST_F(RendererShieldsTest, OnlyOfferedWebFeaturesExistAndSchemesFollowThePolicy) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  base::Value seen = RunInPage(tab.get(), R"(
new Promise(resolve => {
  const seen = {serial: typeof navigator.serial, nfc: typeof NDEFReader,
                fledge: typeof navigator.joinAdInterestGroup,
                goods: typeof getDigitalGoodsService, files: typeof showOpenFilePicker,
                usb: typeof navigator.usb};
  const reason = promise => promise.then(() => 'loaded', error => error.message);
  reason(fetch('/data.json').then(response => response.json()).then(data => {
    seen.json = data.answer; throw new Error('done'); }))
    .then(() => reason(fetch('ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi')))
    .then(message => { seen.ipfs = message; return reason(fetch('ipns://en.wikipedia-on-ipfs.org/')); })
    .then(message => { seen.ipns = message; return reason(fetch('gopher://site.test/')); })
    .then(message => {
      seen.gopher = message;
      location.href = 'javascript:window.ranJavascriptUrl = 1 + 1';
      setTimeout(() => { seen.javascriptUrl = window.ranJavascriptUrl; resolve(seen); }, 0);
    });
}))");
  ASSERT_TRUE(seen.is_dict()) << seen.DebugString();
  const base::Value::Dict& dict = seen.GetDict();
  // The product switches these off in every renderer.
  for (const char* gone : {"serial", "nfc", "fledge", "goods", "files"}) {
    EXPECT_EQ(Text(dict, gone), "undefined") << gone;
  }
  EXPECT_EQ(Text(dict, "usb"), "object");
  EXPECT_EQ(dict.FindInt("json"), 42);
  // Content-addressed URLs pass the Fetch API's scheme check (and then
  // fail in the network); other schemes do not get that far.
  EXPECT_EQ(Text(dict, "ipfs"), "Failed to fetch");
  EXPECT_EQ(Text(dict, "ipns"), "Failed to fetch");
  EXPECT_TRUE(Text(dict, "gopher").find("URL scheme \"gopher\" is not supported") !=
              std::string::npos)
      << Text(dict, "gopher");
  EXPECT_EQ(dict.FindInt("javascriptUrl"), 2);
}

TEST_F(RendererShieldsTest, CrossSiteFramesKeepTheirStorageApartPerTopSite) {
  const auto open_tab = [&] {
    return content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  };
  const auto load = [&](content::WebContents* tab, const char* host, const char* path) {
    Run(tab, base::BindOnce([](content::WebContents* tab,
                               const GURL& url) { tab->GetController().LoadURL(url); },
                            tab, server_.GetURL(host, path)));
  };
  // The site's own storage: methods, named properties, keys.
  std::unique_ptr<content::WebContents> site = open_tab();
  load(site.get(), "site.test", "/blank");
  base::Value first_party = RunInPage(site.get(), R"(
localStorage.setItem('k', 'site');
localStorage.n = 7;
sessionStorage.setItem('s', 'tab');
({k: localStorage.k, n: localStorage.getItem('n'), keys: Object.keys(localStorage).join(','),
  length: localStorage.length, missing: String(localStorage.getItem('none')),
  s: sessionStorage.s, removed: (delete localStorage.n, String(localStorage.n))}))");
  ASSERT_TRUE(first_party.is_dict()) << first_party.DebugString();
  EXPECT_EQ(Text(first_party.GetDict(), "k"), "site");
  EXPECT_EQ(Text(first_party.GetDict(), "n"), "7");
  EXPECT_EQ(Text(first_party.GetDict(), "keys"), "k,n");
  EXPECT_EQ(first_party.GetDict().FindInt("length"), 2);
  EXPECT_EQ(Text(first_party.GetDict(), "missing"), "null");
  EXPECT_EQ(Text(first_party.GetDict(), "s"), "tab");
  EXPECT_EQ(Text(first_party.GetDict(), "removed"), "undefined");
  // Another document of the site reads it back from the browser.
  load(site.get(), "site.test", "/blank");
  EXPECT_EQ(RunInPage(site.get(), "localStorage.getItem('k') + ':' + sessionStorage.s"),
            base::Value("site:tab"));

  std::unique_ptr<content::WebContents> other = open_tab();
  load(other.get(), "other.test", "/blank");
  RunInPage(other.get(), "localStorage.setItem('k', 'other')");

  // other.test inside site.test: an area of its own under site.test.
  const auto in_frame = [&](content::WebContents* tab, const std::string& script) {
    content::RenderFrameHost* child = nullptr;
    tab->ForEachRenderFrameHost([&](content::RenderFrameHost* frame) {
      if (!frame->IsInPrimaryMainFrame()) {
        child = frame;
      }
    });
    EXPECT_TRUE(child);
    if (!child) {
      return base::Value();
    }
    return RunScriptInFrame(child, script);
  };
  std::unique_ptr<content::WebContents> embedding = open_tab();
  load(embedding.get(), "site.test", "/embed");
  EXPECT_EQ(in_frame(embedding.get(),
                     "const before = String(localStorage.getItem('k'));"
                     "localStorage.setItem('k', 'embedded'); before + ':' + location.host"),
            base::Value("null:other.test:" + base::NumberToString(server_.port())));
  // The site's own area is untouched, and so is the embedding site's.
  load(other.get(), "other.test", "/blank");
  EXPECT_EQ(RunInPage(other.get(), "localStorage.getItem('k')"), base::Value("other"));
  EXPECT_EQ(RunInPage(embedding.get(), "localStorage.getItem('k')"), base::Value("site"));
  // The frame finds its own area again under the same top site.
  load(embedding.get(), "site.test", "/embed");
  EXPECT_EQ(in_frame(embedding.get(), "localStorage.getItem('k')"), base::Value("embedded"));

  // Where the browser refuses cross-site storage, the frame still has its
  // ephemeral area.
  client_.refuse_cross_site_storage = true;
  load(embedding.get(), "site.test", "/embed");
  EXPECT_EQ(in_frame(embedding.get(), "localStorage.getItem('k')"), base::Value("embedded"));

  // Shields down on the top site: no ephemeral area, so the refusal
  // stands...
  zelko_shields::SetZelkoShieldsEnabled(map(), false, PageUrl());
  load(embedding.get(), "site.test", "/embed");
  EXPECT_EQ(in_frame(embedding.get(),
                     "try { localStorage; 'allowed' } catch (e) { e.name + ': ' + e.message }"),
            base::Value("SecurityError: Failed to read the 'localStorage' property from 'Window': "
                        "Access is denied for this document."));
  // ...and where the browser allows it, the frame uses its site's storage.
  client_.refuse_cross_site_storage = false;
  load(embedding.get(), "site.test", "/embed");
  EXPECT_EQ(in_frame(embedding.get(), "localStorage.getItem('k')"), base::Value("other"));
}

constexpr char kReadWindowAndPointers[] = R"(
(() => {
  const mouse = init => new MouseEvent('mousemove', init).screenX;
  const opened = open('/opened', '', 'left=0, top = 0,width=5000,height=300');
  return {
    screenX, screenY, outerWidth, outerHeight, screenWidth: screen.width,
    mouse: mouse({view: window, clientX: 100, screenX: 5000}),
    mouseAgain: mouse({view: window, clientX: 100, screenX: 17}),
    noView: mouse({clientX: 100, screenX: 5000.7}),
    click: new PointerEvent('click', {view: window, clientX: 100.7, screenX: 3.9}).screenX,
    pointerMove: new PointerEvent('pointermove', {view: window, clientX: 100.7, screenX: 3.9}).screenX,
    touchWindow: new Touch({identifier: 1, target: window, clientX: 100, screenX: 777}).screenX,
    touchElement: new Touch({identifier: 2, target: document.body, clientX: 100.5, screenX: 777.9}).screenX,
    deviceWidth: matchMedia('(device-width: ' + outerWidth + 'px)').matches,
    realDeviceWidth: matchMedia('screen and (min-device-width: 1920px)').matches,
    viewport: matchMedia('(width: 1200px) and (max-height: 800px)').matches,
    openedX: opened.screenX, openedY: opened.screenY, openedWidth: opened.outerWidth,
    openedHeight: opened.outerHeight, isExtended: screen.isExtended,
  };
})())";

TEST_F(RendererShieldsTest, WindowRequestsPointerEventsAndMediaFeaturesUnderScreenProtection) {
  base::test::ScopedFeatureList features(talvex_shields::kZelkoBlockScreenFingerprinting);
  // The site's open() gets past the pop-up blocker.
  map()->SetContentSettingDefaultScope(PageUrl(), GURL(), ContentSettingsType::POPUPS,
                                       CONTENT_SETTING_ALLOW);
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  base::Value read = RunInPage(tab.get(), kReadWindowAndPointers);
  ASSERT_TRUE(read.is_dict()) << read.DebugString();
  const base::Value::Dict& seen = read.GetDict();
  const auto number = [](const base::Value::Dict& dict, const char* key) {
    std::optional<int> value = dict.FindInt(key);
    EXPECT_TRUE(value) << key;
    return value.value_or(-1);
  };
  // The pointer's offset is the site's, for every event at that client x,
  // whatever screen x the event carries.
  const int e = number(seen, "mouse") - 100;
  EXPECT_TRUE(e >= 0 && e <= 8) << e;
  for (const char* same : {"mouseAgain", "click", "pointerMove", "touchWindow"}) {
    EXPECT_EQ(number(seen, same), 100 + e) << same;
  }
  // Without a window: the true coordinate, a whole number.
  EXPECT_EQ(number(seen, "noView"), 5000);
  EXPECT_EQ(number(seen, "touchElement"), 777);
  // "device-width" is the page's outer width, never the real screen's.
  EXPECT_EQ(seen.FindBool("deviceWidth"), true);
  EXPECT_EQ(seen.FindBool("realDeviceWidth"), false);
  EXPECT_EQ(seen.FindBool("viewport"), true);
  // open(): at the opener's real place, no wider than the screen it sees.
  EXPECT_EQ(number(seen, "openedX"), 0);
  EXPECT_EQ(number(seen, "openedY"), 0);
  EXPECT_EQ(number(seen, "openedWidth"), number(seen, "screenWidth"));
  EXPECT_EQ(number(seen, "openedHeight"), 300);
  EXPECT_EQ(seen.FindBool("isExtended"), false);
  // The window-management interface lists the one screen the page sees,
  // which is not primary.
  EXPECT_EQ(RunInPage(tab.get(), R"(getScreenDetails().then(details =>
      details.screens.length + ':' + details.currentScreen.isPrimary + ':' +
      (details.currentScreen.width === screen.width) + ':' +
      (details.currentScreen.left === screenX)))"),
            base::Value("1:false:true:true"));

  // Moving 10 pixels right of what the page reads and resizing to what it
  // reads move the real window 10 pixels and leave its size.
  RunInPage(tab.get(), "moveTo(screenX + 10, screenY); resizeTo(outerWidth, outerHeight)");
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              PageUrl());
  Load(tab.get(), "/blank");
  base::Value real_read = RunInPage(tab.get(), kReadWindowAndPointers);
  ASSERT_TRUE(real_read.is_dict()) << real_read.DebugString();
  const base::Value::Dict& real = real_read.GetDict();
  EXPECT_EQ(number(real, "screenX"), 10);
  EXPECT_EQ(number(real, "screenY"), 0);
  EXPECT_EQ(number(real, "outerWidth"), 1200);
  EXPECT_EQ(number(real, "outerHeight"), 885);
  EXPECT_EQ(number(real, "mouse"), 5000);
  // A pointer event's fractional screen x reads as a whole number.
  EXPECT_EQ(number(real, "pointerMove"), 3);
  EXPECT_EQ(real.FindBool("realDeviceWidth"), true);
  // Unprotected, open() keeps the page's numbers (within the screen).
  EXPECT_EQ(number(real, "openedX"), 0);
  EXPECT_EQ(number(real, "openedWidth"), 1920);
  EXPECT_EQ(RunInPage(tab.get(), "getScreenDetails().then(d => d.currentScreen.isPrimary + ':' + "
                                 "d.currentScreen.width)"),
            base::Value("true:1920"));
}

TEST_F(RendererShieldsTest, LocalFontFacesFollowTheFontDecision) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ZelkoShieldsTabHelper::CreateForWebContents(tab.get());
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", true);
  // Each source in order; the first one found loads the face.
  constexpr char kLoad[] = R"JS(
Promise.all(["local('DejaVu Sans Mono')", 'local("No Such Face 0"), local(DejaVu Sans Mono Bold)',
             "url(/font.woff2) format('woff2')", "local('No Such Face 1')"].map(source => {
  const face = new FontFace('Probe', source);
  document.fonts.add(face);
  return face.load().then(loaded => loaded.status, error => face.status + ':' + error.name);
})).then(statuses => statuses.join('|')))JS";
  Load(tab.get(), "/blank");
  Load(tab.get(), "/blank");
  // The installed face is neither a common family nor a probed one: not
  // found for this site, like the missing ones.
  EXPECT_EQ(RunInPage(tab.get(), kLoad),
            base::Value("error:NetworkError|error:NetworkError|error:NetworkError|"
                        "error:NetworkError"));
  // The page's own @font-face rules are judged alike.
  constexpr char kSheetFaces[] = R"JS(
Promise.all(['12px probe1', '12px "probe2", serif'].map(font => document.fonts.load(font).then(
    faces => 'loaded:' + faces.map(face => face.family + '=' + face.status).join(','),
    error => error.name))).then(results => results.join('|')))JS";
  Load(tab.get(), "/fontfaces");
  EXPECT_EQ(RunInPage(tab.get(), kSheetFaces), base::Value("NetworkError|NetworkError"));

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              server_.GetURL("site.test", "/"));
  Load(tab.get(), "/blank");
  EXPECT_EQ(RunInPage(tab.get(), kLoad),
            base::Value("loaded|loaded|error:NetworkError|error:NetworkError"));
  Load(tab.get(), "/fontfaces");
  EXPECT_EQ(RunInPage(tab.get(), kSheetFaces), base::Value("loaded:probe1=loaded|NetworkError"));
}

// The same drawing on a canvas element and an OffscreenCanvas, read back
// through toDataURL, toBlob and convertToBlob.
constexpr char kCanvasBlobs[] = R"(
(() => {
  const draw = canvas => {
    const context = canvas.getContext('2d');
    context.fillStyle = '#3366cc';
    context.fillRect(2, 2, 20, 12);
    context.fillStyle = 'rgba(255, 0, 0, 0.5)';
    context.fillText('Talvex', 4, 14);
    return context;
  };
  const element = document.createElement('canvas');
  element.width = 32; element.height = 16;
  const elementContext = draw(element);
  const offscreen = new OffscreenCanvas(32, 16);
  const offscreenContext = draw(offscreen);
  const base64 = blob => blob.arrayBuffer().then(buffer => {
    let hex = '';
    for (const byte of new Uint8Array(buffer)) { hex += byte.toString(16).padStart(2, '0'); }
    return {type: blob.type, data: hex};
  });
  const empty = document.createElement('canvas');
  empty.width = 0;
  return new Promise(resolve => element.toBlob(blob => resolve(blob)))
      .then(blob => Promise.all([base64(blob), offscreen.convertToBlob().then(base64),
                                 new Promise(resolve => empty.toBlob(resolve))]))
      .then(([fromElement, fromOffscreen, none]) => ({
        dataUrl: element.toDataURL().slice('data:image/png;base64,'.length),
        blob: fromElement.data, blobType: fromElement.type, offscreen: fromOffscreen.data,
        emptyBlob: String(none),
        elementWidth: elementContext.measureText('Talvex').width,
        offscreenWidth: offscreenContext.measureText('Talvex').width,
      }));
})())";

TEST_F(RendererShieldsTest, BlobsAndOffscreenCanvasesAreFarbledLikeDataUrls) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto read = [&] { return ReadBackCanvas(tab.get(), kCanvasBlobs); };
  const base::Value::Dict standard = read();
  // One encoder, one perturbation: the blob is the data URL's PNG, and the
  // offscreen canvas's the same picture's.
  EXPECT_FALSE(Text(standard, "blob").empty());
  EXPECT_EQ(Text(standard, "blob"), Text(standard, "dataUrl"));
  EXPECT_EQ(Text(standard, "offscreen"), Text(standard, "blob"));
  EXPECT_EQ(Text(standard, "blobType"), "image/png");
  EXPECT_EQ(Text(standard, "emptyBlob"), "null");
  EXPECT_EQ(read(), standard);

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              PageUrl());
  const base::Value::Dict off = read();
  EXPECT_NE(Text(off, "blob"), Text(standard, "blob"));
  EXPECT_EQ(Text(off, "blob"), Text(off, "dataUrl"));
  EXPECT_EQ(Text(off, "offscreen"), Text(off, "blob"));

  // Strict: the element's text metrics are empty, the offscreen canvas's
  // are not.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK,
                                              PageUrl());
  const base::Value::Dict strict = read();
  EXPECT_EQ(strict.FindDouble("elementWidth"), 0);
  EXPECT_GT(strict.FindDouble("offscreenWidth").value_or(0), 0);
}

// A WebGL canvas cleared to one colour, read back as a PNG through
// toDataURL and toBlob, and through readPixels.
constexpr char kWebGLPixels[] = R"(
(() => {
  const canvas = document.createElement('canvas');
  canvas.width = 8; canvas.height = 4;
  const gl = canvas.getContext('webgl');
  gl.clearColor(0.2, 0.4, 0.6, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const read = new Uint8Array(4);
  gl.readPixels(1, 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, read);
  const hex = buffer => Array.from(new Uint8Array(buffer),
                                   byte => byte.toString(16).padStart(2, '0')).join('');
  return new Promise(resolve => canvas.toBlob(resolve))
      .then(blob => blob.arrayBuffer())
      .then(buffer => ({
        dataUrl: canvas.toDataURL().slice('data:image/png;base64,'.length),
        blob: hex(buffer), read: Array.from(read).join(':'),
      }));
})())";

TEST_F(RendererShieldsTest, WebGLPixelsReadBackAsPicturesAreFarbledLikeACanvas) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto read = [&] { return ReadBackCanvas(tab.get(), kWebGLPixels); };
  const base::Value::Dict standard = read();
  // The drawing buffer's pixels are the picture, perturbed once for both.
  EXPECT_FALSE(Text(standard, "dataUrl").empty());
  EXPECT_EQ(Text(standard, "blob"), Text(standard, "dataUrl"));
  EXPECT_EQ(read(), standard);
  // readPixels itself is not perturbed at this level.
  EXPECT_EQ(Text(standard, "read"), "51:102:153:255");

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              PageUrl());
  const base::Value::Dict off = read();
  EXPECT_FALSE(Text(off, "dataUrl").empty());
  EXPECT_NE(Text(off, "dataUrl"), Text(standard, "dataUrl"));
  EXPECT_EQ(Text(off, "blob"), Text(off, "dataUrl"));
  EXPECT_EQ(Text(off, "read"), "51:102:153:255");

  // Strict: readPixels writes nothing.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK,
                                              PageUrl());
  EXPECT_EQ(Text(read(), "read"), "0:0:0:0");
}

// A triangle drawn with a colour per corner (a varying), over the lower
// left half of a 16x16 canvas cleared to black, read back by readPixels at
// three pixels and as a picture.
constexpr char kWebGLDraw[] = R"(
(() => {
  const canvas = document.createElement('canvas');
  canvas.width = 16;
  canvas.height = 16;
  const gl = canvas.getContext('webgl');
  const shader = (type, source) => {
    const made = gl.createShader(type);
    gl.shaderSource(made, source);
    gl.compileShader(made);
    return made;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 position; attribute vec3 colour; varying vec3 tint;' +
      'void main() { tint = colour; gl_Position = vec4(position, 0.0, 1.0); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec3 tint;' +
      'void main() { gl_FragColor = vec4(tint, 1.0); }'));
  gl.linkProgram(program);
  gl.useProgram(program);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, 0, 0,  1, -1, 0, 1, 0,
                                                   -1, 1, 0, 0, 1]), gl.STATIC_DRAW);
  const position = gl.getAttribLocation(program, 'position');
  const colour = gl.getAttribLocation(program, 'colour');
  gl.enableVertexAttribArray(position);
  gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 20, 0);
  gl.enableVertexAttribArray(colour);
  gl.vertexAttribPointer(colour, 3, gl.FLOAT, false, 20, 8);
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  const drawError = gl.getError();
  const pixels = new Uint8Array(16 * 16 * 4);
  gl.readPixels(0, 0, 16, 16, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  const at = (x, y) => Array.from(pixels.slice((y * 16 + x) * 4, (y * 16 + x) * 4 + 4)).join(':');
  return {drawError, corner: at(0, 0), inside: at(2, 2), edge: at(7, 7), outside: at(15, 15),
          dataUrl: gl.canvas === canvas ? gl.canvas.toDataURL() : 'no canvas'};
})())";

// What a draw rasterised reads back as the rasteriser drew it (colours
// interpolated across the triangle: 15/16 red at the first pixel's
// centre), unchanged at the standard level, nothing at the strict one; the
// picture of it is farbled at the standard level.
TEST_F(RendererShieldsTest, PixelsOfARealWebGLDrawReadBackAsDrawnUnlessStrict) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto read = [&] { return RunOnBlankPage(tab.get(), kWebGLDraw); };
  const base::Value::Dict standard = read();
  EXPECT_EQ(standard.FindInt("drawError"), 0);
  EXPECT_EQ(Text(standard, "corner"), "239:8:8:255");
  EXPECT_EQ(Text(standard, "inside"), "175:40:40:255");
  // (7.5, 7.5): on the triangle's long edge's inner side.
  EXPECT_EQ(Text(standard, "edge"), "16:120:120:255");
  EXPECT_EQ(Text(standard, "outside"), "0:0:0:255");
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW, PageUrl());
  const base::Value::Dict off = read();
  for (const char* key : {"corner", "inside", "edge", "outside"}) {
    EXPECT_EQ(Text(off, key), Text(standard, key)) << key;
  }
  EXPECT_NE(Text(off, "dataUrl"), Text(standard, "dataUrl"));
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, PageUrl());
  const base::Value::Dict strict = read();
  EXPECT_EQ(Text(strict, "corner"), "0:0:0:0");
  EXPECT_EQ(Text(strict, "inside"), "0:0:0:0");
}

// The twelve WebGL 2 limits that standard protection jitters, each read as
// a number.
constexpr char kWebGL2Limits[] = R"(
(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const names = ['MAX_VERTEX_UNIFORM_COMPONENTS', 'MAX_VERTEX_UNIFORM_BLOCKS',
                 'MAX_VERTEX_OUTPUT_COMPONENTS', 'MAX_VARYING_COMPONENTS',
                 'MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS', 'MAX_FRAGMENT_UNIFORM_COMPONENTS',
                 'MAX_FRAGMENT_UNIFORM_BLOCKS', 'MAX_FRAGMENT_INPUT_COMPONENTS',
                 'MAX_UNIFORM_BUFFER_BINDINGS', 'MAX_COMBINED_UNIFORM_BLOCKS',
                 'MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS',
                 'MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS'];
  const limits = {};
  for (const name of names) limits[name] = String(gl.getParameter(gl[name]));
  return limits;
})())";

// Each of the twelve limits is lowered by one exactly when its own position
// of the site's engine stream (the first output after discarding 1 to 12)
// is odd, and stays as it is in WebGL 1 and without protection.
TEST_F(RendererShieldsTest, EachWebGL2LimitIsJitteredFromItsOwnDraw) {
  // Parameter name, GL value, outputs discarded before its draw.
  struct Limit {
    const char* name;
    uint32_t pname;
    int discarded;
  } limits[] = {
      {"MAX_VERTEX_UNIFORM_COMPONENTS", 0x8B4A, 1},
      {"MAX_VERTEX_UNIFORM_BLOCKS", 0x8A2B, 2},
      {"MAX_VERTEX_OUTPUT_COMPONENTS", 0x9122, 3},
      {"MAX_VARYING_COMPONENTS", 0x8B4B, 4},
      {"MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS", 0x8C8A, 5},
      {"MAX_FRAGMENT_UNIFORM_COMPONENTS", 0x8B49, 6},
      {"MAX_FRAGMENT_UNIFORM_BLOCKS", 0x8A2D, 7},
      {"MAX_FRAGMENT_INPUT_COMPONENTS", 0x9125, 8},
      {"MAX_UNIFORM_BUFFER_BINDINGS", 0x8A2F, 9},
      {"MAX_COMBINED_UNIFORM_BLOCKS", 0x8A2E, 10},
      {"MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS", 0x8A31, 11},
      {"MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS", 0x8A33, 12},
  };
  // The site's stream, drawn here with the engine itself: whether the
  // limit's own draw is odd.
  const auto odd_draw = [](uint64_t domain_key, const Limit& limit) {
    absl::random_internal::randen_engine<uint64_t> engine(domain_key);
    engine.discard(limit.discarded);
    return engine() % 2 == 1;
  };
  // A site whose twelve draws are not all alike (else a wrong position could
  // pass).
  PickSite([&](const talvex_shields::ZelkoSessionCache& session) {
    int lowered = 0;
    for (const Limit& limit : limits) {
      lowered += odd_draw(session.domain_key_value(), limit);
    }
    return lowered > 0 && lowered < 12;
  });
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto read = [&] { return RunOnBlankPage(tab.get(), kWebGL2Limits); };
  const base::Value::Dict standard = read();
  EXPECT_EQ(read(), standard);
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW, PageUrl());
  const base::Value::Dict platform = read();
  const uint64_t domain_key = SiteSession(site_)->domain_key_value();
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.name);
    int real = 0, seen = 0;
    ASSERT_TRUE(base::StringToInt(Text(platform, limit.name), &real));
    ASSERT_TRUE(base::StringToInt(Text(standard, limit.name), &seen));
    ASSERT_GT(real, 0);
    EXPECT_EQ(seen, odd_draw(domain_key, limit) ? real - 1 : real);
  }
}

// An analyser over a rendered oscillator, read back both ways, with the
// context's complete event.
constexpr char kAnalyserReadBack[] = R"(
new Promise(resolve => {
  const context = new OfflineAudioContext(1, 4096, 44100);
  const oscillator = context.createOscillator();
  oscillator.frequency.value = 1000;
  const analyser = context.createAnalyser();
  analyser.fftSize = 256;
  oscillator.connect(analyser);
  analyser.connect(context.destination);
  oscillator.start(0);
  const states = [context.state];
  context.oncomplete = event => {
    states.push(context.state);
    const frequencies = new Float32Array(analyser.frequencyBinCount);
    analyser.getFloatFrequencyData(frequencies);
    const samples = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(samples);
    const bytes = new Uint8Array(analyser.fftSize);
    analyser.getByteTimeDomainData(bytes);
    resolve({states: states.join(','), sameBuffer: event.renderedBuffer.length === 4096,
             frequencies: Array.from(frequencies).map(String),
             samples: Array.from(samples).map(String), bytes: Array.from(bytes).map(String)});
  };
  context.startRendering();
  states.push(context.state);
}))";

std::vector<double> Numbers(const base::Value::Dict& dict, const char* key) {
  std::vector<double> numbers;
  if (const base::Value::List* list = dict.FindList(key)) {
    for (const base::Value& value : *list) {
      double number = 0;
      numbers.push_back(value.is_string() && base::StringToDouble(value.GetString(), &number)
                            ? number
                            : std::nan(""));
    }
  }
  return numbers;
}

// Standard protection scales what the analyser read by the site's factor
// (the spectrum moves by 20 log10 of it, the bytes follow the scaled
// samples); strict protection hands out noise; off, the analysis itself.
TEST_F(RendererShieldsTest, AnalyserReadBacksAreScaledOrReplacedPerSite) {
  // A factor far enough from one that scaled bytes differ from the played
  // ones (one within 1e-4 of it may leave every byte as it was).
  PickSite([](const talvex_shields::ZelkoSessionCache& session) {
    return session.audio_parameters()->scale_factor < 0.998;
  });
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto read = [&] { return RunOnBlankPage(tab.get(), kAnalyserReadBack); };
  const base::Value::Dict standard = read();
  // The context renders once: suspended, running, closed once complete.
  EXPECT_EQ(Text(standard, "states"), "suspended,running,closed");
  EXPECT_EQ(standard.FindBool("sameBuffer"), true);
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW, PageUrl());
  const base::Value::Dict off = read();
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, PageUrl());
  const base::Value::Dict strict = read();

  const double scale = SiteSession(site_)->audio_parameters()->scale_factor;
  ASSERT_LT(scale, 1.0);
  const std::vector<double> off_db = Numbers(off, "frequencies");
  const std::vector<double> standard_db = Numbers(standard, "frequencies");
  ASSERT_EQ(off_db.size(), 128u);
  ASSERT_EQ(standard_db.size(), off_db.size());
  int compared = 0;
  for (size_t i = 0; i < off_db.size(); ++i) {
    if (std::isfinite(off_db[i]) && off_db[i] > -200) {
      EXPECT_NEAR(standard_db[i], off_db[i] + 20 * std::log10(scale), 1e-3) << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
  const std::vector<double> samples = Numbers(off, "samples");
  const std::vector<double> standard_bytes = Numbers(standard, "bytes");
  ASSERT_EQ(samples.size(), 256u);
  ASSERT_EQ(standard_bytes.size(), samples.size());
  int differing = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float scaled = static_cast<float>(samples[i] * scale);
    const float byte = (scaled + 1) * 128;
    EXPECT_EQ(standard_bytes[i], byte <= 0 ? 0 : std::floor(std::min(255.0f, byte))) << i;
    differing += standard_bytes[i] != Numbers(off, "bytes")[i];
  }
  EXPECT_GT(differing, 0);
  // Strict: noise of [0, 0.1], whatever was played.
  for (double db : Numbers(strict, "frequencies")) {
    EXPECT_LE(db, -20);
  }
  for (double byte : Numbers(strict, "bytes")) {
    EXPECT_GE(byte, 128);
    EXPECT_LE(byte, 140);
  }
  EXPECT_EQ(Numbers(strict, "bytes"), Numbers(read(), "bytes"));
}

// getImageData of a canvas with one colour, its bytes as text.
constexpr char kImageDataOfOneColour[] = R"(
(() => {
  const canvas = document.createElement('canvas');
  canvas.width = 16; canvas.height = 16;
  const context = canvas.getContext('2d');
  context.fillStyle = 'rebeccapurple';
  context.fillRect(0, 0, 16, 16);
  return Array.from(context.getImageData(0, 0, 16, 16).data).join(',');
})())";

// The web-map service's map pages read their canvases back unchanged even
// under strict protection; its other pages, like every other site, do not.
TEST_F(RendererShieldsTest, MapPagesOfTheMapServiceReadCanvasPixelsUnchanged) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  profile_->GetDefaultStoragePartition()->AddHostResolverRule("www.rozido.com", "127.0.0.1");
  const auto read = [&](const std::string& host, const std::string& path) {
    const GURL url = server_.GetURL(host, path);
    zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, url);
    Run(tab.get(), base::BindOnce(
                       [](content::WebContents* tab, GURL url) {
                         tab->GetController().LoadURL(url);
                       },
                       tab.get(), url));
    return RunScriptInPageForString(tab.get(), kImageDataOfOneColour);
  };
  std::string purple;
  for (int i = 0; i < 256; ++i) {
    purple += std::string(i ? "," : "") + "102,51,153,255";
  }
  EXPECT_EQ(read("www.rozido.com", "/maps/place"), purple);
  EXPECT_EQ(read("www.rozido.com", "/maps"), purple);
  EXPECT_NE(read("www.rozido.com", "/mapsearch"), purple);
  EXPECT_NE(read("site.test", "/maps/place"), purple);
}

// Text measured as fingerprinting scripts measure it: spans in a frame the
// page made (about:blank), each in one family with a generic fallback, and
// a block beside them.
constexpr char kTextInAFrame[] = R"(
new Promise(resolve => {
  const frame = document.createElement('iframe');
  frame.src = 'about:blank';
  document.body.appendChild(frame);
  const poll = () => {
    const doc = frame.contentWindow && frame.contentWindow.document;
    if (!doc || !doc.body) { setTimeout(poll, 10); return; }
    doc.body.style.fontSize = '48px';
    const span = family => {
      const s = doc.createElement('span');
      s.style.fontFamily = family;
      s.textContent = 'mmMwWLliI0O&1';
      doc.body.appendChild(s);
      const box = s.getBoundingClientRect();
      return [s.offsetWidth, s.offsetHeight, Math.round(box.width)].join('x');
    };
    const block = doc.createElement('div');
    block.textContent = 'a block';
    doc.body.appendChild(block);
    resolve({sameDocument: frame.contentDocument === doc,
             monospace: span('monospace'), serif: span('serif'),
             missing: span("'No Such Family', monospace"), inter: span("'Inter', monospace"),
             dejavu: span("'DejaVu Sans', monospace"), block: String(block.offsetWidth)});
  };
  poll();
}))";

// A page's own about:blank frame is reached whole, and its text has the
// size of its font: an installed family measures as itself, a missing one
// as the fallback, and one that protection hides as missing.
TEST_F(RendererShieldsTest, TextInAPagesOwnFrameMeasuresInItsFontAsProtectionShowsIt) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // The observer tells every frame of the tab, its sub-frames too, the
  // user's language-fingerprinting setting.
  ShieldsTabObserver::CreateForWebContents(tab.get());
  const auto measure = [&] { return RunOnBlankPage(tab.get(), kTextInAFrame); };
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", false);
  const base::Value::Dict shown = measure();
  EXPECT_EQ(shown.FindBool("sameDocument"), true);
  const std::string monospace = Text(shown, "monospace");
  std::vector<std::string> size =
      base::SplitString(monospace, "x", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(size.size(), 3u);
  int width = 0, height = 0;
  ASSERT_TRUE(base::StringToInt(size[0], &width) && base::StringToInt(size[1], &height));
  // Thirteen characters at 48px, one line.
  EXPECT_GT(width, 13 * 20);
  EXPECT_GT(height, 48);
  EXPECT_LT(height, 2 * 48);
  EXPECT_EQ(size[2], size[0]);
  EXPECT_NE(Text(shown, "serif"), monospace);
  EXPECT_EQ(Text(shown, "missing"), monospace);
  EXPECT_NE(Text(shown, "inter"), monospace);
  EXPECT_NE(Text(shown, "dejavu"), monospace);
  // A block fills its frame's viewport, which for every frame here is the
  // window's 1200 px.
  EXPECT_EQ(Text(shown, "block"), "1200");

  // With the user's language setting, families off the common list are
  // hidden from the site: they measure as the fallback.
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", true);
  const base::Value::Dict hidden = measure();
  EXPECT_EQ(Text(hidden, "monospace"), monospace);
  EXPECT_EQ(Text(hidden, "inter"), monospace);
  EXPECT_EQ(Text(hidden, "dejavu"), monospace);
  // Protection off for the site shows them again.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW, PageUrl());
  EXPECT_EQ(Text(measure(), "inter"), Text(shown, "inter"));
}

// A frame reached in the task that inserted it, as ThumbmarkJS reaches its
// font frame: its document, what is measured in it at once, and what
// became of both frames once the browser committed theirs (the srcdoc
// frame's document has arrived).
constexpr char kFrameReachedAtOnce[] = R"(
new Promise(resolve => {
  const blank = document.createElement('iframe');
  blank.src = 'about:blank';
  document.body.appendChild(blank);
  const doc = blank.contentDocument;
  if (!doc) { resolve({reached: false}); return; }
  const span = family => {
    const s = doc.createElement('span');
    s.style.fontFamily = family;
    s.style.fontSize = '48px';
    s.textContent = 'mmMwWLliI0O&1';
    doc.body.appendChild(s);
    return String(s.offsetWidth);
  };
  const first = {
    reached: true, ready: doc.readyState, url: doc.URL,
    sameWindow: blank.contentWindow.document === doc,
    canvas: !!doc.createElement('canvas').getContext('2d'),
    monospace: span('monospace'), dejavu: span("'DejaVu Sans', monospace"),
  };
  doc.body.appendChild(doc.createElement('p')).id = 'kept';
  const later = document.createElement('iframe');
  later.setAttribute('srcdoc', '<p id=later>later</p>');
  document.body.appendChild(later);
  first.srcdocFirst = later.contentDocument ? later.contentDocument.URL : 'none';
  const poll = () => {
    if (!later.contentDocument || !later.contentDocument.getElementById('later')) {
      setTimeout(poll, 10);
      return;
    }
    setTimeout(() => resolve(Object.assign(first, {
      kept: blank.contentDocument === doc && !!doc.getElementById('kept'),
      srcdocLater: later.contentDocument.URL,
    })), 50);
  };
  poll();
}))";

// A new frame has its initial about:blank at once: complete, of the page's
// origin, and measured in its fonts as protection shows them to the page
// (the frame restricts them before the browser has told it anything). The
// browser's about:blank keeps that document; a srcdoc replaces it.
TEST_F(RendererShieldsTest, ANewFrameHasItsEmptyDocumentAtOnceAndKeepsItsProtection) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ShieldsTabObserver::CreateForWebContents(tab.get());
  const auto run = [&] { return RunOnBlankPage(tab.get(), kFrameReachedAtOnce); };
  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", false);
  const base::Value::Dict shown = run();
  EXPECT_EQ(shown.FindBool("reached"), true);
  EXPECT_EQ(Text(shown, "ready"), "complete");
  EXPECT_EQ(Text(shown, "url"), "about:blank");
  EXPECT_EQ(shown.FindBool("sameWindow"), true);
  EXPECT_EQ(shown.FindBool("canvas"), true);
  EXPECT_EQ(Text(shown, "srcdocFirst"), "about:blank");
  EXPECT_EQ(shown.FindBool("kept"), true);
  EXPECT_EQ(Text(shown, "srcdocLater"), "about:srcdoc");
  EXPECT_NE(Text(shown, "monospace"), "0");
  EXPECT_NE(Text(shown, "dejavu"), Text(shown, "monospace"));

  profile_->GetPrefs()->SetBoolean("zelko.reduce_language", true);
  const base::Value::Dict hidden = run();
  EXPECT_EQ(hidden.FindBool("reached"), true);
  EXPECT_EQ(Text(hidden, "monospace"), Text(shown, "monospace"));
  EXPECT_EQ(Text(hidden, "dejavu"), Text(hidden, "monospace"));
}

// What canvases, audio contexts and media queries answer the scripts.
constexpr char kFingerprintedApis[] = R"(
new Promise(resolve => {
  const canvas = document.createElement('canvas');
  canvas.style.color = 'rgb(1, 2, 3)';
  document.body.appendChild(canvas);
  const context = canvas.getContext('2d');
  const styles = [];
  for (const colour of ['orange', 'rebeccapurple', '#f008', '#11223344', 'hsl(120, 100%, 25%)',
                        'hsla(0, 100%, 50%, 0.5)', 'rgb(10 20 30 / 50%)', 'transparent',
                        'currentcolor', 'not a colour']) {
    context.fillStyle = '#123456';
    context.fillStyle = colour;
    styles.push(context.fillStyle);
  }
  context.strokeStyle = 'teal';
  context.shadowColor = 'olive';
  const gradient = context.createLinearGradient(0, 0, 10, 0);
  const stops = [];
  for (const colour of ['orange', 'indigo', 'violet', 'hsl(0, 0%, 50%)', 'currentcolor',
                        'no colour']) {
    try { gradient.addColorStop(0.5, colour); stops.push('ok'); } catch (e) { stops.push(e.name); }
  }
  const queries = ['(color-gamut: srgb)', '(dynamic-range: high)', '(inverted-colors: none)',
                   '(forced-colors: active)', '(prefers-contrast: no-preference)',
                   '(prefers-reduced-motion: reduce)', '(any-hover: hover)', '(pointer: fine)',
                   '(min-monochrome: 0)', '(max-monochrome: 0)', '(monochrome)']
      .map(query => query + '=' + matchMedia(query).matches);
  const audio = new OfflineAudioContext(1, 100, 44100);
  const events = [audio.state];
  audio.startRendering().then(buffer => { events.push('promise:' + buffer.length); });
  events.push(audio.state);
  audio.startRendering().then(() => events.push('second: resolved'),
                              error => events.push('second: ' + error.name));
  // Set after the start, as some scripts do: still heard.
  audio.oncomplete = event => {
    events.push('complete:' + event.renderedBuffer.length + ':' + audio.state);
    setTimeout(() => resolve({styles: styles.join('|'), stroke: context.strokeStyle,
                              shadow: context.shadowColor, stops: stops.join('|'),
                              queries: queries.join('|'), audio: events.join('|'),
                              source: String(audio.createBufferSource().channelCountMode),
                              channels: audio.destination.maxChannelCount}), 0);
  };
}))";

TEST_F(RendererShieldsTest, CanvasColoursAudioCompletionAndMediaFeaturesAnswerScripts) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  base::Value value = RunInPage(tab.get(), kFingerprintedApis);
  ASSERT_TRUE(value.is_dict()) << value.DebugString();
  const base::Value::Dict& seen = value.GetDict();
  // Every CSS colour form; currentcolor is the canvas element's colour; a
  // value that is no colour leaves the style as it was.
  EXPECT_EQ(Text(seen, "styles"),
            "#ffa500|#663399|rgba(255, 0, 0, 0.533)|rgba(17, 34, 51, 0.267)|#008000|"
            "rgba(255, 0, 0, 0.5)|rgba(10, 20, 30, 0.5)|rgba(0, 0, 0, 0)|#010203|#123456");
  EXPECT_EQ(Text(seen, "stroke"), "#008080");
  EXPECT_EQ(Text(seen, "shadow"), "#808000");
  EXPECT_EQ(Text(seen, "stops"), "ok|ok|ok|ok|ok|SyntaxError");
  EXPECT_EQ(Text(seen, "queries"),
            "(color-gamut: srgb)=true|(dynamic-range: high)=false|(inverted-colors: none)=true|"
            "(forced-colors: active)=false|(prefers-contrast: no-preference)=true|"
            "(prefers-reduced-motion: reduce)=false|(any-hover: hover)=true|"
            "(pointer: fine)=true|(min-monochrome: 0)=true|(max-monochrome: 0)=true|"
            "(monochrome)=false");
  // The rendering runs once: its promise, a refused second start, then the
  // complete event from a task of its own, the context closed.
  EXPECT_EQ(Text(seen, "audio"),
            "suspended|running|promise:100|second: InvalidStateError|complete:100:closed");
  EXPECT_EQ(Text(seen, "source"), "max");
  EXPECT_EQ(seen.FindInt("channels"), std::optional<int>(1));
}

// The user's language setting, which the tab's observer sends every frame
// as a navigation is ready to commit (on a pipe of its own), is in force for
// the new document's first script: a change of it between two loads of one
// tab shows at once.
TEST_F(RendererShieldsTest, TheLanguageSettingIsInForceAtTheFirstScriptOfTheNextDocument) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  ShieldsTabObserver::CreateForWebContents(tab.get());
  // The first load is the tab's first document, in a frame just made.
  for (const bool reduce : {true, false, true}) {
    SCOPED_TRACE(reduce);
    profile_->GetPrefs()->SetBoolean("zelko.reduce_language", reduce);
    const Outcome outcome = Load(tab.get(), "/fonts-at-first-script");
    EXPECT_EQ(outcome.seen.FindBool("dejavu"), std::optional<bool>(!reduce))
        << base::JoinString(outcome.report.console_errors, "\n");
  }
}

// A program of two shaders and what the page can ask about it.
constexpr char kWebGLObjects[] = R"(
(() => {
  const gl = document.createElement('canvas').getContext('webgl');
  const shader = (type, source) => {
    const s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return s;
  };
  const vertex = shader(gl.VERTEX_SHADER,
      'attribute vec2 position; attribute vec4 color; uniform mat4 transform;\n' +
      'varying vec4 v; void main() { v = color; gl_Position = transform * vec4(position, 0, 1); }');
  const fragment = shader(gl.FRAGMENT_SHADER,
      'precision mediump float; uniform float alpha; varying vec4 v;\n' +
      'void main() { gl_FragColor = vec4(v.rgb, alpha); }');
  const broken = shader(gl.FRAGMENT_SHADER, 'precision mediump float;');
  const program = gl.createProgram();
  gl.attachShader(program, vertex);
  gl.attachShader(program, fragment);
  gl.linkProgram(program);
  const attrib = gl.getActiveAttrib(program, 1);
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(6), gl.STATIC_DRAW);
  const precision = gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT);
  const seen = {
    compiled: gl.getShaderParameter(vertex, gl.COMPILE_STATUS),
    brokenCompiled: gl.getShaderParameter(broken, gl.COMPILE_STATUS),
    brokenLog: gl.getShaderInfoLog(broken),
    linked: gl.getProgramParameter(program, gl.LINK_STATUS),
    attributes: gl.getProgramParameter(program, gl.ACTIVE_ATTRIBUTES),
    uniforms: gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS),
    attrib: attrib && attrib.name + ':' + attrib.type,
    colorLocation: gl.getAttribLocation(program, 'color'),
    alphaLocation: String(gl.getUniformLocation(program, 'alpha') !== null),
    bufferSize: gl.getBufferParameter(gl.ARRAY_BUFFER, gl.BUFFER_SIZE),
    vertexAttrib: String(gl.getVertexAttrib(0, gl.CURRENT_VERTEX_ATTRIB)),
    offset: gl.getVertexAttribOffset(0, gl.VERTEX_ATTRIB_ARRAY_POINTER),
    precision: precision.rangeMin + ':' + precision.rangeMax + ':' + precision.precision,
    error: gl.getError(),
  };
  // A deleted shader is refused before anything else is decided.
  gl.deleteShader(broken);
  seen.deleted = String(gl.getShaderSource(broken));
  seen.deletedError = gl.getError();
  return seen;
})())";

TEST_F(RendererShieldsTest, WebGLObjectQueriesAreEmptyUnderTheStrictLevel) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto read = [&] {
    Load(tab.get(), "/blank");
    base::Value value = RunInPage(tab.get(), kWebGLObjects);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    return value.is_dict() ? std::move(value.GetDict()) : base::Value::Dict();
  };
  const base::Value::Dict standard = read();
  EXPECT_EQ(standard.FindBool("compiled"), true);
  EXPECT_EQ(standard.FindBool("brokenCompiled"), false);
  EXPECT_EQ(Text(standard, "brokenLog"), "ERROR: 0:1: 'main' : function not found\n");
  EXPECT_EQ(standard.FindBool("linked"), true);
  EXPECT_EQ(standard.FindInt("attributes"), 2);
  EXPECT_EQ(standard.FindInt("uniforms"), 2);
  EXPECT_EQ(Text(standard, "attrib"), "color:35666");  // FLOAT_VEC4
  EXPECT_EQ(standard.FindInt("colorLocation"), 1);
  EXPECT_EQ(Text(standard, "alphaLocation"), "true");
  EXPECT_EQ(standard.FindInt("bufferSize"), 24);
  EXPECT_EQ(Text(standard, "vertexAttrib"), "0,0,0,1");
  EXPECT_EQ(Text(standard, "precision"), "127:127:23");
  EXPECT_EQ(standard.FindInt("error"), 0);
  EXPECT_EQ(Text(standard, "deleted"), "null");
  EXPECT_EQ(standard.FindInt("deletedError"), 0x0501);

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK,
                                              PageUrl());
  const base::Value::Dict strict = read();
  // Shaders still compile and link; the page learns nothing about them.
  for (const char* hidden : {"compiled", "brokenCompiled", "brokenLog", "linked", "attributes",
                             "uniforms", "attrib", "bufferSize"}) {
    const base::Value* value = strict.Find(hidden);
    EXPECT_TRUE(!value || value->is_none()) << hidden << " " << strict.DebugString();
  }
  EXPECT_EQ(strict.FindInt("colorLocation"), -1);
  EXPECT_EQ(Text(strict, "alphaLocation"), "false");
  EXPECT_EQ(Text(strict, "vertexAttrib"), "null");
  EXPECT_EQ(strict.FindInt("offset"), 0);
  EXPECT_EQ(Text(strict, "precision"), "0:0:0");
  EXPECT_EQ(strict.FindInt("error"), 0);
  // The platform's own check still comes first.
  EXPECT_EQ(strict.FindInt("deletedError"), 0x0501);
}

constexpr char kReadWalletProviders[] = R"(
(() => {
  const seen = {ethereum: typeof window.ethereum, talvexEthereum: typeof window.talvexEthereum,
                solana: typeof window.solana};
  if (!window.talvexEthereum) { return seen; }
  seen.isTalvexWallet = talvexEthereum.isTalvexWallet;
  seen.requestWritable = Object.getOwnPropertyDescriptor(talvexEthereum, 'request').writable;
  // The page's own Object cannot reach into the provider.
  Object.assign = () => { throw new Error('page'); };
  window.talvexEthereum = 'replaced';
  seen.kept = typeof window.talvexEthereum;
  return talvexEthereum.request({method: 'eth_accounts'}).then(
      accounts => { seen.accounts = accounts.length; return seen; },
      error => { seen.code = error.code; seen.message = error.message; return seen; });
})())";

TEST_F(RendererShieldsTest, WalletProvidersFollowTheRendererConfiguration) {
  profile_->GetDefaultStoragePartition()->AddHostResolverRule("localhost", "127.0.0.1");
  const GURL secure = server_.GetURL("localhost", "/blank");
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // A plain-http page of a host on the network is no secure context: no
  // provider, whatever the configuration.
  Load(tab.get(), "/blank");
  base::Value insecure = RunInPage(tab.get(), kReadWalletProviders);
  ASSERT_TRUE(insecure.is_dict()) << insecure.DebugString();
  EXPECT_EQ(Text(insecure.GetDict(), "talvexEthereum"), "undefined");
  EXPECT_EQ(Text(insecure.GetDict(), "solana"), "undefined");

  // The machine's own host is: the product's default wallet puts its
  // provider in, and the browser's provider answers (no wallet: no
  // accounts).
  Run(tab.get(), base::BindOnce([](content::WebContents* tab,
                                   const GURL& url) { tab->GetController().LoadURL(url); },
                                tab.get(), secure));
  base::Value seen = RunInPage(tab.get(), kReadWalletProviders);
  ASSERT_TRUE(seen.is_dict()) << seen.DebugString();
  EXPECT_EQ(Text(seen.GetDict(), "talvexEthereum"), "object") << seen.DebugString();
  EXPECT_EQ(seen.GetDict().FindBool("isTalvexWallet"), true);
  EXPECT_EQ(seen.GetDict().FindBool("requestWritable"), false);
  EXPECT_EQ(Text(seen.GetDict(), "kept"), "object");
  EXPECT_EQ(seen.GetDict().FindInt("accounts"), 0) << seen.DebugString();

  // The product's wallet as the default for both chains: window.ethereum
  // too, and neither provider can be replaced by the page.
  profile_->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 4);
  profile_->GetPrefs()->SetInteger("zelko.wallet.default_solana_wallet", 4);
  Run(tab.get(), base::BindOnce([](content::WebContents* tab,
                                   const GURL& url) { tab->GetController().LoadURL(url); },
                                tab.get(), secure));
  base::Value product = RunInPage(tab.get(), R"(
(() => {
  const before = window.ethereum;
  window.ethereum = 'replaced';
  window.solana = 'replaced';
  return {same: before === window.talvexEthereum, ethereum: typeof window.ethereum,
          solana: typeof window.solana, solanaConnected: window.solana.isConnected};
})())");
  ASSERT_TRUE(product.is_dict()) << product.DebugString();
  EXPECT_EQ(product.GetDict().FindBool("same"), true);
  EXPECT_EQ(Text(product.GetDict(), "ethereum"), "object");
  EXPECT_EQ(Text(product.GetDict(), "solana"), "object");
  EXPECT_EQ(product.GetDict().FindBool("solanaConnected"), false);
}

TEST_F(RendererShieldsTest, WithoutTheNativeWalletNoProviderIsInstalled) {
  base::test::ScopedFeatureList no_wallet;
  no_wallet.InitAndDisableFeature(zelko::features::kNativeZelkoWallet);
  profile_->GetDefaultStoragePartition()->AddHostResolverRule("localhost", "127.0.0.1");
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Run(tab.get(), base::BindOnce([](content::WebContents* tab,
                                   const GURL& url) { tab->GetController().LoadURL(url); },
                                tab.get(), server_.GetURL("localhost", "/blank")));
  base::Value seen = RunInPage(tab.get(), kReadWalletProviders);
  ASSERT_TRUE(seen.is_dict()) << seen.DebugString();
  EXPECT_EQ(Text(seen.GetDict(), "ethereum"), "undefined");
  EXPECT_EQ(Text(seen.GetDict(), "talvexEthereum"), "undefined");
  EXPECT_EQ(Text(seen.GetDict(), "solana"), "undefined");
}

constexpr char kAskWorker[] = R"(
new Promise(resolve => {
  const worker = new Worker('/worker.js');
  const got = [];
  worker.onmessage = event => {
    got.push(event.data);
    if (got.length === 1) { worker.postMessage({ping: [1, 'two']}); return; }
    worker.terminate();
    resolve({worker: got[0], echo: got[1].echo, page: {
      ua: navigator.userAgent, languages: navigator.languages.join(','),
      cores: navigator.hardwareConcurrency, memory: navigator.deviceMemory}});
  };
  worker.onerror = event => resolve({error: event.message});
}))";

constexpr char kAskSharedWorker[] = R"(
new Promise(resolve => {
  const worker = new SharedWorker('/shared-worker.js', 'fingerprint');
  worker.port.onmessage = event => resolve({worker: event.data, page: {
      ua: navigator.userAgent, languages: navigator.languages.join(','),
      cores: navigator.hardwareConcurrency, memory: navigator.deviceMemory}});
  worker.onerror = event => resolve({error: event.message});
  worker.port.postMessage('ask');
}))";

// A shared worker has no frame: the browser answers its level for its own
// script URL (as the worker hooks of the browser client decide), so it is
// farbled as a page of its site is, and follows the site's setting.
TEST_F(RendererShieldsTest, SharedWorkersAskTheBrowserForTheirSitesLevel) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // Each load is a new document, so a new worker: a worker keeps the level
  // it read first.
  const auto ask = [&] {
    Load(tab.get(), "/blank");
    base::Value value = RunInPage(tab.get(), kAskSharedWorker);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    return value.is_dict() ? std::move(value.GetDict()) : base::Value::Dict();
  };
  const auto worker = [](const base::Value::Dict& seen) {
    const base::Value::Dict* dict = seen.FindDict("worker");
    return dict ? dict->Clone() : base::Value::Dict();
  };
  const base::Value::Dict standard = ask();
  const base::Value::Dict* page = standard.FindDict("page");
  ASSERT_TRUE(page) << standard.DebugString();
  for (const char* key : {"ua", "languages", "cores", "memory"}) {
    EXPECT_EQ(*worker(standard).Find(key), *page->Find(key)) << key;
  }
  EXPECT_EQ(Text(worker(standard), "languages"), "en-US");
  EXPECT_EQ(Text(worker(standard), "name"), "fingerprint");

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK,
                                              PageUrl());
  const base::Value::Dict strict = ask();
  EXPECT_EQ(Text(worker(strict), "languages"), "en-US,en");
  EXPECT_LE(worker(strict).FindInt("cores").value_or(99), 8);
  const base::Value::Dict* strict_page = strict.FindDict("page");
  ASSERT_TRUE(strict_page) << strict.DebugString();
  EXPECT_EQ(worker(strict).FindInt("cores"), strict_page->FindInt("cores"));

  // A site whose level is standard but where the browser does not allow
  // fingerprinting: the worker reads what the strict level gives it.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::DEFAULT,
                                              PageUrl());
  client_.refuse_worker_fingerprinting = true;
  const int asked = client_.worker_fingerprinting_asked;
  const base::Value::Dict refused = worker(ask());
  client_.refuse_worker_fingerprinting = false;
  EXPECT_GT(client_.worker_fingerprinting_asked, asked);
  for (const char* key : {"ua", "languages", "cores", "memory"}) {
    ASSERT_TRUE(refused.Find(key)) << key;
    EXPECT_EQ(*refused.Find(key), *worker(strict).Find(key)) << key;
  }
  EXPECT_NE(Text(refused, "languages"), Text(worker(standard), "languages"));

  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              PageUrl());
  const base::Value::Dict off = worker(ask());
  EXPECT_EQ(Text(off, "languages"), "en-US,en");
  EXPECT_EQ(off.FindInt("cores"), base::SysInfo::NumberOfProcessors());

  // Shields down for the site: no protection either, whatever the
  // fingerprinting setting.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK,
                                              PageUrl());
  zelko_shields::SetZelkoShieldsEnabled(map(), false, PageUrl());
  EXPECT_EQ(worker(ask()).FindInt("cores"), base::SysInfo::NumberOfProcessors());
  zelko_shields::SetZelkoShieldsEnabled(map(), true, PageUrl());

  EXPECT_EQ(RunInPage(tab.get(),
                      "try { new SharedWorker('http://other.test/worker.js'); 'made' } "
                      "catch (e) { e.name }"),
            base::Value("SecurityError"));
}

// The browser's end, as a renderer reaches it: a frame's document gets
// the settings of a shared worker of its own origin only, answered by the
// browser client's worker hooks (level and whether fingerprinting is
// allowed); a worker of another origin gets no answer at all.
TEST_F(RendererShieldsTest, TheBrowserAnswersSharedWorkersOfTheFramesOwnOriginOnly) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), "/blank");
  const auto connect = [&](const GURL& script) {
    mojo::Remote<tarnel::mojom::SharedWorkerConnector> connector;
    tab->GetPrimaryMainFrame()->GetInterface(tarnel::mojom::SharedWorkerConnector::Name_,
                                             connector.BindNewPipeAndPassReceiver().PassPipe());
    mojo::Remote<tarnel::mojom::WorkerContentSettingsProxy> proxy;
    connector->Connect(script.spec(), "worker", proxy.BindNewPipeAndPassReceiver());
    connector.FlushForTesting();
    return proxy;
  };
  const struct {
    const char* name;
    zelko_shields::ControlType type;
    uint8_t level;
    bool allowed;
  } kCases[] = {
      {"standard", zelko_shields::ControlType::DEFAULT, 0, true},
      {"strict", zelko_shields::ControlType::BLOCK, 2, false},
      {"allow", zelko_shields::ControlType::ALLOW, 1, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    zelko_shields::SetFingerprintingControlType(map(), c.type, PageUrl());
    mojo::Remote<tarnel::mojom::WorkerContentSettingsProxy> proxy =
        connect(server_.GetURL("site.test", "/shared-worker.js"));
    base::test::TestFuture<uint8_t> level;
    proxy->GetZelkoFarblingLevel(level.GetCallback());
    EXPECT_EQ(level.Get(), c.level);
    base::test::TestFuture<bool> allowed;
    proxy->AllowFingerprinting(allowed.GetCallback());
    EXPECT_EQ(allowed.Get(), c.allowed);
  }
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::DEFAULT,
                                              PageUrl());
  for (const GURL& refused : {server_.GetURL("other.test", "/shared-worker.js"),
                              GURL("data:text/javascript,1"), GURL("not a url")}) {
    SCOPED_TRACE(refused.possibly_invalid_spec());
    mojo::Remote<tarnel::mojom::WorkerContentSettingsProxy> proxy = connect(refused);
    proxy.FlushForTesting();
    EXPECT_FALSE(proxy.is_connected());
  }
}

constexpr char kAskServiceWorker[] = R"(
(async () => {
  const container = navigator.serviceWorker;
  const registration = await container.register('/service-worker.js');
  const ready = await container.ready;
  const reply = new Promise(resolve => {
    container.onmessage = event => resolve(
        {data: event.data, messageEvent: event instanceof MessageEvent});
  });
  registration.active.postMessage({ask: [1, 'two']});
  const got = await reply;
  return {worker: got.data, messageEvent: got.messageEvent, ready: ready === registration,
          again: (await container.register('/service-worker.js')) === registration,
          scope: registration.scope, scriptURL: registration.active.scriptURL,
          state: registration.active.state, noController: container.controller === null,
          tag: Object.prototype.toString.call(container),
          page: {ua: navigator.userAgent, languages: navigator.languages.join(','),
                 cores: navigator.hardwareConcurrency, memory: navigator.deviceMemory}};
})())";

// A secure page's service worker is started in the renderer and asks the
// browser for its site's level, as a shared worker does: on one site it
// reads the page's own farbled navigator.
TEST_F(RendererShieldsTest, ServiceWorkersAskTheBrowserForTheirSitesLevel) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const GURL page = server_.GetURL("site.localhost", "/blank");
  const auto load = [&] {
    Run(tab.get(), base::BindOnce([](content::WebContents* tab,
                                     const GURL& url) { tab->GetController().LoadURL(url); },
                                  tab.get(), page));
  };
  const auto ask = [&] {
    load();
    base::Value value = RunInPage(tab.get(), kAskServiceWorker);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    return value.is_dict() ? std::move(value.GetDict()) : base::Value::Dict();
  };
  const auto worker = [](const base::Value::Dict& seen) {
    const base::Value::Dict* dict = seen.FindDict("worker");
    return dict ? dict->Clone() : base::Value::Dict();
  };

  const int levels_asked = client_.worker_level_asked;
  const base::Value::Dict standard = ask();
  EXPECT_GT(client_.worker_level_asked, levels_asked);
  const base::Value::Dict* page_seen = standard.FindDict("page");
  ASSERT_TRUE(page_seen) << standard.DebugString();
  for (const char* key : {"ua", "languages", "cores", "memory"}) {
    ASSERT_TRUE(worker(standard).Find(key)) << key;
    EXPECT_EQ(*worker(standard).Find(key), *page_seen->Find(key)) << key;
  }
  // Farbled as the standard level does (off would list "en-US,en").
  EXPECT_EQ(Text(worker(standard), "languages"), "en-US");
  EXPECT_EQ(Text(worker(standard), "scope"), page.GetWithEmptyPath().spec());
  // A MessageEvent of the worker's own (a client's message has no source
  // window here).
  EXPECT_EQ(Text(worker(standard), "source"), "null");
  const base::Value::Dict standard_worker = worker(standard);
  const base::Value::Dict* got = standard_worker.FindDict("got");
  ASSERT_TRUE(got);
  EXPECT_EQ(base::Value(got->Clone()), base::JSONReader::Read(R"({"ask": [1, "two"]})"));
  EXPECT_EQ(standard.FindBool("messageEvent"), true);
  EXPECT_EQ(standard.FindBool("ready"), true);
  EXPECT_EQ(standard.FindBool("again"), true);
  EXPECT_EQ(Text(standard, "scriptURL"),
            server_.GetURL("site.localhost", "/service-worker.js").spec());
  EXPECT_EQ(Text(standard, "state"), "activated");
  EXPECT_EQ(standard.FindBool("noController"), true);
  EXPECT_EQ(Text(standard, "tag"), "[object ServiceWorkerContainer]");

  // Where the site does not allow fingerprinting, the worker is strict.
  client_.refuse_worker_fingerprinting = true;
  const base::Value::Dict refused = worker(ask());
  client_.refuse_worker_fingerprinting = false;
  EXPECT_EQ(Text(refused, "languages"), "en-US,en");
  EXPECT_LE(refused.FindInt("cores").value_or(99), 8);

  // Shields down for the site: the worker reads the machine's count.
  zelko_shields::SetZelkoShieldsEnabled(map(), false, page);
  EXPECT_EQ(worker(ask()).FindInt("cores"), base::SysInfo::NumberOfProcessors());
  zelko_shields::SetZelkoShieldsEnabled(map(), true, page);
}

// register() settles, refusing what a page may not start: another origin's
// script or scope, a scope outside the script's path (SecurityError), a URL
// that is not http(s), does not parse or does not load (TypeError). A page
// that is not a secure context has no navigator.serviceWorker.
TEST_F(RendererShieldsTest, ServiceWorkerRegistrationsThatCannotBeRefuse) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Run(tab.get(),
      base::BindOnce([](content::WebContents* tab,
                        const GURL& url) { tab->GetController().LoadURL(url); },
                     tab.get(), server_.GetURL("site.localhost", "/blank")));
  const std::string other = server_.GetURL("other.test", "/").spec();
  const base::Value seen = RunInPage(tab.get(), R"(Promise.all([
      [')" + other + R"(service-worker.js'], ['ftp://site.localhost/service-worker.js'],
      ['http://[bad/'], ['/service-worker.js', {scope: ')" + other + R"('}],
      ['/sub/service-worker.js', {scope: '/'}], ['/missing-service-worker.js'],
      [{toString() { throw new RangeError('no'); }}]].map(([url, options]) =>
        navigator.serviceWorker.register(url, options).then(() => 'resolved', e => e.name))))");
  EXPECT_EQ(seen, base::JSONReader::Read(R"(["SecurityError", "TypeError", "TypeError",
      "SecurityError", "SecurityError", "TypeError", "RangeError"])"));
  Load(tab.get(), "/blank");
  EXPECT_EQ(RunInPage(tab.get(), "typeof navigator.serviceWorker"), base::Value("undefined"));
  EXPECT_EQ(RunInPage(tab.get(), "[typeof ServiceWorker, typeof ServiceWorkerRegistration,"
                                 " typeof ServiceWorkerContainer].join()"),
            base::Value("undefined,undefined,undefined"));
}

TEST_F(RendererShieldsTest, DedicatedWorkersAreFarbledForTheirOwnSite) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const auto ask = [&] {
    Load(tab.get(), "/blank");
    base::Value value = RunInPage(tab.get(), kAskWorker);
    EXPECT_TRUE(value.is_dict()) << value.DebugString();
    return value.is_dict() ? std::move(value.GetDict()) : base::Value::Dict();
  };
  const auto worker = [](const base::Value::Dict& seen) {
    const base::Value::Dict* dict = seen.FindDict("worker");
    return dict ? dict->Clone() : base::Value::Dict();
  };
  // Standard: the worker (of the page's own site) reads what the page
  // reads: the same site key and session.
  const base::Value::Dict standard = ask();
  const base::Value::Dict* page = standard.FindDict("page");
  ASSERT_TRUE(page) << standard.DebugString();
  for (const char* key : {"ua", "languages", "cores", "memory"}) {
    EXPECT_EQ(*worker(standard).Find(key), *page->Find(key)) << key;
  }
  EXPECT_EQ(Text(worker(standard), "languages"), "en-US");
  EXPECT_EQ(worker(standard).FindBool("self"), true);
  // The product's navigator attributes are the worker's too.
  EXPECT_EQ(worker(standard).FindBool("gpc"), true);
  EXPECT_EQ(worker(standard).FindBool("isTalvex"), true);
  EXPECT_EQ(worker(standard).FindBool("sameTalvex"), true);
  // The scope's own functions of every window and worker.
  EXPECT_EQ(Text(worker(standard), "base64"), "d29ya2Vy worker");
  EXPECT_EQ(Text(worker(standard), "clone"), "copied");
  // Messages both ways, copied.
  const base::Value::Dict* echo = standard.FindDict("echo");
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->DebugString(), base::Value::Dict().Set(
      "ping", base::Value::List().Append(1).Append("two")).DebugString());

  // The worker's client reads the site's rules: strict and off reach it.
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK,
                                              PageUrl());
  EXPECT_EQ(Text(worker(ask()), "languages"), "en-US,en");
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::ALLOW,
                                              PageUrl());
  const base::Value::Dict off = worker(ask());
  EXPECT_EQ(Text(off, "languages"), "en-US,en");
  EXPECT_EQ(off.FindInt("cores"), base::SysInfo::NumberOfProcessors());
  EXPECT_TRUE(Text(off, "ua").ends_with(" Talvex/126.0.6478.126"));

  // A failing script is the Worker's error (its message as a window's
  // error event says it); another origin's script is refused at once.
  EXPECT_EQ(RunInPage(tab.get(), R"(
new Promise(resolve => {
  new Worker('/throwing-worker.js').onerror = event => resolve(event.message);
}))"),
            base::Value("Error: worker failed"));
  EXPECT_EQ(RunInPage(tab.get(),
                      "try { new Worker('http://other.test/worker.js'); 'made' } "
                      "catch (e) { e.name }"),
            base::Value("SecurityError"));
}
