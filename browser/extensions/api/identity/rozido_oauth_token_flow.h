// Mints an extension's identity token through Rozido's OAuth 2.0
// authorization page (implicit grant) in the platform's web authentication
// flow: the page is followed until it sends the browser to the extension's
// own redirect address (its OAuth2 client identifier reversed, as a
// scheme), whose fragment carries the token. The authorization request
// carries a fresh random `state`, and a redirect whose `state` differs is
// refused: a page that knows the redirect address cannot hand the
// extension a token of its own. The flow reports only navigations it
// started or the provider's own pages led to (WebAuthFlow).
//
// Owned by the identity token function of one call; UI thread.
#ifndef BROWSER_EXTENSIONS_API_IDENTITY_ROZIDO_OAUTH_TOKEN_FLOW_H_
#define BROWSER_EXTENSIONS_API_IDENTITY_ROZIDO_OAUTH_TOKEN_FLOW_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "extensions/browser/api/identity/identity_token_minter.h"
#include "redoze/browser/extensions/api/identity/web_auth_flow.h"
#include "url/gurl.h"

class Profile;

namespace zelko_extensions {

class RozidoOAuthTokenFlow : public extensions::IdentityTokenMinter,
                             public extensions::WebAuthFlow::Delegate {
 public:
  // The origin the authorization page is served from.
  static GURL AuthorizationOrigin();
  // Tests serve the page from a loopback server; an empty URL restores the
  // built-in origin.
  static void SetAuthorizationOriginForTesting(const GURL& origin);

  // The redirect address of `client_id`: its pieces between points (white
  // space trimmed, empty ones dropped) in reverse order, joined by points,
  // followed by ":/". "123-abc.apps.example.com" gives
  // "com.example.apps.123-abc:/".
  static std::string RedirectAddressForClientId(std::string_view client_id);

  RozidoOAuthTokenFlow();
  RozidoOAuthTokenFlow(const RozidoOAuthTokenFlow&) = delete;
  RozidoOAuthTokenFlow& operator=(const RozidoOAuthTokenFlow&) = delete;
  ~RozidoOAuthTokenFlow() override;

  // extensions::IdentityTokenMinter:
  void Start(content::BrowserContext* context, base::OnceClosure completion,
             ErrorCallback on_error, SuccessCallback on_success, const std::string& client_id,
             const extensions::ExtensionTokenKey& key, bool interactive,
             bool user_gesture) override;

  // extensions::WebAuthFlow::Delegate:
  void OnAuthFlowFailure(extensions::WebAuthFlow::Failure failure) override;
  void OnAuthFlowURLChange(const GURL& url) override;

  // The authorization page the last Start() opened (for tests).
  const GURL& authorization_url_for_testing() const { return authorization_url_; }

 private:
  // The flow goes in a task of its own (it is inside its notification);
  // then the completion, then `error`.
  void EndFlow();
  void Fail(extensions::IdentityErrorState state);

  Profile* profile_ = nullptr;
  extensions::ExtensionTokenKey token_key_;
  ErrorCallback on_error_;
  SuccessCallback on_success_;
  std::unique_ptr<extensions::WebAuthFlow> web_auth_flow_;
  std::string redirect_scheme_;
  base::OnceClosure completion_;
  // The `state` the authorization request carried.
  std::string state_;
  GURL authorization_url_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_API_IDENTITY_ROZIDO_OAUTH_TOKEN_FLOW_H_
