#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"

#include <optional>
#include <vector>

#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace talvex_safe_browsing {

WEB_CONTENTS_USER_DATA_KEY_IMPL(SafeBrowsingNavigationObserver);

SafeBrowsingNavigationObserver::SafeBrowsingNavigationObserver(
    content::WebContents* web_contents, SafeBrowsingNavigationObserverManager* manager)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<SafeBrowsingNavigationObserver>(*web_contents),
      manager_(manager) {}

SafeBrowsingNavigationObserver::~SafeBrowsingNavigationObserver() = default;

// static
int32_t SafeBrowsingNavigationObserver::TabIdOf(content::WebContents* web_contents) {
  return web_contents && web_contents->GetPrimaryMainFrame()
             ? web_contents->GetPrimaryMainFrame()->GetFrameTreeNodeId()
             : -1;
}

namespace {

// The navigation as the manager records it; none for navigations it does
// not follow.
std::optional<NavigationEvent> EventOf(content::NavigationHandle* handle,
                                       content::WebContents* web_contents) {
  if (!handle->IsInPrimaryMainFrame() || handle->IsSameDocument()) {
    return std::nullopt;
  }
  const std::vector<GURL>& chain = handle->GetRedirectChain();
  if (chain.empty()) {
    return std::nullopt;
  }
  NavigationEvent event;
  event.source_url = handle->GetReferrer().url;
  event.source_main_frame_url = handle->GetReferrer().url;
  event.original_request_url = chain.front();
  event.server_redirect_urls.assign(chain.begin() + 1, chain.end());
  event.target_tab_id = SafeBrowsingNavigationObserver::TabIdOf(web_contents);
  event.last_updated = base::Time::Now();
  event.navigation_initiation =
      !handle->IsRendererInitiated() ? ReferrerChainEntry::BROWSER_INITIATED
      : handle->HasUserGesture()     ? ReferrerChainEntry::RENDERER_INITIATED_WITH_USER_GESTURE
                                     : ReferrerChainEntry::RENDERER_INITIATED_WITHOUT_USER_GESTURE;
  event.has_committed = handle->HasCommitted();
  return event;
}

}  // namespace

void SafeBrowsingNavigationObserver::DidStartNavigation(content::NavigationHandle* handle) {
  // A real-time lookup of the URL asks for its chain before it commits.
  if (std::optional<NavigationEvent> event = manager_ ? EventOf(handle, web_contents())
                                                      : std::nullopt) {
    manager_->RecordPendingNavigationEvent(handle->GetNavigationId(), std::move(*event));
  }
}

void SafeBrowsingNavigationObserver::DidRedirectNavigation(content::NavigationHandle* handle) {
  DidStartNavigation(handle);
}

void SafeBrowsingNavigationObserver::DidFinishNavigation(content::NavigationHandle* handle) {
  if (!manager_) {
    return;
  }
  manager_->RemovePendingNavigationEvent(handle->GetNavigationId());
  if (std::optional<NavigationEvent> event = EventOf(handle, web_contents())) {
    manager_->RecordNavigationEvent(std::move(*event));
  }
}

}  // namespace talvex_safe_browsing
