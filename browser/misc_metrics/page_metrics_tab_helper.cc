/*
 * Decides for each finished navigation whether it is a page load and passes the answer to the page
 * counter of the tab's profile. DidFinishNavigation asks the static CountedAsReload, which gives
 * nothing, false for a plain load or true for a reload. Only the last two go on to PageMetrics,
 * reached through the profile's service. The helper itself keeps no count.
 */
#include "browser/misc_metrics/page_metrics_tab_helper.h"

#include "browser/misc_metrics/profile_misc_metrics_service.h"
#include "components/misc_metrics/page_metrics.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"

namespace misc_metrics {

WEB_CONTENTS_USER_DATA_KEY_IMPL(PageMetricsTabHelper);

PageMetricsTabHelper::PageMetricsTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<PageMetricsTabHelper>(*web_contents) {}

PageMetricsTabHelper::~PageMetricsTabHelper() = default;

// static
std::optional<bool> PageMetricsTabHelper::CountedAsReload(
    content::NavigationHandle* navigation_handle) {
  // A committed error page passes this test, so it counts as a load.
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument() ||
      !navigation_handle->HasCommitted() ||
      navigation_handle->GetRestoreType() == content::RestoreType::kRestored) {
    return std::nullopt;
  }
  const GURL& url = navigation_handle->GetURL();
  if (url.scheme() != "http" && url.scheme() != "https") {
    return std::nullopt;
  }
  const content::ReloadType reload_type = navigation_handle->GetReloadType();
  const bool is_reload = reload_type == content::ReloadType::NORMAL ||
                         reload_type == content::ReloadType::BYPASSING_CACHE;
  if (is_reload && navigation_handle->IsRendererInitiated()) {
    return std::nullopt;  // The page reloaded itself: not the user's reload.
  }
  return is_reload;
}

void PageMetricsTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  const std::optional<bool> is_reload = CountedAsReload(navigation_handle);
  // This tests for an empty optional, not for false: a held false goes on and is counted as a
  // plain load.
  if (!is_reload) {
    return;
  }
  // Looked up per page: the service goes with its profile.
  ProfileMiscMetricsService* service =
      ProfileMiscMetricsService::GetForContext(web_contents()->GetBrowserContext());
  // Either step can give null: an off-the-record tab has no service, and a profile without history
  // has no page metrics.
  if (PageMetrics* page_metrics = service ? service->GetPageMetrics() : nullptr) {
    page_metrics->IncrementPagesLoadedCount(*is_reload);
  }
}

}  // namespace misc_metrics
