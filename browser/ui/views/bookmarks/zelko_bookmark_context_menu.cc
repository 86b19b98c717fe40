/*
 * Only joins the platform's menu to the product's controller, made here for the same browser,
 * profile and location and handed over to the base class for good.
 */
#include "browser/ui/views/bookmarks/zelko_bookmark_context_menu.h"

#include "browser/ui/bookmark/zelko_bookmark_context_menu_controller.h"

ZelkoBookmarkContextMenu::ZelkoBookmarkContextMenu(views::Widget* parent, Browser* browser,
                                                   Profile* profile, Location location)
    : BookmarkContextMenu(
          parent, browser, profile, location,
          std::make_unique<ZelkoBookmarkContextMenuController>(browser, profile, location)) {}

ZelkoBookmarkContextMenu::~ZelkoBookmarkContextMenu() = default;
