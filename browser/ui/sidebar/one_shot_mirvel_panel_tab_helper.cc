/*
 * Works in two stages: conditions on the rollout and the kind of profile are tested once, when a
 * tab asks for the helper, and conditions on the page, window and search engines at each new page.
 * Both stages read the same profile preference, which marks the shot as used, so helpers already
 * attached to other tabs go quiet once one of them has opened the panel. A page that fails a test
 * leaves the shot unspent for a later one.
 */
#include "browser/ui/sidebar/one_shot_mirvel_panel_tab_helper.h"

#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"
#include "redoze/browser/ui/browser_list.h"

namespace sidebar {

// static
void OneShotMirvelPanelTabHelper::MaybeCreateForWebContents(content::WebContents* web_contents) {
  if (!g_browser_process || !g_browser_process->local_state()) {
    return;
  }
  PrefService* local_state = g_browser_process->local_state();
  // The preference is looked up first because reading an unregistered one is an error; not
  // registered counts as not in the rollout.
  if (!local_state->FindPreference(kTargetUserForSidebarEnabledTest) ||
      !local_state->GetBoolean(kTargetUserForSidebarEnabledTest)) {
    return;
  }
  if (!features::ShouldOpenOneShotMirvelPanel()) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents->GetBrowserContext());
  if (!profile || profile->IsOffTheRecord() || profile->IsGuestSession() ||
      !profile->IsRegularProfile() || zelko::IsTorProfile(profile)) {
    return;
  }
  PrefService* prefs = profile->GetPrefs();
  if (!prefs->FindPreference(kMirvelPanelOneShotShot) ||
      prefs->GetBoolean(kMirvelPanelOneShotShot)) {
    return;
  }
  if (FromWebContents(web_contents)) {
    return;
  }
  CreateForWebContents(web_contents);
}

OneShotMirvelPanelTabHelper::OneShotMirvelPanelTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<OneShotMirvelPanelTabHelper>(*web_contents) {}

OneShotMirvelPanelTabHelper::~OneShotMirvelPanelTabHelper() = default;

void OneShotMirvelPanelTabHelper::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  // Subframes, navigations that never commit (downloads, for example) and moves within the same
  // document do not bring a new page, so they must not spend the shot.
  if (navigation_handle->IsInPrimaryMainFrame() && navigation_handle->HasCommitted() &&
      !navigation_handle->IsSameDocument()) {
    PrimaryPageChanged();
  }
}

void OneShotMirvelPanelTabHelper::PrimaryPageChanged() {
  content::WebContents* contents = web_contents();
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  // Tested again although attaching required it to be false: another tab of the profile may have
  // used the shot since.
  if (profile->GetPrefs()->GetBoolean(kMirvelPanelOneShotShot)) {
    return;  // used up
  }
  content::NavigationEntry* entry = contents->GetController().GetLastCommittedEntry();
  // Without a committed entry the URL is empty and the validity test below turns it away.
  const GURL url = entry ? entry->GetVirtualURL() : GURL();
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  Browser* browser = FindBrowserWithTab(contents);
  TemplateURLService* engines = TemplateURLServiceFactory::GetForProfile(profile);
  ZelkoSidePanelCoordinator* panel = ZelkoSidePanelCoordinator::FromBrowser(browser);
  // Until the engines are loaded a result page cannot be told from an ordinary one, so the page is
  // passed over rather than risked.
  if (!browser || !engines || !engines->loaded() || !panel || panel->IsSidePanelShowing()) {
    return;
  }
  // Search engines' result pages never open the panel.
  for (const TemplateURL* engine : engines->GetTemplateURLs()) {
    const GURL engine_url(engine->url());
    if (engine_url.is_valid() && engine_url.host() == url.host()) {
      return;
    }
  }
  // The assistant item that would use the shot up on activation is never
  // among the sidebar's items: the shot is used up here, or every later
  // page would open the panel again.
  profile->GetPrefs()->SetBoolean(kMirvelPanelOneShotShot, true);
  panel->Show(SidePanelEntryId::kChatUI);
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(OneShotMirvelPanelTabHelper);

}  // namespace sidebar
