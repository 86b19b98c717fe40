// The application's main menu as the browser builds it at start: the
// application, File and Edit menus with the items and tags the controller
// relies on. An embedder may add items to the Edit menu right after Copy.
#ifndef REDOZE_BROWSER_UI_COCOA_MAIN_MENU_BUILDER_H_
#define REDOZE_BROWSER_UI_COCOA_MAIN_MENU_BUILDER_H_

#include <cstddef>
#include <memory>

#include "redoze/browser/app/durezevi_command_ids.h"

namespace mac {
class NSMenu;
}

namespace durezevi {

// Adds the embedder's items to `edit_menu`, from `index` on (the place
// right after Copy).
using EditMenuItemsAfterCopy = void (*)(mac::NSMenu* edit_menu, size_t index);
void SetEditMenuItemsAfterCopy(EditMenuItemsAfterCopy add_items);

std::unique_ptr<mac::NSMenu> BuildMainMenu();

// Builds the main menu, makes it the application's and tells the shared
// controller.
void InstallMainMenu();

}  // namespace durezevi

#endif  // REDOZE_BROWSER_UI_COCOA_MAIN_MENU_BUILDER_H_
