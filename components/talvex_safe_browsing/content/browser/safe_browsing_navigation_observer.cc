/*
 * Turns a tab's navigations into events for the manager. A navigation is recorded as pending when
 * it starts and again at each redirect, and at its end the pending record is removed and a final
 * event is recorded. EventOf builds the event each time from the handle's current state, so the
 * later ones carry the longer redirect chain. The map of initiators keeps, from start to finish,
 * which outermost frame the tab showed when the navigation began. Without a manager the handlers
 * do nothing.
 */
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
  // The main frame's tree node id stands for the tab, with -1 for no tab or no main frame.
  return web_contents && web_contents->GetPrimaryMainFrame()
             ? web_contents->GetPrimaryMainFrame()->GetFrameTreeNodeId()
             : -1;
}

namespace {

// Names the main frame's host by its process and routing ids. A navigation may replace that host,
// so the answer can differ between the start and the finish of the same navigation.
OutermostFrameId OutermostOf(content::WebContents* web_contents) {
  content::RenderFrameHost* main = web_contents ? web_contents->GetPrimaryMainFrame() : nullptr;
  return main ? OutermostFrameId{main->GetProcessId(), main->GetRoutingID()} : OutermostFrameId();
}

// The navigation as the manager records it; none for navigations it does
// not follow.
std::optional<NavigationEvent> EventOf(content::NavigationHandle* handle,
                                       content::WebContents* web_contents,
                                       const SafeBrowsingNavigationObserverManager& manager) {
  // A move within the same document, such as to a fragment, loads no new page.
  if (handle->IsSameDocument()) {
    return std::nullopt;
  }
  const std::vector<GURL>& chain = handle->GetRedirectChain();
  // The code below takes the first element and begins a range at the second, so the chain must not
  // be empty.
  if (chain.empty()) {
    return std::nullopt;
  }
  NavigationEvent event;
  const int32_t tab_id = SafeBrowsingNavigationObserver::TabIdOf(web_contents);
  event.source_url = handle->GetReferrer().url;
  // A sub-frame's source is in the tab's page; a main frame's source page
  // was the main frame.
  event.source_main_frame_url =
      handle->IsInMainFrame() || !web_contents->GetPrimaryMainFrame()
          ? handle->GetReferrer().url
          : web_contents->GetPrimaryMainFrame()->GetLastCommittedURL();
  // For a chain of A, B, C the original request is A and the redirects are B and C. Without a
  // redirect the chain is A alone and the list stays empty.
  event.original_request_url = chain.front();
  event.server_redirect_urls.assign(chain.begin() + 1, chain.end());
  event.source_tab_id = tab_id;
  event.target_tab_id = tab_id;
  event.outermost_frame_id = OutermostOf(web_contents);
  // A default only: DidFinishNavigation replaces it with the frame noted at the start, when it has
  // one.
  event.initiator_outermost_frame_id = event.outermost_frame_id;
  event.last_updated = base::Time::Now();
  event.navigation_initiation =
      !handle->IsRendererInitiated() ? ReferrerChainEntry::BROWSER_INITIATED
      : handle->HasUserGesture()     ? ReferrerChainEntry::RENDERER_INITIATED_WITH_USER_GESTURE
                                     : ReferrerChainEntry::RENDERER_INITIATED_WITHOUT_USER_GESTURE;
  if (!handle->IsRendererInitiated()) {
    // Typed or picked in the browser: no frame of the tab started it.
    event.frame_match_exemption = true;
    // A URL the user copied from a page and pasted: that page is its
    // source.
    const auto& copied = manager.last_copied_url();
    // Compared with the first URL of the chain, so a pasted address still matches after the server
    // has redirected it.
    if (copied && handle->IsInMainFrame() && copied->url == chain.front()) {
      event.navigation_initiation = ReferrerChainEntry::COPY_PASTE_USER_INITIATED;
      event.source_url = copied->source_frame_url;
      event.source_main_frame_url = copied->source_main_frame_url;
    }
  }
  // False in the pending records. In the final one it tells a page that was shown from a
  // navigation that ended without a commit, such as a download.
  event.has_committed = handle->HasCommitted();
  return event;
}

}  // namespace

void SafeBrowsingNavigationObserver::DidStartNavigation(content::NavigationHandle* handle) {
  if (!manager_) {
    return;
  }
  if (handle->HasUserGesture() && handle->IsRendererInitiated()) {
    manager_->RecordUserGesture(web_contents());
  }
  // The flag is set on the first main-frame navigation whether or not there is an opener, so later
  // navigations of the tab are never credited to one.
  if (!opener_recorded_ && handle->IsInMainFrame() && !handle->IsSameDocument()) {
    opener_recorded_ = true;
    // A tab a page opened: the opener's navigation into this tab, which
    // the new tab's own first navigation is retargeted to.
    if (content::WebContents* opener = web_contents()->GetOpener();
        opener && opener->GetPrimaryMainFrame()) {
      // Unlike the events from EventOf, this one has two tabs: the opener's as the source and this
      // one as the target, each with its own outermost frame.
      NavigationEvent opened;
      opened.source_url = opener->GetPrimaryMainFrame()->GetLastCommittedURL();
      opened.source_main_frame_url = opened.source_url;
      opened.original_request_url = handle->GetURL();
      opened.source_tab_id = TabIdOf(opener);
      opened.target_tab_id = TabIdOf(web_contents());
      opened.initiator_outermost_frame_id = OutermostOf(opener);
      opened.outermost_frame_id = OutermostOf(web_contents());
      opened.last_updated = base::Time::Now();
      opened.navigation_initiation =
          handle->HasUserGesture() ? ReferrerChainEntry::RENDERER_INITIATED_WITH_USER_GESTURE
                                   : ReferrerChainEntry::RENDERER_INITIATED_WITHOUT_USER_GESTURE;
      manager_->RecordNavigationEvent(std::move(opened));
    }
  }
  // The document that started it is the one shown now.
  if (initiators_.size() < kMaxNavigationsFollowed) {
    initiators_[handle->GetNavigationId()] = OutermostOf(web_contents());
  }
  // A real-time lookup of the URL asks for its chain before it commits.
  if (std::optional<NavigationEvent> event = EventOf(handle, web_contents(), *manager_)) {
    manager_->RecordPendingNavigationEvent(handle->GetNavigationId(), std::move(*event));
  }
}

// Records under the same navigation id as the start, now with the redirect in the chain.
void SafeBrowsingNavigationObserver::DidRedirectNavigation(content::NavigationHandle* handle) {
  if (std::optional<NavigationEvent> event =
          manager_ ? EventOf(handle, web_contents(), *manager_) : std::nullopt) {
    manager_->RecordPendingNavigationEvent(handle->GetNavigationId(), std::move(*event));
  }
}

void SafeBrowsingNavigationObserver::DidFinishNavigation(content::NavigationHandle* handle) {
  if (!manager_) {
    return;
  }
  // Removed before the event is built, so the pending record also goes when EventOf returns none.
  manager_->RemovePendingNavigationEvent(handle->GetNavigationId());
  auto initiator = initiators_.find(handle->GetNavigationId());
  if (std::optional<NavigationEvent> event = EventOf(handle, web_contents(), *manager_)) {
    // By now the tab may show the new document's frame, so the frame noted at the start is put
    // back as the initiator.
    if (initiator != initiators_.end()) {
      event->initiator_outermost_frame_id = initiator->second;
    }
    manager_->RecordNavigationEvent(std::move(*event));
  }
  // Erased whether or not an event was recorded, which frees the place for another navigation.
  if (initiator != initiators_.end()) {
    initiators_.erase(initiator);
  }
}

// A paste counts as a user gesture in the tab, like a renderer-initiated navigation that has one.
void SafeBrowsingNavigationObserver::OnPaste() {
  if (manager_) {
    manager_->RecordUserGesture(web_contents());
  }
}

}  // namespace talvex_safe_browsing
