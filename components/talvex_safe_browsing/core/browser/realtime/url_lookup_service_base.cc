#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_base.h"

#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/utils/network_result.h"
#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {

GURL LookupUrlFromSwitch(const char* switch_name, const char* default_url) {
  if (base::CommandLine::InitializedForCurrentProcess()) {
    const std::string url =
        base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switch_name);
    if (!url.empty()) {
      return GURL(url);
    }
  }
  return GURL(default_url);
}
namespace {

using RTThreatInfo = RTLookupResponse::ThreatInfo;

constexpr int kRequestVersion = 3;

}  // namespace

RealTimeUrlLookupServiceBase::RealTimeUrlLookupServiceBase(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    VerdictCacheManager* cache_manager, UserPopulationProvider user_population_provider,
    PrefService* prefs)
    : url_loader_factory_(std::move(url_loader_factory)),
      cache_manager_(cache_manager),
      prefs_(prefs),
      user_population_provider_(std::move(user_population_provider)) {}

RealTimeUrlLookupServiceBase::~RealTimeUrlLookupServiceBase() = default;

// static
GURL RealTimeUrlLookupServiceBase::SanitizeURL(const GURL& url) {
  return WithoutCredentials(url);
}

base::WeakPtr<RealTimeUrlLookupServiceInterface> RealTimeUrlLookupServiceBase::GetWeakPtr() {
  return weak_factory_.GetWeakPtr();
}

bool RealTimeUrlLookupServiceBase::IsInBackoffMode() const {
  const bool backing_off = backoff_operator_.IsBackingOff();
  base::UmaHistogramBoolean("SafeBrowsing.RT.Backoff.State", backing_off);
  return backing_off;
}

std::unique_ptr<RTLookupResponse> RealTimeUrlLookupServiceBase::GetCachedRealTimeUrlVerdict(
    const GURL& url) {
  RTThreatInfo cached;
  std::optional<bool> from_past_session;
  const RTThreatInfo::LookupVerdictType verdict =
      cache_manager_ ? cache_manager_->LookUpRealTimeVerdict(url, &cached, &from_past_session)
                     : RTThreatInfo::VERDICT_TYPE_UNSPECIFIED;
  base::UmaHistogramSparse("SafeBrowsing.RT.GetCacheResult", verdict);
  if (verdict != RTThreatInfo::SAFE && verdict != RTThreatInfo::DANGEROUS) {
    return nullptr;
  }
  if (from_past_session) {
    base::UmaHistogramBoolean("SafeBrowsing.RT.GetCacheResultIsFromPastSession",
                              *from_past_session);
  }
  auto response = std::make_unique<RTLookupResponse>();
  *response->add_threat_infos() = cached;
  return response;
}

void RealTimeUrlLookupServiceBase::StartLookup(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    RTLookupRequestCallback request_callback, RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::unique_ptr<RTLookupResponse> cached = GetCachedRealTimeUrlVerdict(url)) {
    callback_task_runner->PostTask(
        FROM_HERE, base::BindOnce(std::move(response_callback), true, true, std::move(cached)));
    return;
  }
  if (CanPerformFullURLLookupWithToken()) {
    GetAccessToken(url, last_committed_url, is_mainframe, std::move(request_callback),
                   std::move(response_callback), std::move(callback_task_runner));
    return;
  }
  SendRequest(url, last_committed_url, is_mainframe, std::string(), std::move(request_callback),
              std::move(response_callback), std::move(callback_task_runner),
              /*is_sampled_report=*/false);
}

void RealTimeUrlLookupServiceBase::GetAccessToken(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    RTLookupRequestCallback request_callback, RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  SendRequest(url, last_committed_url, is_mainframe, std::string(), std::move(request_callback),
              std::move(response_callback), std::move(callback_task_runner),
              /*is_sampled_report=*/false);
}

void RealTimeUrlLookupServiceBase::SendSampledRequest(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    RTLookupRequestCallback request_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  SendRequest(url, last_committed_url, is_mainframe, std::string(), std::move(request_callback),
              RTLookupResponseCallback(), std::move(callback_task_runner),
              /*is_sampled_report=*/true);
}

void RealTimeUrlLookupServiceBase::AddReferrerChain(const GURL& url, RTLookupRequest* request) {
  if (!referrer_chain_provider_) {
    return;
  }
  // The result code says only how far back the chain reached.
  referrer_chain_provider_->ReferrerChainForPendingEventUrl(
      SanitizeURL(url), GetReferrerUserGestureLimit(), request->mutable_referrer_chain());
  const double min_timestamp = GetMinAllowedTimestampForReferrerChains();
  const bool keep_subframes = CanIncludeSubframeUrlInReferrerChain();
  for (ReferrerChainEntry& entry : *request->mutable_referrer_chain()) {
    // Navigations from before the user allowed lookups lose their URLs.
    if (min_timestamp > entry.navigation_time_msec()) {
      ClearReferrerChainEntryUrls(&entry);
      entry.set_is_url_removed_by_policy(true);
    }
    if (!keep_subframes) {
      if (entry.has_main_frame_url()) {
        entry.set_url(entry.main_frame_url());
        entry.clear_main_frame_url();
        entry.set_is_subframe_url_removed(true);
      }
      if (entry.has_referrer_main_frame_url()) {
        entry.set_referrer_url(entry.referrer_main_frame_url());
        entry.clear_referrer_main_frame_url();
        entry.set_is_subframe_referrer_url_removed(true);
      }
    }
  }
}

void RealTimeUrlLookupServiceBase::SendRequest(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    const std::string& access_token, RTLookupRequestCallback request_callback,
    RTLookupResponseCallback response_callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner, bool is_sampled_report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto request = std::make_unique<RTLookupRequest>();
  request->set_url(SanitizeURL(url).spec());
  request->set_lookup_type(RTLookupRequest::NAVIGATION);
  request->set_version(kRequestVersion);
  request->set_os(RTLookupRequest::MAC);
  request->set_report_kind(is_sampled_report ? RTLookupRequest::REPORT_KIND_SAMPLED
                                             : RTLookupRequest::REPORT_KIND_FULL);
  request->set_frame_kind(is_mainframe ? RTLookupRequest::FRAME_KIND_MAINFRAME
                                       : RTLookupRequest::FRAME_KIND_NON_MAINFRAME);
  if (user_population_provider_) {
    *request->mutable_population() = user_population_provider_.Run();
  }
  if (CanSendPageLoadToken() && cache_manager_) {
    RedozeUserPopulation::PageLoadToken token;
    if (is_mainframe) {
      token = cache_manager_->MintPageLoadToken(url);
    } else {
      token = cache_manager_->FindPageLoadToken(last_committed_url);
      base::UmaHistogramBoolean("SafeBrowsing.PageLoadToken.RealTimeCheckHasToken",
                                token.has_token_value());
      if (!token.has_token_value()) {
        token = cache_manager_->MintPageLoadToken(last_committed_url);
      }
    }
    *request->mutable_population()->add_page_load_tokens() = token;
  }
  if (std::optional<std::string> dm_token = GetDMTokenString()) {
    request->set_dm_token(*dm_token);
  }
  AddReferrerChain(url, request.get());
  base::UmaHistogramCounts100("SafeBrowsing.RT.Request.ReferrerChainLength",
                              request->referrer_chain_size());
  base::UmaHistogramCounts100("SafeBrowsing.RT.Request.ReferrerChainLength" + GetMetricSuffix(),
                              request->referrer_chain_size());
  base::UmaHistogramBoolean("SafeBrowsing.RT.SampledRequestSent", is_sampled_report);
  std::string body;
  request->SerializeToString(&body);

  auto resource_request = std::make_unique<network::ResourceRequest>();
  resource_request->url = GetRealTimeLookupUrl();
  resource_request->method = "POST";
  resource_request->load_flags = net::LOAD_DISABLE_CACHE;
  resource_request->credentials_mode = ShouldIncludeCredentials()
                                           ? network::mojom::CredentialsMode::kInclude
                                           : network::mojom::CredentialsMode::kOmit;
  if (!access_token.empty()) {
    SetBearerAccessToken(resource_request.get(), access_token);
  }
  base::UmaHistogramBoolean("SafeBrowsing.RT.HasTokenInRequest", !access_token.empty());
  // When the last enhanced-protection lookup went, with a token or without.
  if (prefs_ && GetSafeBrowsingState(*prefs_) == SafeBrowsingState::kEnhancedProtection) {
    const char* pref = access_token.empty() ? prefs::kEsbPingWithoutTokenLastLogTime
                                            : prefs::kEsbPingWithTokenLastLogTime;
    if (prefs_->FindPreference(pref)) {
      prefs_->SetTime(pref, base::Time::Now());
    }
  }
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(resource_request), GetTrafficAnnotationTag());
  base::UmaHistogramCustomCounts("SafeBrowsing.RT.Request.Size", static_cast<int>(body.size()), 1,
                                 1000000, 50);
  loader->AttachStringForUpload(body, "application/octet-stream");
  loader->SetTimeoutDuration(kRequestTimeout);
  network::SimpleURLLoader* key = loader.get();
  pending_requests_[key] = {std::move(loader), std::move(response_callback)};
  key->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&RealTimeUrlLookupServiceBase::OnURLLoaderComplete,
                     weak_factory_.GetWeakPtr(), key, access_token, base::TimeTicks::Now(),
                     callback_task_runner),
      kMaxResponseBytes);
  if (request_callback) {
    callback_task_runner->PostTask(
        FROM_HERE, base::BindOnce(std::move(request_callback), std::move(request), access_token));
  }
}

void RealTimeUrlLookupServiceBase::OnURLLoaderComplete(
    network::SimpleURLLoader* loader, std::string access_token, base::TimeTicks start_time,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner,
    std::optional<std::string> response_body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = pending_requests_.find(loader);
  if (it == pending_requests_.end()) {
    return;
  }
  base::UmaHistogramCustomTimes("SafeBrowsing.RT.Network.Time", base::TimeTicks::Now() - start_time,
                                base::Milliseconds(1), base::Seconds(10), 50);
  const int net_error = loader->NetError();
  const int code = ResponseCodeOf(*loader);
  base::UmaHistogramSparse("SafeBrowsing.RT.Network.Result", NetworkResultOf(*loader));
  if (code == 401) {
    OnResponseUnauthorized(access_token);
  }
  auto response = std::make_unique<RTLookupResponse>();
  bool successful = false;
  if (net_error == net::OK && code == 200) {
    successful = response_body && response->ParseFromString(*response_body);
    if (successful) {
      backoff_operator_.ReportSuccessfulRequest();
    } else {
      response = std::make_unique<RTLookupResponse>();
      backoff_operator_.ReportError();
    }
  } else if ((net_error == net::ERR_NETWORK_CHANGED ||
              net_error == net::ERR_INTERNET_DISCONNECTED) &&
             (code == 0 || code == 200)) {
    // The network, not the server: no backoff.
  } else {
    backoff_operator_.ReportError();
  }
  base::UmaHistogramBoolean("SafeBrowsing.RT.IsLookupSuccessful", successful);
  if (cache_manager_ && successful && response->threat_infos_size() > 0) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&VerdictCacheManager::StoreRealTimeVerdicts,
                                  cache_manager_->GetWeakPtr(), *response, base::Time::Now()));
  }
  base::UmaHistogramCustomCounts("SafeBrowsing.RT.ThreatInfoSize", response->threat_infos_size(),
                                 1, 100, 50);
  RTLookupResponseCallback callback = std::move(it->second.second);
  pending_requests_.erase(it);
  if (callback) {
    callback_task_runner->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), successful, false, std::move(response)));
  }
}

void RealTimeUrlLookupServiceBase::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pending_requests_.clear();
  cache_manager_ = nullptr;
  referrer_chain_provider_ = nullptr;
}

}  // namespace talvex_safe_browsing
