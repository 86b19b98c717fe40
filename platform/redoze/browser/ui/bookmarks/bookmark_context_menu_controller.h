// The menu shown on a bookmark or on the bookmarks bar: opening, editing
// and arranging bookmarks, the bookmark manager, and on the bar itself the
// bar's own toggle. It is its menu model's delegate. This build keeps no
// bookmark model, so the items that act on bookmarks are disabled.
//
// Lives on the UI thread while the menu is shown.
#ifndef REDOZE_BROWSER_UI_BOOKMARKS_BOOKMARK_CONTEXT_MENU_CONTROLLER_H_
#define REDOZE_BROWSER_UI_BOOKMARKS_BOOKMARK_CONTEXT_MENU_CONTROLLER_H_

#include <memory>

#include "ui/base/models/simple_menu_model.h"

class Browser;
class Profile;

inline constexpr int IDC_BOOKMARK_BAR_OPEN = 51000;
inline constexpr int IDC_BOOKMARK_BAR_OPEN_ALL = 51001;
inline constexpr int IDC_BOOKMARK_BAR_OPEN_ALL_NEW_WINDOW = 51002;
inline constexpr int IDC_BOOKMARK_BAR_OPEN_ALL_INCOGNITO = 51003;
inline constexpr int IDC_BOOKMARK_BAR_EDIT = 51004;
inline constexpr int IDC_BOOKMARK_BAR_REMOVE = 51005;
inline constexpr int IDC_COPY_BOOKMARK = 51006;
inline constexpr int IDC_PASTE_BOOKMARK = 51007;
inline constexpr int IDC_BOOKMARK_MANAGER = 51008;
inline constexpr int IDC_BOOKMARK_BAR_ADD_NEW_BOOKMARK = 51009;
inline constexpr int IDC_BOOKMARK_BAR_NEW_FOLDER = 51010;
inline constexpr int IDC_CUT_BOOKMARK = 51011;
inline constexpr int IDC_BOOKMARK_BAR_ALWAYS_SHOW = 51013;

class BookmarkContextMenuController : public ui::SimpleMenuModel::Delegate {
 public:
  // Where the menu was opened.
  enum class Location { kBookmarkBar, kBookmarkMenu };

  BookmarkContextMenuController(Browser* browser, Profile* profile, Location location);
  BookmarkContextMenuController(const BookmarkContextMenuController&) = delete;
  BookmarkContextMenuController& operator=(const BookmarkContextMenuController&) = delete;
  ~BookmarkContextMenuController() override;

  ui::SimpleMenuModel* menu_model() { return &menu_model_; }

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) const override;
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 protected:
  Browser* browser() const { return browser_; }
  Profile* profile() const { return profile_; }

 private:
  Browser* const browser_;
  Profile* const profile_;
  ui::SimpleMenuModel menu_model_{this};
};

#endif  // REDOZE_BROWSER_UI_BOOKMARKS_BOOKMARK_CONTEXT_MENU_CONTROLLER_H_
