// Conversions between keyboard codes, physical key codes (named as in the
// UI Events KeyboardEvent code values: "KeyA", "Digit1", "F5", "Numpad0")
// and the key values they produce on a US keyboard layout without modifiers
// ("a", "1", "F5", "0"). One fixed table serves every direction.
#ifndef UI_EVENTS_KEYCODES_KEYCODE_CONVERTER_H_
#define UI_EVENTS_KEYCODES_KEYCODE_CONVERTER_H_

#include <optional>
#include <string>
#include <string_view>

#include "ui/events/keycodes/keyboard_codes.h"

namespace ui {

// A physical key: the index of its row in the converter's table.
enum class DomCode : int { NONE = -1 };

class KeycodeConverter {
 public:
  KeycodeConverter() = delete;

  // The US-layout physical key that types `key_code`; NONE when none does.
  static DomCode KeyboardCodeToDomCode(KeyboardCode key_code);
  // "KeyA" and so on; empty for NONE.
  static std::string DomCodeToCodeString(DomCode code);
  // NONE for a name the table does not hold.
  static DomCode CodeStringToDomCode(std::string_view code);
  // The key value the physical key gives with no modifiers (a character or
  // a key name such as "Enter"); none for keys without one.
  static std::optional<std::string> DomCodeToKeyString(DomCode code);
  // The keyboard code of a physical key; VKEY_UNKNOWN when not in the table.
  static KeyboardCode DomCodeToUsLayoutKeyboardCode(DomCode code);
  // How many physical keys the table knows.
  static int NumKeycodeMapEntries();
};

}  // namespace ui

#endif  // UI_EVENTS_KEYCODES_KEYCODE_CONVERTER_H_
