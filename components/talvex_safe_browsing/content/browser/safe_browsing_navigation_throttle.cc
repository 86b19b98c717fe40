/*
 * Replaces the error page of a failed navigation with a safe browsing warning when a threat was
 * queued for it. MaybeCreate decides which navigations get a throttle; on failure the throttle
 * takes the most severe resource from the UI manager, lets the threat type choose the page and the
 * event to report, and cancels with that page's HTML. The page object itself goes to the tab's
 * interstitial helper. Without a threat or a page, the failure goes on unchanged.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_throttle.h"

#include <utility>

#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_safe_browsing/content/browser/enterprise_block_page.h"
#include "components/talvex_safe_browsing/content/browser/enterprise_warn_page.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "content/public/browser/navigation_handle.h"
#include "net/base/net_errors.h"

namespace talvex_safe_browsing {

// static
std::unique_ptr<content::NavigationThrottle> SafeBrowsingNavigationThrottle::MaybeCreate(
    content::NavigationHandle* handle, scoped_refptr<UIManager> ui_manager) {
  // Primary also rules out the main frame of a prerendered page, not just subframes.
  if (!ui_manager || !handle->IsInPrimaryMainFrame()) {
    return nullptr;
  }
  return std::make_unique<SafeBrowsingNavigationThrottle>(handle, std::move(ui_manager));
}

SafeBrowsingNavigationThrottle::SafeBrowsingNavigationThrottle(
    content::NavigationHandle* handle, scoped_refptr<UIManager> ui_manager)
    : content::NavigationThrottle(handle), ui_manager_(std::move(ui_manager)) {}

SafeBrowsingNavigationThrottle::~SafeBrowsingNavigationThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult
SafeBrowsingNavigationThrottle::WillFailRequest() {
  UnsafeResource resource;
  const uint32_t severity = ui_manager_->PopMostSevereResource(navigation_handle(), &resource);
  if (severity == kLeastSevere || resource.threat_type == SB_THREAT_TYPE_SAFE) {
    return PROCEED;  // The failure is not safe browsing's.
  }
  content::WebContents* web_contents = navigation_handle()->GetWebContents();
  // After redirects this is the latest URL, so the page and the events name it even when an
  // earlier hop was the one flagged.
  const GURL url = navigation_handle()->GetURL();
  BlockingPageFactory* factory = ui_manager_->blocking_page_factory();
  std::unique_ptr<security_interstitials::SecurityInterstitialPage> page;
  // The two policy verdicts have their own pages and carry the lookup response in their events;
  // every other threat type shares the general warning.
  switch (resource.threat_type) {
    case SB_THREAT_TYPE_MANAGED_POLICY_BLOCK:
      page = factory->CreateEnterpriseBlockPage(ui_manager_.get(), web_contents, url, {resource});
      ui_manager_->MaybeTriggerUrlFilteringInterstitialEvent(
          web_contents, url, "ENTERPRISE_BLOCKED_SEEN", resource.rt_lookup_response);
      break;
    case SB_THREAT_TYPE_MANAGED_POLICY_WARN:
      page = factory->CreateEnterpriseWarnPage(ui_manager_.get(), web_contents, url, {resource});
      ui_manager_->MaybeTriggerUrlFilteringInterstitialEvent(
          web_contents, url, "ENTERPRISE_WARNED_SEEN", resource.rt_lookup_response);
      break;
    default:
      page = factory->CreateSafeBrowsingPage(ui_manager_.get(), web_contents, url, {resource},
                                             /*should_trigger_reporting=*/true);
      // Not proceeded, since the page is only about to be shown and the user has made no choice
      // yet.
      ui_manager_->ReportSecurityInterstitialEvent(web_contents, url, resource.threat_type,
                                                   /*proceeded=*/false);
      break;
  }
  if (!page) {
    return PROCEED;
  }
  // Taken before the page is moved away below, after which the pointer is null.
  std::string html = page->GetHTMLContents();
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(
      navigation_handle(), std::move(page));
  // The HTML travels with the cancel result and is what the tab shows in place of the usual error
  // page.
  return ThrottleCheckResult(CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html));
}

const char* SafeBrowsingNavigationThrottle::GetNameForLogging() {
  return "SafeBrowsingNavigationThrottle";
}

}  // namespace talvex_safe_browsing
