// A site for pages of real libraries, on the frame's network: serves the
// bodies it is given and https://site.test/lib/<path> from the reference
// packages (platform/renderer/test/js/node_modules; jQuery from the
// system's libjs-jquery), 404 for the rest; and a renderer with a frame on
// it. Used by the renderer's library tests and its page-load benchmark.
#ifndef RENDERER_TEST_LIBRARY_SITE_H_
#define RENDERER_TEST_LIBRARY_SITE_H_

#include <atomic>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_future.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/thread.h"
#include "content/common/frame_network.mojom.h"
#include "content/common/frame_storage.mojom.h"
#include "content/common/renderer.mojom.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/net_errors.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/jsdom_reference.h"

namespace content {

// Remembers the main frame the renderer made (not its pages' child frames),
// for the test to run script in once the page has loaded (on the
// renderer's thread).
class FrameCatchingClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override {
    if (frame->IsMainFrame()) {
      frame_ = frame;
    }
  }
  RenderFrame* frame() const { return frame_; }

 private:
  std::atomic<RenderFrame*> frame_{nullptr};
};

// The site: serves the files it was given, 404 for the rest, and notes
// each request.
class SiteNetwork : public mojom::FrameNetwork {
 public:
  void Bind(mojo::PendingReceiver<mojom::FrameNetwork> receiver) {
    receivers_.Add(this, std::move(receiver));
  }
  void Serve(const std::string& url, std::string body) { bodies_[url] = std::move(body); }
  // Serves `url` as `mime_type` with `headers` (lower-case names).
  void Serve(const std::string& url, std::string body, std::string mime_type,
             std::map<std::string, std::string> headers) {
    bodies_[url] = std::move(body);
    responses_[url] = {std::move(mime_type), std::move(headers)};
  }
  // A request for `from` is redirected (302) to `to`, which is answered
  // as any request is.
  void Redirect(const std::string& from, const std::string& to) { redirects_[from] = to; }
  // Serves https://site.test/lib/<path> from the reference packages.
  void ServeLibraries() { serve_libraries_ = true; }
  // Serves https://site.test/corpus/<file> from `dir` (a corpus page's
  // own files: its style sheets, as text/css).
  void ServeCorpusFiles(base::FilePath dir) { corpus_dir_ = std::move(dir); }

  void OpenWebSocket(const std::string&, mojo::PendingReceiver<mojom::WebSocketChannel>,
                     mojo::PendingRemote<mojom::WebSocketChannelClient>) override {}
  void Fetch(mojom::FetchRequestPtr request,
             mojo::PendingRemote<mojom::FetchClient> pending_client) override {
    requested.push_back(request->url);
    requests.push_back(request.Clone());
    mojo::Remote<mojom::FetchClient> client(std::move(pending_client));
    for (auto redirect = redirects_.find(request->url); redirect != redirects_.end();
         redirect = redirects_.find(request->url)) {
      client->OnRedirect(redirect->second, 302, request->method, {});
      request->url = redirect->second;
    }
    constexpr std::string_view kLibraries = "https://site.test/lib/";
    if (serve_libraries_ && request->url.starts_with(kLibraries) &&
        request->url.find("..") == std::string::npos && !bodies_.count(request->url)) {
      std::string body;
      const std::string path = request->url.substr(kLibraries.size());
      // jQuery is the system's (Debian's libjs-jquery).
      const base::FilePath root = path.starts_with("jquery/")
                                      ? base::FilePath("/usr/share/javascript")
                                      : ReferencePackages();
      if (base::ReadFileToString(root.Append(path), &body)) {
        bodies_[request->url] = std::move(body);
      }
    }
    constexpr std::string_view kCorpus = "https://site.test/corpus/";
    if (!corpus_dir_.empty() && request->url.starts_with(kCorpus) &&
        request->url.find("..") == std::string::npos && !bodies_.count(request->url)) {
      std::string body;
      if (base::ReadFileToString(corpus_dir_.Append(request->url.substr(kCorpus.size())),
                                 &body)) {
        bodies_[request->url] = std::move(body);
      }
    }
    auto body = bodies_.find(request->url);
    auto response = responses_.find(request->url);
    client->OnResponse(body == bodies_.end() ? 404 : 200,
                       response != responses_.end()       ? response->second.first
                       : request->url.ends_with(".css") ? "text/css"
                                                         : "application/javascript",
                       response != responses_.end() ? response->second.second
                                                    : std::map<std::string, std::string>(),
                       /*was_fetched_via_cache=*/false, /*network_accessed=*/true);
    if (body != bodies_.end()) {
      client->OnData(body->second);
    }
    client->OnComplete(net::OK);
  }
  void DidRefuseLoad(mojom::FetchRequestPtr, int32_t) override {}

  std::vector<std::string> requested;
  std::vector<mojom::FetchRequestPtr> requests;

 private:
  std::map<std::string, std::string> bodies_;
  std::map<std::string, std::string> redirects_;
  // A URL's type and headers, where the test gave them.
  std::map<std::string, std::pair<std::string, std::map<std::string, std::string>>> responses_;
  bool serve_libraries_ = false;
  base::FilePath corpus_dir_;
  mojo::ReceiverSet<mojom::FrameNetwork> receivers_;
};

// The browser's DOM storage for the site's frames: every area in memory,
// every use allowed, none ephemeral. It answers on a thread of its own: the
// renderer asks synchronously, also while the test's thread waits for it.
class SiteStorage : public mojom::FrameStorage {
 public:
  SiteStorage() : thread_("site storage") { thread_.Start(); }
  SiteStorage(const SiteStorage&) = delete;
  SiteStorage& operator=(const SiteStorage&) = delete;
  ~SiteStorage() override {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                   [](SiteStorage* self, base::WaitableEvent* done) {
                                                     self->receivers_.Clear();
                                                     done->Signal();
                                                   },
                                                   base::Unretained(this), &done));
    done.Wait();
    thread_.Stop();
  }

  void Bind(mojo::PendingReceiver<mojom::FrameStorage> receiver) {
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](SiteStorage* self, mojo::PendingReceiver<mojom::FrameStorage> receiver) {
                         self->receivers_.Add(self, std::move(receiver),
                                              base::SequencedTaskRunner::GetCurrentDefault());
                       },
                       base::Unretained(this), std::move(receiver)));
  }

  void AllowStorageAccess(int32_t, AllowStorageAccessCallback callback) override {
    std::move(callback).Run(true);
  }
  void AllowEphemeralStorageAccess(const std::string&, const std::string&, const std::string&,
                                   AllowEphemeralStorageAccessCallback callback) override {
    std::move(callback).Run(std::string());
  }
  void GetAll(int32_t type, const std::string& storage_origin, GetAllCallback callback) override {
    std::move(callback).Run(areas_[{type, storage_origin}]);
  }
  void Put(int32_t type, const std::string& storage_origin, const std::string& key,
           const std::string& value, PutCallback callback) override {
    areas_[{type, storage_origin}][key] = value;
    std::move(callback).Run(true);
  }
  void Remove(int32_t type, const std::string& storage_origin, const std::string& key) override {
    areas_[{type, storage_origin}].erase(key);
  }
  void Clear(int32_t type, const std::string& storage_origin) override {
    areas_[{type, storage_origin}].clear();
  }

 private:
  base::Thread thread_;
  // On the thread.
  mojo::ReceiverSet<mojom::FrameStorage> receivers_;
  std::map<std::pair<int32_t, std::string>, std::map<std::string, std::string>> areas_;
};

class SiteFrameHost : public mojom::FrameHost {
 public:
  // Asked for each frame the page's document inserts (its URL and srcdoc).
  using ChildFrameMaker =
      base::RepeatingCallback<void(const std::string&, const std::string&, int32_t)>;

  explicit SiteFrameHost(SiteNetwork* network, ChildFrameMaker make_child = {},
                         SiteStorage* storage = nullptr)
      : network_(network), make_child_(std::move(make_child)), storage_(storage) {}
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override {
    if (name == mojom::FrameNetwork::Name_) {
      network_->Bind(mojo::PendingReceiver<mojom::FrameNetwork>(std::move(pipe)));
    } else if (name == mojom::FrameStorage::Name_ && storage_) {
      storage_->Bind(mojo::PendingReceiver<mojom::FrameStorage>(std::move(pipe)));
    }
  }
  // Blocked, unless `opens_windows`: then each opens (in a tab no test
  // reaches), its URL kept.
  void CreateNewWindow(mojom::CreateNewWindowParamsPtr params,
                       CreateNewWindowCallback callback) override {
    auto reply = mojom::CreateNewWindowReply::New();
    reply->status = opens_windows ? mojom::CreateNewWindowStatus::kSuccess
                                  : mojom::CreateNewWindowStatus::kBlocked;
    if (opens_windows && opened_windows.size() < kMaxKept) {
      opened_windows.push_back(params->target_url);
    }
    std::move(callback).Run(std::move(reply));
  }
  bool opens_windows = false;
  std::vector<std::string> opened_windows;
  void BeginNavigation(const std::string& url, bool, bool) override {
    if (navigations.size() < kMaxKept) {
      navigations.push_back(url);
    }
  }
  void SubmitForm(mojom::FormSubmissionParamsPtr params) override {
    if (submissions.size() < kMaxKept) {
      submissions.push_back(std::move(params));
    }
  }
  void ShowContextMenu(mojom::UntrustworthyContextMenuParamsPtr) override {}
  void CreateChildFrame(const std::string& url, const std::string& srcdoc,
                        int32_t owner_element_id, CreateChildFrameCallback callback) override {
    if (make_child_) {
      make_child_.Run(url, srcdoc, owner_element_id);
    }
    std::move(callback).Run();
  }
  void DownloadURL(const std::string&, const std::string&, bool) override {}
  void UpdateTargetURL(const std::string&) override {}
  void UpdateTitle(const std::string&) override {}
  // Kept as the renderer sent them (the text, its markup, and whether it
  // claimed the user's act).
  struct ClipboardWrite {
    std::string text;
    std::string html;
    bool user_gesture = false;
  };
  void WriteClipboard(const std::string& text, const std::string& html,
                      bool user_gesture) override {
    if (clipboard_writes.size() < kMaxKept) {
      clipboard_writes.push_back({text, html, user_gesture});
    }
  }
  std::vector<ClipboardWrite> clipboard_writes;
  // The form states the frame's documents sent, by document number.
  void UpdateFormState(int64_t document_sequence_number, const std::vector<uint8_t>& state) override {
    if (form_states.size() < kMaxKept) {
      form_states.emplace_back(document_sequence_number, std::string(state.begin(), state.end()));
    }
  }
  std::vector<std::pair<int64_t, std::string>> form_states;
  // What the clipboard holds for the page's reads, which it gets when it
  // claims the user's act; the claims, in order.
  ClipboardWrite clipboard;
  std::vector<bool> clipboard_read_claims;
  void ReadClipboard(bool user_gesture, ReadClipboardCallback callback) override {
    if (clipboard_read_claims.size() < kMaxKept) {
      clipboard_read_claims.push_back(user_gesture);
    }
    if (!user_gesture) {
      std::move(callback).Run(false, std::string(), std::string());
      return;
    }
    std::move(callback).Run(true, clipboard.text, clipboard.html);
  }
  void UpdateOutline(const std::string&) override {}
  void DidNavigateSameDocument(const std::string& url, bool, bool,
                               const std::vector<uint8_t>&) override {
    if (navigations.size() < kMaxKept) {
      navigations.push_back("same-document " + url);
    }
  }
  void GoToHistoryOffset(int32_t) override {}
  void RunJavaScriptDialog(mojom::JavaScriptDialogType, const std::string&, const std::string&,
                           RunJavaScriptDialogCallback callback) override {
    std::move(callback).Run(false, std::string());
  }

  // Where the page asked to go (a same-document change so marked) and
  // the forms it submitted, the first few.
  static constexpr size_t kMaxKept = 256;
  std::vector<std::string> navigations;
  std::vector<mojom::FormSubmissionParamsPtr> submissions;

 private:
  SiteNetwork* const network_;
  const ChildFrameMaker make_child_;
  SiteStorage* const storage_;
};

// The site's page, committed in a frame: https://site.test/page.
inline mojom::CommitNavigationParamsPtr SitePageParams(const std::string& html) {
  auto params = mojom::CommitNavigationParams::New();
  params->url = "https://site.test/page";
  params->origin = "https://site.test";
  params->html = html;
  params->is_main_frame = true;
  params->top_origin = "https://site.test";
  return params;
}

// A renderer of its own with one frame on the site, its pages committed
// from the calling (main) thread. The caller owns the task environment.
class SiteRenderer {
 public:
  // With `embedder_client` (which must outlive this), the renderer runs an
  // embedder's client instead of the frame-catching one.
  explicit SiteRenderer(const script::ScriptBudget& budget,
                        ContentRendererClient* embedder_client = nullptr) {
    renderer_ = std::make_unique<InProcessRendererThread>(
        embedder_client ? embedder_client : &client_, 7,
        base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    started_ = renderer_->Start();
    mojo::PendingRemote<mojom::FrameHost> host;
    host_.Bind(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(), 0,
                                  frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }
  bool started() const { return started_; }
  SiteNetwork& network() { return network_; }
  FrameCatchingClient& client() { return client_; }
  // The browser's end of the main frame's host (navigations, submissions).
  SiteFrameHost& browser() { return browser_; }
  InProcessRendererThread& thread() { return *renderer_; }
  // The browser's ends of the renderer's and the frame's interfaces.
  mojom::Renderer* renderer() { return renderer_remote_.get(); }
  mojom::Frame* frame() { return frame_.get(); }

  // The page's load report, once it has loaded.
  mojom::FrameLoadReportPtr Commit(const std::string& html) {
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(SitePageParams(html), report.GetCallback());
    return report.Take();
  }

  // Runs `source` in the page's main world as a task of the renderer (after
  // the tasks the page queued so far): its completion value when that is a
  // string, else "error: <message>" (or "error: not a string"). The calling
  // thread answers the frame's interfaces meanwhile (the script may ask the
  // browser for one).
  std::string EvaluateString(const std::string& source) {
    base::test::TestFuture<std::string> out;
    renderer_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](FrameCatchingClient* client, const std::string& source,
                          base::RepeatingCallback<void(std::string)> done) {
                         script::ScriptResult result =
                             client->frame()->MainWorldContext()->Execute(source, "test");
                         done.Run(!result.ok() ? "error: " + result.error->message
                                  : result.value.is_string() ? result.value.GetString()
                                                             : "error: not a string");
                       },
                       &client_, source, out.GetSequenceBoundCallback()));
    return out.Take();
  }
  // The renderer's console errors since the last call (or the last load
  // report), taken on its thread.
  std::vector<std::string> TakeConsoleErrors() {
    std::vector<std::string> errors;
    base::WaitableEvent done;
    renderer_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::vector<std::string>* errors, base::WaitableEvent* done) {
                         *errors = RenderThread::Get()->TakeConsoleErrors();
                         done->Signal();
                       },
                       &errors, &done));
    done.Wait();
    return errors;
  }

  // From now on the frames the page makes of its own (about:blank and
  // srcdoc, of the page's origin) are made too, as the browser makes them;
  // the others stay unmade.
  void MakeOwnChildFrames() { make_own_children_ = true; }
  // Commits a new document, `srcdoc`'s, into the child frame made
  // `index`th (as the browser does when a child navigates). False when
  // none was made so.
  bool CommitChildDocument(size_t index, const std::string& srcdoc) {
    if (index >= children_.size()) {
      return false;
    }
    mojom::CommitNavigationParamsPtr params = SitePageParams(srcdoc);
    params->url = "about:srcdoc";
    params->is_main_frame = false;
    children_[index]->frame->CommitNavigation(std::move(params), base::DoNothing());
    return true;
  }

 private:
  // A child frame of frame `parent` (its routing id).
  void MakeChildFrame(int32_t parent, const std::string& url, const std::string& srcdoc,
                      int32_t owner_element_id) {
    if (!make_own_children_ || (url != "about:blank" && url != "about:srcdoc") ||
        children_.size() >= 64) {
      return;
    }
    Child& child = *children_.emplace_back(std::make_unique<Child>());
    const int32_t routing_id = 100 + static_cast<int32_t>(children_.size());
    child.browser = std::make_unique<SiteFrameHost>(
        &network_,
        base::BindRepeating(&SiteRenderer::MakeChildFrame, base::Unretained(this), routing_id),
        &storage_);
    child.host = std::make_unique<mojo::Receiver<mojom::FrameHost>>(child.browser.get());
    mojo::PendingRemote<mojom::FrameHost> host;
    child.host->Bind(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(routing_id, parent, base::UnguessableToken::Create(),
                                  owner_element_id, child.frame.BindNewPipeAndPassReceiver(), std::move(host));
    mojom::CommitNavigationParamsPtr params = SitePageParams(srcdoc);
    params->url = url;
    params->is_main_frame = false;
    child.frame->CommitNavigation(std::move(params), base::DoNothing());
  }

  struct Child {
    std::unique_ptr<SiteFrameHost> browser;
    std::unique_ptr<mojo::Receiver<mojom::FrameHost>> host;
    mojo::Remote<mojom::Frame> frame;
  };

  FrameCatchingClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  SiteNetwork network_;
  SiteStorage storage_;
  SiteFrameHost browser_{&network_,
                         base::BindRepeating(&SiteRenderer::MakeChildFrame,
                                             base::Unretained(this), 1),
                         &storage_};
  mojo::Receiver<mojom::FrameHost> host_{&browser_};
  bool make_own_children_ = false;
  std::vector<std::unique_ptr<Child>> children_;
  std::unique_ptr<InProcessRendererThread> renderer_;
  bool started_ = false;
};

// An expression a page evaluates, and the text String() must make of its
// value ("throw:" and the error's name, where the prelude's helpers catch).
struct ExpressionCase {
  const char* expression;
  const char* expected;
};

// Evaluates each case in `site`'s page, after `prelude` (the helpers the
// expressions share).
template <size_t N>
void ExpectEachExpression(SiteRenderer& site, const std::string& prelude,
                          const ExpressionCase (&cases)[N]) {
  for (const ExpressionCase& test : cases) {
    SCOPED_TRACE(test.expression);
    EXPECT_EQ(
        site.EvaluateString("(() => {" + prelude + "return String(" + test.expression + ");})()"),
        test.expected);
  }
}

// A test of one page in a renderer of its own, committed before each
// test: `PageMarkup()`, an empty body unless the test gives other markup.
class SitePageTest : public testing::Test {
 protected:
  virtual std::string PageMarkup() const { return "<!DOCTYPE html><body></body>"; }

  void SetUp() override {
    ASSERT_TRUE(site_.started());
    ASSERT_TRUE(site_.Commit(PageMarkup()));
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// Helpers of expression tables about a Web API's surface:
//   run(f)           String(f()), or "throw:" and the error's name, with
//                    ":" and the message for an "Illegal ..." TypeError
//                    (a refused `this`, an interface that cannot be made)
//   shape(o, name)   o's own property `name` as the kinds of its get, set
//                    and value and its enumerable, configurable and
//                    writable flags, comma-joined ("none" when absent)
inline constexpr char kSurfacePrelude[] =
    "const run = f => { try { return String(f()); }"
    "  catch (e) { return 'throw:' + e.name + (e.name === 'TypeError' &&"
    "    /^Illegal/.test(e.message) ? ':' + e.message : ''); } };"
    "const shape = (o, name) => { const d = Object.getOwnPropertyDescriptor(o, name);"
    "  return d ? [typeof d.get, typeof d.set, typeof d.value, d.enumerable, d.configurable,"
    "              d.writable].join() : 'none'; };";

// Calls each function of `calls` (the source of an array of functions
// that return promises) in `site`'s page and waits for them: each one's
// outcome, '|'-joined, is "ok " and its value, the rejection's name (and
// " " with the first match of `message_pattern`, a regular expression's
// source, in its message), or "threw " and the name of what it threw.
inline std::string SettledOutcomes(SiteRenderer& site, const std::string& calls,
                                   const std::string& message_pattern) {
  const std::string started = site.EvaluateString(
      "window.outcomes = []; const pattern = new RegExp('" + message_pattern + "');"
      "(" + calls + ").forEach((call, i) => { let p; try { p = call(); } catch (e) {"
      "  outcomes[i] = 'threw ' + e.name; return; }"
      "  p.then(v => { outcomes[i] = 'ok ' + v; }, e => { const m = pattern.exec(e.message);"
      "    outcomes[i] = e.name + (m ? ' ' + m[0] : ''); }); });"
      "''");
  return started.empty() ? site.EvaluateString("outcomes.join('|')") : started;
}

// The rows as a JSON array of strings (for a page's script to run).
inline std::string RowsJson(const std::vector<std::string>& rows) {
  base::Value::List sources;
  for (const std::string& row : rows) {
    sources.Append(row);
  }
  std::string json = "[]";
  if (!base::JSONWriter::Write(sources, &json)) {
    json = "[]";
  }
  return json;
}

// A page of `body` markup whose script runs each row (an expression)
// after `helpers` (script global), keeping each row's outcome in
// window.__results: its value as a string, or "throw:" and the error's
// name.
inline std::string RowsPage(const std::string& helpers, const std::vector<std::string>& rows,
                            const std::string& body = "") {
  const std::string json = RowsJson(rows);
  return "<!DOCTYPE html><body>" + body + "<script>" + helpers + "\nwindow.__results = " + json +
         ".map(source => { try { return String((0, eval)(source)); }"
         " catch (e) { return 'throw:' + e.name; } });</script></body>";
}

// Each row's outcome in a page of jsdom; none when jsdom did not run.
inline std::optional<base::Value::List> JsdomRowOutcomes(const std::string& helpers,
                                                         const std::vector<std::string>& rows,
                                                         const std::string& body = "") {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir()) {
    return std::nullopt;
  }
  const base::FilePath file = dir.GetPath().Append("rows.html");
  if (!base::WriteFile(file, RowsPage(helpers, rows, body))) {
    return std::nullopt;
  }
  std::optional<base::Value::Dict> reference = RunJsdomReference({file});
  base::Value::Dict* jsdom = reference ? reference->FindDict("rows.html") : nullptr;
  base::Value::List* results = jsdom ? jsdom->FindList("results") : nullptr;
  if (!results || results->size() != rows.size()) {
    return std::nullopt;
  }
  return std::move(*results);
}

// Runs each row in a page of `body` markup in jsdom and in `site`, after
// `helpers`, and expects of each row the outcome jsdom gives. `site` must
// have started.
inline void ExpectRowsAsJsdomHasThem(SiteRenderer& site, const std::string& helpers,
                                     const std::vector<std::string>& rows,
                                     const std::string& body = "") {
  std::optional<base::Value::List> expected = JsdomRowOutcomes(helpers, rows, body);
  ASSERT_TRUE(expected) << "jsdom did not run (npm ci in platform/renderer/test/js)";
  ASSERT_TRUE(site.Commit(RowsPage(helpers, rows, body)));
  std::optional<base::Value::List> ours =
      base::JSONReader::ReadList(site.EvaluateString("JSON.stringify(window.__results)"));
  ASSERT_TRUE(ours);
  ASSERT_EQ(ours->size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ((*ours)[i].GetString(), (*expected)[i].GetString());
  }
}

// A test whose tables of rows run in jsdom and in a renderer of its own
// (ExpectRowsAsJsdomHasThem), after the helpers `kHelpers`.
template <const char* kHelpers>
class JsdomRowsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site_.started()); }

  // `body`: the page's markup before its script.
  void ExpectRowsAsJsdomHasThem(const std::vector<std::string>& rows,
                                const std::string& body = "") {
    content::ExpectRowsAsJsdomHasThem(site_, kHelpers, rows, body);
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// A page whose script runs each row after `helpers`, one after another:
// its value as a string, "throw:" and the error's name, or for a promise
// "ok " and its value or the rejection's name (window.__results, complete
// once window.__done).
inline std::string RowsPromisePage(const std::string& helpers, const std::vector<std::string>& rows) {
  return std::string("<!DOCTYPE html><body><script>") + helpers +
         "\nwindow.__results = []; (async () => { for (const source of " + RowsJson(rows) +
         ") { let value; try { value = (0, eval)(source); } catch (e) {"
         " __results.push('throw:' + e.name); continue; }"
         " __results.push(value instanceof Promise ? await value.then(v => 'ok ' + v, e => e.name)"
         " : String(value)); } window.__done = true; })();</script></body>";
}

// Each row's outcome against Node's own classes (fetch_reference.mjs runs
// the rows as RowsPromisePage does); none when Node did not run.
inline std::optional<base::Value::List> NodeRowOutcomes(const std::string& helpers,
                                                        const std::vector<std::string>& rows) {
  base::Value::Dict cases;
  cases.Set("helpers", helpers);
  base::Value::List sources;
  for (const std::string& row : rows) {
    sources.Append(row);
  }
  cases.Set("rows", std::move(sources));
  std::optional<base::Value> outcomes =
      RunReferenceScript("fetch_reference.mjs", base::Value(std::move(cases)), base::Seconds(120));
  if (!outcomes || !outcomes->is_list() || outcomes->GetList().size() != rows.size()) {
    return std::nullopt;
  }
  return std::move(outcomes->GetList());
}

// A test whose tables of rows run in a page of a renderer of its own and
// in Node (for the Web APIs jsdom lacks and Node has: fetch's classes,
// streams), after the helpers `kHelpers`.
template <const char* kHelpers>
class NodeRowsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site_.started()); }

  // Our renderer's outcome of each row, in order.
  std::vector<std::string> OurOutcomes(const std::vector<std::string>& rows) {
    if (!site_.Commit(RowsPromisePage(kHelpers, rows))) {
      return {};
    }
    for (int i = 0; i < 50 && site_.EvaluateString("String(window.__done)") != "true"; ++i) {
    }
    std::optional<base::Value::List> ours =
        base::JSONReader::ReadList(site_.EvaluateString("JSON.stringify(window.__results)"));
    std::vector<std::string> out;
    if (ours) {
      for (const base::Value& outcome : *ours) {
        out.push_back(outcome.GetString());
      }
    }
    return out;
  }

  // Expects of each row the outcome Node gives.
  void ExpectRowsAsNodeHasThem(const std::vector<std::string>& rows) {
    std::optional<base::Value::List> expected = NodeRowOutcomes(kHelpers, rows);
    ASSERT_TRUE(expected) << "Node did not run";
    std::vector<std::string> ours = OurOutcomes(rows);
    ASSERT_EQ(ours.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i]);
      EXPECT_EQ(ours[i], (*expected)[i].GetString());
    }
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

}  // namespace content

#endif  // RENDERER_TEST_LIBRARY_SITE_H_
