/*
 * Builds the two enterprise pages, each with its own controller client made by one shared helper.
 * The warn page also receives the UI manager and the resources, while the block page is made from
 * the tab, the URL and the client alone.
 */
#include "components/talvex_safe_browsing/content/browser/blocking_page_factory.h"

#include <utility>

#include "components/talvex_safe_browsing/content/browser/enterprise_block_page.h"
#include "components/talvex_safe_browsing/content/browser/enterprise_warn_page.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

constexpr char kEnterpriseDefaultSafePage[] = "redoze://newtab/";

std::unique_ptr<SafeBrowsingControllerClient> EnterpriseControllerClient(
    content::WebContents* web_contents, const GURL& main_frame_url, const char* metric_prefix) {
  // The client takes ownership of a new metrics helper, so two pages never share one. The
  // preferences are null and the language is fixed, as this base factory has no profile to take
  // them from.
  return std::make_unique<SafeBrowsingControllerClient>(
      web_contents,
      std::make_unique<security_interstitials::MetricsHelper>(main_frame_url, metric_prefix),
      /*prefs=*/nullptr, "en-US", GURL(kEnterpriseDefaultSafePage));
}

}  // namespace

std::unique_ptr<EnterpriseWarnPage> BlockingPageFactory::CreateEnterpriseWarnPage(
    BaseUIManager* ui_manager, content::WebContents* web_contents, const GURL& main_frame_url,
    const std::vector<UnsafeResource>& resources) {
  return std::make_unique<EnterpriseWarnPage>(
      ui_manager, web_contents, main_frame_url, resources,
      EnterpriseControllerClient(web_contents, main_frame_url, "enterprise_warn"));
}

std::unique_ptr<EnterpriseBlockPage> BlockingPageFactory::CreateEnterpriseBlockPage(
    BaseUIManager* ui_manager, content::WebContents* web_contents, const GURL& main_frame_url,
    const std::vector<UnsafeResource>& resources) {
  // `ui_manager` and `resources` are part of the shared signature but are not passed on.
  return std::make_unique<EnterpriseBlockPage>(
      web_contents, main_frame_url,
      EnterpriseControllerClient(web_contents, main_frame_url, "enterprise_block"));
}

}  // namespace talvex_safe_browsing
