// Reports the organisation's URL-filter pages of one profile as the security
// event "urlFilteringInterstitialEvent": the page, the rules that matched
// (one entry per verdict of the real-time answer, in order), whether the user
// clicked through, and the result. Nothing is sent unless the profile's
// reporting connector enables that event.
//
// Per profile (keyed service); UI thread.
#ifndef BROWSER_SAFE_BROWSING_SAFE_BROWSING_PRIVATE_EVENT_ROUTER_H_
#define BROWSER_SAFE_BROWSING_SAFE_BROWSING_PRIVATE_EVENT_ROUTER_H_

#include <string>

#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace enterprise_connectors {
class ConnectorsService;
class RealtimeReportingClient;
}  // namespace enterprise_connectors

namespace safe_browsing {

class SafeBrowsingPrivateEventRouter : public KeyedService {
 public:
  static constexpr char kUrlFilteringInterstitialEvent[] = "urlFilteringInterstitialEvent";

  // Either may be null (nothing is then sent).
  SafeBrowsingPrivateEventRouter(enterprise_connectors::ConnectorsService* connectors,
                                 enterprise_connectors::RealtimeReportingClient* reporting);
  SafeBrowsingPrivateEventRouter(const SafeBrowsingPrivateEventRouter&) = delete;
  SafeBrowsingPrivateEventRouter& operator=(const SafeBrowsingPrivateEventRouter&) = delete;
  ~SafeBrowsingPrivateEventRouter() override;

  // The event's fields for `threat_type` ("ENTERPRISE_WARNED_SEEN",
  // "ENTERPRISE_BLOCKED_SEEN", "ENTERPRISE_WARNED_BYPASS"; any other text
  // gives the unknown result).
  static base::Value::Dict BuildUrlFilteringEvent(
      const GURL& page_url, const std::string& threat_type,
      const talvex_safe_browsing::RTLookupResponse& response);

  void OnUrlFilteringInterstitial(const GURL& page_url, const std::string& threat_type,
                                  const talvex_safe_browsing::RTLookupResponse& response);

  // KeyedService:
  void Shutdown() override;

 private:
  enterprise_connectors::ConnectorsService* connectors_;
  enterprise_connectors::RealtimeReportingClient* reporting_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_SAFE_BROWSING_PRIVATE_EVENT_ROUTER_H_
