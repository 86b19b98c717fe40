// Checks a load's URL and every redirect URL while the load goes on: the
// request starts and follows redirects at once, the response is held only
// while checks are still pending, and an unsafe verdict cancels the load
// (-20 when a warning page was shown, -3 otherwise; reason "SafeBrowsing").
//
// The throttle lives on the UI thread; its URL checker lives in a companion
// on the safe-browsing thread (the IO thread, or the UI thread with
// TalvexSafeBrowsingOnUIThread), reached by tasks bound to weak pointers.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_BROWSER_THROTTLE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_BROWSER_THROTTLE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_interface.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_url_checker_impl.h"
#include "components/talvex_safe_browsing/core/browser/url_checker_delegate.h"
#include "content/public/common/url_loader_throttle.h"

namespace talvex_safe_browsing {

// What the lookup-mechanism experiment needs; it runs for document loads
// when `allowed`.
struct LookupMechanismExperimentInputs {
  bool allowed = false;
  base::WeakPtr<HashRealTimeService> hash_real_time_service;
  base::WeakPtr<PingManager> ping_manager;
};

class SafeBrowsingBrowserThrottle : public content::URLLoaderThrottle {
 public:
  // Run once, on the safe-browsing thread; null: nothing is checked.
  using DelegateGetter = base::OnceCallback<scoped_refptr<UrlCheckerDelegate>()>;

  using Experiment = LookupMechanismExperimentInputs;

  static std::unique_ptr<SafeBrowsingBrowserThrottle> Create(
      DelegateGetter delegate_getter, WebContentsGetter web_contents_getter,
      int frame_tree_node_id, base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service,
      Experiment experiment = {});

  ~SafeBrowsingBrowserThrottle() override;

  // content::URLLoaderThrottle:
  void WillStartRequest(network::ResourceRequest* request, bool* defer) override;
  void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                           const network::mojom::URLResponseHead& response_head,
                           bool* defer) override;
  void WillProcessResponse(const GURL& response_url, network::mojom::URLResponseHead* response_head,
                           bool* defer) override;
  const char* NameForLoggingWillProcessResponse() override;

 private:
  class CheckerOnSB;

  SafeBrowsingBrowserThrottle(DelegateGetter delegate_getter,
                              WebContentsGetter web_contents_getter, int frame_tree_node_id,
                              base::WeakPtr<RealTimeUrlLookupServiceInterface> url_lookup_service,
                              Experiment experiment);

  // The checker's answers, on the UI thread.
  void FinishCheck(bool slow, bool proceed, bool showed_interstitial,
                   PerformedCheck performed_check, bool allowlist_consulted);
  void MarkChecksSkipped();
  // The address the response came from, for the tab's referrer chains.
  void RecordServerAddress(const GURL& response_url,
                           const network::mojom::URLResponseHead* response_head);
  void CountSlowCheck();
  void DeleteCheckerOnSB();
  // Runs `task` on the safe-browsing thread (at once in UI-thread mode).
  void RunOnSB(base::OnceClosure task);

  const bool on_ui_thread_;
  WebContentsGetter web_contents_getter_;
  const scoped_refptr<base::SequencedTaskRunner> sb_task_runner_;
  uint64_t pending_checks_ = 0;
  uint64_t pending_slow_checks_ = 0;
  bool blocked_ = false;
  base::TimeTicks start_time_;
  bool start_called_ = false;
  base::TimeTicks defer_start_time_;
  bool deferred_ = false;
  bool skip_checks_ = false;
  std::unique_ptr<CheckerOnSB> checker_;
  std::string metric_suffix_;
  bool real_time_lookup_enabled_ = false;
  int will_process_response_count_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingBrowserThrottle> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_BROWSER_THROTTLE_H_
