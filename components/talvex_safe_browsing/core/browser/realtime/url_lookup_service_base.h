// Asks the outside real-time lookup server for a verdict on one full URL:
// from the profile's verdict cache when it can, otherwise by posting an
// RTLookupRequest (3 s time-out, size-capped answer), caching the verdict
// and keeping off the network while the server keeps failing (backoff:
// 3 errors, then 300 s doubling up to 1800 s). Answers go to the caller's
// task runner. The consumer service supplies the endpoint and the policy.
//
// Per profile; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_URL_LOOKUP_SERVICE_BASE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_URL_LOOKUP_SERVICE_BASE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_interface.h"
#include "components/talvex_safe_browsing/core/browser/referrer_chain_provider.h"
#include "components/talvex_safe_browsing/core/browser/utils/backoff_operator.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

class PrefService;

namespace network {
class SimpleURLLoader;
}  // namespace network

namespace talvex_safe_browsing {

class VerdictCacheManager;

// The lookup endpoint: the value of the switch `switch_name` when it is
// given, else `default_url`.
GURL LookupUrlFromSwitch(const char* switch_name, const char* default_url);

class RealTimeUrlLookupServiceBase : public RealTimeUrlLookupServiceInterface,
                                     public KeyedService {
 public:
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(3);
  // Answers above this size are failures.
  static constexpr size_t kMaxResponseBytes = 256 * 1024;

  using UserPopulationProvider = base::RepeatingCallback<RedozeUserPopulation()>;

  RealTimeUrlLookupServiceBase(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                               VerdictCacheManager* cache_manager,
                               UserPopulationProvider user_population_provider,
                               PrefService* prefs);
  RealTimeUrlLookupServiceBase(const RealTimeUrlLookupServiceBase&) = delete;
  RealTimeUrlLookupServiceBase& operator=(const RealTimeUrlLookupServiceBase&) = delete;
  ~RealTimeUrlLookupServiceBase() override;

  // RealTimeUrlLookupServiceInterface:
  bool IsInBackoffMode() const override;
  void StartLookup(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                   RTLookupRequestCallback request_callback,
                   RTLookupResponseCallback response_callback,
                   scoped_refptr<base::SequencedTaskRunner> callback_task_runner) override;
  base::WeakPtr<RealTimeUrlLookupServiceInterface> GetWeakPtr() override;

  void SendSampledRequest(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                          RTLookupRequestCallback request_callback,
                          scoped_refptr<base::SequencedTaskRunner> callback_task_runner) override;

  // Drops every lookup in flight unanswered; the cache and the referrer
  // chains are no longer used.
  void Shutdown() override;

  // Where each request's referrer chain comes from (the chain of the URL's
  // pending navigation); none: requests carry no chain. Must outlive the
  // service's shutdown.
  void set_referrer_chain_provider(ReferrerChainProvider* provider) {
    referrer_chain_provider_ = provider;
  }

  // The URL without user name and password.
  static GURL SanitizeURL(const GURL& url);

 protected:
  virtual GURL GetRealTimeLookupUrl() const = 0;
  virtual net::NetworkTrafficAnnotationTag GetTrafficAnnotationTag() const = 0;
  virtual bool CanSendPageLoadToken() const = 0;
  virtual bool ShouldIncludeCredentials() const = 0;
  // Lookups go out with the user's access token.
  virtual bool CanPerformFullURLLookupWithToken() const { return false; }
  // Fetches a token, then calls SendRequest() with it.
  virtual void GetAccessToken(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                              RTLookupRequestCallback request_callback,
                              RTLookupResponseCallback response_callback,
                              scoped_refptr<base::SequencedTaskRunner> callback_task_runner);
  // The organisation's device-management token the request carries; none
  // for consumer lookups.
  virtual std::optional<std::string> GetDMTokenString() const { return std::nullopt; }
  // The server answered 401 to a request sent with `invalid_access_token`.
  virtual void OnResponseUnauthorized(const std::string& invalid_access_token) {}
  // Referrer chains: whether sub-frame URLs stay in them, how many user
  // gestures back they reach, and the time (milliseconds since the Unix
  // epoch) before which entries lose their URLs.
  virtual bool CanIncludeSubframeUrlInReferrerChain() const { return false; }
  virtual int GetReferrerUserGestureLimit() const { return 2; }
  virtual double GetMinAllowedTimestampForReferrerChains() const { return 0; }

  void SendRequest(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                   const std::string& access_token, RTLookupRequestCallback request_callback,
                   RTLookupResponseCallback response_callback,
                   scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
                   bool is_sampled_report);

  std::unique_ptr<RTLookupResponse> GetCachedRealTimeUrlVerdict(const GURL& url);
  PrefService* prefs() const { return prefs_; }

 private:
  void OnURLLoaderComplete(network::SimpleURLLoader* loader, std::string access_token,
                           base::TimeTicks start_time,
                           scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
                           std::optional<std::string> response_body);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  // The request's referrer chain, cut down to what may be sent.
  void AddReferrerChain(const GURL& url, RTLookupRequest* request);

  VerdictCacheManager* cache_manager_;
  ReferrerChainProvider* referrer_chain_provider_ = nullptr;
  std::map<network::SimpleURLLoader*,
           std::pair<std::unique_ptr<network::SimpleURLLoader>, RTLookupResponseCallback>>
      pending_requests_;
  PrefService* const prefs_;
  const UserPopulationProvider user_population_provider_;
  BackoffOperator backoff_operator_{3, 300, 1800};
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<RealTimeUrlLookupServiceBase> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_URL_LOOKUP_SERVICE_BASE_H_
