#include "renderer/frame/worker_binding.h"

#include <jsapi.h>
#include <js/Array.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/waitable_event.h"
#include "base/system/sys_info.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/module_map.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/frame/crypto_binding.h"
#include "renderer/frame/json_parse_binding.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/message_port_pipe.h"
#include "renderer/frame/module_script_loader.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/network_binding.h"
#include "renderer/frame/performance_binding.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/structured_clone_binding.h"
#include "renderer/frame/structured_serialization.h"
#include "renderer/frame/text_decoder_natives.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/resource_fetcher.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/worker_interfaces.h"
#include "renderer/public/mojom/worker_content_settings_proxy.mojom.h"
#include "net/base/net_errors.h"
#include "url/gurl.h"
#include "url/url_constants.h"

namespace content {
namespace {

constexpr char kDispatcherKey[] = "worker.dispatch";
constexpr char kTimersKey[] = "worker.timers";
constexpr char kConnectKey[] = "worker.connect";
constexpr char kReporterKey[] = "worker.report";
constexpr char kSharedWorkersKey[] = "worker.shared";
constexpr char kRetiredWorkersKey[] = "worker.retired";
constexpr char kFetchCallbackPrefix[] = "worker.fetch.";
// Fetches of one worker in flight at once; more are refused.
constexpr int kMaxFetchesInFlight = 64;
constexpr size_t kMaxFetchHeaders = 100;

// The request headers a page's script may not set (the Fetch standard's
// forbidden names; the "proxy-" and "sec-" prefixes besides).
bool IsForbiddenHeader(const std::string& lower) {
  static constexpr const char* kForbidden[] = {
      "accept-charset", "accept-encoding", "access-control-request-headers",
      "access-control-request-method", "connection", "content-length", "cookie", "cookie2",
      "date", "dnt", "expect", "host", "keep-alive", "origin", "referer", "set-cookie", "te",
      "trailer", "transfer-encoding", "upgrade", "via"};
  for (const char* name : kForbidden) {
    if (lower == name) {
      return true;
    }
  }
  return lower.starts_with("proxy-") || lower.starts_with("sec-");
}

// A header a cross-origin request may carry without a preflight (which
// workers do not make): the CORS-safelisted names.
bool IsSafelistedHeader(const std::string& lower) {
  return lower == "accept" || lower == "accept-language" || lower == "content-language" ||
         lower == "content-type";
}

bool IsHeaderToken(const std::string& name) {
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    if (!base::IsAsciiAlphaNumeric(c) && !strchr("!#$%&'*+-.^_`|~", c)) {
      return false;
    }
  }
  return true;
}


// natives.locationParts: the parts of the worker's script's URL its
// location tells (a blob: URL's origin is its creator's).
bool DefineLocationParts(JSContext* cx, JS::HandleObject natives, const GURL& url,
                         const url::Origin& origin) {
  const std::string port = url.has_port() ? url.port() : std::string();
  const std::string host = url.has_host() ? url.host() : std::string();
  base::Value::Dict parts;
  parts.Set("href", url.is_valid() ? url.spec() : std::string());
  parts.Set("origin", origin.Serialize());
  parts.Set("protocol", url.is_valid() ? url.scheme() + ":" : std::string());
  parts.Set("host", port.empty() ? host : host + ":" + port);
  parts.Set("hostname", host);
  parts.Set("port", port);
  parts.Set("pathname", url.path());
  parts.Set("search", url.has_query() && !url.query().empty() ? "?" + url.query() : "");
  parts.Set("hash", url.has_ref() && !url.ref().empty() ? "#" + url.ref() : "");
  JS::RootedValue value(cx);
  return script::FromBaseValue(cx, base::Value(std::move(parts)), &value) &&
         JS_DefineProperty(cx, natives, "locationParts", value, 0);
}

// One load importScripts waits for: the creator's thread answers it, the
// worker's thread waits (its termination wakes it too).
class ImportedScriptLoad : public base::RefCountedThreadSafe<ImportedScriptLoad> {
 public:
  ImportedScriptLoad() = default;
  ImportedScriptLoad(const ImportedScriptLoad&) = delete;
  ImportedScriptLoad& operator=(const ImportedScriptLoad&) = delete;

  // On the creator's thread.
  void Finish(ResourceFetcher::Response response) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      response_ = std::move(response);
    }
    done_.Signal();
  }
  // From any thread: the waiter gives up (the worker is ending).
  void Abandon() { done_.Signal(); }
  // On the worker's thread: the response, or none when it did not come
  // within `timeout` or the load was abandoned.
  std::optional<ResourceFetcher::Response> Wait(base::TimeDelta timeout) {
    if (!done_.TimedWait(timeout)) {
      return std::nullopt;
    }
    std::lock_guard<std::mutex> hold(lock_);
    return std::move(response_);
  }

 private:
  friend class base::RefCountedThreadSafe<ImportedScriptLoad>;
  ~ImportedScriptLoad() = default;

  base::WaitableEvent done_;
  std::mutex lock_;
  std::optional<ResourceFetcher::Response> response_;  // guarded by lock_
};

// What lives on the worker's thread: its engine, its scope.
class WorkerScopeImpl : public WorkerScope {
 public:
  WorkerScopeImpl(url::Origin origin, base::CommandLine command_line, WorkerHooks& hooks,
                  std::unique_ptr<WorkerEmbedderData> embedder_data)
      : origin_(std::move(origin)),
        command_line_(std::move(command_line)),
        hooks_(hooks),
        embedder_data_(std::move(embedder_data)) {}

  const url::Origin& origin() const override { return origin_; }
  const base::CommandLine& command_line() const override { return command_line_; }
  WorkerEmbedderData* embedder_data() const override { return embedder_data_.get(); }
  WorkerHooks& hooks() const override { return hooks_; }

 private:
  const url::Origin origin_;
  const base::CommandLine command_line_;
  // The creator's renderer's, which outlive the worker (its thread is
  // joined before the renderer's frames go).
  WorkerHooks& hooks_;
  const std::unique_ptr<WorkerEmbedderData> embedder_data_;
};

// The creator's thread's side of a running worker: it hears the worker's
// events and sends the worker's requests through a document's frame.
class WorkerHost {
 public:
  virtual void OnEvent(WorkerEvent event) = 0;
  virtual void Fetch(ResourceFetcher::Request request,
                     base::OnceCallback<void(ResourceFetcher::Response)> reply) = 0;
  // The same load, its response and chunks to `client` as they come.
  virtual void Stream(ResourceFetcher::Request request,
                      mojo::PendingRemote<mojom::FetchClient> client) = 0;

 protected:
  virtual ~WorkerHost() = default;
};

// Sends `request` through `frame` (gone: ERR_ABORTED), as the document's
// own loads go (its policy, its throttles, the browser's shields).
void FetchThrough(RenderFrame* frame, ResourceFetcher::Request request,
                  base::OnceCallback<void(ResourceFetcher::Response)> reply) {
  if (!frame || !frame->resource_fetcher()) {
    ResourceFetcher::Response aborted;
    aborted.net_error = net::ERR_ABORTED;
    std::move(reply).Run(std::move(aborted));
    return;
  }
  frame->resource_fetcher()->Load(std::move(request), std::move(reply));
}

// As FetchThrough, streamed to `client` (gone: the client hears the pipe
// close).
void StreamThrough(RenderFrame* frame, ResourceFetcher::Request request,
                   mojo::PendingRemote<mojom::FetchClient> client) {
  if (frame && frame->resource_fetcher()) {
    frame->resource_fetcher()->Start(std::move(request), std::move(client));
  }
}

using WorkerKind = WorkerGlobalKind;

// A worker's module scripts: its own script when it is a module worker,
// and what any of its scripts import(). Each module is fetched through the
// worker's document, as its other loads are, and answered on the worker's
// thread; a worker has no import map, so a bare name imports nothing.
// Lives on the worker's thread, owned by it.
class WorkerModules : public ModuleScriptLoader::Delegate, public script::ModuleMap::Host {
 public:
  // Sends a request out; the callback gets the response on the thread
  // that asked.
  using Fetch = base::RepeatingCallback<void(ResourceFetcher::Request,
                                             base::OnceCallback<void(ResourceFetcher::Response)>)>;

  WorkerModules(script::ScriptContext* context, const GURL& url, Fetch fetch)
      : context_(context), url_(url), fetch_(std::move(fetch)), loader_(url, nullptr, this) {}

  ModuleScriptLoader& loader() { return loader_; }
  base::WeakPtr<WorkerModules> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // The last failure a graph reported, for the worker's error event.
  std::string TakeLastError() { return std::exchange(last_error_, std::string()); }

  // ModuleScriptLoader::Delegate:
  script::ModuleMap* ModuleMapOfDocument() override { return context_->modules(); }
  void AddConsoleError(const std::string& text) override {
    VLOG(1) << "worker console: " << text;
    last_error_ = text;
  }
  bool MayRunScript(const GURL*) override { return true; }
  void FetchModule(ResourceFetcher::Request request,
                   base::OnceCallback<void(ResourceFetcher::Response)> done) override {
    fetch_.Run(std::move(request), std::move(done));
  }

  // script::ModuleMap::Host:
  void ImportDynamically(int request_id, const std::string& specifier,
                         const std::string& referrer_url, int32_t referrer_script_id) override {
    const GURL url = ResolveImport(specifier, referrer_url);
    if (!url.is_valid()) {
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&WorkerModules::OnDynamicImportReady, GetWeakPtr(), request_id,
                                    GURL(), std::nullopt));
      return;
    }
    loader_.FetchDynamicTree(url, referrer_script_id,
                             base::BindOnce(&WorkerModules::OnDynamicImportReady, GetWeakPtr(),
                                            request_id, url));
  }
  std::optional<std::string> ResolveModuleSpecifier(const std::string& specifier,
                                                    const std::string& referrer_url) override {
    const GURL url = ResolveImport(specifier, referrer_url);
    return url.is_valid() ? std::optional<std::string>(url.spec()) : std::nullopt;
  }

 private:
  // A module's relative imports go by its own URL, a classic script's by
  // the worker's.
  GURL ResolveImport(const std::string& specifier, const std::string& referrer_url) {
    const GURL referrer(referrer_url);
    return loader_.ResolveSpecifier(specifier, referrer.is_valid() ? referrer : url_);
  }
  void OnDynamicImportReady(int request_id, GURL url, std::optional<std::string> key) {
    if (script::ModuleMap* map = context_->existing_modules()) {
      map->FinishDynamicImport(request_id, key,
                               url.is_valid() ? "Failed to import module script " + url.spec()
                                              : "Failed to resolve module specifier");
    }
  }

  script::ScriptContext* const context_;
  const GURL url_;
  const Fetch fetch_;
  ModuleScriptLoader loader_;
  std::string last_error_;
  base::WeakPtrFactory<WorkerModules> weak_factory_{this};
};

// The worker's thread: it makes the engine and the scope, runs the
// script, and ends both when stopped.
class WorkerThread : public base::Thread {
 public:
  WorkerThread(WorkerKind kind, WorkerScriptType script_type, std::string name, std::string url,
               std::string source, std::unique_ptr<WorkerScopeImpl> scope,
               script::ScriptBudget budget, scoped_refptr<base::SingleThreadTaskRunner> creator,
               base::WeakPtr<WorkerHost> worker)
      : base::Thread(kind == WorkerKind::kShared    ? "Shared worker"
                     : kind == WorkerKind::kService ? "Service worker"
                                                    : "Dedicated worker"),
        kind_(kind),
        script_type_(script_type),
        name_(std::move(name)),
        url_(std::move(url)),
        source_(std::move(source)),
        scope_(std::move(scope)),
        budget_(budget),
        creator_(std::move(creator)),
        worker_(std::move(worker)) {}
  ~WorkerThread() override { Stop(); }

  // On the worker's thread. `connection`: a shared worker's port (0 for a
  // dedicated worker's scope).
  void Deliver(mojo::RawMessage message, int32_t connection);
  // A shared worker's new connection: the scope hears "connect" with its
  // port.
  void Connect(int32_t connection);
  // natives.fetch(url, method, headers, body, callback): sends the request
  // (headers a flat list of names and values) through the document's
  // network, as its own fetches go; `callback` gets ('response', status,
  // url, headers) as the answer comes, ('data', bytes) for each chunk of
  // its body, then ('complete', null or the error's text) once. Answers
  // the fetch's id (natives.cancelFetch's).
  bool StartFetch(script::ScriptArguments& args);
  // natives.resolve(url): `url` against the worker's script's URL (a blob:
  // script's, its origin's), "" when it does not parse.
  bool ResolveUrl(script::ScriptArguments& args);
  // A relative URL is the worker's script's (a blob: script's, its
  // origin's); invalid when it does not parse.
  GURL Resolve(std::string_view text) const;
  // natives.startTimer(id, ms): the scope's timer `id` fires once `ms`
  // have passed (the scope keeps what it runs).
  bool StartTimer(script::ScriptArguments& args);
  void FireTimer(double id);
  // A streamed fetch's response (its URL after redirects), each chunk of
  // its body, and its end (0, or the net error), as the relay hands them
  // over; an answer of another origin that does not allow this one ends
  // the fetch with a network error before the script sees any of it.
  void OnFetchResponse(uint64_t id, int32_t status, GURL url,
                       std::map<std::string, std::string> headers);
  void OnFetchData(uint64_t id, std::string chunk);
  void OnFetchComplete(uint64_t id, int32_t net_error);
  // natives.importScripts(urls): each of the page's values (an array) a
  // USVString, each resolved (one that does not parse is a SyntaxError
  // before any load), then each loaded and run in the global in order. A
  // load that fails, answers no 2xx status, is no JavaScript or does not
  // come within the run's time limit is a NetworkError; what a script
  // throws is the caller's. A module worker has none (TypeError).
  bool ImportScripts(script::ScriptArguments& args);
  // `request` through the worker's host, waited for here: none when it did
  // not come within `timeout` or the worker is ending.
  std::optional<ResourceFetcher::Response> LoadAndWait(ResourceFetcher::Request request,
                                                       base::TimeDelta timeout);
  // On the creator's thread: ends the script the worker runs now and any
  // it would run after (its engine may not be made yet), so that stopping
  // the thread waits for no budget.
  void RequestTermination() {
    std::lock_guard<std::mutex> hold(isolate_lock_);
    terminating_ = true;
    if (isolate_) {
      isolate_->RequestTermination();
    }
    // A script waiting for an import stops waiting.
    if (import_load_) {
      import_load_->Abandon();
    }
  }

 protected:
  void Init() override;
  void CleanUp() override {
    held_until_run_.clear();
    modules_.reset();
    context_.reset();
    {
      std::lock_guard<std::mutex> hold(isolate_lock_);
      isolate_.reset();
    }
    scope_.reset();
  }

 private:
  bool InstallScope();
  // "Report the exception": the scope's error event; one the scope did not
  // handle goes to the worker's Worker (or connected documents).
  bool ReportException(JS::HandleValue exception, const script::ScriptError& error);
  void Send(WorkerEvent event);
  // The worker's error for an end of a run that ReportException has not
  // sent (a budget's).
  void SendUnreported(const script::ScriptError& error);
  // Sends a module's request through the worker's document; answers on
  // the worker's thread.
  void FetchForModules(ResourceFetcher::Request request,
                       base::OnceCallback<void(ResourceFetcher::Response)> done);
  // A module worker's graph is in (its root's key) or failed (none): runs
  // it, then what waited for it.
  void RunModuleGraph(std::optional<std::string> root_key);
  // Keeps `task` for when a module worker's graph has run.
  void HoldUntilRun(base::OnceClosure task);

  const WorkerKind kind_;
  const WorkerScriptType script_type_;
  const std::string name_;
  const std::string url_;
  const std::string source_;
  std::unique_ptr<WorkerScopeImpl> scope_;
  const script::ScriptBudget budget_;
  const scoped_refptr<base::SingleThreadTaskRunner> creator_;
  const base::WeakPtr<WorkerHost> worker_;
  // What the worker's scripts import (a module worker's own graph first).
  std::unique_ptr<WorkerModules> modules_;
  // A module worker's graph is fetched before its script runs: what comes
  // for the scope meanwhile waits, in order, up to a bound.
  bool loading_graph_ = false;
  std::vector<base::OnceClosure> held_until_run_;
  static constexpr size_t kMaxHeldUntilRun = 4096;
  // isolate_ is the worker thread's; the creator reaches it only under the
  // lock, to end its runs.
  std::mutex isolate_lock_;
  bool terminating_ = false;  // guarded by isolate_lock_
  // The import the worker's script waits for now.
  scoped_refptr<ImportedScriptLoad> import_load_;  // guarded by isolate_lock_
  std::unique_ptr<script::ScriptIsolate> isolate_;
  std::unique_ptr<script::ScriptContext> context_;
  bool closed_ = false;
  base::TimeTicks started_ticks_;
  base::Time started_;
  int fetches_in_flight_ = 0;
  uint64_t next_fetch_id_ = 1;
  // A fetch under way: whether it is of another origin, and the flag its
  // relay reads to end the load (the script cancelled its body).
  struct FetchUnderWay {
    bool cross_origin = false;
    scoped_refptr<base::RefCountedData<std::atomic<bool>>> cancelled;
  };
  std::map<uint64_t, FetchUnderWay> fetches_;
  // natives.cancelFetch(id): the script hears nothing more of fetch `id`,
  // and its load ends at its next chunk.
  bool CancelFetch(script::ScriptArguments& args);
  // Ends fetch `id` for the script: it hears nothing more of it.
  void EndFetch(uint64_t id);
  // Calls fetch `id`'s callback with `argv`; false when it has none.
  bool CallFetchCallback(uint64_t id, const JS::HandleValueArray& argv);
};

// A worker's fetch on the creator's thread: its response, chunks and end
// go to the worker's thread as they come (a thread that has stopped drops
// them). Self-owned by its receiver: the load's end, or the fetcher's
// going, ends it, and a load that ended without an answer is an abort.
class WorkerFetchRelay : public mojom::FetchClient {
 public:
  WorkerFetchRelay(scoped_refptr<base::SingleThreadTaskRunner> worker_runner,
                   WorkerThread* thread, uint64_t id, GURL url,
                   scoped_refptr<base::RefCountedData<std::atomic<bool>>> cancelled)
      : worker_runner_(std::move(worker_runner)),
        thread_(thread),
        id_(id),
        url_(std::move(url)),
        cancelled_(std::move(cancelled)) {}
  // Its receiver, which it closes (from a task of its own) once the
  // script cancelled the load: the fetcher then drops the load.
  void set_receiver(mojo::SelfOwnedReceiverRef<mojom::FetchClient> receiver) {
    receiver_ = std::move(receiver);
  }
  WorkerFetchRelay(const WorkerFetchRelay&) = delete;
  WorkerFetchRelay& operator=(const WorkerFetchRelay&) = delete;
  ~WorkerFetchRelay() override {
    if (!completed_) {
      OnComplete(net::ERR_ABORTED);
    }
  }

  // mojom::FetchClient:
  void OnRedirect(const std::string& new_url, int32_t, const std::string&,
                  const std::map<std::string, std::string>&) override {
    url_ = GURL(new_url);
  }
  void OnResponse(int32_t status, const std::string&,
                  const std::map<std::string, std::string>& headers, bool, bool) override {
    worker_runner_->PostTask(FROM_HERE, base::BindOnce(&WorkerThread::OnFetchResponse,
                                                       base::Unretained(thread_), id_, status,
                                                       url_, headers));
  }
  void OnData(const std::string& chunk) override {
    if (cancelled_->data.load()) {
      if (!closing_) {
        closing_ = true;
        base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE,
            base::BindOnce(&mojo::SelfOwnedReceiver<mojom::FetchClient>::Close, receiver_));
      }
      return;
    }
    worker_runner_->PostTask(FROM_HERE, base::BindOnce(&WorkerThread::OnFetchData,
                                                       base::Unretained(thread_), id_, chunk));
  }
  void OnComplete(int32_t net_error) override {
    completed_ = true;
    worker_runner_->PostTask(FROM_HERE, base::BindOnce(&WorkerThread::OnFetchComplete,
                                                       base::Unretained(thread_), id_,
                                                       net_error));
  }

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> worker_runner_;
  // Reached only through tasks of its own thread, which end with it.
  WorkerThread* const thread_;
  const uint64_t id_;
  GURL url_;
  const scoped_refptr<base::RefCountedData<std::atomic<bool>>> cancelled_;
  mojo::SelfOwnedReceiverRef<mojom::FetchClient> receiver_;
  bool completed_ = false;
  bool closing_ = false;
};

// Worker threads that their document ended (terminate(), or the last
// connection of a shared one closing), joined by a task of the document's
// own rather than inside the script that ended them: a worker still making
// its engine, on a busy machine, would otherwise hold that script past its
// time budget. Their scripts are stopped first, so each join is short. At
// most kMaxRetiredWorkers wait; past that the oldest is joined at once. The
// document's end joins the rest.
class RetiredWorkers : public base::SupportsUserData::Data {
 public:
  static constexpr size_t kMaxRetiredWorkers = 16;

  // Stops `thread` now, or soon when `frame`'s document is still there.
  static void Retire(RenderFrame* frame, std::unique_ptr<WorkerThread> thread) {
    if (!thread) {
      return;
    }
    thread->RequestTermination();
    if (frame) {
      frame->GetOrCreateDocumentData<RetiredWorkers>(kRetiredWorkersKey).Adopt(std::move(thread));
    }
  }

 private:
  void Adopt(std::unique_ptr<WorkerThread> thread) {
    if (threads_.size() >= kMaxRetiredWorkers) {
      threads_.erase(threads_.begin());
    }
    threads_.push_back(std::move(thread));
    if (!join_posted_) {
      join_posted_ = true;
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&RetiredWorkers::JoinAll, weak_factory_.GetWeakPtr()));
    }
  }
  void JoinAll() {
    join_posted_ = false;
    threads_.clear();
  }

  std::vector<std::unique_ptr<WorkerThread>> threads_;
  bool join_posted_ = false;
  base::WeakPtrFactory<RetiredWorkers> weak_factory_{this};
};

class DedicatedWorkerImpl : public DedicatedWorker, public WorkerHost {
 public:
  explicit DedicatedWorkerImpl(base::RepeatingCallback<void(WorkerEvent)> on_event)
      : on_event_(std::move(on_event)) {}
  ~DedicatedWorkerImpl() override { RetiredWorkers::Retire(frame_.get(), std::move(thread_)); }

  bool Start(RenderFrame* frame, const std::string& url, std::string source,
             WorkerScriptType script_type) {
    frame_ = frame->GetDocumentWeakPtr();
    auto scope = std::make_unique<WorkerScopeImpl>(
        url::Origin::Create(GURL(url)), frame->render_thread()->command_line(),
        WorkerHooks::For(frame), WorkerHooks::For(frame).WillStartWorker(frame));
    thread_ = std::make_unique<WorkerThread>(
        WorkerKind::kDedicated, script_type, std::string(), url, std::move(source),
        std::move(scope),
        frame->render_thread()->isolate()->budget(),
        base::SingleThreadTaskRunner::GetCurrentDefault(), weak_factory_.GetWeakPtr());
    base::Thread::Options options;
    options.stack_size = 8u << 20;
    return thread_->StartWithOptions(std::move(options));
  }

  bool TakesPorts() const override { return true; }
  void PostMessage(mojo::RawMessage message) override {
    if (thread_) {
      thread_->task_runner()->PostTask(
          FROM_HERE, base::BindOnce(&WorkerThread::Deliver, base::Unretained(thread_.get()),
                                    std::move(message), 0));
    }
  }

  // WorkerHost:
  void OnEvent(WorkerEvent event) override { on_event_.Run(std::move(event)); }
  // The worker's requests go out through its document's frame.
  void Fetch(ResourceFetcher::Request request,
             base::OnceCallback<void(ResourceFetcher::Response)> reply) override {
    FetchThrough(frame_.get(), std::move(request), std::move(reply));
  }
  void Stream(ResourceFetcher::Request request,
              mojo::PendingRemote<mojom::FetchClient> client) override {
    StreamThrough(frame_.get(), std::move(request), std::move(client));
  }

 private:
  const base::RepeatingCallback<void(WorkerEvent)> on_event_;
  base::WeakPtr<RenderFrame> frame_;
  std::unique_ptr<WorkerThread> thread_;
  base::WeakPtrFactory<DedicatedWorkerImpl> weak_factory_{this};
};

void WorkerThread::SendUnreported(const script::ScriptError& error) {
  // An exception went through ReportException; a budget's end did not.
  if (error.termination != script::Termination::kNone) {
    Send({true, base::Value(error.message)});
  }
}

void WorkerThread::Send(WorkerEvent event) {
  creator_->PostTask(FROM_HERE, base::BindOnce(&WorkerHost::OnEvent, worker_, std::move(event)));
}

void WorkerThread::Init() {
  // The worker's clock starts with it.
  started_ticks_ = base::TimeTicks::Now();
  started_ = base::Time::Now();
  std::unique_ptr<script::ScriptIsolate> isolate = script::ScriptIsolate::Create(budget_);
  {
    std::lock_guard<std::mutex> hold(isolate_lock_);
    isolate_ = std::move(isolate);
    if (isolate_ && terminating_) {
      isolate_->RequestTermination();
    }
  }
  if (!isolate_) {
    Send({true, base::Value("The worker has no script engine")});
    return;
  }
  isolate_->set_console_sink(base::BindRepeating([](const script::ConsoleMessage& message) {
    VLOG(1) << "worker console: " << message.text;
  }));
  context_ = script::ScriptContext::Create(isolate_.get(), 0, scope_->origin().Serialize());
  if (!context_ || !InstallScope()) {
    Send({true, base::Value("The worker's scope could not be made")});
    return;
  }
  modules_ = std::make_unique<WorkerModules>(
      context_.get(), GURL(url_),
      base::BindRepeating(&WorkerThread::FetchForModules, base::Unretained(this)));
  if (script::ModuleMap* map = context_->modules()) {
    map->set_host(modules_->GetWeakPtr());
  }
  if (script_type_ == WorkerScriptType::kModule) {
    // The script the document fetched is the graph's root; its imports go
    // by the worker's URL.
    loading_graph_ = true;
    modules_->loader().FetchInlineTree(
        source_, 0, GURL(url_),
        base::BindOnce(&WorkerThread::RunModuleGraph, base::Unretained(this)));
    return;
  }
  script::ScriptResult result = context_->Execute(source_, url_);
  if (!result.ok()) {
    SendUnreported(*result.error);
  }
}

void WorkerThread::FetchForModules(ResourceFetcher::Request request,
                                   base::OnceCallback<void(ResourceFetcher::Response)> done) {
  scoped_refptr<base::SingleThreadTaskRunner> here = base::SingleThreadTaskRunner::GetCurrentDefault();
  auto reply = base::BindOnce(
      [](scoped_refptr<base::SingleThreadTaskRunner> here,
         base::OnceCallback<void(ResourceFetcher::Response)> done, ResourceFetcher::Response response) {
        here->PostTask(FROM_HERE, base::BindOnce(std::move(done), std::move(response)));
      },
      here, std::move(done));
  creator_->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<WorkerHost> host, ResourceFetcher::Request request,
             base::OnceCallback<void(ResourceFetcher::Response)> reply) {
            if (!host) {
              ResourceFetcher::Response aborted;
              aborted.net_error = net::ERR_ABORTED;
              std::move(reply).Run(std::move(aborted));
              return;
            }
            host->Fetch(std::move(request), std::move(reply));
          },
          worker_, std::move(request), std::move(reply)));
}

void WorkerThread::RunModuleGraph(std::optional<std::string> root_key) {
  loading_graph_ = false;
  if (!context_ || closed_) {
    held_until_run_.clear();
    return;
  }
  if (!root_key) {
    const std::string error = modules_->TakeLastError();
    Send({true, base::Value(error.empty() ? "The worker's module script could not be loaded."
                                          : error)});
  } else if (script::ModuleMap* map = context_->modules()) {
    if (std::optional<script::ScriptError> error = map->Evaluate(*root_key)) {
      SendUnreported(*error);
    }
  }
  std::vector<base::OnceClosure> held = std::move(held_until_run_);
  held_until_run_.clear();
  for (base::OnceClosure& task : held) {
    std::move(task).Run();
  }
}

void WorkerThread::HoldUntilRun(base::OnceClosure task) {
  // Past the bound the page's messages are dropped, as a port past its
  // queue's would be refused.
  if (held_until_run_.size() < kMaxHeldUntilRun) {
    held_until_run_.push_back(std::move(task));
  }
}

void WorkerThread::Deliver(mojo::RawMessage message, int32_t connection) {
  if (!context_ || closed_) {
    return;
  }
  if (loading_graph_) {
    HoldUntilRun(base::BindOnce(&WorkerThread::Deliver, base::Unretained(this),
                                std::move(message), connection));
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  JS::RootedValue dispatch(cx);
  if (!context_->GetPrivate(kDispatcherKey, &dispatch) || !dispatch.isObject()) {
    return;
  }
  // (data, connection, failed, ports): a message the scope cannot read is
  // its messageerror, of no data.
  JS::RootedValueArray<4> argv(cx);
  if (!ReadMessage(cx, std::move(message), argv[0], argv[3], argv[2])) {
    return;
  }
  argv[1].setInt32(connection);
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  if (std::optional<script::ScriptError> error = context_->Call(dispatch, receiver, argv, &ignored)) {
    SendUnreported(*error);
  }
}

void WorkerThread::Connect(int32_t connection) {
  if (!context_ || closed_) {
    return;
  }
  if (loading_graph_) {
    HoldUntilRun(base::BindOnce(&WorkerThread::Connect, base::Unretained(this), connection));
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  JS::RootedValue connect(cx);
  if (!context_->GetPrivate(kConnectKey, &connect) || !connect.isObject()) {
    return;
  }
  JS::RootedValueArray<1> argv(cx);
  argv[0].setInt32(connection);
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  if (std::optional<script::ScriptError> error = context_->Call(connect, receiver, argv, &ignored)) {
    SendUnreported(*error);
  }
}

bool WorkerThread::StartTimer(script::ScriptArguments& args) {
  std::optional<double> id_arg = args.UnrestrictedDoubleAt(0);
  std::optional<double> ms_arg = id_arg ? args.UnrestrictedDoubleAt(1) : std::nullopt;
  if (!ms_arg) {
    return false;
  }
  const double id = *id_arg;
  const double ms = *ms_arg >= 0 ? std::min(*ms_arg, 2147483647.0) : 0.0;
  // The thread ends its tasks with itself; a task left after the scope
  // went finds no context.
  task_runner()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&WorkerThread::FireTimer, base::Unretained(this), id),
      base::Microseconds(static_cast<int64_t>(ms * 1000)));
  args.args().rval().setUndefined();
  return true;
}

void WorkerThread::FireTimer(double id) {
  if (!context_ || closed_) {
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  JS::RootedValue fire(cx);
  if (!context_->GetPrivate(kTimersKey, &fire) || !fire.isObject()) {
    return;
  }
  JS::RootedValueArray<1> argv(cx);
  argv[0].setNumber(id);
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  if (std::optional<script::ScriptError> error = context_->Call(fire, receiver, argv, &ignored)) {
    SendUnreported(*error);
  }
}

GURL WorkerThread::Resolve(std::string_view text) const {
  GURL url = GURL(url_).Resolve(text);
  return url.is_valid() ? url : scope_->origin().GetURL().Resolve(text);
}

bool WorkerThread::ResolveUrl(script::ScriptArguments& args) {
  std::optional<std::string> text = args.UsvStringAt(0);
  if (!text) {
    return false;
  }
  const GURL url = Resolve(*text);
  args.Return(url.is_valid() ? std::string_view(url.spec()) : std::string_view());
  return true;
}

std::optional<ResourceFetcher::Response> WorkerThread::LoadAndWait(
    ResourceFetcher::Request request, base::TimeDelta timeout) {
  auto load = base::MakeRefCounted<ImportedScriptLoad>();
  {
    std::lock_guard<std::mutex> hold(isolate_lock_);
    if (terminating_) {
      return std::nullopt;
    }
    import_load_ = load;
  }
  // The host may be gone by the time the task runs: the load ends at once.
  creator_->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<WorkerHost> host, ResourceFetcher::Request request,
             scoped_refptr<ImportedScriptLoad> load) {
            if (!host) {
              ResourceFetcher::Response aborted;
              aborted.net_error = net::ERR_ABORTED;
              load->Finish(std::move(aborted));
              return;
            }
            host->Fetch(std::move(request), base::BindOnce(&ImportedScriptLoad::Finish, load));
          },
          worker_, std::move(request), load));
  std::optional<ResourceFetcher::Response> response = load->Wait(timeout);
  std::lock_guard<std::mutex> hold(isolate_lock_);
  import_load_ = nullptr;
  return terminating_ ? std::nullopt : std::move(response);
}

bool WorkerThread::ImportScripts(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  constexpr char kPrefix[] = "Failed to execute 'importScripts' on 'WorkerGlobalScope': ";
  // 1. A module worker's script imports as modules do.
  if (script_type_ == WorkerScriptType::kModule) {
    return args.ThrowTypeError(std::string(kPrefix) +
                               "Module scripts don't support importScripts().");
  }
  if (!args.args().get(0).isObject()) {
    return args.ThrowTypeError(std::string(kPrefix) + "the URLs could not be read.");
  }
  JS::RootedObject list(cx, &args.args().get(0).toObject());
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, list, &length)) {
    return false;
  }
  // 2. Every URL converted and resolved before any is loaded.
  std::vector<GURL> urls;
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    std::optional<std::string> text;
    if (!JS_GetElement(cx, list, i, &item) || !(text = script::idl::ToUsvString(cx, item))) {
      return false;
    }
    GURL url = Resolve(*text);
    if (!url.is_valid()) {
      return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kSyntaxError,
                                            std::string(kPrefix) + "The URL '" + *text +
                                                "' is invalid.");
    }
    urls.push_back(std::move(url));
  }
  // 3. Each loaded through the worker's network as a script of its
  // document's, and run before the next is asked for.
  for (const GURL& url : urls) {
    const std::string failed =
        std::string(kPrefix) + "The script at '" + url.spec() + "' failed to load.";
    // A data: script is answered by the document's fetcher as its other
    // loads are, and must name a JavaScript type as a fetched one must.
    if (!url.SchemeIsHTTPOrHTTPS() && !url.SchemeIs(url::kDataScheme)) {
      return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNetworkError,
                                            failed);
    }
    ResourceFetcher::Request request;
    request.url = url;
    request.type = ResourceType::kScript;
    request.initiator_type = "script";
    // The worker's load, not the document's.
    request.timing_entry = ResourceFetcher::Request::TimingEntry::kNone;
    // The run cannot outlast its budget: nor does the wait.
    std::optional<ResourceFetcher::Response> response = LoadAndWait(
        std::move(request),
        base::Milliseconds(static_cast<int64_t>(budget_.run_time_limit.count())));
    if (!response || !response->ok() || !IsJavaScriptMimeType(response->mime_type)) {
      return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNetworkError,
                                            failed);
    }
    if (!context_->RunNestedScript(response->body, response->url.spec())) {
      return false;
    }
  }
  args.args().rval().setUndefined();
  return true;
}

bool WorkerThread::StartFetch(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  // The worker's script hands strings; anything else is refused unread.
  for (size_t index : {0, 1, 3}) {
    if (!args.args().get(index).isString()) {
      return args.ThrowTypeError("Failed to execute 'fetch': the request could not be read.");
    }
  }
  std::optional<std::string> url_text = args.UsvStringAt(0);
  std::optional<std::string> method_text = url_text ? args.DomStringAt(1) : std::nullopt;
  std::optional<std::string> body = method_text ? args.UsvStringAt(3) : std::nullopt;
  std::optional<std::string> redirect = body ? args.OptionalDomStringAt(5, "follow") : std::nullopt;
  if (!redirect) {
    return false;
  }
  std::optional<mojom::FetchRedirectMode> redirect_mode =
      ResourceFetcher::RedirectModeNamed(*redirect);
  if (!redirect_mode) {
    return args.ThrowTypeError("Failed to execute 'fetch': unknown redirect mode.");
  }
  if (!args.args().get(2).isObject() ||
      !args.args().get(4).isObject() || !JS::IsCallable(&args.args().get(4).toObject())) {
    return args.ThrowTypeError("Failed to execute 'fetch': the request could not be read.");
  }
  const GURL url = Resolve(*url_text);
  const std::string method = base::ToUpperASCII(*method_text);
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return args.ThrowTypeError("Failed to fetch: only http and https URLs are fetched.");
  }
  static constexpr const char* kMethods[] = {"GET", "HEAD", "POST", "PUT",
                                             "DELETE", "PATCH", "OPTIONS"};
  if (std::find(std::begin(kMethods), std::end(kMethods), method) == std::end(kMethods)) {
    return args.ThrowTypeError("Failed to execute 'fetch': '" + *method_text +
                               "' is not a method a worker may use.");
  }
  if ((method == "GET" || method == "HEAD") && !body->empty()) {
    return args.ThrowTypeError("Failed to execute 'fetch': a GET or HEAD request has no body.");
  }
  if (body->size() > ResourceFetcher::kMaxBodySize) {
    return args.ThrowTypeError("Failed to execute 'fetch': the body is too large.");
  }
  if (fetches_in_flight_ >= kMaxFetchesInFlight) {
    return args.ThrowTypeError("Failed to execute 'fetch': too many requests of the worker are "
                               "under way.");
  }
  const bool cross_origin = !scope_->origin().IsSameOriginWith(url::Origin::Create(url));
  // Without a preflight, a request to another origin goes out only as a
  // simple one.
  bool simple = method == "GET" || method == "HEAD" || method == "POST";
  ResourceFetcher::Request request;
  request.url = url;
  request.type = ResourceType::kXhr;
  request.method = method;
  request.body = std::move(*body);
  request.initiator_type = "fetch";
  request.timing_entry = ResourceFetcher::Request::TimingEntry::kNone;
  request.redirect_mode = *redirect_mode;
  JS::RootedObject headers(cx, &args.args().get(2).toObject());
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, headers, &length)) {
    return false;
  }
  if (length / 2 > kMaxFetchHeaders) {
    return args.ThrowTypeError("Failed to execute 'fetch': too many headers.");
  }
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    std::optional<std::string> name, value;
    if (!JS_GetElement(cx, headers, i, &item) || !(name = script::idl::ToDomString(cx, item)) ||
        !JS_GetElement(cx, headers, i + 1, &item) ||
        !(value = script::idl::ToDomString(cx, item))) {
      return false;
    }
    const std::string lower = base::ToLowerASCII(*name);
    if (!IsHeaderToken(*name) || !base::IsStringASCII(*value) ||
        value->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
      return args.ThrowTypeError("Failed to execute 'fetch': '" + *name +
                                 "' is not a valid header.");
    }
    if (IsForbiddenHeader(lower)) {
      continue;  // dropped, as the Fetch standard has it
    }
    simple = simple && IsSafelistedHeader(lower);
    request.headers[*name] = std::string(base::TrimWhitespaceASCII(*value, base::TRIM_ALL));
  }
  if (cross_origin && !simple) {
    return args.ThrowTypeError("Failed to fetch: a request of a worker to another origin "
                               "goes out only without custom headers and as GET, HEAD or POST.");
  }
  const uint64_t id = next_fetch_id_++;
  if (!context_->SetPrivate(kFetchCallbackPrefix + std::to_string(id), args.args()[4])) {
    return false;
  }
  ++fetches_in_flight_;
  auto cancelled = base::MakeRefCounted<base::RefCountedData<std::atomic<bool>>>(std::in_place, false);
  fetches_[id] = FetchUnderWay{cross_origin, cancelled};
  // The relay is made on the creator's thread, where the load runs; its
  // host gone, the relay's pipe closes and the fetch ends as aborted.
  mojo::PendingRemote<mojom::FetchClient> client;
  mojo::PendingReceiver<mojom::FetchClient> receiver = client.InitWithNewPipeAndPassReceiver();
  const GURL request_url = request.url;
  creator_->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<WorkerHost> host, ResourceFetcher::Request request,
             mojo::PendingRemote<mojom::FetchClient> client,
             mojo::PendingReceiver<mojom::FetchClient> receiver,
             scoped_refptr<base::SingleThreadTaskRunner> worker_runner, WorkerThread* thread,
             uint64_t id, GURL url,
             scoped_refptr<base::RefCountedData<std::atomic<bool>>> cancelled) {
            auto relay = std::make_unique<WorkerFetchRelay>(std::move(worker_runner), thread, id,
                                                            std::move(url), std::move(cancelled));
            WorkerFetchRelay* raw = relay.get();
            raw->set_receiver(mojo::MakeSelfOwnedReceiver(std::move(relay), std::move(receiver)));
            if (host) {
              host->Stream(std::move(request), std::move(client));
            }
          },
          worker_, std::move(request), std::move(client), std::move(receiver), task_runner(),
          base::Unretained(this), id, request_url, std::move(cancelled)));
  args.Return(static_cast<double>(id));
  return true;
}

bool WorkerThread::CancelFetch(script::ScriptArguments& args) {
  std::optional<double> id = args.UnrestrictedDoubleAt(0);
  if (!id) {
    return false;
  }
  auto fetch = *id >= 0 ? fetches_.find(static_cast<uint64_t>(*id)) : fetches_.end();
  if (fetch != fetches_.end()) {
    fetch->second.cancelled->data.store(true);
    EndFetch(fetch->first);
  }
  args.args().rval().setUndefined();
  return true;
}

void WorkerThread::EndFetch(uint64_t id) {
  if (fetches_.erase(id)) {
    --fetches_in_flight_;
  }
  if (context_) {
    script::ContextScope scope(context_.get());
    JS::RootedValue none(context_->cx(), JS::UndefinedValue());
    context_->SetPrivate(kFetchCallbackPrefix + std::to_string(id), none);
  }
}

bool WorkerThread::CallFetchCallback(uint64_t id, const JS::HandleValueArray& argv) {
  JSContext* cx = context_->cx();
  JS::RootedValue callback(cx);
  if (!context_->GetPrivate(kFetchCallbackPrefix + std::to_string(id), &callback) ||
      !callback.isObject()) {
    return false;
  }
  JS::RootedValue none(cx, JS::UndefinedValue());
  JS::RootedValue ignored(cx);
  // An entry into the worker's script: its reactions run as it ends.
  if (std::optional<script::ScriptError> failed = context_->Call(callback, none, argv, &ignored)) {
    SendUnreported(*failed);
  }
  return true;
}

void WorkerThread::OnFetchResponse(uint64_t id, int32_t status, GURL url,
                                   std::map<std::string, std::string> headers) {
  auto fetch = fetches_.find(id);
  if (!context_ || closed_ || fetch == fetches_.end()) {
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  // Another origin's answer is the worker's only where that origin allows
  // the worker's (CORS, without credentials).
  if (fetch->second.cross_origin) {
    auto allowed = headers.end();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
      if (base::EqualsCaseInsensitiveASCII(it->first, "access-control-allow-origin")) {
        allowed = it;
      }
    }
    if (allowed == headers.end() ||
        (allowed->second != "*" && allowed->second != scope_->origin().Serialize())) {
      JS::RootedValueArray<2> argv(cx);
      JSString* kind = script::NewString(cx, "complete");
      JSString* error = kind ? script::NewString(cx, "Failed to fetch: the other origin does "
                                                     "not allow this one to read its answer.")
                             : nullptr;
      if (!error) {
        JS_ClearPendingException(cx);
        EndFetch(id);
        return;
      }
      argv[0].setString(kind);
      argv[1].setString(error);
      fetch->second.cancelled->data.store(true);
      CallFetchCallback(id, argv);
      EndFetch(id);
      return;
    }
  }
  // ('response', status, url, [name, value, ...]) with lower-case names.
  JS::RootedObject header_list(cx, JS::NewArrayObject(cx, 0));
  JSString* kind = header_list ? script::NewString(cx, "response") : nullptr;
  JSString* final_url = kind ? script::NewString(cx, url.spec()) : nullptr;
  if (!final_url) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValueArray<4> argv(cx);
  argv[0].setString(kind);
  argv[1].setInt32(status);
  argv[2].setString(final_url);
  uint32_t index = 0;
  JS::RootedValue field(cx);
  for (const auto& [name, value] : headers) {
    JSString* name_string = script::NewString(cx, base::ToLowerASCII(name));
    JSString* value_string =
        name_string ? JS_NewStringCopyN(cx, value.data(), value.size()) : nullptr;
    if (!value_string) {
      JS_ClearPendingException(cx);
      return;
    }
    field.setString(name_string);
    JS::RootedValue value_field(cx, JS::StringValue(value_string));
    if (!JS_DefineElement(cx, header_list, index++, field, JSPROP_ENUMERATE) ||
        !JS_DefineElement(cx, header_list, index++, value_field, JSPROP_ENUMERATE)) {
      JS_ClearPendingException(cx);
      return;
    }
  }
  argv[3].setObject(*header_list);
  CallFetchCallback(id, argv);
}

void WorkerThread::OnFetchData(uint64_t id, std::string chunk) {
  if (!context_ || closed_ || !fetches_.count(id)) {
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  // ('data', bytes): a byte string of the chunk.
  JSString* kind = script::NewString(cx, "data");
  JSString* bytes = kind ? JS_NewStringCopyN(cx, chunk.data(), chunk.size()) : nullptr;
  if (!bytes) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValueArray<2> argv(cx);
  argv[0].setString(kind);
  argv[1].setString(bytes);
  CallFetchCallback(id, argv);
}

void WorkerThread::OnFetchComplete(uint64_t id, int32_t net_error) {
  if (!fetches_.count(id)) {
    return;
  }
  if (!context_ || closed_) {
    EndFetch(id);
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  // ('complete', null or the error's text).
  JS::RootedValueArray<2> argv(cx);
  JSString* kind = script::NewString(cx, "complete");
  JSString* error = kind && net_error != 0
                        ? script::NewString(cx, "Failed to fetch: " +
                                                    net::ErrorToShortString(net_error))
                        : nullptr;
  if (!kind || (net_error != 0 && !error)) {
    JS_ClearPendingException(cx);
    EndFetch(id);
    return;
  }
  argv[0].setString(kind);
  if (error) {
    argv[1].setString(error);
  } else {
    argv[1].setNull();
  }
  CallFetchCallback(id, argv);
  EndFetch(id);
}

bool WorkerThread::InstallScope() {
  JSContext* cx = context_->cx();
  script::ScriptContext* context = context_.get();
  script::ContextScope scope(context);
  // A worker's global is no window: libraries tell where they run by
  // `typeof window`, and one that finds it reaches for a document.
  JS::RootedObject worker_global(cx, context->global());
  bool still_there = false;
  if (!JS_DeleteProperty(cx, worker_global, "window") ||
      !JS_HasProperty(cx, worker_global, "window", &still_there) || still_there) {
    return false;
  }
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives) {
    return false;
  }
  WorkerScopeImpl* worker = scope_.get();
  const auto define = [&](const char* name, unsigned nargs, script::NativeFunction function) {
    return context->DefineFunction(natives, name, nargs, std::move(function));
  };
  const auto string = [&](const char* name, const std::string& text) {
    JS::RootedValue value(cx);
    return script::FromBaseValue(cx, base::Value(text), &value) &&
           JS_DefineProperty(cx, natives, name, value, 0);
  };
  // What the navigator tells, each through the embedder's worker hooks.
  const auto navigator_number = [&](const char* name, double (*read)(WorkerScopeImpl*)) {
    return define(name, 0,
                  base::BindRepeating(
                      [](WorkerScopeImpl* worker, double (*read)(WorkerScopeImpl*),
                         script::ScriptArguments& args) {
                        args.Return(read(worker));
                        return true;
                      },
                      worker, read));
  };
  const char* const scope_interface = kind_ == WorkerKind::kService  ? "ServiceWorkerGlobalScope"
                                      : kind_ == WorkerKind::kShared ? "SharedWorkerGlobalScope"
                                                                     : "DedicatedWorkerGlobalScope";
  // natives.post(message, transfer): a dedicated worker's to its Worker, a
  // service worker's to every connected document (connection 0), converted
  // as the window's are; a shared one's natives.postHeldToPort(connection,
  // message) sends what a connection's port serialised to its document.
  const auto post = [](WorkerThread* thread, const char* interface,
                       script::ScriptArguments& args) {
    const std::string prefix =
        std::string("Failed to execute 'postMessage' on '") + interface + "': ";
    JS::RootedValue transfer(args.cx());
    if (!PostMessageTransferList(args.cx(), args.args().get(1), prefix + "parameter 2",
                                 &transfer)) {
      return false;
    }
    // Only a dedicated worker's Worker takes ports.
    std::optional<mojo::RawMessage> data = SerializeMessage(
        args.cx(), args.args().get(0), transfer, interface,
        thread->kind_ == WorkerKind::kDedicated ? PortTransfer::kMove : PortTransfer::kRefuse);
    if (!data) {
      return false;
    }
    WorkerEvent event{false, base::Value(std::move(data->bytes))};
    event.ports = std::move(data->handles);
    thread->Send(std::move(event));
    return true;
  };
  const auto post_held = [](WorkerThread* thread, script::ScriptArguments& args) {
    std::optional<int32_t> connection =
        args.IntegerAt<int32_t>(0, script::idl::IntegerConversion::kWrap, "postHeldToPort");
    if (!connection) {
      return false;
    }
    std::optional<mojo::RawMessage> message = TakeHeldMessage(args.args().get(1));
    if (!message || !message->handles.empty()) {
      return args.ThrowTypeError("postHeldToPort(connection, message)");
    }
    thread->Send({false, base::Value(std::move(message->bytes)), *connection});
    args.args().rval().setUndefined();
    return true;
  };
  const bool ok =
      define("post", 2, base::BindRepeating(post, base::Unretained(this), scope_interface)) &&
      define("postHeldToPort", 2, base::BindRepeating(post_held, base::Unretained(this))) &&
      DefineMessagePortNatives(context, natives) &&
      define("close", 0,
             base::BindRepeating(
                 [](bool* closed, script::ScriptArguments& args) {
                   *closed = true;
                   return true;
                 },
                 base::Unretained(&closed_))) &&
      define("userAgent", 0,
             base::BindRepeating(
                 [](WorkerScopeImpl* worker, script::ScriptArguments& args) {
                   args.Return(worker->hooks().WorkerUserAgent(worker, PlatformUserAgent()));
                   return true;
                 },
                 worker)) &&
      define("languages", 0,
             base::BindRepeating(
                 [](WorkerScopeImpl* worker, script::ScriptArguments& args) {
                   base::Value::List list;
                   for (const std::string& language : worker->hooks().WorkerLanguages(
                            worker, AcceptLanguages(worker->command_line()))) {
                     list.Append(language);
                   }
                   return args.ReturnValue(base::Value(std::move(list)));
                 },
                 worker)) &&
      navigator_number("hardwareConcurrency",
                       [](WorkerScopeImpl* worker) {
                         return static_cast<double>(worker->hooks().WorkerHardwareConcurrency(
                             worker, base::SysInfo::NumberOfProcessors()));
                       }) &&
      navigator_number("deviceMemory",
                       [](WorkerScopeImpl* worker) {
                         return worker->hooks().WorkerDeviceMemory(worker,
                                                                   ApproximatedDeviceMemory());
                       }) &&
      define("fetch", 5, base::BindRepeating(&WorkerThread::StartFetch, base::Unretained(this))) &&
      define("cancelFetch", 1,
             base::BindRepeating(&WorkerThread::CancelFetch, base::Unretained(this))) &&
      define("importScripts", 1,
             base::BindRepeating(&WorkerThread::ImportScripts, base::Unretained(this))) &&
      // The window's own crypto and microtask queue, of this global.
      define("crypto", 0, base::BindRepeating([](script::ScriptArguments& args) {
               return ReturnCryptoOfGlobal(args.cx(), args.args());
             })) &&
      define("queueMicrotask", 1, base::BindRepeating([](script::ScriptArguments& args) {
               if (!args.args().get(0).isObject()) {
                 return args.ThrowTypeError("queueMicrotask: not a function");
               }
               JS::RootedObject callback(args.cx(), &args.args().get(0).toObject());
               args.args().rval().setUndefined();
               return args.context()->QueueMicrotask(callback);
             })) &&
      DefineTextDecoderNatives(context, natives) &&
      define("resolve", 1, base::BindRepeating(&WorkerThread::ResolveUrl, base::Unretained(this))) &&
      define("startTimer", 2,
             base::BindRepeating(&WorkerThread::StartTimer, base::Unretained(this))) &&
      define("keepTimers", 1, base::BindRepeating([](script::ScriptArguments& args) {
               return args.size() > 0 && args.context()->SetPrivate(kTimersKey, args.args()[0]);
             })) &&
      define("keep", 1, base::BindRepeating([](script::ScriptArguments& args) {
               return args.size() > 0 &&
                      args.context()->SetPrivate(kDispatcherKey, args.args()[0]);
             })) &&
      define("keepConnect", 1, base::BindRepeating([](script::ScriptArguments& args) {
               return args.size() > 0 && args.context()->SetPrivate(kConnectKey, args.args()[0]);
             })) &&
      // natives.setExceptionReporter(fn): "report the exception" calls
      // fn(error, message, filename, lineno, colno), true when the scope
      // handled it.
      define("setExceptionReporter", 1, base::BindRepeating([](script::ScriptArguments& args) {
               return args.size() > 0 &&
                      args.context()->SetPrivate(kReporterKey, args.args()[0]);
             })) &&
      // natives.reportException(error): a listener's or a handler's
      // exception, reported as an uncaught one is.
      define("reportException", 1, base::BindRepeating([](script::ScriptArguments& args) {
               JS_SetPendingException(args.cx(), args.args().get(0));
               args.context()->TakeError();
               args.args().rval().setUndefined();
               return true;
             })) &&
      script::DefineScriptImplementationNatives(context, natives) &&
      DefineLocationParts(cx, natives, GURL(url_), scope_->origin()) &&
      string("origin", scope_->origin().Serialize()) &&
      JS_DefineProperty(cx, natives, "isSecureContext",
                        IsSecureOrigin(scope_->origin()) ? JS::TrueHandleValue
                                                         : JS::FalseHandleValue,
                        0) &&
      // A service worker's name is its registration's scope.
      string("workerName", name_) &&
      string("kind", kind_ == WorkerKind::kShared    ? "shared"
                     : kind_ == WorkerKind::kService ? "service"
                                                     : "dedicated");
  if (!ok) {
    return false;
  }
  context->set_exception_reporter(
      base::BindRepeating(&WorkerThread::ReportException, base::Unretained(this)));
  // The structured clone becomes the scope script's (natives.structuredClone)
  // and the generated glue takes its place; base64.js runs with the scope
  // script, in its scope (one prelude for both), so btoa and atob are the
  // script's to call behind the glue. The script finds the interfaces'
  // prototypes as made. The embedder's additions come last, to the
  // navigator the scope has then.
  JS::RootedObject global(cx, context->global());
  JS::RootedValue clone(cx);
  if (!InstallStructuredClone(context) || !InstallJsonParse(context) ||
      !JS_GetProperty(cx, global, "structuredClone", &clone) ||
      !JS_DefineProperty(cx, natives, "structuredClone", clone, 0) ||
      !JS_DeleteProperty(cx, global, "structuredClone") ||
      !InstallWorkerInterfaces(context, kind_)) {
    return false;
  }
  // The window's TextEncoder and TextDecoder, run as the window runs them.
  if (!RunPlatformScript(context, platform_scripts::kTextEncodingScript, "text_encoding",
                         natives)) {
    return false;
  }
  std::string scripts(platform_scripts::kBase64Script);
  scripts += '\n';
  scripts += platform_scripts::kStreamsScript;
  scripts += '\n';
  scripts += platform_scripts::kFetchScript;
  scripts += '\n';
  scripts += platform_scripts::kWorkerScopeScript;
  scripts += '\n';
  scripts += platform_scripts::kMessagePortScript;
  if (!RunPlatformScript(context, scripts, "worker", natives) || !AddAbort(context, natives) ||
      !InstallWorkerPerformance(context, started_ticks_, started_)) {
    return false;
  }
  // The window's Blob and File (and a worker's FileReaderSync), which
  // cross to other globals as the window's do, and its FormData.
  JS::RootedObject blob_natives(cx, JS_NewPlainObject(cx));
  if (!blob_natives || !script::DefineScriptImplementationNatives(context, blob_natives) ||
      !DefineBlobSerializationNative(context, blob_natives) ||
      !RunPlatformScript(context, platform_scripts::kBlobScript, "blob", blob_natives) ||
      !RunPlatformScript(context, platform_scripts::kFormDataScript, "form_data", blob_natives)) {
    return false;
  }
  worker->hooks().DidCreateWorkerScriptContext(worker, context);
  return true;
}

bool WorkerThread::ReportException(JS::HandleValue exception, const script::ScriptError& error) {
  JSContext* cx = context_->cx();
  JS::RootedValue reporter(cx);
  bool handled = false;
  if (context_->GetPrivate(kReporterKey, &reporter) && reporter.isObject()) {
    JS::RootedValueArray<5> argv(cx);
    argv[0].set(exception);
    JS::RootedValue ignored(cx);
    if (script::FromBaseValue(cx, base::Value(error.description.empty() ? error.message
                                                                         : error.description),
                              argv[1]) &&
        script::FromBaseValue(cx, base::Value(error.source), argv[2])) {
      argv[3].setInt32(error.line);
      argv[4].setInt32(error.column);
      JS::RootedValue result(cx);
      JS::RootedValue receiver(cx, JS::UndefinedValue());
      // The scope's error listeners run within this report: one that
      // throws is reported to the console alone.
      if (JS::Call(cx, receiver, reporter, argv, &result)) {
        handled = result.isBoolean() && result.toBoolean();
      } else {
        JS_ClearPendingException(cx);
      }
    } else {
      JS_ClearPendingException(cx);
    }
  }
  if (!handled) {
    // Not handled in the worker: its Worker hears it.
    WorkerEvent event{true, base::Value(error.description.empty() ? error.message
                                                                   : error.description)};
    event.filename = error.source;
    event.lineno = error.line;
    event.colno = error.column;
    Send(std::move(event));
  }
  return handled;
}

class SharedWorkerImpl;

// The renderer's running shared workers, by origin, script URL and name,
// and service workers, by origin and scope; kept on the render thread.
class SharedWorkers : public base::SupportsUserData::Data {
 public:
  static SharedWorkers& Of(RenderThread* thread) {
    if (auto* workers = static_cast<SharedWorkers*>(thread->GetUserData(kSharedWorkersKey))) {
      return *workers;
    }
    auto made = std::make_unique<SharedWorkers>();
    SharedWorkers* raw = made.get();
    thread->SetUserData(kSharedWorkersKey, std::move(made));
    return *raw;
  }

  std::map<std::string, std::unique_ptr<SharedWorkerImpl>> workers;
};

// One running shared (or service) worker and its connected documents, on
// the render thread. Its registry owns it; it ends when its last
// connection goes.
class SharedWorkerImpl : public WorkerHost {
 public:
  SharedWorkerImpl(SharedWorkers* registry, std::string key, WorkerKind kind)
      : registry_(registry), key_(std::move(key)), kind_(kind) {}
  // Its script is stopped first: the join waits for no budget.
  ~SharedWorkerImpl() override { RetiredWorkers::Retire(nullptr, std::move(thread_)); }

  bool Start(RenderFrame* frame, const std::string& url, const std::string& name,
             std::string source) {
    // The browser binds the worker's settings as it starts.
    mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> settings;
    auto settings_receiver = settings.InitWithNewPipeAndPassReceiver();
    frame->GetBrowserInterface(connector_.BindNewPipeAndPassReceiver());
    connector_->Connect(url, name, std::move(settings_receiver));
    WorkerHooks& hooks = WorkerHooks::For(frame);
    auto scope = std::make_unique<WorkerScopeImpl>(
        url::Origin::Create(GURL(url)), frame->render_thread()->command_line(), hooks,
        hooks.WillStartSharedWorker(frame, std::move(settings)));
    thread_ = std::make_unique<WorkerThread>(
        kind_, WorkerScriptType::kClassic, name, url, std::move(source), std::move(scope),
        frame->render_thread()->isolate()->budget(),
        base::SingleThreadTaskRunner::GetCurrentDefault(), weak_factory_.GetWeakPtr());
    base::Thread::Options options;
    options.stack_size = 8u << 20;
    return thread_->StartWithOptions(std::move(options));
  }

  int32_t AddConnection(RenderFrame* frame, base::RepeatingCallback<void(WorkerEvent)> on_event) {
    const int32_t id = next_connection_++;
    connections_[id] = Connection{frame->GetDocumentWeakPtr(), std::move(on_event)};
    thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&WorkerThread::Connect, base::Unretained(thread_.get()), id));
    return id;
  }

  void PostMessage(int32_t connection, mojo::RawMessage message) {
    thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&WorkerThread::Deliver, base::Unretained(thread_.get()),
                                  std::move(message), connection));
  }

  // The last connection's going destroys the worker: nothing may follow.
  void Disconnect(int32_t connection) {
    connections_.erase(connection);
    if (connections_.empty()) {
      const std::string key = key_;  // the worker, and its key, go now
      registry_->workers.erase(key);
    }
  }

  base::WeakPtr<SharedWorkerImpl> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // WorkerHost: a port's message to its document; an error, and a
  // service worker's message, to every one.
  void OnEvent(WorkerEvent event) override {
    std::vector<base::RepeatingCallback<void(WorkerEvent)>> targets;
    for (const auto& [id, connection] : connections_) {
      if (event.error || event.connection == 0 || id == event.connection) {
        targets.push_back(connection.on_event);
      }
    }
    // A document's listener may end its connection, and the worker with it.
    base::WeakPtr<SharedWorkerImpl> alive = weak_factory_.GetWeakPtr();
    for (const auto& target : targets) {
      target.Run(WorkerEvent{event.error, event.data.Clone(), event.connection, event.filename,
                             event.lineno, event.colno});
      if (!alive) {
        return;
      }
    }
  }
  // Through the frame of the first connected document still there.
  void Fetch(ResourceFetcher::Request request,
             base::OnceCallback<void(ResourceFetcher::Response)> reply) override {
    FetchThrough(FirstFrame(), std::move(request), std::move(reply));
  }
  void Stream(ResourceFetcher::Request request,
              mojo::PendingRemote<mojom::FetchClient> client) override {
    StreamThrough(FirstFrame(), std::move(request), std::move(client));
  }

 private:
  struct Connection {
    base::WeakPtr<RenderFrame> frame;
    base::RepeatingCallback<void(WorkerEvent)> on_event;
  };

  RenderFrame* FirstFrame() const {
    for (const auto& [id, connection] : connections_) {
      if (RenderFrame* frame = connection.frame.get()) {
        return frame;
      }
    }
    return nullptr;
  }

  SharedWorkers* const registry_;
  const std::string key_;
  const WorkerKind kind_;
  mojo::Remote<tarnel::mojom::SharedWorkerConnector> connector_;
  std::map<int32_t, Connection> connections_;
  int32_t next_connection_ = 1;
  std::unique_ptr<WorkerThread> thread_;
  base::WeakPtrFactory<SharedWorkerImpl> weak_factory_{this};
};

// A document's connection to a shared worker.
class SharedWorkerConnectionImpl : public WorkerConnection {
 public:
  SharedWorkerConnectionImpl(base::WeakPtr<SharedWorkerImpl> worker, int32_t id)
      : worker_(std::move(worker)), id_(id) {}
  ~SharedWorkerConnectionImpl() override {
    if (SharedWorkerImpl* worker = worker_.get()) {
      worker->Disconnect(id_);
    }
  }

  void PostMessage(mojo::RawMessage message) override {
    if (SharedWorkerImpl* worker = worker_.get()) {
      worker->PostMessage(id_, std::move(message));
    }
  }

 private:
  const base::WeakPtr<SharedWorkerImpl> worker_;
  const int32_t id_;
};

}  // namespace

namespace {

std::unique_ptr<WorkerConnection> Connect(RenderFrame* frame, WorkerKind kind,
                                          const std::string& key, const std::string& url,
                                          const std::string& name, std::string source,
                                          base::RepeatingCallback<void(WorkerEvent)> on_event) {
  SharedWorkers& registry = SharedWorkers::Of(frame->render_thread());
  std::unique_ptr<SharedWorkerImpl>& worker = registry.workers[key];
  if (!worker) {
    worker = std::make_unique<SharedWorkerImpl>(&registry, key, kind);
    if (!worker->Start(frame, url, name, std::move(source))) {
      registry.workers.erase(key);
      return nullptr;
    }
  }
  const int32_t id = worker->AddConnection(frame, std::move(on_event));
  return std::make_unique<SharedWorkerConnectionImpl>(worker->GetWeakPtr(), id);
}

}  // namespace

std::unique_ptr<WorkerConnection> ConnectSharedWorker(
    RenderFrame* frame, const std::string& url, const std::string& name, std::string source,
    base::RepeatingCallback<void(WorkerEvent)> on_event) {
  return Connect(frame, WorkerKind::kShared,
                 "shared\n" + frame->security_origin().Serialize() + "\n" + url + "\n" + name,
                 url, name, std::move(source), std::move(on_event));
}

std::unique_ptr<WorkerConnection> ConnectServiceWorker(
    RenderFrame* frame, const std::string& url, const std::string& scope, std::string source,
    base::RepeatingCallback<void(WorkerEvent)> on_event) {
  return Connect(frame, WorkerKind::kService,
                 "service\n" + frame->security_origin().Serialize() + "\n" + scope, url, scope,
                 std::move(source), std::move(on_event));
}

std::unique_ptr<DedicatedWorker> StartDedicatedWorker(
    RenderFrame* frame, const std::string& url, std::string source, WorkerScriptType script_type,
    base::RepeatingCallback<void(WorkerEvent)> on_event) {
  auto worker = std::make_unique<DedicatedWorkerImpl>(std::move(on_event));
  if (!worker->Start(frame, url, std::move(source), script_type)) {
    return nullptr;
  }
  return worker;
}

}  // namespace content
