/*
 * Builds loaders that do nothing but fail, and a factory that forwards to a raw factory pointer
 * until it is detached. Once that pointer is null, the wrapper returns a failing loader instead of
 * forwarding, so its caller gets a loader and then an error.
 */
#include "services/network/public/cpp/shared_url_loader_factory.h"

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"

namespace network {
namespace {

// Reports its error, asynchronously, as a load would.
class FailingURLLoader : public URLLoader {
 public:
  FailingURLLoader(URLLoaderClient* client, int error) : client_(client), error_(error) {
    // Posted because the caller does not hold the loader yet; the weak pointer drops the report if
    // the loader is destroyed first.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&FailingURLLoader::Fail, weak_factory_.GetWeakPtr()));
  }
  void PauseReadingBodyFromNet() override {}
  void ResumeReadingBodyFromNet() override {}

 private:
  // Touch no member after this call, since the client may destroy the loader inside it.
  void Fail() { client_->OnComplete(URLLoaderCompletionStatus(error_)); }

  URLLoaderClient* client_;
  const int error_;
  base::WeakPtrFactory<FailingURLLoader> weak_factory_{this};
};

}  // namespace

std::unique_ptr<URLLoader> CreateFailingURLLoader(URLLoaderClient* client, int error) {
  return std::make_unique<FailingURLLoader>(client, error);
}

WeakWrapperSharedURLLoaderFactory::WeakWrapperSharedURLLoaderFactory(
    mojom::URLLoaderFactory* factory)
    : factory_(factory) {}

WeakWrapperSharedURLLoaderFactory::~WeakWrapperSharedURLLoaderFactory() = default;

std::unique_ptr<URLLoader> WeakWrapperSharedURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    URLLoaderClient* client) {
  if (!factory_) return CreateFailingURLLoader(client, net::ERR_FAILED);
  return factory_->CreateLoaderAndStart(request, traffic_annotation, client);
}

}  // namespace network
