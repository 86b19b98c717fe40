// Where a redirect leads and how the request changes on the way.
#ifndef NET_URL_REQUEST_REDIRECT_INFO_H_
#define NET_URL_REQUEST_REDIRECT_INFO_H_

#include <optional>
#include <string>
#include <string_view>

#include "net/url_request/referrer_policy.h"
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

  // Whether a request's site for cookies follows it to the redirect's
  // target (a main-frame navigation) or stays.
  enum class FirstPartyURLPolicy { NEVER_CHANGE_URL, UPDATE_URL_ON_REDIRECT };

  // The same, with what else the request carries: its site for cookies
  // (which the target's origin replaces under UPDATE_URL_ON_REDIRECT), its
  // referrer (cut for the target under the policy, which a
  // "Referrer-Policy" header of the redirect may replace).
  static RedirectInfo ComputeRedirectInfo(std::string_view original_method,
                                          const GURL& current_url,
                                          const GURL& current_site_for_cookies,
                                          FirstPartyURLPolicy first_party_url_policy,
                                          ReferrerPolicy original_referrer_policy,
                                          const GURL& original_referrer, int status_code,
                                          std::string_view new_location,
                                          std::optional<std::string> referrer_policy_header);

  int status_code = -1;
  std::string new_method;
  GURL new_url;
  GURL new_site_for_cookies;
  GURL new_referrer;
  ReferrerPolicy new_referrer_policy = ReferrerPolicy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN;
};

}  // namespace net

#endif  // NET_URL_REQUEST_REDIRECT_INFO_H_
