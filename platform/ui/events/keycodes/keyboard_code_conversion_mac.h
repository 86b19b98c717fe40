// macOS key codes (the hardware positions of an ANSI keyboard, as the
// system's key events carry them) and the keyboard codes the browser's
// shortcuts use.
#ifndef UI_EVENTS_KEYCODES_KEYBOARD_CODE_CONVERSION_MAC_H_
#define UI_EVENTS_KEYCODES_KEYBOARD_CODE_CONVERSION_MAC_H_

#include <string>

#include "ui/events/keycodes/keyboard_codes.h"

namespace ui {

// The system's key codes run from 0 to 127.
inline constexpr int kMacKeyCodeCount = 128;

// The keyboard code of the key at `mac_key_code`; VKEY_UNKNOWN outside the
// table or for a position without one.
KeyboardCode KeyboardCodeFromMacKeyCode(int mac_key_code);
// The system's key code of the key that types `character` (upper-case
// letters, digits, punctuation of an ANSI keyboard); -1 for none.
int MacKeyCodeForCharacter(char16_t character);
// The keyboard code of a key-down event that types `characters` on the key
// at `mac_key_code`: from the first character when it names a key, else
// from the position.
KeyboardCode KeyboardCodeForKeyDown(const std::u16string& characters, int mac_key_code);

}  // namespace ui

#endif  // UI_EVENTS_KEYCODES_KEYBOARD_CODE_CONVERSION_MAC_H_
