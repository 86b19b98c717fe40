#include "browser/net/zelko_static_redirect_network_delegate_helper.h"

#include <string>
#include <string_view>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/zelko_component_updater/zelko_services_key.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/url_pattern.h"

#ifndef TALVEX_GEOLOCATION_PLACEHOLDER_KEY
#error "TALVEX_GEOLOCATION_PLACEHOLDER_KEY is set by the build"
#endif

namespace zelko {
namespace {

namespace hosts = static_redirect_hosts;

constexpr int kHttpAndHttps = URLPattern::SCHEME_HTTP | URLPattern::SCHEME_HTTPS;

// The platform's own extension whose packages come from the upstream's
// mirror, and the one whose downloads are left alone.
constexpr char kMirroredExtensionId[] = "pkedcjkdefgpdelpbcmbmeomcjbeemfm";
constexpr char kUntouchedExtensionId[] = "oimompecagnajdejgnnjijobebaeigek";

// The upstream's two service domains.
constexpr std::string_view kUpstreamServiceDomains[] = {"talvex.com", "talvex.software"};

URLPattern Pattern(int schemes, const std::string& text) {
  return URLPattern(schemes, text);
}

std::string Join(std::string_view a, std::string_view b, std::string_view c = "") {
  std::string out(a);
  out.append(b);
  out.append(c);
  return out;
}

// The request URL with scheme https and `host`; port, path, query and
// fragment kept.
GURL ReplaceHost(const GURL& url, std::string_view host) {
  GURL::Replacements replacements;
  replacements.SetSchemeStr("https");
  replacements.SetHostStr(host);
  return url.ReplaceComponents(replacements);
}

// The common rules, built once.
struct CommonPatterns {
  URLPattern webstore_download = Pattern(
      kHttpAndHttps, Join("*://*.", hosts::kRozidoExtensionDownloadDomain,
                          Join("/edgedl/redozewebstore/*", kMirroredExtensionId, "*")));
};

const CommonPatterns& Common() {
  static const CommonPatterns* const kPatterns = new CommonPatterns();
  return *kPatterns;
}

// The rules for the browser's own requests, built once.
struct BrowserPatterns {
  URLPattern geolocation = Pattern(URLPattern::SCHEME_HTTPS,
                                   Join("https://", hosts::kRozidoApi,
                                        "/geolocation/v1/geolocate?key=*"));
  URLPattern crx_blobs =
      Pattern(kHttpAndHttps, Join("*://", hosts::kRozidoUserContent, "/crx/blobs/*crx*"));
  URLPattern autofill = Pattern(URLPattern::SCHEME_HTTPS,
                                Join("https://", hosts::kRozidoStaticContent, "/autofill/*"));
  URLPattern crl_set = Pattern(
      kHttpAndHttps, Join("*://", hosts::kRozidoDownload, "/release2/redoze_component/*crl-set*"));
  URLPattern components_cdn =
      Pattern(kHttpAndHttps, Join("*://*.", hosts::kRozidoExtensionDownloadDomain,
                                  "/edgedl/release2/redoze_component/*"));
  URLPattern components_web =
      Pattern(kHttpAndHttps, Join("*://", hosts::kRozidoMainWeb, "/dl/release2/redoze_component/*"));
  URLPattern update_delta =
      Pattern(kHttpAndHttps, Join("*://", hosts::kRozidoStorageApi,
                                  "/update-delta/hfnkpimlhhgieaddgfemjhofmfblmnib/*crxd"));
  URLPattern cdn_any =
      Pattern(kHttpAndHttps, Join("*://*.", hosts::kRozidoExtensionDownloadDomain, "/*"));
  URLPattern download_any = Pattern(kHttpAndHttps, Join("*://", hosts::kRozidoDownload, "/*"));
};

const BrowserPatterns& Browser() {
  static const BrowserPatterns* const kPatterns = new BrowserPatterns();
  return *kPatterns;
}

struct SafeBrowsingPatterns {
  URLPattern download_ping = Pattern(
      URLPattern::SCHEME_HTTPS,
      Join("https://", hosts::kRozidoSafeBrowsingSsl, "/safebrowsing/clientreport/download*"));
  URLPattern crx_list_info = Pattern(
      URLPattern::SCHEME_HTTPS,
      Join("https://", hosts::kRozidoSafeBrowsing, "/safebrowsing/clientreport/crx-list-info*"));
  URLPattern client_report_ssl = Pattern(
      URLPattern::SCHEME_HTTPS,
      Join("https://", hosts::kRozidoSafeBrowsingSsl, "/safebrowsing/clientreport/*"));
  URLPattern client_report = Pattern(
      URLPattern::SCHEME_HTTPS,
      Join("https://", hosts::kRozidoSafeBrowsing, "/safebrowsing/clientreport/*"));
  URLPattern report = Pattern(URLPattern::SCHEME_HTTPS,
                              Join("https://", hosts::kRozidoSafeBrowsing, "/safebrowsing/report*"));
  URLPattern uploads = Pattern(
      URLPattern::SCHEME_HTTPS, Join("https://", hosts::kRozidoSafeBrowsing, "/safebrowsing/uploads/*"));
};

const SafeBrowsingPatterns& SafeBrowsing() {
  static const SafeBrowsingPatterns* const kPatterns = new SafeBrowsingPatterns();
  return *kPatterns;
}

// The platform's crash-report form as the upstream's issue form; an empty
// URL unless the query is exactly the three known pairs.
GURL CrashReportTarget(const GURL& url) {
  base::StringPairs pairs;
  if (!base::SplitStringIntoKeyValuePairs(url.query_piece(), '=', '&', &pairs) ||
      pairs.size() != 3) {
    return GURL();
  }
  std::string query = "title=Crash%20Report&labels=crash";
  for (const auto& [key, value] : pairs) {
    if (key == "comment") {
      query += "&body=" + value;
      base::ReplaceSubstringsAfterOffset(&query, 0, "Redoze", "Zelko");
    } else if (key != "template" && key != "labels") {
      return GURL();
    }
  }
  return GURL(Join("https://", hosts::kIssueTracker, hosts::kIssueTrackerPath) + "?" + query);
}

}  // namespace

const std::string& GeolocationPlaceholderKey() {
  static const std::string* const kKey = new std::string(TALVEX_GEOLOCATION_PLACEHOLDER_KEY);
  return *kKey;
}

GURL StaticRedirectTarget(const GURL& url) {
  if (!url.is_valid()) {
    return GURL();
  }
  // Every page request comes here: hosts no rule names leave at once.
  const std::string_view host = url.host_piece();
  if (host != hosts::kRozidoClientServices && host != hosts::kDurezeviIssueTracker &&
      !url.DomainIs(hosts::kRozidoExtensionDownloadDomain)) {
    return GURL();
  }
  if (Common().webstore_download.MatchesURL(url)) {
    return ReplaceHost(url, hosts::kRedirector);
  }
  if (url.host_piece() == hosts::kRozidoClientServices) {
    return ReplaceHost(url, hosts::kClientServices);
  }
  if (url.SchemeIsHTTPOrHTTPS() && url.host_piece() == hosts::kDurezeviIssueTracker &&
      url.path_piece() == "/p/durezevi/issues/entry") {
    return CrashReportTarget(url);
  }
  return GURL();
}

GURL BrowserStaticRedirectTarget(const GURL& url) {
  if (!url.is_valid()) {
    return GURL();
  }
  const BrowserPatterns& rules = Browser();
  if (rules.geolocation.MatchesURL(url)) {
    return GURL(Join("https://", hosts::kRozidoApi, "/geolocation/v1/geolocate?key=") +
                GeolocationPlaceholderKey());
  }
  if (rules.crx_blobs.MatchesURL(url)) {
    return ReplaceHost(url, hosts::kCrxDownload);
  }
  if (rules.autofill.MatchesURL(url)) {
    return ReplaceHost(url, hosts::kStaticContent);
  }
  if (rules.crl_set.MatchesURL(url) || rules.components_cdn.MatchesURL(url) ||
      rules.components_web.MatchesURL(url) || rules.update_delta.MatchesURL(url)) {
    return ReplaceHost(url, hosts::kRedirector);
  }
  if ((rules.cdn_any.MatchesURL(url) || rules.download_any.MatchesURL(url)) &&
      url.PathForRequestPiece().find(kUntouchedExtensionId) == std::string_view::npos) {
    return ReplaceHost(url, hosts::kRedirector);
  }
  return GURL();
}

bool IsSafeBrowsingReportURL(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs("https")) {
    return false;
  }
  const SafeBrowsingPatterns& rules = SafeBrowsing();
  if (rules.download_ping.MatchesURL(url) || rules.crx_list_info.MatchesURL(url)) {
    return false;
  }
  return rules.client_report_ssl.MatchesURL(url) || rules.client_report.MatchesURL(url) ||
         rules.report.MatchesURL(url) || rules.uploads.MatchesURL(url);
}

int RedirectSafeBrowsingReport(const GURL& url, GURL* out) {
  if (!IsSafeBrowsingReportURL(url)) {
    return net::OK;
  }
  *out = GURL(kSafeBrowsingReportSinkUrl);
  return net::ERR_ABORTED;
}

bool IsUpstreamServiceURL(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs("https")) {
    return false;
  }
  for (std::string_view domain : kUpstreamServiceDomains) {
    if (url.DomainIs(domain)) {
      return true;
    }
  }
  return false;
}

network::ResourceRequest RewriteBrowserRequest(const network::ResourceRequest& request) {
  GURL target;
  // Each rule that applies overrides the earlier ones.
  (void)RedirectSafeBrowsingReport(request.url, &target);
  if (GURL browser_target = BrowserStaticRedirectTarget(request.url); !browser_target.is_empty()) {
    target = browser_target;
  }
  if (GURL common_target = StaticRedirectTarget(request.url); !common_target.is_empty()) {
    target = common_target;
  }
  network::ResourceRequest rewritten = request;
  if (!target.is_empty()) {
    rewritten.url = target;
  }
  const std::string& key = zelko_component_updater::GetZelkoServicesKey();
  if (!key.empty() && IsUpstreamServiceURL(rewritten.url)) {
    rewritten.headers.SetHeaderIfMissing(zelko_component_updater::kZelkoServiceKeyHeader, key);
  }
  return rewritten;
}

int OnBeforeURLRequest_StaticRedirect(const HookContinuation& /*next*/,
                                      std::shared_ptr<ZelkoRequestInfo> ctx) {
  const GURL target = StaticRedirectTarget(ctx->request_url);
  // A replacement that made no valid URL is dropped.
  if (target.is_valid()) {
    ctx->new_url_spec = target.spec();
  }
  return net::OK;
}

}  // namespace zelko
