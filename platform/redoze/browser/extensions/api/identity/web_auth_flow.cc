/*
 * Runs a provider's sign-in page in a tab of the profile and tells the delegate which addresses it
 * passes through. Start opens the tab, in a popup or hidden, and the observer methods then drive
 * everything: they filter navigations through IsTrusted, report their URLs and turn load errors, a
 * settled silent page or a closed tab into a failure. The delegate may end the flow from inside a
 * report, so code that goes on after one has to check that the flow still exists.
 */
#include "redoze/browser/extensions/api/identity/web_auth_flow.h"

#include <utility>

#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace extensions {

WebAuthFlow::WebAuthFlow(Delegate* delegate, Profile* profile, const GURL& provider_url,
                         Mode mode, bool user_gesture)
    : delegate_(delegate),
      profile_(profile),
      provider_url_(provider_url),
      provider_origin_(url::Origin::Create(provider_url)),
      mode_(mode),
      user_gesture_(user_gesture) {}

WebAuthFlow::~WebAuthFlow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Observation ends first, so that closing the tab below does not come back as
  // WebContentsDestroyed while the flow is being destroyed.
  Observe(nullptr);
  if (silent_contents_ || !contents_) {
    return;  // The hidden tab goes with the flow.
  }
  // The window shown for the flow closes with it.
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    TabStripModel* tabs = browser->tab_strip_model();
    const int index = tabs->GetIndexOfWebContents(contents_.get());
    if (index != TabStripModel::kNoTab) {
      // The loop must not go on after this, since closing a window's last tab can change the
      // browser list being walked.
      tabs->CloseWebContentsAt(index, 0);
      return;
    }
  }
}

void WebAuthFlow::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(content::WebContents::CreateParams(profile_));
  // Taken before ownership moves to silent_contents_ or the tab strip; a tab the user closes
  // leaves this pointer null.
  contents_ = contents->GetWeakPtr();
  Observe(contents.get());
  if (mode_ == Mode::kSilent) {
    contents->WasHidden();
    silent_contents_ = std::move(contents);
  } else {
    Browser* window =
        Browser::Create(Browser::CreateParams(Browser::TYPE_POPUP, profile_, user_gesture_));
    window->tab_strip_model()->AppendWebContents(std::move(contents), /*foreground=*/true);
  }
  // Set before LoadURL, so that a navigation start notified from inside that call is already taken
  // as the flow's own.
  awaiting_first_navigation_ = true;
  contents_->GetController().LoadURL(provider_url_);
}

// The flow deletes itself, so the caller must give up ownership first, as with unique_ptr's
// release(). Deletion is posted because delegates call this from within a report, with the flow's
// methods still on the stack.
void WebAuthFlow::DetachDelegateAndDelete() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  delegate_ = nullptr;
  base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, this);
}

content::WebContents* WebAuthFlow::GetWebContentsForTesting() const {
  return contents_.get();
}

bool WebAuthFlow::IsTrusted(content::NavigationHandle* handle) const {
  if (!handle->IsInPrimaryMainFrame()) {
    return false;
  }
  // Redirects keep the navigation's ID, so the whole chain from the first load matches here.
  if (started_navigation_id_ && handle->GetNavigationId() == *started_navigation_id_) {
    return true;
  }
  // The provider's own pages (a consent form, a sign-in step) lead on.
  return handle->IsRendererInitiated() && handle->GetInitiatorOrigin() &&
         handle->GetInitiatorOrigin()->IsSameOriginWith(provider_origin_);
}

void WebAuthFlow::ReportURL(const GURL& url) {
  if (delegate_ && url.is_valid()) {
    delegate_->OnAuthFlowURLChange(url);
  }
}

void WebAuthFlow::ReportFailure(Failure failure) {
  if (delegate_) {
    // The pointer is cleared before the call, so later events, such as DidStopLoading after a
    // failed load, report nothing more.
    Delegate* delegate = delegate_;
    delegate_ = nullptr;  // One ending only.
    delegate->OnAuthFlowFailure(failure);
  }
}

void WebAuthFlow::DidStartNavigation(content::NavigationHandle* handle) {
  // Only the first main-frame navigation after Start is adopted; later ones must qualify by their
  // initiator's origin.
  if (awaiting_first_navigation_ && handle->IsInPrimaryMainFrame()) {
    awaiting_first_navigation_ = false;
    started_navigation_id_ = handle->GetNavigationId();
  }
  if (!IsTrusted(handle)) {
    VLOG(1) << "WebAuthFlow: not reporting a navigation the flow did not start";
    return;
  }
  ReportURL(handle->GetURL());
}

void WebAuthFlow::DidRedirectNavigation(content::NavigationHandle* handle) {
  if (IsTrusted(handle)) {
    ReportURL(handle->GetURL());
  }
}

void WebAuthFlow::DidFinishNavigation(content::NavigationHandle* handle) {
  if (!IsTrusted(handle)) {
    return;
  }
  // The report below may destroy the flow, and even reading delegate_ would then be invalid, so
  // the weak pointer is tested first.
  auto weak = weak_factory_.GetWeakPtr();
  // A redirect the tab will not follow, such as a 302 to com.example.app:/cb, shows up only here,
  // and its address can carry the token.
  if (!handle->GetRefusedRedirectURL().is_empty()) {
    ReportURL(handle->GetRefusedRedirectURL());
    if (!weak || !delegate_) {
      return;
    }
  }
  const net::HttpResponseHeaders* headers = handle->GetResponseHeaders();
  const bool http_error = handle->HasCommitted() && headers && headers->response_code() >= 400;
  // ERR_ABORTED is no failure: a navigation ends that way when it is stopped or replaced by
  // another.
  const bool failed = handle->GetNetErrorCode() != net::OK &&
                      handle->GetNetErrorCode() != net::ERR_ABORTED;
  if (failed || handle->IsErrorPage() || http_error) {
    ReportFailure(Failure::kLoadFailed);
  }
}

void WebAuthFlow::DidStopLoading() {
  // A silent flow's page that settles without answering needs the user.
  if (mode_ == Mode::kSilent) {
    // Has no effect if the flow has already failed or been detached.
    ReportFailure(Failure::kInteractionRequired);
  }
}

void WebAuthFlow::WebContentsDestroyed() {
  Observe(nullptr);
  ReportFailure(Failure::kWindowClosed);
}

}  // namespace extensions
