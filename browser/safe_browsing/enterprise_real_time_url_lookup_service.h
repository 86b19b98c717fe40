// The organisation's real-time URL checks for one profile: when policy
// turns them on ("safebrowsing.enterprise_real_time_url_check_mode" 1) in a
// browser enrolled with a device-management token, main-frame URLs are
// looked up at the enterprise endpoint (a setting: the switch
// "safe-browsing-enterprise-real-time-lookup-url"), carrying the DM token
// and, for a signed-in user, the access token; no cookies and no page-load
// tokens go with them. The organisation's URL-filter verdicts (warn,
// block) come back in the answers.
#ifndef BROWSER_SAFE_BROWSING_ENTERPRISE_REAL_TIME_URL_LOOKUP_SERVICE_H_
#define BROWSER_SAFE_BROWSING_ENTERPRISE_REAL_TIME_URL_LOOKUP_SERVICE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_base.h"

class Profile;

namespace enterprise_connectors {
class ConnectorsService;
}

namespace talvex_safe_browsing {
class SafeBrowsingAccessTokenFetcher;
}

namespace safe_browsing {

class RedozeEnterpriseRealTimeUrlLookupService
    : public talvex_safe_browsing::RealTimeUrlLookupServiceBase {
 public:
  static constexpr char kLookupUrlSwitch[] = "safe-browsing-enterprise-real-time-lookup-url";
  static constexpr char kDefaultLookupUrl[] =
      "https://enterprise-safebrowsing.talvex.app/safebrowsing/clientreport/realtime";

  // Whether policy allows the organisation's lookups for a profile with
  // these preferences ("SafeBrowsing.RT.ConsumerVersionReason" says why
  // not).
  static bool CanPerformEnterpriseFullURLLookup(const PrefService* prefs, bool has_valid_dm_token,
                                                bool is_off_the_record);

  // `token_fetcher` and `connectors` may be null.
  RedozeEnterpriseRealTimeUrlLookupService(
      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
      talvex_safe_browsing::VerdictCacheManager* cache_manager, Profile* profile,
      UserPopulationProvider user_population_provider,
      std::unique_ptr<talvex_safe_browsing::SafeBrowsingAccessTokenFetcher> token_fetcher,
      enterprise_connectors::ConnectorsService* connectors);
  ~RedozeEnterpriseRealTimeUrlLookupService() override;

  // KeyedService:
  void Shutdown() override;

  // RealTimeUrlLookupServiceInterface:
  bool CanPerformFullURLLookup() const override;
  bool CanCheckSubresourceURL() const override;
  bool CanCheckSafeBrowsingDb() const override;
  bool CanCheckSafeBrowsingHighConfidenceAllowlist() const override;
  std::string GetMetricSuffix() const override;
  // Never: the organisation's lookups send no sampled pings.
  bool CanSendRTSampleRequest() const override;

 protected:
  GURL GetRealTimeLookupUrl() const override;
  net::NetworkTrafficAnnotationTag GetTrafficAnnotationTag() const override;
  bool CanSendPageLoadToken() const override;
  bool ShouldIncludeCredentials() const override;
  bool CanPerformFullURLLookupWithToken() const override;
  void GetAccessToken(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                      talvex_safe_browsing::RTLookupRequestCallback request_callback,
                      talvex_safe_browsing::RTLookupResponseCallback response_callback,
                      scoped_refptr<base::SequencedTaskRunner> callback_task_runner) override;
  std::optional<std::string> GetDMTokenString() const override;
  // The endpoint refused the user's token: the identity cache drops it, or
  // every later lookup would go out with it and be refused too.
  void OnResponseUnauthorized(const std::string& invalid_access_token) override;

 private:
  void OnGetAccessToken(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                        talvex_safe_browsing::RTLookupRequestCallback request_callback,
                        talvex_safe_browsing::RTLookupResponseCallback response_callback,
                        scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
                        const std::string& access_token);
  bool HasDMToken() const;

  Profile* profile_;
  enterprise_connectors::ConnectorsService* connectors_;
  std::unique_ptr<talvex_safe_browsing::SafeBrowsingAccessTokenFetcher> token_fetcher_;
  base::WeakPtrFactory<RedozeEnterpriseRealTimeUrlLookupService> weak_factory_{this};
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_ENTERPRISE_REAL_TIME_URL_LOOKUP_SERVICE_H_
