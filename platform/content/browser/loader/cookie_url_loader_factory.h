// Puts a storage partition's cookies on requests and keeps what responses
// set: before each request (and each redirect hop, which it follows itself
// when the caller asks for followed redirects) it adds the Cookie header of
// the jar the request's access names, and it stores every Set-Cookie line
// of every response head, redirects included. Requests that omit
// credentials carry and keep no cookies.
//
// Loaders live on the sequence that starts them (the UI thread); a loader
// whose cookie manager is gone goes on without cookies.
#ifndef CONTENT_BROWSER_LOADER_COOKIE_URL_LOADER_FACTORY_H_
#define CONTENT_BROWSER_LOADER_COOKIE_URL_LOADER_FACTORY_H_

#include <memory>
#include <optional>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/cookie_manager.h"
#include "net/cookies/canonical_cookie.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

// Which jar a request uses, and how it stands to its top-level site.
struct CookieAccess {
  CookieJarKey jar;
  net::CookieOptions options;
  std::optional<net::CookiePartitionKey> partition_key;
};

// None: the request goes without cookies.
using CookieAccessForRequest =
    base::RepeatingCallback<std::optional<CookieAccess>(const network::ResourceRequest&)>;

class CookieURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  // Server redirects followed for callers that follow redirects.
  static constexpr int kMaxRedirects = 20;

  CookieURLLoaderFactory(base::WeakPtr<CookieManager> cookie_manager,
                         CookieAccessForRequest access,
                         scoped_refptr<network::SharedURLLoaderFactory> network);

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  class CookieLoader;
  ~CookieURLLoaderFactory() override;

  base::WeakPtr<CookieManager> cookie_manager_;
  CookieAccessForRequest access_;
  scoped_refptr<network::SharedURLLoaderFactory> network_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_COOKIE_URL_LOADER_FACTORY_H_
