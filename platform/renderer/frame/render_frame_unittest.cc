#include "renderer/frame/render_frame.h"

#include <algorithm>
#include <map>
#include <set>
#include <atomic>
#include <memory>
#include <vector>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/common/context_menu_data.h"
#include "content/public/common/resource_type.h"
#include "content/public/common/url_loader_throttle.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/frame/document_loader.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"
#include "content/common/frame_network.mojom.h"
#include "content/common/geolocation.mojom.h"
#include "net/base/net_errors.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/url_response_head.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "base/test/required_tool.h"

namespace content {
namespace {

// Reads what the page left in the document into the load report.
class PageStateReader : public RenderFrameObserver {
 public:
  explicit PageStateReader(RenderFrame* frame) : RenderFrameObserver(frame) {}
  void OnDestruct() override { delete this; }
  void DidFinishLoad() override {
    dom::Element* body = render_frame()->document()->Body();
    for (const auto& [name, value] : body->attributes()) {
      if (name.starts_with("data-")) {
        render_frame()->AddToLoadCounter(name + "=" + value, 1);
      }
    }
  }
};

// Holds the resource it is asked about, and never lets it go.
class HoldingThrottle : public URLLoaderThrottle {
 public:
  void WillStartRequest(network::ResourceRequest*, bool* defer) override { *defer = true; }
};

// Refuses what its URL says, as the embedder's own checks do, at the
// start or at a redirect there.
class RefusingThrottle : public URLLoaderThrottle {
 public:
  void WillStartRequest(network::ResourceRequest* request, bool* defer) override {
    if (request->url.path().starts_with("/refused-here")) {
      delegate()->CancelWithError(net::ERR_BLOCKED_BY_CLIENT, "refused");
    }
  }
  void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                           const network::mojom::URLResponseHead&, bool*) override {
    if (redirect_info.new_url.path().starts_with("/refused-here")) {
      delegate()->CancelWithError(net::ERR_BLOCKED_BY_CLIENT, "refused at a redirect");
    }
  }
};

// Holds the response of a URL whose path begins "/held", wherever the load
// was redirected from, as a check still waiting for its verdict does; a
// moment later lets it go, or refuses it when the path begins
// "/held-then-refused".
class ResponseHoldingThrottle : public URLLoaderThrottle {
 public:
  void WillProcessResponse(const GURL& response_url, network::mojom::URLResponseHead* head,
                           bool* defer) override {
    if (!response_url.path().starts_with("/held")) {
      return;
    }
    *defer = true;
    const bool refuse = response_url.path().starts_with("/held-then-refused");
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&ResponseHoldingThrottle::Decide, weak_factory_.GetWeakPtr(), refuse),
        base::Milliseconds(20));
  }

 private:
  void Decide(bool refuse) {
    if (refuse) {
      delegate()->CancelWithError(net::ERR_BLOCKED_BY_CLIENT, "refused after its response");
    } else {
      delegate()->Resume();
    }
  }
  base::WeakPtrFactory<ResponseHoldingThrottle> weak_factory_{this};
};

// Hides ".ad" at document start, as the product's content scripts do; with
// `hold_scripts`, a throttle holds every loaded script of a document.
class TestRendererClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override { new PageStateReader(frame); }
  void RunScriptsAtDocumentStart(RenderFrame* frame) override {
    frame->InsertUserStyleSheet(".ad{display:none !important}");
  }
  std::vector<std::unique_ptr<URLLoaderThrottle>> CreateURLLoaderThrottles(
      RenderFrame*, const network::ResourceRequest&) override {
    std::vector<std::unique_ptr<URLLoaderThrottle>> throttles;
    if (hold_scripts) {
      throttles.push_back(std::make_unique<HoldingThrottle>());
    }
    throttles.push_back(std::make_unique<RefusingThrottle>());
    throttles.push_back(std::make_unique<ResponseHoldingThrottle>());
    return throttles;
  }
  std::atomic<bool> hold_scripts{false};
};

// A 1x1 GIF: an image the renderer reads (text served as an image is a
// broken image, which fires error).
std::string OnePixelGif() {
  constexpr unsigned char kBytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
      ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
  return std::string(reinterpret_cast<const char*>(kBytes), sizeof(kBytes));
}

// The browser's end of the frame's network: serves the bodies it was
// given (200), refuses the URLs it was told the shields block, answers 404
// to the rest, and notes each request in the order it came.
class TestNetwork : public mojom::FrameNetwork {
 public:
  void Bind(mojo::PendingReceiver<mojom::FrameNetwork> receiver) {
    receivers_.Add(this, std::move(receiver));
  }
  void Serve(const std::string& url, const std::string& body) { bodies_[url] = body; }
  // Serves `url` with its own MIME type (the others are text/plain).
  void ServeTyped(const std::string& url, const std::string& body, const std::string& mime_type) {
    bodies_[url] = body;
    mime_types_[url] = mime_type;
  }
  // Answers `url` with the response header `name: value` too.
  void AddHeader(const std::string& url, const std::string& name, const std::string& value) {
    headers_[url][name] = value;
  }
  // A request for `from` is redirected (302) to `to`, which is served.
  void Redirect(const std::string& from, const std::string& to) { redirects_[from] = to; }
  void Block(const std::string& url) { blocked_.insert(url); }
  // A request for `url` is never answered (its client is kept open).
  void Hold(const std::string& url) { held_urls_.insert(url); }
  // A request for `url` is answered 50 ms later (after the ones asked
  // after it).
  void Delay(const std::string& url) { delayed_urls_.insert(url); }

  void OpenWebSocket(const std::string& url, mojo::PendingReceiver<mojom::WebSocketChannel>,
                     mojo::PendingRemote<mojom::WebSocketChannelClient>) override {}
  void Fetch(mojom::FetchRequestPtr request,
             mojo::PendingRemote<mojom::FetchClient> pending_client) override {
    requests.push_back(request.Clone());
    mojo::Remote<mojom::FetchClient> client(std::move(pending_client));
    if (blocked_.count(request->url)) {
      client->OnComplete(net::ERR_BLOCKED_BY_CLIENT);
      return;
    }
    if (held_urls_.count(request->url)) {
      held_clients_.push_back(std::move(client));
      return;
    }
    if (delayed_urls_.count(request->url)) {
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
          FROM_HERE,
          base::BindOnce(&TestNetwork::Answer, base::Unretained(this), request->url,
                         request->method, std::move(client)),
          base::Milliseconds(50));
      return;
    }
    Answer(request->url, request->method, std::move(client));
  }

  void Answer(std::string url, const std::string& method, mojo::Remote<mojom::FetchClient> client) {
    if (auto redirect = redirects_.find(url); redirect != redirects_.end()) {
      client->OnRedirect(redirect->second, 302, method, {{"location", redirect->second}});
      url = redirect->second;
    }
    auto body = bodies_.find(url);
    auto mime_type = mime_types_.find(url);
    client->OnResponse(body == bodies_.end() ? 404 : 200,
                       mime_type == mime_types_.end() ? "text/plain" : mime_type->second,
                       headers_[url],
                       /*was_fetched_via_cache=*/false, /*network_accessed=*/true);
    if (body != bodies_.end()) {
      client->OnData(body->second);
    }
    client->OnComplete(net::OK);
  }

  void DidRefuseLoad(mojom::FetchRequestPtr request, int32_t net_error) override {
    refused.push_back(request->url);
  }

  std::vector<mojom::FetchRequestPtr> requests;
  std::vector<std::string> refused;
  // "<type> <url>" per request, in order.
  std::vector<std::string> Requested() const {
    std::vector<std::string> out;
    for (const mojom::FetchRequestPtr& request : requests) {
      out.push_back(std::to_string(request->resource_type) + " " + request->url);
    }
    return out;
  }

 private:
  std::map<std::string, std::string> bodies_;
  std::map<std::string, std::string> mime_types_;
  std::map<std::string, std::string> redirects_;
  std::map<std::string, std::map<std::string, std::string>> headers_;
  std::set<std::string> blocked_;
  std::set<std::string> held_urls_;
  std::set<std::string> delayed_urls_;
  std::vector<mojo::Remote<mojom::FetchClient>> held_clients_;
  mojo::ReceiverSet<mojom::FrameNetwork> receivers_;
};

// The browser's side of the frame: a geolocation service that always has
// a position, and the embedder's high-accuracy reports (the test hooks ask
// for an interface named "report").
class FakeBrowserFrame : public mojom::FrameHost, public device::mojom::Geolocation {
 public:
  explicit FakeBrowserFrame(TestNetwork* network) : network_(network) {}
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override {
    if (name == mojom::FrameNetwork::Name_) {
      network_->Bind(mojo::PendingReceiver<mojom::FrameNetwork>(std::move(pipe)));
    } else if (name == "report") {
      ++reports;
    } else if (name == device::mojom::Geolocation::Name_) {
      geolocation_.Add(this, mojo::PendingReceiver<device::mojom::Geolocation>(std::move(pipe)));
    }
  }
  // No windows or navigations from these pages; whether each request
  // claimed the user's act is noted.
  void CreateNewWindow(content::mojom::CreateNewWindowParamsPtr params,
                       CreateNewWindowCallback callback) override {
    window_claims.push_back(params->user_gesture);
    auto reply = content::mojom::CreateNewWindowReply::New();
    reply->status = content::mojom::CreateNewWindowStatus::kBlocked;
    std::move(callback).Run(std::move(reply));
  }
  void BeginNavigation(const std::string& url, bool should_replace_current_entry,
                       bool user_gesture) override {
    navigation_claims.push_back(user_gesture);
  }
  void SubmitForm(mojom::FormSubmissionParamsPtr params) override {
    navigation_claims.push_back(params->user_gesture);
  }
  void ShowContextMenu(mojom::UntrustworthyContextMenuParamsPtr params) override {
    menus.push_back(std::move(params));
  }
  void CreateChildFrame(const std::string& url, const std::string& srcdoc, int32_t,
                        CreateChildFrameCallback callback) override {
    child_frames.push_back(url);
    std::move(callback).Run();
  }
  void DownloadURL(const std::string&, const std::string&, bool) override {}
  void UpdateTargetURL(const std::string& url) override { target_urls.push_back(url); }
  void UpdateTitle(const std::string& title) override { titles.push_back(title); }
  void WriteClipboard(const std::string&, const std::string&, bool) override {}
  void UpdateFormState(int64_t, const std::vector<uint8_t>&) override {}
  void ReadClipboard(bool, ReadClipboardCallback callback) override {
    std::move(callback).Run(false, std::string(), std::string());
  }
  void UpdateOutline(const std::string& outline) override { outlines.push_back(outline); }
  void DidNavigateSameDocument(const std::string& url, bool, bool,
                               const std::vector<uint8_t>&) override {
    same_document_urls.push_back(url);
  }
  void GoToHistoryOffset(int32_t offset) override { history_offsets.push_back(offset); }
  void RunJavaScriptDialog(mojom::JavaScriptDialogType, const std::string&, const std::string&,
                           RunJavaScriptDialogCallback callback) override {
    std::move(callback).Run(false, std::string());
  }
  void SetHighAccuracy(bool high_accuracy) override {
    if (high_accuracy) {
      ++high_accuracy_requests;
    }
  }
  void QueryNextPosition(QueryNextPositionCallback callback) override {
    auto result = device::mojom::GeopositionResult::New();
    result->position = device::mojom::Geoposition::New(48.2, 16.4, 10, 1000);
    std::move(callback).Run(std::move(result));
  }

  int reports = 0;
  int high_accuracy_requests = 0;
  std::vector<bool> window_claims;
  std::vector<bool> navigation_claims;
  std::vector<mojom::UntrustworthyContextMenuParamsPtr> menus;
  std::vector<std::string> child_frames;
  std::vector<std::string> target_urls;
  std::vector<std::string> titles;
  std::vector<std::string> outlines;
  std::vector<std::string> same_document_urls;
  std::vector<int32_t> history_offsets;

 private:
  TestNetwork* const network_;
  mojo::ReceiverSet<device::mojom::Geolocation> geolocation_;
};

// What a page's scripts wrote into its body's data-log attribute, as the
// frame's report gives it ("" without one).
std::string BodyLog(const mojom::FrameLoadReportPtr& report) {
  std::string log;
  for (const auto& [counter, count] : report->counters) {
    if (counter.starts_with("data-log=")) {
      log = counter.substr(std::string_view("data-log=").size());
    }
  }
  return log;
}

class RenderFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    script::ScriptBudget budget;
    // Long enough that a loaded machine still stops the memory hog below at
    // the heap limit, not at the time limit.
    budget.run_time_limit = std::chrono::milliseconds(1500);
    budget.heap_limit_bytes = 32u << 20;
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 7, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    ASSERT_TRUE(renderer_->Start());
    mojo::PendingRemote<mojom::FrameHost> host;
    host_.Bind(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(), 0, frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }

  static mojom::CommitNavigationParamsPtr Params(const std::string& html) {
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://site.test/page";
    params->origin = "https://site.test";
    params->html = html;
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    return params;
  }

  // What the frame sent its host before a right click's menu has arrived
  // once the menu has (one pipe keeps the order).
  void AwaitMarker() {
    browser_.menus.clear();
    frame_->ContextMenuAt("", 0, 0);
    while (browser_.menus.empty()) {
      base::RunLoop().RunUntilIdle();
    }
  }

  mojom::FrameLoadReportPtr Commit(const std::string& html) {
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(Params(html), report.GetCallback());
    return report.Take();
  }

  base::test::TaskEnvironment env_;
  TestRendererClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  TestNetwork network_;
  FakeBrowserFrame browser_{&network_};
  mojo::Receiver<mojom::FrameHost> host_{&browser_};
  std::unique_ptr<InProcessRendererThread> renderer_;
};

TEST_F(RenderFrameTest, ScriptsRunInDocumentOrderAndBlockedOnesNever) {
  network_.Serve("https://site.test/lib.js",
                 "document.body.setAttribute('data-order', "
                 "document.body.getAttribute('data-order') + 'b');");
  network_.Block("https://ads.test/ad.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body data-order="">
      <div class="ad" id="ad">ad</div>
      <script>document.body.setAttribute('data-order', 'a');
              document.body.setAttribute('data-hidden-before-first-script',
                  getComputedStyle(document.getElementById('ad')).display);</script>
      <script src="/lib.js"></script>
      <script src="https://ads.test/ad.js"></script>
      <script type="application/ld+json">{"not": "run"}</script>
      <script>document.body.setAttribute('data-order',
                  document.body.getAttribute('data-order') + 'c');
              document.body.setAttribute('data-ad-ran', String(typeof adRan));
              document.addEventListener('DOMContentLoaded', () =>
                  document.body.setAttribute('data-ready', document.readyState));</script>
      </body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_run, 3);
  EXPECT_EQ(report->scripts_blocked, 1);
  EXPECT_EQ(report->scripts_failed, 0);
  EXPECT_EQ(report->elements_hidden, 1);
  EXPECT_EQ(report->counters["data-order=abc"], 1);
  EXPECT_EQ(report->counters["data-hidden-before-first-script=none"], 1);
  EXPECT_EQ(report->counters["data-ad-ran=undefined"], 1);
  EXPECT_EQ(report->counters["data-ready=interactive"], 1);
}

// Scripts a script inserts run as soon as each loads, unless `async` was
// set false: those run in the order they were inserted, whichever loads
// first. The parser's scripts are not async; a made one is until told.
TEST_F(RenderFrameTest, InsertedScriptsRunAsTheyLoadUnlessAsyncIsFalse) {
  const auto served = [this](const char* name) {
    network_.Serve(std::string("https://site.test/") + name + ".js",
                   std::string("document.body.dataset.order += '") + name + "';");
  };
  for (const char* name : {"slow", "next", "free", "after"}) {
    served(name);
  }
  network_.Delay("https://site.test/slow.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body data-order="">
      <script id=parsed>
        const insert = (name, async) => {
          const s = document.createElement('script');
          const before = s.async;
          if (async !== undefined) { s.async = async; }
          s.src = '/' + name + '.js';
          document.body.append(s);
          return before + ':' + s.async + ':' + s.hasAttribute('async');
        };
        document.body.dataset.flags = [document.getElementById('parsed').async,
            insert('slow', false), insert('next', false), insert('free'), insert('after', true)].join();
      </script>
      </body></html>)");
  ASSERT_TRUE(report);
  // "free" and "after" run as they come, before the in-order pair; "next"
  // waits for "slow" though it came first.
  EXPECT_EQ(report->counters["data-order=freeafterslownext"], 1);
  EXPECT_EQ(report->counters["data-flags=false,true:false:false,true:false:false,true:true:false,"
                             "true:true:true"],
            1);
}

// window.name is the frame's: the next document of the same origin reads
// what the last one set; one of another origin starts without it. A child
// frame's is its container's name attribute.
TEST_F(RenderFrameTest, TheWindowsNameOutlivesItsDocumentButNotItsOrigin) {
  const auto commit_at = [this](const std::string& url, const std::string& html) {
    mojom::CommitNavigationParamsPtr params = Params(html);
    params->url = url;
    params->origin = url::Origin::Create(GURL(url)).Serialize();
    params->top_origin = params->origin;
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    return report.Take();
  };
  const std::string reader =
      "<html><body><iframe name=inner srcdoc=x></iframe><script>"
      "document.body.dataset.name = '[' + window.name + ']' + typeof window.name;"
      "window.name = 'set by ' + location.pathname;"
      "onload = () => { document.body.dataset.child = frames[0].name; };"
      "</script></body></html>";
  struct Step {
    const char* url;
    const char* name_before;
  } steps[] = {
      {"https://site.test/first", "[]string"},
      {"https://site.test/second", "[set by /first]string"},
      {"https://other.test/third", "[]string"},
      {"https://other.test/fourth", "[set by /third]string"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.url);
    mojom::FrameLoadReportPtr report = commit_at(step.url, reader);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->counters[std::string("data-name=") + step.name_before], 1);
    EXPECT_EQ(report->counters["data-child=inner"], 1);
  }
}

TEST_F(RenderFrameTest, AThrowingLoopingOrHoggingPageIsStoppedAndTheTabKeepsWorking) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <script>throw new Error('page error')</script>
      <script>for (;;) {}</script>
      <script>(() => { const a = []; for (;;) a.push('x'.repeat(1 << 25) + a.length); })()</script>
      <script>document.body.setAttribute('data-after', 'ran')</script>
      </body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 3);
  EXPECT_EQ(report->scripts_run, 1);
  EXPECT_EQ(report->counters["data-after=ran"], 1);
  ASSERT_EQ(report->console_errors.size(), 3u);
  EXPECT_NE(report->console_errors[0].find("page error"), std::string::npos);
  EXPECT_NE(report->console_errors[1].find("time budget"), std::string::npos);
  EXPECT_NE(report->console_errors[2].find("memory"), std::string::npos)
      << report->console_errors[2];
  // The next document of the tab loads as usual.
  report = Commit("<html><body><script>document.body.setAttribute('data-next', '1')"
                  "</script></body></html>");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->counters["data-next=1"], 1);
}

class ReportingHooks : public DeviceHooks {
 public:
  void WillRequestHighAccuracy(RenderFrame* frame) override {
    mojo::Remote<device::mojom::Geolocation> unused;
    frame->GetBrowserInterface("report", unused.BindNewPipeAndPassReceiver().PassPipe());
  }
};

TEST_F(RenderFrameTest, ARightClickReportsItsLinkMediaSelectionAndEditing) {
  FakeBrowserFrame& browser = browser_;
  Commit(R"(<html><body>
      <p id="text">plain <span id="part">words</span></p>
      <a id="link" href="/next?x=1"><img id="pic" src="pic.png"><b id="bold">go</b></a>
      <video id="movie" src="https://media.test/v.webm"></video>
      <img id="empty">
      <textarea id="field"></textarea>
      <div id="rich" contenteditable="true">rich</div>
      <div id="off" contenteditable="false">off</div>
    </body></html>)");
  struct Case {
    const char* select;
    const char* target;
    const char* link;
    mojom::ContextMenuMediaType media;
    const char* src;
    bool has_image_contents;
    const char* selection;
    bool editable;
    int edit_flags;
  };
  using Media = mojom::ContextMenuMediaType;
  const Case cases[] = {
      {"", "#text", "", Media::kNone, "", false, "", false, kCanSelectAll},
      {"#part", "#text", "", Media::kNone, "", false, "words", false, kCanSelectAll | kCanCopy},
      // The image is inside the link: both are reported.
      {"", "#pic", "https://site.test/next?x=1", Media::kImage, "https://site.test/pic.png", true,
       "", false, kCanSelectAll},
      {"", "#bold", "https://site.test/next?x=1", Media::kNone, "", false, "", false,
       kCanSelectAll},
      {"", "#movie", "", Media::kVideo, "https://media.test/v.webm", false, "", false,
       kCanSelectAll},
      {"", "#empty", "", Media::kImage, "", false, "", false, kCanSelectAll},
      {"#rich", "#field", "", Media::kNone, "", false, "rich", true,
       kCanSelectAll | kCanCopy | kCanCut | kCanPaste | kCanDelete},
      {"", "#rich", "", Media::kNone, "", false, "", true,
       kCanSelectAll | kCanPaste | kCanDelete},
      {"", "#off", "", Media::kNone, "", false, "", false, kCanSelectAll},
      // A selector that meets nothing is a click on the page.
      {"", "#nothing", "", Media::kNone, "", false, "", false, kCanSelectAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // "" clicks the selection away.
    base::test::TestFuture<bool> selected;
    frame_->SelectText(c.select, selected.GetCallback());
    EXPECT_TRUE(selected.Get());
    browser.menus.clear();
    frame_->ContextMenuAt(c.target, 3, 4);
    while (browser.menus.empty()) {
      base::RunLoop().RunUntilIdle();
    }
    const mojom::UntrustworthyContextMenuParams& params = *browser.menus.front();
    EXPECT_EQ(c.link, params.link_url);
    EXPECT_EQ(c.media, params.media_type);
    EXPECT_EQ(c.src, params.src_url);
    EXPECT_EQ(c.has_image_contents, params.has_image_contents);
    EXPECT_EQ(c.selection, params.selection_text);
    EXPECT_EQ(c.editable, params.is_editable);
    EXPECT_EQ(c.edit_flags, params.edit_flags);
    EXPECT_EQ(3, params.x);
    EXPECT_EQ(4, params.y);
  }
  // Selecting what is not there changes nothing; a new document has no
  // selection.
  base::test::TestFuture<bool> selected;
  frame_->SelectText("#nothing", selected.GetCallback());
  EXPECT_FALSE(selected.Get());
  Commit("<html><body><p id='text'>new</p></body></html>");
  browser.menus.clear();
  frame_->ContextMenuAt("#text", 0, 0);
  while (browser.menus.empty()) {
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ("", browser.menus.front()->selection_text);
}

// The page's script claims the user's act only after the browser told of
// the user's input: one window uses it up, a navigation only reads it, and
// the next document starts without it.
TEST_F(RenderFrameTest, ThePointerOnALinkIsReportedOnlyWhenTheLinkChanges) {
  Commit(R"(<html><body>
    <a id=one href="/one"><b id=in_one>1</b></a><a id=two href="https://other.test/two">2</a>
    <a id=anchor>no link</a><p id=text>t</p></body></html>)");
  // (element, what the browser hears; none: nothing new).
  const struct {
    const char* selector;
    const char* heard;
  } kSteps[] = {
      {"#one", "https://site.test/one"},
      {"#in_one", nullptr},  // still the same link
      {"#two", "https://other.test/two"},
      {"#anchor", ""},
      {"#text", nullptr},  // still no link
      {"", nullptr},
      {"#in_one", "https://site.test/one"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.selector);
    browser_.target_urls.clear();
    frame_->MoveMouseOver(step.selector);
    AwaitMarker();
    if (step.heard) {
      EXPECT_EQ(std::vector<std::string>{step.heard}, browser_.target_urls);
    } else {
      EXPECT_TRUE(browser_.target_urls.empty());
    }
  }
  // The next document starts with no link: the browser hears so once.
  browser_.target_urls.clear();
  Commit("<html><body><p>next</p></body></html>");
  AwaitMarker();
  EXPECT_EQ(std::vector<std::string>{""}, browser_.target_urls);
}

// The browser hears a main frame's title as the document starts and at
// each change: white space collapsed, a write of the same text is no news,
// a removed <title> is "", and the next document says its own (even none).
// A page changing its history in a loop: the first 200 changes of ten
// seconds (pushes, replaces and moves alike) go to the browser, the 201st
// and later are dropped, and the page is told once.
TEST_F(RenderFrameTest, TwoHundredHistoryChangesInTenSecondsGoOutAndNoMore) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body><script>
    for (let i = 0; i < 150; ++i) history.pushState(i, '', '/p' + i);
    for (let i = 0; i < 49; ++i) history.replaceState(i, '', '/r' + i);
    history.back();
    history.pushState(null, '', '/over');
    history.forward();
    document.title = location.pathname;
  </script></body></html>)");
  ASSERT_TRUE(report);
  AwaitMarker();
  ASSERT_EQ(browser_.same_document_urls.size(), 199u);
  EXPECT_EQ(browser_.same_document_urls.back(), "https://site.test/r48");
  EXPECT_EQ(browser_.history_offsets, std::vector<int32_t>{-1});
  EXPECT_EQ(browser_.titles.back(), "/r48");
  EXPECT_EQ(std::count(report->console_errors.begin(), report->console_errors.end(),
                       "Throttling history changes: more than 200 in 10 seconds are ignored."),
            1);
}

TEST_F(RenderFrameTest, TheDocumentsTitleReachesTheBrowserAtEachChange) {
  Commit(R"(<html><head><title>  Opening
      title </title></head><body><script>
    setTimeout(() => {
      document.title = 'Set by script';
      setTimeout(() => {
        document.title = 'Set by script';
        document.querySelector('title').firstChild.data = 'Text  changed';
        setTimeout(() => document.querySelector('title').remove(), 0);
      }, 0);
    }, 0);
  </script></body></html>)");
  const std::vector<std::string> expected = {"Opening title", "Set by script", "Text changed", ""};
  for (int i = 0; i < 2000 && browser_.titles.size() < expected.size(); ++i) {
    AwaitMarker();
  }
  EXPECT_EQ(expected, browser_.titles);

  browser_.titles.clear();
  Commit("<html><body><p>no title</p></body></html>");
  AwaitMarker();
  EXPECT_EQ(std::vector<std::string>{""}, browser_.titles);
  // A title past the bound is cut at a character's start.
  const std::string long_title = std::string(DocumentTitleNotifier::kMaxSentTitleBytes - 1, 'a') + "\xC3\xA9";
  EXPECT_EQ(std::string(DocumentTitleNotifier::kMaxSentTitleBytes - 1, 'a'),
            DocumentTitleNotifier::Bounded(long_title));
  EXPECT_EQ("short \xC3\xA9", DocumentTitleNotifier::Bounded("short \xC3\xA9"));
}

TEST_F(RenderFrameTest, APageClaimsTheUsersActOnlyAfterTheBrowserToldOfInput) {
  FakeBrowserFrame& browser = browser_;
  // Each tick the page navigates, then opens a window.
  const char* kPage = R"(<html><body><script>
      function tick() { location.assign('/next'); open('/window'); setTimeout(tick, 5); }
      setTimeout(tick, 5);
    </script></body></html>)";
  Commit(kPage);
  auto claims = [](const std::vector<bool>& seen) {
    return static_cast<int>(std::count(seen.begin(), seen.end(), true));
  };
  ASSERT_TRUE(base::test::RunUntil([&] { return browser.window_claims.size() >= 3; }));
  EXPECT_EQ(claims(browser.window_claims), 0);
  EXPECT_EQ(claims(browser.navigation_claims), 0);

  frame_->NotifyUserActivation();
  ASSERT_TRUE(base::test::RunUntil([&] { return claims(browser.window_claims) == 1; }));
  // A few more ticks after the one that used the act up.
  const size_t seen = browser.window_claims.size();
  ASSERT_TRUE(base::test::RunUntil([&] { return browser.window_claims.size() >= seen + 3; }));
  EXPECT_EQ(claims(browser.window_claims), 1);
  EXPECT_EQ(claims(browser.navigation_claims), 1);

  // Told just before the next document commits: that document never had it.
  frame_->NotifyUserActivation();
  Commit(kPage);
  base::RunLoop().RunUntilIdle();
  browser.window_claims.clear();
  browser.navigation_claims.clear();
  ASSERT_TRUE(base::test::RunUntil([&] { return browser.window_claims.size() >= 3; }));
  EXPECT_EQ(claims(browser.window_claims), 0);
  EXPECT_EQ(claims(browser.navigation_claims), 0);
}

TEST_F(RenderFrameTest, HighAccuracyIsReportedOnceWhenSwitchedOnOverAConnection) {
  // This renderer's device hooks (its thread's own data).
  base::WaitableEvent installed;
  renderer_->task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                    [](base::WaitableEvent* installed) {
                                                      RenderThread::Get()->data().Set<DeviceHooks>(
                                                          std::make_unique<ReportingHooks>());
                                                      installed->Signal();
                                                    },
                                                    &installed));
  installed.Wait();
  FakeBrowserFrame& browser = browser_;
  // A first request without high accuracy opens the connection; a watch
  // with it, made from the answer, switches it on over that connection; a
  // second such watch changes nothing.
  Commit(R"(<html><body><script>
      navigator.geolocation.getCurrentPosition(position => {
        document.body.setAttribute('data-latitude', String(position.coords.latitude));
        navigator.geolocation.watchPosition(() => {}, () => {}, {enableHighAccuracy: true});
        navigator.geolocation.watchPosition(() => {}, () => {}, {enableHighAccuracy: true});
      });
      </script></body></html>)");
  while (browser.high_accuracy_requests == 0) {
    base::RunLoop().RunUntilIdle();
  }
  // A round trip to the renderer: whatever it sent before has arrived.
  mojom::FrameLoadReportPtr report = Commit("<html><body></body></html>");
  ASSERT_TRUE(report);
  EXPECT_EQ(browser.reports, 1);
  EXPECT_EQ(browser.high_accuracy_requests, 1);
}

// A commit that comes while the document before it still waits for its
// scripts' checks replaces that document: both commits are answered and
// the frame's connection stays up for the next one. (The later documents
// have no loaded scripts: nothing holds them.)
TEST_F(RenderFrameTest, ACommitOverADocumentStillLoadingAnswersBoth) {
  client_.hold_scripts = true;
  network_.Serve("https://site.test/held.js", "var ran = 1;");
  base::test::TestFuture<mojom::FrameLoadReportPtr> held;
  frame_->CommitNavigation(Params("<html><body><script src=\"/held.js\"></script></body></html>"),
                           held.GetCallback());
  base::test::TestFuture<mojom::FrameLoadReportPtr> next;
  frame_->CommitNavigation(
      Params("<html><body><script>document.body.setAttribute('data-next', '1')</script>"
             "</body></html>"),
      next.GetCallback());
  // A commit left unanswered would close the connection instead.
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return (held.IsReady() && next.IsReady()) || !frame_.is_connected(); },
      base::Seconds(60)));
  ASSERT_TRUE(frame_.is_connected());
  ASSERT_TRUE(held.IsReady() && held.Get());
  EXPECT_EQ(held.Get()->scripts_run, 0);
  ASSERT_TRUE(next.IsReady() && next.Get());
  EXPECT_EQ(next.Get()->counters.at("data-next=1"), 1);
  EXPECT_TRUE(Commit("<html><body></body></html>"));
}

TEST_F(RenderFrameTest, NavigatorAnswersWithThePlatformsValues) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body><script>
      const b = document.body;
      b.setAttribute('data-ua', String(navigator.userAgent.startsWith('Mozilla/5.0 (X11;')));
      b.setAttribute('data-languages', navigator.languages.join(','));
      b.setAttribute('data-language', navigator.language);
      b.setAttribute('data-cores', String(navigator.hardwareConcurrency >= 1));
      b.setAttribute('data-memory', String([0.25, 0.5, 1, 2, 4, 8].includes(navigator.deviceMemory)));
      b.setAttribute('data-keyboard', String(navigator.keyboard === navigator.keyboard &&
                                             navigator.keyboard !== null));
      navigator.userAgent = 'changed';
      b.setAttribute('data-kept', String(navigator.userAgent !== 'changed'));
      let threw = false;
      try { navigator.geolocation.getCurrentPosition(1); } catch (e) { threw = e instanceof TypeError; }
      b.setAttribute('data-bad-callback', String(threw));
      </script></body></html>)");
  ASSERT_TRUE(report);
  for (const char* expected :
       {"data-ua=true", "data-languages=en-US,en", "data-language=en-US", "data-cores=true",
        "data-memory=true", "data-keyboard=true", "data-kept=true", "data-bad-callback=true"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected;
  }
}

// Replaced elements have their own size even though nothing is laid out:
// libraries size their drawing from it (paper.js sets a canvas's bitmap to
// offsetWidth less the padding and border it reads, so a canvas that
// measured as an empty line, 0 wide, ended with no bitmap at all). Given
// only its width, a canvas keeps its bitmap's ratio.
TEST_F(RenderFrameTest, ReplacedElementsMeasureAtTheirOwnSize) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <canvas id="sized" width="100" height="80"></canvas><canvas id="default"></canvas>
      <canvas id="styled" width="10" height="10" style="width: 40px"></canvas>
      <img id="img" width="30" height="20"><img id="empty">
      <svg id="svg" width="40" height="30"><rect id="rect" width="5" height="5"/></svg>
      <iframe id="frame"></iframe><video id="video" width="64"></video>
      <span id="text">abc</span><span id="nothing" style="display: none"><canvas id="hidden"></canvas></span>
      <script>
      const size = (id) => {
        const element = document.getElementById(id);
        const box = element.getBoundingClientRect();
        return [Math.round(box.width), Math.round(box.height),
                element.offsetWidth === undefined ? '-' : element.offsetWidth].join('x');
      };
      for (const id of ['sized', 'default', 'styled', 'img', 'empty', 'svg', 'rect', 'frame',
                        'video', 'hidden']) {
        document.body.setAttribute('data-' + id, size(id));
      }
      const style = getComputedStyle(document.getElementById('sized'));
      const insets = parseFloat(style.paddingLeft) + parseFloat(style.borderLeftWidth);
      document.body.setAttribute('data-insets', String(insets));
      document.body.setAttribute('data-text', String(document.getElementById('text').offsetWidth > 0));
      </script></body></html>)");
  ASSERT_TRUE(report);
  for (const char* expected :
       {"data-sized=100x80x100", "data-default=300x150x300", "data-styled=40x40x40",
        "data-img=30x20x30", "data-empty=0x0x0", "data-svg=40x30x-", "data-rect=5x5x-",
        "data-frame=304x154x304", "data-video=64x150x64", "data-hidden=0x0x0",
        "data-insets=0", "data-text=true"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected;
  }
}

// A block given a width in CSS pixels answers it (responsive charts size
// themselves from their container's clientWidth, and a 400px container
// that answered 0 got a chart of no width): its offset box with padding
// and borders as box-sizing says, its client box inside the borders, its
// height when given (else 0: its content is not laid out). A block without
// one fills its containing block: half the body's 1200 px (the viewport's)
// for 50%, all of it for auto. An inline element's client box stays empty.
TEST_F(RenderFrameTest, BlocksOfAPixelWidthMeasureAtThatWidth) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head><style>
      #sheet { width: 250px; height: 40px; padding: 5px; border: 2px solid black; }
      </style></head><body>
      <div id="plain" style="width: 400px"></div>
      <div id="sheet"></div>
      <div id="border" style="box-sizing: border-box; width: 100px; height: 50px; padding: 10px; border: 3px solid red"></div>
      <div id="percent" style="width: 50%"></div><div id="auto"></div>
      <div style="display: none"><div id="hidden" style="width: 10px"></div></div>
      <span id="text">abc</span>
      <script>
      const size = (id) => {
        const element = document.getElementById(id);
        const box = element.getBoundingClientRect();
        return [box.width, box.height, element.offsetWidth, element.offsetHeight,
                element.clientWidth, element.clientHeight].join('x');
      };
      for (const id of ['plain', 'sheet', 'border', 'percent', 'auto', 'hidden']) {
        document.body.setAttribute('data-' + id, size(id));
      }
      const text = document.getElementById('text');
      document.body.setAttribute('data-text', String(text.offsetWidth > 0 && text.clientWidth === 0));
      </script></body></html>)");
  ASSERT_TRUE(report);
  for (const char* expected :
       {"data-plain=400x0x400x0x400x0", "data-sheet=264x54x264x54x260x50",
        "data-border=100x50x100x50x94x44", "data-percent=600x0x600x0x600x0",
        "data-auto=1200x0x1200x0x1200x0",
        "data-hidden=0x0x0x0x0x0", "data-text=true"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected;
  }
}

TEST_F(RenderFrameTest, PerformanceKeepsTheDocumentsClockAndItsMarks) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body><script>
      const b = document.body;
      const check = (name, value) => b.setAttribute('data-' + name, String(value));
      const first = performance.now(), second = performance.now();
      check('now', typeof first === 'number' && first >= 0 && second >= first);
      // Steps of a tenth of a millisecond.
      check('coarse', Math.abs(first * 10 - Math.round(first * 10)) < 1e-6);
      check('origin', Math.abs(performance.timeOrigin + first - Date.now()) < 60000);
      check('json', JSON.stringify(performance) === JSON.stringify({timeOrigin: performance.timeOrigin}));
      performance.mark('start');
      performance.mark('end', {detail: 7});
      const measure = performance.measure('span', 'start', 'end');
      check('measure', measure.entryType + ':' + (measure.duration >= 0) + ':' +
                       (measure instanceof PerformanceEntry));
      check('entries', performance.getEntriesByType('mark').map(e => e.name).join('+') + '|' +
                       performance.getEntriesByName('end')[0].detail + '|' + performance.getEntries().length);
      performance.clearMarks('start');
      check('cleared', performance.getEntriesByType('mark').length);
      const throws = f => { try { f(); return 'none'; } catch (e) { return e.name; } };
      check('illegal', [throws(() => performance.now.call({})), throws(() => new Performance()),
                        throws(() => performance.measure('x', 'no-such-mark')),
                        throws(() => performance.mark())].join(','));
      </script></body></html>)");
  ASSERT_TRUE(report);
  for (const char* expected :
       {"data-now=true", "data-coarse=true", "data-origin=true", "data-json=true",
        "data-measure=measure:true:true", "data-entries=start+end|7|4", "data-cleared=1",
        "data-illegal=TypeError,TypeError,SyntaxError,TypeError"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected;
  }
}

namespace content {
namespace {

// The document alone says what goes out: what its markup references and
// what its scripts ask for, each once, and nothing its scripts only spell
// out. Each element hears load or error before the window's load event.
TEST_F(RenderFrameTest, WhatTheDocumentLoadsGoesOutOnceEachAndItsElementsHearHowItWent) {
  for (const char* url : {"https://site.test/style.css", "https://site.test/api/b",
                          "https://site.test/xhr?q=1"}) {
    network_.Serve(url, "x");
  }
  for (const char* url : {"https://site.test/a.png", "https://site.test/made.png",
                          "https://site.test/changed.png"}) {
    network_.Serve(url, OnePixelGif());
  }
  network_.Serve("https://site.test/inserted.js",
                 "document.body.setAttribute('data-inserted-ran', '1');");
  network_.Block("https://ads.test/ad.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head>
      <link rel="icon" href="/favicon.ico">
      <link rel="dns-prefetch" href="https://dns.test/">
      <link rel="alternate stylesheet" href="/alternate.css">
      </head><body data-log="">
      <img id="a" src="/a.png">
      <img id="dense" srcset="/small.png 1x, /big.png 2x">
      <img id="own" src="/own.png" srcset="/own-2x.png 2x">
      <picture><source srcset="/p.webp" type="image/webp"><source srcset="/p.jxl" type="image/jxl">
        <img id="pictured" src="/p.png"></picture>
      <img id="again" src="/a.png">
      <img id="nothing">
      <img id="refused" src="/refused-here.png">
      <iframe src="/frame.html"></iframe>
      <iframe src="about:blank"></iframe>
      <video src="/v.webm" poster="/poster.png"></video>
      <audio src="/silent.ogg" preload="none"></audio>
      <object data="/plugin.swf"></object>
      <template><img src="/in-template.png"></template>
      <script type="application/ld+json">{"url": "/not-a-script.json"}</script>
      <script>
        const log = what => document.body.setAttribute('data-log',
            document.body.getAttribute('data-log') + what + ';');
        for (const id of ['a', 'dense', 'pictured', 'again', 'refused']) {
          const element = document.getElementById(id);
          element.addEventListener('load', () => log(id + ' load'));
          element.addEventListener('error', () => log(id + ' error'));
        }
        addEventListener('load', () => log('window load'));
        if (document.body === null) { fetch('/never-fetched'); }
        const spelled = '/only-spelled-out.png';
        const part = 'b';
        fetch('/api/' + part);
        const image = new Image();
        image.onload = () => log('made load');
        image.src = '/made.png';
        image.src = '/made.png';
        const changed = document.createElement('img');
        changed.setAttribute('src', '/changed.png');
        const xhr = new XMLHttpRequest();
        xhr.open('POST', '/xhr?q=1');
        xhr.setRequestHeader('X-Requested-With', 'XMLHttpRequest');
        xhr.send('ping');
        const inserted = document.createElement('script');
        inserted.src = '/inserted.js';
        inserted.onload = () => log('inserted load');
        document.body.appendChild(inserted);
      </script>
      <link rel="stylesheet" href="/style.css">
      <script src="https://ads.test/ad.js"></script>
      </body></html>)");
  ASSERT_TRUE(report);
  std::vector<std::string> requested = network_.Requested();
  std::sort(requested.begin(), requested.end());
  auto type = [](ResourceType type) { return std::to_string(static_cast<int>(type)) + " "; };
  std::vector<std::string> expected = {
      type(ResourceType::kStylesheet) + "https://site.test/style.css",
      type(ResourceType::kFavicon) + "https://site.test/favicon.ico",
      type(ResourceType::kImage) + "https://site.test/a.png",
      type(ResourceType::kImage) + "https://site.test/small.png",
      // An image's own src is the 1x candidate of a set of densities.
      type(ResourceType::kImage) + "https://site.test/own.png",
      type(ResourceType::kImage) + "https://site.test/p.webp",
      type(ResourceType::kImage) + "https://site.test/poster.png",
      type(ResourceType::kMedia) + "https://site.test/v.webm",
      type(ResourceType::kObject) + "https://site.test/plugin.swf",
      type(ResourceType::kScript) + "https://ads.test/ad.js",
      type(ResourceType::kXhr) + "https://site.test/api/b",
      type(ResourceType::kImage) + "https://site.test/made.png",
      type(ResourceType::kImage) + "https://site.test/changed.png",
      type(ResourceType::kXhr) + "https://site.test/xhr?q=1",
      type(ResourceType::kScript) + "https://site.test/inserted.js",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(requested, expected);
  // Refused by the renderer's own check: it never went out, and the
  // browser heard only that.
  EXPECT_EQ(network_.refused, std::vector<std::string>{"https://site.test/refused-here.png"});
  for (const mojom::FetchRequestPtr& request : network_.requests) {
    if (request->url == "https://site.test/xhr?q=1") {
      EXPECT_EQ(request->method, "POST");
      EXPECT_EQ(request->body, "ping");
      EXPECT_EQ(request->headers["X-Requested-With"], "XMLHttpRequest");
    }
  }
  // The empty frame is a frame too (its document is the browser's to make).
  EXPECT_EQ(browser_.child_frames,
            (std::vector<std::string>{"https://site.test/frame.html", "about:blank"}));
  // The ad's script was refused on its way: it never ran.
  EXPECT_EQ(report->scripts_blocked, 1);
  EXPECT_EQ(report->counters["data-inserted-ran=1"], 1);
  const std::string log = BodyLog(report);
  for (const char* event : {"a load;", "dense error;", "pictured error;", "again load;",
                            "refused error;",
                            "made load;", "inserted load;"}) {
    EXPECT_NE(log.find(event), std::string::npos) << event << " in " << log;
  }
  // The window's load event comes after every element's.
  EXPECT_TRUE(log.ends_with("window load;")) << log;
}

// A frame whose URL this renderer never loads (another scheme, an unknown
// one, one that does not parse) asks the browser for nothing, yet its
// element fires load (never error), inserted or parsed, and the window's
// load comes after it.
TEST_F(RenderFrameTest, AFrameThatCannotLoadStillFiresItsLoadBeforeTheWindows) {
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><body data-log="">
      <script>
        const log = what => document.body.setAttribute('data-log',
            document.body.getAttribute('data-log') + what + ';');
        const cases = {ftp: 'ftp://files.test/a.html', unknown: 'talvex-nothing:frame',
                       unparsed: 'http://[broken', javascript: 'javascript:1'};
        for (const [id, src] of Object.entries(cases)) {
          const frame = document.createElement('iframe');
          frame.id = id;
          frame.addEventListener('load', () => log(id + ' load'));
          frame.addEventListener('error', () => log(id + ' error'));
          frame.src = src;
          document.body.appendChild(frame);
        }
        addEventListener('load', () => log('window load'));
      </script>
      <iframe id="parsed" src="ftp://files.test/b.html"
              onload="log('parsed load')" onerror="log('parsed error')"></iframe>
      </body></html>)HTML");
  ASSERT_TRUE(report);
  EXPECT_TRUE(browser_.child_frames.empty());
  const std::string log = BodyLog(report);
  for (const char* id : {"ftp", "unknown", "unparsed", "javascript", "parsed"}) {
    EXPECT_NE(log.find(std::string(id) + " load;"), std::string::npos) << id << " in " << log;
  }
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("window load;")) << log;
}

// An empty frame a script inserts has loaded before the insertion returns
// (a listener added before it hears its load there and then, one added
// after it does not), as the parser's does not; each later change of its
// srcdoc, the same text or another, navigates it again.
TEST_F(RenderFrameTest, AnEmptyFrameAScriptInsertsLoadsAtOnceAndEachSrcdocNavigatesIt) {
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><body data-log="">
      <script>
        const log = what => document.body.setAttribute('data-log',
            document.body.getAttribute('data-log') + what + ';');
        const frame = document.createElement('iframe');
        frame.addEventListener('load', () => log('load ' + frame.contentDocument.URL));
        document.body.appendChild(frame);
        log('appended');
        const later = document.createElement('iframe');
        document.body.appendChild(later);
        later.addEventListener('load', () => log('later load'));
        log('second appended');
        frame.srcdoc = '<p>one</p>';
        frame.srcdoc = '<p>one</p>';
        frame.removeAttribute('srcdoc');
        addEventListener('load', () => log('window load'));
      </script>
      </body></html>)HTML");
  ASSERT_TRUE(report);
  const std::string log = BodyLog(report);
  EXPECT_TRUE(log.starts_with("load about:blank;appended;second appended;")) << log;
  EXPECT_EQ(log.find("later load"), std::string::npos) << log;
  EXPECT_EQ(browser_.child_frames,
            (std::vector<std::string>{"about:blank", "about:blank", "about:srcdoc",
                                      "about:srcdoc", "about:blank"}));
}

// A linked style sheet applies once it has loaded, and only when it is
// CSS: one of another type, a failed load or one past the size limit fires
// `error` and applies nothing. A link that asks for another sheet before
// the first arrived takes the second; one that leaves the document takes
// its sheet along.
TEST_F(RenderFrameTest, LinkedStyleSheetsApplyWhenTheyAreCssAndFollowTheirLinks) {
  network_.ServeTyped("https://site.test/a.css", ".box { margin-left: 4px }", "text/css");
  network_.ServeTyped("https://site.test/b.css", ".box { margin-left: 6px; padding-top: 2px }",
                      "text/css; charset=utf-8");
  network_.ServeTyped("https://site.test/plain.css", ".box { margin-left: 5px }", "text/plain");
  network_.ServeTyped("https://site.test/big.css",
                      ".box { margin-left: 7px }" +
                          std::string(DocumentLoader::kMaxStyleSheetBytes, ' '),
                      "text/css");
  network_.ServeTyped("https://site.test/gone.css", ".box { border-top: 1px }", "text/css");
  // (The log is kept from before the links, and written out once there is
  // a body: a script after them would run once they are in, after their
  // events, so the switched link is a script's.)
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><head>
      <script>
        const events = [];
        function log(what) {
          events.push(what);
          if (document.body) document.body.setAttribute('data-log', events.join(';') + ';');
        }
        const switched = document.createElement('link');
        switched.rel = 'stylesheet';
        switched.onload = () => log('switched');
        switched.href = '/a.css';
        document.head.appendChild(switched);
        switched.href = '/b.css';
      </script>
      <link rel="stylesheet" href="/plain.css" onload="log('plain')" onerror="log('plain error')">
      <link rel="stylesheet" href="/missing.css" onerror="log('missing error')">
      <link rel="stylesheet" href="/big.css" onerror="log('big error')">
      <link id="gone" rel="stylesheet" href="/gone.css" onload="log('gone'); this.remove()">
      </head><body data-log="" onload="const style = getComputedStyle(document.getElementById('box'));
          log(style.marginLeft + ' ' + style.paddingTop + ' [' + style.borderTop + '] ' +
              document.styleSheets.length + ' ' +
              (document.styleSheets.item(0) === document.styleSheets[0]) + ' ' +
              (() => { try { StyleSheetList.prototype.item.call(document.childNodes, 0); }
                       catch (e) { return e.name; } })())">
      <div id="box" class="box"></div></body></html>)HTML");
  ASSERT_TRUE(report);
  const std::string log = BodyLog(report);
  for (const char* event : {"switched;", "plain error;", "missing error;", "big error;", "gone;"}) {
    EXPECT_NE(log.find(event), std::string::npos) << event << " in " << log;
  }
  EXPECT_EQ(log.find("switched;"), log.rfind("switched;")) << log;
  EXPECT_TRUE(log.ends_with("6px 2px [] 1 true TypeError;")) << log;
  const std::string errors = base::JoinString(report->console_errors, "\n");
  EXPECT_NE(errors.find("Refused to apply style from 'https://site.test/plain.css' because its "
                        "MIME type ('text/plain')"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("https://site.test/big.css"), std::string::npos) << errors;
}

// A shadow tree's <link rel=stylesheet> loads through the frame as the
// document's do (a sheet of another type fires `error`), styles that tree
// and no other, and is no sheet of the document's; a tree made under a
// host out of the document loads when the host comes in; a link of
// another kind in a shadow tree loads nothing.
TEST_F(RenderFrameTest, AShadowTreesLinkedSheetsLoadAndStyleThatTree) {
  network_.ServeTyped("https://site.test/card.css", ".in { margin-left: 4px }", "text/css");
  network_.ServeTyped("https://site.test/late.css", ".in { padding-top: 3px }", "text/css");
  network_.ServeTyped("https://site.test/plain.css", ".in { margin-left: 9px }", "text/plain");
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><head><script>
      function log(what) {
        document.body.setAttribute('data-log', document.body.getAttribute('data-log') + what + ';');
      }
      </script></head><body data-log="" onload="
        const root = document.getElementById('host').shadowRoot;
        const late = document.body.lastElementChild.shadowRoot;
        log([getComputedStyle(root.getElementById('in')).marginLeft,
             getComputedStyle(late.querySelector('p')).paddingTop,
             getComputedStyle(late.querySelector('p')).marginLeft,
             getComputedStyle(document.getElementById('outside')).marginLeft,
             root.styleSheets.length, root.styleSheets[0].href, document.styleSheets.length,
             root.styleSheets[0].ownerNode === root.firstChild].join())">
      <div id="host"></div><div id="outside" class="in"></div><script>
        const root = document.getElementById('host').attachShadow({mode: 'open'});
        root.innerHTML = '<link rel="stylesheet" href="/card.css" onload="log(\'card\')">' +
                         '<link rel="stylesheet" href="/plain.css">' +
                         '<link rel="preload" as="style" href="/preloaded.css">' +
                         '<p id="in" class="in">in</p>';
        root.children[1].addEventListener('error', () => log('plain error'));
        const later = document.createElement('div');
        const lateRoot = later.attachShadow({mode: 'open'});
        lateRoot.innerHTML = '<link rel="stylesheet" href="/late.css"><p class="in">l</p>';
        lateRoot.firstChild.addEventListener('load', () => log('late'));
        document.body.append(later);
      </script></body></html>)HTML");
  ASSERT_TRUE(report);
  const std::string log = BodyLog(report);
  for (const char* event : {"card;", "plain error;", "late;"}) {
    EXPECT_NE(log.find(event), std::string::npos) << event << " in " << log;
  }
  EXPECT_TRUE(log.ends_with("4px,3px,0px,0px,1,https://site.test/card.css,0,true;")) << log;
  for (const std::string& request : network_.Requested()) {
    EXPECT_EQ(request.find("preloaded.css"), std::string::npos) << request;
  }
}

// An @import rule's styleSheet is the sheet it loaded (the same object at
// each read), whose parentStyleSheet and ownerRule are the importing sheet
// and that rule; a rule taken out lets go of it, and one whose load failed
// has none.
TEST_F(RenderFrameTest, AnImportRuleHandsOutTheSheetItLoaded) {
  network_.ServeTyped("https://site.test/main.css",
                      "@import 'colour.css' screen;\n@import 'missing.css';\n.box { margin-left: 1px }",
                      "text/css");
  network_.ServeTyped("https://site.test/colour.css", ".box { color: rgb(0, 0, 7); }", "text/css");
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><head>
      <link rel="stylesheet" href="/main.css"></head>
      <body data-log="" onload="
        const sheet = document.styleSheets[0], rule = sheet.cssRules[0], imported = rule.styleSheet;
        const before = [imported instanceof CSSStyleSheet, imported === rule.styleSheet,
                        imported.parentStyleSheet === sheet, imported.ownerRule === rule,
                        imported.href, imported.cssRules[0].cssText, imported.ownerNode,
                        sheet.ownerRule, sheet.parentStyleSheet, sheet.cssRules[1].styleSheet,
                        rule.media.mediaText, rule.layerName, rule.supportsText,
                        getComputedStyle(document.getElementById('box')).color].join('|');
        sheet.deleteRule(0);
        document.body.setAttribute('data-log', before + ' / ' +
            [imported.parentStyleSheet, imported.ownerRule, rule.styleSheet].join('|'));">
      <div id="box" class="box"></div></body></html>)HTML");
  ASSERT_TRUE(report);
  const std::string log = BodyLog(report);
  EXPECT_EQ(log,
            "true|true|true|true|https://site.test/colour.css|.box { color: rgb(0, 0, 7); }|||||"
            "screen|||rgb(0, 0, 7) / ||");
}

// The parser's scripts, inline, external and deferred, run once the style
// sheets its markup asked for before them are in (or failed), so what they
// read of styles is what the markup gives; a sheet a script inserts holds
// nothing up.
TEST_F(RenderFrameTest, TheParsersScriptsWaitForTheStyleSheetsBeforeThem) {
  network_.ServeTyped("https://site.test/a.css", ".box { margin-left: 4px }", "text/css");
  network_.ServeTyped("https://site.test/b.css", ".box { padding-top: 2px }", "text/css");
  network_.ServeTyped("https://site.test/c.css", ".box { border-top: 1px solid }", "text/css");
  network_.ServeTyped("https://site.test/inserted.css", ".box { margin-top: 9px }", "text/css");
  network_.ServeTyped("https://site.test/read.js", "read('external');", "text/javascript");
  network_.ServeTyped("https://site.test/deferred.js", "read('deferred');", "text/javascript");
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><head>
      <link rel="stylesheet" href="/a.css">
      <link rel="stylesheet" href="/missing.css">
      <script>
        function read(when) {
          const style = getComputedStyle(document.querySelector('.box') || document.documentElement);
          document.body.setAttribute('data-log',
              (document.body.getAttribute('data-log') || '') + when + ' ' +
              style.marginLeft + ' ' + style.paddingTop + ' ' + style.borderTopWidth + ' ' +
              style.marginTop + ';');
        }
        const inserted = document.createElement('link');
        inserted.rel = 'stylesheet';
        inserted.href = '/inserted.css';
        document.head.appendChild(inserted);
      </script>
      </head><body><div class="box"></div>
      <script>read('inline');</script>
      <link rel="stylesheet" href="/b.css">
      <script src="/read.js"></script>
      <link rel="stylesheet" href="/c.css">
      <script defer src="/deferred.js"></script>
      </body></html>)HTML");
  ASSERT_TRUE(report);
  std::string log;
  for (const auto& [counter, count] : report->counters) {
    if (counter.starts_with("data-log=")) {
      log = counter.substr(std::string_view("data-log=").size());
    }
  }
  // The inserted sheet comes when it comes: only its place in the log is
  // open.
  const std::vector<std::string> reads = base::SplitString(log, ";", base::TRIM_WHITESPACE,
                                                           base::SPLIT_WANT_NONEMPTY);
  ASSERT_EQ(reads.size(), 3u) << log;
  EXPECT_TRUE(reads[0].starts_with("inline 4px 0px 0px")) << log;
  EXPECT_TRUE(reads[1].starts_with("external 4px 2px 0px")) << log;
  EXPECT_TRUE(reads[2].starts_with("deferred 4px 2px 1px")) << log;
}

// @import rules load through the frame's loader as linked sheets do, from
// linked sheets and <style> elements, resolved against the importing
// sheet's URL; imported rules cascade before the importer's, an import's
// media list must match the view, and a sheet that imports itself (or a
// chain the server invents as it goes) stops at the depth bound, each URL
// asked for once per import. The load event waits for the imports.
TEST_F(RenderFrameTest, StyleSheetImportsLoadThroughTheFrameAndCascadeFirst) {
  network_.ServeTyped("https://site.test/css/main.css",
                      "@import 'parts/colour.css';\n@import url(print.css) print;\n"
                      ".box { margin-left: 3px }",
                      "text/css");
  network_.ServeTyped("https://site.test/css/parts/colour.css",
                      ".box { color: #00f; margin-left: 1px; padding-top: 5px }", "text/css");
  network_.ServeTyped("https://site.test/css/print.css", ".box { padding-top: 9px }", "text/css");
  network_.ServeTyped("https://site.test/self.css", "@import 'self.css';\n.own { color: red }",
                      "text/css");
  network_.ServeTyped("https://site.test/inline.css", ".own { margin-left: 8px }", "text/plain");
  network_.ServeTyped("https://site.test/wide.css", ".box { border-top-color: lime }",
                      "text/css");
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><head>
      <link rel="stylesheet" href="/css/main.css">
      <link rel="stylesheet" href="/self.css">
      <style>@import "/inline.css"; @import "/wide.css" (min-width: 1000px);</style>
      </head><body onload="const box = getComputedStyle(document.getElementById('box'));
          const own = getComputedStyle(document.getElementById('own'));
          document.body.setAttribute('data-style', [box.color, box.marginLeft, box.paddingTop,
              box.borderTopColor, own.color, own.marginLeft].join('|'))">
      <div id="box" class="box"></div><p id="own" class="own"></p></body></html>)HTML");
  ASSERT_TRUE(report);
  std::string style;
  for (const auto& [counter, count] : report->counters) {
    if (counter.starts_with("data-style=")) {
      style = counter.substr(std::string_view("data-style=").size());
    }
  }
  // main.css's own margin wins over its import's; print.css does not apply;
  // inline.css is not CSS (so the margin is the initial one).
  EXPECT_EQ(style, "rgb(0, 0, 255)|3px|5px|rgb(0, 255, 0)|rgb(255, 0, 0)|0px") << style;
  const std::vector<std::string> requested = network_.Requested();
  auto times_requested = [&](const std::string& url) {
    return std::count_if(requested.begin(), requested.end(), [&](const std::string& request) {
      return request.ends_with(" " + url);
    });
  };
  EXPECT_EQ(times_requested("https://site.test/self.css"), 1 + DocumentLoader::kMaxImportDepth);
  EXPECT_EQ(times_requested("https://site.test/css/print.css"), 1);
  EXPECT_EQ(times_requested("https://site.test/css/parts/colour.css"), 1);
  const std::string errors = base::JoinString(report->console_errors, "\n");
  EXPECT_NE(errors.find("too many or too deeply nested @import rules"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("https://site.test/inline.css"), std::string::npos) << errors;
}

// An @import a script brings in loads as a parsed one does: inserted
// into a <style> element's sheet (resolved against the document) or a
// linked sheet's (against the sheet's URL), or in a <style> element's new
// text; the text changing again fetches nothing more. The document's bound
// on imported sheets holds for them all, and a constructed sheet takes no
// @import at all.
TEST_F(RenderFrameTest, StyleSheetImportsAScriptInsertsLoadWithTheSameLimits) {
  network_.ServeTyped("https://site.test/a.css", ".a { color: #00f }", "text/css");
  network_.ServeTyped("https://site.test/b.css", ".b { margin-left: 4px }", "text/css");
  network_.ServeTyped("https://site.test/css/linked.css", ".c { margin-top: 1px }", "text/css");
  network_.ServeTyped("https://site.test/css/rel.css", ".c { padding-top: 6px }", "text/css");
  for (size_t i = 0; i < DocumentLoader::kMaxImportedSheets + 8; ++i) {
    network_.ServeTyped("https://site.test/many.css?" + std::to_string(i), ".m { }",
                        "text/css");
  }
  mojom::FrameLoadReportPtr report = Commit(R"HTML(<html><head>
      <style id="first"></style><style id="second">.x {}</style>
      <link rel="stylesheet" href="/css/linked.css"
            onload="this.sheet.insertRule('@import \'rel.css\';', 0)">
      <script>
        document.getElementById('first').sheet.insertRule('@import url(/a.css);', 0);
        const second = document.getElementById('second');
        second.textContent = '@import "/b.css"; .x {}';
        let constructed;
        try { new CSSStyleSheet().insertRule('@import url(/a.css);', 0); constructed = 'taken'; }
        catch (e) { constructed = e.name; }
      </script>
      </head><body onload="const style = getComputedStyle(document.getElementById('e'));
          const second = document.getElementById('second');
          second.textContent = second.textContent + ' .y {}';
          document.body.setAttribute('data-style',
              [style.color, style.marginLeft, style.paddingTop, constructed].join('|'));
          const sheet = document.getElementById('first').sheet;
          for (let i = 0; i < 40; ++i) { sheet.insertRule('@import url(/many.css?' + i + ');', 0); }">
      <div id="e" class="a b c"></div></body></html>)HTML");
  ASSERT_TRUE(report);
  std::string style;
  for (const auto& [counter, count] : report->counters) {
    if (counter.starts_with("data-style=")) {
      style = counter.substr(std::string_view("data-style=").size());
    }
  }
  EXPECT_EQ(style, "rgb(0, 0, 255)|4px|6px|SyntaxError") << style;
  auto times_requested = [&](const std::string& url) {
    const std::vector<std::string> requested = network_.Requested();
    return std::count_if(requested.begin(), requested.end(), [&](const std::string& request) {
      return request.find(" " + url) != std::string::npos;
    });
  };
  EXPECT_EQ(times_requested("https://site.test/a.css"), 1);
  EXPECT_EQ(times_requested("https://site.test/b.css"), 1);
  EXPECT_EQ(times_requested("https://site.test/css/rel.css"), 1)
      << base::JoinString(network_.Requested(), "\n");
  // The imports the onload handler inserted go out after the report; a.css,
  // b.css and rel.css count against the bound too.
  const auto many = static_cast<long>(DocumentLoader::kMaxImportedSheets - 3);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return times_requested("https://site.test/many.css?") >= many; }));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(times_requested("https://site.test/many.css?"), many);
  EXPECT_EQ(times_requested("https://site.test/b.css"), 1);
}

// A tab that goes through many documents keeps making script contexts:
// each document's worlds go with it, whatever its script left behind
// (listeners, timers, observers, handlers, sheets). Every world has a zone
// of the engine's own, too small to start a collection by its growth: under
// this fixture's 32 MB heap the 96th document found no room for its world
// until the frame collected what the last document left.
TEST_F(RenderFrameTest, ATabCommitsHundredsOfDocumentsWithoutRunningOutOfContexts) {
  constexpr int kDocuments = 400;
  for (int i = 0; i < kDocuments; ++i) {
    mojom::FrameLoadReportPtr report = Commit(
        "<html><head><style>.x { margin-left: 1px }</style></head>"
        "<body onload=\"document.body.setAttribute('data-loaded', '1')\"><div id=d></div><script>"
        "const d = document.getElementById('d');"
        "d.addEventListener('click', () => d.textContent = 'clicked');"
        "new MutationObserver(() => {}).observe(document.body, {childList: true});"
        "setTimeout(() => {}, 100000); window.keep = new Array(1000).fill('x');"
        "Promise.resolve().then(() => d.click && d.click());"
        "document.body.appendChild(document.createElement('p'));"
        "</script></body></html>");
    ASSERT_TRUE(report) << "document " << i;
    ASSERT_EQ(report->scripts_run, 1) << "document " << i << ": "
                                      << base::JoinString(report->console_errors, "\n");
    ASSERT_EQ(report->counters["data-loaded=1"], 1) << "document " << i;
  }
}

// element.click() fires an untrusted click that bubbles and can be
// cancelled, with the onclick attribute's handler first; a disabled button
// and a click inside the element's own click fire nothing, and a receiver
// that is no HTML element is refused.
TEST_F(RenderFrameTest, ClickFiresASyntheticClickAtTheElement) {
  mojom::FrameLoadReportPtr report = Commit(R"page(<html><body data-log="">
      <div id="outer"><button id="b" onclick="log('attribute')">b</button></div>
      <button id="off" disabled>off</button>
      <script>
        const log = what => document.body.setAttribute('data-log',
            document.body.getAttribute('data-log') + what + ';');
        const b = document.getElementById('b');
        document.getElementById('outer').addEventListener('click', e => log(
            ['outer', e.bubbles, e.cancelable, e.isTrusted, e instanceof MouseEvent,
             e.defaultPrevented].join(' ')));
        b.addEventListener('click', e => { log('self'); b.click(); e.preventDefault(); });
        document.getElementById('off').addEventListener('click', () => log('disabled'));
        b.click();
        document.getElementById('off').click();
        try { HTMLElement.prototype.click.call({}); } catch (e) { log(e.name); }
        try { HTMLElement.prototype.click.call(document); } catch (e) { log(e.name); }
      </script>
      </body></html>)page");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->counters["data-log=attribute;self;outer true true false true true;TypeError;TypeError;"],
            1);
}

// An AbortSignal ends a fetch: one already aborted never leaves, one that
// aborts later rejects with its reason while the server still holds the
// answer. A beacon is a POST of its data the page does not wait for; one
// past 64 KiB or of another scheme is refused.
TEST_F(RenderFrameTest, SignalsAbortFetchesAndBeaconsPostTheirData) {
  network_.Hold("https://site.test/held-forever");
  network_.Serve("https://site.test/never-asked", "x");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <script>
        const tell = outcome => fetch('/fetch-outcome?' + encodeURIComponent(outcome));
        const controller = new AbortController();
        const held = fetch('/held-forever', {signal: controller.signal})
            .then(() => 'answered', e => e.name + ' ' + (e === controller.signal.reason));
        const before = fetch('/never-asked', {signal: AbortSignal.abort('gone')})
            .then(() => 'answered', e => e);
        const wrong = fetch('/never-asked', {signal: 'not a signal'}).then(() => 'answered', e => e.name);
        setTimeout(() => controller.abort(), 0);
        const beacons = [navigator.sendBeacon('/beacon', 'hello'),
                         navigator.sendBeacon('/too-big', 'x'.repeat(65537))];
        try { navigator.sendBeacon('ftp://site.test/'); } catch (e) { beacons.push(e.name); }
        Promise.all([held, before, wrong]).then(v => tell(v.join(';') + ';' + beacons.join(',')));
      </script>
      </body></html>)");
  ASSERT_TRUE(report);
  const std::string outcome_prefix = "https://site.test/fetch-outcome?";
  auto outcome = [&]() -> std::string {
    for (const mojom::FetchRequestPtr& request : network_.requests) {
      if (request->url.starts_with(outcome_prefix)) {
        return request->url.substr(outcome_prefix.size());
      }
    }
    return {};
  };
  ASSERT_TRUE(base::test::RunUntil([&] { return !outcome().empty(); }, base::Seconds(60)));
  EXPECT_EQ(outcome(), "AbortError%20true%3Bgone%3BTypeError%3Btrue%2Cfalse%2CTypeError");
  int beacons = 0;
  for (const mojom::FetchRequestPtr& request : network_.requests) {
    EXPECT_NE(request->url, "https://site.test/never-asked");
    EXPECT_NE(request->url, "https://site.test/too-big");
    if (request->url == "https://site.test/beacon") {
      ++beacons;
      EXPECT_EQ(request->method, "POST");
      EXPECT_EQ(request->body, "hello");
      EXPECT_EQ(request->headers["Content-Type"], "text/plain;charset=UTF-8");
    }
  }
  EXPECT_EQ(beacons, 1);
}

// A beacon's data is any of a fetch's bodies, sent as a fetch sends it
// with the type it brings; null sends none, and a stream (whose length
// cannot be held to the limit before it goes) is refused.
TEST_F(RenderFrameTest, BeaconsSendEachKindOfBodyAsAFetchDoes) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <script>
        const form = new FormData();
        form.append('field', 'value');
        const sent = [
          navigator.sendBeacon('/blob', new Blob(['blob', ' bytes'], {type: 'text/x-mine'})),
          navigator.sendBeacon('/buffer', new Uint8Array([104, 105]).buffer),
          navigator.sendBeacon('/view', new Uint8Array([0, 104, 105, 0]).subarray(1, 3)),
          navigator.sendBeacon('/params', new URLSearchParams('a=1&b=two words')),
          navigator.sendBeacon('/form', form),
          navigator.sendBeacon('/null', null),
          navigator.sendBeacon('/object', {toString: () => 'as text'}),
        ];
        try {
          navigator.sendBeacon('/stream', new ReadableStream());
          sent.push('sent');
        } catch (e) { sent.push(e.name); }
        fetch('/outcome?' + sent.join(','));
      </script>
      </body></html>)");
  ASSERT_TRUE(report);
  auto find = [&](const std::string& path) -> mojom::FetchRequest* {
    for (const mojom::FetchRequestPtr& request : network_.requests) {
      if (request->url.starts_with("https://site.test" + path)) {
        return request.get();
      }
    }
    return nullptr;
  };
  ASSERT_TRUE(base::test::RunUntil([&] { return find("/outcome") && find("/object"); },
                                   base::Seconds(60)));
  EXPECT_EQ(find("/outcome")->url,
            "https://site.test/outcome?true,true,true,true,true,true,true,TypeError");
  EXPECT_EQ(find("/stream"), nullptr);
  struct Expected {
    const char* path;
    const char* body;
    const char* type;
  };
  const Expected kBeacons[] = {
      {"/blob", "blob bytes", "text/x-mine"},
      {"/buffer", "hi", nullptr},
      {"/view", "hi", nullptr},
      {"/params", "a=1&b=two+words", "application/x-www-form-urlencoded;charset=UTF-8"},
      {"/null", "", nullptr},
      {"/object", "as text", "text/plain;charset=UTF-8"},
  };
  for (const Expected& beacon : kBeacons) {
    SCOPED_TRACE(beacon.path);
    mojom::FetchRequest* request = find(beacon.path);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, beacon.body);
    if (beacon.type) {
      EXPECT_EQ(request->headers["Content-Type"], beacon.type);
    } else {
      EXPECT_EQ(request->headers.count("Content-Type"), 0u);
    }
  }
  mojom::FetchRequest* form = find("/form");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->headers["Content-Type"].starts_with("multipart/form-data; boundary="));
  EXPECT_NE(form->body.find("name=\"field\"\r\n\r\nvalue\r\n"), std::string::npos);
}

// The renderer's throttles see where a load was redirected and its response
// before the page does: a redirect to a refused URL ends the load (it went
// out, but the page never hears of its answer), and a held response reaches
// the page only once the throttle lets it go, or never when the throttle
// refuses it after all.
TEST_F(RenderFrameTest, ThrottlesSeeRedirectsAndHoldOrRefuseResponses) {
  network_.Serve("https://site.test/held.png", OnePixelGif());
  network_.Serve("https://site.test/held-then-refused.png", OnePixelGif());
  network_.Serve("https://site.test/held-data", "the held body");
  network_.Serve("https://site.test/held-after-a-move.png", OnePixelGif());
  network_.Serve("https://site.test/refused-here-after-a-move.png", OnePixelGif());
  network_.Redirect("https://site.test/moves.png", "https://site.test/held-after-a-move.png");
  network_.Redirect("https://site.test/bounces.png",
                    "https://site.test/refused-here-after-a-move.png");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body data-log="">
      <img id="held" src="/held.png">
      <img id="refused-late" src="/held-then-refused.png">
      <img id="moved" src="/moves.png">
      <img id="bounced" src="/bounces.png">
      <script>
        const log = what => document.body.setAttribute('data-log',
            document.body.getAttribute('data-log') + what + ';');
        for (const id of ['held', 'refused-late', 'moved', 'bounced']) {
          const element = document.getElementById(id);
          element.addEventListener('load', () => log(id + ' load'));
          element.addEventListener('error', () => log(id + ' error'));
        }
        // The fetch need not end before the window's load: its outcome goes
        // out in a request of its own, which the test waits for.
        const tell = outcome => fetch('/fetch-outcome?' + encodeURIComponent(outcome));
        fetch('/held-data').then(response => response.text())
            .then(text => tell('fetched ' + text), () => tell('fetch failed'));
      </script>
      </body></html>)");
  ASSERT_TRUE(report);
  const std::string log = BodyLog(report);
  for (const char* event : {"held load;", "refused-late error;", "moved load;",
                            "bounced error;"}) {
    EXPECT_NE(log.find(event), std::string::npos) << event << " in " << log;
  }
  for (const char* event : {"held error;", "refused-late load;", "moved error;",
                            "bounced load;"}) {
    EXPECT_EQ(log.find(event), std::string::npos) << event << " in " << log;
  }
  const std::string outcome_prefix = "https://site.test/fetch-outcome?";
  auto outcome = [&]() -> std::string {
    for (const mojom::FetchRequestPtr& request : network_.requests) {
      if (request->url.starts_with(outcome_prefix)) {
        return request->url.substr(outcome_prefix.size());
      }
    }
    return {};
  };
  ASSERT_TRUE(base::test::RunUntil([&] { return !outcome().empty(); }, base::Seconds(60)));
  EXPECT_EQ(outcome(), "fetched%20the%20held%20body");
  // Each went out once; nothing was refused before it did.
  std::vector<std::string> requested = network_.Requested();
  for (const char* url : {"https://site.test/held.png", "https://site.test/held-then-refused.png",
                          "https://site.test/moves.png", "https://site.test/bounces.png",
                          "https://site.test/held-data"}) {
    EXPECT_EQ(1, std::count_if(requested.begin(), requested.end(),
                               [url](const std::string& line) { return line.ends_with(url); }))
        << url;
  }
  EXPECT_TRUE(network_.refused.empty());
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// jQuery 3 (Debian's libjs-jquery) starts and its own examples run: the
// ready handler, selectors, classes and text, .on with a triggered click,
// markup built and replaced with .html(), and .ajax() going out through the
// document's loads with jQuery's own headers.
TEST_F(RenderFrameTest, JQueryStartsAndItsExamplesRun) {
  std::string jquery;
  if (!base::ReadFileToString(base::FilePath("/usr/share/javascript/jquery/jquery.js"), &jquery)) {
    SKIP_OR_FAIL_WITHOUT_TOOL("libjs-jquery is not installed (tools/setup.sh installs it)");
  }
  network_.Serve("https://site.test/jquery.js", jquery);
  network_.Serve("https://site.test/data.json", R"({"v": "ok"})");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head><script src="/jquery.js"></script>
      </head><body><ul id="list"><li class="a">one</li><li>two</li></ul>
      <button id="go">go</button><div id="box"><p>old</p></div>
      <script>
      $(function() {
        const $body = $('body');
        $body.attr('data-version', $.fn.jquery.split('.')[0]);
        $('#list li.a').addClass('picked').text('first');
        $body.attr('data-picked', $('.picked').text());
        $body.attr('data-items', String($('#list > li').length));
        $('#go').on('click', function(event) {
          $body.attr('data-clicked', this.id + ':' + event.type);
        });
        $('#go').trigger('click');
        $('#list').append($('<li class="made">three</li>'));
        $body.attr('data-after-append', String($('#list li').length) + ',' + $('li.made').text());
        $('#box').html('<span id="new">fresh</span>');
        $body.attr('data-html', $('#box').html());
        $body.attr('data-each', $('#list li').map(function() { return $(this).text(); }).get().join('|'));
        $.ajax({url: '/data.json', dataType: 'json'});
      });
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << (report->console_errors.empty()
                                              ? std::string()
                                              : report->console_errors.front());
  for (const char* expected :
       {"data-version=3", "data-picked=first", "data-items=2", "data-clicked=go:click",
        "data-after-append=3,three", "data-html=<span id=\"new\">fresh</span>",
        "data-each=first|two|three"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected;
  }
  // The ajax request went out once, as jQuery makes it.
  const mojom::FetchRequest* ajax = nullptr;
  for (const mojom::FetchRequestPtr& request : network_.requests) {
    if (request->url == "https://site.test/data.json") {
      EXPECT_EQ(ajax, nullptr) << "requested twice";
      ajax = request.get();
    }
  }
  ASSERT_TRUE(ajax);
  ASSERT_TRUE(ajax->headers.count("X-Requested-With"));
  EXPECT_EQ(ajax->method, "GET");
  EXPECT_EQ(ajax->resource_type, static_cast<int32_t>(ResourceType::kXhr));
  EXPECT_EQ(ajax->headers.at("X-Requested-With"), "XMLHttpRequest");
  ASSERT_TRUE(ajax->headers.count("Accept"));
  EXPECT_NE(ajax->headers.at("Accept").find("application/json"), std::string::npos);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// The DOM pieces libraries build markup with: a fragment's children move
// in its place and leave it empty; innerHTML parses as the element's
// content (a table body takes rows) and replaces what was there; a
// document of its own made by document.implementation stays out of the
// page.
TEST_F(RenderFrameTest, FragmentsInnerHtmlAndDocumentsOfTheirOwn) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body><table><tbody id="rows"></tbody></table>
      <div id="box"><p>old</p></div><script>
      const b = document.body, set = (k, v) => b.setAttribute('data-' + k, String(v));
      const fragment = document.createDocumentFragment();
      fragment.appendChild(document.createElement('i'));
      fragment.appendChild(document.createTextNode('t'));
      set('fragment-name', fragment.nodeName + '/' + fragment.nodeType);
      const box = document.getElementById('box');
      box.appendChild(fragment);
      set('moved', box.innerHTML + '|' + fragment.childNodes.length);
      const rows = document.getElementById('rows');
      rows.innerHTML = '<tr><td>1</td></tr><tr><td>2</td></tr>';
      set('rows', rows.children.length + ',' + rows.firstElementChild.tagName);
      box.innerHTML = '<b>x</b>&amp;<!--c-->';
      set('replaced', box.innerHTML + '|' + box.childNodes.length);
      box.innerHTML = null;
      set('cleared', box.childNodes.length);
      const other = document.implementation.createHTMLDocument('t');
      other.body.innerHTML = '<img src="/never.png"><p>p</p>';
      set('other', (other !== document) + ',' + other.body.children.length + ',' +
                   document.querySelectorAll('p').length);
      set('clone', fragment.cloneNode(true).nodeName);
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << (report->console_errors.empty()
                                              ? std::string()
                                              : report->console_errors.front());
  for (const char* expected :
       {"data-fragment-name=#document-fragment/11", "data-moved=<p>old</p><i></i>t|0",
        "data-rows=2,TR", "data-replaced=<b>x</b>&amp;<!--c-->|3", "data-cleared=0",
        "data-other=true,2,0", "data-clone=#document-fragment"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected;
  }
  // A document of its own loads nothing.
  for (const mojom::FetchRequestPtr& request : network_.requests) {
    EXPECT_EQ(request->url.find("never"), std::string::npos) << request->url;
  }
}

}  // namespace
}  // namespace content

// Module scripts: the blocking classic scripts first, then the deferred
// ones (defer classic and module scripts) in document order, each module's
// imports evaluated first and once per document; nomodule classic scripts
// do not run; a module that cannot load (wrong type, bare import, another
// origin without consent, a syntax error, an import that fails) fires
// `error` at its element and leaves the rest of the page running.
TEST_F(RenderFrameTest, ModuleScriptsRunDeferredInOrderWithTheirImportsOnce) {
  const std::string js = "text/javascript";
  network_.ServeTyped("https://site.test/m/a.js",
                      "import {b} from './b.js'; import {c} from '/m/c.js';\n"
                      "log('a:' + b + c + typeof localOfB);",
                      js);
  network_.ServeTyped("https://site.test/m/b.js",
                      "import {c} from './c.js'; const localOfB = 1; export const b = 'B' + c;",
                      js);
  network_.ServeTyped("https://site.test/m/c.js", "log('c'); export const c = 'C';", js);
  // The last deferred script inserts a module that imports c.js again.
  network_.ServeTyped("https://site.test/d.js",
                      "log('defer');\n"
                      "const s = document.createElement('script'); s.type = 'module';\n"
                      "s.textContent = \"import {c} from '/m/c.js';"
                      " document.body.setAttribute('data-inserted', c + ' ' + this);\";\n"
                      "document.body.appendChild(s);",
                      js);
  network_.ServeTyped("https://site.test/m/plain.js", "log('plain ran');", "text/plain");
  network_.ServeTyped("https://site.test/m/bare.js", "import 'lodash'; log('bare ran');", js);
  network_.ServeTyped("https://site.test/m/broken.js", "export const = ;", js);
  network_.ServeTyped("https://site.test/m/imports-missing.js",
                      "import './missing.js'; log('missing ran');", js);
  network_.ServeTyped("https://cdn.test/x.js", "log('cross-origin ran');", js);
  // Another origin's module with its server's consent runs (after the
  // blocking scripts, as the page's own async one).
  network_.ServeTyped("https://cdn.test/allowed.js",
                      "document.body.setAttribute('data-allowed', 'ran');", js);
  network_.AddHeader("https://cdn.test/allowed.js", "Access-Control-Allow-Origin",
                     "https://site.test");
  network_.ServeTyped("https://cdn.test/other-site.js",
                      "document.body.setAttribute('data-other-site', 'ran');", js);
  network_.AddHeader("https://cdn.test/other-site.js", "Access-Control-Allow-Origin",
                     "https://elsewhere.test");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body data-order="" data-errors="">
      <script>
        window.log = t => document.body.setAttribute('data-order',
            document.body.getAttribute('data-order') + t + ' ');
        // The scripts below are not parsed yet: their errors are caught on
        // the way down.
        document.addEventListener('error', e => {
          if (e.target.classList && e.target.classList.contains('bad'))
            document.body.setAttribute('data-errors',
                document.body.getAttribute('data-errors') + e.target.id + ' ');
        }, true);
      </script>
      <script type="module">log('inline-module:' + (typeof window.log) + ':' + this);</script>
      <script type="module" src="/m/a.js"></script>
      <script defer src="/d.js"></script>
      <script>log('classic');</script>
      <script nomodule>log('nomodule');</script>
      <script class="bad" id="plain" type="module" src="/m/plain.js"></script>
      <script class="bad" id="bare" type="module" src="/m/bare.js"></script>
      <script class="bad" id="broken" type="module" src="/m/broken.js"></script>
      <script class="bad" id="missing" type="module" src="/m/imports-missing.js"></script>
      <script class="bad" id="cdn" type="module" src="https://cdn.test/x.js"></script>
      <script type="module" async src="https://cdn.test/allowed.js"></script>
      <script type="module">
        import('/m/c.js').then(() => document.body.setAttribute('data-dynamic', 'resolved'),
                               e => document.body.setAttribute('data-dynamic', 'rejected'));
        document.body.setAttribute('data-meta', import.meta.url);
      </script>
      <script class="bad" id="other-site" type="module" src="https://cdn.test/other-site.js">
      </script>
      </body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->counters["data-order=classic inline-module:function:undefined c a:BCCundefined "
                             "defer "],
            1)
      << [&] {
           std::string all;
           for (const auto& [key, count] : report->counters) all += key + "\n";
           return all;
         }();
  EXPECT_EQ(report->counters["data-inserted=C undefined"], 1);
  EXPECT_EQ(report->counters["data-errors=plain bare broken missing cdn other-site "], 1);
  EXPECT_EQ(report->counters["data-allowed=ran"], 1);
  // import() of a module already in the map resolves without a request;
  // an inline module's import.meta.url is its document's.
  EXPECT_EQ(report->counters["data-dynamic=resolved"], 1);
  EXPECT_EQ(report->counters["data-meta=https://site.test/page"], 1);
  EXPECT_EQ(report->counters.count("data-other-site=ran"), 0u);
  // Each module URL was asked for once, whoever imported it.
  std::map<std::string, int> asked;
  for (const std::string& request : network_.Requested()) {
    ++asked[request.substr(request.find(' ') + 1)];
  }
  EXPECT_EQ(asked["https://site.test/m/c.js"], 1);
  EXPECT_EQ(asked["https://site.test/m/b.js"], 1);
}

// A module graph as real libraries ship it (an index re-exporting some
// hundreds of files that share helpers) loads and runs whole; what bounds
// a page is the total of its module source, past which a script's graph
// fails with an error event and the page goes on.
TEST_F(RenderFrameTest, AGraphOfHundredsOfModulesRunsAndThePagesModuleSourceIsBounded) {
  const std::string js = "text/javascript";
  constexpr int kFiles = 300;
  std::string index;
  for (int i = 0; i < kFiles; ++i) {
    const std::string n = std::to_string(i);
    index += "export * from './f" + n + ".js';\n";
    network_.ServeTyped("https://site.test/lib/f" + n + ".js",
                        "import {twice} from './util/twice.js';\n"
                        "export const f" + n + " = () => twice(" + n + ");",
                        js);
  }
  network_.ServeTyped("https://site.test/lib/index.js", index, js);
  network_.ServeTyped("https://site.test/lib/util/twice.js", "export const twice = x => 2 * x;",
                      js);
  // Big modules (a comment each, under the one-module limit) until the
  // page's total is past its bound.
  const std::string big = "// " + std::string((7u << 19) - 8, 'x') + "\nexport const big = 1;";
  for (int i = 0; i < 20; ++i) {
    network_.ServeTyped("https://site.test/big/" + std::to_string(i) + ".js", big, js);
  }
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <script type="module">
        import * as lib from '/lib/index.js';
        let sum = 0;
        for (const name of Object.keys(lib)) sum += lib[name]();
        document.body.setAttribute('data-lib', Object.keys(lib).length + ' ' + sum);
      </script>
      <script>
        let loaded = 0, failed = 0;
        const settle = () => document.body.setAttribute('data-big', loaded + ' ' + failed);
        for (let i = 0; i < 20; ++i) {
          const s = document.createElement('script');
          s.type = 'module';
          s.src = '/big/' + i + '.js';
          s.onload = () => { ++loaded; settle(); };
          s.onerror = () => { ++failed; settle(); };
          document.body.appendChild(s);
        }
      </script>
      </body></html>)");
  ASSERT_TRUE(report);
  // 2 * (0 + 1 + ... + 299)
  EXPECT_EQ(report->counters["data-lib=300 89700"], 1);
  // 64 MiB hold 18 modules of 3.5 MiB; the rest fail.
  EXPECT_EQ(report->counters["data-big=18 2"], 1);
  size_t bound_errors = 0;
  for (const std::string& error : report->console_errors) {
    bound_errors += error.find("past what a page may load") != std::string::npos;
  }
  EXPECT_EQ(bound_errors, 2u);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// What real pages build module graphs with beside static imports: an
// import map naming bare specifiers, modulepreload links that fill the
// module map ahead of the scripts, import() from modules and from classic
// scripts (relative to the script's own URL), bounded like the static
// imports; and redirects, after which a module's imports resolve against
// where it was served from, and a hop to another origin needs that
// server's consent.
TEST_F(RenderFrameTest, ImportMapsPreloadsDynamicImportsAndRedirectedModules) {
  const std::string js = "text/javascript";
  network_.ServeTyped("https://site.test/m/lib.js", "export const value = 'lib';", js);
  network_.ServeTyped("https://site.test/m/pkg/util.js", "export const util = 'util';", js);
  network_.ServeTyped("https://site.test/m/pre.js",
                      "import {util} from 'pkg/util.js'; export const pre = 'pre+' + util;", js);
  network_.ServeTyped("https://site.test/m/throws.js", "throw new RangeError('module threw');",
                      js);
  network_.ServeTyped("https://site.test/js/x/classic.js",
                      "import('./rel.js').then(m => set('relative', m.rel));", js);
  network_.ServeTyped("https://site.test/js/x/rel.js", "export const rel = 'beside-classic';",
                      js);
  // Same origin after a hop: imports go by the final URL.
  network_.Redirect("https://site.test/m/hop.js", "https://site.test/m/real/hop.js");
  network_.ServeTyped("https://site.test/m/real/hop.js",
                      "import {near} from './near.js'; set('hop', near);\n"
                      "set('hop-meta', import.meta.url);",
                      js);
  network_.ServeTyped("https://site.test/m/real/near.js", "export const near = 'near-final';",
                      js);
  // A hop to another origin: refused without its consent, run with it.
  network_.Redirect("https://site.test/m/away.js", "https://cdn.test/away.js");
  network_.ServeTyped("https://cdn.test/away.js", "set('away', 'ran');", js);
  network_.Redirect("https://site.test/m/away-ok.js", "https://cdn.test/away-ok.js");
  network_.ServeTyped("https://cdn.test/away-ok.js", "set('away-ok', 'ran');", js);
  network_.AddHeader("https://cdn.test/away-ok.js", "Access-Control-Allow-Origin",
                     "https://site.test");
  mojom::FrameLoadReportPtr report = Commit(R"html(<html><body data-errors="">
      <script>
        window.set = (k, v) => document.body.setAttribute('data-' + k, String(v));
        window.failed = id => document.body.setAttribute('data-errors',
            document.body.getAttribute('data-errors') + id + ' ');
      </script>
      <script type="importmap">
        {"imports": {"lib": "/m/lib.js", "pkg/": "/m/pkg/", "gone": "nowhere"}}
      </script>
      <script type="importmap" onerror="failed('second-map')">{"imports": {"lib": "/x.js"}}</script>
      <link rel="modulepreload" href="/m/pre.js" onload="set('preloaded', 1)">
      <link rel="modulepreload" href="/m/none.js" onerror="failed('preload')">
      <script type="module">
        import {value} from 'lib';
        import {pre} from '/m/pre.js';
        set('static', value + ',' + pre);
        import('lib').then(m => set('dynamic', m.value));
        import('unmapped').catch(e => set('unmapped', e.name));
        import('gone').catch(e => set('gone', e.name));
        import('/m/throws.js').catch(e => set('threw', e.name + ':' + e.message));
        import('/m/missing.js').catch(e => set('missing', e.name));
      </script>
      <script>import('/m/lib.js').then(m => set('from-classic', m.value));</script>
      <script src="/js/x/classic.js"></script>
      <script type="module" src="/m/hop.js"></script>
      <script type="module" src="/m/away.js" onerror="failed('away')"></script>
      <script type="module" src="/m/away-ok.js"></script>
      </body></html>)html");
  ASSERT_TRUE(report);
  const auto all = [&] {
    std::string text;
    for (const auto& [key, count] : report->counters) text += key + "\n";
    for (const std::string& error : report->console_errors) text += "console: " + error + "\n";
    return text;
  };
  for (const char* expected :
       {"data-static=lib,pre+util", "data-dynamic=lib", "data-unmapped=TypeError",
        "data-gone=TypeError", "data-threw=RangeError:module threw", "data-missing=TypeError",
        "data-from-classic=lib", "data-relative=beside-classic",
        "data-hop=near-final", "data-hop-meta=https://site.test/m/real/hop.js",
        "data-away-ok=ran", "data-preloaded=1",
        "data-errors=preload away "}) {
    EXPECT_EQ(report->counters[expected], 1) << expected << "\n" << all();
  }
  EXPECT_EQ(report->counters.count("data-away=ran"), 0u);
  // The preload and the static import share one fetch; import() of a
  // mapped module fetches nothing more.
  std::map<std::string, int> asked;
  for (const std::string& request : network_.Requested()) {
    ++asked[request.substr(request.find(' ') + 1)];
  }
  EXPECT_EQ(asked["https://site.test/m/pre.js"], 1);
  EXPECT_EQ(asked["https://site.test/m/lib.js"], 1);
  EXPECT_EQ(asked["https://site.test/m/pkg/util.js"], 1);
  EXPECT_EQ(asked["https://site.test/x.js"], 0);

  // import() calls beyond the bound at once are refused at once; the page
  // goes on, and each of the others settles.
  report = Commit(R"html(<html><body><script>
      let refused = 0, settled = 0;
      for (let i = 0; i < 70; ++i) {
        import('/m/many.js?' + i).catch(e => {
          if (String(e.message).includes('Too many')) ++refused;
          if (++settled === 70) document.body.setAttribute('data-refused', refused);
        });
      }
      document.body.setAttribute('data-went-on', 1);
      </script></body></html>)html");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->counters["data-refused=6"], 1) << all();
  EXPECT_EQ(report->counters["data-went-on=1"], 1);
}

// Import maps after modules ran: a later map (here one a module adds)
// brings its new names and its URL remappings, but cannot redefine a name
// an earlier map has, nor change how a specifier the document resolved
// already resolves; one that does not parse fires `error` at its element.
TEST_F(RenderFrameTest, ALaterImportMapAddsNamesButKeepsWhatWasResolved) {
  const std::string js = "text/javascript";
  for (const char* name : {"lib", "other", "extra", "plain"}) {
    network_.ServeTyped(std::string("https://site.test/m/") + name + ".js",
                        std::string("export const value = '") + name + "';", js);
  }
  mojom::FrameLoadReportPtr report = Commit(R"html(<html><body>
      <script>
        window.set = (k, v) => document.body.setAttribute('data-' + k, String(v));
        window.addMap = (text, onerror) => {
          const map = document.createElement('script');
          map.type = 'importmap';
          map.onerror = onerror;
          map.textContent = text;
          document.body.append(map);
        };
      </script>
      <script type="importmap">{"imports": {"lib": "/m/lib.js"}}</script>
      <script type="module">
        import {value} from 'lib';
        set('first', value);
        import.meta.resolve('/m/plain.js');
        addMap(JSON.stringify({imports: {lib: '/m/other.js', extra: '/m/extra.js',
                                         '/m/plain.js': '/m/other.js', '/m/fresh.js': '/m/other.js'}}));
        addMap('{"imports": 5}', () => set('bad-map', 'error'));
        import('lib').then(m => set('again', m.value));
        import('extra').then(m => set('extra', m.value));
        import('/m/plain.js').then(m => set('plain', m.value));
        import('/m/fresh.js').then(m => set('fresh', m.value));
        set('resolved', import.meta.resolve('extra'));
      </script>
      </body></html>)html");
  ASSERT_TRUE(report);
  std::string all;
  for (const auto& [key, count] : report->counters) all += key + "\n";
  for (const std::string& error : report->console_errors) all += "console: " + error + "\n";
  for (const char* expected :
       {"data-first=lib", "data-again=lib", "data-extra=extra", "data-plain=plain",
        "data-fresh=other", "data-resolved=https://site.test/m/extra.js", "data-bad-map=error"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected << "\n" << all;
  }
}

// Modules from the page's own Blobs and from data: URLs run;
// import.meta.resolve() answers through the import map; and the
// document's script-src holds for every module a graph or import() asks
// for, not only for the script element's.
TEST_F(RenderFrameTest, ModulesFromBlobsAndDataUrlsAndThePolicyOverImports) {
  const std::string js = "text/javascript";
  network_.ServeTyped("https://site.test/m/own.js", "export const own = 'own';", js);
  network_.ServeTyped("https://site.test/m/imports-cdn.js",
                      "import {far} from 'https://cdn.test/far.js'; set('static-far', far);", js);
  network_.ServeTyped("https://cdn.test/far.js", "export const far = 'far';", js);
  network_.AddHeader("https://cdn.test/far.js", "Access-Control-Allow-Origin", "*");
  auto params = Params(R"html(<html><body>
      <script src="/m/helpers.js"></script>
      <script type="importmap">{"imports": {"lib/": "/m/"}}</script>
      <script type="module" src="/m/main.js"></script>
      <script type="module" src="/m/imports-cdn.js"></script>
      </body></html>)html");
  network_.ServeTyped("https://site.test/m/helpers.js",
                      "window.set = (k, v) => document.body.setAttribute('data-' + k, String(v));",
                      js);
  network_.ServeTyped("https://site.test/m/main.js", R"js(
      const blob = URL.createObjectURL(new Blob(['export default 40 + 2;'], {type: 'text/javascript'}));
      import(blob).then(m => set('blob', m.default), e => set('blob', e.name));
      import('data:text/javascript,export default 7').then(m => set('data', m.default),
                                                          e => set('data', e.name));
      import('data:text/plain,export default 1').then(m => set('data-plain', m.default),
                                                     e => set('data-plain', e.name));
      import(URL.createObjectURL(new Blob(['x']))).then(() => {}, () => {});
      set('resolved', [import.meta.resolve('lib/own.js'), import.meta.resolve('./x.js')].join());
      try { import.meta.resolve('bare'); } catch (e) { set('unresolved', e.name); }
      import('lib/own.js').then(m => set('own', m.own));
      import('https://cdn.test/far.js').then(m => set('dynamic-far', m.far),
                                             e => set('dynamic-far', e.name));
      )js", js);
  params->content_security_policy = "script-src 'self' blob: data:";
  base::test::TestFuture<mojom::FrameLoadReportPtr> future;
  frame_->CommitNavigation(std::move(params), future.GetCallback());
  mojom::FrameLoadReportPtr report = future.Take();
  ASSERT_TRUE(report);
  std::string all;
  for (const auto& [key, count] : report->counters) all += key + "\n";
  for (const std::string& error : report->console_errors) all += "console: " + error + "\n";
  for (const char* expected :
       {"data-blob=42", "data-data=7", "data-data-plain=TypeError",
        "data-resolved=https://site.test/m/own.js,https://site.test/m/x.js",
        "data-unresolved=TypeError", "data-own=own", "data-dynamic-far=TypeError"}) {
    EXPECT_EQ(report->counters[expected], 1) << expected << "\n" << all;
  }
  // What the policy refuses never reaches the network: neither the
  // static import nor import() of the other origin.
  EXPECT_EQ(report->counters.count("data-static-far=far"), 0u) << all;
  for (const std::string& request : network_.Requested()) {
    EXPECT_EQ(request.find("cdn.test"), std::string::npos) << request;
  }
  EXPECT_NE(all.find("Refused to load module script: https://cdn.test/far.js"), std::string::npos)
      << all;
}

// A document's policy over its images and connections: what it refuses
// never reaches the network, the page hears a failure, and the console
// names the URL and the directive.
TEST_F(RenderFrameTest, ThePolicyRefusesImagesAndConnectionsBeforeTheyLeave) {
  network_.Serve("https://site.test/own.png", OnePixelGif());
  network_.Serve("https://api.test/data", "{}");
  auto params = Params(R"(<html><body>
      <img src="/own.png"><img src="https://evil.test/a.png">
      <input type="image" src="https://evil.test/input.png">
      <script>
        // A fetch does not hold the load event: the page's answer goes to
        // the console, which the report reads once the fetch has ended.
        fetch('https://api.test/data').then(() => console.error('the api answered'));
        fetch('https://evil.test/f').catch((e) => document.body.setAttribute('data-evil', e.name));
      </script>
      </body></html>)");
  params->content_security_policy = "img-src 'self'; connect-src https://api.test";
  base::test::TestFuture<mojom::FrameLoadReportPtr> future;
  frame_->CommitNavigation(std::move(params), future.GetCallback());
  mojom::FrameLoadReportPtr report = future.Take();
  ASSERT_TRUE(report);
  std::vector<std::string> requested = network_.Requested();
  std::sort(requested.begin(), requested.end());
  auto type = [](ResourceType type) { return std::to_string(static_cast<int>(type)) + " "; };
  EXPECT_EQ(requested, (std::vector<std::string>{
                           type(ResourceType::kXhr) + "https://api.test/data",
                           type(ResourceType::kImage) + "https://site.test/own.png",
                       }));
  EXPECT_EQ(report->counters["data-evil=TypeError"], 1);
  std::string errors;
  for (const std::string& error : report->console_errors) errors += error + "\n";
  EXPECT_NE(errors.find("the api answered"), std::string::npos) << errors;
  for (const char* expected :
       {"Refused to load the image 'https://evil.test/a.png' because it violates the following "
        "Content Security Policy directive: \"img-src 'self'\".",
        "Refused to load the image 'https://evil.test/input.png'",
        "Refused to connect to 'https://evil.test/f' because it violates the following Content "
        "Security Policy directive: \"connect-src https://api.test\"."}) {
    EXPECT_NE(std::string::npos, errors.find(expected)) << expected << "\n" << errors;
  }
}

}  // namespace
}  // namespace content
