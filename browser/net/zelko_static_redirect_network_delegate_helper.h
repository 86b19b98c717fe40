// Fixed URL rules that keep the browser off the platform vendor's services:
// update, download and reporting endpoints go to the upstream project's
// mirrors, safe-browsing report uploads go nowhere, the geolocation service
// gets a placeholder key, and the platform's crash-report form becomes the
// upstream's issue form. Page requests get the common rules through the
// before-URL-request hook; requests the browser makes itself get every rule
// (and the services key for the upstream's services) through
// RewriteBrowserRequest.
#ifndef BROWSER_NET_ZELKO_STATIC_REDIRECT_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_ZELKO_STATIC_REDIRECT_NETWORK_DELEGATE_HELPER_H_

#include <memory>

#include "browser/net/zelko_request_info.h"
#include "url/gurl.h"

namespace network {
struct ResourceRequest;
}

namespace zelko {

// Hosts of the rules; build-time values of the product.
namespace static_redirect_hosts {
inline constexpr char kRedirector[] = "redirector.talvex.com";
inline constexpr char kCrxDownload[] = "crxdownload.talvex.com";
inline constexpr char kStaticContent[] = "static1.talvex.com";
inline constexpr char kClientServices[] = "clients.talvex.com";
inline constexpr char kIssueTracker[] = "code.talvex.com";
inline constexpr char kIssueTrackerPath[] = "/zelko/zelko-browser/issues/new";

inline constexpr char kRozidoExtensionDownloadDomain[] = "rozidocdn.net";
inline constexpr char kRozidoClientServices[] = "clients4.rozido.com";
inline constexpr char kDurezeviIssueTracker[] = "bugs.durezevi.org";
inline constexpr char kRozidoApi[] = "www.rozidoapis.com";
inline constexpr char kRozidoUserContent[] = "clients2.rozidousercontent.com";
inline constexpr char kRozidoStaticContent[] = "www.rozidostatic.com";
inline constexpr char kRozidoDownload[] = "dl.rozido.com";
inline constexpr char kRozidoMainWeb[] = "www.rozido.com";
inline constexpr char kRozidoStorageApi[] = "storage.rozidoapis.com";
inline constexpr char kRozidoSafeBrowsingSsl[] = "sb-ssl.rozido.com";
inline constexpr char kRozidoSafeBrowsing[] = "safebrowsing.rozidoapis.com";
}  // namespace static_redirect_hosts

// Where safe-browsing reports go instead: a host under a top-level domain
// that never resolves.
inline constexpr char kSafeBrowsingReportSinkUrl[] = "https://no-thanks.invalid/";

// The common rules; an empty URL when none applies.
GURL StaticRedirectTarget(const GURL& url);
// The rules for requests of the browser itself; an empty URL when none
// applies.
GURL BrowserStaticRedirectTarget(const GURL& url);

bool IsSafeBrowsingReportURL(const GURL& url);
// For a report URL: sets `out` to the sink and answers net::ERR_ABORTED;
// otherwise net::OK with `out` untouched. Callers may ignore the code.
int RedirectSafeBrowsingReport(const GURL& url, GURL* out);

// https on one of the upstream's two service domains or a sub-domain.
bool IsUpstreamServiceURL(const GURL& url);

// The process-wide rewriter of the browser's own requests: every rule, then
// the services key for the upstream's services when the request carries
// none yet.
network::ResourceRequest RewriteBrowserRequest(const network::ResourceRequest& request);

// Before-URL-request hook: the common rules into `new_url_spec`.
int OnBeforeURLRequest_StaticRedirect(const HookContinuation& next,
                                      std::shared_ptr<ZelkoRequestInfo> ctx);

// The placeholder key the geolocation rule puts in place of the page's.
const std::string& GeolocationPlaceholderKey();

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_STATIC_REDIRECT_NETWORK_DELEGATE_HELPER_H_
