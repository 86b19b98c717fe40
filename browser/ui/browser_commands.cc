/*
 * Carries out window commands: opening product pages, copying cleaned links, flipping preferences,
 * and muting, grouping, closing, moving and tiling tabs. Tab work goes through the window's
 * TabStripModel, fetched by Tabs, and commands on the active group start from ActiveGroup and do
 * nothing when there is none. Tabs are addressed by index, which shifts when an earlier tab goes,
 * so the closing loops run from the end of the strip; tiles use tab handles instead. The wallet
 * panel is reached through functions stored beforehand. The Can and Has queries tell a caller
 * whether a command has anything to act on.
 */
#include "browser/ui/browser_commands.h"

#include <algorithm>
#include <memory>
#include <set>

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/ui/commander/commander_service.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"
#include "browser/zelko_features.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "components/prefs/pref_service.h"
#include "components/query_filter/query_filter.h"
#include "components/url_sanitizer/browser/url_sanitizer_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/tab_strip_model_delegate.h"
#include "redoze/browser/ui/tab_utils.h"
#include "ui/base/clipboard/clipboard.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelko {
namespace {

// Shared by all windows and replaced as a whole by SetWalletPanelActions. Each member is tested
// before its call, so an unset one makes its command do nothing.
WalletPanelActions g_wallet_panel_actions;

// The wallet panel follows the window the user last used, whichever window
// the command came from.
content::WebContents* ActiveTabOfLastActiveWindow() {
  Browser* last = BrowserList::GetInstance()->GetLastActive();
  return last ? last->tab_strip_model()->GetActiveWebContents() : nullptr;
}

// Marks the close as the user's doing and records the tab so that it can be reopened.
constexpr int kCloseFlags =
    TabStripModel::CLOSE_USER_GESTURE | TabStripModel::CLOSE_CREATE_HISTORICAL_TAB;

// Turns a missing window into a null strip. Functions that use the result without testing it need
// a window.
TabStripModel* Tabs(Browser* browser) {
  return browser ? browser->tab_strip_model() : nullptr;
}

// Empty both without a window and when the active tab is in no group, so callers need one test. A
// set result also means that Tabs(browser) is not null.
std::optional<tab_groups::TabGroupId> ActiveGroup(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  return tabs ? tabs->GetTabGroupForTab(tabs->active_index()) : std::nullopt;
}

// The index must name an existing tab. The reference belongs to that tab's contents and lasts no
// longer than they do.
const GURL& TabURL(TabStripModel* tabs, int index) {
  return tabs->GetWebContentsAt(index)->GetVisibleURL();
}

void TogglePref(PrefService* prefs, const char* path) {
  // A toggled preference that is not boolean is a programming error.
  prefs->SetBoolean(path, !prefs->GetBoolean(path));
}

void OpenProductPageSingleton(Browser* browser, const GURL& url) {
  if (browser) {
    // A tab that already shows the page is brought forward instead of a second one being opened.
    durezevi::ShowSingletonTab(browser, url);
  }
}

void CopyToClipboard(const GURL& url) {
  // The text reaches the clipboard when the writer is destroyed at the end of the function.
  // possibly_invalid_spec also accepts an address that did not parse, where spec() expects a valid
  // one.
  ui::ScopedClipboardWriter writer;
  writer.WriteText(base::UTF8ToUTF16(url.possibly_invalid_spec()));
}

// `url` without the parameters the profile's URL sanitizer names.
GURL Sanitize(Profile* profile, const GURL& url) {
  auto* sanitizer = static_cast<url_sanitizer::URLSanitizerService*>(
      ProductServiceFactory::GetServiceForContext("URLSanitizerService", profile));
  // Without a sanitizer the address comes back unchanged, so the copy commands still have
  // something to copy.
  return sanitizer ? sanitizer->SanitizeURL(url) : url;
}

// The channel's offset of the local node's ports: stable 4, beta 3, dev 2,
// nightly 1, anything else 0.
int ChannelPortOffset(const std::string& channel) {
  if (channel.empty()) {
    return 4;
  }
  if (channel == "beta") {
    return 3;
  }
  if (channel == "dev") {
    return 2;
  }
  if (channel == "nightly") {
    return 1;
  }
  return 0;
}

// An empty list stands for the current selection, and then a window is required. The result is a
// copy, so a caller's loop is not disturbed when the selection changes.
std::vector<int> SelectionOr(Browser* browser, const std::vector<int>& indices) {
  return indices.empty() ? Tabs(browser)->selection_model().selected_indices() : indices;
}

// The report dialogs of a window, alive as long as it.
class WebcompatDialogs : public base::SupportsUserData::Data {
 public:
  // The window owns the list as user data, which ties the widgets to its lifetime. User data is
  // looked up by the key's address, not its text, hence the static array.
  static WebcompatDialogs* GetOrCreate(Browser* browser) {
    static const char kKey[] = "WebcompatDialogs";
    auto* dialogs = static_cast<WebcompatDialogs*>(browser->GetUserData(kKey));
    if (!dialogs) {
      auto owned = std::make_unique<WebcompatDialogs>();
      // Taken before the move, which leaves owned null.
      dialogs = owned.get();
      browser->SetUserData(kKey, std::move(owned));
    }
    return dialogs;
  }
  void Add(std::unique_ptr<views::Widget> widget) {
    // Closed dialogs are dropped when the next one is added, which keeps the list from growing
    // with each report.
    std::erase_if(widgets_, [](const auto& w) { return w->IsClosed(); });
    widgets_.push_back(std::move(widget));
  }

 private:
  std::vector<std::unique_ptr<views::Widget>> widgets_;
};

}  // namespace

void OpenRewardsPage(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("redoze://rewards/"));
}

void OpenAdBlockPage(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("redoze://adblock/"));
}

void OpenSyncSettingsPage(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("redoze://settings/syncSetup"));
}

void OpenNewsSettingsPage(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("zelko://newtab/?openSettings=ZelkoNews"));
}

void OpenShortcutsSettingsPage(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("redoze://settings/system/shortcuts"));
}

void OpenWalletPage(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("redoze://wallet/"));
}

void ShowWalletOnboarding(Browser* browser) {
  OpenProductPageSingleton(browser, GURL("talvex://wallet/crypto/onboarding"));
}

void ShowWalletAccountCreation(Browser* browser, int coin_type) {
  constexpr int kSolanaCoinType = 501;
  // The page opened below is specific to one coin, so any other type is logged and opens nothing.
  if (coin_type != kSolanaCoinType) {
    LOG(ERROR) << "Account creation is offered for Solana only, not coin type " << coin_type;
    return;
  }
  OpenProductPageSingleton(browser,
                           GURL("talvex://wallet/crypto/accounts/add-account/create/Solana"));
}

void OpenWebcompatReportForActiveTab(Browser* browser) {
  content::WebContents* contents = Tabs(browser) ? Tabs(browser)->GetActiveWebContents() : nullptr;
  if (!contents) {
    return;
  }
  // The dialog stays with its window, as a tab-modal dialog does.
  WebcompatDialogs::GetOrCreate(browser)->Add(webcompat_reporter::OpenWebcompatReporterDialog(
      contents, webcompat_reporter::UISource::kBrowserCommand));
}

void OpenAnotherTorWindow(Browser* browser) {
  // Works only from a Tor window and reuses its profile, so the new window belongs to the same
  // one.
  if (!browser || !IsTorProfile(browser->profile())) {
    return;
  }
  durezevi::OpenEmptyWindow(browser->profile());
}

void OpenIpfsNodeWebInterface(Browser* browser) {
  if (!browser) {
    return;
  }
  // Stable gives 45001 + 4 = 45005, nightly 45001 + 1 = 45002, and an unrecognised channel 45001.
  const int port = 45001 + ChannelPortOffset(durezevi::GetChannelName());
  GURL::Replacements replacements;
  replacements.SetPathStr("/webui/");
  replacements.SetRefStr("/files");
  const GURL address =
      GURL("http://127.0.0.1:" + std::to_string(port) + "/").ReplaceComponents(replacements);
  browser->AddTabAt(address, -1, /*foreground=*/true);
}

void SetWalletPanelActions(WalletPanelActions actions) {
  g_wallet_panel_actions = actions;
}

void ShowWalletPanelForActiveTab(Browser* browser) {
  content::WebContents* tab = ActiveTabOfLastActiveWindow();
  if (tab && g_wallet_panel_actions.show) {
    g_wallet_panel_actions.show(tab);
  }
}

void CloseWalletPanelForActiveTab(Browser* browser) {
  // The window passed in only decides whether to act: nothing closes unless its toolbar shows the
  // wallet button. The tab comes from the last active window.
  if (!browser || !browser->window() || !browser->window()->IsToolbarShowingWalletButton()) {
    return;
  }
  content::WebContents* tab = ActiveTabOfLastActiveWindow();
  if (tab && g_wallet_panel_actions.close) {
    g_wallet_panel_actions.close(tab);
  }
}

void CopySanitizedURL(Browser* browser, const GURL& url) {
  if (!browser || !browser->profile()) {
    return;
  }
  CopyToClipboard(Sanitize(browser->profile(), url));
}

void CopyLinkStrictlyCleaned(Browser* browser, const GURL& url) {
  if (!browser || !browser->profile()) {
    return;
  }
  // Three steps run in order, each on the result of the one before: debounce, query filter,
  // sanitizer. Debouncing may replace the whole address, so it comes first and the other two clean
  // the address that is finally copied. A step that has no result leaves the address as it was.
  GURL cleaned = url;
  if (auto* debounce = static_cast<debounce::DebounceService*>(
          ProductServiceFactory::GetServiceForContext("DebounceService", browser->profile()))) {
    if (std::optional<GURL> debounced = debounce->RewriteURL(cleaned)) {
      cleaned = *debounced;
    } else {
      VLOG(1) << "Unable to apply debounce rules";
    }
  }
  if (std::optional<GURL> filtered = query_filter::ApplyQueryFilter(cleaned)) {
    cleaned = *filtered;
  }
  CopyToClipboard(Sanitize(browser->profile(), cleaned));
}

void ToggleActiveTabAudioMute(Browser* browser) {
  content::WebContents* contents = Tabs(browser) ? Tabs(browser)->GetActiveWebContents() : nullptr;
  if (!contents || !contents->IsCurrentlyAudible()) {
    return;
  }
  // The user's own mute, recorded as such (no extension did it).
  SetTabAudioMuted(contents, !contents->IsAudioMuted(), TabMutedReason::kContextMenu,
                   std::string());
  // Tells the strip's observers that the tab changed, so that its display can follow.
  Tabs(browser)->UpdateWebContentsStateAt(Tabs(browser)->active_index(), TabChangeType::kAll);
}

void ToggleSidePanelPosition(Browser* browser) {
  TogglePref(browser->profile()->GetPrefs(), "side_panel.is_right_aligned");
}

// Written to the original profile, so a private window changes the setting of the regular profile
// behind it. The title toggle does the same; the collapsed state, the side panel's side and the
// bookmarks button use the window's own profile.
void ToggleVerticalTabStrip(Browser* browser) {
  TogglePref(browser->profile()->GetOriginalProfile()->GetPrefs(),
             "zelko.tabs.vertical_tabs_enabled");
}

void ToggleWindowTitleVisibilityForVerticalTabs(Browser* browser) {
  TogglePref(browser->profile()->GetOriginalProfile()->GetPrefs(),
             "zelko.tabs.vertical_tabs_show_title_on_window");
}

void ToggleVerticalTabStripCollapsed(Browser* browser) {
  TogglePref(browser->profile()->GetPrefs(), "zelko.tabs.vertical_tabs_collapsed");
}

void ToggleShowAllBookmarksButton(Browser* browser) {
  TogglePref(browser->profile()->GetPrefs(), "zelko.bookmarks.show_all_bookmarks_button");
}

namespace {

// The active tab's shields helper; null when the tab has none.
ZelkoShieldsTabHelper* ActiveShieldsHelper(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  content::WebContents* tab = tabs ? tabs->GetActiveWebContents() : nullptr;
  return tab ? ZelkoShieldsTabHelper::FromWebContents(tab) : nullptr;
}

}  // namespace

void ToggleShieldsForActiveTab(Browser* browser) {
  if (ZelkoShieldsTabHelper* shields = ActiveShieldsHelper(browser)) {
    shields->SetZelkoShieldsEnabled(!shields->GetZelkoShieldsEnabled());
  }
}

void ToggleJavascriptForActiveTab(Browser* browser) {
  if (ZelkoShieldsTabHelper* shields = ActiveShieldsHelper(browser)) {
    // The setting is stated in the negative: turning it on blocks scripts.
    shields->SetScriptsBlockedEnabled(!shields->GetScriptsBlockedEnabled());
  }
}

void ToggleCommandPalette(Browser* browser) {
  if (commander::CommanderService* service =
          commander::CommanderService::GetForProfile(browser->profile())) {
    service->Toggle();
  }
}

void GroupTabsOnActiveOrigin(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  if (!tabs || !tabs->GetActiveWebContents()) {
    return;
  }
  // An origin is scheme, host and port, so pages on one host but different ports stay apart.
  const url::Origin origin = url::Origin::Create(TabURL(tabs, tabs->active_index()));
  std::vector<int> indices;
  for (int i = 0; i < tabs->count(); ++i) {
    // An opaque origin equals no other, not even a second copy of itself:
    // the active tab is taken by index.
    if (i == tabs->active_index() || url::Origin::Create(TabURL(tabs, i)) == origin) {
      indices.push_back(i);
    }
  }
  // The list holds at least the active tab, so the new group is not empty.
  const tab_groups::TabGroupId group = tabs->AddToNewGroup(indices);
  TabGroup* tab_group = tabs->group_model()->GetTabGroup(group);
  if (!tab_group) {
    return;
  }
  // A copy with only the title changed, so the group's other visual data is kept. An opaque origin
  // has no host to show, hence the empty title.
  tab_groups::TabGroupVisualData visual_data = *tab_group->visual_data();
  visual_data.title = origin.opaque() ? std::u16string() : base::UTF8ToUTF16(origin.host());
  tabs->SetTabGroupVisualData(group, visual_data);
}

void MoveActiveGroupToNewWindow(Browser* browser) {
  if (std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser)) {
    Tabs(browser)->delegate()->MoveGroupToNewWindow(*group);
  }
}

void CloseDuplicateTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  if (!tabs || !tabs->GetActiveWebContents()) {
    return;
  }
  // Copied, so the comparison does not depend on a reference into a tab while tabs are closing.
  const GURL url = TabURL(tabs, tabs->active_index());
  // Going down, a closing tab shifts only indices already visited. With the active tab at 1 and
  // copies at 3 and 0, tab 3 goes first and then 0. active_index is read anew each round, since it
  // moves when an earlier tab goes.
  for (int i = tabs->count() - 1; i >= 0; --i) {
    if (i == tabs->active_index() || TabURL(tabs, i).possibly_invalid_spec() != url.possibly_invalid_spec()) {
      continue;
    }
    // As the page closing itself: its unload runs, then the tab goes.
    tabs->GetWebContentsAt(i)->ClosePage();
  }
}

void CloseTabsToLeft(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  if (!tabs || tabs->selection_model().empty()) {
    return;
  }
  // The selected indices are sorted, so the first is the leftmost. With 3 and 5 selected, tabs 2,
  // 1 and 0 close, pinned ones included, and 4 stays.
  const int lowest = tabs->selection_model().selected_indices().front();
  for (int i = lowest - 1; i >= 0; --i) {
    tabs->CloseWebContentsAt(i, kCloseFlags);
  }
}

void CloseUnpinnedTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  // With five tabs, two of them pinned, i runs 5, 4, 3 and closes tabs 4, 3 and 2; at i = 2 the
  // test 2 < 2 ends the loop. i falls even if a tab stays open, so the loop ends in any case.
  for (int i = tabs->count(); tabs->IndexOfFirstNonPinnedTab() < i; --i) {
    tabs->CloseWebContentsAt(i - 1, kCloseFlags);
  }
}

// Takes each tab of the strip, so those already in a group move to the new one. An empty strip
// makes no group.
void GroupAllTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  std::vector<int> indices(tabs->count());
  for (int i = 0; i < tabs->count(); ++i) {
    indices[i] = i;
  }
  if (!indices.empty()) {
    tabs->AddToNewGroup(indices);
  }
}

void MuteAllTabs(Browser* browser, bool spare_active) {
  TabStripModel* tabs = Tabs(browser);
  for (int i = 0; i < tabs->count(); ++i) {
    if (spare_active && i == tabs->active_index()) {
      continue;
    }
    content::WebContents* contents = tabs->GetWebContentsAt(i);
    // Only tabs audible at this moment are muted; a silent one can still start playing later.
    if (contents->IsCurrentlyAudible()) {
      contents->SetAudioMuted(true);
    }
  }
}

void UnmuteAllTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  for (int i = 0; i < tabs->count(); ++i) {
    // Goes by the mute state alone, so it also lifts mutes that MuteAllTabs did not set.
    if (tabs->GetWebContentsAt(i)->IsAudioMuted()) {
      tabs->GetWebContentsAt(i)->SetAudioMuted(false);
    }
  }
}

void ScrollTabToTop(Browser* browser) {
  if (content::WebContents* contents =
          Tabs(browser) ? Tabs(browser)->GetActiveWebContents() : nullptr) {
    contents->ScrollToTopOfDocument();
  }
}

void ScrollTabToBottom(Browser* browser) {
  content::WebContents* contents = Tabs(browser) ? Tabs(browser)->GetActiveWebContents() : nullptr;
  // The command goes to the focused frame, so that frame's document scrolls, whereas
  // ScrollTabToTop addresses the tab's contents. Without a focused frame nothing happens.
  if (content::RenderFrameHost* frame = contents ? contents->GetFocusedFrame() : nullptr) {
    frame->ExecuteEditCommand("ScrollToEndOfDocument");
  }
}

void GroupUngroupedTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  // Collected in full before grouping, because grouping can move tabs. Ungrouped tabs 0, 2 and 5
  // end up in one group.
  std::vector<int> indices;
  for (int i = 0; i < tabs->count(); ++i) {
    if (!tabs->GetTabGroupForTab(i)) {
      indices.push_back(i);
    }
  }
  if (!indices.empty()) {
    tabs->AddToNewGroup(indices);
  }
}

void UngroupActiveGroup(Browser* browser) {
  if (std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser)) {
    // The members leave the group but stay open; CloseActiveGroup closes them instead.
    Tabs(browser)->RemoveFromGroup(Tabs(browser)->ListTabsInGroup(*group));
  }
}

void RemoveActiveTabFromGroup(Browser* browser) {
  if (ActiveGroup(browser)) {
    Tabs(browser)->RemoveFromGroup({Tabs(browser)->active_index()});
  }
}

void UngroupAllTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  std::vector<int> indices(tabs->count());
  for (int i = 0; i < tabs->count(); ++i) {
    indices[i] = i;
  }
  tabs->RemoveFromGroup(indices);
}

void EditActiveGroup(Browser* browser) {
  if (std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser)) {
    Tabs(browser)->OpenTabGroupEditor(*group);
  }
}

void AddNewTabToActiveGroup(Browser* browser) {
  if (std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser)) {
    // The active tab is a member, so the list is not empty and back() is valid. Members at 2, 3
    // and 4 put the new tab at 5, right behind them; passing the group makes it a member and not
    // just a neighbour.
    const std::vector<int> members = Tabs(browser)->ListTabsInGroup(*group);
    browser->AddTabAt(GURL(), members.back() + 1, /*foreground=*/true, group);
  }
}

void ToggleActiveGroupCollapsed(Browser* browser) {
  if (std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser)) {
    TabStripModel* tabs = Tabs(browser);
    // A changed copy is handed back through the model, so the model learns of the change and the
    // title is kept.
    tab_groups::TabGroupVisualData visual_data =
        *tabs->group_model()->GetTabGroup(*group)->visual_data();
    visual_data.is_collapsed = !visual_data.is_collapsed;
    tabs->SetTabGroupVisualData(*group, visual_data);
  }
}

void CloseUngroupedTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  // Chosen before anything closes and listed from the highest index down, so each close leaves the
  // remaining indices right. With tabs 1 and 2 of five grouped, the list is 4, 3, 0.
  std::vector<int> indices;
  for (int i = tabs->count() - 1; i >= 0; --i) {
    if (!tabs->GetTabGroupForTab(i)) {
      indices.push_back(i);
    }
  }
  for (int index : indices) {
    tabs->CloseWebContentsAt(index, kCloseFlags);
  }
}

void CloseTabsNotInActiveGroup(Browser* browser) {
  std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser);
  if (!group) {
    return;
  }
  TabStripModel* tabs = Tabs(browser);
  std::vector<int> indices;
  for (int i = tabs->count() - 1; i >= 0; --i) {
    // An ungrouped tab gives an empty optional, which differs from a set group, so it closes along
    // with the tabs of other groups.
    if (tabs->GetTabGroupForTab(i) != group) {
      indices.push_back(i);
    }
  }
  for (int index : indices) {
    tabs->CloseWebContentsAt(index, kCloseFlags);
  }
}

void CloseActiveGroup(Browser* browser) {
  if (std::optional<tab_groups::TabGroupId> group = ActiveGroup(browser)) {
    Tabs(browser)->CloseAllTabsInGroup(*group);
  }
}

namespace {

// Other windows of the very same profile that are not on their way out. Profiles are compared
// directly, so private and regular windows do not exchange tabs. The separate vector lets the
// caller empty or close windows without iterating over the live browser list.
std::vector<Browser*> BringAllTabsSources(Browser* browser) {
  std::vector<Browser*> sources;
  BrowserList* list = BrowserList::GetInstance();
  for (Browser* other : list->browsers()) {
    if (other == browser || other->IsAttemptingToCloseBrowser() || other->is_closing() ||
        list->currently_closing_browsers().contains(other) ||
        other->profile() != browser->profile()) {
      continue;
    }
    sources.push_back(other);
  }
  return sources;
}

}  // namespace

bool CanBringAllTabs(Browser* browser) {
  return browser && !BringAllTabsSources(browser).empty();
}

// First detaches tabs from the source windows, then inserts them here. In between the two vectors
// own the contents, so whatever is detached must also be inserted or it is destroyed.
void BringAllTabs(Browser* browser) {
  const bool shared_pinned_tabs = base::FeatureList::IsEnabled(features::kZelkoSharedPinnedTabs);
  std::vector<std::unique_ptr<content::WebContents>> unpinned;
  std::vector<std::unique_ptr<content::WebContents>> pinned;
  std::set<Browser*> keep_pinned;
  for (Browser* source : BringAllTabsSources(browser)) {
    TabStripModel* tabs = source->tab_strip_model();
    // Read once per window: detaching from the end does not move this boundary.
    const int first_unpinned = tabs->IndexOfFirstNonPinnedTab();
    for (int i = tabs->count() - 1; i >= 0; --i) {
      if (i >= first_unpinned) {
        unpinned.push_back(tabs->DetachWebContentsAtForInsertion(i));
      } else if (shared_pinned_tabs) {
        // With shared pinned tabs these stay where they are. The set notes the window once,
        // however many pinned tabs it has.
        keep_pinned.insert(source);
      } else {
        pinned.push_back(tabs->DetachWebContentsAtForInsertion(i));
      }
    }
  }
  TabStripModel* tabs = Tabs(browser);
  // Taking from the back undoes the backward collection: tabs 0 and 1 of a window were stored as
  // 1, 0 and go in as 0, 1. With several sources, the window visited last comes first.
  while (!pinned.empty()) {
    tabs->InsertWebContentsAt(tabs->IndexOfFirstNonPinnedTab(), std::move(pinned.back()),
                              TabStripModel::ADD_PINNED);
    pinned.pop_back();
  }
  while (!unpinned.empty()) {
    tabs->InsertWebContentsAt(tabs->count(), std::move(unpinned.back()), TabStripModel::ADD_NONE);
    unpinned.pop_back();
  }
  // These windows still hold their pinned tabs, so detaching did not empty them and they are
  // closed here, after the moved tabs are in place.
  for (Browser* source : keep_pinned) {
    source->CloseWindow();
  }
}

bool HasUngroupedTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  if (!tabs) {
    return false;
  }
  for (int i = 0; i < tabs->count(); ++i) {
    if (!tabs->GetTabGroupForTab(i)) {
      return true;
    }
  }
  return false;
}

// Not the opposite of HasUngroupedTabs: a mixed strip answers true to both, an empty one false to
// both.
bool HasGroupedTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  if (!tabs) {
    return false;
  }
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->GetTabGroupForTab(i)) {
      return true;
    }
  }
  return false;
}

bool HasDuplicateTabs(Browser* browser) {
  TabStripModel* tabs = Tabs(browser);
  if (!tabs || !tabs->GetActiveWebContents()) {
    return false;
  }
  // Compares as CloseDuplicateTabs does, by the exact text, so addresses that differ only in the
  // fragment are not duplicates.
  const std::string& active = TabURL(tabs, tabs->active_index()).possibly_invalid_spec();
  for (int i = 0; i < tabs->count(); ++i) {
    if (i != tabs->active_index() && TabURL(tabs, i).possibly_invalid_spec() == active) {
      return true;
    }
  }
  return false;
}

void NewSplitViewForTab(Browser* browser, std::optional<int> tab_handle) {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  if (!data || !CanOpenNewSplitViewForTab(browser, tab_handle)) {
    return;
  }
  TabStripModel* tabs = Tabs(browser);
  const int i = tab_handle ? tabs->GetIndexOfTab(*tab_handle) : tabs->active_index();
  // An unpinned tab cannot sit among pinned ones. With tabs 0 to 2 pinned and i = 0, the new tab
  // goes to 3; next to an unpinned tab at 4 it goes to 5.
  const int j = tabs->IsTabPinned(i) ? tabs->IndexOfFirstNonPinnedTab() : i + 1;
  // Taken before the insertion, since a handle keeps naming its tab when indices shift. The new
  // tab's handle can only be read afterwards, at j.
  const int handle_i = tabs->GetTabHandleAt(i);
  browser->AddTabAt(GURL("redoze://newtab"), j, /*foreground=*/true);
  data->TileTabs({handle_i, tabs->GetTabHandleAt(j)});
}

void TileTabs(Browser* browser, const std::vector<int>& indices) {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  if (!data) {
    return;
  }
  TabStripModel* tabs = Tabs(browser);
  std::vector<int> list = SelectionOr(browser, indices);
  // A lone index is paired with the active tab. If it is the active tab itself, the two are equal
  // and the check below refuses them.
  if (list.size() == 1) {
    list.push_back(tabs->active_index());
  }
  // Anything but two distinct tabs in no tile is not a tile.
  if (list.size() != 2 || list[0] == list[1] || !tabs->ContainsIndex(list[0]) ||
      !tabs->ContainsIndex(list[1]) || data->FindTile(tabs->GetTabHandleAt(list[0])) ||
      data->FindTile(tabs->GetTabHandleAt(list[1]))) {
    return;
  }
  // The left tab comes first, whatever the order given: 5 and 2 yield the handles of 2 and 5.
  data->TileTabs({tabs->GetTabHandleAt(std::min(list[0], list[1])),
                  tabs->GetTabHandleAt(std::max(list[0], list[1]))});
}

void BreakTiles(Browser* browser, const std::vector<int>& indices) {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  if (!data) {
    return;
  }
  TabStripModel* tabs = Tabs(browser);
  for (int index : SelectionOr(browser, indices)) {
    const int handle = tabs->GetTabHandleAt(index);
    // When both tabs of a tile are listed, the first breaks it and the second is then passed over.
    if (data->FindTile(handle)) {
      data->BreakTile(handle);
    }
  }
}

bool CanOpenNewSplitViewForTab(Browser* browser, std::optional<int> tab_handle) {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  // Tested before the handle is read, since an empty strip has no active tab to stand in for a
  // missing tab_handle.
  if (!data || Tabs(browser)->empty()) {
    return false;
  }
  TabStripModel* tabs = Tabs(browser);
  return !data->FindTile(tab_handle ? *tab_handle : tabs->GetTabHandleAt(tabs->active_index()));
}

bool CanTileTabs(Browser* browser, const std::vector<int>& indices) {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  if (!data || Tabs(browser)->empty()) {
    return false;
  }
  const std::vector<int> list = SelectionOr(browser, indices);
  TabStripModel* tabs = Tabs(browser);
  // The size is tested first, so list[0] and list[1] are read only when they exist. A lone index
  // is not paired with the active tab here.
  return list.size() == 2 && !data->FindTile(tabs->GetTabHandleAt(list[0])) &&
         !data->FindTile(tabs->GetTabHandleAt(list[1]));
}

bool IsTabsTiled(Browser* browser, const std::vector<int>& indices) {
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  if (!data || Tabs(browser)->empty()) {
    return false;
  }
  for (int index : SelectionOr(browser, indices)) {
    // One tiled tab is enough; the others may be in no tile.
    if (data->FindTile(Tabs(browser)->GetTabHandleAt(index))) {
      return true;
    }
  }
  return false;
}

}  // namespace zelko
