// Checks one request: its first URL and every redirect URL, in order, and
// answers each with proceed or do-not-proceed. Each URL gets one lookup
// mechanism (the local lists, or a full-URL real-time lookup) run under a
// time limit; a safe verdict is answered at once, an unsafe one goes to the
// delegate, and its answer waits for the warning page's outcome. URLs
// behind the one being checked wait; answers come in order.
//
// Lives on one sequence (the safe-browsing thread of its owner); running an
// answer may destroy it, which drops every answer still owed.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_URL_CHECKER_IMPL_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_URL_CHECKER_IMPL_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/unguessable_token.h"
#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_interface.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism_experimenter.h"
#include "components/talvex_safe_browsing/core/browser/url_checker_delegate.h"
#include "net/http/http_request_headers.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

// The kind of check behind an answer (the local database has its own
// CheckKind, the kind of list check).
enum class PerformedCheck : int32_t {
  kNoLookup = 1,
  kLocalListCheck = 2,
  kFullUrlLookup = 3,
  kHashPrefixLookup = 4,
};

// Load flag of a prefetch: an unsafe verdict then cancels without a warning.
inline constexpr int32_t kLoadFlagPrefetch = 0x200;

// A test URL's threat type, or none for any other URL (whole-spec match).
std::optional<SBThreatType> ThreatTypeOfTestUrl(const GURL& url);

class SafeBrowsingUrlCheckerImpl {
 public:
  // The later answer of a slow check: (proceed, showed interstitial,
  // performed check, allowlist consulted).
  using InProcessSlowNotice = base::OnceCallback<void(bool, bool, PerformedCheck, bool)>;
  // The first answer for a URL. A slow check first answers proceed false
  // with a slot, which the owner fills with its InProcessSlowNotice; the
  // real answer then comes through it. Otherwise the slot is null.
  using InProcessAnswer =
      base::OnceCallback<void(InProcessSlowNotice* slow_notice_slot, bool proceed,
                              bool showed_interstitial, PerformedCheck performed_check,
                              bool allowlist_consulted)>;

  struct Options {
    Options();
    Options(const Options&);
    ~Options();

    net::HttpRequestHeaders headers;
    int32_t load_flags = 0;
    int32_t request_destination = kDestinationDocument;
    bool has_user_gesture = false;
    WebContentsGetter web_contents_getter;
    int32_t render_process_id = -1;
    std::optional<base::UnguessableToken> render_frame_token;
    int32_t frame_tree_node_id = -1;
    bool full_url_lookups = false;
    bool full_url_lookups_for_frames = false;
    bool local_lists_allowed = true;
    bool allowlist_allowed = true;
    // The lookup service's histogram suffix while full-URL lookups are on.
    std::string metric_suffix;
    GURL last_committed_url;
    scoped_refptr<base::SequencedTaskRunner> ui_task_runner;
    base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service;
    base::WeakPtr<HashRealTimeService> hash_real_time_service;
    // The owner may run the lookup-mechanism experiment for this request;
    // the local database then caches full hashes per experiment slot.
    bool experiment_allowed = false;
    // Set when the owner runs the lookup-mechanism experiment: the
    // request's full-URL checks then run inside it.
    scoped_refptr<SafeBrowsingLookupMechanismExperimenter> experimenter;
  };

  SafeBrowsingUrlCheckerImpl(Options options, scoped_refptr<UrlCheckerDelegate> delegate);
  SafeBrowsingUrlCheckerImpl(const SafeBrowsingUrlCheckerImpl&) = delete;
  SafeBrowsingUrlCheckerImpl& operator=(const SafeBrowsingUrlCheckerImpl&) = delete;
  ~SafeBrowsingUrlCheckerImpl();

  // Adds the next URL of the chain.
  void CheckUrl(const GURL& url, const std::string& method, InProcessAnswer answer);

 private:
  enum class State { kIdle, kChecking, kWarningDelayed, kWarningShown, kBlocked };

  struct PendingUrl {
    PendingUrl(const GURL& url, const std::string& method, InProcessAnswer answer);
    PendingUrl(PendingUrl&&);
    PendingUrl& operator=(PendingUrl&&);
    ~PendingUrl();

    GURL url;
    std::string method;
    InProcessAnswer in_process_answer;
    InProcessSlowNotice in_process_notice;
    bool allowlist_consulted = false;
  };

  void ProcessUrlsAndMaybeDeleteSelf();
  // Starts the check of the current URL; sets `performed_check`.
  MechanismStart StartCheck(const PendingUrl& pending, PerformedCheck* performed_check);
  void OnMechanismFinished(PerformedCheck performed_check, bool timed_out,
                           std::unique_ptr<MechanismVerdict> verdict);
  void ActOnVerdict(const GURL& url, SBThreatType threat_type, const ThreatMetadata& metadata,
                    std::optional<ThreatSource> threat_source,
                    std::unique_ptr<RTLookupResponse> response, PerformedCheck performed_check);
  UnsafeResource BuildUnsafeResource(const GURL& url, SBThreatType threat_type,
                                     const ThreatMetadata& metadata, ThreatSource threat_source,
                                     const RTLookupResponse* response,
                                     PerformedCheck performed_check);
  void OnWarningOutcome(PerformedCheck performed_check, bool proceed, bool showed_interstitial);
  // Answers the current URL and moves on; false when that destroyed the
  // checker.
  bool AnswerCurrentUrl(bool proceed, bool showed_interstitial, PerformedCheck performed_check);
  void BlockRemainingUrls(bool showed_interstitial, PerformedCheck performed_check);

  // Asks whether a warning for the current URL would really be shown, for
  // the experiment's run of that URL.
  base::OnceCallback<void(bool)> ExperimentEligibilityHandler();

  const Options options_;
  const scoped_refptr<UrlCheckerDelegate> delegate_;
  const scoped_refptr<SafeBrowsingDatabaseManager> local_database_;
  std::vector<PendingUrl> urls_;
  size_t current_index_ = 0;
  State state_ = State::kIdle;
  std::unique_ptr<SafeBrowsingLookupMechanismRunner> runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingUrlCheckerImpl> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_URL_CHECKER_IMPL_H_
