// The entries a window's side panel can show. The numbers are stable: the
// product stores which panel was used last by its own item types, and the
// names are what logs and crash keys carry.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_ENTRY_ID_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_ENTRY_ID_H_

#include <optional>
#include <string_view>

enum class SidePanelEntryId : int {
  kReadingList = 0,
  kBookmarks = 1,
  kHistoryClusters = 2,
  kReadAnything = 3,
  kUserNote = 4,
  kFeed = 5,
  kSideSearch = 6,
  kLens = 7,
  kAssistant = 8,
  kAboutThisSite = 9,
  kCustomizeRedoze = 10,
  kPlaylist = 11,
  kChatUI = 12,
};

// "kReadingList" for kReadingList, and so on; "kUnknown" for a value
// outside the enumeration.
std::string_view SidePanelEntryIdToString(SidePanelEntryId id);

// How an entry came to be shown.
enum class SidePanelOpenTrigger : int {
  kToolbarButton = 0,
  kAppMenu = 1,
  kSidebarItem = 2,
  kTabSwitch = 3,
  kOther = 4,
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_ENTRY_ID_H_
