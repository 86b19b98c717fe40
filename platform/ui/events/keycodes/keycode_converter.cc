/*
 * Looks up keys in one constant table whose row number is the DomCode itself. Calls that take a
 * DomCode go through Row(), which checks the range and indexes straight into the table; calls that
 * take a keyboard code or a code name scan from the top and return the number of the first
 * matching row. Nothing here changes after start-up, so calls share no mutable state and may come
 * in any order. Unknown input gives an empty value, NONE or VKEY_UNKNOWN instead of failing.
 */
#include "ui/events/keycodes/keycode_converter.h"

#include <array>

namespace ui {
namespace {

// One physical key. The row's place in the table is its DomCode, so inserting or moving a row
// changes the number of every row it shifts: the letters take 0 to 25, the digits 26 to 35, and
// Enter is 36. Code that stores DomCode numbers would then point at other keys; the code name is
// the form that survives such a change.
struct KeyRow {
  // Different in every row, which is what lets a name lead back to exactly one key.
  const char* code;
  // Not unique: Enter and NumpadEnter share 0x0D, Backslash and IntlYen share 0xDC, and several
  // rows, such as Power and Copy, hold 0x00. Row order therefore decides which key a code resolves
  // to, so the row that should win has to stand first.
  KeyboardCode key_code;
  // The US-layout key value without modifiers; null when the key has none.
  const char* key;
};

// Physical keys of a US keyboard: code names as in the UI Events
// KeyboardEvent code values, their Windows virtual-key codes and their
// unmodified key values (the UI Events KeyboardEvent key values). A key code
// that several keys type (Enter) maps to its first row.
constexpr KeyRow kKeyRows[] = {
    {"KeyA", static_cast<KeyboardCode>(0x41), "a"},
    {"KeyB", static_cast<KeyboardCode>(0x42), "b"},
    {"KeyC", static_cast<KeyboardCode>(0x43), "c"},
    {"KeyD", static_cast<KeyboardCode>(0x44), "d"},
    {"KeyE", static_cast<KeyboardCode>(0x45), "e"},
    {"KeyF", static_cast<KeyboardCode>(0x46), "f"},
    {"KeyG", static_cast<KeyboardCode>(0x47), "g"},
    {"KeyH", static_cast<KeyboardCode>(0x48), "h"},
    {"KeyI", static_cast<KeyboardCode>(0x49), "i"},
    {"KeyJ", static_cast<KeyboardCode>(0x4A), "j"},
    {"KeyK", static_cast<KeyboardCode>(0x4B), "k"},
    {"KeyL", static_cast<KeyboardCode>(0x4C), "l"},
    {"KeyM", static_cast<KeyboardCode>(0x4D), "m"},
    {"KeyN", static_cast<KeyboardCode>(0x4E), "n"},
    {"KeyO", static_cast<KeyboardCode>(0x4F), "o"},
    {"KeyP", static_cast<KeyboardCode>(0x50), "p"},
    {"KeyQ", static_cast<KeyboardCode>(0x51), "q"},
    {"KeyR", static_cast<KeyboardCode>(0x52), "r"},
    {"KeyS", static_cast<KeyboardCode>(0x53), "s"},
    {"KeyT", static_cast<KeyboardCode>(0x54), "t"},
    {"KeyU", static_cast<KeyboardCode>(0x55), "u"},
    {"KeyV", static_cast<KeyboardCode>(0x56), "v"},
    {"KeyW", static_cast<KeyboardCode>(0x57), "w"},
    {"KeyX", static_cast<KeyboardCode>(0x58), "x"},
    {"KeyY", static_cast<KeyboardCode>(0x59), "y"},
    {"KeyZ", static_cast<KeyboardCode>(0x5A), "z"},
    {"Digit0", static_cast<KeyboardCode>(0x30), "0"},
    {"Digit1", static_cast<KeyboardCode>(0x31), "1"},
    {"Digit2", static_cast<KeyboardCode>(0x32), "2"},
    {"Digit3", static_cast<KeyboardCode>(0x33), "3"},
    {"Digit4", static_cast<KeyboardCode>(0x34), "4"},
    {"Digit5", static_cast<KeyboardCode>(0x35), "5"},
    {"Digit6", static_cast<KeyboardCode>(0x36), "6"},
    {"Digit7", static_cast<KeyboardCode>(0x37), "7"},
    {"Digit8", static_cast<KeyboardCode>(0x38), "8"},
    {"Digit9", static_cast<KeyboardCode>(0x39), "9"},
    {"Enter", static_cast<KeyboardCode>(0x0D), "Enter"},
    {"Escape", static_cast<KeyboardCode>(0x1B), "Escape"},
    {"Backspace", static_cast<KeyboardCode>(0x08), "Backspace"},
    {"Tab", static_cast<KeyboardCode>(0x09), "Tab"},
    {"Space", static_cast<KeyboardCode>(0x20), " "},
    {"Minus", static_cast<KeyboardCode>(0xBD), "-"},
    {"Equal", static_cast<KeyboardCode>(0xBB), "="},
    {"BracketLeft", static_cast<KeyboardCode>(0xDB), "["},
    {"BracketRight", static_cast<KeyboardCode>(0xDD), "]"},
    {"Backslash", static_cast<KeyboardCode>(0xDC), "\\"},
    {"Semicolon", static_cast<KeyboardCode>(0xBA), ";"},
    {"Quote", static_cast<KeyboardCode>(0xDE), "'"},
    {"Backquote", static_cast<KeyboardCode>(0xC0), "`"},
    {"Comma", static_cast<KeyboardCode>(0xBC), ","},
    {"Period", static_cast<KeyboardCode>(0xBE), "."},
    {"Slash", static_cast<KeyboardCode>(0xBF), "/"},
    {"IntlBackslash", static_cast<KeyboardCode>(0xE2), "\\"},
    {"CapsLock", static_cast<KeyboardCode>(0x14), "CapsLock"},
    {"F1", static_cast<KeyboardCode>(0x70), "F1"},
    {"F2", static_cast<KeyboardCode>(0x71), "F2"},
    {"F3", static_cast<KeyboardCode>(0x72), "F3"},
    {"F4", static_cast<KeyboardCode>(0x73), "F4"},
    {"F5", static_cast<KeyboardCode>(0x74), "F5"},
    {"F6", static_cast<KeyboardCode>(0x75), "F6"},
    {"F7", static_cast<KeyboardCode>(0x76), "F7"},
    {"F8", static_cast<KeyboardCode>(0x77), "F8"},
    {"F9", static_cast<KeyboardCode>(0x78), "F9"},
    {"F10", static_cast<KeyboardCode>(0x79), "F10"},
    {"F11", static_cast<KeyboardCode>(0x7A), "F11"},
    {"F12", static_cast<KeyboardCode>(0x7B), "F12"},
    {"F13", static_cast<KeyboardCode>(0x7C), "F13"},
    {"F14", static_cast<KeyboardCode>(0x7D), "F14"},
    {"F15", static_cast<KeyboardCode>(0x7E), "F15"},
    {"F16", static_cast<KeyboardCode>(0x7F), "F16"},
    {"F17", static_cast<KeyboardCode>(0x80), "F17"},
    {"F18", static_cast<KeyboardCode>(0x81), "F18"},
    {"F19", static_cast<KeyboardCode>(0x82), "F19"},
    {"F20", static_cast<KeyboardCode>(0x83), "F20"},
    {"F21", static_cast<KeyboardCode>(0x84), "F21"},
    {"F22", static_cast<KeyboardCode>(0x85), "F22"},
    {"F23", static_cast<KeyboardCode>(0x86), "F23"},
    {"F24", static_cast<KeyboardCode>(0x87), "F24"},
    {"PrintScreen", static_cast<KeyboardCode>(0x2C), "PrintScreen"},
    {"ScrollLock", static_cast<KeyboardCode>(0x91), "ScrollLock"},
    {"Pause", static_cast<KeyboardCode>(0x13), "Pause"},
    {"Insert", static_cast<KeyboardCode>(0x2D), "Insert"},
    {"Home", static_cast<KeyboardCode>(0x24), "Home"},
    {"PageUp", static_cast<KeyboardCode>(0x21), "PageUp"},
    {"Delete", static_cast<KeyboardCode>(0x2E), "Delete"},
    {"End", static_cast<KeyboardCode>(0x23), "End"},
    {"PageDown", static_cast<KeyboardCode>(0x22), "PageDown"},
    {"ArrowRight", static_cast<KeyboardCode>(0x27), "ArrowRight"},
    {"ArrowLeft", static_cast<KeyboardCode>(0x25), "ArrowLeft"},
    {"ArrowDown", static_cast<KeyboardCode>(0x28), "ArrowDown"},
    {"ArrowUp", static_cast<KeyboardCode>(0x26), "ArrowUp"},
    {"NumLock", static_cast<KeyboardCode>(0x90), "NumLock"},
    {"NumpadDivide", static_cast<KeyboardCode>(0x6F), "/"},
    {"NumpadMultiply", static_cast<KeyboardCode>(0x6A), "*"},
    {"NumpadSubtract", static_cast<KeyboardCode>(0x6D), "-"},
    {"NumpadAdd", static_cast<KeyboardCode>(0x6B), "+"},
    {"NumpadEnter", static_cast<KeyboardCode>(0x0D), "Enter"},
    {"Numpad1", static_cast<KeyboardCode>(0x61), "1"},
    {"Numpad2", static_cast<KeyboardCode>(0x62), "2"},
    {"Numpad3", static_cast<KeyboardCode>(0x63), "3"},
    {"Numpad4", static_cast<KeyboardCode>(0x64), "4"},
    {"Numpad5", static_cast<KeyboardCode>(0x65), "5"},
    {"Numpad6", static_cast<KeyboardCode>(0x66), "6"},
    {"Numpad7", static_cast<KeyboardCode>(0x67), "7"},
    {"Numpad8", static_cast<KeyboardCode>(0x68), "8"},
    {"Numpad9", static_cast<KeyboardCode>(0x69), "9"},
    {"Numpad0", static_cast<KeyboardCode>(0x60), "0"},
    {"NumpadDecimal", static_cast<KeyboardCode>(0x6E), "."},
    {"ContextMenu", static_cast<KeyboardCode>(0x5D), "ContextMenu"},
    {"ControlLeft", static_cast<KeyboardCode>(0x11), "Control"},
    {"ShiftLeft", static_cast<KeyboardCode>(0x10), "Shift"},
    {"AltLeft", static_cast<KeyboardCode>(0x12), "Alt"},
    {"MetaLeft", static_cast<KeyboardCode>(0x5B), "Meta"},
    {"ControlRight", static_cast<KeyboardCode>(0xA3), "Control"},
    {"ShiftRight", static_cast<KeyboardCode>(0xA1), "Shift"},
    {"AltRight", static_cast<KeyboardCode>(0xA5), "AltGraph"},
    {"MetaRight", static_cast<KeyboardCode>(0x5C), "Meta"},
    {"BrowserBack", static_cast<KeyboardCode>(0xA6), "BrowserBack"},
    {"BrowserForward", static_cast<KeyboardCode>(0xA7), "BrowserForward"},
    {"BrowserRefresh", static_cast<KeyboardCode>(0xA8), "BrowserRefresh"},
    {"BrowserStop", static_cast<KeyboardCode>(0xA9), "BrowserStop"},
    {"BrowserSearch", static_cast<KeyboardCode>(0xAA), "BrowserSearch"},
    {"BrowserFavorites", static_cast<KeyboardCode>(0xAB), "BrowserFavorites"},
    {"BrowserHome", static_cast<KeyboardCode>(0xAC), "BrowserHome"},
    {"AudioVolumeMute", static_cast<KeyboardCode>(0xAD), "AudioVolumeMute"},
    {"AudioVolumeDown", static_cast<KeyboardCode>(0xAE), "AudioVolumeDown"},
    {"AudioVolumeUp", static_cast<KeyboardCode>(0xAF), "AudioVolumeUp"},
    {"MediaTrackNext", static_cast<KeyboardCode>(0xB0), "MediaTrackNext"},
    {"MediaTrackPrevious", static_cast<KeyboardCode>(0xB1), "MediaTrackPrevious"},
    {"MediaStop", static_cast<KeyboardCode>(0xB2), "MediaStop"},
    {"MediaPlayPause", static_cast<KeyboardCode>(0xB3), "MediaPlayPause"},
    {"LaunchMail", static_cast<KeyboardCode>(0xB4), "LaunchMail"},
    {"MediaSelect", static_cast<KeyboardCode>(0xB5), "LaunchMediaPlayer"},
    {"LaunchApp1", static_cast<KeyboardCode>(0xB6), "LaunchApplication1"},
    {"LaunchApp2", static_cast<KeyboardCode>(0xB7), "LaunchApplication2"},
    {"Power", static_cast<KeyboardCode>(0x00), nullptr},
    {"Sleep", static_cast<KeyboardCode>(0x5F), "Standby"},
    {"WakeUp", static_cast<KeyboardCode>(0x00), "WakeUp"},
    {"Help", static_cast<KeyboardCode>(0x2F), "Help"},
    {"Select", static_cast<KeyboardCode>(0x29), "Select"},
    {"Again", static_cast<KeyboardCode>(0x00), "Again"},
    {"Undo", static_cast<KeyboardCode>(0x00), "Undo"},
    {"Cut", static_cast<KeyboardCode>(0x00), "Cut"},
    {"Copy", static_cast<KeyboardCode>(0x00), "Copy"},
    {"Paste", static_cast<KeyboardCode>(0x00), "Paste"},
    {"Find", static_cast<KeyboardCode>(0x00), "Find"},
    {"Lang1", static_cast<KeyboardCode>(0x15), "HangulMode"},
    {"Lang2", static_cast<KeyboardCode>(0x19), "HanjaMode"},
    {"Convert", static_cast<KeyboardCode>(0x1C), "Convert"},
    {"NonConvert", static_cast<KeyboardCode>(0x1D), "NonConvert"},
    {"KanaMode", static_cast<KeyboardCode>(0x15), "KanaMode"},
    {"IntlRo", static_cast<KeyboardCode>(0xC1), "\\"},
    {"IntlYen", static_cast<KeyboardCode>(0xDC), "\\"},
    {"NumpadEqual", static_cast<KeyboardCode>(0x00), "="},
    {"NumpadComma", static_cast<KeyboardCode>(0xC2), ","},
    {"Fn", static_cast<KeyboardCode>(0x00), "Fn"},
    {"Eject", static_cast<KeyboardCode>(0x00), "Eject"},
};

// The single range check for lookups by DomCode. DomCode is an enum over int, so a cast can give
// it any number; NONE (-1) and values past the last row both yield null, which callers must test
// before use. The result points into the constant table, so nobody frees it and it stays valid for
// the life of the program.
const KeyRow* Row(DomCode code) {
  const int index = static_cast<int>(code);
  // The table size is cast to int so that both comparisons are signed. Compared with an unsigned
  // size, a negative index would turn into a huge number.
  if (index < 0 || index >= static_cast<int>(std::size(kKeyRows))) {
    return nullptr;
  }
  return &kKeyRows[index];
}

}  // namespace

// Finds the first row with this key code, so it does not always undo
// DomCodeToUsLayoutKeyboardCode: NumpadEnter gives 0x0D, and 0x0D comes back as Enter (row 36).
// The general modifier codes stand in the left-hand rows, so 0x10 resolves to ShiftLeft, while
// ShiftRight is found only by its own code, 0xA1.
DomCode KeycodeConverter::KeyboardCodeToDomCode(KeyboardCode key_code) {
  // Answered before the search because some rows have no key code of their own and hold 0x00; an
  // unknown key must not be taken for one of them.
  if (key_code == VKEY_UNKNOWN) {
    return DomCode::NONE;
  }
  for (size_t i = 0; i < std::size(kKeyRows); ++i) {
    if (kKeyRows[i].key_code == key_code) {
      return static_cast<DomCode>(i);
    }
  }
  return DomCode::NONE;
}

// Row 0 gives "KeyA" and row 31 gives "Digit5". The caller gets its own copy of the name, and an
// empty string for NONE or a number outside the table.
std::string KeycodeConverter::DomCodeToCodeString(DomCode code) {
  const KeyRow* row = Row(code);
  return row ? row->code : std::string();
}

// The inverse of DomCodeToCodeString for every row. The comparison covers the whole name and
// respects case: "F1" does not match "F10", and "keya" or an empty name gives NONE. The view need
// not end in a null character, as its length is compared too.
DomCode KeycodeConverter::CodeStringToDomCode(std::string_view code) {
  for (size_t i = 0; i < std::size(kKeyRows); ++i) {
    if (code == kKeyRows[i].code) {
      return static_cast<DomCode>(i);
    }
  }
  return DomCode::NONE;
}

// The value depends on the key alone, never on modifiers held: row 0 gives "a", not "A". Space
// gives a one-character string holding a blank, so callers should test for a missing value, not
// for blank text. Different keys can share a value, as Digit1 and Numpad1 both give "1", so it
// can't identify the physical key.
std::optional<std::string> KeycodeConverter::DomCodeToKeyString(DomCode code) {
  const KeyRow* row = Row(code);
  // Two cases end here: no such row, and a row whose key is null, as for Power. The second test is
  // needed because building a std::string from a null pointer is undefined.
  if (!row || !row->key) {
    return std::nullopt;
  }
  return std::string(row->key);
}

// Keeps apart keys that type the same character: Digit1 gives 0x31 and Numpad1 gives 0x61. A row
// without a key code of its own returns its stored 0x00.
KeyboardCode KeycodeConverter::DomCodeToUsLayoutKeyboardCode(DomCode code) {
  const KeyRow* row = Row(code);
  return row ? row->key_code : VKEY_UNKNOWN;
}

// Valid DomCodes run from 0 to this count less one, so a caller can visit every key by casting
// each number in that range to DomCode.
int KeycodeConverter::NumKeycodeMapEntries() {
  return static_cast<int>(std::size(kKeyRows));
}

}  // namespace ui
