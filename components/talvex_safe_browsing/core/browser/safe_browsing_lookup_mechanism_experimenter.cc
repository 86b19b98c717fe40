/*
 * Runs three lookup mechanisms on the same URL and compares their verdicts and timings, while the
 * checker hears only the full-URL one. Each URL of a redirect chain becomes a run: its full-URL
 * check starts at once, while the local-list and hash-prefix checks queue up, one at a time per
 * arm. Results, eligibility answers and the response time arrive in no fixed order, so each
 * arrival retries one logging step that waits until everything is there. That step records
 * histograms, may send a report when a single run's verdicts disagree, and then drops the runs.
 * Apart from the report's hop to the UI thread, state stays on one sequence.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism_experimenter.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"

namespace talvex_safe_browsing {

BASE_FEATURE(kTalvexSafeBrowsingLookupMechanismExperiment,
             "TalvexSafeBrowsingLookupMechanismExperiment", base::FEATURE_DISABLED_BY_DEFAULT);
// Gates only the disagreement report of a single run; the histograms are recorded whatever this
// parameter says.
const base::FeatureParam<bool> kTalvexUrlLevelValidationForHprtExperimentEnabled{
    &kTalvexSafeBrowsingLookupMechanismExperiment,
    "TalvexUrlLevelValidationForHprtExperimentEnabled", true};

namespace {

using Details = ClientSafeBrowsingReportRequest::HashRealTimeExperimentDetails;
using Results = SafeBrowsingLookupMechanismExperimenter::MechanismResults;

// Histogram names are glued together from this prefix, an optional "Redirects." and the names
// below, for example "SafeBrowsing.HPRTExperiment.Redirects.URT.TimeTaken". Changing one of these
// strings therefore renames many histograms at once.
constexpr char kPrefix[] = "SafeBrowsing.HPRTExperiment.";
constexpr char kFullUrlName[] = "URT";
constexpr char kLocalListName[] = "HPD";
constexpr char kHashPrefixName[] = "HPRT";

// Decides the had_warning flag. The five types listed are the same ones that
// ToExperimentThreatType maps to something other than SAFE_OR_OTHER, so a new warning type has to
// be added in both switches to keep them in step.
bool IsWarningThreatType(SBThreatType type) {
  switch (type) {
    case SB_THREAT_TYPE_URL_PHISHING:
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_UNWANTED:
    case SB_THREAT_TYPE_BILLING:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return true;
    default:
      return false;
  }
}

// Samples under 1 ms or from 10 s upwards land in the underflow and overflow buckets. One run
// stays within range because a mechanism is cut off after 5 s, but a redirect total can exceed it:
// three time-outs add up to about 15 s.
void RecordTimes(const std::string& name, base::TimeDelta sample) {
  base::UmaHistogramCustomTimes(name, sample, base::Milliseconds(1), base::Seconds(10), 50);
}

// Which mechanisms a flag holds for: 0 none, 1..3 one of them, 4..6 two,
// 7 all three.
int AgreementSample(bool full_url, bool local_list, bool hash_prefix) {
  // The larger sets are tested first because the smaller tests also hold for them. With the single
  // tests on top, local_list and hash_prefix together would yield 3 instead of 6.
  if (full_url && local_list && hash_prefix) return 7;
  if (local_list && hash_prefix) return 6;
  if (full_url && hash_prefix) return 5;
  if (full_url && local_list) return 4;
  if (hash_prefix) return 3;
  if (local_list) return 2;
  if (full_url) return 1;
  return 0;
}

// Both dereferences rely on ValidateSingleRun having checked that threat_type is present.
Details::RealTimeDetails* FillRealTimeDetails(const Results& results,
                                              Details::RealTimeDetails* details) {
  details->set_threat_type(*ToExperimentThreatType(results.threat_type));
  CHECK(results.allowlist_matched) << "A real-time result without its allowlist flag";
  details->set_matched_global_cache(*results.allowlist_matched);
  // The cached type is optional in the report too: the field stays unset when the mechanism
  // supplied none.
  if (results.cached_threat_type) {
    details->set_locally_cached_results_threat_type(
        *ToExperimentThreatType(results.cached_threat_type));
  }
  return details;
}

// The weak pointer is tested and used here, on the UI thread, and not where the task is posted.
// The report is owned by the task, so it is freed if the manager is gone.
void SendReportOnUIThread(base::WeakPtr<PingManager> ping_manager,
                          std::unique_ptr<ClientSafeBrowsingReportRequest> report) {
  if (!ping_manager) {
    return;  // Gone with its profile: the report is dropped.
  }
  ping_manager->ReportThreatDetails(std::move(report), /*attach_default_data=*/false);
}

}  // namespace

// Returns nullopt only for an empty input, so callers may dereference the result once they know
// that a type is present. Several types share a value: malware from one mechanism and SCAM_WEB3
// from another both become MALWARE and so count as agreement.
std::optional<ExperimentThreatType> ToExperimentThreatType(std::optional<SBThreatType> type) {
  if (!type) return std::nullopt;
  switch (*type) {
    case SB_THREAT_TYPE_URL_PHISHING:
      return Details::PHISHING;
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return Details::MALWARE;
    case SB_THREAT_TYPE_URL_UNWANTED:
      return Details::UNWANTED;
    case SB_THREAT_TYPE_BILLING:
      return Details::BILLING;
    default:
      return Details::SAFE_OR_OTHER;
  }
}

// Everything known about one checked URL. Runs are held through unique_ptr, so a reference to one
// stays valid when runs_ grows, though not after DropRuns.
struct SafeBrowsingLookupMechanismExperimenter::Run {
  GURL url;
  std::unique_ptr<SafeBrowsingLookupMechanismRunner> local_list_runner;
  MechanismResults local_list_results;
  std::unique_ptr<SafeBrowsingLookupMechanismRunner> hash_prefix_runner;
  MechanismResults hash_prefix_results;
  std::unique_ptr<SafeBrowsingLookupMechanismRunner> full_url_runner;
  MechanismResults full_url_results;
  // Holds the checker's callback until the full-URL verdict is delivered; it is emptied without
  // running if that check was safe at once.
  SafeBrowsingLookupMechanismRunner::Completion completion;
  // Means something only once eligibility_received is set; until then false merely stands for "not
  // answered yet".
  bool eligible = false;
  bool eligibility_received = false;
  // An unfinished mechanism keeps the experiment alive after its owners
  // let go; released as each one's result is recorded.
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> local_list_keep_alive;
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> hash_prefix_keep_alive;
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> full_url_keep_alive;

  bool AllResultsPresent() const {
    return local_list_results.present && hash_prefix_results.present &&
           full_url_results.present;
  }
};

SafeBrowsingLookupMechanismExperimenter::SafeBrowsingLookupMechanismExperimenter(
    bool is_prefetch, base::WeakPtr<PingManager> ping_manager,
    scoped_refptr<base::SequencedTaskRunner> ui_task_runner)
    : prefetch_request_(is_prefetch),
      ping_manager_(std::move(ping_manager)),
      ui_runner_(std::move(ui_task_runner)) {
  // The object may be built on a different sequence from the one that uses it; the checker binds
  // at the first checked call after this.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

SafeBrowsingLookupMechanismExperimenter::~SafeBrowsingLookupMechanismExperimenter() = default;

// Adds a run for the URL and starts its full-URL check. The returned start tells the caller
// whether to expect the completion: with safe_now set, it will not run. Nothing can be logged from
// inside this call, because the new run has no eligibility answer yet.
MechanismStart SafeBrowsingLookupMechanismExperimenter::StartExperimentRun(
    size_t url_index, SafeBrowsingLookupMechanismRunner::Completion completion, const GURL& url,
    const std::vector<SBThreatType>& threat_types, int32_t request_destination,
    scoped_refptr<SafeBrowsingDatabaseManager> database_manager, bool allowlist_allowed,
    const std::string& metric_suffix, const GURL& last_committed_url,
    base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service,
    base::WeakPtr<HashRealTimeService> hash_real_time_service) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Each mechanism has its own full-hash cache slot, so none of them
  // answers from what another learnt.
  auto full_url = std::make_unique<FullUrlLookupMechanism>(
      url, threat_types, request_destination, database_manager, /*local_lists_allowed=*/true,
      allowlist_allowed, metric_suffix, last_committed_url, ui_runner_,
      std::move(url_lookup_service),
      ExperimentCacheSlot::kFullUrlArmSlot);
  auto local_list = std::make_unique<LocalListMechanism>(url, threat_types, database_manager,
                                                         ExperimentCacheSlot::kLocalListArmSlot,
                                                         ListCheckType::kHashDatabase);
  auto hash_prefix = std::make_unique<HashPrefixLookupMechanism>(
      url, threat_types, database_manager, ui_runner_, ExperimentCacheSlot::kHashPrefixArmSlot,
      std::move(hash_real_time_service), /*for_experiment=*/true);

  // The caller's url_index and the position in runs_ are separate numbers. After DropRuns
  // positions begin at 0 again, so url_index 2 may well belong to run 0.
  const size_t run_index = runs_.size();
  url_index_to_run_[url_index] = run_index;
  auto run = std::make_unique<Run>();
  run->url = url;
  run->completion = std::move(completion);
  // The completions hold weak pointers, so DropRuns can cut off all of them at once by
  // invalidating the factory.
  run->full_url_runner = std::make_unique<SafeBrowsingLookupMechanismRunner>(
      std::move(full_url), base::BindOnce(&SafeBrowsingLookupMechanismExperimenter::OnFullUrlDone,
                                          weak_factory_.GetWeakPtr()));
  run->local_list_runner = std::make_unique<SafeBrowsingLookupMechanismRunner>(
      std::move(local_list),
      base::BindOnce(&SafeBrowsingLookupMechanismExperimenter::OnBackgroundDone,
                     weak_factory_.GetWeakPtr(), Arm::kLocalList));
  run->hash_prefix_runner = std::make_unique<SafeBrowsingLookupMechanismRunner>(
      std::move(hash_prefix),
      base::BindOnce(&SafeBrowsingLookupMechanismExperimenter::OnBackgroundDone,
                     weak_factory_.GetWeakPtr(), Arm::kHashPrefix));
  // These references form a cycle from this object through runs_ back to itself. It is broken as
  // each result is recorded, or by DropRuns at the latest; a path that records a result without
  // releasing its reference would keep the object alive longer than needed.
  run->full_url_keep_alive = this;
  run->local_list_keep_alive = this;
  run->hash_prefix_keep_alive = this;
  runs_.push_back(std::move(run));

  // The run has to be in runs_ by now, since the completion handler finds it through runs_.back().
  const MechanismStart start = runs_.back()->full_url_runner->Run();
  if (start.safe_now) {
    // The checker answers this URL itself; there is no later verdict.
    Record(runs_.back()->full_url_results, false, nullptr,
           runs_.back()->full_url_runner->time_taken());
    runs_.back()->completion.Reset();
    runs_.back()->full_url_keep_alive = nullptr;
  }
  // Set once, by the first run. Later redirects leave it alone, because delays are measured from
  // the start of the first check.
  if (!first_check_start_time_) {
    first_check_start_time_ = base::TimeTicks::Now();
  }
  // Equality means the arm has finished all earlier runs and is idle. If run 0 is still pending,
  // the index is 0 while this run is 1, so nothing starts here; OnBackgroundDone moves the index
  // to 1 and starts this check then.
  if (next_local_list_run_ == run_index) {
    RunBackgroundChain(Arm::kLocalList);
  }
  if (next_hash_prefix_run_ == run_index) {
    RunBackgroundChain(Arm::kHashPrefix);
  }
  return start;
}

// Starts the arm's checks from its current index until one has to wait for an answer or no runs
// are left. The index points at the check in progress, which is how OnBackgroundDone knows whose
// result it received.
void SafeBrowsingLookupMechanismExperimenter::RunBackgroundChain(Arm arm) {
  size_t& next = arm == Arm::kLocalList ? next_local_list_run_ : next_hash_prefix_run_;
  while (next < runs_.size()) {
    Run& run = *runs_[next];
    SafeBrowsingLookupMechanismRunner& runner =
        arm == Arm::kLocalList ? *run.local_list_runner : *run.hash_prefix_runner;
    if (!runner.Run().safe_now) {
      return;  // Its completion moves the chain on.
    }
    // Safe at once: recorded now, and the chain goes on.
    if (arm == Arm::kLocalList) {
      Record(run.local_list_results, false, nullptr, runner.time_taken());
    } else {
      Record(run.hash_prefix_results, false, nullptr, runner.time_taken());
    }
    // Taken out of the run before logging, which may destroy the run, and held until this pass of
    // the loop ends.
    scoped_refptr<SafeBrowsingLookupMechanismExperimenter> keep_alive =
        std::move(arm == Arm::kLocalList ? run.local_list_keep_alive : run.hash_prefix_keep_alive);
    // DropRuns invalidates weak pointers, so this one turns null when the runs are gone even
    // though the object still exists. Without the test, ++next would raise the freshly reset index
    // to 1 with no runs behind it, and the next run at position 0 would never be started by this
    // arm.
    base::WeakPtr<SafeBrowsingLookupMechanismExperimenter> alive = weak_factory_.GetWeakPtr();
    MaybeLogUrlLevelResults();
    if (!alive) {
      return;  // The logging dropped the runs.
    }
    ++next;
  }
}

// static
void SafeBrowsingLookupMechanismExperimenter::Record(MechanismResults& results, bool timed_out,
                                                     const MechanismVerdict* verdict,
                                                     base::TimeDelta time_taken) {
  results.time_taken = time_taken;
  results.timed_out = timed_out;
  // Tested before the verdict, because a time-out can come with an unconfirmed safe verdict. That
  // verdict must not count as an answer, so the fields are cleared and only the time and the flag
  // remain.
  if (timed_out) {
    results.threat_type.reset();
    results.allowlist_matched.reset();
    results.cached_threat_type.reset();
    results.request_failed.reset();
  } else if (verdict) {
    results.threat_type = verdict->threat_type;
    results.allowlist_matched = verdict->allowlist_matched;
    results.cached_threat_type = verdict->cached_threat_type;
    results.request_failed = verdict->request_failed;
  } else {
    // Safe at once: the lists had nothing, no request was made.
    results.threat_type = SB_THREAT_TYPE_SAFE;
    results.allowlist_matched.reset();
    results.cached_threat_type.reset();
    results.request_failed = false;
  }
  // A warning needs a finished check with a warning type; a time-out counts as no warning.
  results.had_warning =
      !timed_out && results.threat_type && IsWarningThreatType(*results.threat_type);
  results.present = true;
}

// Records the full-URL result and passes the verdict on to the checker. It takes the newest run,
// so the checker must not start another URL while a full-URL check is still open; the CHECK on the
// completion catches a second answer for the same run.
void SafeBrowsingLookupMechanismExperimenter::OnFullUrlDone(
    bool timed_out, std::unique_ptr<MechanismVerdict> verdict) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> self(this);
  CHECK(!runs_.empty());
  Run& run = *runs_.back();
  CHECK(run.completion) << "A full-URL verdict without the checker's completion";
  // Recorded before the checker hears it: the checker may end (and drop
  // the runs if this result were still missing) while it answers.
  Record(run.full_url_results, timed_out, verdict.get(), run.full_url_runner->time_taken());
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> keep_alive =
      std::move(run.full_url_keep_alive);
  // The checker's callback may drop the runs, which nulls this pointer; logging is then skipped.
  base::WeakPtr<SafeBrowsingLookupMechanismExperimenter> alive = weak_factory_.GetWeakPtr();
  std::move(run.completion).Run(timed_out, std::move(verdict));
  if (alive) {
    MaybeLogUrlLevelResults();
  }
}

// Records the answer of the arm's current check, tries to log, and then moves the arm on to its
// next run. The index must advance only after recording, as it selects the run the answer belongs
// to.
void SafeBrowsingLookupMechanismExperimenter::OnBackgroundDone(
    Arm arm, bool timed_out, std::unique_ptr<MechanismVerdict> verdict) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> self(this);
  size_t& next = arm == Arm::kLocalList ? next_local_list_run_ : next_hash_prefix_run_;
  CHECK_LT(next, runs_.size());
  Run& run = *runs_[next];
  SafeBrowsingLookupMechanismRunner& runner =
      arm == Arm::kLocalList ? *run.local_list_runner : *run.hash_prefix_runner;
  Record(arm == Arm::kLocalList ? run.local_list_results : run.hash_prefix_results, timed_out,
         verdict.get(), runner.time_taken());
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> keep_alive =
      std::move(arm == Arm::kLocalList ? run.local_list_keep_alive : run.hash_prefix_keep_alive);
  base::WeakPtr<SafeBrowsingLookupMechanismExperimenter> alive = weak_factory_.GetWeakPtr();
  MaybeLogUrlLevelResults();
  if (!alive) {
    return;
  }
  ++next;
  RunBackgroundChain(arm);
}

// Becomes false again for every index once the runs are dropped, whether they were logged or not.
bool SafeBrowsingLookupMechanismExperimenter::HasRunFor(size_t url_index) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return url_index_to_run_.contains(url_index);
}

// False when there are no runs, so it is true only while a full-URL check is outstanding.
bool SafeBrowsingLookupMechanismExperimenter::LatestRunLacksFullUrlResult() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !runs_.empty() && !runs_.back()->full_url_results.present;
}

// An index without a run is ignored, which covers answers that arrive after the runs were dropped.
void SafeBrowsingLookupMechanismExperimenter::OnEligibilityAnswer(size_t url_index,
                                                                  bool eligible) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = url_index_to_run_.find(url_index);
  if (it == url_index_to_run_.end() || it->second >= runs_.size()) {
    return;
  }
  Run& run = *runs_[it->second];
  if (run.eligibility_received) {
    return;  // Only the first answer counts.
  }
  // A prefetch is never eligible, but its answer is still counted below; otherwise logging would
  // wait for it forever.
  run.eligible = eligible && !prefetch_request_;
  run.eligibility_received = true;
  ++eligibility_answers_;
  // Logging can drop the runs and with them the last other references; this one keeps the object
  // valid until the method returns.
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> self(this);
  MaybeLogUrlLevelResults();
}

void SafeBrowsingLookupMechanismExperimenter::SetResponseTime(base::TimeTicks time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  response_reached_time_ = time;
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> self(this);
  MaybeLogUrlLevelResults();
}

// Lets logging proceed without a response time. If that time is already known, this condition was
// met earlier and there is nothing to retry.
void SafeBrowsingLookupMechanismExperimenter::MarkCheckerGone() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  checker_gone_ = true;
  if (!response_reached_time_) {
    scoped_refptr<SafeBrowsingLookupMechanismExperimenter> self(this);
    MaybeLogUrlLevelResults();
  }
}

// Ends all runs, finished or not, and resets the indexes and the count so that a new run starts at
// position 0. Answers still on their way are lost.
void SafeBrowsingLookupMechanismExperimenter::DropRuns() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The runs hold references to this object; it must outlive their end.
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> self(this);
  weak_factory_.InvalidateWeakPtrs();
  // The runs are moved out first, so the members are already consistent and empty while the
  // runners and mechanisms are being destroyed.
  std::vector<std::unique_ptr<Run>> runs = std::move(runs_);
  runs_.clear();
  url_index_to_run_.clear();
  next_local_list_run_ = 0;
  next_hash_prefix_run_ = 0;
  eligibility_answers_ = 0;
  runs.clear();
}

// Called after every event that could complete the data; it returns unless all of it is there.
// Looking at the last run is enough for the two background arms, since each works through the runs
// in order. The eligibility count goes up at most once per run, so reaching runs_.size() means
// every run has its answer.
void SafeBrowsingLookupMechanismExperimenter::MaybeLogUrlLevelResults() {
  if (runs_.empty() || !runs_.back()->AllResultsPresent() ||
      eligibility_answers_ < runs_.size() || (!response_reached_time_ && !checker_gone_)) {
    return;
  }
  bool all_eligible = true;
  bool any_eligible = false;
  for (const auto& run : runs_) {
    CHECK(run->eligibility_received) << "An experiment run without its eligibility";
    all_eligible = all_eligible && run->eligible;
    any_eligible = any_eligible || run->eligible;
  }
  const bool single = runs_.size() == 1;
  // With one eligible and one ineligible run this records false. When no run is eligible nothing
  // is recorded at all, here or below.
  if (!single && any_eligible) {
    base::UmaHistogramBoolean(std::string(kPrefix) + "Redirects.AllChecksEligible",
                              all_eligible);
  }
  if ((single && !runs_[0]->eligible) || (!single && !any_eligible)) {
    DropRuns();
    return;
  }
  if (single) {
    const Run& run = *runs_[0];
    LogResults("", run.full_url_results, run.local_list_results, run.hash_prefix_results);
    if (kTalvexUrlLevelValidationForHprtExperimentEnabled.Get()) {
      ValidateSingleRun(run);
    }
  } else {
    // Redirects are logged as if they were one check per mechanism: times are summed and a single
    // time-out marks the total. Runs of 120 ms and 80 ms give 200 ms.
    MechanismResults full_url, local_list, hash_prefix;
    auto add = [](MechanismResults& total, const MechanismResults& one, bool eligible) {
      CHECK(one.present) << "An experiment run without all its results";
      total.time_taken += one.time_taken;
      total.timed_out = total.timed_out || one.timed_out;
      if (one.had_warning) {
        total.had_warning = eligible;
      }
    };
    for (const auto& run : runs_) {
      add(full_url, run->full_url_results, run->eligible);
      add(local_list, run->local_list_results, run->eligible);
      add(hash_prefix, run->hash_prefix_results, run->eligible);
    }
    LogResults("Redirects.", full_url, local_list, hash_prefix);
  }
  DropRuns();
}

// Serves both a single run and the redirect totals; the prefix keeps their histograms apart. It
// needs a first start time, and copes with a missing response time by leaving out the comparisons
// that depend on it.
void SafeBrowsingLookupMechanismExperimenter::LogResults(const std::string& prefix,
                                                         const MechanismResults& full_url,
                                                         const MechanismResults& local_list,
                                                         const MechanismResults& hash_prefix) {
  const std::string base_name = kPrefix + prefix;
  // Dereferences the response time unchecked, so callers test for it first. The end is computed as
  // first start plus time taken, not the actual clock time: for a background check that waited in
  // its queue, the waiting is left out.
  auto finished_after_response = [&](const MechanismResults& results) {
    CHECK(first_check_start_time_);
    return *first_check_start_time_ + results.time_taken > *response_reached_time_;
  };
  base::UmaHistogramExactLinear(
      base_name + "WarningsResult",
      AgreementSample(full_url.had_warning, local_list.had_warning, hash_prefix.had_warning), 8);
  base::UmaHistogramExactLinear(
      base_name + "TimedOutResult",
      AgreementSample(full_url.timed_out, local_list.timed_out, hash_prefix.timed_out), 8);
  if (response_reached_time_) {
    base::UmaHistogramExactLinear(
        base_name + "DelayedResponseResult",
        AgreementSample(finished_after_response(full_url), finished_after_response(local_list),
                        finished_after_response(hash_prefix)),
        8);
  }

  struct Named {
    const char* name;
    const MechanismResults* results;
  };
  const Named mechanisms[] = {
      {kFullUrlName, &full_url}, {kLocalListName, &local_list}, {kHashPrefixName, &hash_prefix}};
  const std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& [first, second] : pairs) {
    const Named& a = mechanisms[first];
    const Named& b = mechanisms[second];
    // On a tie the second of the pair counts as faster: two times of 40 ms record 0 under
    // "HPDFasterThanURTAmount". With 30 ms for URT and 45 ms for HPD, 15 ms goes to
    // "URTFasterThanHPDAmount".
    const bool a_faster = a.results->time_taken < b.results->time_taken;
    const Named& faster = a_faster ? a : b;
    const Named& slower = a_faster ? b : a;
    RecordTimes(base_name + faster.name + "FasterThan" + slower.name + "Amount",
                slower.results->time_taken - faster.results->time_taken);
  }
  for (const Named& mechanism : mechanisms) {
    const std::string name = base_name + mechanism.name;
    RecordTimes(name + ".TimeTaken", mechanism.results->time_taken);
    base::UmaHistogramBoolean(name + ".TimedOut", mechanism.results->timed_out);
    // 0 means no response time is known, 1 finished by the response, 2 finished after it. With 300
    // ms taken and the response 250 ms after the first start, this is 2 and DelayedResponseTime
    // gets 50 ms; with the response at 400 ms it is 1 and gets zero.
    int delayed = 0;
    if (response_reached_time_) {
      delayed = finished_after_response(*mechanism.results) ? 2 : 1;
    }
    base::UmaHistogramExactLinear(name + ".DelayedResponse", delayed, 3);
    if (response_reached_time_) {
      const base::TimeDelta after =
          *first_check_start_time_ + mechanism.results->time_taken - *response_reached_time_;
      RecordTimes(name + ".DelayedResponseTime", after.is_positive() ? after : base::TimeDelta());
    }
  }
}

// Reports a single run whose mechanisms disagree. Time-outs and failed real-time requests are left
// out: the former have no verdict, and in the latter the local lists answered instead, so the
// comparison would say nothing about the real-time lookup.
void SafeBrowsingLookupMechanismExperimenter::ValidateSingleRun(const Run& run) {
  if (!run.eligible || !run.AllResultsPresent()) {
    return;
  }
  const Results& full_url = run.full_url_results;
  const Results& local_list = run.local_list_results;
  const Results& hash_prefix = run.hash_prefix_results;
  if (full_url.timed_out || local_list.timed_out || hash_prefix.timed_out) {
    return;
  }
  // This asks whether the optionals hold a value, not whether a request failed; the values are
  // read in the next test.
  CHECK(full_url.request_failed && hash_prefix.request_failed)
      << "A real-time result without its request outcome";
  if (*full_url.request_failed || *hash_prefix.request_failed) {
    return;
  }
  CHECK(full_url.threat_type && local_list.threat_type && hash_prefix.threat_type)
      << "An experiment result without a threat type";
  const ExperimentThreatType full_url_type = *ToExperimentThreatType(full_url.threat_type);
  const ExperimentThreatType local_list_type = *ToExperimentThreatType(local_list.threat_type);
  const ExperimentThreatType hash_prefix_type = *ToExperimentThreatType(hash_prefix.threat_type);
  // Compared after mapping, so two different types that share a report value do not trigger a
  // report.
  if (full_url_type == local_list_type && local_list_type == hash_prefix_type) {
    return;
  }
  auto report = std::make_unique<ClientSafeBrowsingReportRequest>();
  report->set_type(ClientSafeBrowsingReportRequest::HASH_PREFIX_REAL_TIME_EXPERIMENT);
  report->set_url(run.url.spec());
  Details* details = report->mutable_hash_real_time_experiment_details();
  details->set_hash_database_threat_type(local_list_type);
  FillRealTimeDetails(full_url, details->mutable_url_realtime_details());
  FillRealTimeDetails(hash_prefix, details->mutable_hash_realtime_details());
  // The weak pointer is only copied into the task here. The report carries all it needs, so the
  // runs can be dropped straight afterwards.
  ui_runner_->PostTask(FROM_HERE,
                       base::BindOnce(&SendReportOnUIThread, ping_manager_, std::move(report)));
}

}  // namespace talvex_safe_browsing
