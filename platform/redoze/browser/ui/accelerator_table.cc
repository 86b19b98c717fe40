/*
 * Builds the shortcut list afresh on each call, the fixed entries first and the number keys after
 * them, so a caller may change its copy freely.
 */
#include "redoze/browser/ui/accelerator_table.h"

#include "redoze/browser/app/durezevi_command_ids.h"
#include "ui/events/event_constants.h"

std::vector<AcceleratorMapping> GetAcceleratorList() {
  using namespace ui;
  std::vector<AcceleratorMapping> list = {
      {VKEY_T, EF_COMMAND_DOWN, IDC_NEW_TAB},
      {VKEY_W, EF_COMMAND_DOWN, IDC_CLOSE_TAB},
      {VKEY_N, EF_COMMAND_DOWN, IDC_NEW_WINDOW},
      {VKEY_N, EF_SHIFT_DOWN | EF_COMMAND_DOWN, IDC_NEW_INCOGNITO_WINDOW},
      {VKEY_W, EF_SHIFT_DOWN | EF_COMMAND_DOWN, IDC_CLOSE_WINDOW},
      {VKEY_T, EF_SHIFT_DOWN | EF_COMMAND_DOWN, IDC_RESTORE_TAB},
      {VKEY_TAB, EF_CONTROL_DOWN, IDC_SELECT_NEXT_TAB},
      {VKEY_TAB, EF_SHIFT_DOWN | EF_CONTROL_DOWN, IDC_SELECT_PREVIOUS_TAB},
      {VKEY_9, EF_COMMAND_DOWN, IDC_SELECT_LAST_TAB},
      {VKEY_Q, EF_COMMAND_DOWN, IDC_EXIT},
      {VKEY_OEM_COMMA, EF_COMMAND_DOWN, IDC_OPTIONS},
      {VKEY_Y, EF_COMMAND_DOWN, IDC_SHOW_HISTORY},
      {VKEY_J, EF_SHIFT_DOWN | EF_COMMAND_DOWN, IDC_SHOW_DOWNLOADS},
      {VKEY_F, EF_COMMAND_DOWN, IDC_FIND},
      {VKEY_P, EF_COMMAND_DOWN, IDC_PRINT},
      {VKEY_D, EF_COMMAND_DOWN, IDC_BOOKMARK_THIS_TAB},
  };
  // Keys 1 to 8 select tabs by position: i = 2 pairs VKEY_3 with IDC_SELECT_TAB_0 + 2. This relies
  // on the eight command ids being consecutive. Key 9 stays out of the loop because the table
  // binds it to the last tab.
  for (int i = 0; i < 8; ++i) {
    list.push_back({static_cast<KeyboardCode>(VKEY_1 + i), EF_COMMAND_DOWN, IDC_SELECT_TAB_0 + i});
  }
  return list;
}
