// The keyboard shortcuts macOS owns for the browser's commands: the key
// equivalents of the application's main menu, the platform's shortcuts
// that no menu item shows, and the main menu's table for commands the live
// menu lacks. Only commands of the command palette are listed; the user
// may not reassign these shortcuts.
#ifndef BROWSER_UI_VIEWS_FRAME_MAIN_MENU_ACCELERATORS_MAC_H_
#define BROWSER_UI_VIEWS_FRAME_MAIN_MENU_ACCELERATORS_MAC_H_

#include <vector>

#include "redoze/browser/ui/accelerator_table.h"

// Sorted by command id; a command may appear more than once. Reads the
// main menu, so it runs on the UI thread.
std::vector<AcceleratorMapping> GetMainMenuAcceleratorMappings();

#endif  // BROWSER_UI_VIEWS_FRAME_MAIN_MENU_ACCELERATORS_MAC_H_
