// A check that one resource load passes at its steps: before its request
// starts, at each redirect and when its response arrives. A throttle may
// hold the load at any of them (setting `*defer`) and later let it go on
// (Delegate::Resume) or end it (Delegate::CancelWithError). While held, the
// loader's client hears nothing of the load.
//
// The embedder gives the throttles of each load
// (ContentBrowserClient::CreateURLLoaderThrottles); the loader owns them and
// sets their delegate before the first step. UI thread; a throttle's posted
// work must hold a weak pointer, since the throttle goes with its load.
#ifndef CONTENT_PUBLIC_COMMON_URL_LOADER_THROTTLE_H_
#define CONTENT_PUBLIC_COMMON_URL_LOADER_THROTTLE_H_

#include <string_view>

#include "base/memory/scoped_refptr.h"

class GURL;

namespace net {
struct RedirectInfo;
}

namespace network {
class SharedURLLoaderFactory;
struct ResourceRequest;
namespace mojom {
struct URLResponseHead;
}
}  // namespace network

namespace content {

class URLLoaderThrottle {
 public:
  // What a throttle may ask of its loader; valid while the throttle lives.
  class Delegate {
   public:
    // Ends the load with `error_code` (a net error); the client hears of it
    // as the load's completion. `custom_reason` is for logs.
    virtual void CancelWithError(int error_code, std::string_view custom_reason) = 0;
    // Lets a load this throttle held go on.
    virtual void Resume() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  URLLoaderThrottle();
  URLLoaderThrottle(const URLLoaderThrottle&) = delete;
  URLLoaderThrottle& operator=(const URLLoaderThrottle&) = delete;
  virtual ~URLLoaderThrottle();

  // The steps; each lets the load go on unless it sets `*defer`.
  virtual void WillStartRequest(network::ResourceRequest* request, bool* defer);
  virtual void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                                   const network::mojom::URLResponseHead& response_head,
                                   bool* defer);
  virtual void WillProcessResponse(const GURL& response_url,
                                   network::mojom::URLResponseHead* response_head, bool* defer);
  // The name logs give a throttle that held a response.
  virtual const char* NameForLoggingWillProcessResponse();
  // Once the load goes to the network (after every throttle let its start
  // go): the factory it is made from, which a throttle that reads or
  // rewrites the body wraps with its own loader; the throttles wrap in
  // their order, the last outermost. By default `next` unchanged.
  virtual scoped_refptr<network::SharedURLLoaderFactory> InterceptLoaderFactory(
      scoped_refptr<network::SharedURLLoaderFactory> next);

  void set_delegate(Delegate* delegate) { delegate_ = delegate; }

 protected:
  Delegate* delegate() const { return delegate_; }

 private:
  Delegate* delegate_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_URL_LOADER_THROTTLE_H_
