// The keyboard shortcut that opens a new tab, as the application's main
// menu has it, in the menu notation (command, control, option and shift
// glyphs, then the key in upper case): "⌘T" for Command+T.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_NEW_TAB_SHORTCUT_TEXT_H_
#define BROWSER_UI_VIEWS_TOOLBAR_NEW_TAB_SHORTCUT_TEXT_H_

#include <string>

namespace mac {
class NSMenu;
class NSMenuItem;
}  // namespace mac

namespace zelko_tabs {

// The tag of the main menu's new-tab item (the new-tab command's id).
inline constexpr int kNewTabMenuTag = 34014;

// The first item with the new-tab tag in `menu` or its submenus, depth
// first, the services menu left out; null when none.
mac::NSMenuItem* FindNewTabMenuItem(const mac::NSMenu* menu);
// Empty when the main menu has no such item.
std::u16string ShortcutTextForNewTabCommand();

}  // namespace zelko_tabs

#endif  // BROWSER_UI_VIEWS_TOOLBAR_NEW_TAB_SHORTCUT_TEXT_H_
