// Helpers of the sidebar's views and of the side-panel coordinator: which
// pages may become items, how built-in items map onto side-panel entries,
// the last used panel, and the default show option of a channel.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_UTILS_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_UTILS_H_

#include <optional>

#include "components/sidebar/browser/sidebar_service.h"
#include "redoze/browser/ui/views/side_panel/side_panel_entry_id.h"
#include "redoze/browser/common/channel_info.h"
#include "url/gurl.h"

class Browser;
class PrefService;

namespace sidebar {

// The side-panel entries that sidebar items open: kReadingList,
// kBookmarks, kPlaylist and kChatUI.
using SidePanelEntryId = ::SidePanelEntryId;

inline constexpr char kDontShowOnSidebarNonStableSwitch[] = "dont-show-on-sidebar-non-stable";

SidebarService::ShowSidebarOption GetDefaultSidebarShowOption(version_info::Channel channel);
bool CanAddCurrentActiveTabToSidebar(Browser* browser);
GURL GetSidebarItemURLForPage(const GURL& url);
// Adds the default item of a panel entry that has no item yet.
std::optional<SidebarItem> AddDefaultItemForSidePanelEntry(Browser* browser,
                                                           SidePanelEntryId id);
SidePanelEntryId SidePanelIdFromSideBarItemType(SidebarItem::BuiltInItemType type);
SidebarItem::BuiltInItemType BuiltInItemTypeFromSidePanelId(SidePanelEntryId id);
bool SidebarItemMatchesEntry(const SidebarItem& item, SidePanelEntryId id);
void SetLastUsedSidePanel(PrefService* prefs, std::optional<SidePanelEntryId> id);
std::optional<SidePanelEntryId> GetLastUsedSidePanel(Browser* browser);

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_UTILS_H_
