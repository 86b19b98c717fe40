// One reader of a document's body as it arrives, before the page gets it.
// The body sniffer asks each handler whether it wants the response, then
// hands it the whole buffered body after each read until it says complete
// (let the body through) or cancel (end the load). A transformer also
// rewrites the body it has read before the page gets it.
//
// A body producer stands in for the body altogether: the page gets what
// it gives (and, when it gives nothing, the network's body).
#ifndef COMPONENTS_BODY_SNIFFER_BODY_HANDLER_H_
#define COMPONENTS_BODY_SNIFFER_BODY_HANDLER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/functional/callback.h"

#include "url/gurl.h"

namespace network {
struct ResourceRequest;
namespace mojom {
struct URLResponseHead;
}
}  // namespace network

namespace body_sniffer {

class BodyHandler {
 public:
  enum class Action { kContinue, kComplete, kCancel };

  // Bodies are never buffered past this for a handler that states no
  // limit of its own.
  static constexpr size_t kDefaultMaxBytes = 1024 * 1024;

  virtual ~BodyHandler() = default;

  // May change the request; false: the handler drops out.
  virtual bool OnRequest(network::ResourceRequest* request) = 0;
  // Whether the handler reads this response; `defer` asks for the body to
  // be held until the handler is done.
  virtual bool ShouldProcess(const GURL& response_url, network::mojom::URLResponseHead* head,
                             bool* defer) = 0;
  // The body so far; `is_complete` once it has all arrived.
  virtual Action OnBodyUpdated(std::string_view body, bool is_complete) = 0;
  // How much of a body the handler looks at: once the buffer holds this
  // much, the handler counts as complete.
  virtual size_t MaxBytesToSniff() const { return kDefaultMaxBytes; }
  // A transformer's Transform runs once every handler is done reading,
  // on the body read so far (transformers one after another, each on the
  // one before's output); what the network sends after that follows the
  // new body unchanged.
  virtual bool IsTransformer() const { return false; }
  virtual void Transform(std::string body, base::OnceCallback<void(std::string)> done) {
    std::move(done).Run(std::move(body));
  }
};

class BodyProducer {
 public:
  virtual ~BodyProducer() = default;

  // May change the response head the page gets (its type, its length).
  virtual void UpdateResponseHead(network::mojom::URLResponseHead* head) = 0;
  // The body the page gets in place of the network's; empty: the network's.
  virtual std::string TakeContent() = 0;
  // The page has had the whole body.
  virtual void OnComplete() = 0;
};

}  // namespace body_sniffer

#endif  // COMPONENTS_BODY_SNIFFER_BODY_HANDLER_H_
