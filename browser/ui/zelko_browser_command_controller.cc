/*
 * Routes every command call to the updater that owns the id, works out the product commands'
 * enabled states from the window, and runs them. The constructor sets the starting states;
 * afterwards the tab strip and split view callbacks call the Refresh and Update helpers, which
 * recompute each state from the window as it is instead of tracking what changed. Execution enters
 * at DispatchProductCommand, which passes platform ids on, refuses unregistered or disabled ones
 * and hands the rest to the switch in RunProductCommand. The first UpdateCommandEnabled for an id
 * also registers it, so a command that is not set at all is unsupported, which differs from
 * disabled.
 */
#include "browser/ui/zelko_browser_command_controller.h"

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/metrics/user_metrics.h"
#include "base/metrics/user_metrics_action.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

bool IsGuest(const Profile* profile) {
  return profile_metrics::GetBrowserProfileType(profile) ==
         profile_metrics::BrowserProfileType::kGuest;
}

// Reads a browser-wide boolean preference. A missing browser process, missing local state or
// unregistered preference counts as true, so only a registered preference that reads false turns a
// command off. The lookup by path comes first because GetBoolean is meant for registered
// preferences.
bool LocalStateFlag(const char* path) {
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  if (!local_state || !local_state->FindPreference(path)) {
    return true;
  }
  return local_state->GetBoolean(path);
}

}  // namespace

ZelkoBrowserCommandController::ZelkoBrowserCommandController(Browser* browser)
    : BrowserCommandController(browser) {
  // Stands in this body because UpdateCommandEnabled is virtual: a call from the base constructor
  // would not reach this class's override, nor would the product's updater exist yet.
  InitZelkoCommandState();
}

ZelkoBrowserCommandController::~ZelkoBrowserCommandController() {
  // Both steps cut links to this object while all its members still exist: after the reset no tile
  // callback arrives, and after the next line any weak pointer handed out reads as null.
  split_view_observation_.Reset();
  weak_factory_.InvalidateWeakPtrs();
}

// Chooses by the id's range alone, whether or not the id is registered. Both ends belong to the
// product: 56000 and 57000 give the product's updater, 55999 and 57001 the platform's.
CommandUpdater* ZelkoBrowserCommandController::UpdaterFor(int id) {
  return IsZelkoCommandId(id) ? static_cast<CommandUpdater*>(&zelko_command_updater_)
                              : platform_command_updater();
}

// Borrows the non-const lookup so that the routing rule stands in one place. The result is const
// again, so const callers can only query.
const CommandUpdater* ZelkoBrowserCommandController::UpdaterFor(int id) const {
  return const_cast<ZelkoBrowserCommandController*>(this)->UpdaterFor(id);
}

bool ZelkoBrowserCommandController::SupportsCommand(int id) const {
  return UpdaterFor(id)->SupportsCommand(id);
}

bool ZelkoBrowserCommandController::IsCommandEnabled(int id) const {
  return UpdaterFor(id)->IsCommandEnabled(id);
}

void ZelkoBrowserCommandController::AddCommandObserver(int id, CommandObserver* observer) {
  UpdaterFor(id)->AddCommandObserver(id, observer);
}

void ZelkoBrowserCommandController::RemoveCommandObserver(int id, CommandObserver* observer) {
  UpdaterFor(id)->RemoveCommandObserver(id, observer);
}

void ZelkoBrowserCommandController::RemoveCommandObserver(CommandObserver* observer) {
  // There is no id to route by, and one observer may watch ids of both ranges, so both updaters
  // must drop it. Skipping one could leave it holding a pointer to an observer that is gone.
  zelko_command_updater_.RemoveCommandObserver(observer);
  platform_command_updater()->RemoveCommandObserver(observer);
}

bool ZelkoBrowserCommandController::UpdateCommandEnabled(int id, bool enabled) {
  if (IsZelkoCommandId(id)) {
    return zelko_command_updater_.UpdateCommandEnabled(id, enabled);
  }
  // Platform ids go through the base method and not straight to the platform's updater, so the
  // base class stays in charge of its own commands.
  return BrowserCommandController::UpdateCommandEnabled(id, enabled);
}

bool ZelkoBrowserCommandController::ExecuteCommandWithDisposition(
    int id, WindowOpenDisposition disposition, base::TimeTicks time_stamp) {
  return DispatchProductCommand(id, disposition);
}

// Sets the starting states. A condition that skips an id leaves it unregistered, while a condition
// passed as the enabled value registers it either way; callers see the difference through
// SupportsCommand. Rewards, sync and the VPN ids are not set here at all, so dispatch refuses
// them.
void ZelkoBrowserCommandController::InitZelkoCommandState() {
  Profile* profile = browser()->profile();
  const bool guest = IsGuest(profile);
  const bool normal = browser()->is_type_normal();
  // 1. The wallet.
  if (!guest && talvex_wallet::IsZelkoWalletAllowedByPolicy(profile->GetPrefs())) {
    // There is no else branch: for a guest, or when policy forbids the wallet, the ids stay
    // unregistered. No other method of this class asks the policy again, so the answer found at
    // construction stands for the window.
    for (int id : {IDC_SHOW_ZELKO_WALLET, IDC_SHOW_ZELKO_WALLET_PANEL,
                   IDC_CLOSE_ZELKO_WALLET_PANEL}) {
      UpdateCommandEnabled(id, true);
    }
  }
  // 2.
  UpdateCommandEnabled(IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER, true);
  // 3.
  if (normal) {
    // A pop-up skips this loop and so does not support these three ids.
    for (int id : {IDC_SIDEBAR_SHOW_OPTION_MENU, IDC_SIDEBAR_TOGGLE_POSITION, IDC_TOGGLE_SIDEBAR}) {
      UpdateCommandEnabled(id, true);
    }
  }
  // 4.
  UpdateCommandForProfiles();
  // 5.
  for (int id : {IDC_COPY_CLEAN_LINK, IDC_TOGGLE_TAB_MUTE, IDC_APP_MENU_IPFS_OPEN_FILES}) {
    UpdateCommandEnabled(id, true);
  }
  // The id is registered whatever the feature says: with the feature off it is supported but
  // disabled. The split view ids in step 9 behave differently and stay unregistered when their
  // feature is off.
  UpdateCommandEnabled(IDC_COMMANDER,
                       base::FeatureList::IsEnabled(zelko::features::kZelkoCommander));
  for (int id : {IDC_ZELKO_BOOKMARK_BAR_SUBMENU, IDC_TOGGLE_VERTICAL_TABS,
                 IDC_TOGGLE_VERTICAL_TABS_WINDOW_TITLE, IDC_TOGGLE_VERTICAL_TABS_EXPANDED}) {
    UpdateCommandEnabled(id, true);
  }
  // Private and Tor profiles are off the record, so their windows have this command registered but
  // disabled.
  UpdateCommandEnabled(IDC_CONFIGURE_ZELKO_NEWS, !profile->IsOffTheRecord());
  UpdateCommandEnabled(IDC_CONFIGURE_SHORTCUTS,
                       base::FeatureList::IsEnabled(zelko::features::kZelkoCommands));
  UpdateCommandEnabled(IDC_TOGGLE_SHIELDS, true);
  UpdateCommandEnabled(IDC_TOGGLE_JAVASCRIPT, true);
  // 6.
  UpdateCommandEnabled(IDC_CLOSE_DUPLICATE_TABS, zelko::HasDuplicateTabs(browser()));
  for (int id : {IDC_WINDOW_ADD_ALL_TABS_TO_NEW_GROUP, IDC_SCROLL_TAB_TO_TOP,
                 IDC_SCROLL_TAB_TO_BOTTOM, IDC_SEND_TAB_TO_SELF}) {
    UpdateCommandEnabled(id, true);
  }
  // 7.
  RefreshTabCommandStates();
  // Must stay after the loop that enables IDC_SEND_TAB_TO_SELF together with the scroll commands.
  // The last write wins, so the id ends up registered but disabled.
  UpdateSendTabToSelf();
  UpdateUnpinnedTabs();
  UpdateCommandEnabled(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY, true);
  // 8. The reading list, platform commands of normal windows.
  if (normal) {
    for (int id : {IDC_READING_LIST_MENU, IDC_READING_LIST_MENU_ADD_TAB,
                   IDC_READING_LIST_MENU_SHOW_UI}) {
      UpdateCommandEnabled(id, true);
    }
  }
  // 9.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSplitView) && normal) {
    // Also starts observing the split view data if the browser already has it. If not, a later
    // change of the active tab tries again.
    RefreshSplitViewCommandStates();
  }
}

// Guests get both commands disabled without the preferences being read, since && stops early. For
// other profiles each flag works by itself: with profile.browser_guest_enabled false and the other
// flag true, adding a profile stays enabled and opening a guest window does not.
void ZelkoBrowserCommandController::UpdateCommandForProfiles() {
  const bool guest = IsGuest(browser()->profile());
  UpdateCommandEnabled(IDC_ADD_NEW_PROFILE, !guest && LocalStateFlag("profile.add_person_enabled"));
  UpdateCommandEnabled(IDC_OPEN_GUEST_PROFILE,
                       !guest && LocalStateFlag("profile.browser_guest_enabled"));
}

// Recomputes the states that depend on sound and groups from a full walk over the tabs. No counts
// are kept between calls, so callbacks may call it in any order and as often as they like. On an
// empty strip the loop does not run and the three sound commands become disabled.
void ZelkoBrowserCommandController::RefreshTabCommandStates() {
  TabStripModel* tabs = browser()->tab_strip_model();
  // Example with three unmuted tabs and tab 0 active: if only tab 1 plays, any_audible and
  // other_audible become true and any_muted stays false. If only tab 0 plays, any_audible alone is
  // true.
  bool any_audible = false;
  bool other_audible = false;
  bool any_muted = false;
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* contents = tabs->GetWebContentsAt(i);
    any_audible |= contents->IsCurrentlyAudible();
    // The active tab is left out because IDC_WINDOW_MUTE_OTHER_TABS spares it when run. Counting
    // it would offer the command when no other tab plays.
    other_audible |= i != tabs->active_index() && contents->IsCurrentlyAudible();
    any_muted |= contents->IsAudioMuted();
  }
  UpdateCommandEnabled(IDC_WINDOW_MUTE_ALL_TABS, any_audible);
  UpdateCommandEnabled(IDC_WINDOW_MUTE_OTHER_TABS, other_audible);
  // Being muted is asked separately from being audible, so a muted tab enables this command even
  // while nothing plays.
  UpdateCommandEnabled(IDC_WINDOW_UNMUTE_ALL_TABS, any_muted);
  UpdateCommandEnabled(IDC_GROUP_TABS_ON_CURRENT_ORIGIN, true);
  UpdateCommandEnabled(IDC_MOVE_GROUP_TO_NEW_WINDOW, true);
  // The seven commands below act on the active tab's group, so one test decides them all.
  // Activating another tab can therefore change them although no group has changed.
  const bool in_group = tabs->GetTabGroupForTab(tabs->active_index()).has_value();
  for (int id : {IDC_WINDOW_UNGROUP_GROUP, IDC_WINDOW_REMOVE_TAB_FROM_GROUP,
                 IDC_WINDOW_NAME_GROUP, IDC_WINDOW_NEW_TAB_IN_GROUP,
                 IDC_WINDOW_TOGGLE_GROUP_EXPANDED, IDC_WINDOW_CLOSE_TABS_NOT_IN_CURRENT_GROUP,
                 IDC_WINDOW_CLOSE_GROUP}) {
    UpdateCommandEnabled(id, in_group);
  }
  const bool ungrouped = zelko::HasUngroupedTabs(browser());
  UpdateCommandEnabled(IDC_WINDOW_GROUP_UNGROUPED_TABS, ungrouped);
  UpdateCommandEnabled(IDC_WINDOW_CLOSE_UNGROUPED_TABS, ungrouped);
  UpdateCommandEnabled(IDC_WINDOW_UNGROUP_ALL_TABS, zelko::HasGroupedTabs(browser()));
  UpdateCommandEnabled(IDC_WINDOW_BRING_ALL_TABS, zelko::CanBringAllTabs(browser()));
}

void ZelkoBrowserCommandController::RefreshSplitViewCommandStates() {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser());
  // Without split view data nothing is written, so ids that were never set stay unregistered.
  if (!data) {
    return;
  }
  // This method runs again on tile changes and on changes of the active tab, but a
  // ScopedObservation takes one source and must not be given another while observing. The first
  // refresh that finds data subscribes; later ones skip this.
  if (!split_view_observation_.IsObserving()) {
    split_view_observation_.Observe(data);
  }
  UpdateCommandEnabled(IDC_NEW_SPLIT_VIEW, zelko::CanOpenNewSplitViewForTab(browser()));
  UpdateCommandEnabled(IDC_TILE_TABS, zelko::CanTileTabs(browser()));
  UpdateCommandEnabled(IDC_BREAK_TILE, zelko::IsTabsTiled(browser()));
}

void ZelkoBrowserCommandController::UpdateCloseTabsToLeft() {
  // The selection model keeps its indices sorted, so front() is the leftmost selected tab, and a
  // value above 0 means there is a tab to its left. With tabs 1 and 2 selected, 1 > 0 enables the
  // command; with tab 0 among them it is disabled. The empty check must come first, as an empty
  // selection has no front.
  const ui::ListSelectionModel& selection = browser()->tab_strip_model()->selection_model();
  UpdateCommandEnabled(IDC_WINDOW_CLOSE_TABS_TO_LEFT,
                       !selection.empty() && selection.selected_indices().front() > 0);
}

void ZelkoBrowserCommandController::UpdateUnpinnedTabs() {
  TabStripModel* tabs = browser()->tab_strip_model();
  // The index of the first unpinned tab equals the tab count when all tabs are pinned. With three
  // pinned tabs 3 < 3 is false; once the last is unpinned 2 < 3 is true. An empty strip gives 0 <
  // 0, so disabled.
  UpdateCommandEnabled(IDC_WINDOW_CLOSE_UNPINNED_TABS,
                       tabs->IndexOfFirstNonPinnedTab() < tabs->count());
}

void ZelkoBrowserCommandController::UpdateSendTabToSelf() {
  // Sending a tab needs the platform's sync-backed entry point, which this
  // build does not have: it never offers a display reason.
  UpdateCommandEnabled(IDC_SEND_TAB_TO_SELF, false);
}

void ZelkoBrowserCommandController::OnTabStripModelChanged(
    TabStripModel* tab_strip_model, const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // This override replaces the platform's handler, so without this call the platform's own
  // reaction to the change would be lost.
  BrowserCommandController::OnTabStripModelChanged(tab_strip_model, change, selection);
  UpdateCloseTabsToLeft();
  UpdateCommandEnabled(IDC_CLOSE_DUPLICATE_TABS, zelko::HasDuplicateTabs(browser()));
  RefreshTabCommandStates();
  UpdateSendTabToSelf();
  UpdateUnpinnedTabs();
  // Split view states are refreshed here only when another tab became active; tile events come
  // through the observer. The feature and window type conditions repeat those of step 9, so a
  // window denied these commands at construction does not gain them later.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSplitView) &&
      browser()->is_type_normal() && selection.active_tab_changed()) {
    RefreshSplitViewCommandStates();
  }
}

void ZelkoBrowserCommandController::TabChangedAt(content::WebContents* contents, int index,
                                                 TabChangeType change_type) {
  // A tab that changes in place, for instance by navigating, can create or end a duplicate. Order,
  // selection and pinning are not touched by such a change, so the helpers for those are left out.
  UpdateCommandEnabled(IDC_CLOSE_DUPLICATE_TABS, zelko::HasDuplicateTabs(browser()));
  RefreshTabCommandStates();
  UpdateSendTabToSelf();
}

void ZelkoBrowserCommandController::TabPinnedStateChanged(TabStripModel* tab_strip_model,
                                                          content::WebContents* contents,
                                                          int index) {
  // A tab can be pinned without moving, as tab 0 can, so a change of order in the strip is not
  // enough to notice it.
  UpdateUnpinnedTabs();
}

void ZelkoBrowserCommandController::OnTabGroupChanged(const TabGroupChange& change) {
  RefreshTabCommandStates();
}

void ZelkoBrowserCommandController::TabGroupedStateChanged(
    std::optional<tab_groups::TabGroupId> group, content::WebContents* contents, int index) {
  // The active tab may join or leave a group while staying active, which changes the group
  // commands without any change of selection.
  RefreshTabCommandStates();
}

void ZelkoBrowserCommandController::OnTileTabs(const TabTile& tile) {
  RefreshSplitViewCommandStates();
}

void ZelkoBrowserCommandController::OnWillBreakTile(const TabTile& tile) {
  RefreshSplitViewCommandStates();
}

// For the ids handled here, true means accepted and not that something happened: a window without
// an active tab and an id without an action also give true. False means the id is unregistered or
// disabled. For other platform ids the base class's answer is passed on.
bool ZelkoBrowserCommandController::DispatchProductCommand(int id,
                                                           WindowOpenDisposition disposition) {
  // 1. Platform ids other than the two new-window ones are the platform's.
  if (!IsZelkoCommandId(id) && id != IDC_NEW_WINDOW && id != IDC_NEW_INCOGNITO_WINDOW) {
    return BrowserCommandController::ExecuteCommandWithDisposition(id, disposition,
                                                                  base::TimeTicks::Now());
  }
  // 2.
  if (!UpdaterFor(id)->SupportsCommand(id) || !UpdaterFor(id)->IsCommandEnabled(id)) {
    // For the two new-window ids UpdaterFor gives the platform's updater, so the platform's own
    // state decides whether they may run.
    return false;
  }
  // 3.
  if (!browser()->tab_strip_model()->GetActiveWebContents()) {
    // The actions work on the window's tabs, and copying a clean link uses the active contents
    // without a null check, so nothing may run past this point without an active tab.
    return true;
  }
  // 4. A Tor window opens new windows of the regular profile behind it.
  if (id == IDC_NEW_WINDOW || id == IDC_NEW_INCOGNITO_WINDOW) {
    if (zelko::IsTorProfile(browser()->profile())) {
      // Both calls below get the regular profile, so the private window opened here belongs to
      // that profile and not to the Tor session.
      Profile* regular = browser()->profile()->GetOriginalProfile();
      if (id == IDC_NEW_WINDOW) {
        base::RecordAction(base::UserMetricsAction("NewWindow"));
        durezevi::OpenEmptyWindow(regular);
      } else {
        durezevi::NewIncognitoWindow(regular);
      }
      return true;
    }
    ExecutePlatformCommand(id, disposition);
    return true;
  }
  // 5.
  RunProductCommand(id);
  return true;
}

// Relies on DispatchProductCommand having checked that the id is enabled and that there is an
// active tab; a direct call would skip both. An id that is enabled but has no case, such as
// IDC_ZELKO_BOOKMARK_BAR_SUBMENU, ends in the default branch, which only logs.
void ZelkoBrowserCommandController::RunProductCommand(int id) {
  Browser* b = browser();
  switch (id) {
    case IDC_SHOW_ZELKO_REWARDS:
      zelko::OpenRewardsPage(b);
      return;
    case IDC_NEW_TOR_CONNECTION_FOR_SITE:
    case IDC_SHOW_ZELKO_VPN_PANEL:
    case IDC_SEND_ZELKO_VPN_FEEDBACK:
    case IDC_ABOUT_ZELKO_VPN:
    case IDC_MANAGE_ZELKO_VPN_PLAN:
    case IDC_TOGGLE_ZELKO_VPN:
    case IDC_SHOW_ZELKO_TALK:
    case IDC_TOGGLE_AI_CHAT:
      // The menus that show these act on them.
      return;
    case IDC_NEW_OFFTHERECORD_WINDOW_TOR:
      zelko::OpenAnotherTorWindow(b);
      return;
    case IDC_SHOW_ZELKO_SYNC:
      zelko::OpenSyncSettingsPage(b);
      return;
    case IDC_SHOW_ZELKO_WALLET:
      zelko::OpenWalletPage(b);
      return;
    case IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER:
      zelko::OpenWebcompatReportForActiveTab(b);
      return;
    case IDC_SHOW_ZELKO_WALLET_PANEL:
      zelko::ShowWalletPanelForActiveTab(b);
      return;
    case IDC_CLOSE_ZELKO_WALLET_PANEL:
      zelko::CloseWalletPanelForActiveTab(b);
      return;
    case IDC_APP_MENU_IPFS_OPEN_FILES:
      zelko::OpenIpfsNodeWebInterface(b);
      return;
    case IDC_COPY_CLEAN_LINK:
      // Takes the last committed address, so a navigation still under way does not affect what is
      // copied.
      zelko::CopySanitizedURL(b, b->tab_strip_model()->GetActiveWebContents()->GetLastCommittedURL());
      return;
    case IDC_TOGGLE_TAB_MUTE:
      zelko::ToggleActiveTabAudioMute(b);
      return;
    case IDC_SIDEBAR_TOGGLE_POSITION:
      zelko::ToggleSidePanelPosition(b);
      return;
    case IDC_TOGGLE_SIDEBAR:
      b->window()->ToggleSidePanel();
      return;
    case IDC_TOGGLE_VERTICAL_TABS:
      zelko::ToggleVerticalTabStrip(b);
      return;
    case IDC_TOGGLE_VERTICAL_TABS_WINDOW_TITLE:
      zelko::ToggleWindowTitleVisibilityForVerticalTabs(b);
      return;
    case IDC_CONFIGURE_ZELKO_NEWS:
      zelko::OpenNewsSettingsPage(b);
      return;
    case IDC_CONFIGURE_SHORTCUTS:
      zelko::OpenShortcutsSettingsPage(b);
      return;
    case IDC_TOGGLE_SHIELDS:
      zelko::ToggleShieldsForActiveTab(b);
      return;
    case IDC_TOGGLE_JAVASCRIPT:
      zelko::ToggleJavascriptForActiveTab(b);
      return;
    case IDC_GROUP_TABS_ON_CURRENT_ORIGIN:
      zelko::GroupTabsOnActiveOrigin(b);
      return;
    case IDC_MOVE_GROUP_TO_NEW_WINDOW:
      zelko::MoveActiveGroupToNewWindow(b);
      return;
    case IDC_CLOSE_DUPLICATE_TABS:
      zelko::CloseDuplicateTabs(b);
      return;
    case IDC_WINDOW_CLOSE_TABS_TO_LEFT:
      zelko::CloseTabsToLeft(b);
      return;
    case IDC_WINDOW_CLOSE_UNPINNED_TABS:
      zelko::CloseUnpinnedTabs(b);
      return;
    case IDC_WINDOW_ADD_ALL_TABS_TO_NEW_GROUP:
      zelko::GroupAllTabs(b);
      return;
    case IDC_TOGGLE_VERTICAL_TABS_EXPANDED:
      zelko::ToggleVerticalTabStripCollapsed(b);
      return;
    case IDC_WINDOW_MUTE_ALL_TABS:
      // The flag here and in the next case matches how the ids are enabled: any_audible counts the
      // active tab, other_audible leaves it out.
      zelko::MuteAllTabs(b, /*spare_active=*/false);
      return;
    case IDC_WINDOW_MUTE_OTHER_TABS:
      zelko::MuteAllTabs(b, /*spare_active=*/true);
      return;
    case IDC_WINDOW_UNMUTE_ALL_TABS:
      zelko::UnmuteAllTabs(b);
      return;
    case IDC_SCROLL_TAB_TO_TOP:
      zelko::ScrollTabToTop(b);
      return;
    case IDC_SCROLL_TAB_TO_BOTTOM:
      zelko::ScrollTabToBottom(b);
      return;
    case IDC_SEND_TAB_TO_SELF:
      // UpdateSendTabToSelf disables the id, so dispatch normally stops before this case. Without
      // the case, an id that did arrive would be logged as unimplemented.
      return;
    case IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY:
      zelko::ToggleShowAllBookmarksButton(b);
      return;
    case IDC_COMMANDER:
      zelko::ToggleCommandPalette(b);
      return;
    case IDC_WINDOW_GROUP_UNGROUPED_TABS:
      zelko::GroupUngroupedTabs(b);
      return;
    case IDC_WINDOW_UNGROUP_GROUP:
      zelko::UngroupActiveGroup(b);
      return;
    case IDC_WINDOW_REMOVE_TAB_FROM_GROUP:
      zelko::RemoveActiveTabFromGroup(b);
      return;
    case IDC_WINDOW_UNGROUP_ALL_TABS:
      zelko::UngroupAllTabs(b);
      return;
    case IDC_WINDOW_NAME_GROUP:
      zelko::EditActiveGroup(b);
      return;
    case IDC_WINDOW_NEW_TAB_IN_GROUP:
      zelko::AddNewTabToActiveGroup(b);
      return;
    case IDC_WINDOW_TOGGLE_GROUP_EXPANDED:
      zelko::ToggleActiveGroupCollapsed(b);
      return;
    case IDC_WINDOW_CLOSE_UNGROUPED_TABS:
      zelko::CloseUngroupedTabs(b);
      return;
    case IDC_WINDOW_CLOSE_TABS_NOT_IN_CURRENT_GROUP:
      // The id is enabled only while the active tab is in a group, so there is a current group to
      // compare the other tabs with.
      zelko::CloseTabsNotInActiveGroup(b);
      return;
    case IDC_WINDOW_CLOSE_GROUP:
      zelko::CloseActiveGroup(b);
      return;
    case IDC_WINDOW_BRING_ALL_TABS:
      zelko::BringAllTabs(b);
      return;
    case IDC_NEW_SPLIT_VIEW:
      zelko::NewSplitViewForTab(b);
      return;
    case IDC_TILE_TABS:
      zelko::TileTabs(b);
      return;
    case IDC_BREAK_TILE:
      zelko::BreakTiles(b);
      return;
    default:
      LOG(WARNING) << "Received Unimplemented Command: " << id;
      return;
  }
}
