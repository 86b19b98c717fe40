// Builds the chain of proxies in front of a URL loader factory that is being
// created. Whoever may interpose appends a step; the factory's creator then
// finishes the chain on the real factory. The first step appended sees each
// request first and the real factory last.
//
// Used on one sequence; finishing consumes the builder.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_BUILDER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_BUILDER_H_

#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {

class URLLoaderFactoryBuilder {
 public:
  // One proxy: given the factory behind it, returns the factory that takes
  // its place in the chain.
  using Interceptor = base::OnceCallback<scoped_refptr<SharedURLLoaderFactory>(
      scoped_refptr<SharedURLLoaderFactory> next)>;

  URLLoaderFactoryBuilder();
  URLLoaderFactoryBuilder(URLLoaderFactoryBuilder&&);
  URLLoaderFactoryBuilder& operator=(URLLoaderFactoryBuilder&&);
  ~URLLoaderFactoryBuilder();

  void Append(Interceptor interceptor);
  bool empty() const { return interceptors_.empty(); }

  // The chain over `terminal`. An interceptor that returns null is skipped
  // (the factory behind it stays in its place).
  [[nodiscard]] scoped_refptr<SharedURLLoaderFactory> Finish(
      scoped_refptr<SharedURLLoaderFactory> terminal) &&;

 private:
  std::vector<Interceptor> interceptors_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_BUILDER_H_
