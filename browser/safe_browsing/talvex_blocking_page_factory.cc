#include "browser/safe_browsing/talvex_blocking_page_factory.h"

#include <utility>

#include "components/prefs/pref_service.h"
#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

// Pages in the tab's window: a link's in a new tab right of the warning,
// the settings page in a tab of its own (one already showing it is
// selected).
class TabWindowPageOpener : public tsb::WindowPageOpener {
 public:
  void OpenInNewForegroundTab(content::WebContents* tab, const GURL& url) override {
    Browser* browser = FindBrowserWithTab(tab);
    if (!browser) return;
    const int index = browser->tab_strip_model()->GetIndexOfWebContents(tab);
    browser->AddTabAt(url, index == TabStripModel::kNoTab ? -1 : index + 1,
                      /*foreground=*/true);
  }
  void OpenEnhancedProtectionSettings(content::WebContents* tab,
                                      bool with_promotion_bubble) override {
    Browser* browser = FindBrowserWithTab(tab);
    if (!browser) return;
    durezevi::ShowSingletonTab(browser, EnhancedProtectionSettingsUrl(with_promotion_bubble));
  }
};

}  // namespace

GURL EnhancedProtectionSettingsUrl(bool with_promotion_bubble) {
  // The security page at its enhanced-protection option; the referral says
  // a warning page sent the user.
  return GURL(with_promotion_bubble
                  ? "redoze://settings/security?q=enhanced&bubble=esb&referral=interstitial"
                  : "redoze://settings/security?q=enhanced&referral=interstitial");
}

TalvexBlockingPageFactory::TalvexBlockingPageFactory() = default;
TalvexBlockingPageFactory::~TalvexBlockingPageFactory() = default;

std::unique_ptr<tsb::SafeBrowsingBlockingPage> TalvexBlockingPageFactory::CreateSafeBrowsingPage(
    tsb::BaseUIManager* ui_manager, content::WebContents* web_contents,
    const GURL& main_frame_url, const std::vector<tsb::UnsafeResource>& resources,
    bool should_trigger_reporting) {
  if (!web_contents || resources.empty()) {
    return nullptr;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents->GetBrowserContext());
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  tsb::BlockingPageDisplayOptions options;
  // Several resources: the page stands over a committed page, whatever the
  // first one is (going back then leaves that page, not a pending load).
  options.main_frame_load_blocked =
      resources.size() == 1 && tsb::IsMainPageLoadPending(resources.front());
  options.off_the_record = web_contents->GetBrowserContext()->IsOffTheRecord();
  if (prefs) {
    const PrefService::Preference* opt_in =
        prefs->FindPreference(prefs::kSafeBrowsingExtendedReportingOptInAllowed);
    options.extended_reporting_opt_in_allowed =
        opt_in && opt_in->GetValue() && opt_in->GetValue()->is_bool() &&
        opt_in->GetValue()->GetBool();
    options.extended_reporting_enabled = tsb::IsExtendedReportingEnabled(*prefs);
    options.extended_reporting_policy_managed =
        prefs->IsManagedPreference(tsb::prefs::kSafeBrowsingScoutReportingEnabled);
    options.enhanced_protection_enabled =
        tsb::GetSafeBrowsingState(*prefs) == tsb::SafeBrowsingState::kEnhancedProtection;
    options.safe_browsing_managed = tsb::IsSafeBrowsingPolicyManaged(*prefs);
    options.proceed_anyway_disabled =
        prefs->GetBoolean(tsb::prefs::kSafeBrowsingProceedAnywayDisabled);
  }
  options.open_links_in_new_tab = true;
  options.always_show_back_to_safety = true;
  options.enhanced_protection_message_enabled = true;
  options.help_center_article_link = "cpn_safe_browsing";
  const auto [prefix, suffix] = tsb::ReportingDetailsForResources(resources);
  auto controller = std::make_unique<tsb::SafeBrowsingControllerClient>(
      web_contents,
      std::make_unique<security_interstitials::MetricsHelper>(
          resources.front().url,
          security_interstitials::MetricsHelper::ReportDetails{prefix, suffix},
          HistoryServiceFactory::GetForBrowserContext(web_contents->GetBrowserContext())),
      prefs, ui_manager->app_locale(), ui_manager->default_safe_page());
  controller->set_window_page_opener(std::make_unique<TabWindowPageOpener>());
  auto page = std::make_unique<tsb::SafeBrowsingBlockingPage>(
      ui_manager, web_contents, main_frame_url, resources, std::move(controller), options);
  page->set_surveys_enabled(prefs && prefs->GetBoolean(tsb::prefs::kSafeBrowsingSurveysEnabled));
  if (tsb::SafeBrowsingMetricsCollector* collector =
          GetMetricsCollector(web_contents->GetBrowserContext())) {
    page->SetMetricsCollector(collector->GetWeakPtr());
  }
  if (should_trigger_reporting && resources.size() == 1 && threat_details_starter_) {
    page->set_threat_details_finisher(
        threat_details_starter_.Run(web_contents, resources.front(), options));
  }
  return page;
}

}  // namespace safe_browsing
