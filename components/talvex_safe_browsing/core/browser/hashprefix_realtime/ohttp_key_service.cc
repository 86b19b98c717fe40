/*
 * Keeps the gateway's key configuration in memory and in two prefs, hands it to callers and renews
 * it before it expires. It works only while enhanced protection and the feature are both on, which
 * is checked again on each request for a key and each timer round. Callers without a fresh key and
 * the background refresh both go through StartFetch, which runs one fetch at a time and answers
 * all who wait from its result. The outcome of a fetch sets the backoff, which in turn sets when
 * the next refresh is due. Lookup responses can also call for a new key.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"

#include <utility>

#include "base/base64.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/utils/network_result.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {
namespace {

constexpr net::NetworkTrafficAnnotationTag kKeyAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_ohttp_key", R"(
      semantics { sender: "Safe Browsing" description: "Fetches the OHTTP gateway's key." }
      policy { cookies_allowed: NO })");

// Microseconds since 1601-01-01 UTC, as decimal text.
std::string TimeToPref(base::Time time) {
  return base::NumberToString(time.ToDeltaSinceWindowsEpoch().InMicroseconds());
}

// Text that does not parse as a 64-bit integer gives none, which the constructor treats as having
// no stored key.
std::optional<base::Time> TimeFromPref(const std::string& text) {
  int64_t microseconds = 0;
  if (!base::StringToInt64(text, &microseconds)) {
    return std::nullopt;
  }
  return base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(microseconds));
}

}  // namespace

// static
void OhttpKeyService::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kKeyPref, std::string());
  registry->RegisterStringPref(kExpirationPref, std::string());
}

OhttpKeyService::OhttpKeyService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                                 PrefService* prefs, GURL key_url)
    : url_loader_factory_(std::move(url_loader_factory)), prefs_(prefs), key_url_(std::move(key_url)) {
  // A stored key is taken over only if it has not expired, decodes from base64 and still parses as
  // a configuration. Otherwise the cache starts empty and the next use fetches.
  if (prefs_) {
    std::string key;
    const std::optional<base::Time> expiration = TimeFromPref(prefs_->GetString(kExpirationPref));
    if (!prefs_->GetString(kKeyPref).empty() && expiration && *expiration > base::Time::Now() &&
        base::Base64Decode(prefs_->GetString(kKeyPref), &key) && ohttp::ParseKeyConfig(key)) {
      cached_key_ = CachedKey{key, *expiration};
    }
  }
  RecomputeEnabled();
}

OhttpKeyService::~OhttpKeyService() = default;

void OhttpKeyService::RecomputeEnabled() {
  SetEnabled(prefs_ && GetSafeBrowsingState(*prefs_) == SafeBrowsingState::kEnhancedProtection &&
             base::FeatureList::IsEnabled(kTalvexSafeBrowsingHashRealTimeOverOhttp));
}

void OhttpKeyService::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  // The first fetch is posted, not started here, because this can run inside the constructor or in
  // the middle of GetOhttpKey. In the latter case the posted task finds the caller's fetch in
  // flight and joins it, or finds the key it brought.
  if (enabled_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&OhttpKeyService::MaybeStartOrRescheduleAsyncFetch,
                                  weak_factory_.GetWeakPtr()));
    return;
  }
  // Dropping the loader cancels its completion callback, so the waiting callers have to be
  // answered here. `enabled_` is already false by now, which keeps OnAsyncFetchCompleted from
  // starting the timer again.
  fetch_.reset();
  RunPendingCallbacks(std::nullopt);
  refresh_timer_.Stop();
}

void OhttpKeyService::MaybeStartOrRescheduleAsyncFetch() {
  RecomputeEnabled();
  if (!enabled_) {
    return;
  }
  // Renewal starts once kRefreshThreshold or less of the lifetime remains. Until then the timer
  // only looks again after kRecheckInterval.
  if (cached_key_ && cached_key_->expiration - base::Time::Now() > kRefreshThreshold) {
    refresh_timer_.Start(FROM_HERE, kRecheckInterval,
                         base::BindOnce(&OhttpKeyService::MaybeStartOrRescheduleAsyncFetch,
                                        weak_factory_.GetWeakPtr()));
    return;
  }
  StartFetch(base::BindOnce(&OhttpKeyService::OnAsyncFetchCompleted, weak_factory_.GetWeakPtr()));
}

void OhttpKeyService::GetOhttpKey(Callback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RecomputeEnabled();
  if (!enabled_) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  // Only expiry counts here, not the refresh threshold: a key close to its end is still handed out
  // while the background refresh replaces it. In that case the callback runs before this method
  // returns.
  const bool fresh = cached_key_ && cached_key_->expiration > base::Time::Now();
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.OhttpKeyService.HasCachedKey", fresh);
  if (fresh) {
    std::move(callback).Run(cached_key_->key);
    return;
  }
  StartFetch(std::move(callback));
}

// `callback` may be null when nobody waits for the result. During backoff no request is sent and a
// callback gets none at once.
void OhttpKeyService::StartFetch(Callback callback) {
  const bool backing_off = backoff_operator_.IsBackingOff();
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.OhttpKeyService.BackoffState", backing_off);
  if (backing_off) {
    if (callback) std::move(callback).Run(std::nullopt);
    return;
  }
  if (callback) {
    pending_callbacks_.push_back(std::move(callback));
  }
  // The callback is already queued, so the fetch in flight will answer it too.
  if (fetch_) {
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = key_url_;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  fetch_ = network::SimpleURLLoader::Create(std::move(request), kKeyAnnotation);
  fetch_->SetTimeoutDuration(kFetchTimeout);
  fetch_->DownloadToString(url_loader_factory_.get(),
                           base::BindOnce(&OhttpKeyService::OnKeyFetchComplete,
                                          weak_factory_.GetWeakPtr(), base::TimeTicks::Now()),
                           kMaxKeyBytes);
}

void OhttpKeyService::OnKeyFetchComplete(base::TimeTicks start_time,
                                         std::optional<std::string> body) {
  // The result has to be read before `fetch_` is reset. The reset in turn comes before the
  // callbacks run, so that one of them asking for a key again can start a new fetch.
  const int code = ResponseCodeOf(*fetch_);
  const int net_error = fetch_->NetError();
  base::UmaHistogramSparse("SafeBrowsing.HPRT.OhttpKeyService.Network.Result",
                           NetworkResultOf(*fetch_));
  fetch_.reset();
  // A body that is no key configuration of ours is a failed fetch too.
  if (body && net_error == net::OK && code == 200 && ohttp::ParseKeyConfig(*body)) {
    // The lifetime counts from the arrival of the key, by the local clock.
    cached_key_ = CachedKey{*body, base::Time::Now() + kKeyLifetime};
    if (prefs_) {
      prefs_->SetString(kKeyPref, base::Base64Encode(*body));
      prefs_->SetString(kExpirationPref, TimeToPref(cached_key_->expiration));
    }
    backoff_operator_.ReportSuccessfulRequest();
    RunPendingCallbacks(*body);
    return;
  }
  // Reported before the callbacks run, because OnAsyncFetchCompleted reads the backoff state to
  // choose its delay.
  backoff_operator_.ReportError();
  RunPendingCallbacks(std::nullopt);
}

void OhttpKeyService::OnAsyncFetchCompleted(std::optional<std::string> key) {
  if (!enabled_) {
    return;
  }
  // After a success the usual recheck applies. After a failure the wait is the current backoff, or
  // kRetryInterval while the failures have not yet led to one.
  const base::TimeDelta delay = key ? kRecheckInterval
                                    : backoff_operator_.IsBackingOff()
                                          ? backoff_operator_.current_backoff()
                                          : kRetryInterval;
  refresh_timer_.Start(FROM_HERE, delay,
                       base::BindOnce(&OhttpKeyService::MaybeStartOrRescheduleAsyncFetch,
                                      weak_factory_.GetWeakPtr()));
}

void OhttpKeyService::NotifyLookupResponse(const std::string& key, int response_code,
                                           const net::HttpResponseHeaders* headers) {
  // Ignores responses to lookups sealed with a key that has since been replaced, and further
  // signals while a refresh is already scheduled.
  if (!enabled_ || server_triggered_refresh_pending_ || !cached_key_ || cached_key_->key != key) {
    return;
  }
  const bool rotated = response_code == 200 && headers &&
                       headers->HasHeader("X-OhttpPublickey-Rotated");
  // A 422 drops the key at once, so the next GetOhttpKey has to fetch. A rotation header on a 200
  // leaves it in use until the new one arrives.
  if (response_code == 422) {
    cached_key_.reset();
  } else if (!rotated) {
    return;
  }
  server_triggered_refresh_pending_ = true;
  // A random wait of 0 to 60 seconds spreads the refetches of many clients that learn of a
  // rotation at the same moment.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&OhttpKeyService::RefetchIfKeyUnchanged, weak_factory_.GetWeakPtr(), key),
      base::Seconds(base::RandInt(0, 60)));
}

void OhttpKeyService::RefetchIfKeyUnchanged(const std::string& key) {
  server_triggered_refresh_pending_ = false;
  // Another key may have been fetched during the wait, and then there is nothing to do. An empty
  // cache, as after a 422, does go on to fetch.
  if (cached_key_ && cached_key_->key != key) {
    return;
  }
  StartFetch(Callback());
}

void OhttpKeyService::RunPendingCallbacks(const std::optional<std::string>& key) {
  // The list is moved out first because a callback may call GetOhttpKey and add to
  // `pending_callbacks_`, which would invalidate the iteration.
  std::vector<Callback> callbacks = std::move(pending_callbacks_);
  for (Callback& callback : callbacks) {
    std::move(callback).Run(key);
  }
}

void OhttpKeyService::Shutdown() {
  fetch_.reset();
  RunPendingCallbacks(std::nullopt);
  // Stopped after the callbacks, since OnAsyncFetchCompleted may be among them and start the timer
  // again. Invalidating the weak pointers then disarms the tasks already posted.
  refresh_timer_.Stop();
  weak_factory_.InvalidateWeakPtrs();
}

}  // namespace talvex_safe_browsing
