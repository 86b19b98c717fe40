// One sidebar item: a built-in item (wallet, bookmarks, reading list,
// playlist, ...) or a page the user pinned. A plain value, copied freely.
#ifndef COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_ITEM_H_
#define COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_ITEM_H_

#include <string>

#include "url/gurl.h"

namespace sidebar {

struct SidebarItem {
  enum class Type : int { kTypeBuiltIn = 0, kTypeWeb = 1 };
  enum class BuiltInItemType : int {
    kNone = 0,
    kChatWidget = 1,
    kWallet = 2,
    kBookmarks = 3,
    kReadingList = 4,
    // Retired: only the migration of the older stored form knows it.
    kHistory = 5,
    kPlaylist = 6,
    kMirvelChat = 7,
  };

  static SidebarItem Create(const GURL& url, const std::u16string& title, Type type,
                            BuiltInItemType built_in_type, bool open_in_panel);
  // A web item the user pinned.
  static SidebarItem CreateWebItem(const GURL& url, const std::u16string& title);

  SidebarItem();
  SidebarItem(const SidebarItem&);
  SidebarItem& operator=(const SidebarItem&);
  ~SidebarItem();

  bool is_built_in() const { return type == Type::kTypeBuiltIn; }
  bool is_web() const { return type == Type::kTypeWeb; }
  // The empty item stands for the absence of a built-in item.
  bool IsEmpty() const {
    return type == Type::kTypeBuiltIn && built_in_item_type == BuiltInItemType::kNone;
  }
  bool operator==(const SidebarItem& other) const;

  GURL url;
  Type type = Type::kTypeBuiltIn;
  BuiltInItemType built_in_item_type = BuiltInItemType::kNone;
  std::u16string title;
  bool open_in_panel = false;
};

// Whether a web item may open `url`: web pages (http, https) and the
// product's own pages. Script, file and data addresses are refused: a click
// on the item would run or open them with the browser's rights.
bool IsAllowedSidebarItemURL(const GURL& url);

}  // namespace sidebar

#endif  // COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_ITEM_H_
