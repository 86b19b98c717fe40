#include "net/url_request/redirect_info.h"

namespace net {

RedirectInfo RedirectInfo::ComputeRedirectInfo(std::string_view original_method,
                                               const GURL& current_url,
                                               int status_code,
                                               std::string_view new_location) {
  RedirectInfo info;
  info.status_code = status_code;
  info.new_method = std::string(original_method);
  if ((status_code == 303 && original_method != "HEAD") ||
      ((status_code == 301 || status_code == 302) && original_method == "POST")) {
    info.new_method = "GET";
  }
  GURL resolved = current_url.Resolve(new_location);
  // The fragment of the original URL carries over when the new one has none.
  if (resolved.is_valid() && !resolved.has_ref() && current_url.has_ref()) {
    GURL::Replacements replacements;
    replacements.SetRefStr(current_url.ref_piece());
    resolved = resolved.ReplaceComponents(replacements);
  }
  info.new_url = std::move(resolved);
  return info;
}

}  // namespace net
