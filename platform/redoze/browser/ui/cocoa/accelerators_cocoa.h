// The shortcuts the application's main menu gives its commands (by command
// id), and the shortcuts the browser handles itself on macOS without a
// menu item (switching tabs by number or arrow, the ones a menu cannot
// show). macOS virtual key codes and the platform's event flags.
#ifndef REDOZE_BROWSER_UI_COCOA_ACCELERATORS_COCOA_H_
#define REDOZE_BROWSER_UI_COCOA_ACCELERATORS_COCOA_H_

#include <map>
#include <vector>

#include "ui/base/accelerators/accelerator.h"

// One shortcut not in the main menu.
struct KeyboardShortcutData {
  bool command_key;
  bool shift_key;
  bool cntrl_key;
  bool opt_key;
  // A macOS virtual key code.
  int vkey_code;
  // 0: handled by the system, not a browser command.
  int browser_command;
};

const std::vector<KeyboardShortcutData>& GetShortcutsNotPresentInMainMenu();

class AcceleratorsCocoa {
 public:
  static AcceleratorsCocoa* GetInstance();
  AcceleratorsCocoa(const AcceleratorsCocoa&) = delete;
  AcceleratorsCocoa& operator=(const AcceleratorsCocoa&) = delete;

  // Ordered by command id.
  const std::map<int, ui::Accelerator>& accelerators() const { return accelerators_; }
  const ui::Accelerator* GetAcceleratorForCommand(int command_id) const;

 private:
  AcceleratorsCocoa();
  std::map<int, ui::Accelerator> accelerators_;
};

#endif  // REDOZE_BROWSER_UI_COCOA_ACCELERATORS_COCOA_H_
