/*
 * Turns a page's requests for Widevine into at most one install prompt per page, and reloads the
 * tab when the module arrives. Requests come in over receivers bound per frame, and two flags
 * record that the current page asked and was prompted; a main-frame navigation to another document
 * clears them. Independently, a helper created before the module is registered observes the
 * component updater until the first update event for the module's id. The helper does not start
 * the install itself: it learns of the result through that event.
 */
#include "browser/widevine/talvex_drm_tab_helper.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "browser/widevine/widevine_component.h"
#include "browser/widevine/widevine_permission_request.h"
#include "browser/zelko_browser_process.h"
#include "browser/zelko_profile_prefs.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(TalvexDrmTabHelper);

namespace {

// This is read from local state, so one opt-in counts for the whole browser, while the preference
// about asking is kept per profile.
constexpr char kWidevineOptedIn[] = "talvex.widevine_opted_in";

// The active tab of the most recently active window.
content::WebContents* ActiveTabOfLastActiveWindow() {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  return browser && browser->tab_strip_model() ? browser->tab_strip_model()->GetActiveWebContents()
                                               : nullptr;
}

}  // namespace

// static
void TalvexDrmTabHelper::BindTalvexDRM(
    mojo::PendingReceiver<talvex_drm::mojom::TalvexDRM> receiver, content::RenderFrameHost* frame) {
  content::WebContents* tab = frame ? frame->GetWebContents() : nullptr;
  TalvexDrmTabHelper* helper = tab ? FromWebContents(tab) : nullptr;
  if (!helper) {
    return;  // Dropping the receiver closes the renderer's end.
  }
  // The set is a member of the helper, so the raw helper pointer it holds cannot outlive the
  // helper.
  helper->receivers_.Add(helper, std::move(receiver), frame);
}

TalvexDrmTabHelper::TalvexDrmTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<TalvexDrmTabHelper>(*web_contents) {
  component_updater::ComponentUpdateService* updater =
      g_zelko_browser_process ? g_zelko_browser_process->component_updater() : nullptr;
  if (!updater) {
    return;
  }
  // Once the module is registered it is installed or on its way; a reload
  // for it is only worth waiting for before then.
  const std::vector<std::string> registered = updater->GetComponentIDs();
  if (std::find(registered.begin(), registered.end(), talvex_drm::GetWidevineComponentId()) !=
      registered.end()) {
    return;
  }
  // The pointer doubles as the record that this helper is observing; it stays null on the early
  // returns above, which makes the later stop a no-op.
  observed_updater_ = updater;
  observed_updater_->AddObserver(this);
}

// Without the removal the updater would keep a pointer to a destroyed helper when a tab closes
// before the module arrives.
TalvexDrmTabHelper::~TalvexDrmTabHelper() {
  StopObservingComponentUpdater();
  receivers_.Clear();
}

void TalvexDrmTabHelper::NotifyWidevineRequest() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Both are updated before the early returns, so a request that leads to no prompt is still
  // counted and still makes the tab eligible for the reload.
  ++widevine_requests_;
  widevine_requested_ = true;
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  if (local_state && local_state->GetBoolean(kWidevineOptedIn)) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  if (!prefs || !prefs->GetBoolean(zelko::kTalvexAskWidevineInstall) || permission_requested_) {
    return;
  }
  auto* prompts = permissions::PermissionRequestManager::FromWebContents(web_contents());
  if (!prompts) {
    return;
  }
  // The flag is set only once a prompt is really about to be added; had there been no request
  // manager, a later request from the same page could still prompt.
  permission_requested_ = true;
  prompts->AddRequest(
      std::make_unique<WidevinePermissionRequest>(web_contents(), /*for_restart=*/false));
}

void TalvexDrmTabHelper::DidStartNavigation(content::NavigationHandle* navigation) {
  // Subframe and same-document navigations leave the page in place, so they must not allow a
  // second prompt. The reload made by OnEvent does pass this check and clears the flags.
  if (!navigation->IsInMainFrame() || navigation->IsSameDocument()) {
    return;
  }
  permission_requested_ = false;
  widevine_requested_ = false;
}

void TalvexDrmTabHelper::OnEvent(Events event, const std::string& id) {
  if (event != Events::COMPONENT_UPDATED || id != talvex_drm::GetWidevineComponentId()) {
    return;
  }
  // A tab that asked but is in the background, or in a window that was not the last active one, is
  // left alone rather than reloaded out of the user's sight.
  if (widevine_requested_ && ActiveTabOfLastActiveWindow() == web_contents()) {
    web_contents()->GetController().Reload(content::ReloadType::NORMAL,
                                           /*check_for_repost=*/false);
  }
  // Observation ends whether or not the tab was reloaded, so a later update of the module does not
  // reload the page again.
  StopObservingComponentUpdater();
}

void TalvexDrmTabHelper::StopObservingComponentUpdater() {
  if (observed_updater_) {
    observed_updater_->RemoveObserver(this);
    observed_updater_ = nullptr;
  }
}
