/*
 * Routes warning-page outcomes and reports to callbacks that the embedder installs through
 * SetReportSenders. An unset callback turns its kind of report off, and after a shutdown the
 * threat, survey and hit reports are dropped too. A warning page produces one event when it is
 * created and another if the user proceeds; both skip off-the-record tabs. Page handling itself is
 * left to the base class and the blocking page factory. Apart from the observer calls and the
 * plain getters, methods must run on one sequence.
 */
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"

#include <utility>

#include "base/feature_list.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"

namespace talvex_safe_browsing {

UIManager::ReportSenders::ReportSenders() = default;
UIManager::ReportSenders::ReportSenders(ReportSenders&&) = default;
UIManager::ReportSenders& UIManager::ReportSenders::operator=(ReportSenders&&) = default;
UIManager::ReportSenders::~ReportSenders() = default;

// Takes ownership of the factory, which must not be null by the time a blocking page is created,
// as it is used there unchecked.
UIManager::UIManager(std::unique_ptr<BlockingPageFactory> blocking_page_factory,
                     GURL default_safe_page, std::string app_locale)
    : blocking_page_factory_(std::move(blocking_page_factory)),
      default_safe_page_(std::move(default_safe_page)),
      app_locale_(std::move(app_locale)) {}

UIManager::~UIManager() = default;

// Replaces the whole set: a sender left unset in `senders` is switched off even if it was set
// before.
void UIManager::SetReportSenders(ReportSenders senders) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  report_senders_ = std::move(senders);
}

void UIManager::Stop(bool shutdown) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stop(false) changes nothing. The flag is not cleared again, so a shutdown is final for this
  // object.
  if (shutdown) {
    shutting_down_ = true;
  }
}

// Holds the raw pointer without owning it, so an observer must be removed before it is destroyed.
void UIManager::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void UIManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void UIManager::DisplayBlockingPage(const UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Observers hear of every threat found, reported or not.
  for (Observer& observer : observers_) {
    observer.OnSafeBrowsingHit(resource);
  }
  BaseUIManager::DisplayBlockingPage(resource);
}

// Takes ownership of the report; when it is dropped here, it is destroyed on return and the caller
// is not told.
void UIManager::SendThreatReport(content::BrowserContext* browser_context,
                                 std::unique_ptr<ClientSafeBrowsingReportRequest> report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutting_down_ || !report_senders_.threat_report) {
    return;
  }
  report_senders_.threat_report.Run(browser_context, std::move(report));
}

// Uses a sender of its own, so surveys can be off while threat reports are on, and the other way
// round.
void UIManager::AttachDetailsAndLaunchSurvey(
    content::BrowserContext* browser_context,
    std::unique_ptr<ClientSafeBrowsingReportRequest> report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutting_down_ || !report_senders_.warning_survey) {
    return;
  }
  report_senders_.warning_survey.Run(browser_context, std::move(report));
}

void UIManager::SendHitReport(const UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutting_down_ || !report_senders_.hit_report) {
    return;
  }
  // The tab is looked up from the resource at the time of sending.
  report_senders_.hit_report.Run(resource, GetWebContentsForResource(resource));
}

// The caller owns the returned page. Creating it already counts as an event with proceeded false;
// if the user later goes on, OnBlockingPageDone adds a second one with proceeded true, so one
// bypassed warning gives two events.
std::unique_ptr<security_interstitials::SecurityInterstitialPage>
UIManager::CreatePostCommitBlockingPage(content::WebContents* web_contents,
                                        const GURL& blocked_url, const UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<security_interstitials::SecurityInterstitialPage> page =
      blocking_page_factory_->CreateSafeBrowsingPage(this, web_contents, blocked_url, {resource},
                                                     /*should_trigger_reporting=*/true);
  ReportSecurityInterstitialEvent(web_contents, blocked_url, resource.threat_type,
                                  /*proceeded=*/false);
  return page;
}

void UIManager::OnBlockingPageDone(const std::vector<UnsafeResource>& resources, bool proceed,
                                   content::WebContents* web_contents, const GURL& main_frame_url,
                                   bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The base class handles both outcomes, so it runs ahead of the early return for users who did
  // not proceed.
  BaseUIManager::OnBlockingPageDone(resources, proceed, web_contents, main_frame_url,
                                    showed_interstitial);
  if (!proceed || resources.empty()) {
    return;
  }
  // Only the first resource is reported, however many the page covered; the check above guarantees
  // that there is one.
  const UnsafeResource& first = resources.front();
  // A managed-policy warning is reported as a URL filtering event instead, and the return keeps
  // the same bypass from being reported twice. With the feature off, it falls through to the
  // ordinary event below.
  if (base::FeatureList::IsEnabled(kTalvexRealTimeUrlFilteringForEnterprise) &&
      first.threat_type == SB_THREAT_TYPE_MANAGED_POLICY_WARN) {
    MaybeTriggerUrlFilteringInterstitialEvent(web_contents, main_frame_url,
                                              "ENTERPRISE_WARNED_BYPASS",
                                              first.rt_lookup_response);
    return;
  }
  ReportSecurityInterstitialEvent(web_contents, main_frame_url, first.threat_type,
                                  /*proceeded=*/true);
}

// `threat_type` is passed on as given, unlike in ReportSecurityInterstitialEvent, which turns an
// enum value into its report name.
void UIManager::MaybeTriggerUrlFilteringInterstitialEvent(content::WebContents* web_contents,
                                                          const GURL& page_url,
                                                          const std::string& threat_type,
                                                          const RTLookupResponse& response) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The null check must come first, since the browser context is read through the tab. Visits in
  // off-the-record tabs are left out of these events.
  if (!web_contents || web_contents->GetBrowserContext()->IsOffTheRecord() ||
      !report_senders_.url_filtering_event) {
    return;
  }
  report_senders_.url_filtering_event.Run(web_contents, page_url, threat_type, response);
}

// Shared by page creation (proceeded false) and bypass (proceeded true), so both events pass the
// same checks and name the threat in the same way.
void UIManager::ReportSecurityInterstitialEvent(content::WebContents* web_contents,
                                                const GURL& page_url, SBThreatType threat_type,
                                                bool proceeded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!web_contents || web_contents->GetBrowserContext()->IsOffTheRecord() ||
      !report_senders_.security_interstitial_event) {
    return;
  }
  report_senders_.security_interstitial_event.Run(web_contents, page_url,
                                                  ThreatTypeReportName(threat_type),
                                                  /*net_error=*/0, proceeded);
}

std::string UIManager::app_locale() const {
  return app_locale_;
}

GURL UIManager::default_safe_page() const {
  return default_safe_page_;
}

}  // namespace talvex_safe_browsing
