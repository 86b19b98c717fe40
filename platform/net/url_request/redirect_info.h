// Where a redirect leads and how the request changes on the way.
#ifndef NET_URL_REQUEST_REDIRECT_INFO_H_
#define NET_URL_REQUEST_REDIRECT_INFO_H_

#include <string>
#include <string_view>

#include "url/gurl.h"

namespace net {

struct RedirectInfo {
  // The request that follows a redirect of `status_code` from a request
  // with `original_method` to `new_location` (resolved against
  // `current_url`): 303 turns every method but HEAD into GET, 301 and 302
  // turn POST into GET, 307 and 308 keep the method.
  static RedirectInfo ComputeRedirectInfo(std::string_view original_method,
                                          const GURL& current_url,
                                          int status_code,
                                          std::string_view new_location);

  int status_code = -1;
  std::string new_method;
  GURL new_url;
};

}  // namespace net

#endif  // NET_URL_REQUEST_REDIRECT_INFO_H_
