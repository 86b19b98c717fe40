/*
 * Ties a bookmark menu's model to the runner that shows it, and keeps both alive together.
 */
#include "redoze/browser/ui/views/bookmarks/bookmark_context_menu.h"

#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/widget/widget.h"

// controller_ is declared before runner_, so it is initialised first; the runner's initialiser
// needs its menu_model(). Swapping the two members would read the controller before it is set.
BookmarkContextMenu::BookmarkContextMenu(views::Widget* parent, Browser* browser,
                                         Profile* profile, Location location,
                                         std::unique_ptr<BookmarkContextMenuController> controller)
    : parent_(parent),
      controller_(controller ? std::move(controller)
                             : std::make_unique<BookmarkContextMenuController>(browser, profile,
                                                                               location)),
      runner_(std::make_unique<views::MenuRunner>(
          controller_->menu_model(), views::MenuRunner::CONTEXT_MENU | views::MenuRunner::HAS_MNEMONICS)) {}

BookmarkContextMenu::~BookmarkContextMenu() {
  // The runner goes before the model it runs over.
  runner_.reset();
}

void BookmarkContextMenu::RunMenuAt(const gfx::Point& screen_point) {
  // The window can close while this object lives on; a request to open is then dropped.
  if (!parent_ || parent_->IsClosed()) {
    return;
  }
  runner_->RunMenuAt(parent_, gfx::Rect(screen_point, gfx::Size()),
                     views::MenuAnchorPosition::kTopLeft);
}

bool BookmarkContextMenu::IsShowing() const {
  return runner_->IsRunning();
}
