/*
 * Translates between macOS key positions, typed characters and keyboard codes. One array indexed
 * by position serves lookups by position directly and lookups of letters and digits by a search
 * for the matching entry; a short list adds punctuation and control characters. A key-down event
 * tries its character first and falls back on its position.
 */
#include "ui/events/keycodes/keyboard_code_conversion_mac.h"

#include <array>

namespace ui {
namespace {

// By macOS key code; VKEY_UNKNOWN where the position has no key of its own.
constexpr std::array<KeyboardCode, kMacKeyCodeCount> kMacKeyCodeToKeyboardCode = {
    VKEY_A,         VKEY_S,        VKEY_D,         VKEY_F,          VKEY_H,         VKEY_G,
    VKEY_Z,         VKEY_X,        VKEY_C,         VKEY_V,          VKEY_OEM_102,     VKEY_B,
    VKEY_Q,         VKEY_W,        VKEY_E,         VKEY_R,          VKEY_Y,         VKEY_T,
    VKEY_1,         VKEY_2,        VKEY_3,         VKEY_4,          VKEY_6,         VKEY_5,
    VKEY_OEM_PLUS,  VKEY_9,        VKEY_7,         VKEY_OEM_MINUS,  VKEY_8,         VKEY_0,
    VKEY_OEM_6,     VKEY_O,        VKEY_U,         VKEY_OEM_4,      VKEY_I,         VKEY_P,
    VKEY_RETURN,    VKEY_L,        VKEY_J,         VKEY_OEM_7,      VKEY_K,         VKEY_OEM_1,
    VKEY_OEM_5,     VKEY_OEM_COMMA, VKEY_OEM_2,    VKEY_N,          VKEY_M,         VKEY_OEM_PERIOD,
    VKEY_TAB,       VKEY_SPACE,    VKEY_OEM_3,     VKEY_BACK,       VKEY_UNKNOWN,   VKEY_ESCAPE,
    VKEY_RWIN,      VKEY_LWIN,     VKEY_SHIFT,     VKEY_CAPITAL,    VKEY_MENU,      VKEY_CONTROL,
    VKEY_SHIFT,     VKEY_MENU,     VKEY_CONTROL,   VKEY_UNKNOWN,    VKEY_F17,       VKEY_DECIMAL,
    VKEY_UNKNOWN,   VKEY_MULTIPLY, VKEY_UNKNOWN,   VKEY_ADD,        VKEY_UNKNOWN,   VKEY_NUMLOCK,
    VKEY_VOLUME_UP, VKEY_VOLUME_DOWN, VKEY_VOLUME_MUTE, VKEY_DIVIDE, VKEY_RETURN,   VKEY_UNKNOWN,
    VKEY_SUBTRACT,  VKEY_F18,      VKEY_F19,       VKEY_OEM_PLUS,   VKEY_NUMPAD0,   VKEY_NUMPAD1,
    VKEY_NUMPAD2,   VKEY_NUMPAD3,  VKEY_NUMPAD4,   VKEY_NUMPAD5,    VKEY_NUMPAD6,   VKEY_NUMPAD7,
    VKEY_F20,       VKEY_NUMPAD8,  VKEY_NUMPAD9,   VKEY_UNKNOWN,    VKEY_UNKNOWN,   VKEY_UNKNOWN,
    VKEY_F5,        VKEY_F6,       VKEY_F7,        VKEY_F3,         VKEY_F8,        VKEY_F9,
    VKEY_UNKNOWN,   VKEY_F11,      VKEY_UNKNOWN,   VKEY_F13,        VKEY_F16,       VKEY_F14,
    VKEY_UNKNOWN,   VKEY_F10,      VKEY_APPS,      VKEY_F12,        VKEY_UNKNOWN,   VKEY_F15,
    VKEY_INSERT,    VKEY_HOME,     VKEY_PRIOR,     VKEY_DELETE,     VKEY_F4,        VKEY_END,
    VKEY_F2,        VKEY_NEXT,     VKEY_F1,        VKEY_LEFT,       VKEY_RIGHT,     VKEY_DOWN,
    VKEY_UP,        VKEY_UNKNOWN,
};

struct CharacterKey {
  char16_t character;
  int mac_key_code;
};

// The positions must agree with the array above, since KeyboardCodeForKeyDown looks them up there:
// ';' gives 0x29, entry 41, which is VKEY_OEM_1.
constexpr CharacterKey kPunctuation[] = {
    {u'=', 0x18}, {u'-', 0x1B}, {u']', 0x1E}, {u'[', 0x21}, {u'\'', 0x27}, {u';', 0x29},
    {u'\\', 0x2A}, {u',', 0x2B}, {u'/', 0x2C}, {u'.', 0x2F}, {u'`', 0x32}, {u' ', 0x31},
    {u'\r', 0x24}, {u'\t', 0x30}, {u'\x1b', 0x35}, {u'\x7f', 0x33},
};

}  // namespace

KeyboardCode KeyboardCodeFromMacKeyCode(int mac_key_code) {
  if (mac_key_code < 0 || mac_key_code >= kMacKeyCodeCount) {
    return VKEY_UNKNOWN;
  }
  return kMacKeyCodeToKeyboardCode[mac_key_code];
}

// Letters are folded to upper case because their keyboard codes equal the upper-case ASCII values:
// 'n' becomes 'N' and is found at position 45.
int MacKeyCodeForCharacter(char16_t character) {
  if (character >= u'a' && character <= u'z') {
    character = character - u'a' + u'A';
  }
  if ((character >= u'A' && character <= u'Z') || (character >= u'0' && character <= u'9')) {
    const KeyboardCode wanted = static_cast<KeyboardCode>(character);
    for (int code = 0; code < kMacKeyCodeCount; ++code) {
      if (kMacKeyCodeToKeyboardCode[code] == wanted) {
        return code;
      }
    }
  }
  for (const CharacterKey& key : kPunctuation) {
    if (key.character == character) {
      return key.mac_key_code;
    }
  }
  // Position 0 is a real key (VKEY_A), so a miss has to be negative.
  return -1;
}

// Going by the character makes shortcuts follow the user's layout: a key at position 12 (VKEY_Q in
// the array) that types "a" gives VKEY_A. Only the first character counts. A typed digit also wins
// over its position, so "1" from position 83 gives VKEY_1, not VKEY_NUMPAD1.
KeyboardCode KeyboardCodeForKeyDown(const std::u16string& characters, int mac_key_code) {
  if (!characters.empty()) {
    char16_t c = characters[0];
    if (c >= u'a' && c <= u'z') {
      c = c - u'a' + u'A';
    }
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
      return static_cast<KeyboardCode>(c);
    }
    if (const int position = MacKeyCodeForCharacter(c); position >= 0) {
      return KeyboardCodeFromMacKeyCode(position);
    }
  }
  // Reached when nothing was typed or the character is in neither set: "!" at position 18 gives
  // VKEY_1.
  return KeyboardCodeFromMacKeyCode(mac_key_code);
}

}  // namespace ui
