#include "browser/safe_browsing/safe_browsing_reports.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"
#include "components/talvex_safe_browsing/content/browser/threat_details.h"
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

// Sends the finished report, unless the service shut down or the profile
// went meanwhile.
void SendFinishedReport(scoped_refptr<tsb::UIManager> ui_manager,
                        base::WeakPtr<tsb::PingManager> ping_manager,
                        std::unique_ptr<tsb::ClientSafeBrowsingReportRequest> report) {
  if (!ping_manager || ui_manager->shutting_down()) {
    return;
  }
  ping_manager->ReportThreatDetails(std::move(report), /*attach_default_data=*/true);
}

}  // namespace

tsb::UIManager::ReportSenders MakeReportSenders(tsb::UIManager* ui_manager) {
  tsb::UIManager::ReportSenders senders;
  senders.hit_report = base::BindRepeating(&SendHitReport, base::Unretained(ui_manager));
  senders.threat_report = base::BindRepeating(&SendThreatReport);
  return senders;
}

tsb::SafeBrowsingBlockingPage::ThreatDetailsFinisher StartThreatDetails(
    tsb::UIManager* ui_manager, content::WebContents* web_contents,
    const tsb::UnsafeResource& resource, const tsb::BlockingPageDisplayOptions& options) {
  if (!ReportsAllowed(web_contents) || !options.extended_reporting_opt_in_allowed ||
      tsb::ReportTypeForThreatType(resource.threat_type) ==
          tsb::ClientSafeBrowsingReportRequest::UNKNOWN) {
    return {};
  }
  tsb::PingManager* ping_manager = GetPingManager(web_contents->GetBrowserContext());
  if (!ping_manager) {
    return {};
  }
  // The page as its entry says now; the referrer chain when the page
  // closes, once the navigation observer recorded the warning's navigation.
  const content::NavigationEntry* entry = tsb::NavigationEntryForResource(resource);
  const GURL page_url = entry ? entry->GetURL() : GURL();
  const GURL referrer_url = entry ? entry->GetReferrer().url : GURL();
  const int32_t tab_id = tsb::SafeBrowsingNavigationObserver::TabIdOf(web_contents);
  return base::BindOnce(
      [](scoped_refptr<tsb::UIManager> ui_manager, base::WeakPtr<tsb::PingManager> ping_manager,
         tsb::SafeBrowsingNavigationObserverManager* navigation_observer,
         tsb::UnsafeResource resource, GURL page_url, GURL referrer_url, int32_t tab_id,
         base::TimeDelta delay, bool did_proceed, int number_of_visits) {
        auto report = std::make_unique<tsb::ClientSafeBrowsingReportRequest>();
        tsb::FillReportFromResource(resource, page_url, referrer_url,
                                    ping_manager ? navigation_observer : nullptr, tab_id,
                                    report.get());
        report->set_did_proceed(did_proceed);
        if (number_of_visits >= 0) {
          report->set_repeat_visit(number_of_visits > 0);
        }
        base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
            FROM_HERE,
            base::BindOnce(&SendFinishedReport, ui_manager, ping_manager, std::move(report)),
            delay);
        return true;
      },
      scoped_refptr<tsb::UIManager>(ui_manager), ping_manager->GetWeakPtr(),
      GetNavigationObserverManager(web_contents->GetBrowserContext()),
      resource, page_url, referrer_url, tab_id);
}

}  // namespace safe_browsing
