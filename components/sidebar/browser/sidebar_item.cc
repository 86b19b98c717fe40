/*
 * Builds sidebar items, compares them and decides which addresses they may open. Building does not
 * consult IsAllowedSidebarItemURL, so a caller has to check the address itself.
 */
#include "components/sidebar/browser/sidebar_item.h"

namespace sidebar {

// static
SidebarItem SidebarItem::Create(const GURL& url, const std::u16string& title, Type type,
                                BuiltInItemType built_in_type, bool open_in_panel) {
  SidebarItem item;
  item.url = url;
  item.title = title;
  item.type = type;
  item.built_in_item_type = built_in_type;
  item.open_in_panel = open_in_panel;
  return item;
}

// static
SidebarItem SidebarItem::CreateWebItem(const GURL& url, const std::u16string& title) {
  // A web item has no built-in type and does not open in the panel.
  return Create(url, title, Type::kTypeWeb, BuiltInItemType::kNone, false);
}

SidebarItem::SidebarItem() = default;
SidebarItem::SidebarItem(const SidebarItem&) = default;
SidebarItem& SidebarItem::operator=(const SidebarItem&) = default;
SidebarItem::~SidebarItem() = default;

// Compares all five fields, so a changed title alone makes two items unequal.
bool SidebarItem::operator==(const SidebarItem& other) const {
  return url == other.url && type == other.type &&
         built_in_item_type == other.built_in_item_type && title == other.title &&
         open_in_panel == other.open_in_panel;
}

bool IsAllowedSidebarItemURL(const GURL& url) {
  // An empty address is invalid too and ends here.
  if (!url.is_valid()) {
    return false;
  }
  return url.SchemeIsHTTPOrHTTPS() || url.SchemeIs("redoze") || url.SchemeIs("talvex") ||
         url.SchemeIs("redoze-untrusted");
}

}  // namespace sidebar
