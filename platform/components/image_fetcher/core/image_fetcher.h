// Fetches an image's bytes over the network for a browser feature: no
// cookies, a time limit and a size limit on every fetch. The caller decodes
// what comes back.
//
// Lives on the UI thread; callbacks run there and never after the fetcher
// is gone.
#ifndef COMPONENTS_IMAGE_FETCHER_CORE_IMAGE_FETCHER_H_
#define COMPONENTS_IMAGE_FETCHER_CORE_IMAGE_FETCHER_H_

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace image_fetcher {

struct ImageFetcherParams {
  ImageFetcherParams(const net::NetworkTrafficAnnotationTag& annotation, std::string client_name);
  ImageFetcherParams(const ImageFetcherParams&);
  ~ImageFetcherParams();

  net::NetworkTrafficAnnotationTag traffic_annotation;
  std::string uma_client_name;
  size_t max_bytes = 1024 * 1024;
  base::TimeDelta timeout = base::Seconds(30);
};

struct RequestMetadata {
  int http_response_code = 0;
  int net_error = 0;
};

// The body of a 2xx answer, or nothing on failure, timeout or a body above
// the limit.
using ImageDataFetcherCallback =
    base::OnceCallback<void(std::optional<std::string> data, const RequestMetadata& metadata)>;

class ImageFetcher {
 public:
  explicit ImageFetcher(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  ImageFetcher(const ImageFetcher&) = delete;
  ImageFetcher& operator=(const ImageFetcher&) = delete;
  ~ImageFetcher();

  void FetchImageData(const GURL& image_url, ImageDataFetcherCallback callback,
                      ImageFetcherParams params);

 private:
  using Loaders = std::list<std::unique_ptr<network::SimpleURLLoader>>;
  void OnFetched(Loaders::iterator loader, ImageDataFetcherCallback callback,
                 std::optional<std::string> body);

  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  Loaders loaders_;
  base::WeakPtrFactory<ImageFetcher> weak_factory_{this};
};

// A profile's image fetchers.
class ImageFetcherService : public KeyedService {
 public:
  explicit ImageFetcherService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  ~ImageFetcherService() override;

  // The fetcher over the network (not cached).
  ImageFetcher* GetImageFetcher() { return &fetcher_; }

 private:
  ImageFetcher fetcher_;
};

}  // namespace image_fetcher

#endif  // COMPONENTS_IMAGE_FETCHER_CORE_IMAGE_FETCHER_H_
