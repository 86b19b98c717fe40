/*
 * Finds the tagged item by searching the main menu's tree and builds the text from its modifier
 * mask and key, reading the menu anew on each call so the text follows its present state.
 */
#include "browser/ui/views/toolbar/new_tab_shortcut_text.h"

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "mac/menu.h"

namespace zelko_tabs {

mac::NSMenuItem* FindNewTabMenuItem(const mac::NSMenu* menu) {
  if (!menu) {
    return nullptr;
  }
  // This menu's own items are tried before any submenu, so a direct match wins over a nested one.
  if (mac::NSMenuItem* item = menu->ItemWithTag(kNewTabMenuTag)) {
    return item;
  }
  for (size_t i = 0; i < menu->item_count(); ++i) {
    const mac::NSMenu* submenu = menu->item_at(i)->submenu();
    if (!submenu || submenu == mac::ServicesMenu()) {
      continue;
    }
    if (mac::NSMenuItem* item = FindNewTabMenuItem(submenu)) {
      return item;
    }
  }
  return nullptr;
}

std::u16string ShortcutTextForNewTabCommand() {
  const mac::NSMenuItem* item = FindNewTabMenuItem(mac::MainMenu());
  if (!item) {
    return std::u16string();
  }
  // Command first, then control, option and shift.
  struct Glyph {
    uint64_t flag;
    const char16_t* text;
  };
  constexpr Glyph kGlyphs[] = {{mac::kEventModifierFlagCommand, u"\u2318"},
                               {mac::kEventModifierFlagControl, u"\u2303"},
                               {mac::kEventModifierFlagOption, u"\u2325"},
                               {mac::kEventModifierFlagShift, u"\u21E7"}};
  std::u16string text;
  // The table's order decides the order of the glyphs, whatever the mask's bit order.
  for (const Glyph& glyph : kGlyphs) {
    if (item->key_equivalent_modifier_mask() & glyph.flag) {
      text += glyph.text;
    }
  }
  // Key "n" with all four modifiers gives "⌘⌃⌥⇧N". Just ASCII letters are raised, and an empty key
  // leaves the glyphs alone.
  return text + base::ToUpperASCII(base::UTF8ToUTF16(item->key_equivalent()));
}

}  // namespace zelko_tabs
