#include "components/body_sniffer/body_sniffer_url_loader_factory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_completion_status.h"

namespace body_sniffer {

class BodySnifferURLLoaderFactory::SniffingLoader : public network::URLLoader,
                                                    public network::URLLoaderClient {
 public:
  SniffingLoader(std::vector<std::unique_ptr<BodyHandler>> handlers,
                 std::unique_ptr<BodyProducer> producer, network::URLLoaderClient* client)
      : handlers_(std::move(handlers)), producer_(std::move(producer)), client_(client) {
    // A producer stands in for the body: nothing reads the network's.
    if (producer_) {
      handlers_.clear();
    }
  }

  void Start(scoped_refptr<network::SharedURLLoaderFactory> next, network::ResourceRequest request,
             const net::MutableNetworkTrafficAnnotationTag& annotation) {
    // 1. Request start: a handler that declines drops out.
    std::erase_if(handlers_, [&request](const std::unique_ptr<BodyHandler>& handler) {
      return !handler->OnRequest(&request);
    });
    request_url_ = request.url;
    source_ = next->CreateLoaderAndStart(request, annotation, this);
  }

  // network::URLLoader:
  void PauseReadingBodyFromNet() override {
    if (source_) source_->PauseReadingBodyFromNet();
  }
  void ResumeReadingBodyFromNet() override {
    if (source_ && !transforming_) source_->ResumeReadingBodyFromNet();
  }

  // network::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& info,
                         network::mojom::URLResponseHeadPtr head) override {
    request_url_ = info.new_url;
    client_->OnReceiveRedirect(info, std::move(head));
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    if (producer_) {
      producer_->UpdateResponseHead(head.get());
      std::string content = producer_->TakeContent();
      if (!content.empty()) {
        // The network's body is not wanted: the produced one goes in a
        // task of its own, out of the source's call.
        replaced_ = true;
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(&SniffingLoader::SendProduced, weak_factory_.GetWeakPtr(),
                                      std::move(head), std::move(content)));
        return;
      }
      client_->OnReceiveResponse(std::move(head));
      return;
    }
    // 2. Response start: handlers that read it stay; the head waits only
    // when one of them asks.
    bool defer = false;
    std::erase_if(handlers_, [&](const std::unique_ptr<BodyHandler>& handler) {
      bool handler_defer = false;
      if (!handler->ShouldProcess(request_url_, head.get(), &handler_defer)) return true;
      defer |= handler_defer;
      return false;
    });
    sniffing_ = !handlers_.empty();
    if (sniffing_ && defer) {
      held_head_ = std::move(head);
      return;
    }
    client_->OnReceiveResponse(std::move(head));
  }

  void OnReceiveData(std::string_view data) override {
    if (replaced_) {
      return;
    }
    if (transforming_) {
      HoldWhileTransforming(data);
      return;
    }
    if (!sniffing_) {
      client_->OnReceiveData(data);
      return;
    }
    // 4. Read in steps; every handler sees the whole buffer after each.
    auto weak = weak_factory_.GetWeakPtr();
    while (!data.empty() && sniffing_) {
      const size_t step = std::min(data.size(), kReadSize);
      buffer_.append(data.substr(0, step));
      data.remove_prefix(step);
      if (!Sniff(/*is_complete=*/false) || !weak) return;
    }
    if (data.empty()) {
      return;
    }
    if (transforming_) {
      HoldWhileTransforming(data);
    } else {
      client_->OnReceiveData(data);
    }
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    if (replaced_ || failed_) {
      return;
    }
    auto weak = weak_factory_.GetWeakPtr();
    if (sniffing_) {
      // The source is done: the handlers see the end, then the body goes.
      if (!Sniff(/*is_complete=*/true) || !weak) return;
      if (sniffing_) {
        FinishReading();
        if (!weak) return;
      }
    }
    if (transforming_) {
      pending_status_ = status;
      return;
    }
    Complete(status);
  }

 private:
  // False when the load was cancelled (this loader is done).
  bool Sniff(bool is_complete) {
    bool any_continue = false;
    for (auto it = handlers_.begin(); it != handlers_.end();) {
      BodyHandler::Action action = (*it)->OnBodyUpdated(buffer_, is_complete);
      // A handler that has seen all it looks at is done with the body.
      if (action == BodyHandler::Action::kContinue &&
          buffer_.size() >= (*it)->MaxBytesToSniff()) {
        action = BodyHandler::Action::kComplete;
      }
      switch (action) {
        case BodyHandler::Action::kCancel: {
          handlers_.clear();
          transformers_.clear();
          sniffing_ = false;
          held_head_.reset();
          source_.reset();
          client_->OnComplete(network::URLLoaderCompletionStatus(net::ERR_ABORTED));
          return false;
        }
        case BodyHandler::Action::kContinue:
          any_continue = true;
          ++it;
          break;
        case BodyHandler::Action::kComplete:
          // A transformer rewrites the body once everyone has read it.
          if ((*it)->IsTransformer()) {
            transformers_.push_back(std::move(*it));
          }
          it = handlers_.erase(it);
          break;
      }
    }
    if (!any_continue) {
      FinishReading();
    }
    return true;
  }

  // A source that goes on sending after the pause would have the loader
  // hold its whole body: past the bound the load ends instead.
  void HoldWhileTransforming(std::string_view data) {
    if (failed_) {
      return;
    }
    if (tail_.size() + data.size() > kMaxHeldWhileTransforming) {
      failed_ = true;
      tail_.clear();
      tail_.shrink_to_fit();
      source_.reset();
      // The transformer's answer is dropped with the loader's weak pointers.
      weak_factory_.InvalidateWeakPtrs();
      transforming_ = false;
      transformers_.clear();
      held_head_.reset();
      client_->OnComplete(network::URLLoaderCompletionStatus(net::ERR_INSUFFICIENT_RESOURCES));
      return;
    }
    tail_.append(data);
  }

  // Every handler is done: the transformers rewrite the body, then it goes.
  void FinishReading() {
    sniffing_ = false;
    handlers_.clear();
    if (transformers_.empty()) {
      Release(std::move(buffer_));
      return;
    }
    // What arrives meanwhile waits (and the network is asked to hold it).
    transforming_ = true;
    if (source_) {
      source_->PauseReadingBodyFromNet();
    }
    TransformNext(std::move(buffer_));
  }

  void TransformNext(std::string body) {
    if (transformers_.empty()) {
      transforming_ = false;
      auto weak = weak_factory_.GetWeakPtr();
      body += std::move(tail_);
      tail_.clear();
      Release(std::move(body));
      if (!weak) return;
      if (source_) {
        source_->ResumeReadingBodyFromNet();
      }
      if (pending_status_) {
        Complete(*pending_status_);
      }
      return;
    }
    std::unique_ptr<BodyHandler> transformer = std::move(transformers_.front());
    transformers_.erase(transformers_.begin());
    BodyHandler* raw = transformer.get();
    done_transformers_.push_back(std::move(transformer));
    raw->Transform(std::move(body),
                   base::BindOnce(&SniffingLoader::TransformNext, weak_factory_.GetWeakPtr()));
  }

  // The held response (if it was held) goes to the consumer, then `body`.
  void Release(std::string body) {
    auto weak = weak_factory_.GetWeakPtr();
    if (held_head_) {
      client_->OnReceiveResponse(std::move(held_head_));
      if (!weak) return;
    }
    if (!body.empty()) {
      client_->OnReceiveData(body);
    }
  }

  void SendProduced(network::mojom::URLResponseHeadPtr head, std::string content) {
    source_.reset();
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveResponse(std::move(head));
    if (!weak) return;
    client_->OnReceiveData(content);
    if (!weak) return;
    Complete(network::URLLoaderCompletionStatus(net::OK));
  }

  void Complete(const network::URLLoaderCompletionStatus& status) {
    std::unique_ptr<BodyProducer> producer = std::move(producer_);
    done_transformers_.clear();
    client_->OnComplete(status);
    if (producer) {
      producer->OnComplete();
    }
  }

  std::vector<std::unique_ptr<BodyHandler>> handlers_;
  std::unique_ptr<BodyProducer> producer_;
  network::URLLoaderClient* const client_;
  std::unique_ptr<network::URLLoader> source_;
  GURL request_url_;
  network::mojom::URLResponseHeadPtr held_head_;
  // Reading the body for the handlers; then, while transformers work,
  // holding what arrives after what they read.
  bool sniffing_ = false;
  bool transforming_ = false;
  bool replaced_ = false;
  // The load ended with an error of this loader's own.
  bool failed_ = false;
  std::string buffer_;
  std::string tail_;
  std::vector<std::unique_ptr<BodyHandler>> transformers_;
  std::vector<std::unique_ptr<BodyHandler>> done_transformers_;
  std::optional<network::URLLoaderCompletionStatus> pending_status_;
  base::WeakPtrFactory<SniffingLoader> weak_factory_{this};
};

BodySnifferURLLoaderFactory::BodySnifferURLLoaderFactory(
    BodyHandlerCreator creator, scoped_refptr<network::SharedURLLoaderFactory> next,
    BodyProducerCreator producer_creator)
    : creator_(std::move(creator)),
      next_(std::move(next)),
      producer_creator_(std::move(producer_creator)) {}

BodySnifferURLLoaderFactory::~BodySnifferURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> BodySnifferURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  std::vector<std::unique_ptr<BodyHandler>> handlers = creator_.Run(request);
  std::unique_ptr<BodyProducer> producer =
      producer_creator_ ? producer_creator_.Run(request) : nullptr;
  if (handlers.empty() && !producer) {
    return next_->CreateLoaderAndStart(request, traffic_annotation, client);
  }
  auto loader = std::make_unique<SniffingLoader>(std::move(handlers), std::move(producer), client);
  loader->Start(next_, request, traffic_annotation);
  return loader;
}

}  // namespace body_sniffer
