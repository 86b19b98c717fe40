#include "components/body_sniffer/body_sniffer_url_loader_factory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/memory/weak_ptr.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_completion_status.h"

namespace body_sniffer {

class BodySnifferURLLoaderFactory::SniffingLoader : public network::URLLoader,
                                                    public network::URLLoaderClient {
 public:
  SniffingLoader(std::vector<std::unique_ptr<BodyHandler>> handlers,
                 network::URLLoaderClient* client)
      : handlers_(std::move(handlers)), client_(client) {}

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
    if (source_) source_->ResumeReadingBodyFromNet();
  }

  // network::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& info,
                         network::mojom::URLResponseHeadPtr head) override {
    request_url_ = info.new_url;
    client_->OnReceiveRedirect(info, std::move(head));
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    // 2. Response start: handlers that read it stay.
    bool defer = false;
    std::erase_if(handlers_, [&](const std::unique_ptr<BodyHandler>& handler) {
      bool handler_defer = false;
      if (!handler->ShouldProcess(request_url_, head.get(), &handler_defer)) return true;
      defer |= handler_defer;
      return false;
    });
    if (handlers_.empty() || !defer) {
      handlers_.clear();
      client_->OnReceiveResponse(std::move(head));
      return;
    }
    held_head_ = std::move(head);
  }

  void OnReceiveData(std::string_view data) override {
    if (!held_head_) {
      client_->OnReceiveData(data);
      return;
    }
    // 4. Read in steps; every handler sees the whole buffer after each.
    auto weak = weak_factory_.GetWeakPtr();
    while (!data.empty() && held_head_) {
      const size_t step = std::min(data.size(), kReadSize);
      buffer_.append(data.substr(0, step));
      data.remove_prefix(step);
      if (!Sniff(/*is_complete=*/false) || !weak) return;
    }
    if (!data.empty()) {
      client_->OnReceiveData(data);
    }
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    if (held_head_) {
      // The source is done: the handlers see the end, then the body goes.
      auto weak = weak_factory_.GetWeakPtr();
      if (!Sniff(/*is_complete=*/true) || !weak) return;
      if (held_head_) Release();
      if (!weak) return;
    }
    client_->OnComplete(status);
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
          it = handlers_.erase(it);
          break;
      }
    }
    if (!any_continue) {
      Release();
    }
    return true;
  }

  // The held response goes to the consumer, then its body so far.
  void Release() {
    handlers_.clear();
    network::mojom::URLResponseHeadPtr head = std::move(held_head_);
    std::string body = std::move(buffer_);
    buffer_.clear();
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveResponse(std::move(head));
    if (!weak || body.empty()) return;
    client_->OnReceiveData(body);
  }

  std::vector<std::unique_ptr<BodyHandler>> handlers_;
  network::URLLoaderClient* const client_;
  std::unique_ptr<network::URLLoader> source_;
  GURL request_url_;
  network::mojom::URLResponseHeadPtr held_head_;
  std::string buffer_;
  base::WeakPtrFactory<SniffingLoader> weak_factory_{this};
};

BodySnifferURLLoaderFactory::BodySnifferURLLoaderFactory(
    BodyHandlerCreator creator, scoped_refptr<network::SharedURLLoaderFactory> next)
    : creator_(std::move(creator)), next_(std::move(next)) {}

BodySnifferURLLoaderFactory::~BodySnifferURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> BodySnifferURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  std::vector<std::unique_ptr<BodyHandler>> handlers = creator_.Run(request);
  if (handlers.empty()) {
    return next_->CreateLoaderAndStart(request, traffic_annotation, client);
  }
  auto loader = std::make_unique<SniffingLoader>(std::move(handlers), client);
  loader->Start(next_, request, traffic_annotation);
  return loader;
}

}  // namespace body_sniffer
