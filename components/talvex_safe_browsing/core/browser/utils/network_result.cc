/*
 * Boils a finished URL load down to one number and strips the login part from URLs.
 */
#include "components/talvex_safe_browsing/core/browser/utils/network_result.h"

#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {

int ResponseCodeOf(const network::SimpleURLLoader& loader) {
  const network::mojom::URLResponseHead* head = loader.ResponseInfo();
  return head && head->headers ? head->headers->response_code() : 0;
}

int NetworkResultOf(const network::SimpleURLLoader& loader) {
  const int net_error = loader.NetError();
  // A 404 can surface as ERR_HTTP_RESPONSE_CODE_FAILURE, which would hide the status, so 404 is
  // returned instead. Net errors are negative and cannot collide with a status.
  return net_error == net::OK || net_error == net::ERR_HTTP_RESPONSE_CODE_FAILURE
             ? ResponseCodeOf(loader)
             : net_error;
}

GURL WithoutCredentials(const GURL& url) {
  GURL::Replacements replacements;
  replacements.ClearUsername();
  replacements.ClearPassword();
  return url.ReplaceComponents(replacements);
}

}  // namespace talvex_safe_browsing
