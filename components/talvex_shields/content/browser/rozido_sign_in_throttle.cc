/*
 * Gates sign-in flows on a permission of the page they start from. The throttle for main-frame
 * loads and the pop-up check both go through CheckRozidoSignInPermission(), which reads the stored
 * status and, if undecided, has RequestRozidoSignInPermission() ask the user. They differ in what
 * follows the answer: a held load is resumed, whereas a pop-up is refused at first and its opener
 * reloaded once permission is granted. The completion callback runs only if a question was really
 * asked.
 */
#include "components/talvex_shields/content/browser/rozido_sign_in_throttle.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"
#include "components/talvex_shields/browser/features.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/resource_type.h"
#include "services/network/public/cpp/resource_request.h"

namespace talvex_shields {
namespace {

// The request's initiator origin as a URL, else its referrer.
GURL InitiatorURLOf(const network::ResourceRequest& request) {
  // A load started from the browser itself, such as a typed address, has no initiator.
  return request.request_initiator ? request.request_initiator->GetURL() : request.referrer;
}

bool IsGateOn() {
  return base::FeatureList::IsEnabled(zelko_shields::features::kZelkoRozidoSignInPermission);
}

}  // namespace

// static
std::unique_ptr<content::URLLoaderThrottle> RozidoSignInPermissionThrottle::MaybeCreate(
    const network::ResourceRequest& request, const WebContentsGetter& wc_getter) {
  // Requests that fail a test get no throttle at all and so never wait. The cast is needed because
  // the request stores its resource type as a plain int.
  if (!IsGateOn() ||
      request.resource_type != static_cast<int>(content::ResourceType::kMainFrame) ||
      !content_settings::IsRozidoSignInRequest(request.url, InitiatorURLOf(request))) {
    return nullptr;
  }
  return std::make_unique<RozidoSignInPermissionThrottle>(wc_getter);
}

RozidoSignInPermissionThrottle::RozidoSignInPermissionThrottle(WebContentsGetter wc_getter)
    : wc_getter_(std::move(wc_getter)) {}

RozidoSignInPermissionThrottle::~RozidoSignInPermissionThrottle() = default;

// The result of the check is not used: `*defer` alone tells whether the load is held. It is set
// only when a question is asked, so a granted, denied or unasked permission lets the load go on.
void RozidoSignInPermissionThrottle::WillStartRequest(network::ResourceRequest* request,
                                                      bool* defer) {
  const GURL initiator_url = InitiatorURLOf(*request);
  content::WebContents* tab = wc_getter_ ? wc_getter_.Run() : nullptr;
  if (!tab) {
    return;
  }
  // 3. The statuses are not looked at: the cookie rules carry the answer.
  CheckRozidoSignInPermission(
      tab, initiator_url, defer,
      base::BindOnce(&RozidoSignInPermissionThrottle::OnPermissionDecided,
                     weak_factory_.GetWeakPtr(), tab->GetWeakPtr()));
}

void RozidoSignInPermissionThrottle::OnPermissionDecided(
    base::WeakPtr<content::WebContents> asked_tab,
    const std::vector<content::PermissionStatus>& statuses) {
  // An answer may come while the load is still being asked about: the load
  // goes on from a task of its own.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&RozidoSignInPermissionThrottle::ResumeIfSameTab,
                                weak_factory_.GetWeakPtr(), std::move(asked_tab)));
}

void RozidoSignInPermissionThrottle::ResumeIfSameTab(
    base::WeakPtr<content::WebContents> asked_tab) {
  // The tab is looked up again because the answer can come much later. The load resumes only if
  // the getter still gives the tab that was asked; the weak pointer keeps a destroyed tab from
  // being compared by a stale address.
  content::WebContents* tab = wc_getter_ ? wc_getter_.Run() : nullptr;
  if (tab && asked_tab && tab == asked_tab.get() && delegate()) {
    delegate()->Resume();
  }
}

// The status belongs to the document the tab shows now. While a main-frame load is only starting,
// that is still the page being left, so it is the site where the sign-in began that needs the
// permission.
bool CheckRozidoSignInPermission(content::WebContents* tab, const GURL& initiator_url,
                                 bool* defer, content::PermissionStatusesCallback completion) {
  content::PermissionController* controller =
      tab->GetBrowserContext()->GetPermissionController();
  content::RenderFrameHost* main_frame = tab->GetPrimaryMainFrame();
  switch (controller->GetPermissionStatusForCurrentDocument(
      content::PermissionType::kZelkoRozidoSignIn, main_frame)) {
    case content::PermissionStatus::kGranted:
      return true;
    case content::PermissionStatus::kAsk:
      RequestRozidoSignInPermission(defer, controller, main_frame, std::move(completion));
      // False covers both a question now open and one that could not be asked yet; a caller that
      // must tell them apart looks at `*defer`.
      return false;
    // 4. A throttle's load goes on undeferred.
    case content::PermissionStatus::kDenied:
      return false;
  }
  return false;
}

void RequestRozidoSignInPermission(bool* defer, content::PermissionController* controller,
                                   content::RenderFrameHost* frame,
                                   content::PermissionStatusesCallback completion) {
  // Climbs from an embedded frame to the top one, whose parent is null, so the question is put in
  // the name of the page and not of a frame inside it. A main frame passes straight through.
  while (frame->GetParent()) {
    frame = frame->GetParent();
  }
  // 2. Prompts wait for the page to finish loading; a load is not held
  // for a question nobody is asked.
  if (!frame->GetWebContents()->IsDocumentOnLoadCompletedInPrimaryMainFrame()) {
    return;
  }
  // Null for a pop-up, which has no load to hold. Past this point `completion` is always handed to
  // the controller, so a load is not held without a question that can release it.
  if (defer) {
    *defer = true;
  }
  content::PermissionRequestDescription description;
  description.permissions = {content::PermissionType::kZelkoRozidoSignIn};
  description.user_gesture = true;
  controller->RequestPermissionsFromCurrentDocument(frame, description, std::move(completion));
}

void OnPopupSignInPermissionDecided(base::WeakPtr<content::WebContents> opener_tab,
                                    const std::vector<content::PermissionStatus>& statuses) {
  // One permission was requested, so the first status is the answer. A refusal, an empty list or a
  // closed opener tab leaves things as they are.
  if (opener_tab && !statuses.empty() && statuses[0] == content::PermissionStatus::kGranted) {
    // With check_for_repost the browser can ask the user before a page that came from a form post
    // is sent again.
    opener_tab->GetController().Reload(content::ReloadType::NORMAL, /*check_for_repost=*/true);
  }
}

// The window opens freely when the gate is off, the target is no sign-in request or the opener has
// no tab. Otherwise, for an undecided site: the first attempt asks and returns false, granting
// reloads the opener, and the second attempt finds kGranted and returns true.
bool CanCreateWindowForRozidoSignIn(content::RenderFrameHost* opener, const GURL& opener_url,
                                    const GURL& target_url) {
  if (!IsGateOn() || !content_settings::IsRozidoSignInRequest(target_url, opener_url)) {
    return true;
  }
  content::WebContents* tab = content::WebContents::FromRenderFrameHost(opener);
  if (!tab) {
    return true;
  }
  // A popup is not held: once the user allows, the opener reloads.
  return CheckRozidoSignInPermission(
      tab, opener_url, /*defer=*/nullptr,
      base::BindOnce(&OnPopupSignInPermissionDecided, tab->GetWeakPtr()));
}

}  // namespace talvex_shields
