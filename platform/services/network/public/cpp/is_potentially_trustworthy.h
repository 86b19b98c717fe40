// Whether content from a URL is "potentially trustworthy" in the web's
// sense: delivered over a secure transport, from the machine itself, or not
// from the network at all.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_IS_POTENTIALLY_TRUSTWORTHY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_IS_POTENTIALLY_TRUSTWORTHY_H_

class GURL;

namespace network {

// True for https and wss URLs, file URLs, "about:blank", "about:srcdoc",
// data URLs, and http(s)/ws(s) URLs of localhost names ("localhost" and
// names under ".localhost"), 127.0.0.0/8 and [::1]. False for an invalid
// URL and everything else.
bool IsUrlPotentiallyTrustworthy(const GURL& url);

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_IS_POTENTIALLY_TRUSTWORTHY_H_
