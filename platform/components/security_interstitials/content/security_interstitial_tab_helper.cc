/*
 * Owns warning pages from the moment they are associated with a navigation, first in pending_ and
 * then in current_. DidFinishNavigation makes that move, so AssociateBlockingPage has to run
 * before the navigation finishes. current_ and current_navigation_id_ are set and cleared
 * together, and HandleCommand relies on the pair to tell the warning document from others. A page
 * that never leaves pending_ is destroyed without OnInterstitialClosing.
 */
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"

#include <utility>

#include "base/logging.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace security_interstitials {

WEB_CONTENTS_USER_DATA_KEY_IMPL(SecurityInterstitialTabHelper);

SecurityInterstitialTabHelper::SecurityInterstitialTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<SecurityInterstitialTabHelper>(*web_contents) {}

SecurityInterstitialTabHelper::~SecurityInterstitialTabHelper() {
  // Does nothing when WebContentsDestroyed has already closed the page.
  CloseCurrent();
}

// static
void SecurityInterstitialTabHelper::AssociateBlockingPage(
    content::NavigationHandle* navigation_handle,
    std::unique_ptr<SecurityInterstitialPage> page) {
  content::WebContents* web_contents = navigation_handle->GetWebContents();
  // A page turned away here is destroyed on return, as this function owns it.
  if (!web_contents || !navigation_handle->IsInPrimaryMainFrame()) {
    return;  // Warning pages are the main frame's only.
  }
  CreateForWebContents(web_contents);
  // A second page for the same navigation replaces the first, which is destroyed.
  FromWebContents(web_contents)->pending_[navigation_handle->GetNavigationId()] = std::move(page);
}

// static
SecurityInterstitialPage*
SecurityInterstitialTabHelper::GetBlockingPageForCurrentlyCommittedNavigationForTesting(
    content::WebContents* web_contents) {
  SecurityInterstitialTabHelper* helper = FromWebContents(web_contents);
  return helper ? helper->current_.get() : nullptr;
}

void SecurityInterstitialTabHelper::DidFinishNavigation(content::NavigationHandle* handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!handle->IsInPrimaryMainFrame()) {
    return;
  }
  auto pending = pending_.find(handle->GetNavigationId());
  std::unique_ptr<SecurityInterstitialPage> page;
  // Taken out before the commit check, so a navigation that does not commit leaves no entry behind
  // to keep HoldsWarningPage true.
  if (pending != pending_.end()) {
    page = std::move(pending->second);
    pending_.erase(pending);
  }
  if (!handle->HasCommitted()) {
    return;  // The page shown stays; a page for this navigation goes.
  }
  // Must precede the assignment below, or it would close the new page instead of the old one.
  CloseCurrent();
  if (page && handle->IsErrorPage()) {
    current_ = std::move(page);
    current_navigation_id_ = handle->GetNavigationId();
  }
}

void SecurityInterstitialTabHelper::WebContentsDestroyed() {
  CloseCurrent();
  pending_.clear();
}

void SecurityInterstitialTabHelper::CloseCurrent() {
  if (!current_) {
    return;
  }
  // Moved out first, so that a call back into this helper from OnInterstitialClosing finds no
  // current page and cannot close it twice. The page is destroyed when this function returns.
  std::unique_ptr<SecurityInterstitialPage> closing = std::move(current_);
  current_navigation_id_ = 0;
  closing->OnInterstitialClosing();
}

bool SecurityInterstitialTabHelper::HandleCommand(content::RenderFrameHost* frame,
                                                  const std::string& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the document that is the warning page may command it.
  if (!current_ || !frame || frame != web_contents()->GetPrimaryMainFrame() ||
      !frame->IsErrorDocument() ||
      frame->GetLastCommittedNavigationId() != current_navigation_id_) {
    LOG(WARNING) << "SecurityInterstitialTabHelper: command from a frame that does not show "
                    "the warning page refused";
    return false;
  }
  current_->CommandReceived(command);
  return true;
}

}  // namespace security_interstitials
