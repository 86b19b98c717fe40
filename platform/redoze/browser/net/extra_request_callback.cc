/*
 * Passes network requests through one process-wide rewriting callback. A wrapped factory gives
 * each request to ApplyExtraRequestCallback and starts the load on the inner factory with the
 * result. The slot is read per request, so filling or emptying it also affects factories wrapped
 * earlier.
 */
#include "redoze/browser/net/extra_request_callback.h"

#include <utility>

#include "services/network/public/cpp/resource_request.h"

namespace durezevi {
namespace {

ExtraRequestCallback& Slot() {
  // Lives until the process ends.
  static auto* slot = new ExtraRequestCallback();
  return *slot;
}

class ExtraRequestURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  explicit ExtraRequestURLLoaderFactory(scoped_refptr<network::SharedURLLoaderFactory> inner)
      : inner_(std::move(inner)) {}

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override {
    // Only the request is replaced; the annotation and client go through as they came, and the
    // loader returned is the inner factory's own.
    return inner_->CreateLoaderAndStart(ApplyExtraRequestCallback(request),
                                        traffic_annotation, client);
  }

 private:
  ~ExtraRequestURLLoaderFactory() override = default;

  scoped_refptr<network::SharedURLLoaderFactory> inner_;
};

}  // namespace

void SetExtraRequestCallback(ExtraRequestCallback callback) {
  Slot() = std::move(callback);
}

bool HasExtraRequestCallback() {
  return !Slot().is_null();
}

network::ResourceRequest ApplyExtraRequestCallback(const network::ResourceRequest& request) {
  // A null callback must not be run, so the empty slot is handled here.
  if (Slot().is_null()) {
    return request;
  }
  return Slot().Run(request);
}

scoped_refptr<network::SharedURLLoaderFactory> WrapWithExtraRequestCallback(
    scoped_refptr<network::SharedURLLoaderFactory> inner) {
  return base::MakeRefCounted<ExtraRequestURLLoaderFactory>(std::move(inner));
}

}  // namespace durezevi
