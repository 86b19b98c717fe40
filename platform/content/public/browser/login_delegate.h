// The browser's answer to an HTTP authentication challenge of a page's
// load: the embedder makes one per challenge
// (ContentBrowserClient::CreateLoginDelegate), and it runs its callback
// once with the credentials to answer with, or none to cancel (the page
// then gets the server's 401 or 407 answer). Destroying the delegate drops
// the challenge: its callback no longer runs.
#ifndef CONTENT_PUBLIC_BROWSER_LOGIN_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_LOGIN_DELEGATE_H_

#include <optional>

#include "base/functional/callback.h"
#include "net/http/http_auth.h"

namespace content {

class LoginDelegate {
 public:
  virtual ~LoginDelegate() = default;
};

using LoginAuthRequiredCallback =
    base::OnceCallback<void(const std::optional<net::AuthCredentials>& credentials)>;

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_LOGIN_DELEGATE_H_
