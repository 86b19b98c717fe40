// The threat report of one warning: what was found (the unsafe URL, its
// redirect chain and kind), on which page, and how the user got there (the
// referrer chain the navigation observer recorded). Built when the warning
// comes on screen and finished (the user's decision added) when it closes.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_H_

#include <memory>

#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"

namespace talvex_safe_browsing {

class SafeBrowsingNavigationObserverManager;

// The report's type for a threat type (UNKNOWN for kinds without one).
ClientSafeBrowsingReportRequest::ReportType ReportTypeForThreatType(SBThreatType threat_type);

// Fills `report` from `resource`; the page is `page_url` (the tab's entry)
// unless the resource names its navigation. `navigation_observer` may be
// null: the report then carries no referrer chain.
void FillReportFromResource(const UnsafeResource& resource, const GURL& page_url,
                            const GURL& referrer_url,
                            SafeBrowsingNavigationObserverManager* navigation_observer,
                            int32_t tab_id, ClientSafeBrowsingReportRequest* report);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_H_
