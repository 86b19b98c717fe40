/*
 * Decides for a consumer profile whether page URLs may be looked up in real time and whether the
 * request carries the user's access token. Eligibility is read from the preferences at each call,
 * so a changed setting counts at the next check, while a preference observer separately notes the
 * time that limits how old referrer-chain entries may be. Lookups with a token pass from
 * GetAccessToken through the fetcher to OnGetAccessToken and on to the base class's SendRequest.
 * After Shutdown, a late token answer sends nothing.
 */
#include "browser/safe_browsing/real_time_url_lookup_service.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/utils/user_population.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

constexpr net::NetworkTrafficAnnotationTag kLookupAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_realtime_url_lookup", R"(
      semantics { sender: "Safe Browsing" description: "Asks for a verdict on a page's URL." }
      policy { cookies_allowed: NO })");

}  // namespace

// `prefs`, `token_fetcher` and the eligibility callback may each be null. Without preferences full
// lookups are refused; without either of the others lookups go without a user token.
RealTimeUrlLookupService::RealTimeUrlLookupService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    tsb::VerdictCacheManager* cache_manager, UserPopulationProvider user_population_provider,
    PrefService* prefs, std::unique_ptr<tsb::SafeBrowsingAccessTokenFetcher> token_fetcher,
    TokenFetchEligibility token_fetch_eligibility, bool is_off_the_record)
    : RealTimeUrlLookupServiceBase(std::move(url_loader_factory), cache_manager,
                                   std::move(user_population_provider), prefs),
      token_fetcher_(std::move(token_fetcher)),
      token_fetch_eligibility_(std::move(token_fetch_eligibility)),
      is_off_the_record_(is_off_the_record) {
  if (prefs) {
    pref_change_registrar_.Init(prefs);
    // Enhanced protection and URL-keyed data collection are the two ways CanPerformFullURLLookup
    // can say yes, so a change to either is watched.
    for (const char* pref : {tsb::prefs::kSafeBrowsingEnhanced,
                             tsb::prefs::kUrlKeyedAnonymizedDataCollectionEnabled}) {
      pref_change_registrar_.Add(pref,
                                 base::BindRepeating(&RealTimeUrlLookupService::OnLookupPrefChanged,
                                                     weak_factory_.GetWeakPtr()));
    }
  }
}

// Runs for a change in either direction. If lookups are still allowed afterwards, the limit moves
// to now, even when they were allowed before: turning on enhanced protection while data collection
// is already on moves it too. When lookups end up off, the old time stays.
void RealTimeUrlLookupService::OnLookupPrefChanged() {
  if (CanPerformFullURLLookup()) {
    referrer_chain_min_timestamp_ = base::Time::Now().InMillisecondsFSinceUnixEpoch();
  }
}

// Stricter than a full lookup: URL-keyed data collection alone is not enough, enhanced protection
// must be on. The last test then still rules out an off-the-record profile.
bool RealTimeUrlLookupService::CanIncludeSubframeUrlInReferrerChain() const {
  return prefs() &&
         tsb::GetSafeBrowsingState(*prefs()) == tsb::SafeBrowsingState::kEnhancedProtection &&
         CanPerformFullURLLookup();
}

// In milliseconds since the Unix epoch. The constructor does not set it from the current
// preferences, so if lookups are already on at start it keeps its initial value until a watched
// preference changes.
double RealTimeUrlLookupService::GetMinAllowedTimestampForReferrerChains() const {
  return referrer_chain_min_timestamp_;
}

// With no fetcher and an empty eligibility callback, a service built this way never attaches a
// user token. The cast picks one overload of BuildUserPopulation, which the bind needs. `prefs` is
// bound as a plain pointer and must stay valid for as long as the callback may run.
RealTimeUrlLookupService::RealTimeUrlLookupService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    tsb::VerdictCacheManager* cache_manager, PrefService* prefs, bool is_off_the_record)
    : RealTimeUrlLookupService(
          std::move(url_loader_factory), cache_manager,
          base::BindRepeating(
              static_cast<tsb::RedozeUserPopulation (*)(const PrefService*, bool)>(
                  &tsb::BuildUserPopulation),
              prefs, is_off_the_record),
          prefs, nullptr, TokenFetchEligibility(), is_off_the_record) {}

RealTimeUrlLookupService::~RealTimeUrlLookupService() = default;

void RealTimeUrlLookupService::Shutdown() {
  // Set before the fetcher is destroyed, so that if this makes a waiting callback run,
  // OnGetAccessToken already returns early.
  shutting_down_ = true;
  pref_change_registrar_.RemoveAll();
  token_fetcher_.reset();
  token_fetch_eligibility_.Reset();
  RealTimeUrlLookupServiceBase::Shutdown();
}

bool RealTimeUrlLookupService::CanPerformFullURLLookupWithToken() const {
  // The callback has to be tested before Run, since running an empty one crashes. After Shutdown
  // both it and the fetcher are empty, so the answer is no.
  if (!CanPerformFullURLLookup() || !token_fetcher_ || !token_fetch_eligibility_) {
    return false;
  }
  // The callback is told whether enhanced protection is on and makes the final decision.
  return token_fetch_eligibility_.Run(
      prefs() && tsb::GetSafeBrowsingState(*prefs()) == tsb::SafeBrowsingState::kEnhancedProtection);
}

void RealTimeUrlLookupService::GetAccessToken(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    tsb::RTLookupRequestCallback request_callback, tsb::RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  // The start time is bound last, just ahead of the token the fetcher supplies, so that
  // OnGetAccessToken can measure the wait. As in CanPerformFullURLLookupWithToken, a fetcher must
  // exist; this method does not test for it.
  token_fetcher_->FetchToken(base::BindOnce(
      &RealTimeUrlLookupService::OnGetAccessToken, weak_factory_.GetWeakPtr(), url,
      last_committed_url, is_mainframe, std::move(request_callback), std::move(response_callback),
      std::move(callback_task_runner), base::TimeTicks::Now()));
}

void RealTimeUrlLookupService::OnGetAccessToken(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    tsb::RTLookupRequestCallback request_callback, tsb::RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
    base::TimeTicks get_token_start_time, const std::string& access_token) {
  // Returns without calling either lookup callback, so a caller gets no answer from here once
  // shutdown has begun.
  if (shutting_down_) {
    return;
  }
  // Covers failed fetches as well, since it is recorded before the token is looked at. The range
  // is 1 ms to 10 s in 50 buckets; a 12 s wait goes into the overflow bucket.
  base::UmaHistogramCustomTimes("SafeBrowsing.RT.GetToken.Time",
                                base::TimeTicks::Now() - get_token_start_time,
                                base::Milliseconds(1), base::Seconds(10), 50);
  // An empty token is counted as false here, and the lookup still goes on to SendRequest with it.
  base::UmaHistogramBoolean("SafeBrowsing.RT.HasTokenFromFetcher", !access_token.empty());
  SendRequest(url, last_committed_url, is_mainframe, access_token, std::move(request_callback),
              std::move(response_callback), std::move(callback_task_runner),
              /*is_sampled_report=*/false);
}

void RealTimeUrlLookupService::OnResponseUnauthorized(const std::string& invalid_access_token) {
  // The fetcher may be missing from the start or gone after Shutdown; a refusal that arrives then
  // is ignored.
  if (token_fetcher_) {
    token_fetcher_->InvalidateAccessToken(invalid_access_token);
  }
}

// static
bool RealTimeUrlLookupService::CanPerformFullURLLookup(const PrefService* prefs,
                                                       bool is_off_the_record) {
  // These two conditions win over any setting: an off-the-record profile is refused even with
  // enhanced protection on.
  if (is_off_the_record || !prefs) {
    return false;
  }
  // Enhanced protection is enough by itself. In any other state the data-collection preference
  // below decides, so standard protection with collection on gives true and with it off gives
  // false.
  if (tsb::GetSafeBrowsingState(*prefs) == tsb::SafeBrowsingState::kEnhancedProtection) {
    return true;
  }
  return tsb::GetBooleanPref(*prefs, tsb::prefs::kUrlKeyedAnonymizedDataCollectionEnabled);
}

bool RealTimeUrlLookupService::CanPerformFullURLLookup() const {
  return CanPerformFullURLLookup(prefs(), is_off_the_record_);
}

bool RealTimeUrlLookupService::CanCheckSubresourceURL() const {
  return false;
}

bool RealTimeUrlLookupService::CanCheckSafeBrowsingDb() const {
  return true;
}

bool RealTimeUrlLookupService::CanCheckSafeBrowsingHighConfidenceAllowlist() const {
  return true;
}

std::string RealTimeUrlLookupService::GetMetricSuffix() const {
  return ".Consumer";
}

// Extended reporting is required even when tests bypass the sampling. Otherwise a draw from 0 up
// to but not including 1 decides: 0.005 sends a sample, 0.5 does not. Each call draws again, so
// two calls for one page can disagree.
bool RealTimeUrlLookupService::CanSendRTSampleRequest() const {
  if (!prefs() || !tsb::IsExtendedReportingEnabled(*prefs())) {
    return false;
  }
  // One in a hundred, the rate held as the single-precision 0.01.
  return bypass_sampling_for_testing_ || base::RandDouble() <= static_cast<double>(0.01f);
}

GURL RealTimeUrlLookupService::GetRealTimeLookupUrl() const {
  return tsb::LookupUrlFromSwitch(kLookupUrlSwitch, kDefaultLookupUrl);
}

net::NetworkTrafficAnnotationTag RealTimeUrlLookupService::GetTrafficAnnotationTag() const {
  return kLookupAnnotation;
}

bool RealTimeUrlLookupService::CanSendPageLoadToken() const {
  return true;
}

bool RealTimeUrlLookupService::ShouldIncludeCredentials() const {
  // The safe-browsing network context keeps no cookies to include.
  return false;
}

}  // namespace safe_browsing
