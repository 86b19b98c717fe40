// One reader of a document's body as it arrives, before the page gets it.
// The body sniffer asks each handler whether it wants the response, then
// hands it the whole buffered body after each read until it says complete
// (let the body through) or cancel (end the load).
#ifndef COMPONENTS_BODY_SNIFFER_BODY_HANDLER_H_
#define COMPONENTS_BODY_SNIFFER_BODY_HANDLER_H_

#include <cstddef>
#include <string_view>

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
};

}  // namespace body_sniffer

#endif  // COMPONENTS_BODY_SNIFFER_BODY_HANDLER_H_
