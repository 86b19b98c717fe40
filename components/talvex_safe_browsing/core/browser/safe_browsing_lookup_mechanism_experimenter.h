// Compares the three lookup mechanisms on real traffic. For each URL of a
// main-frame request the URL checker hands over, the full-URL real-time
// check runs as usual (its verdict goes back to the checker) and, beside
// it, the local lists and the hash-prefix real-time lookup check the same
// URL, one URL at a time each, in URL order. When every mechanism of the
// last URL, every eligibility answer and the page's response (or the end of
// the checker's owner) are known, the comparison is recorded as metrics;
// where a single URL's verdicts disagree, a threat report goes to the ping
// manager. Nothing here changes what the user sees.
//
// Lives on the safe-browsing thread; shared by its owner, the URL checker
// and its own unfinished mechanisms; reaches the UI thread only by posting.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_LOOKUP_MECHANISM_EXPERIMENTER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_LOOKUP_MECHANISM_EXPERIMENTER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/metrics/field_trial_params.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

class PingManager;

BASE_DECLARE_FEATURE(kTalvexSafeBrowsingLookupMechanismExperiment);
extern const base::FeatureParam<bool> kTalvexUrlLevelValidationForHprtExperimentEnabled;

using ExperimentThreatType =
    ClientSafeBrowsingReportRequest::HashRealTimeExperimentDetails::ExperimentThreatType;

// The grouping the experiment's report uses for a threat type.
std::optional<ExperimentThreatType> ToExperimentThreatType(std::optional<SBThreatType> type);

class SafeBrowsingLookupMechanismExperimenter
    : public base::RefCounted<SafeBrowsingLookupMechanismExperimenter> {
 public:
  // How one mechanism did for one URL (or, aggregated, for a chain).
  struct MechanismResults {
    std::optional<bool> allowlist_matched;
    base::TimeDelta time_taken;
    bool had_warning = false;
    bool timed_out = false;
    std::optional<SBThreatType> threat_type;
    std::optional<SBThreatType> cached_threat_type;
    std::optional<bool> request_failed;
    bool present = false;
  };

  SafeBrowsingLookupMechanismExperimenter(bool is_prefetch, base::WeakPtr<PingManager> ping_manager,
                                          scoped_refptr<base::SequencedTaskRunner> ui_task_runner);
  SafeBrowsingLookupMechanismExperimenter(const SafeBrowsingLookupMechanismExperimenter&) = delete;
  SafeBrowsingLookupMechanismExperimenter& operator=(
      const SafeBrowsingLookupMechanismExperimenter&) = delete;

  // Runs the three mechanisms for the URL at `url_index` of the checker's
  // chain; `completion` hears the full-URL verdict, whose start is returned.
  MechanismStart StartExperimentRun(
      size_t url_index, SafeBrowsingLookupMechanismRunner::Completion completion, const GURL& url,
      const std::vector<SBThreatType>& threat_types, int32_t request_destination,
      scoped_refptr<SafeBrowsingDatabaseManager> database_manager, bool allowlist_allowed,
      const std::string& metric_suffix, const GURL& last_committed_url,
      base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service,
      base::WeakPtr<HashRealTimeService> hash_real_time_service);

  bool HasRunFor(size_t url_index) const;
  // Whether a warning for the URL would really have been shown; only the
  // first answer for a URL counts.
  void OnEligibilityAnswer(size_t url_index, bool eligible);
  void SetResponseTime(base::TimeTicks time);
  void MarkCheckerGone();
  // Drops every run with its mechanisms and unanswered completion.
  void DropRuns();
  // Whether the latest run still waits for its full-URL verdict.
  bool LatestRunLacksFullUrlResult() const;

 private:
  friend class base::RefCounted<SafeBrowsingLookupMechanismExperimenter>;
  struct Run;
  enum class Arm { kLocalList, kHashPrefix, kFullUrl };

  ~SafeBrowsingLookupMechanismExperimenter();

  void OnFullUrlDone(bool timed_out, std::unique_ptr<MechanismVerdict> verdict);
  void OnBackgroundDone(Arm arm, bool timed_out, std::unique_ptr<MechanismVerdict> verdict);
  // Starts the background check of `arm` for the run at its chain's index;
  // returns whether it answered at once (then recorded as safe).
  void RunBackgroundChain(Arm arm);
  static void Record(MechanismResults& results, bool timed_out, const MechanismVerdict* verdict,
                     base::TimeDelta time_taken);
  void MaybeLogUrlLevelResults();
  void LogResults(const std::string& prefix, const MechanismResults& full_url,
                  const MechanismResults& local_list, const MechanismResults& hash_prefix);
  void ValidateSingleRun(const Run& run);

  std::vector<std::unique_ptr<Run>> runs_;
  size_t next_local_list_run_ = 0;
  size_t next_hash_prefix_run_ = 0;
  std::optional<base::TimeTicks> response_reached_time_;
  bool checker_gone_ = false;
  size_t eligibility_answers_ = 0;
  std::map<size_t, size_t> url_index_to_run_;
  std::optional<base::TimeTicks> first_check_start_time_;
  const bool prefetch_request_;
  const base::WeakPtr<PingManager> ping_manager_;
  const scoped_refptr<base::SequencedTaskRunner> ui_runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingLookupMechanismExperimenter> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_LOOKUP_MECHANISM_EXPERIMENTER_H_
