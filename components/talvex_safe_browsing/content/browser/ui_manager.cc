#include "components/talvex_safe_browsing/content/browser/ui_manager.h"

#include <utility>

#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"

namespace talvex_safe_browsing {

UIManager::ReportSenders::ReportSenders() = default;
UIManager::ReportSenders::ReportSenders(ReportSenders&&) = default;
UIManager::ReportSenders& UIManager::ReportSenders::operator=(ReportSenders&&) = default;
UIManager::ReportSenders::~ReportSenders() = default;

UIManager::UIManager(std::unique_ptr<BlockingPageFactory> blocking_page_factory,
                     GURL default_safe_page, std::string app_locale)
    : blocking_page_factory_(std::move(blocking_page_factory)),
      default_safe_page_(std::move(default_safe_page)),
      app_locale_(std::move(app_locale)) {}

UIManager::~UIManager() = default;

void UIManager::SetReportSenders(ReportSenders senders) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  report_senders_ = std::move(senders);
}

void UIManager::Stop(bool shutdown) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutdown) {
    shutting_down_ = true;
  }
}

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

void UIManager::SendThreatReport(content::BrowserContext* browser_context,
                                 std::unique_ptr<ClientSafeBrowsingReportRequest> report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutting_down_ || !report_senders_.threat_report) {
    return;
  }
  report_senders_.threat_report.Run(browser_context, std::move(report));
}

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
  report_senders_.hit_report.Run(resource, GetWebContentsForResource(resource));
}

std::unique_ptr<security_interstitials::SecurityInterstitialPage>
UIManager::CreatePostCommitBlockingPage(content::WebContents* web_contents,
                                        const GURL& blocked_url, const UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return blocking_page_factory_->CreateSafeBrowsingPage(this, web_contents, blocked_url,
                                                        {resource},
                                                        /*should_trigger_reporting=*/true);
}

std::string UIManager::app_locale() const {
  return app_locale_;
}

GURL UIManager::default_safe_page() const {
  return default_safe_page_;
}

}  // namespace talvex_safe_browsing
