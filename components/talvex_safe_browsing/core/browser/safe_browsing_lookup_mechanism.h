// The ways of deciding whether one URL is dangerous: the local threat lists;
// a full-URL real-time lookup (after the high-confidence allowlist, falling
// back to the local lists); each behind one interface whose start may
// answer safe at once and otherwise answers once through its completion.
//
// A mechanism lives on the URL checker's sequence; the real-time service is
// reached on the UI thread through copies and weak references only.
// Destroying a mechanism drops every answer still on its way.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_LOOKUP_MECHANISM_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_LOOKUP_MECHANISM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/talvex_safe_browsing/core/browser/db/database_manager.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_service.h"
#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_interface.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

struct MechanismStart {
  // Complete and safe; no completion follows.
  bool safe_now = false;
  // The high-confidence allowlist is being consulted.
  bool allowlist_consulted = false;
};

struct MechanismVerdict {
  MechanismVerdict();
  ~MechanismVerdict();

  GURL url;
  SBThreatType threat_type = SB_THREAT_TYPE_SAFE;
  ThreatMetadata metadata;
  std::optional<ThreatSource> threat_source;
  std::unique_ptr<RTLookupResponse> full_url_response;
  std::optional<bool> allowlist_matched;
  std::optional<SBThreatType> cached_threat_type;
  // The real-time request was not made or failed; the local lists answered.
  bool request_failed = false;
};

// The threat type of a real-time answer. Every entry counts: the most
// severe decides (the first of equal severity); an entry that is not a
// dangerous (or, for policy, warn) verdict adds nothing.
SBThreatType ThreatTypeOfRealTimeResponse(const RTLookupResponse& response);

class LookupMechanism {
 public:
  using Completion = base::OnceCallback<void(std::unique_ptr<MechanismVerdict>)>;

  LookupMechanism(const GURL& url, const std::vector<SBThreatType>& wanted_threat_types,
                  scoped_refptr<SafeBrowsingDatabaseManager> local_database,
                  ExperimentCacheSlot cache_slot);
  LookupMechanism(const LookupMechanism&) = delete;
  LookupMechanism& operator=(const LookupMechanism&) = delete;
  virtual ~LookupMechanism();

  MechanismStart BeginCheck(Completion completion);

  // Whether the local lists matched a listed prefix of the URL and their
  // confirmation is still on its way: the URL is not known to be safe.
  virtual bool AwaitsListConfirmation() const { return false; }
  const GURL& url() const { return url_; }

 protected:
  virtual MechanismStart StartCheckInternal() = 0;
  void DeliverVerdict(std::unique_ptr<MechanismVerdict> verdict);

  const GURL url_;
  const std::vector<SBThreatType> wanted_threat_types_;
  const scoped_refptr<SafeBrowsingDatabaseManager> local_database_;
  // The full-hash cache of this mechanism's list checks (its fallback's
  // included): ordinary, or its arm's in the lookup-mechanism experiment.
  const ExperimentCacheSlot cache_slot_;

 private:
  Completion completion_;
};

// Asks the local threat lists.
class LocalListMechanism : public LookupMechanism, public SafeBrowsingDatabaseManager::Client {
 public:
  LocalListMechanism(const GURL& url, const std::vector<SBThreatType>& wanted_threat_types,
                     scoped_refptr<SafeBrowsingDatabaseManager> local_database,
                     ExperimentCacheSlot cache_slot, ListCheckType check_type);
  ~LocalListMechanism() override;

  // SafeBrowsingDatabaseManager::Client:
  void OnCheckBrowseUrlResult(const GURL& url, SBThreatType threat_type,
                              const ThreatMetadata& metadata) override;
  bool AwaitsListConfirmation() const override;

 private:
  MechanismStart StartCheckInternal() override;

  const ListCheckType list_check_kind_;
  bool list_check_pending_ = false;
};

// The high-confidence allowlist, then a full-URL real-time lookup; the
// local lists answer when the URL is on the allowlist, when the lookup
// cannot be made or fails, and to confirm a cached safe answer.
class FullUrlLookupMechanism : public LookupMechanism {
 public:
  FullUrlLookupMechanism(const GURL& url, const std::vector<SBThreatType>& wanted_threat_types,
                         int32_t request_destination,
                         scoped_refptr<SafeBrowsingDatabaseManager> local_database,
                         bool local_lists_allowed, bool allowlist_allowed,
                         const std::string& metric_suffix, const GURL& last_committed_url,
                         scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
                         base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service,
                         ExperimentCacheSlot cache_slot);
  ~FullUrlLookupMechanism() override;

  bool AwaitsListConfirmation() const override;

 private:
  MechanismStart StartCheckInternal() override;
  void OnCheckUrlForHighConfidenceAllowlist(bool matched);
  // A URL the allowlist cleared goes out as a sampled ping where the
  // service allows one; nobody waits for its answer.
  static void SendSampledLookupOnUIThread(const GURL& url, const GURL& last_committed_url,
                                          bool is_mainframe,
                                          base::WeakPtr<RealTimeUrlLookupServiceInterface> service,
                                          scoped_refptr<base::SequencedTaskRunner> task_runner);
  static void StartLookupOnUIThread(base::WeakPtr<FullUrlLookupMechanism> mechanism,
                                    const GURL& url, const GURL& last_committed_url,
                                    bool is_mainframe,
                                    base::WeakPtr<RealTimeUrlLookupServiceInterface> service,
                                    scoped_refptr<base::SequencedTaskRunner> task_runner);
  // Tells the diagnostics page of the request, while one listens.
  void LogLookupRequest(std::unique_ptr<RTLookupRequest> request, std::string access_token);
  void OnLookupAnswer(bool is_rt_lookup_successful, bool is_cached_response,
                      std::unique_ptr<RTLookupResponse> response);
  void FallBackToLocalLists(bool real_time_request_failed);
  void OnFallbackDone(bool real_time_request_failed, std::unique_ptr<MechanismVerdict> verdict);
  void CompleteWithFallbackVerdict(SBThreatType threat_type, const ThreatMetadata& metadata,
                                   std::optional<ThreatSource> threat_source,
                                   bool real_time_request_failed);

  const int32_t request_destination_;
  const bool local_lists_allowed_;
  const bool allowlist_allowed_;
  bool on_allowlist_ = false;
  // ".Consumer" or ".Enterprise": the lookup service's histogram suffix.
  const std::string lookup_metric_suffix_;
  const GURL last_committed_url_;
  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  const base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service_;
  bool cached_safe_verdict_ = false;
  // The diagnostics page's token of the request (-1: nobody listens).
  int32_t recorder_token_ = -1;
  std::unique_ptr<LocalListMechanism> fallback_;
  base::WeakPtrFactory<FullUrlLookupMechanism> weak_factory_{this};
};

// The high-confidence allowlist, then a hash-prefix real-time lookup; the
// local lists answer when the URL is on the allowlist or the lookup fails.
class HashPrefixLookupMechanism : public LookupMechanism {
 public:
  HashPrefixLookupMechanism(const GURL& url, const std::vector<SBThreatType>& wanted_threat_types,
                            scoped_refptr<SafeBrowsingDatabaseManager> local_database,
                            scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
                            ExperimentCacheSlot cache_slot,
                            base::WeakPtr<HashRealTimeService> hash_lookup_service,
                            bool for_experiment);
  ~HashPrefixLookupMechanism() override;

  bool AwaitsListConfirmation() const override;

 private:
  MechanismStart StartCheckInternal() override;
  void OnCheckUrlForHighConfidenceAllowlist(bool matched);
  static void StartLookupOnUIThread(base::WeakPtr<HashPrefixLookupMechanism> mechanism,
                                    const GURL& url, bool for_experiment,
                                    base::WeakPtr<HashRealTimeService> service,
                                    scoped_refptr<base::SequencedTaskRunner> task_runner);
  void OnLookupAnswer(bool is_lookup_successful, std::optional<SBThreatType> threat_type,
                      SBThreatType locally_cached_threat_type);
  void FallBackToLocalLists(bool request_failed);
  void OnFallbackDone(bool request_failed, std::unique_ptr<MechanismVerdict> verdict);
  void DeliverFallbackVerdict(SBThreatType threat_type, const ThreatMetadata& metadata,
                              std::optional<ThreatSource> threat_source, bool request_failed);

  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  const base::WeakPtr<HashRealTimeService> hash_lookup_service_;
  std::unique_ptr<LocalListMechanism> fallback_;
  // The lookup runs inside the lookup-mechanism experiment.
  const bool for_experiment_;
  base::WeakPtrFactory<HashPrefixLookupMechanism> weak_factory_{this};
};

// Runs one mechanism under a time limit: the completion hears either the
// verdict or, after kTimeLimit, that the check timed out. A time-out while
// the local lists await the confirmation of a listed prefix comes with a
// safe verdict marked unconfirmed (the URL is not known to be safe);
// any other time-out comes without a verdict.
class SafeBrowsingLookupMechanismRunner {
 public:
  static constexpr base::TimeDelta kTimeLimit = base::Seconds(5);
  using Completion =
      base::OnceCallback<void(bool timed_out, std::unique_ptr<MechanismVerdict> verdict)>;

  SafeBrowsingLookupMechanismRunner(std::unique_ptr<LookupMechanism> mechanism,
                                    Completion completion);
  ~SafeBrowsingLookupMechanismRunner();

  // The completion runs once later unless the answer is safe at once.
  MechanismStart Run();

  // How long the mechanism took (zero until it answered or timed out).
  base::TimeDelta time_taken() const { return end_time_ - start_time_; }

 private:
  void OnMechanismDone(std::unique_ptr<MechanismVerdict> verdict);
  void OnTimeLimit();

  std::unique_ptr<LookupMechanism> mechanism_;
  Completion completion_;
  base::OneShotTimer timer_;
  base::TimeTicks start_time_;
  base::TimeTicks end_time_;
  base::WeakPtrFactory<SafeBrowsingLookupMechanismRunner> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_LOOKUP_MECHANISM_H_
