/*
 * Layers window behaviour over the platform's Browser, mostly by doing a little work around a call
 * to the base method. Tab strip changes and URL updates of the active tab both lead to one sidebar
 * refresh. The close-confirmed flag is set when a close attempt starts and cleared by the handlers
 * that report it as refused or reset. Two small delegates at the end adjust tab moves between
 * windows and the learn-more link.
 */
#include "browser/ui/zelko_browser.h"

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/bookmark/zelko_bookmark_tab_helper.h"
#include "browser/ui/sidebar/sidebar.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "content/public/browser/web_contents.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser_window.h"
#include "browser/zelko_features.h"
#include "redoze/browser/ui/tab_strip_model.h"

ZelkoBrowser::ZelkoBrowser(const CreateParams& params) : Browser(params) {
  if (is_type_normal()) {
    // Must exist before InitSidebar() below, which needs a controller to hand the sidebar to.
    sidebar_controller_ = std::make_unique<sidebar::SidebarController>(this, profile());
    // The window view hands its sidebar to the controller; a headless
    // window has none.
    window()->InitSidebar();
  }
}

ZelkoBrowser::~ZelkoBrowser() {
  // The controller was built with pointers to this window and its profile, so it goes first, while
  // the rest of the window is still whole.
  sidebar_controller_.reset();
}

// Callers must have checked that sidebar_controller_ is set. The count rises even when the
// controller has no sidebar, so it can be tested in a headless window.
void ZelkoBrowser::UpdateSidebarState() {
  ++sidebar_refresh_count_;
  if (sidebar::Sidebar* sidebar = sidebar_controller_->sidebar()) {
    sidebar->UpdateSidebarItemsState();
  }
}

void ZelkoBrowser::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                          const TabStripModelChange& change,
                                          const TabStripSelectionChange& selection) {
  Browser::OnTabStripModelChanged(tab_strip_model, change, selection);
  // Windows that are not of the normal type have no controller.
  if (!sidebar_controller_) {
    return;
  }
  // Other changes, such as moving a tab while the same one stays active, do not refresh the
  // sidebar.
  if (change.type() == TabStripModelChange::kInserted ||
      change.type() == TabStripModelChange::kRemoved || selection.active_tab_changed()) {
    UpdateSidebarState();
  }
}

bool ZelkoBrowser::ShouldCloseWindowWithLastTab() const {
  return profile()->GetPrefs()->GetBoolean("zelko.enable_closing_last_tab");
}

void ZelkoBrowser::TabStripEmpty() {
  // The unload controller is told first; it may mark the window closing.
  MarkClosingForEmptyTabStrip();
  // A window already on its way out, or one that is not normal, takes the platform's path. Only a
  // normal window that is to stay open goes on to receive a new tab.
  if (IsAttemptingToCloseBrowser() || !is_type_normal()) {
    Browser::TabStripEmpty();
    return;
  }
  // After the tab strip's notification is done.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ZelkoBrowser::AddNewTabAfterLastClosed, weak_factory_.GetWeakPtr()));
}

// Runs from the task posted by TabStripEmpty(). The task holds a weak pointer, so it is dropped if
// the window is destroyed first.
void ZelkoBrowser::AddNewTabAfterLastClosed() {
  AddTabAt(GetNewTabURL(), -1, /*foreground=*/true);
}

bool ZelkoBrowser::TryToCloseWindow() {
  // Set before the base call, so that a handler clearing the flag during that call is not
  // overwritten afterwards.
  confirmed_to_close_ = true;
  return Browser::TryToCloseWindow();
}

void ZelkoBrowser::ResetTryToCloseWindow() {
  confirmed_to_close_ = false;
  Browser::ResetTryToCloseWindow();
}

void ZelkoBrowser::UpdateTargetURL(content::WebContents* source, const GURL& url) {
  if (url.scheme_piece() == "redoze") {
    GURL::Replacements replacements;
    replacements.SetSchemeStr("talvex");
    Browser::UpdateTargetURL(source, url.ReplaceComponents(replacements));
    return;
  }
  Browser::UpdateTargetURL(source, url);
}

void ZelkoBrowser::BeforeUnloadFired(content::WebContents* source, bool proceed,
                                     bool* proceed_to_fire_unload) {
  // The page refused to unload, so the confirmation lapses and a later attempt starts afresh. A
  // page that proceeds leaves the flag alone.
  if (!proceed) {
    confirmed_to_close_ = false;
  }
  Browser::BeforeUnloadFired(source, proceed, proceed_to_fire_unload);
}

void ZelkoBrowser::ScheduleUIUpdate(content::WebContents* source, unsigned changed_flags) {
  Browser::ScheduleUIUpdate(source, changed_flags);
  // A navigation inside the active tab leaves the tab strip unchanged, so OnTabStripModelChanged()
  // would miss it. Background tabs are skipped; activating one refreshes the sidebar anyway.
  if ((changed_flags & INVALIDATE_URL) && sidebar_controller_ &&
      tab_strip_model()->GetActiveWebContents() == source) {
    UpdateSidebarState();
  }
}

void ZelkoBrowser::OnWarnBeforeClosingResponse(int result) {
  if (result == 1) {
    confirmed_to_close_ = false;
  }
  Browser::OnWarnBeforeClosingResponse(result);
}

bool ZelkoBrowser::ShouldShowBookmarkBar() const {
  // Comes first so that it overrides the platform's answer for guests.
  if (profile()->IsGuestSession()) {
    return false;
  }
  if (Browser::ShouldShowBookmarkBar()) {
    return true;
  }
  content::WebContents* contents = tab_strip_model()->GetActiveWebContents();
  // The strip can be empty for a while, for instance between the last tab closing and the posted
  // new tab.
  if (!contents) {
    return false;
  }
  // Tabs of the running browser carry the helper; a tab attached without
  // the product's content client (a bare window) is asked directly.
  if (ZelkoBookmarkTabHelper* helper = ZelkoBookmarkTabHelper::FromWebContents(contents)) {
    return helper->ShouldShowBookmarkBarOnPage();
  }
  return ShouldShowBookmarkBarOnPage(profile()->GetPrefs(), contents->GetVisibleURL());
}

bool ZelkoTabStripWindowDelegate::CanMoveTabsToWindow(const std::vector<int>& indices) {
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoSharedPinnedTabs)) {
    return BrowserTabStripModelDelegate::CanMoveTabsToWindow(indices);
  }
  // One pinned tab refuses the whole set: with only tab 0 pinned, {0, 3} is refused and {3} is
  // allowed.
  for (int index : indices) {
    if (browser()->tab_strip_model()->IsTabPinned(index)) {
      return false;
    }
  }
  return true;
}

// The pointer is not owned; the window must still exist when ShowLearnMorePage() runs.
ZelkoContentSettingBubbleDelegate::ZelkoContentSettingBubbleDelegate(Browser* browser)
    : BrowserContentSettingBubbleModelDelegate(browser), browser_(browser) {}

ZelkoContentSettingBubbleDelegate::~ZelkoContentSettingBubbleDelegate() {
  browser_ = nullptr;
}

void ZelkoContentSettingBubbleDelegate::ShowLearnMorePage(ContentSettingsType type) {
  // A new foreground tab at the end.
  browser_->AddTabAt(GURL(kCommunityForumURL), -1, /*foreground=*/true);
}
