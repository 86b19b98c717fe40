// The interface between a URL loader and the network service.
//
// The network service runs in process: a factory starts a load for a
// request and reports its progress to a URLLoaderClient on the sequence that
// started it, in order: any redirects, the response head, the body in
// chunks, then completion. The returned URLLoader is the handle of the load:
// destroying it cancels the load, and the client hears nothing afterwards.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_H_

#include <memory>
#include <string_view>

#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/cpp/url_response_head.h"

namespace network {

struct ResourceRequest;

class URLLoaderClient {
 public:
  // A redirect the service follows on its own (RedirectMode::kFollow).
  virtual void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                                 mojom::URLResponseHeadPtr head) = 0;
  virtual void OnReceiveResponse(mojom::URLResponseHeadPtr head) = 0;
  virtual void OnReceiveData(std::string_view data) = 0;
  virtual void OnComplete(const URLLoaderCompletionStatus& status) = 0;

 protected:
  virtual ~URLLoaderClient() = default;
};

class URLLoader {
 public:
  virtual ~URLLoader() = default;

  // Flow control: no OnReceiveData is sent while paused.
  virtual void PauseReadingBodyFromNet() = 0;
  virtual void ResumeReadingBodyFromNet() = 0;
};

namespace mojom {

class URLLoaderFactory {
 public:
  virtual ~URLLoaderFactory() = default;

  // Starts loading `request`. `client` must outlive the returned loader.
  virtual std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      URLLoaderClient* client) = 0;
};

}  // namespace mojom
}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_H_
