/*
 * Carries a document's loads to the browser and brings the answers back to a streaming client or a
 * whole-body callback. Send tells the probes and checks the policy, then answers a data: URL
 * locally, asks the embedder's throttles, or goes straight to the browser. While throttles decide,
 * a ThrottleCheck in checks_ owns the load; OnThrottlesDone then moves it to loads_ and either
 * ends it or fetches it. The answer enters through the mojom::FetchClient methods, passes through
 * a queue that throttles can hold, and closes with End. End leads to OnLoadEnded, which finds the
 * load in loads_, so a load has to be there before it is ended. That step also lowers the awaited
 * count, which releases the idle callbacks at zero.
 */
#include "renderer/frame/resource_fetcher.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/time/time.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/common/url_loader_throttle.h"
#include "content/public/renderer/content_renderer_client.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "net/base/data_url.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/url_request/redirect_info.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "content/common/url_loader_throttle_steps.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/url_constants.h"

namespace content {

// One load between the page and the browser: it relays the browser's
// answer to the page's client, or gathers the whole body for a callback.
// With throttles, each redirect and the response head pass their steps
// first; what the browser sends meanwhile waits here, in order.
class ResourceFetcher::PendingLoad : public mojom::FetchClient {
 public:
  // Everything after request_ reads the member, since the argument has been moved from; this
  // relies on request_ being declared before current_url_. The list of URLs starts with the
  // request's own, so its size is one more than the number of redirects.
  PendingLoad(ResourceFetcher* fetcher, Request request, Awaited awaited)
      : fetcher_(fetcher),
        request_(std::move(request)),
        awaited_(awaited),
        request_id_(probe::NextRequestId()),
        start_(base::TimeTicks::Now()),
        current_url_(request_.url) {
    response_.url_list.push_back(request_.url);
  }
  PendingLoad(const PendingLoad&) = delete;
  PendingLoad& operator=(const PendingLoad&) = delete;
  // Does not go through End: a load dropped before it ended tells its client of the abort and
  // calls neither the probes nor the fetcher, which may be in its own destructor.
  ~PendingLoad() override {
    if (!ended_ && forward_) {
      forward_->OnComplete(net::ERR_ABORTED);
    }
  }

  void SetForward(mojo::PendingRemote<mojom::FetchClient> client) {
    // The handler can only be set on a bound remote. Unretained holds because forward_ is a member
    // and its handler goes with it.
    forward_.Bind(std::move(client));
    // The page dropped its side: the load is cancelled.
    forward_.set_disconnect_handler(
        base::BindOnce(&PendingLoad::End, base::Unretained(this), net::ERR_ABORTED));
  }
  void SetDone(base::OnceCallback<void(Response)> done) { done_ = std::move(done); }
  // The throttles that passed the start step see the rest of the load; a
  // throttle that ends it later ends it here.
  void SetThrottleSteps(std::unique_ptr<URLLoaderThrottleSteps> steps) {
    steps_ = std::move(steps);
    steps_->set_cancel_handler(base::BindOnce(&PendingLoad::End, base::Unretained(this)));
  }

  const Request& request() const { return request_; }
  uint64_t request_id() const { return request_id_; }
  bool awaited() const { return awaited_ == Awaited::kYes; }
  bool ended() const { return ended_; }
  const Response& response() const { return response_; }
  base::TimeTicks start() const { return start_; }
  base::TimeTicks last_redirect() const { return last_redirect_; }
  base::TimeTicks response_start() const { return response_start_; }
  int64_t received_bytes() const { return received_bytes_; }

  mojom::FetchRequestPtr ToMojo() const {
    auto fetch = mojom::FetchRequest::New();
    fetch->url = request_.url.spec();
    fetch->method = request_.method;
    fetch->body = request_.body;
    fetch->headers = request_.headers;
    fetch->resource_type = static_cast<int32_t>(request_.type);
    fetch->redirect_mode = request_.redirect_mode;
    return fetch;
  }
  // A disconnect goes through OnComplete, not straight to End, so it takes its place behind
  // messages still waiting in the queue. A body that arrived whole before the pipe closed is still
  // delivered first.
  mojo::PendingRemote<mojom::FetchClient> BindNewPipeAndPassRemote() {
    auto remote = receiver_.BindNewPipeAndPassRemote();
    // The browser (or its network) went away before the load ended.
    receiver_.set_disconnect_handler(
        base::BindOnce(&PendingLoad::OnComplete, base::Unretained(this), net::ERR_FAILED));
    return remote;
  }

  // mojom::FetchClient:
  void OnRedirect(const std::string& new_url, int32_t status_code, const std::string& new_method,
                  const std::map<std::string, std::string>& headers) override {
    // The arguments are bound into the event by value, because a held step can keep it waiting
    // long after this message's own strings are gone.
    Queue(base::BindOnce(&PendingLoad::RunRedirectStep, base::Unretained(this), GURL(new_url),
                         status_code, new_method, headers));
  }
  void OnResponse(int32_t status, const std::string& mime_type,
                  const std::map<std::string, std::string>& headers, bool was_fetched_via_cache,
                  bool network_accessed) override {
    Queue(base::BindOnce(&PendingLoad::RunResponseStep, base::Unretained(this),
                         ResponseStart{status, mime_type, headers, was_fetched_via_cache,
                                       network_accessed}));
  }
  void OnData(const std::string& chunk) override {
    // Counts the bytes that wait in the queue, not the whole body: DeliverData takes each chunk
    // off again, so with nothing held the count returns to zero after each chunk. With the
    // response held, 10 MiB waiting and 7 MiB more make 17 MiB, over the 16 MiB of kMaxBodySize,
    // and the load ends; exactly 16 MiB still passes.
    queued_bytes_ += chunk.size();
    if (queued_bytes_ > kMaxBodySize) {
      // A throttle held the response while more came than a body may hold.
      End(net::ERR_FILE_TOO_BIG);
      return;
    }
    Queue(base::BindOnce(&PendingLoad::DeliverData, base::Unretained(this), chunk));
  }
  void OnComplete(int32_t net_error) override {
    // Queued like the rest, so that the end cannot overtake data or a response a throttle still
    // holds.
    Queue(base::BindOnce(&PendingLoad::End, base::Unretained(this), net_error));
  }

  // A data: URL's load is answered here, from the URL itself, from a task
  // of its own: nothing about it reaches the network.
  void AnswerFromDataURL() {
    // Posted so that the caller of Start or Load never gets the answer inside its call. The weak
    // pointer covers a fetcher that drops its loads before the task runs.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::WeakPtr<PendingLoad> load) {
                         // The client may have disconnected between the post and this task, which
                         // ends the load while it still exists.
                         if (!load || load->ended_) {
                           return;
                         }
                         std::string mime_type, charset, data;
                         if (!net::DataURL::Parse(load->request_.url, &mime_type, &charset,
                                                  &data)) {
                           load->End(net::ERR_INVALID_URL);
                           return;
                         }
                         if (data.size() > kMaxBodySize) {
                           load->End(net::ERR_FILE_TOO_BIG);
                           return;
                         }
                         // The answer takes the same path as the browser's messages, so clients
                         // and probes see the usual sequence of response, data, completion. Empty
                         // data skips the middle step, and the pointer is checked again before
                         // each call.
                         auto weak = load->weak_factory_.GetWeakPtr();
                         load->OnResponse(200, mime_type, {{"content-type", mime_type}},
                                          false, false);
                         if (weak && !data.empty()) {
                           weak->OnData(data);
                         }
                         if (weak) {
                           weak->OnComplete(net::OK);
                         }
                       },
                       weak_factory_.GetWeakPtr()));
  }

  // Ends the load as `net_error`; the fetcher drops it from a task.
  void End(int net_error) {
    // The first end wins. A throttle's cancel, a disconnect and a completion can all arrive for
    // one load, and only the first sets its error and reports it.
    if (ended_) {
      return;
    }
    // Set before any outside call below, so that whatever comes back into this load finds it
    // ended. Resetting the receiver then stops further messages, and clearing the queue drops
    // those that waited.
    ended_ = true;
    receiver_.reset();
    queued_.clear();
    response_.net_error = net_error;
    // The URL after the redirects so far, also when the load fails midway: a load refused at its
    // second redirect reports that redirect's target.
    response_.url = current_url_;
    probe::Dispatch(fetcher_->probe_sink(), [&](probe::PageGraphAgent* agent) {
      if (net_error == net::OK) {
        agent->DidFinishLoading(request_id_, received_bytes_);
      } else if (net_error == net::ERR_BLOCKED_BY_CLIENT) {
        agent->DidBlockRequest(request_id_, block_rule_);
      } else {
        agent->DidFailLoading(request_id_, net_error);
      }
    });
    if (forward_) {
      forward_->OnComplete(net_error);
      forward_.reset();
    }
    // Has to come before done_ is posted: the timing reads the URL list, status and headers from
    // response_, which the post moves away.
    if (net_error == net::OK) {
      fetcher_->ReportResourceTiming(*this);
    }
    // A whole-body caller hears of the end from a task, with whatever body was gathered until
    // then, even when net_error says the load failed.
    if (done_) {
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(std::move(done_), std::move(response_)));
    }
    // Comes last, because it takes the load out of loads_ and schedules its deletion.
    fetcher_->OnLoadEnded(this);
  }

 private:
  // What the browser said of the response as it began.
  struct ResponseStart {
    int32_t status = 0;
    std::string mime_type;
    std::map<std::string, std::string> headers;
    bool was_fetched_via_cache = false;
    bool network_accessed = false;
  };

  // The browser's messages run in order, none while a step is held.
  void Queue(base::OnceClosure event) {
    if (ended_) {
      return;
    }
    queued_.push_back(std::move(event));
    RunQueued();
  }
  void RunQueued() {
    // A step that finishes at once calls back in here from inside the loop below. Returning leaves
    // the outer loop to go on with the next event; running it here would nest the events.
    if (running_queued_) {
      return;
    }
    running_queued_ = true;
    // Each turn checks all three conditions anew, since the event just run may have ended the load
    // or left a step held. In the held case the step's callback calls RunQueued again later.
    while (!ended_ && !queued_.empty() && !(steps_ && steps_->held())) {
      // Taken out of the queue before it runs, because the event may call End, which clears the
      // queue and would otherwise destroy the closure while it is running.
      base::OnceClosure event = std::move(queued_.front());
      queued_.pop_front();
      std::move(event).Run();
    }
    running_queued_ = false;
  }

  void RunRedirectStep(const GURL& new_url, int32_t status_code, const std::string& new_method,
                       const std::map<std::string, std::string>& headers) {
    probe::Dispatch(fetcher_->probe_sink(), [&](probe::PageGraphAgent* agent) {
      agent->DidRedirectRequest(request_id_, new_url.spec(), {status_code, headers});
    });
    // Updated before the throttles are asked, so a cancel during the step ends the load with the
    // new URL.
    current_url_ = new_url;
    response_.url_list.push_back(new_url);
    last_redirect_ = base::TimeTicks::Now();
    // The requester learns where its answer comes from (a fetch's url and
    // redirected, a worker's script URL).
    if (forward_) {
      // The client is told before the throttles see the redirect. If one of them cancels here, the
      // client gets the redirect and then an OnComplete with the throttle's error.
      forward_->OnRedirect(new_url.spec(), status_code, new_method, headers);
    }
    if (!steps_) {
      return;
    }
    net::RedirectInfo info;
    info.new_url = new_url;
    info.new_method = new_method;
    info.status_code = status_code;
    network::mojom::URLResponseHead head;
    head.headers = base::MakeRefCounted<net::HttpResponseHeaders>(
        "HTTP/1.1 " + std::to_string(status_code) + "\r\n");
    // Nothing is left to deliver once the throttles agree, so the callback only resumes the queue.
    steps_->WillRedirectRequest(info, head,
                                base::BindOnce(&PendingLoad::RunQueued, base::Unretained(this)));
  }
  void RunResponseStep(const ResponseStart& start) {
    if (!steps_) {
      DeliverResponse(start);
      return;
    }
    network::mojom::URLResponseHead head;
    std::string raw = "HTTP/1.1 " + std::to_string(start.status) + "\r\n";
    for (const auto& [name, value] : start.headers) {
      raw += name + ": " + value + "\r\n";
    }
    head.headers = base::MakeRefCounted<net::HttpResponseHeaders>(raw);
    head.mime_type = start.mime_type;
    head.was_fetched_via_cache = start.was_fetched_via_cache;
    head.network_accessed = start.network_accessed;
    // The start is copied into the callback, because the event that owns it is destroyed when this
    // method returns, while a held step may answer much later. The response is delivered before
    // the queue resumes, so the client never sees data ahead of its response.
    steps_->WillProcessResponse(current_url_, std::move(head),
                                base::BindOnce(
                                    [](PendingLoad* load, const ResponseStart& start) {
                                      load->DeliverResponse(start);
                                      load->RunQueued();
                                    },
                                    base::Unretained(this), start));
  }
  void DeliverResponse(const ResponseStart& start) {
    const int32_t status = start.status;
    const std::string& mime_type = start.mime_type;
    const std::map<std::string, std::string>& headers = start.headers;
    probe::Dispatch(fetcher_->probe_sink(), [&](probe::PageGraphAgent* agent) {
      agent->DidReceiveResponse(request_id_, {status, headers});
    });
    // Taken at delivery, not at arrival: the time a throttle holds the response counts as time
    // before the response began.
    response_start_ = base::TimeTicks::Now();
    response_.status = status;
    response_.mime_type = mime_type;
    response_.headers = headers;
    if (forward_) {
      forward_->OnResponse(status, mime_type, headers, start.was_fetched_via_cache,
                           start.network_accessed);
    }
  }
  void DeliverData(const std::string& chunk) {
    // Undoes the addition made in OnData, now that the chunk no longer waits.
    queued_bytes_ -= chunk.size();
    received_bytes_ += static_cast<int64_t>(chunk.size());
    probe::Dispatch(fetcher_->probe_sink(), [&](probe::PageGraphAgent* agent) {
      agent->DidReceiveData(request_id_, chunk);
    });
    // A streamed body is passed on and not kept, so its total length has no limit here and
    // response_.body stays empty.
    if (forward_) {
      forward_->OnData(chunk);
      return;
    }
    // Checked before appending, so the gathered body never grows past the limit: 15 MiB held and a
    // chunk of 2 MiB end the load with the 15 MiB still in the response.
    if (response_.body.size() + chunk.size() > kMaxBodySize) {
      End(net::ERR_FILE_TOO_BIG);
      return;
    }
    response_.body += chunk;
  }

  // Owns this load until OnLoadEnded hands it to a task. An ended load may outlive the fetcher for
  // that short while, so nothing may use this pointer after the end.
  ResourceFetcher* const fetcher_;
  const Request request_;
  const Awaited awaited_;
  const uint64_t request_id_;
  // When the load started, went through its last redirect and its
  // response began (null: not yet).
  const base::TimeTicks start_;
  base::TimeTicks last_redirect_;
  base::TimeTicks response_start_;
  // Bytes delivered, whether streamed or gathered; the body size in the resource timing comes from
  // here, as a streamed load leaves response_.body empty.
  int64_t received_bytes_ = 0;
  // The filter that refused the load, when the shields named it.
  std::string block_rule_;
  // Where the load stands after the redirects so far.
  GURL current_url_;
  mojo::Remote<mojom::FetchClient> forward_;
  base::OnceCallback<void(Response)> done_;
  Response response_;
  bool ended_ = false;
  // Set only for loads that had throttles; null means that redirects and responses go on without a
  // step.
  std::unique_ptr<URLLoaderThrottleSteps> steps_;
  std::deque<base::OnceClosure> queued_;
  size_t queued_bytes_ = 0;
  bool running_queued_ = false;
  mojo::Receiver<mojom::FetchClient> receiver_{this};
  // Declared last so that it is destroyed first, and weak pointers are void before any other
  // member goes.
  base::WeakPtrFactory<PendingLoad> weak_factory_{this};
};

// One load's pass through the client's throttles before it goes out; the
// first to cancel refuses it. The answer reaches the fetcher from a task of
// its own: a throttle may answer inside WillStartRequest, with the
// fetcher's caller on the stack.
class ResourceFetcher::ThrottleCheck {
 public:
  ThrottleCheck(ResourceFetcher* fetcher, std::unique_ptr<PendingLoad> load,
                std::unique_ptr<URLLoaderThrottleSteps> steps)
      : fetcher_(fetcher), load_(std::move(load)), steps_(std::move(steps)) {}
  ThrottleCheck(const ThrottleCheck&) = delete;
  ThrottleCheck& operator=(const ThrottleCheck&) = delete;
  ~ThrottleCheck() = default;

  // Both takers leave the check empty, so they are for OnThrottlesDone, which erases the check
  // right after.
  std::unique_ptr<PendingLoad> TakeLoad() { return std::move(load_); }
  std::unique_ptr<URLLoaderThrottleSteps> TakeSteps() { return std::move(steps_); }
  // The throttle's error once one refused the load.
  int error_code() const { return error_code_; }

  void Start() {
    steps_->set_cancel_handler(base::BindOnce(&ThrottleCheck::OnCancelled, base::Unretained(this)));
    steps_->WillStartRequest(base::BindOnce(&ThrottleCheck::Finish, base::Unretained(this), true));
  }

 private:
  void OnCancelled(int error_code) {
    error_code_ = error_code;
    Finish(false);
  }
  void Finish(bool allowed) {
    // A cancel and a pass can both arrive; only the first posts an answer, so OnThrottlesDone runs
    // at most once for a check.
    if (done_) {
      return;
    }
    done_ = true;
    // A cancel from now on waits in the steps for the load to take them.
    steps_->set_cancel_handler({});
    // The check's bare pointer is only a key: OnThrottlesDone looks it up in checks_ before using
    // it. The weak pointer drops the task if the fetcher has gone.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ResourceFetcher::OnThrottlesDone,
                                  fetcher_->weak_factory_.GetWeakPtr(), this, allowed));
  }

  ResourceFetcher* const fetcher_;
  std::unique_ptr<PendingLoad> load_;
  std::unique_ptr<URLLoaderThrottleSteps> steps_;
  bool done_ = false;
  int error_code_ = net::ERR_BLOCKED_BY_CLIENT;
};

// static
std::optional<mojom::FetchRedirectMode> ResourceFetcher::RedirectModeNamed(std::string_view name) {
  if (name == "follow") return mojom::FetchRedirectMode::kFollow;
  if (name == "error") return mojom::FetchRedirectMode::kError;
  if (name == "manual") return mojom::FetchRedirectMode::kManual;
  return std::nullopt;
}

ResourceFetcher::ResourceFetcher(RenderFrame* frame) : frame_(frame) {
  // Bound at once, with the document: once the browser closes this
  // document's connection (a newer one committed), nothing it asks for
  // later goes out on a connection of the next document.
  network();
}

ResourceFetcher::~ResourceFetcher() {
  // Posted throttle answers are cut off first, then the loads go while the rest of the fetcher is
  // still whole.
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Loads tell the fetcher when they end: they go first, quietly.
  weak_factory_.InvalidateWeakPtrs();
  checks_.clear();
  loads_.clear();
}

mojom::FrameNetwork* ResourceFetcher::network() {
  // A remote stays bound after its other end closes, and nothing here resets it, so the fetcher
  // keeps its one connection for life and never asks for a second.
  if (!network_.is_bound()) {
    frame_->GetBrowserInterface(network_.BindNewPipeAndPassReceiver());
  }
  return network_.get();
}

void ResourceFetcher::Start(Request request, mojo::PendingRemote<mojom::FetchClient> client,
                            Awaited awaited) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto load = std::make_unique<PendingLoad>(this, std::move(request), awaited);
  load->SetForward(std::move(client));
  Send(std::move(load));
}

void ResourceFetcher::Load(Request request, base::OnceCallback<void(Response)> done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto load = std::make_unique<PendingLoad>(this, std::move(request), Awaited::kYes);
  load->SetDone(std::move(done));
  Send(std::move(load));
}

probe::ProbeSink* ResourceFetcher::probe_sink() const {
  return frame_->probe_sink();
}

void ResourceFetcher::Send(std::unique_ptr<PendingLoad> load) {
  // Comes before the policy check, so a refused load also has its beginning in the page graph,
  // followed by its failure.
  probe::Dispatch(probe_sink(), [&](probe::PageGraphAgent* agent) {
    probe::RequestInfo info;
    info.request_id = load->request_id();
    info.url = load->request().url.spec();
    info.resource_type = static_cast<int32_t>(load->request().type);
    info.initiator.type = load->request().initiator_type;
    info.initiator.dom_node_id = load->request().initiator_node_id;
    info.initiator.script_id = load->request().initiator_script_id;
    agent->WillSendRequest(frame_->document(), info);
  });
  // Counted before any path that can end the load, to pair with the decrement in OnLoadEnded. A
  // load that is not awaited, such as an event stream, touches the count at neither end.
  if (load->awaited()) {
    ++awaited_loads_;
  }
  // The document's policy refuses before any throttle or the browser
  // hears of the load.
  std::optional<ContentSecurityPolicy::LoadKind> policy_kind = load->request().policy_kind;
  // A kind set by the request wins over its type: an image with policy_kind unset is checked as an
  // image, one that names another kind as that kind. Types other than these three are checked only
  // when the request names a kind.
  if (!policy_kind && (load->request().type == ResourceType::kImage ||
                       load->request().type == ResourceType::kFavicon)) {
    policy_kind = ContentSecurityPolicy::LoadKind::kImage;
  } else if (!policy_kind && load->request().type == ResourceType::kXhr) {
    policy_kind = ContentSecurityPolicy::LoadKind::kConnect;
  }
  if (policy_kind && !frame_->PolicyAllowsLoad(*policy_kind, load->request().url)) {
    PendingLoad* raw = load.get();
    // Stored before it is ended, because OnLoadEnded searches loads_ and lowers the awaited count
    // only for a load it finds there. The raw pointer stays good after the move, as the object
    // itself does not move.
    loads_.push_back(std::move(load));
    raw->End(net::ERR_BLOCKED_BY_CSP);
    return;
  }
  // Comes after the policy but before the throttles are created, so a data: load obeys the policy
  // and has no throttle steps.
  if (load->request().url.SchemeIs(url::kDataScheme)) {
    PendingLoad* raw = load.get();
    loads_.push_back(std::move(load));
    raw->AnswerFromDataURL();
    return;
  }
  ContentRendererClient* client = frame_->render_thread()->client();
  std::vector<std::unique_ptr<URLLoaderThrottle>> throttles;
  network::ResourceRequest request;
  // Without a client the request stays unfilled, which does no harm: the throttles are then empty
  // too, and the branch below returns before the request is used.
  if (client) {
    request.url = load->request().url;
    request.method = load->request().method;
    request.resource_type = static_cast<int>(load->request().type);
    request.request_initiator = frame_->security_origin();
    request.site_for_cookies =
        frame_->top_origin().opaque() ? GURL() : frame_->top_origin().GetURL();
    throttles = client->CreateURLLoaderThrottles(frame_, request);
  }
  if (throttles.empty()) {
    PendingLoad* raw = load.get();
    loads_.push_back(std::move(load));
    network()->Fetch(raw->ToMojo(), raw->BindNewPipeAndPassRemote());
    return;
  }
  // Stored before Start, so that the posted answer can find the check in checks_. A throttle that
  // answers inside Start cannot remove the check, since that happens only in a task.
  checks_.push_back(std::make_unique<ThrottleCheck>(
      this, std::move(load),
      std::make_unique<URLLoaderThrottleSteps>(std::move(request), std::move(throttles))));
  checks_.back()->Start();
}

void ResourceFetcher::OnThrottlesDone(ThrottleCheck* check, bool allowed) {
  auto it = std::find_if(checks_.begin(), checks_.end(),
                         [check](const auto& candidate) { return candidate.get() == check; });
  if (it == checks_.end()) {
    return;
  }
  std::unique_ptr<PendingLoad> load = (*it)->TakeLoad();
  std::unique_ptr<URLLoaderThrottleSteps> steps = (*it)->TakeSteps();
  PendingLoad* raw = load.get();
  loads_.push_back(std::move(load));
  // A throttle that let the start pass may have refused it since.
  const int error = steps->cancelled() ? steps->cancel_error() : (*it)->error_code();
  // Covers a refusal at the start and a cancel that came between the answer's posting and this
  // task. The error is read above, before the check that may hold it is erased.
  if (!allowed || steps->cancelled()) {
    // Refused here: it never goes out, and the browser hears only that.
    network()->DidRefuseLoad(raw->ToMojo(), error);
    checks_.erase(it);
    raw->End(error);
    return;
  }
  checks_.erase(it);
  // The steps go to the load before the fetch goes out, so that the browser's first message
  // already meets the throttles and a later cancel ends the load.
  raw->SetThrottleSteps(std::move(steps));
  network()->Fetch(raw->ToMojo(), raw->BindNewPipeAndPassRemote());
}

namespace {

// What the page's resource timing names as the load's initiator.
std::string TimingInitiatorTypeOf(const ResourceFetcher::Request& request) {
  // The most specific name wins. A kXhr request whose initiator_type is "fetch" is reported as
  // "fetch"; with both strings empty it falls through to "xmlhttprequest".
  if (!request.timing_initiator_type.empty()) {
    return request.timing_initiator_type;
  }
  if (!request.initiator_type.empty()) {
    return request.initiator_type;
  }
  switch (request.type) {
    case ResourceType::kScript:
      return "script";
    case ResourceType::kStylesheet:
    case ResourceType::kFavicon:
    case ResourceType::kPrefetch:
      return "link";
    case ResourceType::kImage:
      return "img";
    case ResourceType::kFontResource:
      return "css";
    case ResourceType::kXhr:
      return "xmlhttprequest";
    case ResourceType::kPing:
      return "beacon";
    case ResourceType::kObject:
      return "object";
    case ResourceType::kMedia:
      return "video";
    case ResourceType::kMainFrame:
    case ResourceType::kSubFrame:
    case ResourceType::kSubResource:
      return "other";
  }
  return "other";
}

// The response's Timing-Allow-Origin lets `origin` see the load's details:
// "*" or the origin itself among its comma-separated values.
bool TimingAllowOriginPasses(const std::map<std::string, std::string>& headers,
                             const url::Origin& origin) {
  for (const auto& header : headers) {
    // Compared without case over the whole map, since a lookup by key would miss a header spelled
    // with other capitals.
    if (!base::EqualsCaseInsensitiveASCII(header.first, "timing-allow-origin")) {
      continue;
    }
    const std::string serialized = origin.Serialize();
    for (std::string_view value : base::SplitStringPiece(header.second, ",", base::TRIM_WHITESPACE,
                                                         base::SPLIT_WANT_NONEMPTY)) {
      // An opaque origin serializes as "null", which many unrelated documents share, so it passes
      // only by "*" and never by a listed "null".
      if (value == "*" || (!origin.opaque() && value == serialized)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void ResourceFetcher::ReportResourceTiming(const PendingLoad& load) {
  const Request& request = load.request();
  const Response& response = load.response();
  // Only the network's loads are timed (no data: URL or blob).
  if (request.timing_entry != Request::TimingEntry::kRecorded || !response.url.is_valid() ||
      !response.url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  const url::Origin document_origin = frame_->security_origin();
  ResourceTiming timing;
  timing.url = request.url.spec();
  timing.initiator_type = TimingInitiatorTypeOf(request);
  timing.start = load.start();
  timing.last_redirect = load.last_redirect();
  timing.response_start = load.response_start();
  timing.end = base::TimeTicks::Now();
  // The list includes the request's own URL: a load that went through two redirects has three
  // entries and counts 2.
  timing.redirect_count = static_cast<int32_t>(response.url_list.size()) - 1;
  bool same_origin = true;
  // One URL of another origin anywhere in the chain is enough to clear this, even when the load
  // comes back to the document's origin.
  for (const GURL& url : response.url_list) {
    same_origin = same_origin && document_origin.IsSameOriginWith(url::Origin::Create(url));
  }
  timing.redirects_same_origin = same_origin;
  timing.timing_allowed = same_origin || TimingAllowOriginPasses(response.headers, document_origin);
  timing.secure = response.url.SchemeIs(url::kHttpsScheme);
  timing.status = response.status;
  timing.body_size = load.received_bytes();
  for (const auto& header : response.headers) {
    // The 4 stands for the colon, space and two-character line end that each header takes as text:
    // "content-type" with "text/html" counts 12 + 9 + 4 = 25.
    timing.header_size += static_cast<int64_t>(header.first.size() + header.second.size() + 4);
  }
  frame_->DidEndResourceLoad(std::move(timing));
}

void ResourceFetcher::OnLoadEnded(PendingLoad* load) {
  auto it = std::find_if(loads_.begin(), loads_.end(),
                         [load](const auto& candidate) { return candidate.get() == load; });
  if (it == loads_.end()) {
    return;
  }
  if (load->awaited()) {
    --awaited_loads_;
  }
  // The load is on the stack: it goes from a task.
  std::unique_ptr<PendingLoad> ended = std::move(*it);
  loads_.erase(it);
  // End is still running on this object, so deleting it here would pull it from under its caller.
  // End has already posted the load's callback, so that task runs before the deletion and before
  // any idle callbacks posted below.
  base::SingleThreadTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(ended));
  MaybeRunIdle();
}

void ResourceFetcher::WhenIdle(base::OnceClosure idle) {
  idle_callbacks_.push_back(std::move(idle));
  MaybeRunIdle();
}

void ResourceFetcher::MaybeRunIdle() {
  // The count is not checked again when the posted callbacks run, so an awaited load started in
  // between does not hold them back.
  if (awaited_loads_ > 0 || idle_callbacks_.empty()) {
    return;
  }
  // The list is emptied before posting, so each callback runs for one idle moment only; one that
  // wants the next must call WhenIdle again.
  std::vector<base::OnceClosure> callbacks = std::move(idle_callbacks_);
  idle_callbacks_.clear();
  for (base::OnceClosure& callback : callbacks) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(callback));
  }
}

}  // namespace content
