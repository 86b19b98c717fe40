#include "browser/safe_browsing/safe_browsing_reports.h"

#include "browser/safe_browsing/safe_browsing_private_event_router.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "components/enterprise/connectors/realtime_reporting_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"
#include "components/talvex_safe_browsing/content/browser/threat_details.h"
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_manager.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

// The user's consent to reports from this tab's profile.
bool ReportsAllowed(content::WebContents* web_contents) {
  if (!web_contents || web_contents->GetBrowserContext()->IsOffTheRecord()) {
    return false;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents->GetBrowserContext());
  return profile && tsb::IsExtendedReportingEnabled(*profile->GetPrefs());
}

void SendHitReport(tsb::UIManager* ui_manager, const tsb::UnsafeResource& resource,
                   content::WebContents* web_contents) {
  if (!web_contents || ui_manager->shutting_down() || !ReportsAllowed(web_contents)) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents->GetBrowserContext());
  tsb::PingManager* ping_manager = GetPingManager(web_contents->GetBrowserContext());
  if (!ping_manager) {
    return;
  }
  tsb::HitReport report;
  report.malicious_url = resource.url;
  report.is_subresource = resource.is_subresource;
  report.threat_type = resource.threat_type;
  report.threat_source = resource.threat_source;
  report.population_id = resource.threat_metadata.population_id;
  if (content::NavigationEntry* entry = tsb::NavigationEntryForResource(resource)) {
    report.page_url = entry->GetURL();
    report.referrer_url = entry->GetReferrer().url;
  }
  if (!resource.is_subresource && !resource.original_url.is_empty() &&
      resource.original_url != resource.url) {
    report.referrer_url = report.page_url;
    report.page_url = resource.original_url;
  }
  PrefService* prefs = profile->GetPrefs();
  report.extended_reporting_level = static_cast<int>(tsb::GetExtendedReportingLevel(*prefs));
  report.is_enhanced_protection =
      tsb::GetSafeBrowsingState(*prefs) == tsb::SafeBrowsingState::kEnhancedProtection;
  ping_manager->ReportSafeBrowsingHit(report);
}

void SendThreatReport(content::BrowserContext* browser_context,
                      std::unique_ptr<tsb::ClientSafeBrowsingReportRequest> report) {
  if (tsb::PingManager* ping_manager = GetPingManager(browser_context)) {
    ping_manager->ReportThreatDetails(std::move(report), /*attach_default_data=*/true);
  }
}

}  // namespace

static void SendUrlFilteringEvent(content::WebContents* web_contents, const GURL& page_url,
                           const std::string& threat_type, const tsb::RTLookupResponse& response) {
  if (SafeBrowsingPrivateEventRouter* router =
          GetSafeBrowsingPrivateEventRouter(web_contents->GetBrowserContext())) {
    router->OnUrlFilteringInterstitial(page_url, threat_type, response);
  }
}

static void SendSecurityInterstitialEvent(content::WebContents* web_contents, const GURL& page_url,
                                          const std::string& reason, int net_error,
                                          bool proceeded) {
  content::BrowserContext* context = web_contents->GetBrowserContext();
  enterprise_connectors::ConnectorsService* connectors = GetConnectorsService(context);
  enterprise_connectors::RealtimeReportingClient* reporting = GetRealtimeReportingClient(context);
  if (!connectors || !reporting) {
    return;
  }
  if (std::optional<enterprise_connectors::ReportingSettings> settings =
          connectors->GetReportingSettings()) {
    reporting->ReportSecurityInterstitialEvent(*settings, page_url, reason, net_error, proceeded);
  }
}

tsb::UIManager::ReportSenders MakeReportSenders(tsb::UIManager* ui_manager) {
  tsb::UIManager::ReportSenders senders;
  senders.url_filtering_event = base::BindRepeating(&SendUrlFilteringEvent);
  senders.security_interstitial_event = base::BindRepeating(&SendSecurityInterstitialEvent);
  senders.hit_report = base::BindRepeating(&SendHitReport, base::Unretained(ui_manager));
  senders.threat_report = base::BindRepeating(&SendThreatReport);
  senders.warning_survey = base::BindRepeating(
      [](content::BrowserContext* browser_context,
         std::unique_ptr<tsb::ClientSafeBrowsingReportRequest> report) {
        if (tsb::PingManager* ping_manager = GetPingManager(browser_context)) {
          ping_manager->LaunchWarningSurvey(std::move(report));
        }
      });
  return senders;
}

tsb::SafeBrowsingBlockingPage::ThreatDetailsFinisher StartThreatDetails(
    base::WeakPtr<tsb::TriggerManager> trigger_manager, content::WebContents* web_contents,
    const tsb::UnsafeResource& resource, const tsb::BlockingPageDisplayOptions& options) {
  if (!trigger_manager || !web_contents ||
      tsb::ReportTypeForThreatType(resource.threat_type) ==
          tsb::ClientSafeBrowsingReportRequest::UNKNOWN) {
    return {};
  }
  if (!trigger_manager->BeginThreatDetailsCollection(
          tsb::TriggerType::SECURITY_INTERSTITIAL, web_contents, resource,
          GetNavigationObserverManager(web_contents->GetBrowserContext()), options)) {
    return {};
  }
  return base::BindOnce(
      [](base::WeakPtr<tsb::TriggerManager> trigger_manager, content::WebContents* web_contents,
         tsb::BlockingPageDisplayOptions options, base::TimeDelta delay, bool did_proceed,
         int number_of_visits, bool is_survey_candidate) {
        if (!trigger_manager) {
          return false;
        }
        // The user may have opted in on the page itself.
        Profile* profile = Profile::FromBrowserContext(web_contents->GetBrowserContext());
        if (profile) {
          options.extended_reporting_enabled =
              tsb::IsExtendedReportingEnabled(*profile->GetPrefs());
        }
        return trigger_manager
            ->FinishCollectingThreatDetails(tsb::TriggerType::SECURITY_INTERSTITIAL,
                                            web_contents, delay, did_proceed, number_of_visits,
                                            options, is_survey_candidate)
            .should_send;
      },
      trigger_manager, web_contents, options);
}

}  // namespace safe_browsing
