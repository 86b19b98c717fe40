/*
 * Turns the user's answer to the Widevine prompt into stored state. A grant sets the browser-wide
 * opt-in in local state and starts the install through the component updater; a block writes the
 * profile's ask-again preference. The tab is held weakly and checked before use, and a block for a
 * tab that is gone stores nothing.
 */
#include "browser/widevine/widevine_permission_request.h"

#include "browser/widevine/widevine_component.h"
#include "browser/zelko_browser_process.h"
#include "browser/zelko_profile_prefs.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

namespace {
constexpr char kWidevineOptedIn[] = "talvex.widevine_opted_in";
}  // namespace

WidevinePermissionRequest::WidevinePermissionRequest(content::WebContents* web_contents,
                                                     bool for_restart)
    : permissions::PermissionRequest(
          permissions::RequestType::kTalvexWidevine,
          web_contents->GetLastCommittedURL().DeprecatedGetOriginAsURL()),
      web_contents_(web_contents->GetWeakPtr()),
      for_restart_(for_restart) {}

WidevinePermissionRequest::~WidevinePermissionRequest() = default;

void WidevinePermissionRequest::PermissionGranted() {
  // A restart prompt follows an install already made; nothing to store.
  if (for_restart_ || !g_browser_process) {
    return;
  }
  PrefService* local_state = g_browser_process->local_state();
  // An opt-in already stored ends the grant here, so the component is not registered a second
  // time.
  if (!local_state || local_state->GetBoolean(kWidevineOptedIn)) {
    return;
  }
  local_state->SetBoolean(kWidevineOptedIn, true);
  if (g_zelko_browser_process) {
    talvex_drm::RegisterAndInstallWidevine(g_zelko_browser_process->component_updater());
  }
}

void WidevinePermissionRequest::PermissionDenied() {
  if (!web_contents_) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents_->GetBrowserContext());
  if (profile && profile->GetPrefs()) {
    // The value is inverted: a ticked box stores false, a plain block stores true.
    profile->GetPrefs()->SetBoolean(zelko::kTalvexAskWidevineInstall, !dont_ask_again());
  }
}
