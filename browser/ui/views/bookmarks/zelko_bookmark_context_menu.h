// The product's bookmark context menu: the platform's menu run over the
// product's controller, whose model holds the bookmark bar's three-mode
// submenu (always, only on the new tab page, never) where the platform's
// toggle stood, and the all-bookmarks button's toggle.
//
// Owned by the view that opened it; UI thread.
#ifndef BROWSER_UI_VIEWS_BOOKMARKS_ZELKO_BOOKMARK_CONTEXT_MENU_H_
#define BROWSER_UI_VIEWS_BOOKMARKS_ZELKO_BOOKMARK_CONTEXT_MENU_H_

#include "redoze/browser/ui/views/bookmarks/bookmark_context_menu.h"

class ZelkoBookmarkContextMenu : public BookmarkContextMenu {
 public:
  ZelkoBookmarkContextMenu(views::Widget* parent, Browser* browser, Profile* profile,
                           Location location);
  ~ZelkoBookmarkContextMenu() override;
};

#endif  // BROWSER_UI_VIEWS_BOOKMARKS_ZELKO_BOOKMARK_CONTEXT_MENU_H_
