/*
 * Runs URL checks beside a load, so that the network work and the verdict overlap. The throttle
 * counts one pending check per URL, the first and each redirect that it sends, and hands it to
 * CheckerOnSB, which wraps the URL checker on the safe-browsing thread. Answers return as tasks
 * posted to the UI thread, where FinishCheck or MarkChecksSkipped lowers the count and resumes a
 * held load, or cancels it. The two sides share no mutable state: each has its own skip flag and
 * reaches the other through weak pointers, so an answer to a deleted throttle is dropped.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_browser_throttle.h"

#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/single_thread_task_runner.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/resource_type.h"
#include "net/base/net_errors.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"

namespace talvex_safe_browsing {
namespace {

constexpr char kCancelReason[] = "SafeBrowsing";

// All the delays share one scale of 50 buckets from 1 ms to 10 s. A zero delay lands in the
// underflow bucket and one of 12 s in the overflow bucket, so neither is lost from the counts.
void RecordTimes(const std::string& name, base::TimeDelta sample) {
  base::UmaHistogramCustomTimes(name, sample, base::Milliseconds(1), base::Seconds(10), 50);
}

}  // namespace

// The URL checker's owner on the safe-browsing thread. Made on the UI
// thread, used and destroyed on the safe-browsing thread only.
class SafeBrowsingBrowserThrottle::CheckerOnSB {
 public:
  // Runs on the UI thread, and so only stores its arguments. The delegate getter and the URL
  // checker wait for Start on the other thread.
  CheckerOnSB(DelegateGetter delegate_getter, WebContentsGetter web_contents_getter,
              int frame_tree_node_id, base::WeakPtr<SafeBrowsingBrowserThrottle> throttle,
              SafeBrowsingUrlCheckerImpl::Options options, Experiment experiment)
      : delegate_getter_(std::move(delegate_getter)),
        web_contents_getter_(std::move(web_contents_getter)),
        frame_tree_node_id_(frame_tree_node_id),
        throttle_(std::move(throttle)),
        options_(std::move(options)),
        experiment_(std::move(experiment)),
        ui_task_runner_(content::GetUIThreadTaskRunner()),
        creation_time_(base::TimeTicks::Now()) {
    // Without this the sequence checker would stay bound to the UI thread, and the first call on
    // the safe-browsing thread would fail its DCHECK.
    DETACH_FROM_SEQUENCE(sequence_checker_);
  }

  ~CheckerOnSB() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    base::UmaHistogramCustomTimes("SafeBrowsing.BrowserThrottle.CheckerOnIOLifetime",
                                  base::TimeTicks::Now() - creation_time_, base::Milliseconds(1),
                                  base::Seconds(180), 50);
    if (experimenter_) {
      // Without a response the experiment logs now (or when its slowest
      // mechanism answers).
      experimenter_->MarkCheckerGone();
    }
    url_checker_.reset();
  }

  // Takes the time as an argument because the task may run well after the response arrived; the
  // clock is read on the UI thread when the task is made.
  void NoteResponseReached(base::TimeTicks time) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (experimenter_) {
      experimenter_->SetResponseTime(time);
    }
  }

  // Called on the UI thread to bind tasks, while the pointer is dereferenced only on the
  // safe-browsing thread, where the object is also deleted. A task that runs after the deletion
  // does nothing.
  base::WeakPtr<CheckerOnSB> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // Sets up the URL checker for this load and sends it the first URL. It must run before any
  // CheckUrl, which would otherwise find no checker and report a skip. The getter is consumed
  // here, so a second Start would find it null and skip the checks.
  void Start(const net::HttpRequestHeaders& headers, int load_flags, int32_t destination,
             bool has_user_gesture, const GURL& url, const std::string& method) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    scoped_refptr<UrlCheckerDelegate> delegate =
        delegate_getter_ ? std::move(delegate_getter_).Run() : nullptr;
    // No delegate, or a policy that exempts this request, turns checks off for the whole load: the
    // flag makes later redirects skip as well, and the posted call gives back the pending count
    // taken for this URL.
    if (!delegate || delegate->SkipsRequestByPolicy(url, frame_tree_node_id_, -1, std::nullopt,
                                                    false)) {
      skip_checks_ = true;
      PostToThrottle(&SafeBrowsingBrowserThrottle::MarkChecksSkipped);
      return;
    }
    skip_checks_ = false;
    // The stored options hold what was read on the UI thread at construction. A copy is filled
    // with the request's own values, since the member is const.
    SafeBrowsingUrlCheckerImpl::Options options = options_;
    options.headers = headers;
    options.load_flags = load_flags;
    options.request_destination = destination;
    options.has_user_gesture = has_user_gesture;
    options.web_contents_getter = web_contents_getter_;
    options.frame_tree_node_id = frame_tree_node_id_;
    options.ui_task_runner = ui_task_runner_;
    options.experiment_allowed = experiment_.allowed;
    // The experimenter is reference-counted and shared: the URL checker gets it through the
    // options, and this object keeps it to pass on the response time and to tell it when the
    // checker goes away.
    if (destination == kDestinationDocument && experiment_.allowed) {
      experimenter_ = base::MakeRefCounted<SafeBrowsingLookupMechanismExperimenter>(
          (load_flags & kLoadFlagPrefetch) != 0, experiment_.ping_manager, ui_task_runner_);
      options.experimenter = experimenter_;
      options.hash_real_time_service = experiment_.hash_real_time_service;
    }
    // The options are moved away here, so each field has to be set above this line.
    url_checker_ = std::make_unique<SafeBrowsingUrlCheckerImpl>(std::move(options), delegate);
    CheckUrl(url, method);
  }

  void CheckUrl(const GURL& url, const std::string& method) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // The throttle learns of a skip only by a posted task, so redirects may still arrive here
    // meanwhile. Each gets its own skip answer to keep the count even: a start and one redirect
    // sent before the news make 2 pending, and two MarkChecksSkipped calls bring it to 0.
    if (skip_checks_ || !url_checker_) {
      PostToThrottle(&SafeBrowsingBrowserThrottle::MarkChecksSkipped);
      return;
    }
    url_checker_->CheckUrl(url, method,
                           base::BindOnce(&CheckerOnSB::OnCheckUrlResult, GetWeakPtr()));
  }

 private:
  // Called by the URL checker in one of two ways. With no slot the arguments are the verdict. With
  // a slot they are ignored, and the slot is filled with a callback that takes the same four
  // values later, with `slow` already bound to true.
  void OnCheckUrlResult(SafeBrowsingUrlCheckerImpl::InProcessSlowNotice* slow_notice_slot,
                        bool proceed, bool showed_interstitial, PerformedCheck performed_check,
                        bool allowlist_consulted) {
    if (!slow_notice_slot) {
      OnCompleteCheck(false, proceed, showed_interstitial, performed_check, allowlist_consulted);
      return;
    }
    // A slow check: the real answer comes through the slot.
    PostToThrottle(&SafeBrowsingBrowserThrottle::CountSlowCheck);
    *slow_notice_slot = base::BindOnce(&CheckerOnSB::OnCompleteCheck, GetWeakPtr(), true);
  }

  // Posts even in UI-thread mode, where a direct call would be possible. FinishCheck therefore
  // never runs inside WillStartRequest or WillRedirectRequest, and the load is not resumed or
  // cancelled in the middle of its own step.
  void OnCompleteCheck(bool slow, bool proceed, bool showed_interstitial,
                       PerformedCheck performed_check, bool allowlist_consulted) {
    ui_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&SafeBrowsingBrowserThrottle::FinishCheck, throttle_, slow,
                                  proceed, showed_interstitial, performed_check,
                                  allowlist_consulted));
  }

  void PostToThrottle(void (SafeBrowsingBrowserThrottle::*method)()) {
    ui_task_runner_->PostTask(FROM_HERE, base::BindOnce(method, throttle_));
  }

  DelegateGetter delegate_getter_;
  const WebContentsGetter web_contents_getter_;
  const int frame_tree_node_id_;
  // Only copied into tasks on this thread; it is dereferenced on the UI thread, where the throttle
  // lives.
  const base::WeakPtr<SafeBrowsingBrowserThrottle> throttle_;
  const SafeBrowsingUrlCheckerImpl::Options options_;
  const Experiment experiment_;
  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> experimenter_;
  const base::TimeTicks creation_time_;
  std::unique_ptr<SafeBrowsingUrlCheckerImpl> url_checker_;
  bool skip_checks_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  // Declared last, so it is destroyed first and the weak pointers are invalid before the other
  // members go.
  base::WeakPtrFactory<CheckerOnSB> weak_factory_{this};
};

// static
std::unique_ptr<SafeBrowsingBrowserThrottle> SafeBrowsingBrowserThrottle::Create(
    DelegateGetter delegate_getter, WebContentsGetter web_contents_getter, int frame_tree_node_id,
    base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service, Experiment experiment) {
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<SafeBrowsingBrowserThrottle>(new SafeBrowsingBrowserThrottle(
      std::move(delegate_getter), std::move(web_contents_getter), frame_tree_node_id,
      std::move(url_lookup_service), std::move(experiment)));
}

// Asks the lookup service for its permissions here, on the UI thread, and freezes the answers into
// options for the checker. `on_ui_thread_` is declared before `sb_task_runner_`, which is chosen
// from it; swapping the two members would read an unset flag.
SafeBrowsingBrowserThrottle::SafeBrowsingBrowserThrottle(
    DelegateGetter delegate_getter, WebContentsGetter web_contents_getter, int frame_tree_node_id,
    base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service, Experiment experiment)
    : on_ui_thread_(base::FeatureList::IsEnabled(kTalvexSafeBrowsingOnUIThread)),
      sb_task_runner_(on_ui_thread_ ? content::GetUIThreadTaskRunner()
                                    : content::GetIOThreadTaskRunner()) {
  SafeBrowsingUrlCheckerImpl::Options options;
  RealTimeUrlLookupServiceInterface* service = url_lookup_service.get();
  // Without a service the full-URL lookups are off for documents and frames alike, while the local
  // lists and the allowlist stay allowed.
  real_time_lookup_enabled_ = service && service->CanPerformFullURLLookup();
  options.full_url_lookups = real_time_lookup_enabled_;
  options.full_url_lookups_for_frames = service && service->CanCheckSubresourceURL();
  options.local_lists_allowed = !service || service->CanCheckSafeBrowsingDb();
  options.allowlist_allowed = !service || service->CanCheckSafeBrowsingHighConfidenceAllowlist();
  // A true flag implies a non-null service, so the call needs no test of its own.
  metric_suffix_ = real_time_lookup_enabled_ ? service->GetMetricSuffix() : ".None";
  if (real_time_lookup_enabled_) {
    options.metric_suffix = metric_suffix_;
  }
  options.url_lookup_service = std::move(url_lookup_service);
  if (content::WebContents* web_contents = web_contents_getter ? web_contents_getter.Run() : nullptr) {
    // The page the tab showed before this load. It stays empty when there is no tab or nothing has
    // committed in it yet.
    if (content::NavigationEntry* entry = web_contents->GetController().GetLastCommittedEntry()) {
      options.last_committed_url = entry->GetURL();
    }
  }
  // Copied before the parameter is moved into the checker below; RecordServerAddress runs this
  // copy later.
  web_contents_getter_ = web_contents_getter;
  checker_ = std::make_unique<CheckerOnSB>(std::move(delegate_getter),
                                           std::move(web_contents_getter), frame_tree_node_id,
                                           weak_factory_.GetWeakPtr(), std::move(options),
                                           std::move(experiment));
}

void SafeBrowsingBrowserThrottle::RecordServerAddress(
    const GURL& response_url, const network::mojom::URLResponseHead* response_head) {
  // A missing head, endpoint, tab or observer ends the method quietly: the address is extra
  // information and has no effect on the load.
  if (!response_head || response_head->remote_endpoint.empty() || !web_contents_getter_) {
    return;
  }
  content::WebContents* web_contents = web_contents_getter_.Run();
  SafeBrowsingNavigationObserver* observer =
      web_contents ? SafeBrowsingNavigationObserver::FromWebContents(web_contents) : nullptr;
  if (!observer) return;
  // "address:port" or "[v6 address]:port": the address alone.
  std::string address = response_head->remote_endpoint;
  // The last colon is the port's, as a v6 address has colons of its own. With brackets, the text
  // between them is taken: if ']' is at index 4, substr(1, 3) gives the characters at 1 to 3.
  // Otherwise the string is cut at the colon, and a string with no colon stays whole.
  const size_t colon = address.rfind(':');
  if (colon != std::string::npos && colon > 0 && address.find(']') != std::string::npos) {
    address = address.substr(1, address.find(']') - 1);
  } else if (colon != std::string::npos) {
    address.resize(colon);
  }
  observer->RecordHostAddress(response_url.host(), address);
}

// The checker is handed over for deletion on its own thread. Answers already on their way hold
// weak pointers that end here, so they are dropped.
SafeBrowsingBrowserThrottle::~SafeBrowsingBrowserThrottle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DeleteCheckerOnSB();
  weak_factory_.InvalidateWeakPtrs();
}

// Both ways keep the order of calls, so Start reaches the checker before the CheckUrl of a
// redirect. In UI-thread mode the task has finished when this returns, so callers update their own
// state first.
void SafeBrowsingBrowserThrottle::RunOnSB(base::OnceClosure task) {
  if (on_ui_thread_) {
    std::move(task).Run();
    return;
  }
  sb_task_runner_->PostTask(FROM_HERE, std::move(task));
}

// Decides whether this load is checked at all. The two early exits send no Start and leave the
// count at 0, so the response is not held and redirects return at the skip flag.
void SafeBrowsingBrowserThrottle::WillStartRequest(network::ResourceRequest* request,
                                                   bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int32_t destination = static_cast<int32_t>(content::RequestDestinationForResourceType(
      static_cast<content::ResourceType>(request->resource_type)));
  base::UmaHistogramExactLinear("SafeBrowsing.BrowserThrottle.RequestDestination", destination,
                                28);
  if (request->url.SchemeIs("redoze") && !ThreatTypeOfTestUrl(request->url)) {
    skip_checks_ = true;
    return;
  }
  if (destination != kDestinationDocument &&
      base::FeatureList::IsEnabled(kTalvexSafeBrowsingSkipSubResources)) {
    VLOG(2) << "WillStartRequest : Skipping: " << request->url.spec() << " : " << destination;
    base::UmaHistogramExactLinear("SafeBrowsing.BrowserThrottle.RequestDestination.Skipped",
                                  destination, 28);
    skip_checks_ = true;
    return;
  }
  base::UmaHistogramExactLinear("SafeBrowsing.BrowserThrottle.RequestDestination.Checked",
                                destination, 28);
  // Counted before the task is sent, because FinishCheck ignores an answer that arrives while the
  // count is 0.
  ++pending_checks_;
  start_time_ = base::TimeTicks::Now();
  start_called_ = true;
  const bool has_user_gesture = false;
  // A built-in test match names no resource of its own: its load would fail
  // before the verdict came, so it waits for the verdict (a warning).
  if (ThreatTypeOfTestUrl(request->url)) {
    // Set together with `*defer`: FinishCheck and MarkChecksSkipped resume the load only when this
    // flag says that it is held.
    deferred_ = true;
    defer_start_time_ = start_time_;
    *defer = true;
  }
  RunOnSB(base::BindOnce(&CheckerOnSB::Start, checker_->GetWeakPtr(), request->headers,
                         request->load_flags, destination, has_user_gesture, request->url,
                         request->method));
}

void SafeBrowsingBrowserThrottle::WillRedirectRequest(
    const net::RedirectInfo& redirect_info, const network::mojom::URLResponseHead& response_head,
    bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Once blocked, the checker is gone and `checker_` is null. This return is what allows the
  // dereference below without a test.
  if (blocked_) {
    *defer = true;
    return;
  }
  if (skip_checks_) {
    return;
  }
  // Redirects are not held. Each new URL adds one to the count, and the response then waits for
  // the sum of them.
  ++pending_checks_;
  RunOnSB(base::BindOnce(&CheckerOnSB::CheckUrl, checker_->GetWeakPtr(), redirect_info.new_url,
                         redirect_info.new_method));
}

void SafeBrowsingBrowserThrottle::WillProcessResponse(
    const GURL& response_url, network::mojom::URLResponseHead* response_head, bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++will_process_response_count_;
  // Null once a verdict has blocked the load.
  if (checker_) {
    RunOnSB(base::BindOnce(&CheckerOnSB::NoteResponseReached, checker_->GetWeakPtr(),
                           base::TimeTicks::Now()));
  }
  base::UmaHistogramCustomCounts("SafeBrowsing.BrowserThrottle.WillProcessResponseCount",
                                 will_process_response_count_, 1, 100, 50);
  RecordServerAddress(response_url, response_head);
  if (blocked_) {
    *defer = true;
    return;
  }
  // Zero means that each check sent has been answered or skipped, or that none was sent.
  const bool check_completed = pending_checks_ == 0;
  base::UmaHistogramBoolean("SafeBrowsing.BrowserThrottle.IsCheckCompletedOnProcessResponse",
                            check_completed);
  const char* from =
      response_head && response_head->was_fetched_via_cache ? ".FromCache" : ".FromNetwork";
  // Cleared at the end of this block, so the interval is logged once even if this method runs
  // again. Loads that were skipped at the start never set it and log no interval.
  if (start_called_) {
    const base::TimeDelta interval = base::TimeTicks::Now() - start_time_;
    RecordTimes("SafeBrowsing.BrowserThrottle.IntervalBetweenStartAndProcess", interval);
    RecordTimes(std::string("SafeBrowsing.BrowserThrottle.IntervalBetweenStartAndProcess") + from,
                interval);
    // The load did not have to wait for its checks, so its delay is logged as zero.
    if (check_completed) {
      RecordTimes(std::string("SafeBrowsing.BrowserThrottle.TotalDelay2") + from,
                  base::TimeDelta());
    }
    start_called_ = false;
  }
  if (check_completed) {
    return;
  }
  // The delay counts from this moment and not from the start of the request: a check that takes
  // 300 ms beside a response that takes 250 ms costs the user about 50 ms.
  deferred_ = true;
  defer_start_time_ = base::TimeTicks::Now();
  *defer = true;
}

const char* SafeBrowsingBrowserThrottle::NameForLoggingWillProcessResponse() {
  return "SafeBrowsingBrowserThrottle";
}

// Takes one verdict. A safe one matters only when it is the last pending, while an unsafe one acts
// at once, whatever is still open. With a start and one redirect the count is 2: the first safe
// answer lowers it to 1 and returns, the second reaches 0 and resumes a held load.
void SafeBrowsingBrowserThrottle::FinishCheck(bool slow, bool proceed, bool showed_interstitial,
                                              PerformedCheck performed_check,
                                              bool allowlist_consulted) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Drops answers that come after a block. The test for 0 also keeps the unsigned counter from
  // wrapping round.
  if (blocked_ || pending_checks_ == 0) {
    return;
  }
  --pending_checks_;
  if (slow && pending_slow_checks_ > 0) {
    --pending_slow_checks_;
  }
  if (proceed && pending_checks_ > 0) {
    return;
  }
  base::TimeDelta total_delay;
  // A load that was never held reports a zero delay.
  if (deferred_) {
    total_delay = base::TimeTicks::Now() - defer_start_time_;
  }
  const char* suffix = ".HashPrefixDatabaseCheck";
  // Declared outside the switch because `suffix` may point into its buffer, which has to live
  // until the histogram name is built.
  std::string full_url_suffix;
  switch (performed_check) {
    case PerformedCheck::kNoLookup:
      suffix = ".SkippedCheck";
      break;
    case PerformedCheck::kLocalListCheck:
      break;
    case PerformedCheck::kFullUrlLookup:
      full_url_suffix = metric_suffix_ + "FullUrlLookup";
      suffix = full_url_suffix.c_str();
      break;
    case PerformedCheck::kHashPrefixLookup:
      suffix = ".HashPrefixRealTimeCheck";
      break;
  }
  RecordTimes(std::string("SafeBrowsing.BrowserThrottle.TotalDelay2") + suffix, total_delay);
  if (proceed) {
    if (deferred_) {
      // Cleared before Resume, so that a later safe verdict does not resume the load a second
      // time.
      deferred_ = false;
      RecordTimes("SafeBrowsing.BrowserThrottle.TotalDelay", total_delay);
      delegate()->Resume();
    }
    return;
  }
  // The state is final before CancelWithError hands control to the delegate: any later step of the
  // load finds `blocked_` set and is held.
  blocked_ = true;
  DeleteCheckerOnSB();
  pending_checks_ = 0;
  pending_slow_checks_ = 0;
  delegate()->CancelWithError(showed_interstitial ? net::ERR_BLOCKED_BY_CLIENT : net::ERR_ABORTED,
                              kCancelReason);
}

// The counterpart of FinishCheck for a URL that was not checked. It gives back one pending count
// and resumes a held load at 0. The flag also stops later redirects from being sent to the
// checker.
void SafeBrowsingBrowserThrottle::MarkChecksSkipped() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  skip_checks_ = true;
  if (pending_checks_ > 0) {
    --pending_checks_;
  }
  if (pending_checks_ == 0 && deferred_) {
    delegate()->Resume();
  }
}

// Posted before the slow answer's own task and to the same runner, so the count goes up before
// FinishCheck lowers it.
void SafeBrowsingBrowserThrottle::CountSlowCheck() {
  ++pending_slow_checks_;
}

// May be called twice, first on a block and then by the destructor; the second call finds null.
// DeleteSoon queues behind the tasks already posted, so these still run on a live checker.
void SafeBrowsingBrowserThrottle::DeleteCheckerOnSB() {
  if (!checker_) {
    return;
  }
  if (on_ui_thread_) {
    checker_.reset();
    return;
  }
  sb_task_runner_->DeleteSoon(FROM_HERE, std::move(checker_));
}

}  // namespace talvex_safe_browsing
