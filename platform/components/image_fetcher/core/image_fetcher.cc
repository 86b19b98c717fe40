/*
 * Downloads image bytes with one loader per request. A request that passes the first checks puts
 * its loader in a list, which keeps it alive until the download ends; the completion handler then
 * takes the loader out and answers the caller. Refused requests are answered without a loader.
 */
#include "components/image_fetcher/core/image_fetcher.h"

#include <utility>

#include "base/functional/bind.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace image_fetcher {

ImageFetcherParams::ImageFetcherParams(const net::NetworkTrafficAnnotationTag& annotation,
                                       std::string client_name)
    : traffic_annotation(annotation), uma_client_name(std::move(client_name)) {}
ImageFetcherParams::ImageFetcherParams(const ImageFetcherParams&) = default;
ImageFetcherParams::~ImageFetcherParams() = default;

ImageFetcher::ImageFetcher(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : url_loader_factory_(std::move(url_loader_factory)) {}

ImageFetcher::~ImageFetcher() = default;

void ImageFetcher::FetchImageData(const GURL& image_url, ImageDataFetcherCallback callback,
                                  ImageFetcherParams params) {
  // A refusal runs the callback before this method returns, so callers must be ready for that. The
  // metadata stays all zeros; only the missing data tells of the refusal.
  if (!url_loader_factory_ || !image_url.is_valid() || !image_url.SchemeIsHTTPOrHTTPS()) {
    std::move(callback).Run(std::nullopt, RequestMetadata());
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = image_url;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  auto loader = network::SimpleURLLoader::Create(std::move(request), params.traffic_annotation);
  loader->SetTimeoutDuration(params.timeout);
  network::SimpleURLLoader* raw = loader.get();
  // A list keeps iterators valid while other loaders come and go, so the begin() bound below still
  // names this loader when its download ends.
  loaders_.push_front(std::move(loader));
  raw->DownloadToString(url_loader_factory_.get(),
                        base::BindOnce(&ImageFetcher::OnFetched, weak_factory_.GetWeakPtr(),
                                       loaders_.begin(), std::move(callback)),
                        params.max_bytes);
}

void ImageFetcher::OnFetched(Loaders::iterator loader, ImageDataFetcherCallback callback,
                             std::optional<std::string> body) {
  RequestMetadata metadata;
  // Read before the erase, which destroys the loader.
  metadata.net_error = (*loader)->NetError();
  loaders_.erase(loader);
  // Comes last because the callback may destroy this fetcher; no member is touched afterwards.
  std::move(callback).Run(std::move(body), metadata);
}

ImageFetcherService::ImageFetcherService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : fetcher_(std::move(url_loader_factory)) {}

ImageFetcherService::~ImageFetcherService() = default;

}  // namespace image_fetcher
