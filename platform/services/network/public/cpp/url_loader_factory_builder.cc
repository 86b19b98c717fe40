/*
 * Turns a list of appended callbacks into one factory: Finish runs them from last to first, each
 * over the chain built so far, starting at the terminal factory.
 */
#include "services/network/public/cpp/url_loader_factory_builder.h"

#include <utility>

namespace network {

URLLoaderFactoryBuilder::URLLoaderFactoryBuilder() = default;
URLLoaderFactoryBuilder::URLLoaderFactoryBuilder(URLLoaderFactoryBuilder&&) = default;
URLLoaderFactoryBuilder& URLLoaderFactoryBuilder::operator=(URLLoaderFactoryBuilder&&) =
    default;
URLLoaderFactoryBuilder::~URLLoaderFactoryBuilder() = default;

void URLLoaderFactoryBuilder::Append(Interceptor interceptor) {
  interceptors_.push_back(std::move(interceptor));
}

scoped_refptr<SharedURLLoaderFactory> URLLoaderFactoryBuilder::Finish(
    scoped_refptr<SharedURLLoaderFactory> terminal) && {
  // Wrapped from the network outwards, so the first appended ends up in front.
  scoped_refptr<SharedURLLoaderFactory> factory = std::move(terminal);
  for (auto it = interceptors_.rbegin(); it != interceptors_.rend(); ++it) {
    // A null callback cannot be run, so it is passed over like a step that declines.
    if (!*it) {
      continue;
    }
    // The step gets its own reference, so `factory` still holds the chain if the result is null.
    scoped_refptr<SharedURLLoaderFactory> wrapped = std::move(*it).Run(factory);
    if (wrapped) {
      factory = std::move(wrapped);
    }
  }
  interceptors_.clear();
  return factory;
}

}  // namespace network
