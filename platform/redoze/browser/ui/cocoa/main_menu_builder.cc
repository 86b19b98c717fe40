/*
 * Assembles the main menu from the bottom up: items go into a menu, the menu into a titled item,
 * and that item into the main menu, with ownership moving along at each step. Items sent through
 * "commandDispatch:" carry a command id as their tag, which the application controller reads back.
 * The embedder's hook runs during the build, so it has to be set before the menu is installed.
 */
#include "redoze/browser/ui/cocoa/main_menu_builder.h"

#include "mac/menu.h"
#include "redoze/browser/ui/cocoa/app_controller_mac.h"

namespace durezevi {
namespace {

EditMenuItemsAfterCopy g_edit_items_after_copy = nullptr;

std::unique_ptr<mac::NSMenuItem> Item(const char16_t* title, const char* action, const char* key,
                                      int tag) {
  return std::make_unique<mac::NSMenuItem>(title, action, key, tag);
}

std::unique_ptr<mac::NSMenuItem> Submenu(const char16_t* title, int tag,
                                         std::unique_ptr<mac::NSMenu> menu) {
  auto item = Item(title, "", "", tag);
  item->set_submenu(std::move(menu));
  return item;
}

}  // namespace

void SetEditMenuItemsAfterCopy(EditMenuItemsAfterCopy add_items) {
  // Holds a single hook: a later call replaces the earlier one, and null removes it.
  g_edit_items_after_copy = add_items;
}

std::unique_ptr<mac::NSMenu> BuildMainMenu() {
  auto main_menu = std::make_unique<mac::NSMenu>(u"");

  auto app_menu = std::make_unique<mac::NSMenu>(u"Talvex Browser");
  app_menu->AddItem(Item(u"Quit Talvex Browser", "terminate:", "q", 0));
  main_menu->AddItem(Submenu(u"Talvex Browser", 0, std::move(app_menu)));

  auto file_menu = std::make_unique<mac::NSMenu>(u"File");
  file_menu->AddItem(Item(u"New Tab", "commandDispatch:", "t", IDC_NEW_TAB));
  file_menu->AddItem(Item(u"New Window", "commandDispatch:", "n", IDC_NEW_WINDOW));
  file_menu->AddItem(Item(u"Close Tab", "commandDispatch:", "w", IDC_CLOSE_TAB));
  main_menu->AddItem(Submenu(u"File", 0, std::move(file_menu)));

  auto edit_menu = std::make_unique<mac::NSMenu>(u"Edit");
  edit_menu->AddItem(Item(u"Cut", "cut:", "x", IDC_CUT));
  // The menu owns the item; the raw pointer is kept only to find Copy's position below.
  mac::NSMenuItem* copy = edit_menu->AddItem(Item(u"Copy", "copy:", "c", IDC_COPY));
  edit_menu->AddItem(Item(u"Paste", "paste:", "v", IDC_PASTE));
  edit_menu->AddItem(Item(u"Select All", "selectAll:", "a", IDC_SELECT_ALL));
  // Paste and Select All are already in place. Cut is at 0 and Copy at 1, so the hook receives
  // index 2, and items inserted there push Paste down.
  if (g_edit_items_after_copy) {
    g_edit_items_after_copy(edit_menu.get(),
                            static_cast<size_t>(edit_menu->IndexOfItem(copy)) + 1);
  }
  // Unlike the other top-level items, which have tag 0, Edit carries an id of its own by which it
  // can be told apart.
  main_menu->AddItem(Submenu(u"Edit", IDC_EDIT_MENU, std::move(edit_menu)));
  return main_menu;
}

void InstallMainMenu() {
  // The menu is installed first, so that the controller finds it in place when MainMenuCreated()
  // runs.
  mac::SetMainMenu(BuildMainMenu());
  AppController::SharedController()->MainMenuCreated();
}

}  // namespace durezevi
