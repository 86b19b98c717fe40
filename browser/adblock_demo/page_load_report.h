// Watches one tab's page load and tells, once loading stops (and the page's
// settle time has passed, for what its timers and messages load), what became of
// each request the page made: allowed, blocked, redirected (answered by a
// built-in resource or sent elsewhere by the lists) or failed, with the
// filter that decided it (and the host's canonical name where the host is an
// alias), then how many were blocked; then, per main-frame
// navigation, what each navigation throttle decided: proceed, skipped to
// (the navigation that replaced it) or blocked by; then what each document
// did in the renderer (scripts run and blocked, elements the cosmetic rules
// hid, scriptlets injected, and the errors on its console).
//
// UI thread. The ad-block service must outlive the report.
#ifndef BROWSER_ADBLOCK_DEMO_PAGE_LOAD_REPORT_H_
#define BROWSER_ADBLOCK_DEMO_PAGE_LOAD_REPORT_H_

#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/sequence_checker.h"
#include "content/public/browser/navigation_handle.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "content/public/browser/web_contents_observer.h"

namespace talvex_shields {
class AdBlockService;
}

namespace talvex_demo {

enum class LoadVerdict { kAllowed, kBlocked, kRedirected, kFailed };

// What became of one load, from its outcome and the ads the shields blocked
// in the tab's page.
LoadVerdict VerdictOf(const content::ResourceLoadInfo& info, const std::set<GURL>& blocked_ads);
// "main_frame", "script", ...: the names the filter lists use.
std::string ResourceTypeName(content::ResourceType type);

// What one main-frame navigation's throttles decided.
struct NavigationDecisions {
  GURL url;
  std::vector<content::ThrottleDecision> decisions;
  bool committed = false;
  bool error_page = false;
  net::Error net_error = net::OK;
};

// "  <throttle>: proceed" (or "skipped to <url>", or "blocked by <throttle>
// (<error>)") per throttle of each navigation, after a "navigation: <url>"
// line. A navigation a throttle cancelled is skipped to the next one.
std::string DescribeThrottleDecisions(const std::vector<NavigationDecisions>& navigations);

class PageLoadReport : public content::WebContentsObserver,
                       public talvex_safe_browsing::UIManager::Observer {
 public:
  struct Counts {
    int requests = 0;
    int blocked = 0;     // Including the redirected ones.
    int redirected = 0;
    // How the tab's last main-frame navigation ended: net::OK when its page
    // loaded (whatever its HTTP status), the error otherwise.
    net::Error page_error = net::OK;
  };

  // `done` runs once the report is written to `out`.
  PageLoadReport(content::WebContents* web_contents, talvex_shields::AdBlockService* service,
                 std::ostream& out, base::OnceCallback<void(Counts)> done);
  ~PageLoadReport() override;

  // Safe browsing's verdicts go beside the shields' decisions: a load it
  // stopped is blocked, with the threat and where the verdict came from.
  // `ui_manager` must outlive the report.
  void ObserveSafeBrowsing(talvex_safe_browsing::UIManager* ui_manager);

  // How long the report keeps listening once loading stops: a page's timers
  // and messages often load more after its load event. Zero (the default)
  // writes at once. A second stop within the wait starts it over.
  void SetSettleTime(base::TimeDelta settle);

  // Stops listening and writes what has completed so far.
  void StopNow();

  // Loading has stopped and the report waits out the settle time.
  bool settling() const { return settle_timer_.IsRunning(); }

  // talvex_safe_browsing::UIManager::Observer:
  void OnSafeBrowsingHit(const talvex_safe_browsing::UnsafeResource& resource) override;

  // content::WebContentsObserver:
  void ResourceLoadComplete(content::RenderFrameHost* frame,
                            const content::ResourceLoadInfo& info) override;
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override;
  void DidStopLoading() override;
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  struct Entry {
    content::ResourceLoadInfo info;
    LoadVerdict verdict = LoadVerdict::kAllowed;
    std::optional<std::string> rule;
    // The host's canonical name when it is an alias of another name; the
    // lists may decide by that name.
    std::string canonical_name;
  };

  void OnSettled();
  // What the main document reported since its load report (uncaught errors
  // and console errors of its timers and late scripts) joins its line.
  void OnErrorsSinceLoadReport(int uncaught_errors, std::vector<std::string> console_errors);
  void AskNextRule();
  void OnRule(std::optional<std::string> rule);
  void Write();

  talvex_shields::AdBlockService* const service_;
  talvex_safe_browsing::UIManager* safe_browsing_ = nullptr;
  // Safe browsing's verdicts of this tab, by URL.
  std::map<GURL, std::string> safe_browsing_verdicts_;
  std::ostream& out_;
  base::OnceCallback<void(Counts)> done_;
  std::vector<Entry> entries_;
  std::vector<NavigationDecisions> navigations_;
  std::vector<content::DocumentLoadReport> documents_;
  std::string tab_host_;
  base::TimeDelta settle_;
  base::OneShotTimer settle_timer_;
  // The main document's errors since its load report are waited for no
  // longer than this.
  base::OneShotTimer errors_timer_;
  bool has_main_document_ = false;
  bool errors_heard_ = false;
  size_t next_rule_ = 0;
  bool stopped_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PageLoadReport> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_PAGE_LOAD_REPORT_H_
