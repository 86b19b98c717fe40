/*
 * Turns an entry id into its fixed name, which points to a string literal and so stays valid for
 * the whole run.
 */
#include "redoze/browser/ui/views/side_panel/side_panel_entry_id.h"

std::string_view SidePanelEntryIdToString(SidePanelEntryId id) {
  switch (id) {
    case SidePanelEntryId::kReadingList:
      return "kReadingList";
    case SidePanelEntryId::kBookmarks:
      return "kBookmarks";
    case SidePanelEntryId::kHistoryClusters:
      return "kHistoryClusters";
    case SidePanelEntryId::kReadAnything:
      return "kReadAnything";
    case SidePanelEntryId::kUserNote:
      return "kUserNote";
    case SidePanelEntryId::kFeed:
      return "kFeed";
    case SidePanelEntryId::kSideSearch:
      return "kSideSearch";
    case SidePanelEntryId::kLens:
      return "kLens";
    case SidePanelEntryId::kAssistant:
      return "kAssistant";
    case SidePanelEntryId::kAboutThisSite:
      return "kAboutThisSite";
    case SidePanelEntryId::kCustomizeRedoze:
      return "kCustomizeRedoze";
    case SidePanelEntryId::kPlaylist:
      return "kPlaylist";
    case SidePanelEntryId::kChatUI:
      return "kChatUI";
  }
  // The switch has no default, so compilers can warn when an enumerator lacks a case. A number
  // cast to the type, such as 13, matches no case and ends here.
  return "kUnknown";
}
