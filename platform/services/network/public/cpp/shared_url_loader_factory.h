// A URL loader factory that several owners share, across sequences.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/url_loader_factory.h"

namespace network {

class SharedURLLoaderFactory : public base::RefCountedThreadSafe<SharedURLLoaderFactory>,
                               public mojom::URLLoaderFactory {
 protected:
  friend class base::RefCountedThreadSafe<SharedURLLoaderFactory>;
  ~SharedURLLoaderFactory() override = default;
};

// A load that fails with `error` soon after (never inside the call that
// made it), as a load the network refused would.
std::unique_ptr<URLLoader> CreateFailingURLLoader(URLLoaderClient* client, int error);

// Shares a factory owned elsewhere. After Detach() (or when the factory is
// gone and the owner detached it), loads fail with net::ERR_FAILED.
class WeakWrapperSharedURLLoaderFactory : public SharedURLLoaderFactory {
 public:
  explicit WeakWrapperSharedURLLoaderFactory(mojom::URLLoaderFactory* factory);

  // Must be called on the sequence of the loads before the factory dies.
  void Detach() { factory_ = nullptr; }

  std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      URLLoaderClient* client) override;

 private:
  ~WeakWrapperSharedURLLoaderFactory() override;

  mojom::URLLoaderFactory* factory_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
