// A loopback stand-in of the OAuth 2.0 authorization endpoint for tests of
// the identity flow: it grants the token "T" for 3599 seconds at once,
// sending the browser to the redirect address it was given with the
// request's state; any other path is 404.
#ifndef BROWSER_EXTENSIONS_API_IDENTITY_TEST_GRANTING_AUTHORIZATION_PAGE_H_
#define BROWSER_EXTENSIONS_API_IDENTITY_TEST_GRANTING_AUTHORIZATION_PAGE_H_

#include <memory>
#include <string>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace zelko_extensions::test {

inline std::unique_ptr<net::test_server::HttpResponse> GrantTokenAtOnce(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  std::string redirect_uri, state;
  for (const std::string& pair : base::SplitString(request.GetURL().query(), "&",
                                                   base::KEEP_WHITESPACE,
                                                   base::SPLIT_WANT_NONEMPTY)) {
    if (pair.starts_with("redirect_uri=")) {
      redirect_uri = pair.substr(13);
    } else if (pair.starts_with("state=")) {
      state = pair.substr(6);
    }
  }
  if (request.GetURL().path() != "/o/oauth2/v2/auth" || redirect_uri.empty()) {
    response->set_code(404);
    return response;
  }
  base::ReplaceSubstringsAfterOffset(&redirect_uri, 0, "%3A%2F", ":/");
  response->set_code(302);
  response->AddCustomHeader(
      "Location", redirect_uri + "#access_token=T&token_type=Bearer&expires_in=3599&state=" + state);
  return response;
}

}  // namespace zelko_extensions::test

#endif  // BROWSER_EXTENSIONS_API_IDENTITY_TEST_GRANTING_AUTHORIZATION_PAGE_H_
