/*
 * Checks one URL against the local lists, by a full-URL real-time lookup or by a hash-prefix one,
 * and hands back a single verdict. A runner starts the mechanism under a time limit; the check
 * ends with a safe answer returned at once, a verdict through the completion, or a timeout. Both
 * real-time mechanisms reach their service on the UI thread, get the answer on their own sequence,
 * and turn to a nested local-list check when the allowlist matches or the request fails. Weak
 * pointers drop answers that come too late.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism.h"

#include <utility>

#include "base/logging.h"
#include "base/functional/bind.h"
#include "base/task/task_runner.h"
#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

namespace talvex_safe_browsing {
namespace {

using RTThreatInfo = RTLookupResponse::ThreatInfo;

// Maps one entry to a threat type. For the four web threats only a DANGEROUS verdict counts, so
// SOCIAL_ENGINEERING with WARN yields SB_THREAT_TYPE_SAFE, whereas MANAGED_POLICY with WARN keeps
// a type of its own.
SBThreatType ThreatTypeOfEntry(const RTThreatInfo& entry) {
  const bool dangerous = entry.verdict_type() == RTThreatInfo::DANGEROUS;
  switch (entry.threat_type()) {
    case RTThreatInfo::WEB_MALWARE:
      return dangerous ? SB_THREAT_TYPE_URL_MALWARE : SB_THREAT_TYPE_SAFE;
    case RTThreatInfo::SOCIAL_ENGINEERING:
      return dangerous ? SB_THREAT_TYPE_URL_PHISHING : SB_THREAT_TYPE_SAFE;
    case RTThreatInfo::UNWANTED_SOFTWARE:
      return dangerous ? SB_THREAT_TYPE_URL_UNWANTED : SB_THREAT_TYPE_SAFE;
    case RTThreatInfo::UNCLEAR_BILLING:
      return dangerous ? SB_THREAT_TYPE_BILLING : SB_THREAT_TYPE_SAFE;
    case RTThreatInfo::MANAGED_POLICY:
      if (dangerous) return SB_THREAT_TYPE_MANAGED_POLICY_BLOCK;
      if (entry.verdict_type() == RTThreatInfo::WARN) return SB_THREAT_TYPE_MANAGED_POLICY_WARN;
      if (entry.verdict_type() != RTThreatInfo::SAFE) {
        LOG(ERROR) << "Unexpected policy verdict " << entry.verdict_type();
      }
      return SB_THREAT_TYPE_SAFE;
    case RTThreatInfo::THREAT_TYPE_UNSPECIFIED:
      LOG(ERROR) << "A real-time verdict without a threat type";
      return SB_THREAT_TYPE_SAFE;
  }
  return SB_THREAT_TYPE_SAFE;
}

}  // namespace

// Picks the gravest threat among the entries; a lower severity number is graver. With severities
// of, say, 3, 1 and 1 the second entry wins, because the strict comparison keeps the earlier of
// two equals. A response without entries gives SB_THREAT_TYPE_SAFE.
SBThreatType ThreatTypeOfRealTimeResponse(const RTLookupResponse& response) {
  SBThreatType decided = SB_THREAT_TYPE_SAFE;
  uint32_t decided_severity = kLeastSevere;
  for (const RTThreatInfo& entry : response.threat_infos()) {
    const SBThreatType type = ThreatTypeOfEntry(entry);
    if (type == SB_THREAT_TYPE_SAFE) continue;
    const uint32_t severity = ThreatSeverity(type);
    if (decided == SB_THREAT_TYPE_SAFE || severity < decided_severity) {
      decided = type;
      decided_severity = severity;
    }
  }
  return decided;
}

MechanismVerdict::MechanismVerdict() = default;
MechanismVerdict::~MechanismVerdict() = default;

LookupMechanism::LookupMechanism(const GURL& url,
                                 const std::vector<SBThreatType>& wanted_threat_types,
                                 scoped_refptr<SafeBrowsingDatabaseManager> local_database,
                                 ExperimentCacheSlot cache_slot)
    : url_(url),
      wanted_threat_types_(wanted_threat_types),
      local_database_(std::move(local_database)),
      cache_slot_(cache_slot) {}

LookupMechanism::~LookupMechanism() = default;

// The completion is stored before the subclass starts work, so an early answer finds it in place.
// When the returned safe_now is true, that is the answer, and the caller must not wait for the
// completion.
MechanismStart LookupMechanism::BeginCheck(Completion completion) {
  completion_ = std::move(completion);
  return StartCheckInternal();
}

// Moving the completion out empties it, so a second verdict from the same mechanism stops the
// process at the CHECK.
void LookupMechanism::DeliverVerdict(std::unique_ptr<MechanismVerdict> verdict) {
  CHECK(completion_) << "A mechanism answered twice";
  std::move(completion_).Run(std::move(verdict));
}

// Local lists.

LocalListMechanism::LocalListMechanism(const GURL& url,
                                       const std::vector<SBThreatType>& wanted_threat_types,
                                       scoped_refptr<SafeBrowsingDatabaseManager> local_database,
                                       ExperimentCacheSlot cache_slot, ListCheckType check_type)
    : LookupMechanism(url, wanted_threat_types, std::move(local_database), cache_slot),
      list_check_kind_(check_type) {}

// While a check is pending the database still has this object as its client and must be told
// before it goes. The flag is set only when local_database_ exists, so the pointer needs no test
// here.
LocalListMechanism::~LocalListMechanism() {
  if (list_check_pending_) {
    local_database_->CancelCheck(this);
  }
}

// A missing database counts as safe, as there is nothing to check against. True from
// CheckBrowseUrl is likewise final, and no verdict is built; after false, the result comes through
// OnCheckBrowseUrlResult.
MechanismStart LocalListMechanism::StartCheckInternal() {
  const bool safe =
      !local_database_ || local_database_->CheckBrowseUrl(url_, wanted_threat_types_, this,
                                                          cache_slot_, list_check_kind_);
  list_check_pending_ = !safe;
  return {safe, false};
}

bool LocalListMechanism::AwaitsListConfirmation() const {
  return list_check_pending_ && local_database_ &&
         local_database_->AwaitsFullHashConfirmation(this);
}

void LocalListMechanism::OnCheckBrowseUrlResult(const GURL& url, SBThreatType threat_type,
                                                const ThreatMetadata& metadata) {
  // Cleared before delivery, because the destructor would otherwise cancel a check that has
  // already ended.
  list_check_pending_ = false;
  auto verdict = std::make_unique<MechanismVerdict>();
  verdict->url = url;
  verdict->threat_type = threat_type;
  verdict->metadata = metadata;
  verdict->threat_source = ThreatSource::LOCAL_PVER4;
  DeliverVerdict(std::move(verdict));
}

// Full-URL real-time lookups.

FullUrlLookupMechanism::FullUrlLookupMechanism(
    const GURL& url, const std::vector<SBThreatType>& wanted_threat_types,
    int32_t request_destination, scoped_refptr<SafeBrowsingDatabaseManager> local_database,
    bool local_lists_allowed, bool allowlist_allowed, const std::string& metric_suffix,
    const GURL& last_committed_url, scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
    base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service,
    ExperimentCacheSlot cache_slot)
    : LookupMechanism(url, wanted_threat_types, std::move(local_database), cache_slot),
      request_destination_(request_destination),
      local_lists_allowed_(local_lists_allowed),
      allowlist_allowed_(allowlist_allowed),
      lookup_metric_suffix_(metric_suffix),
      last_committed_url_(last_committed_url),
      ui_task_runner_(std::move(ui_task_runner)),
      url_lookup_service_(std::move(url_lookup_service)) {}

FullUrlLookupMechanism::~FullUrlLookupMechanism() = default;

// False until the fallback exists, so a time limit that strikes during the real-time request
// itself yields no unconfirmed verdict.
bool FullUrlLookupMechanism::AwaitsListConfirmation() const {
  return fallback_ && fallback_->AwaitsListConfirmation();
}

// Consults the allowlist only when local lists and the allowlist are both permitted and a database
// exists. Otherwise a posted task feeds false to the same handler, and the lookup goes on as for
// an unlisted URL. The second returned value is true only in the first case.
MechanismStart FullUrlLookupMechanism::StartCheckInternal() {
  base::UmaHistogramExactLinear("SafeBrowsing.RT.RequestDestinations.Checked",
                                request_destination_, 28);
  if (local_lists_allowed_ && allowlist_allowed_ && local_database_) {
    local_database_->CheckUrlForHighConfidenceAllowlist(
        url_, "RT",
        base::BindOnce(&FullUrlLookupMechanism::OnCheckUrlForHighConfidenceAllowlist,
                       weak_factory_.GetWeakPtr()));
    return {false, true};
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&FullUrlLookupMechanism::OnCheckUrlForHighConfidenceAllowlist,
                                weak_factory_.GetWeakPtr(), false));
  return {false, false};
}

void FullUrlLookupMechanism::OnCheckUrlForHighConfidenceAllowlist(bool matched) {
  on_allowlist_ = matched;
  // Sample 1 is a match and 2 a miss; 3 is the exclusive upper bound. A URL for which the
  // allowlist was not consulted also lands in 2.
  const int sample = matched ? 1 : 2;
  base::UmaHistogramExactLinear("SafeBrowsing.RT.LocalMatch.Result", sample, 3);
  const bool is_mainframe = request_destination_ == kDestinationDocument;
  const std::string by_frame = is_mainframe ? "SafeBrowsing.RT.LocalMatch.Result.Mainframe"
                                            : "SafeBrowsing.RT.LocalMatch.Result.NonMainframe";
  base::UmaHistogramExactLinear(by_frame, sample, 3);
  // A suffix of ".Consumer" on a main-frame load adds a sample to
  // SafeBrowsing.RT.LocalMatch.Result.Mainframe.Consumer, beside the two unsuffixed histograms.
  if (!lookup_metric_suffix_.empty()) {
    base::UmaHistogramExactLinear(by_frame + lookup_metric_suffix_, sample, 3);
  }
  if (matched) {
    // A URL on the allowlist is never looked up in real time, only sampled.
    ui_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&FullUrlLookupMechanism::SendSampledLookupOnUIThread, url_,
                                  last_committed_url_, is_mainframe, url_lookup_service_,
                                  base::SequencedTaskRunner::GetCurrentDefault()));
    FallBackToLocalLists(/*real_time_request_failed=*/false);
    return;
  }
  // The weak pointer is a plain argument to a static function, so the task runs even if the
  // mechanism has gone. The current task runner is captured here because on the UI thread the same
  // call would name that thread's runner.
  ui_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&FullUrlLookupMechanism::StartLookupOnUIThread, weak_factory_.GetWeakPtr(),
                     url_, last_committed_url_, request_destination_ == kDestinationDocument,
                     url_lookup_service_, base::SequencedTaskRunner::GetCurrentDefault()));
}

// static
// static
void FullUrlLookupMechanism::SendSampledLookupOnUIThread(
    const GURL& url, const GURL& last_committed_url, bool is_mainframe,
    base::WeakPtr<RealTimeUrlLookupServiceInterface> service,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  // The weak service pointer is tested on the UI thread, where the service lives. A ping that may
  // not go out is dropped silently, as the verdict does not depend on it.
  if (!service || !service->CanSendRTSampleRequest() || service->IsInBackoffMode()) {
    return;
  }
  service->SendSampledRequest(url, last_committed_url, is_mainframe,
                              base::BindOnce([](std::unique_ptr<RTLookupRequest>, std::string) {}),
                              std::move(task_runner));
}

// Treats back-off like a missing service and sends the mechanism to the local lists with the
// failure flag set. That step is posted to `task_runner`, since the mechanism's weak pointer may
// be dereferenced only on its own sequence.
void FullUrlLookupMechanism::StartLookupOnUIThread(
    base::WeakPtr<FullUrlLookupMechanism> mechanism, const GURL& url,
    const GURL& last_committed_url, bool is_mainframe,
    base::WeakPtr<RealTimeUrlLookupServiceInterface> service,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  const bool available = service && !service->IsInBackoffMode();
  base::UmaHistogramBoolean("SafeBrowsing.RT.IsLookupServiceAvailable", available);
  if (!available) {
    task_runner->PostTask(FROM_HERE,
                          base::BindOnce(&FullUrlLookupMechanism::FallBackToLocalLists, mechanism,
                                         /*real_time_request_failed=*/true));
    return;
  }
  // Bound to the weak pointer, both callbacks become no-ops once the mechanism is destroyed, for
  // instance after the runner's time limit.
  service->StartLookup(url, last_committed_url, is_mainframe,
                       base::BindOnce(&FullUrlLookupMechanism::LogLookupRequest, mechanism),
                       base::BindOnce(&FullUrlLookupMechanism::OnLookupAnswer, mechanism),
                       std::move(task_runner));
}

// Records the request on the UI thread and keeps the returned token, so that OnLookupAnswer can
// file the response under it. The reply lambda gets the weak pointer as an ordinary argument and
// so must test it itself.
void FullUrlLookupMechanism::LogLookupRequest(std::unique_ptr<RTLookupRequest> request,
                                              std::string access_token) {
  if (!ui_task_runner_) return;
  // The diagnostics page's record lives on the UI thread; its token comes
  // back here.
  ui_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](std::unique_ptr<RTLookupRequest> request, const std::string& access_token) {
            return DiagnosticsRecorder::GetInstance()->AddUrlLookupPing(*request, access_token);
          },
          std::move(request), std::move(access_token)),
      base::BindOnce([](base::WeakPtr<FullUrlLookupMechanism> self,
                        int32_t token) { if (self) self->recorder_token_ = token; },
                     weak_factory_.GetWeakPtr()));
}

// Takes one of three routes: a failure or an absent response goes to the local lists as a failed
// request, a cached safe answer goes there without the failure flag, and threats and fresh safe
// answers are delivered directly.
void FullUrlLookupMechanism::OnLookupAnswer(bool is_rt_lookup_successful, bool is_cached_response,
                                            std::unique_ptr<RTLookupResponse> response) {
  if (!is_rt_lookup_successful || !response) {
    FallBackToLocalLists(/*real_time_request_failed=*/true);
    return;
  }
  // While the token is still -1 there is no recorded request to attach the response to. The
  // response is bound as a copy, because the verdict below needs the original.
  if (recorder_token_ != -1 && ui_task_runner_) {
    ui_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(
                       [](int32_t token, const RTLookupResponse& response) {
                         DiagnosticsRecorder::GetInstance()->AddUrlLookupResponse(token, response);
                       },
                       recorder_token_, *response));
  }
  const SBThreatType threat_type = ThreatTypeOfRealTimeResponse(*response);
  if (threat_type == SB_THREAT_TYPE_SAFE && is_cached_response) {
    // A cached safe verdict is always confirmed against the local lists.
    cached_safe_verdict_ = true;
    // If the lists then report phishing, the verdict carries that as threat_type and
    // SB_THREAT_TYPE_SAFE as cached_threat_type. Where local lists are not allowed, the cached
    // safe answer stands.
    FallBackToLocalLists(/*real_time_request_failed=*/false);
    return;
  }
  auto verdict = std::make_unique<MechanismVerdict>();
  verdict->url = url_;
  verdict->threat_type = threat_type;
  verdict->threat_source = ThreatSource::URL_REAL_TIME_CHECK;
  verdict->full_url_response = std::move(response);
  verdict->allowlist_matched = on_allowlist_;
  verdict->cached_threat_type = is_cached_response ? threat_type : SB_THREAT_TYPE_SAFE;
  DeliverVerdict(std::move(verdict));
}

// Serves an allowlist match, a cached safe answer and a failed request; only the last passes true.
// The nested mechanism is kept in fallback_ so that it outlives this call and
// AwaitsListConfirmation can ask it. Without permission for local lists the URL is reported safe
// with no threat source.
void FullUrlLookupMechanism::FallBackToLocalLists(bool real_time_request_failed) {
  if (local_lists_allowed_) {
    fallback_ = std::make_unique<LocalListMechanism>(url_, wanted_threat_types_, local_database_,
                                                     cache_slot_, ListCheckType::kHashDatabase);
    const MechanismStart start = fallback_->BeginCheck(
        base::BindOnce(&FullUrlLookupMechanism::OnFallbackDone, weak_factory_.GetWeakPtr(),
                       real_time_request_failed));
    // OnFallbackDone will finish the check in this case; going on would deliver a verdict twice
    // and trip the CHECK in DeliverVerdict.
    if (!start.safe_now) {
      return;
    }
  }
  CompleteWithFallbackVerdict(SB_THREAT_TYPE_SAFE, ThreatMetadata(), std::nullopt,
                              real_time_request_failed);
}

void FullUrlLookupMechanism::OnFallbackDone(bool real_time_request_failed,
                                            std::unique_ptr<MechanismVerdict> verdict) {
  CompleteWithFallbackVerdict(verdict->threat_type, verdict->metadata, verdict->threat_source,
                              real_time_request_failed);
}

void FullUrlLookupMechanism::CompleteWithFallbackVerdict(SBThreatType threat_type,
                                                         const ThreatMetadata& metadata,
                                                         std::optional<ThreatSource> threat_source,
                                                         bool real_time_request_failed) {
  if (cached_safe_verdict_) {
    base::UmaHistogramExactLinear("SafeBrowsing.RT.GetCache.FallbackThreatType", threat_type, 28);
  }
  auto verdict = std::make_unique<MechanismVerdict>();
  verdict->url = url_;
  verdict->threat_type = threat_type;
  verdict->metadata = metadata;
  verdict->threat_source = threat_source;
  verdict->allowlist_matched = on_allowlist_;
  if (cached_safe_verdict_) {
    verdict->cached_threat_type = SB_THREAT_TYPE_SAFE;
  }
  verdict->request_failed = real_time_request_failed;
  DeliverVerdict(std::move(verdict));
}

// Hash-prefix real-time lookup.

HashPrefixLookupMechanism::HashPrefixLookupMechanism(
    const GURL& url, const std::vector<SBThreatType>& wanted_threat_types,
    scoped_refptr<SafeBrowsingDatabaseManager> local_database,
    scoped_refptr<base::SequencedTaskRunner> ui_task_runner, ExperimentCacheSlot cache_slot,
    base::WeakPtr<HashRealTimeService> hash_lookup_service, bool for_experiment)
    : LookupMechanism(url, wanted_threat_types, std::move(local_database), cache_slot),
      ui_task_runner_(std::move(ui_task_runner)),
      hash_lookup_service_(std::move(hash_lookup_service)),
      for_experiment_(for_experiment) {}

HashPrefixLookupMechanism::~HashPrefixLookupMechanism() = default;

bool HashPrefixLookupMechanism::AwaitsListConfirmation() const {
  return fallback_ && fallback_->AwaitsListConfirmation();
}

MechanismStart HashPrefixLookupMechanism::StartCheckInternal() {
  // Unlike a full-URL lookup, the allowlist is always consulted first.
  local_database_->CheckUrlForHighConfidenceAllowlist(
      url_, "HPRT",
      base::BindOnce(&HashPrefixLookupMechanism::OnCheckUrlForHighConfidenceAllowlist,
                     weak_factory_.GetWeakPtr()));
  return {false, false};
}

// A match sends no sampled ping here, unlike in the full-URL mechanism. It is not stored either,
// as DeliverFallbackVerdict infers it from request_failed.
void HashPrefixLookupMechanism::OnCheckUrlForHighConfidenceAllowlist(bool matched) {
  base::UmaHistogramExactLinear("SafeBrowsing.HPRT.LocalMatch.Result", matched ? 1 : 2, 3);
  if (matched) {
    FallBackToLocalLists(/*request_failed=*/false);
    return;
  }
  ui_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&HashPrefixLookupMechanism::StartLookupOnUIThread,
                                weak_factory_.GetWeakPtr(), url_, for_experiment_,
                                hash_lookup_service_,
                                base::SequencedTaskRunner::GetCurrentDefault()));
}

// static
void HashPrefixLookupMechanism::StartLookupOnUIThread(
    base::WeakPtr<HashPrefixLookupMechanism> mechanism, const GURL& url, bool for_experiment,
    base::WeakPtr<HashRealTimeService> service,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  // Recorded before the test so that both outcomes are counted. Back-off is not asked about here;
  // only a vanished service leads straight to the local lists.
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.IsLookupServiceFound", static_cast<bool>(service));
  if (!service) {
    task_runner->PostTask(FROM_HERE,
                          base::BindOnce(&HashPrefixLookupMechanism::FallBackToLocalLists,
                                         mechanism, /*request_failed=*/true));
    return;
  }
  service->StartLookup(url, for_experiment,
                       base::BindOnce(&HashPrefixLookupMechanism::OnLookupAnswer, mechanism),
                       std::move(task_runner));
}

// A success is final: even a safe type gets no check against the local lists, unlike a cached safe
// answer in the full-URL mechanism.
void HashPrefixLookupMechanism::OnLookupAnswer(bool is_lookup_successful,
                                               std::optional<SBThreatType> threat_type,
                                               SBThreatType locally_cached_threat_type) {
  if (!is_lookup_successful) {
    FallBackToLocalLists(/*request_failed=*/true);
    return;
  }
  // The service must pair success with a threat type; a success without one stops the process here
  // rather than being read as safe.
  CHECK(threat_type) << "A successful hash-prefix lookup without a threat type";
  auto verdict = std::make_unique<MechanismVerdict>();
  verdict->url = url_;
  verdict->threat_type = *threat_type;
  verdict->threat_source = ThreatSource::NATIVE_PVER5_REAL_TIME;
  verdict->allowlist_matched = false;
  verdict->cached_threat_type = locally_cached_threat_type;
  DeliverVerdict(std::move(verdict));
}

// No permission flag is consulted, unlike in the full-URL mechanism. A safe answer at once has to
// be delivered by hand, because the nested completion does not run for it.
void HashPrefixLookupMechanism::FallBackToLocalLists(bool request_failed) {
  fallback_ = std::make_unique<LocalListMechanism>(url_, wanted_threat_types_, local_database_,
                                                   cache_slot_, ListCheckType::kHashDatabase);
  const MechanismStart start = fallback_->BeginCheck(base::BindOnce(
      &HashPrefixLookupMechanism::OnFallbackDone, weak_factory_.GetWeakPtr(), request_failed));
  if (start.safe_now) {
    DeliverFallbackVerdict(SB_THREAT_TYPE_SAFE, ThreatMetadata(), std::nullopt, request_failed);
  }
}

void HashPrefixLookupMechanism::OnFallbackDone(bool request_failed,
                                               std::unique_ptr<MechanismVerdict> verdict) {
  DeliverFallbackVerdict(verdict->threat_type, verdict->metadata, verdict->threat_source,
                         request_failed);
}

void HashPrefixLookupMechanism::DeliverFallbackVerdict(SBThreatType threat_type,
                                                       const ThreatMetadata& metadata,
                                                       std::optional<ThreatSource> threat_source,
                                                       bool request_failed) {
  auto verdict = std::make_unique<MechanismVerdict>();
  verdict->url = url_;
  verdict->threat_type = threat_type;
  verdict->metadata = metadata;
  verdict->threat_source = threat_source;
  // Only an allowlist match gets here with request_failed false, so a match gives true and a
  // failed lookup gives false. A new caller passing false for another reason would be reported as
  // a match.
  verdict->allowlist_matched = !request_failed;
  verdict->request_failed = request_failed;
  DeliverVerdict(std::move(verdict));
}

// Runner.

SafeBrowsingLookupMechanismRunner::SafeBrowsingLookupMechanismRunner(
    std::unique_ptr<LookupMechanism> mechanism, Completion completion)
    : mechanism_(std::move(mechanism)), completion_(std::move(completion)) {}

// Dropping the runner during a check destroys the mechanism it holds, which cancels a pending
// local check, and the completion is never run.
SafeBrowsingLookupMechanismRunner::~SafeBrowsingLookupMechanismRunner() = default;

// The clock starts before the mechanism so that the limit covers its start too. The end time first
// equals the start time, so the elapsed time reads zero until the check ends. After a safe answer
// at once the completion is not run; the caller acts on the returned value.
MechanismStart SafeBrowsingLookupMechanismRunner::Run() {
  start_time_ = base::TimeTicks::Now();
  end_time_ = start_time_;
  timer_.Start(FROM_HERE, kTimeLimit,
               base::BindOnce(&SafeBrowsingLookupMechanismRunner::OnTimeLimit,
                              weak_factory_.GetWeakPtr()));
  const MechanismStart start = mechanism_->BeginCheck(base::BindOnce(
      &SafeBrowsingLookupMechanismRunner::OnMechanismDone, weak_factory_.GetWeakPtr()));
  if (start.safe_now) {
    end_time_ = base::TimeTicks::Now();
    timer_.Stop();
    // Voids the callbacks given to the mechanism and the timer. The mechanism can then be
    // destroyed directly, as BeginCheck has returned.
    weak_factory_.InvalidateWeakPtrs();
    mechanism_.reset();
  }
  return start;
}

void SafeBrowsingLookupMechanismRunner::OnMechanismDone(
    std::unique_ptr<MechanismVerdict> verdict) {
  end_time_ = base::TimeTicks::Now();
  timer_.Stop();
  weak_factory_.InvalidateWeakPtrs();
  // The mechanism may still be on the stack: it goes from a task.
  base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(mechanism_));
  // Kept last: no member is touched afterwards, so the completion may destroy the runner.
  std::move(completion_).Run(/*timed_out=*/false, std::move(verdict));
}

// Ends a check that overran. A null verdict means that time ran out with no local match awaiting
// confirmation, so the completion must accept null when timed_out is true.
void SafeBrowsingLookupMechanismRunner::OnTimeLimit() {
  end_time_ = base::TimeTicks::Now();
  weak_factory_.InvalidateWeakPtrs();
  std::unique_ptr<MechanismVerdict> unconfirmed;
  // Asked before the reset, because destroying the mechanism cancels the local check and loses the
  // answer.
  if (mechanism_->AwaitsListConfirmation()) {
    // A listed prefix matched and its full hash was not answered in time
    // (a slow server, or one in back-off): not a safe answer.
    unconfirmed = std::make_unique<MechanismVerdict>();
    unconfirmed->url = mechanism_->url();
    // The threat type is not set here, so this flag is what marks the verdict as not safe.
    unconfirmed->metadata.unconfirmed_local_match = true;
    unconfirmed->threat_source = ThreatSource::LOCAL_PVER4;
  }
  // The timer made this call, not the mechanism, so it can be destroyed directly, unlike in
  // OnMechanismDone.
  mechanism_.reset();
  std::move(completion_).Run(/*timed_out=*/true, std::move(unconfirmed));
}

}  // namespace talvex_safe_browsing
