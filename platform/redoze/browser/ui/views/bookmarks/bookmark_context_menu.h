// The right-click menu of the bookmark bar and of its bookmarks: the menu
// controller's model run at the pointer in a menu widget over the window.
// The controller is the platform's unless the embedder makes the menu with
// one of its own (BrowserEmbedder::CreateBookmarkContextMenu).
//
// Owned by the view that opened it (the bar); UI thread. The controller
// and its model live as long as the menu.
#ifndef REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_CONTEXT_MENU_H_
#define REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_CONTEXT_MENU_H_

#include <memory>

#include "redoze/browser/ui/bookmarks/bookmark_context_menu_controller.h"
#include "ui/gfx/geometry/rect.h"

class Browser;
class Profile;

namespace views {
class MenuRunner;
class Widget;
}  // namespace views

class BookmarkContextMenu {
 public:
  using Location = BookmarkContextMenuController::Location;

  // `parent` may be null (the menu then has no window to open over and
  // RunMenuAt does nothing); `controller` null makes the platform's.
  BookmarkContextMenu(views::Widget* parent, Browser* browser, Profile* profile,
                      Location location,
                      std::unique_ptr<BookmarkContextMenuController> controller = nullptr);
  BookmarkContextMenu(const BookmarkContextMenu&) = delete;
  BookmarkContextMenu& operator=(const BookmarkContextMenu&) = delete;
  virtual ~BookmarkContextMenu();

  // The menu with its top-left corner at `screen_point`.
  void RunMenuAt(const gfx::Point& screen_point);
  bool IsShowing() const;

  BookmarkContextMenuController* controller() const { return controller_.get(); }
  views::MenuRunner* menu_runner() const { return runner_.get(); }

 private:
  views::Widget* const parent_;
  std::unique_ptr<BookmarkContextMenuController> controller_;
  std::unique_ptr<views::MenuRunner> runner_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_CONTEXT_MENU_H_
