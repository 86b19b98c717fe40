/*
 * Builds the follow-up request of a redirect in two stages. The short overload settles the method
 * and the resolved target; the long one calls it first, because the site for cookies and the
 * referrer both depend on the finished new_url.
 */
#include "net/url_request/redirect_info.h"

#include "url/origin.h"

namespace net {

RedirectInfo RedirectInfo::ComputeRedirectInfo(std::string_view original_method,
                                               const GURL& current_url,
                                               int status_code,
                                               std::string_view new_location) {
  RedirectInfo info;
  info.status_code = status_code;
  info.new_method = std::string(original_method);
  // A PUT answered with 302 stays a PUT, but answered with 303 it becomes a GET.
  if ((status_code == 303 && original_method != "HEAD") ||
      ((status_code == 301 || status_code == 302) && original_method == "POST")) {
    info.new_method = "GET";
  }
  // A location that cannot be resolved is not reported separately: new_url is then invalid, and
  // callers have to check it.
  GURL resolved = current_url.Resolve(new_location);
  // The fragment of the original URL carries over when the new one has none.
  if (resolved.is_valid() && !resolved.has_ref() && current_url.has_ref()) {
    // For example, /a#top redirected to /b ends at /b#top, while a target of /b#end keeps its own
    // fragment.
    GURL::Replacements replacements;
    replacements.SetRefStr(current_url.ref_piece());
    resolved = resolved.ReplaceComponents(replacements);
  }
  info.new_url = std::move(resolved);
  return info;
}

RedirectInfo RedirectInfo::ComputeRedirectInfo(
    std::string_view original_method, const GURL& current_url,
    const GURL& current_site_for_cookies, FirstPartyURLPolicy first_party_url_policy,
    ReferrerPolicy original_referrer_policy, const GURL& original_referrer, int status_code,
    std::string_view new_location, std::optional<std::string> referrer_policy_header) {
  RedirectInfo info = ComputeRedirectInfo(original_method, current_url, status_code, new_location);
  // An invalid target leaves the old site in place even under UPDATE_URL_ON_REDIRECT.
  info.new_site_for_cookies =
      first_party_url_policy == FirstPartyURLPolicy::UPDATE_URL_ON_REDIRECT && info.new_url.is_valid()
          ? url::Origin::Create(info.new_url).GetURL()
          : current_site_for_cookies;
  info.new_referrer_policy = original_referrer_policy;
  if (referrer_policy_header) {
    info.new_referrer_policy =
        ReferrerPolicyFromHeader(*referrer_policy_header).value_or(original_referrer_policy);
  }
  info.new_referrer = ApplyReferrerPolicy(info.new_referrer_policy, original_referrer, info.new_url);
  return info;
}

}  // namespace net
