// The consumer real-time URL lookup service of one profile: full-URL
// lookups for users with enhanced protection (or who allow URL-keyed data
// collection), outside private profiles, against the lookup endpoint (a
// setting: the switch "safe-browsing-real-time-lookup-url", or the
// product's server).
#ifndef BROWSER_SAFE_BROWSING_REAL_TIME_URL_LOOKUP_SERVICE_H_
#define BROWSER_SAFE_BROWSING_REAL_TIME_URL_LOOKUP_SERVICE_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/prefs/pref_change_registrar.h"

#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_base.h"

namespace talvex_safe_browsing {
class SafeBrowsingAccessTokenFetcher;
}

namespace safe_browsing {

class RealTimeUrlLookupService : public talvex_safe_browsing::RealTimeUrlLookupServiceBase {
 public:
  static constexpr char kLookupUrlSwitch[] = "safe-browsing-real-time-lookup-url";
  static constexpr char kDefaultLookupUrl[] =
      "https://safebrowsing.talvex.app/safebrowsing/clientreport/realtime";

  // Answers whether the account is set up for token fetches, given whether
  // enhanced protection is on.
  using TokenFetchEligibility = base::RepeatingCallback<bool(bool enhanced_protection)>;

  // `token_fetcher` may be null: lookups then go without a token.
  RealTimeUrlLookupService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                           talvex_safe_browsing::VerdictCacheManager* cache_manager,
                           UserPopulationProvider user_population_provider, PrefService* prefs,
                           std::unique_ptr<talvex_safe_browsing::SafeBrowsingAccessTokenFetcher>
                               token_fetcher,
                           TokenFetchEligibility token_fetch_eligibility, bool is_off_the_record);
  RealTimeUrlLookupService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                           talvex_safe_browsing::VerdictCacheManager* cache_manager,
                           PrefService* prefs, bool is_off_the_record);
  ~RealTimeUrlLookupService() override;

  // KeyedService:
  void Shutdown() override;

  // Whether a profile with these preferences may use real-time lookups.
  static bool CanPerformFullURLLookup(const PrefService* prefs, bool is_off_the_record);

  // RealTimeUrlLookupServiceInterface:
  bool CanPerformFullURLLookup() const override;
  bool CanCheckSubresourceURL() const override;
  bool CanCheckSafeBrowsingDb() const override;
  bool CanCheckSafeBrowsingHighConfidenceAllowlist() const override;
  std::string GetMetricSuffix() const override;
  // Users with extended reporting, about one URL in a hundred.
  bool CanSendRTSampleRequest() const override;

  // Every allowed sample goes out.
  void SetBypassSamplingForTesting() { bypass_sampling_for_testing_ = true; }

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
  void OnResponseUnauthorized(const std::string& invalid_access_token) override;
  // With enhanced protection and lookups allowed.
  bool CanIncludeSubframeUrlInReferrerChain() const override;
  double GetMinAllowedTimestampForReferrerChains() const override;

 private:
  // A lookup preference changed: navigations from before the user became
  // eligible go without their URLs.
  void OnLookupPrefChanged();

  void OnGetAccessToken(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                        talvex_safe_browsing::RTLookupRequestCallback request_callback,
                        talvex_safe_browsing::RTLookupResponseCallback response_callback,
                        scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
                        base::TimeTicks get_token_start_time, const std::string& access_token);

  std::unique_ptr<talvex_safe_browsing::SafeBrowsingAccessTokenFetcher> token_fetcher_;
  TokenFetchEligibility token_fetch_eligibility_;
  const bool is_off_the_record_;
  bool shutting_down_ = false;
  bool bypass_sampling_for_testing_ = false;
  // Milliseconds since the Unix epoch; only moves forward, not kept across
  // runs.
  double referrer_chain_min_timestamp_ = 0;
  PrefChangeRegistrar pref_change_registrar_;
  base::WeakPtrFactory<RealTimeUrlLookupService> weak_factory_{this};
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_REAL_TIME_URL_LOOKUP_SERVICE_H_
