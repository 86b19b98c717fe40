// The browser's built-in keyboard shortcuts: key, modifiers, command.
#ifndef REDOZE_BROWSER_UI_ACCELERATOR_TABLE_H_
#define REDOZE_BROWSER_UI_ACCELERATOR_TABLE_H_

#include <vector>

#include "ui/events/keycodes/keyboard_codes.h"

struct AcceleratorMapping {
  ui::KeyboardCode keycode;
  int modifiers;
  int command_id;
};

std::vector<AcceleratorMapping> GetAcceleratorList();

#endif  // REDOZE_BROWSER_UI_ACCELERATOR_TABLE_H_
