// A tab's suspicious-site trigger: when a URL check finds the tab's page is
// a suspicious site, it starts a threat report for the page through the
// trigger manager, lets it collect for the finish-report delay, then
// finishes and sends it. In monitor mode reports are not allowed; what
// would have been sent is only counted.
//
// Per-tab user data; UI thread. The trigger manager and the preferences
// outlive the tab.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_SUSPICIOUS_SITE_TRIGGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_SUSPICIOUS_SITE_TRIGGER_H_

#include <cstdint>

#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/url_checker_delegate.h"
#include "content/public/browser/web_contents_user_data.h"

class PrefService;

namespace talvex_safe_browsing {

class SafeBrowsingNavigationObserverManager;
class TriggerManager;

enum class SuspiciousSiteTriggerState {
  kIdle = 0,
  kLoading = 1,
  kLoadingWillReport = 2,
  kReportStarted = 3,
  kMonitorMode = 4,
  kMaxValue = kMonitorMode,
};

// "SafeBrowsing.Triggers.SuspiciousSite.Event".
enum class SuspiciousSiteEvent {
  kPageLoadStart = 0,
  kPageLoadFinish = 1,
  kSuspiciousSiteDetected = 2,
  kReportDelayTimer = 3,
  kPendingReportStarted = 4,
  kReportFinished = 5,
  kPendingReportCancelled = 6,
  kReportStartFailed = 7,
  kReportFinishFailed = 8,
  kReportPossibleButQuotaExceeded = 9,
  kMaxValue = kReportPossibleButQuotaExceeded,
};

class SuspiciousSiteTrigger : public content::WebContentsUserData<SuspiciousSiteTrigger> {
 public:
  static constexpr base::TimeDelta kDefaultFinishReportDelay = base::Seconds(15);

  ~SuspiciousSiteTrigger() override;

  // What a URL check's suspicious-site notice does, on the UI thread: the
  // tab's trigger hears of it, when the tab is still there and has one.
  static void OnSuspiciousSiteDetected(const WebContentsGetter& web_contents_getter);

  void SuspiciousSiteDetected();
  SuspiciousSiteTriggerState state() const { return state_; }
  // The owner's load tracking moves it through the loading states and
  // monitor mode.
  void set_state(SuspiciousSiteTriggerState state) { state_ = state; }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<SuspiciousSiteTrigger>;
  SuspiciousSiteTrigger(content::WebContents* web_contents, TriggerManager* trigger_manager,
                        PrefService* prefs,
                        SafeBrowsingNavigationObserverManager* referrer_chain_source,
                        base::TimeDelta finish_report_delay = kDefaultFinishReportDelay,
                        bool monitor_mode = false);

  void StartReport();
  void ReportDelayTimerFired();

  const int64_t finish_report_delay_ms_;
  SuspiciousSiteTriggerState state_;
  TriggerManager* const trigger_manager_;
  PrefService* const prefs_;
  SafeBrowsingNavigationObserverManager* const referrer_chain_source_;
  const scoped_refptr<base::SequencedTaskRunner> task_runner_;
  base::WeakPtrFactory<SuspiciousSiteTrigger> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_SUSPICIOUS_SITE_TRIGGER_H_
