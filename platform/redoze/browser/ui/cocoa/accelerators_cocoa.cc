/*
 * Holds two fixed shortcut tables for macOS: rows of raw key codes with modifier flags for
 * shortcuts that work outside the menu, and a map from command id to accelerator for looking up a
 * menu command's keys. Both are built on first use and never freed, so references and pointers
 * into them stay valid for the life of the process. The map is written out by hand and not read
 * from the menu, so a key changed in the menu builder has to be changed here too.
 */
#include "redoze/browser/ui/cocoa/accelerators_cocoa.h"

#include "redoze/browser/app/durezevi_command_ids.h"

namespace {

constexpr int kVkTab = 0x30;
constexpr int kVkLeftArrow = 0x7B;
constexpr int kVkRightArrow = 0x7C;
constexpr int kVkPageUp = 0x74;
constexpr int kVkPageDown = 0x79;
constexpr int kVkLeftBracket = 0x21;
constexpr int kVkRightBracket = 0x1E;
constexpr int kVkKeypad1 = 0x53;
// The digit keys 1 to 9, by position.
constexpr int kVkDigits[] = {0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};

}  // namespace

const std::vector<KeyboardShortcutData>& GetShortcutsNotPresentInMainMenu() {
  static const std::vector<KeyboardShortcutData>* shortcuts = [] {
    // Each row gives command, shift, control, option, key code and command id. Rows may share a
    // command: four different chords lead to the next tab.
    auto* list = new std::vector<KeyboardShortcutData>{
        {true, false, false, true, kVkRightArrow, IDC_SELECT_NEXT_TAB},
        {true, false, false, true, kVkLeftArrow, IDC_SELECT_PREVIOUS_TAB},
        {false, false, true, false, kVkTab, IDC_SELECT_NEXT_TAB},
        {false, true, true, false, kVkTab, IDC_SELECT_PREVIOUS_TAB},
        {false, false, true, false, kVkPageDown, IDC_SELECT_NEXT_TAB},
        {false, false, true, false, kVkPageUp, IDC_SELECT_PREVIOUS_TAB},
        {true, true, false, false, kVkRightBracket, IDC_SELECT_NEXT_TAB},
        {true, true, false, false, kVkLeftBracket, IDC_SELECT_PREVIOUS_TAB},
        {false, true, true, false, kVkPageDown, IDC_MOVE_TAB_NEXT},
        {false, true, true, false, kVkPageUp, IDC_MOVE_TAB_PREVIOUS},
        // The system switches windows with these; the browser only lets
        // them through.
        {true, false, false, false, 0x32, 0},
        {true, true, false, false, 0x32, 0},
    };
    for (int i = 0; i < 8; ++i) {
      // Needs the tab ids to be consecutive. With i = 4, Command and the 5 key (0x17) give
      // IDC_SELECT_TAB_0 + 4; the codes do not run in digit order, hence the lookup.
      list->push_back({true, false, false, false, kVkDigits[i], IDC_SELECT_TAB_0 + i});
      list->push_back({true, false, false, false, kVkKeypad1 + i, IDC_SELECT_TAB_0 + i});
    }
    // Command and 9 selects the last tab however many are open, not the ninth.
    list->push_back({true, false, false, false, kVkDigits[8], IDC_SELECT_LAST_TAB});
    return list;
  }();
  return *shortcuts;
}

AcceleratorsCocoa* AcceleratorsCocoa::GetInstance() {
  static AcceleratorsCocoa* instance = new AcceleratorsCocoa();
  return instance;
}

AcceleratorsCocoa::AcceleratorsCocoa() {
  const int cmd = ui::EF_COMMAND_DOWN;
  const int shift_cmd = ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN;
  const struct {
    int command;
    ui::KeyboardCode key;
    int modifiers;
  } table[] = {
      {IDC_NEW_WINDOW, ui::VKEY_N, cmd},
      {IDC_NEW_INCOGNITO_WINDOW, ui::VKEY_N, shift_cmd},
      {IDC_CLOSE_WINDOW, ui::VKEY_W, shift_cmd},
      {IDC_NEW_TAB, ui::VKEY_T, cmd},
      {IDC_CLOSE_TAB, ui::VKEY_W, cmd},
      {IDC_RESTORE_TAB, ui::VKEY_T, shift_cmd},
      {IDC_FULLSCREEN, ui::VKEY_F, ui::EF_CONTROL_DOWN | ui::EF_COMMAND_DOWN},
      {IDC_EXIT, ui::VKEY_Q, cmd},
      {IDC_BOOKMARK_THIS_TAB, ui::VKEY_D, cmd},
      {IDC_BOOKMARK_ALL_TABS, ui::VKEY_D, shift_cmd},
      {IDC_SHOW_BOOKMARK_BAR, ui::VKEY_B, shift_cmd},
      {IDC_PRINT, ui::VKEY_P, cmd},
      {IDC_SAVE_PAGE, ui::VKEY_S, cmd},
      {IDC_FIND, ui::VKEY_F, cmd},
      {IDC_SHOW_HISTORY, ui::VKEY_Y, cmd},
      {IDC_SHOW_DOWNLOADS, ui::VKEY_J, shift_cmd},
      {IDC_OPTIONS, ui::VKEY_OEM_COMMA, cmd},
  };
  for (const auto& entry : table) {
    // emplace keeps the first entry of a command, so a second row with the same id would be
    // dropped silently.
    accelerators_.emplace(entry.command, ui::Accelerator(entry.key, entry.modifiers));
  }
}

// Null when the command has no row, as with IDC_COPY; otherwise the pointer refers into the map
// and is not the caller's to free.
const ui::Accelerator* AcceleratorsCocoa::GetAcceleratorForCommand(int command_id) const {
  auto it = accelerators_.find(command_id);
  return it == accelerators_.end() ? nullptr : &it->second;
}
