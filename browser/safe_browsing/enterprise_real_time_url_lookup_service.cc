/*
 * Supplies the policy checks and request details that the shared lookup base class asks for when
 * an organisation filters URLs. A lookup with a user token passes from GetAccessToken through the
 * token fetcher to OnGetAccessToken, which hands it to the base class's SendRequest; a refused
 * token goes back to the fetcher to be invalidated. Shutdown drops the fetcher and the connectors
 * pointer, after which the eligibility checks that depend on them answer no.
 */
#include "browser/safe_browsing/enterprise_real_time_url_lookup_service.h"

#include <utility>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

// The policy text says that no cookies are sent, which holds as long as ShouldIncludeCredentials
// returns false; change the two together.
constexpr net::NetworkTrafficAnnotationTag kEnterpriseLookupAnnotation =
    net::DefineNetworkTrafficAnnotationWithHashCode(22262963, R"(
      semantics { sender: "Safe Browsing" description: "Asks the organisation's URL filter for a verdict on a page's URL." }
      policy { cookies_allowed: NO })");

// Why a profile makes no enterprise lookups.
enum class ConsumerVersionReason { kChecked = 0, kOffTheRecord = 1, kNoDMToken = 2, kModeOff = 3 };

// The bound 4 is exclusive, one above the largest reason (kModeOff, 3). A new reason needs a
// higher bound, or its samples land in the overflow bucket. The numbers are what the histogram
// records, so existing ones should keep their meaning.
void RecordReason(ConsumerVersionReason reason) {
  base::UmaHistogramExactLinear("SafeBrowsing.RT.ConsumerVersionReason",
                                static_cast<int>(reason), 4);
}

}  // namespace

// static
bool RedozeEnterpriseRealTimeUrlLookupService::CanPerformEnterpriseFullURLLookup(
    const PrefService* prefs, bool has_valid_dm_token, bool is_off_the_record) {
  // Recorded on every call, before the tests, so a refusal leaves two samples: an off-the-record
  // profile adds 0 and 1, an allowed one just 0. The refusal counts can thus be read against the
  // number of checks.
  RecordReason(ConsumerVersionReason::kChecked);
  // The first failing test returns, so a profile that is off the record and also lacks a DM token
  // is counted only as off the record.
  if (is_off_the_record) {
    RecordReason(ConsumerVersionReason::kOffTheRecord);
    return false;
  }
  if (!has_valid_dm_token) {
    RecordReason(ConsumerVersionReason::kNoDMToken);
    return false;
  }
  // Looks the preference up as an object, so null preferences or an unregistered name end as mode
  // off instead of failing.
  const PrefService::Preference* mode =
      prefs ? prefs->FindPreference(tsb::prefs::kSafeBrowsingEnterpriseRealTimeUrlCheckMode)
            : nullptr;
  // The type is tested before GetInt, which must not be called on a value of another type. Only
  // exactly 1 turns lookups on; 0 or 2 falls through to kModeOff.
  if (mode && mode->GetValue()->is_int() && mode->GetValue()->GetInt() == 1) {
    return true;
  }
  RecordReason(ConsumerVersionReason::kModeOff);
  return false;
}

// `profile` must not be null: its preferences are handed to the base class here, and its
// off-the-record state is read at each eligibility check.
RedozeEnterpriseRealTimeUrlLookupService::RedozeEnterpriseRealTimeUrlLookupService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    tsb::VerdictCacheManager* cache_manager, Profile* profile,
    UserPopulationProvider user_population_provider,
    std::unique_ptr<tsb::SafeBrowsingAccessTokenFetcher> token_fetcher,
    enterprise_connectors::ConnectorsService* connectors)
    : RealTimeUrlLookupServiceBase(std::move(url_loader_factory), cache_manager,
                                   std::move(user_population_provider), profile->GetPrefs()),
      profile_(profile),
      connectors_(connectors),
      token_fetcher_(std::move(token_fetcher)) {}

RedozeEnterpriseRealTimeUrlLookupService::~RedozeEnterpriseRealTimeUrlLookupService() = default;

// Once connectors_ is null, HasDMToken is false and so CanPerformFullURLLookup is too. The
// connectors service is not owned here, so the pointer is cleared rather than kept past this
// point.
void RedozeEnterpriseRealTimeUrlLookupService::Shutdown() {
  token_fetcher_.reset();
  connectors_ = nullptr;
  RealTimeUrlLookupServiceBase::Shutdown();
}

bool RedozeEnterpriseRealTimeUrlLookupService::HasDMToken() const {
  return connectors_ && connectors_->GetDMTokenForRealTimeUrlCheck().has_value();
}

// Works out the answer afresh each time, so a changed policy or DM token counts at the next call.
// Each call also records the reason histogram, so extra calls shift its counts.
bool RedozeEnterpriseRealTimeUrlLookupService::CanPerformFullURLLookup() const {
  return CanPerformEnterpriseFullURLLookup(prefs(), HasDMToken(), profile_->IsOffTheRecord());
}

bool RedozeEnterpriseRealTimeUrlLookupService::CanCheckSubresourceURL() const {
  return false;
}

bool RedozeEnterpriseRealTimeUrlLookupService::CanCheckSafeBrowsingDb() const {
  return prefs() && tsb::GetBooleanPref(*prefs(), tsb::prefs::kSafeBrowsingEnabled);
}

// True when Safe Browsing is on and the organisation's lookups are not available. With Safe
// Browsing off the second test is skipped, and no reason samples are recorded.
bool RedozeEnterpriseRealTimeUrlLookupService::CanCheckSafeBrowsingHighConfidenceAllowlist()
    const {
  return CanCheckSafeBrowsingDb() && !CanPerformFullURLLookup();
}

bool RedozeEnterpriseRealTimeUrlLookupService::CanSendRTSampleRequest() const {
  return false;
}

std::string RedozeEnterpriseRealTimeUrlLookupService::GetMetricSuffix() const {
  return ".Enterprise";
}

GURL RedozeEnterpriseRealTimeUrlLookupService::GetRealTimeLookupUrl() const {
  return tsb::LookupUrlFromSwitch(kLookupUrlSwitch, kDefaultLookupUrl);
}

net::NetworkTrafficAnnotationTag RedozeEnterpriseRealTimeUrlLookupService::GetTrafficAnnotationTag()
    const {
  return kEnterpriseLookupAnnotation;
}

bool RedozeEnterpriseRealTimeUrlLookupService::CanSendPageLoadToken() const {
  return false;
}

bool RedozeEnterpriseRealTimeUrlLookupService::ShouldIncludeCredentials() const {
  return false;
}

bool RedozeEnterpriseRealTimeUrlLookupService::CanPerformFullURLLookupWithToken() const {
  // This build has no cloud-domain management, so no affiliation to check:
  // a signed-in user's token goes when the URL filter is on.
  signin::IdentityManager* identity_manager =
      IdentityManagerFactory::GetForBrowserContext(profile_);
  // The fetcher is null when none was passed in, and after Shutdown. The profile's mode and DM
  // token are not looked at here; CanPerformFullURLLookup answers for those.
  if (!token_fetcher_ || !identity_manager ||
      !identity_manager->HasPrimaryAccount(signin::ConsentLevel::kSignin)) {
    return false;
  }
  return base::FeatureList::IsEnabled(tsb::kTalvexRealTimeUrlFilteringForEnterprise);
}

// Call this after CanPerformFullURLLookupWithToken has returned true, which establishes that there
// is a fetcher.
void RedozeEnterpriseRealTimeUrlLookupService::GetAccessToken(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    tsb::RTLookupRequestCallback request_callback, tsb::RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  // The URLs are copied into the callback, so the caller's references need not outlive this call.
  // The weak pointer means that a token arriving after the service is destroyed is dropped, and
  // the lookup's own callbacks then do not run from here.
  token_fetcher_->FetchToken(base::BindOnce(
      &RedozeEnterpriseRealTimeUrlLookupService::OnGetAccessToken, weak_factory_.GetWeakPtr(),
      url, last_committed_url, is_mainframe, std::move(request_callback),
      std::move(response_callback), std::move(callback_task_runner)));
}

// An empty token does not stop the lookup; it is passed on to SendRequest as it is.
void RedozeEnterpriseRealTimeUrlLookupService::OnGetAccessToken(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    tsb::RTLookupRequestCallback request_callback, tsb::RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
    const std::string& access_token) {
  SendRequest(url, last_committed_url, is_mainframe, access_token, std::move(request_callback),
              std::move(response_callback), std::move(callback_task_runner),
              /*is_sampled_report=*/false);
}

void RedozeEnterpriseRealTimeUrlLookupService::OnResponseUnauthorized(
    const std::string& invalid_access_token) {
  // A refusal can arrive after Shutdown, when the fetcher is gone. An empty string names no token,
  // so there is nothing to invalidate.
  if (token_fetcher_ && !invalid_access_token.empty()) {
    token_fetcher_->InvalidateAccessToken(invalid_access_token);
  }
}

// Reads the same source as HasDMToken, so the eligibility check and the token sent agree as long
// as the connectors' answer stays the same.
std::optional<std::string> RedozeEnterpriseRealTimeUrlLookupService::GetDMTokenString() const {
  return connectors_ ? connectors_->GetDMTokenForRealTimeUrlCheck() : std::nullopt;
}

}  // namespace safe_browsing
