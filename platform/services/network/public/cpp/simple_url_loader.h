// SimpleURLLoader: loads one request and hands back the whole body (or
// streams it), for callers that want one answer per request.
//
//   auto loader = network::SimpleURLLoader::Create(std::move(request), kTag);
//   loader->DownloadToString(factory.get(),
//       base::BindOnce(&Service::OnBody, weak_factory_.GetWeakPtr()),
//       /*max_body_size=*/64 * 1024);
//
// Lives on one sequence: the one that starts it. Every callback runs there,
// and none runs after the loader is destroyed; destroying it cancels the
// load. The loader may be destroyed inside any of its callbacks.
//
// By default a response with a status other than 2xx is a failure
// (net::ERR_HTTP_RESPONSE_CODE_FAILURE, no body); SetAllowHttpErrorResults
// delivers such bodies.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/cpp/url_response_head.h"

class GURL;

namespace net {
struct RedirectInfo;
}

namespace network {

struct ResourceRequest;
class ResourceRequestBody;
class SimpleURLLoaderStreamConsumer;
namespace mojom {
class URLLoaderFactory;
}

class SimpleURLLoader {
 public:
  // Bodies above this size are refused by DownloadToString unless the
  // caller asks for more.
  static constexpr size_t kMaxBoundedStringDownloadSize = 5 * 1024 * 1024;

  enum RetryMode {
    RETRY_NEVER = 0x0,
    // Retry on a 5xx response status.
    RETRY_ON_5XX = 0x1,
    RETRY_ON_NAME_NOT_RESOLVED = 0x2,
    // Retry when the load failed because the network changed.
    RETRY_ON_NETWORK_CHANGE = 0x4,
  };

  // The body, or nothing on failure (see NetError()).
  using BodyAsStringCallback = base::OnceCallback<void(std::optional<std::string> response_body)>;
  using HeadersOnlyCallback =
      base::OnceCallback<void(scoped_refptr<net::HttpResponseHeaders> headers)>;
  using OnRedirectCallback = base::RepeatingCallback<void(
      const GURL& url_before_redirect, const net::RedirectInfo& redirect_info,
      const mojom::URLResponseHead& response_head)>;
  using OnResponseStartedCallback =
      base::OnceCallback<void(const GURL& final_url, const mojom::URLResponseHead& response_head)>;
  using DownloadProgressCallback = base::RepeatingCallback<void(uint64_t current)>;

  static std::unique_ptr<SimpleURLLoader> Create(
      std::unique_ptr<ResourceRequest> resource_request,
      const net::NetworkTrafficAnnotationTag& annotation_tag,
      const base::Location& created_from = base::Location::Current());

  SimpleURLLoader(const SimpleURLLoader&) = delete;
  SimpleURLLoader& operator=(const SimpleURLLoader&) = delete;
  virtual ~SimpleURLLoader();

  // Each loader is started once, by one of the Download* calls.
  //
  // A body longer than `max_body_size` ends the load with
  // net::ERR_INSUFFICIENT_RESOURCES and no body.
  virtual void DownloadToString(mojom::URLLoaderFactory* url_loader_factory,
                                BodyAsStringCallback body_as_string_callback,
                                size_t max_body_size) = 0;
  // No limit on the body size: only for bodies from trusted sources whose
  // size is bounded by other means.
  virtual void DownloadToStringOfUnboundedSizeUntilCrashAndDie(
      mojom::URLLoaderFactory* url_loader_factory,
      BodyAsStringCallback body_as_string_callback) = 0;
  // The headers only (nothing on failure); the body is dropped.
  virtual void DownloadHeadersOnly(mojom::URLLoaderFactory* url_loader_factory,
                                   HeadersOnlyCallback headers_only_callback) = 0;
  // Streams the body to `stream_consumer`, which must outlive the load.
  virtual void DownloadAsStream(mojom::URLLoaderFactory* url_loader_factory,
                                SimpleURLLoaderStreamConsumer* stream_consumer) = 0;

  // Set before the download starts.
  virtual void SetOnRedirectCallback(const OnRedirectCallback& on_redirect_callback) = 0;
  virtual void SetOnResponseStartedCallback(OnResponseStartedCallback callback) = 0;
  virtual void SetOnDownloadProgressCallback(DownloadProgressCallback callback) = 0;
  virtual void SetAllowPartialResults(bool allow_partial_results) = 0;
  virtual void SetAllowHttpErrorResults(bool allow_http_error_results) = 0;
  // Sends `upload_data` as the body, with a Content-Type header when
  // `upload_content_type` is not empty.
  virtual void AttachStringForUpload(const std::string& upload_data,
                                     const std::string& upload_content_type) = 0;
  virtual void AttachStringForUpload(const std::string& upload_data) = 0;
  // Sends `body` (which may hold file ranges, read only as it is sent).
  virtual void AttachRequestBodyForUpload(scoped_refptr<ResourceRequestBody> body,
                                          const std::string& upload_content_type) = 0;
  // Retries up to `max_retries` times on the failures `retry_mode` names.
  virtual void SetRetryOptions(int max_retries, int retry_mode) = 0;
  // Fails the load with net::ERR_TIMED_OUT when it has not finished
  // `timeout_duration` after it started (retries included).
  virtual void SetTimeoutDuration(base::TimeDelta timeout_duration) = 0;

  // After completion: net::OK or the failure.
  virtual int NetError() const = 0;
  // The head of the final response, once it arrived.
  virtual const mojom::URLResponseHead* ResponseInfo() const = 0;
  virtual std::optional<URLLoaderCompletionStatus> CompletionStatus() const = 0;
  // The URL of the final response, after redirects.
  virtual const GURL& GetFinalURL() const = 0;
  virtual bool LoadedFromCache() const = 0;
  virtual int64_t GetContentSize() const = 0;
  virtual int GetNumRetries() const = 0;

 protected:
  SimpleURLLoader();
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_
