/*
 * Turns a suspicious-site notice for a tab into a threat report with a fixed collection time. The
 * static entry point finds the tab's trigger, and SuspiciousSiteDetected acts according to the
 * state: start now, remember for later, ignore, or only count. StartReport begins collection
 * through the trigger manager and posts a delayed task, and ReportDelayTimerFired finishes the
 * report when that task runs. The state is the guard between these steps, and since the owner can
 * also set it, each step checks it again.
 */
#include "components/talvex_safe_browsing/content/browser/triggers/suspicious_site_trigger.h"

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace talvex_safe_browsing {
namespace {

void RecordEvent(SuspiciousSiteEvent event) {
  base::UmaHistogramEnumeration("SafeBrowsing.Triggers.SuspiciousSite.Event", event);
}

}  // namespace

WEB_CONTENTS_USER_DATA_KEY_IMPL(SuspiciousSiteTrigger);

// Starts in monitor mode or idle, never in a loading state. The delay is stored in whole
// milliseconds, so the default of 15 seconds becomes 15000.
SuspiciousSiteTrigger::SuspiciousSiteTrigger(
    content::WebContents* web_contents, TriggerManager* trigger_manager, PrefService* prefs,
    SafeBrowsingNavigationObserverManager* referrer_chain_source,
    base::TimeDelta finish_report_delay, bool monitor_mode)
    : content::WebContentsUserData<SuspiciousSiteTrigger>(*web_contents),
      finish_report_delay_ms_(finish_report_delay.InMilliseconds()),
      state_(monitor_mode ? SuspiciousSiteTriggerState::kMonitorMode
                          : SuspiciousSiteTriggerState::kIdle),
      trigger_manager_(trigger_manager),
      prefs_(prefs),
      referrer_chain_source_(referrer_chain_source),
      task_runner_(base::SequencedTaskRunner::GetCurrentDefault()) {}

SuspiciousSiteTrigger::~SuspiciousSiteTrigger() = default;

// static
void SuspiciousSiteTrigger::OnSuspiciousSiteDetected(
    const WebContentsGetter& web_contents_getter) {
  // The getter is run only now, since the tab may have closed after the check began; an unset
  // getter counts as no tab.
  content::WebContents* web_contents = web_contents_getter ? web_contents_getter.Run() : nullptr;
  if (!web_contents) return;
  if (SuspiciousSiteTrigger* trigger = FromWebContents(web_contents)) {
    trigger->SuspiciousSiteDetected();
  }
}

void SuspiciousSiteTrigger::SuspiciousSiteDetected() {
  // Counted before the state is looked at, so repeated notices and those in monitor mode are
  // included.
  RecordEvent(SuspiciousSiteEvent::kSuspiciousSiteDetected);
  switch (state_) {
    case SuspiciousSiteTriggerState::kIdle:
      StartReport();
      return;
    case SuspiciousSiteTriggerState::kLoading:
      // The report starts once the owner sees the load finish.
      state_ = SuspiciousSiteTriggerState::kLoadingWillReport;
      return;
    case SuspiciousSiteTriggerState::kLoadingWillReport:
    case SuspiciousSiteTriggerState::kReportStarted:
      return;  // A report is already coming.
    case SuspiciousSiteTriggerState::kMonitorMode: {
      if (!trigger_manager_) return;
      TriggerManagerReason reason = TriggerManagerReason::NO_REASON;
      const BlockingPageDisplayOptions options =
          TriggerManager::GetErrorDisplayOptions(prefs_, &GetWebContents());
      // An exhausted daily quota is the one refusal that still counts here, as the page would
      // otherwise have qualified. With any other refusal reason nothing is recorded.
      if (trigger_manager_->CanCollectThreatDetails(options, TriggerType::SUSPICIOUS_SITE,
                                                    &reason) ||
          reason == TriggerManagerReason::DAILY_QUOTA_EXCEEDED) {
        RecordEvent(SuspiciousSiteEvent::kReportPossibleButQuotaExceeded);
      }
      return;
    }
  }
}

// Describes the tab's current main frame as the unsafe resource and asks the manager to collect
// for it. The state becomes kReportStarted only when the manager accepts.
void SuspiciousSiteTrigger::StartReport() {
  if (!trigger_manager_) return;
  content::WebContents* web_contents = &GetWebContents();
  const BlockingPageDisplayOptions options =
      TriggerManager::GetErrorDisplayOptions(prefs_, web_contents);
  UnsafeResource resource;
  content::RenderFrameHost* frame = web_contents->GetPrimaryMainFrame();
  // Both URLs are the last committed one, so no redirect is expressed. Without a main frame they
  // are empty and the frame ids keep their defaults.
  resource.url = frame ? frame->GetLastCommittedURL() : GURL();
  resource.original_url = resource.url;
  resource.threat_type = SB_THREAT_TYPE_SUSPICIOUS_SITE;
  if (frame) {
    resource.render_process_id = frame->GetProcessId();
    resource.frame_tree_node_id = frame->GetFrameTreeNodeId();
  }
  TriggerManagerReason reason = TriggerManagerReason::NO_REASON;
  if (!trigger_manager_->BeginThreatDetailsCollectionWithReason(
          TriggerType::SUSPICIOUS_SITE, web_contents, resource, referrer_chain_source_, options,
          &reason)) {
    RecordEvent(SuspiciousSiteEvent::kReportStartFailed);
    // The state is left as it was, so after a refusal from idle a later notice can try again. The
    // bound is exclusive: reasons 0 to 5 get their own buckets.
    base::UmaHistogramExactLinear("SafeBrowsingTest.Triggers.SuspiciousSite.ReportRejectionReason",
                                  static_cast<int>(reason), 6);
    return;
  }
  // The weak pointer cancels the task if the tab, and this trigger with it, goes away during the
  // delay.
  task_runner_->PostDelayedTask(FROM_HERE,
                                base::BindOnce(&SuspiciousSiteTrigger::ReportDelayTimerFired,
                                               weak_factory_.GetWeakPtr()),
                                base::Milliseconds(finish_report_delay_ms_));
  RecordEvent(SuspiciousSiteEvent::kPendingReportStarted);
  state_ = SuspiciousSiteTriggerState::kReportStarted;
}

void SuspiciousSiteTrigger::ReportDelayTimerFired() {
  RecordEvent(SuspiciousSiteEvent::kReportDelayTimer);
  // Recorded before the check below, so the histogram also shows timers that fired in some other
  // state.
  base::UmaHistogramEnumeration("SafeBrowsingTest.Triggers.SuspiciousSite.DelayTimerState",
                                state_);
  if (state_ != SuspiciousSiteTriggerState::kReportStarted) {
    return;  // Cancelled meanwhile.
  }
  // Set back before finishing, so the trigger is ready for a new notice whether or not the report
  // can be finished.
  state_ = SuspiciousSiteTriggerState::kIdle;
  // The collection time has already passed in the delayed task, so a zero delay is handed on.
  const FinishResult result = trigger_manager_->FinishCollectingThreatDetails(
      TriggerType::SUSPICIOUS_SITE, &GetWebContents(), base::TimeDelta(), /*did_proceed=*/false,
      /*visit_count=*/0, TriggerManager::GetErrorDisplayOptions(prefs_, &GetWebContents()),
      /*is_survey_candidate=*/false);
  // Success needs both flags; if either is false, the event is a failed finish.
  RecordEvent(result.should_send && result.finished ? SuspiciousSiteEvent::kReportFinished
                                                    : SuspiciousSiteEvent::kReportFinishFailed);
}

}  // namespace talvex_safe_browsing
