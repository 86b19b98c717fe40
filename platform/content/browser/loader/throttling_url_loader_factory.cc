/*
 * Puts throttles between a load's client and the network. When a request has throttles, the
 * factory wraps the load in a loader that acts as the client of the network's loader and as the
 * loader of the caller. Start asks the throttles before the request goes out; what comes back
 * passes through Enqueue into one queue, where Drain asks them again about redirects and responses
 * before Deliver hands events on. A shared count of holding throttles stops both paths: ResumeFrom
 * lowers it and sets the load going again, while Cancel ends the load with an error.
 */
#include "content/browser/loader/throttling_url_loader_factory.h"

#include <deque>
#include <string>
#include <utility>
#include <variant>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"

namespace content {
namespace {

// One load with its throttles. The client's events are queued while any
// throttle holds the load, and replayed in order once none does.
class ThrottlingURLLoader : public network::URLLoader, public network::URLLoaderClient {
 public:
  ThrottlingURLLoader(std::vector<std::unique_ptr<URLLoaderThrottle>> throttles,
                      const network::ResourceRequest& request,
                      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
                      scoped_refptr<network::SharedURLLoaderFactory> next,
                      network::URLLoaderClient* client)
      : request_(request),
        traffic_annotation_(traffic_annotation),
        next_(std::move(next)),
        client_(client) {
    for (std::unique_ptr<URLLoaderThrottle>& throttle : throttles) {
      // Entries live on the heap because each throttle keeps a pointer to its entry as its
      // delegate; growing the vector must not move them.
      entries_.push_back(std::make_unique<Entry>(this, std::move(throttle)));
    }
  }

  ~ThrottlingURLLoader() override {
    // Throttles go before the loader they may call into.
    entries_.clear();
  }

  void Start() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    auto weak = weak_factory_.GetWeakPtr();
    for (auto& entry : entries_) {
      bool defer = false;
      // Throttles get the loader's own copy of the request, so a change made by one is seen by the
      // next and goes out in StartNetwork. A throttle that defers does not stop the later ones
      // from being asked.
      entry->throttle->WillStartRequest(&request_, &defer);
      // A throttle may cancel or destroy the load inside the call. The weak pointer is tested
      // first, since cancelled_ can't be read once the loader is gone.
      if (!weak || cancelled_) {
        return;
      }
      if (defer) {
        entry->deferring = true;
        ++deferring_;
      }
    }
    if (deferring_ == 0) {
      StartNetwork();
    } else {
      // Tells ResumeFrom that the last release has to start the request, not continue one already
      // running.
      held_start_ = true;
    }
  }

  // network::URLLoader:
  void PauseReadingBodyFromNet() override {
    paused_by_client_ = true;
    if (inner_) {
      inner_->PauseReadingBodyFromNet();
    }
  }
  void ResumeReadingBodyFromNet() override {
    paused_by_client_ = false;
    // While a throttle holds the load only the client's wish is recorded; ResumeFrom reads it when
    // the last hold ends.
    if (inner_ && deferring_ == 0) {
      inner_->ResumeReadingBodyFromNet();
    }
  }

  // network::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    Enqueue(Redirect{redirect_info, std::move(head), false});
  }
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    Enqueue(Response{std::move(head), false});
  }
  void OnReceiveData(std::string_view data) override { Enqueue(Data{std::string(data)}); }
  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    Enqueue(Complete{status});
  }

 private:
  struct Redirect {
    net::RedirectInfo info;
    network::mojom::URLResponseHeadPtr head;
    // Set once the throttles have been asked, so an event that was held at the head of the queue
    // is delivered after the release and not put to them again.
    bool checked;
  };
  struct Response {
    network::mojom::URLResponseHeadPtr head;
    bool checked;
  };
  struct Data {
    std::string bytes;
  };
  struct Complete {
    network::URLLoaderCompletionStatus status;
  };
  using Event = std::variant<Redirect, Response, Data, Complete>;

  // Each throttle's delegate: tells the loader which throttle speaks.
  struct Entry : public URLLoaderThrottle::Delegate {
    Entry(ThrottlingURLLoader* loader, std::unique_ptr<URLLoaderThrottle> throttle)
        : loader(loader), throttle(std::move(throttle)) {
      // The parameter hides the member of the same name and has already been moved from, hence
      // this->.
      this->throttle->set_delegate(this);
    }
    void CancelWithError(int error_code, std::string_view custom_reason) override {
      loader->Cancel(error_code, custom_reason);
    }
    void Resume() override { loader->ResumeFrom(this); }

    ThrottlingURLLoader* const loader;
    std::unique_ptr<URLLoaderThrottle> throttle;
    bool deferring = false;
  };

  void StartNetwork() {
    scoped_refptr<network::SharedURLLoaderFactory> factory = next_;
    for (auto& entry : entries_) {
      // Each throttle may wrap the factory built so far, so the last throttle's wrapper is the
      // outermost and sees the request first.
      factory = entry->throttle->InterceptLoaderFactory(std::move(factory));
    }
    inner_ = factory->CreateLoaderAndStart(request_, traffic_annotation_, this);
  }

  void Enqueue(Event event) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (cancelled_) {
      return;
    }
    queue_.push_back(std::move(event));
    Drain();
  }

  // Delivers queued events until one is held or none is left. Each step's
  // throttles run when its event reaches the head of the queue.
  void Drain() {
    auto weak = weak_factory_.GetWeakPtr();
    // draining_ keeps delivery in order: an event that arrives while the client is handling
    // another is queued, the nested call does nothing, and the outer loop picks it up.
    while (!queue_.empty() && deferring_ == 0 && !cancelled_ && !draining_) {
      Event& event = queue_.front();
      if (auto* redirect = std::get_if<Redirect>(&event); redirect && !redirect->checked) {
        redirect->checked = true;
        if (!AskThrottles([&](URLLoaderThrottle* t, bool* defer) {
              t->WillRedirectRequest(redirect->info, *redirect->head, defer);
            })) {
          return;
        }
        // Goes back to the loop condition with the event still at the head. If a throttle
        // deferred, the loop ends there; otherwise the next pass finds it checked and delivers it.
        continue;
      }
      if (auto* response = std::get_if<Response>(&event); response && !response->checked) {
        response->checked = true;
        if (!AskThrottles([&](URLLoaderThrottle* t, bool* defer) {
              t->WillProcessResponse(request_url(), response->head.get(), defer);
            })) {
          return;
        }
        continue;
      }
      // Taken off the queue before delivery, because the client may destroy the loader, and the
      // queue with it, while still reading the event.
      Event taken = std::move(queue_.front());
      queue_.pop_front();
      draining_ = true;
      Deliver(std::move(taken));
      if (!weak) {
        return;  // The client let the load go.
      }
      draining_ = false;
    }
  }

  // Runs one step's throttles; false when the loader went, or the load was
  // cancelled, inside them. A held step pauses the body.
  template <typename Ask>
  bool AskThrottles(Ask ask) {
    auto weak = weak_factory_.GetWeakPtr();
    for (auto& entry : entries_) {
      bool defer = false;
      ask(entry->throttle.get(), &defer);
      if (!weak || cancelled_) {
        return false;
      }
      // Counts a throttle once however often it defers, so that its single Resume is enough to
      // release it.
      if (defer && !entry->deferring) {
        entry->deferring = true;
        ++deferring_;
      }
    }
    // Data that still arrives after the pause is not lost; it waits in the queue behind the held
    // event.
    if (deferring_ > 0 && inner_) {
      inner_->PauseReadingBodyFromNet();
    }
    return true;
  }

  void Deliver(Event event) {
    if (auto* redirect = std::get_if<Redirect>(&event)) {
      // From here on request_url() names the redirect's target, which is what throttles are given
      // with the response that follows.
      current_url_ = redirect->info.new_url;
      client_->OnReceiveRedirect(redirect->info, std::move(redirect->head));
    } else if (auto* response = std::get_if<Response>(&event)) {
      client_->OnReceiveResponse(std::move(response->head));
    } else if (auto* data = std::get_if<Data>(&event)) {
      client_->OnReceiveData(data->bytes);
    } else {
      client_->OnComplete(std::get<Complete>(event).status);
    }
  }

  // current_url_ is empty, and so invalid, until the first redirect is delivered; until then the
  // request's own URL is used.
  const GURL& request_url() const { return current_url_.is_valid() ? current_url_ : request_.url; }

  void ResumeFrom(Entry* entry) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // Makes a Resume without a matching hold harmless to the count, which would otherwise drop
    // below the number of throttles still holding.
    if (!entry->deferring || cancelled_) {
      return;  // Nothing of this throttle's to let go.
    }
    entry->deferring = false;
    // If two throttles hold a response, the first Resume takes the count from 2 to 1 and stops
    // here; the second takes it to 0 and lets the load go on.
    if (--deferring_ > 0) {
      return;
    }
    if (held_start_) {
      held_start_ = false;
      StartNetwork();
      return;
    }
    // A pause the client asked for outlasts the throttles' hold.
    if (inner_ && !paused_by_client_) {
      inner_->ResumeReadingBodyFromNet();
    }
    // Posted: the throttle that resumed may still be on the stack.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ThrottlingURLLoader::Drain, weak_factory_.GetWeakPtr()));
  }

  void Cancel(int error_code, std::string_view custom_reason) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (cancelled_) {
      return;
    }
    VLOG(1) << "ThrottlingURLLoader: " << request_url().spec() << " cancelled ("
            << custom_reason << "): " << net::ErrorToShortString(error_code);
    cancelled_ = true;
    // Drops the network's loader and whatever was still queued, so undelivered events give way to
    // the error.
    inner_.reset();
    queue_.clear();
    // Posted: the client may let the load go, and the throttle that
    // cancelled may still be on the stack.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](base::WeakPtr<ThrottlingURLLoader> self, int error) {
              // The loader may be destroyed before this task runs, and its client must not be
              // called after that.
              if (self) {
                self->client_->OnComplete(network::URLLoaderCompletionStatus(error));
              }
            },
            weak_factory_.GetWeakPtr(), error_code));
  }

  network::ResourceRequest request_;
  const net::MutableNetworkTrafficAnnotationTag traffic_annotation_;
  const scoped_refptr<network::SharedURLLoaderFactory> next_;
  // Not owned: the client has to stay alive as long as this loader does.
  network::URLLoaderClient* const client_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unique_ptr<network::URLLoader> inner_;
  std::deque<Event> queue_;
  GURL current_url_;
  // Equals the number of entries whose deferring flag is set; the two change together.
  int deferring_ = 0;
  bool held_start_ = false;
  bool cancelled_ = false;
  bool draining_ = false;
  bool paused_by_client_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ThrottlingURLLoader> weak_factory_{this};
};

}  // namespace

ThrottlingURLLoaderFactory::ThrottlingURLLoaderFactory(
    ThrottlesGetter throttles_getter, scoped_refptr<network::SharedURLLoaderFactory> next)
    : throttles_getter_(std::move(throttles_getter)), next_(std::move(next)) {}

ThrottlingURLLoaderFactory::~ThrottlingURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> ThrottlingURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  std::vector<std::unique_ptr<URLLoaderThrottle>> throttles = throttles_getter_.Run(request);
  // Without throttles the caller gets the next factory's loader directly, with no queue in
  // between.
  if (throttles.empty()) {
    return next_->CreateLoaderAndStart(request, traffic_annotation, client);
  }
  auto loader = std::make_unique<ThrottlingURLLoader>(std::move(throttles), request,
                                                      traffic_annotation, next_, client);
  loader->Start();
  return loader;
}

}  // namespace content
