// Runs the embedder's URL-loader throttles around every load of a factory:
// the request starts once no throttle holds it, and the loader's client
// hears of a redirect or the response only after every throttle let it
// pass. While a throttle holds a step, whatever else the network delivers
// waits (and the body stops being read). A throttle that cancels ends the
// load with its error, reported to the client as the load's completion.
//
// The factory may be shared across sequences; each load lives on the
// sequence that started it.
#ifndef CONTENT_BROWSER_LOADER_THROTTLING_URL_LOADER_FACTORY_H_
#define CONTENT_BROWSER_LOADER_THROTTLING_URL_LOADER_FACTORY_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "content/public/common/url_loader_throttle.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

class ThrottlingURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  // The throttles of one request; none lets it straight through.
  using ThrottlesGetter = base::RepeatingCallback<std::vector<std::unique_ptr<URLLoaderThrottle>>(
      const network::ResourceRequest& request)>;

  ThrottlingURLLoaderFactory(ThrottlesGetter throttles_getter,
                             scoped_refptr<network::SharedURLLoaderFactory> next);

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  ~ThrottlingURLLoaderFactory() override;

  const ThrottlesGetter throttles_getter_;
  const scoped_refptr<network::SharedURLLoaderFactory> next_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_THROTTLING_URL_LOADER_FACTORY_H_
