/*
 * Holds the sidebar's decisions that need no state of their own: the rollout flag is read from
 * local state and the last used panel is kept in profile preferences. Pages are first translated
 * to their item address and then compared with the service's items, so different pages of one
 * built-in item count as the same. Two switches translate between item types and panel entries,
 * and the matching, adding and last-used helpers build on them; a new panel item needs a case in
 * both.
 */
#include "browser/ui/sidebar/sidebar_utils.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/debug/dump_without_crashing.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/zelko_browser.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace sidebar {

using BuiltInItemType = SidebarItem::BuiltInItemType;
using ShowSidebarOption = SidebarService::ShowSidebarOption;

ShowSidebarOption GetDefaultSidebarShowOption(version_info::Channel channel) {
  // ForCurrentProcess() may only be called once the command line is initialized.
  const base::CommandLine* command_line = base::CommandLine::InitializedForCurrentProcess()
                                              ? base::CommandLine::ForCurrentProcess()
                                              : nullptr;
  // The switch doesn't hide the sidebar by itself; it makes other channels follow the stable rule.
  // A beta build with the switch still gives kShowAlways when the rollout flag is true.
  if (channel != version_info::Channel::STABLE &&
      !(command_line && command_line->HasSwitch(kDontShowOnSidebarNonStableSwitch))) {
    return ShowSidebarOption::kShowAlways;
  }
  // Tests register profile preferences without a browser process.
  if (!g_browser_process) {
    return ShowSidebarOption::kShowAlways;
  }
  PrefService* local_state = g_browser_process->local_state();
  // Reading an unregistered preference is an error, so a missing one is treated as not being in
  // the rollout.
  if (!local_state || !local_state->FindPreference(kTargetUserForSidebarEnabledTest)) {
    return ShowSidebarOption::kShowNever;
  }
  return local_state->GetBoolean(kTargetUserForSidebarEnabledTest) ? ShowSidebarOption::kShowAlways
                                                                   : ShowSidebarOption::kShowNever;
}

GURL GetSidebarItemURLForPage(const GURL& url) {
  if (url == GURL("redoze://bookmarks/")) {
    return GURL("redoze://bookmarks-side-panel.top-redoze/");
  }
  if (url.SchemeIs("redoze") && url.host() == "wallet") {
    return GURL("redoze://wallet/");
  }
  return url;
}

bool CanAddCurrentActiveTabToSidebar(Browser* browser) {
  content::WebContents* contents = browser->tab_strip_model()->GetActiveWebContents();
  if (!contents) {
    return false;
  }
  content::NavigationController& controller = contents->GetController();
  content::NavigationEntry* entry = controller.GetLastCommittedEntry();
  if (!entry) {
    entry = controller.GetVisibleEntry();
  }
  if (entry) {
    const GURL& url = entry->GetURL();
    if (url == GURL("redoze://newtab/") || url == GURL("redoze://new-tab-page/")) {
      return false;
    }
  }
  content::NavigationEntry* committed = controller.GetLastCommittedEntry();
  const GURL url = committed ? committed->GetVirtualURL() : GURL();
  // A tab without a committed page has an empty address here, which is invalid, so it is refused.
  if (!url.is_valid()) {
    return false;
  }
  // Pages the sidebar would refuse are not offered either.
  if (!IsAllowedSidebarItemURL(url)) {
    return false;
  }
  // Without this translation a wallet subpage would look new although the wallet item exists.
  const GURL item_url = GetSidebarItemURLForPage(url);
  SidebarService* service = SidebarServiceFactory::GetForProfile(browser->profile());
  for (const SidebarItem& item : service->items()) {
    if (item.url == item_url) {
      return false;
    }
  }
  // The page of a default item that is currently not in the sidebar is refused as well, so it
  // can't come in as a web item beside that default.
  for (const SidebarItem& item : service->GetNotAddedDefaultSidebarItems()) {
    if (item.url == item_url) {
      return false;
    }
  }
  return true;
}

SidePanelEntryId SidePanelIdFromSideBarItemType(BuiltInItemType type) {
  switch (type) {
    case BuiltInItemType::kBookmarks:
      return SidePanelEntryId::kBookmarks;
    case BuiltInItemType::kReadingList:
      return SidePanelEntryId::kReadingList;
    case BuiltInItemType::kPlaylist:
      return SidePanelEntryId::kPlaylist;
    case BuiltInItemType::kMirvelChat:
      return SidePanelEntryId::kChatUI;
    // Types that open no panel, such as kWallet, don't belong here: a diagnostic dump is recorded
    // and the browser goes on with the reading list.
    default:
      base::debug::DumpWithoutCrashing();
      return SidePanelEntryId::kReadingList;
  }
}

// Unlike the opposite direction, an unknown value is ordinary here and gives kNone without a dump.
BuiltInItemType BuiltInItemTypeFromSidePanelId(SidePanelEntryId id) {
  switch (id) {
    case SidePanelEntryId::kBookmarks:
      return BuiltInItemType::kBookmarks;
    case SidePanelEntryId::kReadingList:
      return BuiltInItemType::kReadingList;
    case SidePanelEntryId::kPlaylist:
      return BuiltInItemType::kPlaylist;
    case SidePanelEntryId::kChatUI:
      return BuiltInItemType::kMirvelChat;
    default:
      // The platform's other panels have no sidebar item.
      return BuiltInItemType::kNone;
  }
}

bool SidebarItemMatchesEntry(const SidebarItem& item, SidePanelEntryId id) {
  // An entry without an item maps to kNone; the is_built_in() test keeps it from matching a web
  // item.
  return item.open_in_panel && item.is_built_in() &&
         BuiltInItemTypeFromSidePanelId(id) == item.built_in_item_type;
}

std::optional<SidebarItem> AddDefaultItemForSidePanelEntry(Browser* browser,
                                                           SidePanelEntryId id) {
  SidebarService* service = SidebarServiceFactory::GetForProfile(browser->profile());
  for (const SidebarItem& item : service->GetNotAddedDefaultSidebarItems()) {
    if (SidebarItemMatchesEntry(item, id)) {
      // The service tells its observers, so the item appears in every window whose model follows
      // this profile's service. Returning at once also ends the walk over the list of missing
      // items.
      service->AddItem(item);
      return item;
    }
  }
  // Either the item is already in the sidebar or the entry has no default item.
  return std::nullopt;
}

// Saves the item type's number, not the entry id: kChatUI is stored as 7, and nullopt or a panel
// without an item as 0, replacing the earlier value. Renumbering BuiltInItemType would change the
// meaning of saved preferences.
void SetLastUsedSidePanel(PrefService* prefs, std::optional<SidePanelEntryId> id) {
  BuiltInItemType type = id ? BuiltInItemTypeFromSidePanelId(*id) : BuiltInItemType::kNone;
  prefs->SetInteger(kLastUsedBuiltInItemType, static_cast<int>(type));
}

std::optional<SidePanelEntryId> GetLastUsedSidePanel(Browser* browser) {
  const auto type = static_cast<BuiltInItemType>(
      browser->profile()->GetPrefs()->GetInteger(kLastUsedBuiltInItemType));
  // The cast is unchecked, so the window passed in must be a ZelkoBrowser.
  auto* zelko_browser = static_cast<ZelkoBrowser*>(browser);
  SidebarController* controller = zelko_browser->sidebar_controller();
  // A stored type counts only while its item is in the sidebar. With bookmarks stored as 3,
  // removing that item gives nullopt; the preference is left alone, so adding the item again
  // brings the panel back.
  if (!controller || !controller->model()->GetIndexOf(type)) {
    return std::nullopt;
  }
  return SidePanelIdFromSideBarItemType(type);
}

}  // namespace sidebar
