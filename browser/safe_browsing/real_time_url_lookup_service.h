// The consumer real-time URL lookup service of one profile: full-URL
// lookups for users with enhanced protection (or who allow URL-keyed data
// collection), outside private profiles, against the lookup endpoint (a
// setting: the switch "safe-browsing-real-time-lookup-url", or the
// product's server).
#ifndef BROWSER_SAFE_BROWSING_REAL_TIME_URL_LOOKUP_SERVICE_H_
#define BROWSER_SAFE_BROWSING_REAL_TIME_URL_LOOKUP_SERVICE_H_

#include <string>

#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_base.h"

namespace safe_browsing {

class RealTimeUrlLookupService : public talvex_safe_browsing::RealTimeUrlLookupServiceBase {
 public:
  static constexpr char kLookupUrlSwitch[] = "safe-browsing-real-time-lookup-url";
  static constexpr char kDefaultLookupUrl[] =
      "https://safebrowsing.talvex.app/safebrowsing/clientreport/realtime";

  RealTimeUrlLookupService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                           talvex_safe_browsing::VerdictCacheManager* cache_manager,
                           PrefService* prefs, bool is_off_the_record);
  ~RealTimeUrlLookupService() override;

  // Whether a profile with these preferences may use real-time lookups.
  static bool CanPerformFullURLLookup(const PrefService* prefs, bool is_off_the_record);

  // RealTimeUrlLookupServiceInterface:
  bool CanPerformFullURLLookup() const override;
  bool CanCheckSubresourceURL() const override;
  bool CanCheckSafeBrowsingDb() const override;
  bool CanCheckSafeBrowsingHighConfidenceAllowlist() const override;
  std::string GetMetricSuffix() const override;

 protected:
  GURL GetRealTimeLookupUrl() const override;
  net::NetworkTrafficAnnotationTag GetTrafficAnnotationTag() const override;
  bool CanSendPageLoadToken() const override;
  bool ShouldIncludeCredentials() const override;

 private:
  const bool is_off_the_record_;
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_REAL_TIME_URL_LOOKUP_SERVICE_H_
