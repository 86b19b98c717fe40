// The product's browser commands: free functions taking the window first.
// A command that finds no active tab, group or helper it needs does
// nothing. The window's command controller runs them for the product's
// command ids once it has checked that the id is enabled.
//
// UI thread only.
#ifndef BROWSER_UI_BROWSER_COMMANDS_H_
#define BROWSER_UI_BROWSER_COMMANDS_H_

#include <optional>
#include <vector>

class Browser;
class GURL;

namespace content {
class WebContents;
}

namespace zelko {

// What the wallet panel commands act through: the wallet's tab helper,
// which lives above these commands. The layer that knows both installs it
// at start-up; until then the commands do nothing.
struct WalletPanelActions {
  void (*show)(content::WebContents* tab) = nullptr;
  void (*close)(content::WebContents* tab) = nullptr;
};
void SetWalletPanelActions(WalletPanelActions actions);

// Product pages, opened as a singleton tab.
void OpenRewardsPage(Browser* browser);
void OpenAdBlockPage(Browser* browser);
void OpenSyncSettingsPage(Browser* browser);
void OpenNewsSettingsPage(Browser* browser);
void OpenShortcutsSettingsPage(Browser* browser);
void OpenWalletPage(Browser* browser);
void ShowWalletOnboarding(Browser* browser);
// Only the Solana coin type (501) is accepted.
void ShowWalletAccountCreation(Browser* browser, int coin_type);
void OpenWebcompatReportForActiveTab(Browser* browser);
void OpenAnotherTorWindow(Browser* browser);
void OpenIpfsNodeWebInterface(Browser* browser);
void ShowWalletPanelForActiveTab(Browser* browser);
void CloseWalletPanelForActiveTab(Browser* browser);
void CopySanitizedURL(Browser* browser, const GURL& url);
void CopyLinkStrictlyCleaned(Browser* browser, const GURL& url);

// Tabs, groups, sound and window preferences.
void ToggleActiveTabAudioMute(Browser* browser);
void ToggleSidePanelPosition(Browser* browser);
void ToggleVerticalTabStrip(Browser* browser);
void ToggleWindowTitleVisibilityForVerticalTabs(Browser* browser);
void ToggleVerticalTabStripCollapsed(Browser* browser);
void ToggleShowAllBookmarksButton(Browser* browser);
void ToggleShieldsForActiveTab(Browser* browser);
void ToggleJavascriptForActiveTab(Browser* browser);
void ToggleCommandPalette(Browser* browser);
void GroupTabsOnActiveOrigin(Browser* browser);
void MoveActiveGroupToNewWindow(Browser* browser);
void CloseDuplicateTabs(Browser* browser);
void CloseTabsToLeft(Browser* browser);
void CloseUnpinnedTabs(Browser* browser);
void GroupAllTabs(Browser* browser);
void MuteAllTabs(Browser* browser, bool spare_active);
void UnmuteAllTabs(Browser* browser);
void ScrollTabToTop(Browser* browser);
void ScrollTabToBottom(Browser* browser);
void GroupUngroupedTabs(Browser* browser);
void UngroupActiveGroup(Browser* browser);
void RemoveActiveTabFromGroup(Browser* browser);
void UngroupAllTabs(Browser* browser);
void EditActiveGroup(Browser* browser);
void AddNewTabToActiveGroup(Browser* browser);
void ToggleActiveGroupCollapsed(Browser* browser);
void CloseUngroupedTabs(Browser* browser);
void CloseTabsNotInActiveGroup(Browser* browser);
void CloseActiveGroup(Browser* browser);
void BringAllTabs(Browser* browser);

bool HasUngroupedTabs(Browser* browser);
bool HasGroupedTabs(Browser* browser);
bool CanBringAllTabs(Browser* browser);
bool HasDuplicateTabs(Browser* browser);

// Split view. An empty index list stands for the selection.
void NewSplitViewForTab(Browser* browser, std::optional<int> tab_handle = std::nullopt);
void TileTabs(Browser* browser, const std::vector<int>& indices = {});
void BreakTiles(Browser* browser, const std::vector<int>& indices = {});
bool CanOpenNewSplitViewForTab(Browser* browser, std::optional<int> tab_handle = std::nullopt);
bool CanTileTabs(Browser* browser, const std::vector<int>& indices = {});
bool IsTabsTiled(Browser* browser, const std::vector<int>& indices = {});

}  // namespace zelko

#endif  // BROWSER_UI_BROWSER_COMMANDS_H_
