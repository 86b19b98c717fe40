/*
 * Keeps one window's command states current and carries its commands out. A call to ExecuteCommand
 * goes into the CommandUpdaterImpl member, which is built with this controller as its delegate and
 * comes back through the two-argument ExecuteCommandWithDisposition to ExecutePlatformCommand.
 * From there a command opens a browser page, selects a numbered tab or calls one of the durezevi
 * functions, which act on the Browser and its tab strip. Those actions change the tab strip or the
 * list of closed tabs, and the controller, observing both, recomputes the states that depend on
 * them.
 */
#include "redoze/browser/ui/browser_command_controller.h"

#include "base/metrics/user_metrics.h"
#include "base/metrics/user_metrics_action.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/sessions/core/tab_restore_service.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/web_contents.h"

namespace {

// The commands that open one of the browser's own pages.
const char* BrowserPageForCommand(int id) {
  // ExecutePlatformCommand looks here first, so an id with a row never reaches its switch. Several
  // ids may share a page, as IDC_ABOUT and IDC_HELP_PAGE_VIA_MENU do.
  static constexpr struct {
    int id;
    const char* page;
  } kPages[] = {
      {IDC_OPTIONS, "redoze://settings/"},
      {IDC_ABOUT, "redoze://settings/help"},
      {IDC_HELP_PAGE_VIA_MENU, "redoze://settings/help"},
      {IDC_SHOW_HISTORY, "redoze://history/"},
      {IDC_SHOW_DOWNLOADS, "redoze://downloads/"},
      {IDC_SHOW_BOOKMARK_MANAGER, "redoze://bookmarks/"},
      {IDC_MANAGE_EXTENSIONS, "redoze://extensions/"},
      {IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS, "redoze://extensions/"},
      {IDC_CLEAR_BROWSING_DATA, "redoze://settings/clearBrowserData"},
      {IDC_SHOW_PASSWORD_MANAGER, "redoze://password-manager/"},
  };
  for (const auto& row : kPages) {
    if (row.id == id) {
      return row.page;
    }
  }
  // Null tells the caller that the id is not a page command and has to be matched another way.
  return nullptr;
}

// Decides whether ShowSingletonTab may load over the active tab. A tab with no address yet and one
// at about:blank count too, since neither holds a page to lose. possibly_invalid_spec is used
// because spec() expects a valid address.
bool IsNewTabPage(const GURL& url) {
  return url.is_empty() || url.possibly_invalid_spec() == "redoze://newtab/" ||
         url.IsAboutBlank();
}

}  // namespace

// The tab strip must exist before the controller is made. Browser declares tab_strip_model_ ahead
// of command_controller_, so in member destruction the controller goes first and its destructor
// can still reach the strip.
BrowserCommandController::BrowserCommandController(Browser* browser) : browser_(browser) {
  browser_->tab_strip_model()->AddObserver(this);
  tab_restore_service_ = TabRestoreServiceFactory::GetForProfile(browser_->profile());
  // A profile may have no restore service. The pointer then stays null and IDC_RESTORE_TAB stays
  // disabled.
  if (tab_restore_service_) {
    tab_restore_service_->AddObserver(this);
  }
  // Comes last because it reads both the tab strip and tab_restore_service_; run before the
  // lookup, it would disable IDC_RESTORE_TAB even with closed tabs to reopen.
  InitCommandState();
}

BrowserCommandController::~BrowserCommandController() {
  if (tab_restore_service_) {
    tab_restore_service_->RemoveObserver(this);
  }
  browser_->tab_strip_model()->RemoveObserver(this);
}

void BrowserCommandController::TabRestoreServiceChanged(sessions::TabRestoreService* service) {
  UpdateTabRestoreCommandState();
}

// The service can go away before the window does. Clearing the pointer keeps the destructor from
// calling a dead service, and the update that follows sees null and disables IDC_RESTORE_TAB.
void BrowserCommandController::TabRestoreServiceDestroyed(sessions::TabRestoreService* service) {
  service->RemoveObserver(this);
  tab_restore_service_ = nullptr;
  UpdateTabRestoreCommandState();
}

void BrowserCommandController::UpdateTabRestoreCommandState() {
  command_updater_.UpdateCommandEnabled(
      IDC_RESTORE_TAB, tab_restore_service_ && !tab_restore_service_->entries().empty());
}

bool BrowserCommandController::SupportsCommand(int id) const {
  return command_updater_.SupportsCommand(id);
}

bool BrowserCommandController::IsCommandEnabled(int id) const {
  return command_updater_.IsCommandEnabled(id);
}

bool BrowserCommandController::ExecuteCommand(int id, base::TimeTicks time_stamp) {
  // Three arguments choose the public overload that goes through the updater. The private one with
  // two arguments is the updater's way back in and runs the command at once.
  return ExecuteCommandWithDisposition(id, WindowOpenDisposition::CURRENT_TAB, time_stamp);
}

bool BrowserCommandController::ExecuteCommandWithDisposition(int id,
                                                             WindowOpenDisposition disposition,
                                                             base::TimeTicks time_stamp) {
  return command_updater_.ExecuteCommandWithDisposition(id, disposition, time_stamp);
}

void BrowserCommandController::AddCommandObserver(int id, CommandObserver* observer) {
  command_updater_.AddCommandObserver(id, observer);
}

void BrowserCommandController::RemoveCommandObserver(int id, CommandObserver* observer) {
  command_updater_.RemoveCommandObserver(id, observer);
}

void BrowserCommandController::RemoveCommandObserver(CommandObserver* observer) {
  command_updater_.RemoveCommandObserver(observer);
}

bool BrowserCommandController::UpdateCommandEnabled(int id, bool enabled) {
  if (locked_for_updates_) {
    return false;
  }
  return command_updater_.UpdateCommandEnabled(id, enabled);
}

void BrowserCommandController::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                      const TabStripModelChange& change,
                                                      const TabStripSelectionChange& selection) {
  // The states are recomputed from the whole model, so the kind of change and the selection need
  // not be examined.
  UpdateTabCommandStates();
}

void BrowserCommandController::ExecuteCommandWithDisposition(int id,
                                                             WindowOpenDisposition disposition) {
  ExecutePlatformCommand(id, disposition);
}

// Tries the page table, then the numbered tabs, then the switch; the first match ends the call.
// Whether the command is enabled must be settled before this point.
void BrowserCommandController::ExecutePlatformCommand(int id, WindowOpenDisposition disposition) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (const char* page = BrowserPageForCommand(id)) {
    durezevi::ShowSingletonTab(browser_, GURL(page));
    return;
  }
  // Relies on the eight ids being consecutive: IDC_SELECT_TAB_0 gives index 0 and IDC_SELECT_TAB_7
  // gives index 7.
  if (id >= IDC_SELECT_TAB_0 && id <= IDC_SELECT_TAB_7) {
    durezevi::SelectNumberedTab(browser_, id - IDC_SELECT_TAB_0);
    return;
  }
  switch (id) {
    case IDC_NEW_TAB:
      durezevi::NewTab(browser_);
      break;
    case IDC_CLOSE_TAB:
      durezevi::CloseTab(browser_);
      break;
    case IDC_SELECT_NEXT_TAB:
      durezevi::SelectNextTab(browser_);
      break;
    case IDC_SELECT_PREVIOUS_TAB:
      durezevi::SelectPreviousTab(browser_);
      break;
    case IDC_SELECT_LAST_TAB:
      durezevi::SelectLastTab(browser_);
      break;
    case IDC_DUPLICATE_TAB:
      durezevi::DuplicateTab(browser_);
      break;
    case IDC_BOOKMARK_THIS_TAB:
      durezevi::BookmarkCurrentTab(browser_);
      break;
    case IDC_MOVE_TAB_NEXT:
      durezevi::MoveTabNext(browser_);
      break;
    case IDC_MOVE_TAB_PREVIOUS:
      durezevi::MoveTabPrevious(browser_);
      break;
    case IDC_WINDOW_PIN_TAB:
      durezevi::TogglePinSelectedTabs(browser_);
      break;
    case IDC_NEW_WINDOW:
      durezevi::NewWindow(browser_);
      break;
    case IDC_NEW_INCOGNITO_WINDOW:
      durezevi::NewIncognitoWindow(browser_->profile());
      break;
    case IDC_CLOSE_WINDOW:
      durezevi::CloseWindow(browser_);
      break;
    case IDC_RESTORE_TAB:
      durezevi::RestoreTab(browser_);
      break;
    case IDC_EXIT:
      durezevi::CloseAllBrowsers();
      break;
    case IDC_SHOW_BOOKMARK_BAR:
      durezevi::ToggleBookmarkBar(browser_);
      break;
    case IDC_UPGRADE_DIALOG:
      if (browser_->window()) {
        browser_->window()->ShowUpdateRecommendedDialog();
      }
      break;
    // A new command needs a row in the page table, a place in the numbered range or a case above.
    // Otherwise it ends here, where it is logged and nothing else happens.
    default:
      LOG(WARNING) << "Command " << id << " has no action in this window";
      break;
  }
}

void BrowserCommandController::InitCommandState() {
  Profile* profile = browser_->profile();
  const bool guest = profile->IsGuestSession();
  const bool normal = browser_->is_type_normal();
  // These do not depend on the tabs, so neither of the update functions called below touches them
  // again.
  for (int id : {IDC_NEW_WINDOW, IDC_CLOSE_WINDOW, IDC_NEW_TAB, IDC_CLOSE_TAB, IDC_EXIT,
                 IDC_OPTIONS, IDC_ABOUT, IDC_SHOW_HISTORY, IDC_SHOW_DOWNLOADS,
                 IDC_HELP_PAGE_VIA_MENU, IDC_CLEAR_BROWSING_DATA, IDC_SHOW_PASSWORD_MANAGER,
                 IDC_SHOW_BOOKMARK_MANAGER, IDC_MANAGE_EXTENSIONS, IDC_NAME_WINDOW,
                 IDC_SELECT_LAST_TAB, IDC_UPGRADE_DIALOG, IDC_SHOW_BOOKMARK_BAR}) {
    command_updater_.UpdateCommandEnabled(id, true);
  }
  // A guest session opens no private windows.
  command_updater_.UpdateCommandEnabled(IDC_NEW_INCOGNITO_WINDOW, !guest);
  // Numbered selection is only for tabbed windows; in pop-up, app and developer tools windows
  // these ids are known but disabled.
  for (int id = IDC_SELECT_TAB_0; id <= IDC_SELECT_TAB_7; ++id) {
    command_updater_.UpdateCommandEnabled(id, normal);
  }
  UpdateTabCommandStates();
  UpdateTabRestoreCommandState();
}

// Runs at construction and after each tab strip change, and must cope with an empty strip. With no
// tabs everything here is disabled; with one, duplicating is possible but moving and stepping
// between tabs are not; from two on, those are enabled as well.
void BrowserCommandController::UpdateTabCommandStates() {
  TabStripModel* model = browser_->tab_strip_model();
  const bool several = model->count() > 1;
  command_updater_.UpdateCommandEnabled(IDC_SELECT_NEXT_TAB, several);
  command_updater_.UpdateCommandEnabled(IDC_SELECT_PREVIOUS_TAB, several);
  command_updater_.UpdateCommandEnabled(IDC_MOVE_TAB_NEXT, several);
  command_updater_.UpdateCommandEnabled(IDC_MOVE_TAB_PREVIOUS, several);
  command_updater_.UpdateCommandEnabled(IDC_DUPLICATE_TAB, !model->empty());
  // Guests keep no bookmarks.
  command_updater_.UpdateCommandEnabled(IDC_BOOKMARK_THIS_TAB,
                                        !model->empty() && !browser_->profile()->IsGuestSession());
  command_updater_.UpdateCommandEnabled(IDC_WINDOW_PIN_TAB,
                                        !model->empty() && browser_->is_type_normal());
}

namespace durezevi {

void NewTab(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("NewTab"));
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
}

void CloseTab(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  // A copy, because closing tabs changes the model's own selection during the loop.
  const std::vector<int> selected = model->selection_model().selected_indices();
  // Goes from the highest index down, which relies on the indices being in ascending order. With
  // tabs 1 and 3 selected, closing 3 leaves 1 in place; closing 1 first would shift the other tab
  // to 2, and index 3 would name the wrong tab.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    model->CloseWebContentsAt(*it, TabStripModel::CLOSE_USER_GESTURE |
                                       TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
}

void RestoreTab(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("RestoreTab"));
  if (sessions::TabRestoreService* service =
          TabRestoreServiceFactory::GetForProfile(browser->profile())) {
    service->RestoreMostRecentEntry(BrowserLiveTabContext::FromBrowser(browser));
  }
}

void SelectNextTab(Browser* browser) {
  browser->tab_strip_model()->SelectRelativeTab(TabStripModel::TabDirection::kNext);
}

void SelectPreviousTab(Browser* browser) {
  browser->tab_strip_model()->SelectRelativeTab(TabStripModel::TabDirection::kPrevious);
}

void SelectNumberedTab(Browser* browser, int index) {
  browser->tab_strip_model()->ActivateTabAt(index);
}

void SelectLastTab(Browser* browser) {
  browser->tab_strip_model()->ActivateTabAt(browser->tab_strip_model()->count() - 1);
}

void DuplicateTab(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  content::WebContents* contents = model->GetActiveWebContents();
  if (!contents) {
    return;
  }
  // Only the address is carried over, so the new tab loads the page afresh. With the active tab at
  // index 2, the copy goes to index 3 and joins the same tab group, if there is one.
  browser->AddTabAt(contents->GetVisibleURL(), model->active_index() + 1, /*foreground=*/true,
                    model->GetTabGroupForTab(model->active_index()));
}

void BookmarkCurrentTab(Browser* browser) {
  content::WebContents* contents = browser->tab_strip_model()->GetActiveWebContents();
  bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(browser->profile());
  // The bookmark model may still be loading; until it is ready the command does nothing.
  if (!contents || !model || !model->loaded()) {
    return;
  }
  const GURL url = contents->GetVisibleURL();
  const bool already_bookmarked = model->IsBookmarked(url);
  // AddURL runs only for a page not yet bookmarked. If adding fails, no bubble is shown, as there
  // would be no bookmark to edit.
  if (!already_bookmarked && !model->AddURL(contents->GetTitle(), url)) {
    return;
  }
  // Added, or already there: the window offers to rename or remove it.
  if (browser->window()) {
    browser->window()->ShowBookmarkBubble(url, already_bookmarked);
  }
}

void MoveTabNext(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  model->MoveWebContentsAt(model->active_index(), model->active_index() + 1, true);
}

void MoveTabPrevious(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  // The target is held at 0: a tab at index 3 moves to 2, and one at index 0 stays there.
  model->MoveWebContentsAt(model->active_index(), std::max(0, model->active_index() - 1), true);
}

void TogglePinSelectedTabs(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  // The active tab decides for the whole selection: if it is unpinned, all selected tabs end up
  // pinned, even when some already were. There must be an active tab, which holds while
  // IDC_WINDOW_PIN_TAB is enabled.
  const bool pin = !model->IsTabPinned(model->active_index());
  // Pinning and unpinning reorder the strip, so handles are collected first and turned back into
  // indices one at a time. With A and B pinned and selected, unpinning A puts it behind B, and
  // index 1 then names A instead of B.
  std::vector<int> handles;
  for (int index : model->selection_model().selected_indices()) {
    handles.push_back(model->GetTabHandleAt(index));
  }
  for (int handle : handles) {
    model->SetTabPinned(model->GetIndexOfTab(handle), pin);
  }
}

Browser* OpenEmptyWindow(Profile* profile) {
  Browser* browser = Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
  // A window that already has tabs when Create returns gets no extra one. The tab is added before
  // Show, so the window does not appear empty.
  if (browser->tab_strip_model()->empty()) {
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  }
  browser->window()->Show();
  return browser;
}

void NewWindow(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("NewWindow"));
  // Uses the original profile, so the command opens a regular window even from a private one.
  OpenEmptyWindow(browser->profile()->GetOriginalProfile());
}

void NewIncognitoWindow(Profile* profile) {
  base::RecordAction(base::UserMetricsAction("NewIncognitoWindow2"));
  // Going through the original profile first makes this work from either kind of window. The
  // primary private profile is created on first use and shared by later private windows.
  OpenEmptyWindow(profile->GetOriginalProfile()->GetPrimaryOTRProfile(/*create_if_needed=*/true));
}

void CloseWindow(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("CloseWindowByKey"));
  // Through the window, whose close request may ask the user first.
  browser->window()->Close();
}

void CloseAllBrowsers() {
  // Works on a copy because closing windows can change the list. The Browser pointers stay usable
  // through the loop, since the list destroys a closed window from a posted task.
  std::vector<Browser*> browsers = BrowserList::GetInstance()->browsers();
  for (Browser* browser : browsers) {
    browser->CloseWindow();
  }
}

void ToggleBookmarkBar(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("ShowBookmarksBar"));
  Profile* profile = browser->profile();
  // When the embedder returns true it has handled the toggle, and the preference must stay as it
  // is; with no embedder, or on false, the preference is flipped below.
  if (BrowserEmbedder* embedder = GetBrowserEmbedder();
      embedder && embedder->ToggleBookmarkBarMode(profile)) {
    return;
  }
  PrefService* prefs = profile->GetPrefs();
  // Reading a preference that was never registered is a fatal error in PrefService, so its
  // presence is checked first.
  if (prefs->FindPreference(prefs::kShowBookmarkBar)) {
    prefs->SetBoolean(prefs::kShowBookmarkBar, !prefs->GetBoolean(prefs::kShowBookmarkBar));
  }
}

void ShowSingletonTab(Browser* browser, const GURL& url) {
  TabStripModel* model = browser->tab_strip_model();
  for (int i = 0; i < model->count(); ++i) {
    if (model->GetWebContentsAt(i)->GetVisibleURL() == url) {
      model->ActivateTabAt(i);
      return;
    }
  }
  content::WebContents* active = model->GetActiveWebContents();
  if (active && IsNewTabPage(active->GetVisibleURL())) {
    active->GetController().LoadURL(url);
    // Tells the strip's observers that the tab changed, as no tab was added or activated on this
    // path.
    model->UpdateWebContentsStateAt(model->active_index(), TabChangeType::kAll);
    return;
  }
  browser->AddTabAt(url, -1, /*foreground=*/true);
}

}  // namespace durezevi
