// A URL loader factory that stands in front of the network for the pages of
// one browser context. Every load runs the request handler's chains: before
// the request starts (which may block it, answer it with a stub or redirect
// it), before its headers are sent, and when its response headers arrive.
// Redirects from the network are followed here, so each new URL goes
// through the chains again under the same request identifier.
//
// Lives on the UI thread.
#ifndef BROWSER_NET_ZELKO_PROXYING_URL_LOADER_FACTORY_H_
#define BROWSER_NET_ZELKO_PROXYING_URL_LOADER_FACTORY_H_

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "browser/net/zelko_request_info.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace base {
class SequencedTaskRunner;
}

namespace content {
class BrowserContext;
}

namespace network {
class URLLoaderFactoryBuilder;
}

namespace zelko {

class ZelkoRequestHandler;

// Numbers the requests of one browser context from 1; never reused.
class RequestNumberCounter : public base::RefCountedThreadSafe<RequestNumberCounter> {
 public:
  uint64_t Next() { return ++counter_; }

 private:
  friend class base::RefCountedThreadSafe<RequestNumberCounter>;
  ~RequestNumberCounter() = default;
  std::atomic<uint64_t> counter_{0};
};

class ZelkoProxyingURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  // Puts a proxy in front of the factory `factory_builder` is building for
  // `browser_context`: every load of that factory then runs the context's
  // request handler (one per context, with its chains and numbering, kept by
  // the context's ZelkoProxyRegistry). `render_process_id` is -1 for
  // navigation factories and is not used; `frame_tree_node_id` is 0 when the
  // factory has no frame. `sources` tell the records about the tab and the
  // profile's shields settings. UI thread; cannot fail.
  static void AttachProxyingURLLoaderFactory(
      content::BrowserContext* browser_context, int render_process_id, int frame_tree_node_id,
      network::URLLoaderFactoryBuilder& factory_builder,
      scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner,
      RequestContextSources sources);

  // Redirects followed for one load before it fails.
  static constexpr int kMaxRedirects = 20;

  // `handler` and `browser_context` must outlive the factory and its loads.
  ZelkoProxyingURLLoaderFactory(ZelkoRequestHandler* handler,
                                content::BrowserContext* browser_context,
                                int frame_tree_node_id,
                                scoped_refptr<network::SharedURLLoaderFactory> target_factory,
                                scoped_refptr<RequestNumberCounter> request_id_generator,
                                RequestContextSources sources = RequestContextSources());

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

  class InProgressRequest;

 private:
  ~ZelkoProxyingURLLoaderFactory() override;

  ZelkoRequestHandler* const handler_;
  content::BrowserContext* const browser_context_;
  const int frame_tree_node_id_;
  scoped_refptr<network::SharedURLLoaderFactory> target_factory_;
  scoped_refptr<RequestNumberCounter> request_id_generator_;
  RequestContextSources sources_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_PROXYING_URL_LOADER_FACTORY_H_
