/*
 * Decides by scheme first, and looks at the host only for http and ws, whose transport gives no
 * protection. The host is compared as text and never resolved.
 */
#include "services/network/public/cpp/is_potentially_trustworthy.h"

#include <string>
#include <string_view>

#include "url/gurl.h"

namespace network {
namespace {

bool IsLoopbackHost(const GURL& url) {
  std::string host = url.HostNoBrackets();
  // One trailing dot marks a fully qualified name, so "localhost." counts as "localhost".
  if (!host.empty() && host.back() == '.') host.pop_back();
  if (host == "localhost") return true;
  constexpr std::string_view kLocalhostSuffix = ".localhost";
  // The suffix's leading dot keeps "notlocalhost" out. For "app.localhost", 13 characters against
  // 10, the comparison starts at index 3.
  if (host.size() > kLocalhostSuffix.size() &&
      host.compare(host.size() - kLocalhostSuffix.size(), kLocalhostSuffix.size(),
                   kLocalhostSuffix) == 0) {
    return true;
  }
  if (host == "::1") return true;
  // 127.0.0.0/8, as the canonical dotted form the URL parser writes.
  return url.HostIsIPAddress() && host.rfind("127.", 0) == 0;
}

}  // namespace

bool IsUrlPotentiallyTrustworthy(const GURL& url) {
  if (!url.is_valid()) return false;
  if (url.SchemeIs("https") || url.SchemeIs("wss") || url.SchemeIsFile() ||
      url.SchemeIs("data")) {
    return true;
  }
  if (url.SchemeIs("about")) {
    const std::string spec = url.spec();
    return spec == "about:blank" || spec == "about:srcdoc";
  }
  if (url.SchemeIs("http") || url.SchemeIs("ws")) return IsLoopbackHost(url);
  return false;
}

}  // namespace network
