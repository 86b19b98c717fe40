// Answers the HTTP authentication challenges (401 and 407 with a Basic
// challenge) of a frame's loads: with the session's credentials for the
// challenger's origin and realm when it has them, else with what the
// embedder's login delegate gives. Until the delegate answers, the
// challenge's own answer is held back (its body up to kMaxHeldBodyBytes);
// a cancel hands it to the caller as it came. Credentials go only to the
// origin that asked for them: a hop to another origin meets its own
// challenge, and they are never logged.
//
// Loaders live on the sequence that starts them (the UI thread).
#ifndef CONTENT_BROWSER_LOADER_HTTP_AUTH_URL_LOADER_FACTORY_H_
#define CONTENT_BROWSER_LOADER_HTTP_AUTH_URL_LOADER_FACTORY_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/login_delegate.h"
#include "net/http/http_auth.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

// The login delegate of one challenge of `request`; none cancels it.
using LoginDelegateForRequest = base::RepeatingCallback<std::unique_ptr<LoginDelegate>(
    const net::AuthChallengeInfo& info, const network::ResourceRequest& request,
    scoped_refptr<net::HttpResponseHeaders> headers, bool first_auth_attempt,
    LoginAuthRequiredCallback callback)>;

// The session's credentials, or none once their owner is gone.
using HttpAuthCacheGetter = base::RepeatingCallback<net::HttpAuthCache*()>;

class HttpAuthURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  // Challenges answered for one request before the caller gets the last
  // one's answer.
  static constexpr int kMaxAnsweredChallenges = 3;
  static constexpr size_t kMaxHeldBodyBytes = 1 << 20;

  HttpAuthURLLoaderFactory(HttpAuthCacheGetter cache, LoginDelegateForRequest login,
                           scoped_refptr<network::SharedURLLoaderFactory> network);

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  class AuthLoader;
  ~HttpAuthURLLoaderFactory() override;

  HttpAuthCacheGetter cache_;
  LoginDelegateForRequest login_;
  scoped_refptr<network::SharedURLLoaderFactory> network_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_HTTP_AUTH_URL_LOADER_FACTORY_H_
