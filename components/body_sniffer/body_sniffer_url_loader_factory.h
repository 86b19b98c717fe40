// Puts body handlers in front of a factory's loads: for each request the
// creator gives handlers; those that want the response see its body, read
// in steps of at most kReadSize, before the consumer does. The body is held
// (and the response head with it) while a handler that asked to defer is
// still reading; every handler's buffer is bounded by its MaxBytesToSniff()
// (a handler that reaches it counts as complete), so nothing is buffered
// without bound. A handler's cancel ends the load with net::ERR_ABORTED.
// Handlers that do not ask to defer still read the body (the response head
// goes on at once, the body once they are done). Transformers rewrite what
// was read before it goes on; a producer, when the creator gives one,
// replaces the body and no handler reads it. While transformers run, the
// network is asked to pause; what it still sends is held up to
// kMaxHeldWhileTransforming bytes, past which the load fails with
// net::ERR_INSUFFICIENT_RESOURCES.
//
// Loads live on the sequence that starts them (the UI thread).
#ifndef COMPONENTS_BODY_SNIFFER_BODY_SNIFFER_URL_LOADER_FACTORY_H_
#define COMPONENTS_BODY_SNIFFER_BODY_SNIFFER_URL_LOADER_FACTORY_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "components/body_sniffer/body_handler.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace body_sniffer {

using BodyHandlerCreator = base::RepeatingCallback<std::vector<std::unique_ptr<BodyHandler>>(
    const network::ResourceRequest& request)>;
// Null, or the producer of a request's body.
using BodyProducerCreator =
    base::RepeatingCallback<std::unique_ptr<BodyProducer>(const network::ResourceRequest& request)>;

class BodySnifferURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  static constexpr size_t kReadSize = 65536;
  static constexpr size_t kMaxHeldWhileTransforming = 4 * 1024 * 1024;

  BodySnifferURLLoaderFactory(BodyHandlerCreator creator,
                              scoped_refptr<network::SharedURLLoaderFactory> next,
                              BodyProducerCreator producer_creator = BodyProducerCreator());

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  class SniffingLoader;
  ~BodySnifferURLLoaderFactory() override;

  BodyHandlerCreator creator_;
  scoped_refptr<network::SharedURLLoaderFactory> next_;
  BodyProducerCreator producer_creator_;
};

}  // namespace body_sniffer

#endif  // COMPONENTS_BODY_SNIFFER_BODY_SNIFFER_URL_LOADER_FACTORY_H_
