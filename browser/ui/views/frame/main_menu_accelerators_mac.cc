/*
 * Gathers the keyboard shortcuts of the palette's commands from three sources into one list. The
 * main menu and the shortcuts kept outside it both add to a command's mappings, while
 * AcceleratorsCocoa only fills in commands that still have none, so it has to come last. A map
 * sorted by command id collects them, and flattening it gives the result its order.
 */
#include "browser/ui/views/frame/main_menu_accelerators_mac.h"

#include <algorithm>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "browser/ui/commander/palette_command_ids.h"
#include "mac/menu.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/cocoa/accelerators_cocoa.h"
#include "ui/events/keycodes/keyboard_code_conversion_mac.h"

namespace {

// Per command, its mappings in the order found; sorted by command.
using MappingMap = std::vector<std::pair<int, std::vector<AcceleratorMapping>>>;

bool IsPaletteCommand(int command_id) {
  return std::find(commander::kPaletteCommandIds.begin(), commander::kPaletteCommandIds.end(),
                   command_id) != commander::kPaletteCommandIds.end();
}

// Finds or inserts the command's list at its sorted place, which the binary search here and in Has
// depends on. A later insertion can move the entries, so use the reference at once and do not keep
// it. Callers push a mapping right away, so an entry in the map means at least one mapping.
std::vector<AcceleratorMapping>& ListFor(MappingMap* map, int command_id) {
  auto it = std::lower_bound(map->begin(), map->end(), command_id,
                             [](const auto& entry, int id) { return entry.first < id; });
  if (it == map->end() || it->first != command_id) {
    it = map->insert(it, {command_id, {}});
  }
  return it->second;
}

bool Has(const MappingMap& map, int command_id) {
  auto it = std::lower_bound(map.begin(), map.end(), command_id,
                             [](const auto& entry, int id) { return entry.first < id; });
  return it != map.end() && it->first == command_id;
}

int ModifiersFromMask(uint64_t mask) {
  int modifiers = 0;
  if (mask & mac::kEventModifierFlagShift) {
    modifiers |= ui::EF_SHIFT_DOWN;
  }
  if (mask & mac::kEventModifierFlagControl) {
    modifiers |= ui::EF_CONTROL_DOWN;
  }
  if (mask & mac::kEventModifierFlagOption) {
    modifiers |= ui::EF_ALT_DOWN;
  }
  if (mask & mac::kEventModifierFlagCommand) {
    modifiers |= ui::EF_COMMAND_DOWN;
  }
  if (mask & mac::kEventModifierFlagFunction) {
    modifiers |= ui::EF_FUNCTION_DOWN;
  }
  if (mask & mac::kEventModifierFlagCapsLock) {
    modifiers |= 0x200;
  }
  return modifiers;
}

// Changes ASCII letters only. AddItem compares a key with this result to detect upper case, so a
// key such as "É" does not imply shift there.
std::u16string ToLower(const std::u16string& text) {
  std::u16string lower = text;
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') {
      c = c - u'A' + u'a';
    }
  }
  return lower;
}

void AddItem(const mac::NSMenuItem& item, MappingMap* map) {
  const int tag = item.tag();
  // The tag serves as the command id, with 0 meaning none. The check for an empty key also makes
  // key[0] below valid.
  if (item.submenu() || tag == 0 || !IsPaletteCommand(tag) || item.key_equivalent().empty()) {
    return;
  }
  const std::u16string key = base::UTF8ToUTF16(item.key_equivalent());
  int modifiers = ModifiersFromMask(item.key_equivalent_modifier_mask());
  // An upper-case key equivalent implies shift.
  if (key != ToLower(key)) {
    modifiers |= ui::EF_SHIFT_DOWN;
  }
  // Closing the window is shift and command on "w", whatever the menu says.
  if (tag == IDC_CLOSE_WINDOW && modifiers == ui::EF_COMMAND_DOWN) {
    modifiers = key == u"w" ? ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN : ui::EF_COMMAND_DOWN;
  }
  // The Mac key code is looked up by the capital letter, so "t" and "T" find the same key and
  // differ only in the shift modifier set above.
  char16_t first = key[0];
  if (first >= u'a' && first <= u'z') {
    first = first - u'a' + u'A';
  }
  const int mac_key_code = ui::MacKeyCodeForCharacter(first);
  const ui::KeyboardCode key_code = ui::KeyboardCodeForKeyDown(key, mac_key_code);
  ListFor(map, tag).push_back({key_code, modifiers, tag});
}

void WalkMenu(mac::NSMenu* menu, MappingMap* map) {
  for (size_t i = 0; i < menu->item_count(); ++i) {
    mac::NSMenuItem* item = menu->item_at(i);
    // The system must not localize the key equivalent while it is read.
    const bool localization = item->allows_automatic_key_equivalent_localization();
    // Saved although only localization is switched off, and restored after it, so that a side
    // effect of that switch on mirroring does not stay in the live menu.
    const bool mirroring = item->allows_automatic_key_equivalent_mirroring();
    item->set_allows_automatic_key_equivalent_localization(false);
    AddItem(*item, map);
    item->set_allows_automatic_key_equivalent_localization(localization);
    item->set_allows_automatic_key_equivalent_mirroring(mirroring);
    // Goes depth first, so a command's mappings follow the menu's order. The Services menu is
    // passed over because the system fills it with other programs' entries.
    if (item->submenu() && item->submenu() != mac::ServicesMenu()) {
      WalkMenu(item->submenu(), map);
    }
  }
}

}  // namespace

std::vector<AcceleratorMapping> GetMainMenuAcceleratorMappings() {
  MappingMap map;
  // 1.
  if (mac::NSMenu* main_menu = mac::MainMenu()) {
    WalkMenu(main_menu, &map);
  }
  // 2.
  for (const KeyboardShortcutData& shortcut : GetShortcutsNotPresentInMainMenu()) {
    if (shortcut.browser_command == 0 || !IsPaletteCommand(shortcut.browser_command)) {
      continue;
    }
    // The bound keeps the lookup within the known Mac key codes. A code beyond it still yields a
    // mapping, with VKEY_UNKNOWN.
    const ui::KeyboardCode key_code = shortcut.vkey_code < ui::kMacKeyCodeCount
                                          ? ui::KeyboardCodeFromMacKeyCode(shortcut.vkey_code)
                                          : ui::VKEY_UNKNOWN;
    const int modifiers = (shortcut.command_key ? ui::EF_COMMAND_DOWN : 0) |
                          (shortcut.shift_key ? ui::EF_SHIFT_DOWN : 0) |
                          (shortcut.cntrl_key ? ui::EF_CONTROL_DOWN : 0) |
                          (shortcut.opt_key ? ui::EF_ALT_DOWN : 0);
    // Added even when the menu already gave this command a mapping, and equal ones are not merged.
    ListFor(&map, shortcut.browser_command).push_back({key_code, modifiers, shortcut.browser_command});
  }
  // 3.
  for (const auto& [command_id, accelerator] : AcceleratorsCocoa::GetInstance()->accelerators()) {
    // Has also sees what this loop has added, so a command gains at most one mapping here.
    if (command_id == 0 || Has(map, command_id) || !IsPaletteCommand(command_id)) {
      continue;
    }
    ListFor(&map, command_id).push_back({accelerator.key_code(), accelerator.modifiers(), command_id});
  }
  // 4.
  std::vector<AcceleratorMapping> result;
  // Ascending by command id, then in the order found: a menu mapping A for 20, then B for 20 and C
  // for 10 from the second source, come out as C, A, B.
  for (const auto& [command_id, list] : map) {
    result.insert(result.end(), list.begin(), list.end());
  }
  return result;
}
