// The bookmark context menu with the bar's three-choice submenu in place of
// the platform's toggle, and the all-bookmarks button's toggle at the end.
#ifndef BROWSER_UI_BOOKMARK_ZELKO_BOOKMARK_CONTEXT_MENU_CONTROLLER_H_
#define BROWSER_UI_BOOKMARK_ZELKO_BOOKMARK_CONTEXT_MENU_CONTROLLER_H_

#include <memory>

#include "redoze/browser/ui/bookmarks/bookmark_context_menu_controller.h"

class BookmarkBarSubMenuModel;
class PrefService;

class ZelkoBookmarkContextMenuController : public BookmarkContextMenuController {
 public:
  ZelkoBookmarkContextMenuController(Browser* browser, Profile* profile, Location location);
  ~ZelkoBookmarkContextMenuController() override;

  BookmarkBarSubMenuModel* bookmark_bar_sub_menu() const { return bookmark_bar_menu_.get(); }

  // BookmarkContextMenuController:
  bool IsCommandIdChecked(int command_id) const override;
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  bool IsBarSubMenuCommand(int command_id) const;

  PrefService* const prefs_;
  std::unique_ptr<BookmarkBarSubMenuModel> bookmark_bar_menu_;
};

#endif  // BROWSER_UI_BOOKMARK_ZELKO_BOOKMARK_CONTEXT_MENU_CONTROLLER_H_
