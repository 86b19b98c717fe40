/*
 * Decides which tabs get the onboarding helper and, each time such a tab stops loading, whether
 * the bubble can be shown now. Attachment looks at the stored highlight time first and then at the
 * age of the first run, either at once or through a thread pool task with a reply. DidStopLoading
 * is a chain of checks in which each early return leaves the helper in place to try again after a
 * later load. The stored time is the state shared by all tabs: once one tab writes it, the others
 * stop at it.
 */
#include "browser/onboarding/onboarding_tab_helper.h"

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/l10n/l10n_util.h"

namespace onboarding {
namespace {

// Both age checks use this limit and agree at its edge: a first run exactly seven days old still
// counts as recent.
constexpr base::TimeDelta kOnboardingPeriod = base::Days(7);

bool WasShownBefore(const PrefService* local_state) {
  return !local_state->GetTime(kLastShieldsIconHighlightTime).is_null();
}

// On the thread pool: the sentinel is a file.
bool FirstRunIsOlderThanAWeek() {
  // A null time gives false here, so the tab still gets a helper. CanHighlightZelkoShieldsIcon
  // answers false for a null time, so that helper shows no bubble unless it is the first run.
  const base::Time first_run = first_run::GetFirstRunSentinelCreationTime();
  return !first_run.is_null() && first_run < base::Time::Now() - kOnboardingPeriod;
}

// Runs as the reply, back on the sequence that posted the task. The weak pointer covers a tab that
// went away meanwhile; `local_state` is a plain pointer and has to outlive the task.
void AttachIfStillRecent(base::WeakPtr<content::WebContents> web_contents,
                         PrefService* local_state, bool older_than_a_week) {
  if (!web_contents || older_than_a_week) {
    return;
  }
  OnboardingTabHelper::CreateForWebContents(web_contents.get(), local_state);
}

// The window whose active tab `web_contents` is, or null.
Browser* BrowserShowingTab(content::WebContents* web_contents) {
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    TabStripModel* tabs = browser->tab_strip_model();
    if (tabs && tabs->GetActiveWebContents() == web_contents) {
      return browser;
    }
  }
  // Reached for a background tab and for a tab that is in no window.
  return nullptr;
}

}  // namespace

void RegisterOnboardingLocalStatePrefs(PrefRegistrySimple* registry) {
  // The null default is what WasShownBefore reads as "never shown".
  registry->RegisterTimePref(kLastShieldsIconHighlightTime, base::Time());
}

bool CanHighlightZelkoShieldsIcon(const PrefService* local_state) {
  if (WasShownBefore(local_state)) {
    return false;
  }
  if (first_run::IsFirstRun()) {
    return true;
  }
  // Asked only when this is not the first run. With a first run two days ago the answer is true,
  // with one eight days ago false.
  const base::Time first_run = first_run::GetFirstRunSentinelCreationTime();
  return !first_run.is_null() && first_run >= base::Time::Now() - kOnboardingPeriod;
}

std::string ShieldsIconHighlightText(int count, const std::string& host) {
  // The count picks and fills the plural form first, and the host goes in last. A host that itself
  // contains "$1" is therefore not expanded again.
  return base::UTF16ToUTF8(l10n_util::ReplaceStringPlaceholders(
      l10n_util::GetPluralStringFUTF16(IDS_ZELKO_SHIELDS_ICON_HIGHLIGHT_TEXT, count),
      {base::UTF8ToUTF16(host)}));
}

// static
void OnboardingTabHelper::MaybeCreateForWebContents(content::WebContents* web_contents,
                                                    PrefService* local_state) {
  // 1.
  if (!local_state || WasShownBefore(local_state)) {
    return;
  }
  // 2.
  if (first_run::IsFirstRun()) {
    // No file has to be read in this case, so the helper is there as soon as this call returns.
    CreateForWebContents(web_contents, local_state);
    return;
  }
  // 3.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&FirstRunIsOlderThanAWeek),
      base::BindOnce(&AttachIfStillRecent, web_contents->GetWeakPtr(), local_state));
}

OnboardingTabHelper::OnboardingTabHelper(content::WebContents* web_contents,
                                         PrefService* local_state)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<OnboardingTabHelper>(*web_contents),
      local_state_(local_state) {}

OnboardingTabHelper::~OnboardingTabHelper() = default;

void OnboardingTabHelper::DidStopLoading() {
  content::WebContents* tab = web_contents();
  // 1.
  Browser* browser = BrowserShowingTab(tab);
  if (!browser || !browser->window()) {
    return;
  }
  // 2.
  auto* prompts = permissions::PermissionRequestManager::FromWebContents(tab);
  // A queued prompt counts as well as a visible one, so the bubble does not compete with a
  // permission question.
  if (!prompts || prompts->IsRequestInProgress() || prompts->has_pending_requests()) {
    return;
  }
  // 3.
  ZelkoShieldsTabHelper* shields = ZelkoShieldsTabHelper::FromWebContents(tab);
  if (!shields || !shields->GetZelkoShieldsEnabled()) {
    return;
  }
  // 4.
  const int blocked = shields->GetTotalBlockedCount();
  if (blocked < 1) {
    return;
  }
  // 5.
  if (!CanHighlightZelkoShieldsIcon(local_state_)) {
    // Checked again because the answer may have changed since the helper was attached: another tab
    // may have shown the bubble, or the week may have run out while this tab stayed open.
    return;
  }
  // 6.-7. A window that cannot show it now leaves the helper for the next
  // load.
  if (!browser->window()->ShowZelkoHelpBubbleView(
          ShieldsIconHighlightText(blocked, tab->GetLastCommittedURL().host()))) {
    return;
  }
  // 8. Last: this destroys the helper.
  local_state_->SetTime(kLastShieldsIconHighlightTime, base::Time::Now());
  // `local_state_` is a member, so the time has to be written before this call; no member may be
  // touched after it.
  tab->RemoveUserData(UserDataKey());
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(OnboardingTabHelper);

}  // namespace onboarding
