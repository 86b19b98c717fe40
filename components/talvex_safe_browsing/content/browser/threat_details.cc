#include "components/talvex_safe_browsing/content/browser/threat_details.h"

#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

namespace talvex_safe_browsing {

using Report = ClientSafeBrowsingReportRequest;

Report::ReportType ReportTypeForThreatType(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING:
      return Report::URL_PHISHING;
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return Report::URL_MALWARE;
    case SB_THREAT_TYPE_URL_UNWANTED:
      return Report::URL_UNWANTED;
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING:
      return Report::URL_CLIENT_SIDE_PHISHING;
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE:
      return Report::URL_CLIENT_SIDE_MALWARE;
    case SB_THREAT_TYPE_BILLING:
      return Report::BILLING;
    default:
      return Report::UNKNOWN;
  }
}

void FillReportFromResource(const UnsafeResource& resource, const GURL& page_url,
                            const GURL& referrer_url,
                            SafeBrowsingNavigationObserverManager* navigation_observer,
                            int32_t tab_id, Report* report) {
  report->set_type(ReportTypeForThreatType(resource.threat_type));
  report->set_url(ShortUrlForReporting(resource.url));
  const GURL& page = resource.navigation_url.is_empty() ? page_url : resource.navigation_url;
  const GURL& referrer =
      resource.navigation_url.is_empty() ? referrer_url : resource.referrer_url;
  if (page.is_valid()) {
    report->set_page_url(ShortUrlForReporting(page));
  }
  if (referrer.is_valid()) {
    report->set_referrer_url(ShortUrlForReporting(referrer));
  }
  report->set_url_request_destination(
      static_cast<Report::RequestDestination>(resource.request_destination + 1));
  auto* properties = report->mutable_client_properties();
  switch (resource.threat_source) {
    case ThreatSource::URL_REAL_TIME_CHECK:
      properties->set_url_api_type(Report::SafeBrowsingClientProperties::REAL_TIME);
      break;
    case ThreatSource::NATIVE_PVER5_REAL_TIME:
      properties->set_url_api_type(Report::SafeBrowsingClientProperties::PVER5_NATIVE_REAL_TIME);
      break;
    default:
      properties->set_url_api_type(Report::SafeBrowsingClientProperties::PVER4_NATIVE);
      break;
  }
  // The unsafe URL and the chain that led to it.
  int32_t id = 0;
  auto add_resource = [&](const GURL& url) {
    Report::Resource* added = report->add_resources();
    added->set_id(id++);
    added->set_url(ShortUrlForReporting(url));
  };
  add_resource(resource.url);
  if (resource.original_url.is_valid() && resource.original_url != resource.url) {
    add_resource(resource.original_url);
  }
  for (const GURL& redirect : resource.redirect_urls) {
    if (redirect != resource.url) {
      add_resource(redirect);
    }
  }
  if (navigation_observer) {
    navigation_observer->ReferrerChainForEventUrl(page.is_valid() ? page : resource.url, tab_id,
                                                  /*user_gesture_limit=*/2,
                                                  report->mutable_referrer_chain());
  }
  report->set_complete(true);
}

}  // namespace talvex_safe_browsing
