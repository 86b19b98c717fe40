#include "renderer/frame/resource_fetcher.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/common/url_loader_throttle.h"
#include "content/public/renderer/content_renderer_client.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "net/base/net_errors.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "services/network/public/cpp/resource_request.h"

namespace content {

// One load between the page and the browser: it relays the browser's
// answer to the page's client, or gathers the whole body for a callback.
class ResourceFetcher::PendingLoad : public mojom::FetchClient {
 public:
  PendingLoad(ResourceFetcher* fetcher, Request request, Awaited awaited)
      : fetcher_(fetcher), request_(std::move(request)), awaited_(awaited) {}
  PendingLoad(const PendingLoad&) = delete;
  PendingLoad& operator=(const PendingLoad&) = delete;
  ~PendingLoad() override {
    if (!ended_ && forward_) {
      forward_->OnComplete(net::ERR_ABORTED);
    }
  }

  void SetForward(mojo::PendingRemote<mojom::FetchClient> client) {
    forward_.Bind(std::move(client));
    // The page dropped its side: the load is cancelled.
    forward_.set_disconnect_handler(
        base::BindOnce(&PendingLoad::End, base::Unretained(this), net::ERR_ABORTED));
  }
  void SetDone(base::OnceCallback<void(Response)> done) { done_ = std::move(done); }

  const Request& request() const { return request_; }
  bool awaited() const { return awaited_ == Awaited::kYes; }
  bool ended() const { return ended_; }

  mojom::FetchRequestPtr ToMojo() const {
    auto fetch = mojom::FetchRequest::New();
    fetch->url = request_.url.spec();
    fetch->method = request_.method;
    fetch->body = request_.body;
    fetch->headers = request_.headers;
    fetch->resource_type = static_cast<int32_t>(request_.type);
    return fetch;
  }
  mojo::PendingRemote<mojom::FetchClient> BindNewPipeAndPassRemote() {
    auto remote = receiver_.BindNewPipeAndPassRemote();
    // The browser (or its network) went away before the load ended.
    receiver_.set_disconnect_handler(
        base::BindOnce(&PendingLoad::OnComplete, base::Unretained(this), net::ERR_FAILED));
    return remote;
  }

  // mojom::FetchClient:
  void OnResponse(int32_t status, const std::string& mime_type,
                  const std::map<std::string, std::string>& headers) override {
    response_.status = status;
    response_.mime_type = mime_type;
    response_.headers = headers;
    if (forward_) {
      forward_->OnResponse(status, mime_type, headers);
    }
  }
  void OnData(const std::string& chunk) override {
    if (forward_) {
      forward_->OnData(chunk);
      return;
    }
    if (response_.body.size() + chunk.size() > kMaxBodySize) {
      End(net::ERR_FILE_TOO_BIG);
      return;
    }
    response_.body += chunk;
  }
  void OnComplete(int32_t net_error) override { End(net_error); }

  // Ends the load as `net_error`; the fetcher drops it from a task.
  void End(int net_error) {
    if (ended_) {
      return;
    }
    ended_ = true;
    receiver_.reset();
    response_.net_error = net_error;
    if (forward_) {
      forward_->OnComplete(net_error);
      forward_.reset();
    }
    if (done_) {
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(std::move(done_), std::move(response_)));
    }
    fetcher_->OnLoadEnded(this);
  }

 private:
  ResourceFetcher* const fetcher_;
  const Request request_;
  const Awaited awaited_;
  mojo::Remote<mojom::FetchClient> forward_;
  base::OnceCallback<void(Response)> done_;
  Response response_;
  bool ended_ = false;
  mojo::Receiver<mojom::FetchClient> receiver_{this};
};

// One load's pass through the client's throttles, asked in order; the
// first to cancel refuses it.
class ResourceFetcher::ThrottleCheck : public URLLoaderThrottle::Delegate {
 public:
  ThrottleCheck(ResourceFetcher* fetcher, std::unique_ptr<PendingLoad> load,
                network::ResourceRequest request,
                std::vector<std::unique_ptr<URLLoaderThrottle>> throttles)
      : fetcher_(fetcher),
        load_(std::move(load)),
        request_(std::move(request)),
        throttles_(std::move(throttles)) {
    for (const std::unique_ptr<URLLoaderThrottle>& throttle : throttles_) {
      throttle->set_delegate(this);
    }
  }
  ThrottleCheck(const ThrottleCheck&) = delete;
  ThrottleCheck& operator=(const ThrottleCheck&) = delete;
  ~ThrottleCheck() override = default;

  std::unique_ptr<PendingLoad> TakeLoad() { return std::move(load_); }
  int error_code() const { return error_code_; }

  // The answer reaches the fetcher from a task of its own: a throttle may
  // answer inside WillStartRequest, with the fetcher's caller on the stack.
  void Start() { AskNextThrottle(); }

  // URLLoaderThrottle::Delegate:
  void CancelWithError(int error_code, std::string_view custom_reason) override {
    if (done_) {
      return;
    }
    VLOG(1) << "ResourceFetcher: " << request_.url.spec() << " refused (" << error_code << ", "
            << custom_reason << ")";
    error_code_ = error_code < 0 ? error_code : net::ERR_BLOCKED_BY_CLIENT;
    Finish(false);
  }
  void Resume() override {
    // Only a throttle that held the load lets it go on.
    if (done_ || !deferred_) {
      return;
    }
    deferred_ = false;
    ++next_throttle_;
    AskNextThrottle();
  }

 private:
  void AskNextThrottle() {
    while (!done_ && next_throttle_ < throttles_.size()) {
      bool defer = false;
      throttles_[next_throttle_]->WillStartRequest(&request_, &defer);
      if (done_) {
        return;
      }
      if (defer) {
        deferred_ = true;
        return;
      }
      ++next_throttle_;
    }
    if (!done_) {
      Finish(true);
    }
  }
  void Finish(bool allowed) {
    done_ = true;
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ResourceFetcher::OnThrottlesDone,
                                  fetcher_->weak_factory_.GetWeakPtr(), this, allowed));
  }

  ResourceFetcher* const fetcher_;
  std::unique_ptr<PendingLoad> load_;
  network::ResourceRequest request_;
  std::vector<std::unique_ptr<URLLoaderThrottle>> throttles_;
  size_t next_throttle_ = 0;
  bool deferred_ = false;
  bool done_ = false;
  int error_code_ = net::ERR_BLOCKED_BY_CLIENT;
};

ResourceFetcher::ResourceFetcher(RenderFrame* frame) : frame_(frame) {
  // Bound at once, with the document: once the browser closes this
  // document's connection (a newer one committed), nothing it asks for
  // later goes out on a connection of the next document.
  network();
}

ResourceFetcher::~ResourceFetcher() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Loads tell the fetcher when they end: they go first, quietly.
  weak_factory_.InvalidateWeakPtrs();
  checks_.clear();
  loads_.clear();
}

mojom::FrameNetwork* ResourceFetcher::network() {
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

void ResourceFetcher::Send(std::unique_ptr<PendingLoad> load) {
  if (load->awaited()) {
    ++awaited_loads_;
  }
  ContentRendererClient* client = frame_->render_thread()->client();
  std::vector<std::unique_ptr<URLLoaderThrottle>> throttles;
  network::ResourceRequest request;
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
  checks_.push_back(std::make_unique<ThrottleCheck>(this, std::move(load), std::move(request),
                                                    std::move(throttles)));
  checks_.back()->Start();
}

void ResourceFetcher::OnThrottlesDone(ThrottleCheck* check, bool allowed) {
  auto it = std::find_if(checks_.begin(), checks_.end(),
                         [check](const auto& candidate) { return candidate.get() == check; });
  if (it == checks_.end()) {
    return;
  }
  std::unique_ptr<PendingLoad> load = (*it)->TakeLoad();
  PendingLoad* raw = load.get();
  loads_.push_back(std::move(load));
  if (!allowed) {
    // Refused here: it never goes out, and the browser hears only that.
    const int error = (*it)->error_code();
    network()->DidRefuseLoad(raw->ToMojo(), error);
    checks_.erase(it);
    raw->End(error);
    return;
  }
  checks_.erase(it);
  network()->Fetch(raw->ToMojo(), raw->BindNewPipeAndPassRemote());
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
  base::SingleThreadTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(ended));
  MaybeRunIdle();
}

void ResourceFetcher::WhenIdle(base::OnceClosure idle) {
  idle_callbacks_.push_back(std::move(idle));
  MaybeRunIdle();
}

void ResourceFetcher::MaybeRunIdle() {
  if (awaited_loads_ > 0 || idle_callbacks_.empty()) {
    return;
  }
  std::vector<base::OnceClosure> callbacks = std::move(idle_callbacks_);
  idle_callbacks_.clear();
  for (base::OnceClosure& callback : callbacks) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(callback));
  }
}

}  // namespace content
